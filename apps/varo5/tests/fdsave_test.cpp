// Saving ledgers to a removable-disk folder and restoring them: what a set holds, where
// restored entries go, their kinds, numbers, ids and stems, the names of a set that never
// become paths, and files always in their old or their new state after a failure.
#include <algorithm>
#include <filesystem>
#include <map>

#include "fdsetdlg/fdsetname.h"
#include "ledgerfd.h"
#include "lzh_archive.h"
#include "nolvik3/nolvik3.h"
#include "plat/faultinject.h"
#include "plat/paths.h"
#include "tirnel3/settings_calc.h"
#include "unlha32/unlha32.h"
#include "varo5fixture.h"

namespace {

// Ledgers are saved and restored here by direct calls, without dialogs, with a folder standing in
// for drive A. Data goes from record files written by the tests, through Save, into an archive and
// the disk's index; Request looks the set up in that index and Restore brings it back. The tests
// then compare the record files, the entry files, the archive members and the message boxes. The
// open ledger and its blocks are state shared by both directions, so they are loaded again before
// each operation. Snapshots of the data folder show that a refused or failed operation changed
// nothing.
class LedgerFdTest : public Varo5Fixture {
 protected:
  void SetUp() override {
    Varo5Fixture::SetUp();
    std::filesystem::create_directories(suite().root() + "/floppy");
    plat::SetDrive('A', suite().root() + "/floppy", true);
    work_ = (const char*)GetWorkDrv();
    Put(work_ + "param.txt", "1\r\nkeep\r\n");
    // The name begins like a ledger's own files, so a clean-up of the work folder by a loose
    // pattern such as ta001* would delete it and be caught in TearDown.
    Put(work_ + "ta001-other.tmp", "another program's");
  }
  void TearDown() override {
    // Checked after every test, so neither success, refusal nor a failed step may touch files in
    // the work folder that belong to others.
    EXPECT_EQ(Get(work_ + "param.txt"), "1\r\nkeep\r\n");
    EXPECT_EQ(Get(work_ + "ta001-other.tmp"), "another program's");
    Varo5Fixture::TearDown();
  }
  // Ledger `id` of `kind` at shelf place `place` with entries 1..n (places 0..n-1).
  void MakeLedger(int place, int id, int kind, const char* name, int n, int entryKind = 0) {
    // The existing ledgers are read first so that the other places stay as they are. Calling this
    // again for the same place and id replaces the ledger and its entry file, while sets already
    // saved from it remain on the disk.
    std::vector<TanpLedgerRecord> l = ReadLedgers();
    l[(size_t)place] = Ledger(id, kind, name);
    WriteLedgers(l);
    std::vector<TanpEntryRecord> e(TANP_ENTRIES);
    for (int i = 0; i < n; ++i) {
      char kouji[32];
      std::snprintf(kouji, sizeof kouji, "工事%d", i + 1);
      // An entry kind of 0 stands for the ledger's own kind; a test passes another value to get
      // combined entries.
      e[(size_t)i] = Entry(id, i + 1, entryKind ? entryKind : kind, kouji);
    }
    WriteEntryFile(id, e);
  }
  int Save(int place, const char* name, std::vector<int> chosen = {}) {
    Varo5().currentLedger = place;
    // The tests write the record files directly, so the blocks in memory are stale until they are
    // loaded here, and LedgerAt below must come after that.
    LoadVaro5Blocks();
    // An empty list of chosen places saves the whole ledger.
    return SaveLedgerToDisk(nullptr, "A:\\", name, LedgerAt(place), "ｺﾒﾝﾄ", chosen);
  }
  // The set's stem and volume count as the disk's index of VARO5 gives them.
  bool Index(const std::string& name, std::string* stem, int* volumes) {
    // ReadFDSaveInfo is given no array lengths, so every array must have room for the largest
    // number of sets the index can hold.
    std::vector<int> s1(kFdSaveMaxSets), s2(kFdSaveMaxSets), vols(kFdSaveMaxSets);
    std::vector<CString> names(kFdSaveMaxSets), comments(kFdSaveMaxSets), dates(kFdSaveMaxSets),
        spare(kFdSaveMaxSets), stems(kFdSaveMaxSets);
    std::vector<char> info(size_t(kFdSaveMaxSets) * kFdSaveInfoSize);
    const int n = ReadFDSaveInfo("A:\\", 2, 4, s1.data(), s2.data(), names.data(), info.data(), comments.data(),
                                 dates.data(), spare.data(), stems.data(), vols.data());
    for (int i = 0; i < n; ++i)
      if (name == (const char*)names[(size_t)i]) {
        *stem = (const char*)stems[(size_t)i];
        while (!stem->empty() && stem->back() == ' ') stem->pop_back();
        *volumes = vols[(size_t)i];
        return true;
      }
    // Without a set of that name the outputs keep whatever the caller had in them.
    return false;
  }
  std::vector<std::string> Members(const std::string& name) {
    std::vector<char> out(65536);
    // This is the file name of a set held in a single volume, so the members of a split set cannot
    // be listed this way.
    const std::string line = "l \"A:\\" + name + "-2.lzh\"";
    EXPECT_EQ(ArcCommand(nullptr, line.c_str(), out.data(), (DWORD)out.size()), 0);
    std::vector<std::string> names;
    std::string cur;
    for (const char* c = out.data(); *c; ++c) {
      if (*c == '\r') continue;
      if (*c == '\n') {
        if (!cur.empty()) names.push_back(cur);
        cur.clear();
      } else {
        cur += *c;
      }
    }
    // The last name may end without a line feed and would be lost without this.
    if (!cur.empty()) names.push_back(cur);
    // Sorting makes the result independent of the packing order. The order is by byte value, so
    // ta002001-1.rzf comes before ta002001.DOC, and extensions in capitals come before .atr.
    std::sort(names.begin(), names.end());
    return names;
  }
  LedgerRestoreRequest Request(int place, const std::string& name, int condition = kV5RestoreAll) {
    LedgerRestoreRequest q;
    q.place = place;
    q.drive = "A:\\";
    q.setName = name;
    // The saved stem and the volume count come from the disk's index, so the set must have been
    // saved before a request is made for it.
    EXPECT_TRUE(Index(name, &q.savedStem, &q.volumes)) << name;
    q.condition = condition;
    return q;
  }
  // The restore from the ledger screen, which shows the files as they are.
  int Restore(const LedgerRestoreRequest& q, int newKind = 2) {
    LoadVaro5Blocks();
    asked_ = 0;
    // The callback stands in for the question about the new ledger's kind. It counts how often it
    // is asked, and an answer of 0 means the user cancelled.
    return RestoreLedgerFromDisk(nullptr, q, [&] {
      ++asked_;
      return newKind;
    });
  }
  // Every file of the data folder with its bytes (the ledger lock's empty file, made by
  // the first command that takes it, holds no data).
  std::map<std::string, std::string> DataFiles() {
    std::map<std::string, std::string> m;
    for (const plat::FileInfo& f : plat::ListFiles(std::string(kData) + "*"))
      if (!f.isDir && f.name != "daichou.lck") m[f.name] = Get(std::string(kData) + f.name);
    return m;
  }
  void PutDataFiles(const std::map<std::string, std::string>& m) {
    // Everything is deleted first, or files added since the snapshot would survive it. The lock
    // file goes too and is not put back, because DataFiles leaves it out.
    for (const plat::FileInfo& f : plat::ListFiles(std::string(kData) + "*"))
      if (!f.isDir) DeleteFile((std::string(kData) + f.name).c_str());
    for (const auto& [name, bytes] : m) Put(std::string(kData) + name, bytes);
  }
  bool StagingEmpty() { return plat::ListFiles(work_ + FD_STAGING_FOLDER + "*").empty(); }
  void SetDates(int ledgerId, const std::vector<const char*>& dates) {
    std::vector<TanpEntryRecord> e = ReadEntryFile(ledgerId);
    // Dates are given out by place, starting at 0, and entries beyond the end of the list keep
    // theirs. The list must not be longer than the entry file.
    for (size_t i = 0; i < dates.size(); ++i) PutText(e[i].date, dates[i]);
    WriteEntryFile(ledgerId, e);
  }

  std::string work_;
  int asked_ = 0;
};

TEST_F(LedgerFdTest, ASetHoldsTheEntryFileAndEveryFileOfItsEntries) {
  MakeLedger(0, 1, 2, "空の台帳", 0);
  MakeLedger(1, 2, 2, "見積台帳", 2);
  ASSERT_EQ(Save(0, "空"), 1);
  // Even a ledger without entries yields an archive: its entry file is the one member.
  EXPECT_EQ(Members("空"), std::vector<std::string>{"ta001"});
  ASSERT_EQ(Save(1, "A/B:C"), 1) << "the name is made file-safe";
  EXPECT_EQ(Members("A_B_C"),
            (std::vector<std::string>{"ta002", "ta002001-1.rzf", "ta002001.DOC", "ta002001.WVZ", "ta002001.atr",
                                      "ta002001.dt1", "ta002002-1.rzf", "ta002002.DOC", "ta002002.WVZ",
                                      "ta002002.atr", "ta002002.dt1"}));
  std::string stem;
  int volumes = 0;
  ASSERT_TRUE(Index("A_B_C", &stem, &volumes)) << "listed under program 2, level 4";
  EXPECT_EQ(stem, "ta002");
  EXPECT_EQ(volumes, 1);
  EXPECT_TRUE(StagingEmpty());
  EXPECT_TRUE(boxes_->boxes().empty());
}

TEST_F(LedgerFdTest, ChosenEntriesArePackedFromPlaceZeroInListOrder) {
  MakeLedger(0, 1, 2, "台帳", 6);
  // The numbers are places, not ids: places 4 and 1 hold entries 5 and 2. The packed files keep
  // their old stems, and only the records move up to places 0 and 1.
  ASSERT_EQ(Save(0, "選択", {4, 1}), 1);
  EXPECT_EQ(Members("選択"),
            (std::vector<std::string>{"ta001", "ta001002-1.rzf", "ta001002.DOC", "ta001002.WVZ", "ta001002.atr",
                                      "ta001002.dt1", "ta001005-1.rzf", "ta001005.DOC", "ta001005.WVZ",
                                      "ta001005.atr", "ta001005.dt1"}));
  // Restored into a fresh ledger, they come back in that order.
  ASSERT_EQ(Restore(Request(5, "選択")), 1);
  const TanpLedgerRecord made = LedgerAt(5);
  EXPECT_EQ(FieldText(made.name), "選択");
  std::vector<TanpEntryRecord> e = ReadEntryFile(made.id);
  EXPECT_EQ(FieldText(e[0].kouji), "工事5");
  EXPECT_EQ(FieldText(e[1].kouji), "工事2");
  EXPECT_EQ(e[2].kind, 0);
}

TEST_F(LedgerFdTest, ASetRestoredOntoAnEmptyPlaceMakesALedgerNamedAfterIt) {
  MakeLedger(0, 1, 2, "見積", 2);
  // Ids 1 and 3 are now taken, which leaves a gap at 2. Counting on from the highest id would give
  // 4 instead.
  MakeLedger(1, 3, 1, "請求", 0);
  ASSERT_EQ(Save(0, "第二期"), 1);
  // Taken after the save, so the comparison below covers the cancelled restore alone.
  const std::map<std::string, std::string> before = DataFiles();
  // Cancelled kind question: nothing is made.
  ASSERT_EQ(Restore(Request(7, "第二期"), 0), 0);
  EXPECT_EQ(asked_, 1);
  EXPECT_EQ(DataFiles(), before);
  ASSERT_EQ(Restore(Request(7, "第二期"), 1), 1);
  const TanpLedgerRecord l = LedgerAt(7);
  EXPECT_EQ(l.kind, 1);
  EXPECT_EQ(l.id, 2) << "the smallest free ledger id";
  EXPECT_EQ(FieldText(l.fileName), "ta002");
  EXPECT_EQ(FieldText(l.name), "第二期");
  EXPECT_EQ(Varo5().currentLedger, 7);
  const std::vector<TanpEntryRecord> e = ReadEntryFile(2);
  EXPECT_EQ(FieldText(e[0].stem), "ta002001");
  EXPECT_EQ(FieldText(e[1].stem), "ta002002");
  EXPECT_EQ(e[0].kind, 1) << "an estimate in an invoice ledger";
  EXPECT_EQ(FieldText(e[0].number), "M-1") << "numbers kept";
  EXPECT_TRUE(HasEntryFiles("ta002001"));
  EXPECT_TRUE(HasEntryFiles("ta002002"));
  EXPECT_EQ(Get(std::string(kData) + "ta002.no"), "1                   ");
  EXPECT_TRUE(HasEntryFiles("ta001001")) << "the saved ledger is untouched";
  EXPECT_TRUE(StagingEmpty());
  EXPECT_FALSE(Has(work_ + "第二期-2.lzh"));
}

TEST_F(LedgerFdTest, APeriodPicksTheEntriesDatedWithinIt) {
  MakeLedger(0, 1, 2, "台帳", 4);
  // For April, places 1 and 3 match. The date 2021/ 4/ 1 lies exactly on the lower limit, so that
  // limit has to be inclusive.
  SetDates(1, {"2021/ 3/ 1", "2021/ 4/15", "2021/ 5/ 1", "2021/ 4/ 1"});
  ASSERT_EQ(Save(0, "期間"), 1);
  MakeLedger(1, 2, 2, "先", 1);
  LedgerRestoreRequest q = Request(1, "期間", kV5RestorePeriod);
  // The limits are whole numbers made of year, month and day, which makes comparing them the same
  // as comparing dates.
  q.from = 20210401;
  q.to = 20210430;
  Varo5().currentLedger = 1;
  LoadVaro5Blocks();
  ASSERT_EQ(Restore(q), 1);
  const std::vector<TanpEntryRecord> e = ReadEntryFile(2);
  // The entries keep the order of the saved ledger and are not sorted by date: the one of April 15
  // comes before the one of April 1.
  EXPECT_EQ(FieldText(e[0].kouji), "工事2");
  EXPECT_EQ(FieldText(e[1].kouji), "工事4");
  EXPECT_EQ(FieldText(e[2].kouji), "工事1") << "the ledger's own entry follows";
  EXPECT_EQ(e[3].kind, 0);
  EXPECT_EQ(FieldText(EntryAt(0).kouji), "工事2") << "the open ledger's block follows the file";
  q.from = q.to = 20220101;
  boxes_->Clear();
  EXPECT_EQ(Restore(q), 0);
  EXPECT_EQ(LastText(), "復元する見積/請求はありません。");
}

TEST_F(LedgerFdTest, RoomForTheRestoredEntriesIsCheckedFirstAndNothingIsPushedOut) {
  MakeLedger(0, 1, 2, "六", 6);
  ASSERT_EQ(Save(0, "六"), 1);
  MakeLedger(0, 1, 2, "五", 5);
  ASSERT_EQ(Save(0, "五"), 1);
  // An entry file has 100 places. With 95 in use, six more would make 101 and must be refused,
  // while five fill it exactly.
  MakeLedger(1, 2, 2, "満", 95);
  const std::map<std::string, std::string> before = DataFiles();
  EXPECT_EQ(Restore(Request(1, "六")), 0);
  EXPECT_EQ(LastText(), "帳面の数が足りません。");
  EXPECT_EQ(DataFiles(), before);
  ASSERT_EQ(Restore(Request(1, "五")), 1);
  const std::vector<TanpEntryRecord> e = ReadEntryFile(2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FieldText(e[(size_t)i].kouji), "工事" + std::to_string(i + 1));
  EXPECT_EQ(FieldText(e[5].kouji), "工事1");
  // The last of the ledger's own entries moves from place 94 to 99, the final one, so a shift by
  // one more would have lost it.
  EXPECT_EQ(FieldText(e[99].kouji), "工事95");
  // Ids 1 to 95 are in use, so the first restored entry gets 96.
  EXPECT_EQ(e[0].id, 96);

  // Gaps and an occupied place 99: the ledger's entries are packed first.
  std::vector<TanpEntryRecord> g(TANP_ENTRIES);
  g[0] = Entry(3, 1, 2, "前");
  g[3] = Entry(3, 2, 2, "中");
  g[99] = Entry(3, 3, 2, "末");
  MakeLedger(2, 3, 2, "隙間", 0);
  // This must follow MakeLedger, which has just written an empty entry file under the same id.
  WriteEntryFile(3, g);
  ASSERT_EQ(Restore(Request(2, "五")), 1);
  const std::vector<TanpEntryRecord> h = ReadEntryFile(3);
  EXPECT_EQ(FieldText(h[5].kouji), "前");
  EXPECT_EQ(FieldText(h[6].kouji), "中");
  EXPECT_EQ(FieldText(h[7].kouji), "末");
  EXPECT_EQ(h[8].kind, 0);

  std::vector<TanpEntryRecord> room(TANP_ENTRIES);
  room[98] = Entry(4, 1, 2, "x", false);
  room[99] = Entry(4, 2, 2, "y", false);
  // Two entries with 98 places freed above them need exactly 100, so they end where they started.
  // Asking for 99 below would need 101.
  EXPECT_TRUE(MakeRoomAtTop(room, 98));
  EXPECT_EQ(FieldText(room[98].kouji), "x");
  EXPECT_FALSE(MakeRoomAtTop(room, 99));
  EXPECT_EQ(FieldText(room[99].kouji), "y") << "unchanged when it does not fit";
}

TEST_F(LedgerFdTest, RenumberingTakesTheNextNumbersOrTheLastOne) {
  MakeLedger(0, 1, 2, "台帳", 3);
  ASSERT_EQ(Save(0, "番号"), 1);
  SetMituNoIni("R", 1, 1);
  SetMituNoIni("10", 1, 2);
  struct Case {
    int advance;
    const char* numbers[3];
    // The cases build on each other. The first counts on from 10 and leaves 13 as the last number;
    // the second does not advance, so all three entries share that 13.
    const char* last;
  } cases[] = {{1, {"R11", "R12", "R13"}, "13"}, {0, {"R13", "R13", "R13"}, "13"}};
  int place = 3;
  for (const Case& c : cases) {
    Varo5Program().mituNoAdvance = c.advance;
    // Each case restores onto a different empty place, so each makes a ledger of its own and
    // leaves the numbers of the other alone.
    LedgerRestoreRequest q = Request(place, "番号");
    q.renumber = 1;
    ASSERT_EQ(Restore(q, 2), 1);
    const std::vector<TanpEntryRecord> e = ReadEntryFile(LedgerAt(place).id);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(FieldText(e[(size_t)i].number), c.numbers[i]) << c.advance;
    char buf[32];
    EXPECT_STREQ(GetMituNoIni(buf, 1, 2), c.last);
    ++place;
  }
}

TEST_F(LedgerFdTest, CombinedEstimatesBecomeCombinedInvoicesAndTwoRestoresMakeTwoCopies) {
  MakeLedger(0, 1, 2, "総合", 2, 4);
  ASSERT_EQ(Save(0, "総合"), 1);
  MakeLedger(1, 2, 1, "請求", 0);
  ASSERT_EQ(Restore(Request(1, "総合")), 1);
  LedgerRestoreRequest chosen = Request(1, "総合", kV5RestoreChosen);
  // The choice is made by entry id, unlike saving, where it is made by place. Id 2 is the entry at
  // place 1.
  chosen.chosenIds = {2};
  ASSERT_EQ(Restore(chosen), 1);
  const std::vector<TanpEntryRecord> e = ReadEntryFile(2);
  EXPECT_EQ(FieldText(e[0].kouji), "工事2") << "by choice";
  EXPECT_EQ(FieldText(e[1].kouji), "工事1") << "by period";
  EXPECT_EQ(FieldText(e[2].kouji), "工事2");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(e[(size_t)i].kind, 3) << i;
  // The first restore used ids 1 and 2, so the second copy of the same saved entry gets 3, and
  // with it a stem and files of its own.
  EXPECT_EQ(e[0].id, 3);
  EXPECT_EQ(e[2].id, 2);
  EXPECT_NE(FieldText(e[0].stem), FieldText(e[2].stem));
  EXPECT_TRUE(HasEntryFiles(FieldText(e[0].stem)));
  EXPECT_TRUE(HasEntryFiles(FieldText(e[2].stem)));
}

TEST_F(LedgerFdTest, NamesFromTheSetBecomePathsOnlyInTheirOwnForm) {
  // A ledger's name is a lower-case ta with three digits, and an entry's has six. Capitals,
  // missing digits, path parts and the empty name are neither.
  struct Case {
    const char* name;
    bool ledger, entry;
  } cases[] = {{"ta001", true, false}, {"ta001002", false, true}, {"TA001", false, false}, {"ta01", false, false},
               {"..\\x", false, false}, {"ta001\\..", false, false}, {"", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsLedgerStemName(c.name), c.ledger) << c.name;
    EXPECT_EQ(IsEntryStemName(c.name), c.entry) << c.name;
  }

  // A saved entry naming a stem outside the data folder is skipped.
  MakeLedger(0, 1, 2, "台帳", 2);
  std::vector<TanpEntryRecord> e = ReadEntryFile(1);
  PutText(e[1].stem, "..\\..\\x");
  WriteEntryFile(1, e);
  // A file is put where this stem leads, so the entry is not skipped merely because its .atr is
  // missing.
  Put(std::string(kData) + "..\\..\\x.atr", "outside");
  ASSERT_EQ(Save(0, "外"), 1);
  MakeLedger(1, 2, 2, "先", 0);
  ASSERT_EQ(Restore(Request(1, "外")), 1);
  const std::vector<TanpEntryRecord> r = ReadEntryFile(2);
  EXPECT_EQ(FieldText(r[0].kouji), "工事1");
  EXPECT_EQ(r[1].kind, 0);

  // A saved-ledger stem that is no ledger's name is refused before anything is read.
  LedgerRestoreRequest q = Request(1, "外");
  // The request is valid up to here, so the changed stem is the sole reason for the refusal.
  q.savedStem = "..\\x";
  boxes_->Clear();
  EXPECT_EQ(Restore(q), 0);
  EXPECT_EQ(LastText(), "復元できません。");
  EXPECT_EQ(LastCaption(), "復元");

  // Members leaving the staging folder: the archiver refuses the set and says so.
  for (const char* evil : {"..\\x", "C:\\x", "\\x"}) {
    std::string archive;
    // The first member has a proper name, so the checks below also show that it is not left behind
    // in the staging folder when a later member is refused.
    unlha::AppendMember(archive, "ta001", std::string(37500, '\0'), 0);
    unlha::AppendMember(archive, evil, "bad", 0);
    unlha::FinishArchive(archive);
    // The volume is replaced under its old name while the index still lists the set, so Request
    // finds it as before.
    Put("A:\\外-2.lzh", archive);
    const std::map<std::string, std::string> before = DataFiles();
    boxes_->Clear();
    EXPECT_EQ(Restore(Request(1, "外")), 0) << evil;
    EXPECT_EQ(LastCaption(), "復元");
    EXPECT_NE(LastText().find("x"), std::string::npos) << LastText();
    EXPECT_EQ(DataFiles(), before);
    EXPECT_FALSE(Has(work_ + "x"));
    EXPECT_FALSE(Has("C:\\x"));
    EXPECT_TRUE(StagingEmpty());
  }
}

// Every file step of a save and of a restore made to fail in turn: no success after a
// failure, the ledger's files as before, nothing under a new stem, and no leftovers.
TEST_F(LedgerFdTest, AFailedStepLeavesEverythingAsItWas) {
  MakeLedger(0, 1, 2, "見積", 2);
  MakeLedger(1, 2, 2, "先", 1);
  ASSERT_EQ(Save(0, "元"), 1);
  const std::map<std::string, std::string> data = DataFiles();
  const std::string index = Get("A:\\FDSAVE.IDX"), volume = Get("A:\\元-2.lzh");

  auto save = [&] { return Save(0, "元"); };
  // Listing the steps runs one complete save, and each step of that run is then failed once in its
  // own pass.
  for (const auto& [step, nth] : plat::test::FileStepsOf(save)) {
    boxes_->Clear();
    int r = 0;
    {
      // The fault lasts only to the end of this block, so the reads that check the result are not
      // disturbed by it.
      plat::test::FileFault fault(step, nth);
      r = save();
    }
    SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(nth));
    // A failed step does not have to fail the whole save. What is ruled out is a reported failure
    // that has damaged the older set.
    if (r == 0) {
      EXPECT_EQ(LastText(), "保管に失敗しました。");
      EXPECT_EQ(Get("A:\\元-2.lzh"), volume) << "the older set stays whole";
    }
    EXPECT_EQ(DataFiles(), data);
    EXPECT_TRUE(StagingEmpty());
    std::string stem;
    int volumes = 0;
    // The set must remain listed whether this pass replaced it or gave up.
    EXPECT_TRUE(Index("元", &stem, &volumes)) << r;
  }

  const LedgerRestoreRequest q = Request(1, "元");
  auto restore = [&] {
    Varo5().currentLedger = 1;
    LoadVaro5Blocks();
    return Restore(q);
  };
  for (const auto& [step, nth] : plat::test::FileStepsOf(restore)) {
    // Listing the steps has already restored the entries once, and so may the previous pass have
    // done. Without this reset the new stems would go on past 002 and 003, and the checks below
    // would look at the wrong files.
    PutDataFiles(data);
    boxes_->Clear();
    int r = 0;
    {
      plat::test::FileFault fault(step, nth);
      r = restore();
    }
    SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(nth));
    if (r == 0) {
      EXPECT_EQ(DataFiles(), data);
      // Ledger 2 holds entry 1 only, so the two restored entries would take ids 2 and 3. After a
      // failure not even a single file may exist under those stems.
      EXPECT_FALSE(HasAnyEntryFile("ta002002"));
      EXPECT_FALSE(HasAnyEntryFile("ta002003"));
    } else {
      EXPECT_TRUE(HasEntryFiles("ta002002"));
      EXPECT_TRUE(HasEntryFiles("ta002003"));
    }
    // Only a failed removal leaves the joined archive behind.
    if (step != plat::test::FileStep::Remove) EXPECT_FALSE(Has(work_ + "元-2.lzh"));
  }
  // The last pass may have succeeded, so the data folder is put back once more.
  PutDataFiles(data);
}

}  // namespace
