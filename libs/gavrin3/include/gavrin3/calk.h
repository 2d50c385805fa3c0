// Calculation of a whole sheet: support, accessory, labour, expense, discount,
// dwelling-unit, tax and totals rows.
#pragma once
#include "gavrin3/sheetrec.h"

// Recomputes every derived row of the sheet in place. tax is the caller's tax settings
// block, read by offset: int32 at 46 (1: item rows stay out of a level-1 tax base), 50 (the
// same for level 2) and 54 (tax rounding: 0 cut off, 1 up, 2 nearest); a null block reads
// as zeros. expenseRounding: the default rounding digits of expense kinds 4-7 (null: 0).
// atr gives the labour-row roundings (bytes 80, 81; null: none). level is 1, 2 or 3.
void CalkAll(SheetBlock* sheet, const SheetAtr* atr, const void* tax, const int* expenseRounding,
             int level);
// Support rows 10-13 and accessory rows 28 and 48 alone.
void CalAllDoujyou(SheetBlock* sheet);
// From row start on, the first material row whose support percentage k (0-3) is set:
// returns its index and stores percent x amount x 0.01 and percent x cost x 0.01; -1 (the
// outputs untouched) when there is none.
int GetDoujyouKeyCode(const SheetBlock* sheet, int start, double* amountShare, double* costShare,
                      int k);

// Every totals row (18, 20, 22, 29, 30, 49, 52, 56, 57) in row order.
void CalShoukei(SheetBlock* sheet);
// The dwelling-unit row at index (its kind becomes 23).
void CalTousuu(SheetBlock* sheet, int index);
// Totals of rows first to end - 1; withTax 1 adds the tax rows' amounts.
void GetGoukei(const SheetBlock* sheet, int first, int end, double* amount, double* amountCopy,
               double* cost, double* profit, double* manHours1, double* manHours2, int withTax);
// Raw total, the total rounded by the sheet's total rounding (when IsHasuuOk) and cost.
void GetGoukeiWithoutTosuu(const SheetBlock* sheet, int first, int end, double* raw,
                           double* rounded, double* cost, int withTax);
// 1 when a row of kind 4 or 7 takes the rounding difference (non-zero option).
int IsHasuuOk(const SheetBlock* sheet);
