/*
 * Builds one summary estimate out of several estimates of the loaded drawer. Make asks the chooser
 * for estimate numbers, turns them into m_src and m_count, and writes a top sheet with one row for
 * each source. Under a row that gets a free block, the source's own top sheet is copied one level
 * down, and its child sheets go to a third level when the setting allows three. Blocks are claimed
 * in a map read from the new stem, marked in memory and written back after the rows are done.
 */
#include "sougoumitu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "cabinetstate.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetfile.h"
#include "plat/msgbox.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_general.h"

using cabinet::FieldText;

// The stem is kept in m_stem first because SourceStem derives the source names from it. A negative
// choice returns -1 before anything is written.
double SougouMituBuilder::Make(const std::string& stem) {
  m_stem = stem;
  if (ChooseSources() < 0) return -1;
  BuildLevel1(stem);
  double sum = 0;
  for (int i = 0; i < m_count; ++i) sum += m_src[i].amount;
  return sum;
}

// An empty choice gives 0, not -1, so Make still writes a summary and returns a sum of 0.
int SougouMituBuilder::ChooseSources() {
  m_count = 0;
  if (!chooser) return -1;
  std::vector<int> chosen;
  if (chooser(chosen) < 0) return -1;
  const cabinet::HikBlock& hik = Cabinet().hik;
  for (int idx : chosen) {
    // Numbers beyond the drawer's slot count are dropped.
    if (m_count >= cabinet::kHikSlots) break;
    Source& s = m_src[m_count++];
    s = Source();
    s.mituIdx = idx;
    s.slot = FindRecord(idx);
    if (s.slot < 0) {
      MessageBox(nullptr, "System Err", "Err", MB_OK);
      continue;
    }
    const cabinet::HikRecord& r = hik.rec[s.slot];
    s.kouji = FieldText(r.kouji);
    s.kenmei = FieldText(r.kenmei);
    s.amount = r.kingaku;
  }
  return m_count;
}

// A slot with flag 0 is passed over even when its number matches.
int SougouMituBuilder::FindRecord(int mituIdx) const {
  const cabinet::HikBlock& hik = Cabinet().hik;
  for (int i = 0; i < cabinet::kHikSlots; ++i)
    if (hik.rec[i].flag != 0 && hik.rec[i].mituIdx == mituIdx) return i;
  return -1;
}

std::string SougouMituBuilder::SourceStem(int mituIdx) const {
  // The folder and the drawer's six characters of the new stem, then the number.
  const size_t slash = m_stem.find_last_of("\\/");
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  char tail[16];
  // Two lowercase hex digits and a fixed "1": with m_stem "D:\data\970102031", number 26 gives
  // "1a1" and so "D:\data\9701021a1".
  std::snprintf(tail, sizeof tail, "%02x1", mituIdx & 0xFF);
  return m_stem.substr(0, base) + m_stem.substr(base, 6) + tail;
}

void SougouMituBuilder::BuildLevel1(const std::string& stem) {
  unsigned char record[572] = {};
  MakeNewBigKoumoku(nullptr, stem.c_str(), record, 4);
  auto sheet = std::make_unique<SheetBlock>();
  SheetInitial(sheet.get());
  SheetHeader& h = sheet->header;
  h.laborColumn = h.priceColumns = h.priceBasis = h.markupColumn = 0;
  h.sheetRate = 100;
  h.qtyRounding = (uint8_t)GetInitHiroiIni();
  h.supplyRateOn = (uint8_t)GetInitHokyuurituIni();
  char buf[64] = {};
  int rounding = std::atoi(GetHasuuPathIni(buf, 0));
  std::memset(buf, 0, sizeof buf);
  // Setting 3 is packed on top of setting 0: a 2 there becomes 18 when setting 3 is 1.
  if (std::atoi(GetHasuuPathIni(buf, 3)) == 1) rounding += 16;
  h.totalRounding = (uint8_t)rounding;
  h.laborSetting = (uint8_t)GetInitRoumuhiIni();
  unsigned char loc[100] = {};
  ReadLoc1(nullptr, stem.c_str(), loc);
  for (int i = 0; i < m_count && i < kSheetRows; ++i) {
    SheetRow& row = sheet->rows[i];
    SetSymbolAttr2(&row, 0);
    SetTateCalkAttr2(&row, 1);
    SetYokoCalkAttr2(&row, 0);
    SetKeihiAttr2(&row, 1);
    SetTaxAttr2(&row, 1);
    std::snprintf(row.name, sizeof row.name, "%s", m_src[i].kouji.c_str());
    std::snprintf(row.spec, sizeof row.spec, "%s", m_src[i].kenmei.c_str());
    row.estimateQty = 1.0f;
    std::snprintf(row.unit, sizeof row.unit, "%s", "式");
    row.amount = m_src[i].amount;
    row.costAmount = 0;
    // The row stays kind 3, an amount without a child sheet, unless a block is free below.
    row.kind = 3;
    const int block = GetEmptyIDFromLoc1(loc);
    if (block >= 0) {
      loc[block] = 1;
      CopyToLevel2(stem, SourceStem(m_src[i].mituIdx), block);
      row.kind = 21;
      row.childSlot = (uint8_t)block;
    }
  }
  WriteLoc1(nullptr, stem.c_str(), loc);
  WriteSheet1(nullptr, stem.c_str(), sheet.get());
}

static void InitCopy(SheetBlock* sheet) {
  SheetInitial(sheet);
  SheetHeader& h = sheet->header;
  h.laborColumn = h.priceColumns = h.priceBasis = h.markupColumn = 0;
  h.sheetRate = 100;
  h.qtyRounding = 0;
}

void SougouMituBuilder::CopyToLevel2(const std::string& stem, const std::string& sourceStem, int block) {
  auto sheet = std::make_unique<SheetBlock>();
  auto src = std::make_unique<SheetBlock>();
  InitCopy(sheet.get());
  unsigned char loc[100] = {};
  // Read anew for each source, so blocks claimed by the sources before it are already marked.
  ReadLoc2(nullptr, stem.c_str(), loc);
  ReadSheet1(nullptr, sourceStem.c_str(), src.get());
  sheet->header.supplyRateOn = src->header.supplyRateOn;
  sheet->header.totalRounding = src->header.totalRounding;
  const bool three = GetKaisouIni() == 3;
  for (int r = 0; r < kSheetRows; ++r) {
    SheetRow row = src->rows[r];
    if (row.kind == 21) {
      // Kind 21 would point to a block of the source estimate, so the row falls back to 3 and
      // keeps its figures unless a third-level copy is made.
      row.kind = 3;
      if (three) {
        const int free = GetEmptyIDFromLoc2(loc);
        if (free >= 0) {
          loc[free] = 1;
          CopyToLevel3(stem, free, sourceStem, src->rows[r].childSlot);
          row.kind = 31;
          row.childSlot = (uint8_t)free;
        }
      }
    }
    sheet->rows[r] = row;
  }
  WriteLoc2(nullptr, stem.c_str(), loc);
  WriteSheet2(nullptr, stem.c_str(), sheet.get(), block);
}

void SougouMituBuilder::CopyToLevel3(const std::string& stem, int block, const std::string& sourceStem, int sourceBlock) {
  auto sheet = std::make_unique<SheetBlock>();
  auto src = std::make_unique<SheetBlock>();
  InitCopy(sheet.get());
  ReadSheet2(nullptr, sourceStem.c_str(), src.get(), sourceBlock);
  sheet->header.supplyRateOn = src->header.supplyRateOn;
  sheet->header.totalRounding = src->header.totalRounding;
  for (int r = 0; r < kSheetRows; ++r) {
    sheet->rows[r] = src->rows[r];
    // There is no fourth level to copy into, so a row with a child sheet becomes a plain one.
    if (sheet->rows[r].kind == 31) sheet->rows[r].kind = 3;
  }
  WriteSheet3(nullptr, stem.c_str(), sheet.get(), block);
}
