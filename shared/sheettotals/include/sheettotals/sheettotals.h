// Drawing totals into a sheet: the totals become material rows after the sheet's last
// material row, and the sheet is recalculated with the suite's tax settings. The caller
// prepares the sheet first (started afresh or kept, its price and labour columns).
// Also the rule that carries a child sheet's totals into the item row that owns it, which
// the estimating editor and the converter of older data share.
#pragma once
#include <cstdint>

#include "plat/wintypes.h"

struct RzfShuukeiRec;
struct SheetBlock;
struct SheetAtr;

#pragma pack(push, 1)
// The tax settings block handed to CalkAll.
struct CalkTaxBlock {
  char name[30];
  int32_t rate;
  int32_t form;
  int32_t mode[5];    // [TAX] MODE values 1-5
  int32_t docMode;    // MODE value 6 (estimates) or 7 (invoices)
};
#pragma pack(pop)
static_assert(sizeof(CalkTaxBlock) == 62);

// From the suite settings (GetTaxIni, GetTaxModeIni); dataKind 1 estimates (and the
// ledger's entries), 2 invoices.
CalkTaxBlock ReadCalkTaxBlock(int dataKind);

// Puts count totals into sheet in memory, then recalculates it at level with the
// attribute record and tax block. When the sheet cannot take them all, the first that fit
// go in after the message "先頭から[n]ｹしか貼付けできませんでした。". The number put in.
int PutTotalsRows(HWND owner, SheetBlock* sheet, const RzfShuukeiRec* recs, int count, const SheetAtr& atr,
                  const CalkTaxBlock& tax, int level);

// Writes a child sheet's totals into its owning item row (kind 21 or 31 with that child
// slot) as a price per unit; nothing when no row owns the block.
void SetParentRowTotals(SheetBlock* parent, int block, double amount, double cost, double manHours1,
                        double manHours2);
