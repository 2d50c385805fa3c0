// Page geometry: preview rectangles of every page kind, printer shifts and envelope margins.
#include <gtest/gtest.h>

#include <string>

#include "uldratest/testsupport.h"
#include "prngeometry.h"
#include "rovena3/rovena3.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"

namespace {

// The default pane of 1000 x 800 is wider than an upright page, so in portrait cases the height
// sets the scale and the spare width is split left and right.
PrnPreviewInput Pane(int kind, int portrait, int w = 1000, int h = 800) {
  PrnPreviewInput in;
  in.kindId = kind;
  in.portrait = portrait;
  in.paneWidth = w;
  in.paneHeight = h;
  return in;
}

TEST(PrnGeometry, StatementPages) {
  PrnPreviewPage p = PrnPreviewPageRect(Pane(5005, 1));
  EXPECT_EQ(217, p.left);
  // The page fills the height of 800; the 434 pixels left beside its 566 are halved, which puts
  // the left edge at 217.
  EXPECT_EQ(0, p.top);
  EXPECT_EQ(566, p.right - p.left);
  EXPECT_EQ(800, p.bottom - p.top);
  p = PrnPreviewPageRect(Pane(5006, 0));
  EXPECT_EQ(0, p.left);
  // On its side the page fills the width instead: (800 - 708) / 2 leaves 46 above and below.
  EXPECT_EQ(46, p.top);
  EXPECT_EQ(1000, p.right);
  EXPECT_EQ(708, p.bottom - p.top);
}

TEST(PrnGeometry, PostcardAndLabels) {
  PrnPreviewPage p = PrnPreviewPageRect(Pane(5012, 1));
  EXPECT_EQ(540, p.right - p.left);
  EXPECT_EQ(800, p.bottom);
  EXPECT_EQ(230, p.left);
  // The scale is pixels per 0.1 mm of the card's 148 mm height: 800 / 1480.
  EXPECT_NEAR(0.5405, p.postcardScale, 1e-4);
  // The postcard ignores the form's orientation.
  EXPECT_EQ(540, PrnPreviewPageRect(Pane(5012, 0)).right - 230);

  PrnPreviewInput in = Pane(5010, 1);
  in.sealAttr1 = 900;
  in.sealAttr2 = 300;
  p = PrnPreviewPageRect(in);
  EXPECT_EQ(100, p.left);
  // A label takes eight tenths of the pane width, and its height follows from the attributes: 800
  // * 300 / 900 = 266, rounded down.
  EXPECT_EQ(800, p.right - p.left);
  EXPECT_EQ(266, p.bottom - p.top);
  EXPECT_EQ((800 - 266) / 2, p.top);
  in.sealAttr1 = 0;  // unset label attributes give an empty page, not a division by zero
  p = PrnPreviewPageRect(in);
  EXPECT_EQ(p.top, p.bottom);
}

class PrnEnvelope : public ::testing::Test {
 protected:
  void SetUp() override { SetCwd(); }
  plat::test::TempSuite suite;
};

TEST_F(PrnEnvelope, GlueFlapScaledOrATenthOfTheHeight) {
  const short code = GetFuutouLayut(3, 1);
  SIZE sz{};
  ASSERT_EQ(1, GetFuutouSize(code, &sz));
  char name[16];
  GetFuutouIniKey(code, name);
  // A stored flap of 0 counts as unset, so the preview falls back to a tenth of the envelope's
  // height.
  SetPrnFuutouNorisiroIni(name, 0);

  PrnPreviewInput in = Pane(5011, 1);
  in.fuutouKind = 3;
  in.fuutouFace = 1;
  PrnPreviewPage p = PrnPreviewPageRect(in);
  // The envelope's long side takes eight tenths of the pane height, 640, whichever way it lies;
  // the flap is scaled by the same t / sz.cy.
  const int t = 800 * 8 / 10;
  EXPECT_EQ(t, p.bottom - p.top);
  EXPECT_EQ(80, p.top);
  EXPECT_EQ(t * sz.cx / sz.cy, p.right - p.left);
  EXPECT_EQ((1000 - (p.right - p.left)) / 2, p.left);
  EXPECT_EQ(t * (sz.cy / 10) / sz.cy, p.fuutouNorisiro);

  SetPrnFuutouNorisiroIni(name, 300);
  p = PrnPreviewPageRect(in);
  EXPECT_EQ(t * 300 / sz.cy, p.fuutouNorisiro);

  in.portrait = 0;
  p = PrnPreviewPageRect(in);
  EXPECT_EQ(t, p.right - p.left);
  EXPECT_EQ(t * sz.cx / sz.cy, p.bottom - p.top);
  EXPECT_EQ(t * 300 / sz.cy, p.fuutouNorisiro);
}

TEST(PrnGeometry, PrinterShiftByMergeMode) {
  // Only modes 2 and 3 shift, by the same amount in opposite directions; any other mode gives 0.
  EXPECT_EQ(0, PrnMergeOffset(1, 50));
  EXPECT_EQ(50, PrnMergeOffset(2, 50));
  EXPECT_EQ(-50, PrnMergeOffset(3, 50));
  EXPECT_EQ(0, PrnMergeOffset(0, 50));
  EXPECT_EQ(0, PrnMergeOffset(4, 50));
}

TEST(PrnGeometry, EnvelopeMargins) {
  struct Case {
    int orientation, insert, print, paper;
    int x, y;
  };
  // An envelope of 1200 x 2350 on A4 (2100 x 2970), B4 (2570 x 3640) and A3 (2970 x 4200).
  const Case cases[] = {
      {1, 1, 0, 0, 450, 0},   {1, 2, 0, 0, 900, 0},  {1, 0, 0, 0, 0, 0},    {2, 1, 0, 0, 0, 450},
      {1, 1, 1, 0, 450, 620}, {2, 1, 1, 0, 620, 450}, {1, 0, 2, 0, 900, 0}, {1, 1, 2, 0, 450, 0},
      {1, 2, 2, 0, 0, 0},     {1, 0, 3, 1, 1370, 1290}, {1, 2, 7, 2, 1770, 0},
  };
  // The margin is the paper left beside the envelope. On A4 the spare width is 2100 - 1200 = 900:
  // insert position 1 takes half, 2 all of it, 0 none. Print position 1 adds the spare length,
  // 2970 - 2350 = 620, 2 mirrors the insert position, 3 does both, and 7 acts like 0. Orientation
  // 2 swaps x and y.
  for (const Case& c : cases) {
    FuutouMarginInput in;
    in.orientation = c.orientation;
    in.insertPos = c.insert;
    in.printPos = c.print;
    in.paperCode = c.paper;
    in.width = 1200;
    in.height = 2350;
    int x = -1, y = -1;
    FuutouMargin(in, &x, &y);
    EXPECT_EQ(c.x, x) << c.orientation << c.insert << c.print << c.paper;
    EXPECT_EQ(c.y, y) << c.orientation << c.insert << c.print << c.paper;
  }
  FuutouMarginInput in;
  // Margin type 0 returns the stored pair as it is.
  in.marginType = 0;
  in.stored[0] = 12;
  in.stored[1] = 34;
  int x, y;
  FuutouMargin(in, &x, &y);
  EXPECT_EQ(12, x);
  EXPECT_EQ(34, y);
  // With shiftPrint set, both margins are 0: neither the stored pair nor the centring of insert
  // position 1 is used.
  in.shiftPrint = 1;
  in.marginType = 1;
  in.insertPos = 1;
  in.width = 1200;
  FuutouMargin(in, &x, &y);
  EXPECT_EQ(0, x);
  EXPECT_EQ(0, y);
}

}  // namespace

namespace {
// The width is cut by the screen's proportions, not by a fixed limit: 2560 drops to 1920 at height
// 1080 but stays at 1100, and 2000 x 1080 is kept whole.
TEST(PrnGeometry, PreviewPaneOfWideScreens) {
  EXPECT_EQ(1920, PrnPreviewPaneRight(2560, 1080));
  EXPECT_EQ(2560, PrnPreviewPaneRight(2560, 1100));
  EXPECT_EQ(2000, PrnPreviewPaneRight(2000, 1080));
  EXPECT_EQ(3440, PrnPreviewPaneRight(5120, 1400));
  EXPECT_EQ(1280, PrnPreviewPaneRight(1280, 984));
}
}  // namespace
