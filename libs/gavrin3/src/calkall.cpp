// The recalculation of a whole sheet, step by step in a fixed order.
#include "calcint.h"
#include "kinds.h"
#include "gavrin3/calk.h"
#include "gavrin3/zairow.h"

void CalkAll(SheetBlock* sheet, const SheetAtr* atr, const void* tax, const int* expenseRounding,
             int level) {
  if (!sheet) return;
  // The profit setting is read once for the whole calculation.
  const int rieki = gavrin::ProfitSetting();

  gavrin::CalcSupportAccessoryLabourRows(sheet, atr, rieki);
  const int diffRow = gavrin::CalcExpenseRows(sheet, expenseRounding);

  // Discounts above the first dwelling-unit row.
  int unitRow = 0;
  while (unitRow < kSheetRows && sheet->rows[unitRow].kind != 23) ++unitRow;
  gavrin::CalcDiscountsBefore(sheet, unitRow);
  if (unitRow == kSheetRows) unitRow = -1;

  // The row that takes the difference between the rounded and the raw sheet total.
  if (diffRow != -1) {
    // The sheet total without tax, as GetGoukeiWithoutTosuu adds it; a sheet with a row
    // that takes the difference always rounds its total.
    double raw = 0;
    for (const SheetRow& r : sheet->rows)
      if (gavrin::KindIs(r.kind, gavrin::kExpenseBase) && (r.flags & kRowVertical)) raw += r.amount;
    const double rounded = gavrin::SheetTotalRound(sheet->header.totalRounding, raw);
    SheetRow& row = sheet->rows[diffRow];
    double amount = row.amount + (rounded - raw);
    if (amount > 0) row.amount = amount;
    CalRiekiGaku(&row);
    gavrin::Calwarikake(&row, rieki);
  }

  if (unitRow == -1) {
    gavrin::CalcTaxRow(sheet, tax, level);
    gavrin::CalcDiscountsBefore(sheet, kSheetRows);
  } else {
    gavrin::CalTousuu(sheet, unitRow, rieki);
    gavrin::CalcTaxRow(sheet, tax, level);
    for (int i = unitRow + 1; i < kSheetRows; ++i) {
      int k = sheet->rows[i].kind;
      if (k == 14 || k == 19 || k == 54) gavrin::CalcDiscountAfter(sheet, i, unitRow);
    }
  }

  gavrin::CalShoukei(sheet, rieki);
}
