// Plane geometry in double precision: the kernel tolerances, distances and angles, point
// rotation, crossings of lines, segments, circles and ellipses, and real-root solvers for
// polynomials up to degree four. Plain functions on doubles; none allocates.
#pragma once
#include <cmath>

#include "halvoapidb/qorvdb.h"

namespace qorv {

double KernelEps();       // the tolerance t (1e-8 until set)
double KernelMergeEps();  // the merge tolerance (0.0001 until set)

double PointDistance(const QorvPoint& a, const QorvPoint& b);
double SafeAtan2(double y, double x);
double PointDirection(const QorvPoint& from, const QorvPoint& to);
double SafeSqrt(double v);
void RotatePoint(QorvPoint& p, double angle);
void RotateScaleMove(double& x, double& y, double moveX, double moveY, double angle, double scale);
int IsPointOnSegment(const QorvPoint& p, const QorvPoint& a, const QorvPoint& b);
int IsInArc(const QorvPoint& p, const QorvPoint& centre, double unused, double start, double end);
int IsInEllipseArc(const QorvPoint& p1, const QorvPoint& p2, const QorvPoint& p3, double unused, double start,
                   double end);
int EllipsePointToward(const QorvPoint& centre, const QorvPoint& axisEnd, double ratio, double direction,
                       QorvPoint& out);
int CrossLines(const QorvPoint& p1, const QorvPoint& p2, const QorvPoint& p3, const QorvPoint& p4, QorvPoint& out);
int CrossSegmentCircle(QorvPoint& o1, QorvPoint& o2, const QorvPoint& a, const QorvPoint& b, const QorvPoint& c,
                       double r);
int CrossSegmentEllipse(QorvPoint& o1, QorvPoint& o2, const QorvPoint& a, const QorvPoint& b, const QorvPoint& c,
                        const QorvPoint& e, double k);
int CrossCircles(QorvPoint& o1, QorvPoint& o2, const QorvPoint& c1, double r1, const QorvPoint& c2, double r2);
int CrossCircleEllipse(QorvPoint out[4], const QorvPoint& c, double r, const QorvPoint& ec, const QorvPoint& ee,
                       double k);
int CrossEllipses(QorvPoint out[4], const QorvPoint& c1, const QorvPoint& e1, double k1, const QorvPoint& c2,
                  const QorvPoint& e2, double k2);
int SolveQuadratic(double a, double b, double c, double roots[2], int* count);
int SolveCubic(double a, double b, double c, double d, double roots[3], int* count);
int SolveQuartic(double a, double b, double c, double d, double e, double roots[4], int* count);
int HexPairToByte(char hi, char lo);

// Visits the geometry of an element record by kind: point(x offset, y offset) for every
// point, length(offset) for every radius and size, angle(offset) for every angle. A
// compressed picture's sine and cosine follow its angle. Other kinds have no geometry.
template <class Point, class Length, class Angle>
void VisitGeometry(QorvElement& r, Point point, Length length, Angle angle) {
  switch (qorv_rec::Kind(r)) {
    case QORV_LINE:
    case QORV_ELLIPSE: point(QE_X1, QE_Y1); point(QE_X2, QE_Y2); break;
    case QORV_POINT: point(QE_X1, QE_Y1); angle(QE_POINT_ANGLE); break;
    case QORV_CIRCLE: point(QE_X1, QE_Y1); length(QE_RADIUS); break;
    case QORV_ARC: point(QE_X1, QE_Y1); length(QE_RADIUS); angle(QE_START); angle(QE_END); break;
    case QORV_TEXT:
      point(QE_TEXT_X, QE_TEXT_Y);
      angle(QE_TEXT_ANGLE);
      length(QE_TEXT_HEIGHT);
      length(QE_TEXT_SPACING);
      length(QE_TEXT_OFSX);
      length(QE_TEXT_OFSY);
      break;
    case QORV_ELLARC: point(QE_X1, QE_Y1); point(QE_X2, QE_Y2); angle(QE_ELL_START); angle(QE_ELL_END); break;
    case QORV_FIGREF: point(QE_FIG_X, QE_FIG_Y); length(QE_FIG_SCALE); angle(QE_FIG_ANGLE); break;
    case QORV_PICTURE: point(QE_X1, QE_Y1); point(QE_X2, QE_Y2); angle(QE_PIC_ANGLE); break;
    case QORV_CPICTURE:
      point(QE_X1, QE_Y1);
      angle(QE_CP_ANGLE);
      qorv_rec::SetF64(r, QE_CP_SIN, std::sin(qorv_rec::F64(r, QE_CP_ANGLE)));
      qorv_rec::SetF64(r, QE_CP_COS, std::cos(qorv_rec::F64(r, QE_CP_ANGLE)));
      length(QE_X2);
      length(QE_Y2);
      break;
    default: break;
  }
}

// Arc records: 1 when the angle (or it +/- 2 pi) lies in the arc's sweep, ends included.
int ArcCoversAngle(const QorvElement& arc, double angle);
// Rewrites a copy of a figure member in drawing coordinates: moved by minus the base
// point, turned by the angle, scaled and moved by (x, y).
void PlaceFigureMember(double angle, double scale, double x, double y, double baseX, double baseY,
                       QorvElement& rec);

}  // namespace qorv
