// Whole-shape operations of the geometry kernel: a line (ends possibly unbounded) clipped
// to an axis-parallel window, a point inside a polygon, a segment cut at a polygon or a
// circle, an angle on an arc, and an element copy moved, turned and scaled.
//
// A polygon is an array of element records, one per edge: each edge runs from the point at
// byte 33 to the point at byte 57 (a line record). A single record is a circle: centre at
// 33, radius at 57.
#pragma once
#include "halvoapidb/qorvdb.h"

namespace qorv {

constexpr int kUnboundedEnd = 15;

// The visible part of the line a-b in the window (top-left and bottom-right corners, y
// up); an end whose flag is 15 runs on without bound. 1 and the part, or 0.
int ClipLineToWindow(QorvPoint* outA, QorvPoint* outB, QorvPoint a, QorvPoint b, QorvPoint topLeft,
                     QorvPoint bottomRight, int flagA, int flagB);
int IsPointInPolygon(const QorvElement* polygon, int edges, QorvPoint p);
// 0 when the segment lies wholly inside; else 1, the segment shortened to its part outside.
int ClipSegmentToPolygon(const QorvElement* polygon, QorvPoint* a, QorvPoint* b, int edges);
int IsAngleInArc(const QorvElement& arc, double angle);
int TransformElement(double angle, double scale, double moveX, double moveY, double originX, double originY,
                     QorvElement& e);

}  // namespace qorv
