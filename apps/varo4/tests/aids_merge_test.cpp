// The merge of duplicate material rows and its undo.
#include <cstring>

#include "docfixture.h"
#include "zaimerge.h"

namespace {
// Checks that equal material rows are merged in place and that the merge can be undone or kept.
// ZaiMergeState::Begin merges the sheet and refuses a second merge while one is active; Cancel
// restores the sheet byte for byte, and Commit ends the merge with its result left in place.
// MergeIntoEqualRow is tested alone for the conditions that make two rows equal.
class MergeTest : public DocTest {};

TEST_F(MergeTest, EqualMaterialsSumIntoTheFirstAndUndoRestoresAll) {
  auto s = Blank();
  s->rows[0] = Mat("ケーブル", 10, 100);
  std::strcpy(s->rows[0].remark, "最初");
  s->rows[1] = Kind(47, "ｺﾒﾝﾄ");
  s->rows[2] = Item(31, "ケーブル", 3);  // an item named like the material
  s->rows[3] = Mat("ケーブル", 5, 120);
  std::strcpy(s->rows[3].remark, "後");
  s->rows[4] = Mat("電線", 2, 50);
  s->rows[5] = Kind(12, "支持材");
  auto before = std::make_unique<SheetBlock>(*s);

  EXPECT_EQ(0, HasMergeLostRows(s->rows));
  ZaiMergeState st;
  ASSERT_TRUE(st.Begin(s.get(), ZaiMergeCond{}, 1));
  EXPECT_TRUE(st.Active());
  EXPECT_FALSE(st.Begin(s.get(), ZaiMergeCond{}, 1));
  EXPECT_STREQ("ケーブル", s->rows[0].name);
  // The quantities add up, 10 + 5, but the price of the first row stays, not the 120 of the
  // second, so the amount is 15 x 100 = 1500.
  EXPECT_EQ(15.0f, s->rows[0].takeoffQty);
  EXPECT_EQ(15.0f, s->rows[0].estimateQty);
  EXPECT_EQ(100.0, s->rows[0].unitPrice);
  EXPECT_EQ(1500.0, s->rows[0].amount);
  EXPECT_STREQ("最初", s->rows[0].remark);
  EXPECT_EQ(31, s->rows[1].kind);  // the comment dropped, the item untouched
  EXPECT_EQ(1.0f, s->rows[1].estimateQty);
  EXPECT_STREQ("電線", s->rows[2].name);
  // Six filled rows have become three, so everything from row 3 on must be empty.
  for (int i = 3; i < kSheetRows; ++i) ASSERT_EQ(0, s->rows[i].kind) << i;
  EXPECT_EQ(1, HasMergeLostRows(s->rows));

  ASSERT_TRUE(st.Cancel(s.get()));
  EXPECT_FALSE(st.Active());
  EXPECT_EQ(0, std::memcmp(before.get(), s.get(), sizeof(SheetBlock)));
  EXPECT_FALSE(st.Cancel(s.get()));
}

TEST_F(MergeTest, ConditionsDecideEquality) {
  // The rows share a name but differ in specification and unit price, so the conditions at index 1
  // and index 3 are the ones that can keep them apart.
  SheetRow a = Mat("A", 1, 100), b = Mat("A", 2, 200);
  std::strcpy(b.spec, "x");
  struct Case { ZaiMergeCond c; int merged; };
  const Case cases[] = {
      {{{1, 1, 1, 0, 0, 0, 0}}, 0},  // specifications differ
      {{{1, 0, 1, 0, 0, 0, 0}}, 1},
      {{{1, 0, 0, 1, 0, 0, 0}}, 0},  // unit prices differ
      {{{0, 0, 0, 0, 0, 0, 0}}, 1},  // nothing required: the first material is equal
  };
  for (const auto& c : cases) {
    SheetRow out[kSheetRows] = {};
    out[0] = a;
    EXPECT_EQ(c.merged, MergeIntoEqualRow(1, c.c, out, 1, &b));
    // A merge adds the 2 of b to the 1 of a; a refusal leaves a's quantity alone.
    EXPECT_EQ(c.merged ? 3.0f : 1.0f, out[0].estimateQty);
  }
  // With no condition an expense row first in the output still takes nothing.
  SheetRow out[kSheetRows] = {};
  out[0] = Kind(5, "A");
  ZaiMergeCond none{{0, 0, 0, 0, 0, 0, 0}};
  EXPECT_EQ(0, MergeIntoEqualRow(1, none, out, 1, &b));
}

TEST_F(MergeTest, CommitKeepsTheMergedRows) {
  auto s = Blank();
  s->rows[0] = Mat("A", 1, 10);
  s->rows[1] = Mat("A", 1, 10);
  ZaiMergeState st;
  ASSERT_TRUE(st.Begin(s.get(), ZaiMergeCond{}, 1));
  st.Commit();
  EXPECT_FALSE(st.Active());
  EXPECT_EQ(2.0f, s->rows[0].estimateQty);
  EXPECT_EQ(0, s->rows[1].kind);
}
}  // namespace
