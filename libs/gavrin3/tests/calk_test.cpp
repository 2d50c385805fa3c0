// Sheet calculation: support, accessory, labour, expense, discount, dwelling-unit, tax
// and totals rows, in the order the full recalculation runs them.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "gavrin_fixture.h"
#include "plat/faultinject.h"
#include "plat/filestamp.h"

namespace {

constexpr uint16_t kV = kRowVertical;
constexpr uint16_t kAll = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;

// The caller's tax settings block, read by offset.
struct TaxSettings {
  unsigned char bytes[66] = {};
  TaxSettings(int level1Items, int level2Items, int rounding) {
    std::memcpy(bytes + 46, &level1Items, 4);
    std::memcpy(bytes + 50, &level2Items, 4);
    std::memcpy(bytes + 54, &rounding, 4);
  }
};

class Calk : public GavrinTest {
 protected:
  void SetUp() override {
    GavrinTest::SetUp();
    s = NewSheet();
  }
  void Run(int level = 1, const int* expense = kNoExpenseRounding, const TaxSettings& tax = TaxSettings(0, 0, 2)) {
    CalkAll(s.get(), &atr, tax.bytes, expense, level);
  }
  // A material of a group and work kind with support percentages.
  SheetRow& Supported(int i, int group, int kind, int pct0, double amount) {
    SheetRow& r = Material(*s, i, amount, amount / 2);
    r.group.groupCode = group;
    r.workKind.kindCode = kind;
    r.workKind.supportRates[0] = (uint8_t)pct0;
    return r;
  }
  static constexpr int kNoExpenseRounding[4] = {0, 0, 0, 0};
  std::unique_ptr<SheetBlock> s;
  SheetAtr atr{};
};

TEST_F(Calk, SupportRowsTakeTheRunDirectlyAboveThem) {
  Supported(0, 1, 1, 10, 1000);
  Supported(1, 1, 1, 10, 2000);
  Supported(2, 2, 1, 10, 5000);  // another group inside the run: neither adds nor ends it
  Supported(3, 1, 1, 10, 3000);
  Put(*s, 4, 10, kAll);
  Supported(5, 3, 1, 20, 500);
  Supported(6, 3, 1, 0, 9000);   // no percentage of its own
  Put(*s, 7, 10, kAll);
  Put(*s, 8, 11, kAll, 77);      // support 2: no material has a percentage for it
  CalAllDoujyou(s.get());
  EXPECT_EQ(s->rows[4].amount, 600);
  EXPECT_EQ(s->rows[4].costAmount, 300);
  EXPECT_EQ(s->rows[4].profit, 300);
  EXPECT_EQ(s->rows[7].amount, 100);
  EXPECT_EQ(s->rows[8].amount, 77);

  double a = 0, c = 0;
  EXPECT_EQ(GetDoujyouKeyCode(s.get(), 4, &a, &c, 0), 5);
  EXPECT_EQ(a, 100);
  EXPECT_EQ(GetDoujyouKeyCode(s.get(), 300, &a, &c, 0), -1);
  EXPECT_EQ(GetDoujyouKeyCode(s.get(), 0, &a, &c, 1), -1);
}

TEST_F(Calk, SupportRowAmountIsRoundedByItsOwnDigits) {
  Supported(0, 1, 1, 3, 12345);  // 370.35
  Put(*s, 1, 10, kAll).roundingDigits = 2;
  CalAllDoujyou(s.get());
  EXPECT_EQ(s->rows[1].amount, 400);
  EXPECT_EQ(s->rows[1].costAmount, 185);
}

TEST_F(Calk, AccessoryRows) {
  for (int i = 0; i < 4; ++i) Material(*s, i, 1000, 600).estimateQty = 1;
  SheetRow& pct = Put(*s, 4, 28, kAll);
  pct.takeoffQty = 3;
  pct.unitPrice = 10.9;  // whole percent only
  Material(*s, 5, 0).estimateQty = 3;
  Material(*s, 6, 0).estimateQty = 4;
  SheetRow& per = Put(*s, 7, 48, kAll);
  per.takeoffQty = 2;
  per.unitPrice = 50;
  SheetRow& all = Put(*s, 8, 28, kAll);  // n = 0 with a counted row above: every row above
  all.unitPrice = 10;
  Material(*s, 9, 500);
  Put(*s, 10, 47);
  SheetRow& none = Put(*s, 11, 28, kAll, 123);  // n = 0, the row above is not counted: nothing
  none.unitPrice = 10;
  Put(*s, 0, 28, kAll, 55).unitPrice = 10;  // row 0 is left alone
  CalAllDoujyou(s.get());
  EXPECT_EQ(s->rows[0].amount, 55);
  EXPECT_EQ(s->rows[4].amount, 300);  // rows 3, 2 and 1 (row 0 is the accessory row now)
  EXPECT_EQ(s->rows[4].costAmount, 180);
  EXPECT_EQ(s->rows[7].amount, 350);
  EXPECT_EQ(s->rows[7].costAmount, 350);
  EXPECT_EQ(s->rows[11].amount, 0);
}

TEST_F(Calk, AccessoryPercentOfTheNearestRows) {
  for (int i = 0; i < 4; ++i) Material(*s, i, 1000);
  SheetRow& r = Put(*s, 4, 28, kAll);
  r.takeoffQty = 3;
  r.unitPrice = 10;
  Material(*s, 5, 1000);
  SheetRow& all = Put(*s, 6, 28, kAll);
  all.unitPrice = 10;
  all.roundingDigits = 3;
  SheetRow& none = Put(*s, 7, 28, kAll, 123);  // n = 0 below a row that is not counted: nothing
  none.unitPrice = 10;
  Material(*s, 8, 1000);
  SheetRow& huge = Put(*s, 9, 28, kAll);  // a count far below any int: every row above
  huge.takeoffQty = -1e300;
  huge.unitPrice = 10;
  CalAllDoujyou(s.get());
  EXPECT_EQ(s->rows[4].amount, 300);
  EXPECT_EQ(s->rows[6].amount, 1000);  // 10 % of the five materials, up to thousands
  EXPECT_EQ(s->rows[7].amount, 0);
  EXPECT_EQ(s->rows[9].amount, 600);  // 10 % of the six materials above
}

TEST_F(Calk, LabourRowsTakeTheRunningManHours) {
  Material(*s, 0, 0).manHours1 = 1.5f;
  SheetRow& c = Put(*s, 1, 47);
  c.manHours1 = 0.25f;
  c.manHours2 = 2;
  SheetRow& l1 = Put(*s, 2, 17, kV);
  l1.unitPrice = 10000;
  l1.costUnitPrice = 8000;
  Material(*s, 3, 0).manHours1 = 1;
  SheetRow& l1b = Put(*s, 4, 17, kV);
  l1b.unitPrice = 10000;
  SheetRow& l2 = Put(*s, 5, 33, kV);
  l2.unitPrice = 333;
  Material(*s, 6, 0).manHours1 = 5;
  Put(*s, 7, 17, kV, 42).unitPrice = 10000;  // below the first complete pair: unchanged
  atr.labour1Rounding = 3;
  Run();
  EXPECT_FLOAT_EQ(s->rows[2].manHours1, 1.75f);
  EXPECT_EQ(s->rows[2].amount, 18000);  // 17,500 up to thousands
  EXPECT_EQ(s->rows[2].costAmount, 14000);
  EXPECT_EQ(s->rows[2].profit, 4000);
  EXPECT_FLOAT_EQ(s->rows[4].manHours1, 2.75f);
  EXPECT_EQ(s->rows[4].amount, 28000);
  EXPECT_FLOAT_EQ(s->rows[5].manHours2, 2);
  EXPECT_EQ(s->rows[5].amount, 666);
  EXPECT_EQ(s->rows[7].amount, 42);
  EXPECT_EQ(s->rows[7].manHours1, 0);
}

TEST_F(Calk, ExpenseOfTheRowsAboveLeavesOutADiscountThatWouldEmptyIt) {
  Material(*s, 0, 10000);
  Material(*s, 1, 5000);
  Put(*s, 2, 14, kV, -20000).costRate = 0;
  s->rows[2].kind = 15;  // an entered discount, kept as it is
  SheetRow& e = Put(*s, 3, 4, kV | kRowExpense);
  e.costRate = 5;
  Run();
  EXPECT_EQ(s->rows[3].amount, 750);
  // A discount that leaves the base positive is taken.
  s->rows[2].amount = -5000;
  Run();
  EXPECT_EQ(s->rows[3].amount, 500);
}

TEST_F(Calk, ExpenseRoundingDefaultIsTakenOnce) {
  Material(*s, 0, 12345);
  Put(*s, 1, 7, kV).costRate = 10;
  const int first[4] = {0, 0, 0, 2};
  Run(1, first);
  EXPECT_EQ(s->rows[1].roundingDigits, 2);
  EXPECT_EQ(s->rows[1].qtyRounding, 1);
  EXPECT_EQ(s->rows[1].amount, 1300);
  const int later[4] = {0, 0, 0, 4};
  Run(1, later);
  EXPECT_EQ(s->rows[1].amount, 1300);
}

TEST_F(Calk, ExpenseBaseModes) {
  Material(*s, 0, 10000, 8000).manHours1 = 1;
  Put(*s, 1, 1, kV, 99999, 1);  // no expense flag: never in a base
  Put(*s, 2, 21, kV | kRowExpense, 20000, 15000).childSlot = 4;
  Put(*s, 3, 31, kV | kRowExpense, 30000, 20000).childSlot = 9;
  SheetRow& cls = Material(*s, 4, 4000, 3000);
  cls.item.classLetter = 'C';
  struct ModeCase {
    int mode;
    double base, cost;
  };
  const ModeCase cases[] = {
      {1, 14000, 11000}, {2, 14000 + 700, 11000 + 500}, {3, 700, 500}, {4, 64000, 46000},
      {5, 50000, 35000}, {6, 64000, 46000}, {7, 11000, 11000}, {8, 30000, 20000}, {9, 0, 0},
  };
  for (const ModeCase& c : cases) {
    SheetRow& e = Put(*s, 5, 5, kV);
    e.option = (uint8_t)c.mode;
    e.costRate = 100;
    e.roundingDigits = 5;  // no rounding
    uint8_t* chosen = reinterpret_cast<uint8_t*>(&e) + 284;
    std::memset(chosen, 255, 100);
    chosen[40] = 9;
    SheetRow& l = Put(*s, 6, 17, kV);  // a labour row below: 1 man-hour
    l.unitPrice = 700;
    l.costUnitPrice = 500;
    Run();
    EXPECT_EQ(s->rows[5].amount, c.base) << "mode " << c.mode;
    EXPECT_EQ(s->rows[5].costAmount, c.cost) << "mode " << c.mode;
  }

  // Kind 6: rows above whose class letter is one of the six chosen (3 = C).
  SheetRow& e6 = Put(*s, 5, 6, kV);
  e6.costRate = 50;
  e6.roundingDigits = 5;
  uint8_t* classes = reinterpret_cast<uint8_t*>(&e6) + 284;
  classes[8] = 3;
  Run();
  EXPECT_EQ(s->rows[5].amount, 2000);
  EXPECT_EQ(s->rows[5].costAmount, 1500);
}

TEST_F(Calk, RoundingDifferenceGoesToTheMarkedExpenseRow) {
  s->header.totalRounding = 3;
  Material(*s, 0, 100000);
  Put(*s, 1, 1, kV, 18456);
  SheetRow& e = Put(*s, 2, 4, kV | kRowExpense);
  e.costRate = 5;
  e.option = 1;
  e.roundingDigits = 5;
  Run();
  EXPECT_EQ(s->rows[2].amount, 5544);  // raw 123,456 rounded up to 124,000
  // Cut off instead: the difference would not leave the row positive, so it stays.
  s->header.totalRounding = 3 + 16;
  s->rows[1].amount = 98456;
  Run();
  EXPECT_EQ(s->rows[2].amount, 5000 - 456);  // 203,456 cut to 203,000
  s->header.totalRounding = 4 + 16;
  s->rows[1].amount = 4999;  // 109,999 cut to 100,000 would leave the row at -4,999
  Run();
  EXPECT_EQ(s->rows[2].amount, 5000);
  // "None" with the cut-off bit set cuts nothing.
  s->header.totalRounding = 5 + 16;
  s->rows[1].amount = 18456;
  Run();
  EXPECT_EQ(s->rows[2].amount, 5000);
}

TEST_F(Calk, TaxRow) {
  Material(*s, 0, 12345);
  Put(*s, 1, 21, kV | kRowTax, 1000);
  Put(*s, 2, 3, kV, 5555);  // not taxable
  Put(*s, 3, 46, kV | kRowTax, 2000);  // a deduction lowers the base by its size
  SheetRow& t = Put(*s, 4, 25, kV);
  t.taxRate = 8;
  struct TaxCase {
    int level, items1, items2, rounding;
    double want;
  };
  const TaxCase cases[] = {
      {1, 0, 0, 2, 908},   // 11,345 x 8 % = 907.6
      {1, 0, 0, 0, 907},   {1, 0, 0, 1, 908},  {1, 0, 0, 7, 0},
      {1, 1, 0, 2, 828},   // items left out of a level-1 base: 10,345
      {2, 1, 0, 2, 908},   {2, 0, 1, 0, 827},  {3, 1, 1, 2, 908},
  };
  for (const TaxCase& c : cases) {
    Run(c.level, kNoExpenseRounding, TaxSettings(c.items1, c.items2, c.rounding));
    EXPECT_EQ(s->rows[4].amount, c.want) << c.level << " " << c.items1 << c.items2 << c.rounding;
    EXPECT_EQ(s->rows[4].profit, 0);
  }
  // A whole tax is not moved by the rounding.
  s->rows[0].amount = 12000 + 1000 + 1000;
  Run(1, kNoExpenseRounding, TaxSettings(0, 0, 1));
  EXPECT_EQ(s->rows[4].amount, 1040);
}

TEST_F(Calk, DwellingUnitsMultiplyTheSheetAbove) {
  Material(*s, 0, 100000, 80000).manHours1 = 1.5f;
  Material(*s, 1, 23456, 20000);
  Put(*s, 2, 25, kV, 999);  // a tax row above is not counted
  SheetRow& u = Put(*s, 3, 23, kV);
  u.estimateQty = 5;
  u.roundingDigits = 3;
  SheetRow& t = Put(*s, 4, 96, kV);
  Run();
  (void)t;
  EXPECT_EQ(s->rows[3].unitPrice, 124000);
  EXPECT_EQ(s->rows[3].amount, 620000);
  EXPECT_EQ(s->rows[3].costUnitPrice, 100000);
  EXPECT_EQ(s->rows[3].costAmount, 500000);
  EXPECT_FLOAT_EQ(s->rows[3].manHours1, 7.5f);
  EXPECT_EQ(s->rows[3].profit, 120000);
}

// Each step sees the rows as the steps before it left them: a kind-6 expense row takes a
// discount above it with the amount it had before the discounts were worked out again, and
// the dwelling units take the expense row that got the rounding difference with its new
// amount.
TEST_F(Calk, StepsSeeTheRowsAsTheStepsBeforeLeftThem) {
  s->header.totalRounding = 3;
  Material(*s, 0, 10000, 6000).item.classLetter = 'A';
  SheetRow& d = Put(*s, 1, 14, kV | kRowExpense, -3000, -500);  // becomes -1,000 / -600
  d.costRate = 10;
  d.item.classLetter = 'A';
  SheetRow& e6 = Put(*s, 2, 6, kV);
  e6.costRate = 10;
  e6.roundingDigits = 5;
  reinterpret_cast<uint8_t*>(&e6)[284] = 1;  // class A
  SheetRow& e4 = Put(*s, 3, 4, kV);
  e4.costRate = 10;
  e4.roundingDigits = 5;
  e4.option = 1;
  Put(*s, 4, 23, kV).estimateQty = 2;
  Put(*s, 5, 25, kV).taxRate = 10;
  Run();
  EXPECT_EQ(s->rows[1].amount, -1000);
  EXPECT_EQ(s->rows[1].costAmount, -600);
  EXPECT_EQ(s->rows[2].amount, 700);  // 10 % of 10,000 - 3,000
  EXPECT_EQ(s->rows[2].costAmount, 550);
  // 700 of the same base, plus the difference: 10,000 - 1,000 + 700 + 700 = 10,400 up to 11,000.
  EXPECT_EQ(s->rows[3].amount, 1300);
  EXPECT_EQ(s->rows[3].profit, 750);
  EXPECT_EQ(s->rows[4].unitPrice, 11000);
  EXPECT_EQ(s->rows[4].amount, 22000);
  EXPECT_EQ(s->rows[4].costUnitPrice, 7100);  // the discount's cost stays out
  EXPECT_EQ(s->rows[4].costAmount, 14200);
  EXPECT_EQ(s->rows[5].amount, 2200);
  EXPECT_EQ(s->rows[5].costAmount, 1420);
}

TEST_F(Calk, TaxBelowDwellingUnitsTakesTheirAmount) {
  Material(*s, 0, 1000);
  SheetRow& u = Put(*s, 1, 23, kV);
  u.estimateQty = 3;
  Material(*s, 2, 500);
  Put(*s, 3, 25, kV).taxRate = 10;
  Run();
  EXPECT_EQ(s->rows[3].amount, 300);
}

TEST_F(Calk, DiscountsBeforeDwellingUnits) {
  struct D {
    int rate, selector;
    double base, amount, cost;
  };
  const D cases[] = {
      {10, 4, 123456, -12350, -1240},  // rounded up at tens
      {10, 20, 123456, -12346, 0},     // cut off: the rest, 111,110, is already round
      {10, 18, 123456, -11456, 0},     // cut off at thousands: the rest rounded up, 112,000
      {100, 1, 5000, -5000, -5000},    // rounded up it would pass the base: not rounded
      {0, 4, 5000, 0, 0},
  };
  for (const D& c : cases) {
    s = NewSheet();
    Material(*s, 0, c.base, c.base == 123456 ? 12345 : c.base);
    SheetRow& d = Put(*s, 1, 14, kV);
    d.costRate = (uint8_t)c.rate;
    d.roundingDigits = (uint8_t)c.selector;
    Run();
    EXPECT_EQ(s->rows[1].amount, c.amount) << c.rate << " " << c.selector;
    EXPECT_EQ(s->rows[1].costAmount, c.cost) << c.rate << " " << c.selector;
  }
}

TEST_F(Calk, DiscountRangesByKind) {
  Material(*s, 0, 1000);
  Put(*s, 1, 18, kV);        // subtotal: a kind-14 discount stops there
  Material(*s, 2, 2000);
  Put(*s, 3, 47, kV, 999);   // comments are skipped
  Material(*s, 4, 4000);
  Put(*s, 5, 1, 0, 8000);    // no vertical flag
  SheetRow& d14 = Put(*s, 6, 14, kV);
  d14.costRate = 10;
  SheetRow& d19 = Put(*s, 7, 19, kV);
  d19.costRate = 10;
  d19.takeoffQty = 2;        // rows 5 and 4 are counted, only row 4 added
  Run();
  EXPECT_EQ(s->rows[6].amount, -600);
  EXPECT_EQ(s->rows[7].amount, 0);  // the kind-14 row above stops it at once
  s->rows[6].kind = 16;
  Run();
  EXPECT_EQ(s->rows[7].amount, -400);
}

TEST_F(Calk, DiscountsAfterDwellingUnits) {
  Material(*s, 0, 1000, 1000);
  SheetRow& u = Put(*s, 1, 23, kV);
  u.estimateQty = 2;
  Put(*s, 2, 1, 0, 500, 500);  // after the units no flag is needed
  SheetRow& d = Put(*s, 3, 14, kV);
  d.costRate = 10;
  d.roundingDigits = 4;
  SheetRow& d54 = Put(*s, 4, 54, kV);
  d54.costRate = 10;
  Run();
  EXPECT_EQ(s->rows[3].amount, -250);   // 10 % of 2,000 + 500
  EXPECT_EQ(s->rows[3].costAmount, -250);
  EXPECT_EQ(s->rows[4].amount, -200);   // stops at the kind-14 row: the units alone
  // A kind-14 walk that ends at a subtotal gives the units back.
  Put(*s, 2, 18, kV);
  Run();
  EXPECT_EQ(s->rows[3].amount, 0);
}

TEST_F(Calk, TotalsRows) {
  Material(*s, 0, 1000, 600).manHours1 = 0.5f;
  SheetRow& l = Put(*s, 1, 17, kV);            // labour: amount 300, not its man-hours
  l.unitPrice = 600;
  l.costUnitPrice = 400;
  Put(*s, 2, 47, kV, 777).manHours1 = 3;       // comment: its man-hours, no money
  Put(*s, 3, 18, kV);
  Material(*s, 4, 2000, 1500);
  Put(*s, 5, 18, kV);                          // covers row 4 only
  Put(*s, 6, 29, kV);                          // running total: rows 0-4 once
  Put(*s, 7, 49, kV).takeoffQty = 3;           // range: rows 4-6
  Put(*s, 8, 52, kV);
  Run();
  EXPECT_EQ(s->rows[3].amount, 1300);
  EXPECT_EQ(s->rows[3].costAmount, 800);
  EXPECT_FLOAT_EQ(s->rows[3].manHours1, 3.5f);
  EXPECT_EQ(s->rows[5].amount, 2000);
  EXPECT_EQ(s->rows[6].amount, 3300);
  EXPECT_EQ(s->rows[6].costAmount, 2300);
  EXPECT_EQ(s->rows[6].profit, 1000);
  EXPECT_EQ(s->rows[7].amount, 2000);
  EXPECT_EQ(s->rows[8].amount, 3300);
  EXPECT_FLOAT_EQ(s->rows[6].markupPercent, 43);  // 1,000 on 2,300
}

TEST_F(Calk, RangeSubtotalNearTheTop) {
  Material(*s, 0, 1);
  Material(*s, 1, 20);
  Material(*s, 2, 300);
  Put(*s, 3, 49, kV).takeoffQty = 5;
  Run();
  EXPECT_EQ(s->rows[3].amount, 321);
}

TEST_F(Calk, DwellingUnitsInsideTotals) {
  Material(*s, 0, 1000);
  Put(*s, 1, 29, kV);
  SheetRow& u = Put(*s, 2, 23, kV);
  u.estimateQty = 3;
  Material(*s, 3, 50);
  Put(*s, 4, 29, kV);
  Run();
  EXPECT_EQ(s->rows[1].amount, 1000);
  EXPECT_EQ(s->rows[4].amount, 3050);

  double a, a2, c, p, h1, h2;
  GetGoukei(s.get(), 0, 300, &a, &a2, &c, &p, &h1, &h2, 0);
  EXPECT_EQ(a, 3050);
  EXPECT_EQ(a2, 3050);
}

TEST_F(Calk, DiscountBlock) {
  Material(*s, 0, 10000, 7000);
  Put(*s, 1, 20, kV);
  SheetRow& d = Put(*s, 2, 14, kV);
  d.costRate = 10;
  Put(*s, 3, 22, kV);
  Put(*s, 4, 52, kV);
  Run();
  EXPECT_EQ(s->rows[1].amount, 10000);
  EXPECT_EQ(s->rows[2].amount, -1000);
  EXPECT_EQ(s->rows[3].amount, 9000);
  EXPECT_EQ(s->rows[3].costAmount, 7000);
  EXPECT_EQ(s->rows[3].profit, 2000);
  EXPECT_EQ(s->rows[4].amount, 9000);  // the discount's amount, not its cost
  EXPECT_EQ(s->rows[4].costAmount, 7000);
}

// Totals rows in the arrangements the one-pass sums treat apart: halves and negative
// amounts (text values, halves away from zero), totals inside totals, a sheet of nothing
// but totals rows, a total after a discount whose row above was no discount, and an amount
// too large for the exact sums, after which every total walks.
TEST_F(Calk, TotalsRowsInEveryArrangement) {
  struct Row {
    int kind;
    double amount, cost;
  };
  const struct {
    const char* what;
    std::vector<Row> rows;
    std::vector<std::pair<int, double>> amounts;  // row, amount after the calculation
    std::vector<std::pair<int, double>> costs;
  } kCases[] = {
      {"halves and negatives",
       {{1, 2.5, 0.5}, {1, -2.5, -0.5}, {1, 0.5, 1.5}, {1, -1.5, 0}, {18, 0, 0}, {1, -0.4, 0.4}, {29, 0, 0}},
       {{4, -1}, {6, -1}},
       {{4, 2}, {6, 2}}},
      {"totals inside totals",
       {{1, 100, 60}, {18, 0, 0}, {1, 20, 10}, {30, 0, 0}, {1, 5, 1}, {18, 0, 0}, {29, 0, 0}, {52, 0, 0}, {18, 0, 0}},
       {{1, 100}, {3, 120}, {5, 5}, {6, 125}, {7, 125}, {8, 0}},
       {{1, 60}, {3, 70}, {5, 1}, {6, 71}, {7, 71}}},
      {"nothing but totals rows",
       {{22, 0, 0}, {18, 9, 9}, {20, 9, 9}, {22, 9, 9}, {29, 9, 9}, {30, 9, 9}, {52, 9, 9}, {49, 9, 9}},
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}},
       {{0, 0}, {3, 0}, {6, 0}}},
      // Kind 22 takes the rows above the one above it, and that one's amount as it stands.
      {"a total after a row that is no discount",
       {{1, 100, 70}, {20, 0, 0}, {1, 50, 40}, {22, 0, 0}, {1, 7, 0}, {15, -20, 0}, {22, 0, 0}},
       {{1, 100}, {3, 150}, {6, 137}},
       {{3, 70}, {6, 110}}},
      {"an amount too large for the exact sums",
       {{1, 1, 1}, {18, 0, 0}, {1, 1e13, 0}, {1, 1.5, 0}, {18, 0, 0}, {1, 3, 2}, {18, 0, 0}, {29, 0, 0}},
       {{1, 1}, {4, 10000000000002}, {6, 3}, {7, 10000000000006}},
       {{1, 1}, {4, 0}, {6, 2}, {7, 3}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    s = NewSheet();
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const Row& r = c.rows[i];
      if (r.kind == 1)
        Material(*s, (int)i, r.amount, r.cost);
      else
        Put(*s, (int)i, r.kind, kV, r.amount, r.cost).takeoffQty = 3;
    }
    Run();
    for (const auto& [row, amount] : c.amounts) EXPECT_EQ(s->rows[row].amount, amount) << "row " << row;
    for (const auto& [row, cost] : c.costs) EXPECT_EQ(s->rows[row].costAmount, cost) << "row " << row;
  }
}

TEST_F(Calk, GoukeiCountsTaxOnlyWhenAsked) {
  Material(*s, 0, 1000, 700);
  Put(*s, 1, 14, kV, -100, -70);
  Put(*s, 2, 25, kV, 72);
  Put(*s, 3, 96, kV, 5);
  double a, a2, c, p, h1, h2;
  GetGoukei(s.get(), 0, 300, &a, &a2, &c, &p, &h1, &h2, 1);
  EXPECT_EQ(a, 977);
  EXPECT_EQ(c, 700);
  GetGoukei(s.get(), 0, 300, &a, &a2, &c, &p, &h1, &h2, 0);
  EXPECT_EQ(a, 900);
  double raw, rounded, cost;
  GetGoukeiWithoutTosuu(s.get(), 0, 300, &raw, &rounded, &cost, 1);
  EXPECT_EQ(raw, 972);  // kind 96 is not counted here
  EXPECT_EQ(rounded, 972);  // no row takes the difference
  EXPECT_EQ(IsHasuuOk(s.get()), 0);
}

TEST_F(Calk, MarkupPercentBySetting) {
  SheetRow r{};
  r.flags = kRowHorizontal;
  r.amount = 120;
  r.costAmount = 100;
  Calwarikake(&r);
  EXPECT_EQ(r.markupPercent, 20);
  Setting("利益計算", "default", "1");
  Calwarikake(&r);
  EXPECT_EQ(r.markupPercent, 17);
  r.amount = 0;
  Calwarikake(&r);
  EXPECT_EQ(r.markupPercent, -1);
  Setting("利益計算", "default", "0");
  r.amount = 2000000;
  Calwarikake(&r);
  EXPECT_EQ(r.markupPercent, -1);
  r.amount = 120;
  r.costAmount = 0;
  Calwarikake(&r);
  EXPECT_EQ(r.markupPercent, -1);
  r.flags = kRowExpense;  // neither horizontal nor vertical: unchanged
  r.costAmount = 100;
  Calwarikake(&r);
  EXPECT_EQ(r.markupPercent, -1);
}

// The calculation keeps the profit setting of a settings file while the file stays the
// same, once its last change lies a few seconds back. Two installations each get their
// own value; a file changed in place with its old size and modification time is read
// again (its change time tells).
TEST_F(Calk, ProfitSettingKeptPerSettingsFileUntilTheFileChanges) {
  const std::string other = "C:\\ULDRA\\other", otherIni = other + "\\pirsel1.ini";
  ASSERT_TRUE(plat::MakeDirs(other));
  Setting("利益計算", "default", "0");
  suite().Write(otherIni, "[利益計算]\r\ndefault=1\r\n");
  auto settled = [&](const std::string& path) {
    plat::FileStamp st;
    return plat::StampOfFile(path, &st) && plat::StampSettled(st);
  };
  ASSERT_TRUE(plat::test::WaitUntil([&] { return settled(kIni) && settled(otherIni); }, 60000));
  auto in = [&](const std::string& folder) {
    ASSERT_TRUE(SetCurrentDirectory(folder.c_str()));
    SetCwd();
  };
  // The percentage a row of 120 on a cost of 100 gets, and whether the settings file was
  // opened for it.
  auto markup = [](bool* read) {
    SheetRow r{};
    r.flags = kRowHorizontal;
    r.amount = 120;
    r.costAmount = 100;
    const auto steps = plat::test::FileStepsOf([&] { Calwarikake(&r); });
    *read = !steps.empty();
    return r.markupPercent;
  };
  bool read = false;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    in(kStart);
    EXPECT_EQ(markup(&read), 20);  // mark-up on cost
    EXPECT_EQ(read, round == 0);
    in(other);
    EXPECT_EQ(markup(&read), 17);  // margin on sale
    EXPECT_EQ(read, round == 0);
    EXPECT_EQ(markup(&read), 17);
    EXPECT_FALSE(read);
  }

  // "default=1" becomes "default=0" in place; the modification time is put back.
  const std::string host = suite().host(otherIni);
  struct stat before {};
  ASSERT_EQ(stat(host.c_str(), &before), 0);
  const std::string text = suite().Read(otherIni);
  const size_t at = text.find("default=1");
  ASSERT_NE(at, std::string::npos);
  {
    FILE* f = std::fopen(host.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, (long)(at + 8), SEEK_SET);
    std::fputc('0', f);
    std::fclose(f);
  }
  const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
  EXPECT_EQ(markup(&read), 20);
  EXPECT_TRUE(read);
  // Under a settings batch, reads see the batch's values, not the kept one.
  in(kStart);
  {
    plat::ProfileWriteBatch batch;
    Setting("利益計算", "default", "1");
    EXPECT_EQ(markup(&read), 17);
  }
  EXPECT_EQ(markup(&read), 17);
}

// Another program changes the profit setting right after a calculation, within the same
// second and without changing the file's size or modification time: the next calculation
// takes the new value, and the one after it keeps it without reading the file again.
TEST_F(Calk, ProfitSettingChangedByAnotherProgramIsSeenByTheNextCalculation) {
  Setting("利益計算", "default", "0");
  auto settled = [&] {
    plat::FileStamp st;
    return plat::StampOfFile(kIni, &st) && plat::StampSettled(st);
  };
  ASSERT_TRUE(plat::test::WaitUntil(settled, 60000));
  const std::string host = suite().host(kIni);
  const std::string text = suite().Read(kIni);
  const size_t at = text.find("default=0");
  ASSERT_NE(at, std::string::npos);
  auto markup = [](bool* read) {
    SheetRow r{};
    r.flags = kRowHorizontal;
    r.amount = 120;
    r.costAmount = 100;
    *read = !plat::test::FileStepsOf([&] { Calwarikake(&r); }).empty();
    return r.markupPercent;
  };
  // The other program writes the digit in place and puts the times back, or writes a new
  // file and renames it over the old one.
  auto change = [&](int digit, bool inPlace) {
    const std::string d = std::to_string(digit), pos = std::to_string(at + 8);
    const std::string command =
        inPlace ? "cp -p pirsel1.ini ref && printf " + d + " | dd of=pirsel1.ini bs=1 seek=" + pos +
                      " conv=notrunc 2>/dev/null && touch -r ref pirsel1.ini && rm ref"
                : "sed 's/^default=[01]/default=" + d + "/' pirsel1.ini > new.tmp && mv new.tmp pirsel1.ini";
    plat::test::ProgramOwner owner;
    const int pid = owner.Start({"/bin/sh", "-c", "cd '" + host.substr(0, host.rfind('/')) + "' && " + command});
    const int status = owner.WaitForExit(pid, 60000);
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  bool read = false;
  EXPECT_EQ(markup(&read), 20);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    const int digit = round % 2 == 0 ? 1 : 0;
    ASSERT_TRUE(change(digit, round % 3 != 2));
    EXPECT_EQ(markup(&read), digit ? 17 : 20);
    EXPECT_TRUE(read);
    EXPECT_EQ(markup(&read), digit ? 17 : 20);
    EXPECT_FALSE(read) << "kept while the file stays as it was read";
  }
}

}  // namespace
