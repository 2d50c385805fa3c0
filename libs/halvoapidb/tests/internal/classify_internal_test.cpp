// Window classification of element shapes against exact windows.
#include <gtest/gtest.h>

#include <cmath>

#include "search/classify.h"

namespace {
using namespace qorv;
using namespace qorv_rec;

constexpr double kPi = 3.14159265358979323846;

QorvPoint P(double x, double y) {
  QorvPoint p{};
  p.x = x, p.y = y;
  return p;
}

// left, top, right, bottom
const QorvRect kWin{0, 10, 10, 0};

QorvElement Rec(uint16_t kind) {
  QorvElement e{};
  SetKind(e, kind);
  return e;
}

QorvElement Line(double x1, double y1, double x2, double y2, int startCode = 0, int endCode = 0) {
  QorvElement e = Rec(QORV_LINE);
  SetF64(e, QE_X1, x1), SetF64(e, QE_Y1, y1), SetF64(e, QE_X2, x2), SetF64(e, QE_Y2, y2);
  e.b[15] = (uint8_t)startCode, e.b[16] = (uint8_t)endCode;
  return e;
}

QorvElement Circle(double cx, double cy, double r) {
  QorvElement e = Rec(QORV_CIRCLE);
  SetF64(e, QE_X1, cx), SetF64(e, QE_Y1, cy), SetF64(e, QE_RADIUS, r);
  return e;
}

QorvElement Arc(double cx, double cy, double r, double s, double t, int dir = 0) {
  QorvElement e = Circle(cx, cy, r);
  SetKind(e, QORV_ARC);
  SetF64(e, QE_START, s), SetF64(e, QE_END, t), SetI16(e, QE_DIR, (int16_t)dir);
  return e;
}

QorvElement Ellipse(double cx, double cy, double ax, double ay, double ratio) {
  QorvElement e = Rec(QORV_ELLIPSE);
  SetF64(e, QE_X1, cx), SetF64(e, QE_Y1, cy), SetF64(e, QE_X2, ax), SetF64(e, QE_Y2, ay);
  SetF64(e, QE_ELL_RATIO, ratio);
  return e;
}

QorvElement EllArc(double cx, double cy, double ax, double ay, double ratio, double s, double t, int dir) {
  QorvElement e = Ellipse(cx, cy, ax, ay, ratio);
  SetKind(e, QORV_ELLARC);
  SetF64(e, QE_ELL_START, s), SetF64(e, QE_ELL_END, t), SetI16(e, QE_ELL_DIR, (int16_t)dir);
  return e;
}

// A figure definition with base point (bx, by) and box (x1, y1)-(x2, y2), and a reference.
QorvElement FigDef(double bx, double by, double x1, double y1, double x2, double y2) {
  QorvElement d = Rec(QORV_FIGDEF);
  SetF64(d, 11, bx), SetF64(d, 19, by);
  SetF64(d, 35, x1), SetF64(d, 43, y1), SetF64(d, 51, x2), SetF64(d, 59, y2);
  return d;
}

QorvElement FigRef(double scale, double angle, double x, double y) {
  QorvElement e = Rec(QORV_FIGREF);
  SetF64(e, QE_FIG_SCALE, scale), SetF64(e, QE_FIG_ANGLE, angle), SetF64(e, QE_FIG_X, x), SetF64(e, QE_FIG_Y, y);
  return e;
}

int Result(int (*f)(const QorvElement&, const QorvRect&, int*), const QorvElement& e, const QorvRect& w = kWin) {
  int r = 0;
  int pass = f(e, w, &r);
  EXPECT_EQ(pass, r == WindowOutside ? 0 : 1);
  return r;
}

TEST(Classify, Segments) {
  struct Case {
    double x1, y1, x2, y2;
    int want;
    const char* what;
  } cases[] = {
      {-5, 5, 5, 15, WindowCrossing, "touches the top-left corner only"},
      {-1, 11, 11, -1, WindowCrossing, "diagonal through both corners"},
      {0, 3, 4, 10, WindowCrossing, "both ends on the edge, slanted"},
      {0, 2, 0, 8, WindowInside, "vertical on the left edge"},
      {2, 10, 8, 10, WindowInside, "horizontal on the top edge"},
      {2, 2, 8, 8, WindowInside, "strictly inside"},
      {-3, 5, 3, 5, WindowCrossing, "horizontal over the left edge"},
      {5, 12, 5, -3, WindowCrossing, "vertical through"},
      {11, 0, 11, 10, WindowOutside, "vertical beside"},
      {-2, 8, 2, 12, WindowCrossing, "through the corner region, meeting the corner"},
      {-1, 9.5, 0.5, 11, WindowOutside, "box overlaps the corner region, line passes beside"},
      {20, 20, 30, 30, WindowOutside, "far away"},
      {3, 3, 3, 3, WindowInside, "zero length inside"},
  };
  for (const Case& c : cases) {
    int r = 0;
    ClassifySegment(P(c.x1, c.y1), P(c.x2, c.y2), kWin, &r);
    EXPECT_EQ(r, c.want) << c.what;
  }
}

TEST(Classify, LinesAndPoints) {
  // An unbounded end reaches a window far along the line.
  EXPECT_EQ(Result(ClassifyLine, Line(-30, -30, -20, -20)), WindowOutside);
  EXPECT_EQ(Result(ClassifyLine, Line(-30, -30, -20, -20, 0, 15)), WindowCrossing);
  EXPECT_EQ(Result(ClassifyLine, Line(20, 20, 30, 30, 15, 0)), WindowCrossing);
  QorvElement pt = Rec(QORV_POINT);
  SetF64(pt, QE_X1, 10), SetF64(pt, QE_Y1, 0);
  EXPECT_EQ(Result(ClassifyPoint, pt), WindowInside);  // on the corner
  SetF64(pt, QE_X1, 10.001);
  EXPECT_EQ(Result(ClassifyPoint, pt), WindowOutside);
  EXPECT_EQ(PointStrictlyInWindow(10, 5, kWin), 0);
  EXPECT_EQ(PointStrictlyInWindow(9.99, 5, kWin), 1);
}

TEST(Classify, Circles) {
  EXPECT_EQ(Result(ClassifyCircle, Circle(5, 5, 20)), WindowOutside);  // encloses the window
  EXPECT_EQ(Result(ClassifyCircle, Circle(5, 5, 5)), WindowInside);    // box touches every edge
  EXPECT_EQ(Result(ClassifyCircle, Circle(5, 5, 6)), WindowCrossing);
  EXPECT_EQ(Result(ClassifyCircle, Circle(-3, 5, 4)), WindowCrossing);
  EXPECT_EQ(Result(ClassifyCircle, Circle(-3, 5, 2)), WindowOutside);
  double lo, hi;
  CircleWindowDistances(5, 5, kWin, &lo, &hi);
  EXPECT_DOUBLE_EQ(lo, 5);
  EXPECT_DOUBLE_EQ(hi, std::sqrt(50.0));
}

TEST(Classify, Arcs) {
  // The quarter arc lies right of and above its centre; the window lies wholly left of it.
  QorvRect left{-12, 3, -2, -3};
  EXPECT_EQ(Result(ClassifyCircle, Circle(0, 0, 5), left), WindowCrossing);
  EXPECT_EQ(Result(ClassifyArc, Arc(0, 0, 5, 0, kPi / 2), left), WindowOutside);
  // Direction 1 runs from the end angle to the start angle: the other three quarters.
  EXPECT_EQ(Result(ClassifyArc, Arc(0, 0, 5, 0, kPi / 2, 1), left), WindowCrossing);
  EXPECT_EQ(Result(ClassifyArc, Arc(5, 5, 3, 0, kPi / 2)), WindowInside);
  EXPECT_EQ(Result(ClassifyArc, Arc(5, 5, 3, 0, 2 * kPi)), WindowInside);
  // Only the box test of the sweep: crossing through the top edge.
  EXPECT_EQ(Result(ClassifyArc, Arc(5, 8, 4, 0, kPi)), WindowCrossing);
  // Angles beyond a turn are brought back.
  EXPECT_EQ(Result(ClassifyArc, Arc(0, 0, 5, 4 * kPi, 4 * kPi + kPi / 2), left), WindowOutside);
}

TEST(Classify, Ellipses) {
  EXPECT_EQ(Result(ClassifyEllipse, Ellipse(5, 5, 9, 5, 0.5)), WindowInside);
  EXPECT_EQ(Result(ClassifyEllipse, Ellipse(5, 5, 12, 5, 0.5)), WindowCrossing);
  EXPECT_EQ(Result(ClassifyEllipse, Ellipse(5, 5, 50, 5, 0.9)), WindowOutside);  // encloses the window
  EXPECT_EQ(Result(ClassifyEllipse, Ellipse(30, 30, 35, 30, 0.5)), WindowOutside);
  // The upper half (0 to pi) of an ellipse centred under the window reaches into it; the
  // same arc with direction 1 is the lower half, which stays below.
  QorvRect above{-3, 10, 3, 1};
  EXPECT_EQ(Result(ClassifyEllipse, EllArc(0, 0, 6, 0, 0.5, 0, kPi, 0), above), WindowCrossing);
  EXPECT_EQ(Result(ClassifyEllipse, EllArc(0, 0, 6, 0, 0.5, 0, kPi, 1), above), WindowOutside);
  QorvRect below{-3, -1, 3, -10};
  EXPECT_EQ(Result(ClassifyEllipse, EllArc(0, 0, 6, 0, 0.5, 0, kPi, 0), below), WindowOutside);
  EXPECT_EQ(Result(ClassifyEllipse, EllArc(0, 0, 6, 0, 0.5, 0, kPi, 1), below), WindowCrossing);
  // A sweep through parameter 0 (start below 0) stays one sweep: the right side only.
  QorvRect rightSide{5, 1, 7, -1}, leftSide{-7, 1, -5, -1};
  EXPECT_EQ(Result(ClassifyEllipse, EllArc(0, 0, 6, 0, 0.5, -kPi / 4, kPi / 4, 0), rightSide), WindowCrossing);
  EXPECT_EQ(Result(ClassifyEllipse, EllArc(0, 0, 6, 0, 0.5, -kPi / 4, kPi / 4, 0), leftSide), WindowOutside);
  EXPECT_EQ(Result(ClassifyEllipse, EllArc(0, 0, 6, 0, 0.5, -kPi / 4, -kPi / 2, 0), leftSide), WindowCrossing);
  // A turned ellipse's direction angles map to parameters of the points in that direction.
  EXPECT_NEAR(EllipseParameter(kPi / 2, 0, 4, 2, 16, 0.0001), kPi / 2, 1e-12);
  EXPECT_NEAR(EllipseParameter(kPi / 4, 0, 4, 2, 16, 0.0001), std::atan2(4.0, 2.0), 1e-12);
}

TEST(Classify, TextFrames) {
  QorvPoint upright[4] = {P(2, 4), P(2, 2), P(8, 2), P(8, 4)};
  int r = 0;
  EXPECT_EQ(ClassifyTextFrame(upright, kWin, &r), 1);
  EXPECT_EQ(r, WindowInside);
  QorvPoint over[4] = {P(-2, 4), P(-2, 2), P(8, 2), P(8, 4)};
  ClassifyTextFrame(over, kWin, &r);
  EXPECT_EQ(r, WindowCrossing);
  // A turned frame that encloses the window: a window corner lies in it.
  double c = std::cos(0.5), s = std::sin(0.5);
  auto turned = [&](double x, double y) { return P(5 + c * x - s * y, 5 + s * x + c * y); };
  QorvPoint big[4] = {turned(-30, 30), turned(-30, -30), turned(30, -30), turned(30, 30)};
  ClassifyTextFrame(big, kWin, &r);
  EXPECT_EQ(r, WindowCrossing);
  QorvPoint small[4] = {turned(-1, 1), turned(-1, -1), turned(1, -1), turned(1, 1)};
  ClassifyTextFrame(small, kWin, &r);
  EXPECT_EQ(r, WindowInside);
  EXPECT_EQ(PointInFrame(5, 5, big), 1);
  EXPECT_EQ(PointInFrame(50, 5, big), 0);
}

TEST(Classify, FigureReferences) {
  QorvElement def = FigDef(1, 1, 0, 0, 2, 2);  // box of 2 x 2 around the base point (1, 1)
  int r = 0;
  // Turned by 30 degrees and scaled to enclose the window: crossing; upright too.
  EXPECT_EQ(ClassifyFigureRef(FigRef(20, kPi / 6, 5, 5), def, kWin, &r), 1);
  EXPECT_EQ(r, WindowCrossing);
  EXPECT_EQ(ClassifyFigureRef(FigRef(20, 0, 5, 5), def, kWin, &r), 1);
  EXPECT_EQ(r, WindowCrossing);
  EXPECT_EQ(ClassifyFigureRef(FigRef(2, kPi / 6, 5, 5), def, kWin, &r), 1);
  EXPECT_EQ(r, WindowInside);
  EXPECT_EQ(ClassifyFigureRef(FigRef(2, 0, 50, 5), def, kWin, &r), 0);
  EXPECT_EQ(r, WindowOutside);
  EXPECT_EQ(ClassifyFigureRef(FigRef(2, 0, 10, 5), def, kWin, &r), 1);
  EXPECT_EQ(r, WindowCrossing);
}

TEST(Classify, PicturesOnlyCross) {
  QorvElement pic = Rec(QORV_PICTURE);
  SetF64(pic, QE_X1, 2), SetF64(pic, QE_Y1, 2), SetF64(pic, QE_X2, 4), SetF64(pic, QE_Y2, 4);
  int r = 99;
  EXPECT_EQ(ClassifyCornerBox(pic, kWin, &r), 1);
  EXPECT_EQ(r, WindowCrossing);  // wholly inside, still only crossing
  SetF64(pic, QE_X1, 20), SetF64(pic, QE_X2, 30);
  r = 99;
  EXPECT_EQ(ClassifyCornerBox(pic, kWin, &r), 0);
  EXPECT_EQ(r, 99);  // a miss leaves the result

  // Kind 55: sizes and factors over the drawing's scale; 40 x 20 at factor 1 and scale 10
  // is 4 x 2 around (12, 5): it reaches x = 10.
  QorvElement cp = Rec(QORV_CPICTURE);
  SetF64(cp, 33, 12), SetF64(cp, 41, 5), SetF64(cp, 57, 40), SetF64(cp, 65, 20);
  SetF64(cp, 97, 1), SetF64(cp, 105, 1);
  auto* info = new QorvDbInfo{};
  info->scale = 10;
  r = 99;
  EXPECT_EQ(ClassifyRotatedPicture(cp, info, kWin, &r), 1);
  EXPECT_EQ(r, WindowCrossing);
  info->scale = 20;  // now 2 x 1 around (12, 5): misses
  r = 99;
  EXPECT_EQ(ClassifyRotatedPicture(cp, info, kWin, &r), 0);
  EXPECT_EQ(r, 99);
  SetF64(cp, 73, kPi / 2);  // turned a quarter: still 1 wide
  EXPECT_EQ(ClassifyRotatedPicture(cp, info, kWin, &r), 0);
  EXPECT_EQ(ClassifyRotatedPicture(cp, nullptr, kWin, &r), 0);
  delete info;
}

}  // namespace
