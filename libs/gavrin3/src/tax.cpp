// The consumption-tax row: the rate of the taxable rows above it.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calcint.h"
#include "gavrin3/hasuu.h"
#include "kinds.h"
#include "textround.h"

namespace gavrin {
namespace {

// The offset is in bytes and need not be a multiple of 4 (46, 50 and 54 are not), hence the
// memcpy. Without settings each value reads as 0.
int TaxSetting(const void* tax, int offset) {
  if (!tax) return 0;
  int32_t v;
  std::memcpy(&v, static_cast<const unsigned char*>(tax) + offset, sizeof v);
  return v;
}

double RoundTax(double t, int mode) {
  t = WithoutYenNoise(t);
  // Whole values leave here in every mode; otherwise mode 1 would turn 10 into 10.5 and then 11.
  if (t == std::trunc(t)) return Whole(t);
  // Whole rounds halves away from zero, so the shift by 0.5 makes mode 0 round down and mode 1
  // round up: 10.3 gives 10 and 11, -10.3 gives -11 and -10. Mode 2 rounds to the nearest.
  switch (mode) {
    case 0: return Whole(t - 0.5);
    case 1: return Whole(t + 0.5);
    case 2: return Whole(t);
    default: return 0;
  }
}

struct TaxBases {
  double amount = 0, cost = 0;
};

// The tax bases of rows 0 to end - 1, amount and cost side by side, when no dwelling-unit
// row lies among them.
TaxBases TaxBase(const SheetBlock* sheet, int end, bool itemsAllowed) {
  TaxBases base;
  for (int j = 0; j < end; ++j) {
    const SheetRow& r = sheet->rows[j];
    // A taxable row of this kind lowers the bases by its size whatever its sign: 500 and -500 both
    // take off 500.
    if (r.kind == 46) {
      if (r.flags & kRowTax) {
        base.amount -= std::fabs(Whole(r.amount));
        base.cost -= std::fabs(Whole(r.costAmount));
      }
      continue;
    }
    bool item = KindIs(r.kind, kItem);
    if (item && !itemsAllowed) continue;
    // Items count without the tax flag, other data rows need it, and kind 25 stays out so that tax
    // is not taxed again.
    if (((r.flags & kRowTax) || item) && KindIs(r.kind, kData) && r.kind != 25) {
      base.amount += r.amount;
      base.cost += r.costAmount;
    }
  }
  return base;
}

}  // namespace

// A unitRow above t supplies both bases by itself; -1 means there is none.
void CalcTaxRowAt(SheetBlock* sheet, const void* tax, int level, int t, int unitRow) {
  if (t < 0) return;
  bool itemsAllowed = level == 1 ? TaxSetting(tax, 46) != 1 : level == 2 ? TaxSetting(tax, 50) != 1 : true;
  int mode = TaxSetting(tax, 54);
  SheetRow& row = sheet->rows[t];
  // The dwelling units already hold everything above them.
  const TaxBases base = unitRow >= 0 && unitRow < t ? TaxBases{sheet->rows[unitRow].amount, sheet->rows[unitRow].costAmount}
                                                    : TaxBase(sheet, t, itemsAllowed);
  const double amountBase = base.amount, costBase = base.cost;
  // The rate is a percentage: a base of 12345 at 8 gives 987.6, stored as 987 in mode 0 and 988 in
  // mode 1.
  row.amount = amountBase == 0 ? 0 : RoundTax(amountBase * row.taxRate * 0.01, mode);
  row.costAmount = costBase == 0 ? 0 : RoundTax(costBase * row.taxRate * 0.01, mode);
  row.profit = 0;
}

// Only the first row of kind 25 or 96 is priced; without one the sheet stays unchanged.
void CalcTaxRow(SheetBlock* sheet, const void* tax, int level) {
  int t = 0;
  while (t < kSheetRows && sheet->rows[t].kind != 25 && sheet->rows[t].kind != 96) ++t;
  if (t >= kSheetRows) return;
  int unitRow = 0;
  while (unitRow < t && sheet->rows[unitRow].kind != 23) ++unitRow;
  CalcTaxRowAt(sheet, tax, level, t, unitRow < t ? unitRow : -1);
}

}  // namespace gavrin
