// Discount rows 14, 19 and 54: a rate of the rows back to a break, rounded up at a
// chosen place, or cut so that what remains is rounded up there.
#include <cmath>

#include "calcint.h"
#include "gavrin3/hasuu.h"
#include "kinds.h"
#include "passes.h"
#include "textround.h"

namespace gavrin {
namespace {

// How one discount rule walks up from its row.
struct Walk {
  KindSet stop;
  KindSet skip;
  bool needVertical;  // only rows with the vertical-calculation flag are added
  bool counted;       // at most takeoffQty rows are counted (kind 19)
};

const Walk kBefore14{{14, 15, 18, 19, 23, 29, 30, 49, 52}, {16, 20, 22, 47, 56, 57}, true, false};
const Walk kBefore19{{14, 15, 18, 19, 23, 29, 30, 52}, {16, 20, 22, 47, 49, 56, 57}, true, true};
const Walk kBefore54{{23, 49}, {16, 20, 22, 47, 56, 57}, true, false};
const Walk kAfter14{{14, 15, 18, 19, 23, 29, 30, 52}, {16, 20, 22, 47, 49, 56, 57}, false, false};
const Walk kAfter19{{14, 15, 18, 19, 23}, {16, 20, 22, 29, 30, 47, 49, 56, 57}, false, true};
const Walk kAfter54{{14, 15, 19, 23, 54, 55, 56, 57}, {16, 47, 49}, false, false};

struct Range {
  double amount = 0, cost = 0;
  int stoppedAt = -1;  // kind of the row that ended the walk, -1 when none did
};

// Sums the text values of the rows above row i; the walk never goes above row floor.
// With exact, tells whether every value added lay within 2^44.
Range WalkUp(const SheetBlock* sheet, int i, const Walk& w, int floor, bool* exact = nullptr) {
  Range r;
  bool small = true;
  int limit = w.counted ? TruncInt(sheet->rows[i].takeoffQty) : 0;
  int count = 0;
  for (int j = i - 1; j > floor; --j) {
    const SheetRow& row = sheet->rows[j];
    if (w.stop(row.kind)) {
      r.stoppedAt = row.kind;
      break;
    }
    if (w.skip(row.kind)) continue;
    if (w.counted && count++ >= limit) break;
    if (w.needVertical && !(row.flags & kRowVertical)) continue;
    Pair whole;
    if (WholeOfSmallPair(Pair{row.amount, row.costAmount}, &whole)) {
      // Below 4e12: within 2^44.
      r.amount += whole[0];
      r.cost += whole[1];
      continue;
    }
    const double a = Whole(row.amount), c = Whole(row.costAmount);
    small = small && std::fabs(a) <= 0x1p44 && std::fabs(c) <= 0x1p44;
    r.amount += a;
    r.cost += c;
  }
  if (exact) *exact = small;
  return r;
}

void ApplyDiscount(SheetRow& row, double a, double c) {
  double rate = row.costRate;
  int s = row.roundingDigits;
  int e = s & 15;
  double d = rate * a * 0.01;
  if (s >= 16) {
    // Cut-off discount: smaller, so that the remaining total is rounded up at the place.
    double m = a - Whole(d);
    double f = WhatIsHasuu(m, e) - a;
    if (f < 0) {
      row.amount = f;
      row.costAmount = 0;
      return;
    }
    e = 0;
  } else if (WhatIsHasuu(d, e) - a >= 0) {
    e = 0;  // rounded up, the discount would take the whole base
  }
  row.amount = -WhatIsHasuu(d, e);
  row.costAmount = -WhatIsHasuu(rate * c * 0.01, e);
}

}  // namespace

void CalcDiscountBefore(SheetBlock* sheet, int i) {
  SheetRow& row = sheet->rows[i];
  const Walk* w = row.kind == 14 ? &kBefore14 : row.kind == 19 ? &kBefore19 : row.kind == 54 ? &kBefore54 : nullptr;
  if (!w) return;
  Range r = WalkUp(sheet, i, *w, -1);
  ApplyDiscount(row, r.amount, r.cost);
}

// Rows 14 and 19 stop at the nearest subtotal or discount, so their walks are short; a
// row 54 adds to the sum of the previous one where it can (see DiscountsBeforePass).
void DiscountsBeforePass::Price54(int i) {
  constexpr double kExactYen = 0x1p44;  // 300 of them stay below 2^53
  SheetRow& row = sheet_->rows[i];
  Range r;
  if (last54_ >= 0 && exact54_) {
    r.amount = amount54_;
    r.cost = cost54_;
    for (int j = last54_; j < i && exact54_; ++j) {
      const SheetRow& above = sheet_->rows[j];
      if (kBefore54.skip(above.kind) || !(above.flags & kRowVertical)) continue;
      Pair whole;
      if (WholeOfSmallPair(Pair{above.amount, above.costAmount}, &whole)) {
        r.amount += whole[0];  // below 4e12: within 2^44
        r.cost += whole[1];
        continue;
      }
      const double a = Whole(above.amount), c = Whole(above.costAmount);
      exact54_ = std::fabs(a) <= kExactYen && std::fabs(c) <= kExactYen;
      r.amount += a;
      r.cost += c;
    }
  }
  if (last54_ < 0 || !exact54_) r = WalkUp(sheet_, i, kBefore54, -1, &exact54_);
  ApplyDiscount(row, r.amount, r.cost);
  last54_ = i;
  amount54_ = r.amount;
  cost54_ = r.cost;
}

void CalcDiscountsBefore(SheetBlock* sheet, int end) {
  DiscountsBeforePass discounts(sheet);
  for (int i = 0; i < end && i < kSheetRows; ++i) discounts.Row(i, sheet->rows[i].kind);
}

void CalcDiscountAfter(SheetBlock* sheet, int i, int unitRow) {
  SheetRow& row = sheet->rows[i];
  const Walk* w = row.kind == 14 ? &kAfter14 : row.kind == 19 ? &kAfter19 : row.kind == 54 ? &kAfter54 : nullptr;
  if (!w) return;
  const SheetRow& units = sheet->rows[unitRow];
  double a23 = Whole(units.amount), c23 = Whole(units.costAmount);
  Range r = WalkUp(sheet, i, *w, unitRow);
  double a = a23 + r.amount, c = c23 + r.cost;
  // Kind 14 hands the dwelling units back when it stopped at a totals row.
  if (row.kind == 14 && (r.stoppedAt == 18 || r.stoppedAt == 29 || r.stoppedAt == 30 || r.stoppedAt == 52)) {
    a -= a23;
    c -= c23;
  }
  ApplyDiscount(row, a, c);
}

}  // namespace gavrin
