// Colours.
#include "tirnel3/colors.h"

#include "settings_fixture.h"

namespace {

class ColorsTest : public SettingsTest {};

TEST_F(ColorsTest, ScreenColoursFromCommaTexts) {
  PutIni("[COLOR]\r\n合計１=255,0,0\r\n合計２=0,128,255\r\nタイトル２=300,0,0\r\n");
  GetColorMst();
  // Red is the low byte and blue the third: 0,128,255 becomes 0xFF8000, and 300 leaves 300 - 256 =
  // 44, which is 0x2C.
  EXPECT_EQ(MyGetColor(5), 0x0000FFu);
  EXPECT_EQ(MyGetColor(6), 0xFF8000u);
  EXPECT_EQ(MyGetColor(8), 0x00002Cu);  // 300 cut to 8 bits
  EXPECT_EQ(MyGetColor(2), 0u);         // empty: black
  EXPECT_EQ(MyGetColor(11), MyGetColor(1));
}

TEST_F(ColorsTest, UserColoursSwitchedOff) {
  PutIni("[USERCOLOR]\r\nカラー=0\r\nシート消費税=3\r\n");
  int out[8] = {};
  GetUserColorMst(out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[3], 3);
  EXPECT_EQ(out[1], 7);
  // With the switch at 0 the copied array still holds the 3 from the file, but the lookup answers
  // 7.
  EXPECT_EQ(GetUserColorId(3), 7);
  EXPECT_EQ(GetUserColor(3, 1), 0u);
  EXPECT_EQ(GetUserColor(3, 0), 0xFF0000u);
}

TEST_F(ColorsTest, CodesOutsideTheTable) {
  PutIni("[USERCOLOR]\r\nカラー=1\r\nシート小計=9\r\n");
  GetUserColorMst(nullptr);
  EXPECT_EQ(GetUserColorId(0), 1);
  EXPECT_EQ(GetUserColorId(1), 9);
  // Code 9 is stored as read; the slot lookup turns it into red, while ColorCodeToRGB gives black
  // for it.
  EXPECT_EQ(GetUserColor(1, 1), 0x0000FFu);  // red
  EXPECT_EQ(GetUserColor(0, 1), 0x0000FFu);  // selector 0 is slot 1 here
  EXPECT_EQ(ColorCodeToRGB(9), 0u);
  EXPECT_EQ(ColorCodeToRGB(4), 0x00FFFFu);
  EXPECT_EQ(ColorCodeToRGB(6), 0xFFFF00u);
}

TEST_F(ColorsTest, NoSectionDefaultsAndWrite) {
  int out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  GetUserColorMst(out);
  EXPECT_EQ(out[0], 0);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(out[i], 7);
  // Element 0 is the switch and has to be 1 here: at 0 the lookups after the reload would answer 7
  // instead of 3 and 1.
  int in[8] = {1, 2, 3, 4, 5, 6, 8, 1};
  EXPECT_NE(SetUserColorMst(in), 0);
  EXPECT_NE(Ini().find("シート枠=6"), std::string::npos);
  EXPECT_EQ(GetUserColorId(2), 7);  // the loaded table is not changed by the write
  GetUserColorMst(nullptr);
  EXPECT_EQ(GetUserColorId(2), 3);
  EXPECT_EQ(GetUserColorId(7), 1);
}

}  // namespace
