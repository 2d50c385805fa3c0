// The steps of the sheet calculation, shared by its source files. The profit setting
// (利益計算) is read once per calculation and handed down as rieki.
#pragma once
#include "gavrin3/sheetrec.h"
#include "kinds.h"

namespace gavrin {

// The profit setting of the suite settings file (0 mark-up on cost, 1 margin on sale).
int ProfitSetting();

void Calwarikake(SheetRow* row, int rieki);
// The sheet total rounded by the header's totalRounding; digits outside 1-4 only make it
// whole.
double SheetTotalRound(unsigned totalRounding, double total);
// Accessory row i (kind 28 or 48, i >= 1).
void PriceAccessoryRow(SheetBlock* sheet, int i);
void CalcLabourRows(SheetBlock* sheet, const SheetAtr* atr, int rieki);

// The labour rows (17, 33) as the rows are read down from row 0: each takes the running
// man-hours of the material and comment rows above it; once a row of each kind has been
// priced, the rows below are left as they are.
class LabourPass {
 public:
  LabourPass(const SheetAtr* atr, int rieki);
  void Row(SheetRow& row) {
    if (done) return;
    const int kind = row.kind;
    if (kind == 17) {
      row.manHours1 = m1;
      Price(row, m1, round1);
      seen17 = true;
      done = seen33;
    } else if (kind == 33) {
      row.manHours2 = m2;
      Price(row, m2, round2);
      seen33 = true;
      done = seen17;
    } else if (IsMaterialOrComment(kind)) {
      m1 += row.manHours1;
      m2 += row.manHours2;
    }
  }
  bool Done() const { return done; }

 private:
  static bool IsMaterialOrComment(int kind) { return KindIs(kind, kMaterial) || kind == 47; }
  void Price(SheetRow& row, float m, int rounding) const;
  int round1, round2, rieki;
  float m1 = 0, m2 = 0;
  bool seen17 = false, seen33 = false, done = false;
};

// Support, accessory and labour rows in one pass (CalAllDoujyou, then CalcLabourRows).
void CalcSupportAccessoryLabourRows(SheetBlock* sheet, const SheetAtr* atr, int rieki);
// Returns the index of the last expense row that takes the rounding difference, or -1.
int CalcExpenseRows(SheetBlock* sheet, const int* expenseRounding);
void CalcDiscountBefore(SheetBlock* sheet, int i);
// The discounts of rows 0 to end - 1, as CalcDiscountBefore of each in turn.
void CalcDiscountsBefore(SheetBlock* sheet, int end);
void CalcDiscountAfter(SheetBlock* sheet, int i, int unitRow);
void CalcTaxRow(SheetBlock* sheet, const void* tax, int level);
void CalTousuu(SheetBlock* sheet, int index, int rieki);
void CalShoukei(SheetBlock* sheet, int rieki);

}  // namespace gavrin
