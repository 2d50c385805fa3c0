// The auxiliary input palettes' own logic, apart from their windows: the calculator's keys,
// the counter, the remark kinds' row attributes, the cursor move after an input and the
// table of those moves with its settings.
#pragma once
#include <string>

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
// The calculator's state and keys. Keys name what the palette shows: digits "0"-"9", "00",
// "000", "."; operators 21 ×, 22 ＋, 23 ÷, 24 ―, 25 ＝.
class DenCalc {
 public:
  enum Result { kDone, kIgnored, kBeep, kOverflow };
  enum { kMul = 21, kAdd = 22, kDiv = 23, kSub = 24, kEqual = 25 };
  Result Digit(const char* key);
  Result Operator(int op);
  void Clear();                                // CE
  void Feed(double cellValue, int zeroOption); // the view told the current cell's value
  std::string TakeForSet();                    // the number "設定" enters (clears the fresh mark)
  std::string DisplayNumber();                 // the display without commas ("0" when fresh)
  const std::string& Display() const { return display_; }   // with thousands separators
  const std::string& Accumulator() const { return acc_; }
  int pending = 0;       // 0 or 21-24
  int justPressed = 0;   // the last operator key, 0 after a digit
  int fresh = 0;         // the view just sent a cell value
  int limit = 10;        // digit limit of the current column
 private:
  void Show(const std::string& number);
  std::string acc_ = "0";
  std::string display_ = "0";
};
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
