// Labour rows 17 and 33: the running man-hours of the material and comment rows above
// them times the labour unit price.
#include "calcint.h"
#include "passes.h"
#include "gavrin3/hasuu.h"
#include "gavrin3/zairow.h"
#include "kinds.h"
#include "textround.h"

namespace gavrin {

LabourPass::LabourPass(const SheetAtr* atr, int rieki)
    : round1_(atr ? atr->labour1Rounding : 0), round2_(atr ? atr->labour2Rounding : 0), rieki_(rieki) {}

// A labour row takes the running man-hours times its prices; the caller stores the hours in
// the row's own field (a packed record: no reference into it).
void LabourPass::Price(SheetRow& row, float m, int rounding) const {
  row.amount = AdjustByHasuu(Whole(m * row.unitPrice), rounding);
  row.costAmount = Whole(m * row.costUnitPrice);
  CalRiekiGaku(&row);
  Calwarikake(&row, rieki_);
}

void CalcLabourRows(SheetBlock* sheet, const SheetAtr* atr, int rieki) {
  LabourPass labour(atr, rieki);
  for (SheetRow& row : sheet->rows) {
    labour.Row(row);
    if (labour.Done()) return;
  }
}

}  // namespace gavrin
