// Insertion of rows from another estimate's sheets into the open estimate.
#include "insertmerge.h"

#include "docfixture.h"
#include "gavrin3/rowattr.h"
#include "plat/profile.h"
#include "tirnel3/settings_io.h"

namespace {

// Fixture that puts a second estimate, B0001, in the same data folder as the one under test. A
// test writes source sheets, hands their rows to a merge function or lets the open document fetch
// them by path, then reads the target's sheets back. Where child sheets are involved, the slot
// tables and the rows' childSlot must agree with what was written.
class Insert : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    src = data + "B0001";
    MakeNewBigKoumoku(nullptr, src.c_str(), nullptr, 4);
  }
  // Level 1 is a single sheet, so block counts only for levels 2 and 3; another level writes
  // nothing.
  void WriteSrc(int level, int block, const SheetBlock* s) {
    if (level == 1) WriteSheet1(nullptr, src.c_str(), s);
    if (level == 2) WriteSheet2(nullptr, src.c_str(), s, block);
    if (level == 3) WriteSheet3(nullptr, src.c_str(), s, block);
  }
  // B0001: level 1 holds 工事X (block 0), a material and a tax row; its block 0 holds 項目Y
  // (level-3 block 0) and a material; level-3 block 0 one material.
  void WriteSourceTree() {
    auto l1 = Blank();
    l1->rows[0] = Item(21, "工事X", 0);
    l1->rows[1] = Mat("材料M1", 1, 100);
    l1->rows[2] = Kind(25, "消費税");
    WriteSrc(1, 0, l1.get());
    auto l2 = Blank();
    // The quantity 2 is there to be traced: it has to survive when this row is turned into a
    // material further down.
    l2->rows[0] = Item(31, "項目Y", 0, 2);
    l2->rows[1] = Mat("材料M2", 2, 200);
    WriteSrc(2, 0, l2.get());
    auto l3 = Blank();
    l3->rows[0] = Mat("材料M3", 3, 300);
    WriteSrc(3, 0, l3.get());
  }
  // The depth is a suite setting, not a property of one estimate, and stays until it is written
  // again. Any value but 2 stores 3.
  void SetDepth(int depth) {
    WritePrivateProfileString("SYSTEM", "KAISOU", depth == 2 ? "2" : "3",
                              tirnel3::ini::SuiteFile().c_str());
  }
  std::vector<std::string> Names(const SheetBlock* s) {
    std::vector<std::string> out;
    // Rows of kind 0 are skipped, so a comparison of names proves the order of the used rows but
    // not their positions; a gap between them would go unnoticed.
    for (const SheetRow& r : s->rows)
      if (r.kind) out.push_back(r.name);
    return out;
  }
  // The target is level 1 of the estimate at stem and the source path serves to find the child
  // sheets of the rows in s. The filter stays all zero, with which the materials of these tests
  // pass.
  int Merge1(const SheetBlock* s, int append, int items, int materials, int lower, int tax) {
    int filter[100] = {};
    return MergeIntoLevel1(nullptr, stem.c_str(), src.c_str(), s, append, items, materials, lower,
                           tax, filter, 100);
  }
  std::string src;
};

TEST_F(Insert, WholeEstimateIntoLevel1BringsItsChildSheetsIntoFreeSlots) {
  WriteTree();   // slots 0 and 1 of both tables taken
  WriteSourceTree();
  // This block is only a buffer: the next call fills it with the source's level 1. The target's
  // own rows come from its stored sheet during the merge.
  auto s = Read(1);
  ReadSheet1(nullptr, src.c_str(), s.get());
  EXPECT_EQ(1, Merge1(s.get(), 1, 1, 1, 1, 1));

  auto l1 = Read(1);
  ASSERT_EQ((std::vector<std::string>{"工事A", "工事B", "工事X", "材料M1", "消費税"}), Names(l1.get()));
  EXPECT_EQ(21, l1->rows[2].kind);
  // The row pointed at block 0 in the source. Slots 0 and 1 are taken here, so its sheet lands in
  // block 2 and childSlot must be rewritten from 0 to 2.
  EXPECT_EQ(2, l1->rows[2].childSlot);
  auto l2 = Read(2, 2);
  ASSERT_EQ((std::vector<std::string>{"項目Y", "材料M2"}), Names(l2.get()));
  EXPECT_EQ(31, l2->rows[0].kind);
  // The same renumbering one level down, from the second table: level-3 block 0 of the source
  // becomes block 2.
  EXPECT_EQ(2, l2->rows[0].childSlot);
  auto l3 = Read(3, 2);
  EXPECT_EQ((std::vector<std::string>{"材料M3"}), Names(l3.get()));
  unsigned char t1[100], t2[100];
  ReadLoc1(nullptr, stem.c_str(), t1);
  ReadLoc2(nullptr, stem.c_str(), t2);
  // Exactly one slot is taken in each table: entry 2 is marked and entry 3 is still free.
  EXPECT_EQ(1, t1[2]);
  EXPECT_EQ(0, t1[3]);
  EXPECT_EQ(1, t2[2]);
  EXPECT_EQ(0, t2[3]);
  // The estimate's own items are untouched.
  EXPECT_EQ((std::vector<std::string>{"明細1"}), Names(Read(3, 0).get()));
}

TEST_F(Insert, WholeEstimateIntoLevel2TurnsItemsIntoWorkItemsAndWorkItemsIntoMaterials) {
  WriteTree();
  WriteSourceTree();
  auto s = Blank();
  ReadSheet1(nullptr, src.c_str(), s.get());
  int filter[100] = {};
  // The source moves down one level: its level-1 rows enter level-2 block 1 and its level-2 sheet
  // becomes a level-3 sheet. 材料M3 would need a fourth level and does not arrive.
  EXPECT_EQ(1, MergeIntoLevel2(nullptr, stem.c_str(), 1, src.c_str(), s.get(), 1, 1, 1, 1, 1,
                               filter, 100));
  auto b1 = Read(2, 1);
  ASSERT_EQ((std::vector<std::string>{"材料B", "工事X", "材料M1", "消費税"}), Names(b1.get()));
  EXPECT_EQ(31, b1->rows[1].kind);
  const int slot = b1->rows[1].childSlot;
  EXPECT_EQ(2, slot);
  auto l3 = Read(3, slot);
  ASSERT_EQ((std::vector<std::string>{"項目Y", "材料M2"}), Names(l3.get()));
  // 項目Y can have no child sheet at level 3, so it becomes a plain material (kind 3) that keeps its
  // quantity of 2.
  EXPECT_EQ(3, l3->rows[0].kind);
  EXPECT_FLOAT_EQ(2.0f, l3->rows[0].takeoffQty);
}

TEST_F(Insert, ItemRowsWithoutChildSheetsBecomeMaterials) {
  WriteSourceTree();
  auto s = Blank();
  ReadSheet1(nullptr, src.c_str(), s.get());
  int filter[100] = {};
  // lower off at level 1
  EXPECT_EQ(1, Merge1(s.get(), 1, 1, 0, 0, 1));
  auto l1 = Read(1);
  // The tax flag is on, yet no 消費税 row arrives: with materials off the tax row stays out too.
  ASSERT_EQ((std::vector<std::string>{"工事X"}), Names(l1.get()));
  EXPECT_EQ(3, l1->rows[0].kind);
  EXPECT_FLOAT_EQ(1.0f, l1->rows[0].takeoffQty);

  // a two-level estimate at level 2, lower on
  SetDepth(2);
  // With two levels there is no level 3 to take a child sheet, so the lower flag has no effect;
  // the row becomes a material and slot 0 of the second table stays free.
  EXPECT_EQ(1, MergeIntoLevel2(nullptr, stem.c_str(), 0, src.c_str(), s.get(), 1, 1, 0, 1, 1,
                               filter, 100));
  EXPECT_EQ(3, Read(2, 0)->rows[0].kind);
  unsigned char t2[100];
  ReadLoc2(nullptr, stem.c_str(), t2);
  EXPECT_EQ(0, t2[0]);
  // Puts the three-level setting back, since the fixture's SetUp does not write it.
  SetDepth(3);
}

TEST_F(Insert, NoFreeSlotInsertsTheItemAsMaterialWithANotice) {
  WriteSourceTree();
  unsigned char full[100];
  // Marks all 100 slots as taken, so the search for a free one must fail.
  std::memset(full, 1, sizeof full);
  WriteLoc1(nullptr, stem.c_str(), full);
  auto s = Blank();
  ReadSheet1(nullptr, src.c_str(), s.get());
  // A missing slot does not fail the merge: it still returns 1, and the item comes in as a
  // material without its sheets.
  EXPECT_EQ(1, Merge1(s.get(), 1, 1, 0, 1, 1));
  EXPECT_EQ(3, Read(1)->rows[0].kind);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("工事Xの下位ﾌｧｲﾙは挿入されません。", boxes.boxes()[0].text);
  EXPECT_EQ("確認", boxes.boxes()[0].caption);
}

TEST_F(Insert, ExpenseRowsBecomeMaterialsPricedFromTheirAmountsUnlessAppended) {
  auto s = Blank();
  SheetRow e = Kind(5, "諸経費");
  e.flags = kRowHorizontal | kRowVertical;
  e.estimateQty = e.takeoffQty = 2;
  e.amount = 1235;
  e.costAmount = 1001;
  s->rows[0] = e;
  int filter[100] = {};
  // Not appended, the unit prices are amount over quantity, rounded to whole units: 1235 / 2 =
  // 617.5 gives 618 and 1001 / 2 = 500.5 gives 501. Appended, they stay 0. The amount is 1235
  // either way.
  struct Case { int append; double price, cost; } cases[] = {{0, 618, 501}, {1, 0, 0}};
  for (const Case& c : cases) {
    // A blank sheet for each round keeps the inserted row at index 0, also in the appending one.
    Write(3, 0, Blank().get());
    EXPECT_EQ(1, MergeIntoLevel3(nullptr, stem.c_str(), 0, src.c_str(), s.get(), c.append, 1, 1,
                                 1, filter, 100));
    auto d = Read(3, 0);
    EXPECT_EQ(3, d->rows[0].kind) << c.append;
    EXPECT_DOUBLE_EQ(c.price, d->rows[0].unitPrice) << c.append;
    EXPECT_DOUBLE_EQ(c.cost, d->rows[0].costUnitPrice) << c.append;
    EXPECT_DOUBLE_EQ(1235, d->rows[0].amount) << c.append;
  }
}

TEST_F(Insert, KindFilterAndTaxRows) {
  struct Case { int items, materials, tax; std::vector<std::string> names; } cases[] = {
      {1, 1, 1, {"工事X", "材料M1", "消費税"}},
      {1, 1, 0, {"工事X", "材料M1"}},
      {0, 1, 1, {"材料M1", "消費税"}},
      {1, 0, 1, {"工事X"}},
  };
  WriteSourceTree();
  auto s = Blank();
  ReadSheet1(nullptr, src.c_str(), s.get());
  for (const Case& c : cases) {
    Write(1, 0, Blank().get());
    // With lower off 工事X is stored as a material, yet it follows the items flag: the choice goes
    // by the kind in the source, as the case with materials off shows.
    Merge1(s.get(), 1, c.items, c.materials, 0, c.tax);
    EXPECT_EQ(c.names, Names(Read(1).get()));
  }
}

TEST_F(Insert, RowsGoAfterTheLastUsedRowAndMoveTheTrailingItemEndsDown) {
  auto d = Blank();
  d->rows[0] = Mat("既存", 1, 1);
  d->rows[1] = Kind(32, "終り1");
  d->rows[2] = Kind(32, "終り2");
  Write(1, 0, d.get());
  auto s = Blank();
  s->rows[0] = Mat("新1", 1, 1);
  s->rows[1] = Mat("新2", 1, 1);
  // The last used row that counts is 既存; the two kind-32 rows behind it make room and keep their
  // order, moving from rows 1 and 2 to 3 and 4.
  EXPECT_EQ(1, Merge1(s.get(), 1, 1, 1, 0, 1));
  EXPECT_EQ((std::vector<std::string>{"既存", "新1", "新2", "終り1", "終り2"}), Names(Read(1).get()));
}

TEST_F(Insert, AFullSheetKeepsWhatFittedAndSaysSo) {
  auto d = Blank();
  for (int i = 0; i < 290; ++i) d->rows[i] = Mat("既存", 1, 1);
  Write(1, 0, d.get());
  auto s = Blank();
  // A sheet has 300 rows and 290 are used, so the first ten fill rows 290 to 299 and the other ten
  // find no room.
  for (int i = 0; i < 20; ++i) s->rows[i] = Mat(i < 10 ? "入る" : "入らない", 1, 1);
  WriteSrc(1, 0, s.get());
  Open(1);
  // The result 0 means incomplete, not undone: the rows that fitted are already stored.
  EXPECT_EQ(0, InsertSheetIntoDoc(doc.get(), nullptr, src.c_str(), 1, 0, 0, 1, 1, 1, 0, 1));
  auto after = Read(1);
  EXPECT_STREQ("入る", after->rows[299].name);
  EXPECT_EQ(300, WhatIsEndOfData(after.get()));
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ("全てを挿入できませんでした。", boxes.boxes().back().text);
}

TEST_F(Insert, AnUnreadableSourceDeletesNothing) {
  auto d = Blank();
  d->rows[0] = Mat("既存", 1, 1);
  Write(1, 0, d.get());
  Open(1);
  const std::string gone = data + "ZZ";
  // Append is 0, which asks for the old rows to be replaced. As the source cannot be read, they
  // must still be there afterwards.
  EXPECT_EQ(0, InsertSheetIntoDoc(doc.get(), nullptr, gone.c_str(), 1, 0, 0, 0, 1, 1, 0, 1));
  EXPECT_STREQ("既存", Read(1)->rows[0].name);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ("全てを挿入できませんでした。", boxes.boxes().back().text);
}

TEST_F(Insert, ReplacingDeletesTheSheetFirstAndADeclinedDeletionAppends) {
  WriteSourceTree();
  auto d = Blank();
  d->rows[0] = Mat("既存", 1, 1);
  Write(2, 0, d.get());
  Open(2, 0);
  EXPECT_EQ(1, InsertSheetIntoDoc(doc.get(), nullptr, src.c_str(), 2, 0, 0, 0, 1, 1, 0, 1));
  EXPECT_EQ((std::vector<std::string>{"項目Y", "材料M2"}), Names(Read(2, 0).get()));

  // Item rows are asked about: declined, the new rows follow the old ones.
  auto e = Blank();
  e->rows[0] = Item(31, "既存項目", 5);
  Write(2, 0, e.get());
  Open(2, 0);
  // Answers are queued before the call because the boxes open inside it.
  boxes.Answer(IDNO);
  boxes.Answer(IDNO);
  EXPECT_EQ(1, InsertSheetIntoDoc(doc.get(), nullptr, src.c_str(), 3, 0, 0, 0, 1, 1, 0, 1));
  EXPECT_EQ((std::vector<std::string>{"既存項目", "材料M3"}), Names(Read(2, 0).get()));
}

TEST_F(Insert, SingleSheetEntryNeverAddsASecondTaxRow) {
  auto s = Blank();
  s->rows[0] = Item(21, "項目", 0);
  s->rows[1] = Mat("材料", 1, 1);
  s->rows[2] = Kind(25, "消費税");
  WriteSrc(1, 0, s.get());
  auto d = Blank();
  d->rows[0] = Kind(25, "消費税");
  Write(1, 0, d.get());
  Open(1);
  // Of the three source rows only the material arrives, behind the existing tax row; the 項目 row is
  // left out as well.
  EXPECT_EQ(1, InsertSingleIntoDoc(doc.get(), nullptr, src.c_str()));
  EXPECT_EQ((std::vector<std::string>{"消費税", "材料"}), Names(Read(1).get()));
}

TEST_F(Insert, ReplacingWithTheOpenEstimateItselfKeepsItsDetails) {
  WriteTree();
  Open(1);
  boxes.Answer(IDYES);   // delete the item rows
  boxes.Answer(IDYES);
  // Source and target are the same estimate, and replacing deletes the item rows with their
  // sheets. The insertion therefore has to read from a copy made before the deletion, or the
  // details would be lost.
  EXPECT_EQ(1, InsertSheetIntoDoc(doc.get(), nullptr, stem.c_str(), 1, 0, 0, 0, 1, 1, 1, 1));
  auto l1 = Read(1);
  ASSERT_EQ((std::vector<std::string>{"工事A", "工事B"}), Names(l1.get()));
  // Child sheets are looked up through childSlot rather than by fixed numbers, since the
  // reinserted items need not get their former slots.
  auto a = Read(2, l1->rows[0].childSlot);
  ASSERT_EQ((std::vector<std::string>{"項目1", "項目2", "材料A"}), Names(a.get()));
  EXPECT_EQ((std::vector<std::string>{"明細1"}), Names(Read(3, a->rows[0].childSlot).get()));
  EXPECT_EQ((std::vector<std::string>{"明細2"}), Names(Read(3, a->rows[1].childSlot).get()));
  EXPECT_EQ((std::vector<std::string>{"材料B"}), Names(Read(2, l1->rows[1].childSlot).get()));
  // The copy in the work folder is gone.
  EXPECT_FALSE(plat::FileExists(std::string((const char*)GetWorkDrv()) + "insertsrc.dt2"));
}

}  // namespace
