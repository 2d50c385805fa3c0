// Boundary geometry of paint regions: how two boundary elements join, and circular and
// elliptic arcs cut into segments fine enough for the device.
#pragma once
#include <vector>

#include "halvoapidb/qorvdb.h"

struct QorvRenderState;

namespace qorv::render {

struct BoundaryPoint {
  double x, y, z;
};
struct BoundarySegment {
  BoundaryPoint a, b;
};
static_assert(sizeof(BoundarySegment) == 48);
constexpr int kMaxSegments = 1100;

// Which end of B joins A (or, with cont, the point in *pt): 1 and *pt = B's start, or 0 and
// *pt = B's end; 0 with *pt unchanged for kinds other than 1, 4 and 7.
int MatchBoundaryEnds(const QorvElement& a, const QorvElement& b, int cont, BoundaryPoint* pt);
// The segments of the arc from start to end (counter-clockwise), in reverse order when asked.
int ArcToSegments(double cx, double cy, double r, double start, double end, int reverse, QorvRenderState& rs,
                  std::vector<BoundarySegment>& out);
int EllipseArcToSegments(const QorvElement& ellipse, double start, double end, int reverse, QorvRenderState& rs,
                         std::vector<BoundarySegment>& out);
// The two ends of a boundary element (lines, arcs, elliptic arcs); false for other kinds.
bool BoundaryEnds(const QorvElement& e, BoundaryPoint* start, BoundaryPoint* end);

}  // namespace qorv::render
