/*
 * Sets the markup percent of a sheet's material rows, from one of three rate columns or as one
 * fixed percent, then recalculates the changed rows that have a cost price and last the whole
 * sheet.
 */
#include "sheetcmds.h"

#include <cstring>

#include "gavrin3/gavrin3.h"
#include "startparam.h"
#include "varo4doc.h"

void ApplyMarkup(CVaro4Doc* doc, int c, double p, int tankaMode, int kingakuMode) {
  SheetBlock* s = doc->m_cur;
  if (c >= 0 && c <= 2) s->header.markupColumn = (uint8_t)c;
  for (int r = 0; r < kSheetRows; ++r) {
    SheetRow& row = s->rows[r];
    if (!IsZairyou(row.kind)) continue;
    if (c == 3) {
      row.markupPercent = (float)p;
    } else if (c >= 0 && c <= 2) {
      if (row.kind == 3) continue;
      int32_t rate = 0;
      // The rates lie 4 bytes apart from offset 421 (column 2 at 429), not aligned for an int32_t,
      // hence memcpy.
      std::memcpy(&rate, reinterpret_cast<const unsigned char*>(&row) + 421 + 4 * c, sizeof rate);
      row.markupPercent = (float)rate;
    } else {
      continue;
    }
    if (row.costUnitPrice != 0) doc->CalkRow(r, 17, -1, tankaMode, kingakuMode);
  }
  CalkAll(s, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
}
