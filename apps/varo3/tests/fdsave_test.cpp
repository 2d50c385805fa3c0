// Saving customers, groups and years to a removable disk and restoring them into the
// cabinet: staging, the cost option, new numbers, periods, room checks and what stays
// untouched.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "cabinetfixture.h"
#include "cabinettree.h"
#include "fdsave.h"
#include "nolvik3/nolvik3.h"
#include "plat/faultinject.h"
#include "plat/paths.h"
#include "tirnel3/fileops.h"
#include "tirnel3/stemlock.h"
#include "uldratest/testsupport.h"

using namespace cabinet;

namespace {

// The size of one whole sheet block: a head of 27 bytes and 300 rows of 669 bytes, 27 + 300 * 669
// = 200727.
constexpr size_t kBlock = 200727;

// Supplies the disk, the work folder and the save request shared by the tests below. The
// operations are called directly, without their dialogs, so each refusal is seen as a return value
// and a recorded message box.
class FdSaveTest : public CabinetFixture {
 protected:
  void SetUp() override {
    CabinetFixture::SetUp();
    std::filesystem::create_directories(suite().root() + "/floppy");
    plat::SetDrive('A', suite().root() + "/floppy", true);
    work_ = GetWorkDrv().c_str();
    // The saves made through this fixture carry an all-zero info block. The block's real contents
    // are checked separately through MakeFdSaveInfo.
    std::memset(&info_, 0, sizeof info_);
  }
  // Saves stem at level under name to A:; 1 when saved.
  int Save(int level, const std::string& stem, const char* name, int choice = kFdChoiceAll,
           std::vector<int> chosen = {}, int cost = 0) {
    FdSaveRequest q;
    q.level = level;
    q.drive = "A:\\";
    q.name = name;
    q.comment = "c";
    q.choiceKind = choice;
    // Just the given slots are written; the remaining entries keep what a new FdSaveRequest holds.
    // The list must not be longer than the request's array, as nothing here checks it.
    for (size_t i = 0; i < chosen.size(); ++i) q.chosen[i] = chosen[i];
    q.costOption = cost;
    return FdSaveToDisk(nullptr, stem.c_str(), info_, q);
  }
  std::string Stage() { return FdStagingFolder(); }
  // Year 6 with group g1, customers c and d and c's estimate e, saved as the year set "y",
  // the group set "g" and the customer set "c".
  void SaveThreeSets() {
    OpenYear(6);
    AddGroup("g1");
    AddCustomer(0, 0, "c");
    AddCustomer(0, 1, "d");
    OpenCustomer(0, 0);
    AddEstimate("e", 1, true);
    // A stem grows by two digits a level: 03 is the year, 0301 its first group and 030101 that
    // group's first customer. A failed ASSERT leaves this helper but not its caller, so callers
    // test HasFatalFailure.
    ASSERT_EQ(Save(kFdLevelYear, "03", "y"), 1);
    ASSERT_EQ(Save(kFdLevelGrp, "0301", "g"), 1);
    ASSERT_EQ(Save(kFdLevelTan, "030101", "c"), 1);
  }
  std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> out;
    for (const plat::FileInfo& f : plat::ListFiles(folder + "*"))
      if (!f.isDir) out.push_back(f.name);
    return out;
  }
  // Gives the drawer table's records the dates, slot by slot, and writes it.
  void Date(const std::vector<const char*>& dates) {
    // Slot 0 is the newest estimate, so the first date belongs to the one added last. The table in
    // memory is changed first and then written, because a save reads the drawer from disk.
    for (size_t i = 0; i < dates.size(); ++i) PutText(S().hik.rec[i].date, dates[i]);
    ASSERT_EQ(WriteHikTable(S().yearIndex, S().grpSlot, S().tanSlot), 1);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (const plat::MessageBoxRecord& b : boxes_.boxes()) t.push_back(b.text);
    return t;
  }
  std::string work_;
  FdSaveInfoBlock info_;
};

// A customer of group 0 slot 0 with estimates "a", "b", "c" (slot 0 holds "c").
class CustomerSet : public FdSaveTest {
 protected:
  void SetUp() override {
    FdSaveTest::SetUp();
    OpenYear(6);
    AddGroup("G");
    AddCustomer(0, 0, "客");
    AddCustomer(0, 1, "先");
    OpenCustomer(0, 0);
    // The stems are kept because the files in the cabinet and in the staging folder are named
    // after them.
    a_ = AddEstimate("a", 1, true);
    b_ = AddEstimate("b");
    c_ = AddEstimate("c");
    // Slot by slot this dates "c" 2003/5/3, "b" 2003/4/1 and "a" 2003/2/1. The period test depends
    // on "a" lying before March.
    Date({"2003/ 5/ 3", "2003/ 4/ 1", "2003/ 2/ 1"});
  }
  std::string a_, b_, c_;
};

TEST_F(CustomerSet, TwoChosenEstimatesAreStagedAloneAndInDrawerOrder) {
  int chosen[150];
  // -1 marks an unused entry. Zero could not serve, as it is the number of the first slot.
  for (int& c : chosen) c = -1;
  chosen[0] = 2;  // "a", chosen first
  chosen[1] = 0;  // "c"
  ASSERT_EQ(CopyTanToWork("030101", kFdChoiceChosen, chosen, 0), 1);
  auto d = std::make_unique<HikBlock>();
  ASSERT_EQ(ReadHikBlock((Stage() + "030101.hik").c_str(), d.get()), kRead);
  // The choice was made as slot 2, then slot 0, but the staged drawer follows the slots: "c" comes
  // first, "a" second, and the next slot is empty.
  EXPECT_EQ(FieldText(d->rec[0].kouji), "c");
  EXPECT_EQ(FieldText(d->rec[1].kouji), "a");
  EXPECT_EQ(d->rec[2].flag, 0);
  // The staging folder may hold the drawer table and files that begin with a chosen stem. A file
  // of "b" or of another customer would end up in the archive.
  for (const std::string& f : Files(Stage()))
    EXPECT_TRUE(f == "030101.hik" || f.rfind(a_, 0) == 0 || f.rfind(c_, 0) == 0) << f;
  EXPECT_TRUE(Has(Stage() + a_ + "-1.rzf"));
  EXPECT_TRUE(Has(Stage() + a_ + ".DOC"));
  EXPECT_TRUE(Has(Stage() + a_ + ".atr"));
  EXPECT_EQ(Get(Stage() + a_ + ".atr"), Get(kMitu + a_ + ".atr")) << "the attribute file goes whole";
  EXPECT_FALSE(Has(Stage() + b_ + ".dt1"));
}

// Names the set's archive cannot hold as they are fail the save before anything is on the
// disk, and the message names the files as the disk names them: two names that differ only
// in case (the staging folder, and any restore, takes them as one file), a name Shift-JIS
// cannot hold, and two such names that the suite lists under one name.
TEST_F(CustomerSet, NamesTheSetCannotHoldFailTheSaveAndAreNamed) {
  struct Case {
    const char* what;
    std::vector<std::string> tails;  // UTF-8, after the estimate's stem
    std::string said;                // %s: the estimate's stem
  } cases[] = {
      {"case pair", {".X01", ".x01"}, "大文字と小文字だけが違う名前のファイルは別々に書庫に格納できません。(%s.X01、%s.x01)"},
      {"no Shift-JIS", {".caf\xc3\xa9"}, "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(%s.caf<U+00E9>)"},
      {"two that list as one", {".caf\xc3\xa9", ".caf\xc3\xa8"},
       "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(%s.caf<U+00E8>、%s.caf<U+00E9>)"},
  };
  const std::filesystem::path mitu = Host(kMitu);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The files are created through the host file system, so the exact bytes and letter case of
    // the names reach the folder.
    for (const std::string& t : k.tails) std::ofstream(mitu / (a_ + t), std::ios::binary) << t;
    boxes_.Clear();
    // A group-level save takes in the files of all its customers, so an odd name in one estimate's
    // files stops the whole set.
    EXPECT_EQ(Save(kFdLevelGrp, "0301", "G"), 0);
    std::string said = k.said;
    // Each %s is replaced by the stem, twice where two files are named. The stem holds no %s
    // itself, so the loop ends.
    for (size_t at; (at = said.find("%s")) != std::string::npos;) said.replace(at, 2, a_);
    EXPECT_EQ(Texts(), std::vector<std::string>{"保管に失敗しました。\n" + said});
    EXPECT_TRUE(Files("A:\\").empty()) << "nothing on the disk";
    EXPECT_TRUE(Files(Stage()).empty());
    // The files are removed so that the next case fails for its own names alone.
    for (const std::string& t : k.tails) std::filesystem::remove(mitu / (a_ + t));
  }
  boxes_.Clear();
  // With the odd names gone the same save succeeds, which shows that they were the cause of the
  // refusals.
  EXPECT_EQ(Save(kFdLevelGrp, "0301", "G"), 1);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(CustomerSet, CostOptionZeroesTheEightValuesOfEveryRowOfWholeBlocksOnly) {
  // Two whole sheet blocks and a partial third, every byte numbered.
  std::string sheet(2 * kBlock + 5000, '\0');
  // The pattern runs from 1 to 251 and never contains 0, so each byte that the option clears
  // differs from the source.
  for (size_t i = 0; i < sheet.size(); ++i) sheet[i] = char(1 + i % 251);
  Put(kMitu + c_ + ".dt2", sheet);
  int chosen[150];
  for (int& c : chosen) c = -1;
  chosen[0] = 0;
  ASSERT_EQ(CopyTanToWork("030101", kFdChoiceChosen, chosen, 1), 1);
  std::string staged = Get(Stage() + c_ + ".dt2");
  // The cost option works in whole blocks: the trailing 5000 bytes are dropped and the staged file
  // is exactly two blocks long.
  ASSERT_EQ(staged.size(), 2 * kBlock);
  std::string want = sheet.substr(0, 2 * kBlock);
  for (size_t b = 0; b < 2; ++b)
    for (size_t r = 0; r < 300; ++r) {
      // Row r starts 27 + r * 669 bytes into its block. The last one, r = 299, starts at 200058
      // and ends exactly at 200727.
      size_t row = b * kBlock + 27 + r * 669;
      // Three 8-byte values and then five 4-byte values lie back to back at 233 to 276 of the row,
      // 44 bytes altogether. The bytes on either side have to stay as they were.
      for (size_t at : {233, 241, 249}) std::memset(&want[row + at], 0, 8);
      for (size_t at : {257, 261, 265, 269, 273}) std::memset(&want[row + at], 0, 4);
    }
  EXPECT_TRUE(staged == want);
  EXPECT_EQ(Get(kMitu + c_ + ".dt2"), sheet) << "the cabinet's own file is untouched";
}

TEST(FdSaveNames, DefaultNamesAreCutAndFileNameSafe) {
  // Each character that a file name cannot hold is replaced by one underscore, so the rest of the
  // name keeps its position.
  EXPECT_EQ(FdDefaultName("A/B:C", 50), "A_B_C");
  EXPECT_EQ(FdSafeName("x\\y*z?"), "x_y_z_");
  // The 18 wide characters are shortened to 30 bytes. The cut must not fall inside a character, or
  // the name would end in half of one.
  EXPECT_EQ(FdDefaultName("１２３４５６７８９０１２３４５６７８", 50).size(), 30u) << "cut on a character";
  EXPECT_EQ(FdDefaultYearName(6), "2003年");
  struct Case {
    const char* name;
    // Dots, spaces and Japanese text are allowed inside a name. An empty name, "..", path
    // separators, a drive colon, wildcards and quotes are turned down.
    bool plain;
  } cases[] = {{"山田_2023", true}, {"ソフト", true}, {"a.b c", true}, {"", false}, {"..", false},
               {"..\\x", false}, {"a/b", false}, {"C:x", false}, {"*", false}, {"a\"b", false}};
  for (const Case& k : cases) EXPECT_EQ(IsPlainSetName(k.name), k.plain) << k.name;
}

TEST_F(CustomerSet, InfoBlockCarriesTheCustomersAddress) {
  TanRecord& t = S().tan.rec[0];
  PutField(t.chou, "銀座");
  PutField(t.tel, "03-1234");
  t.reflect = 1;
  t.bukake1 = 120;
  t.bukake2 = 7;
  FdSaveInfoBlock info;
  MakeFdSaveInfo(t, &info);
  // The block is read as raw bytes at fixed offsets, because this layout is what goes into the
  // index on the disk. Moving a field would make sets saved earlier read wrongly.
  const char* b = reinterpret_cast<const char*>(&info);
  EXPECT_STREQ(b + 0, "1000001");
  EXPECT_STREQ(b + 11, "東京都");
  EXPECT_STREQ(b + 43, "銀座");
  EXPECT_EQ(b[156], 1);
  EXPECT_STREQ(b + 157, "03-1234");
  // The cast to an unsigned byte keeps a value above 127 from being read as negative where char is
  // signed.
  EXPECT_EQ(uint8_t(b[199]), 120);
  EXPECT_EQ(uint8_t(b[201]), 7);
}

// Restores the set "客" into customer 1 ("先") of the same group and reads its drawer.
class CustomerRestore : public CustomerSet {
 protected:
  int Restore(int newNumbers, int from = 0, int to = 0, const int* chosen = nullptr) {
    // The group's table is loaded again before each restore, so the target record copied below is
    // the one on disk and not a leftover of an earlier step.
    LoadTanTable(6, 0);
    TanRecord target = S().tan.rec[1];
    // A list of slots takes precedence: from and to are ignored when chosen is given. The final 1
    // in both calls is the number of volumes.
    if (chosen)
      return RestoreTanChosenFromWork(nullptr, target, "A:\\", "客", "030101", 6, 0, 1, newNumbers, chosen, 1);
    return RestoreTanFromWork(nullptr, target, "A:\\", "客", "030101", 6, 0, 1, newNumbers, from, to, 1);
  }
  std::unique_ptr<HikBlock> Target() { return ReadDrawer("030102", 1); }
};

TEST_F(CustomerRestore, NewNumbersFollowTheNumberingSettings) {
  ASSERT_EQ(Save(kFdLevelTan, "030101", "客"), 1);
  struct Case {
    int last, advance, newNumbers;
    std::vector<std::string> want;
    // After 41 the three estimates get 42, 43 and 44 in slot order, and 44 is stored as the last
    // number.
    int stored;
  } cases[] = {
      {41, 1, 1, {"M-42", "M-43", "M-44"}, 44},
      {9999, 1, 1, {"M-9999", "M-10000", "M-10001"}, 10001},
      {41, 0, 1, {"M-41", "M-41", "M-41"}, 41},
      {41, 1, 0, {"M-c", "M-b", "M-a"}, 41},
  };
  for (const Case& k : cases) {
    // The drawer is emptied for each case, so that the records land in slots 0 to 2 and their
    // stems start again at number 1.
    ClearHikDrawer(6, 0, 1, 1);
    S().mituNoAdvance[0] = k.advance;
    SetMituNoV3("M-", k.last);
    boxes_.Clear();
    ASSERT_EQ(Restore(k.newNumbers), 1) << k.last;
    auto d = Target();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(FieldText(d->rec[i].mituNo), k.want[i]) << k.last << " " << i;
      EXPECT_EQ(d->rec[i].mituIdx, i + 1);
      // A stem is the customer's six digits, a two-digit estimate number and a closing 1: slot 0
      // gives 030102011, slot 2 gives 030102031.
      EXPECT_EQ(FieldText(d->rec[i].stem), "0301020" + std::string(1, char('1' + i)) + "1");
    }
    char prefix[64];
    int n = 0;
    GetMituNoV3(prefix, &n);
    // The stored counter is read back, so a restore that numbers the records but forgets to save
    // the last number fails here.
    EXPECT_EQ(n, k.stored);
    EXPECT_TRUE(boxes_.boxes().empty());
  }
}

TEST_F(CustomerRestore, RestoredEstimatesGoAheadOfTheDrawersOwnWithTheirFiles) {
  ASSERT_EQ(Save(kFdLevelTan, "030101", "客"), 1);
  OpenCustomer(0, 1);
  std::string own = AddEstimate("own");  // number 1 of customer 2
  ASSERT_EQ(Restore(0), 1);
  auto d = Target();
  EXPECT_EQ(FieldText(d->rec[0].kouji), "c");
  EXPECT_EQ(FieldText(d->rec[2].kouji), "a");
  EXPECT_EQ(FieldText(d->rec[3].kouji), "own");
  EXPECT_EQ(FieldText(d->rec[3].stem), own) << "the drawer's estimates keep their numbers";
  // "own" already has number 1, so the restored estimates are numbered from 2: "c" gets 2, "b" 3
  // and "a" 4, although they stand in front of it.
  EXPECT_EQ(d->rec[0].mituIdx, 2);
  std::string a2 = FieldText(d->rec[2].stem);
  // "a" is the third one restored, number 4, so its files have to be renamed to stem 030102041.
  EXPECT_EQ(a2, "0301020" + std::string("41"));
  EXPECT_TRUE(Has(kMitu + a2 + "-1.rzf"));
  EXPECT_EQ(Get(kMitu + a2 + ".DOC"), "doc");
  EXPECT_TRUE(Has(kMitu + a2 + ".dt1"));
  // Nothing of the restore is left in the work folder.
  EXPECT_TRUE(Files(Stage()).empty());
  EXPECT_FALSE(Has(work_ + "客-1.lzh"));
}

TEST_F(CustomerRestore, APeriodTakesOnlyItsRecordsAndAnEmptyPeriodIsTold) {
  ASSERT_EQ(Save(kFdLevelTan, "030101", "客"), 1);
  // March to December keeps "c" (5/3) and "b" (4/1) and leaves out "a" (2/1). The kept ones close
  // up into slots 0 and 1.
  ASSERT_EQ(Restore(0, 20030301, 20031231), 1);
  auto d = Target();
  EXPECT_EQ(FieldText(d->rec[0].kouji), "c");
  EXPECT_EQ(FieldText(d->rec[1].kouji), "b");
  EXPECT_EQ(d->rec[2].flag, 0);
  ClearHikDrawer(6, 0, 1, 1);
  boxes_.Clear();
  // No estimate is dated 2004. The restore reports this and returns 0 instead of succeeding with
  // nothing done.
  EXPECT_EQ(Restore(0, 20040101, 20041231), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"復元する見積/請求書がありません"});
  EXPECT_EQ(boxes_.boxes()[0].caption, "復元");
}

TEST_F(CustomerRestore, ChosenSlotsOnly) {
  ASSERT_EQ(Save(kFdLevelTan, "030101", "客"), 1);
  int chosen[150];
  for (int& c : chosen) c = -1;
  // Slot 1 of the saved drawer is "b". The number refers to the set, not to the target, where the
  // estimate lands in slot 0.
  chosen[0] = 1;
  ASSERT_EQ(Restore(0, 0, 0, chosen), 1);
  auto d = Target();
  EXPECT_EQ(FieldText(d->rec[0].kouji), "b");
  EXPECT_EQ(d->rec[1].flag, 0);
  // Just slot 0 of the target is in use now, so the same choice counted against this drawer finds
  // nothing.
  EXPECT_EQ(CountChosenUsed(chosen, *d), 0) << "slot 1 of the target is empty";
  EXPECT_EQ(IsChosenSlot(chosen, 1), 1);
  EXPECT_EQ(IsChosenSlot(chosen, 0), 0);
}

TEST_F(CustomerRestore, AFullDrawerRefusesAndStaysUnchanged) {
  ASSERT_EQ(Save(kFdLevelTan, "030101", "客"), 1);
  OpenCustomer(0, 1);
  FillDrawer(148);  // 148 + 3 > 150
  const std::string before = Get(DrawerPath("030102", 1));
  EXPECT_EQ(Restore(0), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"復元先の引き出しの数がたりません"});
  // Comparing the whole file shows that the room check comes before anything is written to the
  // drawer.
  EXPECT_EQ(Get(DrawerPath("030102", 1)), before);
  EXPECT_TRUE(Files(Stage()).empty());
}

TEST_F(FdSaveTest, A146DrawerRefusesFiveAndAReflectingCustomerGivesItsAddress) {
  OpenYear(6);
  AddGroup("G");
  AddCustomer(0, 0, "source");
  AddCustomer(0, 1, "target", 1);
  OpenCustomer(0, 0);
  for (int i = 0; i < 5; ++i) AddEstimate(("e" + std::to_string(i)).c_str());
  ASSERT_EQ(Save(kFdLevelTan, "030101", "five"), 1);
  OpenCustomer(0, 1);
  // A drawer holds 150 estimates: 146 + 5 = 151 is refused, while 145 + 5 = 150 below just fits.
  FillDrawer(146);
  const std::string before = Get(DrawerPath("030102", 1));
  EXPECT_EQ(RestoreTanFromWork(nullptr, S().tan.rec[1], "A:\\", "five", "030101", 6, 0, 1, 0, 0, 0, 1), 0);
  EXPECT_EQ(Get(DrawerPath("030102", 1)), before);
  FillDrawer(145);
  ASSERT_EQ(RestoreTanFromWork(nullptr, S().tan.rec[1], "A:\\", "five", "030101", 6, 0, 1, 0, 0, 0, 1), 1);
  auto d = ReadDrawer("030102", 1);
  // The target was added with the reflecting flag, so the restored estimates carry its name and
  // address and not those of "source".
  EXPECT_EQ(FieldText(d->rec[0].cust.name), "target");
  EXPECT_EQ(FieldText(d->rec[0].cust.ken), "東京都");
  // The five restored records fill slots 0 to 4 and push the drawer's own back by five, so the
  // last slot, 149, is in use.
  EXPECT_EQ(FieldText(d->rec[5].kouji), "k145");
  EXPECT_EQ(d->rec[149].flag, 1);
}

// Groups and years: saved from one kind or year, restored into another.
TEST_F(FdSaveTest, AGroupSavedAsInvoicesIsRestoredAmongEstimates) {
  OpenYear(6);
  AddGroup("A/B:C");
  AddCustomer(0, 3, "x");
  // The kind is switched before the drawer is opened, so the estimate is stored as an invoice. It
  // is switched back before the restore.
  S().dataKind = 2;
  OpenCustomer(0, 3);
  std::string inv = AddEstimate("inv", 1);
  ASSERT_EQ(Save(kFdLevelGrp, "0301", FdDefaultName(S().grp.rec[0].name, 50).c_str()), 1);
  S().dataKind = 1;
  // Into an unused slot: a new group named after the set, customers in their slots.
  ASSERT_EQ(RestoreGrpFromWork(nullptr, "A:\\", "A_B_C", "0301", 6, 1, 5), 1);
  EXPECT_EQ(FieldText(S().grp.rec[5].name), "A_B_C");
  // The new group takes the next free number, 2, although it sits in slot 5. Its stem 0302 comes
  // from the number and not from the slot.
  EXPECT_EQ(S().grp.rec[5].grpNo, 2);
  TanBlock shelf;
  ASSERT_EQ(ReadTanFileByStem("0302", &shelf), kRead);
  // The customer keeps slot 3 from the saved shelf but is numbered anew as the first of group
  // 0302.
  EXPECT_EQ(FieldText(shelf.rec[3].hikStem), "030201");
  auto d = ReadDrawer("030201", 1);
  EXPECT_EQ(FieldText(d->rec[0].kouji), "inv");
  EXPECT_TRUE(Has(kMitu + std::string("030201011-1.rzf")));
  EXPECT_TRUE(Has(kSeik + std::string("030201.hik"))) << "an empty drawer of the other kind";
  // Into a used group: the first free slots.
  ASSERT_EQ(RestoreGrpFromWork(nullptr, "A:\\", "A_B_C", "0301", 6, 1, 5), 1);
  ASSERT_EQ(ReadTanFileByStem("0302", &shelf), kRead);
  // Slot 3 is taken by the first restore, so the second copy goes to slot 0, the first free one,
  // with the next customer number.
  EXPECT_EQ(FieldText(shelf.rec[0].hikStem), "030202");
  EXPECT_EQ(FieldText(ReadDrawer("030202", 1)->rec[0].stem), "030202011");
}

TEST_F(FdSaveTest, AYearSetFromAnotherYearTakesTheCurrentYearsStems) {
  OpenYear(6);
  AddGroup("g1");
  AddGroup("g2");
  AddCustomer(1, 0, "c");
  OpenCustomer(1, 0);
  AddEstimate("e", 1);
  ASSERT_EQ(Save(kFdLevelYear, "03", FdDefaultYearName(6).c_str()), 1);
  OpenYear(7);
  // The year already has a group 0401, so the set's two groups become 0402 and 0403, and the
  // customer of the second one becomes 040301.
  AddGroup("own");
  ASSERT_EQ(RestoreYearFromWork(nullptr, "A:\\", "2003年", "03", 7, 1), 1);
  EXPECT_EQ(FieldText(S().grp.rec[1].name), "g1");
  EXPECT_EQ(FieldText(S().grp.rec[2].tanStem), "0403");
  auto d = ReadDrawer("040301", 1);
  EXPECT_EQ(FieldText(d->rec[0].stem), "040301011");
  EXPECT_TRUE(Has(kMitu + std::string("040301011-1.rzf")));
  // "g1" has no customers, yet it still gets its shelf file under the new stem.
  EXPECT_TRUE(Has(kData + std::string("0402.tan")));
}

TEST_F(FdSaveTest, ASetWithoutItsDrawerFileMergesNothing) {
  OpenYear(6);
  AddGroup("g");
  AddCustomer(0, 0, "c");
  ASSERT_EQ(CopyGrpToWork("0301", kFdChoiceAll, nullptr, 0), 1);
  // The drawer file is removed between staging and packing, so the archive itself is sound but its
  // shelf names a drawer that it does not contain.
  DeleteFile((Stage() + "030101.hik").c_str());
  ASSERT_EQ(FdSaveFile(nullptr, 1, 2, "A:\\", "broken", "0301", std::string(203, '\0').c_str(), ""), 1);
  const std::string grp = Get(kData + std::string("03.grp"));
  EXPECT_EQ(RestoreGrpFromWork(nullptr, "A:\\", "broken", "0301", 6, 1, 4), 0);
  ASSERT_EQ(Texts().size(), 1u);
  // The message has to name the file that the set lacks.
  EXPECT_NE(Texts()[0].find("030101.hik"), std::string::npos);
  EXPECT_EQ(Get(kData + std::string("03.grp")), grp);
  // The next group's shelf file must not exist either, so the check has to run before the first
  // file of the merge is written.
  EXPECT_FALSE(Has(kData + std::string("0302.tan")));
}

TEST_F(FdSaveTest, NoRoomForTheGroupsOfAYear) {
  OpenYear(6);
  AddGroup("a");
  AddGroup("b");
  ASSERT_EQ(Save(kFdLevelYear, "03", "y"), 1);
  OpenYear(7);
  // With 99 groups in the year the set's two no longer fit. The year is refused as a whole, not
  // filled up with one of them.
  for (int i = 0; i < 99; ++i) AddGroup("g");
  const std::string grp = Get(GrpFilePath(7));
  EXPECT_EQ(RestoreYearFromWork(nullptr, "A:\\", "y", "03", 7, 1), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"これ以上作成できません。"});
  EXPECT_EQ(Get(GrpFilePath(7)), grp);
}

TEST_F(CustomerRestore, FailuresAreToldWithTheirCaptions) {
  // A damaged set: the archiver's message under 復元.
  Put("A:\\bad-1.lzh", std::string(300, 'x'));
  EXPECT_EQ(RestoreTanFromWork(nullptr, S().tan.rec[1], "A:\\", "bad", "030101", 6, 0, 1, 0, 0, 0, 1), 0);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "復元");
  // The archiver's own text about a broken set is passed on to the user, so the test looks for a
  // fragment of it and not for the whole message.
  EXPECT_NE(boxes_.boxes()[0].text.find("壊れて"), std::string::npos);
  EXPECT_FALSE(Has(work_ + "bad-1.lzh"));
  // A typed name that would leave the disk is refused before anything is read.
  boxes_.Clear();
  EXPECT_EQ(RestoreTanFromWork(nullptr, S().tan.rec[1], "A:\\", "..\\bad", "030101", 6, 0, 1, 0, 0, 0, 1), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"ﾌｧｲﾙ名に使えない文字があります。"});
  // A work stem from the disk's index that is no plain stem, or none at all.
  for (const char* stem : {"..\\03", ""}) {
    boxes_.Clear();
    EXPECT_EQ(RestoreYearFromWork(nullptr, "A:\\", "客", stem, 6, 1), 0);
    EXPECT_EQ(boxes_.boxes().size(), 1u);
  }
  // A set the library cannot finish: a split save whose next disk is refused.
  boxes_.Clear();
  setenv("ULDRA_MEDIUM_CAPACITY", "3000", 1);
  // A volume of 3000 bytes forces a second disk, and the queued answer declines it.
  boxes_.Answer(IDCANCEL);
  EXPECT_EQ(Save(kFdLevelTan, "030101", "客"), 0);
  unsetenv("ULDRA_MEDIUM_CAPACITY");
  ASSERT_FALSE(boxes_.boxes().empty());
  EXPECT_EQ(boxes_.boxes().back().text, "保管に失敗しました。");
  EXPECT_EQ(boxes_.boxes().back().caption, "保管");
  // No disk in the drive.
  boxes_.Clear();
  // The drive is mapped to a folder that is not created, so it exists in the drive table but has
  // no disk in it.
  plat::SetDrive('B', suite().root() + "/nodisk", true);
  FdSaveRequest q;
  q.drive = "B:";
  q.name = "x";
  EXPECT_EQ(FdSaveToDisk(nullptr, "030101", info_, q), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"保管するための容量がありません。"});
}

TEST_F(CustomerRestore, ASetSplitOverSeveralDisksIsJoinedAndRestored) {
  setenv("ULDRA_MEDIUM_CAPACITY", "1024", 1);   // the least the save takes on one disk
  ASSERT_EQ(Save(kFdLevelTan, "030101", "客"), 1);
  unsetenv("ULDRA_MEDIUM_CAPACITY");
  // ReadFDSaveInfo fills the caller's arrays through bare pointers, so each one has room for the
  // largest number of sets an index may list.
  std::vector<CString> names(kFdSaveMaxSets), texts(kFdSaveMaxSets), comments(kFdSaveMaxSets),
      stems(kFdSaveMaxSets), spare(kFdSaveMaxSets);
  std::vector<int> volumes(kFdSaveMaxSets), s1(kFdSaveMaxSets), s2(kFdSaveMaxSets);
  std::vector<char> info(size_t(kFdSaveMaxSets) * kFdSaveInfoSize);
  ASSERT_EQ(ReadFDSaveInfo("A:\\", 1, 3, s1.data(), s2.data(), names.data(), info.data(), comments.data(),
                           texts.data(), spare.data(), stems.data(), volumes.data()),
            1);
  ASSERT_GE(volumes[0], 3) << "the stamp and two pieces at least";
  EXPECT_EQ(std::string(stems[0].c_str()), "030101");
  boxes_.Clear();
  LoadTanTable(6, 0);
  // The number of volumes comes from the index and tells the restore how many disks to join.
  ASSERT_EQ(RestoreTanFromWork(nullptr, S().tan.rec[1], "A:\\", "客", "030101", 6, 0, 1, 0, 0, 0, volumes[0]), 1);
  EXPECT_EQ(int(boxes_.boxes().size()), volumes[0] - 1) << "one prompt a further disk";
  auto d = Target();
  EXPECT_EQ(FieldText(d->rec[2].kouji), "a");
  EXPECT_TRUE(Has(kMitu + FieldText(d->rec[2].stem) + "-1.rzf"));
}

TEST_F(CustomerRestore, AFailedCopyUndoesTheMergeAndSaysSo) {
  ASSERT_EQ(Save(kFdLevelTan, "030101", "客"), 1);
  // The third restored estimate's sheet file cannot be written: a folder stands there.
  std::filesystem::create_directories(Host(kMitu + std::string("030102031.dt1")));
  const std::string before = Get(DrawerPath("030102", 1));
  EXPECT_EQ(Restore(0), 0);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "システムエラー(ATR)");
  EXPECT_EQ(Get(DrawerPath("030102", 1)), before);
  // The files of the estimates copied before the failure have to be removed again, or they would
  // lie in the cabinet without a record.
  EXPECT_FALSE(Has(kMitu + std::string("030102011.dt1")));
  EXPECT_FALSE(Has(kMitu + std::string("030102021.atr")));
  EXPECT_TRUE(Files(Stage()).empty());
}

TEST_F(CustomerRestore, TheWorkFoldersOwnFilesStayThroughSaveAndRestore) {
  Put(work_ + "param.txt", "1\r\n");
  Put(work_ + "temp.txt", "t");
  // This file shares its stem with the customer that is saved, so a clean-up by stem in the work
  // folder itself would delete it.
  Put(work_ + "030101.txt", "a work file of the same stem");
  ASSERT_EQ(Save(kFdLevelTan, "030101", "客"), 1);
  ASSERT_EQ(Restore(0), 1);
  EXPECT_EQ(Get(work_ + "param.txt"), "1\r\n");
  EXPECT_EQ(Get(work_ + "temp.txt"), "t");
  EXPECT_TRUE(Has(work_ + "030101.txt"));
}

}  // namespace

namespace {

// Every file of the cabinet's data folder with its content.
std::map<std::string, std::string> CabinetFiles(const std::string& host) {
  // Folders are kept as keys ending in "/" with no content, so that an empty folder appearing or
  // vanishing counts as a difference too.
  std::map<std::string, std::string> t;
  for (auto& e : std::filesystem::recursive_directory_iterator(host)) {
    std::string rel = std::filesystem::relative(e.path(), host).string();
    if (e.is_directory()) {
      t[rel + "/"] = "";
      continue;
    }
    std::ifstream in(e.path(), std::ios::binary);
    // The drawer marks are taken out before the comparison, so they do not show up as a
    // difference.
    t[rel] = WithoutHikMarks(rel, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  return t;
}

// Names whose content differs between two listings (empty when the same).
std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b) {
  std::vector<std::string> out;
  // The first loop finds names that are missing from b or differ there; the second adds those
  // found in b alone. A changed file is therefore listed once.
  for (auto& [k, v] : a)
    if (!b.count(k) || b.at(k) != v) out.push_back(k);
  for (auto& [k, v] : b)
    if (!a.count(k)) out.push_back(k);
  return out;
}

void PutBack(const std::string& host, const std::map<std::string, std::string>& files) {
  std::filesystem::remove_all(host);
  std::filesystem::create_directories(host);
  // The map is sorted, and "x/" comes before "x/file" as its prefix, so each folder is created
  // before the files inside it.
  for (auto& [rel, data] : files) {
    if (rel.back() == '/') {
      std::filesystem::create_directories(host + "/" + rel);
      continue;
    }
    std::ofstream(host + "/" + rel, std::ios::binary) << data;
  }
}

// A failed open, write, sync or rename anywhere in a merge (its reads, copies and writes,
// the swap) leaves the cabinet's files exactly as they were; where the restore still
// succeeds, the cabinet is exactly what a clean restore makes.
TEST_F(FdSaveTest, EveryFailedFileStepOfAMergeLeavesTheCabinetAsItWas) {
  SaveThreeSets();
  // The ASSERTs in SaveThreeSets end just that helper. Without this check the test would go on
  // with sets that were not saved.
  if (HasFatalFailure()) return;
  const std::string data = Host(kData);
  const auto before = CabinetFiles(data);
  auto target = [&] {
    // The table is loaded again at each call, so the restore gets the customer as it stands in the
    // cabinet that was put back.
    LoadTanTable(6, 0);
    return S().tan.rec[1];
  };
  struct Case {
    const char* name;
    const char* set;
    std::function<int()> restore;
  } cases[] = {
      {"year", "y", [&] { return RestoreYearFromWork(nullptr, "A:\\", "y", "03", 6, 1); }},
      {"new group", "g", [&] { return RestoreGrpFromWork(nullptr, "A:\\", "g", "0301", 6, 1, 5); }},
      {"customer", "c",
       [&] { return RestoreTanFromWork(nullptr, target(), "A:\\", "c", "030101", 6, 0, 1, 0, 0, 0, 1); }},
  };
  auto reset = [&] {
    // The files go back first and the state in memory is rebuilt from them afterwards. Otherwise
    // the next restore would work on tables of the previous run.
    PutBack(data, before);
    ResetCabinet();
    OpenYear(6);
    boxes_.Clear();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // The steps of joining and extracting the set come first; the merge's follow them.
    std::map<plat::test::FileStep, int> join;
    {
      plat::test::FileFault count;
      // The extraction is run alone to count its file steps of each kind. If it makes 4 writes,
      // for example, the first write to be failed below is the 5th.
      ASSERT_EQ(FdExtractSet(nullptr, "A:\\", c.set, 1, "", "復元"), 1);
      for (auto s : plat::test::kFileSteps) join[s] = count.Count(s);
    }
    // The extracted set is cleared away, so the counted restore starts with the same work folder
    // as the real ones.
    FdCleanUp(c.set);
    // One undisturbed restore provides the list of steps to fail, and its result is the cabinet
    // that a successful run has to match.
    auto steps = plat::test::FileStepsOf([&] { EXPECT_EQ(c.restore(), 1); });
    const auto after = CabinetFiles(data);
    // If a clean restore changed nothing, before and after would be equal and the comparison below
    // would prove nothing.
    ASSERT_NE(after, before);
    for (auto [step, n] : steps) {
      // Reads are left out, as are the steps of joining and extracting the set, which come before
      // the merge.
      if (step == plat::test::FileStep::Read || n <= join[step]) continue;
      SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
      reset();
      int r;
      {
        // The fault lives in a block of its own, so that it is gone when CabinetFiles reads the
        // data folder.
        plat::test::FileFault fault(step, n);
        r = c.restore();
      }
      // Some failed steps do not stop the restore. The result then decides which listing applies:
      // after when it returned 1, before otherwise. A half-made merge matches neither.
      EXPECT_EQ(Differences(CabinetFiles(data), r == 1 ? after : before), std::vector<std::string>{}) << r;
    }
  }
}

}  // namespace

namespace {

// A merge runs only under the stem lock: while another program holds it and the user leaves
// the wait, when the lock file cannot be opened and when the system refuses the lock, the
// year, group and customer restores write nothing, and the lock said why once.
TEST_F(FdSaveTest, AMergeWithoutTheStemLockWritesNothing) {
  SaveThreeSets();
  if (HasFatalFailure()) return;
  const std::string data = Host(kData);
  const std::string lock = plat::HostPath(StemLockFile());
  auto target = [&] {
    LoadTanTable(6, 0);
    return S().tan.rec[1];
  };
  struct Restore {
    const char* name;
    std::function<int()> run;
  } restores[] = {
      {"year", [&] { return RestoreYearFromWork(nullptr, "A:\\", "y", "03", 6, 1); }},
      {"new group", [&] { return RestoreGrpFromWork(nullptr, "A:\\", "g", "0301", 6, 1, 5); }},
      {"customer", [&] { return RestoreTanFromWork(nullptr, target(), "A:\\", "c", "030101", 6, 0, 1, 0, 0, 0, 1); }},
  };
  enum class Way { HeldElsewhere, Unopenable, NoLocks, BadDescriptor };
  for (Way way : {Way::HeldElsewhere, Way::Unopenable, Way::NoLocks, Way::BadDescriptor}) {
    for (const Restore& r : restores) {
      SCOPED_TRACE(std::string(r.name) + " " + std::to_string((int)way));
      target();
      OpenYear(6);
      boxes_.Clear();
      // Both helpers are declared inside the loop, so the held lock or the fault ends with its
      // round and does not reach the next restore.
      std::unique_ptr<plat::test::LockHeldElsewhere> other;
      std::unique_ptr<plat::test::LockFault> fault;
      // Removes whatever the previous round left at the lock's path. A symbolic link still there
      // would make create_symlink fail.
      std::filesystem::remove(lock);
      switch (way) {
        case Way::HeldElsewhere:
          other = std::make_unique<plat::test::LockHeldElsewhere>(lock);
          ASSERT_TRUE(other->held());
          // The wait for another program's lock offers retry and cancel. Without the queued cancel
          // the test would not model a user who leaves the wait.
          boxes_.Answer(IDCANCEL);
          break;
        // The link points to a name that does not exist, so there is no ordinary lock file to open
        // at this path.
        case Way::Unopenable: std::filesystem::create_symlink(lock + ".elsewhere", lock); break;
        case Way::NoLocks: fault = std::make_unique<plat::test::LockFault>(ENOLCK); break;
        case Way::BadDescriptor: fault = std::make_unique<plat::test::LockFault>(EBADF); break;
      }
      // The lock file is no data of the cabinet's.
      auto files = [&] {
        auto f = CabinetFiles(data);
        // Taking the lock may create or change its file, so that file is left out of the
        // comparison.
        f.erase("stems.lck");
        return f;
      };
      const auto before = files();
      EXPECT_EQ(r.run(), 0);
      EXPECT_EQ(Differences(files(), before), std::vector<std::string>{});
      // There must be exactly one box: the lock has told the reason, and the restore must not add
      // a failure message of its own.
      ASSERT_EQ(boxes_.boxes().size(), 1u) << ::testing::PrintToString(Texts());
      EXPECT_NE(boxes_.boxes()[0].text.find("stems.lck"), std::string::npos) << boxes_.boxes()[0].text;
      // A lock held elsewhere may come free, so this box alone has to offer a retry.
      if (way == Way::HeldElsewhere) EXPECT_EQ(boxes_.boxes()[0].type & MB_TYPEMASK, (UINT)MB_RETRYCANCEL);
    }
  }
  std::filesystem::remove(lock);
  boxes_.Clear();
  OpenYear(6);
  // With the obstacles gone the group restore succeeds on the same cabinet, so the zeros above
  // came from the lock and not from the sets.
  EXPECT_EQ(restores[1].run(), 1) << ::testing::PrintToString(Texts());
}

}  // namespace
