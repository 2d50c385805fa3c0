// The insertion of drawing totals into an estimate's sheets.
#include "totalsinsert.h"

#include <cstring>
#include <memory>

#include "estimatefileset.h"
#include "gavrin3/calk.h"
#include "gavrin3/estimate.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "gavrin3/zairow.h"
#include "plat/msgbox.h"
#include "plat/crt.h"
#include "tirnel3/settings_calc.h"
#include "trazel3/trazel3.h"
#include "varo3ini.h"

// Builds material rows from drawing totals into one sheet of an estimate and carries the new sums
// up to the drawer. An insertion reads the sheets it needs, fills the target sheet through
// PutTotals, copies its totals into the parent item row (kind 31 on level 2, kind 21 on level 1)
// and recalculates that parent. The changed sheets are gathered in an EstimateFileSet and
// committed together; only after that does UpdateEstimateAmount touch the drawer file. m_append
// decides whether rows are added or the sheet starts afresh, and the caller sets it with the other
// public fields beforehand.
void NewChildSheet(SheetBlock* sheet) {
  SheetInitial(sheet);
  SheetHeader& h = sheet->header;
  h.laborColumn = h.priceBasis = h.priceColumns = h.markupColumn = 0;
}

// The memset comes first because it also ends the name: strncpy fills at most size - 1 bytes and
// leaves the last one zero. Quantities are 1 so that the row counts its child sheet once, as 1 式.
// childBlock is stored in one byte and so must lie in 0..255.
void MakeItemRow(SheetRow* row, int kind, const char* name, int childBlock) {
  std::memset(row, 0, sizeof *row);
  row->kind = (uint16_t)kind;
  SetSymbolAttr2(row, 1);
  SetTateCalkAttr2(row, 1);
  SetYokoCalkAttr2(row, 1);
  SetKeihiAttr2(row, 1);
  SetTaxAttr2(row, 1);
  strncpy(row->name, name, sizeof row->name - 1);
  std::strcpy(row->unit, "式");
  row->takeoffQty = 1.0f;
  row->estimateQty = 1.0f;
  row->childSlot = (uint8_t)childBlock;
}

// With 5 used rows and p = 2, rows 2..4 move to 3..5 and the new row takes index 2. p equal to the
// end moves nothing and appends. A p outside 0..end also gives 0, and the sheet is then unchanged.
int InsertRowAt(SheetBlock* sheet, int p, const SheetRow& row) {
  const int end = WhatIsEndOfData(sheet);
  if (end >= kSheetRows || p < 0 || p > end) return 0;
  // Every row from p to the end of the data moves down, not only the one at p.
  std::memmove(&sheet->rows[p + 1], &sheet->rows[p], sizeof(SheetRow) * (size_t)(end - p));
  sheet->rows[p] = row;
  return 1;
}

TotalsInserter::TotalsInserter(HWND owner, std::string base, std::string drawerFile)
    : owner_(owner), base_(std::move(base)), drawerFile_(std::move(drawerFile)) {}

namespace {
int AtrOf(HWND owner, const std::string& base, SheetAtr* atr) { return ReadSheetAtr(owner, base.c_str(), atr); }

// The first item row of kind whose child block is block.
SheetRow* ItemRowOf(SheetBlock* sheet, int kind, int block) {
  // The kind is compared as well as the slot, because rows of other kinds can hold the same
  // childSlot value. With no match the callers skip the parent row but still recalculate and write
  // the sheet.
  for (SheetRow& r : sheet->rows)
    if (r.kind == kind && r.childSlot == block) return &r;
  return nullptr;
}

void Totals(const SheetBlock* sheet, double* amount, double* cost) {
  *amount = *cost = 0;
  // Amount and cost are the only sums asked for; the other outputs are passed as null.
  GetGoukei(sheet, 0, kSheetRows, amount, nullptr, cost, nullptr, nullptr, nullptr, 1);
}
}  // namespace

int TotalsInserter::PutTotalsIntoSheet(SheetBlock* sheet, int level) {
  SheetAtr atr{};
  if (AtrOf(owner_, base_, &atr) != 1) return -1;
  return PutTotals(sheet, level, atr);
}

int TotalsInserter::PutTotals(SheetBlock* sheet, int level, const SheetAtr& atr) {
  // When replacing, the whole sheet is reset here, so anything needed from its old rows must be
  // taken before this call, as InsertToLevel2 does with the child slots.
  if (!m_append) NewChildSheet(sheet);
  SheetHeader& h = sheet->header;
  if (h.supplyRateOn == 255) h.supplyRateOn = (uint8_t)GetInitHokyuurituV3();
  // 255 marks a rounding not yet chosen, and the start value from the ini file takes its place
  // before the rows are calculated.
  if (h.qtyRounding == 255) h.qtyRounding = (uint8_t)GetInitHiroiV3();
  // The dialog's settings go into the header before PutTotalsRows, which receives the sheet with
  // them already in place. This happens when appending too, so existing rows come under the new
  // settings.
  h.priceBasis = m_settings.priceBasis;
  h.laborColumn = m_settings.laborColumn;
  h.priceColumns = m_settings.priceColumns;
  h.markupColumn = m_settings.markupColumn;
  h.supplyRateOn = m_settings.supplyRateOn;
  return PutTotalsRows(owner_, sheet, m_recs, m_count, atr, m_tax, level);
}

// Works from the bottom up: the level-3 sums go into the level-2 item, the level-2 sheet is
// recalculated, and its sums go into the level-1 item. Taking the level-2 totals before CalkAll
// would pass on sums that had not been recalculated with the new amount.
int TotalsInserter::InsertToLevel3(int level1Block, int block) {
  const char* b = base_.c_str();
  auto sheet3 = std::make_unique<SheetBlock>();
  auto sheet2 = std::make_unique<SheetBlock>();
  auto sheet1 = std::make_unique<SheetBlock>();
  SheetAtr atr{};
  if (AtrOf(owner_, base_, &atr) != 1 || ReadSheet3(owner_, b, sheet3.get(), block) != 1 ||
      ReadSheet2(owner_, b, sheet2.get(), level1Block) != 1 || ReadSheet1(owner_, b, sheet1.get()) != 1)
    return 0;
  const int zero[4] = {0, 0, 0, 0};
  PutTotals(sheet3.get(), 3, atr);
  double a = 0, c = 0;
  Totals(sheet3.get(), &a, &c);
  if (SheetRow* r = ItemRowOf(sheet2.get(), 31, block)) {
    r->unitPrice = a;
    r->amount = a;
    r->costAmount = c;
  }
  CalkAll(sheet2.get(), &atr, &m_tax, zero, 3);
  Totals(sheet2.get(), &a, &c);
  if (SheetRow* r = ItemRowOf(sheet1.get(), 21, level1Block)) {
    r->amount = a;
    r->costAmount = c;
  }
  CalkAll(sheet1.get(), &atr, &m_tax, zero, 3);
  // Nothing has been written up to here; all three sheets changed in memory only.
  EstimateFileSet files(base_);
  files.PutSheet3(block, *sheet3);
  files.PutSheet2(level1Block, *sheet2);
  files.PutSheet1(*sheet1);
  if (files.Commit(owner_) != 1) return 0;
  return UpdateEstimateAmount();
}

int TotalsInserter::InsertToLevel2(int block) {
  const char* b = base_.c_str();
  auto sheet2 = std::make_unique<SheetBlock>();
  auto sheet1 = std::make_unique<SheetBlock>();
  SheetAtr atr{};
  if (AtrOf(owner_, base_, &atr) != 1 || ReadSheet2(owner_, b, sheet2.get(), block) != 1 ||
      ReadSheet1(owner_, b, sheet1.get()) != 1)
    return 0;
  EstimateFileSet files(base_);
  if (!m_append) {
    // The level-3 sheets under this sheet's items are emptied and their slots freed.
    unsigned char loc2[kLocTableSize] = {};
    // The slot table is read before any sheet is altered, so a failure can still leave with
    // nothing written.
    if (ReadLoc2(owner_, b, loc2) != 1) return 0;
    auto empty = std::make_unique<SheetBlock>();
    NewChildSheet(empty.get());
    for (const SheetRow& r : sheet2->rows) {
      // The bound keeps a childSlot beyond the table from writing outside loc2. This loop must run
      // before PutTotals, which clears the kind 31 rows that name the level-3 sheets.
      if (r.kind != 31 || r.childSlot >= kLocTableSize) continue;
      loc2[r.childSlot] = 0;
      files.PutSheet3(r.childSlot, *empty);
    }
    files.PutLoc2(loc2);
  }
  const int zero[4] = {0, 0, 0, 0};
  PutTotals(sheet2.get(), 2, atr);
  double a = 0, c = 0;
  Totals(sheet2.get(), &a, &c);
  if (SheetRow* r = ItemRowOf(sheet1.get(), 21, block)) {
    // The item has quantity 1, so the unit price and the amount are the same sum.
    r->unitPrice = a;
    r->amount = a;
    r->costAmount = c;
  }
  CalkAll(sheet1.get(), &atr, &m_tax, zero, 2);
  files.PutSheet2(block, *sheet2);
  files.PutSheet1(*sheet1);
  if (files.Commit(owner_) != 1) return 0;
  return UpdateEstimateAmount();
}

int TotalsInserter::InsertToLevel1() {
  auto sheet1 = std::make_unique<SheetBlock>();
  EstimateFileSet files(base_);
  SheetAtr atr{};
  // Appending needs the existing sheet and attributes, while replacing reads nothing and lays down
  // a complete new set of files.
  if (m_append) {
    if (AtrOf(owner_, base_, &atr) != 1 || ReadSheet1(owner_, base_.c_str(), sheet1.get()) != 1) return 0;
  } else {
    // A new empty estimate (as a new three-level estimate starts), built here and written
    // together with the inserted sheet.
    atr.expenseRounding[0] = atr.expenseRounding[1] = atr.expenseRounding[2] = atr.expenseRounding[3] = 255;
    atr.labour1Rounding = atr.labour2Rounding = 255;
    const unsigned char loc[kLocTableSize] = {};
    files.PutWhole(".atr", &atr, sizeof atr);
    files.PutWhole(".dt2", nullptr, 0);
    files.PutWhole(".dt3", nullptr, 0);
    files.PutWhole(".loc1", loc, sizeof loc);
    files.PutWhole(".loc2", loc, sizeof loc);
  }
  PutTotals(sheet1.get(), 1, atr);
  files.PutSheet1(*sheet1);
  if (files.Commit(owner_) != 1) return 0;
  return UpdateEstimateAmount();
}

// Called after Commit, so a 0 from here means that the sheets are already on disk while the amount
// in the drawer was not updated. -1 gets its own message, saying that the estimate was moved or
// deleted elsewhere; other failures are reported as a write error.
int TotalsInserter::UpdateEstimateAmount() {
  const int stored = UpdateSheetAttrKingaku(owner_, drawerFile_.c_str(), base_.c_str());
  if (stored == -1) {
    const size_t cut = base_.find_last_of('\\');
    const std::string stem = cut == std::string::npos ? base_ : base_.substr(cut + 1);
    MessageBox(owner_, (stem + " は他で移動または削除されているため、金額を書き込めませんでした。").c_str(), "ERR", MB_OK);
    return 0;
  }
  if (stored != 1) {
    MessageBox(owner_, crt_format("%s Write Err", drawerFile_.c_str()).c_str(), "ERR", MB_OK);
    return 0;
  }
  m_inserted = 1;
  return 1;
}
