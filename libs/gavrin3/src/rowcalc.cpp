// The single calculation steps of a row: quantities, amounts, cost, man-hours, mark-up
// and profit.
#include <cmath>

#include "calcint.h"
#include "gavrin3/zairow.h"
#include "textround.h"
#include "tirnel3/settings_calc.h"

using gavrin::Places3;
using gavrin::TextRound;
using gavrin::Whole;

double GetMitumori(const SheetRow* row, int supplyOn) {
  double q = row->takeoffQty;
  if (supplyOn == 1) q = row->takeoffQty * (1 + row->supplyRate * 0.01);
  return Places3(q);
}

void CalMitumori(SheetRow* row, int mode) {
  double q = GetMitumori(row, (row->flags & kRowSupply) ? 1 : 0);
  // The biased modes move a value of three places by 0.4 (0.04) before rounding. A value
  // that lands exactly on the half goes the mode's way (2.1 up gives 3, 2.9 down gives 2);
  // in binary doubles it would land on either side of the half by chance.
  const double tie = 1e-6;
  double r;
  switch (mode) {
    case 0: r = Places3(q); break;
    case 1: r = Whole(q); break;
    case 2: r = Whole(q + 0.4 + tie); break;
    case 3: r = Whole(q - 0.4 - tie); break;
    case 4: r = TextRound(q, 1); break;
    case 5: r = TextRound(q + 0.04 + tie, 1); break;
    case 6: r = TextRound(q - 0.04 - tie, 1); break;
    default: r = TextRound(q, 1); break;
  }
  if ((row->flags & kRowSupply) && r < 0) r = 0;
  row->estimateQty = (float)r;
}

namespace {

// The amount rule for a product of 0 or more.
double AmountOf(double p, int mode) {
  double w = TextRound(p, 2);
  if (mode == 2)
    w += 0.4;
  else if (mode == 3 && w != 0)
    w -= 0.5;
  return Whole(w);
}

}  // namespace

int CalUrigakuBySuuTanka(SheetRow* row, int amountMode) {
  if (!(row->flags & kRowHorizontal)) return 0;
  double p = row->estimateQty * row->unitPrice;
  row->amount = p < 0 ? -AmountOf(-p, amountMode) : AmountOf(p, amountMode);
  return 1;
}

void CalGenKingaku(SheetRow* row) {
  double q = GetGenkaKeisanIni() == 1 ? row->takeoffQty : row->estimateQty;
  row->costAmount = Whole(q * row->costUnitPrice + 0.4);
}

// Taken in double and stored in the float field: single precision would round
// 0.003 x 1.5 down to 0.004.
void CalKousuu1(SheetRow* row) { row->manHours1 = (float)Places3((double)row->laborRate1 * row->estimateQty); }
void CalKousuu2(SheetRow* row) { row->manHours2 = (float)Places3((double)row->laborRate2 * row->estimateQty); }

void CalRiekiGaku(SheetRow* row) {
  if (row->flags & (kRowHorizontal | kRowExpense | kRowVertical)) row->profit = row->amount - row->costAmount;
}

void Calwarikake(SheetRow* row) { gavrin::Calwarikake(row, gavrin::ProfitSetting()); }

namespace gavrin {

void Calwarikake(SheetRow* row, int rieki) {
  if (!(row->flags & (kRowHorizontal | kRowVertical))) return;
  double amount = row->amount, cost = row->costAmount;
  if (cost == 0) {
    row->markupPercent = -1;
    return;
  }
  double x;
  if (rieki == 0) {
    x = (amount - cost) / cost * 100;
  } else {
    // A margin on a zero amount has no value.
    if (amount == 0) {
      row->markupPercent = -1;
      return;
    }
    x = (amount - cost) * 100 / amount;
  }
  x = Whole(x);
  row->markupPercent = (x >= -10000 && x <= 10000) ? (float)x : -1.0f;
}

}  // namespace gavrin
