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
  for (SheetRow& row : sheet->rows) {
    if (row.kind == 17) {
      row.manHours1 = m1;
      row.amount = AdjustByHasuu(Whole(m1 * row.unitPrice), round1);
      row.costAmount = Whole(m1 * row.costUnitPrice);
      CalRiekiGaku(&row);
      Calwarikake(&row, rieki);
      seen17 = true;
    } else if (row.kind == 33) {
      row.manHours2 = m2;
      row.amount = AdjustByHasuu(Whole(m2 * row.unitPrice), round2);
      row.costAmount = Whole(m2 * row.costUnitPrice);
      CalRiekiGaku(&row);
      Calwarikake(&row, rieki);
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
