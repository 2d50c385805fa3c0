// Attribute bits of a row and the row-kind tests.
#include "gavrin3/rowattr.h"

#include "kinds.h"

namespace {

// Only an on of exactly 1 sets the bit; 0, 2 or -1 all clear it. A null row comes straight back as
// null.
SheetRow* SetBit(SheetRow* row, int on, uint16_t bit) {
  if (!row) return row;
  if (on == 1)
    row->flags = (uint16_t)(row->flags | bit);
  else
    row->flags = (uint16_t)(row->flags & ~bit);
  return row;
}

// A null row reads as 0, the same as a clear bit.
int GetBit(const SheetRow* row, uint16_t bit) { return row && (row->flags & bit) ? 1 : 0; }

}  // namespace

SheetRow* SetSymbolAttr2(SheetRow* row, int on) { return SetBit(row, on, kRowSymbol); }
// The walks of discount rows above the dwelling units add only rows with this bit.
SheetRow* SetTateCalkAttr2(SheetRow* row, int on) { return SetBit(row, on, kRowVertical); }
SheetRow* SetYokoCalkAttr2(SheetRow* row, int on) { return SetBit(row, on, kRowHorizontal); }
// Puts the row into the expense bases; a discount row without it can still lower one.
SheetRow* SetKeihiAttr2(SheetRow* row, int on) { return SetBit(row, on, kRowExpense); }
SheetRow* SetTaxAttr2(SheetRow* row, int on) { return SetBit(row, on, kRowTax); }
SheetRow* SetTankaSelAttr2(SheetRow* row, int on) { return SetBit(row, on, kRowSalePrice); }
// With this bit CalMitumori raises the quantity by supplyRate percent and turns a negative result
// into 0.
SheetRow* SetHokyuRituAttr2(SheetRow* row, int on) { return SetBit(row, on, kRowSupply); }
SheetRow* SetReserveAttr2(SheetRow* row, int on) { return SetBit(row, on, kRowReserve); }
SheetRow* SetRoumuAttr2(SheetRow* row, int on) { return SetBit(row, on, kRowLabour); }

int GetSymbolAttr2(const SheetRow* row) { return GetBit(row, kRowSymbol); }
int GetTateCalkAttr2(const SheetRow* row) { return GetBit(row, kRowVertical); }
int GetYokoCalkAttr2(const SheetRow* row) { return GetBit(row, kRowHorizontal); }
int GetKeihiAttr2(const SheetRow* row) { return GetBit(row, kRowExpense); }
int GetTaxAttr2(const SheetRow* row) { return GetBit(row, kRowTax); }
int GetTankaSelAttr2(const SheetRow* row) { return GetBit(row, kRowSalePrice); }
int GetHokyuRituAttr2(const SheetRow* row) { return GetBit(row, kRowSupply); }
int GetRoumuAttr2(const SheetRow* row) { return GetBit(row, kRowLabour); }

// Takes the first of kSheetRows consecutive rows, not a single row, and returns an index: 0 means
// row 0 has the bit, -1 that none has.
int GetReserveAttr2(const SheetRow* firstRow) {
  if (!firstRow) return -1;
  for (int i = 0; i < kSheetRows; ++i)
    if (firstRow[i].flags & kRowReserve) return i;
  return -1;
}

int IsZairyou(int kind) { return gavrin::KindIs(kind, gavrin::kMaterial) ? 1 : 0; }
int IsKoumoku(int kind) { return gavrin::KindIs(kind, gavrin::kItem) ? 1 : 0; }
// LabourPass adds the man-hours of kind 47 as it does those of material rows.
int IsComment2(int kind) { return kind == 47 ? 1 : 0; }
// A which of 0 accepts both labour kinds, 1 only 17, 2 only 33; so (33, 1) gives 0.
int IsRoumuhi(int kind, int which) {
  if (kind == 17) return which == 0 || which == 1 ? 1 : 0;
  if (kind == 33) return which == 0 || which == 2 ? 1 : 0;
  return 0;
}
