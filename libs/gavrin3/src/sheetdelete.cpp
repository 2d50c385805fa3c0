// Deleting child sheets and the item rows that own them.
#include <cstring>
#include <memory>

#include "fileint.h"
#include "gavrin3/sheetfile.h"

using gavrin::Io;

namespace {

// Zeros block b of the level's file and frees its slot.
int DeleteBlock(HWND owner, const char* stem, int block, const char* ext, bool level2) {
  if (block < 0 || block >= kLocTableSize) {  // the slot maps have no entry past 99
    gavrin::ShowBlockErr(owner);
    return 0;
  }
  int ok = 1;
  auto zero = std::make_unique<SheetBlock>();
  Io r = gavrin::WriteAt(gavrin::StemFile(stem, ext), (uint64_t)block * kSheetBlockSize, zero.get(), sizeof *zero);
  if (r != Io::Ok) {
    if (r == Io::NoOpen)
      gavrin::ShowOpenErr(owner, stem);
    else
      gavrin::ShowWriteErr(owner, stem);
    ok = 0;
  }
  unsigned char table[kLocTableSize];
  // A map that could not be read is not written back as an empty one.
  if ((level2 ? ReadLoc1(owner, stem, table) : ReadLoc2(owner, stem, table)) != 1) return 0;
  table[block] = 0;
  if ((level2 ? WriteLoc1(owner, stem, table) : WriteLoc2(owner, stem, table)) != 1) return 0;
  return ok;
}

int FindItemRow(const SheetBlock* sheet, int kind, int slot) {
  for (int i = 0; i < kSheetRows; ++i)
    if (sheet->rows[i].kind == kind && sheet->rows[i].childSlot == slot) return i;
  return -1;
}

void RemoveRow(SheetBlock* sheet, int index) {
  std::memmove(&sheet->rows[index], &sheet->rows[index + 1], sizeof(SheetRow) * (kSheetRows - 1 - index));
  std::memset(&sheet->rows[kSheetRows - 1], 0, sizeof(SheetRow));
}

}  // namespace

int DeleteSheet2(HWND owner, const char* stem, int block) { return DeleteBlock(owner, stem, block, ".dt2", true); }
int DeleteSheet3(HWND owner, const char* stem, int block) { return DeleteBlock(owner, stem, block, ".dt3", false); }

int DeleteInSheet1(HWND owner, const char* stem, SheetBlock* sheet1, int slot) {
  if (!sheet1) return 0;
  int row = FindItemRow(sheet1, 21, slot);
  if (row < 0) return 0;
  bool ok = true;
  auto child = std::make_unique<SheetBlock>();
  if (ReadSheet2(owner, stem, child.get(), slot) == 1) {
    for (const SheetRow& r : child->rows)
      if (r.kind == 31 && DeleteSheet3(owner, stem, r.childSlot) != 1) ok = false;
  } else {
    ok = false;  // its own children cannot be found; the item goes all the same
  }
  if (DeleteSheet2(owner, stem, slot) != 1) ok = false;
  RemoveRow(sheet1, row);
  if (WriteSheet1(owner, stem, sheet1) != 1) ok = false;
  return ok ? 1 : -1;
}

int DeleteInSheet2(HWND owner, const char* stem, SheetBlock* sheet2, int block, int slot) {
  if (!sheet2) return 0;
  if (block < 0 || block > kSheetBlockMax) {
    gavrin::ShowBlockErr(owner);
    return -1;
  }
  int row = FindItemRow(sheet2, 31, slot);
  if (row < 0) return 0;
  bool ok = DeleteSheet3(owner, stem, slot) == 1;
  RemoveRow(sheet2, row);
  if (WriteSheet2(owner, stem, sheet2, block) != 1) ok = false;
  return ok ? 1 : -1;
}
