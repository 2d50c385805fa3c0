// The settings program's rules without windows: quenz.ini, the jump table, the per-trade
// commands, the history lists of the history edit and the layout-set copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "histlists.h"
#include "layoutcopy.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "quenzcmds.h"
#include "quenzids.h"
#include "quenzini.h"
#include "tirnel3/history.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"

namespace {

// Calls the ini getters and setters, the command tables, the history lists and the layout copy
// directly, with no window open. The fixture points the ini functions at quenz.ini in the start
// folder before each test. A test then seeds raw text with Put or writes through a setter, and
// checks what a getter returns or what Ini() finds in the file. The table and integer checks need
// no installation and use plain TEST. LayoutCopy extends the fixture with the layout folder.
class QuenzModel : public tirnel3::test::InstallationTest {
 protected:
  // The base SetUp has to run first: InitQuenzIniPath records the folder that is current at that
  // moment, and the tests expect it to be kStart.
  void SetUp() override {
    InstallationTest::SetUp();
    InitQuenzIniPath();
    ini_ = std::string(kStart) + "\\quenz.ini";
  }
  // A missing file reads as empty text, so a search in it fails its expectation without Get being
  // called for a file that is not there.
  std::string Ini() { return Has(ini_) ? Get(ini_) : ""; }
  std::string ini_;
};

TEST_F(QuenzModel, MissingFileGivesTheDefaults) {
  ASSERT_FALSE(Has(ini_));
  EXPECT_EQ(GetNamePrnPaperIni(), 1);
  char logo[100] = {};
  EXPECT_STREQ(GetLogoEditIni(logo), "Pbrush.exe");
  EXPECT_EQ(GetKoujiShubetuIni(), 1);
  char names[PRNINFO_SLOTS][PRNINFO_NAME] = {};
  int a[10], b[10], c[10], d[10];
  EXPECT_EQ(GetPrnInfoIni(names, a, b, c, d), 0);
  for (int editor : {1, 2}) {
    int x = 0, y = 0, z = 0;
    GetAuxDispIni(editor, &x, &y, &z);
    // The three values are packed as decimal digits, so one comparison covers them all: 1, 1, 1
    // gives 111, while a 0 left in x would give 11.
    EXPECT_EQ(x * 100 + y * 10 + z, 111) << editor;
  }
  EXPECT_EQ(GetDentakuZeroIni(1), 1);
  // Starting from 9 shows that the getter writes the zeros itself when the key is absent.
  int px = 9, py = 9;
  GetAuxPosIni(1, &px, &py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);
  EXPECT_FALSE(Has(ini_)) << "reading creates nothing";
}

TEST_F(QuenzModel, PrinterEntriesCloseTheirGaps) {
  // Entries 1 and 2 exist but are empty, so entry 3 has to arrive in slot 0 with a count of 1.
  Put(ini_, "[HISTORY]\r\nﾌﾟﾘﾝﾀ情報1=\r\nﾌﾟﾘﾝﾀ情報2=\r\nﾌﾟﾘﾝﾀ情報3=PDF,1,2,3,9\r\n");
  char names[PRNINFO_SLOTS][PRNINFO_NAME] = {};
  std::strcpy(names[1], "untouched");
  int a[10] = {}, b[10] = {}, c[10] = {}, d[10] = {};
  ASSERT_EQ(GetPrnInfoIni(names, a, b, c, d), 1);
  EXPECT_STREQ(names[0], "PDF");
  EXPECT_EQ(a[0] * 1000 + b[0] * 100 + c[0] * 10 + d[0], 1239);
  EXPECT_STREQ(names[1], "untouched") << "slots after the count are the caller's";
  // Slot 1 still holds the marker text. It is emptied before saving, or the setter would be handed
  // a second printer and entry 2 could not be expected empty.
  names[1][0] = '\0';
  SetPrnInfoIni(names, a, b, c, d);
  const std::string text = Ini();
  EXPECT_NE(text.find("ﾌﾟﾘﾝﾀ情報1=PDF,1,2,3,9\r\n"), std::string::npos) << text;
  // Saving rewrites the unused entries as well: keys 2 to 10 stay in the file with empty values,
  // so the old entry 3 does not survive beside the new entry 1.
  for (int k = 2; k <= 10; ++k)
    EXPECT_NE(text.find("ﾌﾟﾘﾝﾀ情報" + std::to_string(k) + "=\r\n"), std::string::npos) << k;
}

TEST_F(QuenzModel, PalettesOutsideOneToFourUseTheCalculatorKeys) {
  // 0 and 5 lie outside 1 to 4 and share the key 電卓, so 56,78 replaces 12,34. Palette 4 has keys
  // of its own and must not disturb them.
  SetAuxPosIni(0, 12, 34);
  SetAuxPosIni(5, 56, 78);
  SetDentakuZeroIni(5, 2);
  SetAuxPosIni(4, 1, 2);
  SetDentakuZeroIni(4, 2);
  const std::string text = Ini();
  EXPECT_NE(text.find("電卓=56,78"), std::string::npos) << text;
  EXPECT_NE(text.find("電卓0ｵﾌﾟｼｮﾝ=2"), std::string::npos);
  EXPECT_NE(text.find("ｶｳﾝﾀ=1,2"), std::string::npos);
  EXPECT_NE(text.find("ｶｳﾝﾀ0ｵﾌﾟｼｮﾝ=2"), std::string::npos);
  int x = 0, y = 0;
  GetAuxPosIni(0, &x, &y);
  EXPECT_EQ(x * 100 + y, 5678);
  // The option was stored through palette 5 and is read through palette 1, which shows that the
  // fallback uses the keys of palette 1.
  EXPECT_EQ(GetDentakuZeroIni(1), 2);
  SetAuxDispIni(1, 0, 1, 0);
  SetAuxDispIni(7, 1, 0, 0);
  EXPECT_NE(Ini().find("種類=0,1,0"), std::string::npos);
  EXPECT_NE(Ini().find("名称=1,0,0"), std::string::npos);
}

TEST_F(QuenzModel, PathRecordedAtStartStaysAndIsNeverCut) {
  // The long folder name pushes the full path past the 100 bytes of the small buffer below, while
  // the 300 bytes of the big one still hold it.
  const std::string deep = std::string(kStart) + "\\" + std::string(120, 'a');
  ASSERT_TRUE(CreateDirectory(deep.c_str(), nullptr));
  ASSERT_EQ(_chdir(deep.c_str()), 0);
  InitQuenzIniPath();
  // Going back to kStart before the first write separates the two cases: a path worked out at
  // write time would create ini_ instead of the file in the deep folder.
  ASSERT_EQ(_chdir(kStart), 0);
  SetKoujiShubetuIni(3);
  EXPECT_TRUE(Has(deep + "\\quenz.ini")) << "the folder of the start, not the current one";
  EXPECT_FALSE(Has(ini_));
  EXPECT_EQ(GetKoujiShubetuIni(), 3);
  char small[100] = {};
  EXPECT_STREQ(GetQuenzIniFile(small, sizeof small), "") << "a cut path would name another file";
  char big[300] = {};
  EXPECT_EQ(std::string(GetQuenzIniFile(big, sizeof big)), deep + "\\quenz.ini");
}

TEST(QuenzRules, TradesAndPerTradeCommands) {
  EXPECT_EQ(TradeCmdOf(7), ID_TRADE_DENKI);   // 工事種別 7 starts with 電気
  EXPECT_EQ(TradeCmdOf(3), ID_TRADE_SETUBI);
  EXPECT_EQ(TradeOfCmd(ID_TRADE_KENCHIKU), 4);
  EXPECT_EQ(TradeOfCmd(0), 1);
  // Each row holds a general command and its four versions, in the order of the trade commands 435
  // to 438. With 586, for example, 437 gives 480.
  const struct { unsigned cmd; unsigned per[4]; } cases[] = {
      {586, {478, 479, 480, 481}}, {439, {483, 484, 485, 579}}, {584, {487, 582, 486, 580}}};
  for (const auto& c : cases) {
    for (int t = 0; t < 4; ++t) EXPECT_EQ(PerTradeCmd(c.cmd, 435 + t), c.per[t]) << c.cmd << " " << t;
    EXPECT_EQ(PerTradeCmd(c.cmd, 0), 0u);
  }
  const unsigned choice[4][3] = {{469, 470, 578}, {471, 472, 473}, {474, 475, 476}, {583, 454, 585}};
  for (int t = 0; t < 4; ++t)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ZaiEditCmd(435 + t, k + 1), choice[t][k]);
  EXPECT_EQ(ZaiEditCmd(0, 1), 0u);
  EXPECT_STREQ(ShubetuName(437), "設備");
  EXPECT_EQ(ShubetuName(0), nullptr);
}

// Every current command against each wParam, as the jump table gives it.
TEST(QuenzRules, JumpTable) {
  // Three commands for each of the four trades, then 0 and 482, which belong to no trade and must
  // fall to the defaults.
  const int current[] = {469, 470, 578, 471, 472, 473, 474, 475, 476, 583, 454, 585, 0, 482};
  for (int cur : current) {
    // The trade is not kept for every source. Target 1 from 472 gives 471, but from 473 it gives
    // the default 469, so the table cannot be replaced by a rule that works out the trade first.
    const unsigned to1 = cur == 470 ? 469 : cur == 472 ? 471 : cur == 475 ? 474 : cur == 454 ? 583 : 469;
    const unsigned to2 = (cur == 469 || cur == 578) ? 470 : (cur == 471 || cur == 473) ? 472
                         : (cur == 474 || cur == 476) ? 475 : (cur == 583 || cur == 585) ? 454 : 470;
    // Target 3 keeps the trade only from its second and third commands: 472 and 473 give 473,
    // while 471 gives the default 578.
    const unsigned to3 = (cur == 470 || cur == 578) ? 578 : (cur == 472 || cur == 473) ? 473
                         : (cur == 475 || cur == 476) ? 476 : (cur == 454 || cur == 585) ? 585 : 578;
    EXPECT_EQ(JumpTarget(1, cur), to1) << cur;
    EXPECT_EQ(JumpTarget(2, cur), to2) << cur;
    EXPECT_EQ(JumpTarget(3, cur), to3) << cur;
  }
  EXPECT_EQ(JumpTarget(0, 470), 0u);
  EXPECT_EQ(JumpTarget(4, 470), 0u);
}

TEST(QuenzRules, IntegerHelpers) {
  EXPECT_EQ(MyMin3(3, -1, 2), -1);
  EXPECT_EQ(MyMax3(3, -1, 7), 7);
  int lo = 0, hi = 0;
  MySortPair(&lo, &hi, 9, 4);
  EXPECT_EQ(lo * 10 + hi, 49);
  MySortPair(&lo, &hi, 5, 5);
  EXPECT_EQ(lo * 10 + hi, 55);
}

TEST(QuenzRules, HistoryListsInTheirOrder) {
  const auto& items = HistListItems();
  // Position and list number are not interchangeable: item 22 holds list 15, a distance of 7, and
  // item 37 holds list 31, a distance of 6.
  ASSERT_EQ(items.size(), 51u);
  EXPECT_EQ(items[0].text, "取引先");
  EXPECT_EQ(items[8].text, "材料検索");
  EXPECT_EQ(items[8].list, 1);
  EXPECT_EQ(items[9].text, "見積･備考1-名称1");
  EXPECT_EQ(items[9].list, 2);
  EXPECT_EQ(items[22].list, 15);
  EXPECT_EQ(items[23].text, "請求･備考1-名称1");
  EXPECT_EQ(items[23].list, 16);
  EXPECT_EQ(items[37].list, 31);
  EXPECT_EQ(items[50].text, "納品･備考7-名称2");
  EXPECT_EQ(items[50].list, 44);
  EXPECT_EQ(HistListNumber("支持材名称"), 30);
  EXPECT_EQ(HistListNumber("なし"), -1);
}

TEST_F(QuenzModel, DeletingHistoryEntries) {
  ASSERT_EQ(UpdateHist(61, "A社"), 1);
  ASSERT_EQ(UpdateHist(61, "B社"), 1);
  ASSERT_EQ(UpdateHist(62, "件名1"), 1);
  // Two entries occupy indexes 0 and 1, so index 2 is the first one out of range and gives -1.
  EXPECT_EQ(DeleteHistEntry(61, 2), -1);
  // New entries go to the front, so index 0 is B社 and A社 moves up. The results match the entries
  // left: 1 here, 0 after the next deletion.
  EXPECT_EQ(DeleteHistEntry(61, 0), 1);
  char slots[HIST_ENTRIES][HIST_SLOT] = {};
  ASSERT_EQ(ReadHist(61, slots), 1);
  EXPECT_STREQ(slots[0], "A社");
  EXPECT_EQ(DeleteHistEntry(61, 0), 0);
  EXPECT_EQ(ReadHist(61, slots), 0);
  EXPECT_EQ(ReadHist(62, slots), 1) << "other lists stay";
  EXPECT_EQ(DeleteAllHist(), 1);
  EXPECT_FALSE(Has(std::string(kSys) + "histry.mst"));
  EXPECT_EQ(DeleteAllHist(), 1) << "nothing to delete";
}

class LayoutCopy : public QuenzModel {
 protected:
  void SetUp() override {
    QuenzModel::SetUp();
    folder_ = GetLayoutDrv().c_str();
    // The result is ignored, so a folder that already exists does not stop the test.
    CreateDirectory(folder_.c_str(), nullptr);
  }
  std::string folder_;
};

TEST_F(LayoutCopy, CopiesEveryFileOfThePrefixesBothWays) {
  Put(folder_ + "表紙1.lyt", "cover");
  Put(folder_ + "項目A.lyt", "item");
  Put(folder_ + "項目A.lyt1", "old group copy");
  Put(folder_ + "他.lyt", "other prefix");
  for (int i = 0; i < 1005; ++i) Put(folder_ + "内訳" + std::to_string(i) + ".lyt", "d");
  EXPECT_TRUE(CopyLayoutSet(true).empty());
  EXPECT_EQ(Get(folder_ + "表紙1.lyt1"), "cover") << "表紙 is copied under the prefix 表";
  EXPECT_EQ(Get(folder_ + "項目A.lyt1"), "item") << "overwritten";
  EXPECT_TRUE(Has(folder_ + "内訳1004.lyt1")) << "no limit of 1,000 files";
  EXPECT_FALSE(Has(folder_ + "他.lyt1"));
  EXPECT_FALSE(Has(folder_ + "項目A.lyt11")) << "a .lyt1 is not taken for a .lyt";
  // With false the copy runs from .lyt1 to .lyt, so a file that exists only as .lyt1 gains its
  // .lyt.
  Put(folder_ + "住所X.lyt1", "address group");
  EXPECT_TRUE(CopyLayoutSet(false).empty());
  EXPECT_EQ(Get(folder_ + "住所X.lyt"), "address group");
}

TEST_F(LayoutCopy, FailedCopyIsNamedAndTheOthersAreMade) {
  Put(folder_ + "項目1.lyt", "1");
  Put(folder_ + "項目2.lyt", "2");
  Put(folder_ + "封筒.lyt", "3");
  std::vector<std::string> failed;
  {
    // Only the first rename fails, and the block ends the fault before the results are checked.
    // 項目1.lyt meets it, keeps no .lyt1 and is reported by its source name, while the loop goes on
    // with the rest.
    plat::test::FileFault fault(plat::test::FileStep::Rename, 1);
    failed = CopyLayoutSet(true);
    EXPECT_TRUE(fault.Fired());
  }
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0], "項目1.lyt");
  EXPECT_FALSE(Has(folder_ + "項目1.lyt1"));
  EXPECT_TRUE(Has(folder_ + "項目2.lyt1"));
  EXPECT_TRUE(Has(folder_ + "封筒.lyt1"));
}

}  // namespace
