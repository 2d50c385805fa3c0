// A material row built from the three master records and the sheet's price settings.
#include <cstring>

#include "calcint.h"
#include "gavrin3/zairow.h"
#include "plat/cp932.h"
#include "textround.h"

using gavrin::Places3;
using gavrin::Whole;

namespace {

// Copies a master text into a row field of the same width, always terminated.
template <size_t N, size_t M>
void CopyText(char (&dst)[N], const char (&src)[M]) {
  static_assert(N >= M);
  // A master text may fill all M bytes without a terminator, so it is closed with a zero here
  // before the string copy reads it.
  char tmp[M + 1];
  std::memcpy(tmp, src, M);
  tmp[M] = 0;
  plat::SjisCopyCut(dst, tmp, M);
}

}  // namespace

// Works in order of need: quantity, sale price, amount, cost, profit, labour, markup. A null
// master or header reads as an all-zero record; a null row does nothing. The masters must not
// point into the row itself, which is cleared before they are copied.
void SetDairyouData(const SheetHeader* sheet, SheetRow* row, const ZaiGroupRec* group,
                    const ZaiKindRec* workKind, const ZaiItemRec* item, double takeoffQty,
                    int amountMode, int saleRate, int laborFactor1, int laborFactor2, int kind,
                    int costRate, int symbol, int costFromPrice) {
  static const ZaiGroupRec kNoGroup{};
  static const ZaiKindRec kNoKind{};
  static const ZaiItemRec kNoItem{};
  static const SheetHeader kNoHeader{};
  if (!row) return;
  if (!group) group = &kNoGroup;
  if (!workKind) workKind = &kNoKind;
  if (!item) item = &kNoItem;
  if (!sheet) sheet = &kNoHeader;

  std::memset(row, 0, sizeof *row);
  row->kind = (uint16_t)kind;
  row->flags = 0;
  row->supplyRate = workKind->supplyRate;

  uint16_t flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
  if (symbol == 1) flags |= kRowSymbol;
  if (sheet->supplyRateOn == 1) flags |= kRowSupply;
  row->flags = flags;

  row->qtyRounding = sheet->qtyRounding;
  row->roundingDigits = sheet->totalRounding;

  row->group = *group;
  row->workKind = *workKind;
  row->item = *item;
  CopyText(row->name, item->name);
  CopyText(row->subText, item->subText);
  CopyText(row->spec, item->spec);
  CopyText(row->unit, item->unit);

  row->takeoffQty = (float)takeoffQty;
  CalMitumori(row, row->qtyRounding);

  // 1 also comes back at price basis 0 when the item has neither price: the row's own price is
  // then re-rated, and the clearing above has left that at 0.
  if (SetDairyouTanka(sheet, sheet->priceBasis, sheet->priceColumns, row, workKind, item, saleRate) == 1)
    row->flags |= kRowSalePrice;
  CalUrigakuBySuuTanka(row, amountMode);

  // The low four bits pick the cost column, the next four the sale column: 0x21 is cost 1, sale 2.
  // Anything above 2 reads as no price.
  int costCol = sheet->priceColumns & 15, saleCol = (sheet->priceColumns >> 4) & 15;
  double c = costCol <= 2 ? item->costPrices[costCol] : 0;
  double s = saleCol <= 2 ? item->salePrices[saleCol] : 0;
  double t = Whole(c);
  if (costFromPrice == 1) t = Whole(saleRate * c * 0.01);
  // A cost price is stored at rate 100 even with saleRate worked in: 80 % of 500 gives 400 at 100.
  // If it comes to 0, the sale price stands in: 60 % of 1,000 gives 600 at 60.
  if (t != 0) {
    row->costUnitPrice = t;
    row->costRate = 100;
  } else {
    row->costUnitPrice = Whole(costRate * s * 0.01);
    row->costRate = (uint8_t)costRate;
  }

  CalGenKingaku(row);
  // With no cost the profit is 0, not the whole amount.
  row->profit = row->costAmount != 0 ? row->amount - row->costAmount : 0;

  double labor1 = sheet->laborColumn <= 3 ? item->laborRates1[sheet->laborColumn] : 0;
  row->laborRate1 = (float)Places3(laborFactor1 * labor1 * 0.01);
  row->laborRate2 = (float)Places3(laborFactor2 * item->laborRate2 * 0.01);
  CalKousuu1(row);
  CalKousuu2(row);
  gavrin::Calwarikake(row, gavrin::ProfitSetting());
}
