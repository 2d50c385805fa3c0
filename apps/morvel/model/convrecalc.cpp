/*
 * Recalculates a staged estimate or invoice from the bottom up. Level-3 sheets come first, their
 * sums go into the level-2 sheets, and those sums go into the single level-1 sheet, whose total
 * becomes the result. One sheet buffer serves every level, so each sheet must be written back
 * before the next is read. Labour is gathered across all sheets on the way, and the totals can
 * then be copied into a raw drawer record.
 */
#include "convrecalc.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cabinet/records.h"
#include "convsteps.h"
#include "gavrin3/calk.h"
#include "gavrin3/sheetrec.h"
#include "plat/files.h"
#include "sheettotals/sheettotals.h"

namespace {

struct SheetSums {
  double amount = 0, cost = 0, manHours1 = 0, manHours2 = 0;
};

// size bytes at offset at of a staged target file; false when they are not all there.
bool ReadStaged(ConvRun& run, const std::string& target, void* to, size_t size, long at) {
  // Zeroed first, so a file that cannot be opened gives defined contents: no child sheets from a
  // table, zero settings from the attributes.
  std::memset(to, 0, size);
  FILE* f = plat::fopen(run.Out(target).c_str(), "rb");
  if (!f) return false;
  const bool ok = std::fseek(f, at, SEEK_SET) == 0 && std::fread(to, 1, size, f) == size;
  std::fclose(f);
  return ok;
}

SheetSums Sums(const SheetBlock& s) {
  SheetSums t;
  double amount2 = 0, profit = 0;
  GetGoukei(&s, 0, kSheetRows, &t.amount, &amount2, &t.cost, &profit, &t.manHours1, &t.manHours2, 1);
  return t;
}

// The labour amounts of a sheet: its last row of kind 17 and of kind 33.
void AddLabour(const SheetBlock& s, ConvertedTotals* t) {
  // Later rows overwrite earlier ones within a sheet, while sheets add up: kind-17 rows of 100
  // then 250 add 250, and a next sheet with 40 makes 290.
  double a1 = 0, a2 = 0;
  for (const SheetRow& r : s.rows) {
    if (r.kind == 17) a1 = r.amount;
    if (r.kind == 33) a2 = r.amount;
  }
  t->labour1 += a1;
  t->labour2 += a2;
}

}  // namespace

bool RecalcConvertedEstimate(ConvRun& run, int kind, const std::string& dst, ConvertedTotals* out) {
  *out = ConvertedTotals();
  const std::string holder = kind == 0 ? kHolderMitu : kHolderSeikyu;
  // Reads need the full target path, which the run maps to its staged file; the sheet writer is
  // given the name without the data folder.
  const std::string base = run.f.dstData + holder + dst, name = holder + dst;
  auto atr = std::make_unique<SheetAtr>();
  ReadStaged(run, base + ".atr", atr.get(), sizeof *atr, 0);   // none: the sheet's own settings
  int rounding[4];
  // A stored 255 counts as 0; other values pass unchanged.
  for (int i = 0; i < 4; ++i) rounding[i] = atr->expenseRounding[i] == 255 ? 0 : atr->expenseRounding[i];
  const CalkTaxBlock tax = ReadCalkTaxBlock(kind == 1 ? 2 : 1);
  unsigned char loc1[kLocTableSize], loc2[kLocTableSize];
  ReadStaged(run, base + ".loc1", loc1, sizeof loc1, 0);   // a missing table: no child sheets
  ReadStaged(run, base + ".loc2", loc2, sizeof loc2, 0);

  auto sheet = std::make_unique<SheetBlock>();
  ConvertedTotals labour;
  // One sheet read back, recalculated with the totals of its children and written again.
  auto recalc = [&](int level, int block, const SheetSums* children, const unsigned char* used,
                    SheetSums* sums) {
    const std::string file = base + ".dt" + std::to_string(level);
    if (!ReadStaged(run, file, sheet.get(), sizeof *sheet, (long)block * kSheetBlockSize)) return false;
    // Must precede the calculation, which then works on the children's fresh totals.
    if (children)
      for (int c = 0; c < kLocTableSize; ++c)
        if (used[c])
          SetParentRowTotals(sheet.get(), c, children[c].amount, children[c].cost, children[c].manHours1,
                             children[c].manHours2);
    CalkAll(sheet.get(), atr.get(), &tax, rounding, level);
    if (sums) *sums = Sums(*sheet);
    AddLabour(*sheet, &labour);
    return true;
  };
  SheetSums level3[kLocTableSize], level2[kLocTableSize];
  for (int c = 0; c < kLocTableSize; ++c) {
    if (!loc2[c]) continue;
    // An unreadable sheet is no reason to stop the run: true is returned with done still false and
    // the totals zero.
    if (!recalc(3, c, nullptr, nullptr, &level3[c])) return true;
    if (!WriteSheetBlock(run, name + ".dt3", *sheet, c)) return false;
  }
  for (int b = 0; b < kLocTableSize; ++b) {
    if (!loc1[b]) continue;
    if (!recalc(2, b, level3, loc2, &level2[b])) return true;
    if (!WriteSheetBlock(run, name + ".dt2", *sheet, b)) return false;
  }
  if (!recalc(1, 0, level2, loc1, nullptr)) return true;
  if (!WriteSheetBlock(run, name + ".dt1", *sheet, 0)) return false;
  double amount2 = 0, cost = 0, profit = 0, mh1 = 0, mh2 = 0;
  // The buffer still holds the level-1 sheet, recalculated last.
  GetGoukei(sheet.get(), 0, kSheetRows, &out->total, &amount2, &cost, &profit, &mh1, &mh2, 1);
  out->labour1 = labour.labour1;
  out->labour2 = labour.labour2;
  out->done = true;
  return true;
}

void PutConvertedTotals(const ConvertedTotals& t, unsigned char* record) {
  // The offsets below hold only while the struct matches the 572-byte record.
  static_assert(sizeof(cabinet::HikRecord) == 572);
  std::memcpy(record + offsetof(cabinet::HikRecord, kingaku), &t.total, sizeof t.total);
  std::memcpy(record + offsetof(cabinet::HikRecord, roumu1), &t.labour1, sizeof t.labour1);
  std::memcpy(record + offsetof(cabinet::HikRecord, roumu2), &t.labour2, sizeof t.labour2);
}
