// Whole-sheet edits of the sheet commands: the jump's target row and the mark-up change.
#pragma once
#include "gavrin3/sheetrec.h"

class CVaro4Doc;

// The top row a jump shows: choice 0 row number n (1-300), 1 the n-th page break, 2 the
// last row; limited to 284 with one edit row, 276 with two.
int JumpTopRow(const SheetBlock* sheet, int choice, int n, int editRowsMode);

// Mark-up choice c of the current sheet: 0-2 the work kind's mark-up column c (header
// `markupColumn` = c), 3 the percentage p for every material row. Rows with a cost price
// are recomputed.
void ApplyMarkup(CVaro4Doc* doc, int c, double p, int tankaMode, int kingakuMode);
