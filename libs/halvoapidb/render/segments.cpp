// Straight segments clipped to the view and cut at terminator areas, the terminators at
// line ends, and point marks.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "geom/clip.h"
#include "render/render.h"

namespace qorv::render {
namespace {

using qorv_rec::F64;
using qorv_rec::SetF64;

constexpr double kPi = 3.14159265358979323846;

QorvPoint Pt(double x, double y) {
  QorvPoint p{};
  p.x = x;
  p.y = y;
  return p;
}

// An edge record (a line record) of an exclusion area.
void PutEdge(uint8_t* area, int i, double x1, double y1, double x2, double y2) {
  QorvElement e{};
  qorv_rec::SetKind(e, QORV_LINE);
  SetF64(e, QE_X1, x1);
  SetF64(e, QE_Y1, y1);
  SetF64(e, QE_X2, x2);
  SetF64(e, QE_Y2, y2);
  std::memcpy(area + i * sizeof(QorvElement), &e, sizeof e);
}

// The first empty exclusion area, or null when both are taken.
uint8_t* FreeArea(QorvDrawParam* p, int32_t** count) {
  if (p->exclusionCount1 == 0) {
    *count = &p->exclusionCount1;
    return p->exclusionArea1;
  }
  if (p->exclusionCount2 == 0) {
    *count = &p->exclusionCount2;
    return p->exclusionArea2;
  }
  return nullptr;
}

HRGN PolygonRegion(const QorvDrawParam* p, const double (*corners)[2], int n) {
  POINT pts[4];
  for (int i = 0; i < n; ++i) pts[i] = POINT{DevX(p, corners[i][0]), DevY(p, corners[i][1])};
  return CreatePolygonRgn(pts, n, WINDING);
}

// A filled polygon straight on the device context: the current pen and a solid brush of
// the pen's colour.
bool OffDevice(const QorvDrawParam* p, long l, long t, long r, long b);

void FillPolygon(QorvRenderState& rs, const double (*corners)[2], int n) {
  FlushStroke(rs);
  POINT pts[4];
  long bl = LONG_MAX, bt = LONG_MAX, br = LONG_MIN, bb = LONG_MIN;
  for (int i = 0; i < n; ++i) {
    pts[i] = POINT{DevX(rs.p, corners[i][0]), DevY(rs.p, corners[i][1])};
    bl = std::min<long>(bl, pts[i].x), br = std::max<long>(br, pts[i].x);
    bt = std::min<long>(bt, pts[i].y), bb = std::max<long>(bb, pts[i].y);
  }
  if (OffDevice(rs.p, bl, bt, br, bb)) return;
  ApplyPen(rs);
  HGDIOBJ old = SelectObject(rs.dc, FillBrush(rs));
  Polygon(rs.dc, pts, n);
  SelectObject(rs.dc, old);
}

// A circle or arc through the circle painter, as a shape part of a terminator or mark.
void ShapeArc(QorvRenderState& rs, double cx, double cy, double r, double a0, double a1, bool full) {
  QorvElement e{};
  qorv_rec::SetKind(e, full ? QORV_CIRCLE : QORV_ARC);
  SetF64(e, QE_X1, cx);
  SetF64(e, QE_Y1, cy);
  SetF64(e, QE_RADIUS, r);
  SetF64(e, QE_START, a0);
  SetF64(e, QE_END, a1);
  PaintCircleArc(rs, nullptr, e);
}

}  // namespace

int Saturate(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return (int)-2147483648LL;
  return (int)v;
}


HBRUSH FillBrush(QorvRenderState& rs) {
  const COLORREF colour = (COLORREF)rs.p->penColour;
  if (rs.fillBrush && rs.fillBrushColour == colour) return rs.fillBrush;
  ReleaseFillBrush(rs);
  rs.fillBrush = CreateSolidBrush(colour);
  rs.fillBrushColour = colour;
  return rs.fillBrush;
}

void ReleaseFillBrush(QorvRenderState& rs) {
  if (rs.fillBrush) DeleteObject(rs.fillBrush);
  rs.fillBrush = nullptr;
}

void UniteRegion(HRGN* a, HRGN b) {
  if (!b) return;
  if (!*a) {
    *a = b;
    return;
  }
  CombineRgn(*a, *a, b, RGN_OR);
  DeleteObject(b);
}

void ExcludeRegion(QorvRenderState& rs, HRGN r) {
  if (r) ExtSelectClipRgn(rs.dc, r, RGN_DIFF);
}

void RestoreClip(QorvRenderState& rs) {
  SelectClipRgn(rs.dc, nullptr);
  if (rs.clip) SelectClipRgn(rs.dc, rs.clip);
}

namespace {

void ClippedSegment(QorvRenderState& rs, double x1, double y1, double x2, double y2, int f1, int f2) {
  QorvDrawParam* p = rs.p;
  double g = p->scale != 0 ? 3.0 * p->penWidth / p->scale : 0;
  const double left = p->viewTopLeft[0] - g, top = p->viewTopLeft[1] + g;
  const double right = p->viewBottomRight[0] + g, bottom = p->viewBottomRight[1] - g;
  QorvPoint a = Pt(x1, y1), b = Pt(x2, y2);
  if (f1 == kUnboundedEnd || f2 == kUnboundedEnd || (p->dashCount == 0 && f1 == 0 && f2 == 0)) {
    // A slanted segment with both ends strictly inside the window is its own visible part.
    const double t = 1e-8;
    bool inside = x1 > left && x1 < right && x2 > left && x2 < right && y1 > bottom && y1 < top && y2 > bottom &&
                  y2 < top && std::fabs(x1 - x2) >= t && std::fabs(y1 - y2) >= t && f1 != kUnboundedEnd &&
                  f2 != kUnboundedEnd;
    if (!inside) {
      QorvPoint ca{}, cb{};
      if (!ClipLineToWindow(&ca, &cb, a, b, Pt(left, top), Pt(right, bottom), f1, f2)) return;
      a = ca, b = cb;
    }
  }
  const QorvPoint end = b;
  if (!rs.chordFlag) {
    if (p->exclusionCount1 &&
        !ClipSegmentToPolygon((const QorvElement*)p->exclusionArea1, &a, &b, p->exclusionCount1))
      return;
    if (p->exclusionCount2 &&
        !ClipSegmentToPolygon((const QorvElement*)p->exclusionArea2, &a, &b, p->exclusionCount2))
      return;
  }
  AddStrokeSegment(rs, DevX(p, a.x), DevY(p, a.y), DevX(p, b.x), DevY(p, b.y), a.x - b.x, a.y - b.y);
  // A stroke cut short of a terminator area still ends, for the element joined to it, at the
  // line's own end: the pattern runs on from where the stroke left it.
  if ((b.x != end.x || b.y != end.y) && !rs.terminatorFlag && rs.sb)
    rs.sb->points[QorvStrokeBuffer::kPoints - 1] = POINT{DevX(p, end.x), DevY(p, end.y)};
}

// Whether a device box lies wholly outside the device (nothing of it can show).
bool OffDevice(const QorvDrawParam* p, long l, long t, long r, long b) {
  const int* d = p->deviceRect;
  if (d[2] <= d[0] || d[3] <= d[1]) return false;
  return std::max(l, r) < d[0] - 2 || std::min(l, r) > d[2] + 2 || std::max(t, b) < d[1] - 2 ||
         std::min(t, b) > d[3] + 2;
}

}  // namespace

void DrawClippedSegment(const QorvElement& line, QorvRenderState& rs) {
  ClippedSegment(rs, F64(line, QE_X1), F64(line, QE_Y1), F64(line, QE_X2), F64(line, QE_Y2), line.b[QE_TERM1],
                 line.b[QE_TERM2]);
}

void Segment(QorvRenderState& rs, double x1, double y1, double x2, double y2) {
  ClippedSegment(rs, x1, y1, x2, y2, 0, 0);
}

ChordChain StartChords(const QorvRenderState& rs, double x, double y, bool inside) {
  return ChordChain{x, y, DevX(rs.p, x), DevY(rs.p, y), inside};
}

bool InsideClipWindow(const QorvDrawParam* p, double left, double bottom, double right, double top) {
  // The same margin and comparisons as ClippedSegment's own test of a segment's ends.
  const double g = p->scale != 0 ? 3.0 * p->penWidth / p->scale : 0;
  return left > p->viewTopLeft[0] - g && right < p->viewBottomRight[0] + g && bottom > p->viewBottomRight[1] - g &&
         top < p->viewTopLeft[1] + g;
}

void ClippedChord(QorvRenderState& rs, ChordChain& c, double x, double y) {
  const QorvDrawParam* p = rs.p;
  ClippedSegment(rs, c.x, c.y, x, y, 0, 0);
  c.x = x, c.y = y;
  // The next chord can only go straight with the device point of this one.
  if (c.inside || p->dashCount != 0) c.dx = DevX(p, x), c.dy = DevY(p, y);
}

bool Terminates(int kind) { return kind != 0 && kind != kUnboundedEnd; }

namespace {

// The sizes of a terminator's shapes (height, width, length, world units) and whether it is
// drawn with a device-sized hairline.
struct TerminatorSize {
  double h, w, l;
  bool devicePen;
};

TerminatorSize SizeOfTerminator(const QorvDrawParam* p, double size) {
  TerminatorSize t{1.25, 2.5, 7.5, false};
  const double* ps = (const double*)Ref(p->pointSize);
  if (ps) {
    t.l = ps[1];
    t.w = ps[2];
    t.h = t.w / 2;
  }
  double factor = (size > 0 ? size : 1.0) / p->paperScale;
  t.devicePen = p->deviceTerminatorSize && !ps;
  if (t.devicePen) factor = 2.0 / p->scale;
  t.h *= factor, t.w *= factor, t.l *= factor;
  return t;
}

// Whether painting the terminator would make no drawing call: every shape of it lies where
// the painters drop it (segments and circles beyond a side of the widened view window,
// filled polygons off the device). Such a terminator only flushes the stroke. (A call that
// shows nothing is not the same as none: the device remembers the last pixel of a line.)
bool TerminatorOutOfSight(const QorvRenderState& rs, int kind, double x, double y, const TerminatorSize& t) {
  const QorvDrawParam* p = rs.p;
  // A device-sized one changes pens on the way; with dashes the segments are not clipped.
  if (t.devicePen || p->dashCount != 0 || !(p->scale > 0 || p->scale < 0)) return false;
  // Every point of every shape lies within this distance of the end.
  const double reach = (std::fabs(t.l) + std::fabs(t.w) + std::fabs(t.h)) * (1 + 1e-9) +
                       1e-12 * (std::fabs(x) + std::fabs(y)) + 1e-300;
  if (!(reach < 1e300) || !(std::fabs(x) < 1e300) || !(std::fabs(y) < 1e300)) return false;
  switch (kind) {
    case 2:  // the filled dot is drawn wherever it lies (no test of its own drops it)
      return false;
    case 5:
    case 8:  // filled polygons: FillPolygon's own test on the box of their points
      return OffDevice(p, DevX(p, x - reach), DevY(p, y + reach), DevX(p, x + reach), DevY(p, y - reach));
    default: {
      // Segments are clipped to the view widened by 3 pen widths, circles and arcs culled
      // with 5.
      const double g = std::max(3.0 * p->penWidth / p->scale, 5.0 * p->penWidth / p->scale);
      return x + reach < p->viewTopLeft[0] - g || x - reach > p->viewBottomRight[0] + g ||
             y - reach > p->viewTopLeft[1] + g || y + reach < p->viewBottomRight[1] - g;
    }
  }
}

// Builds the terminator's area (regionOut) or paints it.
void Terminator(int kind, int end, double x, double y, double angle, const TerminatorSize& ts, const PenState& pen,
                HRGN* regionOut, QorvRenderState& rs);

}  // namespace

HRGN DrawLineEnds(QorvRenderState& rs, const QorvElement& e, const PenState& pen) {
  const int t1 = e.b[QE_TERM1], t2 = e.b[QE_TERM2];
  if (!Terminates(t1) && !Terminates(t2)) return nullptr;
  const double x1 = F64(e, QE_X1), y1 = F64(e, QE_Y1), x2 = F64(e, QE_X2), y2 = F64(e, QE_Y2);
  HRGN region = nullptr;
  // Only these kinds keep an area free of the line.
  auto keepsArea = [](int kind) { return kind == 3 || kind == 6 || kind == 12; };
  if (keepsArea(t1)) {
    HRGN r = nullptr;
    DrawTerminator(t1, 0, x1, y1, std::atan2(y2 - y1, x2 - x1), F64(e, QE_TSIZE1), pen, &r, rs);
    UniteRegion(&region, r);
  }
  if (keepsArea(t2)) {
    HRGN r = nullptr;
    DrawTerminator(t2, 1, x2, y2, std::atan2(y1 - y2, x1 - x2), F64(e, QE_TSIZE2), pen, &r, rs);
    UniteRegion(&region, r);
  }
  if (region) {
    FlushStroke(rs);
    rs.p->dashPhase = -1;
    ExcludeRegion(rs, region);
  }
  return region;
}

void PaintLineEnds(QorvRenderState& rs, const QorvElement& e, const PenState& pen) {
  const double x1 = F64(e, QE_X1), y1 = F64(e, QE_Y1), x2 = F64(e, QE_X2), y2 = F64(e, QE_Y2);
  for (int end = 0; end < 2; ++end) {
    const int kind = e.b[end ? QE_TERM2 : QE_TERM1];
    if (kind < 1 || kind > 13) continue;  // no shape to draw
    const double size = F64(e, end ? QE_TSIZE2 : QE_TSIZE1);
    const double x = end ? x2 : x1, y = end ? y2 : y1;
    const TerminatorSize ts = SizeOfTerminator(rs.p, size);
    if (TerminatorOutOfSight(rs, kind, x, y, ts)) {
      FlushStroke(rs);
      continue;
    }
    const double angle = end ? std::atan2(y1 - y2, x1 - x2) : std::atan2(y2 - y1, x2 - x1);
    Terminator(kind, end, x, y, angle, ts, pen, nullptr, rs);
  }
}

void DrawTerminator(int kind, int end, double x, double y, double angle, double size, const PenState& pen,
                    HRGN* regionOut, QorvRenderState& rs) {
  if (regionOut) *regionOut = nullptr;
  if (kind < 1 || kind > 13) return;
  if (regionOut && kind != 3 && kind != 6 && kind != 12) return;
  const TerminatorSize ts = SizeOfTerminator(rs.p, size);
  if (!regionOut && TerminatorOutOfSight(rs, kind, x, y, ts)) {
    FlushStroke(rs);
    return;
  }
  Terminator(kind, end, x, y, angle, ts, pen, regionOut, rs);
}

namespace {

void Terminator(int kind, int end, double x, double y, double angle, const TerminatorSize& ts, const PenState& pen,
                HRGN* regionOut, QorvRenderState& rs) {
  QorvDrawParam* p = rs.p;
  double h = ts.h, w = ts.w, l = ts.l;
  const bool devicePen = ts.devicePen;
  const double ux = std::cos(angle), uy = std::sin(angle);
  const double px = std::cos(angle + kPi / 2), py = std::sin(angle + kPi / 2);
  auto at = [&](double a, double b) {
    return std::array<double, 2>{x + a * ux + b * px, y + a * uy + b * py};
  };

  if (regionOut) {
    int32_t* count = nullptr;
    uint8_t* area = FreeArea(p, &count);
    if (kind == 6) {
      if (area) {
        QorvElement c{};
        qorv_rec::SetKind(c, QORV_CIRCLE);
        SetF64(c, QE_X1, x);
        SetF64(c, QE_Y1, y);
        SetF64(c, QE_RADIUS, h);
        std::memcpy(area, &c, sizeof c);
        *count = 1;
      }
      double s = (p->penWidth / 10.0 + 3) / p->scale / h;
      double steps = 2 * kPi / s;
      if (s >= 0.005 && steps >= 5 && steps <= 599) {
        std::vector<POINT> pts;
        for (double a = 0; a < 2 * kPi; a += s) pts.push_back(POINT{DevX(p, x + h * std::cos(a)), DevY(p, y + h * std::sin(a))});
        pts.push_back(POINT{DevX(p, x + h), DevY(p, y)});
        *regionOut = CreatePolygonRgn(pts.data(), (int)pts.size(), WINDING);
      } else {
        *regionOut = CreateEllipticRgn(DevX(p, x - h), DevY(p, y + h), DevX(p, x + h), DevY(p, y - h));
      }
      return;
    }
    double c[4][2];
    int n;
    if (kind == 3) {
      auto c0 = at(h, h), c1 = at(h, -h), c2 = at(-h, -h), c3 = at(-h, h);
      double cc[4][2] = {{c0[0], c0[1]}, {c1[0], c1[1]}, {c2[0], c2[1]}, {c3[0], c3[1]}};
      std::memcpy(c, cc, sizeof cc);
      n = 4;
    } else {
      auto c1 = at(l, -h), c2 = at(l, h);
      double cc[3][2] = {{x, y}, {c1[0], c1[1]}, {c2[0], c2[1]}};
      std::memcpy(c, cc, sizeof cc);
      n = 3;
    }
    if (area) {
      for (int i = 0; i < n; ++i) PutEdge(area, i, c[i][0], c[i][1], c[(i + 1) % n][0], c[(i + 1) % n][1]);
      *count = n;
    }
    *regionOut = PolygonRegion(p, c, n);
    return;
  }

  if (devicePen) SelectSolidPen(rs, 1);
  rs.terminatorFlag = 1;
  auto seg = [&](std::array<double, 2> a, std::array<double, 2> b) { Segment(rs, a[0], a[1], b[0], b[1]); };
  const std::array<double, 2> T{x, y};
  double d = end ? -kPi / 2 : kPi / 2;
  bool rightHalf = (angle >= -kPi / 2 && angle <= kPi / 2) || (angle >= 3 * kPi / 2 && angle <= 2 * kPi);
  double qa = rightHalf ? angle + d : angle - d;
  double qx = std::cos(qa), qy = std::sin(qa);
  auto withQ = [&](double along, double side) {
    return std::array<double, 2>{x + along * ux + side * qx, y + along * uy + side * qy};
  };
  switch (kind) {
    case 1: seg(T, at(l, h)); seg(T, at(l, -h)); break;
    case 2: {
      FlushStroke(rs);
      ApplyPen(rs);
      HGDIOBJ old = SelectObject(rs.dc, FillBrush(rs));
      Ellipse(rs.dc, DevX(p, x - h), DevY(p, y + h), DevX(p, x + h), DevY(p, y - h));
      SelectObject(rs.dc, old);
      break;
    }
    case 3: {
      auto c0 = at(h, h), c1 = at(h, -h), c2 = at(-h, -h), c3 = at(-h, h);
      seg(c0, c1); seg(c1, c2); seg(c2, c3); seg(c3, c0);
      break;
    }
    case 4: {
      double tx = w * std::cos(angle + kPi / 4), ty = w * std::sin(angle + kPi / 4);
      Segment(rs, x + tx, y + ty, x - tx, y - ty);
      break;
    }
    case 5: {
      auto a = at(l, h), b = at(l, -h);
      double c[3][2] = {{a[0], a[1]}, {x, y}, {b[0], b[1]}};
      FillPolygon(rs, c, 3);
      break;
    }
    case 6:
    case 7: ShapeArc(rs, x, y, h, 0, 2 * kPi, true); break;
    case 8: {
      auto c0 = at(h, h), c1 = at(h, -h), c2 = at(-h, -h), c3 = at(-h, h);
      double c[4][2] = {{c0[0], c0[1]}, {c1[0], c1[1]}, {c2[0], c2[1]}, {c3[0], c3[1]}};
      FillPolygon(rs, c, 4);
      break;
    }
    case 9: seg(T, withQ(l, h)); break;
    case 10: seg(withQ(0, h), withQ(l, h)); break;
    case 11:
    case 12: {
      auto a = at(l, -h), b = at(l, h);
      seg(T, a); seg(a, b); seg(b, T);
      break;
    }
    case 13: {
      double r = w / std::sqrt(2.0);
      ShapeArc(rs, x + r * ux, y + r * uy, r, angle + kPi / 2, angle + kPi, false);
      ShapeArc(rs, x - r * ux, y - r * uy, r, angle + 3 * kPi / 2, angle + 2 * kPi, false);
      break;
    }
    default: break;
  }
  FlushStroke(rs);
  rs.terminatorFlag = 0;
  if (devicePen) SelectElementPen(rs, nullptr, pen.page, pen.colour, pen.width, pen.style);
}

}  // namespace

namespace {

// The size of a point's mark (half its span), world units.
double MarkSize(const QorvDrawParam* p, const QorvElement& point) {
  double factor = F64(point, QE_POINT_SIZE);
  if (factor == 0) factor = 1;
  const double* ps = (const double*)Ref(p->pointSize);
  double base = ps ? ps[0] : 2.5;
  double s = factor * base / 2 / p->paperScale;
  if (p->devicePointSize && !ps) s = factor * base * 1.2 / p->scale;
  return s;
}

bool MarkOffDevice(const QorvDrawParam* p, double X, double Y, double s) {
  // A mark wholly off the device draws nothing visible: its lines would be clipped away.
  double r = std::fabs(s) * 2;
  return OffDevice(p, DevX(p, X - r) - 2, DevY(p, Y + r) - 2, DevX(p, X + r) + 2, DevY(p, Y - r) + 2);
}

}  // namespace

bool PointMarkOffDevice(const QorvDrawParam* p, const QorvElement& e) {
  return MarkOffDevice(p, F64(e, QE_X1), F64(e, QE_Y1), MarkSize(p, e));
}

double TerminatorReach(const QorvDrawParam* p, double size) {
  const TerminatorSize t = SizeOfTerminator(p, size);
  return (std::fabs(t.l) + std::fabs(t.w) + std::fabs(t.h)) * (1 + 1e-9);
}

bool LineCulled(const QorvDrawParam* p, const QorvElement& e, int penWidth) {
  const int t1 = e.b[QE_TERM1], t2 = e.b[QE_TERM2];
  // An unbounded end runs on beyond any view; a filled dot is drawn wherever it lies.
  if (t1 == kUnboundedEnd || t2 == kUnboundedEnd || t1 == 2 || t2 == 2 || !(p->scale > 0)) return false;
  double x1 = F64(e, QE_X1), y1 = F64(e, QE_Y1), x2 = F64(e, QE_X2), y2 = F64(e, QE_Y2);
  double l = std::min(x1, x2), r = std::max(x1, x2), b = std::min(y1, y2), t = std::max(y1, y2);
  // The shapes of the ends lie within their reach of the ends.
  double reach = 0;
  if (t1 >= 1 && t1 <= 13) reach = std::max(reach, TerminatorReach(p, F64(e, QE_TSIZE1)));
  if (t2 >= 1 && t2 <= 13) reach = std::max(reach, TerminatorReach(p, F64(e, QE_TSIZE2)));
  if (!(reach < 1e300)) return false;
  l -= reach, b -= reach, r += reach, t += reach;
  // The window as the segment and curve painters widen it.
  const double g = 5.0 * std::fabs((double)penWidth) / p->scale;
  const double left = p->viewTopLeft[0] - g, top = p->viewTopLeft[1] + g;
  const double right = p->viewBottomRight[0] + g, bottom = p->viewBottomRight[1] - g;
  if (!(r < left || l > right || b > top || t < bottom)) return false;
  // The device as the stroke's own test and the fills widen it.
  const int* d = p->deviceRect;
  if (d[2] <= d[0] || d[3] <= d[1]) return false;
  const long long m = 2 + std::llabs((long long)penWidth);
  const long long ax = DevX(p, l), ay = DevY(p, t), bx = DevX(p, r), by = DevY(p, b);
  return bx < d[0] - m || ax > d[2] + m || by < d[1] - m || ay > d[3] + m;
}

void DrawPointElement(const QorvElement& point, QorvRenderState& rs, const PenState&) {
  QorvDrawParam* p = rs.p;
  const double s = MarkSize(p, point);
  SelectSolidPen(rs, 1);
  const double X = F64(point, QE_X1), Y = F64(point, QE_Y1), turn = F64(point, QE_POINT_ANGLE);
  if (MarkOffDevice(p, X, Y, s)) return;
  const double c = std::cos(turn), sn = std::sin(turn);
  auto line = [&](double x1, double y1, double x2, double y2) {
    Segment(rs, X + x1 * c - y1 * sn, Y + x1 * sn + y1 * c, X + x2 * c - y2 * sn, Y + x2 * sn + y2 * c);
  };
  auto turned = [&](double len, double a) {
    double dx = len * std::cos(a), dy = len * std::sin(a);
    line(-dx, -dy, dx, dy);
  };
  switch (point.b[QE_POINT_STYLE]) {
    case 1:
      turned(s, kPi / 6);
      turned(s, -kPi / 6);
      line(0, -s, 0, s);
      break;
    case 2: ShapeArc(rs, X, Y, s, 0, 2 * kPi, true); break;
    case 3: {
      FlushStroke(rs);
      int dx = DevX(p, X), dy = DevY(p, Y);
      ApplyPen(rs);
      for (int k : {0, -1, 1}) {
        MoveToEx(rs.dc, dx - 1, dy + k, nullptr);
        LineTo(rs.dc, dx + 1, dy + k);
      }
      break;
    }
    case 4:
      line(-s, 0, s, 0);
      line(0, -s, 0, s);
      break;
    case 5:
      line(-s, -s, s, -s);
      line(s, -s, s, s);
      line(s, s, -s, s);
      line(-s, s, -s, -s);
      break;
    case 6: {
      double hx = 2 * s / std::sqrt(3.0), lo = -2 * s / 3, hi = 4 * s / 3;
      line(-hx, lo, hx, lo);
      line(hx, lo, 0, hi);
      line(0, hi, -hx, lo);
      break;
    }
    default:
      turned(s, kPi / 4);
      turned(s, -kPi / 4);
      break;
  }
}

}  // namespace qorv::render
