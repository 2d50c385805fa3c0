// varo4.ini and addprn.ini: defaults on an empty folder, clamps and special keys on stored
// values, and what the setters write.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "nebiki.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "tirnel3/fileops.h"
#include "varo4ini.h"

namespace {

class Varo4Ini : public ::testing::Test {
 protected:
  void SetUp() override { SetIniFolder(); }
  void Store(const std::string& text) { suite.Write("C:\\varo4.ini", text); }
  std::string File() { return suite.Read("C:\\varo4.ini"); }
  plat::test::TempSuite suite;
};

TEST_F(Varo4Ini, PathsAreTheStartFolder) {
  char buf[300];
  EXPECT_STREQ("C:\\varo4.ini", GetVaro4IniPath(buf));
  EXPECT_STREQ("C:\\addprn.ini", GetAddPrnIniPath(buf));
}

TEST_F(Varo4Ini, DeepStartFolderIsKeptWhole) {
  // A start folder of more than 100 bytes: the files stay in it, and a path buffer that
  // is too small gets no cut path.
  const std::string deep = "C:\\" + std::string(60, 'a') + "\\" + std::string(60, 'b');
  // The folder is 3 + 60 + 1 + 60 = 124 characters, and "\varo4.ini" brings the path to 134. With
  // its terminator it can't go into the 100 bytes of small, but fits in the 300 of big.
  ASSERT_EQ(0, mymkdir((deep + "\\").c_str()));
  ASSERT_TRUE(SetCurrentDirectory(deep.c_str()));
  SetIniFolder();
  char small[100];
  // Filled with x, the buffer can't look empty by chance: an empty string in it must have been put
  // there by the call.
  std::memset(small, 'x', sizeof small);
  EXPECT_STREQ("", GetVaro4IniPath(small));
  EXPECT_STREQ("", GetAddPrnIniPath(small, sizeof small));
  char big[300];
  EXPECT_EQ(deep + "\\varo4.ini", std::string(GetVaro4IniPath(big, sizeof big)));
  SetHistCadMode(1);
  EXPECT_EQ(1, GetHistCadMode());
  EXPECT_NE(std::string::npos, suite.Read(deep + "\\varo4.ini").find("CADMODE=1"));
  // The current directory belongs to the process and not to the fixture, so it is put back before
  // the next test's SetUp takes the start folder from it.
  SetCurrentDirectory("C:\\");
}

TEST_F(Varo4Ini, EmptyFileGivesDefaults) {
  EXPECT_EQ(2, GetHistKingakuDecimal());
  EXPECT_EQ(2, GetHistTankaDecimal());
  int a = -1, b = -1;
  GetHistScrollRows(&a, &b);
  EXPECT_EQ(9, a);
  EXPECT_EQ(17, b);
  int f[7];
  GetHistScrFont(&f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]);
  EXPECT_EQ(80, f[0]);
  EXPECT_EQ(100, f[6]);
  char text[100];
  EXPECT_STREQ("ＭＳ ゴシック", GetHistFont(text));
  EXPECT_STREQ("御中", GetHistKeishou(text));
  EXPECT_STREQ("-", GetHistPrnKingakuSuffix(text));
  EXPECT_EQ(1, GetHistKeihiTankaDisp());
  EXPECT_EQ(10, GetHistNiniWarikake());

  NebikiSetting n{};
  GetHistScrNebiki(&n);
  EXPECT_STREQ("計", n.name1);
  EXPECT_STREQ("値引き", n.name);
  EXPECT_STREQ("小計", n.name2);
  EXPECT_EQ(1, n.use1);
  EXPECT_EQ(1, n.use2);
  EXPECT_EQ(1, n.rounding);
  EXPECT_EQ(1, n.form);

  int c[7];
  GetZaiChoufukuCond(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6]);
  const int wantCond[7] = {1, 1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(wantCond[i], c[i]) << i;

  int count = 0;
  char name[100], unit[100];
  GetHistTosuu(name, &count, unit);
  EXPECT_STREQ("戸数", name);
  EXPECT_EQ(1, count);
  EXPECT_STREQ("式", unit);

  int mode, e3, e4, e5;
  double unitValue = -1;
  // The call returns 5 although nothing is stored, so its result can't be used to tell whether the
  // key exists.
  EXPECT_EQ(5, GetHistKingakuChousei(&mode, &unitValue, &e3, &e4, &e5));
  EXPECT_EQ(1, mode);
  EXPECT_EQ(0.0, unitValue);
  EXPECT_EQ(10, e3);

  int s4 = -1;
  GetHistSijizai(nullptr, nullptr, nullptr, &s4);  // null pointers are skipped
  EXPECT_EQ(0, s4);

  int x = -1, y = -1;
  GetAuxInputPos(1, &x, &y);
  EXPECT_EQ(0, x);
  EXPECT_EQ(1, GetAuxZeroOption(4));
  EXPECT_EQ(0, GetAddPrnFuutouChuui());
  EXPECT_EQ(1, GetAddPrnDate1());
  EXPECT_FALSE(suite.Exists("C:\\varo4.ini"));  // reading never creates the file
}

// The limits are inclusive and each field is judged by itself: 30 is too low, 120 and 101 are too
// high and become 80, while 80, 90 and 100 stay as stored.
TEST_F(Varo4Ini, FontScalesOutsideTheirRangeReadAs80) {
  Store("[HISTORY]\r\n画面ﾌｫﾝﾄ=30,120,90,80,100,100,101\r\n");
  int f[7];
  GetHistScrFont(&f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]);
  const int want[7] = {80, 80, 90, 80, 100, 100, 80};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(want[i], f[i]) << i;
}

TEST_F(Varo4Ini, EnclosureStampTextByChoice) {
  Store("[HISTORY]\r\n印刷在中=1,5\r\n");
  int on = 0, choice = 0;
  char text[41];
  // Choice 5 has a fixed text, so it is found although the file holds no text key. Choice 3 has
  // neither a fixed nor a stored text here and gives an empty string.
  GetHistPrnZaichuu(&on, &choice, text);
  EXPECT_EQ(1, on);
  EXPECT_EQ(5, choice);
  EXPECT_STREQ("請求書在中", text);
  char small[20];
  EXPECT_STREQ("", GetHistPrnZaichuuText(3, small));
  EXPECT_STREQ("見積書在中", GetHistPrnZaichuuText(4, small));

  // The search below can't hit the switch's own line by mistake, since there the key is followed
  // by "=" and not by "2".
  SetHistPrnZaichuu(0, 2, "無視");  // off: the text is not written
  EXPECT_EQ(std::string::npos, File().find("印刷在中2"));
  SetHistPrnZaichuu(1, 2, "図面在中");
  GetHistPrnZaichuu(&on, &choice, text);
  EXPECT_EQ(2, choice);
  EXPECT_STREQ("図面在中", text);
}

TEST_F(Varo4Ini, DiscountTextsRoundTripThroughNull) {
  NebikiSetting n{};
  std::strcpy(n.name1, "計");
  // An empty name is written as the word NULL between its commas, and reading turns that word back
  // into an empty string.
  n.name[0] = 0;
  std::strcpy(n.name2, "小計");
  n.use1 = 1; n.use2 = 0; n.rate = 15; n.rounding = 3; n.roundTarget = 1; n.form = 2;
  n.amount = 30000;
  SetHistScrNebiki(&n);
  EXPECT_NE(std::string::npos, File().find("画面値引き=計,NULL,小計,1,0,15,3,1,2,30000"));
  NebikiSetting r{};
  // The x shows that the getter really empties the name instead of leaving the caller's buffer as
  // it was.
  std::strcpy(r.name, "x");
  GetHistScrNebiki(&r);
  EXPECT_STREQ("", r.name);
  EXPECT_STREQ("小計", r.name2);
  EXPECT_EQ(30000.0, r.amount);
  EXPECT_EQ(2, r.form);
}

TEST_F(Varo4Ini, ShortBuffersCutBeforeParsing) {
  // 金額調整 reads through 12 bytes: "1,500,10,20" survives, the last field is lost.
  Store("[HISTORY]\r\n金額調整=1,500,10,20,30\r\n少数桁数=3,5\r\n");
  int mode, c, d, e = -1;
  double unit;
  GetHistKingakuChousei(&mode, &unit, &c, &d, &e);
  EXPECT_EQ(500.0, unit);
  // "1,500,10,20" is 11 characters and fills the 12 bytes together with its terminator. The fourth
  // number still arrives whole, and the fifth reads as 0 instead of the stored 30.
  EXPECT_EQ(20, d);
  EXPECT_EQ(0, e);
  EXPECT_EQ(3, GetHistDecimalDigits());
}

TEST_F(Varo4Ini, SettersWriteWhatGettersRead) {
  SetHistKeihiHasuu(2, 3);
  SetHistGoukeiHasuu(18);
  SetHistKingakuChousei(2, 100.0, 1, 2, 3);
  SetHistPavrelArea(1.5, 2, 0.125);
  SetHistPrnBikou("備考文", 2, 1, 2);
  EXPECT_EQ(3, GetHistKeihiHasuu(2));
  // The expense number is part of the key, so storing a value for expense 2 leaves expense 1 at
  // its default.
  EXPECT_EQ(0, GetHistKeihiHasuu(1));
  EXPECT_EQ(18, GetHistGoukeiHasuu());
  std::string f = File();
  EXPECT_NE(std::string::npos, f.find("経費2端数=3\r\n"));
  EXPECT_NE(std::string::npos, f.find("金額調整=2,100,1,2,3\r\n"));
  // 0.125 lies exactly halfway between 0.12 and 0.13 and must go up. A formatter that rounds
  // halves to the even digit would write 0.12 and fail here.
  EXPECT_NE(std::string::npos, f.find("Pavrel面積=1.50,2.00,0.13\r\n"));
  char buf[64];
  EXPECT_STREQ("備考文", GetHistPrnBikou(buf, 2, 1, 2));
  EXPECT_NE(std::string::npos, f.find("印刷請求備考12=備考文"));
}

TEST_F(Varo4Ini, CursorMovesAndPalettes) {
  SetAuxMove("名称", -1, 0, 4);
  SetAuxMove("規格", 0, 0, 4);
  SetAuxMove("規格", 7, 1, 4);
  EXPECT_EQ(5, GetAuxMove("名称", 5, 0, 4));  // -1: no move set
  EXPECT_EQ(0, GetAuxMove("規格", 5, 0, 4));
  EXPECT_EQ(7, GetAuxMove("規格", 5, 1, 4));
  EXPECT_EQ(9, GetAuxMove("単位", 9, 0, 4));  // missing key
  EXPECT_EQ(5, GetAuxMove("規格", 5, 0, 5));  // another section
  EXPECT_NE(std::string::npos, File().find("[補助入力遷移V_4]"));

  SetAuxInputPos(1, 120, 340);
  int x = 0, y = 0;
  GetAuxInputPos(9, &x, &y);  // any other palette number is the calculator
  EXPECT_EQ(120, x);
  EXPECT_EQ(340, y);
  SetAuxZeroOption(5, 0);
  EXPECT_EQ(0, GetAuxZeroOption(5));
  // Each option has its own entry: switching off number 5 leaves number 1 at its default of 1.
  EXPECT_EQ(1, GetAuxZeroOption(1));
}

TEST_F(Varo4Ini, ColumnWidthsAreCheckedBySum) {
  int def[kSheetPos2Count];
  GetSheetPos2Default(4, def);
  struct Case { const char* stored; bool kept; };
  // Fields 10-19 sum to 12,000 (replaced), to exactly 10,002 (kept), to 100 (replaced).
  const Case cases[] = {
      {"1,2,3,4,5,6,7,8,9,1200,1200,1200,1200,1200,1200,1200,1200,1200,1200", false},
      {"1,2,3,4,5,6,7,8,9,1002,1000,1000,1000,1000,1000,1000,1000,1000,1000", true},
      {"1,2,3,4,5,6,7,8,9,10,10,10,10,10,10,10,10,10,10", false},
  };
  for (const Case& c : cases) {
    Store(std::string("[ｼｰﾄ座標2]\r\n4=") + c.stored + "\r\n");
    int w[kSheetPos2Count];
    GetSheetPos2(4, w);
    if (c.kept) {
      // Fields 1 to 9 don't count towards the sum, so their tiny widths survive when the ten
      // fields after them add up to an accepted value.
      EXPECT_EQ(1, w[0]);
      EXPECT_EQ(1002, w[9]);
    } else {
      // A bad sum replaces the whole record, including the first nine fields, which had nothing to
      // do with it.
      for (int i = 0; i < kSheetPos2Count; ++i) EXPECT_EQ(def[i], w[i]) << c.stored;
    }
  }
  int single[kSheetPos2Count];
  GetSheetPos2Default(5, single);
  EXPECT_EQ(2000, single[1]);
  EXPECT_EQ(1, single[18]);

  int w3[kSheetPos3Count];
  Store("[ｼｰﾄ座標3]\r\nNULL=1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,10000\r\n");
  // Here the sum runs over all 17 fields: 1 + 10000 is one too many and brings the defaults, while
  // sixteen zeros and 10000 are accepted, zeros included.
  GetSheetPos3(w3);
  EXPECT_EQ(500, w3[0]);  // 10,001: defaults
  Store("[ｼｰﾄ座標3]\r\nNULL=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,10000\r\n");
  GetSheetPos3(w3);
  EXPECT_EQ(0, w3[0]);
  EXPECT_EQ(10000, w3[16]);
  SetSheetPos3(w3);  // zeros become 1, in the record and in the file
  EXPECT_EQ(1, w3[0]);
  EXPECT_NE(std::string::npos, File().find("NULL=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,10000"));

  int w2[kSheetPos2Count];
  GetSheetPos2Default(4, w2);
  // Index 8 is field 9, just outside the summed fields 10 to 19, so raising its zero to 1 doesn't
  // disturb the sum check on reading.
  w2[8] = 0;
  SetSheetPos2(5, w2);
  int r2[kSheetPos2Count];
  GetSheetPos2(5, r2);
  EXPECT_EQ(1, r2[8]);
}

TEST_F(Varo4Ini, AddPrnOptions) {
  // The setter reports success with a value other than 0.
  EXPECT_NE(0, SetAddPrnFuutouChuui(1));
  SetAddPrnPaperInsert(1);
  SetAddPrnDate1(0);
  EXPECT_EQ(1, GetAddPrnFuutouChuui());
  EXPECT_EQ(1, GetAddPrnPaperInsert());
  EXPECT_EQ(0, GetAddPrnDate1());
  std::string f = suite.Read("C:\\addprn.ini");
  EXPECT_NE(std::string::npos, f.find("[封筒]\r\n注意=1"));
}

}  // namespace
