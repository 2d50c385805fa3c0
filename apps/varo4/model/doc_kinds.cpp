// Row-kind tests, discount blocks, ranges of rows and the unit-price helpers of a row.
#include <cstring>

#include "doc_util.h"
#include "gavrin3/rowattr.h"
#include "tirnel3/settings.h"
#include "varo4doc.h"

using namespace varo4doc;

// Sorts rows by kind number, keeps discount blocks whole when ranges are chosen, deletes ranges
// and derives unit prices. A discount block is a discount row with an optional subtotal directly
// above and another directly below. BlockStart and BlockEnd widen a row to its block, and the
// insert, copy, move and delete operations pass their rows through them before touching the array.
int IsKeihiKind(int k) { return k >= 4 && k <= 8; }
int IsKeihiGakuKind(int k) { return k == 8; }
int IsTaxKind(int k) { return k == 25; }
int IsMaekinKind(int k) { return k == 46; }
int IsNebikiKind(int k) { return k == 14 || k == 15 || k == 19 || k == 54 || k == 55; }
int IsNebikiGakuKind(int k) { return k == 15 || k == 55; }
// Includes 20, 22, 56 and 57, the subtotals around a discount, so a true result does not mean that
// the row stands alone.
int IsShoukeiKind(int k) {
  switch (k) {
    case 18: case 20: case 22: case 29: case 30: case 49: case 52: case 56: case 57: return 1;
    default: return 0;
  }
}
int IsTosuuKind(int k) { return k == 23; }
int IsSijizaiKind(int k) { return (k >= 10 && k <= 13) || k == 28 || k == 48; }
int IsKoumoku1Kind(int k) { return k == 21; }

// With an opening row 5, discount 6 and closing row 7, both 6 and 7 give 5. Without the opening
// row, 7 gives 6. A row outside a block is its own start.
int BlockStart(const SheetBlock* sheet, int row) {
  int k = KindAt(sheet, row);
  if (IsNebikiKind(k) && row > 0 && IsSumOpen(KindAt(sheet, row - 1))) return row - 1;
  if (IsSumClose(k)) {
    if (row < 2) return row;
    return IsSumOpen(KindAt(sheet, row - 2)) ? row - 2 : row - 1;
  }
  return row;
}

// The counterpart of BlockStart: from an opening row 5 the result is 7 if a closing row stands
// there, otherwise 6. The result is held to the last row of the sheet.
int BlockEnd(const SheetBlock* sheet, int row) {
  int k = KindAt(sheet, row);
  int end = row;
  if (IsNebikiKind(k) && IsSumClose(KindAt(sheet, row + 1))) {
    end = row + 1;
  } else if (IsSumOpen(k)) {
    end = IsSumClose(KindAt(sheet, row + 2)) ? row + 2 : row + 1;
  }
  return end > kSheetRows - 1 ? kSheetRows - 1 : end;
}

int MoveTarget(const SheetBlock* sheet, int target, int rangeEnd) {
  int t = rangeEnd < target ? target - 1 : target;
  int k = KindAt(sheet, target);
  if (IsNebikiKind(k) && target > 0 && IsSumOpen(KindAt(sheet, target - 1))) return t - 1;
  if (IsSumOpen(k)) return t;
  if (IsSumClose(k) && target > 1) return IsSumOpen(KindAt(sheet, target - 2)) ? t - 2 : t - 1;
  return target;
}

// Returns 0 when a kind 23 row lies in the range or above the target, so such a row is neither
// copied nor moved and no rows are put below it. CopyRows and MoveRows refuse on 0.
int NoTosuuInRange(const SheetBlock* sheet, int target, int first, int last) {
  for (int i = first; i <= last && i < kSheetRows; ++i)
    if (i >= 0 && sheet->rows[i].kind == 23) return 0;
  for (int i = 0; i < target && i < kSheetRows; ++i)
    if (sheet->rows[i].kind == 23) return 0;
  return 1;
}

// Clips the range to the sheet first; a range that is empty after that changes nothing. With shift
// 1 the rows below move up and as many rows are zeroed at the end; otherwise the range is blanked
// where it stands. Child sheets are not touched, so the caller deals with them beforehand.
void DeleteRowRange(SheetBlock* sheet, int first, int last, int shift) {
  if (first < 0) first = 0;
  if (last > kSheetRows - 1) last = kSheetRows - 1;
  if (first > last) return;
  int n = last - first + 1;
  if (shift == 1) {
    std::memmove(&sheet->rows[first], &sheet->rows[last + 1],
                 sizeof(SheetRow) * (kSheetRows - last - 1));
    std::memset(&sheet->rows[kSheetRows - n], 0, sizeof(SheetRow) * n);
  } else {
    std::memset(&sheet->rows[first], 0, sizeof(SheetRow) * n);
  }
}

// Brings the value to two decimals before the mode applies. 12.34 becomes 12.3 in mode 0; mode 2
// makes it 12.74 and so 13, mode 3 makes it 11.84 and so 12. Zero skips the subtraction in mode 3,
// which would take it below zero.
double RoundByMode(double value, int mode) {
  double v = TextRound(value, "%.2lf");
  switch (mode) {
    case 0: return TextRound(v, "%.1lf");
    case 2: return TextRound(v + 0.4, "%.0lf");
    case 3: return v == 0 ? 0.0 : TextRound(v - 0.5, "%.0lf");
    default: return TextRound(v, "%.0lf");
  }
}

// Works back from the amount: 1000 over a quantity of 3 gives 333.3 in mode 0. Rows without the
// horizontal attribute keep their price, and a zero quantity gives price 0 instead of a division
// by zero.
void CalcTankaByKingaku(SheetRow* row, int tankaMode) {
  if (!GetYokoCalkAttr2(row)) return;
  if (row->estimateQty != 0) {
    row->unitPrice = RoundByMode(row->amount / row->estimateQty, tankaMode);
  } else {
    row->unitPrice = 0;
  }
}

// The setting decides what the percentage refers to. For a cost of 800 and 25 percent, setting 0
// adds a quarter of the cost and gives 1000; otherwise the 25 percent is a share of the price, and
// 80000 / 75 gives 1067.
void CalcTankaByWarikake(SheetRow* row) {
  double rate = row->markupPercent;
  double price;
  if (GetRiekiIni() == 0) {
    price = row->costUnitPrice * (rate / 100 + 1);
  } else {
    // A margin of 100 % has no price: the unit price stays as it is.
    if (rate == 100) return;
    price = row->costUnitPrice * 100 / (100 - rate);
  }
  row->unitPrice = TextRound(price, "%.0lf");
}
