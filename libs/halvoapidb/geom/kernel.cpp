/*
 * Plane geometry for drawing elements: distances and directions, crossings of lines, circles and
 * ellipses, polynomial roots, and the placing of figure members. The crossing functions return how
 * many points they found, and a caller may read only that many outputs. Ellipse crossings are
 * turned into a quartic, whose solver falls back on the cubic and quadratic ones when leading
 * coefficients vanish. Length tolerances live in the shared Lib() state and can be changed through
 * the exports at the end, while the solvers use fixed limits.
 */
#include "geom/kernel.h"

#include <cmath>

#include "model/library.h"
#include "model/boundary.h"

namespace qorv {

using namespace qorv_rec;

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kZero = 1e-9;       // solvers' zero tests, ellipse coincidence and on-curve tests
// Below this, negative values included, SafeSqrt gives 0, so a radicand pushed just under zero by
// rounding does not become NaN.
constexpr double kSqrtFloor = 1e-15;
constexpr double kArcSlack = 0.00001;

QorvPoint Pt(double x, double y) {
  QorvPoint p{};
  p.x = x;
  p.y = y;
  return p;
}
void Put(QorvPoint& out, double x, double y) {
  out.x = x;
  out.y = y;
}
}  // namespace

// Read afresh on each call, so a QorvSetEps takes effect at the next test.
double KernelEps() { return Lib().eps; }
double KernelMergeEps() { return Lib().mergeEps; }

double PointDistance(const QorvPoint& a, const QorvPoint& b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Coincident points get direction 0, and so does a NaN result, which keeps the wrapping loops of
// InRange supplied with finite directions.
double SafeAtan2(double y, double x) {
  if (y == 0.0 && x == 0.0) return 0.0;
  double a = std::atan2(y, x);
  return std::isfinite(a) ? a : 0.0;
}

double PointDirection(const QorvPoint& from, const QorvPoint& to) {
  return SafeAtan2(to.y - from.y, to.x - from.x);
}

double SafeSqrt(double v) { return v < kSqrtFloor ? 0.0 : std::sqrt(v); }

void RotatePoint(QorvPoint& p, double a) {
  double c = std::cos(a), s = std::sin(a);
  // Both results are computed before either is stored, since y needs the old x.
  double x = p.x * c - p.y * s, y = p.x * s + p.y * c;
  p.x = x;
  p.y = y;
}

// Turns about the origin, then scales, then moves, so the move itself is not scaled: (1,0) turned
// by a quarter, scaled by 2 and moved by (5,5) becomes (5,7).
void RotateScaleMove(double& x, double& y, double moveX, double moveY, double a, double scale) {
  double c = std::cos(a), s = std::sin(a);
  double nx = scale * (x * c - y * s) + moveX;
  double ny = scale * (x * s + y * c) + moveY;
  x = nx;
  y = ny;
}

// Compares the detour over p with the direct length. The sideways tolerance is therefore wider
// than eps: a point 0.01 beside the middle of a segment 100 long adds only about 0.000002.
int IsPointOnSegment(const QorvPoint& p, const QorvPoint& a, const QorvPoint& b) {
  return std::fabs(PointDistance(p, a) + PointDistance(p, b) - PointDistance(a, b)) <= KernelEps() ? 1 : 0;
}

namespace {
// Measures both the sweep and the direction counterclockwise from start. In degrees, start 350,
// end 10 and direction 5 give a sweep of 20 and an offset of 15, which is inside. Equal start and
// end make a sweep of zero, not a full turn.
int InRange(double dir, double start, double end) {
  double s = end - start;
  while (s < 0) s += 2 * kPi;
  double r = dir - start;
  while (r < 0) r += 2 * kPi;
  return r <= s + kArcSlack ? 1 : 0;
}
}  // namespace

// The radius is ignored: only the direction is tested, so p must already lie on the circle.
int IsInArc(const QorvPoint& p, const QorvPoint& centre, double, double start, double end) {
  return InRange(PointDirection(centre, p), start, end);
}

int IsInEllipseArc(const QorvPoint& p1, const QorvPoint& p2, const QorvPoint& p3, double, double start,
                   double end) {
  return InRange(PointDirection(p2, p1) - PointDirection(p3, p2), start, end);
}

int EllipsePointToward(const QorvPoint& c, const QorvPoint& e, double k, double phi, QorvPoint& out) {
  double a = PointDistance(c, e);
  if (a < KernelEps()) return 0;
  double alpha = std::atan2(e.y - c.y, e.x - c.x);
  double psi = phi - alpha;
  double b = a * k;
  // Turns the direction phi into the ellipse's parameter, as the two differ unless k is 1. With a
  // 10, k 0.5 and a direction of 45 degrees from the axis, theta is about 63.4 degrees and the
  // point about (4.47, 4.47), which does lie at 45 degrees.
  double theta = std::atan2(std::sin(psi) * a / b, std::cos(psi));
  QorvPoint q = Pt(a * std::cos(theta), b * std::sin(theta));
  RotatePoint(q, alpha);
  Put(out, c.x + q.x, c.y + q.y);
  return 1;
}

// Treats both pairs as unbounded lines; callers test the segments themselves. Parallel lines,
// coincident ones included, return 0 and leave out untouched. Vertical and horizontal lines are
// handled apart because the slope form divides by the x difference and, for a horizontal second
// line, by k1.
int CrossLines(const QorvPoint& p1, const QorvPoint& p2, const QorvPoint& p3, const QorvPoint& p4, QorvPoint& out) {
  const double t = KernelEps();
  bool v1 = std::fabs(p2.x - p1.x) <= t, h1 = std::fabs(p2.y - p1.y) <= t;
  bool v2 = std::fabs(p4.x - p3.x) <= t, h2 = std::fabs(p4.y - p3.y) <= t;
  auto yAt2 = [&](double x) { return p3.y + (p4.y - p3.y) * (x - p3.x) / (p4.x - p3.x); };
  auto xAt2 = [&](double y) { return p3.x + (p4.x - p3.x) * (y - p3.y) / (p4.y - p3.y); };
  if (v1) {
    if (v2) return 0;
    if (h2) Put(out, p1.x, p3.y);
    else Put(out, p1.x, yAt2(p1.x));
    return 1;
  }
  if (h1) {
    if (v2) Put(out, p3.x, p1.y);
    else if (h2) return 0;
    else Put(out, xAt2(p1.y), p1.y);
    return 1;
  }
  double k1 = (p2.y - p1.y) / (p2.x - p1.x), c1 = p1.y - k1 * p1.x;
  if (v2) {
    Put(out, p3.x, c1 + k1 * p3.x);
    return 1;
  }
  if (h2) {
    Put(out, (p3.y - c1) / k1, p3.y);
    return 1;
  }
  double k2 = (p4.y - p3.y) / (p4.x - p3.x), c2 = p3.y - k2 * p3.x;
  // Slopes are compared with the length tolerance, so lines that are nearly parallel count as
  // parallel.
  if (std::fabs(k1 - k2) <= t) return 0;
  double x = (c2 - c1) / (k1 - k2);
  Put(out, x, c1 + k1 * x);
  return 1;
}

namespace {
// Step 4 of the segment crossings: keeps the candidates that lie in range.
int KeepInRange(QorvPoint& o1, QorvPoint& o2, bool in1, bool in2) {
  if (in1 && in2) return 2;
  if (in1) return 1;
  // The surviving point moves to o1, because callers read the first outputs up to the returned
  // count.
  if (in2) {
    o1 = o2;
    return 1;
  }
  return 0;
}
}  // namespace

int CrossSegmentCircle(QorvPoint& o1, QorvPoint& o2, const QorvPoint& a, const QorvPoint& b, const QorvPoint& c,
                       double r) {
  const double t = KernelEps();
  double minX = std::fmin(a.x, b.x), maxX = std::fmax(a.x, b.x);
  double minY = std::fmin(a.y, b.y), maxY = std::fmax(a.y, b.y);
  auto inY = [&](double y) { return y >= minY && y <= maxY; };
  auto inX = [&](double x) { return x >= minX && x <= maxX; };
  if (std::fabs(a.x - b.x) <= t) {  // vertical
    if (a.x < c.x - r || a.x > c.x + r) return 0;
    // A line touching the circle's side within the tolerance is snapped to it and gives a single
    // point.
    if (std::fabs(a.x - (c.x - r)) <= t || std::fabs(a.x - (c.x + r)) <= t) {
      double x = std::fabs(a.x - (c.x - r)) <= t ? c.x - r : c.x + r;
      Put(o1, x, c.y);
      Put(o2, x, c.y);
      return inY(c.y) ? 1 : 0;
    }
    // The check against the radius above keeps this radicand from going negative. For radius 5
    // about the origin and x 3, h is 4; a segment from y 0 to 10 keeps only (3,4).
    double h = std::sqrt(r * r - (a.x - c.x) * (a.x - c.x));
    Put(o1, a.x, c.y + h);
    Put(o2, a.x, c.y - h);
    return KeepInRange(o1, o2, inY(o1.y), inY(o2.y));
  }
  if (std::fabs(a.y - b.y) <= t) {  // horizontal
    if (a.y < c.y - r || a.y > c.y + r) return 0;
    if (std::fabs(a.y - (c.y - r)) <= t || std::fabs(a.y - (c.y + r)) <= t) {
      double y = std::fabs(a.y - (c.y - r)) <= t ? c.y - r : c.y + r;
      Put(o1, c.x, y);
      Put(o2, c.x, y);
      return inX(c.x) ? 1 : 0;
    }
    double h = std::sqrt(r * r - (a.y - c.y) * (a.y - c.y));
    Put(o1, c.x + h, a.y);
    Put(o2, c.x - h, a.y);
    return KeepInRange(o1, o2, inX(o1.x), inX(o2.x));
  }
  double k = (b.y - a.y) / (b.x - a.x), m = a.y - k * a.x;
  double qa = k * k + 1, qb = 2 * (k * (m - c.y) - c.x), qc = c.x * c.x + (m - c.y) * (m - c.y) - r * r;
  double d = qb * qb - 4 * qa * qc;
  if (d < 0) return 0;
  if (std::fabs(d) <= t) {
    double x = -qb / (2 * qa);
    Put(o1, x, k * x + m);
    o2 = o1;
    return inY(o1.y) ? 1 : 0;
  }
  double sq = std::sqrt(d);
  double x1 = (-qb + sq) / (2 * qa), x2 = (-qb - sq) / (2 * qa);
  Put(o1, x1, k * x1 + m);
  Put(o2, x2, k * x2 + m);
  // The line is not horizontal here, so y alone decides whether a point lies between the ends.
  return KeepInRange(o1, o2, inY(o1.y), inY(o2.y));
}

int CrossSegmentEllipse(QorvPoint& o1, QorvPoint& o2, const QorvPoint& a0, const QorvPoint& b0, const QorvPoint& c,
                        const QorvPoint& e, double k) {
  const double t = KernelEps();
  double a = PointDistance(c, e);
  double alpha = PointDirection(c, e);
  double b = a * k;
  if (a <= t || b <= t) return 0;
  // Works in the ellipse's own frame, with the centre at the origin and the axis to e along x;
  // accepted points are turned and moved back below.
  QorvPoint A = Pt(a0.x - c.x, a0.y - c.y), B = Pt(b0.x - c.x, b0.y - c.y);
  RotatePoint(A, -alpha);
  RotatePoint(B, -alpha);
  QorvPoint cand[2];
  if (std::fabs(A.x - B.x) <= t) {
    double x = A.x;
    if (x < -a - t || x > a + t) return 0;
    // x may exceed the half axis by the tolerance, so the radicand is held at zero.
    double h = b * std::sqrt(std::fmax(0.0, 1 - x * x / (a * a)));
    cand[0] = Pt(x, h);
    cand[1] = Pt(x, -h);
  } else {
    double kk = (B.y - A.y) / (B.x - A.x), m = A.y - kk * A.x;
    double qa = 1 / (a * a) + kk * kk / (b * b), qb = 2 * kk * m / (b * b), qc = m * m / (b * b) - 1;
    double d = qb * qb - 4 * qa * qc;
    double sq = std::sqrt(d);  // NaN for a negative discriminant: no point lies on the segment
    double x1 = (-qb + sq) / (2 * qa), x2 = (-qb - sq) / (2 * qa);
    cand[0] = Pt(x1, kk * x1 + m);
    cand[1] = Pt(x2, kk * x2 + m);
  }
  int n = 0;
  QorvPoint* outs[2] = {&o1, &o2};
  for (QorvPoint& p : cand) {
    // A NaN candidate fails the comparison inside this test and is dropped. A line that just
    // touches can give the same point twice and return 2.
    if (!IsPointOnSegment(p, A, B)) continue;
    QorvPoint q = p;
    RotatePoint(q, alpha);
    Put(*outs[n], q.x + c.x, q.y + c.y);
    ++n;
  }
  return n;
}

int CrossCircles(QorvPoint& o1, QorvPoint& o2, const QorvPoint& c1, double r1, const QorvPoint& c2, double r2) {
  double d = PointDistance(c1, c2);
  if (d <= KernelEps() || r1 == 0 || d > r1 + r2) return 0;
  double beta = std::acos((c2.x - c1.x) / d);
  // acos covers only the upper half turn, so the sign comes from the y difference.
  if (c2.y < c1.y) beta = -beta;
  // Cosine rule for the angle at c1 between the centre line and a crossing. Radii 5 and 5 at
  // distance 6 give 0.6: the points lie 3 along the centre line and 4 to either side. A value
  // beyond 1 means that one circle lies within the other.
  double x = (r1 * r1 + d * d - r2 * r2) / (2 * d * r1);
  if (std::fabs(x) > 1) return 0;
  double g = std::acos(x);
  Put(o1, c1.x + r1 * std::cos(beta + g), c1.y + r1 * std::sin(beta + g));
  Put(o2, c1.x + r1 * std::cos(beta - g), c1.y + r1 * std::sin(beta - g));
  return 2;
}

int CrossCircleEllipse(QorvPoint out[4], const QorvPoint& c, double r, const QorvPoint& ec, const QorvPoint& ee,
                       double k) {
  if (PointDistance(ec, ee) <= KernelEps() || r <= KernelEps()) return 0;
  // The circle goes in as an ellipse of ratio 1 with its axis end to the right of the centre.
  return CrossEllipses(out, c, Pt(c.x + r, c.y), 1.0, ec, ee, k);
}

namespace {
bool OnEllipse(const QorvPoint& p, const QorvPoint& c, double a, double k, double theta) {
  QorvPoint q = Pt(p.x - c.x, p.y - c.y);
  RotatePoint(q, -theta);
  double b = k * a;
  return std::fabs(1 - q.x * q.x / (a * a) - q.y * q.y / (b * b)) < kZero;
}
}  // namespace

int CrossEllipses(QorvPoint out[4], const QorvPoint& c1, const QorvPoint& e1, double k1, const QorvPoint& c2,
                  const QorvPoint& e2, double k2) {
  const double t = KernelEps();
  double a1 = PointDistance(c1, e1), a2 = PointDistance(c2, e2);
  if (a1 <= t || a2 <= t) return 0;
  double dir1 = PointDirection(c1, e1), dir2 = PointDirection(c2, e2);
  auto axes = [](double a, double k, double dir, double& A, double& B, double& th) {
    // Makes A the longer half axis; a ratio above 1 means that the given axis is the shorter, so
    // the direction turns by a quarter.
    if (k <= 1) {
      A = a;
      B = k * a;
      th = dir;
    } else {
      A = k * a;
      B = a;
      th = dir + kPi / 2;
    }
  };
  double A1, B1, t1, A2, B2, t2;
  axes(a1, k1, dir1, A1, B1, t1);
  axes(a2, k2, dir2, A2, B2, t2);
  QorvPoint o = Pt(c2.x - c1.x, c2.y - c1.y);
  RotatePoint(o, -t1);
  double X0 = o.x, Y0 = o.y;
  double D = t2 - t1;

  // One ellipse can be described from either axis: half axis 10 with ratio 0.5 equals half axis 5
  // with ratio 2, a quarter turn apart. Such a pair shares all its points, so it reports none.
  if (std::fabs(c2.x - c1.x) <= kZero && std::fabs(c2.y - c1.y) <= kZero) {
    double plain = dir2 - dir1;
    bool same = std::fabs(std::sin(plain)) <= kZero && std::fabs(a1 - a2) <= kZero &&
                std::fabs(k1 * a1 - k2 * a2) <= kZero;
    bool crossed = std::fabs(std::cos(plain)) <= kZero && std::fabs(a1 - k2 * a2) <= kZero &&
                   std::fabs(a2 - k1 * a1) <= kZero;
    if (same || crossed) return 0;
  }

  double cd = std::cos(D), sd = std::sin(D);
  // Xn(u) = a2 u^2 + a1 u + a0, Yn(u) = b2 u^2 + b1 u + b0 (both times 1 + u^2).
  double xa2 = X0 - A2 * cd, xa1 = -2 * B2 * sd, xa0 = X0 + A2 * cd;
  double yb2 = Y0 - A2 * sd, yb1 = 2 * B2 * cd, yb0 = Y0 + A2 * sd;
  double ia = 1 / (A1 * A1), ib = 1 / (B1 * B1);
  // With u the tangent of half the parameter, the second ellipse's points are put into the first
  // one's equation and multiplied by (1 + u^2)^2. The constants -1, -2 and -1 come from expanding
  // that square.
  double q4 = xa2 * xa2 * ia + yb2 * yb2 * ib - 1;
  double q3 = 2 * xa2 * xa1 * ia + 2 * yb2 * yb1 * ib;
  double q2 = (xa1 * xa1 + 2 * xa2 * xa0) * ia + (yb1 * yb1 + 2 * yb2 * yb0) * ib - 2;
  double q1 = 2 * xa1 * xa0 * ia + 2 * yb1 * yb0 * ib;
  double q0 = xa0 * xa0 * ia + yb0 * yb0 * ib - 1;
  double roots[4];
  int nr = 0;
  SolveQuartic(q4, q3, q2, q1, q0, roots, &nr);
  int n = 0;
  for (int i = 0; i < nr && n < 4; ++i) {
    double u = roots[i], w = 1 + u * u;
    double cs = (1 - u * u) / w, sn = 2 * u / w;
    QorvPoint p = Pt(X0 + A2 * cd * cs - B2 * sd * sn, Y0 + A2 * sd * cs + B2 * cd * sn);
    RotatePoint(p, t1);
    Put(out[n++], p.x + c1.x, p.y + c1.y);
  }
  // The half-angle form never reaches the point at pi: test the axis ends it misses.
  QorvPoint tests[4] = {Pt(-a1, 0), Pt(-a2, 0), Pt(0, -k1 * a1), Pt(0, -k2 * a2)};
  // The bound on n keeps the added points within the four places of out.
  for (int i = 0; i < 4 && n < 4; ++i) {
    bool first = i % 2 == 0;  // a point of E1, tested on E2
    QorvPoint p = tests[i];
    RotatePoint(p, first ? dir1 : dir2);
    const QorvPoint& c = first ? c1 : c2;
    p.x += c.x;
    p.y += c.y;
    bool on = first ? OnEllipse(p, c2, a2, k2, dir2) : OnEllipse(p, c1, a1, k1, dir1);
    if (on) Put(out[n++], p.x, p.y);
  }
  return n;
}

// The return value is 1 even without roots; count carries the answer. A vanishing leading
// coefficient makes the equation linear, and a double root is stored once.
int SolveQuadratic(double a, double b, double c, double roots[2], int* count) {
  int n = 0;
  if (std::fabs(a) <= kZero) {
    if (std::fabs(b) > kZero) roots[n++] = -c / b;
  } else {
    double d = b * b - 4 * a * c;
    if (std::fabs(d) <= kZero) {
      roots[n++] = -b / (2 * a);
    } else if (d > 0) {
      roots[n++] = (-b + SafeSqrt(d)) / (2 * a);
      roots[n++] = (-b - SafeSqrt(d)) / (2 * a);
    }
  }
  *count = n;
  return 1;
}

int SolveCubic(double a, double b, double c, double d, double roots[3], int* count) {
  if (std::fabs(a) <= kZero) return SolveQuadratic(b, c, d, roots, count);
  double p = b / a, q = c / a, r = d / a;
  double Q = (p * p - 3 * q) / 9;
  double R = (2 * p * p * p - 9 * p * q + 27 * r) / 54;
  // Three real roots, found through cosines; equal ones are still stored three times. For x^3 -
  // 6x^2 + 11x - 6, Q is 1/3 and R is 0, and the roots come out as 1, 3, 2, so they are not
  // sorted.
  if (Q * Q * Q - R * R >= 0) {
    double sQ = SafeSqrt(Q * Q * Q);
    double ratio = sQ == 0 ? 0 : R / sQ;
    // Rounding can push the ratio past 1, where acos would give NaN.
    ratio = std::fmax(-1.0, std::fmin(1.0, ratio));
    double th = std::acos(ratio);
    double m = -2 * std::sqrt(Q);
    roots[0] = m * std::cos(th / 3) - p / 3;
    roots[1] = m * std::cos((th + 2 * kPi) / 3) - p / 3;
    roots[2] = m * std::cos((th + 4 * kPi) / 3) - p / 3;
    *count = 3;
  } else {
    if (std::fabs(R) <= kZero) {
      roots[0] = -p / 3;
    } else {
      // S is built from the absolute R, and the root takes the opposite sign of R. For x^3 - 8, R
      // is -4, S and T are 2, and the root is 2.
      double S = std::cbrt(std::fabs(R) + SafeSqrt(R * R - Q * Q * Q));
      double T = S + Q / S;
      roots[0] = R > 0 ? -T - p / 3 : T - p / 3;
    }
    *count = 1;
  }
  return 1;
}

int SolveQuartic(double a, double b, double c, double d, double e, double roots[4], int* count) {
  if (std::fabs(a) <= kZero) return SolveCubic(b, c, d, e, roots, count);
  *count = 0;
  // Without odd powers the equation is quadratic in x^2: x^4 - 5x^2 + 4 gives the squares 4 and 1,
  // hence 2, -2, 1, -1.
  if (std::fabs(b) <= kZero && std::fabs(d) <= kZero) {
    double ys[2];
    int ny = 0, n = 0;
    SolveQuadratic(a, c, e, ys, &ny);
    for (int i = 0; i < ny; ++i) {
      if (std::fabs(ys[i]) <= kZero) {
        roots[n++] = 0;
      } else if (ys[i] > 0) {  // a negative square has no real root
        roots[n++] = SafeSqrt(ys[i]);
        roots[n++] = -SafeSqrt(ys[i]);
      }
    }
    *count = n;
    return 1;
  }
  double p = b / a, q = c / a, r = d / a, s = e / a;
  double ys[3];
  int ny = 0;
  // A root of this helper cubic lets the quartic split into two quadratics. The first root with
  // positive v is enough, and v must be positive because w divides below.
  SolveCubic(8, -4 * q, 2 * p * r - 8 * s, s * (4 * q - p * p) - r * r, ys, &ny);
  for (int i = 0; i < ny; ++i) {
    double y = ys[i];
    double v = p * p + 8 * y - 4 * q;
    if (v <= 0) continue;
    double w = std::sqrt(v);
    double r1[2], r2[2];
    int n1 = 0, n2 = 0;
    SolveQuadratic(1, (p + w) / 2, y + (p * y - r) / w, r1, &n1);
    SolveQuadratic(1, (p - w) / 2, y - (p * y - r) / w, r2, &n2);
    int n = 0;
    for (int k = 0; k < n1; ++k) roots[n++] = r1[k];
    for (int k = 0; k < n2; ++k) roots[n++] = r2[k];
    *count = n;
    return 1;
  }
  // No split was found; count is still 0 from above, which is what CrossEllipses relies on, as it
  // ignores the return value.
  return 0;
}

int HexPairToByte(char hi, char lo) {
  auto digit = [](char ch) -> int {
    unsigned char c = (unsigned char)ch;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c;  // taken by its code, as the settings file has always been read
  };
  // "7F" gives 7 * 16 + 15 = 127. Other characters can exceed a byte, so the sum is masked: "G0"
  // is 1136 and yields 112.
  return (digit(hi) * 16 + digit(lo)) & 0xFF;
}

int ArcCoversAngle(const QorvElement& arc, double angle) {
  double start = F64(arc, QE_START), end = F64(arc, QE_END);
  double lo, hi;
  // Direction 0 runs upward from start to end, any other value from end to start. The upper bound
  // is raised by a full turn when needed: 350 to 10 degrees becomes 350 to 370, which covers 5 as
  // 365.
  if (I16(arc, QE_DIR) == 0) {
    lo = start;
    hi = end < start ? end + 2 * kPi : end;
  } else {
    lo = end;
    hi = start < end ? start + 2 * kPi : start;
  }
  for (double a : {angle, angle + 2 * kPi, angle - 2 * kPi})
    if (a >= lo && a <= hi) return 1;
  return 0;
}

void PlaceFigureMember(double angle, double scale, double x, double y, double baseX, double baseY,
                       QorvElement& rec) {
  auto point = [&](int ox, int oy) {
    // Taking the base off first makes the base point land exactly on (x, y), whatever the angle
    // and scale.
    double px = F64(rec, ox) - baseX, py = F64(rec, oy) - baseY;
    RotateScaleMove(px, py, x, y, angle, scale);
    SetF64(rec, ox, px);
    SetF64(rec, oy, py);
  };
  auto mul = [&](int off) { SetF64(rec, off, F64(rec, off) * scale); };
  auto turn = [&](int off) { SetF64(rec, off, F64(rec, off) + angle); };
  VisitGeometry(rec, point, mul, turn);
}

}  // namespace qorv

using namespace qorv;

extern "C" int QorvGetEps(double* tolerance, double* mergeTolerance) try {
  // Either pointer may be null when the caller wants only the other value.
  if (tolerance) *tolerance = Lib().eps;
  if (mergeTolerance) *mergeTolerance = Lib().mergeEps;
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvSetEps(double tolerance, double mergeTolerance) try {
  Lib().eps = tolerance;
  Lib().mergeEps = mergeTolerance;
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvSetMaxCoord(int sw, double limit) try {
  Lib().maxCoordOn = sw;
  Lib().maxCoord = limit;
  // Returns the switch it was given, so a call with 0 answers 0.
  return sw;
} QORV_EXPORT_FAILS

QORV_HV(QorvGetEps)
QORV_HV(QorvSetEps)
