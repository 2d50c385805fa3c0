// Material rows priced from the masters: unit prices by cost or sale basis, mark-up,
// cost prices, the full row builder.
#include "gavrin_fixture.h"

namespace {

// Checks how a material row gets its prices, quantities and labour from the group, kind and item
// masters. SetUp fills one set of masters and a header, and the tests change the header or the
// settings before calling the pricing functions singly or through the full builder. Cost price 0
// is 1,000 and cost price 1 is 0, which forces the fallback to sale prices; the mark-up rates 20
// and 100 give a normal and an impossible margin. The expected numbers all derive from these
// values, so a change in SetUp moves results in several tests.
class ZaiRow : public GavrinTest {
 protected:
  void SetUp() override {
    GavrinTest::SetUp();
    std::strcpy(group.name, "電線");
    group.groupCode = 12;
    kind.kindCode = 3;
    std::strcpy(kind.name, "屋内配線");
    kind.supplyRate = 5;
    kind.markupRates[0] = 20;
    kind.markupRates[1] = 100;
    kind.markupRates[2] = 50;
    std::strcpy(item.name, "ＶＶＦケーブル");
    std::strcpy(item.subText, "2C");
    std::strcpy(item.spec, "2.0mm");
    std::strcpy(item.unit, "ｍ");
    item.classLetter = 'B';
    item.costPrices[0] = 1000;
    item.costPrices[1] = 0;
    item.salePrices[0] = 2500;
    item.salePrices[1] = 1800;
    item.laborRates1[0] = 0.125f;
    item.laborRates1[2] = 0.5f;
    item.laborRate2 = 0.04f;
    header.markupOn = 1;
  }
  ZaiGroupRec group{};
  ZaiKindRec kind{};
  ZaiItemRec item{};
  SheetHeader header{};
};

TEST_F(ZaiRow, UnitPriceByBasis) {
  struct P {
    int basis, columns, markupColumn, markupOn, rate;
    const char* rieki;
    double want;
    int costRate, priceRate, result;
  };
  // In columns the low hex digit picks the cost price and the high one the sale price: 0x10 reads
  // cost 0 (1,000) and sale 1 (1,800). The given rate lands in costRate when the result is 0 and
  // in priceRate when it is 1; the other rate is 100.
  const P cases[] = {
      {0, 0x00, 0, 1, 90, "0", 1080, 90, 100, 0},   // 1,000 marked up 20 % = 1,200, at 90 %
      {0, 0x00, 0, 1, 90, "1", 1125, 90, 100, 0},   // margin: 1,000 x 100 / 80 = 1,250
      {0, 0x00, 0, 0, 90, "0", 900, 90, 100, 0},    // no mark-up
      {0, 0x00, 1, 1, 100, "1", 1000, 100, 100, 0}, // a margin of 100 %: left unmarked
      {0, 0x01, 0, 1, 80, "0", 2000, 100, 80, 1},   // no cost price: the sale price at 80 %
      {1, 0x10, 0, 1, 50, "0", 900, 100, 50, 1},    // sale basis
      {1, 0x21, 0, 1, 90, "0", 0, 90, 100, 0},      // sale basis, neither price
      {0, 0x03, 0, 1, 90, "0", 2250, 100, 90, 1},   // cost column out of range reads no price
  };
  for (const P& c : cases) {
    Setting("利益計算", "default", c.rieki);
    header.markupColumn = (uint8_t)c.markupColumn;
    header.markupOn = (uint8_t)c.markupOn;
    // A fresh row for each case matters, since with neither master price the function falls back
    // on the price already in the row.
    SheetRow row{};
    EXPECT_EQ(SetDairyouTanka(&header, c.basis, c.columns, &row, &kind, &item, c.rate), c.result) << c.want;
    EXPECT_EQ(row.unitPrice, c.want);
    EXPECT_EQ(row.costRate, c.costRate) << c.want;
    EXPECT_EQ(row.priceRate, c.priceRate) << c.want;
  }
}

// The row's price is first taken back to 100 %: 1,000 at 80 % is 1,250. The second call starts
// from that 1,250 and halves it to 625, so the calls depend on their order.
TEST_F(ZaiRow, NeitherPriceReRatesTheRowsOwnPrice) {
  ZaiItemRec none{};
  SheetRow row{};
  row.unitPrice = 1000;
  row.priceRate = 80;
  EXPECT_EQ(SetDairyouTanka(&header, 0, 0, &row, &kind, &none, 100), 1);
  EXPECT_EQ(row.unitPrice, 1250);
  EXPECT_EQ(row.priceRate, 100);
  row.priceRate = 0;  // taken as 100
  EXPECT_EQ(SetDairyouTanka(&header, 0, 0, &row, &kind, &none, 50), 1);
  EXPECT_EQ(row.unitPrice, 625);
}

// The same row runs through all three calls. 1,000 at 75 % is 750, then the sale price 1,800 at 50
// % is 900, and the last call divides that 900 by its stored 50 % to get 1,800. The header and
// kind are null here because the cost price needs neither.
TEST_F(ZaiRow, CostUnitPrice) {
  SheetRow row{};
  SetDairyouGenka(nullptr, 0, 0x10, &row, nullptr, &item, 75);
  EXPECT_EQ(row.costUnitPrice, 750);
  EXPECT_EQ(row.costRate, 75);
  SetDairyouGenka(nullptr, 0, 0x11, &row, nullptr, &item, 50);  // no cost price: sale 1,800
  EXPECT_EQ(row.costUnitPrice, 900);
  ZaiItemRec none{};
  SetDairyouGenka(nullptr, 0, 0, &row, nullptr, &none, 100);  // the row's own, back to 100 %
  EXPECT_EQ(row.costUnitPrice, 1800);
  EXPECT_EQ(row.costRate, 100);
}

// The mark-up comes before the rate: 1,000 becomes 1,200 and then 1,080 at 90 %. As a margin it is
// 1,250 and then 1,125. The third case shows that rateOnSale rates the marked-up cost as well as
// the sale price.
TEST_F(ZaiRow, CandidatePrices) {
  struct T {
    int markupOn, rateOnCost, rateOnSale, rate;
    const char* rieki;
    double cost, sale;
  };
  const T cases[] = {
      {1, 0, 0, 90, "0", 1200, 2500}, {1, 1, 0, 90, "0", 1080, 2500}, {1, 0, 1, 90, "0", 1080, 2250},
      {1, 1, 0, 90, "1", 1125, 2500}, {0, 1, 0, 90, "0", 900, 2500},  {0, 0, 0, 90, "0", 1000, 2500},
  };
  for (const T& c : cases) {
    Setting("利益計算", "default", c.rieki);
    // Starting from -1, which no case expects, shows that both outputs are written.
    double cb = -1, sb = -1;
    GetTankaData(&cb, &sb, 0, 0, 0, 0, &kind, &item, c.rate, c.markupOn, c.rateOnCost, c.rateOnSale);
    EXPECT_EQ(cb, c.cost) << c.markupOn << c.rateOnCost << c.rateOnSale << c.rieki;
    EXPECT_EQ(sb, c.sale) << c.markupOn << c.rateOnCost << c.rateOnSale << c.rieki;
  }
}

TEST_F(ZaiRow, BuildsACompleteRow) {
  header.priceColumns = 0x00;
  header.priceBasis = 0;
  header.markupColumn = 0;
  header.qtyRounding = 1;
  header.supplyRateOn = 1;
  header.totalRounding = 2;
  header.laborColumn = 2;
  SheetRow row;
  // The junk fill makes any field the builder leaves unset show up in the checks below, which a
  // zeroed row would hide.
  std::memset(&row, 0x5A, sizeof row);
  SetDairyouData(&header, &row, &group, &kind, &item, 10, 1, 100, 200, 50, 34, 70, 1, 0);

  EXPECT_EQ(row.kind, 34);
  EXPECT_EQ(row.flags, kRowSymbol | kRowVertical | kRowHorizontal | kRowExpense | kRowTax | kRowSupply);
  EXPECT_STREQ(row.name, "ＶＶＦケーブル");
  EXPECT_STREQ(row.subText, "2C");
  EXPECT_STREQ(row.spec, "2.0mm");
  EXPECT_STREQ(row.unit, "ｍ");
  EXPECT_EQ(std::memcmp(&row.item, &item, sizeof item), 0);
  EXPECT_EQ(std::memcmp(&row.group, &group, sizeof group), 0);
  EXPECT_EQ(std::memcmp(&row.workKind, &kind, sizeof kind), 0);
  // The whole array is compared, so leftover junk after the first terminator fails too.
  EXPECT_EQ(std::string(row.remark, sizeof row.remark), std::string(sizeof row.remark, '\0'));
  EXPECT_EQ(row.supplyRate, 5);
  EXPECT_EQ(row.qtyRounding, 1);
  EXPECT_EQ(row.roundingDigits, 2);
  EXPECT_EQ(row.takeoffQty, 10);
  // The supply rate of 5 % raises 10 to 10.5 before rounding. The amount, the cost amount and the
  // man-hours below use this 11, not the take-off 10.
  EXPECT_EQ(row.estimateQty, 11);       // 10.5 half away from zero
  EXPECT_EQ(row.unitPrice, 1200);       // 1,000 marked up by 20 %
  EXPECT_EQ(row.amount, 13200);
  EXPECT_EQ(row.costUnitPrice, 1000);
  EXPECT_EQ(row.costRate, 100);
  EXPECT_EQ(row.costAmount, 11000);
  EXPECT_EQ(row.profit, 2200);
  EXPECT_FLOAT_EQ(row.laborRate1, 1.0f);  // 200 % of 歩掛1-3 (0.5)
  EXPECT_FLOAT_EQ(row.laborRate2, 0.02f);
  EXPECT_FLOAT_EQ(row.manHours1, 11);
  EXPECT_FLOAT_EQ(row.manHours2, 0.22f);
  // The percentage is the profit over the cost amount: 2,200 / 11,000.
  EXPECT_EQ(row.markupPercent, 20);
  EXPECT_EQ(row.childSlot, 0);
}

TEST_F(ZaiRow, BuilderCostFromSalePricesAndTakeoffCost) {
  header.priceColumns = 0x11;  // cost price 0 in column 1, sale 1,800
  header.qtyRounding = 0;
  Setting("原価計算", "default", "1");
  SheetRow row{};
  SetDairyouData(&header, &row, &group, &kind, &item, 2.5, 1, 90, 100, 100, 1, 60, 0, 0);
  EXPECT_EQ(row.flags & kRowSalePrice, kRowSalePrice);
  EXPECT_EQ(row.flags & (kRowSymbol | kRowSupply), 0);
  // The sale price 1,800 at 90 % is 1,620, with no mark-up added although markupOn is set.
  EXPECT_EQ(row.unitPrice, 1620);
  EXPECT_EQ(row.amount, 4050);
  EXPECT_EQ(row.costUnitPrice, 1080);  // 60 % of the sale price
  EXPECT_EQ(row.costRate, 60);
  EXPECT_EQ(row.costAmount, 2700);     // take-off quantity x cost unit price
  // Cost from the price: the rate applied to the cost price.
  header.priceColumns = 0x00;
  // The row is reused with its old costRate of 60, so the check for 100 also proves that the rate
  // is written again.
  SetDairyouData(&header, &row, &group, &kind, &item, 1, 1, 90, 100, 100, 1, 60, 0, 1);
  EXPECT_EQ(row.costUnitPrice, 900);
  EXPECT_EQ(row.costRate, 100);
}

// 255 gives 15 for both price digits, out of range like the labour and mark-up columns. With no
// cost to divide by, the mark-up is -1 rather than 0.
TEST_F(ZaiRow, HeaderNotYetChosenReadsNoPrices) {
  header.priceColumns = 255;
  header.markupColumn = 255;
  header.laborColumn = 255;
  SheetRow row{};
  SetDairyouData(&header, &row, &group, &kind, &item, 3, 1, 100, 100, 100, 1, 100, 0, 0);
  EXPECT_EQ(row.unitPrice, 0);
  EXPECT_EQ(row.costUnitPrice, 0);
  EXPECT_EQ(row.laborRate1, 0);
  EXPECT_EQ(row.markupPercent, -1);
}

}  // namespace
