// The ledger and entry operations on fixture data folders built with tirnel3's writers.
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_general.h"
#include "varo5fixture.h"

#include <cerrno>
#include <functional>

#include "plat/faultinject.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"

class LedgerOpsTest : public Varo5Fixture {
 protected:
  // Ledgers: slot 0 id 1 estimates "見積台帳" with entries 1..3 (places 0..2), slot 1 id 2
  // invoices "請求台帳" with entries 1..5 (places 0..4), slot 2 id 3 estimates, empty.
  void MakeThree() {
    // Slots not filled below stay zeroed, and kind 0 marks an empty record. Ids are one higher
    // than slots here: slot 1 holds id 2 and the file ta002.
    std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
    l[0] = Ledger(1, 2, "見積台帳");
    l[1] = Ledger(2, 1, "請求台帳");
    l[2] = Ledger(3, 2, "空台帳");
    WriteLedgers(l);
    std::vector<TanpEntryRecord> a(TANP_ENTRIES), b(TANP_ENTRIES);
    for (int i = 0; i < 3; ++i) a[(size_t)i] = Entry(1, i + 1, 2, "見積工事");
    // Kind 4 makes this the combined estimate, which the copy test expects to arrive in the
    // invoice ledger as kind 3.
    a[2].kind = 4;
    for (int i = 0; i < 5; ++i) b[(size_t)i] = Entry(2, i + 1, 1, "請求工事");
    WriteEntryFile(1, a);
    WriteEntryFile(2, b);
    WriteEntryFile(3, std::vector<TanpEntryRecord>(TANP_ENTRIES));
    ASSERT_EQ(LoadVaro5Blocks(), 1);
  }
};

TEST_F(LedgerOpsTest, NewLedgerKeepsAnOccupiedLastSlot) {
  std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
  // Slot i holds id i + 1, so leaving out slot 40 leaves id 41 as the one unused id.
  for (int i = 0; i < TANP_LEDGERS; ++i)
    if (i != 40) l[(size_t)i] = Ledger(i + 1, 2, "台");
  WriteLedgers(l);
  ASSERT_EQ(LoadVaro5Blocks(), 1);
  // The new ledger goes to slot 0 and takes id 41. Slots 0 to 39 move down by one into the gap at
  // 40, and slots 41 to 149 stay where they are.
  ASSERT_EQ(NewLedger(1, "新台帳", 1), 1);
  const auto back = ReadLedgers();
  EXPECT_EQ(FieldText(back[0].name), "新台帳");
  EXPECT_EQ(back[0].kind, 1);
  EXPECT_EQ(back[0].nameAsCustomer, 1);
  EXPECT_EQ(back[0].id, 41);
  EXPECT_EQ(FieldText(back[0].fileName), "ta041");
  EXPECT_EQ(back[1].id, 1);
  EXPECT_EQ(back[40].id, 40) << "the records before the free slot moved down into it";
  EXPECT_EQ(back[41].id, 42);
  EXPECT_EQ(back[149].id, 150) << "slot 149 is not pushed out";
  EXPECT_EQ(Varo5().currentLedger, 0);
  EXPECT_TRUE(Has(std::string(kData) + "ta041"));
  // The number file is compared whole, including the spaces that pad the 1.
  EXPECT_EQ(Get(std::string(kData) + "ta041.no"), "1                   ");

  // Now full: refused, nothing written.
  const std::string before = Get(std::string(kData) + "daichou.tnp");
  EXPECT_EQ(NewLedger(2, "もう一つ", 0), 0);
  EXPECT_EQ(LastText(), "これ以上作成できません。");
  EXPECT_EQ(LastCaption(), "ｴﾗｰ");
  EXPECT_EQ(Get(std::string(kData) + "daichou.tnp"), before);
}

TEST_F(LedgerOpsTest, DeletedLedgerIdIsReusedWithItsFilesGone) {
  MakeThree();
  // The ids in slots 0 to 2 go from 1, 2, 3 to 2, 3, empty: the later records close up over the
  // deleted one.
  ASSERT_EQ(DeleteLedger(0), 1);
  for (int id = 1; id <= 3; ++id) EXPECT_FALSE(HasAnyEntryFile("ta001" + std::string(id == 1 ? "001" : id == 2 ? "002" : "003")));
  EXPECT_FALSE(Has(std::string(kData) + "ta001"));
  EXPECT_FALSE(Has(std::string(kData) + "ta001.no"));
  auto l = ReadLedgers();
  EXPECT_EQ(l[0].id, 2);
  EXPECT_EQ(l[1].id, 3);
  EXPECT_EQ(l[2].kind, 0);
  EXPECT_TRUE(HasEntryFiles("ta002001")) << "the other ledgers keep their files";

  // Ids 2 and 3 are in use, so the new ledger gets id 1 and with it the file name ta001. An entry
  // file left over from the deleted ledger would then appear as the new one's contents.
  ASSERT_EQ(NewLedger(2, "再作成", 0), 1);
  l = ReadLedgers();
  EXPECT_EQ(l[0].id, 1);
  EXPECT_EQ(FieldText(l[0].fileName), "ta001");
  EXPECT_EQ(ReadEntryFile(1)[0].kind, 0) << "the reused id starts with an empty entry file";
}

TEST_F(LedgerOpsTest, MovingLedgersAcrossTheOpenOne) {
  MakeThree();
  // The open ledger (slot 1) moved to slot 2: the records close up and it lands there.
  ASSERT_EQ(MoveLedger(2, 1), 1);
  auto l = ReadLedgers();
  // MoveLedger takes the destination slot first and the source second. The ids go from 1, 2, 3 to
  // 1, 3, 2 here, and to 3, 1, 2 after the next move.
  EXPECT_EQ(l[0].id, 1);
  EXPECT_EQ(l[1].id, 3);
  EXPECT_EQ(l[2].id, 2);
  // Another moved across: slot 0 to slot 1.
  ASSERT_EQ(MoveLedger(1, 0), 1);
  l = ReadLedgers();
  EXPECT_EQ(l[0].id, 3);
  EXPECT_EQ(l[1].id, 1);
  EXPECT_EQ(l[2].id, 2);
  // ReadLedgers looks at the file, while the lock gives access to the block in memory; both must
  // show the new order.
  LedgerLock lock;
  EXPECT_EQ(lock[0].id, 3) << "the block follows the file";
}

TEST_F(LedgerOpsTest, NewEntryKeepsAnOccupiedLastPlace) {
  MakeThree();
  std::vector<TanpEntryRecord> a(TANP_ENTRIES);
  a[0] = Entry(3, 1, 2, "一", false);
  // Place 99 is the last one. Pushing all records down to make room at the top would lose this
  // entry, so only those before the first free place, here place 1, may move.
  a[99] = Entry(3, 2, 2, "末", false);
  WriteEntryFile(3, a);
  ASSERT_EQ(OpenLedgerAt(2), 1);
  Varo5Program().mituNoAdvance = 1;
  SetMituNoIni("N", 1, 1);
  // The first call set the prefix and this one the counter, so the next proposed number is N
  // followed by 5 + 1, which is N6.
  SetMituNoIni("5", 1, 2);
  NewEntryPlan plan;
  ASSERT_EQ(PlanNewEntry(&plan), 1);
  EXPECT_EQ(plan.number.Text(), "N6");
  EntryTexts t;
  t.number = "手入力99";  // a typed number: the counter still goes to the proposed one
  t.kouji = "新工事";
  t.customer = "取引先";
  t.year = 2026;
  t.month = 3;
  t.day = 4;
  t.trade = 3;
  // Entry 0 is the one shown. The new entry goes in above it, so the index has to become 1 to stay
  // on the same entry.
  Varo5().currentEntry = 0;
  ASSERT_EQ(StoreNewEntry(plan, t), 1);
  const auto e = ReadEntryFile(3);
  EXPECT_EQ(FieldText(e[0].kouji), "新工事");
  EXPECT_EQ(FieldText(e[0].number), "手入力99");
  // Month and day are padded with a space to two characters, not with a zero.
  EXPECT_EQ(FieldText(e[0].date), "2026/ 3/ 4");
  EXPECT_EQ(e[0].kind, 2);
  EXPECT_EQ(e[0].trade, 3);
  EXPECT_EQ(e[0].changed, 1);
  // Ids 1 and 2 are taken, so the new entry gets 3 and the stem ta003003.
  EXPECT_EQ(e[0].id, 3);
  EXPECT_EQ(FieldText(e[0].stem), "ta003003");
  EXPECT_EQ(FieldText(e[1].kouji), "一");
  EXPECT_EQ(FieldText(e[99].kouji), "末") << "place 99 is kept";
  EXPECT_TRUE(Has(std::string(kData) + "ta003003.dt1"));
  EXPECT_TRUE(Has(std::string(kData) + "ta003003.atr"));
  EXPECT_FALSE(Has(std::string(kData) + "ta003003.dt2"));
  char buf[32];
  EXPECT_STREQ(GetMituNoIni(buf, 1, 2), "6");
  EXPECT_EQ(Varo5().currentEntry, 1) << "it keeps showing the same entry";
}

TEST_F(LedgerOpsTest, NewEntryRefusals) {
  MakeThree();
  NewEntryPlan plan;
  // No ledger is open, which PlanNewEntry refuses before any number is proposed.
  Varo5().currentLedger = -1;
  EXPECT_EQ(PlanNewEntry(&plan), 0);
  EXPECT_EQ(LastText(), "台帳が選択されていません。");
  std::vector<TanpEntryRecord> full(TANP_ENTRIES);
  for (int i = 0; i < TANP_ENTRIES; ++i) full[(size_t)i] = Entry(3, i + 1, 2, "x", false);
  WriteEntryFile(3, full);
  // The full file has to be written before the ledger is opened, as planning works on the opened
  // ledger.
  ASSERT_EQ(OpenLedgerAt(2), 1);
  EXPECT_EQ(PlanNewEntry(&plan), 0);
  EXPECT_EQ(LastText(), "これ以上作成できません");
  EXPECT_EQ(LastCaption(), "ｴﾗｰ");
}

TEST_F(LedgerOpsTest, CopyEstimateIntoInvoiceLedger) {
  MakeThree();
  SetMituNoIni("S", 2, 1);
  // The 2 in the middle selects the invoice numbering; the estimate numbering uses 1.
  SetMituNoIni("20", 2, 2);
  Varo5Program().seikyuuNoAdvance = 1;
  struct Case {
    int placement;
    int slot;
  } cases[] = {{2, 5}, {3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    // The ledgers are rebuilt for each case but the invoice counter is not, so the first copy gets
    // S21 and the second S22.
    MakeThree();
    ASSERT_EQ(OpenLedgerAt(0), 1);
    // The arguments are the destination slot, the source slot, the place in the source and the
    // placement.
    ASSERT_EQ(CopyEntryToLedger(1, 0, 2, c.placement), 1);
    const auto b = ReadEntryFile(2);
    const TanpEntryRecord& r = b[(size_t)c.slot];
    EXPECT_EQ(r.kind, 3) << "a combined estimate becomes a combined invoice";
    // The destination already uses ids 1 to 5, so the copy gets 6 whatever place it lands at.
    EXPECT_EQ(r.id, 6);
    EXPECT_EQ(FieldText(r.stem), "ta002006");
    EXPECT_EQ(r.printed, 0);
    // The total comes over from source entry 3, while the printed flag is cleared and the date
    // becomes today's.
    EXPECT_EQ(r.total, 3000.0);
    EXPECT_EQ(FieldText(r.kouji), "見積工事");
    EXPECT_EQ(FieldText(r.date), TodayText());
    EXPECT_EQ(FieldText(r.number), c.placement == 2 ? "S21" : "S22") << "renumbered from the invoice numbering";
    EXPECT_TRUE(HasEntryFiles("ta002006"));
    EXPECT_TRUE(HasEntryFiles("ta001003")) << "the source keeps its files";
    auto atr = std::make_unique<SheetAtr>();
    ASSERT_EQ(ReadSheetAtr(nullptr, (std::string(kData) + "ta002006").c_str(), atr.get()), 1);
    // The first text and the one at index 13 are looked at to show that the emptying does not stop
    // after the first.
    EXPECT_EQ(atr->estimateTexts[0][0], 0);
    EXPECT_EQ(atr->estimateTexts[13][0], 0);
    ASSERT_EQ(ReadSheetAtr(nullptr, (std::string(kData) + "ta001003").c_str(), atr.get()), 1);
    EXPECT_STREQ(atr->estimateTexts[0], "見積条件") << "only the copy's texts are emptied";
    if (c.placement == 3) {
      EXPECT_EQ(b[1].id, 1);
      EXPECT_EQ(b[5].id, 5) << "entries 0..4 moved down by one";
    } else {
      EXPECT_EQ(b[0].id, 1);
    }
  }
  // Option 2 on: the number is kept.
  MakeThree();
  // Set only after the loop, because the cases above depend on copies being renumbered.
  SetMituCopyOption2(1);
  ASSERT_EQ(CopyEntryToLedger(1, 0, 0, 2), 1);
  EXPECT_EQ(FieldText(ReadEntryFile(2)[5].number), "M-1");
}

TEST_F(LedgerOpsTest, MoveEntryIntoAFullLedgerIsRefused) {
  MakeThree();
  std::vector<TanpEntryRecord> full(TANP_ENTRIES);
  for (int i = 0; i < TANP_ENTRIES; ++i) full[(size_t)i] = Entry(3, i + 1, 2, "x", false);
  WriteEntryFile(3, full);
  // Both entry files are kept as bytes, so a move that changed either side before noticing the
  // lack of room would show.
  const std::string a = Get(std::string(kData) + "ta001"), c = Get(std::string(kData) + "ta003");
  EXPECT_EQ(MoveEntryToLedger(2, 0, 1), 0);
  EXPECT_EQ(LastText(), "これ以上設定できません。");
  EXPECT_EQ(LastCaption(), "移動");
  EXPECT_EQ(Get(std::string(kData) + "ta001"), a);
  EXPECT_EQ(Get(std::string(kData) + "ta003"), c);
  EXPECT_TRUE(HasEntryFiles("ta001002"));
  // Copying meets the same refusal; only the caption tells which command it was.
  EXPECT_EQ(CopyEntryToLedger(2, 0, 1, 2), 0);
  EXPECT_EQ(LastCaption(), "複写");
}

TEST_F(LedgerOpsTest, MoveEntryIntoAnotherLedger) {
  MakeThree();
  ASSERT_EQ(OpenLedgerAt(0), 1);
  // Destination slot, source slot, place: the entry with id 2 leaves ledger 1, goes to the top of
  // ledger 2 and gets the next id there, 6. Its sheet files take the new stem with it.
  ASSERT_EQ(MoveEntryToLedger(1, 0, 1), 1);
  const auto a = ReadEntryFile(1), b = ReadEntryFile(2);
  EXPECT_EQ(a[0].id, 1);
  EXPECT_EQ(a[1].id, 3);
  EXPECT_EQ(a[2].kind, 0);
  EXPECT_EQ(b[0].id, 6);
  EXPECT_EQ(b[0].kind, 1);
  EXPECT_EQ(FieldText(b[0].stem), "ta002006");
  EXPECT_EQ(FieldText(b[0].number), "M-2") << "number, date and printed flag are kept";
  EXPECT_EQ(b[0].printed, 1);
  EXPECT_EQ(b[1].id, 1);
  EXPECT_TRUE(HasEntryFiles("ta002006"));
  EXPECT_FALSE(HasAnyEntryFile("ta001002"));
  // This reads the block in memory, where place 1 would still hold id 2 had only the file been
  // changed.
  EntryLock e;
  EXPECT_EQ(e[1].id, 3) << "the open ledger's block is read again";
}

TEST_F(LedgerOpsTest, MovesInsideALedger) {
  MakeThree();
  ASSERT_EQ(OpenLedgerAt(1), 1);
  ASSERT_EQ(MoveEntryInLedger(2, 2), 1);  // to itself
  auto b = ReadEntryFile(2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b[(size_t)i].id, i + 1);
  ASSERT_EQ(MoveEntryInLedger(1, 8), 1);  // to an empty place below the last
  b = ReadEntryFile(2);
  // Here the source place comes first, the reverse of MoveLedger. Id 2 goes from place 1 to place
  // 8, ids 3 to 5 close up by one, and the places between stay empty.
  const int ids[] = {1, 3, 4, 5, 0, 0, 0, 0, 2, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(b[(size_t)i].id, ids[i]) << i;
  ASSERT_EQ(MoveEntryInLedger(0, 3), 1);  // down among the entries
  b = ReadEntryFile(2);
  // Id 1 goes from place 0 to place 3, and the three entries it passes move up by one.
  const int ids2[] = {3, 4, 5, 1, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b[(size_t)i].id, ids2[i]) << i;
}

TEST_F(LedgerOpsTest, DeleteAndChangeEntries) {
  MakeThree();
  ASSERT_EQ(OpenLedgerAt(1), 1);
  ASSERT_EQ(DeleteEntry(1), 1);
  auto b = ReadEntryFile(2);
  EXPECT_EQ(b[1].id, 3);
  EXPECT_EQ(b[4].kind, 0);
  EXPECT_FALSE(HasAnyEntryFile("ta002002"));
  EntryTexts t;
  t.number = "X1";
  t.kouji = "変更後";
  t.year = 2025;
  t.month = 12;
  t.day = 31;
  ASSERT_EQ(ChangeEntryHeader(0, t), 1);
  b = ReadEntryFile(2);
  EXPECT_EQ(FieldText(b[0].kouji), "変更後");
  EXPECT_EQ(FieldText(b[0].date), "2025/12/31");
  EXPECT_EQ(b[0].changed, 1);
  // EntryTexts sets no total here, so the stored 1000 must survive the change of the header.
  EXPECT_EQ(b[0].total, 1000.0);
  EXPECT_EQ(Varo5().currentEntry, 0);
  ASSERT_EQ(ChangeLedger(1, "改名", 1), 1);
  EXPECT_EQ(FieldText(ReadLedgers()[1].name), "改名");
  // The last place of a full ledger is deleted without moving anything.
  std::vector<TanpEntryRecord> full(TANP_ENTRIES);
  for (int i = 0; i < TANP_ENTRIES; ++i) full[(size_t)i] = Entry(3, i + 1, 2, "x", false);
  WriteEntryFile(3, full);
  ASSERT_EQ(OpenLedgerAt(2), 1);
  // Place 99 has nothing after it to close up, so only that record becomes empty and id 99 stays
  // at place 98.
  ASSERT_EQ(DeleteEntry(99), 1);
  const auto c = ReadEntryFile(3);
  EXPECT_EQ(c[98].id, 99);
  EXPECT_EQ(c[99].kind, 0);
}

TEST_F(LedgerOpsTest, UnsoundNamesTouchNoFile) {
  MakeThree();
  std::vector<TanpLedgerRecord> l = ReadLedgers();
  // File names are formed from this field, and this one would lead out of the data folder. Opening
  // and deleting must both refuse it.
  PutText(l[1].fileName, "..\\x");
  WriteLedgers(l);
  ASSERT_EQ(LoadVaro5Blocks(), 1);
  EXPECT_EQ(OpenLedgerAt(1), -1);
  EXPECT_EQ(LastText(), "台帳ファイルが壊れています。");
  EXPECT_EQ(DeleteLedger(1), 0);
  EXPECT_EQ(ReadLedgers()[1].kind, 1);
  // An entry whose stem is not its own.
  auto a = ReadEntryFile(1);
  // This stem belongs to a real entry of ledger 2. Deleting by it would remove that entry's sheet
  // files, which the check after the refused delete rules out.
  PutText(a[0].stem, "ta002001");
  WriteEntryFile(1, a);
  ASSERT_EQ(OpenLedgerAt(0), 1);
  EXPECT_EQ(DeleteEntry(0), 0);
  EXPECT_TRUE(HasEntryFiles("ta002001"));
  EXPECT_EQ(CopyEntryToLedger(2, 0, 0, 2), 0);
  EXPECT_EQ(LastText(), "台帳ファイルが壊れています。");
}

// The ledger lock had neither because another program holds it and the user left the wait,
// nor because the system refuses the lock (a share without locks: ENOLCK; EBADF): each
// ledger command changes nothing, and the lock is named once.
TEST_F(LedgerOpsTest, ALedgerCommandWithoutTheLockChangesNothingAndSaysItOnce) {
  MakeThree();
  // The lock is taken from outside the program in one of the cases, so its path is needed in the
  // host's form.
  const std::string lock = plat::HostPath(TanpyouLockFile(nullptr, 3));
  const std::string ledgers = std::string(kData) + "daichou.tnp";
  const std::string before = Get(ledgers), entries = Get(std::string(kData) + "ta001");
  // Each command would succeed on these ledgers if it had the lock, so a failure below comes from
  // the lock alone.
  const std::vector<std::pair<const char*, std::function<int()>>> commands = {
      {"new ledger", [] { return NewLedger(1, "新台帳", 1); }},
      {"ledger delete", [] { return DeleteLedger(0); }},
  };
  enum class Way { HeldElsewhere, NoLocks, BadDescriptor };
  for (Way way : {Way::HeldElsewhere, Way::NoLocks, Way::BadDescriptor}) {
    for (const auto& [what, run] : commands) {
      SCOPED_TRACE(std::string(what) + " " + std::to_string((int)way));
      boxes_->Clear();
      // Both holders live for one pass only, so the lock or the fault is gone before the next
      // command runs.
      std::unique_ptr<plat::test::LockHeldElsewhere> other;
      std::unique_ptr<plat::test::LockFault> fault;
      if (way == Way::HeldElsewhere) {
        other = std::make_unique<plat::test::LockHeldElsewhere>(lock);
        ASSERT_TRUE(other->held());
        // The answer has to be ready before the command runs, since it is what ends the wait for
        // the lock.
        boxes_->Answer(IDCANCEL);
      } else {
        fault = std::make_unique<plat::test::LockFault>(way == Way::NoLocks ? ENOLCK : EBADF);
      }
      // Only 1 means success; which other value a command returns is left open.
      EXPECT_NE(run(), 1);
      EXPECT_EQ(Get(ledgers), before);
      EXPECT_EQ(Get(std::string(kData) + "ta001"), entries);
      // Exactly one box, so the failure is not reported again as it passes up through the command.
      ASSERT_EQ(boxes_->boxes().size(), 1u);
      EXPECT_NE(boxes_->boxes()[0].text.find("daichou.lck"), std::string::npos) << boxes_->boxes()[0].text;
    }
  }
}
