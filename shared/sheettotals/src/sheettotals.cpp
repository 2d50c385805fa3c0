/*
 * Carries totals into sheets held in memory, as new material rows or as the unit prices of an
 * owning row. PutTotalsRows passes its tax block to CalkAll in the layout ReadCalkTaxBlock fills.
 */
#include "sheettotals/sheettotals.h"

#include <cstring>

#include "gavrin3/calk.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetrec.h"
#include "gavrin3/zairow.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/msgbox.h"
#include "tirnel3/settings_calc.h"
#include "trazel3/trazel3.h"

CalkTaxBlock ReadCalkTaxBlock(int dataKind) {
  CalkTaxBlock t{};
  char name[100] = {};
  int rate = 0, form = 0, disp = 0;
  GetTaxIni(name, &rate, &form, &disp);
  // Cut at a character, so no half of a two-byte one is left: a 30-byte name keeps 28 bytes here.
  plat::SjisCopyCut(t.name, name, sizeof t.name);
  t.rate = rate;
  t.form = form;
  int m[7] = {};
  GetTaxModeIni(&m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6]);
  for (int i = 0; i < 5; ++i) t.mode[i] = m[i];
  // Any kind other than 2 takes the estimates' mode.
  t.docMode = dataKind == 2 ? m[6] : m[5];
  return t;
}

int PutTotalsRows(HWND owner, SheetBlock* sheet, const RzfShuukeiRec* recs, int count, const SheetAtr& atr,
                  const CalkTaxBlock& tax, int level) {
  const int end = WhatIsEndOfData(sheet);
  const int p = WhatIsEndOfZairyou(sheet);
  int n = count < 0 || !recs ? 0 : count;
  // Expense and tax rows use up room too: 296 materials and 2 others in 300 rows leave 2 places
  // for 3 totals.
  if (n > kSheetRows - end) {
    n = kSheetRows - end;
    MessageBox(owner, crt_format("先頭から[%d]ｹしか貼付けできませんでした。", n).c_str(), "確認", MB_OK);
  }
  // With 2 materials, 1 other row and 3 totals, row 2 moves to 5 and the totals fill 2 to 4.
  if (n > 0) {
    // The rows after the last material (expense and tax rows) move down.
    std::memmove(&sheet->rows[p + n], &sheet->rows[p], sizeof(SheetRow) * (size_t)(end - p));
    for (int i = 0; i < n; ++i) {
      const RzfShuukeiRec& r = recs[i];
      SheetRow row{};
      SetDairyouData(sheet, &row, &r.group, &r.kind, &r.item, r.quantity, -1, 100, 100, 100, r.masterKind, 100, 1, 0);
      sheet->rows[p + i] = row;
    }
  }
  const int zero[4] = {0, 0, 0, 0};
  // Runs even when no row went in, so the sheet is recalculated either way.
  CalkAll(sheet, &atr, &tax, zero, level);
  return n;
}

namespace {
// A value printed with fmt and read back: the suite's text rounding.
double TextRound(double value, const char* fmt) { return crt_atof(crt_format(fmt, value).c_str()); }
}  // namespace

void SetParentRowTotals(SheetBlock* parent, int block, double amount, double cost, double manHours1,
                        double manHours2) {
  for (int i = 0; i < kSheetRows; ++i) {
    SheetRow* r = &parent->rows[i];
    // Only the first matching row is filled.
    if ((r->kind == 21 || r->kind == 31) && r->childSlot == block) {
      r->unitPrice = amount;
      // Quantity 1.5 at 33.5 gives 50.25, stored as 50.
      r->amount = TextRound(r->estimateQty * r->unitPrice, "%.0lf");
      r->costUnitPrice = cost;
      r->costAmount = TextRound(r->estimateQty * r->costUnitPrice, "%.0lf");
      // Narrowed to float first; the hours below are worked out from the narrowed rate.
      r->laborRate1 = (float)manHours1;
      // In double, stored in the float field.
      r->manHours1 = (float)TextRound((double)r->laborRate1 * r->estimateQty, "%.3lf");
      r->laborRate2 = (float)manHours2;
      r->manHours2 = (float)TextRound((double)r->laborRate2 * r->estimateQty, "%.3lf");
      CalRiekiGaku(r);
      Calwarikake(r);
      return;
    }
  }
}
