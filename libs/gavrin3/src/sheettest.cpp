// Tests on a whole sheet: where its data end and which kinds of rows it holds.
#include "gavrin3/rowattr.h"

namespace {

template <typename Pred>
int AnyRow(const SheetBlock* sheet, Pred pred) {
  if (!sheet) return 0;
  for (const SheetRow& r : sheet->rows)
    if (pred(r.kind)) return 1;
  return 0;
}

}  // namespace

// Returns a row count, not an index: blank rows in between are included, so data in rows 0 and 4
// give 5.
int WhatIsEndOfData(const SheetBlock* sheet) {
  if (!sheet) return 0;
  for (int i = kSheetRows - 1; i >= 0; --i)
    if (sheet->rows[i].kind != 0) return i + 1;
  return 0;
}

// Rows of kind 32 are passed over only at the end: kinds 10, 32, 10, 32 give 3, where
// WhatIsEndOfData gives 4.
int WhatIsEndOfZairyou(const SheetBlock* sheet) {
  if (!sheet) return 0;
  for (int i = kSheetRows - 1; i >= 0; --i)
    if (sheet->rows[i].kind != 0 && sheet->rows[i].kind != 32) return i + 1;
  return 0;
}

int IsTaxInSheet(const SheetBlock* sheet) {
  return AnyRow(sheet, [](int k) { return k == 25; });
}

int IsKeihiInSheet(const SheetBlock* sheet, int kind) {
  // 99 stands for a whole group of kinds; other values must match exactly.
  if (kind == 99)
    return AnyRow(sheet, [](int k) { return (k >= 4 && k <= 9) || k == 17 || k == 33; });
  return AnyRow(sheet, [kind](int k) { return k == kind; });
}

int IsSijizaiInSheet(const SheetBlock* sheet) {
  return AnyRow(sheet, [](int k) { return k >= 10 && k <= 13; });
}
