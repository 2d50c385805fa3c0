// Boundary geometry of paint regions: end matching and the steps of arcs and ellipses.
#include <gtest/gtest.h>

#include <cmath>

#include "model/library.h"
#include "render/regionpath.h"
#include "render/render.h"
#include "tests/qorv_fixture.h"

using namespace qorv::render;
using namespace qtest;

namespace {

struct Scaled {
  QorvDrawParam p{};
  QorvRenderState rs;
  explicit Scaled(double scale) {
    p.scale = scale;
    rs.p = &p;
  }
};

TEST(RegionPath, EndsMatchNearestFirst) {
  QorvElement a = Line(0, 0, 10, 0);
  struct Case {
    QorvElement b;
    int result;
    double x;
  } cases[] = {
      {Line(10.00005, 0, 20, 0), 1, 10.00005},  // its start within 0.0001 of a's end
      {Line(20, 0, 10, 0), 0, 10},              // its end on a's end
      {Line(0, 5, 30, 0), 1, 0},                // nearest pairing: its start to a's start
      {Line(30, 0, 12, 0), 0, 12},              // its end nearest to a's end
  };
  for (const Case& c : cases) {
    BoundaryPoint pt{};
    EXPECT_EQ(MatchBoundaryEnds(a, c.b, 0, &pt), c.result);
    EXPECT_DOUBLE_EQ(pt.x, c.x);
  }
  BoundaryPoint p{11, 0, 0};
  EXPECT_EQ(MatchBoundaryEnds(a, Line(10, 0, 20, 0), 1, &p), 0);  // on from p: the far end
  EXPECT_EQ(p.x, 20);
  QorvElement circle = Circle(0, 0, 5);
  BoundaryPoint keep{7, 7, 0};
  EXPECT_EQ(MatchBoundaryEnds(a, circle, 0, &keep), 0);
  EXPECT_EQ(keep.x, 7);
}

TEST(RegionPath, ArcStepsFollowTheDeviceSize) {
  struct Case {
    double scale, radius;
    int paintHigh;
    double step;
  } cases[] = {{1, 100, 0, 0.08}, {10, 100, 0, 0.03}, {10, 100, 1, 0.08 / 3}, {1, 1, 0, 1.0 / 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale * c.radius);
    qorv::Lib().paintHigh = c.paintHigh;
    Scaled s(c.scale);
    std::vector<BoundarySegment> out;
    int n = ArcToSegments(0, 0, c.radius, 0, 1.0, 0, s.rs, out);
    ASSERT_EQ(n, (int)out.size());
    double first = std::atan2(out[0].b.y, out[0].b.x);
    EXPECT_NEAR(first, c.step, 1e-9);
    EXPECT_NEAR(std::atan2(out.back().b.y, out.back().b.x), 1.0, 1e-9);  // the exact far angle
    std::vector<BoundarySegment> back;
    ArcToSegments(0, 0, c.radius, 0, 1.0, 1, s.rs, back);
    EXPECT_NEAR(std::atan2(back.back().b.y, back.back().b.x), 0.0, 1e-9);
  }
  qorv::Lib().paintHigh = 0;
}

TEST(RegionPath, EllipsesHalvedToTheirDepthWithPaintHigh) {
  QorvElement e = OfKind(QORV_ELLIPSE);
  SetF64(e, QE_X2, 200);
  SetF64(e, QE_ELL_RATIO, 0.5);
  Scaled s(1);
  qorv::Lib().paintHigh = 1;
  std::vector<BoundarySegment> out;
  EXPECT_EQ(EllipseArcToSegments(e, 0, 2 * M_PI, 0, s.rs, out), 64);
  for (size_t i = 1; i < out.size(); ++i) {
    EXPECT_NEAR(out[i].a.x, out[i - 1].b.x, 1e-9);
    EXPECT_NEAR(out[i].a.y, out[i - 1].b.y, 1e-9);
  }
  EXPECT_NEAR(out.back().b.x, 200, 1e-9);
  qorv::Lib().paintHigh = 0;
  out.clear();
  int n = EllipseArcToSegments(e, 0, 2 * M_PI, 0, s.rs, out);
  EXPECT_GE(n, 36);  // steps of pi/18 and a last one to the far end
  EXPECT_LE(n, 37);
  EXPECT_NEAR(out.back().b.x, 200, 1e-9);
}

}  // namespace
