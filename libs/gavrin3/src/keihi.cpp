// Expense rows 4-7: a rate of a base amount chosen by the row's kind and mode.
#include <cstddef>

#include "calcint.h"
#include "gavrin3/hasuu.h"
#include "gavrin3/zairow.h"
#include "kinds.h"
#include "passes.h"
#include "textround.h"

namespace gavrin {
namespace {

bool HasExpenseFlag(const SheetRow& r) { return (r.flags & kRowExpense) != 0; }

// Expense rows 5 and 6 keep their choices in the bytes of the material-record area.
const uint8_t* RowBytes(const SheetRow& r) { return reinterpret_cast<const uint8_t*>(&r); }

// Item rows above with the expense flag whose child slot is one of the 100 slot bytes
// the row keeps (255 = entry not in use).
ExpenseBase ChosenItemsAbove(const SheetBlock* sheet, int i, const uint8_t* chosen) {
  ExpenseBase b;
  for (int j = 0; j < i; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (!KindIs(r.kind, kItem) || !HasExpenseFlag(r)) continue;
    bool hit = false;
    for (int e = 0; e < 100 && !hit; ++e) hit = chosen[e] != 255 && chosen[e] == r.childSlot;
    if (hit) b.Add(r);
  }
  return b;
}

ExpenseBase Plus(ExpenseBase a, const ExpenseBase& b) {
  a.amount += b.amount;
  a.cost += b.cost;
  return a;
}

}  // namespace

// The labour rows of the whole sheet (above and below), summed in row order on first use:
// the expense rows never change them.
const ExpenseBase& ExpensePass::Labour(int i) {
  if (!labourKnown_) {
    if (labourPass_) labourPass_->Finish(sheet_, i + 1);
    for (const SheetRow& r : sheet_->rows)
      if (r.kind == 17 || r.kind == 33) labour_.Add(r);
    labourKnown_ = true;
  }
  return labour_;
}

// Kind 6: rows above whose class letter is one of the six chosen (1 = A, 2 = B ...), as
// they were when they joined the bases.
ExpenseBase ExpensePass::ClassesAbove(int i) const {
  const uint8_t* classes = RowBytes(sheet_->rows[i]) + offsetof(SheetRow, group);
  bool chosen[256] = {};  // by letter + 128
  for (int e = 0; e < 6; ++e) {
    const int letter = 64 + classes[4 * e];
    if (letter < 128) chosen[letter + 128] = true;
  }
  ExpenseBase b;
  int kept = 0;
  for (int j = 0; j < i; ++j) {
    const SheetRow& r = sheet_->rows[j];
    // The letter first: most rows of a sheet are of a class not chosen.
    if (!chosen[(signed char)r.item.classLetter + 128] || !HasExpenseFlag(r) ||
        !KindIs(r.kind, kExpenseBase))
      continue;
    while (kept < kept_n_ && kept_[kept].row < j) ++kept;
    if (kept < kept_n_ && kept_[kept].row == j) {
      b.amount += kept_[kept].amount;
      b.cost += kept_[kept].cost;
    } else {
      b.Add(r);
    }
  }
  return b;
}

ExpenseBase ExpensePass::ModeBase(int i) {
  const SheetRow& row = sheet_->rows[i];
  switch (row.option) {
    case 1: return materials_;
    case 2: return Plus(materials_, Labour(i));
    case 3: return Labour(i);
    case 4: return rows_;
    case 5: return items_;
    case 6: return Plus(items_, materials_);
    case 7: {
      ExpenseBase b = materials_;
      b.amount = b.cost;
      return b;
    }
    case 8: return ChosenItemsAbove(sheet_, i, RowBytes(row) + offsetof(SheetRow, group));
    default: return ExpenseBase{};
  }
}

void ExpensePass::Price(int i) {
  SheetRow& row = sheet_->rows[i];
  ExpenseBase b;
  if (row.kind == 5)
    b = ModeBase(i);
  else if (row.kind == 6)
    b = ClassesAbove(i);
  else
    b = rows_;
  // The suite's default rounding is taken once; from then on the row keeps its own.
  if (row.roundingDigits == 0 && row.qtyRounding == 0) {
    row.roundingDigits = (uint8_t)(expenseRounding_ ? expenseRounding_[row.kind - 4] : 0);
    row.qtyRounding = 1;
  }
  row.amount = AdjustByHasuu(Whole(row.costRate * b.amount * 0.01), row.roundingDigits);
  row.costAmount = Whole(row.costRate * b.cost * 0.01);
  CalRiekiGaku(&row);
  if ((row.kind == 4 || row.kind == 7) && row.option == 1) takesDifference_ = i;
}

int CalcExpenseRows(SheetBlock* sheet, const int* expenseRounding) {
  ExpensePass expense(sheet, expenseRounding, nullptr);
  for (int i = 0; i < kSheetRows; ++i) expense.Row(i, sheet->rows[i].kind, ClassOf(sheet->rows[i].kind));
  return expense.DiffRow();
}

}  // namespace gavrin
