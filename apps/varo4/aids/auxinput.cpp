// The auxiliary input palettes' logic.
#include "auxinput.h"

#include <cmath>
#include <cstring>

#include "gavrin3/rowattr.h"
#include "gavrin3/sheetrec.h"
#include "plat/crt.h"
#include "plat/cstring.h"
#include "startparam.h"
#include "tirnel3/calc.h"
#include "tirnel3/format.h"
#include "varo4ini.h"

namespace {
// The strings are the keys the settings are stored under, in the order of AuxMoveEntryId; changing
// one cuts it off from saved values.
const char* const kKeys[kAuxMoveCount] = {"拾数", "見積/請求", "単価", "金額", "原単価", "原金額", "利益額",
                                          "歩掛1D", "歩掛2D", "工数1", "工数2", "割掛", "単位", "備考",
                                          "区分", "拾数C", "見積/請求C", "歩掛1B", "歩掛2B"};
// Parallel to kKeys: entry 13, 備考, starts with target code 7. No default is 0, so
// AuxMoveDefaultCode's 0 marks an index outside the table.
const int kDefaults[kAuxMoveCount] = {3, 5, 6, 7, 10, 11, 12, 13, 14, 15, 11, 16, 5, 7, 8, 3, 5, 13, 14};
}  // namespace

const char* AuxMoveKey(int entry) { return entry >= 0 && entry < kAuxMoveCount ? kKeys[entry] : ""; }
int AuxMoveDefaultCode(int entry) { return entry >= 0 && entry < kAuxMoveCount ? kDefaults[entry] : 0; }

int IsSingleSheetAuxEntry(int entry) {
  return entry == kAuxCalcEstimate || entry == kAuxCalcPrice || entry == kAuxCalcAmount || entry == kAuxUnit ||
                 entry == kAuxRemark || entry == kAuxCountEstimate
             ? 1
             : 0;
}

// Each key holds two numbers, told apart by GetAuxMove's third argument: 0 for the target code, 1
// for the move. The move defaults to 0, which PlanAuxMove takes as staying in the same row.
void LoadAuxMoves(int codes[kAuxMoveCount], int moves[kAuxMoveCount], int single) {
  const int n = single ? 5 : 4;
  for (int i = 0; i < kAuxMoveCount; ++i) {
    codes[i] = GetAuxMove(kKeys[i], kDefaults[i], 0, n);
    moves[i] = GetAuxMove(kKeys[i], 0, 1, n);
  }
}

void SaveAuxMoves(const int codes[kAuxMoveCount], const int moves[kAuxMoveCount], int single) {
  const int n = single ? 5 : 4;
  for (int i = 0; i < kAuxMoveCount; ++i) {
    // Skipped entries keep their stored values.
    if (single && !IsSingleSheetAuxEntry(i)) continue;
    SetAuxMove(kKeys[i], codes[i], 0, n);
    SetAuxMove(kKeys[i], moves[i], 1, n);
  }
}

// col is filled for every plan; row changes only for kMove, and an unknown move stays kStay.
AuxMovePlan PlanAuxMove(int code, int move, int row, int top, int visibleRows, int single) {
  AuxMovePlan p;
  p.col = single ? AuxMoveToColumnTanpyou(code) : AuxMoveToColumn(code);
  p.row = row;
  switch (move) {
    case 0: p.kind = AuxMovePlan::kMove; break;
    case 1:
      // At visible row 0 the sheet scrolls instead, and with top 0 as well the plan stays kStay.
      if (row > 0) {
        p.kind = AuxMovePlan::kMove;
        p.row = row - 1;
      } else if (top > 0) {
        p.kind = AuxMovePlan::kScrollUp;
      }
      break;
    case 2:
      // With 10 visible rows, row 7 moves to 8, while row 8 scrolls and keeps its place.
      if (row + 2 == visibleRows) {
        p.kind = AuxMovePlan::kScrollDown;
      } else {
        p.kind = AuxMovePlan::kMove;
        p.row = row + 1;
      }
      break;
    default: break;
  }
  return p;
}

// ---- calculator ---------------------------------------------------------------------------

int DenCalDigitLimit(int colKind, int single) {
  if (single) return colKind == 3 ? 7 : 10;
  // Kind 4 gets 7 digits only here; in the single-sheet layout it has 10.
  if (colKind == 3 || colKind == 4) return 7;
  if (colKind >= 13 && colKind <= 17) return 5;
  return 10;
}

// ---- counter ------------------------------------------------------------------------------

std::string CounterUp(const std::string& count) { return crt_format("%d", crt_atoi(count.c_str()) + 1); }

// "3" gives "2" with beep 1; at 0 or below the text comes back unchanged with beep 2. beep may be
// null.
std::string CounterDown(const std::string& count, int* beep) {
  const int n = crt_atoi(count.c_str());
  if (n <= 0) {
    if (beep) *beep = 2;
    return count;
  }
  if (beep) *beep = 1;
  return crt_format("%d", n - 1);
}

std::string CounterFromCell(long v100) {
  const double v = (double)v100 / 100.0;
  // The test for whole numbers must come first, as 1200 also divides by 10: 1200 gives "12", 1250
  // "12.5" and 1234 "12.34".
  if (v100 % 100 == 0) return crt_format("%.0lf", v);
  if (v100 % 10 == 0) return crt_format("%.1lf", v);
  return crt_format("%.2lf", v);
}

// ---- remarks ------------------------------------------------------------------------------

void ApplyBikouKind(SheetRow* row, int kind) {
  if (!row) return;
  switch (kind) {
    case 0:
      SetTateCalkAttr2(row, 1);
      SetYokoCalkAttr2(row, 1);
      SetTaxAttr2(row, 1);
      break;
    case 1:
      SetTateCalkAttr2(row, 0);
      SetYokoCalkAttr2(row, 0);
      SetTaxAttr2(row, 1);
      if (!IsComment2(row->kind)) {
        row->unitPrice = 0;
        row->amount = 0;
      }
      break;
    case 2:
      SetTateCalkAttr2(row, 0);
      SetYokoCalkAttr2(row, 1);
      SetTaxAttr2(row, 0);
      break;
    // Other kinds leave the tax attribute as it was.
    default:
      SetTateCalkAttr2(row, 1);
      SetYokoCalkAttr2(row, 1);
      break;
  }
}
