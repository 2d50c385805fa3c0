// Material-row sums, the accessory row and the orders of the row sort over masters
// written by the master writers.
#include <cstring>
#include <string>
#include <vector>

#include "docfixture.h"
#include "gavrin3/rowattr.h"
#include "tirnel3/master.h"
#include "zaisort.h"

namespace {

// Checks the sums, the accessory row and the sort orders that work on the rows of an estimate
// sheet. Rows are built in memory, passed to the function under test and compared by name, amount
// or attribute. The master order also needs files on disk, so that test calls WriteMasters before
// it sorts. Sorting by master takes two steps: rows are first grouped by kind, then one pass
// orders the rows of one trade. Throughout, rows that do not take part must keep their places.
SheetRow MasterRow(int kind, int group, int workKind, int item, const char* name) {
  SheetRow r = Mat(name, 1, 100);
  r.kind = (uint16_t)kind;
  r.group.groupCode = group;
  r.workKind.kindCode = workKind;
  r.item.itemNo = item;
  return r;
}

// Reads the first n names in sheet order, so one comparison shows both the moved rows and those
// that had to stay.
std::vector<std::string> Names(const SheetBlock* s, int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(s->rows[i].name);
  return v;
}

using V = std::vector<std::string>;

class ZaiSortTest : public DocTest {
 protected:
  // Creates the folders for trades 1 to 4 with sets 0 to 3, sixteen in all, before a test writes a
  // master.
  void SetUp() override {
    DocTest::SetUp();
    for (int t = 1; t <= 4; ++t)
      for (int s = 0; s < 4; ++s) plat::MakeDirs(GetMstDrv(t, s).c_str());
  }
  // Electrical set 0: groups 30, 10, 20 in that order (file numbers 1, 2, 3); group 10 has
  // work kinds 2 then 1; items of group 10 kind 1: 7, 5.
  void WriteMasters() {
    // The codes are deliberately not in ascending order, so a sort by number instead of by place
    // in the master would fail the test.
    std::vector<ZaiGroupRec> g(3);
    g[0] = {30, "g30", 1};
    g[1] = {10, "g10", 2};
    g[2] = {20, "g20", 3};
    ASSERT_EQ(UpdateZaiMst1(g.data(), 3, 1, 0), 1);
    ZaiKindRec k[2] = {};
    k[0].kindCode = 2;
    k[1].kindCode = 1;
    for (auto& x : k) x.markupRates[0] = x.markupRates[1] = x.markupRates[2] = 100;
    ASSERT_EQ(UpdateZaiMst2_1(k, 10, 2, 1, 0), 1);
    ZaiItemRec it[2] = {};
    it[0].itemNo = 7;
    it[1].itemNo = 5;
    // File number 2 has to agree with the one given to group 10 above.
    ASSERT_EQ(UpdateZaiMst3(it, 2, 10, 1, 2, 1, 0), 1);
  }
};

TEST_F(ZaiSortTest, SumsTakeMaterialRowsOnly) {
  auto s = Blank();
  s->rows[0] = Mat("a", 2, 100, 60);
  s->rows[1] = Kind(18, "小計");
  s->rows[1].amount = 999;
  s->rows[2] = MasterRow(38, 1, 1, 1, "b");
  s->rows[2].estimateQty = 3.5f;
  s->rows[2].amount = 50;
  double a = 0, b = 0;
  // Rows 0 and 2 give 2 x 100 + 50 = 250 and a cost of 2 x 60 = 120. The subtotal of 999 is left
  // out, and an end of 300 covers the whole sheet.
  EXPECT_EQ(SumZaiKingaku(s.get(), 0, 300, &a, &b), 250);
  EXPECT_EQ(a, 250);
  EXPECT_EQ(b, 120);
  // The end is exclusive: 1 to 2 covers only the subtotal row, so the sum is 0. Both output
  // pointers may be null.
  EXPECT_EQ(SumZaiKingaku(s.get(), 1, 2, nullptr, nullptr), 0);
  EXPECT_EQ(SumZaiSuuryou(s.get(), 0, 3), 5.5);
  // Limits outside the sheet are cut to it, giving the same 2 + 3.5 = 5.5.
  EXPECT_EQ(SumZaiSuuryou(s.get(), -5, 1000), 5.5);
  EXPECT_EQ(IsEmptyRow(s.get(), 3), 1);
  EXPECT_EQ(IsEmptyRow(s.get(), 1), 0);
  // Row 300 lies past the last row, 299, and is reported as not empty.
  EXPECT_EQ(IsEmptyRow(s.get(), 300), 0);
}

TEST_F(ZaiSortTest, AccessoryRowPricing) {
  // Form 1 takes a percentage of the sums and rounds up: 20% of 1234 is 246.8 and of 1232 is
  // 246.4, and both become 247. Form 2 multiplies the quantity by the yen value, 7 x 15 = 105, for
  // amount and cost alike.
  struct Case {
    int form, percent, yen, rounding;
    double a, b, q;
    int c;
    const char* spec;
    double amount, cost;
  } cases[] = {
      {1, 20, 0, 0, 1234, 1000, 0, 3, "(上3項目-20%)", 247, 200},
      {1, 20, 0, 0, 1232, 1232, 0, 2, "(上2項目-20%)", 247, 247},
      {2, 20, 15, 0, 0, 0, 7, 4, "(上4項目-15円)", 105, 105},
  };
  for (const Case& k : cases) {
    SheetRow r{};
    // The setting's fields are in another order than those of Case: percent, yen, form, rounding.
    FuzokuhinSetting s{k.percent, k.yen, k.form, k.rounding};
    MakeFuzokuhinRow(&r, "同上付属品", k.c, s, k.a, k.b, k.q);
    EXPECT_EQ(r.kind, k.form == 1 ? 28 : 48);
    EXPECT_STREQ(r.name, "同上付属品");
    EXPECT_STREQ(r.spec, k.spec);
    EXPECT_STREQ(r.unit, "式");
    EXPECT_EQ(r.takeoffQty, (float)k.c);
    EXPECT_EQ(r.estimateQty, 1.0f);
    EXPECT_EQ(r.unitPrice, k.form == 1 ? k.percent : k.yen);
    EXPECT_EQ(r.amount, k.amount) << k.spec;
    EXPECT_EQ(r.costAmount, k.cost) << k.spec;
    EXPECT_EQ(GetTateCalkAttr2(&r), 1);
    EXPECT_EQ(GetKeihiAttr2(&r), 1);
    EXPECT_EQ(GetTaxAttr2(&r), 1);
    EXPECT_EQ(GetYokoCalkAttr2(&r), 0);
  }
  // A long name is cut on a character boundary.
  SheetRow r{};
  // The result keeps 60 bytes: 30 single-byte letters and 15 whole two-byte characters.
  std::string longName(30, 'x');
  for (int i = 0; i < 20; ++i) longName += "付";
  MakeFuzokuhinRow(&r, longName.c_str(), 1, FuzokuhinSetting{}, 0, 0, 0);
  EXPECT_EQ(std::strlen(r.name), 30u + 30u);
}

TEST_F(ZaiSortTest, AccessoryRowCountsEveryRowButSumsMaterials) {
  WriteTree();
  Open(1);
  SheetBlock* s = doc->m_cur;
  // The sheet that came with the opened document is wiped, so that only the rows set below count.
  std::memset(s, 0, sizeof *s);
  SheetInitial(s);
  s->rows[0] = Mat("a", 1, 1000);
  s->rows[1] = Kind(21, "工事");
  s->rows[1].amount = 5000;
  s->rows[2] = Mat("b", 1, 234);
  s->rows[3] = Mat("after", 1, 1);
  // The range ends may come in either order; 2 and 0 cover rows 0 to 2. The text counts all three
  // rows, but only 1000 + 234 = 1234 is priced, which gives 247.
  ASSERT_EQ(InsertFuzokuhinRow(doc.get(), 2, 0, "同上付属品", FuzokuhinSetting{}), 1);
  EXPECT_EQ(s->rows[3].kind, 28);
  EXPECT_STREQ(s->rows[3].spec, "(上3項目-20%)");
  EXPECT_EQ(s->rows[3].amount, 247);
  EXPECT_STREQ(s->rows[4].name, "after");
  // Range ending at the last row, and a full sheet: the row-opening message, no change.
  std::vector<SheetRow> before(s->rows, s->rows + kSheetRows);
  // The accessory row goes below the range, and nothing lies below row 299, so the call is
  // refused.
  EXPECT_EQ(InsertFuzokuhinRow(doc.get(), 0, 299, "x", FuzokuhinSetting{}), 0);
  // With every row used, opening a row would push the last one off the sheet.
  for (int i = 0; i < kSheetRows; ++i) s->rows[i] = Mat("m", 1, 1);
  before.assign(s->rows, s->rows + kSheetRows);
  EXPECT_EQ(InsertFuzokuhinRow(doc.get(), 0, 5, "x", FuzokuhinSetting{}), 0);
  EXPECT_EQ(0, std::memcmp(before.data(), s->rows, sizeof(SheetRow) * kSheetRows));
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "操作できません。");
}

// Only places 0, 2, 4 and 5 hold material rows. Their names are sorted and put back into those
// same places, so the heading at 1 and the subtotal at 3 do not move.
TEST_F(ZaiSortTest, NameOrderMovesMaterialRowsAmongTheirPlaces) {
  auto s = Blank();
  s->rows[0] = Mat("ウ2", 1, 1);
  s->rows[1] = Kind(21, "項目");
  s->rows[2] = Mat("ア9", 1, 1);
  s->rows[3] = Kind(18, "小計");
  s->rows[4] = Mat("イ1", 1, 1);
  s->rows[5] = Mat("ア1", 1, 1);
  s->rows[5].kind = 1;
  // Whole text (n 0 and below 0).
  for (int n : {0, -3}) {
    // Each length sorts its own copy, so the second run does not start from sorted rows.
    auto t = std::make_unique<SheetBlock>(*s);
    SortZaiRowsByText(doc.get(), t.get(), WhatIsEndOfData(t.get()), 1, n);
    EXPECT_EQ(Names(t.get(), 6), (V{"ア1", "項目", "ア9", "小計", "イ1", "ウ2"}));
  }
  // First character only: the two ア rows come first in either order.
  SortZaiRowsByText(doc.get(), s.get(), WhatIsEndOfData(s.get()), 1, 1);
  // Two bytes make one full-width character here. The order of the two rows that share it is left
  // open.
  EXPECT_EQ(std::string(s->rows[0].name).substr(0, 2), "ア");
  EXPECT_EQ(std::string(s->rows[2].name).substr(0, 2), "ア");
  EXPECT_EQ(Names(s.get(), 6)[4], "イ1");
  EXPECT_EQ(Names(s.get(), 6)[5], "ウ2");
  // 規格 order.
  auto p = Blank();
  p->rows[0] = Mat("x", 1, 1);
  std::strcpy(p->rows[0].spec, "B");
  p->rows[1] = Mat("y", 1, 1);
  std::strcpy(p->rows[1].spec, "A");
  SortZaiRowsByText(doc.get(), p.get(), 2, 2, 1);
  EXPECT_EQ(Names(p.get(), 2), (V{"y", "x"}));
}

TEST_F(ZaiSortTest, MasterOrder) {
  WriteMasters();
  auto s = Blank();
  s->rows[0] = MasterRow(1, 99, 1, 1, "missing");
  s->rows[1] = MasterRow(34, 10, 1, 5, "water");
  s->rows[2] = MasterRow(1, 20, 1, 1, "g20");
  s->rows[3] = Kind(18, "小計");
  s->rows[4] = MasterRow(1, 10, 1, 5, "g10k1i5");
  s->rows[5] = MasterRow(3, 0, 0, 0, "typed");
  s->rows[6] = MasterRow(1, 10, 2, 1, "g10k2");
  s->rows[7] = MasterRow(1, 10, 1, 7, "g10k1i7");
  s->rows[8] = MasterRow(1, 30, 1, 1, "g30");
  const int e = WhatIsEndOfData(s.get());
  // Grouping moves the kind 34 row behind the other material rows, which keep their order among
  // themselves. The subtotal stays at row 3.
  GroupZaiRowsByKind(s->rows, e);
  EXPECT_EQ(Names(s.get(), 9), (V{"missing", "g20", "g10k1i5", "小計", "g10k2", "typed",
                                    "g10k1i7", "g30", "water"}));
  std::vector<int> seen;
  auto progress = [](void* ctx, int p) {
    static_cast<std::vector<int>*>(ctx)->push_back(p);
    return 0;
  };
  // The master order is groups 30, 10, 20, then kinds 2, 1, then items 7, 5. The group missing
  // from the master goes last, while the typed row and the row of the other trade stay where they
  // are.
  EXPECT_EQ(SortZaiMasterPass(s.get(), 0, e, 1, 0, progress, &seen), 1);
  EXPECT_EQ(Names(s.get(), 9), (V{"g30", "g10k2", "g10k1i7", "小計", "g10k1i5", "typed",
                                    "g20", "missing", "water"}));
  // The percentages are sevenths cut to whole numbers: 1/7 is 14, 2/7 is 28, 4/7 is 57 and 6/7 is
  // 85. Steps 3 and 5 are absent, matching the rows that hold the subtotal and the typed entry.
  EXPECT_EQ(seen, (std::vector<int>{0, 14, 28, 57, 85, 100}));
  // Stopped at once: nothing moves; a last used row of 2 sends no percentages.
  auto t = Blank();
  t->rows[0] = MasterRow(1, 20, 1, 1, "b");
  t->rows[1] = MasterRow(1, 30, 1, 1, "a");
  seen.clear();
  auto stop = [](void* ctx, int p) {
    static_cast<std::vector<int>*>(ctx)->push_back(p);
    return 1;
  };
  // A nonzero answer from the callback ends the pass with 0 before a row is moved.
  EXPECT_EQ(SortZaiMasterPass(t.get(), 0, 2, 1, 0, stop, &seen), 0);
  EXPECT_EQ(Names(t.get(), 2), (V{"b", "a"}));
  EXPECT_EQ(seen, (std::vector<int>{-1}));
  seen.clear();
  EXPECT_EQ(SortZaiMasterPass(t.get(), 0, 2, 1, 0, progress, &seen), 1);
  EXPECT_EQ(Names(t.get(), 2), (V{"a", "b"}));
  EXPECT_EQ(seen, (std::vector<int>{-1}));
}

}  // namespace
