// Totals of a whole estimate read from its files, and the amounts kept in the cabinet's
// drawer record.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cabinet/cabinetfile.h"
#include "cabinet/identity.h"
#include "cabinet/records.h"
#include "fileint.h"
#include "gavrin3/calk.h"
#include "gavrin3/estimate.h"
#include "gavrin3/sheetfile.h"
#include "plat/files.h"
#include "tirnel3/stemlock.h"

static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

namespace {

// The estimate record of the cabinet's drawer file (the cabinet's own header). The sheet
// library keeps three amounts there and leaves every other byte as it was read.
using cabinet::HikRecord;

double UnitCount(const SheetBlock& s) {
  for (const SheetRow& r : s.rows)
    if (r.kind == 23) return r.estimateQty;
  return 1;
}

void AddTaxRows(const SheetBlock& s, double factor, double& tax, double& costTax) {
  for (const SheetRow& r : s.rows) {
    if (r.kind == 25 || r.kind == 96) {
      tax += factor * r.amount;
      costTax += factor * r.costAmount;
    }
  }
}

void AddLastLabour(const SheetBlock& s, double& l1, double& l2) {
  double a1 = 0, a2 = 0;
  for (const SheetRow& r : s.rows) {
    if (r.kind == 17) a1 = r.amount;
    if (r.kind == 33) a2 = r.amount;
  }
  l1 += a1;
  l2 += a2;
}

}  // namespace

int GetAllSheetTax(HWND owner, const SheetBlock* level1, const char* stem, double* tax, double* costTax, int) {
  double t = 0, ct = 0;
  bool ok = true;
  if (level1) {
    double u1 = UnitCount(*level1);
    AddTaxRows(*level1, u1, t, ct);
    auto s2 = std::make_unique<SheetBlock>();
    auto s3 = std::make_unique<SheetBlock>();
    for (const SheetRow& r1 : level1->rows) {
      if (r1.kind != 21) continue;
      // A sheet that could not be read adds nothing (its buffer may hold the last one).
      if (ReadSheet2(owner, stem, s2.get(), r1.childSlot) != 1) {
        ok = false;
        continue;
      }
      double u2 = UnitCount(*s2);
      AddTaxRows(*s2, r1.estimateQty * u2 * u1, t, ct);
      for (const SheetRow& r2 : s2->rows) {
        if (r2.kind != 31) continue;
        if (ReadSheet3(owner, stem, s3.get(), r2.childSlot) != 1) {
          ok = false;
          continue;
        }
        double u3 = UnitCount(*s3);
        AddTaxRows(*s3, u1 * u2 * u3 * r2.estimateQty * r1.estimateQty, t, ct);
      }
    }
  }
  if (tax) *tax = t;
  if (costTax) *costTax = ct;
  return ok ? 1 : 0;
}

int GetAllSheetRoumu(HWND owner, const char* stem, double* labour1, double* labour2) {
  double l1 = 0, l2 = 0;
  bool ok = true;
  auto s = std::make_unique<SheetBlock>();
  unsigned char loc[kLocTableSize];
  if (ReadLoc2(owner, stem, loc) == 1) {
    for (int i = 0; i < kLocTableSize; ++i) {
      if (!loc[i]) continue;
      if (ReadSheet3(owner, stem, s.get(), i) == 1)
        AddLastLabour(*s, l1, l2);
      else
        ok = false;
    }
  } else {
    ok = false;
  }
  if (ReadLoc1(owner, stem, loc) == 1) {
    for (int i = 0; i < kLocTableSize; ++i) {
      if (!loc[i]) continue;
      if (ReadSheet2(owner, stem, s.get(), i) == 1)
        AddLastLabour(*s, l1, l2);
      else
        ok = false;
    }
  } else {
    ok = false;
  }
  if (ReadSheet1(owner, stem, s.get()) == 1)
    AddLastLabour(*s, l1, l2);
  else
    ok = false;
  if (labour1) *labour1 = l1;
  if (labour2) *labour2 = l2;
  return ok ? 1 : 0;
}

namespace {

// The file name of a stem given with its folder ("C:\\...\\YYGGCCSS1" gives "YYGGCCSS1").
std::string NameOfStem(const char* stem) {
  const std::string s = stem ? stem : "";
  const size_t cut = s.find_last_of("\\/");
  return cut == std::string::npos ? s : s.substr(cut + 1);
}

// Under the cabinet's stem lock, finds in the drawer file as it is now the record of the
// estimate named by stem and writes it back in place after change has set its fields; no
// other record and no other byte is touched. 1 written; 0 the lock or the file could not
// be taken, read or written; -1 no record of the drawer names the estimate.
// isSeen says whether the record found is the one the caller means: -2 otherwise. change
// (the record and its slot) says whether the record is to be written.
template <class IsSeen, class Change>
int ChangeDrawerRecordWhere(HWND owner, const char* recordFile, const char* stem, IsSeen isSeen, Change change) {
  const std::string name = NameOfStem(stem);
  if (!recordFile || name.empty() || name.size() > sizeof(HikRecord::stem)) return 0;
  StemDataLock lock(owner);
  if (!lock) return 0;
  FILE* f = plat::fopen(recordFile, "rb");
  if (!f) return 0;
  int result = -1;
  HikRecord rec;
  for (long offset = 0; result == -1; offset += (long)sizeof rec) {
    if (fseek(f, offset, SEEK_SET) != 0) {
      result = 0;
      break;
    }
    const size_t got = fread(&rec, 1, sizeof rec, f);
    if (got != sizeof rec) {
      if (ferror(f)) result = 0;
      break;  // a part record at the end names nothing
    }
    if (rec.flag == 0 || cabinet::FieldText(rec.stem) != name) continue;
    if (!isSeen(rec)) {
      result = -2;
      break;
    }
    const int slot = (int)(offset / (long)sizeof rec);
    if (!change(rec, slot)) {
      result = 1;
      break;
    }
    result = cabinet::WriteHikSlot(recordFile, slot, rec) == 1 ? 1 : 0;
  }
  if (fclose(f) != 0 && result == 1) result = 0;
  return result;
}

// With seen, the record found must be that one (SameEstimateRecord).
template <class Change>
int ChangeDrawerRecordOf(HWND owner, const char* recordFile, const char* stem, const HikRecord* seen, Change change) {
  return ChangeDrawerRecordWhere(
      owner, recordFile, stem, [seen](const HikRecord& rec) { return !seen || SameEstimateRecord(rec, *seen); },
      [&change](HikRecord& rec, int) { return change(rec); });
}

// The record found is given a mark when it carries none: one that no other record of its
// drawer carries. A drawer that cannot be read leaves it unmarked.
bool MarkOpenedRecord(const char* recordFile, HikRecord& rec, int slot) {
  if (cabinet::HikMark(rec) != 0) return false;
  std::string bytes;
  if (!plat::ReadWholeFile(recordFile, bytes)) return false;
  auto drawer = std::make_unique<cabinet::HikBlock>();
  std::memset(drawer.get(), 0, sizeof *drawer);
  std::memcpy(drawer.get(), bytes.data(), std::min(bytes.size() / sizeof(HikRecord) * sizeof(HikRecord), sizeof *drawer));
  cabinet::MarkHikRecordIn(rec, *drawer, slot, true, recordFile);
  return cabinet::HikMark(rec) != 0;
}

}  // namespace

uint16_t EstimateRecordMark(const HikRecord& r) { return cabinet::HikMark(r); }

int SameEstimateRecord(const HikRecord& now, const HikRecord& seen) { return cabinet::IsSameHikRecord(now, seen) ? 1 : 0; }

int UpdateSheetAttrKingaku(HWND owner, const char* recordFile, const char* stem, const HikRecord* seen) {
  // Totals from sheets that could not be read are never stored.
  auto sheet = std::make_unique<SheetBlock>();
  if (ReadSheet1(owner, stem, sheet.get()) != 1) return 0;
  double total = 0;
  GetGoukei(sheet.get(), 0, kSheetRows, &total, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  double l1 = 0, l2 = 0;
  if (GetAllSheetRoumu(owner, stem, &l1, &l2) != 1) return 0;
  return ChangeDrawerRecordOf(owner, recordFile, stem, seen, [&](HikRecord& rec) {
    rec.kingaku = total;
    rec.roumu1 = l1;
    rec.roumu2 = l2;
    return true;
  });
}

int UpdateSheetAttrPrinted(const char* recordFile, const char* stem, int year, int month, int day,
                           const HikRecord* seen) {
  return ChangeDrawerRecordOf(nullptr, recordFile, stem, seen, [&](HikRecord& rec) {
    rec.printed = 1;
    rec.prnYear = (uint16_t)year;
    rec.prnMonth = (uint8_t)month;
    rec.prnDay = (uint8_t)day;
    return true;
  });
}

int OpenEstimateRecord(const char* recordFile, const char* stem, const HikRecord* seen, HikRecord* now) {
  return ChangeDrawerRecordWhere(
      nullptr, recordFile, stem, [seen](const HikRecord& rec) { return !seen || SameEstimateRecord(rec, *seen); },
      [&](HikRecord& rec, int slot) {
        const bool marked = MarkOpenedRecord(recordFile, rec, slot);
        if (now) *now = rec;
        return marked;
      });
}

int OpenHandedEstimateRecord(const char* recordFile, const char* stem, const cabinet::HandedHik& handed,
                             HikRecord* now) {
  const std::string name = NameOfStem(stem);
  return ChangeDrawerRecordWhere(
      nullptr, recordFile, stem, [&](const HikRecord& rec) { return cabinet::IsHandedHikRecord(rec, name, handed); },
      [&](HikRecord& rec, int slot) {
        const bool marked = MarkOpenedRecord(recordFile, rec, slot);
        if (now) *now = rec;
        return marked;
      });
}
