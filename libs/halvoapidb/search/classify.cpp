// Window classification of element shapes. Curves are walked as chords of 0.1 radian (or
// of 0.1 of the ellipse parameter) rather than cut exactly with the window's edges.
#include <algorithm>
#include <cmath>

#include "geom/kernel.h"
#include "search/classify.h"

namespace qorv {

using qorv_rec::F64;
using qorv_rec::I16;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// A chord of 0.1 radian strays from its arc by at most r * (1 - cos 0.05), about 0.00125 r, so a
// radius of 1000 is off by up to 1.25 units. A smaller step is closer but tests more chords.
constexpr double kStep = 0.1;

QorvPoint Pt(double x, double y) {
  QorvPoint p{};
  p.x = x, p.y = y;
  return p;
}

// Stores the class and turns it into the return value, 0 for outside and 1 for inside or crossing,
// so callers can test the return alone.
int Set(int* result, int r) {
  *result = r;
  return r == WindowOutside ? 0 : 1;
}

// In a window y1 is the upper edge and y2 the lower one. The comparisons are strict, so a box that
// only touches the window does not miss it.
bool BoxMisses(double minX, double minY, double maxX, double maxY, const QorvRect& w) {
  return w.x1 > maxX || w.y2 > maxY || w.y1 < minY || w.x2 < minX;
}

// Strict as well: a box that touches the window's border is not inside and goes on to the finer
// tests of the caller.
bool BoxInside(double minX, double minY, double maxX, double maxY, const QorvRect& w) {
  return maxX < w.x2 && minX > w.x1 && maxY < w.y1 && minY > w.y2;
}

// Frames and placed boxes: inside by the box, else crossing when an edge is not outside
// or a window corner lies in the frame.
int EdgesOrCorners(const QorvPoint c[4], const QorvRect& w, int* result) {
  // An edge that lies inside also gives crossing, which is right only because the callers have
  // already ruled out a frame wholly inside. Call this after BoxInside.
  for (int i = 0; i < 4; ++i) {
    int r = WindowOutside;
    ClassifySegment(c[i], c[(i + 1) % 4], w, &r);
    if (r != WindowOutside) return Set(result, WindowCrossing);
  }
  // No edge meets the window, yet the window may lie within the frame: with a frame from 0 to 10
  // and a window from 4 to 6 on both axes, the corner (4, 6) is in the frame and the result is
  // crossing.
  const double corners[4][2] = {{w.x1, w.y1}, {w.x1, w.y2}, {w.x2, w.y1}, {w.x2, w.y2}};
  for (const auto& k : corners)
    if (PointInFrame(k[0], k[1], c)) return Set(result, WindowCrossing);
  return Set(result, WindowOutside);
}

void Box(const QorvPoint c[4], double* minX, double* minY, double* maxX, double* maxY) {
  *minX = *maxX = c[0].x;
  *minY = *maxY = c[0].y;
  for (int i = 1; i < 4; ++i) {
    *minX = std::min(*minX, c[i].x), *maxX = std::max(*maxX, c[i].x);
    *minY = std::min(*minY, c[i].y), *maxY = std::max(*maxY, c[i].y);
  }
}

// Between the two parallel lines through a and b that run in direction (dx, dy), both
// lines included.
bool BetweenParallels(double x, double y, double dx, double dy, const QorvPoint& a, const QorvPoint& b) {
  // Each cross product tells by its sign on which side of a line the point lies; opposite signs,
  // or a zero, put it between them. For direction (1, 0) and lines at y = 0 and y = 2, a point at
  // y = 1 gives 1 and -1.
  double sa = dx * (y - a.y) - dy * (x - a.x);
  double sb = dx * (y - b.y) - dy * (x - b.x);
  return (sa <= 0 && sb >= 0) || (sa >= 0 && sb <= 0);
}

}  // namespace

int PointStrictlyInWindow(double x, double y, const QorvRect& w) {
  return (w.x1 < x && x < w.x2 && w.y2 < y && y < w.y1) ? 1 : 0;
}

// Measures from the centre to the window's border, not its area, so a centre inside the window
// gets the distance to the nearest side rather than 0. A circle meets the border when its radius
// lies between the two values: for a window from 0 to 10 on both axes and the centre (5, 5) they
// are 5 and about 7.07.
void CircleWindowDistances(double cx, double cy, const QorvRect& w, double* least, double* greatest) {
  double lo = HUGE_VAL, hi = 0;
  auto take = [&](double d) { lo = std::min(lo, d), hi = std::max(hi, d); };
  take(std::hypot(w.x1 - cx, w.y1 - cy));
  take(std::hypot(w.x1 - cx, w.y2 - cy));
  take(std::hypot(w.x2 - cx, w.y1 - cy));
  take(std::hypot(w.x2 - cx, w.y2 - cy));
  // The foot of the perpendicular lies on a horizontal side only when the centre is between the
  // left and right edges; otherwise the corners already hold the extremes. The next line does the
  // same for the vertical sides.
  if (w.x1 < cx && cx < w.x2) take(std::fabs(w.y1 - cy)), take(std::fabs(w.y2 - cy));
  if (w.y2 < cy && cy < w.y1) take(std::fabs(w.x1 - cx)), take(std::fabs(w.x2 - cx));
  *least = lo;
  *greatest = hi;
}

int PointInFrame(double x, double y, const QorvPoint c[4]) {
  if (std::fabs(c[0].x - c[1].x) > 1e-7) {
    // Sides tested by sign rather than by slope, so that a vertical side P0-P3 (a figure
    // box that is not turned) is tested like any other.
    return BetweenParallels(x, y, c[1].x - c[0].x, c[1].y - c[0].y, c[0], c[3]) &&
                   BetweenParallels(x, y, c[3].x - c[0].x, c[3].y - c[0].y, c[1], c[0])
               ? 1
               : 0;
  }
  // Here side P0-P1 is vertical, so the frame is taken as upright: P0 and P2 give its width, P0
  // and P1 its height.
  return (std::min(c[0].x, c[2].x) <= x && x <= std::max(c[0].x, c[2].x) && std::min(c[0].y, c[1].y) <= y &&
          y <= std::max(c[0].y, c[1].y))
             ? 1
             : 0;
}

int ClassifySegment(const QorvPoint& p, const QorvPoint& q, const QorvRect& w, int* result) {
  double x1 = p.x, y1 = p.y, x2 = q.x, y2 = q.y;
  // This box test is also needed by the slope test at the end, which looks at the endless line
  // through p and q and would otherwise accept a window beyond the segment's ends.
  if (w.x1 > std::max(x1, x2) || w.y2 > std::max(y1, y2) || w.y1 < std::min(y1, y2) || w.x2 < std::min(x1, x2))
    return Set(result, WindowOutside);
  // Nearly vertical and nearly horizontal segments are handled apart, which keeps the slope and
  // its inverse from dividing by almost zero. The boxes are known to overlap, so a segment in the
  // window's range that is not wholly inside must cross. Ends on the border count as inside here.
  if (std::fabs(x1 - x2) < 0.0001) {
    if (!(w.x1 <= x1 && x1 <= w.x2)) return Set(result, WindowOutside);
    bool in = w.y2 <= y1 && y1 <= w.y1 && w.y2 <= y2 && y2 <= w.y1;
    return Set(result, in ? WindowInside : WindowCrossing);
  }
  if (std::fabs(y1 - y2) < 0.0001) {
    if (!(w.y2 <= y1 && y1 <= w.y1)) return Set(result, WindowOutside);
    bool in = w.x1 <= x1 && x1 <= w.x2 && w.x1 <= x2 && x2 <= w.x2;
    return Set(result, in ? WindowInside : WindowCrossing);
  }
  if (PointStrictlyInWindow(x1, y1, w) && PointStrictlyInWindow(x2, y2, w)) return Set(result, WindowInside);
  // The line meets the window when it cuts one of the four edges within that edge's range. From
  // (0, 0) to (10, 10) with a window of x 4 to 6 and y 7 to 9, the boxes overlap, but the cuts at
  // y = 4 and 6 and at x = 9 and 7 all miss, so the result is outside.
  double m = (y1 - y2) / (x1 - x2), k = y1 - m * x1;
  auto inY = [&](double y) { return w.y2 <= y && y <= w.y1; };
  auto inX = [&](double x) { return w.x1 <= x && x <= w.x2; };
  if (inY(m * w.x1 + k) || inY(m * w.x2 + k) || inX((w.y1 - k) / m) || inX((w.y2 - k) / m))
    return Set(result, WindowCrossing);
  return Set(result, WindowOutside);
}

int ClassifyPoint(const QorvElement& e, const QorvRect& w, int* result) {
  double x = F64(e, QE_X1), y = F64(e, QE_Y1);
  bool in = w.x1 <= x && x <= w.x2 && w.y2 <= y && y <= w.y1;
  return Set(result, in ? WindowInside : WindowOutside);
}

int ClassifyLine(const QorvElement& e, const QorvRect& w, int* result) {
  QorvPoint p = Pt(F64(e, QE_X1), F64(e, QE_Y1)), q = Pt(F64(e, QE_X2), F64(e, QE_Y2));
  bool from = e.b[15] == 15, to = e.b[16] == 15;
  if (from || to) {
    // The direction is taken once, before either end moves, so both ends are pushed out along the
    // original line.
    double a = SafeAtan2(q.y - p.y, q.x - p.x), c = std::cos(a), s = std::sin(a);
    if (from) p.x -= 1e20 * c, p.y -= 1e20 * s;
    if (to) q.x += 1e20 * c, q.y += 1e20 * s;
  }
  return ClassifySegment(p, q, w, result);
}

int ClassifyCircle(const QorvElement& e, const QorvRect& w, int* result) {
  double cx = F64(e, QE_X1), cy = F64(e, QE_Y1), r = F64(e, QE_RADIUS);
  if (cx + r < w.x1 || cy + r < w.y2 || w.y1 < cy - r || w.x2 < cx - r) return Set(result, WindowOutside);
  if (cx + r <= w.x2 && w.x1 <= cx - r && cy + r <= w.y1 && w.y2 <= cy - r) return Set(result, WindowInside);
  double lo, hi;
  CircleWindowDistances(cx, cy, w, &lo, &hi);
  // Only the curve counts, not the disc: a circle that surrounds the whole window has a radius
  // above hi and is outside.
  return Set(result, (lo <= r && r <= hi) ? WindowCrossing : WindowOutside);
}

int ClassifyArc(const QorvElement& e, const QorvRect& w, int* result) {
  double cx = F64(e, QE_X1), cy = F64(e, QE_Y1), r = F64(e, QE_RADIUS);
  double s = F64(e, QE_START), t = F64(e, QE_END);
  double b, end;
  // With a direction other than 0 the ends change places, so that the arc runs from b to end by
  // growing angle in either case.
  if (I16(e, QE_DIR) == 0) {
    b = s, end = t;
  } else {
    b = t, end = s;
  }
  while (end < b && end < 10 * kPi) end += kTwoPi;
  // Brings the start into one turn from 0 and moves the end by the same amount, which keeps the
  // sweep.
  double shift = std::floor(b / kTwoPi) * kTwoPi;
  b -= shift, end -= shift;
  if (b >= kTwoPi) b -= kTwoPi, end -= kTwoPi;  // rounding at the top of the range
  // The end may lie past a full turn, so each extreme is looked for at its angle and one turn
  // later. An arc from 3π/2 to 5π/2 misses 0 but holds 2π, so its right edge is cx + r.
  auto covers = [&](double a1, double a2) { return (b <= a1 && a1 <= end) || (b <= a2 && a2 <= end); };
  double cb = std::cos(b), ce = std::cos(end), sb = std::sin(b), se = std::sin(end);
  double maxX = covers(0, kTwoPi) ? cx + r : cx + r * std::max(cb, ce);
  double maxY = covers(kPi / 2, 5 * kPi / 2) ? cy + r : cy + r * std::max(sb, se);
  double minX = covers(kPi, 3 * kPi) ? cx - r : cx + r * std::min(cb, ce);
  double minY = covers(3 * kPi / 2, 7 * kPi / 2) ? cy - r : cy + r * std::min(sb, se);
  if (BoxMisses(minX, minY, maxX, maxY, w)) return Set(result, WindowOutside);
  if (BoxInside(minX, minY, maxX, maxY, w)) return Set(result, WindowInside);
  double lo, hi;
  CircleWindowDistances(cx, cy, w, &lo, &hi);
  // The full circle meets the border, but perhaps in a part the arc lacks, so the arc itself is
  // walked. The last step is cut to end exactly there.
  if (lo <= r && r <= hi) {
    QorvPoint p = Pt(cx + r * cb, cy + r * sb);
    for (double a = b;;) {
      a = a + kStep < end ? a + kStep : end;
      QorvPoint q = Pt(cx + r * std::cos(a), cy + r * std::sin(a));
      int c = WindowOutside;
      ClassifySegment(p, q, w, &c);
      if (c == WindowCrossing) return Set(result, WindowCrossing);
      if (a >= end) break;
      p = q;
    }
  }
  return Set(result, WindowOutside);
}

int ClassifyTextFrame(const QorvPoint c[4], const QorvRect& w, int* result) {
  double minX, minY, maxX, maxY;
  Box(c, &minX, &minY, &maxX, &maxY);
  if (BoxMisses(minX, minY, maxX, maxY, w)) return Set(result, WindowOutside);
  // An upright frame equals its own box, so the box comparison settles it, and touching the border
  // still counts as inside. A turned frame needs the edge tests below.
  if (c[0].x == c[1].x || c[0].x == c[3].x) {
    if (w.x1 <= minX && maxX <= w.x2 && w.y1 >= maxY && w.y2 <= minY) return Set(result, WindowInside);
    return Set(result, WindowCrossing);
  }
  if (BoxInside(minX, minY, maxX, maxY, w)) return Set(result, WindowInside);
  return EdgesOrCorners(c, w, result);
}

int ClassifyText(QorvDbHandle* h, const QorvElement& e, const QorvRect& w, int* result) {
  QorvPoint c[4];
  TextFrameCorners(h, e, c);
  return ClassifyTextFrame(c, w, result);
}

// Turns a direction from the centre into the ellipse parameter, where the tangent is a / b times
// that of the angle to the major axis. With a = 2, b = 1 and 45 degrees it gives atan2(2, 1),
// about 63.4 degrees. Dividing by |E| keeps the quadrant; the threshold tests catch directions
// along an axis first. The result can be negative.
double EllipseParameter(double alpha, double phi, double a, double b, double scale, double threshold) {
  double E = scale * std::cos(alpha - phi), B = scale * std::sin(alpha - phi);
  if (std::fabs(E) < threshold) return B >= 0 ? kPi / 2 : 3 * kPi / 2;
  if (std::fabs(B) < threshold) return E >= 0 ? 0 : kPi;
  return std::atan2(a * B / std::fabs(E), b * E / std::fabs(E));
}

int ClassifyEllipse(const QorvElement& e, const QorvRect& w, int* result) {
  double cx = F64(e, QE_X1), cy = F64(e, QE_Y1);
  // The second point is the end of the major axis measured from the centre: its direction gives
  // the rotation, its length a, and the ratio then gives b.
  double ux = F64(e, QE_X2) - cx, uy = F64(e, QE_Y2) - cy;
  double phi = SafeAtan2(uy, ux), a = std::hypot(ux, uy), b = a * F64(e, QE_ELL_RATIO);
  double t1 = 0, t2 = kTwoPi;
  if (qorv_rec::Kind(e) == QORV_ELLARC) {
    t1 = EllipseParameter(F64(e, QE_ELL_START), phi, a, b, 16, 0.0001);
    t2 = EllipseParameter(F64(e, QE_ELL_END), phi, a, b, 16, 0.0001);
    if (I16(e, QE_ELL_DIR) == 1) std::swap(t1, t2);
    // The end is compared with the start as it was: a start brought up by a turn takes
    // the end up by the same turn, so the sweep never exceeds one turn.
    bool negative = t1 < 0;
    if (t2 < t1) t2 += kTwoPi;
    if (negative) t1 += kTwoPi, t2 += kTwoPi;
  }
  double c = std::cos(phi), s = std::sin(phi);
  // Every chord lies within the whole ellipse's box: when that box misses the window (with
  // a margin for the rounding of the chord points) so does every chord.
  double hx = std::hypot(a * c, b * s), hy = std::hypot(a * s, b * c), margin = 1e-9 * (a + 1);
  if (BoxMisses(cx - hx - margin, cy - hy - margin, cx + hx + margin, cy + hy + margin, w))
    return Set(result, WindowOutside);
  auto at = [&](double t) {
    double x = a * std::cos(t), y = b * std::sin(t);
    return Pt(cx + c * x - s * y, cy + s * x + c * y);
  };
  bool anyIn = false, anyCross = false, allIn = true;
  QorvPoint p = at(t1);
  for (double t = t1;;) {
    t = t + kStep < t2 ? t + kStep : t2;
    QorvPoint q = at(t);
    int r = WindowOutside;
    ClassifySegment(p, q, w, &r);
    anyIn |= r == WindowInside;
    anyCross |= r == WindowCrossing;
    allIn &= r == WindowInside;
    if (t >= t2) break;
    p = q;
  }
  if (allIn && !anyCross) return Set(result, WindowInside);
  // As with circles only the curve counts, so a window lying wholly within the ellipse is outside.
  // What is left, with some chords in and some out or any crossing, is crossing.
  if (!anyIn && !anyCross) return Set(result, WindowOutside);
  return Set(result, WindowCrossing);
}

int ClassifyFigureRef(const QorvElement& e, const QorvElement& def, const QorvRect& w, int* result) {
  double s = F64(e, QE_FIG_SCALE), th = F64(e, QE_FIG_ANGLE), X = F64(e, QE_FIG_X), Y = F64(e, QE_FIG_Y);
  double bx = F64(def, 11), by = F64(def, 19);
  double x1 = F64(def, 35) - bx, y1 = F64(def, 43) - by, x2 = F64(def, 51) - bx, y2 = F64(def, 59) - by;
  // The corners go round the box in order, as the edge and frame tests need. They are relative to
  // the definition's point at 11 and 19, then turned, scaled and moved: an offset of (2, 0) at
  // scale 2 and a quarter turn lands at (X, Y + 4).
  const double box[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  double c = std::cos(th), sn = std::sin(th);
  QorvPoint p[4];
  for (int i = 0; i < 4; ++i)
    p[i] = Pt((c * box[i][0] - sn * box[i][1]) * s + X, (sn * box[i][0] + c * box[i][1]) * s + Y);
  double minX, minY, maxX, maxY;
  Box(p, &minX, &minY, &maxX, &maxY);
  if (BoxMisses(minX, minY, maxX, maxY, w)) return Set(result, WindowOutside);
  if (BoxInside(minX, minY, maxX, maxY, w)) return Set(result, WindowInside);
  return EdgesOrCorners(p, w, result);
}

// Any overlap or touch gives crossing, even for a box wholly in the window; inside is never
// reported. The corners may come in any order. On a miss *result is left as it was, so go by the
// return value.
int ClassifyCornerBox(const QorvElement& e, const QorvRect& w, int* result) {
  double ax = F64(e, QE_X1), ay = F64(e, QE_Y1), bx = F64(e, QE_X2), by = F64(e, QE_Y2);
  if (w.x1 <= std::max(ax, bx) && std::max(ay, by) >= w.y2 && w.y1 >= std::min(ay, by) &&
      std::min(ax, bx) <= w.x2)
    return Set(result, WindowCrossing);
  return 0;
}

int ClassifyRotatedPicture(const QorvElement& e, const QorvDbInfo* info, const QorvRect& w, int* result) {
  // Without a header or with a scale of 0 the size cannot be worked out; 0 is returned and *result
  // is not written, as on a miss below.
  if (!info || info->scale == 0) return 0;
  double hw = F64(e, 57) * F64(e, 97) / 2 / info->scale, hh = F64(e, 65) * F64(e, 105) / 2 / info->scale;
  double a = F64(e, 73), c = std::cos(a), s = std::sin(a), cx = F64(e, 33), cy = F64(e, 41);
  QorvPoint p[4];
  const double k[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  for (int i = 0; i < 4; ++i) p[i] = Pt(cx + c * k[i][0] - s * k[i][1], cy + s * k[i][0] + c * k[i][1]);
  double minX, minY, maxX, maxY;
  Box(p, &minX, &minY, &maxX, &maxY);
  if (BoxMisses(minX, minY, maxX, maxY, w)) return 0;
  // The turned picture is judged by its upright box alone, and inside is never reported.
  return Set(result, WindowCrossing);
}

}  // namespace qorv
