// Totals rows: subtotals (小計), the rows around a discount, running (累計), intermediate
// (中計) and grand (合計) totals and range subtotals (範囲小計).
#include "calcint.h"
#include "gavrin3/calk.h"
#include "gavrin3/zairow.h"
#include "kinds.h"
#include "textround.h"
#include "tirnel3/settings_calc.h"

namespace gavrin {
namespace {

struct Rule {
  KindSet stop;
  KindSet skip;
  bool discountCost;  // discounts add their cost and profit too (kinds 18, 20, 22)
};

const Rule kSubtotal{{14, 15, 18, 19, 30, 52}, {16, 20, 22, 29, 49, 56, 57}, true};
const Rule kBeforeDiscount{{14, 15, 18, 19, 29, 30, 49, 52, 56, 57}, {16, 20, 22}, true};
const Rule kRunning{{}, {16, 18, 20, 22, 29, 30, 49, 52, 56, 57}, false};
const Rule kIntermediate{{30, 52}, {16, 18, 20, 22, 29, 49, 56, 57}, false};
const Rule kGrand{{52}, {16, 18, 20, 22, 29, 30, 49, 56, 57}, false};

struct Sums {
  double amount = 0, cost = 0, profit = 0, h1 = 0, h2 = 0;
};

// Walks up from row start; every summand is a text value.
Sums WalkTotals(const SheetBlock* sheet, int start, const Rule& rule) {
  Sums s;
  for (int j = start; j >= 0; --j) {
    const SheetRow& r = sheet->rows[j];
    if (r.kind == 23) {
      // The dwelling units already contain everything above them.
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
    // A comment row carries man-hours (the labour rows count them too) but no money.
    if (r.kind != 47) {
      s.amount += Whole(r.amount);
      if (rule.discountCost || !KindIs(r.kind, kDiscount)) {
        s.cost += Whole(r.costAmount);
        s.profit += Whole(r.profit);
      }
    }
    if (!KindIs(r.kind, kLabourKind)) {
      s.h1 += Places3(r.manHours1);
      s.h2 += Places3(r.manHours2);
    }
  }
  return s;
}

void Store(SheetRow& row, const Sums& s, int rieki) {
  row.amount = s.amount;
  row.costAmount = s.cost;
  row.profit = s.profit;
  row.manHours1 = (float)s.h1;
  row.manHours2 = (float)s.h2;
  Calwarikake(&row, rieki);
}

}  // namespace

void CalShoukei(SheetBlock* sheet, int rieki) {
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
        int first = TruncInt(i - row.takeoffQty);
        if (first < 0) first = 0;
        GetGoukei(sheet, first, i, &s.amount, nullptr, &s.cost, &s.profit, &s.h1, &s.h2, 1);
        break;
      }
      default:
        continue;
    }
    Store(row, s, rieki);
  }
}

}  // namespace gavrin

void CalShoukei(SheetBlock* sheet) {
  if (sheet) gavrin::CalShoukei(sheet, GetRiekiIni());
}
