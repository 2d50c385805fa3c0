// Amount adjustment (金額調整): the unit prices of the material rows of a range of the
// current sheet rescaled so that their amounts reach a target amount, or a percentage of
// what they are with the total rounded up. Cells are written through the document's cell
// setter as if typed.
#pragma once
#include <string>

#include "gavrin3/sheetrec.h"

class CVaro4Doc;

// The row of [first, end) that takes the remainder: the material row with the highest unit
// price, then the smaller estimate quantity, then the first; -1 when there is none.
int FindChouseiRow(const SheetBlock* sheet, int first, int end);
// Among the material rows with estimate quantity exactly 1, the highest unit price, the last
// of equal ones; -1 when there is none.
int FindChouseiUnitRow(const SheetBlock* sheet, int first, int end);
// 1 and the notice when [first, end) holds rows that the adjustment leaves out.
int MakeChouseiNotice(const SheetBlock* sheet, int first, int end, std::string* text);

// How the adjustment writes cells of the current sheet: the price rounding and amount
// rounding modes of the view.
struct ChouseiCells {
  CVaro4Doc* doc = nullptr;
  int tankaMode = 0;
  int kingakuMode = 0;
};
// Target amount T; 1 when adjusted (there was a material row).
int ChouseiByKingaku(const ChouseiCells& c, int first, int end, double target);
// Percentage P; rounding 2 thousands, 3 hundreds, 4 tens, 5 none. 1 when adjusted.
int ChouseiByRitu(const ChouseiCells& c, int first, int end, int percent, int rounding);
// The last yen onto a row of quantity 1.
void ChouseiFineTune(const ChouseiCells& c, int first, int end, double target);
