// Pens from the drawing's colour, width and line-style tables, the stroke buffer that joins
// consecutive segments into one polyline, and the dash walker that cuts a polyline into
// the dashes of a line style so that the pattern runs on across segments and elements.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "model/library.h"
#include "render/render.h"

namespace qorv::render {
namespace {

struct Tables {
  const QorvColorEntry* colours = nullptr;
  const QorvLineStyle* styles = nullptr;
  const double* widths = nullptr;
};

// The tables of a page (a page without its own block uses the drawing's), each replaced by
// the record's table when it names one.
Tables TablesOf(QorvRenderState& rs, int page) {
  Tables t;
  QorvDbInfo* info = page > 0 ? QorvGetDbInfoPtr(page, rs.h) : nullptr;
  if (!info) info = rs.own ? rs.own : HeaderOf(rs.h);
  if (info) {
    t.colours = info->colors;
    t.styles = info->styles;
    t.widths = info->penWidth;
  }
  if (rs.colourTable) t.colours = rs.colourTable;
  if (rs.styleTable) t.styles = rs.styleTable;
  if (rs.widthTable) t.widths = rs.widthTable;
  return t;
}

COLORREF EntryColour(const QorvColorEntry& e) {
  return RGB(e.red & 0xFF, e.green & 0xFF, e.blue & 0xFF);
}

COLORREF Background(QorvRenderState& rs) {
  QorvDbInfo* info = rs.own ? rs.own : HeaderOf(rs.h);
  return info ? EntryColour(info->colors[0]) : 0;
}

// A colour equal to the background: shifted (low limit, step down) or inverted.
COLORREF Shift(COLORREF c, int limit, int down) {
  auto f = [&](int v) { return v <= limit ? v + 16 : v - down; };
  return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}
COLORREF Invert(COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); }

// The dash list of a style: none for style 0, an index outside the table, a count outside
// 1 to 16 or dashes summing to 0 (those draw solid).
int DashList(const Tables& t, int style, double dpm, int32_t out[16], double sb[16]) {
  if (style <= 0 || style >= 32 || !t.styles) return 0;
  const QorvLineStyle& s = t.styles[style];
  int n = s.count;
  if (n < 1 || n > 16) return 0;
  double total = 0;
  for (int i = 0; i < n; ++i) total += s.dash[i];
  if (!(total > 0)) return 0;
  int k = (int)(total * dpm * 1000 + 0.5);
  int carry = 0;
  for (int i = 0; i < n; ++i) {
    int v = (int)(s.dash[i] / total * k) - carry;
    if (v < 1000) {
      carry = 1000 - v;
      v = 1000;
    } else {
      carry = 0;
    }
    out[i] = v;
    sb[i] = s.dash[i] * dpm * 1000;
  }
  return n;
}

HPEN PenAt(int slot) { return (HPEN)Ref(State().p->penCache[slot].pen); }

// Creates a pen (geometric or plain), with the user style of the current dash list.
HPEN NewPen(QorvRenderState& rs, COLORREF colour, int width, bool geometric, bool dashed, bool roundCaps) {
  Library& L = Lib();
  LOGBRUSH brush{BS_SOLID, colour, 0};
  QorvDrawParam* p = rs.p;
  // The platform counts as NT: with terminator type 0 a dashed style becomes a user style.
  if (L.penTermType != 0) {
    if (geometric && roundCaps)
      return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_BEVEL, width, &brush, 0, nullptr);
    if (geometric)
      return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, width, &brush, 0, nullptr);
    return CreatePen(PS_SOLID, width, colour);
  }
  if (dashed && p->dashCount > 0) {
    DWORD style[16];
    for (int i = 0; i < p->dashCount; ++i) style[i] = (DWORD)p->dashLengths[i];
    if (geometric)
      return ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, width, &brush,
                          (DWORD)p->dashCount, style);
    return ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &brush, (DWORD)p->dashCount, style);
  }
  if (geometric)
    return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, width, &brush, 0, nullptr);
  return CreatePen(PS_SOLID, width, colour);
}

// What NewPen makes a pen from, now.
QorvRenderState::PenMaking MakingOf(QorvRenderState& rs, COLORREF colour, int width, bool geometric, bool dashed,
                                    bool roundCaps) {
  QorvRenderState::PenMaking m;
  m.colour = colour, m.width = width, m.geometric = geometric, m.dashed = dashed, m.roundCaps = roundCaps;
  m.plainStyles = Lib().penTermType != 0;
  const QorvDrawParam* p = rs.p;
  if (!m.plainStyles && dashed && p->dashCount > 0) {
    m.dashCount = p->dashCount;
    for (int i = 0; i < p->dashCount && i < 16; ++i) m.dashLengths[i] = p->dashLengths[i];
  }
  return m;
}

// Keeps a pen that left the cache (not selected) for a later pen made alike.
void KeepSpare(QorvRenderState& rs, HPEN pen, const QorvRenderState::PenMaking& making) {
  QorvRenderState::SparePen& s = rs.sparePens[rs.nextSpare];
  rs.nextSpare = (rs.nextSpare + 1) % QorvRenderState::kSparePens;
  if (s.pen) DeleteObject(s.pen);
  s.pen = pen, s.making = making;
}

HPEN TakeSpare(QorvRenderState& rs, const QorvRenderState::PenMaking& making) {
  for (QorvRenderState::SparePen& s : rs.sparePens)
    if (s.pen && s.making == making) {
      HPEN pen = s.pen;
      s.pen = nullptr;
      return pen;
    }
  return nullptr;
}

void RememberSaved(QorvRenderState& rs, HGDIOBJ previous) {
  if (!rs.p->savedPen && previous) rs.p->savedPen = Register(previous);
}

// Selects the cached pen of (width, colour, style), making it when it is not cached.
void SelectCached(QorvRenderState& rs, COLORREF colour, int width, int style, bool geometric, bool dashed,
                  bool roundCaps) {
  QorvDrawParam* p = rs.p;
  int freeSlot = -1;
  for (int i = 0; i < 4; ++i) {
    QorvPenSlot& s = p->penCache[i];
    if (!s.pen) {
      if (freeSlot < 0) freeSlot = i;
      continue;
    }
    if (s.width == width && s.colour == colour && s.style == style) {
      if (HPEN pen = PenAt(i)) RememberSaved(rs, SelectObject(rs.dc, pen));
      return;
    }
  }
  int slot = freeSlot;
  if (slot < 0) {
    slot = 3;
    if (HGDIOBJ saved = (HGDIOBJ)Ref(p->savedPen)) SelectObject(rs.dc, saved);
    if (HPEN old = PenAt(3)) KeepSpare(rs, old, rs.slotMaking[3]);
    Drop(p->penCache[3].pen);
    p->penCache[3] = QorvPenSlot{};
  }
  // A pen made alike before is taken up again rather than made anew.
  const QorvRenderState::PenMaking making = MakingOf(rs, colour, width, geometric, dashed, roundCaps);
  HPEN pen = TakeSpare(rs, making);
  if (!pen) pen = NewPen(rs, colour, width, geometric, dashed, roundCaps);
  if (!pen) return;  // the device context keeps the pen it had
  p->penCache[slot] = QorvPenSlot{Register(pen), width, colour, style};
  rs.slotMaking[slot] = making;
  RememberSaved(rs, SelectObject(rs.dc, pen));
}

void ReleasePens(QorvRenderState& rs) {
  QorvDrawParam* p = rs.p;
  FlushStroke(rs);
  p->dashPhase = -1;
  rs.pendingPen.on = false;
  if (HGDIOBJ saved = (HGDIOBJ)Ref(p->savedPen)) SelectObject(rs.dc, saved);
  for (QorvPenSlot& s : p->penCache) {
    if (HPEN pen = (HPEN)Ref(s.pen)) DeleteObject(pen);
    Drop(s.pen);
    s = QorvPenSlot{};
  }
  for (QorvRenderState::SparePen& s : rs.sparePens) {
    if (s.pen) DeleteObject(s.pen);
    s.pen = nullptr;
  }
  Drop(p->savedPen);
  p->savedPen = 0;
  p->penColour = p->penWidth = p->penStyle = 0;
}

int DeviceWidth(QorvRenderState& rs, const Tables& t, int colour, int width) {
  Library& L = Lib();
  QorvDrawParam* p = rs.p;
  int dev = 0;
  if (width >= 0 && width <= 15 && t.widths) {
    double w = t.widths[width];
    if (p->widthMode == 2) {
      dev = w < L.viewWidth[0] ? 0 : w < L.viewWidth[1] ? 2 : w < L.viewWidth[2] ? 3 : 4;
    } else if (p->widthMode == 0) {
      dev = (int)(w * p->dotsPerMm);
      if (rs.colourTable && t.colours && t.colours[colour].name[0])
        dev = (int)(std::atof(t.colours[colour].name) * p->dotsPerMm);
    }
  }
  return p->xorDraw ? 0 : dev;
}

}  // namespace

int ElementPenWidth(QorvRenderState& rs, int page, int colour, int width) {
  if (colour < 0 || colour > 256) colour = 7;
  const QorvRenderState::PenChoice& choice = rs.penChoice;
  if (choice.on && choice.valid && choice.page == page && choice.colour == colour && choice.width == width)
    return choice.dev;
  return DeviceWidth(rs, TablesOf(rs, page), colour, width);
}

int MaxElementPenWidth(QorvRenderState& rs) {
  const Tables t = TablesOf(rs, 0);
  // The widths by index first (without the record's colour table no colour names a width).
  const QorvColorEntry* named = rs.colourTable;
  rs.colourTable = nullptr;
  int most = 0;
  for (int width = 0; width <= 15; ++width) most = std::max(most, std::abs(DeviceWidth(rs, t, 7, width)));
  rs.colourTable = named;
  // A record's colour table may name a width for a colour.
  if (rs.colourTable && t.colours)
    for (int colour = 0; colour <= 256; ++colour)
      if (t.colours[colour].name[0]) most = std::max(most, std::abs(DeviceWidth(rs, t, colour, 0)));
  return most;
}

namespace {
// The buffer of the last draw, kept for the next one: a fresh one of this size comes from
// the system as new pages, zeroed one by one on first touch, at every draw.
QorvStrokeBuffer* g_spareBuffer = nullptr;
}  // namespace

QorvStrokeBuffer* AllocStrokeBuffer() {
  QorvRenderState& rs = State();
  QorvStrokeBuffer* sb = g_spareBuffer;
  g_spareBuffer = nullptr;
  if (sb) {
    // As calloc gives it where a draw reads before it writes: the end of the last segment
    // (none yet), the pattern's state and its dashes. The points and lengths are read only
    // up to the count collected.
    sb->points[QorvStrokeBuffer::kPoints - 1] = POINT{0, 0};
    sb->remaining = 0;
    std::memset(sb->dashes, 0, sizeof sb->dashes);
  } else {
    sb = (QorvStrokeBuffer*)std::calloc(1, sizeof(QorvStrokeBuffer));
  }
  rs.sb = sb;
  rs.p->strokeBuffer = sb ? Register(sb) : 0;
  rs.p->strokeCount = 0;
  return sb;
}

void FreeStrokeBuffer() {
  QorvRenderState& rs = State();
  Drop(rs.p->strokeBuffer);
  rs.p->strokeBuffer = 0;
  if (!g_spareBuffer) g_spareBuffer = rs.sb;
  else std::free(rs.sb);
  rs.sb = nullptr;
}

void SelectElementPen(QorvRenderState& rs, PenState* out, int page, int colour, int width, int style) {
  QorvDrawParam* p = rs.p;
  if (page == -1) {
    ReleasePens(rs);
    if (out) *out = PenState{};
    return;
  }
  if (colour < 0 || colour > 256) colour = 7;
  QorvRenderState::PenChoice& choice = rs.penChoice;
  if (!choice.on || !choice.valid || choice.page != page || choice.colour != colour || choice.width != width ||
      choice.style != style) {
    Library& L = Lib();
    Tables t = TablesOf(rs, page);
    COLORREF bg = Background(rs);
    COLORREF c = t.colours ? EntryColour(t.colours[colour]) : 0;
    if (c == bg && colour != 0) {
      if (p->clashMode == 2 && !p->xorDraw) c = Invert(c);
      else if (p->clashMode) c = Shift(c, 230, 16);
    } else if (p->colourZeroWhite && colour == 0) {
      c = RGB(255, 255, 255);
    }
    int dev = DeviceWidth(rs, t, colour, width);
    int st = style < 0 || style >= 32 ? 0 : style;
    bool geometric;
    if (p->xorDraw) {
      dev = 0, st = 0, geometric = false;
    } else {
      geometric = !p->plainPens && dev > 1 && L.penType != 0;
    }
    choice = QorvRenderState::PenChoice{choice.on, true, page, colour, width, style, c, dev, st, geometric};
  }
  const COLORREF c = choice.rgb;
  const int dev = choice.dev;
  const bool geometric = choice.geometric;
  style = choice.styleOut;
  if (out) *out = PenState{colour, width, style, page};
  rs.elementPen[0] = colour, rs.elementPen[1] = width, rs.elementPen[2] = style, rs.elementPen[3] = page;
  if ((int32_t)c == p->penColour && dev == p->penWidth && style == p->penStyle) return;
  FlushStrokeAnew(rs);
  const Tables t = TablesOf(rs, page);
  int32_t lengths[16];
  double sbDashes[16];
  int n = DashList(t, style, p->dotsPerMm, lengths, sbDashes);
  p->dashCount = n;
  for (int i = 0; i < 16; ++i) p->dashLengths[i] = i < n ? lengths[i] : 0;
  if (rs.sb)
    for (int i = 0; i < n; ++i) rs.sb->dashes[i] = sbDashes[i];
  if (choice.on) {
    rs.pendingPen = QorvRenderState::PendingPen{true, (uint32_t)c, dev, style, geometric, n > 0};
  } else {
    rs.pendingPen.on = false;
    SelectCached(rs, c, dev, style, geometric, n > 0, true);
  }
  p->penColour = (int32_t)c;
  p->penWidth = dev;
  p->penStyle = style;
}

void ApplyPen(QorvRenderState& rs) {
  if (!rs.pendingPen.on) return;
  const QorvRenderState::PendingPen pen = rs.pendingPen;
  rs.pendingPen.on = false;
  SelectCached(rs, pen.colour, pen.width, pen.style, pen.geometric, pen.dashed, true);
}

void SelectSolidPen(QorvRenderState& rs, int hairline) {
  QorvDrawParam* p = rs.p;
  COLORREF c = (COLORREF)p->penColour;
  int width = hairline == 1 ? 0 : p->penWidth;
  if (width == p->penWidth && p->penStyle == 0) return;
  Library& L = Lib();
  bool geometric = !(hairline == 1 || p->plainPens || width < 1) && L.penType != 0;
  FlushStrokeAnew(rs);
  p->dashCount = 0;
  rs.pendingPen.on = false;
  SelectCached(rs, c, width, 0, geometric, false, L.penTermType != 0);
  p->penStyle = 0;
  p->penWidth = width;
}

COLORREF LookupFillColour(QorvRenderState& rs, int page, int colour) {
  QorvDrawParam* p = rs.p;
  if (colour < 0 || colour > 256) colour = 7;
  Tables t = TablesOf(rs, page);
  COLORREF c = t.colours ? EntryColour(t.colours[colour]) : 0;
  if (c == Background(rs) && colour != 0) {
    if (p->clashMode == 2) c = Invert(c);
    else if (p->clashMode) c = Shift(c, 220, 32);
  } else if (p->colourZeroWhite && colour == 0) {
    c = RGB(255, 255, 255);
  }
  return c;
}

void AddStrokeSegmentGeneral(QorvRenderState& rs, int x1, int y1, int x2, int y2, double dx, double dy) {
  QorvStrokeBuffer* sb = rs.sb;
  if (!sb) return;
  QorvDrawParam* p = rs.p;
  // Only the dash walker reads the lengths; the dash list changes only after a flush.
  const double len =
      p->dashCount != 0 ? std::sqrt(dx * p->scale * dx * p->scale + dy * p->scale * dy * p->scale) : 0;
  int& n = p->strokeCount;
  auto same = [](const POINT& a, int x, int y) { return a.x == x && a.y == y; };
  if (n > 30497) {
    bool joined = same(sb->points[n - 1], x1, y1);
    FlushStroke(rs);
    if (!joined) p->dashPhase = -1;
  }
  if (n == 0) {
    if (!same(sb->points[QorvStrokeBuffer::kPoints - 1], x1, y1)) p->dashPhase = -1;
  } else if (!same(sb->points[n - 1], x1, y1)) {
    FlushStrokeAnew(rs);
  }
  if (n == 0) {
    sb->points[0] = POINT{x1, y1};
    sb->segLength[0] = 0;
    n = 1;
  }
  sb->points[n] = POINT{x2, y2};
  sb->segLength[n] = len;
  ++n;
  if (!rs.terminatorFlag) sb->points[QorvStrokeBuffer::kPoints - 1] = POINT{x2, y2};
}

namespace {

// Whether a polyline lies wholly off the device, its pen's width and the one-unit dot
// included: nothing of it could show.
bool StrokeOffDevice(const QorvDrawParam* p, const POINT* pts, int count) {
  const int* d = p->deviceRect;
  if (d[2] <= d[0] || d[3] <= d[1] || count <= 0) return false;
  const long long m = 2 + std::llabs((long long)p->penWidth);
  // A first point within the widened device settles it (most strokes show).
  const long long x0 = pts[0].x, y0 = pts[0].y;
  if (x0 >= d[0] - m && x0 <= d[2] + m && y0 >= d[1] - m && y0 <= d[3] + m) return false;
  long long l = x0, r = l, t = y0, b = t;
  for (int i = 1; i < count; ++i) {
    l = std::min<long long>(l, pts[i].x), r = std::max<long long>(r, pts[i].x);
    t = std::min<long long>(t, pts[i].y), b = std::max<long long>(b, pts[i].y);
  }
  return r < d[0] - m || l > d[2] + m || b < d[1] - m || t > d[3] + m;
}

// The dash walker over the collected polyline.
struct DashWalk {
  QorvRenderState& rs;
  QorvStrokeBuffer* sb;
  int n;
  int idx;
  double rem;
  int m = 0;  // points in the current stretch

  bool Drawn() const { return idx % 2 == 0; }
  void Next() {
    idx = (idx + 1) % n;
    rem += sb->dashes[idx];
  }
  void DrawStretch() {
    if (m >= 2 && !StrokeOffDevice(rs.p, sb->out, m)) rs.surface->DrawPolyline(sb->out, m);
    m = 0;
  }
  void Add(int x, int y) {
    if (m < QorvStrokeBuffer::kPoints) sb->out[m++] = POINT{x, y};
  }
  // Steps the pattern on by a length (thousandths) without drawing; a drawn dash entered on
  // the way starts its stretch at (x, y).
  void Skip(double len, int x, int y) {
    double period = 0;
    for (int i = 0; i < n; ++i) period += sb->dashes[i];
    if (period > 0 && len > 2 * period) len = std::fmod(len, period) + period;
    bool wasDrawn = Drawn();
    rem -= len;
    for (int guard = 0; rem < 1000 && guard < 64; ++guard) Next();
    if (Drawn() && !wasDrawn) {
      DrawStretch();
      Add(x, y);
    } else if (!Drawn() && wasDrawn) {
      DrawStretch();
    } else if (Drawn()) {
      DrawStretch();
      Add(x, y);
    }
  }
  void Step(int x, int y, double cost) {
    rem -= cost;
    if (rem < 1000) {
      Next();
      if (Drawn()) {
        DrawStretch();
        Add(x, y);
      } else {
        Add(x, y);
      }
    }
  }
};

// The part of a device segment inside a box, as parameters 0 <= t0 <= t1 <= 1 along it;
// false when none.
bool ClipToBox(double x1, double y1, double x2, double y2, double l, double t, double r, double b, double* t0,
               double* t1) {
  double a = 0, e = 1;
  double dx = x2 - x1, dy = y2 - y1;
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    double u = q / p;
    if (p < 0) {
      if (u > e) return false;
      if (u > a) a = u;
    } else {
      if (u < a) return false;
      if (u < e) e = u;
    }
    return true;
  };
  if (!edge(-dx, x1 - l) || !edge(dx, r - x1) || !edge(-dy, y1 - t) || !edge(dy, b - y1)) return false;
  *t0 = a, *t1 = e;
  return true;
}

void WalkDashes(QorvRenderState& rs) {
  QorvDrawParam* p = rs.p;
  QorvStrokeBuffer* sb = rs.sb;
  int count = p->strokeCount;
  DashWalk w{rs, sb, p->dashCount, 0, 0};
  if (p->dashPhase < 0 || p->dashPhase >= w.n) {
    w.idx = 0;
    w.rem = sb->dashes[0];
  } else {
    w.idx = p->dashPhase;
    w.rem = sb->remaining;
  }
  // Segments far outside the device are cut a device size beyond it.
  const int* dr = p->deviceRect;
  double dw = std::max(1, dr[2] - dr[0]), dh = std::max(1, dr[3] - dr[1]);
  if (dr[2] - dr[0] <= 0 || dr[3] - dr[1] <= 0) dw = dh = 65536;
  double bl = dr[0] - dw, bt = dr[1] - dh, br = dr[2] + dw, bb = dr[3] + dh;

  if (w.Drawn()) w.Add(sb->points[0].x, sb->points[0].y);
  for (int i = 1; i < count; ++i) {
    POINT a = sb->points[i - 1], b = sb->points[i];
    double trueLen = sb->segLength[i] * 1000;
    long long ddx = (long long)b.x - a.x, ddy = (long long)b.y - a.y;
    long long major = std::max(std::llabs(ddx), std::llabs(ddy));
    long long minor = std::min(std::llabs(ddx), std::llabs(ddy));
    if (major == 0) {
      if (w.Drawn()) {
        w.DrawStretch();
        rs.surface->DrawLine(a.x, a.y, a.x + 1, a.y);
        w.Add(a.x, a.y);
      }
      continue;
    }
    double cost = minor == 0 ? 1000.0 : 1000.0 * std::sqrt(1.0 + ((double)minor / major) * ((double)minor / major));
    // The part of the segment to step through; what lies beyond the box only advances
    // the pattern.
    long long k0 = 0, k1 = major;
    double t0 = 0, t1 = 1;
    bool far = a.x < bl || a.x > br || a.y < bt || a.y > bb || b.x < bl || b.x > br || b.y < bt || b.y > bb;
    if (far) {
      if (!ClipToBox(a.x, a.y, b.x, b.y, bl, bt, br, bb, &t0, &t1)) {
        w.Skip(trueLen, b.x, b.y);
        if (w.Drawn()) w.Add(b.x, b.y);
        continue;
      }
      k0 = (long long)std::floor(t0 * major);
      k1 = (long long)std::ceil(t1 * major);
      if (k0 > 0) {
        long long sx0 = a.x + (ddx * k0) / major, sy0 = a.y + (ddy * k0) / major;
        w.Skip(k0 * cost, (int)sx0, (int)sy0);
      }
    }
    // Bresenham along the longer axis.
    long long sx = ddx > 0 ? 1 : -1, sy = ddy > 0 ? 1 : -1;
    bool xMajor = std::llabs(ddx) >= std::llabs(ddy);
    long long x = a.x + (xMajor ? sx * k0 : (ddx * k0) / major);
    long long y = a.y + (xMajor ? (ddy * k0) / major : sy * k0);
    long long err = 2 * minor - major;
    for (long long k = k0 + 1; k <= k1; ++k) {
      if (xMajor) {
        x += sx;
        if (err >= 0 && minor) y += sy, err -= 2 * major;
      } else {
        y += sy;
        if (err >= 0 && minor) x += sx, err -= 2 * major;
      }
      err += 2 * minor;
      w.Step((int)x, (int)y, cost);
    }
    if (k1 < major) w.Skip((major - k1) * cost, b.x, b.y);
    w.rem -= trueLen - major * cost;
    if (w.Drawn()) w.Add(b.x, b.y);
  }
  w.DrawStretch();
  p->dashPhase = w.idx;
  sb->remaining = w.rem;
}

}  // namespace

void FlushStroke(QorvRenderState& rs) {
  QorvDrawParam* p = rs.p;
  QorvStrokeBuffer* sb = rs.sb;
  if (!sb || p->strokeCount <= 0) {
    p->strokeCount = 0;
    return;
  }
  if (p->dashCount == 0) {
    if (StrokeOffDevice(p, sb->points, p->strokeCount)) {
      p->strokeCount = 0;
      return;
    }
    rs.surface->DrawPolyline(sb->points, p->strokeCount);
    if (p->strokeCount >= 2 && sb->points[0].x == sb->points[1].x && sb->points[0].y == sb->points[1].y)
      rs.surface->DrawLine(sb->points[0].x, sb->points[0].y, sb->points[0].x + 1, sb->points[0].y);
  } else {
    WalkDashes(rs);
  }
  p->strokeCount = 0;
}

namespace {

// Whether two consecutive points of the polyline are the same (the dash walker draws such a
// segment as a dot wherever it lies).
bool HasRepeatedPoint(const POINT* pts, int count) {
  for (int i = 1; i < count; ++i)
    if (pts[i].x == pts[i - 1].x && pts[i].y == pts[i - 1].y) return true;
  return false;
}

}  // namespace

void FlushStrokeAnew(QorvRenderState& rs) {
  QorvDrawParam* p = rs.p;
  QorvStrokeBuffer* sb = rs.sb;
  // A dashed stroke wholly off the device makes no drawing call (the walker tests every
  // stretch, only dots are drawn without), and the pattern it would have walked to is not
  // kept: without dots it need not be walked.
  if (sb && p->dashCount != 0 && p->strokeCount > 0 && StrokeOffDevice(p, sb->points, p->strokeCount) &&
      !HasRepeatedPoint(sb->points, p->strokeCount))
    p->strokeCount = 0;
  else
    FlushStroke(rs);
  p->dashPhase = -1;
}

}  // namespace qorv::render
