/*
 * Builds labour and expense rows and carries changed sheet totals up through an estimate's three
 * levels. PutRoumuAllSheets works on the files through one sheet buffer: it reads a sheet, changes
 * it, notes its totals by slot number and writes it back before the next read. Level 3 must come
 * before level 2 and level 2 before level 1, because the item rows of each level take their prices
 * from the totals noted just below. MakeKeihiRow stands apart and only fills the row it is given.
 */
#include "roumu.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "gavrin3/gavrin3.h"
#include "startparam.h"
#include "varo4doc.h"
#include "varo4ini.h"

namespace {
struct Totals {
  double amount = 0, cost = 0;
};

// Only the amount and the cost are kept; the other sums are there because GetGoukei hands them out
// too.
Totals SheetTotals(const SheetBlock* s) {
  Totals t;
  double copy = 0, profit = 0, mh1 = 0, mh2 = 0;
  GetGoukei(s, 0, kSheetRows, &t.amount, &copy, &t.cost, &profit, &mh1, &mh2, 1);
  return t;
}

// Item rows of `kind` take their child sheet's new totals.
void TakeChildTotals(SheetBlock* s, int kind, const std::map<int, Totals>& children) {
  // A child total of 12000 and an estimate quantity of 2 give unit price 12000 and amount 24000. A
  // child that could not be read is not in the map, so its row keeps its old figures.
  for (SheetRow& r : s->rows) {
    if (r.kind != kind) continue;
    auto it = children.find(r.childSlot);
    if (it == children.end()) continue;
    r.unitPrice = it->second.amount;
    r.amount = r.estimateQty * r.unitPrice;
    r.costUnitPrice = it->second.cost;
    r.costAmount = r.estimateQty * r.costUnitPrice;
  }
}
}  // namespace

int PutRoumuRowIn(CVaro4Doc* doc, SheetBlock* sheet, const SheetAtr* atr, int kind, const char* name,
                  const char* unit, double price, double cost, int level) {
  // On -1 no row is put in and the sheet is not recalculated here.
  const int r = doc->MakeRoumuRowPlace(sheet, kind);
  if (r == -1) return -1;
  SheetRow row{};
  row.kind = (uint16_t)kind;
  row.flags = kRowVertical | kRowExpense | kRowTax;
  std::snprintf(row.name, sizeof row.name, "%s", name ? name : "");
  row.takeoffQty = row.estimateQty = 1.0f;
  std::snprintf(row.unit, sizeof row.unit, "%s", unit ? unit : "");
  row.unitPrice = price;
  row.costUnitPrice = cost;
  sheet->rows[r] = row;
  CalkAll(sheet, atr, &doc->TaxBlock, Varo4Values.keihiHasuu, level);
  return r;
}

int PutRoumuAllSheets(CVaro4Doc* doc, HWND owner, const char* stem, int kind, const char* name,
                      const char* unit, double price, double cost) {
  bool ok = true;
  auto sheet = std::make_unique<SheetBlock>();
  unsigned char table[100] = {};
  std::map<int, Totals> level3, level2;
  auto recalc = [&](int level) { CalkAll(sheet.get(), doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, level); };
  if (ReadLoc2(owner, stem, table) == 1) {
    for (int b = 0; b < 100; ++b) {
      // A 1 in the table marks a slot in use; b is also the childSlot by which the item rows above
      // find the sheet.
      if (table[b] != 1) continue;
      if (ReadSheet3(owner, stem, sheet.get(), b) != 1) {
        ok = false;
        continue;
      }
      // Only sheets with labour setting 0 take the row; the totals of the others are still noted
      // for the level above.
      if (sheet->header.laborSetting == 0)
        PutRoumuRowIn(doc, sheet.get(), doc->m_atr, kind, name, unit, price, cost, 3);
      level3[b] = SheetTotals(sheet.get());
      // The write stands before && ok, so an earlier failure does not keep this sheet from being
      // written.
      ok = WriteSheet3(owner, stem, sheet.get(), b) == 1 && ok;
    }
  }
  // The table is used again for level 2; the marks of level 3 must not stay in it.
  std::memset(table, 0, sizeof table);
  if (ReadLoc1(owner, stem, table) == 1) {
    for (int b = 0; b < 100; ++b) {
      if (table[b] != 1) continue;
      if (ReadSheet2(owner, stem, sheet.get(), b) != 1) {
        ok = false;
        continue;
      }
      TakeChildTotals(sheet.get(), 31, level3);
      if (sheet->header.laborSetting == 0)
        PutRoumuRowIn(doc, sheet.get(), doc->m_atr, kind, name, unit, price, cost, 2);
      else
        recalc(2);   // its item rows changed: its totals still go up
      level2[b] = SheetTotals(sheet.get());
      ok = WriteSheet2(owner, stem, sheet.get(), b) == 1 && ok;
    }
  }
  if (ReadSheet1(owner, stem, sheet.get()) != 1) return 0;
  TakeChildTotals(sheet.get(), 21, level2);
  if (sheet->header.laborSetting == 0)
    PutRoumuRowIn(doc, sheet.get(), doc->m_atr, kind, name, unit, price, cost, 1);
  else
    recalc(1);
  ok = WriteSheet1(owner, stem, sheet.get()) == 1 && ok;
  return ok ? 1 : 0;
}

void MakeKeihiRow(const SheetAtr* atr, SheetRow* row, double qty, const char* name, double rate,
                  const int v[7], int kind) {
  std::memset(row, 0, sizeof *row);
  row->kind = (uint16_t)kind;
  row->flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
  const uint8_t* rounding = atr ? atr->expenseRounding : nullptr;
  int last = 0;
  // last is the highest switch that is on: 0,1,0,0,1,0,0 gives 5, and 0 means none is on.
  for (int k = 1; k <= 7; ++k)
    if (v[k - 1] == 1) last = k;
  switch (kind) {
    case 4:
    case 7:
      // Here the first switch's own value is the option, not the position of a switch.
      row->option = (uint8_t)(v[0] & 0xFF);
      row->qtyRounding = 1;
      row->roundingDigits = rounding ? rounding[kind == 4 ? 0 : 3] : 0;
      break;
    case 5:
      // No base marked: the first one.
      row->option = (uint8_t)(last ? last : 1);
      row->qtyRounding = 1;
      row->roundingDigits = rounding ? rounding[1] : 0;
      break;
    case 6: {
      row->option = (uint8_t)(last ? last : 1);
      unsigned char* base = reinterpret_cast<unsigned char*>(row);
      // Each switch that is on stores its own number in its 4-byte place: switch 2 puts 2 at
      // offset 288, switch 5 puts 5 at 300. The rest stay 0 from the memset, so the offsets depend
      // on the layout of SheetRow.
      for (int k = 1; k <= 7; ++k)
        if (v[k - 1] == 1) {
          const int32_t value = k;
          std::memcpy(base + 284 + 4 * (k - 1), &value, sizeof value);
        }
      row->qtyRounding = 1;
      row->roundingDigits = rounding ? rounding[2] : 0;
      break;
    }
    default:
      row->option = 0;
      break;
  }
  std::snprintf(row->name, sizeof row->name, "%s", name ? name : "");
  std::snprintf(row->unit, sizeof row->unit, "%s", "式");
  row->takeoffQty = (float)qty;
  if (kind >= 4 && kind <= 7) {
    // For kinds 4 to 7 rate is a percentage, kept without its fraction (12.5 becomes 12); for
    // other kinds it is a price.
    row->costRate = (uint8_t)(int)rate;
    if (GetHistKeihiKikakuHide() == 1) std::snprintf(row->spec, sizeof row->spec, "%.0lf%%", rate);
  } else {
    row->unitPrice = row->amount = row->costUnitPrice = row->costAmount = rate;
  }
  CalMitumori(row, row->qtyRounding);
}
