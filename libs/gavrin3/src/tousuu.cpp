// The dwelling-unit row (戸数): the sheet above it, rounded, times a number of units.
#include "calcint.h"
#include "gavrin3/calk.h"
#include "gavrin3/hasuu.h"
#include "gavrin3/zairow.h"
#include "kinds.h"

namespace gavrin {

void CalTousuu(SheetBlock* sheet, int index, int rieki) {
  if (!sheet || index < 0 || index >= kSheetRows) return;
  double s = 0, k = 0, h1 = 0, h2 = 0;
  for (int j = 0; j < index; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (r.kind == 23) {
      // An earlier dwelling-unit row already holds everything above it.
      s = r.amount;
      k = r.costAmount;
      h1 = r.manHours1;
      h2 = r.manHours2;
      break;
    }
    if (!KindIs(r.kind, kData) || r.kind == 25) continue;
    s += r.amount;
    if (!KindIs(r.kind, kDiscount)) k += r.costAmount;
    if (KindIs(r.kind, kMaterial)) {
      h1 += r.manHours1;
      h2 += r.manHours2;
    }
  }
  SheetRow& row = sheet->rows[index];
  double p = AdjustByHasuu(WhatIsHasuu(s, 5), row.roundingDigits);
  double n = row.estimateQty;
  row.unitPrice = p;
  row.amount = n * p;
  row.costUnitPrice = k;
  row.costAmount = n * k;
  row.manHours1 = (float)(n * h1);
  row.manHours2 = (float)(n * h2);
  row.kind = 23;
  CalRiekiGaku(&row);
  Calwarikake(&row, rieki);
}

}  // namespace gavrin

void CalTousuu(SheetBlock* sheet, int index) { gavrin::CalTousuu(sheet, index, gavrin::ProfitSetting()); }
