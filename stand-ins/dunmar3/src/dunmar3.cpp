/*
 * Keeps one process-wide point list behind a mutex and answers questions about the polygon it
 * forms. A caller empties the list, then asks MyChkLineLine about the edge from the last stored
 * point to the new one, and appends with CalcDegiPosSet when the answer is 1; the setter itself
 * checks no crossings. A refused edge leaves its meeting point in the shared state, where
 * CalcDegiErrPosGet and the bounding box read it.
 */
#include "dunmar3/dunmar3.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

struct Point {
  double x, y;
};

// Each exported function takes the lock once for its whole body. The mutex is not recursive, so
// these functions must not call one another while holding it.
struct AreaState {
  std::mutex lock;
  Point pts[kDegiAreaMaxPoints];
  int count = 0;
  double lengthTol = 0.0001;
  double angleTol = 0.003;
  Point clash{0, 0};
  bool haveClash = false;
};

AreaState& State() {
  static AreaState s;
  return s;
}

// Twice the signed area of triangle o-a-b: 0 when the three are in line, otherwise the sign tells
// the side of o-a that b is on.
double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool Near(Point a, Point b, double tol) { return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol; }

// Where segments p1-p2 and q1-q2 meet (touching counts), with the meeting point.
bool Meet(Point p1, Point p2, Point q1, Point q2, double tol, Point& at) {
  double d1 = Cross(q1, q2, p1), d2 = Cross(q1, q2, p2);
  double d3 = Cross(p1, p2, q1), d4 = Cross(p1, p2, q2);
  double scale = std::max({std::fabs(p2.x - p1.x), std::fabs(p2.y - p1.y), std::fabs(q2.x - q1.x), std::fabs(q2.y - q1.y), 1.0});
  // Cross products grow with segment length, so the tolerance grows too: with tol 0.003 and a
  // longest extent of 100, values within 0.3 count as zero.
  double eps = tol * scale;
  auto sgn = [eps](double v) { return v > eps ? 1 : v < -eps ? -1 : 0; };
  int s1 = sgn(d1), s2 = sgn(d2), s3 = sgn(d3), s4 = sgn(d4);
  if (s1 * s2 < 0 && s3 * s4 < 0) {
    // The signs differ, so the divisor is not zero. For (100,0)-(0,100) against (0,0)-(100,100),
    // d1 = -10000 and d2 = 10000 give t = 0.5 and the point (50,50).
    double t = d1 / (d1 - d2);
    at = {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
    return true;
  }
  // Touching or overlapping: an end point of one lies on the other.
  auto onSeg = [tol](Point a, Point b, Point c) {
    return std::min(a.x, b.x) - tol <= c.x && c.x <= std::max(a.x, b.x) + tol && std::min(a.y, b.y) - tol <= c.y &&
           c.y <= std::max(a.y, b.y) + tol;
  };
  // The start of the first segment is tried first, so an edge folding back over the last one still
  // reports the shared point; MyChkLineLine has to detect the fold itself.
  if (s1 == 0 && onSeg(q1, q2, p1)) return at = p1, true;
  if (s2 == 0 && onSeg(q1, q2, p2)) return at = p2, true;
  if (s3 == 0 && onSeg(p1, p2, q1)) return at = q1, true;
  if (s4 == 0 && onSeg(p1, p2, q2)) return at = q2, true;
  return false;
}

}  // namespace

extern "C" {

void AreaVoCAL_INIT(double lengthTolerance, double angleTolerance) {
  AreaState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  s.lengthTol = lengthTolerance;
  s.angleTol = angleTolerance;
}

void CalcDegiPosCntInit() {
  AreaState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  s.count = 0;
  s.haveClash = false;
}

void CalcDegiPosSet(double x, double y, int index) {
  AreaState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  // An index below the count overwrites a point and one equal to it appends. A larger one would
  // leave unset points inside the list.
  if (index < 0 || index >= kDegiAreaMaxPoints || index > s.count) return;
  s.pts[index] = {x, y};
  if (index == s.count) ++s.count;
}

void CalcDegiPosGet(double* x, double* y, int index) {
  AreaState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  // An index outside the list gives (0,0), which looks like a real point at the origin.
  Point p = (index >= 0 && index < s.count) ? s.pts[index] : Point{0, 0};
  if (x) *x = p.x;
  if (y) *y = p.y;
}

int CalcDegiPosCntGet() {
  AreaState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  return s.count;
}

void CalcDegiPosUndo() {
  AreaState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  if (s.count > 0) --s.count;
}

int MyChkLineLine(DegiAreaRec*, double x1, double y1, double x2, double y2) {
  AreaState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  const Point a{x1, y1}, b{x2, y2};
  const double tol = std::max(s.lengthTol, 0.0);
  const bool closing = s.count >= 2 && Near(b, s.pts[0], tol);
  // Stored edges 0-1 ... (n-2)-(n-1); the new edge starts at the last point.
  for (int i = 0; i + 1 < s.count; ++i) {
    const Point p = s.pts[i], q = s.pts[i + 1];
    const bool adjacent = i + 2 == s.count;             // shares the new edge's start
    const bool first = closing && i == 0;               // shares the closing end
    Point at;
    if (!Meet(a, b, p, q, s.angleTol, at)) continue;
    if (adjacent && Near(at, a, tol)) {
      // Only the shared end point: unless the new edge folds back over the last one.
      double cross = Cross(p, q, b);
      double dot = (q.x - p.x) * (b.x - a.x) + (q.y - p.y) * (b.y - a.y);
      double len = std::hypot(q.x - p.x, q.y - p.y) * std::hypot(b.x - a.x, b.y - a.y);
      // With a at q, cross / len is the sine of the turn, and a negative dot means heading back.
      // After (0,0)-(100,0), an edge to (50,0) has cross 0 and dot -5000, so it is refused; a
      // zero-length edge passes here.
      if (!(len > 0 && std::fabs(cross) <= s.angleTol * len && dot < 0)) continue;
    } else if (first && Near(at, b, tol)) {
      continue;
    }
    s.clash = at;
    s.haveClash = true;
    return 0;
  }
  // Only the flag is cleared; the old clash coordinates stay, so CalcDegiErrPosGet is meaningful
  // only after an answer of 0.
  s.haveClash = false;
  return 1;
}

void CalcMenseki(DegiAreaRec* rec) {
  AreaState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  double twice = 0;
  for (int i = 0; i < s.count; ++i) {
    // The modulo joins the last point to the first, so the first need not be stored again; if it
    // is, it adds nothing. A square of side 1000 sums to 2,000,000, halved to 1,000,000.
    const Point p = s.pts[i], q = s.pts[(i + 1) % s.count];
    twice += p.x * q.y - q.x * p.y;
  }
  if (rec) rec->area = std::fabs(twice) / 2.0;
}

void GetDegiAreaMaxMin(double* maxX, double* minX, double* maxY, double* minY, int withClash) {
  AreaState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  double hx = 0, lx = 0, hy = 0, ly = 0;
  bool any = false;
  auto take = [&](Point p) {
    // The first point sets all four limits; starting from the zeros would pull the origin into the
    // box. With no points the zeros are the answer.
    if (!any) {
      hx = lx = p.x;
      hy = ly = p.y;
      any = true;
      return;
    }
    hx = std::max(hx, p.x);
    lx = std::min(lx, p.x);
    hy = std::max(hy, p.y);
    ly = std::min(ly, p.y);
  };
  for (int i = 0; i < s.count; ++i) take(s.pts[i]);
  if (withClash == 1 && s.haveClash) take(s.clash);
  if (maxX) *maxX = hx;
  if (minX) *minX = lx;
  if (maxY) *maxY = hy;
  if (minY) *minY = ly;
}

void CalcDegiErrPosGet(double* x, double* y) {
  AreaState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  if (x) *x = s.clash.x;
  if (y) *y = s.clash.y;
}

}  // extern "C"
