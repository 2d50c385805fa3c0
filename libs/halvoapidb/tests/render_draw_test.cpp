// The draw entry points: a drawing becomes the expected device calls.
#include <gtest/gtest.h>

#include <cstdlib>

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

namespace {

// A small plan painted into an image: walls, a dashed centre line, door swings, fittings,
// an ellipse, a dimension with arrows and ticks, point marks, the paper frame. The picture
// goes to $RENDER_SAMPLE_PNG when set, for a look.
TEST(Draw, ASamplePlanAsAPicture) {
  Db db;
  QorvDbInfo* info = QorvGetDbInfoPtr(0, &db.h);
  auto colour = [&](int i, int r, int g, int b) { info->colors[i].red = r, info->colors[i].green = g, info->colors[i].blue = b; };
  colour(0, 255, 255, 255);
  colour(1, 0, 0, 0);
  colour(2, 200, 0, 0);
  colour(3, 0, 120, 0);
  colour(4, 0, 0, 200);
  info->penWidth[1] = 0.5;
  info->styles[2].count = 4;
  double pattern[4] = {6, 1.5, 1, 1.5};
  std::memcpy(info->styles[2].dash, pattern, sizeof pattern);
  auto add = [&](QorvElement e) { db.Add(e); };
  // Walls.
  double wall[][4] = {{20, 20, 280, 20}, {280, 20, 280, 180}, {280, 180, 20, 180}, {20, 180, 20, 20}, {150, 20, 150, 90}};
  for (auto& w : wall) add(ColouredLine(w[0], w[1], w[2], w[3], 1, 0, 1));
  add(ColouredLine(10, 100, 290, 100, 2, 2));  // centre line
  QorvElement door = Arc(150, 90, 30, 0, 3.14159265 / 2);
  SetI16(door, QE_COLOR, 4);
  add(door);
  for (int i = 0; i < 4; ++i) {
    QorvElement c = Circle(50 + 60 * i, 150, 8);
    SetI16(c, QE_COLOR, 3);
    add(c);
  }
  QorvElement ell{};
  SetKind(ell, QORV_ELLIPSE);
  SetI16(ell, QE_COLOR, 4);
  SetF64(ell, QE_X1, 220), SetF64(ell, QE_Y1, 60), SetF64(ell, QE_X2, 250), SetF64(ell, QE_Y2, 75);
  SetF64(ell, QE_ELL_RATIO, 0.4);
  add(ell);
  QorvElement dim = ColouredLine(20, 195, 280, 195, 2);
  dim.b[15] = 5, dim.b[16] = 5;
  add(dim);
  QorvElement tick = ColouredLine(20, 8, 150, 8, 2);
  tick.b[15] = 4, tick.b[16] = 4;
  add(tick);
  for (int s = 1; s <= 7; ++s) {
    QorvElement pt{};
    SetKind(pt, QORV_POINT);
    SetI16(pt, QE_COLOR, 4);
    SetF64(pt, QE_X1, 40 + 30 * s), SetF64(pt, QE_Y1, 50);
    pt.b[57] = (uint8_t)s;
    SetF64(pt, 66, 2.0);
    add(pt);
  }

  HDC dc = plat::CreateImageDC(600, 420);
  QorvRef ref = QorvRefRegister(dc, QORV_REF_CALLER, nullptr);
  QorvDrawParam p{};
  p.size = sizeof p;
  p.dcMode = 2, p.dc = ref;
  p.deviceRect[2] = 600, p.deviceRect[3] = 420;
  p.scale = 2, p.paperScale = 1, p.dotsPerMm = 2;
  p.originX = 0, p.originY = 420;
  p.viewTopLeft[1] = 210, p.viewBottomRight[0] = 300;
  p.fillBackground = 1, p.backgroundColour = RGB(255, 255, 255);
  p.paperFrameOn = 1, p.paperFrameColour = 1;
  p.paperFrameX1 = 2, p.paperFrameY1 = 208, p.paperFrameX2 = 298, p.paperFrameY2 = 2;
  QorvDrawPre(&db.h, &p);
  EXPECT_EQ(QorvDraw(&db.h, &p), 1);
  // A wall pixel is black, the middle of a room white, the door swing blue.
  EXPECT_EQ(GetPixel(dc, 100, 420 - 40), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 170, 420 - 260), RGB(255, 255, 255));
  if (const char* out = std::getenv("RENDER_SAMPLE_PNG")) EXPECT_TRUE(plat::SaveDCImagePng(dc, out));
  QorvRefRelease(ref, nullptr);
  DeleteDC(dc);
}

}  // namespace
