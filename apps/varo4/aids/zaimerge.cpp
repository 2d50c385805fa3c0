/*
 * Sums equal material rows of a sheet into the first of them and can undo this. ZaiMergeState
 * copies the rows aside, MergeZaiRowList builds the new list from that copy, and the list then
 * replaces the rows of the sheet. The copy lives until Commit drops it or Cancel puts it back, and
 * while it exists no second merge can begin.
 */
#include "zaimerge.h"

#include <cstring>

#include "gavrin3/rowattr.h"
#include "gavrin3/zairow.h"

namespace {
// Material rows and those of IsKeptKind go into the result. A kind in none of these groups is
// dropped as well, but HasMergeLostRows does not report it.
bool IsLostKind(int k) {
  return (k >= 10 && k <= 15) || (k >= 18 && k <= 20) || k == 22 || k == 25 || (k >= 28 && k <= 30) ||
         k == 48 || k == 49 || (k >= 54 && k <= 57);
}
bool IsKeptKind(int k) {
  return (k >= 4 && k <= 8) || k == 23 || k == 21 || k == 31 || k == 32 || k == 17 || k == 33;
}
// Only a 1 in cond makes a field count. With all seven at 0, any two material rows are equal.
bool Equal(const ZaiMergeCond& c, const SheetRow& a, const SheetRow& b) {
  if (c.v[0] == 1 && std::strcmp(a.name, b.name) != 0) return false;
  if (c.v[1] == 1 && std::strcmp(a.spec, b.spec) != 0) return false;
  if (c.v[2] == 1 && std::strcmp(a.unit, b.unit) != 0) return false;
  if (c.v[3] == 1 && a.unitPrice != b.unitPrice) return false;
  if (c.v[4] == 1 && a.costUnitPrice != b.costUnitPrice) return false;
  if (c.v[5] == 1 && a.laborRate1 != b.laborRate1) return false;
  if (c.v[6] == 1 && a.laborRate2 != b.laborRate2) return false;
  return true;
}
}  // namespace

int HasMergeLostRows(const SheetRow* rows) {
  for (int i = 0; i < kSheetRows; ++i)
    if (IsLostKind(rows[i].kind)) return 0;
  return 1;
}

int MergeIntoEqualRow(int amountRounding, const ZaiMergeCond& cond, SheetRow* out, int n,
                      const SheetRow* row) {
  for (int k = 0; k < n; ++k) {
    SheetRow& o = out[k];
    // Only material rows take quantities: an item, expense or labour row named like a
    // material stays as it is.
    if (!IsZairyou(o.kind) || !Equal(cond, o, *row)) continue;
    // Only quantities are added; the figures derived from them are then recalculated. If prices
    // are not compared, 2 at 100 and 3 at 120 become 5 at the first row's price of 100.
    o.estimateQty += row->estimateQty;
    o.takeoffQty += row->takeoffQty;
    CalUrigakuBySuuTanka(&o, amountRounding);
    CalGenKingaku(&o);
    CalRiekiGaku(&o);
    Calwarikake(&o);
    CalKousuu1(&o);
    CalKousuu2(&o);
    return 1;
  }
  return 0;
}

int MergeZaiRowList(const SheetRow* rows, SheetRow* out, const ZaiMergeCond& cond, int amountRounding) {
  // out must not overlap rows, since it is cleared before they are read.
  std::memset(out, 0, sizeof(SheetRow) * kSheetRows);
  int n = 0;
  for (int i = 0; i < kSheetRows; ++i) {
    const SheetRow& r = rows[i];
    if (IsZairyou(r.kind)) {
      if (MergeIntoEqualRow(amountRounding, cond, out, n, &r)) continue;
      // At most one row is added for each one read, so n cannot pass kSheetRows.
      out[n++] = r;
    } else if (IsKeptKind(r.kind)) {
      out[n++] = r;
    }
  }
  return n;
}

bool ZaiMergeState::Begin(SheetBlock* sheet, const ZaiMergeCond& cond, int amountRounding) {
  // A second merge would replace the only copy of the original rows.
  if (kept_) return false;
  kept_ = std::make_unique<Rows>();
  auto out = std::make_unique<Rows>();
  std::memcpy(kept_->r, sheet->rows, sizeof kept_->r);
  MergeZaiRowList(kept_->r, out->r, cond, amountRounding);
  std::memcpy(sheet->rows, out->r, sizeof out->r);
  return true;
}

bool ZaiMergeState::Cancel(SheetBlock* sheet) {
  if (!kept_) return false;
  // Only the rows return; the sheet header is not part of the copy.
  std::memcpy(sheet->rows, kept_->r, sizeof kept_->r);
  kept_.reset();
  return true;
}
