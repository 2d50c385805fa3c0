// Sums over the material rows of a sheet, the empty-row test, the accessory row that is
// priced from the rows above it, and the three orders of the row sort. Pure functions of
// a sheet (the master order reads the material masters); no window code.
#pragma once
#include "gavrin3/sheetrec.h"

class CVaro4Doc;

// Over the material rows of [first, end): the amount sum (returned) and, when the out
// pointers are given, the amount and cost-amount sums.
double SumZaiKingaku(const SheetBlock* sheet, int first, int end, double* amount, double* cost);
// Over the material rows of [first, end): the sum of the estimate quantities.
double SumZaiSuuryou(const SheetBlock* sheet, int first, int end);
// 1 when row n has kind 0 (a row outside the sheet counts as used).
int IsEmptyRow(const SheetBlock* sheet, int n);

// The accessory settings of varo4.ini 支持材.
struct FuzokuhinSetting {
  int percent = 20;  // form 1: percent of the amounts above
  int yen = 0;       // other forms: yen per unit of the quantities above
  int form = 1;
  int rounding = 0;  // amount rounding digits of the new row
};

// Fills row (cleared first) as the accessory row of c rows above whose material rows sum
// to amount a, cost b and quantity q ("%.0lf" of the quantity sum, as the dialog shows it).
void MakeFuzokuhinRow(SheetRow* row, const char* name, int c, const FuzokuhinSetting& s,
                      double a, double b, double q);
// Opens a row below the range lo..hi of the document's current sheet and puts the
// accessory row there. 0 (after the row-opening message, nothing changed) when the sheet
// has no row to open; else 1. The caller recalculates the sheet.
int InsertFuzokuhinRow(CVaro4Doc* doc, int lo, int hi, const char* name,
                       const FuzokuhinSetting& s);

// Name (col 1) or 規格 (col 2) order of the material rows 0 .. end-1 by the
// first n characters of the cell's display text (n <= 0: the whole text).
void SortZaiRowsByText(const CVaro4Doc* doc, SheetBlock* sheet, int end, int col, int n);
// Exchange sort of the master-order material rows of 0 .. end-1 by ascending kind.
void GroupZaiRowsByKind(SheetRow* rows, int count);
// The row kind of a trade (1-4) and master set (0-3); 0 for others.
int ZaiKindOfMaster(int trade, int set);

// One master-order pass over the rows of kind (trade, set) in [first, end). Before each
// row, progress(ctx, percent) is called (percent -1 when there is none to show) and gives
// 1 once the user has stopped the sort: from then on rows stay where they are. Returns 1
// unless stopped.
using SortProgressFn = int (*)(void* ctx, int percent);
int SortZaiMasterPass(SheetBlock* sheet, int first, int end, int trade, int set,
                      SortProgressFn progress, void* ctx);
