// Support-material rows (10-13) priced from the support percentages of the material rows
// above them, and accessory rows (28, 48) priced from the item or material rows above.
#include "calcint.h"
#include "passes.h"
#include "gavrin3/calk.h"
#include "gavrin3/hasuu.h"
#include "gavrin3/zairow.h"
#include "kinds.h"
#include "textround.h"

using gavrin::KindIs;
using gavrin::Whole;

// Returns the index of the first material row from start on whose rate k is not zero; a rate of 5
// on an amount of 2000 gives a share of 100. With -1 neither share is written.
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

void PriceAccessoryRow(SheetBlock* sheet, int i) {
  SheetRow& row = sheet->rows[i];
  long long counter = TruncInt(row.takeoffQty);  // counted down by at most 300 rows: never wraps
  double p = TruncInt(row.unitPrice);
  double sa = 0, sc = 0, sq = 0;
  // Walks upward until counter runs out: a takeoffQty of 3 sums the nearest three material or item
  // rows, and other kinds are passed over uncounted.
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
    // Here unitPrice multiplies the summed quantities instead of being a percentage. Only the
    // amount takes the digits: 1234 with roundingDigits 2 becomes 1300, the cost stays 1234.
    double v = Whole(p * sq);
    row.amount = AdjustByHasuu(v, row.roundingDigits);
    row.costAmount = v;
  }
  CalRiekiGaku(&row);
}

}  // namespace gavrin

namespace gavrin {

// Clears only bit k of seekSupport_, so the other supports keep their state.
void SupportPass::Support(SheetRow& r, int k) {
  r.amount = AdjustByHasuu(Whole(a_[k]), r.roundingDigits);
  r.costAmount = Whole(c_[k]);
  CalRiekiGaku(&r);
  seekSupport_ &= ~(1u << k);
}

}  // namespace gavrin

void CalAllDoujyou(SheetBlock* sheet) {
  if (!sheet) return;
  gavrin::SupportPass support(sheet);
  // Rows must go in from the top, since a support row is priced from those above it.
  for (int i = 0; i < kSheetRows; ++i) support.Row(i, sheet->rows[i].kind, gavrin::ClassOf(sheet->rows[i].kind));
}
