// Page geometry: the printable area, content rectangles, labels, font heights and the
// way back from a dragged rectangle.
#include "render_fixture.h"
#include "tirnel3/settings_calc.h"

namespace {

// Checks the arithmetic that turns a content's percentages into device pixels and back. The tests
// set up a page first, because rectangles, label offsets and font heights derive from its
// printable area. Expected values are mostly written as the sums behind them, so a changed margin
// or rounding shows up as a plain number.
class Geometry : public RenderTest {};

TEST_F(Geometry, PrintableAreaAndContentRectangles) {
  CLytRender r;
  r.contents[0] = Content("STATIC", 50, 25, 10, 5);
  Page(r);
  // The edges are stored as top, bottom, right, left, so width is [2] - [3] and height is [1] -
  // [0]; contentRects uses the same places for left and right.
  EXPECT_EQ(940, (int)(r.paperRect[2] - r.paperRect[3]));
  EXPECT_EQ(1340, (int)(r.paperRect[1] - r.paperRect[0]));
  RECT box = r.GetContentDeviceRect(&r.contents[0], -1, 0, 0, 0, 1);
  EXPECT_EQ(500, box.left);  // 30 + 470
  EXPECT_EQ(594, box.right);  // + 94
  EXPECT_EQ(30 + 335, box.top);
  EXPECT_EQ(30 + 335 + 67, box.bottom);
  EXPECT_EQ(500, (int)r.contentRects[0][3]);
  EXPECT_EQ(594, (int)r.contentRects[0][2]);
  // with an offset the whole page moves
  box = r.GetContentDeviceRect(&r.contents[0], -1, 0, 7, 9, 1);
  EXPECT_EQ(507, box.left);
  EXPECT_EQ(374, box.top);

  // Scale 2: the paper's edges stay, the extents double.
  Page(r, 1000, 1400, 2);
  EXPECT_EQ(30, (int)r.paperRect[3]);
  box = r.GetContentDeviceRect(&r.contents[0], -1, 0, 0, 0, 2);
  EXPECT_EQ(30 + 940, box.left);
  EXPECT_EQ(30 + 940 + 188, box.right);
  EXPECT_EQ(30 + 940, (int)r.contentRects[0][3]);
}

TEST_F(Geometry, LabelFiveOfTheTwelveLabelSheet) {
  CLytRender r;
  Page(r);
  double cw, ch, ox, oy;
  // Labels count from 0 across, then down: 5 / 2 gives row 2 and 5 % 2 gives column 1.
  r.GetLabelGeometry(2, 5, 1, &cw, &ch, &ox, &oy);  // the defaults "840,420,200,1060,230"
  EXPECT_DOUBLE_EQ(840.0 / 2100 * 940, cw);
  EXPECT_DOUBLE_EQ(420.0 / 2970 * 1340, ch);
  EXPECT_DOUBLE_EQ(1060.0 * 940 / 2100, ox);  // right column
  EXPECT_DOUBLE_EQ((230.0 + 2 * 420) * 1340 / 2970, oy);  // third row
  r.GetLabelGeometry(2, 4, 1, &cw, &ch, &ox, &oy);
  EXPECT_DOUBLE_EQ(200.0 * 940 / 2100, ox);  // left column
  // Kind -1 means the whole page, so the label number 5 has no effect.
  r.GetLabelGeometry(-1, 5, 1, &cw, &ch, &ox, &oy);
  EXPECT_DOUBLE_EQ(940, cw);
  EXPECT_EQ(0, ox);
  // A content at 0 % of label 5 starts at the label's corner.
  const LytContent c = Content("@ADD1", 0, 0, 100, 100);
  const RECT box = r.GetContentDeviceRect(&c, 2, 5, 0, 0, 1);
  EXPECT_EQ((int)(30.444 + 1060.0 * 940 / 2100), box.left);
  // The fraction of the edge counts before truncation: 30.444 + 482.761 gives 513, where a whole
  // 30 would give 512.
  EXPECT_EQ((int)(30.444 + 1070.0 * 1340 / 2970), box.top);
}

TEST_F(Geometry, FontHeightFollowsTheBoxHeightOrTheWidthWhenVertical) {
  CLytRender r;
  Page(r);
  LytContent c = Content("STATIC", 0, 0, 10, 5);  // 94 x 67
  c.fontSize = 0;
  // Size 0 takes the full box height; 50 takes half, 33.5 cut to 33.
  EXPECT_EQ(67, r.GetContentFontHeight(&c, -1, 0, 1));
  c.fontSize = 50;
  EXPECT_EQ(33, r.GetContentFontHeight(&c, -1, 0, 1));
  c.vertical = 1;
  EXPECT_EQ(47, r.GetContentFontHeight(&c, -1, 0, 1));
}

TEST_F(Geometry, DraggedRectangleBecomesPercentAndBack) {
  CLytRender r;
  Page(r);
  LytContent c = Content("F_TEXT", 0, 0, 0, 0);
  const RECT drawn{130, 230, 224, 364};
  // The offset 10, 20 must be the same both ways. The width 224 - 130 = 94 is 10 % of 940.
  r.RectToContent(&c, &drawn, -1, 0, 10, 20, 1);
  const RECT back = r.GetContentDeviceRect(&c, -1, 0, 10, 20, 1);
  EXPECT_EQ(drawn.left, back.left);
  EXPECT_EQ(drawn.top, back.top);
  EXPECT_NEAR(drawn.right, back.right, 1);
  EXPECT_NEAR(drawn.bottom, back.bottom, 1);
  EXPECT_NEAR(10.0, c.width, 1e-9);
}

TEST_F(Geometry, ConstructionReadsTheMinusMarkAndStartsEmpty) {
  const char* marks[] = {"-", "▽", "▼", "△", "▲", "-"};
  // 5 lies past the last special mark and falls back to "-", as 0 does.
  for (int m = 0; m <= 5; ++m) {
    SetMinusMarkIni(m);
    CLytRender r;
    EXPECT_EQ(r.minusMark, marks[m]);
    EXPECT_EQ(0, r.contentCount);
    EXPECT_EQ(0, r.freeFrameCount);
    EXPECT_EQ(0, r.keepFreeFrames);
    EXPECT_TRUE(r.layoutFileName.IsEmpty());
  }
}

}  // namespace
