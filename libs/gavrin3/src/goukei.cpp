// Totals of a range of rows, as the totals rows, the rounding difference and the programs'
// total displays take them.
#include "calcint.h"
#include "gavrin3/calk.h"
#include "kinds.h"
#include "textround.h"

using gavrin::KindIs;

namespace {

void ClampRange(int& first, int& end) {
  if (first < 0) first = 0;
  if (end > kSheetRows) end = kSheetRows;
}

// Discounts and deductions add their amounts to totals but not their costs.
bool AmountOnly(int kind) { return KindIs(kind, gavrin::kDiscount) || kind == 46; }

}  // namespace

// Adds up rows first to end - 1; an empty range or a null sheet gives zeros, and each output may
// be null.
void GetGoukei(const SheetBlock* sheet, int first, int end, double* amount, double* amountCopy,
               double* cost, double* profit, double* manHours1, double* manHours2, int withTax) {
  double a = 0, c = 0, p = 0, h1 = 0, h2 = 0;
  ClampRange(first, end);
  for (int j = first; sheet && j < end; ++j) {
    const SheetRow& r = sheet->rows[j];
    // A dwelling-unit row replaces the sums so far, as its figures are already built from the rows
    // above: 100 and 200, then a unit row of 900, then 50 make 950.
    if (r.kind == 23) {
      a = r.amount;
      c = r.costAmount;
      p = r.profit;
      h1 = gavrin::Places3(r.manHours1);
      h2 = gavrin::Places3(r.manHours2);
    } else if (KindIs(r.kind, gavrin::kExpenseBase) && (r.flags & kRowVertical)) {
      a += r.amount;
      // Labour rows count in the money totals but leave the man-hours alone.
      if (!KindIs(r.kind, gavrin::kLabourKind)) {
        double p1, p2;
        gavrin::Places3Pair(r.manHours1, r.manHours2, &p1, &p2);
        h1 += p1;
        h2 += p2;
      }
      if (!AmountOnly(r.kind)) {
        c += r.costAmount;
        p += r.profit;
      }
    } else if (KindIs(r.kind, gavrin::kTaxKind) && withTax == 1) {
      // Tax goes into the amount only, never into cost or profit.
      a += r.amount;
    }
  }
  if (amount) *amount = a;
  if (amountCopy) *amountCopy = a;
  if (cost) *cost = c;
  if (profit) *profit = p;
  if (manHours1) *manHours1 = h1;
  if (manHours2) *manHours2 = h2;
}

// Unlike GetGoukei, does not start over at a dwelling-unit row, and takes tax from kind 25 alone.
void GetGoukeiWithoutTosuu(const SheetBlock* sheet, int first, int end, double* raw,
                           double* rounded, double* cost, int withTax) {
  double a = 0, c = 0;
  ClampRange(first, end);
  for (int j = first; sheet && j < end; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (KindIs(r.kind, gavrin::kExpenseBase) && (r.flags & kRowVertical)) {
      a += r.amount;
      if (!AmountOnly(r.kind)) c += r.costAmount;
    } else if (r.kind == 25 && withTax == 1) {
      a += r.amount;
    }
  }
  if (raw) *raw = a;
  if (cost) *cost = c;
  // With totalRounding 2 a total of 1234 becomes 1300; with 18 the low four bits are still 2 but
  // the total is cut to 1200.
  if (rounded) *rounded = sheet && IsHasuuOk(sheet) ? gavrin::SheetTotalRound(sheet->header.totalRounding, a) : a;
}

// Looks at the whole sheet, whatever range is being totalled.
int IsHasuuOk(const SheetBlock* sheet) {
  if (!sheet) return 0;
  for (const SheetRow& r : sheet->rows)
    if ((r.kind == 4 || r.kind == 7) && r.option != 0) return 1;
  return 0;
}
