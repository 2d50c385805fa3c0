// Clipping, containment and element transform.
#include "geom/clip.h"

#include <cmath>
#include <vector>

#include "geom/kernel.h"

namespace qorv {
namespace {

using qorv_rec::F64;

QorvPoint P(double x, double y) {
  QorvPoint p{};
  p.x = x;
  p.y = y;
  return p;
}

QorvPoint EdgeStart(const QorvElement& e) { return P(F64(e, QE_X1), F64(e, QE_Y1)); }
QorvPoint EdgeEnd(const QorvElement& e) { return P(F64(e, QE_X2), F64(e, QE_Y2)); }

// Length of the test rays in IsPointInPolygon; a polygon edge farther from the point than this is
// not met.
constexpr double kRay = 9999999999.9;

// The crossing of the line a-b with the polygon's edges that lies on both and is nearest
// to `from`, when nearer than `limit`.
bool NearestCrossing(const QorvElement* poly, int n, const QorvPoint& a, const QorvPoint& b, const QorvPoint& from,
                     double limit, QorvPoint* out) {
  // CrossLines works on unbounded lines, hence the two on-segment tests below. A crossing exactly
  // at the limit does not count, and out keeps its old value when none is found.
  bool found = false;
  double best = limit;
  for (int i = 0; i < n; ++i) {
    QorvPoint s = EdgeStart(poly[i]), e = EdgeEnd(poly[i]), x{};
    if (!CrossLines(a, b, s, e, x)) continue;
    if (!IsPointOnSegment(x, s, e) || !IsPointOnSegment(x, a, b)) continue;
    double d = PointDistance(x, from);
    if (d < best) {
      best = d;
      *out = x;
      found = true;
    }
  }
  return found;
}

}  // namespace

int ClipLineToWindow(QorvPoint* outA, QorvPoint* outB, QorvPoint a, QorvPoint b, QorvPoint tl, QorvPoint br,
                     int fa, int fb) {
  const double t = KernelEps();
  const double left = tl.x, top = tl.y, right = br.x, bottom = br.y;
  // Only the low byte of a flag is compared with 15, while the quick reject further down needs
  // both whole flags to be 0.
  bool ua = (uint8_t)fa == kUnboundedEnd, ub = (uint8_t)fb == kUnboundedEnd;
  auto put = [&](double x1, double y1, double x2, double y2) {
    outA->x = x1, outA->y = y1, outB->x = x2, outB->y = y2;
    return 1;
  };
  if (std::fabs(a.x - b.x) < t) {  // vertical
    if (a.x < left || a.x > right) return 0;
    // From here a is the upper end. The flags must be swapped along with the points, or the wrong
    // end would run on.
    if (a.y < b.y) std::swap(a, b), std::swap(ua, ub);
    // The upper end is above the window. With a height of 0 to 10, ends at 15 and 4 give the part
    // from 10 to 4.
    if (top < a.y) {
      if (ub) return put(a.x, top, a.x, bottom);
      if (top < b.y) return 0;
      return put(a.x, top, a.x, std::max(b.y, bottom));
    }
    if (a.y >= bottom) return put(a.x, ua ? top : a.y, a.x, (ub || b.y < bottom) ? bottom : b.y);
    if (ua) return put(a.x, top, a.x, bottom);
    return 0;
  }
  if (std::fabs(a.y - b.y) < t) {  // horizontal
    if (a.y < bottom || a.y > top) return 0;
    // The same scheme as for vertical lines, with a now the left end.
    if (a.x > b.x) std::swap(a, b), std::swap(ua, ub);
    if (a.x < left) {
      if (ub) return put(left, a.y, right, a.y);
      if (b.x < left) return 0;
      return put(left, a.y, std::min(b.x, right), a.y);
    }
    if (a.x <= right) return put(ua ? left : a.x, a.y, (ub || b.x > right) ? right : b.x, a.y);
    if (ua) return put(left, a.y, right, a.y);
    return 0;
  }
  if (fa == 0 && fb == 0) {
    if ((a.x < left && b.x < left) || (a.x > right && b.x > right) || (a.y > top && b.y > top) ||
        (a.y < bottom && b.y < bottom))
      return 0;
  }
  // Both differences have passed the tolerance tests above, so the slope is finite and not zero,
  // and the division by k below holds.
  double k = (b.y - a.y) / (b.x - a.x);
  // An unbounded end is replaced by the window side it runs towards, which only widens the range
  // that crossings are checked against; the slope still comes from the given points.
  double ax = ua ? (a.x < b.x ? left : right) : a.x, ay = ua ? (a.y < b.y ? bottom : top) : a.y;
  double bx = ub ? (b.x < a.x ? left : right) : b.x, by = ub ? (b.y < a.y ? bottom : top) : b.y;
  double xlo = std::min(ax, bx), xhi = std::max(ax, bx), ylo = std::min(ay, by), yhi = std::max(ay, by);
  QorvPoint cand[6];
  int n = 0;
  auto inside = [&](const QorvPoint& p) { return p.x > left && p.x < right && p.y > bottom && p.y < top; };
  if (!ua && inside(a)) cand[n++] = P(a.x, a.y);
  if (!ub && inside(b)) cand[n++] = P(b.x, b.y);
  for (double yy : {top, bottom}) {
    double x = b.x + (yy - b.y) / k;
    if (x > left && x < right && x >= xlo && x < xhi) cand[n++] = P(x, yy);
  }
  for (double xx : {left, right}) {
    double y = b.y + (xx - b.x) * k;
    if (y > bottom && y < top && y >= ylo && y < yhi) cand[n++] = P(xx, y);
  }
  // Inside ends come first, then crossings with top, bottom, left and right, so outA need not
  // belong to a. In a window of 0 to 10, a (-2,3) and b (4,6) give outA (4,6) and outB (0,4).
  if (n < 2) return 0;
  return put(cand[0].x, cand[0].y, cand[1].x, cand[1].y);
}

// Casts four axis-parallel rays and counts the distinct crossings of each. A ray that meets
// nothing settles the point as outside; otherwise at least two rays must have an odd count, so a
// ray misled by a corner does not decide alone.
int IsPointInPolygon(const QorvElement* poly, int n, QorvPoint p) {
  if (n < 1 || !poly) return 0;
  const QorvPoint ends[4] = {P(p.x + kRay, p.y), P(p.x - kRay, p.y), P(p.x, p.y + kRay), P(p.x, p.y - kRay)};
  const double merge = KernelMergeEps();
  int even = 0;
  std::vector<QorvPoint> seen;
  for (const QorvPoint& end : ends) {
    seen.clear();
    for (int i = 0; i < n; ++i) {
      QorvPoint s = EdgeStart(poly[i]), e = EdgeEnd(poly[i]), x{};
      if (!CrossLines(p, end, s, e, x)) continue;
      if (!IsPointOnSegment(x, s, e) || !IsPointOnSegment(x, p, end)) continue;
      bool known = false;
      // A ray through a corner meets both edges there; merging the two hits keeps the count at
      // one.
      for (const QorvPoint& q : seen) known = known || PointDistance(q, x) <= merge;
      if (!known) seen.push_back(x);
    }
    if (seen.empty()) return 0;
    even += seen.size() % 2 == 0;
  }
  return even < 3 ? 1 : 0;
}

int ClipSegmentToPolygon(const QorvElement* poly, QorvPoint* a, QorvPoint* b, int n) {
  if (!poly || n < 1) return 1;
  if (n == 1) {
    QorvPoint c = EdgeStart(poly[0]), o1{}, o2{};
    double r = F64(poly[0], QE_RADIUS);
    if (CrossSegmentCircle(o1, o2, *a, *b, c, r) > 0) {
      if (PointDistance(*b, c) < r) b->x = o1.x, b->y = o1.y;
      else a->x = o1.x, a->y = o1.y;
    }
    return 1;
  }
  QorvPoint x{};
  if (IsPointInPolygon(poly, n, *b)) {
    if (IsPointInPolygon(poly, n, *a)) return 0;
    // The crossing nearest the outer end is kept. For a square from 0 to 10, a (-5,5) and b (5,5)
    // move b to (0,5).
    if (NearestCrossing(poly, n, *a, *b, *a, PointDistance(*a, *b), &x)) b->x = x.x, b->y = x.y;
  } else if (IsPointInPolygon(poly, n, *a)) {
    if (NearestCrossing(poly, n, *a, *b, *b, PointDistance(*a, *b), &x)) a->x = x.x, a->y = x.y;
  }
  return 1;
}

int IsAngleInArc(const QorvElement& arc, double angle) { return ArcCoversAngle(arc, angle); }

int TransformElement(double angle, double scale, double moveX, double moveY, double originX, double originY,
                     QorvElement& e) {
  uint16_t kind = qorv_rec::Kind(e);
  // Kinds outside this range stay unchanged and still return 1.
  if (kind >= QORV_LINE && kind <= QORV_TEXT) PlaceFigureMember(angle, scale, moveX, moveY, originX, originY, e);
  return 1;
}

}  // namespace qorv
