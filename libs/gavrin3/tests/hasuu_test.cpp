// Rounding by digits, direction and mode; quantity and amount rounding of rows.
#include <gtest/gtest.h>

#include <cmath>

#include "gavrin3/gavrin3.h"

namespace {

// Shared by three of the tables below. In the AdjustByHasuu and AdjustByHasuuKirisute tables
// digits counts the low whole-number digits to clear; in the WhatIsHasuu table the same field
// holds a place code.
struct Case {
  double value;
  int digits;
  double want;
};

// Rounding up means away from zero: with 2 digits 12345 becomes 12400, -12345 becomes -12400, and
// 5 still goes up to 100. An exact multiple such as 12300 stays. With 0 digits the value goes to
// the nearest whole number, halves away from zero, and the counts 5 and -1 leave 12345 unchanged.
TEST(Hasuu, AdjustByHasuuRoundsUp) {
  const Case cases[] = {
      {12345, 2, 12400}, {12300, 2, 12300}, {5, 2, 100},     {12345, 0, 12345}, {12345, 5, 12345},
      {0, 3, 0},         {999.5, 1, 1000},  {1234.4, 0, 1234}, {2.5, 0, 3},      {12345, 4, 20000},
      {1, 1, 10},        {-12345, 2, -12400}, {-5, 2, -100},  {-2.5, 0, -3},    {12345, -1, 12345},
      {12345.5, 1, 12350}, {1e16 + 2, 1, 1e16 + 10},
      // The largest values below the text path, and the first on it.
      {999999999999999, 4, 1000000000000000}, {123456789012345, 2, 123456789012400},
      {-999999999999001, 3, -1000000000000000}, {1e15 + 2, 1, 1e15 + 10},
  };
  for (const Case& c : cases) EXPECT_EQ(AdjustByHasuu(c.value, c.digits), c.want) << c.value << " " << c.digits;
}

// Cutting goes toward zero, so -123 with 2 digits gives -100. With 0 digits the fraction is still
// rounded, not cut: 12345.5 gives 12346.
TEST(Hasuu, AdjustByHasuuKirisuteCutsOff) {
  const Case cases[] = {
      {12345, 3, 12000}, {345, 3, 0}, {345, 5, 0}, {345, 0, 345}, {12345.5, 0, 12346},
      {12345, 1, 12340}, {-12345, 3, -12000}, {-123, 2, -100},
      {999999999999999, 4, 999999999990000}, {-123456789012345, 1, -123456789012340},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AdjustByHasuuKirisute(c.value, c.digits), c.want) << c.value << " " << c.digits;
  // A negative amount cut to nothing is -0 (the text "-0"); -0 itself less its last digits
  // (-0) is 0.
  EXPECT_TRUE(std::signbit(AdjustByHasuuKirisute(-45, 2)));
  // EXPECT_EQ treats -0 and 0 as equal, so the sign needs a signbit check of its own.
  EXPECT_TRUE(std::signbit(AdjustByHasuuKirisute(-300, 2)));
  EXPECT_FALSE(std::signbit(AdjustByHasuuKirisute(-0.0, 2)));
  EXPECT_FALSE(std::signbit(AdjustByHasuuKirisute(300, 2)));
}

// Mode 1 rounds halves away from zero (12350 to 12400, 45 to 0), mode 2 rounds up and mode 3 cuts.
// The unknown mode 9 returns the value as it came, and so does a count of 5 digits, even in mode
// 3.
TEST(Hasuu, AdjustByHasuuWithModeByMode) {
  struct M {
    double value;
    int digits, mode;
    double want;
  };
  const M cases[] = {
      {12345, 2, 1, 12300}, {12345, 2, 2, 12400}, {12345, 2, 3, 12300}, {12350, 2, 1, 12400},
      {12345, 2, 9, 12345}, {12300, 2, 2, 12300}, {12345, 0, 2, 12345}, {12345, 5, 3, 12345},
      {-12350, 2, 1, -12400}, {12345.5, 1, 3, 12340}, {45, 2, 1, 0}, {50, 2, 1, 100},
  };
  for (const M& c : cases)
    EXPECT_EQ(AdjustByHasuuWithMode(c.value, c.digits, c.mode), c.want) << c.value << " " << c.mode;
}

// Codes 1 to 4 round up to the next 10000, 1000, 100 or 10, so a higher code means a finer place;
// 0 and 5 leave these whole values alone. The fraction is settled first: 0.4 with code 4 gives 0,
// not 10.
TEST(Hasuu, WhatIsHasuuTakesAPlaceCode) {
  const Case cases[] = {
      {123456, 2, 124000}, {123456, 5, 123456}, {10000, 1, 10000}, {10001, 1, 20000},
      {12345.6, 4, 12350}, {123456, 3, 123500}, {123456, 0, 123456}, {-10001, 1, -20000},
      {0.4, 4, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WhatIsHasuu(c.value, c.digits), c.want) << c.value << " " << c.digits;
}

// A material row whose estimate quantity follows from its take-off quantity.
SheetRow QtyRow(float takeoff, int supplyRate, bool supplyOn) {
  SheetRow r{};
  r.kind = 1;
  r.takeoffQty = takeoff;
  r.supplyRate = (uint8_t)supplyRate;
  if (supplyOn) r.flags |= kRowSupply;
  return r;
}

// Modes 1 to 3 give whole numbers, 4 to 6 one decimal, and mode 0 three. The close pairs pin the
// thresholds: in mode 2, 2.05 stays at 2 but 2.1 gives 3; in mode 3, 2.9 gives 2 but 2.91 gives 3.
TEST(Quantity, ModesRoundTheEstimateQuantity) {
  struct Q {
    float takeoff;
    int mode;
    double want;
  };
  const Q cases[] = {
      {2.5f, 1, 3},      {-2.5f, 1, -3},    {2.05f, 2, 2},     {2.1f, 2, 3},      {2.95f, 3, 3},
      {2.9f, 3, 2},      {1.25f, 4, 1.3},   {1.21f, 5, 1.3},   {1.2f, 5, 1.2},    {1.29f, 6, 1.2},
      {1.2345f, 0, 1.235}, {1.25f, 7, 1.3}, {1.24f, 4, 1.2},   {2.0f, 2, 2},
      {2.91f, 3, 3},     {1.22f, 5, 1.3},   {1.28f, 6, 1.2},   {2.0f, 3, 2},
  };
  for (const Q& c : cases) {
    SheetRow r = QtyRow(c.takeoff, 0, false);
    CalMitumori(&r, c.mode);
    EXPECT_FLOAT_EQ(r.estimateQty, (float)c.want) << c.takeoff << " mode " << c.mode;
  }
}

TEST(Quantity, SupplyRateAndNegatives) {
  SheetRow r = QtyRow(10, 5, true);
  // The rate is a percentage added on top: 10 x 1.05 is 10.5. A second argument of 0 leaves it
  // out.
  EXPECT_DOUBLE_EQ(GetMitumori(&r, 1), 10.5);
  EXPECT_DOUBLE_EQ(GetMitumori(&r, 0), 10);
  CalMitumori(&r, 1);
  EXPECT_EQ(r.estimateQty, 11);
  // With the supply flag a negative quantity becomes 0; without it, it stays.
  r = QtyRow(-3, 5, true);
  CalMitumori(&r, 1);
  EXPECT_EQ(r.estimateQty, 0);
  r = QtyRow(-3, 5, false);
  CalMitumori(&r, 1);
  EXPECT_EQ(r.estimateQty, -3);
}

TEST(Amount, QuantityTimesUnitPriceByMode) {
  struct A {
    float qty;
    double price;
    int mode;
    double want;
  };
  const A cases[] = {
      {1, -1234.5, 1, -1235}, {1, 1234.5, 1, 1235}, {1, 1234.4, 1, 1234}, {1, 1234.1, 2, 1235},
      {1, 1234.6, 3, 1234},   {1, 1234.0, 3, 1234}, {1, 0, 3, 0},         {1, 1234.0, 2, 1234},
      {3, 333.335, 1, 1000},  {1, -1234.1, 2, -1235},
  };
  for (const A& c : cases) {
    SheetRow r{};
    // The amount is calculated only for a row with this flag.
    r.flags = kRowHorizontal;
    r.estimateQty = c.qty;
    r.unitPrice = c.price;
    EXPECT_EQ(CalUrigakuBySuuTanka(&r, c.mode), 1);
    EXPECT_EQ(r.amount, c.want) << c.price << " mode " << c.mode;
  }
  // Without the flag the call returns 0 and the old amount 7 stays, instead of 2 x 100.
  SheetRow r{};
  r.estimateQty = 2;
  r.unitPrice = 100;
  r.amount = 7;
  EXPECT_EQ(CalUrigakuBySuuTanka(&r, 1), 0);
  EXPECT_EQ(r.amount, 7);
}

TEST(Amount, ManHoursHaveThreePlaces) {
  SheetRow r{};
  r.laborRate1 = 0.1234f;
  r.laborRate2 = 0.5f;
  r.estimateQty = 3;
  CalKousuu1(&r);
  CalKousuu2(&r);
  EXPECT_FLOAT_EQ(r.manHours1, 0.37f);
  EXPECT_FLOAT_EQ(r.manHours2, 1.5f);
  // The product is taken in double: 0.003 x 1.5 is 0.0045 there (0.00449999 in float).
  r.laborRate1 = 0.003f;
  r.laborRate2 = 0.003f;
  r.estimateQty = 1.5f;
  // Three places turn 0.0045 into 0.005; a product just below it would end as 0.004.
  CalKousuu1(&r);
  CalKousuu2(&r);
  EXPECT_FLOAT_EQ(r.manHours1, 0.005f);
  EXPECT_FLOAT_EQ(r.manHours2, 0.005f);
}

}  // namespace
