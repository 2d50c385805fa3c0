// Unit and cost prices of a material row from the master's price sets.
#include "calcint.h"
#include "gavrin3/zairow.h"
#include "textround.h"

using gavrin::Whole;

namespace {

// Columns outside 0-2 (a header still holding 255) read as no price, never past the record.
double CostPrice(const ZaiItemRec* item, int column) {
  return item && column >= 0 && column <= 2 ? item->costPrices[column] : 0;
}
double SalePrice(const ZaiItemRec* item, int column) {
  return item && column >= 0 && column <= 2 ? item->salePrices[column] : 0;
}
int MarkupRate(const ZaiKindRec* kind, int column) {
  return kind && column >= 0 && column <= 2 ? kind->markupRates[column] : 0;
}

// The cost price p marked up by k percent: on cost, or as a margin of the sale price.
// A margin of 100 % has no price; the cost price is then kept as it is.
double MarkedUp(double p, int k, int rieki) {
  if (rieki == 0) return (100 + k) * p * 0.01;
  if (k == 100) return p;
  return p * 100 / (100 - k);
}

}  // namespace

int SetDairyouTanka(const SheetHeader* sheet, int priceBasis, int priceColumns, SheetRow* row,
                    const ZaiKindRec* workKind, const ZaiItemRec* item, int rate) {
  double c = CostPrice(item, priceColumns & 15);
  double s = SalePrice(item, (priceColumns >> 4) & 15);
  bool markupOn = sheet && sheet->markupOn == 1;
  int k = MarkupRate(workKind, sheet ? sheet->markupColumn : 0);

  auto fromCost = [&]() {
    double base = c;
    if (markupOn && c != 0) base = MarkedUp(c, k, gavrin::ProfitSetting());
    row->unitPrice = Whole(rate * Whole(base) * 0.01);
    row->costRate = (uint8_t)rate;
    row->priceRate = 100;
    return 0;
  };
  auto fromSale = [&]() {
    row->unitPrice = Whole(rate * s * 0.01);
    row->costRate = 100;
    row->priceRate = (uint8_t)rate;
    return 1;
  };

  if (priceBasis != 0) return s != 0 ? fromSale() : fromCost();
  if (c != 0) return fromCost();
  if (s != 0) return fromSale();
  // Neither price: the row's own price is taken back to 100 % and re-rated.
  double pr = row->priceRate == 0 ? 100 : row->priceRate;
  row->unitPrice = Whole(rate * (row->unitPrice / pr * 100) * 0.01);
  row->costRate = 100;
  row->priceRate = (uint8_t)rate;
  return 1;
}

void SetDairyouGenka(const SheetHeader*, int, int priceColumns, SheetRow* row, const ZaiKindRec*,
                     const ZaiItemRec* item, int rate) {
  double c = CostPrice(item, priceColumns & 15);
  double s = SalePrice(item, (priceColumns >> 4) & 15);
  double v;
  if (c != 0) {
    v = rate * c * 0.01;
  } else if (s != 0) {
    v = rate * s * 0.01;
  } else {
    double cr = row->costRate == 0 ? 100 : row->costRate;
    v = rate * (row->costUnitPrice / cr * 100) * 0.01;
  }
  row->costUnitPrice = Whole(v);
  row->costRate = (uint8_t)rate;
}

void GetTankaData(double* costBased, double* saleBased, int costColumn, int saleColumn,
                  int markupColumn, int, const ZaiKindRec* workKind, const ZaiItemRec* item,
                  int rate, int markupOn, int rateOnCost, int rateOnSale) {
  double c = CostPrice(item, costColumn);
  double s = SalePrice(item, saleColumn);
  int k = MarkupRate(workKind, markupColumn);
  bool rated = rateOnCost == 1 || rateOnSale == 1;
  double cb;
  if (markupOn == 1) {
    int rieki = gavrin::ProfitSetting();
    if (!rated)
      cb = MarkedUp(c, k, rieki);
    else if (rieki == 0)
      cb = (100 + k) * c * rate * 0.0001;
    else
      cb = MarkedUp(c, k, rieki) * rate * 0.01;
  } else {
    cb = rated ? rate * c * 0.01 : c;
  }
  if (costBased) *costBased = Whole(cb);
  if (saleBased) *saleBased = Whole(rateOnSale == 1 ? rate * s * 0.01 : s);
}
