// Row rules of the attribute dialogs: row kinds, symbol keys, comment conversion and the
// apply groups.
#include <cstring>

#include "docfixture.h"
#include "rowattraids.h"

namespace {
// Checks the functions that turn attribute choices into row contents, called directly without
// opening a dialog. Row kinds and symbol keys are tested as tables of input and result, while the
// conversion and apply tests change a row and then compare fields or raw bytes. The group flags in
// ZaiAttrValues limit which parts of a row ApplyZaiAttrToRow may change.
TEST(RowAttrAids, RowKindTable) {
  const int expected[4][4] = {{1, 2, 24, 26}, {34, 35, 36, 37}, {38, 39, 40, 41}, {42, 43, 44, 45}};
  for (int t = 1; t <= 4; ++t)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(expected[t - 1][k], GetZaiRowKind(t, k));
  // A first argument outside 1 to 4 falls back to kind 1, but a second argument of 4 gives 0.
  EXPECT_EQ(1, GetZaiRowKind(5, 2));
  EXPECT_EQ(1, GetZaiRowKind(0, 0));
  EXPECT_EQ(0, GetZaiRowKind(2, 4));
  EXPECT_STREQ("(入力材料)", ZaiRowSourceText(3));
  EXPECT_STREQ("(建築外部2材料)", ZaiRowSourceText(45));
  EXPECT_STREQ("", ZaiRowSourceText(47));
}

TEST(RowAttrAids, SymbolKeys) {
  struct Case { const char* path; int result; const char* key; };
  const Case cases[] = {
      {"C:\\SYM\\abc.rzf", 1, "CABC"},
      {"C:\\SYM\\ABC.BMP", 1, "BABC"},
      {"D:\\x\\Ab.c.Rzf", 1, "CAB.C"},
      {"C:\\0123456789ABCDE.B", 0, "old"},  // 20 characters
      {"\x83\x61" "b.rzf", 1, "C\x83\x61" "B"},  // the trail byte 0x61 stays
  };
  for (const auto& c : cases) {
    // Starting from "old" shows that a refused path leaves the field untouched. Accepted names are
    // cut at the last dot, so "Ab.c.Rzf" becomes "AB.C" behind its prefix letter.
    char field[20] = "old";
    EXPECT_EQ(c.result, SetSymbolKey(field, c.path)) << c.path;
    EXPECT_EQ(0, std::memcmp(field, c.key, std::strlen(c.key) + 1)) << c.path;
  }
}

TEST(RowAttrAids, CommentConversionKeepsTheRemark) {
  for (int len : {30, 50}) {
    SheetRow r = Mat("材料", 1, 100, 80);
    std::string remark(len, 'r');
    // A different first character exposes a copy that starts one byte late.
    remark[0] = 'A';
    std::memcpy(r.remark, remark.c_str(), len);
    r.remark[len] = 0;
    ConvertZaiRowToComment(&r);
    EXPECT_EQ(47, r.kind);
    // The comment text is read by raw offset, as it starts at byte 190 and runs across the row's
    // ordinary fields.
    const char* b = reinterpret_cast<const char*>(&r);
    EXPECT_EQ(0, b[174]);
    EXPECT_EQ(remark, std::string(b + 190, std::strlen(b + 190)));
    ConvertCommentToZaiRow(&r);
    EXPECT_EQ(3, r.kind);
    EXPECT_EQ(remark, std::string(r.remark));
    EXPECT_EQ(0.0, r.costUnitPrice);  // no text left in the cost unit price
    EXPECT_EQ(0.0, r.amount);
  }
}

class ApplyTest : public DocTest {};

TEST_F(ApplyTest, OnlyThePercentageGroupChangesPercentages) {
  auto s = Blank();
  SheetRow r = Mat("材料", 3, 100);
  r.qtyRounding = 2;
  SheetRow before = r;
  ZaiAttrValues v;
  v.groups[0] = v.groups[1] = v.groups[2] = 0;
  v.vertical = v.horizontal = 0;
  v.qtyRounding = 5;
  for (int i = 0; i < 4; ++i) v.percents[i] = 10 + i;
  // The rates get the row's own values, so applying them cannot alter a byte.
  v.costRate = r.costRate;
  v.saleRate = r.priceRate;
  ApplyZaiAttrToRow(s.get(), &r, v, false);
  const unsigned char* p = ZaiRowSupportPercents(&r);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(10 + i, p[i]);
  // The percentages have been checked above and are now cleared, so that the comparison of the
  // whole row shows any other change.
  std::memset(ZaiRowSupportPercents(&r), 0, 4);
  EXPECT_EQ(0, std::memcmp(&before, &r, sizeof r));
}

TEST_F(ApplyTest, RoundingGroupAndRatesInRange) {
  auto s = Blank();
  SheetRow r = Mat("材料", 3, 100);
  ZaiAttrValues v;
  v.vertical = v.horizontal = v.expense = v.tax = 1;
  v.supply = 1;
  v.supplyRate = 10;
  v.qtyRounding = 1;
  v.groups[1] = 0;
  v.costRate = 400;  // what row byte 281 cannot hold
  ApplyZaiAttrToRow(s.get(), &r, v, true);
  EXPECT_EQ(1, r.qtyRounding);
  EXPECT_EQ(10, r.supplyRate);
  EXPECT_TRUE(r.flags & kRowSupply);
  EXPECT_FALSE(r.flags & kRowSymbol);
}

TEST(RowAttrAids, ExpenseTargets) {
  SheetRow r{};
  // Block 0 is a valid target, which is why unused entries are filled with 255 rather than 0.
  int blocks[] = {3, 0, 7};
  SetKeihiTargets(&r, blocks, 3);
  const unsigned char* t = KeihiRowTargets(&r);
  EXPECT_EQ(3, t[0]);
  EXPECT_EQ(0, t[1]);
  EXPECT_EQ(7, t[2]);
  for (int i = 3; i < 100; ++i) ASSERT_EQ(255, t[i]);
}
}  // namespace
