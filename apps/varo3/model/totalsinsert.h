// Putting drawing totals into an estimate: material rows built from the totals go into
// the level-1 sheet or the sheet under a level-1 or level-2 item, added after the last
// material or replacing the sheet's rows; the parents' item rows take the new sums, and
// the estimate's amount in the drawer follows. Also the new child sheets and item rows
// that the item-add dialogs make.
//
// Every step reads what it needs first (a sheet, slot table or attribute record that
// cannot be read stops it with the sheet routine's message, before anything is written);
// the changed files are then written together (EstimateFileSet), so that a failure
// leaves the estimate as it was.
#pragma once
#include <cstdint>
#include <string>

#include "plat/wintypes.h"
#include "sheettotals/sheettotals.h"

struct RzfShuukeiRec;
struct SheetBlock;
struct SheetRow;
struct SheetAtr;

// The sheet header bytes the insertion dialog sets.
struct TotalsSheetSettings {
  uint8_t laborColumn = 0;    // byte 17: 歩掛1-1..1-4 = 0-3
  uint8_t priceColumns = 0;   // byte 18: unit-price set x 16 + cost set
  uint8_t priceBasis = 0;     // byte 19: 1 unit-price basis, 0 cost basis
  uint8_t markupColumn = 0;   // byte 20: 0-2, 3, or 4 when none is chosen
  uint8_t supplyRateOn = 1;   // byte 24: 0 when the supply rate is ignored
};

// A new child sheet: the creation defaults with labour, price, basis and mark-up 0.
void NewChildSheet(SheetBlock* sheet);
// An item row (kind 21 or 31) for a master name, with its child block.
void MakeItemRow(SheetRow* row, int kind, const char* name, int childBlock);
// Puts row in at index p of a sheet that holds end used rows: rows p..end-1 move down by
// one. 0 when the sheet is full (end of 300), else 1.
int InsertRowAt(SheetBlock* sheet, int p, const SheetRow& row);

class TotalsInserter {
 public:
  // base: the estimate's data folder and stem; drawerFile: the cabinet's drawer file that
  // holds its record (found there by the stem).
  TotalsInserter(HWND owner, std::string base, std::string drawerFile);

  RzfShuukeiRec* m_recs = nullptr;
  int m_count = 0;
  bool m_append = true;          // 既存ﾃﾞｰﾀに追加; false: delete the rows and add
  TotalsSheetSettings m_settings;
  CalkTaxBlock m_tax{};
  int m_inserted = 0;            // 1 once rows were written and the drawer updated

  // Writes the totals into sheet (in memory) and recalculates it at level with the
  // estimate's attribute record; the number of rows put in (fewer than the totals when
  // the sheet fills, after a message), -1 when the attribute record could not be read.
  int PutTotalsIntoSheet(SheetBlock* sheet, int level);
  // Each returns 1 when the rows were written and the drawer updated, else 0.
  int InsertToLevel1();
  int InsertToLevel2(int block);                 // under the level-1 item of block
  int InsertToLevel3(int level1Block, int block);  // under the level-2 item of block
  int UpdateEstimateAmount();

 private:
  int PutTotals(SheetBlock* sheet, int level, const SheetAtr& atr);
  HWND owner_;
  std::string base_, drawerFile_;
};
