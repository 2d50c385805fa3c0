// The draw entry points: a drawing becomes the expected device calls.
#include <gtest/gtest.h>

#include "render_fixture.h"

using namespace qtest;

namespace {

using Pts = std::vector<long>;

// The preview of a saved drawing: 176 x 126, A3 landscape.
TEST(Draw, PreviewCallerTurnsALineIntoOnePolyline) {
  Paint t(176, 126);
  QorvDrawParam& p = t.p;
  double s = 176.0 / 420;
  p.scale = s;
  p.paperScale = 1;
  p.dotsPerMm = s;
  p.originX = 88, p.originY = 63;
  p.viewTopLeft[0] = -88 / s, p.viewTopLeft[1] = 63 / s;
  p.viewBottomRight[0] = 88 / s, p.viewBottomRight[1] = -63 / s;
  p.clipX1 = -88 / s, p.clipY1 = 63 / s, p.clipX2 = 88 / s, p.clipY2 = -63 / s;
  p.fillBackground = 1;
  p.paperFrameOn = 1, p.paperFrameColour = 1;
  p.paperFrameX1 = -210, p.paperFrameY1 = 148.5, p.paperFrameX2 = 210, p.paperFrameY2 = -148.5;
  p.originMarkOn = 1;
  p.deviceTerminatorSize = 1, p.devicePointSize = 1;
  std::strcpy(p.faceName, "FACE");
  t.Add(ColouredLine(0, 0, 100, 50, 7));
  EXPECT_EQ(QorvDrawPre(&t.db.h, &p), 1);
  plat::ClearRecordedCalls(t.dc);
  EXPECT_EQ(QorvDraw(&t.db.h, &p), 1);
  int found = 0;
  for (const auto& a : t.Args("Polyline")) found += a == Pts{88, 63, 129, 43};
  EXPECT_EQ(found, 1);
  // The paper frame (its sides clipped to the view, each ordered left to right or top
  // down), the cross of the origin marker, then the line.
  EXPECT_EQ(t.Args("Polyline"), (std::vector<Pts>{{0, 1, 176, 1, 176, 125},
                                                  {0, 125, 176, 125},
                                                  {0, 1, 0, 125},
                                                  {86, 65, 90, 61},
                                                  {86, 61, 90, 65},
                                                  {88, 63, 129, 43}}));
  EXPECT_EQ(QorvDraw(nullptr, &p), 0);
  EXPECT_EQ(QorvDrawPre(nullptr, &p), 0);
}

TEST(Draw, ALineWithAFilledArrowAtItsEnd) {
  Paint t(200, 200);
  t.OriginY(100);
  QorvElement e = ColouredLine(0, 0, 100, 0, 7);
  e.b[16] = 5;           // end terminator: filled arrow
  SetF64(e, 25, 2.0);    // its size factor
  t.Add(e);
  t.Draw();
  auto lines = t.Args("Polyline");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], (Pts{0, 100, 100, 100}));
  auto polys = t.Args("Polygon");
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0], (Pts{85, 102, 100, 100, 85, 98}));
}

}  // namespace
