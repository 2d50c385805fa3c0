// The files of an estimate (attribute record, the sheets of the three levels and their
// slot maps) read from outside files, each sheet read then recalculated with CalkAll at
// its level, and the item rows listed.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../tirnel3/fuzz/tirnel3fuzz.h"
#include "gavrin3/gavrin3.h"

namespace {

const char* kStem = "C:\\FUZZ\\A0001";

std::string File(const char* ext) { return std::string(kStem) + ext; }

void Seeds(const std::string& dir) {
  tirnel3::fuzz::Install();
  // Type 4 makes the three-level file set, so the writers below work on a complete estimate.
  MakeNewBigKoumoku(nullptr, kStem, nullptr, 4);
  auto s = std::make_unique<SheetBlock>();
  SheetInitial(s.get());
  const int kinds[] = {1, 1, 21, 31, 97, 17, 33, 10, 28, 48, 19, 49, 23, 4, 5, 6, 7, 3, 96, 2};
  int i = 0;
  for (int kind : kinds) {
    SheetRow& r = s->rows[i * 3 + (i & 1)];  // odd rows as well as even ones
    r.kind = (uint16_t)kind;
    r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax | (i % 3 == 0 ? kRowLabour : 0);
    std::strcpy(r.name, "配線工事");
    r.takeoffQty = 12.5f;
    r.estimateQty = 13;
    r.unitPrice = 1234.5;
    // Kept consistent with the row's own fields: 13 x 1234.5 = 16048.5.
    r.amount = 16048.5;
    r.costUnitPrice = 1000;
    r.laborRate1 = 0.012f;
    r.laborRate2 = 0.5f;
    r.supplyRate = 5;
    r.roundingDigits = (uint8_t)(i % 4);
    r.costRate = 80;
    r.taxRate = 10;
    // Runs through 0-8; the row of kind 5 comes at i = 14 and so gets expense base mode 14 % 9 =
    // 5.
    r.option = (uint8_t)(i % 9);
    r.childSlot = (uint8_t)i;
    r.workKind.supportRates[0] = 10;
    ++i;
  }
  WriteSheet1(nullptr, kStem, s.get());
  uldra::fuzz::SaveSeedFile(dir, "sheet.dt1", File(".dt1"));
  SheetAtr atr{};
  std::strcpy(atr.labour1Caption, "労務費");
  atr.labour1Price = 25000;
  atr.labour2Price = 18000;
  atr.labour1Rounding = 255;
  atr.labour2Rounding = 2;
  WriteSheetAtr(nullptr, kStem, &atr);
  uldra::fuzz::SaveSeedFile(dir, "sheet.atr", File(".atr"));
  // Slots 0, 1 and 3 are in use, which leaves a gap at 2 for the free-slot search.
  unsigned char loc[100] = {1, 1, 0, 1};
  WriteLoc1(nullptr, kStem, loc);
  uldra::fuzz::SaveSeedFile(dir, "sheet.loc1", File(".loc1"));
}

void Calculate(SheetBlock* s, const SheetAtr* atr, const uint8_t* data, size_t size, int level) {
  // CalkAll reads int32 settings at offsets 46, 50 and 54, so the block must reach at least 58
  // bytes; input shorter than that leaves the rest zero.
  unsigned char tax[66] = {};
  std::memcpy(tax, data, std::min<size_t>(size, sizeof tax));
  int expense[4] = {};
  // Gives 0-7, so digit counts outside the rounding range 1-4 are tried too.
  for (int k = 0; k < 4 && (size_t)k < size; ++k) expense[k] = data[k] % 8;
  CalkAll(s, atr, tax, expense, level);
  // Sized for a sheet whose 300 rows are all item rows, the most the listings can return; names
  // and specs lie 61 bytes apart.
  static std::vector<char> names(kSheetRows * 61), specs(kSheetRows * 61);
  static std::vector<int> slots(kSheetRows);
  static std::vector<double> qty(kSheetRows);
  ExtractBigKoumoku(s, names.data(), specs.data(), slots.data(), qty.data());
  ExtractSmallKoumoku(s, names.data(), specs.data(), slots.data(), qty.data());
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tirnel3::fuzz::Install();
  // The same bytes go into all six files, so one input reaches every reader.
  for (const char* ext : {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"})
    uldra::fuzz::WriteSuiteFile(File(ext), data, size);
  static auto atr = std::make_unique<SheetAtr>();
  static auto sheet = std::make_unique<SheetBlock>();
  // An unreadable record is passed on as null, which CalkAll takes as no labour-row rounding.
  const SheetAtr* a = ReadSheetAtr(nullptr, kStem, atr.get()) == 1 ? atr.get() : nullptr;
  if (ReadSheet1(nullptr, kStem, sheet.get()) == 1) Calculate(sheet.get(), a, data, size, 1);
  // The last byte picks a block in the accepted range 0-100: 205 % 101 = 3. A block past the end
  // of the file reads as an empty sheet, which is still calculated.
  const int block = size ? data[size - 1] % 101 : 0;
  if (ReadSheet2(nullptr, kStem, sheet.get(), 0) == 1) Calculate(sheet.get(), a, data, size, 2);
  if (ReadSheet3(nullptr, kStem, sheet.get(), block) == 1) Calculate(sheet.get(), a, data, size, 3);
  unsigned char loc[100];
  // loc is searched only after a successful read, as nothing else fills it.
  if (ReadLoc1(nullptr, kStem, loc) == 1) GetEmptyIDFromLoc1(loc);
  if (ReadLoc2(nullptr, kStem, loc) == 1) GetEmptyIDFromLoc2(loc);
  CountEmptyLoc1(nullptr, kStem);
  return 0;
}
