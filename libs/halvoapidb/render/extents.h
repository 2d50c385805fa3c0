// Element extents shared with the searches.
#pragma once
#include "halvoapidb/qorvdb.h"

namespace qorv {

QorvRect CalcArcRect(double cx, double cy, double r, double a0, double a1, int dir);
QorvRect CalcEllipseRect(const QorvElement& e);
// A corner of a figure definition placed by a figure instance (turned counter-clockwise).
void TransformByFigure(double& x, double& y, double rx, double ry, double s, double angle, double ix, double iy);

}  // namespace qorv
