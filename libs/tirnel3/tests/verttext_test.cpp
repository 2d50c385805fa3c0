// Vertical and fixed multi-line text, checked on the recording device.
#include "tirnel3/verttext.h"

#include "tirnel3/boxtext.h"

#include <cstring>

#include "gdi_fixture.h"

namespace {

using V = std::vector<long>;

// The tests draw on the screen device, then read the recorded calls back in drawing order.
// Expected positions are worked out from the box and the font height.
class VertTextTest : public GdiTest {};

// The box is 40 wide and the font 20 high, so each character takes a cell 20 high down the column.
// The bracket's escapement of 2700 is in tenths of a degree: its text runs downwards.
TEST_F(VertTextTest, BracketsTurnTheCharacterBetweenStandsUpright) {
  CDC* dc = Screen();
  LOGFONT lf = Font(20);
  RECT box{100, 0, 140, 200};
  EXPECT_EQ(DrawTateText2(dc, "（株）", &box, 1, 0, &lf), 1);
  auto t = TextCalls();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].name, "TextOut");
  EXPECT_EQ(t[0].font.lfEscapement, 2700);
  // A glyph turned this way hangs to the left of its reference point, so x is the right edge of
  // the centred cell: 140 - 10 = 130.
  EXPECT_EQ(t[0].args, (V{140 - (40 - 20) / 2, 0}));
  EXPECT_EQ(t[1].name, "DrawText");
  EXPECT_EQ(t[1].font.lfEscapement, 0);
  // The upright character gets the whole box width and is centred by DT_CENTER; its top is one
  // cell down, at 20.
  EXPECT_EQ(t[1].args, (V{100, 20, 140, 200, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX}));
  EXPECT_EQ(t[2].name, "TextOut");
  EXPECT_EQ(t[2].args[1], 40);
}

// The mark is a character of its own in the string but takes no cell in the column, so "A" is at
// 20 and not at 40.
TEST_F(VertTextTest, VoicedMarkStandsBesideItsCharacter) {
  CDC* dc = Screen();
  LOGFONT lf = Font(20);
  RECT box{0, 0, 40, 200};
  DrawTateText2(dc, "ｶﾞA", &box, 1, 0, &lf);
  auto t = TextCalls();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].text, "ｶ");
  EXPECT_EQ(t[1].text, "ﾞ");
  // Integer arithmetic: 10 * 7 / 20 is 3, so the mark is drawn at x = 23, level with the character
  // it belongs to.
  EXPECT_EQ(t[1].args, (V{20 + 10 * 7 / 20, 0}));
  EXPECT_EQ(t[2].text, "A");
  EXPECT_EQ(t[2].args[1], 20);  // directly below "ｶ"
}

// Ten characters of 20 need 200, twice the box height of 100. Each half of the box, 20 wide,
// therefore takes five.
TEST_F(VertTextTest, TwiceTheBoxTakesTwoColumnsRightFirst) {
  CDC* dc = Screen();
  LOGFONT lf = Font(20);
  RECT box{0, 0, 40, 100};
  DrawTateText2(dc, "あいうえおかきくけこ", &box, 0, 0, &lf);
  auto t = TextCalls();
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(t[0].args[0], 20);   // right half
  EXPECT_EQ(t[4].args[1], 80);
  EXPECT_EQ(t[5].args[0], 0);    // left half
  EXPECT_EQ(t[5].args[1], 0);
  EXPECT_EQ(t[5].args[2], 20);
}

// The width sets the size here: two characters of 30 need only 60 of the 200 available. The size
// found is also written back to the caller's record.
TEST_F(VertTextTest, SingleColumnTakesTheLargestSizeCentred) {
  CDC* dc = Screen();
  LOGFONT lf = Font(12);
  RECT box{0, 0, 30, 200};
  DrawSingleTateText(dc, "あい", &box, 0, 0, &lf);
  EXPECT_EQ(lf.lfHeight, 30);
  auto t = TextCalls();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].font.lfHeight, 30);
  EXPECT_EQ(t[0].args[1], (200 - 60) / 2);
  EXPECT_EQ(t[1].args[1], 70 + 30);
}

// A vertical text item longer than its box (an address on a postcard) is measured first
// and drawn smaller: every character is drawn and the last one ends inside the box.
TEST_F(VertTextTest, VerticalItemTextLongerThanItsBoxFitsIt) {
  CDC* dc = Screen();
  const struct {
    const char* text;
    long boxHeight;
    long height;   // the size drawn
  } cases[] = {
      {"東京都千代田区丸の内一丁目", 300, 20},   // 13 x 20 = 260: fits at its size
      {"東京都千代田区丸の内一丁目", 200, 15},   // 13 x 20 = 260 > 200: 20 x 200 / 260 = 15
      {"あいうえおかきくけこ", 150, 15},          // ten of 20 cross 150 at the eighth
  };
  for (const auto& c : cases) {
    // Without this the calls of the previous case would be counted again.
    plat::ClearRecordedCalls(dc_);
    LOGFONT lf = Font(20);
    RECT box{0, 0, 40, c.boxHeight};
    DrawText2(dc, c.text, &box, 0, 100, 1, 0, &lf, 1, 0);
    auto t = TextCalls();
    // Each character of these texts is two bytes long, so half the length is the number of
    // characters.
    ASSERT_EQ(t.size(), std::strlen(c.text) / 2) << c.text;
    EXPECT_EQ(t.back().font.lfHeight, c.height) << c.text;
    // In the last case ten characters of 15 fill exactly 150, so the limit itself must be allowed.
    EXPECT_LE(t.back().args[1] + t.back().font.lfHeight, c.boxHeight) << c.text;
    EXPECT_EQ(lf.lfHeight, 20) << "the caller's record keeps its size";
  }
}

// At 20 the box has three columns of five, 15 places for 12 characters. At 21 only two columns of
// four would be left.
TEST_F(VertTextTest, MultiColumnsGrowUntilTheTextFits) {
  CDC* dc = Screen();
  LOGFONT lf = Font(12);
  RECT box{0, 0, 60, 100};
  DrawMaltiTateText(dc, "あいうえおかきくけこさし", &box, 1, 0, &lf);
  auto t = TextCalls();
  ASSERT_EQ(t.size(), 12u);
  EXPECT_EQ(t[0].font.lfHeight, 20);
  EXPECT_EQ(t[0].args[0], 40);   // first column at the right
  EXPECT_EQ(t[0].args[2], 60);
  EXPECT_EQ(t[5].args[0], 20);
  EXPECT_EQ(t[10].args[0], 0);
  plat::ClearRecordedCalls(dc_);
  // The same box and a single character, but with 6 as the fourth argument nothing is drawn.
  DrawMaltiTateText(dc, "あ", &box, 6, 0, &lf);
  EXPECT_TRUE(TextCalls().empty());
}

TEST_F(VertTextTest, FixedColumnsWithCircledNumbers) {
  CDC* dc = Screen();
  LOGFONT lf = Font(12);
  RECT box{0, 0, 80, 100};  // four columns 20 wide, characters 20 high
  DrawFixMultiTateText(dc, "あいうえおかき\r\nさし", &box, 4, 0, 1, 100, 0, &lf);
  auto t = TextCalls();
  // Markers are picked out by their text, so the test does not depend on the order in which
  // markers and characters are drawn.
  std::vector<plat::GdiCall> markers;
  for (auto& c : t)
    if (c.text == "①" || c.text == "②") markers.push_back(c);
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].text, "①");
  EXPECT_EQ(markers[0].args, (V{60, 0}));
  EXPECT_EQ(markers[1].text, "②");
  EXPECT_EQ(markers[1].args, (V{20, 0}));   // third column: the second paragraph starts there
  // Text starts below the marker: four characters a column (80 available).
  for (auto& c : t)
    if (c.text == "あ") {
      EXPECT_EQ(c.args[1], 20);
    } else if (c.text == "お") {
      // The fifth character no longer fits the first column and opens the second, whose left edge
      // is 40.
      EXPECT_EQ(c.args[0], 40);
    } else if (c.text == "さ") {
      EXPECT_EQ(c.args[0], 20);
    }
}

// The underline is a line of its own beside the column, 2 inside the right edge. Only one is
// drawn, as the text needs one of the two columns.
TEST_F(VertTextTest, FixedColumnsUnderline) {
  CDC* dc = Screen();
  LOGFONT lf = Font(12);
  lf.lfUnderline = 1;
  RECT box{0, 0, 100, 100};
  DrawFixMultiTateText(dc, "あい", &box, 2, 0, 0, 80, RGB(255, 0, 0), &lf);
  auto l = Calls("LineTo");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].args, (V{100 - 2, 0, 100 - 2, 80}));
  EXPECT_EQ(l[0].penWidth, 2);
  EXPECT_EQ(lf.lfHeight, 40);
  // The caller's record comes back changed, in height and underline, so it must be set again
  // before it is used for another text.
  EXPECT_EQ(lf.lfUnderline, 0);
}

TEST_F(VertTextTest, FixedLinesWithNumbers) {
  CDC* dc = Screen();
  LOGFONT lf = Font(12);
  RECT box{0, 0, 200, 100};  // five lines 20 high
  // The marker takes three half-width characters of 10, which leaves 170 of 200 for text: 17
  // characters a line, so the long paragraph breaks after "s".
  DrawFixMultiYokoText(dc, "ab\r\ncdefghijklmnopqrstuvwxyz0123\r\nxy", &box, 5, DT_LEFT, 1, 100, 0, &lf);
  auto t = Calls("DrawText");
  std::vector<std::string> texts;
  for (auto& c : t) texts.push_back(c.text);
  // Markers " 1.", " 2.", " 3."; the long paragraph goes on without one.
  std::vector<std::string> want = {" 1.", "ab", " 2.", "cdefghijklmnopqrs", "tuvwxyz0123", " 3.", "xy"};
  EXPECT_EQ(texts, want);
  EXPECT_EQ(t[1].args, (V{30, 0, 200, 20, DT_VCENTER}));
  EXPECT_EQ(t[0].args, (V{0, 0, 200, 20, DT_VCENTER}));
}

// The last character gets a line feed too, and a two-byte character gets one after its second
// byte, never between the two.
TEST(FormatTate, LineFeedAfterEveryCharacter) {
  char buf[32] = "ab";
  EXPECT_STREQ(FormatTateText(buf), "a\nb\n");
  char jp[32] = "あい";
  EXPECT_STREQ(FormatTateText(jp), "あ\nい\n");
}

}  // namespace
