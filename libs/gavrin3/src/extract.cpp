// Lists of the item rows of a sheet.
#include <cstring>

#include "gavrin3/sheetfile.h"

namespace {

// No capacity is passed in, so the caller's arrays must have room for each matching row, at 61
// bytes per name or spec.
int Extract(const SheetBlock* sheet, int kind, char* names, char* specs, int* slots, double* quantities) {
  // Done before the null test, so a missing sheet also leaves the first 100 bytes reading as -1.
  if (slots) std::memset(slots, 0xFF, 100);
  if (!sheet) return 0;
  int n = 0;
  for (const SheetRow& r : sheet->rows) {
    // Rows of kind 97 appear in both lists.
    if (r.kind != kind && r.kind != 97) continue;
    if (names) {
      std::memcpy(names + 61 * n, r.name, 61);
      if (specs) std::memcpy(specs + 61 * n, r.spec, 61);
    }
    if (slots) slots[n] = r.childSlot;
    if (quantities) quantities[n] = r.estimateQty;
    ++n;
  }
  return n;
}

}  // namespace

int ExtractBigKoumoku(const SheetBlock* sheet, char* names, char* specs, int* slots, double* quantities) {
  return Extract(sheet, 21, names, specs, slots, quantities);
}

int ExtractSmallKoumoku(const SheetBlock* sheet, char* names, char* specs, int* slots, double* quantities) {
  return Extract(sheet, 31, names, specs, slots, quantities);
}
