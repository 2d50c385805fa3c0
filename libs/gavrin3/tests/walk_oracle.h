// The totals rows as they were first written: every totals row walks up the rows above
// it and rounds each value again through the text rounding. Slow, plain and kept as the
// reference the one-pass totals are checked against.
#pragma once
#include <cfloat>
#include <cmath>

#include "../src/kinds.h"
#include "gavrin3/gavrin3.h"
#include "plat/crt.h"

namespace oracle {

// Computes the total rows of a sheet the slow way. CalShoukei goes down the sheet once and, for
// each total row, either walks upward through WalkTotals or sums a counted range through
// RangeTotals, then writes the sums back and lets Markup derive the percentage. Later rows read
// those stored results, so the top-down order matters. Rounding is half away from zero in long
// double for up to three decimals below 4e12, and otherwise goes through printed text. Whole
// numbers return unchanged on the fast path.
inline double TextRound(double v, int decimals) {
#if LDBL_MANT_DIG >= 64
  static const double kScale[] = {1, 10, 100, 1000};
  if (decimals >= 0 && decimals <= 3 && std::fabs(v) < 4e12) {
    if (v == (double)(long long)v) return v;
    long double r = roundl((long double)v * kScale[decimals]);
    return (double)r / kScale[decimals];
  }
#endif
  char buf[512];
  crt_snprintf(buf, sizeof buf, "%.*lf", decimals, v);
  return crt_atof(buf);
}
inline double Whole(double v) { return TextRound(v, 0); }
inline double Places3(double v) { return TextRound(v, 3); }

// NaN gives 0 and values beyond the int range are clamped first, because casting them directly
// would be undefined behaviour.
inline int TruncInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return (int)v;
}

using gavrin::KindIs;
using gavrin::KindSet;

// A kind in stop ends the walk and one in skip is passed over; stop is tested first. With
// discountCost false, a discount row still adds its amount but not its cost or profit.
struct Rule {
  KindSet stop;
  KindSet skip;
  bool discountCost;
};

struct Sums {
  double amount = 0, cost = 0, profit = 0, h1 = 0, h2 = 0;
};

inline Sums WalkTotals(const SheetBlock* sheet, int start, const Rule& rule) {
  Sums s;
  for (int j = start; j >= 0; --j) {
    const SheetRow& r = sheet->rows[j];
    // This test comes before the sets and the flag, so a row of kind 23 counts in full, hours
    // included, and nothing above it is read.
    if (r.kind == 23) {
      s.amount += Whole(r.amount);
      s.cost += Whole(r.costAmount);
      s.profit += Whole(r.profit);
      s.h1 += Places3(r.manHours1);
      s.h2 += Places3(r.manHours2);
      break;
    }
    if (rule.stop(r.kind)) break;
    if (rule.skip(r.kind)) continue;
    if (!(r.flags & kRowVertical)) continue;
    if (r.kind != 47) {
      s.amount += Whole(r.amount);
      if (rule.discountCost || !KindIs(r.kind, gavrin::kDiscount)) {
        s.cost += Whole(r.costAmount);
        s.profit += Whole(r.profit);
      }
    }
    if (!KindIs(r.kind, gavrin::kLabourKind)) {
      s.h1 += Places3(r.manHours1);
      s.h2 += Places3(r.manHours2);
    }
  }
  return s;
}

// Unlike the upward walk, a row of kind 23 replaces the sums so far instead of ending the loop,
// and money is added unrounded.
inline void RangeTotals(const SheetBlock* sheet, int first, int end, Sums* s) {
  double a = 0, c = 0, p = 0, h1 = 0, h2 = 0;
  for (int j = first; j < end; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (r.kind == 23) {
      a = r.amount;
      c = r.costAmount;
      p = r.profit;
      h1 = Places3(r.manHours1);
      h2 = Places3(r.manHours2);
    } else if (KindIs(r.kind, gavrin::kExpenseBase) && (r.flags & kRowVertical)) {
      a += r.amount;
      if (!KindIs(r.kind, gavrin::kLabourKind)) {
        h1 += Places3(r.manHours1);
        h2 += Places3(r.manHours2);
      }
      if (!KindIs(r.kind, gavrin::kDiscount) && r.kind != 46) {
        c += r.costAmount;
        p += r.profit;
      }
    } else if (KindIs(r.kind, gavrin::kTaxKind)) {
      a += r.amount;
    }
  }
  *s = Sums{a, c, p, h1, h2};
}

// With amount 1250 and cost 1000, rieki 0 gives 250 / 1000 = 25, any other value 250 / 1250 = 20.
// A zero divisor, NaN or a result outside ±10000 stores -1.
inline void Markup(SheetRow* row, int rieki) {
  if (!(row->flags & (kRowHorizontal | kRowVertical))) return;
  double amount = row->amount, cost = row->costAmount;
  if (cost == 0) {
    row->markupPercent = -1;
    return;
  }
  double x;
  if (rieki == 0) {
    x = (amount - cost) / cost * 100;
  } else {
    if (amount == 0) {
      row->markupPercent = -1;
      return;
    }
    x = (amount - cost) * 100 / amount;
  }
  x = Whole(x);
  row->markupPercent = (x >= -10000 && x <= 10000) ? (float)x : -1.0f;
}

inline void CalShoukei(SheetBlock* sheet, int rieki) {
  static const Rule kSubtotal{{14, 15, 18, 19, 30, 52}, {16, 20, 22, 29, 49, 56, 57}, true};
  static const Rule kBeforeDiscount{{14, 15, 18, 19, 29, 30, 49, 52, 56, 57}, {16, 20, 22}, true};
  static const Rule kRunning{{}, {16, 18, 20, 22, 29, 30, 49, 52, 56, 57}, false};
  static const Rule kIntermediate{{30, 52}, {16, 18, 20, 22, 29, 49, 56, 57}, false};
  static const Rule kGrand{{52}, {16, 18, 20, 22, 29, 30, 49, 56, 57}, false};
  for (int i = 0; i < kSheetRows; ++i) {
    SheetRow& row = sheet->rows[i];
    Sums s;
    switch (row.kind) {
      case 18:
      case 20:
        s = WalkTotals(sheet, i - 1, row.kind == 18 ? kSubtotal : kBeforeDiscount);
        break;
      case 22:
        s = WalkTotals(sheet, i - 2, kBeforeDiscount);
        // The walk began two rows up, so the row directly above adds its amount here whatever its
        // kind or flags, and profit must be worked out again.
        if (i >= 1) s.amount += Whole(sheet->rows[i - 1].amount);
        s.profit = s.amount - s.cost;
        break;
      case 29:
      case 56:
      case 57:
      case 30:
      case 52:
        s = WalkTotals(sheet, i - 1, row.kind == 30 ? kIntermediate : row.kind == 52 ? kGrand : kRunning);
        s.profit = s.amount - s.cost;
        break;
      case 49: {
        // Row 10 with a quantity of 3 sums rows 7 to 9; a larger quantity than rows above starts
        // at row 0.
        int first = TruncInt(i - row.takeoffQty);
        if (first < 0) first = 0;
        RangeTotals(sheet, first, i, &s);
        break;
      }
      default:
        continue;
    }
    row.amount = s.amount;
    row.costAmount = s.cost;
    row.profit = s.profit;
    row.manHours1 = (float)s.h1;
    row.manHours2 = (float)s.h2;
    Markup(&row, rieki);
  }
}

}  // namespace oracle
