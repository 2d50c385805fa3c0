// The CAD stand-in's files and totals.
#include "cadmain_core.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvdraw.h"
#include "halvoapidb/qorvdrawparam.h"
#include "plat/gdi.h"
#include "halvoapidb/qorvfiles.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/registry.h"

namespace {
// Turns loaded drawings into material totals and pictures, and reads and writes the small files
// kept under the CAD folder. For totals, each drawing is loaded in turn, its element tags are
// split into fields, and the quantities are merged by code before one file is written. The
// pictures all come from DrawCentred, which needs a centre and a scale; its callers differ in how
// they derive these from the paper or a part, and in the device they pass. Nothing is kept between
// calls, and folder arguments must end with a backslash because file names are appended to them
// directly.
std::vector<std::string> SplitTag(const char* tag) {
  // Starts with one empty field and each comma opens another, so empty fields are kept:
  // "C1,,FL40," gives four fields, the second and fourth empty.
  std::vector<std::string> out(1);
  for (const char* p = tag; *p; ++p) {
    if (*p == ',') out.emplace_back();
    else out.back() += *p;
  }
  return out;
}

// Merges by code alone: a later line with the same code adds its quantity, while name,
// specification and unit stay as first met. f must hold at least four fields, which
// AddDrawingTotals checks before calling.
void Add(std::vector<ShuukeiLine>* lines, const std::vector<std::string>& f, double qty) {
  for (ShuukeiLine& l : *lines)
    if (l.cadCode == f[0]) {
      l.quantity += qty;
      return;
    }
  lines->push_back({f[0], f[1], f[2], f[3], qty});
}
}  // namespace

std::string CadMainFolder(const char* argv0) {
  std::string host = argv0 ? argv0 : "";
  const size_t slash = host.rfind('/');
  std::string folder;
  // Only an absolute host path tells the folder; a bare program name or a relative path falls
  // through to the program's own folder.
  if (slash != std::string::npos && !host.empty() && host[0] == '/') folder = plat::SuitePath(host.substr(0, slash));
  if (folder.empty()) folder = plat::ProgramFolder();
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

std::string FirstLine(const std::string& path) {
  FILE* f = plat::fopen(path.c_str(), "r");
  if (!f) return "";
  char buf[512] = {};
  // An empty file makes fgets return null and gives "". A line longer than 511 bytes is cut there.
  std::string line = fgets(buf, sizeof buf, f) ? buf : "";
  fclose(f);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// atoi stops at the first character that is no digit and gives 0 for empty text, so a missing file
// and one without a number read alike.
int ReadCadCode(const std::string& cad) { return atoi(FirstLine(cad + "SETTEI\\to_cad.atr").c_str()); }

// Does not create SETTEI itself; the window calls WriteCadTotals first, which does.
int WriteFromCad(const std::string& cad, const std::vector<std::string>& args, int code) {
  FILE* f = plat::fopen((cad + "SETTEI\\from_cad.atr").c_str(), "w");
  if (!f) return 0;
  fprintf(f, "argc=%d\n", (int)args.size());
  for (size_t i = 0; i < args.size(); ++i) fprintf(f, "arg%d=%s\n", (int)i + 1, args[i].c_str());
  fprintf(f, "code=%d\n", code);
  fprintf(f, "menu=%s\n", FirstLine(cad + "CadWindow.mnu").c_str());
  fprintf(f, "panel=%s\n", FirstLine(cad + "CmdPanel.def").c_str());
  // Buffered text may reach the disk only at the close, so the close decides whether the file
  // counts as written.
  return fclose(f) == 0 ? 1 : 0;
}

// The handle must be zeroed or already hold a database, because a null header is what triggers the
// creation. The caller deletes the handle, also after a failed load.
int LoadCadDrawing(const char* path, QorvDbHandle* h) {
  const char* dot = strrchr(path, '.');
  if (!h->header && !QorvCreateDB(h)) return 0;
  int32_t status = 1;
  const bool rzu = dot && strcasecmp(dot, ".otcf") == 0;
  return (rzu ? QorvLoadFileOfRZU(path, h, &status) : QorvLoadFileOfRZX(path, h, &status)) == 1 ? 1 : 0;
}

void AddDrawingTotals(QorvDbHandle* h, std::vector<ShuukeiLine>* lines) {
  const QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
  // A missing header or a scale of zero or less counts as 1:1, so lengths are never multiplied by
  // zero.
  const double scale = info && info->scale > 0 ? info->scale : 1.0;
  QorvElement e{};
  // The walk starts with a null node and 0, then passes the last node with 1 to step on; e is
  // refilled with each element.
  for (QorvElemNode* n = QorvReadElement(nullptr, 0, &e, h); n; n = QorvReadElement(n, 1, &e, h)) {
    const int kind = qorv_rec::Kind(e);
    if (kind != QORV_FIGREF && kind != QORV_LINE) continue;
    char tag[257] = {};
    if (!QorvGetTagString(n, tag)) continue;
    const std::vector<std::string> f = SplitTag(tag);
    // Free text is told from a material by its shape: "just a note" has one field and is skipped,
    // as is a tag with an empty code.
    if (f.size() != 4 || f[0].empty()) continue;
    if (kind == QORV_FIGREF) {
      Add(lines, f, 1.0);
    } else {
      const double dx = qorv_rec::F64(e, QE_X2) - qorv_rec::F64(e, QE_X1);
      const double dy = qorv_rec::F64(e, QE_Y2) - qorv_rec::F64(e, QE_Y1);
      // A line of 100 mm at 1:50 gives 100 * 50 / 1000 = 5 metres.
      Add(lines, f, std::hypot(dx, dy) * scale / 1000.0);   // paper millimetres to metres
    }
  }
}

int WriteCadTotals(const std::string& cad, int code, const std::vector<std::string>& drawings) {
  std::vector<ShuukeiLine> lines;
  for (const std::string& path : drawings) {
    auto h = std::make_unique<QorvDbHandle>();
    // A drawing that cannot be loaded adds nothing and does not stop the others; the handle is
    // deleted either way.
    if (LoadCadDrawing(path.c_str(), h.get())) AddDrawingTotals(h.get(), &lines);
    QorvDeleteDB(h.get());
  }
  plat::MakeDirs(cad + "SETTEI");
  return WriteShuukeiFile(cad.c_str(), code >= 3 && code <= 7 ? code : 3, lines);
}

// One drawing fitted into a device rectangle, the paper centred.
namespace {
// Draws the drawing through the renderer with world point (cx, cy) at the centre of r and
// s device units per world unit; the paper frame and background when asked.
// The paper scale and colours come from layout when given (an overlay drawn at the place
// of the drawing under it).
void DrawCentred(HDC dc, QorvDbHandle* h, const RECT& r, double cx, double cy, double s, bool paper,
                 const QorvDbInfo* layout = nullptr, const std::function<void(QorvDrawParam*)>& only = {}) {
  const QorvDbInfo* info = layout ? layout : QorvGetDbInfoPtr(0, h);
  if (!info) return;
  const int w = r.right - r.left, hgt = r.bottom - r.top;
  // Keeps the division for dotsPerMm below from dividing by zero.
  const double scale = info->scale != 0 ? info->scale : 1.0;
  auto p = std::make_unique<QorvDrawParam>();
  std::memset(p.get(), 0, sizeof *p);
  p->size = sizeof *p;
  p->deviceTerminatorSize = p->devicePointSize = p->widthMode = 1;
  p->paperFrameOn = p->paperFrameColour = p->fillBackground = paper ? 1 : 0;
  p->dcMode = 2;
  // The parameter block takes a reference, not the DC itself. It stays registered until both
  // renderer calls are done and is released at the end.
  QorvRef dcRef = QorvRefRegister(dc, QORV_REF_CALLER, nullptr);
  p->dc = dcRef;
  p->deviceRect[0] = r.left;
  p->deviceRect[1] = r.top;
  p->deviceRect[2] = r.right;
  p->deviceRect[3] = r.bottom;
  // The middle of r is the device origin, and the negative offsets bring world point (cx, cy) onto
  // it.
  p->originX = r.left + w / 2;
  p->originY = r.top + hgt / 2;
  p->offsetX = -cx;
  p->offsetY = -cy;
  p->scale = s;
  p->paperScale = info->scale;
  p->dotsPerMm = s / scale;
  // The world window that r covers, with y growing upwards, so top is the larger value. With r 400
  // wide, s = 2 and cx = 0, it runs from -100 to 100 across.
  const double left = cx - w / 2.0 / s, top = cy + hgt / 2.0 / s;
  const double right = cx + w / 2.0 / s, bottom = cy - hgt / 2.0 / s;
  p->windowCorners[0] = left;
  p->windowCorners[1] = top;
  p->windowCorners[2] = right;
  p->windowCorners[3] = bottom;
  p->clipX1 = p->viewTopLeft[0] = left;
  p->clipY1 = p->viewTopLeft[1] = top;
  p->clipX2 = p->viewBottomRight[0] = right;
  p->clipY2 = p->viewBottomRight[1] = bottom;
  p->clashMode = 2;   // a colour equal to the background shows inverted
  const QorvColorEntry& c0 = info->colors[0];
  p->backgroundColour = paper ? RGB(c0.red, c0.green, c0.blue) : RGB(255, 255, 255);
  // The frame lies around (0, 0), or is moved by half the paper so that its lower left corner is
  // there: 420 wide runs from -210 to 210, or from 0 to 420.
  const double ox = info->originAtZero ? info->paperWidth / 2 : 0, oy = info->originAtZero ? info->paperHeight / 2 : 0;
  p->paperFrameX1 = -info->paperWidth / 2 + ox;
  p->paperFrameY1 = info->paperHeight / 2 + oy;
  p->paperFrameX2 = info->paperWidth / 2 + ox;
  p->paperFrameY2 = -info->paperHeight / 2 + oy;
  std::strcpy(p->faceName, "ＭＳ ゴシック");
  // Runs after all the defaults are set and before the renderer sees them, so a caller can
  // override any of them.
  if (only) only(p.get());
  QorvDrawPre(h, p.get());
  QorvDraw(h, p.get());
  QorvRefRelease(dcRef, nullptr);
}

// The paper's size and centre in world units (420 x 297 when the header has none).
void PaperOf(QorvDbHandle* h, double* w, double* hgt, double* cx, double* cy) {
  const QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
  *w = info && info->paperWidth > 0 ? info->paperWidth : 420.0;
  *hgt = info && info->paperHeight > 0 ? info->paperHeight : 297.0;
  *cx = info && info->originAtZero ? *w / 2 : 0;
  *cy = info && info->originAtZero ? *hgt / 2 : 0;
}
}  // namespace

void DrawFitted(HDC dc, QorvDbHandle* h, const RECT& r) { DrawView(dc, h, nullptr, r, nullptr); }

namespace {
// The centre and scale that fit the part (x1, y1)-(x2, y2) into r; false for an empty part.
bool FitPart(const RECT& r, const double* part, double* cx, double* cy, double* s) {
  // The corners may come in either order. A part of 200 x 100 in a 400 x 300 rectangle gets the
  // scale min(2, 3) = 2, so the whole part fits.
  const double ww = std::fabs(part[2] - part[0]), wh = std::fabs(part[1] - part[3]);
  const int w = r.right - r.left, hgt = r.bottom - r.top;
  // Written as !(ww > 0) so that NaN is refused too. On false the outputs are left untouched.
  if (!(ww > 0) || !(wh > 0) || !std::isfinite(ww) || !std::isfinite(wh) || w <= 0 || hgt <= 0) return false;
  *s = std::fmin(w / ww, hgt / wh);
  *cx = (part[0] + part[2]) / 2, *cy = (part[1] + part[3]) / 2;
  return true;
}
}  // namespace

int DrawPart(HDC dc, QorvDbHandle* h, const RECT& r, double x1, double y1, double x2, double y2) {
  const double part[4] = {x1, y1, x2, y2};
  double cx, cy, s;
  if (!dc || !FitPart(r, part, &cx, &cy, &s)) return 0;
  // Without paper there is no frame or background fill, so what the device already holds stays
  // around the elements.
  DrawCentred(dc, h, r, cx, cy, s, false);
  return 1;
}

// A part that cannot be fitted is treated like no part: the scale then comes from the paper's
// size.
void ViewTransform(QorvDbHandle* h, const RECT& r, const double* part, double* cx, double* cy, double* s) {
  if (!part || !FitPart(r, part, cx, cy, s)) {
    double pw, ph, px, py;
    PaperOf(h, &pw, &ph, &px, &py);
    *s = std::fmin((r.right - r.left) / pw, (r.bottom - r.top) / ph);
    *cx = *cy = 0;
  }
}

void DrawView(HDC dc, QorvDbHandle* h, QorvDbHandle* overlay, const RECT& r, const double* part) {
  const QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
  if (!dc || !info) return;
  double cx = 0, cy = 0, s;
  ViewTransform(h, r, part, &cx, &cy, &s);
  DrawCentred(dc, h, r, cx, cy, s, true);
  // Drawn second and without paper, so that it does not cover the drawing below, whose header
  // supplies the scale and colours.
  if (overlay) DrawCentred(dc, overlay, r, cx, cy, s, false, info);
}

void DrawInColour(HDC dc, QorvDbHandle* h, const RECT& r, const double* part, const std::vector<int32_t>& elements,
                  COLORREF colour) {
  const QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
  if (!dc || !info || elements.empty()) return;
  double cx = 0, cy = 0, s;
  ViewTransform(h, r, part, &cx, &cy, &s);
  // The drawing's colour table with its last entry the colour, every element drawn in it.
  auto table = std::make_unique<QorvColorEntry[]>(257);
  // Copies the header's whole table, so the 257 entries allocated here must not be fewer than
  // info->colors has.
  std::memcpy(table.get(), info->colors, sizeof info->colors);
  table[256].red = GetRValue(colour), table[256].green = GetGValue(colour), table[256].blue = GetBValue(colour);
  const QorvRef tableRef = QorvRefRegister(table.get(), QORV_REF_CALLER, nullptr);
  // Both references point at memory owned here or by the caller, which must outlive the drawing;
  // they are released only after DrawCentred returns.
  const QorvRef listRef = QorvRefRegister((void*)elements.data(), QORV_REF_CALLER, nullptr);
  DrawCentred(dc, h, r, cx, cy, s, false, nullptr, [&](QorvDrawParam* p) {
    p->colourTable = tableRef;
    p->colourOverride = 1;
    p->overrideColour = 256;
    p->drawMode = 4;
    p->drawElements = listRef;
    p->drawCount = (int32_t)elements.size();
  });
  QorvRefRelease(listRef, nullptr);
  QorvRefRelease(tableRef, nullptr);
}

int DrawPartBilevel(HDC dc, QorvDbHandle* h, const RECT& r, double x1, double y1, double x2, double y2) {
  const int w = r.right - r.left, hgt = r.bottom - r.top;
  // The product is taken in 64 bits so that it cannot overflow. 4096 x 4096 pixels of 4 bytes is
  // exactly the limit and still passes.
  if (!dc || w <= 0 || hgt <= 0 || (int64_t)w * hgt > ((int64_t)1 << 24)) return 0;  // 64 MB at most
  HDC mem = CreateCompatibleDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -hgt;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* pixels = nullptr;
  HBITMAP bmp = mem ? CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0) : nullptr;
  int done = 0;
  if (mem && bmp && pixels) {
    HGDIOBJ old = SelectObject(mem, bmp);
    const RECT all{0, 0, w, hgt};
    FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    if (DrawPart(mem, h, all, x1, y1, x2, y2)) {
      std::vector<uint32_t> px((size_t)w * hgt);
      // GetDIBits may write to the header it is given, so it gets a copy and bi stays as it was
      // for the output call.
      BITMAPINFO io = bi;
      GetDIBits(mem, bmp, 0, (UINT)hgt, px.data(), &io, DIB_RGB_COLORS);
      // Anything but pure white turns black, pale colours included; the top byte is masked out as
      // it carries no colour.
      for (uint32_t& p : px) p = (p & 0xFFFFFFu) == 0xFFFFFFu ? 0xFFFFFFu : 0;
      SetDIBitsToDevice(dc, r.left, r.top, (DWORD)w, (DWORD)hgt, 0, 0, 0, (UINT)hgt, px.data(), &bi, DIB_RGB_COLORS);
      done = 1;
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(mem, old);
  }
  if (bmp) DeleteObject(bmp);
  if (mem) DeleteDC(mem);
  return done;
}

// Bits are only set, never cleared, so the caller passes a zeroed buffer with a stride of at least
// (width + 7) / 8 bytes.
int RenderPaperBits(QorvDbHandle* h, int width, int height, uint8_t* bits, size_t stride) {
  if (!h || width <= 0 || height <= 0 || !bits) return 0;
  double pw, ph, cx, cy;
  PaperOf(h, &pw, &ph, &cx, &cy);
  // The scale comes from the width alone, so height has to follow the paper's proportions or the
  // picture is cut or padded.
  const double s = width / pw;
  // The paper in bands: a whole large paper in colour would not fit in memory.
  const int band = std::max(1, std::min(height, (int)(((size_t)16 << 20) / ((size_t)width * 4))));
  HDC mem = CreateCompatibleDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -band;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* pixels = nullptr;
  HBITMAP bmp = mem ? CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0) : nullptr;
  if (!mem || !bmp || !pixels) {
    if (bmp) DeleteObject(bmp);
    if (mem) DeleteDC(mem);
    return 0;
  }
  HGDIOBJ old = SelectObject(mem, bmp);
  // Holds one band and is reused for each. At a width of 4096 a band has at most 1024 rows, which
  // is 16 MB.
  std::vector<uint32_t> px((size_t)width * band);
  const double centreY = height / 2.0;
  for (int y0 = 0; y0 < height; y0 += band) {
    const RECT all{0, 0, width, band};
    FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    // The band shows rows y0.. of the paper: the paper's centre lies centreY - y0 down.
    const int top = -y0;
    // The rectangle reaches beyond the bitmap, which clips it. For height 3000 and y0 = 1024 it
    // runs from -1024 to 1976, and its middle, 476, is 1500 - 1024.
    const RECT r{0, top, width, top + 2 * (int)std::lround(centreY)};
    DrawCentred(mem, h, r, cx, cy, s, false);
    BITMAPINFO read = bi;
    GetDIBits(mem, bmp, 0, (UINT)band, px.data(), &read, DIB_RGB_COLORS);
    // The last band may be shorter: height 3000 in bands of 1024 leaves 952 rows, and the rest of
    // px is ignored.
    const int rows = std::min(band, height - y0);
    for (int y = 0; y < rows; ++y) {
      uint8_t* row = bits + (size_t)(y0 + y) * stride;
      // Pixel x = 10 goes to byte 1 with mask 0x80 >> 2 = 0x20.
      for (int x = 0; x < width; ++x)
        if ((px[(size_t)y * width + x] & 0xFFFFFFu) != 0xFFFFFFu) row[x >> 3] |= (uint8_t)(0x80u >> (x & 7));
    }
  }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  return 1;
}


int LeaveCrashState(const std::string& cad, const std::string& drawing) {
  // Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
  // the name.
  std::string name = drawing.substr(drawing.find_last_of('\\') + 1);
  const std::string backup = cad + "temp\\" + name + ".bak";
  if (!plat::MakeDirs(cad + "temp")) return 0;
  auto h = std::make_unique<QorvDbHandle>();
  if (LoadCadDrawing(drawing.c_str(), h.get()) != 1) return 0;
  if (QorvDbInfo* info = QorvGetDbInfoPtr(0, h.get())) {
    memset(info->text1[3], 0, sizeof info->text1[3]);
    // Copies one byte less than the field holds; after the memset the text therefore ends with a
    // zero. Only the loaded copy changes, not the drawing's own file.
    strncpy(info->text1[3], "復旧", sizeof info->text1[3] - 1);
  }
  int32_t status = 0;
  // The backup is written as RZX whatever the source was: est-1.otcf becomes est-1.otcf.bak.
  const bool saved = QorvSaveFileOfRZX(backup.c_str(), h.get(), &status) == 1;
  QorvDeleteDB(h.get());
  if (!saved) return 0;
  FILE* f = plat::fopen((cad + "temp\\backupfile.inf").c_str(), "w");
  if (!f) return 0;
  fprintf(f, "%s\n%s\n", drawing.c_str(), backup.c_str());
  if (fclose(f) != 0) return 0;
  HKEY key = nullptr;
  const std::string path = "SOFTWARE\\Perlak\\Vondrel\\" + cad + "Setup\\";
  // The flag comes last, so it is set only once the backup and its list exist. The registry calls
  // return 0 on success.
  if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != 0)
    return 0;
  const DWORD one = 1;
  const bool set = RegSetValueEx(key, "bErrDown", 0, REG_DWORD, (const BYTE*)&one, sizeof one) == 0;
  RegCloseKey(key);
  return set ? 1 : 0;
}
