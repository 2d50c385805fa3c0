// Device contexts: creation, state, mapping modes, attributes, object selection, logging,
// and the painter each device draws with.
#include <atomic>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include "gdi_impl.h"
#include "plat/cp932.h"

namespace plat {

static void (*g_appFactory)() = nullptr;
void SetGuiApplicationFactory(void (*factory)()) { g_appFactory = factory; }

void EnsureGuiApplication() {
  static std::mutex mu;
  std::lock_guard<std::mutex> l(mu);
  if (QCoreApplication::instance()) return;
  if (g_appFactory) {
    g_appFactory();
    if (QCoreApplication::instance()) return;
  }
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char arg0[] = "uldra";
  static char* argv[] = {arg0, nullptr};
  new QGuiApplication(argc, argv);
}

}  // namespace plat

namespace plat::gdi {

void EnsureGuiApp() { plat::EnsureGuiApplication(); }

namespace {
std::mutex g_dcMu;
std::unordered_set<const void*>& LiveDcs() {
  static auto* s = new std::unordered_set<const void*>();
  return *s;
}
HBITMAP DefaultMonoBitmap() {
  static HBITMAP b = [] {
    QImage img(1, 1, QImage::Format_RGB32);
    img.fill(Qt::black);
    HBITMAP h = NewBitmap(img, true, 1);
    static_cast<BitmapObj*>((void*)h)->stock = true;
    return h;
  }();
  return b;
}
}  // namespace

// The device last found alive: drawings make thousands of calls on one device, and a
// deleted device is taken out of it before it is freed.
static std::atomic<const void*> g_lastDc{nullptr};

PlatDC* AsDc(HDC dc) {
  if (!dc) return nullptr;
  if (g_lastDc.load(std::memory_order_acquire) == dc) return dc;
  std::lock_guard<std::mutex> l(g_dcMu);
  if (!LiveDcs().count(dc) || dc->magic != kDcMagic) return nullptr;
  g_lastDc.store(dc, std::memory_order_release);
  return dc;
}

static HDC Adopt(PlatDC* dc) {
  EnsureGuiApp();
  dc->st.penH = (HPEN)Stock(BLACK_PEN);
  dc->st.pen = *AsPen(dc->st.penH);
  dc->st.brushH = (HBRUSH)Stock(WHITE_BRUSH);
  dc->st.brush = *As<BrushObj>(dc->st.brushH, OBJ_BRUSH);
  dc->st.fontH = (HFONT)Stock(SYSTEM_FONT);
  dc->st.font = As<FontObj>(dc->st.fontH, OBJ_FONT)->lf;
  dc->st.palH = (HPALETTE)Stock(DEFAULT_PALETTE);
  std::lock_guard<std::mutex> l(g_dcMu);
  LiveDcs().insert(dc);
  return dc;
}

QRect DeviceRect(PlatDC* dc) {
  if (dc->kind == DevKind::Memory && dc->bitmapImg) return dc->bitmapImg->rect();
  if (dc->image && dc->kind != DevKind::Memory) return dc->image->rect();
  return QRect(0, 0, dc->caps.width, dc->caps.height);
}

void EndPainting(PlatDC* dc) {
  if (dc->layerPainter) dc->layerPainter->end();
  if (dc->ownPainter) {
    if (dc->ownPainter->isActive()) dc->ownPainter->end();
    if (dc->painter == dc->ownPainter.get()) dc->painter = nullptr;
    dc->ownPainter.reset();
  }
}

void BeginImagePainting(PlatDC* dc) {
  if (dc->painter) return;
  QImage* img = nullptr;
  if (dc->kind == DevKind::Memory) img = dc->bitmapImg.get();
  else if (dc->image) img = dc->image.get();
  if (!img || img->isNull()) return;
  dc->ownPainter = std::make_unique<QPainter>();
  if (!dc->ownPainter->begin(img)) { dc->ownPainter.reset(); return; }
  dc->painter = dc->ownPainter.get();
  dc->base = QTransform();
}

void ApplyClip(PlatDC* dc, QPainter* p) {
  if (dc->st.hasClip) p->setClipRegion(dc->baseHasClip && p == dc->painter ? dc->st.clip & dc->baseClip : dc->st.clip);
  else if (dc->baseHasClip && p == dc->painter) p->setClipRegion(dc->baseClip);
  else if (p->hasClipping()) p->setClipping(false);
}

static bool RasterEngine(QPainter* p) {
  return p && p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster;
}

void FlushLayer(PlatDC* dc) {
  if (!dc->layerDirty || !dc->layer) return;
  dc->layerDirty = false;
  QImage& L = *dc->layer;
  QRect area = dc->layerArea.isValid() ? (dc->layerArea & L.rect()) : L.rect();
  dc->layerArea = QRect();
  int minX = L.width(), minY = L.height(), maxX = -1, maxY = -1;
  for (int y = area.top(); y < area.top() + area.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(L.constScanLine(y));
    for (int x = area.left(); x < area.left() + area.width(); ++x)
      if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
        minX = std::min(minX, x); maxX = std::max(maxX, x);
        minY = std::min(minY, y); maxY = std::max(maxY, y);
      }
  }
  if (maxX >= 0 && dc->painter) {
    QImage part(maxX - minX + 1, maxY - minY + 1, QImage::Format_ARGB32);
    for (int y = minY; y <= maxY; ++y) {
      const QRgb* src = reinterpret_cast<const QRgb*>(L.constScanLine(y));
      QRgb* dst = reinterpret_cast<QRgb*>(part.scanLine(y - minY));
      for (int x = minX; x <= maxX; ++x) {
        QRgb c = src[x] & 0xFFFFFF;
        dst[x - minX] = c == 0xFFFFFF ? 0 : (0xFF000000u | c);
      }
    }
    QPainter* p = dc->painter;
    p->setTransform(dc->base);
    p->setClipping(false);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(QPoint(minX, minY), part);
  }
  if (dc->layerPainter && dc->layerPainter->isActive()) dc->layerPainter->end();
  if (maxX >= 0) {
    QPainter clear(&L);
    clear.fillRect(QRect(QPoint(minX, minY), QPoint(maxX, maxY)), Qt::white);
  }
}

QImage* RopImage(PlatDC* dc, const QRect& area) {
  if (dc->kind == DevKind::Memory) return dc->bitmapImg.get();
  if (dc->image) return dc->image.get();
  if (dc->painter && !RasterEngine(dc->painter)) {
    QRect r = DeviceRect(dc);
    if (!dc->layer || dc->layer->size() != r.size()) {
      dc->layer = std::make_unique<QImage>(r.size(), QImage::Format_RGB32);
      dc->layer->fill(0xFFFFFFFF);
    }
    dc->layerDirty = true;
    // Unknown areas (an empty rectangle) make the whole layer suspect.
    QRect a = area.isValid() && !area.isEmpty() ? area : dc->layer->rect();
    dc->layerArea = dc->layerArea.isValid() ? (dc->layerArea | a) : a;
    return dc->layer.get();
  }
  return nullptr;
}

QPainter* Target(PlatDC* dc, bool rasterOp, const QRect& area) {
  BeginImagePainting(dc);
  if (!dc->painter) return nullptr;
  if (rasterOp && !RasterEngine(dc->painter)) {
    RopImage(dc, area);
    if (!dc->layerPainter) dc->layerPainter = std::make_unique<QPainter>();
    if (!dc->layerPainter->isActive()) dc->layerPainter->begin(dc->layer.get());
    QPainter* p = dc->layerPainter.get();
    p->setTransform(QTransform());
    ApplyClip(dc, p);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return p;
  }
  if (dc->layerDirty) FlushLayer(dc);
  QPainter* p = dc->painter;
  // Settings already in place are left alone: setting them again costs the painter an
  // update of its engine on every call.
  if (p->transform() != dc->base) p->setTransform(dc->base);
  ApplyClip(dc, p);
  QPainter::RenderHints hints = p->renderHints();
  if (hints & QPainter::Antialiasing) p->setRenderHint(QPainter::Antialiasing, false);
  if (!(hints & QPainter::TextAntialiasing)) p->setRenderHint(QPainter::TextAntialiasing, true);
  if (p->compositionMode() != QPainter::CompositionMode_SourceOver)
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (p->opacity() != 1.0) p->setOpacity(1.0);
  return p;
}

// ---- Mapping ----------------------------------------------------------------------------
double ScaleX(const DcState& s) { return s.wExt.cx ? (double)s.vExt.cx / s.wExt.cx : 1.0; }
double ScaleY(const DcState& s) { return s.wExt.cy ? (double)s.vExt.cy / s.wExt.cy : 1.0; }
QPointF ToDevF(const DcState& s, double x, double y) {
  return QPointF((x - s.wOrg.x) * ScaleX(s) + s.vOrg.x, (y - s.wOrg.y) * ScaleY(s) + s.vOrg.y);
}
QPoint ToDev(const DcState& s, int x, int y) {
  QPointF p = ToDevF(s, x, y);
  return QPoint((int)std::lround(p.x()), (int)std::lround(p.y()));
}
QPointF ToLogF(const DcState& s, double x, double y) {
  double sx = ScaleX(s), sy = ScaleY(s);
  return QPointF((x - s.vOrg.x) / (sx ? sx : 1) + s.wOrg.x, (y - s.vOrg.y) / (sy ? sy : 1) + s.wOrg.y);
}
QRect ToDevRect(const DcState& s, int l, int t, int r, int b) {
  const QPointF a = ToDevF(s, l, t), c = ToDevF(s, r, b);
  // Held within a reach whose sizes fit in an int, far beyond any device, before they are
  // made whole: a corner moved past the ints' range stays where it was headed.
  auto held = [](double v) {
    constexpr double kReach = (1 << 30) - 1;
    return (int)std::lround(std::clamp(v, -kReach, kReach));
  };
  const int x0 = held(std::min(a.x(), c.x())), x1 = held(std::max(a.x(), c.x()));
  const int y0 = held(std::min(a.y(), c.y())), y1 = held(std::max(a.y(), c.y()));
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

static void FixIsotropic(DcState& s) {
  if (s.mapMode != MM_ISOTROPIC || !s.wExt.cx || !s.wExt.cy) return;
  double sx = std::fabs((double)s.vExt.cx / s.wExt.cx), sy = std::fabs((double)s.vExt.cy / s.wExt.cy);
  if (sx < sy) {
    long v = std::lround(std::fabs((double)s.wExt.cy) * sx);
    s.vExt.cy = s.vExt.cy < 0 ? -v : v;
  } else if (sy < sx) {
    long v = std::lround(std::fabs((double)s.wExt.cx) * sy);
    s.vExt.cx = s.vExt.cx < 0 ? -v : v;
  }
}

void ResetMapping(PlatDC* dc, int mode) {
  DcState& s = dc->st;
  int dx = dc->caps.dpiX, dy = dc->caps.dpiY;
  switch (mode) {
    case MM_TEXT: s.wExt = {1, 1}; s.vExt = {1, 1}; break;
    case MM_LOMETRIC: s.wExt = {254, 254}; s.vExt = {dx, -dy}; break;
    case MM_HIMETRIC: s.wExt = {2540, 2540}; s.vExt = {dx, -dy}; break;
    case MM_LOENGLISH: s.wExt = {100, 100}; s.vExt = {dx, -dy}; break;
    case MM_HIENGLISH: s.wExt = {1000, 1000}; s.vExt = {dx, -dy}; break;
    case MM_TWIPS: s.wExt = {1440, 1440}; s.vExt = {dx, -dy}; break;
    case MM_ISOTROPIC: s.wExt = {254, 254}; s.vExt = {dx, -dy}; break;
    case MM_ANISOTROPIC: break;  // keeps the extents it had
  }
  s.mapMode = mode;
}

// ---- Colours ----------------------------------------------------------------------------
COLORREF ResolveColor(PlatDC* dc, COLORREF c) {
  if ((c >> 24) == 1) {
    auto* pal = As<PalObj>(dc ? dc->st.palH : nullptr, OBJ_PAL);
    if (!pal) pal = As<PalObj>(Stock(DEFAULT_PALETTE), OBJ_PAL);
    UINT i = c & 0xFFFF;
    if (i < pal->entries.size()) return RGB(pal->entries[i].peRed, pal->entries[i].peGreen, pal->entries[i].peBlue);
    return 0;
  }
  return c & 0xFFFFFF;
}

QColor Color(PlatDC* dc, COLORREF c) {
  c = ResolveColor(dc, c);
  if (dc && dc->mono) {
    int lum = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
    return lum >= 128 ? QColor(255, 255, 255) : QColor(0, 0, 0);
  }
  return ToQColor(c);
}

// ---- Logging ----------------------------------------------------------------------------
void LogV(PlatDC* dc, const char* name, const std::vector<long>& args, const std::string& text) {
  if (!dc || !dc->recording) return;
  GdiCall c;
  c.name = name;
  c.args = args;
  c.text = text;
  c.font = dc->st.font;
  c.textColor = dc->st.text;
  c.bkColor = dc->st.bk;
  c.bkMode = dc->st.bkMode;
  c.textAlign = dc->st.align;
  c.penStyle = dc->st.pen.style;
  c.penWidth = dc->st.pen.width;
  c.penColor = dc->st.pen.color;
  c.brushStyle = dc->st.brush.style;
  c.brushColor = dc->st.brush.color;
  c.rop2 = dc->st.rop2;
  dc->calls.push_back(std::move(c));
}
void Log(PlatDC* dc, const char* name, std::initializer_list<long> args, const std::string& text) {
  if (!dc || !dc->recording) return;
  LogV(dc, name, std::vector<long>(args), text);
}

BOOL SetDcPoint(HDC h, POINT DcState::*field, const char* call, int x, int y, POINT* old) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  if (old) *old = dc->st.*field;
  dc->st.*field = POINT{x, y};
  Log(dc, call, {x, y});
  return TRUE;
}

BOOL GetDcPoint(HDC h, POINT DcState::*field, POINT* p) {
  PlatDC* dc = AsDc(h);
  if (!dc || !p) return FALSE;
  *p = dc->st.*field;
  return TRUE;
}

}  // namespace plat::gdi

using namespace plat::gdi;

PlatDC::~PlatDC() {
  if (layerDirty) FlushLayer(this);
  if (layerPainter && layerPainter->isActive()) layerPainter->end();
  EndPainting(this);
  if (externalPainter && painter) painter->restore();
  if (auto* b = As<BitmapObj>(bitmapH, OBJ_BITMAP)) {
    if (b->selectedIn > 0) b->selectedIn--;
    if (b->dibSection) b->SyncToBits();
  }
  magic = 0;
}

// ---- Our devices ------------------------------------------------------------------------
namespace plat {

HDC CreateImageDC(int width, int height, int dpi, bool printer) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* dc = new PlatDC();
  dc->kind = DevKind::Image;
  dc->image = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
  dc->image->fill(0xFFFFFFFF);
  dc->caps.dpiX = dc->caps.dpiY = dpi;
  dc->caps.width = width;
  dc->caps.height = height;
  if (printer) dc->caps.technology = DT_RASPRINTER;
  return Adopt(dc);
}

HDC CreateRecordingDC(int width, int height, int dpi, bool printer) {
  HDC h = CreateImageDC(width, height, dpi);
  if (!h) return nullptr;
  h->kind = DevKind::Recording;
  h->recording = true;
  if (printer) h->caps.technology = DT_RASPRINTER;
  return h;
}

HDC CreateWindowImageDC(int width, int height, const QImage* background, int dpi) {
  HDC h = CreateImageDC(std::max(1, width), std::max(1, height), dpi);
  if (h && background && !background->isNull()) {
    QPainter p(h->image.get());
    p.drawImage(0, 0, *background);
  }
  return h;
}

HDC CreatePainterDC(QPainter* painter, int width, int height, int dpi) {
  if (!painter) return nullptr;
  auto* dc = new PlatDC();
  dc->kind = DevKind::Painter;
  dc->painter = painter;
  dc->externalPainter = true;
  painter->save();
  dc->base = painter->transform();
  dc->baseHasClip = painter->hasClipping();
  if (dc->baseHasClip) dc->baseClip = painter->clipRegion();
  dc->caps.dpiX = dc->caps.dpiY = dpi;
  dc->caps.width = width;
  dc->caps.height = height;
  return Adopt(dc);
}

void ReleasePainterDC(HDC dc) { DeleteDC(dc); }

QImage* DCImage(HDC h) {
  PlatDC* dc = AsDc(h);
  if (!dc) return nullptr;
  if (dc->kind == DevKind::Memory) return dc->bitmapImg.get();
  return dc->image.get();
}

QPainter* DCPainter(HDC h) {
  PlatDC* dc = AsDc(h);
  if (!dc) return nullptr;
  BeginImagePainting(dc);
  return dc->painter;
}

bool SaveDCImagePng(HDC h, const std::string& hostPath) {
  QImage* img = DCImage(h);
  if (!img) return false;
  return img->save(QString::fromStdString(hostPath), "PNG");
}

bool IsPrinterDC(HDC h) {
  PlatDC* dc = AsDc(h);
  return dc && (dc->printer || dc->caps.technology == DT_RASPRINTER);
}

void StartRecording(HDC h) {
  if (PlatDC* dc = AsDc(h)) dc->recording = true;
}
void StopRecording(HDC h) {
  if (PlatDC* dc = AsDc(h)) dc->recording = false;
}
const std::vector<GdiCall>& RecordedCalls(HDC h) {
  static const std::vector<GdiCall> none;
  PlatDC* dc = AsDc(h);
  return dc ? dc->calls : none;
}
std::vector<GdiCall> RecordedCalls(HDC h, const std::string& name) {
  std::vector<GdiCall> out;
  for (const auto& c : RecordedCalls(h))
    if (c.name == name) out.push_back(c);
  return out;
}
long RecordedTextWidth(HDC h, const GdiCall& c) {
  PlatDC* dc = AsDc(h);
  const bool was = dc && dc->recording;
  if (dc) dc->recording = false;
  HFONT f = CreateFontIndirect(&c.font);
  HGDIOBJ old = SelectObject(h, f);
  SIZE e{};
  GetTextExtentPoint32(h, c.text.c_str(), (int)c.text.size(), &e);
  SelectObject(h, old);
  DeleteObject(f);
  if (dc) dc->recording = was;
  return e.cx;
}
void ClearRecordedCalls(HDC h) {
  if (PlatDC* dc = AsDc(h)) dc->calls.clear();
}

std::string GdiCall::ToString() const {
  std::string s = name + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) s += ",";
    s += std::to_string(args[i]);
  }
  s += ")";
  if (!text.empty()) s += " \"" + SjisToUtf8(text) + "\"";
  return s;
}

}  // namespace plat

// ---- Creating and deleting ---------------------------------------------------------------
HDC CreateCompatibleDC(HDC ref) {
  PlatDC* r = AsDc(ref);
  if (ref && !r) return nullptr;
  auto* dc = new PlatDC();
  dc->kind = DevKind::Memory;
  if (r) {
    dc->caps = r->caps;
  }
  dc->bitmapH = DefaultMonoBitmap();
  dc->bitmapImg = static_cast<BitmapObj*>((void*)dc->bitmapH)->img;
  dc->mono = true;
  return Adopt(dc);
}

BOOL DeleteDC(HDC h) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  if (dc->printer) PrinterDeleted(dc);
  {
    std::lock_guard<std::mutex> l(g_dcMu);
    LiveDcs().erase(dc);
    g_lastDc.store(nullptr, std::memory_order_release);
  }
  delete dc;
  return TRUE;
}

int SaveDC(HDC h) {
  PlatDC* dc = AsDc(h);
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  Log(dc, "SaveDC", {});
  return (int)dc->saved.size();
}

BOOL RestoreDC(HDC h, int n) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  int size = (int)dc->saved.size();
  int level = n > 0 ? n : size + 1 + n;
  if (level < 1 || level > size) return FALSE;
  dc->st = dc->saved[(size_t)level - 1];
  dc->saved.resize((size_t)level - 1);
  Log(dc, "RestoreDC", {n});
  return TRUE;
}

int GetDeviceCaps(HDC h, int index) {
  PlatDC* dc = AsDc(h);
  if (!dc) return 0;
  const Caps& c = dc->caps;
  bool prn = c.technology == DT_RASPRINTER;
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return c.technology;
    case HORZSIZE: return (int)std::lround(c.width * 25.4 / c.dpiX);
    case VERTSIZE: return (int)std::lround(c.height * 25.4 / c.dpiY);
    case HORZRES: return c.width;
    case VERTRES: return c.height;
    case BITSPIXEL: return c.bitsPixel;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case NUMCOLORS: return c.bitsPixel > 8 ? -1 : (1 << c.bitsPixel);
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
             (prn ? RC_BANDING : 0);
    case ASPECTX: return prn ? c.dpiY : 36;
    case ASPECTY: return prn ? c.dpiX : 36;
    case ASPECTXY: return prn ? (int)std::lround(std::hypot(c.dpiX, c.dpiY)) : 51;
    case LOGPIXELSX: return c.dpiX;
    case LOGPIXELSY: return c.dpiY;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 20;
    case COLORRES: return 24;
    case PHYSICALWIDTH: return prn ? c.physW : 0;
    case PHYSICALHEIGHT: return prn ? c.physH : 0;
    case PHYSICALOFFSETX: return prn ? c.offX : 0;
    case PHYSICALOFFSETY: return prn ? c.offY : 0;
    case SCALINGFACTORX: case SCALINGFACTORY: return 0;
    default: return 0;
  }
}

// ---- Mapping modes -----------------------------------------------------------------------
int SetMapMode(HDC h, int mode) {
  PlatDC* dc = AsDc(h);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->st.mapMode;
  ResetMapping(dc, mode);
  Log(dc, "SetMapMode", {mode});
  return old;
}
int GetMapMode(HDC h) {
  PlatDC* dc = AsDc(h);
  return dc ? dc->st.mapMode : 0;
}
BOOL SetWindowOrgEx(HDC h, int x, int y, POINT* old) {
  return SetDcPoint(h, &DcState::wOrg, "SetWindowOrgEx", x, y, old);
}
BOOL GetWindowOrgEx(HDC h, POINT* p) { return GetDcPoint(h, &DcState::wOrg, p); }
BOOL SetViewportOrgEx(HDC h, int x, int y, POINT* old) {
  return SetDcPoint(h, &DcState::vOrg, "SetViewportOrgEx", x, y, old);
}
BOOL GetViewportOrgEx(HDC h, POINT* p) { return GetDcPoint(h, &DcState::vOrg, p); }
// Window and viewport extents change only in the two scalable mapping modes (and never
// to zero); in the others the call succeeds and changes nothing, as GDI does.
static BOOL SetExtent(HDC h, SIZE DcState::*ext, const char* call, int x, int y, SIZE* old) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  if (old) *old = dc->st.*ext;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  dc->st.*ext = SIZE{x, y};
  FixIsotropic(dc->st);
  Log(dc, call, {x, y});
  return TRUE;
}
BOOL SetWindowExtEx(HDC h, int x, int y, SIZE* old) {
  return SetExtent(h, &DcState::wExt, "SetWindowExtEx", x, y, old);
}
BOOL GetWindowExtEx(HDC h, SIZE* s) {
  PlatDC* dc = AsDc(h);
  if (!dc || !s) return FALSE;
  *s = dc->st.wExt;
  return TRUE;
}
BOOL SetViewportExtEx(HDC h, int x, int y, SIZE* old) {
  return SetExtent(h, &DcState::vExt, "SetViewportExtEx", x, y, old);
}
BOOL GetViewportExtEx(HDC h, SIZE* s) {
  PlatDC* dc = AsDc(h);
  if (!dc || !s) return FALSE;
  *s = dc->st.vExt;
  return TRUE;
}
BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, POINT* old) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  return SetViewportOrgEx(h, dc->st.vOrg.x + dx, dc->st.vOrg.y + dy, old);
}
BOOL OffsetWindowOrgEx(HDC h, int dx, int dy, POINT* old) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  return SetWindowOrgEx(h, dc->st.wOrg.x + dx, dc->st.wOrg.y + dy, old);
}
BOOL ScaleViewportExtEx(HDC h, int xn, int xd, int yn, int yd, SIZE* old) {
  PlatDC* dc = AsDc(h);
  if (!dc || !xd || !yd) return FALSE;
  SIZE e = dc->st.vExt;
  return SetViewportExtEx(h, e.cx * xn / xd, e.cy * yn / yd, old);
}
BOOL ScaleWindowExtEx(HDC h, int xn, int xd, int yn, int yd, SIZE* old) {
  PlatDC* dc = AsDc(h);
  if (!dc || !xd || !yd) return FALSE;
  SIZE e = dc->st.wExt;
  return SetWindowExtEx(h, e.cx * xn / xd, e.cy * yn / yd, old);
}
BOOL LPtoDP(HDC h, POINT* pts, int n) {
  PlatDC* dc = AsDc(h);
  if (!dc || !pts) return FALSE;
  for (int i = 0; i < n; ++i) {
    QPoint p = ToDev(dc->st, pts[i].x, pts[i].y);
    pts[i] = POINT{p.x(), p.y()};
  }
  return TRUE;
}
BOOL DPtoLP(HDC h, POINT* pts, int n) {
  PlatDC* dc = AsDc(h);
  if (!dc || !pts) return FALSE;
  for (int i = 0; i < n; ++i) {
    QPointF p = ToLogF(dc->st, pts[i].x, pts[i].y);
    pts[i] = POINT{(LONG)std::lround(p.x()), (LONG)std::lround(p.y())};
  }
  return TRUE;
}

// ---- Attributes --------------------------------------------------------------------------
#define DC_ATTR(SetName, GetName, Type, field, bad)   \
  Type SetName(HDC h, Type v) {                        \
    PlatDC* dc = AsDc(h);                              \
    if (!dc) return bad;                               \
    Type old = dc->st.field;                           \
    dc->st.field = v;                                  \
    Log(dc, #SetName, {(long)v});                      \
    return old;                                        \
  }                                                    \
  Type GetName(HDC h) {                                \
    PlatDC* dc = AsDc(h);                              \
    return dc ? dc->st.field : bad;                    \
  }
DC_ATTR(SetTextColor, GetTextColor, COLORREF, text, CLR_INVALID)
DC_ATTR(SetBkColor, GetBkColor, COLORREF, bk, CLR_INVALID)
DC_ATTR(SetTextAlign, GetTextAlign, UINT, align, GDI_ERROR)
DC_ATTR(SetTextCharacterExtra, GetTextCharacterExtra, int, charExtra, (int)0x80000000)
DC_ATTR(SetStretchBltMode, GetStretchBltMode, int, stretch, 0)
DC_ATTR(SetArcDirection, GetArcDirection, int, arcDir, 0)
#undef DC_ATTR

int SetBkMode(HDC h, int mode) {
  PlatDC* dc = AsDc(h);
  if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  int old = dc->st.bkMode;
  dc->st.bkMode = mode;
  Log(dc, "SetBkMode", {mode});
  return old;
}
int GetBkMode(HDC h) {
  PlatDC* dc = AsDc(h);
  return dc ? dc->st.bkMode : 0;
}
int SetROP2(HDC h, int mode) {
  PlatDC* dc = AsDc(h);
  if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
  int old = dc->st.rop2;
  dc->st.rop2 = mode;
  Log(dc, "SetROP2", {mode});
  return old;
}
int GetROP2(HDC h) {
  PlatDC* dc = AsDc(h);
  return dc ? dc->st.rop2 : 0;
}
int SetPolyFillMode(HDC h, int mode) {
  PlatDC* dc = AsDc(h);
  if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
  int old = dc->st.fill;
  dc->st.fill = mode;
  Log(dc, "SetPolyFillMode", {mode});
  return old;
}
int GetPolyFillMode(HDC h) {
  PlatDC* dc = AsDc(h);
  return dc ? dc->st.fill : 0;
}
BOOL SetBrushOrgEx(HDC h, int x, int y, POINT* old) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  if (old) *old = dc->st.brushOrg;
  dc->st.brushOrg = POINT{x, y};
  return TRUE;
}
COLORREF SetDCPenColor(HDC h, COLORREF c) {
  PlatDC* dc = AsDc(h);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->st.dcPen;
  dc->st.dcPen = c;
  if (dc->st.penH == (HPEN)Stock(DC_PEN)) dc->st.pen.color = c;
  return old;
}
COLORREF SetDCBrushColor(HDC h, COLORREF c) {
  PlatDC* dc = AsDc(h);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->st.dcBrush;
  dc->st.dcBrush = c;
  if (dc->st.brushH == (HBRUSH)Stock(DC_BRUSH)) dc->st.brush.color = c;
  return old;
}

// ---- Selecting objects -------------------------------------------------------------------
HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
  PlatDC* dc = AsDc(h);
  if (!dc || !obj || !IsLive(obj)) return nullptr;
  Obj* o = static_cast<Obj*>(obj);
  switch (o->type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: {
      HGDIOBJ old = dc->st.penH;
      dc->st.penH = (HPEN)obj;
      dc->st.pen = *static_cast<PenObj*>(o);
      if (obj == Stock(DC_PEN)) dc->st.pen.color = dc->st.dcPen;
      Log(dc, "SelectObject", {(long)OBJ_PEN});
      return old;
    }
    case OBJ_BRUSH: {
      HGDIOBJ old = dc->st.brushH;
      dc->st.brushH = (HBRUSH)obj;
      dc->st.brush = *static_cast<BrushObj*>(o);
      if (obj == Stock(DC_BRUSH)) dc->st.brush.color = dc->st.dcBrush;
      Log(dc, "SelectObject", {(long)OBJ_BRUSH});
      return old;
    }
    case OBJ_FONT: {
      HGDIOBJ old = dc->st.fontH;
      dc->st.fontH = (HFONT)obj;
      dc->st.font = static_cast<FontObj*>(o)->lf;
      Log(dc, "SelectObject", {(long)OBJ_FONT});
      return old;
    }
    case OBJ_BITMAP: {
      if (dc->kind != DevKind::Memory) return nullptr;
      auto* b = static_cast<BitmapObj*>(o);
      if (obj == dc->bitmapH) return obj;
      if (b->selectedIn > 0 && !b->stock) return nullptr;  // in another device context
      if (dc->layerDirty) FlushLayer(dc);
      EndPainting(dc);
      HGDIOBJ old = dc->bitmapH;
      if (auto* ob = As<BitmapObj>(old, OBJ_BITMAP)) {
        if (ob->selectedIn > 0) ob->selectedIn--;
        if (ob->dibSection) ob->SyncToBits();
      }
      if (b->dibSection) b->SyncFromBits();
      if (!b->stock) b->selectedIn++;
      dc->bitmapH = (HBITMAP)obj;
      dc->bitmapImg = b->img;
      dc->mono = b->mono;
      Log(dc, "SelectObject", {(long)OBJ_BITMAP, b->img->width(), b->img->height()});
      return old;
    }
    case OBJ_REGION: {
      int t = SelectClipRgn(h, (HRGN)obj);
      return (HGDIOBJ)(intptr_t)t;
    }
    case OBJ_PAL:
      return SelectPalette(h, (HPALETTE)obj, FALSE);
  }
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
  PlatDC* dc = AsDc(h);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: case OBJ_EXTPEN: return dc->st.penH;
    case OBJ_BRUSH: return dc->st.brushH;
    case OBJ_FONT: return dc->st.fontH;
    case OBJ_BITMAP: return dc->bitmapH;
    case OBJ_PAL: return dc->st.palH;
  }
  return nullptr;
}

HPALETTE SelectPalette(HDC h, HPALETTE pal, BOOL) {
  PlatDC* dc = AsDc(h);
  if (!dc || !As<PalObj>(pal, OBJ_PAL)) return nullptr;
  HPALETTE old = dc->st.palH;
  dc->st.palH = pal;
  return old;
}
UINT RealizePalette(HDC h) {
  PlatDC* dc = AsDc(h);
  if (!dc) return GDI_ERROR;
  auto* p = As<PalObj>(dc->st.palH, OBJ_PAL);
  return p ? (UINT)p->entries.size() : 0;
}
