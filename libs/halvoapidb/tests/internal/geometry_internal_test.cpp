// The geometry kernel: tolerances, primitives, crossings and the polynomial solvers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geom/kernel.h"

using namespace qorv;

namespace {
// Checks the kernel functions against results that can be worked out by hand. P builds the points,
// and Sorted puts solver roots in order where the test does not fix their sequence. Results go
// through output arguments while the return value or a separate count says how many are valid, so
// the tests check the count before they read the values. Simple axis-aligned cases are often
// compared exactly; results that pass through trigonometry or root finding get a tolerance.
QorvPoint P(double x, double y) {
  QorvPoint p{};
  p.x = x;
  p.y = y;
  return p;
}
const double kPi = 3.14159265358979323846;

std::vector<double> Sorted(const double* r, int n) {
  std::vector<double> v(r, r + n);
  std::sort(v.begin(), v.end());
  return v;
}
}  // namespace

TEST(Kernel, ToleranceAndBasics) {
  EXPECT_EQ(KernelEps(), 1e-8);
  EXPECT_EQ(KernelMergeEps(), 0.0001);
  EXPECT_EQ(SafeAtan2(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(SafeAtan2(1, 0), kPi / 2);
  // The standard atan2 would return NaN here; this one falls back to 0.
  EXPECT_EQ(SafeAtan2(NAN, 1), 0.0);
  EXPECT_DOUBLE_EQ(PointDirection(P(1, 1), P(1, 3)), kPi / 2);
  // The true root would be 1e-8, but an input this small counts as zero.
  EXPECT_EQ(SafeSqrt(1e-16), 0.0);
  EXPECT_EQ(SafeSqrt(4), 2.0);
  EXPECT_DOUBLE_EQ(PointDistance(P(0, 0), P(3, 4)), 5.0);
  double x = 1, y = 0;
  // Turn, scale, then move: (1, 0) becomes (0, 1), then (0, 2), then (10, 22).
  RotateScaleMove(x, y, 10, 20, kPi / 2, 2);
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, 22, 1e-12);
  QorvPoint r = P(1, 0);
  RotatePoint(r, kPi);
  EXPECT_NEAR(r.x, -1, 1e-12);
  EXPECT_EQ(IsPointOnSegment(P(1, 1), P(0, 0), P(2, 2)), 1);
  // The point lies about 0.0007 off the line, which is already too far.
  EXPECT_EQ(IsPointOnSegment(P(1, 1.001), P(0, 0), P(2, 2)), 0);
  EXPECT_EQ(HexPairToByte('f', 'F'), 255);
  EXPECT_EQ(HexPairToByte('0', 'a'), 10);
  // The first digit is the high one: 10 * 16 + 0 = 160.
  EXPECT_EQ(HexPairToByte('A', '0'), 0xA0);
}

TEST(Kernel, ArcRanges) {
  EXPECT_EQ(IsInArc(P(0, 1), P(0, 0), 0, 0, kPi), 1);
  EXPECT_EQ(IsInArc(P(0, -1), P(0, 0), 0, 0, kPi), 0);
  EXPECT_EQ(IsInArc(P(1, 0), P(0, 0), 0, 3 * kPi / 2, kPi / 2), 1);  // across zero
  QorvElement arc{};
  std::memcpy(arc.b, "\x04\x00", 2);
  qorv_rec::SetF64(arc, QE_START, 3 * kPi / 2);
  qorv_rec::SetF64(arc, QE_END, kPi / 2);
  EXPECT_EQ(ArcCoversAngle(arc, 0.0), 1);
  EXPECT_EQ(ArcCoversAngle(arc, kPi), 0);
  // The angles stay the same and only the direction changes, so the covered half swaps: pi is now
  // in and 0 is out.
  qorv_rec::SetI16(arc, QE_DIR, 1);  // drawn from the end angle to the start angle
  EXPECT_EQ(ArcCoversAngle(arc, kPi), 1);
  EXPECT_EQ(ArcCoversAngle(arc, 0.0), 0);
  QorvPoint out;
  // The half axis is 2 and the ratio 0.5, so straight up the ellipse ends at 1.
  ASSERT_EQ(EllipsePointToward(P(0, 0), P(2, 0), 0.5, kPi / 2, out), 1);
  EXPECT_NEAR(out.x, 0, 1e-12);
  EXPECT_NEAR(out.y, 1, 1e-12);
  // An axis of zero length defines no ellipse, and the call reports failure.
  EXPECT_EQ(EllipsePointToward(P(0, 0), P(0, 0), 0.5, 0, out), 0);
}

TEST(Kernel, Lines) {
  QorvPoint out;
  EXPECT_EQ(CrossLines(P(0, 0), P(1, 1), P(0, 1), P(1, 2), out), 0);  // parallel
  ASSERT_EQ(CrossLines(P(2, -5), P(2, 5), P(-1, 3), P(4, 3), out), 1);  // vertical and horizontal
  EXPECT_EQ(out.x, 2);
  EXPECT_EQ(out.y, 3);
  EXPECT_EQ(CrossLines(P(2, -5), P(2, 5), P(3, 0), P(3, 1), out), 0);
  ASSERT_EQ(CrossLines(P(0, 0), P(1, 1), P(0, 2), P(2, 0), out), 1);
  EXPECT_NEAR(out.x, 1, 1e-12);
  EXPECT_NEAR(out.y, 1, 1e-12);
  // The points only define the lines and do not limit them: y = 2x meets x = 5 at y = 10, beyond
  // both given pairs.
  ASSERT_EQ(CrossLines(P(0, 0), P(1, 2), P(5, 0), P(5, 9), out), 1);
  EXPECT_NEAR(out.y, 10, 1e-12);
  ASSERT_EQ(CrossLines(P(0, 1), P(4, 1), P(0, 0), P(2, 2), out), 1);
  EXPECT_NEAR(out.x, 1, 1e-12);
}

TEST(Kernel, SegmentsAndCircles) {
  QorvPoint a, b;
  EXPECT_EQ(CrossSegmentCircle(a, b, P(-1, 1), P(1, 1), P(0, 0), 1), 1);  // tangent, once
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 1);
  // The line y = 1 touches the circle at x = 0, but the segment only covers x from 2 to 3, so the
  // touch does not count.
  EXPECT_EQ(CrossSegmentCircle(a, b, P(2, 1), P(3, 1), P(0, 0), 1), 0);
  EXPECT_EQ(CrossSegmentCircle(a, b, P(0, -3), P(0, 3), P(0, 0), 2), 2);
  // The order is fixed here: the upper point comes first.
  EXPECT_EQ(a.y, 2);
  EXPECT_EQ(b.y, -2);
  // A segment ending inside the circle crosses it once.
  ASSERT_EQ(CrossSegmentCircle(a, b, P(0, 0), P(3, 1.5), P(0, 0), 1), 1);
  EXPECT_NEAR(a.x * a.x + a.y * a.y, 1, 1e-12);
  EXPECT_GT(a.x, 0);
  ASSERT_EQ(CrossSegmentCircle(a, b, P(-3, -3), P(3, 3), P(0, 0), std::sqrt(2.0)), 2);
  EXPECT_NEAR(a.x, 1, 1e-12);
  EXPECT_NEAR(b.x, -1, 1e-12);

  EXPECT_EQ(CrossCircles(a, b, P(0, 0), 1, P(2, 0), 1), 2);  // touching: the point twice
  EXPECT_NEAR(a.x, 1, 1e-12);
  // Looser than for x: y comes from a root near zero, where a rounding error of 1e-16 grows to
  // 1e-8.
  EXPECT_NEAR(a.y, 0, 1e-7);
  EXPECT_NEAR(b.x, 1, 1e-12);
  EXPECT_EQ(CrossCircles(a, b, P(0, 0), 1, P(3, 0), 1), 0);
  // Identical circles share every point, and the answer is 0 rather than an arbitrary pair.
  EXPECT_EQ(CrossCircles(a, b, P(0, 0), 1, P(0, 0), 1), 0);
  ASSERT_EQ(CrossCircles(a, b, P(0, 0), 5, P(8, 0), 5), 2);
  // The chord lies halfway at x = 4, and its half length is sqrt(25 - 16) = 3. Which point comes
  // first is left open.
  EXPECT_NEAR(a.x, 4, 1e-12);
  EXPECT_NEAR(std::fabs(a.y), 3, 1e-12);
  EXPECT_NEAR(a.y, -b.y, 1e-12);
}

TEST(Kernel, Ellipses) {
  QorvPoint a, b;
  ASSERT_EQ(CrossSegmentEllipse(a, b, P(-5, 0), P(5, 0), P(0, 0), P(2, 0), 0.5), 2);
  EXPECT_NEAR(std::fabs(a.x), 2, 1e-9);
  EXPECT_NEAR(std::fabs(b.x), 2, 1e-9);
  // The segment starts at the centre, so it leaves the ellipse only once, at the top.
  ASSERT_EQ(CrossSegmentEllipse(a, b, P(0, 0), P(0, 5), P(0, 0), P(2, 0), 0.5), 1);
  EXPECT_NEAR(a.y, 1, 1e-9);
  EXPECT_EQ(CrossSegmentEllipse(a, b, P(-5, 3), P(5, 3), P(0, 0), P(2, 0), 0.5), 0);
  EXPECT_EQ(CrossSegmentEllipse(a, b, P(-5, 0), P(5, 0), P(0, 0), P(0, 0), 0.5), 0);

  QorvPoint q[4];
  EXPECT_EQ(CrossEllipses(q, P(0, 0), P(2, 0), 0.5, P(0, 0), P(2, 0), 0.5), 0);  // identical
  // The axis is turned upright with length 1, and ratio 2 makes the other one 2: the same curve
  // described differently, which must be recognised as identical.
  EXPECT_EQ(CrossEllipses(q, P(0, 0), P(2, 0), 0.5, P(0, 0), P(0, 1), 2.0), 0);  // the same, crossed
  // An ellipse 2 x 1 and one 1 x 2 about one centre cross in four points.
  int n = CrossEllipses(q, P(0, 0), P(2, 0), 0.5, P(0, 0), P(0, 2), 0.5);
  ASSERT_EQ(n, 4);
  // By symmetry |x| = |y|, so x * x / 4 + x * x = 1 gives x = 2 / sqrt(5), about 0.894.
  double s = 2 / std::sqrt(5.0);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(std::fabs(q[i].x), s, 1e-7);
    EXPECT_NEAR(std::fabs(q[i].y), s, 1e-7);
  }
  // A circle of radius 1.5 and the ellipse 2 x 1 about one centre cross in four points.
  n = CrossCircleEllipse(q, P(0, 0), 1.5, P(0, 0), P(2, 0), 0.5);
  ASSERT_EQ(n, 4);
  for (int i = 0; i < n; ++i) {
    // Each point is put into both curve equations, so neither the order nor the exact coordinates
    // have to be known.
    EXPECT_NEAR(q[i].x * q[i].x + q[i].y * q[i].y, 2.25, 1e-7);
    EXPECT_NEAR(q[i].x * q[i].x / 4 + q[i].y * q[i].y, 1, 1e-7);
  }
  // Ellipses that meet at the far end of the first one's axis: the half-angle form misses it.
  n = CrossEllipses(q, P(0, 0), P(2, 0), 0.5, P(-3, 0), P(-2, 0), 1.0);
  ASSERT_GE(n, 1);
  EXPECT_NEAR(q[n - 1].x, -2, 1e-7);
  EXPECT_NEAR(q[n - 1].y, 0, 1e-7);
  EXPECT_EQ(CrossCircleEllipse(q, P(0, 0), 0, P(0, 0), P(2, 0), 0.5), 0);
  // Two unit circles apart by 1 cross at x = 0.5.
  n = CrossEllipses(q, P(0, 0), P(1, 0), 1, P(1, 0), P(2, 0), 1);
  ASSERT_EQ(n, 2);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(q[i].x, 0.5, 1e-7);
}

TEST(Kernel, SolversOnKnownRoots) {
  double r[4];
  // Starts at an impossible count, so a first call that leaves n unset is noticed.
  int n = -1;
  // With a leading 0 the equation is linear: 2x - 4 = 0 gives 2.
  SolveQuadratic(0, 2, -4, r, &n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(r[0], 2);
  SolveQuadratic(0, 0, 1, r, &n);
  EXPECT_EQ(n, 0);
  SolveQuadratic(1, -3, 2, r, &n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(r[0], 2);  // the + root first
  EXPECT_EQ(r[1], 1);
  SolveQuadratic(1, 2, 1, r, &n);
  // A double root is reported once, not twice.
  ASSERT_EQ(n, 1);
  EXPECT_EQ(r[0], -1);
  SolveQuadratic(1, 0, 1, r, &n);
  EXPECT_EQ(n, 0);

  SolveCubic(1, -6, 11, -6, r, &n);
  ASSERT_EQ(n, 3);
  // The checks fix the solver's own order, 1, 3, 2, which is not ascending.
  EXPECT_NEAR(r[0], 1, 1e-12);
  EXPECT_NEAR(r[1], 3, 1e-12);
  EXPECT_NEAR(r[2], 2, 1e-12);
  SolveCubic(1, 0, 0, -8, r, &n);  // one real root
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(r[0], 2, 1e-12);
  SolveCubic(1, 0, 0, 8, r, &n);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(r[0], -2, 1e-12);
  SolveCubic(2, -6, 6, -2, r, &n);  // (x - 1)^3 times 2
  // Rounding can split a triple root, so only the first root is checked, and less tightly than the
  // others.
  ASSERT_GE(n, 1);
  EXPECT_NEAR(r[0], 1, 1e-9);
  // The leading 0 leaves x^2 - 3x + 2, with the roots 1 and 2.
  SolveCubic(0, 1, -3, 2, r, &n);
  ASSERT_EQ(n, 2);

  // (x-1)(x-2)(x-3)(x-4)
  ASSERT_EQ(SolveQuartic(1, -10, 35, -50, 24, r, &n), 1);
  ASSERT_EQ(n, 4);
  std::vector<double> v = Sorted(r, n);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], i + 1, 1e-9);
  // x^4 - 5x^2 + 4: solved as a quadratic in x^2
  ASSERT_EQ(SolveQuartic(1, 0, -5, 0, 4, r, &n), 1);
  ASSERT_EQ(n, 4);
  v = Sorted(r, n);
  // The quadratic gives x^2 = 1 and x^2 = 4, and each yields a pair of opposite roots.
  EXPECT_NEAR(v[0], -2, 1e-12);
  EXPECT_NEAR(v[1], -1, 1e-12);
  EXPECT_NEAR(v[2], 1, 1e-12);
  EXPECT_NEAR(v[3], 2, 1e-12);
  SolveQuartic(1, 0, 0, 0, 0, r, &n);  // x^4: the root 0 once
  ASSERT_EQ(n, 1);
  EXPECT_EQ(r[0], 0);
  SolveQuartic(1, 0, 3, 0, 2, r, &n);  // (x^2+1)(x^2+2): no real root
  EXPECT_EQ(n, 0);
  // (x^2 + 1)(x - 1)(x - 3): two real roots through the resolvent
  ASSERT_EQ(SolveQuartic(1, -4, 4, -4, 3, r, &n), 1);
  v = Sorted(r, n);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(v[0], 1, 1e-9);
  EXPECT_NEAR(v[1], 3, 1e-9);
  // Falls back to the cubic with the roots 1, 2 and 3.
  SolveQuartic(0, 1, -6, 11, -6, r, &n);
  EXPECT_EQ(n, 3);
}

TEST(Kernel, FigureMembersArePlaced) {
  QorvElement line{};
  qorv_rec::SetKind(line, QORV_LINE);
  qorv_rec::SetF64(line, QE_X1, 1);
  qorv_rec::SetF64(line, QE_Y1, 0);
  qorv_rec::SetF64(line, QE_X2, 2);
  qorv_rec::SetF64(line, QE_Y2, 0);
  // The base point (1, 0) is taken off first, then the member is scaled, turned and moved to (10,
  // 10). The first end is the base point itself and lands on (10, 10); the second goes from (1, 0)
  // to (0, 2) and ends at (10, 12).
  PlaceFigureMember(kPi / 2, 2, 10, 10, 1, 0, line);
  EXPECT_NEAR(qorv_rec::F64(line, QE_X1), 10, 1e-12);
  EXPECT_NEAR(qorv_rec::F64(line, QE_Y1), 10, 1e-12);
  EXPECT_NEAR(qorv_rec::F64(line, QE_X2), 10, 1e-12);
  EXPECT_NEAR(qorv_rec::F64(line, QE_Y2), 12, 1e-12);
  QorvElement arc{};
  qorv_rec::SetKind(arc, QORV_ARC);
  qorv_rec::SetF64(arc, QE_RADIUS, 3);
  qorv_rec::SetF64(arc, QE_START, 0.5);
  PlaceFigureMember(0.25, 2, 0, 0, 0, 0, arc);
  // An arc's radius takes the scale, 3 * 2 = 6, and its start angle takes the turn, 0.5 + 0.25.
  // These values are exact in binary, so no tolerance is needed.
  EXPECT_EQ(qorv_rec::F64(arc, QE_RADIUS), 6);
  EXPECT_EQ(qorv_rec::F64(arc, QE_START), 0.75);
}
