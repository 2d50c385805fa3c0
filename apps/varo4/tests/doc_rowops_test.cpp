// Row operations: deleting, inserting, copying and moving ranges of rows together with
// discount blocks and the child sheets of item rows.
#include <string>

#include "docfixture.h"
#include "handover.h"
#include "cabinet/records.h"
#include "ownrecord.h"
#include "plat/faultinject.h"
#include "plat/paths.h"
#include "tirnel3/stemlock.h"
#include "uldratest/testsupport.h"

namespace {

class RowOps : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    WriteTree();
  }
  SheetRow& Row(int i) { return doc->m_cur->rows[i]; }
  bool Zero(const SheetBlock* s) {
    static const SheetBlock zero{};
    return std::memcmp(s, &zero, sizeof zero) == 0;
  }
  void Numbered(int count) {
    for (int i = 0; i < count; ++i) Row(i) = Mat(("r" + std::to_string(i)).c_str(), 1, 10);
  }
  std::string Texts() {
    std::string t;
    for (const auto& b : boxes.boxes()) t += b.text + "|";
    return t;
  }
};

TEST_F(RowOps, DiscountBlocksGoWhole) {
  Open(1);
  for (int pick : {2, 3, 1}) {
    std::memset(doc->m_cur->rows, 0, sizeof doc->m_cur->rows);
    Row(0) = Mat("前", 1, 100);
    Row(1) = Kind(20, "計");
    Row(2) = Kind(14, "値引き");
    Row(3) = Kind(22, "小計");
    Row(4) = Mat("後", 1, 100);
    ASSERT_EQ(1, doc->DeleteRows(nullptr, pick, pick, 1)) << pick;
    EXPECT_STREQ("後", Row(1).name) << pick;
    EXPECT_EQ(0, Row(2).kind) << pick;
  }
  EXPECT_EQ(1, BlockStart(doc->m_cur, 1));
  std::memset(doc->m_cur->rows, 0, sizeof doc->m_cur->rows);
  Row(0) = Kind(14);
  Row(1) = Kind(22);
  EXPECT_EQ(1, BlockStart(doc->m_cur, 1));  // rows 0 and 1 give themselves
  EXPECT_EQ(1, BlockEnd(doc->m_cur, 0));
  Row(299) = Kind(20);
  EXPECT_EQ(299, BlockEnd(doc->m_cur, 299));
}

TEST_F(RowOps, DeletingAnItemRowDeletesItsSheets) {
  auto l1 = Blank();
  l1->rows[0] = Item(21, "工事", 2);
  Write(1, 0, l1.get());
  auto l2 = Blank();
  l2->rows[0] = Item(31, "項目a", 4);
  l2->rows[1] = Item(31, "項目b", 5);
  l2->rows[2] = Item(31, "項目c", 6);
  Write(2, 2, l2.get());
  for (int b : {4, 5, 6}) {
    auto l3 = Blank();
    l3->rows[0] = Mat("明細", 1, 1);
    Write(3, b, l3.get());
  }
  MarkSlots({2}, {4, 5, 6});
  Open(1);

  boxes.Answer(IDYES);
  boxes.Answer(IDNO);
  EXPECT_EQ(0, doc->DeleteRows(nullptr, 0, 0, 1));
  EXPECT_EQ(21, Row(0).kind);
  EXPECT_EQ(0, doc->m_undoCount);  // a declined deletion leaves nothing to undo
  ASSERT_EQ(2u, boxes.boxes().size());
  EXPECT_EQ("削除", boxes.boxes()[0].caption);
  EXPECT_EQ("本当によろしいですか？", boxes.boxes()[1].text);
  EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), boxes.boxes()[1].type);

  boxes.Answer(IDYES);
  boxes.Answer(IDYES);
  ASSERT_EQ(1, doc->DeleteRows(nullptr, 0, 0, 1));
  EXPECT_EQ(0, Row(0).kind);
  EXPECT_EQ(100, FreeSlots(1));
  EXPECT_EQ(100, FreeSlots(2));
  EXPECT_TRUE(Zero(Read(2, 2).get()));
  for (int b : {4, 5, 6}) EXPECT_TRUE(Zero(Read(3, b).get())) << b;
  EXPECT_EQ(0, Read(1)->rows[0].kind);  // saved
}

TEST_F(RowOps, BlankRowsNeedRoom) {
  Open(1);
  Row(296) = Mat("末尾", 1, 1);
  EXPECT_EQ(0, doc->InsertBlankRows(doc->m_cur, 10, 5, 1));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("操作できません。", boxes.boxes()[0].text);
  EXPECT_STREQ("末尾", Row(296).name);
  Row(296) = SheetRow{};
  Row(294) = Mat("末尾", 1, 1);
  Row(10) = Mat("十", 1, 1);
  EXPECT_EQ(1, doc->InsertBlankRows(doc->m_cur, 10, 5, 1));
  EXPECT_STREQ("末尾", Row(299).name);
  EXPECT_STREQ("十", Row(15).name);
  EXPECT_EQ(0, Row(10).kind);
  EXPECT_STREQ("十", doc->m_spare->rows[10].name);  // the spare holds the sheet before

  // Room that is already empty is taken as it is.
  EXPECT_EQ(1, doc->MakeRoomRows(doc->m_cur, 10, 5, 0));
  EXPECT_STREQ("十", Row(15).name);
}

TEST_F(RowOps, CopyingAnItemRowDuplicatesItsSheets) {
  Open(1);
  int snap = 0;
  ASSERT_EQ(1, doc->CopyRows(nullptr, 2, 0, 0, 1, -1, &snap));
  EXPECT_EQ(1, snap);
  EXPECT_STREQ("工事A", Row(2).name);
  EXPECT_EQ(21, Row(2).kind);
  EXPECT_EQ(2, Row(2).childSlot);
  auto copy = Read(2, 2);
  EXPECT_EQ(31, copy->rows[0].kind);
  EXPECT_EQ(2, copy->rows[0].childSlot);
  EXPECT_EQ(3, copy->rows[1].childSlot);
  EXPECT_STREQ("材料A", copy->rows[2].name);
  EXPECT_STREQ("明細1", Read(3, 2)->rows[0].name);
  EXPECT_STREQ("明細2", Read(3, 3)->rows[0].name);
  EXPECT_EQ(97, FreeSlots(1));
  EXPECT_EQ(96, FreeSlots(2));
  EXPECT_STREQ("工事A", Read(1)->rows[2].name);  // saved

  // Deleting the original leaves the copy's sheets alone.
  boxes.Answer(IDYES);
  boxes.Answer(IDYES);
  ASSERT_EQ(1, doc->DeleteRows(nullptr, 0, 0, 1));
  EXPECT_STREQ("明細1", Read(3, 2)->rows[0].name);
  EXPECT_EQ(31, Read(2, 2)->rows[0].kind);
}

TEST_F(RowOps, DuplicatedSheetsTurnOnlyKinds31And32IntoMaterialRows) {
  auto c = Read(3, 0);
  c->rows[1] = Kind(97, "明細項目");
  c->rows[2] = Item(21, "工事", 9);
  c->rows[3] = Item(32, "項目", 0);
  Write(3, 0, c.get());
  Open(1);
  int snap = 0;
  ASSERT_EQ(1, doc->CopyRows(nullptr, 2, 0, 0, 1, -1, &snap));
  auto copy = Read(3, 2);
  EXPECT_STREQ("明細1", copy->rows[0].name);
  EXPECT_EQ(97, copy->rows[1].kind);
  EXPECT_EQ(21, copy->rows[2].kind);
  EXPECT_EQ(9, copy->rows[2].childSlot);
  EXPECT_EQ(3, copy->rows[3].kind);
}

TEST_F(RowOps, ASlotMapThatCannotBeReadIsNeverWrittenBack) {
  // An item row of level-2 sheet 0 copied into sheet 1, with every read failing in turn:
  // the slot map keeps the slots in use whatever read failed (a map read as all free and
  // saved would lose them), and the original's sheet stays its own.
  auto copy = [&] {
    int snap = 0;
    doc->CopyRows(nullptr, 2, 0, 0, 2, 0, &snap);
  };
  Open(2, 1, 1);
  const auto steps = plat::test::FileStepsOf(copy);
  for (auto [step, n] : steps) {
    if (step != plat::test::FileStep::Read) continue;
    SCOPED_TRACE(n);
    WriteTree();
    Open(2, 1, 1);
    {
      plat::test::FileFault fault(step, n);
      copy();
    }
    unsigned char loc2[100];
    ASSERT_EQ(1, ReadLoc2(nullptr, stem.c_str(), loc2));
    EXPECT_TRUE(loc2[0] && loc2[1]);
    EXPECT_STREQ("明細1", Read(3, 0)->rows[0].name);
    boxes.Clear();
  }
}

TEST_F(RowOps, ARangeStartingAboveTheSheetStartsAtItsFirstRow) {
  Open(1);
  std::memset(doc->m_cur->rows, 0, sizeof doc->m_cur->rows);
  Numbered(4);
  ASSERT_EQ(1, doc->DeleteRows(nullptr, -1, 1, 1));
  EXPECT_STREQ("r2", Row(0).name);
  EXPECT_STREQ("r3", Row(1).name);
  EXPECT_EQ(0, Row(2).kind);
}

TEST_F(RowOps, CopyWithoutFreeSlotsIsRefused) {
  unsigned char full[100];
  std::memset(full, 1, sizeof full);
  WriteLoc1(nullptr, stem.c_str(), full);
  Open(1);
  int snap = 5;
  EXPECT_EQ(0, doc->CopyRows(nullptr, 2, 0, 0, 1, -1, &snap));
  EXPECT_EQ(0, snap);
  EXPECT_EQ(0, doc->m_undoCount);
  EXPECT_EQ(0, Row(2).kind);
  EXPECT_EQ("複写する領域がありません。|", Texts());
}

TEST_F(RowOps, CopyIntoLevel3MakesMaterialRows) {
  Open(3, 0, 0);
  int snap = 5;
  ASSERT_EQ(1, doc->CopyRows(nullptr, 1, 0, 2, 2, 0, &snap));
  EXPECT_EQ(1, snap);  // from another sheet too: the copy is undone like any other
  EXPECT_STREQ("明細1", Row(0).name);
  EXPECT_STREQ("項目1", Row(1).name);
  EXPECT_EQ(3, Row(1).kind);
  EXPECT_EQ(3, Row(2).kind);
  EXPECT_STREQ("材料A", Row(3).name);
  EXPECT_EQ(98, FreeSlots(2));
  doc->SaveSheets(nullptr, 3);   // the level-3 copy leaves the save to its caller
  ASSERT_EQ(1, doc->Undo());
  EXPECT_STREQ("明細1", Row(0).name);
  EXPECT_STRNE("項目1", Row(1).name);
}

TEST_F(RowOps, MoveWithinASheet) {
  Open(1);
  std::memset(doc->m_cur->rows, 0, sizeof doc->m_cur->rows);
  Numbered(13);
  ASSERT_EQ(1, doc->MoveRows(nullptr, 10, 2, 3, 1, -1, -1, 0));
  EXPECT_STREQ("r2", Row(8).name);
  EXPECT_STREQ("r3", Row(9).name);
  EXPECT_STREQ("r10", Row(10).name);
  EXPECT_STREQ("r9", Row(7).name);
  EXPECT_EQ(1, doc->m_undoCount);

  // Upwards, keeping the gap where the rows were.
  ASSERT_EQ(1, doc->MoveRows(nullptr, 0, 11, 11, 1, -1, -1, 1));
  EXPECT_STREQ("r11", Row(0).name);
  EXPECT_STREQ("r0", Row(1).name);
  EXPECT_EQ(0, Row(12).kind);
  EXPECT_STREQ("r12", Row(13).name);

  // Dropped on the discount row of a block below: directly above the block.
  std::memset(doc->m_cur->rows, 0, sizeof doc->m_cur->rows);
  Numbered(10);
  Row(6) = Kind(20, "計");
  Row(7) = Kind(14, "値引き");
  Row(8) = Kind(22, "小計");
  ASSERT_EQ(1, doc->MoveRows(nullptr, 7, 1, 2, 1, -1, -1, 0));
  EXPECT_STREQ("r3", Row(1).name);
  EXPECT_STREQ("r5", Row(3).name);
  EXPECT_STREQ("r1", Row(4).name);
  EXPECT_STREQ("r2", Row(5).name);
  EXPECT_EQ(20, Row(6).kind);
  EXPECT_EQ(22, Row(8).kind);

  // Into its own range: refused.
  boxes.Clear();
  EXPECT_EQ(0, doc->MoveRows(nullptr, 3, 1, 4, 1, -1, -1, 0));
  EXPECT_EQ("操作できません。|", Texts());

  // Dropped on their own last row: the place rule puts them above the row before them.
  std::memset(doc->m_cur->rows, 0, sizeof doc->m_cur->rows);
  Numbered(10);
  ASSERT_EQ(1, doc->MoveRows(nullptr, 6, 4, 6, 1, -1, -1, 0));
  const char* const order[] = {"r0", "r1", "r2", "r4", "r5", "r6", "r3", "r7", "r8", "r9"};
  for (int i = 0; i < 10; ++i) EXPECT_STREQ(order[i], Row(i).name);

  // Dropped on their own first row: the rows stay where they are, over nothing else.
  std::memset(doc->m_cur->rows, 0, sizeof doc->m_cur->rows);
  Numbered(10);
  ASSERT_EQ(1, doc->MoveRows(nullptr, 4, 4, 6, 1, -1, -1, 0));
  for (int i = 0; i < 10; ++i) EXPECT_EQ("r" + std::to_string(i), std::string(Row(i).name));
}

TEST_F(RowOps, DwellingUnitRowsStopCopiesAndMoves) {
  Open(1);
  std::memset(doc->m_cur->rows, 0, sizeof doc->m_cur->rows);
  Numbered(10);
  Row(5) = Kind(23, "戸数");
  int snap = 0;
  EXPECT_EQ(0, doc->CopyRows(nullptr, 8, 0, 1, 1, -1, &snap));
  EXPECT_EQ(0, doc->MoveRows(nullptr, 8, 0, 1, 1, -1, -1, 0));
  EXPECT_EQ(0, doc->CopyRows(nullptr, 1, 4, 6, 1, -1, &snap));
  EXPECT_EQ("操作できません。|操作できません。|操作できません。|", Texts());
  EXPECT_EQ(1, doc->CopyRows(nullptr, 2, 0, 1, 1, -1, &snap));  // above it: allowed
  EXPECT_STREQ("r0", Row(2).name);
}

TEST_F(RowOps, MoveFromAnotherSheetAsksFirst) {
  Open(2, 1);
  auto before = Read(2, 0);
  boxes.Answer(IDNO);
  EXPECT_EQ(0, doc->MoveRows(nullptr, 1, 0, 0, 2, 0, -1, 0));
  EXPECT_EQ(0, std::memcmp(before.get(), Read(2, 0).get(), sizeof(SheetBlock)));
  EXPECT_EQ(0, Row(1).kind);
  EXPECT_EQ(98, FreeSlots(2));
  EXPECT_EQ(0, doc->m_undoCount);

  boxes.Answer(IDYES);
  boxes.Answer(IDYES);
  ASSERT_EQ(1, doc->MoveRows(nullptr, 1, 0, 0, 2, 0, -1, 0));
  // Back on the target sheet, which now holds the item with a sheet of its own.
  EXPECT_EQ(2, doc->m_level);
  EXPECT_EQ(1, doc->m_curBlock);
  EXPECT_STREQ("項目1", Row(1).name);
  EXPECT_EQ(31, Row(1).kind);
  EXPECT_EQ(2, Row(1).childSlot);
  EXPECT_STREQ("明細1", Read(3, 2)->rows[0].name);
  auto src = Read(2, 0);
  EXPECT_STREQ("項目2", src->rows[0].name);  // moved up in its sheet
  EXPECT_TRUE(Zero(Read(3, 0).get()));      // the source's own sheet went with it
  EXPECT_EQ(98, FreeSlots(2));
  EXPECT_EQ(1, doc->m_undoCount);  // one snapshot for the whole move
  ASSERT_EQ(1, doc->Undo());
  EXPECT_STREQ("項目1", Read(2, 0)->rows[0].name);
  EXPECT_EQ(0, Read(2, 1)->rows[1].kind);
}

// Rows with a sheet of their own moved into a sheet when no sheet slot is free: the refusal
// is said once the record's lock is let go (another program could take it while the box is
// up), and both sheets are as they were.
TEST_F(RowOps, MoveWithoutFreeSlotsIsSaidOnceTheLockIsLetGo) {
  // varo4 editing A0001 of drawer H0001 as the cabinet starts it: its writes hold the stem lock.
  Varo4StartParam.runMode = 1;
  std::strcpy(Varo4StartParam.mituStem, "A0001");
  std::strcpy(Varo4StartParam.hikStem, "H0001");
  cabinet::HikRecord record{};
  record.flag = 1;
  record.mituIdx = 1;
  cabinet::PutText(record.mituNo, "1");
  cabinet::PutText(record.kouji, "工事");
  cabinet::PutField(record.stem, "A0001");
  suite.Write(data + "H0001.hik", std::string(reinterpret_cast<const char*>(&record), sizeof record));
  HandOverRecord(record);
  unsigned char full[100];
  std::memset(full, 1, sizeof full);
  WriteLoc2(nullptr, stem.c_str(), full);
  Open(2, 1);
  ASSERT_GE(TakeOwnRecord(), 0);
  auto source = Read(2, 0), here = Read(2, 1);
  std::vector<std::pair<std::string, bool>> shown;  // text, the stems' lock free meanwhile
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& box) {
    plat::test::LockHeldElsewhere probe(plat::HostPath(StemLockFile()));
    shown.emplace_back(box.text, probe.held());
    return (box.type & MB_TYPEMASK) == MB_YESNO ? IDYES : plat::DefaultButton(box.type);
  });
  EXPECT_EQ(0, doc->MoveRows(nullptr, 1, 0, 0, 2, 0, -1, 0));
  plat::SetMessageBoxAnswerer({});
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().first, "移動する領域がありません。");
  EXPECT_TRUE(shown.back().second) << "the box came while the lock was held";
  EXPECT_EQ(0, std::memcmp(source.get(), Read(2, 0).get(), sizeof(SheetBlock)));
  EXPECT_EQ(0, std::memcmp(here.get(), Read(2, 1).get(), sizeof(SheetBlock)));
  // The next tests keep no record.
  Varo4StartParam = Varo4StartParamRec();
  TakeOwnRecord();
}

TEST_F(RowOps, MoveCannotTakeTheSheetBeingEdited) {
  Open(3, 0, 0);
  EXPECT_EQ(0, doc->MoveRows(nullptr, 1, 0, 0, 2, 0, -1, 0));
  EXPECT_EQ("操作できません。|", Texts());
  EXPECT_STREQ("明細1", Read(3, 0)->rows[0].name);
  EXPECT_EQ(0, doc->MoveRows(nullptr, 1, 0, 0, 1, -1, -1, 0));
  EXPECT_EQ(31, Read(2, 0)->rows[0].kind);
}

TEST_F(RowOps, RangeFunctions) {
  auto s = Blank();
  s->rows[4] = Kind(20);
  s->rows[5] = Kind(14);
  s->rows[6] = Kind(22);
  s->rows[8] = Kind(23);
  struct Case { int target, rangeEnd, want; };
  for (Case c : {Case{5, 9, 4}, Case{5, 1, 3}, Case{4, 1, 3}, Case{6, 9, 4}, Case{6, 1, 3},
                 Case{7, 1, 7}}) {
    EXPECT_EQ(c.want, MoveTarget(s.get(), c.target, c.rangeEnd)) << c.target << "," << c.rangeEnd;
  }
  EXPECT_EQ(1, NoTosuuInRange(s.get(), 8, 0, 3));
  EXPECT_EQ(0, NoTosuuInRange(s.get(), 9, 0, 3));
  EXPECT_EQ(0, NoTosuuInRange(s.get(), 0, 7, 9));
  doc->m_level = 2;
  doc->m_curBlock = 3;
  EXPECT_EQ(1, doc->IsSameSheet(2, 3));
  EXPECT_EQ(0, doc->IsSameSheet(2, 4));
  EXPECT_EQ(0, doc->IsSameSheet(3, 3));
  doc->m_level = 1;
  EXPECT_EQ(1, doc->IsSameSheet(1, 7));
  EXPECT_EQ(0, doc->GetLastRow(Blank().get()));
  EXPECT_EQ(8, doc->GetLastRow(s.get()));
}

}  // namespace
