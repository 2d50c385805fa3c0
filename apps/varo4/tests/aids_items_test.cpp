// Items of the estimate tree created, flagged and deleted in a temporary installation.
#include <cstring>

#include "docfixture.h"
#include "koumokuitems.h"

namespace {
// Exercises adding items, the labour flag, the delete confirmation and the row shown after going
// up. The tests that touch files start from WriteTree, call the function under test and read the
// sheets and slot tables back from disk. FileBytes takes whole files so that a refused command can
// be shown to have changed nothing. It reports a missing or empty file as a failure, since two
// empty strings would compare equal.
class ItemsTest : public DocTest {
 protected:
  std::string FileBytes(const std::string& path) {
    std::string s;
    EXPECT_TRUE(plat::ReadWholeFile(path, s)) << path;
    EXPECT_FALSE(s.empty()) << path;
    return s;
  }
};

TEST_F(ItemsTest, HierarchicalItemGoesBeforeTrailingSubtotalRow) {
  WriteTree();
  auto l1 = Read(1);
  l1->rows[2] = Kind(32, "小計");
  // File and memory must agree before the call, because the memory block is passed in as the sheet
  // already read.
  Write(1, 0, l1.get());
  int block = -1;
  ASSERT_EQ(kItemAdded, AddKaisouItemToEstimate(nullptr, stem.c_str(), l1.get(), true, "新項目", &block));
  // The new row's childSlot, entry 2 of the loc1 table and the sheet read by Read(2, 2) must all
  // agree with this block number.
  EXPECT_EQ(2, block);
  auto back = Read(1);
  ASSERT_EQ(0, std::memcmp(back.get(), l1.get(), sizeof(SheetBlock)));
  const SheetRow& r = back->rows[2];
  EXPECT_EQ(21, r.kind);
  EXPECT_STREQ("新項目", r.name);
  EXPECT_STREQ("式", r.unit);
  EXPECT_EQ(1.0f, r.takeoffQty);
  EXPECT_EQ(1.0f, r.estimateQty);
  EXPECT_EQ(2, r.childSlot);
  EXPECT_EQ(kRowSymbol | kRowVertical | kRowHorizontal | kRowExpense | kRowTax, r.flags);
  EXPECT_EQ(32, back->rows[3].kind);
  EXPECT_STREQ("小計", back->rows[3].name);
  unsigned char loc[100];
  ASSERT_EQ(1, ReadLoc1(nullptr, stem.c_str(), loc));
  EXPECT_EQ(1, loc[2]);
  auto child = Read(2, 2);
  EXPECT_EQ(0, child->rows[0].kind);
  EXPECT_EQ(0, std::memcmp(&Blank()->header, &child->header, sizeof(SheetHeader)));
}

TEST_F(ItemsTest, SeveralSubtotalRowsMoveDownTogether) {
  auto s = Blank();
  s->rows[0] = Mat("材料", 1, 100);
  s->rows[1] = Kind(32, "一");
  s->rows[2] = Kind(32, "二");
  // The new item takes row 1, ahead of the subtotals, which move to rows 2 and 3 in their old
  // order.
  ASSERT_EQ(1, InsertItemRow(s.get(), 31, "工事", 7));
  EXPECT_EQ(31, s->rows[1].kind);
  EXPECT_STREQ("一", s->rows[2].name);
  EXPECT_STREQ("二", s->rows[3].name);
  // Another shift would push the material in row 299 off the sheet, so the insertion is refused
  // even though rows before it are empty.
  s->rows[299] = Kind(3, "末");
  EXPECT_EQ(-1, InsertItemRow(s.get(), 31, "工事", 8));
}

TEST_F(ItemsTest, NoRoomLeavesEveryFileAsItWas) {
  WriteTree();
  unsigned char full[100];
  // Marks all 100 level-2 slots as used, so there is no place for a new item's sheet.
  std::memset(full, 1, sizeof full);
  WriteLoc1(nullptr, stem.c_str(), full);
  const char* exts[] = {".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};
  std::string before[5];
  for (int i = 0; i < 5; ++i) before[i] = FileBytes(stem + exts[i]);
  auto l1 = Read(1);
  EXPECT_EQ(kItemNoRoom, AddKaisouItemToEstimate(nullptr, stem.c_str(), l1.get(), true, "X", nullptr));
  // A full level-2 sheet refuses a work item even with free slots.
  auto a = Read(2, 0);
  a->rows[299] = Kind(3, "末");
  Write(2, 0, a.get());
  // The test itself has just changed .dt2, so its snapshot is taken again; the other four still
  // date from before the first refused call, and the loop below therefore covers both refusals.
  before[1] = FileBytes(stem + ".dt2");
  auto buf = Blank();
  EXPECT_EQ(kItemNoRoom, AddKoujiItemToEstimate(nullptr, stem.c_str(), buf.get(), 0, "Y", nullptr));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(before[i], FileBytes(stem + exts[i])) << exts[i];
  // An unread level-1 sheet is never written back.
  EXPECT_EQ(kItemFileError, AddKaisouItemToEstimate(nullptr, stem.c_str(), l1.get(), false, "X", nullptr));
  EXPECT_EQ(before[0], FileBytes(stem + ".dt1"));
}

TEST_F(ItemsTest, WorkItemGetsLevel3SheetAndSlot) {
  WriteTree();
  auto buf = Blank();
  int block = -1;
  ASSERT_EQ(kItemAdded, AddKoujiItemToEstimate(nullptr, stem.c_str(), buf.get(), 0, "配線", &block));
  // Block 2 is the slot of the new level-3 sheet, while the item's row goes into level-2 sheet 0.
  EXPECT_EQ(2, block);
  auto a = Read(2, 0);
  EXPECT_EQ(31, a->rows[3].kind);
  EXPECT_STREQ("配線", a->rows[3].name);
  EXPECT_EQ(2, a->rows[3].childSlot);
  unsigned char loc[100];
  ASSERT_EQ(1, ReadLoc2(nullptr, stem.c_str(), loc));
  EXPECT_EQ(1, loc[2]);
}

TEST_F(ItemsTest, RoumuFlagGoesIntoTheChosenSheet) {
  WriteTree();
  // Taking the opposite of the value found means that a write without effect cannot pass,
  // whichever default the sheets have.
  const int v = Read(2, 0)->header.laborSetting, on = v ? 0 : 1;  // new sheets start with the setting's value
  ASSERT_EQ(1, WriteRoumuFlag(nullptr, stem.c_str(), 2, 1, nullptr, false, on));
  EXPECT_EQ(on, Read(2, 1)->header.laborSetting);
  EXPECT_EQ(v, Read(2, 0)->header.laborSetting);
  EXPECT_EQ(on, ReadRoumuFlag(nullptr, stem.c_str(), 2, 1));
  ASSERT_EQ(1, WriteRoumuFlag(nullptr, stem.c_str(), 3, 0, nullptr, false, on));
  EXPECT_EQ(on, Read(3, 0)->header.laborSetting);
  EXPECT_EQ(v, Read(3, 1)->header.laborSetting);
  auto l1 = Read(1);
  // With the flag false, the level-1 sheet counts as not read: the call returns 0 and the file
  // keeps its value. The same call with true writes it.
  EXPECT_EQ(0, WriteRoumuFlag(nullptr, stem.c_str(), 1, 0, l1.get(), false, on));
  EXPECT_EQ(v, Read(1)->header.laborSetting);
  ASSERT_EQ(1, WriteRoumuFlag(nullptr, stem.c_str(), 1, 0, l1.get(), true, on));
  EXPECT_EQ(on, Read(1)->header.laborSetting);
}

TEST_F(ItemsTest, DeletionNeedsTwoYes) {
  struct Case { std::vector<int> answers; bool result; size_t boxes; };
  const Case cases[] = {{{IDNO}, false, 1}, {{IDYES, IDNO}, false, 2}, {{IDYES, IDYES}, true, 2}};
  for (const auto& c : cases) {
    plat::MessageBoxScript script;
    for (int a : c.answers) script.Answer(a);
    EXPECT_EQ(c.result, ConfirmItemDelete(nullptr));
    ASSERT_EQ(c.boxes, script.boxes().size());
    EXPECT_EQ("編集取消できませんが\n削除してもいいですか", script.boxes()[0].text);
    if (c.boxes == 2) {
      EXPECT_EQ("本当によろしいですか。", script.boxes()[1].text);
      // The second button is the default here, so pressing Enter alone does not confirm the second
      // question.
      EXPECT_EQ((UINT)MB_DEFBUTTON2, script.boxes()[1].type & MB_DEFMASK);
    }
  }
}

TEST_F(ItemsTest, TopRowAfterGoingUp) {
  auto s = Blank();
  s->rows[40] = Item(21, "四十", 7);
  s->rows[150] = Item(21, "百五十", 9);
  s->rows[60] = Item(31, "工事", 7);
  EXPECT_EQ(40, TopRowAfterUp(s.get(), 21, 7, true, 1));
  // Slot 9 belongs to row 150, outside the search, and the result is then the slot number itself;
  // the blank sheet below gives 99 for slot 99 in the same way.
  EXPECT_EQ(9, TopRowAfterUp(s.get(), 21, 9, true, 1));  // only rows 0..99 are searched
  EXPECT_EQ(0, TopRowAfterUp(s.get(), 21, 7, false, 1));
  // Rows 40 and 60 both have slot 7, so the row kind must decide between them.
  EXPECT_EQ(60, TopRowAfterUp(s.get(), 31, 7, true, 2));
  auto big = Blank();
  EXPECT_EQ(99, TopRowAfterUp(big.get(), 21, 99, true, 1));
}
}  // namespace
