// Discount rows 14, 19 and 54: a rate of the rows back to a break, rounded up at a
// chosen place, or cut so that what remains is rounded up there.
#include <cmath>

#include "calcint.h"
#include "gavrin3/hasuu.h"
#include "kinds.h"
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

// Rows 14 and 19 stop at the nearest subtotal or discount, so their walks are short;
// rows 54 walk back to the dwelling units or the last range subtotal, past one another.
// A row 54 takes the sum of the previous one and adds the rows between (that row with its
// discount included) when that is the walk's sum digit for digit: sums of whole numbers
// below 2^53 are exact in any order. Otherwise it walks.
void CalcDiscountsBefore(SheetBlock* sheet, int end) {
  constexpr double kExactYen = 0x1p44;  // 300 of them stay below 2^53
  int last54 = -1;                      // the previous row 54 no stop lies behind, or -1
  Range at54;                           // its sum
  bool exact54 = false;                 // that sum and every value since fit the exact path
  for (int i = 0; i < end && i < kSheetRows; ++i) {
    SheetRow& row = sheet->rows[i];
    const int kind = row.kind;
    if (kind == 14 || kind == 19) {
      CalcDiscountBefore(sheet, i);
    } else if (kind == 54) {
      Range r;
      if (last54 >= 0 && exact54) {
        r = at54;
        for (int j = last54; j < i && exact54; ++j) {
          const SheetRow& above = sheet->rows[j];
          if (kBefore54.skip(above.kind) || !(above.flags & kRowVertical)) continue;
          const double a = Whole(above.amount), c = Whole(above.costAmount);
          exact54 = std::fabs(a) <= kExactYen && std::fabs(c) <= kExactYen;
          r.amount += a;
          r.cost += c;
        }
      }
      if (last54 < 0 || !exact54) r = WalkUp(sheet, i, kBefore54, -1, &exact54);
      ApplyDiscount(row, r.amount, r.cost);
      last54 = i;
      at54 = r;
    } else if (kBefore54.stop(kind)) {
      last54 = -1;
    }
  }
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
