// Lines, shapes and pictures, and the preview guides that never reach a printer.
#include <cstdlib>

#include "render_fixture.h"
#include "tirnel3/colors.h"

namespace {

// Draws one kind of item at a time through CLytRender onto a recording device, then compares the
// recorded GDI calls with coordinates worked out by hand. Each test makes the device first, sets
// the page with Page and only then draws, since positions come from the page. Content positions
// and sizes are percentages of the printable area, which on the standard 1000 x 1400 page starts
// at about 30.444 and measures 940 x 1340. Calls add up on the device until Clear, so a test that
// draws twice clears in between. The postcard tests read an installed layout and compare two
// drawings with each other.
class Shapes : public RenderTest {};

TEST_F(Shapes, LineWidthsApplyOnlyWhenPrinting) {
  for (bool printer : {false, true}) {
    CDC* dc = printer ? Printer() : Screen();
    CLytRender r;
    Page(r);
    LytContent line = Content("LINE1", 10, 10, 50, 4);
    line.lineAttr = 5;
    r.DrawYokoLine(dc, -1, 0, &line, PS_DASH, 0, 0, 1);
    auto lines = Calls("LineTo");
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(printer ? 5 : 1, lines[0].penWidth);
    if (!printer) {
      EXPECT_EQ((UINT)PS_DASH, lines[0].penStyle & 0xF);  // a wide pen draws solid
    }
    auto moves = Calls("MoveToEx");
    EXPECT_EQ(moves[0].args[1], lines[0].args[3]);  // horizontal through the middle
    // The top is 10 % of 1340 = 134 and the height 4 % = 53.6. Adding half the height to the
    // origin gives 191.244, truncated to 191.
    EXPECT_EQ((long)(30.444 + 134 + 53.6 / 2), lines[0].args[3]);
    // 10 % of 940 is 94, so the line starts at 30 + 94 = 124; its width of 50 % adds 470 and ends
    // it at 594.
    EXPECT_EQ(124, lines[0].args[0]);
    EXPECT_EQ(594, lines[0].args[2]);
  }
}

TEST_F(Shapes, FilledRectangleHasNoOutline) {
  int slots[8] = {1, 1, 2, 3, 4, 5, 6, 7};
  // The fixture starts with coloured printing off. The slots are stored and then read back, so
  // that the drawing below uses them.
  SetUserColorMst(slots);
  GetUserColorMst(nullptr);
  CDC* dc = Printer();
  CLytRender r;
  Page(r);
  LytContent rect = Content("RECT", 10, 10, 20, 10);
  // Bit 0x100 asks for a filled shape. The 5 in the low byte is then not used as an outline width,
  // as no line is drawn.
  rect.lineAttr = 0x105;
  rect.colour = RGB(200, 220, 240);
  r.DrawRect(dc, -1, 0, &rect, 0, 0, 0, 1);
  EXPECT_TRUE(Calls("LineTo").empty());
  auto fills = Calls("FillRect");
  ASSERT_EQ(1u, fills.size());
  EXPECT_EQ(124, fills[0].args[0]);
  Clear();
  // Without bit 0x100 the same rectangle is an outline: four sides of width 3 in the item's
  // colour.
  rect.lineAttr = 3;
  r.DrawRect(dc, -1, 0, &rect, 0, 0, 0, 1);
  EXPECT_EQ(4u, Calls("LineTo").size());
  EXPECT_EQ(3, Calls("LineTo")[0].penWidth);
  EXPECT_EQ(RGB(200, 220, 240), Calls("LineTo")[0].penColor);
}

TEST_F(Shapes, VerticalLineOfNoWidthStandsAtItsLeftEdge) {
  CDC* dc = Screen();
  CLytRender r;
  Page(r);
  const LytContent line = Content("LINE2", 10, 10, 0, 20);
  r.DrawTateLine(dc, -1, 0, &line, 0, 0, 0, 1);
  auto lines = Calls("LineTo");
  ASSERT_EQ(1u, lines.size());
  // With a width of 0 there is no half width to add, so x stays at 30 + 94 = 124.
  EXPECT_EQ(124, lines[0].args[0]);
}

TEST_F(Shapes, EllipsesFrameDecorationsAndTheSelectionFrame) {
  CDC* dc = Screen();
  CLytRender r;
  Page(r);
  LytContent f = Content("F_TEXT", 10, 10, 20, 10);
  CLytRender::SetFrameDecor(&f, 1 | 4 | 8);
  // Both settings share the option field. The decoration is set first and must still read back as
  // 1 + 4 + 8 = 13 after the text mode is stored.
  CLytRender::SetFixTextMode(&f, 2);
  EXPECT_EQ(2, CLytRender::GetFixTextMode(f.option));
  EXPECT_EQ(13, CLytRender::GetFrameDecor(f.option));
  r.DrawFrameDecor(dc, -1, 0, &f, 0, 0, 1);
  EXPECT_EQ(1u + 4u, Calls("LineTo").size());
  auto arcs = Calls("Arc");
  ASSERT_EQ(1u, arcs.size());
  // GDI draws a complete ellipse when an arc's start and end points are the same.
  EXPECT_EQ(arcs[0].args[0], arcs[0].args[4]);  // starts and ends at the top-left corner
  Clear();
  f.lineAttr = 0x101;
  r.DrawEllipse(dc, -1, 0, &f, 0, 0, 0, 1);
  EXPECT_EQ(1u, Calls("Ellipse").size());
  Clear();
  r.DrawSelectFrame(dc, -1, 0, &f, 0, 0, 1);
  auto lines = Calls("LineTo");
  ASSERT_EQ(4u, lines.size());
  // The frame is red although coloured printing is off here, so the user's colour setting does not
  // reach this guide.
  EXPECT_EQ(RGB(255, 0, 0), lines[0].penColor);
  EXPECT_EQ((UINT)PS_DASHDOT, lines[0].penStyle & 0xF);
}

TEST_F(Shapes, PicturesFromTheLayoutFolderOrAFullPath) {
  ASSERT_NO_FATAL_FAILURE(InstallStandardLayouts());
  CDC* dc = Screen();
  CLytRender r;
  Page(r);
  LytContent p = Content("PICT", 10, 10, 20, 10);
  // A bare file name is looked up in the layout folder, which InstallStandardLayouts has pointed
  // at E:\LAYOUT\.
  p.text = "logo.bmp";
  r.DrawPict(dc, -1, 0, &p, nullptr, 0, 0, 1);
  EXPECT_EQ(1u, Calls("StretchDIBits").size());
  Clear();
  p.text = "none.bmp";  // missing: nothing, and the page goes on
  r.DrawPict(dc, -1, 0, &p, nullptr, 0, 0, 1);
  EXPECT_TRUE(Calls("StretchDIBits").empty());
  p.key = "F_PICT";
  p.text = "E:\\LAYOUT\\logo.bmp";
  r.DrawPict(dc, -1, 0, &p, nullptr, 0, 0, 1);
  EXPECT_EQ(1u, Calls("StretchDIBits").size());
}

TEST_F(Shapes, NoPreviewGuideOnAPrinter) {
  CDC* dc = Printer();
  CLytRender r;
  Page(r);
  const int used[14] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  r.DrawPaperFrame(dc, 0, 0, 1);
  r.DrawFuutouFrame(dc, 1, 1, 100, 0, 0, 1);
  r.DrawHagakiFrame(dc, 0, 0, 1, 1);
  r.DrawAdressSheetFrame(dc, used, 3, 2, 1, 0, 0, 1);
  // AllCalls covers calls of every name, so even a stray MoveToEx on the printer would fail the
  // test.
  EXPECT_TRUE(AllCalls().empty());
}

TEST_F(Shapes, PaperAndEnvelopeFrames) {
  CDC* dc = Screen();
  CLytRender r;
  Page(r);
  r.DrawPaperFrame(dc, 0, 0, 1);
  auto lines = Calls("LineTo");
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ(2, lines[0].penWidth);
  // The first side runs along the top to the right edge, 30 + 940; the second runs down to the
  // bottom, 30 + 1340.
  EXPECT_EQ(970, lines[0].args[2]);
  EXPECT_EQ(1370, lines[1].args[3]);
  // An upright envelope's address side: the flap above the paper.
  Clear();
  r.DrawFuutouFrame(dc, 1, 1, 90, 0, 0, 1);
  lines = Calls("LineTo");
  // Four sides of the paper come first, then three lines of the flap, so the flap starts at index
  // 4.
  ASSERT_EQ(7u, lines.size());
  EXPECT_EQ(30 + 30, lines[4].args[2]);  // L + F / 3
  // 30.444 - 90 is -59.556, and the cast cuts towards zero to -59. Rounding down would give -60.
  EXPECT_EQ((long)(30.444 - 90), lines[4].args[3]);  // T - F, truncated
  // The last flap line closes at the paper's top right corner.
  EXPECT_EQ(970, lines[6].args[2]);
  EXPECT_EQ(30, lines[6].args[3]);
  // Its back: the fold under the top edge; lying envelopes: right of the right edge.
  Clear();
  r.DrawFuutouFrame(dc, 1, 0, 90, 0, 0, 1);
  EXPECT_EQ(30 + 90, Calls("LineTo")[4].args[3]);
  Clear();
  r.DrawFuutouFrame(dc, 0, 1, 90, 0, 0, 1);
  EXPECT_EQ(970 + 90, Calls("LineTo")[4].args[2]);
}

TEST_F(Shapes, PostcardBoxes) {
  CDC* dc = Screen();
  CLytRender r;
  Page(r, 1060, 1540);  // a printable area of 1000 x 1480: one device unit per 0.1 mm
  r.DrawHagakiFrame(dc, 0, 0, 1060 / 1000.0, 1);
  auto moves = Calls("MoveToEx");
  ASSERT_EQ(8u, moves.size());
  // Box 0 stands apart from the code. Boxes 1 to 7 hold the digits at a pitch of 66, except for 76
  // between the third and the fourth (569 to 645), where the code divides into three and four
  // digits.
  const long xs[8] = {85, 437, 503, 569, 645, 711, 777, 843};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(30 + xs[i], moves[i].args[0]) << i;
  EXPECT_EQ(30 + 77, moves[0].args[1]);
  EXPECT_EQ(30 + 120, moves[1].args[1]);
  auto lines = Calls("LineTo");
  EXPECT_EQ(RGB(255, 0, 0), lines[0].penColor);
  // Each box is four lines, so box i starts at index 4 * i. Its first line ends at the right edge
  // and its second at the bottom.
  EXPECT_EQ(30 + 437 + 61, lines[4].args[2]);          // digit 1 is 61 wide
  EXPECT_EQ(30 + 120 + 85, lines[5].args[3]);          // and 85 high
  EXPECT_EQ(30 + 120 + 80, lines[4 * 7 + 1].args[3]);  // digit 7 is 80 high
}

// The installed postcard front's code digits sit in the red boxes of the preview on every
// size of card (the preview pane, the card in points and at 600 dpi), and every box lies
// on the card.
TEST_F(Shapes, PostcardCodeDigitsSitInTheirBoxesOnEverySize) {
  ASSERT_NO_FATAL_FAILURE(InstallStandardLayouts());
  // A postcard is 100 x 148 mm: at 72 units an inch that is about 283 x 420, and at 600 dpi 2362 x
  // 3496.
  const struct { int w, h; } cards[] = {{540, 800}, {283, 420}, {1000, 1480}, {2362, 3496}};
  for (const auto& card : cards) {
    CDC* dc = Screen(card.w + 10, card.h + 10);
    CLytRender r;
    ASSERT_EQ(1, r.ReadHagakiLayout(1, 1));
    Page(r, card.w, card.h);
    r.DrawHagakiFrame(dc, 0, 0, card.h / 1480.0, 1);
    const auto moves = Calls("MoveToEx");
    const auto lines = Calls("LineTo");
    ASSERT_EQ(8u, moves.size());
    ASSERT_EQ(32u, lines.size());
    RECT boxes[8];
    for (int i = 0; i < 8; ++i) {
      // The corner moved to gives left and top, the end of the first line the right side and the
      // end of the second the bottom.
      boxes[i] = RECT{moves[i].args[0], moves[i].args[1], lines[4 * i].args[2], lines[4 * i + 1].args[3]};
      EXPECT_GE(boxes[i].left, 0) << card.w << " box " << i;
      EXPECT_GE(boxes[i].top, 0) << card.w << " box " << i;
      EXPECT_LE(boxes[i].right, card.w) << card.w << " box " << i;
      EXPECT_LE(boxes[i].bottom, card.h) << card.w << " box " << i;
    }
    // The boxes are already copied out, so the frame's calls can go and only those of the digits
    // are examined below.
    Clear();
    int digits = 0;
    for (int i = 0; i < r.contentCount; ++i)
      if (r.contents[i].key == "@MAIL") r.DrawMail(dc, -1, 0, &r.contents[i], "1234567", 0, 0, 1);
    for (const plat::GdiCall& c : Calls("DrawText")) {
      ASSERT_EQ(1u, c.text.size()) << c.ToString();
      // In the code 1234567 each digit equals its place, so its value is also the index of its
      // box. Box 0 is not a digit's, hence the range 1 to 7.
      const int d = c.text[0] - '0';
      ASSERT_TRUE(d >= 1 && d <= 7) << c.ToString();
      const RECT& b = boxes[d];
      const long cx = (c.args[0] + c.args[2]) / 2, cy = (c.args[1] + c.args[3]) / 2;
      // Centres are compared, not edges, because the text cell may differ in size from its box.
      // Two device units are allowed for rounding on every card size.
      EXPECT_LE(std::abs(cx - (b.left + b.right) / 2), 2) << card.w << " digit " << d << " " << c.ToString();
      EXPECT_LE(std::abs(cy - (b.top + b.bottom) / 2), 2) << card.w << " digit " << d << " " << c.ToString();
      ++digits;
    }
    // Without this count, digits that were not drawn would pass unnoticed, as the loop checks just
    // the calls it finds.
    EXPECT_EQ(7, digits) << card.w;
  }
}

// The installed postcard back's greeting is drawn whole: every text of it fits the width
// of its box on every size of card.
TEST_F(Shapes, PostcardBackTextsFitTheirBoxesOnEverySize) {
  ASSERT_NO_FATAL_FAILURE(InstallStandardLayouts());
  const struct { int w, h; } cards[] = {{540, 800}, {283, 420}, {2362, 3496}};
  for (const auto& card : cards) {
    CDC* dc = Screen(card.w + 10, card.h + 10);
    CLytRender r;
    // The second argument 0 reads the back of the card; the front is read with 1.
    ASSERT_EQ(1, r.ReadHagakiLayout(1, 0));
    Page(r, card.w, card.h);
    int texts = 0;
    for (int i = 0; i < r.contentCount; ++i)
      if (r.contents[i].key == "STATIC") r.DrawItemText(dc, -1, 0, &r.contents[i], r.contents[i].text, 0, 0, 1);
    for (const plat::GdiCall& c : Calls("DrawText")) {
      // The text is measured in the font it was drawn with, so a font too large for a small card
      // shows up here.
      EXPECT_LE(TextWidth(c), c.args[2] - c.args[0]) << card.w << " " << c.ToString();
      EXPECT_LE(c.args[2], card.w) << c.ToString();
      ++texts;
    }
    EXPECT_EQ(5, texts) << card.w;
  }
}

TEST_F(Shapes, LabelSheetOutlinesAndHighlights) {
  // The array runs row by row over two columns, so index 3 is the right label of the second row.
  const int used[12] = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};  // labels 0 and 3
  for (double scale : {1.0, 2.0}) {
    CDC* dc = Screen(3000, 3000);
    CLytRender r;
    Page(r);
    r.DrawAdressSheetFrame(dc, used, 5, 2, 2, 0, 0, scale);
    auto rr = Calls("RoundRect");
    std::vector<COLORREF> colours;
    for (const auto& c : rr) colours.push_back(c.penColor);
    if (scale == 1) {
      ASSERT_EQ(4u, rr.size());
      // Used labels come first in black, then the second label in red and the first in green.
      // Zooming drops the red one.
      EXPECT_EQ((std::vector<COLORREF>{0, 0, RGB(255, 0, 0), RGB(0, 255, 0)}), colours);
    } else {
      ASSERT_EQ(3u, rr.size());  // no second label on a zoomed preview
      EXPECT_EQ((std::vector<COLORREF>{0, 0, RGB(0, 255, 0)}), colours);
    }
    // label 0: left column, first row
    EXPECT_EQ((long)(30.444 + 200.0 / 2100 * 940 * scale), rr[0].args[0]);
    // The sheet is measured in 0.1 mm, 2100 x 2970. At scale 1 the top is 30.444 + 103.77, cut to
    // 134; the zoom multiplies the distance but not the origin.
    EXPECT_EQ((long)(30.444 + 230.0 / 2970 * 1340 * scale), rr[0].args[1]);
    EXPECT_EQ((long)(10 * scale), rr[0].args[4]);
    // label 3 (used, right column of row 1) is the left column's second in drawing order
    EXPECT_EQ((long)(30.444 + 1060.0 / 2100 * 940 * scale), rr[1].args[0]);
    EXPECT_EQ(1u, rr[0].brushStyle);  // hollow
  }
}

}  // namespace
