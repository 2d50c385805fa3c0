// Clipping to a window, containment in a polygon, cutting at a polygon or circle, and the
// element extents.
#include <gtest/gtest.h>

#include <cmath>

#include "geom/clip.h"
#include "halvoapidb/qorvdraw.h"
#include "render/extents.h"

using namespace qorv;
using namespace qorv_rec;

namespace {

const double kPi = 3.14159265358979323846;

QorvPoint P(double x, double y) {
  QorvPoint p{};
  p.x = x;
  p.y = y;
  return p;
}

QorvElement Edge(double x1, double y1, double x2, double y2) {
  QorvElement e{};
  SetKind(e, QORV_LINE);
  SetF64(e, QE_X1, x1), SetF64(e, QE_Y1, y1), SetF64(e, QE_X2, x2), SetF64(e, QE_Y2, y2);
  return e;
}

TEST(RenderClip, LinesClippedToTheWindow) {
  struct Case {
    QorvPoint a, b;
    int fa, fb;
    int result;
    double x1, y1, x2, y2;
  } cases[] = {
      {P(-10, 5), P(10, 5), 0, 0, 1, 0, 5, 4, 5},
      {P(2, 5), P(10, 5), 15, 0, 1, 0, 5, 4, 5},     // the unbounded start reaches the left side
      {P(3, 5), P(1, 5), 0, 15, 1, 0, 5, 3, 5},      // ordered left to right, unbounded to the left
      {P(-5, 1), P(-1, 9), 0, 0, 0, 0, 0, 0, 0},     // slanted, wholly left
      {P(-5, 1), P(-1, 4), 0, 15, 1, 0, 4.75, 4, 7.75},  // the unbounded end points into the window
      {P(2, 20), P(2, 15), 0, 15, 1, 2, 10, 2, 0},   // vertical, unbounded downward past the window
      {P(2, 20), P(2, 15), 15, 0, 0, 0, 0, 0, 0},   // unbounded upward, away from the window
      {P(1, 1), P(3, 9), 0, 0, 1, 1, 1, 3, 9},       // inside
  };
  for (const Case& c : cases) {
    QorvPoint a{}, b{};
    int r = ClipLineToWindow(&a, &b, c.a, c.b, P(0, 10), P(4, 0), c.fa, c.fb);
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y);
    ASSERT_EQ(r, c.result);
    if (!r) continue;
    EXPECT_NEAR(a.x, c.x1, 1e-9);
    EXPECT_NEAR(a.y, c.y1, 1e-9);
    EXPECT_NEAR(b.x, c.x2, 1e-9);
    EXPECT_NEAR(b.y, c.y2, 1e-9);
  }
}

TEST(RenderClip, PointsInPolygonsAndSegmentsCutAtThem) {
  QorvElement square[4] = {Edge(0, 0, 4, 0), Edge(4, 0, 4, 4), Edge(4, 4, 0, 4), Edge(0, 4, 0, 0)};
  EXPECT_EQ(IsPointInPolygon(square, 4, P(2, 2)), 1);
  EXPECT_EQ(IsPointInPolygon(square, 4, P(4, 4)), 1);   // on a vertex: counted once per ray
  EXPECT_EQ(IsPointInPolygon(square, 4, P(6, 4)), 0);   // level with a side: a ray without crossing
  EXPECT_EQ(IsPointInPolygon(square, 4, P(-1, 2)), 0);
  EXPECT_EQ(IsPointInPolygon(square, 0, P(2, 2)), 0);
  // A comb of many teeth: every crossing counts (no limit of crossings per ray).
  std::vector<QorvElement> comb;
  for (int i = 0; i < 40; ++i) {
    comb.push_back(Edge(2 * i, 0, 2 * i, 10));
    comb.push_back(Edge(2 * i, 10, 2 * i + 1, 10));
    comb.push_back(Edge(2 * i + 1, 10, 2 * i + 1, 0));
  }
  comb.push_back(Edge(79, 0, 0, 0));
  EXPECT_EQ(IsPointInPolygon(comb.data(), (int)comb.size(), P(0.5, 5)), 1);
  EXPECT_EQ(IsPointInPolygon(comb.data(), (int)comb.size(), P(1.5, 5)), 0);

  QorvPoint a = P(1, 1), b = P(3, 3);
  EXPECT_EQ(ClipSegmentToPolygon(square, &a, &b, 4), 0);  // wholly inside
  a = P(-2, 2), b = P(2, 2);
  EXPECT_EQ(ClipSegmentToPolygon(square, &a, &b, 4), 1);
  EXPECT_NEAR(b.x, 0, 1e-9);
  EXPECT_NEAR(a.x, -2, 1e-9);
  QorvElement circle{};
  SetKind(circle, QORV_CIRCLE);
  SetF64(circle, QE_X1, 10), SetF64(circle, QE_Y1, 0), SetF64(circle, QE_RADIUS, 2);
  a = P(0, 0), b = P(10, 0);
  EXPECT_EQ(ClipSegmentToPolygon(&circle, &a, &b, 1), 1);
  EXPECT_NEAR(b.x, 8, 1e-9);
}

TEST(RenderExtents, BoxesOfEachKind) {
  QorvDbHandle h{};
  ASSERT_EQ(QorvCreateDB(&h), 1);
  auto box = [&](const QorvElement& e) {
    QorvElemNode* n = QorvAppendElement(&e, &h);
    QorvRect r{1, 1, 1, 1};
    int ok = QorvCalcElemRect(&r, n, &h);
    EXPECT_EQ(ok, 1);
    return r;
  };
  auto expectBox = [](QorvRect r, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(r.x1, x1, 1e-9);
    EXPECT_NEAR(r.y1, y1, 1e-9);
    EXPECT_NEAR(r.x2, x2, 1e-9);
    EXPECT_NEAR(r.y2, y2, 1e-9);
  };
  expectBox(box(Edge(5, 1, 2, 4)), 2, 4, 5, 1);
  QorvElement arc{};
  SetKind(arc, QORV_ARC);
  SetF64(arc, QE_RADIUS, 1), SetF64(arc, QE_START, 0), SetF64(arc, QE_END, kPi / 2);
  expectBox(box(arc), 0, 1, 1, 0);
  SetI16(arc, QE_DIR, 1);
  expectBox(box(arc), -1, 1, 1, -1);
  SetI16(arc, QE_DIR, 0);
  SetF64(arc, QE_X1, 5), SetF64(arc, QE_START, 350 * kPi / 180), SetF64(arc, QE_END, 10 * kPi / 180);
  EXPECT_NEAR(box(arc).x2, 6, 1e-12);
  // A group of a line and a nested group: the line's box alone.
  QorvElemNode* g = QorvAppendElement(&(const QorvElement&)[] {
    QorvElement e{};
    SetKind(e, QORV_GROUP);
    return e;
  }(), &h);
  QorvAppendMemberElement(&(const QorvElement&)Edge(1, 2, 3, 5), g, &h);
  QorvElement inner{};
  SetKind(inner, QORV_GROUP);
  QorvElemNode* ig = QorvAppendMemberElement(&inner, g, &h);
  QorvAppendMemberElement(&(const QorvElement&)Edge(-100, -100, 100, 100), ig, &h);
  QorvRect r{};
  EXPECT_EQ(QorvCalcElemRect(&r, g, &h), 1);
  expectBox(r, 1, 5, 3, 2);
  // Kinds without a box, and no element.
  QorvElement pic{};
  SetKind(pic, QORV_PICTURE);
  QorvElemNode* pn = QorvAppendElement(&pic, &h);
  r = QorvRect{1, 1, 1, 1};
  EXPECT_EQ(QorvCalcElemRect(&r, pn, &h), 0);
  expectBox(r, 0, 0, 0, 0);
  r = QorvRect{1, 1, 1, 1};
  EXPECT_EQ(Hv_QorvCalcElemRect(&r, nullptr, &h), 1);
  expectBox(r, 0, 0, 0, 0);
  // An ellipse with its major axis along y.
  QorvElement ell{};
  SetKind(ell, QORV_ELLIPSE);
  SetF64(ell, QE_X2, 0), SetF64(ell, QE_Y2, 4), SetF64(ell, QE_ELL_RATIO, 0.5);
  QorvRect eb = box(ell);
  EXPECT_NEAR(eb.y1, 4, 1e-9);
  EXPECT_NEAR(eb.x2, 2, 0.01);
  QorvDeleteDB(&h);
}

TEST(RenderExtents, AFigureBoxTurnsCounterClockwise) {
  double x = 1, y = 0;
  TransformByFigure(x, y, 0, 0, 2, kPi / 2, 10, 20);
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, 22, 1e-12);
}

}  // namespace
