// Support-material rows (10-13) priced from the support percentages of the material rows
// above them, and accessory rows (28, 48) priced from the item or material rows above.
#include "calcint.h"
#include "gavrin3/calk.h"
#include "gavrin3/hasuu.h"
#include "gavrin3/zairow.h"
#include "kinds.h"
#include "textround.h"

using gavrin::KindIs;
using gavrin::Whole;

int GetDoujyouKeyCode(const SheetBlock* sheet, int start, double* amountShare, double* costShare,
                      int k) {
  if (!sheet || k < 0 || k > 3 || start >= kSheetRows) return -1;
  if (start < 0) start = 0;
  for (int i = start; i < kSheetRows; ++i) {
    const SheetRow& r = sheet->rows[i];
    if (!KindIs(r.kind, gavrin::kMaterial)) continue;
    int p = r.workKind.supportRates[k];
    if (p == 0) continue;
    if (amountShare) *amountShare = p * r.amount * 0.01;
    if (costShare) *costShare = p * r.costAmount * 0.01;
    return i;
  }
  return -1;
}

namespace gavrin {

void PriceSupportRows(SheetBlock* sheet, int k) {
  const int supportKind = 10 + k;
  int start = 0;
  while (start < kSheetRows) {
    double a = 0, c = 0;
    int key = GetDoujyouKeyCode(sheet, start, &a, &c, k);
    if (key < 0) return;
    const SheetRow& keyRow = sheet->rows[key];
    int j = key + 1;
    for (; j < kSheetRows && KindIs(sheet->rows[j].kind, kMaterial); ++j) {
      const SheetRow& r = sheet->rows[j];
      int p = r.workKind.supportRates[k];
      if (p != 0 && r.group.groupCode == keyRow.group.groupCode &&
          r.workKind.kindCode == keyRow.workKind.kindCode) {
        a += p * r.amount * 0.01;
        c += p * r.costAmount * 0.01;
      }
    }
    if (j >= kSheetRows) {  // the run reached the end of the sheet: nothing to price here
      ++start;
      continue;
    }
    int s = j;
    while (s < kSheetRows && sheet->rows[s].kind != supportKind) ++s;
    if (s >= kSheetRows) return;
    SheetRow& row = sheet->rows[s];
    row.amount = AdjustByHasuu(Whole(a), row.roundingDigits);
    row.costAmount = Whole(c);
    CalRiekiGaku(&row);
    start = s + 1;
  }
}

void PriceAccessoryRows(SheetBlock* sheet) {
  for (int i = 1; i < kSheetRows; ++i) {
    SheetRow& row = sheet->rows[i];
    if (row.kind != 28 && row.kind != 48) continue;
    long long counter = TruncInt(row.takeoffQty);  // counted down by at most 300 rows: never wraps
    double p = TruncInt(row.unitPrice);
    double sa = 0, sc = 0, sq = 0;
    for (int j = i - 1; j >= 0; --j) {
      const SheetRow& r = sheet->rows[j];
      if (KindIs(r.kind, kMaterial | kItem)) {
        sa += r.amount;
        sc += r.costAmount;
        sq += r.estimateQty;
        --counter;
      }
      if (counter == 0) break;
    }
    if (row.kind == 28) {
      row.amount = AdjustByHasuu(Whole(p * sa * 0.01 + 0.4), row.roundingDigits);
      row.costAmount = Whole(p * sc * 0.01 + 0.4);
    } else {
      double v = Whole(p * sq);
      row.amount = AdjustByHasuu(v, row.roundingDigits);
      row.costAmount = v;
    }
    CalRiekiGaku(&row);
  }
}

}  // namespace gavrin

void CalAllDoujyou(SheetBlock* sheet) {
  if (!sheet) return;
  bool support[4] = {}, accessory = false;
  for (const SheetRow& r : sheet->rows) {
    if (r.kind >= 10 && r.kind <= 13) support[r.kind - 10] = true;
    if (r.kind == 28 || r.kind == 48) accessory = true;
  }
  for (int k = 0; k < 4; ++k)
    if (support[k]) gavrin::PriceSupportRows(sheet, k);
  if (accessory) gavrin::PriceAccessoryRows(sheet);
}
