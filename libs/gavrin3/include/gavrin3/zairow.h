// Material rows priced from the masters: the row builder and each of its steps.
// Functions marked so read the profit (利益計算) or cost (原価計算) setting of the suite
// settings file on every call.
#pragma once
#include "gavrin3/sheetrec.h"

// Builds a complete material row of the given kind from the master records, the sheet's
// header (price columns, basis, mark-up, quantity rounding, supply rate, labour column),
// the take-off quantity, the amount mode (1 half up, 2 up, 3 cut off), the sale rate and
// the two labour factors (percent). Reads both settings.
void SetDairyouData(const SheetHeader* sheet, SheetRow* row, const ZaiGroupRec* group,
                    const ZaiKindRec* workKind, const ZaiItemRec* item, double takeoffQty,
                    int amountMode, int saleRate, int laborFactor1, int laborFactor2, int kind,
                    int costRate, int symbol, int costFromPrice);
inline void SetDairyouData(const SheetBlock* sheet, SheetRow* row, const ZaiGroupRec* group,
                           const ZaiKindRec* workKind, const ZaiItemRec* item, double takeoffQty,
                           int amountMode, int saleRate, int laborFactor1, int laborFactor2,
                           int kind, int costRate, int symbol, int costFromPrice) {
  SetDairyouData(&sheet->header, row, group, workKind, item, takeoffQty, amountMode, saleRate,
                 laborFactor1, laborFactor2, kind, costRate, symbol, costFromPrice);
}

// Unit price from the cost or sale price set (or the row's own price re-rated); sets
// unitPrice, costRate and priceRate. 1 when the price came from the sale prices or from
// re-rating, 0 when from the cost prices. The header gives markupOn and markupColumn.
// Reads the profit setting.
int SetDairyouTanka(const SheetHeader* sheet, int priceBasis, int priceColumns, SheetRow* row,
                    const ZaiKindRec* workKind, const ZaiItemRec* item, int rate);
inline int SetDairyouTanka(const SheetBlock* sheet, int priceBasis, int priceColumns, SheetRow* row,
                           const ZaiKindRec* workKind, const ZaiItemRec* item, int rate) {
  return SetDairyouTanka(&sheet->header, priceBasis, priceColumns, row, workKind, item, rate);
}
// Cost unit price at rate from the cost price, else the sale price, else the row's own.
void SetDairyouGenka(const SheetHeader* unused1, int unused2, int priceColumns, SheetRow* row,
                     const ZaiKindRec* unused3, const ZaiItemRec* item, int rate);
// The two candidate prices of a material as the material lists show them. Reads the
// profit setting.
void GetTankaData(double* costBased, double* saleBased, int costColumn, int saleColumn,
                  int markupColumn, int unused, const ZaiKindRec* workKind, const ZaiItemRec* item,
                  int rate, int markupOn, int rateOnCost, int rateOnSale);

// estimateQty from takeoffQty, the supply rate and quantity mode 0-6.
void CalMitumori(SheetRow* row, int mode);
// The estimate quantity before the mode's rounding (three places).
double GetMitumori(const SheetRow* row, int supplyOn);
// amount = estimateQty x unitPrice by the amount mode when the horizontal flag is set;
// returns that flag.
int CalUrigakuBySuuTanka(SheetRow* row, int amountMode);
// costAmount. Reads the cost setting.
void CalGenKingaku(SheetRow* row);
void CalKousuu1(SheetRow* row);  // manHours1 = laborRate1 x estimateQty, three places
void CalKousuu2(SheetRow* row);  // manHours2 = laborRate2 x estimateQty
// markupPercent; -1 when it cannot be computed. Reads the profit setting.
void Calwarikake(SheetRow* row);
// profit = amount - costAmount when the horizontal, expense or vertical flag is set.
void CalRiekiGaku(SheetRow* row);
