// Sheet rows registered into the item records of the user master.
#include <algorithm>
#include <cstring>
#include <vector>

#include "docfixture.h"
#include "zairegister.h"

namespace {
// Checks that sheet rows are inserted into an array of item records at a given position.
// RegisterZaiRowInItems takes the current count and returns the new one, which the next call
// needs, or -1 when the array is full. Warnings are read back from the fixture's recorded message
// boxes.
class RegisterTest : public DocTest {};

ZaiItemRec Rec(int no, const char* name) {
  ZaiItemRec r{};
  r.itemNo = no;
  std::strcpy(r.name, name);
  return r;
}

TEST_F(RegisterTest, RowsRegisteredBottomUpKeepSheetOrder) {
  std::vector<ZaiItemRec> items(300);
  items[0] = Rec(1, "一");
  items[1] = Rec(2, "二");
  items[2] = Rec(3, "三");
  int n = 3;
  // B's sale price and C's cost price are exactly 100,000,000, so the limit itself already counts
  // as too high and is registered as 0.
  SheetRow rows[3] = {Mat("A", 1, 100, 80), Mat("B", 1, 100000000, 50), Mat("C", 1, 10, 100000000)};
  std::strcpy(rows[0].spec, "仕様");
  rows[0].laborRate1 = 0.5f;
  // Each row goes in at index 1 and pushes the earlier ones down, so the last row must be
  // registered first.
  for (int i = 2; i >= 0; --i) {
    n = RegisterZaiRowInItems(nullptr, items.data(), n, 1, &rows[i]);
    ASSERT_GT(n, 0);
  }
  ASSERT_EQ(6, n);
  const char* order[] = {"一", "A", "B", "C", "二", "三"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(order[i], items[i].name) << i;
  EXPECT_STREQ("仕様", items[1].spec);
  EXPECT_EQ(100.0, items[1].salePrices[0]);
  EXPECT_EQ(80.0, items[1].costPrices[0]);
  EXPECT_EQ(0.5f, items[1].laborRates1[0]);
  EXPECT_EQ(0.0, items[2].salePrices[0]);
  EXPECT_EQ(50.0, items[2].costPrices[0]);
  EXPECT_EQ(0.0, items[3].costPrices[0]);
  std::vector<int> codes;
  for (int i = 0; i < 6; ++i) codes.push_back(items[i].itemNo);
  // std::unique removes only adjacent duplicates, so the codes are sorted first.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(std::unique(codes.begin(), codes.end()), codes.end()) << "each item has its own code";
  // C is registered before B, so the cost warning precedes the sale price warning.
  ASSERT_EQ(2u, boxes.boxes().size());
  EXPECT_EQ("原価が１億円を超えていますので0円で登録します。", boxes.boxes()[0].text);
  EXPECT_EQ("単価が１億円を超えていますので0円で登録します。", boxes.boxes()[1].text);
  EXPECT_EQ("警告", boxes.boxes()[1].caption);
}

TEST_F(RegisterTest, FullRecordsRefuse) {
  std::vector<ZaiItemRec> items(300);
  for (int i = 0; i < 300; ++i) items[i] = Rec(i + 1, "x");
  SheetRow r = Mat("A", 1, 1);
  EXPECT_EQ(-1, RegisterZaiRowInItems(nullptr, items.data(), 300, 0, &r));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("これ以上、登録できません。", boxes.boxes()[0].text);
  EXPECT_STREQ("x", items[0].name);
}
}  // namespace
