// The dwelling-unit row (戸数): the sheet above it, rounded, times a number of units.
#include "calcint.h"
#include "gavrin3/calk.h"
#include "gavrin3/hasuu.h"
#include "gavrin3/zairow.h"
#include "kinds.h"
#include "passes.h"

namespace gavrin {

void PriceUnitRow(SheetBlock* sheet, int index, int rieki, const UnitSums& above) {
  SheetRow& row = sheet->rows[index];
  double p = AdjustByHasuu(WhatIsHasuu(above.amount, 5), row.roundingDigits);
  double n = row.estimateQty;
  row.unitPrice = p;
  row.amount = n * p;
  row.costUnitPrice = above.cost;
  row.costAmount = n * above.cost;
  row.manHours1 = (float)(n * above.h1);
  row.manHours2 = (float)(n * above.h2);
  row.kind = 23;
  CalRiekiGaku(&row);
  Calwarikake(&row, rieki);
}

void CalTousuu(SheetBlock* sheet, int index, int rieki) {
  if (!sheet || index < 0 || index >= kSheetRows) return;
  UnitSums above;
  for (int j = 0; j < index; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (r.kind == 23) {
      // An earlier dwelling-unit row already holds everything above it.
      above.amount = r.amount;
      above.cost = r.costAmount;
      above.h1 = r.manHours1;
      above.h2 = r.manHours2;
      break;
    }
    above.Add(r);
  }
  PriceUnitRow(sheet, index, rieki, above);
}

}  // namespace gavrin

void CalTousuu(SheetBlock* sheet, int index) { gavrin::CalTousuu(sheet, index, gavrin::ProfitSetting()); }
