// Rounding settings of section 端数: one key with two defaults, the keys
// GetHasuuPathIni selects, and the two keys SetHasuuPathIni writes.
#include <cstring>
#include <string>

#include "settings_fixture.h"

namespace {

// Checks which key of section 端数 each rounding accessor reads or writes, and what comes back when
// that key is absent. At index 0 the text getter and the number getter share one key but differ in
// their default, "5" against 1.
class RoundingTest : public SettingsTest {};

TEST_F(RoundingTest, OneKeyTwoDefaults) {
  char b[100];
  EXPECT_STREQ(GetHasuuPathIni(b, 0), "5");
  EXPECT_EQ(GetHasuuDecModeIni(0), 1);
}

TEST_F(RoundingTest, PathSelectsItsKey) {
  PutIni("[端数]\r\n工事項目合計=2\r\nｵﾌﾟｼｮﾝ=1\r\n工事項目=3\r\n労務費=4\r\n掛率指定経費=0\r\n");
  char b[100];
  EXPECT_STREQ(GetHasuuPathIni(b, 0), "2");
  EXPECT_STREQ(GetHasuuPathIni(b, 3), "1");
  EXPECT_STREQ(GetHasuuPathIni(b, 1), "3");
  EXPECT_STREQ(GetHasuuPathIni(b, 2), "3");
  EXPECT_STREQ(GetHasuuPathIni(b, -1), "3");
  EXPECT_EQ(GetHasuuDecModeIni(0), 2);
  EXPECT_EQ(GetHasuuDecModeIni(1), 4);
  EXPECT_EQ(GetHasuuDecModeIni(2), 0);
  EXPECT_EQ(GetHasuuDecModeIni(3), 3);
}

TEST_F(RoundingTest, SetPathWritesFirstAndFourthOnly) {
  // The 8 and 9 in the middle must not reach the file.
  const int values[4] = {3, 8, 9, 1};
  SetHasuuPathIni(values);
  EXPECT_EQ(Ini(), "[端数]\r\n工事項目合計=3\r\nｵﾌﾟｼｮﾝ=1\r\n");
  char b[100];
  EXPECT_STREQ(GetHasuuPathIni(b, 1), "5");
  // A null array writes nothing, so the earlier text stays.
  SetHasuuPathIni(nullptr);
  EXPECT_EQ(Ini(), "[端数]\r\n工事項目合計=3\r\nｵﾌﾟｼｮﾝ=1\r\n");
  EXPECT_EQ(SetHasuuDecModeIni(nullptr), 0);
}

}  // namespace
