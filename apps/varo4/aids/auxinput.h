// The auxiliary input palettes' own logic, apart from their windows: the calculator's keys,
// the counter, the remark kinds' row attributes, the cursor move after an input and the
// table of those moves with its settings.
#pragma once
#include <string>

#include "dencalc/dencalc.h"

struct SheetRow;

// ---- the move table -----------------------------------------------------------------------
enum { kAuxMoveCount = 19 };
// Entries by input source, in the settings' key order.
enum AuxMoveEntryId {
  kAuxCalcTakeoff = 0, kAuxCalcEstimate, kAuxCalcPrice, kAuxCalcAmount, kAuxCalcCostPrice,
  kAuxCalcCostAmount, kAuxCalcProfit, kAuxCalcFactor1, kAuxCalcFactor2, kAuxCalcLabour1,
  kAuxCalcLabour2, kAuxCalcMarkup, kAuxUnit, kAuxRemark, kAuxCategory, kAuxCountTakeoff,
  kAuxCountEstimate, kAuxChooseFactor1, kAuxChooseFactor2
};
const char* AuxMoveKey(int entry);       // "拾数" ... "歩掛2B"; "" outside the table
int AuxMoveDefaultCode(int entry);       // the target column code of a fresh installation
// codes[i] / moves[i] of every entry from the settings of the mode (single: sections with 5).
void LoadAuxMoves(int codes[kAuxMoveCount], int moves[kAuxMoveCount], int single);
// Writes entries: all of them in normal mode, the six the single-sheet pages edit otherwise.
void SaveAuxMoves(const int codes[kAuxMoveCount], const int moves[kAuxMoveCount], int single);
// The entries that the single-sheet pages edit.
int IsSingleSheetAuxEntry(int entry);

// ---- the move after an input --------------------------------------------------------------
// What the palette does after putting its value into the editor.
struct AuxMovePlan {
  enum Kind { kStay, kMove, kScrollUp, kScrollDown } kind = kStay;
  int col = 0;   // screen column of the target
  int row = 0;   // visible row of the target (after a scroll: the same as before)
};
// code/move: the entry; row: the editor's visible row; top: the sheet row shown first;
// visibleRows: rows of the grid; single: the single-sheet layout.
AuxMovePlan PlanAuxMove(int code, int move, int row, int top, int visibleRows, int single);

// ---- calculator ---------------------------------------------------------------------------
// DenCalc, the calculator's state and keys, is shared with quenz (dencalc/dencalc.h).
// Digit limit of the calculator by column kind (single: the single-sheet layout).
int DenCalDigitLimit(int colKind, int single);

// ---- counter ------------------------------------------------------------------------------
// The count text after a key; *beep 1 for a plain beep, 2 for the error beep.
std::string CounterUp(const std::string& count);
std::string CounterDown(const std::string& count, int* beep);
// The count shown for a cell value V (the value × 100): "%.0lf", "%.1lf" or "%.2lf".
std::string CounterFromCell(long v100);

// ---- remarks ------------------------------------------------------------------------------
// Row attributes for a remark's kind; kind 1 also zeroes the unit price and amount, except on
// a comment row, whose price and amount bytes hold its text.
void ApplyBikouKind(SheetRow* row, int kind);
