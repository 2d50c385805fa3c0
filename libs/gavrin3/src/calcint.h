// The steps of the sheet calculation, shared by its source files. The profit setting
// (利益計算) is read once per calculation and handed down as rieki.
#pragma once
#include "gavrin3/sheetrec.h"

namespace gavrin {

// The profit setting of the suite settings file (0 mark-up on cost, 1 margin on sale).
int ProfitSetting();

void Calwarikake(SheetRow* row, int rieki);
// The sheet total rounded by the header's totalRounding; digits outside 1-4 only make it
// whole.
double SheetTotalRound(unsigned totalRounding, double total);
// Accessory row i (kind 28 or 48, i >= 1).
void PriceAccessoryRow(SheetBlock* sheet, int i);
void CalcLabourRows(SheetBlock* sheet, const SheetAtr* atr, int rieki);
// Returns the index of the last expense row that takes the rounding difference, or -1.
int CalcExpenseRows(SheetBlock* sheet, const int* expenseRounding);
void CalcDiscountBefore(SheetBlock* sheet, int i);
// The discounts of rows 0 to end - 1, as CalcDiscountBefore of each in turn.
void CalcDiscountsBefore(SheetBlock* sheet, int end);
void CalcDiscountAfter(SheetBlock* sheet, int i, int unitRow);
void CalcTaxRow(SheetBlock* sheet, const void* tax, int level);
// The tax row at index taxRow (-1: none) when unitRow is the first dwelling-unit row (-1:
// none) of the sheet.
void CalcTaxRowAt(SheetBlock* sheet, const void* tax, int level, int taxRow, int unitRow);
void CalTousuu(SheetBlock* sheet, int index, int rieki);
void CalShoukei(SheetBlock* sheet, int rieki);

}  // namespace gavrin
