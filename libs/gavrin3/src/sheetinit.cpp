// A new sheet and the file set of a new estimate.
#include <cstring>

#include "fileint.h"
#include "gavrin3/sheetfile.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/settings_calc.h"

// Zeroing comes first, so whatever is not set below starts at 0, which leaves all rows blank (kind
// 0).
void SheetInitial(SheetBlock* sheet, void*, int) {
  if (!sheet) return;
  std::memset(sheet, 0, sizeof *sheet);
  SheetHeader& h = sheet->header;
  char buf[100];
  int rounding = crt_atoi(GetHasuuPathIni(buf, 0));
  // Setting 3 adds 16 to the value of setting 0: texts "2" and "1" store 18.
  if (crt_atoi(GetHasuuPathIni(buf, 3)) == 1) rounding += 16;
  h.totalRounding = (uint8_t)rounding;
  h.sheetRate = 100;
  h.laborColumn = h.priceColumns = h.priceBasis = h.markupColumn = 255;
  h.qtyRounding = (uint8_t)GetInitHiroiIni();
  h.optionBits |= 0x0F;
  h.supplyRateOn = (uint8_t)GetInitHokyuurituIni();
  h.markupOn = 1;
  h.laborSetting = (uint8_t)GetInitRoumuhiIni();
}

int MakeNewBigKoumoku(void*, const char* stem, void*, int estimateType) {
  using gavrin::CreateWhole;
  using gavrin::StemFile;
  // The &= below does not short-circuit: after one file fails, the others are still attempted, so
  // a result of 0 can leave part of the set on disk.
  bool ok = true;

  SheetAtr atr{};
  atr.expenseRounding[0] = atr.expenseRounding[1] = atr.expenseRounding[2] = atr.expenseRounding[3] = 255;
  atr.labour1Rounding = atr.labour2Rounding = 255;
  ok &= CreateWhole(StemFile(stem, ".atr"), &atr, sizeof atr);

  SheetBlock* sheet = new SheetBlock;
  SheetInitial(sheet);
  ok &= CreateWhole(StemFile(stem, ".dt1"), sheet, sizeof *sheet);
  delete sheet;

  // Child sheets start with no blocks and with slot maps of zeros, the value DeleteBlock writes to
  // free a slot.
  if (estimateType == 4) {
    const unsigned char loc[kLocTableSize] = {};
    ok &= CreateWhole(StemFile(stem, ".dt2"), nullptr, 0);
    ok &= CreateWhole(StemFile(stem, ".dt3"), nullptr, 0);
    ok &= CreateWhole(StemFile(stem, ".loc1"), loc, sizeof loc);
    ok &= CreateWhole(StemFile(stem, ".loc2"), loc, sizeof loc);
  }
  return ok ? 1 : 0;
}

namespace {
// Has to name every file MakeNewBigKoumoku creates; one left out would escape both the rollback
// and HasNoEstimateFiles.
const char* const kEstimateFiles[] = {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};
}  // namespace

// Absent paths are noted before anything is created, so a failure removes only files that were not
// there before. For types other than 4, made can also list child files that were not created.
int MakeNewEstimateFiles(const char* stem, int estimateType, std::vector<std::string>* made) {
  made->clear();
  for (const char* ext : kEstimateFiles) {
    const std::string path = gavrin::StemFile(stem, ext);
    if (!plat::FileExists(path)) made->push_back(path);
  }
  if (MakeNewBigKoumoku(nullptr, stem, nullptr, estimateType) == 1) return 1;
  RemoveMadeFiles(*made);
  made->clear();
  return 0;
}

bool HasNoEstimateFiles(const char* stem) {
  for (const char* ext : kEstimateFiles)
    if (plat::FileExists(gavrin::StemFile(stem, ext))) return false;
  return true;
}

// Checks each path because the list may name files that were never created.
void RemoveMadeFiles(const std::vector<std::string>& made) {
  for (auto it = made.rbegin(); it != made.rend(); ++it)
    if (plat::FileExists(*it)) DeleteFile(it->c_str());
}
