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

void PriceAccessoryRow(SheetBlock* sheet, int i) {
  SheetRow& row = sheet->rows[i];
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

}  // namespace gavrin

// Support rows of the four kinds and accessory rows, in one pass down the sheet. Each
// support kind k follows its own course as the sheet is read down: look for a key material
// row (a support percentage for k), take the run of material rows after it (those of the
// key's group and work kind with a percentage), then look for the next support row of kind
// 10 + k and price it. The courses read only material rows and write only their own
// support rows, and the accessory rows read only material and item rows, so none sees
// what another writes.
void CalAllDoujyou(SheetBlock* sheet) {
  if (!sheet) return;
  using gavrin::kMaterial;
  enum Step : uint8_t { kSeekKey, kInRun, kSeekSupport };
  struct Course {
    Step step = kSeekKey;
    int group = 0, workKind = 0;  // the key row's
    double a = 0, c = 0;
  } course[4];
  for (int i = 0; i < kSheetRows; ++i) {
    SheetRow& r = sheet->rows[i];
    const int kind = r.kind;
    if (KindIs(kind, kMaterial)) {
      // Material rows start a course that looks for its key and add to one in its run;
      // a course that looks for its support row passes over them.
      for (int k = 0; k < 4; ++k) {
        Course& s = course[k];
        const int p = r.workKind.supportRates[k];
        if (p == 0 || s.step == kSeekSupport) continue;
        if (s.step == kInRun) {
          if (r.group.groupCode != s.group || r.workKind.kindCode != s.workKind) continue;
          s.a += p * r.amount * 0.01;
          s.c += p * r.costAmount * 0.01;
        } else {
          s.step = kInRun;
          s.group = r.group.groupCode;
          s.workKind = r.workKind.kindCode;
          s.a = p * r.amount * 0.01;
          s.c = p * r.costAmount * 0.01;
        }
      }
      continue;
    }
    // Any other row ends the runs above it; it may be the support row a course looks for.
    for (Course& s : course)
      if (s.step == kInRun) s.step = kSeekSupport;
    if (kind >= 10 && kind <= 13) {
      Course& s = course[kind - 10];
      if (s.step != kSeekSupport) continue;
      r.amount = AdjustByHasuu(Whole(s.a), r.roundingDigits);
      r.costAmount = Whole(s.c);
      CalRiekiGaku(&r);
      s.step = kSeekKey;  // from the row below
    } else if ((kind == 28 || kind == 48) && i >= 1) {
      gavrin::PriceAccessoryRow(sheet, i);
    }
  }
}
