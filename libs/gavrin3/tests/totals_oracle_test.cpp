// The totals rows of a full calculation against the walks they replace: random sheets of
// every row kind, flag, rounding, tax and expense setting give the same rows to the bit.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <random>

#include "gavrin_fixture.h"
#include "calk_oracle.h"
#include "walk_oracle.h"

namespace {

bool IsTotalsKind(int k) {
  switch (k) {
    case 18: case 20: case 22: case 29: case 30: case 49: case 52: case 56: case 57: return true;
    default: return false;
  }
}

// The settings a calculation is given besides the sheet.
struct Settings {
  unsigned char tax[66] = {};
  int expense[4] = {};
  SheetAtr atr{};
  int level = 1;
};

class SheetMaker {
 public:
  // With calcRows, expense, discount, tax, dwelling-unit, item and labour rows come as
  // often as the totals rows.
  explicit SheetMaker(uint64_t seed, bool calcRows = false) : g_(seed), calcRows_(calcRows) {}

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g_); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }

  int Kind() {
    static const int kKinds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 31, 32, 33, 34, 37, 40, 45, 46,
                                 47, 48, 49, 52, 54, 55, 56, 57, 96, 97, 130};
    // Materials and the totals rows most often, everything else now and then.
    if (Chance(35)) return Int(0, 2) == 0 ? 1 : Int(34, 45);
    if (calcRows_ && Chance(40)) {
      static const int kCalc[] = {4, 5, 6, 7, 14, 14, 19, 54, 54, 23, 25, 96, 46, 21, 31, 32, 17, 33, 15, 55};
      return kCalc[Int(0, (int)(sizeof kCalc / sizeof *kCalc) - 1)];
    }
    if (Chance(25)) {
      static const int kTotals[] = {18, 20, 22, 29, 30, 49, 52, 56, 57};
      return kTotals[Int(0, 8)];
    }
    return kKinds[Int(0, (int)(sizeof kKinds / sizeof *kKinds) - 1)];
  }

  // Yen: mostly whole, also fractions, exact halves, negative, huge and not numbers.
  double Yen() {
    switch (Int(0, 19)) {
      case 0: return 0;
      case 1: return -0.0;
      case 2: return Int(-100000, 100000) + 0.5;
      case 3: return Int(-1000000, 1000000) / 100.0;
      case 4: return std::ldexp((double)Int(1, 1 << 20), Int(30, 60));  // beyond the exact sums
      case 5:
        if (Chance(10)) return Chance(50) ? std::numeric_limits<double>::infinity() : std::nan("");
        return -Int(1, 50000);
      default: return Int(0, 3000000);
    }
  }

  // Man-hours as the float fields hold them: three places, halves of the third, other
  // fractions, negatives now and then, large ones that cancel, rarely huge.
  float Hours() {
    switch (Int(0, 9)) {
      case 0: return 0;
      case 1: return (float)((Int(0, 200000) + 0.5) / 1000.0);
      case 2: return (float)(Int(0, 100000) / 7.0);
      case 3: return -(float)(Int(0, 50000) / 1000.0);
      case 4: return Chance(5) ? 3e13f : (float)(Int(0, 1000) * 0.125);
      case 5:  // large enough that adding in another order moves the sum
        return (Chance(50) ? 1.0f : -1.0f) * (float)std::ldexp((double)Int(1, 1000), Int(20, 31));
      default: return (float)(Int(0, 100000) / 1000.0);
    }
  }

  Settings Settle() {
    Settings set;
    for (int off : {46, 50, 54}) {
      int32_t v = Int(0, 3);
      std::memcpy(set.tax + off, &v, 4);
    }
    for (int& e : set.expense) e = Int(0, 5);
    set.atr.labour1Rounding = (uint8_t)Int(0, 5);
    set.atr.labour2Rounding = (uint8_t)Int(0, 5);
    set.level = Int(1, 3);
    return set;
  }

  void Fill(SheetBlock& s) {
    std::memset(&s, 0, sizeof s);
    s.header.totalRounding = (uint8_t)Int(0, 31);
    int used = Int(1, kSheetRows);
    for (int i = 0; i < used; ++i) {
      SheetRow& r = s.rows[i];
      r.kind = (uint16_t)Kind();
      r.flags = (uint16_t)(Int(0, 511) | (Chance(80) ? kRowVertical : 0));
      r.option = (uint8_t)Int(0, 9);
      r.takeoffQty = (float)(Chance(80) ? Int(0, 20) : Int(-5, 400) / 3.0);
      r.estimateQty = (float)(Chance(80) ? Int(0, 12) : Int(0, 1000) / 8.0);
      r.unitPrice = Chance(70) ? Int(0, 50000) : Yen();
      r.amount = Yen();
      r.costUnitPrice = Int(0, 40000);
      r.costAmount = Yen();
      r.profit = Yen();
      r.laborRate1 = Hours();
      r.laborRate2 = Hours();
      r.manHours1 = Hours();
      r.manHours2 = Hours();
      r.markupPercent = (float)Int(-1, 100);
      r.childSlot = (uint8_t)Int(0, 120);
      r.supplyRate = (uint8_t)Int(0, 30);
      r.qtyRounding = (uint8_t)Int(0, 6);
      r.roundingDigits = (uint8_t)(Chance(20) ? Int(16, 20) : Int(0, 6));
      r.costRate = (uint8_t)Int(0, 110);
      r.taxRate = (uint8_t)Int(0, 10);
      r.group.groupCode = (uint8_t)Int(0, 3);
      r.workKind.kindCode = (uint8_t)Int(0, 2);
      for (auto& rate : r.workKind.supportRates) rate = (uint8_t)(Chance(40) ? Int(1, 10) : 0);
      r.item.classLetter = (char)Int(64, 70);
      // The choices of expense rows 5 (mode 8: child slots) and 6 (class letters) lie in
      // the bytes of the material-record area.
      if ((r.kind == 5 || r.kind == 6) && Chance(50)) {
        auto* bytes = reinterpret_cast<uint8_t*>(&r) + offsetof(SheetRow, group);
        for (int e = 0; e < 100; ++e) bytes[e] = (uint8_t)(Chance(50) ? 255 : Int(0, 8));
      }
    }
  }

 private:
  std::mt19937_64 g_;
  bool calcRows_;
};

// Whether a calculated row is the walked one to the bit; a failure names where and how.
bool SameRow(int sheet, int i, const SheetRow& a, const SheetRow& b) {
  if (std::memcmp(&a, &b, sizeof a) == 0) return true;
  ADD_FAILURE() << "sheet " << sheet << " row " << i << " kind " << a.kind << ": amount " << a.amount << " / "
                << b.amount << ", cost " << a.costAmount << " / " << b.costAmount << ", profit " << a.profit << " / "
                << b.profit << ", hours " << a.manHours1 << " / " << b.manHours1 << ", " << a.manHours2 << " / "
                << b.manHours2 << ", markup " << a.markupPercent << " / " << b.markupPercent;
  return false;
}

class TotalsOracle : public GavrinTest {};

TEST_F(TotalsOracle, RandomSheetsGiveTheWalksRowsToTheBit) {
  SheetMaker make(20261213);
  auto input = NewSheet(), fast = NewSheet(), walked = NewSheet();
  int rowsChecked = 0;
  for (int n = 0; n < 10000; ++n) {
    // Both profit settings: the mark-up of the totals rows follows it.
    const int rieki = n < 5000 ? 0 : 1;
    if (n == 0 || n == 5000) Setting("利益計算", "default", rieki ? "1" : "0");
    make.Fill(*input);
    const Settings set = make.Settle();
    const unsigned char* tax = set.tax;
    const int* expense = set.expense;
    const SheetAtr& atr = set.atr;
    const int level = set.level;

    std::memcpy(fast.get(), input.get(), sizeof *input);
    CalkAll(fast.get(), &atr, tax, expense, level);

    // The steps before the totals never touch a totals row: the calculated sheet with the
    // totals rows as they came in is what the totals step started from.
    std::memcpy(walked.get(), fast.get(), sizeof *fast);
    for (int i = 0; i < kSheetRows; ++i)
      if (IsTotalsKind(input->rows[i].kind)) walked->rows[i] = input->rows[i];
    oracle::CalShoukei(walked.get(), rieki);

    for (int i = 0; i < kSheetRows; ++i) {
      const SheetRow& a = fast->rows[i];
      const SheetRow& b = walked->rows[i];
      if (!SameRow(n, i, a, b)) return;
      rowsChecked += IsTotalsKind(a.kind);
    }
  }
  EXPECT_GT(rowsChecked, 100000);
}

// The whole calculation against the walks of every step: expense bases, discounts, the
// tax base and the totals rows, on sheets rich in those rows.
TEST_F(TotalsOracle, RandomSheetsGiveTheWalkedSheetToTheBit) {
  SheetMaker make(20261214, true);
  auto input = NewSheet(), fast = NewSheet(), walked = NewSheet();
  int discounts = 0, expenses = 0, taxed = 0;
  for (int n = 0; n < 10000; ++n) {
    const int rieki = n < 5000 ? 0 : 1;
    if (n == 0 || n == 5000) Setting("利益計算", "default", rieki ? "1" : "0");
    make.Fill(*input);
    const Settings set = make.Settle();
    const unsigned char* tax = set.tax;
    const int* expense = set.expense;
    const SheetAtr& atr = set.atr;
    const int level = set.level;
    const bool noTax = make.Chance(5), noExpense = make.Chance(5);

    std::memcpy(fast.get(), input.get(), sizeof *input);
    std::memcpy(walked.get(), input.get(), sizeof *input);
    CalkAll(fast.get(), &atr, noTax ? nullptr : tax, noExpense ? nullptr : expense, level);
    oracle::CalkAll(walked.get(), &atr, noTax ? nullptr : tax, noExpense ? nullptr : expense, level, rieki);

    for (int i = 0; i < kSheetRows; ++i) {
      const SheetRow& a = fast->rows[i];
      const SheetRow& b = walked->rows[i];
      if (!SameRow(n, i, a, b)) return;
      const int k = input->rows[i].kind;
      discounts += k == 14 || k == 19 || k == 54;
      expenses += k >= 4 && k <= 7;
      taxed += k == 25 || k == 96;
    }
    ASSERT_EQ(std::memcmp(fast.get(), walked.get(), sizeof *fast), 0) << "sheet " << n;
  }
  EXPECT_GT(discounts, 50000);
  EXPECT_GT(expenses, 50000);
  EXPECT_GT(taxed, 10000);
}

// Man-hours that cancel: the walk adds 0.1 to a large value before the large value goes
// again, and keeps what the double sum lost on the way.
TEST_F(TotalsOracle, CancellingManHoursKeepTheWalksRounding) {
  auto s = NewSheet(), walked = NewSheet();
  const float big = 999999995904.0f;  // 1e12 as a float holds it
  Material(*s, 0, 100).manHours1 = big;
  Material(*s, 1, 200).manHours1 = 0.1f;
  Material(*s, 2, 300).manHours1 = -big;
  for (int i = 3; i < 8; ++i) Put(*s, i, i == 3 ? 18 : i == 4 ? 29 : i == 5 ? 30 : i == 6 ? 52 : 20, kRowVertical);
  std::memcpy(walked.get(), s.get(), sizeof *s);
  SheetAtr atr{};
  CalkAll(s.get(), &atr, nullptr, nullptr, 1);
  oracle::CalShoukei(walked.get(), 0);
  EXPECT_EQ(s->rows[3].amount, 600);
  EXPECT_EQ(s->rows[3].manHours1, 0.0999755859375f) << "-1e12 + 0.1 keeps 0.0999755859375 of the 0.1";
  for (int i = 3; i < 8; ++i) EXPECT_EQ(std::memcmp(&s->rows[i], &walked->rows[i], sizeof(SheetRow)), 0) << i;
}

}  // namespace
