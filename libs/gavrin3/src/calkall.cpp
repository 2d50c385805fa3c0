// The recalculation of a whole sheet, step by step in a fixed order.
#include "calcint.h"
#include "gavrin3/calk.h"
#include "gavrin3/zairow.h"
#include "kinds.h"
#include "passes.h"

namespace {

// What the first pass down the sheet leaves for the steps after it.
struct FirstPass {
  int diffRow = -1;  // the expense row that takes the rounding difference
  int unitRow = -1;  // the first dwelling-unit row
  int taxRow = -1;   // the first tax row
  double raw = 0;    // the sheet total without tax, once the discounts above unitRow are done
  gavrin::UnitSums units;  // what unitRow takes from the rows above it
  gavrin::UnitSums atDiff; // the same above diffRow
};

// Support, accessory, labour and expense rows, and the discounts above the first
// dwelling-unit row, in one pass down the sheet. Each row is finished by every step before
// the pass goes on: a step reads only rows above the one it prices, and the expense bases
// take a discount row before the discounts are worked out, as they would in separate
// passes.
FirstPass PriceDown(SheetBlock* sheet, const SheetAtr* atr, const int* expenseRounding, int rieki) {
  gavrin::SupportPass support(sheet);
  gavrin::LabourPass labour(atr, rieki);
  gavrin::ExpensePass expense(sheet, expenseRounding, &labour);
  gavrin::DiscountsBeforePass discounts(sheet);
  int unitRow = -1, taxRow = -1;
  double raw = 0;
  gavrin::UnitSums units, atDiff;
  const SheetRow* rows = sheet->rows;
  for (int i = 0; i < kSheetRows;) {
    i = gavrin::MaterialRun::Take(rows, i, labour, support, expense, unitRow < 0 ? &units : nullptr, raw);
    if (i == kSheetRows) break;
    SheetRow& row = sheet->rows[i];
    const int kind = row.kind;  // no step changes a row's kind
    const uint8_t cls = gavrin::ClassOf(kind);
    if (cls == 0) {
      // A row of none of the groups (a subtotal, total, break or comment row, say): no step
      // prices it and it adds to no sum, but it ends the support runs and may stop a walk.
      labour.Row(row, kind, cls);
      support.EndRuns();
      if (unitRow < 0) {
        if (kind == 23)
          unitRow = i;
        else
          discounts.Row(i, kind);
      }
      ++i;
      continue;
    }
    labour.Row(row, kind, cls);
    support.Row(i, kind, cls);
    expense.Row(i, kind, cls);
    if (unitRow < 0) {
      if (kind == 23) {
        unitRow = i;
      } else {
        if (cls & gavrin::kDiscount) expense.BeforeChange(i);
        discounts.Row(i, kind);
        if (expense.DiffRow() == i) atDiff = units;
        units.Add(row, cls);
      }
    }
    if ((cls & gavrin::kTaxKind) && taxRow < 0) taxRow = i;
    if ((cls & gavrin::kExpenseBase) && (row.flags & kRowVertical)) raw += row.amount;
    ++i;
  }
  return FirstPass{expense.DiffRow(), unitRow, taxRow, raw, units, atDiff};
}

}  // namespace

void CalkAll(SheetBlock* sheet, const SheetAtr* atr, const void* tax, const int* expenseRounding,
             int level) {
  if (!sheet) return;
  // The profit setting is read once for the whole calculation.
  const int rieki = gavrin::ProfitSetting();

  FirstPass f = PriceDown(sheet, atr, expenseRounding, rieki);
  const int unitRow = f.unitRow;

  // The row that takes the difference between the rounded and the raw sheet total.
  if (f.diffRow != -1) {
    // The sheet total without tax, as GetGoukeiWithoutTosuu adds it; a sheet with a row
    // that takes the difference always rounds its total.
    const double rounded = gavrin::SheetTotalRound(sheet->header.totalRounding, f.raw);
    SheetRow& row = sheet->rows[f.diffRow];
    double amount = row.amount + (rounded - f.raw);
    if (amount > 0) row.amount = amount;
    CalRiekiGaku(&row);
    gavrin::Calwarikake(&row, rieki);
    // The dwelling units take the row's new amount: add again from it.
    if (unitRow != -1 && f.diffRow < unitRow) {
      f.units = f.atDiff;
      for (int j = f.diffRow; j < unitRow; ++j) f.units.Add(sheet->rows[j]);
    }
  }

  if (unitRow == -1) {
    gavrin::CalcTaxRowAt(sheet, tax, level, f.taxRow, -1);
    gavrin::CalcDiscountsBefore(sheet, kSheetRows);
  } else {
    gavrin::PriceUnitRow(sheet, unitRow, rieki, f.units);
    gavrin::CalcTaxRowAt(sheet, tax, level, f.taxRow, unitRow);
    for (int i = unitRow + 1; i < kSheetRows; ++i) {
      int k = sheet->rows[i].kind;
      if (k == 14 || k == 19 || k == 54) gavrin::CalcDiscountAfter(sheet, i, unitRow);
    }
  }

  gavrin::CalShoukei(sheet, rieki);
}
