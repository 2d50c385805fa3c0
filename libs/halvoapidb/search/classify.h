// Whether one element's shape lies inside a window, crosses its edge or misses it. Pure
// geometry on element records in drawing coordinates; the window is a QorvRect with x1 the
// left, y1 the top, x2 the right and y2 the bottom edge (y up, already normalised).
//
// Each test writes WindowInside, WindowCrossing or WindowOutside to *result and returns the
// pass value (1 inside or crossing, 0 outside). The tests of pictures and kind 60 only
// ever report crossing and leave *result as it was when they miss.
#pragma once
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvsearch.h"

namespace qorv {

int PointStrictlyInWindow(double x, double y, const QorvRect& w);
void CircleWindowDistances(double cx, double cy, const QorvRect& w, double* least, double* greatest);
// corners: P0 to P3 of a frame (P1 its origin, P0 above it, P2 along it, P3 opposite P1).
int PointInFrame(double x, double y, const QorvPoint corners[4]);

int ClassifySegment(const QorvPoint& p, const QorvPoint& q, const QorvRect& w, int* result);
int ClassifyPoint(const QorvElement& e, const QorvRect& w, int* result);
int ClassifyLine(const QorvElement& e, const QorvRect& w, int* result);
int ClassifyCircle(const QorvElement& e, const QorvRect& w, int* result);
int ClassifyArc(const QorvElement& e, const QorvRect& w, int* result);
// The text's frame is measured with its text, looked up in the drawing h.
int ClassifyText(QorvDbHandle* h, const QorvElement& e, const QorvRect& w, int* result);
int ClassifyTextFrame(const QorvPoint frame[4], const QorvRect& w, int* result);
int ClassifyEllipse(const QorvElement& e, const QorvRect& w, int* result);  // kinds 6 and 7
// def: the reference's figure definition (kind 31).
int ClassifyFigureRef(const QorvElement& e, const QorvElement& def, const QorvRect& w, int* result);
int ClassifyCornerBox(const QorvElement& e, const QorvRect& w, int* result);  // kinds 50, 60
// info: the drawing's header (its scale); none: no result.
int ClassifyRotatedPicture(const QorvElement& e, const QorvDbInfo* info, const QorvRect& w, int* result);

// The four frame corners of a text of drawing h (P0 to P3) with their z.
void TextFrameCorners(QorvDbHandle* h, const QorvElement& text, QorvPoint out[4]);

// The ellipse parameter of the point that lies in direction alpha from the centre of an
// ellipse turned by phi with half axes a and b (scale and threshold of the caller's test).
double EllipseParameter(double alpha, double phi, double a, double b, double scale, double threshold);

}  // namespace qorv
