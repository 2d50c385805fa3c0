// Fonts and text: the face table, logical fonts turned into Qt fonts at device size,
// TextOut, ExtTextOut, DrawText, extents and metrics.
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include "gdi_impl.h"
#include "plat/cp932.h"

namespace plat::gdi {

const SuiteFace kSuiteFaces[6] = {
    {"ＭＳ ゴシック", "IPAGothic", true},   {"ＭＳ Ｐゴシック", "IPAPGothic", false},
    {"ＭＳ UI Gothic", "IPAPGothic", false}, {"メイリオ", "IPAPGothic", false},
    {"ＭＳ 明朝", "IPAMincho", true},       {"ＭＳ Ｐ明朝", "IPAPMincho", false},
};

namespace {

struct FaceMap {
  QString family;
  bool japanese;
  bool fixed;  // half-width characters are half the height wide
};

FaceMap MapFace(const LOGFONTA& lf, bool* vertical) {
  std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  *vertical = !face.empty() && face[0] == '@';
  if (*vertical) face.erase(0, 1);
  std::string u = plat::SjisToUtf8(face);
  static const std::map<std::string, FaceMap> table = [] {
    std::map<std::string, FaceMap> t;
    for (const SuiteFace& f : kSuiteFaces) t[f.face] = {f.family, true, f.fixed};
    // Other spellings of the same faces, and the installed families by their own names.
    static const std::pair<const char*, const char*> kAliases[] = {
        {"ＭＳゴシック", "ＭＳ ゴシック"}, {"MS Gothic", "ＭＳ ゴシック"}, {"MS ゴシック", "ＭＳ ゴシック"},
        {"IPAGothic", "ＭＳ ゴシック"},   {"MS PGothic", "ＭＳ Ｐゴシック"}, {"IPAPGothic", "ＭＳ Ｐゴシック"},
        {"MS UI Gothic", "ＭＳ UI Gothic"}, {"Meiryo", "メイリオ"},         {"ＭＳ明朝", "ＭＳ 明朝"},
        {"MS Mincho", "ＭＳ 明朝"},       {"MS 明朝", "ＭＳ 明朝"},         {"IPAMincho", "ＭＳ 明朝"},
        {"MS PMincho", "ＭＳ Ｐ明朝"},     {"IPAPMincho", "ＭＳ Ｐ明朝"},
    };
    for (const auto& a : kAliases) t[a.first] = t.at(a.second);
    return t;
  }();
  auto it = table.find(u);
  if (it != table.end()) return it->second;
  if (u.empty() || lf.lfCharSet == SHIFTJIS_CHARSET) {
    if (u.empty()) {
      bool fixed = (lf.lfPitchAndFamily & 3) != VARIABLE_PITCH;
      return {fixed ? "IPAGothic" : "IPAPGothic", true, fixed};
    }
    return {QString::fromStdString(u), true, false};
  }
  return {QString::fromStdString(u), false, false};
}

double CellRatio(const QString& family) {
  static std::mutex mu;
  static std::unordered_map<std::string, double> cache;
  std::lock_guard<std::mutex> l(mu);
  auto key = family.toStdString();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QFont f(family);
  f.setPixelSize(1000);
  f.setHintingPreference(QFont::PreferNoHinting);
  QFontMetricsF m(f);
  double r = (m.ascent() + m.descent()) / 1000.0;
  if (r <= 0.2 || r > 3) r = 1.0;
  cache[key] = r;
  return r;
}

}  // namespace

// A logical font at the device's size.
struct FontDev {
  QFont qf;
  double ascent = 0, descent = 0;   // device pixels
  int cell = 0;                     // tmHeight in device pixels
  int em = 0;                       // pixel size
  double squeeze = 1.0;             // horizontal scale of the glyphs
  bool vertical = false;
  bool japanese = false;
  bool fixed = false;
  double angle = 0;                 // degrees, counter-clockwise
  bool plain = false;               // texts all in the face itself are placed from its character
  QRawFont plainFace;               // map and advances, without a layout
  uint32_t id = 0;                  // this font's own number, never given to another: the start
                                    // of the keys its measured and shaped texts are kept under
};

// The key of a text measured or shaped in a font: the font's number and the text's bytes.
static std::string TextKey(const FontDev& f, const char* text, int n) {
  std::string key(reinterpret_cast<const char*>(&f.id), sizeof f.id);
  key.append(text, (size_t)n);
  return key;
}

// The device font of the device's logical font. The reference stays good until the next
// call (which may start the table again when it is full).
static const FontDev& Resolve(PlatDC* dc) {
  EnsureGuiApp();
  const LOGFONTA& lf = dc->st.font;
  double sx = std::fabs(ScaleX(dc->st)), sy = std::fabs(ScaleY(dc->st));
  struct Key {
    LOGFONTA lf;
    double sx, sy;
    int dpi;
  } key{};
  std::memset(&key, 0, sizeof key);
  key.lf = lf;
  key.sx = sx;
  key.sy = sy;
  key.dpi = dc->caps.dpiY;
  // Text is drawn and measured in one font many times running: the last one is at hand.
  thread_local Key lastKey{};
  thread_local const FontDev* last = nullptr;
  if (last && std::memcmp(&key, &lastKey, sizeof key) == 0) return *last;
  std::string k(reinterpret_cast<const char*>(&key), sizeof key);
  thread_local std::unordered_map<std::string, FontDev> cache;
  auto it = cache.find(k);
  if (it != cache.end()) {
    lastKey = key;
    last = &it->second;
    return it->second;
  }

  FontDev f;
  bool vertical = false;
  FaceMap fm = MapFace(lf, &vertical);
  f.vertical = vertical;
  f.japanese = fm.japanese;
  f.fixed = fm.fixed;
  // The Japanese faces stand in for faces whose cell is their em square (no internal
  // leading): size them the same way, so that text measures as it did there.
  double ratio = fm.japanese && fm.family.startsWith("IPA") ? 1.0 : CellRatio(fm.family);
  int px;
  if (lf.lfHeight > 0) {
    int cell = std::max(1, (int)std::lround(lf.lfHeight * sy));
    px = std::max(1, (int)std::lround(cell / ratio));
  } else if (lf.lfHeight < 0) {
    px = std::max(1, (int)std::lround(-lf.lfHeight * sy));
  } else {
    px = std::max(1, (int)std::lround(12.0 * dc->caps.dpiY / 96.0));
  }
  QFont q(fm.family);
  QStringList fams{fm.family, "IPAGothic"};
  q.setFamilies(fams);
  q.setPixelSize(px);
  q.setWeight(QFont::Weight(std::clamp(lf.lfWeight == 0 ? 400 : (int)lf.lfWeight, 1, 1000)));
  q.setItalic(lf.lfItalic != 0);
  q.setUnderline(lf.lfUnderline != 0);
  q.setStrikeOut(lf.lfStrikeOut != 0);
  q.setKerning(false);
  q.setHintingPreference(QFont::PreferNoHinting);
  q.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline |
                                          (lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : 0)));
  f.qf = q;
  // The stand-ins for the suite's faces neither join nor move their own glyphs (and kerning
  // is off): texts they have every character of are placed from the character map alone, at
  // a fraction of the cost of a layout. A text with a character the face lacks (the user
  // area) is laid out and shaped, which takes that character from another face.
  if (fm.japanese && fm.family.startsWith("IPA")) {
    f.plainFace = QRawFont::fromFont(q);
    f.plain = f.plainFace.isValid();
  }
  QFontMetricsF m(q);
  f.em = px;
  f.ascent = m.ascent();
  f.descent = m.descent();
  if (ratio == 1.0) {
    double a = f.ascent, d = f.descent;
    f.ascent = px * a / std::max(1e-6, a + d);
    f.descent = px - f.ascent;
  }
  f.cell = (int)std::lround(f.ascent) + (int)std::lround(f.descent);
  if (lf.lfHeight > 0) f.cell = std::max(1, (int)std::lround(lf.lfHeight * sy));
  if (lf.lfWidth != 0) {
    double natural = fm.fixed || fm.japanese ? px / 2.0 : std::max(1.0, m.averageCharWidth());
    f.squeeze = std::fabs(lf.lfWidth * sx) / natural;
    if (f.squeeze <= 0) f.squeeze = 1.0;
  }
  f.angle = lf.lfEscapement / 10.0;
  static std::atomic<uint32_t> fonts{0};
  f.id = ++fonts;
  if (cache.size() > 2000) cache.clear();
  const FontDev& made = cache[k] = std::move(f);
  lastKey = key;
  last = &made;
  return made;
}

QString ToQString(const char* sjis, int count, bool japaneseFace) {
  if (!sjis || count <= 0) return QString();
  std::u16string u = plat::SjisToUtf16(std::string_view(sjis, (size_t)count));
  QString s = QString::fromStdU16String(u);
  if (japaneseFace) s.replace(QChar(0x5C), QChar(0xA5));
  return s;
}

bool IsJapaneseFace(const LOGFONTA& lf) {
  bool v;
  return MapFace(lf, &v).japanese;
}

namespace {

// Byte length of the character at s[i].
inline int CharBytes(const char* s, int i, int n) {
  return (IsDBCSLeadByte((unsigned char)s[i]) && i + 1 < n) ? 2 : 1;
}

// Characters of an "@" face that keep the line's direction (their vertical forms are the
// horizontal ones turned): brackets, long vowel, dashes, tilde.
bool KeepsDirection(char16_t c) {
  switch (c) {
    case 0xFF08: case 0xFF09: case 0x30FC: case 0xFF0D: case 0x2212: case 0x300C: case 0x300D: case 0xFF5E:
    case 0x301C: case 0xFF1C: case 0xFF1E: case 0x3010: case 0x3011: case 0x226A: case 0x226B: case 0xFF5B:
    case 0xFF5D: case 0x2015: case 0x2014: case 0x2025: case 0x2026: case 0x300E: case 0x300F: case 0x3008:
    case 0x3009: case 0x300A: case 0x300B: case 0xFF3B: case 0xFF3D: case 0x3014: case 0x3015:
      return true;
  }
  return false;
}

struct Glyph {
  QString s;
  double adv;     // device pixels, squeeze applied, without extra
  bool turn;      // drawn a quarter turn to the left (vertical faces)
  int bytes;
};

std::vector<Glyph> Glyphs(const FontDev& f, const char* text, int n) {
  std::vector<Glyph> out;
  QFontMetricsF m(f.qf);
  for (int i = 0; i < n;) {
    int b = CharBytes(text, i, n);
    Glyph g;
    g.s = ToQString(text + i, b, f.japanese);
    g.adv = m.horizontalAdvance(g.s) * f.squeeze;
    g.turn = f.vertical && b == 2 && !(g.s.size() == 1 && KeepsDirection(g.s[0].unicode()));
    if (g.turn) g.adv = f.cell * f.squeeze;
    g.bytes = b;
    out.push_back(g);
    i += b;
  }
  return out;
}

// Width of a text in device pixels (advances, squeeze and character extra).
double DevWidth(PlatDC* dc, const FontDev& f, const char* text, int n) {
  if (n <= 0) return 0;
  double extra = dc->st.charExtra * std::fabs(ScaleX(dc->st));
  if (!f.vertical) {
    // Fitting measures the same texts again and again: remember their advances.
    thread_local std::unordered_map<std::string, double> widths;
    std::string key = TextKey(f, text, n);
    auto it = widths.find(key);
    double adv;
    int chars;
    if (it != widths.end()) {
      adv = it->second;
      chars = -1;
    } else {
      QFontMetricsF m(f.qf);
      QString s = ToQString(text, n, f.japanese);
      adv = m.horizontalAdvance(s);
      if (widths.size() > 20000) widths.clear();
      widths.emplace(std::move(key), adv);
      chars = (int)s.size();
    }
    if (extra != 0) {
      if (chars < 0) chars = (int)ToQString(text, n, f.japanese).size();
      return adv * f.squeeze + extra * chars;
    }
    return adv * f.squeeze;
  }
  double w = 0;
  for (const auto& g : Glyphs(f, text, n)) w += g.adv + extra;
  return w;
}

int ToLogX(PlatDC* dc, double dev) {
  double s = std::fabs(ScaleX(dc->st));
  return (int)std::lround(dev / (s ? s : 1));
}
int ToLogY(PlatDC* dc, double dev) {
  double s = std::fabs(ScaleY(dc->st));
  return (int)std::lround(dev / (s ? s : 1));
}

thread_local long shapings = 0;
std::atomic<bool> keepShaped{true};
std::atomic<unsigned> forgetShaped{0};  // raised to make every thread forget what it kept

// A text shaped in a font: its glyphs, placed from a baseline at x = 0.
struct Shaped {
  QList<QGlyphRun> runs;
};

// A text laid out on one line in a font, its glyphs placed from a baseline at x = 0.
Shaped LaidOut(const QString& text, const QFont& font) {
  Shaped s;
  QTextLayout layout(text, font);
  // The glyphs the line is laid out with are the ones it is drawn with: kept, so that they
  // are not shaped a second time for the runs.
  layout.setCacheEnabled(true);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  if (line.isValid()) {
    line.setPosition(QPointF(0, 0));
    const double base = line.ascent();
    s.runs = line.glyphRuns();
    for (QGlyphRun& r : s.runs) {
      QList<QPointF> at = r.positions();
      for (QPointF& q : at) q.ry() -= base;
      r.setPositions(at);
    }
  }
  return s;
}

// A text of printing characters all in the face, placed as a layout without shaping places
// it: each character's glyph from the character map, one after another by their advances
// (in 1/64 pixels). False for anything else, which is left to a layout.
bool PlacedByMap(const FontDev& f, const QString& str, Shaped* out) {
  if (str.isEmpty()) return false;
  for (QChar c : str) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0xA0) || u == 0xAD || (u >= 0x2000 && u <= 0x200F) ||
        (u >= 0x2028 && u <= 0x202F) || (u >= 0x205F && u <= 0x206F) || c.isSurrogate() || u >= 0xFE00)
      return false;
  }
  const QList<quint32> glyphs = f.plainFace.glyphIndexesForString(str);
  if (glyphs.size() != str.size() || glyphs.contains(0)) return false;
  const QList<QPointF> advances = f.plainFace.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
  if (advances.size() != glyphs.size()) return false;
  QList<QPointF> at;
  at.reserve(glyphs.size());
  qint64 x = 0;  // 1/64 pixels
  for (const QPointF& a : advances) {
    at.append(QPointF(x / 64.0, 0));
    x += std::llround(a.x() * 64);
  }
  QGlyphRun run;
  run.setRawFont(f.plainFace);
  run.setGlyphIndexes(glyphs);
  run.setPositions(at);
  out->runs = {run};
  return true;
}

// The shaped texts of a font: a paint draws the same titles, numbers and cell texts again
// and again, and each is shaped once. Bounded: when full it starts again.
const Shaped& ShapedText(const FontDev& f, const char* text, int n) {
  thread_local std::unordered_map<std::string, Shaped> shaped;
  thread_local unsigned forgotten = 0;
  if (forgotten != forgetShaped.load()) {
    shaped.clear();
    forgotten = forgetShaped.load();
  }
  std::string key = TextKey(f, text, n);
  auto it = shaped.find(key);
  if (it != shaped.end()) return it->second;
  ++shapings;
  const QString str = ToQString(text, n, f.japanese);
  Shaped s;
  if (!f.plain || !PlacedByMap(f, str, &s)) s = LaidOut(str, f.qf);
  if (shaped.size() > 4000) shaped.clear();
  return shaped.emplace(std::move(key), std::move(s)).first->second;
}

// Draws a text with its baseline starting at (x, y) in the painter's coordinates. Kept
// glyphs are placed as drawText places them: the start on the 1/64 pixel grid, each glyph
// at its shaped place. Decorated, turned and squeezed text is left to drawText, and so is
// text on printers and PDF files, which keep the characters behind the glyphs.
void DrawShaped(QPainter* p, const FontDev& f, const char* text, int n, double x, double y) {
  if (!keepShaped.load(std::memory_order_relaxed) || p->paintEngine()->type() != QPaintEngine::Raster ||
      p->transform().type() > QTransform::TxTranslate || f.qf.underline() || f.qf.strikeOut() ||
      f.qf.overline()) {
    p->drawText(QPointF(x, y), ToQString(text, n, f.japanese));
    return;
  }
  const QPointF at(std::round(x * 64) / 64, y);
  for (const QGlyphRun& r : ShapedText(f, text, n).runs) p->drawGlyphRun(at, r);
}

// Draws a run of text with its reference point at ref (device), the alignment bits of
// align, optionally the widths of every character (device) and an opaque rectangle.
// width is the run's DevWidth when the caller has it (else negative).
void DrawRun(PlatDC* dc, QPainter* p, const FontDev& f, QPointF ref, const char* text, int n, UINT align,
             const std::vector<double>* dx, bool opaqueCell, double width = -1) {
  double extra = dc->st.charExtra * std::fabs(ScaleX(dc->st));
  bool simple = !dx && !f.vertical && extra == 0;
  std::vector<Glyph> gl;
  double W = 0;
  if (simple) {
    W = width >= 0 ? width : DevWidth(dc, f, text, n);
  } else {
    gl = Glyphs(f, text, n);
    for (size_t i = 0; i < gl.size(); ++i) W += dx ? (*dx)[i] : gl[i].adv + extra;
  }
  double x0 = 0;
  if ((align & TA_CENTER) == TA_CENTER) x0 = -W / 2;
  else if (align & TA_RIGHT) x0 = -W;
  double by;
  if ((align & TA_BASELINE) == TA_BASELINE) by = 0;
  else if (align & TA_BOTTOM) by = -f.descent;
  else by = f.ascent;
  QTransform t = dc->base;
  t.translate(ref.x(), ref.y());
  if (f.angle != 0) t.rotate(-f.angle);
  p->setTransform(t);
  if (opaqueCell && W > 0) p->fillRect(QRectF(x0, by - f.ascent, W, f.cell), Color(dc, dc->st.bk));
  p->setFont(f.qf);
  p->setPen(Color(dc, dc->st.text));
  if (simple) {
    QTransform t2 = t;
    t2.scale(f.squeeze, 1);
    p->setTransform(t2);
    DrawShaped(p, f, text, n, x0 / f.squeeze, by);
    return;
  }
  double x = x0;
  for (size_t i = 0; i < gl.size(); ++i) {
    const Glyph& g = gl[i];
    if (g.turn) {
      QTransform tg = t;
      tg.translate(x + g.adv / 2, by - (f.ascent - f.descent) / 2);
      tg.rotate(-90);
      tg.scale(f.squeeze, 1);
      p->setTransform(tg);
      QFontMetricsF m(f.qf);
      double w = m.horizontalAdvance(g.s);
      p->drawText(QPointF(-w / 2, (f.ascent - f.descent) / 2), g.s);
    } else {
      QTransform tg = t;
      tg.translate(x, by);
      tg.scale(f.squeeze, 1);
      p->setTransform(tg);
      p->drawText(QPointF(0, 0), g.s);
    }
    x += dx ? (*dx)[i] : g.adv + extra;
  }
}

}  // namespace

}  // namespace plat::gdi

long plat::ShapedTextCount() { return plat::gdi::shapings; }
void plat::KeepShapedText(bool keep) {
  if (!keep) ++plat::gdi::forgetShaped;
  plat::gdi::keepShaped.store(keep);
}

using namespace plat::gdi;

static int Len(const char* text, int count) {
  if (!text) return 0;
  return count < 0 ? (int)std::strlen(text) : count;
}

BOOL TextOut(HDC h, int x, int y, const char* text, int count) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  int n = Len(text, count);
  Log(dc, "TextOut", {x, y}, std::string(text ? text : "", (size_t)n));
  const FontDev& f = Resolve(dc);
  bool updateCp = dc->st.align & TA_UPDATECP;
  if (updateCp) { x = dc->st.cur.x; y = dc->st.cur.y; }
  double w = DevWidth(dc, f, text, n);
  if (QPainter* p = Target(dc, false)) {
    QPointF ref = ToDevF(dc->st, x, y);
    ref = QPointF(std::round(ref.x()), std::round(ref.y()));
    DrawRun(dc, p, f, ref, text, n, dc->st.align, nullptr, dc->st.bkMode == OPAQUE, w);
  }
  if (updateCp) {
    int lw = ToLogX(dc, w);
    dc->st.cur.x += ScaleX(dc->st) < 0 ? -lw : lw;
  }
  return TRUE;
}

BOOL ExtTextOut(HDC h, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const int* dx) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  int n = text ? (int)count : 0;
  std::vector<long> a{x, y, (long)options};
  if (rect) { a.push_back(rect->left); a.push_back(rect->top); a.push_back(rect->right); a.push_back(rect->bottom); }
  LogV(dc, "ExtTextOut", a, std::string(text ? text : "", (size_t)n));
  const FontDev& f = Resolve(dc);
  QPainter* p = Target(dc, false);
  if (!p) return TRUE;
  if (rect && (options & ETO_OPAQUE)) {
    QRect d = ToDevRect(dc->st, rect->left, rect->top, rect->right, rect->bottom);
    p->fillRect(d, Color(dc, dc->st.bk));
  }
  if (rect && (options & ETO_CLIPPED)) {
    QRect d = ToDevRect(dc->st, rect->left, rect->top, rect->right, rect->bottom);
    // Within the clip already in place: the context's own and the part of a window being painted.
    p->setClipRect(d, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  }
  if (n > 0) {
    std::vector<double> dd;
    if (dx) {
      // dx holds one entry per byte; a double-byte character takes the sum of its two.
      double sx = std::fabs(ScaleX(dc->st));
      for (int i = 0; i < n;) {
        int b = (IsDBCSLeadByte((unsigned char)text[i]) && i + 1 < n) ? 2 : 1;
        double v = dx[i] + (b == 2 ? dx[i + 1] : 0);
        dd.push_back(v * sx);
        i += b;
      }
    }
    QPointF ref = ToDevF(dc->st, x, y);
    ref = QPointF(std::round(ref.x()), std::round(ref.y()));
    DrawRun(dc, p, f, ref, text, n, dc->st.align, dx ? &dd : nullptr,
            dc->st.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE)));
  }
  return TRUE;
}

// ---- DrawText ----------------------------------------------------------------------------
namespace {

struct DtLine {
  std::string s;
  int underline = -1;  // byte index of the prefix-underlined character
};

// Removes "&" prefixes: "&&" gives "&", "&x" underlines x.
DtLine StripPrefix(const std::string& in, bool noPrefix) {
  DtLine l;
  if (noPrefix) { l.s = in; return l; }
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char c = (unsigned char)in[i];
    if (IsDBCSLeadByte(c) && i + 1 < in.size()) {
      l.s += in[i];
      l.s += in[i + 1];
      ++i;
      continue;
    }
    if (c == '&') {
      if (i + 1 < in.size() && in[i + 1] == '&') { l.s += '&'; ++i; continue; }
      if (i + 1 < in.size()) l.underline = (int)l.s.size();
      continue;
    }
    l.s += in[i];
  }
  return l;
}

std::string ExpandTabs(const std::string& s, int tabBytes) {
  std::string out;
  int col = 0;
  for (char c : s) {
    if (c == '\t') {
      int n = tabBytes - (col % tabBytes);
      out.append((size_t)n, ' ');
      col += n;
    } else {
      out += c;
      ++col;
    }
  }
  return out;
}

}  // namespace

int DrawText(HDC h, const char* text, int count, RECT* rect, UINT fmt) {
  PlatDC* dc = AsDc(h);
  if (!dc || !rect) return 0;
  int n = Len(text, count);
  std::string all(text ? text : "", (size_t)n);
  Log(dc, "DrawText", {rect->left, rect->top, rect->right, rect->bottom, (long)fmt}, all);
  const FontDev& f = Resolve(dc);
  QRect dr = ToDevRect(dc->st, rect->left, rect->top, rect->right, rect->bottom);
  double W = dr.width();
  int lineH = f.cell;
  bool single = fmt & DT_SINGLELINE;
  if (fmt & DT_EXPANDTABS) all = ExpandTabs(all, (fmt & DT_TABSTOP) ? std::max(1u, (fmt >> 8) & 0xFF) : 8);
  if (fmt & DT_TABSTOP) fmt &= ~0xFF00u;

  // Paragraphs.
  std::vector<std::string> paras;
  if (single) {
    std::string s;
    for (char c : all)
      if (c != '\r' && c != '\n') s += c;
    paras.push_back(s);
  } else {
    std::string cur;
    for (size_t i = 0; i < all.size(); ++i) {
      unsigned char c = (unsigned char)all[i];
      if (IsDBCSLeadByte(c) && i + 1 < all.size()) { cur += all[i]; cur += all[i + 1]; ++i; continue; }
      if (c == '\r' || c == '\n') {
        paras.push_back(cur);
        cur.clear();
        if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
        continue;
      }
      cur += all[i];
    }
    paras.push_back(cur);
  }

  // Lines.
  std::vector<DtLine> lines;
  bool noPrefix = fmt & DT_NOPREFIX;
  for (const std::string& para : paras) {
    DtLine pl = StripPrefix(para, noPrefix);
    if (!(fmt & DT_WORDBREAK) || single) {
      lines.push_back(pl);
      continue;
    }
    // Units: a run of blanks, a word of single-byte characters, or one double-byte character.
    const std::string& s = pl.s;
    size_t start = 0;
    std::string line;
    size_t lineStart = 0;
    auto flush = [&](size_t endByte) {
      DtLine l;
      std::string t = line;
      while (!t.empty() && t.back() == ' ') t.pop_back();
      l.s = t;
      if (pl.underline >= (int)lineStart && pl.underline < (int)endByte) l.underline = pl.underline - (int)lineStart;
      lines.push_back(l);
      line.clear();
    };
    while (start < s.size()) {
      size_t e = start;
      unsigned char c = (unsigned char)s[e];
      if (c == ' ') {
        while (e < s.size() && s[e] == ' ') ++e;
      } else if (IsDBCSLeadByte(c) && e + 1 < s.size()) {
        e += 2;
      } else {
        while (e < s.size() && s[e] != ' ' && !(IsDBCSLeadByte((unsigned char)s[e]) && e + 1 < s.size())) ++e;
      }
      std::string unit = s.substr(start, e - start);
      std::string trial = line + unit;
      std::string trimmed = trial;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      bool fits = DevWidth(dc, f, trimmed.data(), (int)trimmed.size()) <= W + 1e-6;
      if (fits || line.empty()) {
        if (line.empty() && unit[0] == ' ' && !lines.empty() && start != 0) {
          // blanks at the start of a wrapped line are dropped
          lineStart = e;
        } else {
          line = trial;
        }
        if (!fits && (fmt & DT_EDITCONTROL) && unit[0] != ' ') {
          // An edit control breaks a word that is wider than the line.
          line.clear();
          size_t k = start;
          while (k < e) {
            int b = CharBytes(s.data(), (int)k, (int)s.size());
            std::string t2 = line + s.substr(k, (size_t)b);
            if (!line.empty() && DevWidth(dc, f, t2.data(), (int)t2.size()) > W) {
              flush(k);
              lineStart = k;
              t2 = s.substr(k, (size_t)b);
            }
            line = t2;
            k += (size_t)b;
          }
        }
      } else {
        flush(start);
        lineStart = start;
        if (unit[0] == ' ') {
          lineStart = e;
        } else {
          line = unit;
        }
      }
      start = e;
    }
    flush(s.size());
  }

  // Ellipses on lines wider than the rectangle.
  if (fmt & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
    for (auto& l : lines) {
      if (DevWidth(dc, f, l.s.data(), (int)l.s.size()) <= W) continue;
      std::string s = l.s;
      while (!s.empty()) {
        size_t cut = plat::SjisCutLength(s.c_str(), s.size() - 1);
        s.resize(cut);
        std::string t = s + "...";
        if (DevWidth(dc, f, t.data(), (int)t.size()) <= W) break;
      }
      l.s = s + "...";
    }
  }

  int totalH = lineH * (int)lines.size();

  double y0 = dr.top();
  if (single) {
    if (fmt & DT_VCENTER) y0 = dr.top() + (dr.height() - lineH) / 2;  // integer halves as GDI
    else if (fmt & DT_BOTTOM) y0 = dr.top() + dr.height() - lineH;
  }

  if (fmt & DT_CALCRECT) {
    // The rectangle the text takes, in logical units.
    double maxW = 0;
    for (auto& l : lines) maxW = std::max(maxW, DevWidth(dc, f, l.s.data(), (int)l.s.size()));
    QPointF a = ToLogF(dc->st, dr.left(), dr.top());
    QPointF b = ToLogF(dc->st, dr.left() + std::ceil(maxW), dr.top() + totalH);
    rect->right = rect->left + (LONG)std::lround(std::fabs(b.x() - a.x()));
    LONG hh = (LONG)std::lround(std::fabs(b.y() - a.y()));
    rect->bottom = ScaleY(dc->st) < 0 ? rect->top - hh : rect->top + hh;
    return (int)hh;
  }

  if (QPainter* p = Target(dc, false)) {
    if (!(fmt & DT_NOCLIP)) p->setClipRect(dr, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    QRegion savedClip;
    for (size_t i = 0; i < lines.size(); ++i) {
      const DtLine& l = lines[i];
      double w = DevWidth(dc, f, l.s.data(), (int)l.s.size());
      double x;
      if (fmt & DT_CENTER) x = dr.left() + std::floor((dr.width() - w) / 2);
      else if (fmt & DT_RIGHT) x = dr.left() + dr.width() - w;
      else x = dr.left();
      double y = y0 + (double)lineH * (double)i;
      DrawRun(dc, p, f, QPointF(x, y), l.s.data(), (int)l.s.size(), TA_LEFT | TA_TOP, nullptr,
              dc->st.bkMode == OPAQUE, w);
      if (l.underline >= 0 && l.underline < (int)l.s.size()) {
        double ux = x + DevWidth(dc, f, l.s.data(), l.underline);
        int b = CharBytes(l.s.data(), l.underline, (int)l.s.size());
        double uw = DevWidth(dc, f, l.s.data() + l.underline, b);
        p->setTransform(dc->base);
        QFontMetricsF m(f.qf);
        double uy = y + f.ascent + std::max(1.0, m.underlinePos());
        p->fillRect(QRectF(ux, uy, uw, std::max(1.0, m.lineWidth())), Color(dc, dc->st.text));
      }
    }
  }
  int hLog = ToLogY(dc, totalH);
  if (single && (fmt & (DT_VCENTER | DT_BOTTOM))) return ToLogY(dc, y0 - dr.top() + lineH);
  return hLog;
}

LONG TabbedTextOut(HDC h, int x, int y, const char* text, int count, int tabs, const int* stops, int origin) {
  PlatDC* dc = AsDc(h);
  if (!dc) return 0;
  int n = Len(text, count);
  const int avg = ToLogX(dc, Resolve(dc).em / 2.0) * 8;
  int cx = x;
  int start = 0;
  int tabIndex = 0;
  for (int i = 0; i <= n; ++i) {
    if (i == n || text[i] == '\t') {
      TextOut(h, cx, y, text + start, i - start);
      SIZE sz{};
      GetTextExtentPoint32(h, text + start, i - start, &sz);
      cx += sz.cx;
      if (i < n) {
        int stop;
        if (tabs <= 0 || !stops) stop = origin + ((cx - origin) / avg + 1) * avg;
        else if (tabs == 1) stop = origin + ((cx - origin) / std::max(1, stops[0]) + 1) * std::max(1, stops[0]);
        else {
          while (tabIndex < tabs && origin + stops[tabIndex] <= cx) ++tabIndex;
          stop = tabIndex < tabs ? origin + stops[tabIndex] : cx;
        }
        cx = stop;
      }
      start = i + 1;
    }
  }
  SIZE sz{};
  GetTextExtentPoint32(h, "", 0, &sz);
  return (LONG)(((DWORD)(cx - x) & 0xFFFF) | ((DWORD)sz.cy << 16));
}

BOOL GetTextExtentPoint32(HDC h, const char* text, int count, SIZE* size) {
  PlatDC* dc = AsDc(h);
  if (!dc || !size) return FALSE;
  int n = Len(text, count);
  const FontDev& f = Resolve(dc);
  size->cx = ToLogX(dc, DevWidth(dc, f, text, n));
  size->cy = ToLogY(dc, f.cell);
  return TRUE;
}

BOOL GetTextExtentExPoint(HDC h, const char* text, int count, int maxExtent, int* fit, int* dx, SIZE* size) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  int n = Len(text, count);
  const FontDev& f = Resolve(dc);
  int fitBytes = 0;
  for (int i = 0; i < n;) {
    int b = CharBytes(text, i, n);
    int w = ToLogX(dc, DevWidth(dc, f, text, i + b));
    if (dx) for (int k = 0; k < b; ++k) dx[i + k] = w;
    if (maxExtent < 0 || w <= maxExtent) fitBytes = i + b;
    i += b;
  }
  if (fit) *fit = fitBytes;
  if (size) { size->cx = ToLogX(dc, DevWidth(dc, f, text, n)); size->cy = ToLogY(dc, f.cell); }
  return TRUE;
}

BOOL GetTextMetrics(HDC h, TEXTMETRICA* tm) {
  PlatDC* dc = AsDc(h);
  if (!dc || !tm) return FALSE;
  const FontDev& f = Resolve(dc);
  std::memset(tm, 0, sizeof *tm);
  int asc = (int)std::lround(f.ascent);
  tm->tmHeight = ToLogY(dc, f.cell);
  tm->tmAscent = ToLogY(dc, asc);
  tm->tmDescent = tm->tmHeight - tm->tmAscent;
  tm->tmInternalLeading = std::max(0, tm->tmHeight - ToLogY(dc, f.em));
  tm->tmExternalLeading = 0;
  QFontMetricsF m(f.qf);
  double avg = (f.japanese ? f.em / 2.0 : m.averageCharWidth()) * f.squeeze;
  tm->tmAveCharWidth = std::max(1, ToLogX(dc, avg));
  tm->tmMaxCharWidth = std::max(1, ToLogX(dc, (f.japanese ? f.em : m.maxWidth()) * f.squeeze));
  tm->tmWeight = dc->st.font.lfWeight ? dc->st.font.lfWeight : FW_NORMAL;
  tm->tmItalic = dc->st.font.lfItalic;
  tm->tmUnderlined = dc->st.font.lfUnderline;
  tm->tmStruckOut = dc->st.font.lfStrikeOut;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  // TMPF_FIXED_PITCH set means a variable pitch, as GDI has it; vector and TrueType.
  tm->tmPitchAndFamily = (BYTE)((dc->st.font.lfPitchAndFamily & 0xF0) | (f.fixed ? 0 : 1) | 0x02 | 0x04);
  tm->tmCharSet = dc->st.font.lfCharSet;
  tm->tmDigitizedAspectX = dc->caps.dpiX;
  tm->tmDigitizedAspectY = dc->caps.dpiY;
  return TRUE;
}

int GetTextFace(HDC h, int size, char* face) {
  PlatDC* dc = AsDc(h);
  if (!dc) return 0;
  int len = (int)strnlen(dc->st.font.lfFaceName, LF_FACESIZE);
  if (!face) return len + 1;
  if (size <= 0) return 0;
  int n = (int)plat::SjisCutLength(dc->st.font.lfFaceName, (size_t)std::min(len, size - 1));
  std::memcpy(face, dc->st.font.lfFaceName, (size_t)n);
  face[n] = 0;
  return n;
}

static std::string CodeBytes(UINT c) {
  std::string s;
  if (c > 0xFF) { s += (char)(c >> 8); s += (char)(c & 0xFF); }
  else s += (char)c;
  return s;
}

BOOL GetCharWidth32(HDC h, UINT first, UINT last, int* widths) {
  PlatDC* dc = AsDc(h);
  if (!dc || !widths || last < first) return FALSE;
  const FontDev& f = Resolve(dc);
  for (UINT c = first; c <= last; ++c) {
    std::string s = CodeBytes(c);
    widths[c - first] = ToLogX(dc, DevWidth(dc, f, s.data(), (int)s.size()));
  }
  return TRUE;
}

BOOL GetCharABCWidths(HDC h, UINT first, UINT last, ABC* abc) {
  PlatDC* dc = AsDc(h);
  if (!dc || !abc || last < first) return FALSE;
  std::vector<int> w(last - first + 1);
  GetCharWidth32(h, first, last, w.data());
  for (UINT c = first; c <= last; ++c) abc[c - first] = ABC{0, (UINT)w[c - first], 0};
  return TRUE;
}

DWORD GetTabbedTextExtent(HDC h, const char* text, int count, int tabs, const int* stops) {
  PlatDC* dc = AsDc(h);
  if (!dc) return 0;
  int n = Len(text, count);
  const FontDev& f = Resolve(dc);
  int avg = std::max(1, ToLogX(dc, f.em / 2.0) * 8);
  int cx = 0, start = 0, tabIndex = 0;
  for (int i = 0; i <= n; ++i) {
    if (i == n || text[i] == '\t') {
      cx += ToLogX(dc, DevWidth(dc, f, text + start, i - start));
      if (i < n) {
        if (tabs <= 0 || !stops) cx = (cx / avg + 1) * avg;
        else if (tabs == 1) cx = (cx / std::max(1, stops[0]) + 1) * std::max(1, stops[0]);
        else {
          while (tabIndex < tabs && stops[tabIndex] <= cx) ++tabIndex;
          if (tabIndex < tabs) cx = stops[tabIndex];
        }
      }
      start = i + 1;
    }
  }
  return ((DWORD)cx & 0xFFFF) | ((DWORD)ToLogY(dc, f.cell) << 16);
}
