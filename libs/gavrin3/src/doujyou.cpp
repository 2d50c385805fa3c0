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

namespace {

// The courses of the four support kinds. Each kind k follows its own course as the sheet is
// read down: look for a key material row (a support percentage for k), take the run of
// material rows after it (those of the key's group and work kind with a percentage), then
// look for the next support row of kind 10 + k and price it. The state of the four courses
// is kept as bit masks: bit k set in inRun or seekSupport, neither while a course looks for
// its key.
struct Courses {
  unsigned inRun = 0, seekSupport = 0;
  int group[4] = {}, workKind[4] = {};  // the key rows'
  double a[4] = {}, c[4] = {};

  void Material(const SheetRow& r) {
    const uint8_t* rates = r.workKind.supportRates;
    const unsigned set = (rates[0] != 0) | (rates[1] != 0) << 1 | (rates[2] != 0) << 2 | (rates[3] != 0) << 3;
    // A course that looks for its support row passes over material rows.
    for (unsigned open = set & ~seekSupport; open; open &= open - 1) {
      const int k = __builtin_ctz(open);
      const int p = rates[k];
      if (inRun & (1u << k)) {
        if (r.group.groupCode != group[k] || r.workKind.kindCode != workKind[k]) continue;
        a[k] += p * r.amount * 0.01;
        c[k] += p * r.costAmount * 0.01;
      } else {
        inRun |= 1u << k;
        group[k] = r.group.groupCode;
        workKind[k] = r.workKind.kindCode;
        a[k] = p * r.amount * 0.01;
        c[k] = p * r.costAmount * 0.01;
      }
    }
  }
  // Any other row ends the runs above it.
  void EndRuns() {
    seekSupport |= inRun;
    inRun = 0;
  }
  // Support row r of kind 10 + k, priced when its course looks for it.
  void Support(SheetRow& r, int k) {
    if (!(seekSupport & (1u << k))) return;
    r.amount = AdjustByHasuu(Whole(a[k]), r.roundingDigits);
    r.costAmount = Whole(c[k]);
    CalRiekiGaku(&r);
    seekSupport &= ~(1u << k);  // looks for a key again from the row below
  }
};

// Support and accessory rows in one pass down the sheet. The courses read only material
// rows and write only their own support rows, and the accessory rows read only material
// and item rows, so none sees what another writes. With labour, the labour rows are priced
// in the same pass: they read only the man-hours of material and comment rows.
void SupportAndAccessoryRows(SheetBlock* sheet, gavrin::LabourPass* labour) {
  using gavrin::kMaterial;
  Courses courses;
  for (int i = 0; i < kSheetRows; ++i) {
    SheetRow& r = sheet->rows[i];
    const int kind = r.kind;
    if (labour) labour->Row(r);
    if (KindIs(kind, kMaterial)) {
      courses.Material(r);
      continue;
    }
    courses.EndRuns();
    if (kind >= 10 && kind <= 13)
      courses.Support(r, kind - 10);
    else if ((kind == 28 || kind == 48) && i >= 1)
      gavrin::PriceAccessoryRow(sheet, i);
  }
}

}  // namespace

void CalAllDoujyou(SheetBlock* sheet) {
  if (sheet) SupportAndAccessoryRows(sheet, nullptr);
}

namespace gavrin {

void CalcSupportAccessoryLabourRows(SheetBlock* sheet, const SheetAtr* atr, int rieki) {
  LabourPass labour(atr, rieki);
  SupportAndAccessoryRows(sheet, &labour);
}

}  // namespace gavrin
