/*
 * Turns the edges of paint regions into end points and short straight segments. The end points of
 * lines, arcs and elliptic arcs show how two edges join. Arcs and ellipses are cut by angle in
 * radians, with a step or halving depth chosen from their size on the device, and the segments are
 * appended to the caller's list. The view scale and the library's paintHigh setting are read on
 * each call, and nothing is kept between calls.
 */
#include "render/regionpath.h"

#include <cmath>

#include "geom/kernel.h"
#include "model/library.h"
#include "render/render.h"

namespace qorv::render {
namespace {

using qorv_rec::F64;
using qorv_rec::Kind;

constexpr double kTwoPi = 6.28318530717958647692;

double Dist(const BoundaryPoint& a, const BoundaryPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

QorvPoint Q(double x, double y) { return QorvPoint{x, y, {0, 0}}; }

BoundaryPoint EllipseAt(const QorvElement& e, double dir) {
  QorvPoint out{};
  EllipsePointToward(Q(F64(e, QE_X1), F64(e, QE_Y1)), Q(F64(e, QE_X2), F64(e, QE_Y2)), F64(e, QE_ELL_RATIO), dir, out);
  return {out.x, out.y, F64(e, QE_Z1)};
}

// Steps of an angle range: from start up, or from end down, at most 1,099 steps and a
// last one to the far end.
template <class Emit>
void Step(double start, double end, double step, int reverse, Emit emit) {
  int n = 0;
  // A step of zero, as from a tiny arc without length, or NaN gives one segment for the whole
  // range.
  if (!(step > 0)) {
    reverse ? emit(end, start) : emit(start, end);
    return;
  }
  if (!reverse) {
    double a = start;
    // From 0 to 1 by 0.3 this emits 0-0.3, 0.3-0.6 and 0.6-0.9, and the line after the loop adds
    // 0.9-1.
    for (; a + step <= end && n < kMaxSegments - 1; a += step, ++n) emit(a, a + step);
    if (a < end) emit(a, end);
  } else {
    double a = end;
    for (; a - step >= start && n < kMaxSegments - 1; a -= step, ++n) emit(a, a - step);
    if (a > start) emit(a, start);
  }
}

void Normalise(double start, double* end) {
  // An infinite start could never be reached by adding turns. For finite angles, start 5 and end 1
  // give an end of about 7.28.
  if (!std::isfinite(start) || !std::isfinite(*end)) return;
  while (*end < start) *end += kTwoPi;
}

}  // namespace

bool BoundaryEnds(const QorvElement& e, BoundaryPoint* s, BoundaryPoint* t) {
  switch (Kind(e)) {
    case QORV_LINE:
      *s = {F64(e, QE_X1), F64(e, QE_Y1), F64(e, QE_Z1)};
      *t = {F64(e, QE_X2), F64(e, QE_Y2), F64(e, QE_Z2)};
      return true;
    case QORV_ARC: {
      const double cx = F64(e, QE_X1), cy = F64(e, QE_Y1), r = F64(e, QE_RADIUS);
      const double a = F64(e, QE_START), b = F64(e, QE_END), z = F64(e, QE_Z1);
      *s = {cx + r * std::cos(a), cy + r * std::sin(a), z};
      *t = {cx + r * std::cos(b), cy + r * std::sin(b), z};
      return true;
    }
    case QORV_ELLARC:
      *s = EllipseAt(e, F64(e, QE_ELL_START));
      *t = EllipseAt(e, F64(e, QE_ELL_END));
      return true;
    default: return false;
  }
}

int MatchBoundaryEnds(const QorvElement& A, const QorvElement& B, int cont, BoundaryPoint* pt) {
  BoundaryPoint a, a2, b, b2;
  if (!BoundaryEnds(A, &a, &a2) || !BoundaryEnds(B, &b, &b2)) return 0;
  // With cont, *pt moves on to the end of B farther from it: at (0, 0) with B from there to (5,
  // 0), q is 0 and r is 5, so *pt becomes (5, 0) and the result is 0.
  if (cont) {
    const double q = Dist(b, *pt), r = Dist(b2, *pt);
    if (r > q) {
      *pt = b2;
      return 0;
    }
    *pt = b;
    return 1;
  }
  const double Q = Dist(b, a), R = Dist(b2, a), U = Dist(b, a2), S = Dist(b2, a2);
  constexpr double kNear = 0.0001;
  if (Q < kNear) return *pt = b, 1;
  if (R < kNear) return *pt = b2, 0;
  if (U < kNear) return *pt = b, 1;
  if (S < kNear) return *pt = b2, 0;
  // No ends touch, so the nearest pair decides; on a tie the pair tested first wins.
  double m = Q;
  bool start = true;
  if (R < m) m = R, start = false;
  if (U < m) m = U, start = true;
  if (S < m || !start) return *pt = b2, 0;
  return *pt = b, 1;
}

int ArcToSegments(double cx, double cy, double r, double start, double end, int reverse, QorvRenderState& rs,
                  std::vector<BoundarySegment>& out) {
  const double g = rs.p->scale * r;
  double m = 0.08;
  // Above a device radius of 300 the step shrinks: 1000 gives 0.08 / 3, about 0.027, which the
  // floor raises to 0.03 unless paintHigh is set. The limit of 300 keeps the divisor at 1 or more.
  if (g > 300) m = 0.08 / (int)(g / 290);
  const double o = Lib().paintHigh ? 0.01 : 0.03;
  // end has to reach start before the step is worked out, or a tiny arc across angle 0 would get a
  // negative step.
  Normalise(start, &end);
  const double step = g < 2 ? (end - start) / 5 : std::fmax(m, o);
  const size_t before = out.size();
  Step(start, end, step, reverse, [&](double a, double b) {
    out.push_back({{cx + r * std::cos(a), cy + r * std::sin(a), 0}, {cx + r * std::cos(b), cy + r * std::sin(b), 0}});
  });
  return (int)(out.size() - before);
}

namespace {
// One piece of an ellipse between two directions, halved depth more times.
void Halve(const QorvElement& e, const BoundaryPoint& p0, const BoundaryPoint& p1, double d0, double d1, int level,
           int depth, std::vector<BoundarySegment>& out) {
  const double cx = F64(e, QE_X1), cy = F64(e, QE_Y1);
  const double mx = (p0.x + p1.x) / 2, my = (p0.y + p1.y) / 2;
  // Where the chord's middle falls on the centre, as for half a turn, it gives no direction and
  // the mean angle is used.
  double dir = std::hypot(mx - cx, my - cy) < 0.001 ? (d0 + d1) / 2 : std::atan2(my - cy, mx - cx);
  QorvPoint hit{};
  if (!EllipsePointToward(Q(cx, cy), Q(F64(e, QE_X2), F64(e, QE_Y2)), F64(e, QE_ELL_RATIO), dir, hit)) return;
  const BoundaryPoint mid{hit.x, hit.y, p0.z};
  // Keep the split direction between the piece's own directions.
  double dm = dir;
  while (dm < d0) dm += kTwoPi;
  while (dm > d0 + kTwoPi) dm -= kTwoPi;
  if (dm > d1) dm = (d0 + d1) / 2;
  // Each call at the last level adds two segments, so depth 4 gives up to 32 for a half and 64 for
  // the arc, and depth 8 up to 1024.
  if (level >= depth) {
    out.push_back({p0, mid});
    out.push_back({mid, p1});
    return;
  }
  Halve(e, p0, mid, d0, dm, level + 1, depth, out);
  Halve(e, mid, p1, dm, d1, level + 1, depth, out);
}
}  // namespace

int EllipseArcToSegments(const QorvElement& e, double start, double end, int reverse, QorvRenderState& rs,
                         std::vector<BoundarySegment>& out) {
  const double axis = std::hypot(F64(e, QE_X2) - F64(e, QE_X1), F64(e, QE_Y2) - F64(e, QE_Y1));
  const double r = rs.p->scale * axis;
  const int depth = r > 50000 ? 8 : r > 10000 ? 7 : r > 2000 ? 6 : r > 300 ? 5 : 4;
  Normalise(start, &end);
  const size_t before = out.size();
  if (Lib().paintHigh) {
    double span = end - start;
    if (span > kTwoPi) span = std::fmod(span, kTwoPi);
    // A full ellipse starts and ends at the same point, so the range is split in the middle first
    // to give Halve pieces with distinct ends.
    const double mid = start + span / 2, last = start + span;
    std::vector<BoundarySegment> pieces;
    const BoundaryPoint p0 = EllipseAt(e, start), pm = EllipseAt(e, mid), p1 = EllipseAt(e, last);
    Halve(e, p0, pm, start, mid, 0, depth, pieces);
    Halve(e, pm, p1, mid, last, 0, depth, pieces);
    // The pieces are built forwards, so reverse needs both their order and their ends swapped.
    if (reverse)
      for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) out.push_back({it->b, it->a});
    else
      out.insert(out.end(), pieces.begin(), pieces.end());
    return (int)(out.size() - before);
  }
  double m = 3.14159265358979323846 / 18;
  if (r > 300) m /= (int)(r / 290);
  const double o = Lib().paintHigh ? 0.01 : 0.05;
  const double step = r < 2 ? (end - start) / 5 : std::fmax(m, o);
  Step(start, end, step, reverse, [&](double a, double b) { out.push_back({EllipseAt(e, a), EllipseAt(e, b)}); });
  return (int)(out.size() - before);
}

}  // namespace qorv::render
