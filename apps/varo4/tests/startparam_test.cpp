// Start of varo4 from the hand-off file: start kinds, the fields of lines 2 and 3, stems
// that would leave the data folder, and the helpers that live with the start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plat/msgbox.h"
#include "uldratest/testsupport.h"
#include "startparam.h"
#include "tirnel3/param.h"
#include "tirnel3/startup.h"

namespace {

// Feeds hand-off blocks to FillVaro4StartParam and compares the record it fills with the expected
// fields, refused input included. Each Block starts zeroed, so a line that a test does not set
// reads as an empty string. One test takes the longer way: it writes the parameter file and lets
// Varo4StartUp fill the global Varo4StartParam. The AuxMove helpers answer differently by the
// tanpyou field of that same global, so the tests that change it put it back before they end.
struct Block {
  char lines[PARAM_LINES][PARAM_SLOT] = {};
  // Lines count from 1 here, as in the hand-off's own numbering: Set(3, ...) writes lines[2]. The
  // text and its terminator must fit in PARAM_SLOT.
  void Set(int line, const char* text) { std::strcpy(lines[line - 1], text); }
};

TEST(Varo4Start, StartKindsGiveKindAndRunMode) {
  struct Case { const char* line1; int kind, mode, tanpyou; };
  // Kinds 1 to 4 come through unchanged in run mode 1, while 8 and 9 are kinds 1 and 2 in run mode
  // 2. Only 3 and 4 set tanpyou. "11" must give zeros, which shows that the whole text counts and
  // not just its first digit.
  const Case cases[] = {
      {"1", 1, 1, 0}, {"2", 2, 1, 0}, {"3", 3, 1, 1}, {"4", 4, 1, 1},
      {"8", 1, 2, 0}, {"9", 2, 2, 0}, {"5", 0, 0, 0}, {"6", 0, 0, 0},
      {"7", 0, 0, 0}, {"11", 0, 0, 0}, {"", 0, 0, 0}, {"x", 0, 0, 0},
  };
  for (const Case& c : cases) {
    Block b;
    b.Set(1, c.line1);
    Varo4StartParamRec p;
    FillVaro4StartParam(b.lines, &p);
    EXPECT_EQ(c.kind, p.mituKind) << c.line1;
    EXPECT_EQ(c.mode, p.runMode) << c.line1;
    EXPECT_EQ(c.tanpyou, p.tanpyou) << c.line1;
  }
}

TEST(Varo4Start, FieldsOfTheHandOff) {
  Block b;
  b.Set(1, "3");
  b.Set(2, "1,100,100");
  b.Set(3, "12,-----,ta001,ta001002");
  b.Set(4, "No.123");
  b.Set(6, "取引先");
  b.Set(8, "工事名");
  b.Set(9, "件名");
  Varo4StartParamRec p;
  FillVaro4StartParam(b.lines, &p);
  EXPECT_EQ(100, p.roumuRitu1);
  EXPECT_EQ(100, p.roumuRitu2);
  EXPECT_EQ(12, p.hikIndex);
  EXPECT_STREQ("-----", p.tanStem);
  EXPECT_STREQ("ta001", p.hikStem);
  EXPECT_STREQ("ta001002", p.mituStem);
  EXPECT_STREQ("No.123", p.mituNo);
  EXPECT_STREQ("取引先", p.torihikiName);
  EXPECT_STREQ("工事名", p.koujiName);
  EXPECT_STREQ("件名", p.kenmei);
}

// Line 19 names the record handed over: the cabinet's "mark,kind,digest" (or the
// "mark,kind" it wrote before the digest), the ledger's "mark,kind" with its wider mark. An
// empty line (an earlier version's parameters) hands none, and the kind comes from line
// 18; anything else is damaged.
TEST(Varo4Start, TheIdentityLineIsReadOrRefusedAsDamaged) {
  struct Case {
    const char* line1;
    const char* line18;
    const char* line19;
    int handed;
    unsigned long long mark;
    int kind, digested;
  };
  const Case cases[] = {
      {"1", "2,3", "4660,35,00000000000000ff", 1, 4660, 35, 1},
      {"1", "2,3", "4660,35", 1, 4660, 35, 0},
      {"1", "2,3", "", 0, 0, 0x23, 0},
      {"1", "", "", 0, 0, 0, 0},
      {"3", "", "18446744073709551615,2", 1, 18446744073709551615ull, 2, 0},
      {"3", "", "0,2", 1, 0, 2, 0},
      {"1", "2,3", "4660", -1, 0, 0, 0},
      {"1", "2,3", "65536,35", -1, 0, 0, 0},
      {"1", "2,3", "x,35", -1, 0, 0, 0},
      {"1", "2,3", "4660,35,zz", -1, 0, 0, 0},
      {"1", "2,3", "4660,35,", -1, 0, 0, 0},
      {"1", "2,3", "4660,256", -1, 0, 0, 0},
      {"1", "2,3", " 4660,35", -1, 0, 0, 0},
      {"3", "", "18446744073709551616,2", -1, 0, 0, 0},
      {"3", "", "1,2,00000000000000ff", -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line1) + " | " + c.line19);
    Block b;
    b.Set(1, c.line1);
    b.Set(3, "0,2601,260101,2601010011");
    b.Set(18, c.line18);
    b.Set(19, c.line19);
    Varo4StartParamRec p;
    FillVaro4StartParam(b.lines, &p);
    EXPECT_EQ(p.recordHanded, c.handed);
    EXPECT_EQ(p.recordMark, c.mark);
    // A damaged line must leave mark and digested at 0, but what it leaves in recordKind is not
    // pinned down.
    if (c.handed >= 0) {
      EXPECT_EQ(p.recordKind, c.kind);
    }
    EXPECT_EQ(p.recordDigested, c.digested);
  }
}

// A gap ends the reading of its line, and what was read before it stays. In "1,,90" the 90 must
// not slide into roumuRitu1 nor reach roumuRitu2; in "7,,A01,A0001" the 7 is kept and both later
// stems stay empty.
TEST(Varo4Start, EmptyFieldsStopTheScan) {
  Block b;
  b.Set(1, "1");
  b.Set(2, "1,,90");
  b.Set(3, "7,,A01,A0001");
  Varo4StartParamRec p;
  FillVaro4StartParam(b.lines, &p);
  EXPECT_EQ(0, p.roumuRitu1);
  EXPECT_EQ(0, p.roumuRitu2);
  EXPECT_EQ(7, p.hikIndex);
  EXPECT_STREQ("", p.hikStem);
  EXPECT_STREQ("", p.mituStem);
}

TEST(Varo4Start, StemsThatNameOtherPlacesAreRefused) {
  const char* bad[] = {"..\\x", "a\\b", "a/b", "C:x", "..", "a*", "\"a\""};
  for (const char* s : bad) {
    Block b;
    b.Set(1, "1");
    // The index and "T01" are good, so the scan gets as far as the two stems under test.
    b.Set(3, ("1,T01," + std::string(s) + "," + s).c_str());
    Varo4StartParamRec p;
    FillVaro4StartParam(b.lines, &p);
    EXPECT_STREQ("", p.hikStem) << s;
    EXPECT_STREQ("", p.mituStem) << s;
  }
  // A trail byte 0x5C inside a character is not a separator ("表" is 0x95 0x5C).
  EXPECT_EQ(1, IsPlainStem("表A0001"));
  // A single dot inside a stem is allowed; only the name ".." is refused above.
  EXPECT_EQ(1, IsPlainStem("A0001.x"));
  EXPECT_EQ(0, IsPlainStem(""));
}

TEST(Varo4Start, StartUpReadsParamAndRemovesUndoInf) {
  plat::test::TempSuite suite;
  plat::MessageBoxScript boxes;  // no system folder configured: its message is recorded
  static char lines[PARAM_LINES][PARAM_SLOT];
  std::memset(lines, 0, sizeof lines);
  std::strcpy(lines[0], "9");
  std::strcpy(lines[1], "1,80,120");
  std::strcpy(lines[2], "3,T0001,H0001,M0001");
  ParamFileWrite(lines);
  std::string undo = std::string((const char*)GetWorkDrv()) + "undo.inf";
  // The file is put there first, so its absence after Varo4StartUp proves a removal.
  suite.Write(undo, "x");
  ASSERT_TRUE(suite.Exists(undo));

  Varo4StartUp();
  EXPECT_EQ(2, Varo4StartParam.runMode);
  EXPECT_EQ(2, Varo4StartParam.mituKind);
  EXPECT_EQ(120, Varo4StartParam.roumuRitu2);
  EXPECT_STREQ("M0001", Varo4StartParam.mituStem);
  EXPECT_FALSE(suite.Exists(undo));
  // The record is global; without this reset the later tests would start from run mode 2 and these
  // stems.
  Varo4StartParam = Varo4StartParamRec();
}

TEST(Varo4Start, SmallHelpers) {
  EXPECT_EQ(1, IsMituKind(1));
  EXPECT_EQ(1, IsMituKind(3));
  EXPECT_EQ(0, IsMituKind(2));
  EXPECT_EQ(0, IsMituKind(4));
  int hi, lo;
  OrderRowRange(3, 9, &hi, &lo);
  EXPECT_EQ(9, hi);
  EXPECT_EQ(3, lo);
  OrderRowRange(5, 5, &hi, &lo);
  EXPECT_EQ(5, hi);
  EXPECT_EQ(5, lo);
  char buf[64];
  // The value is rounded to three decimals, then trailing zeros go, and the point with them:
  // 3.0004 becomes 3.000 and then "3".
  EXPECT_STREQ("12.5", FormatDbl3Trim(12.5, buf));
  EXPECT_STREQ("3", FormatDbl3Trim(3.0004, buf));
  EXPECT_STREQ("0.001", FormatDbl3Trim(0.0005, buf));
}

TEST(Varo4Start, AuxMoveCodes) {
  Varo4StartParam.tanpyou = 0;
  EXPECT_EQ(10, AuxMoveToColumn(16));
  EXPECT_EQ(4, AuxMoveToColumn(17));
  EXPECT_EQ(3, AuxMoveToColumn(9));
  // Entry and code are inverse here: code 9 is entry 2, and code 16 is entry 9, which
  // AuxMoveCodeOfEntry(9, 1) turns back into 16. Entry -1, nothing selected, gives code 0.
  EXPECT_EQ(2, AuxMoveComboEntry(9));
  EXPECT_EQ(9, AuxMoveComboEntry(16));
  EXPECT_EQ(5, AuxMoveCodeOfEntry(5, 0));
  EXPECT_EQ(11, AuxMoveCodeOfEntry(4, 1));
  EXPECT_EQ(16, AuxMoveCodeOfEntry(9, 1));
  EXPECT_EQ(0, AuxMoveCodeOfEntry(-1, 0));
  EXPECT_EQ(1, AuxMoveToColumnTanpyou(2));
  EXPECT_EQ(7, AuxMoveToColumnTanpyou(7));
  EXPECT_EQ(1, AuxMoveToColumnTanpyou(99));
  // With tanpyou set the same calls follow another table: code 3 is now entry 2, and code 12,
  // which has no entry of its own, falls to entry 0.
  Varo4StartParam.tanpyou = 1;
  EXPECT_EQ(2, AuxMoveComboEntry(3));
  EXPECT_EQ(0, AuxMoveComboEntry(12));
  EXPECT_EQ(3, AuxMoveCodeOfEntry(2, 0));
  EXPECT_EQ(7, AuxMoveCodeOfEntry(6, 1));
  Varo4StartParam.tanpyou = 0;
}

}  // namespace
