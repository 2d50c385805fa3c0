// Whole-sheet edits of the sheet commands: the jump's target row and the mark-up change.
#pragma once
#include "gavrin3/sheetrec.h"

class CVaro4Doc;


// Mark-up choice c of the current sheet: 0-2 the work kind's mark-up column c (header
// `markupColumn` = c), 3 the percentage p for every material row. Rows with a cost price
// are recomputed.
void ApplyMarkup(CVaro4Doc* doc, int c, double p, int tankaMode, int kingakuMode);
