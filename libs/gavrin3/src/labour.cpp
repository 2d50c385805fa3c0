// Labour rows 17 and 33: the running man-hours of the material and comment rows above
// them times the labour unit price.
#include "calcint.h"
#include "gavrin3/hasuu.h"
#include "gavrin3/zairow.h"
#include "kinds.h"
#include "textround.h"

namespace gavrin {

void CalcLabourRows(SheetBlock* sheet, const SheetAtr* atr, int rieki) {
  int round1 = atr ? atr->labour1Rounding : 0;
  int round2 = atr ? atr->labour2Rounding : 0;
  float m1 = 0, m2 = 0;
  bool seen17 = false, seen33 = false;
  // A labour row takes the running man-hours times its prices; the caller stores the
  // hours in the row's own field (a packed record: no reference into it).
  auto price = [rieki](SheetRow& row, float m, int rounding) {
    row.amount = AdjustByHasuu(Whole(m * row.unitPrice), rounding);
    row.costAmount = Whole(m * row.costUnitPrice);
    CalRiekiGaku(&row);
    Calwarikake(&row, rieki);
  };
  for (SheetRow& row : sheet->rows) {
    if (row.kind == 17) {
      row.manHours1 = m1;
      price(row, m1, round1);
      seen17 = true;
    } else if (row.kind == 33) {
      row.manHours2 = m2;
      price(row, m2, round2);
      seen33 = true;
    }
    if (seen17 && seen33) return;
    if (KindIs(row.kind, kMaterial) || row.kind == 47) {
      m1 += row.manHours1;
      m2 += row.manHours2;
    }
  }
}

}  // namespace gavrin
