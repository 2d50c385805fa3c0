// Expense rows 4-7: a rate of a base amount chosen by the row's kind and mode.
#include <cstddef>

#include "calcint.h"
#include "gavrin3/hasuu.h"
#include "gavrin3/zairow.h"
#include "kinds.h"
#include "textround.h"

namespace gavrin {
namespace {

struct Base {
  double amount = 0, cost = 0;
  void Add(const SheetRow& r) {
    amount += r.amount;
    cost += r.costAmount;
  }
};

bool HasExpenseFlag(const SheetRow& r) { return (r.flags & kRowExpense) != 0; }

// Expense rows 5 and 6 keep their choices in the bytes of the material-record area.
const uint8_t* RowBytes(const SheetRow& r) { return reinterpret_cast<const uint8_t*>(&r); }

// Kinds 4 and 7 (and mode 4): the expense rows above. A discount without the expense
// flag still lowers the base, but never to zero or below.
Base RowsAbove(const SheetBlock* sheet, int i) {
  Base b;
  for (int j = 0; j < i; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (KindIs(r.kind, kExpenseBase) && HasExpenseFlag(r))
      b.Add(r);
    else if (KindIs(r.kind, kDiscount) && !HasExpenseFlag(r) && b.amount > 0 && b.amount + r.amount > 0)
      b.Add(r);
  }
  return b;
}

Base MaterialsAbove(const SheetBlock* sheet, int i) {
  Base b;
  for (int j = 0; j < i; ++j)
    if (KindIs(sheet->rows[j].kind, kMaterial) && HasExpenseFlag(sheet->rows[j])) b.Add(sheet->rows[j]);
  return b;
}

Base LabourOfSheet(const SheetBlock* sheet) {
  Base b;
  for (const SheetRow& r : sheet->rows)
    if (r.kind == 17 || r.kind == 33) b.Add(r);
  return b;
}

// Item rows above with the expense flag; with chosen, only those whose child slot is one
// of the 100 slot bytes the row keeps (255 = entry not in use).
Base ItemsAbove(const SheetBlock* sheet, int i, const uint8_t* chosen) {
  Base b;
  for (int j = 0; j < i; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (!KindIs(r.kind, kItem) || !HasExpenseFlag(r)) continue;
    if (chosen) {
      bool hit = false;
      for (int e = 0; e < 100 && !hit; ++e) hit = chosen[e] != 255 && chosen[e] == r.childSlot;
      if (!hit) continue;
    }
    b.Add(r);
  }
  return b;
}

Base ModeBase(const SheetBlock* sheet, int i) {
  const SheetRow& row = sheet->rows[i];
  Base b;
  switch (row.option) {
    case 1: return MaterialsAbove(sheet, i);
    case 2: {
      b = MaterialsAbove(sheet, i);
      Base l = LabourOfSheet(sheet);
      b.amount += l.amount;
      b.cost += l.cost;
      return b;
    }
    case 3: return LabourOfSheet(sheet);
    case 4: return RowsAbove(sheet, i);
    case 5: return ItemsAbove(sheet, i, nullptr);
    case 6: {
      b = ItemsAbove(sheet, i, nullptr);
      Base m = MaterialsAbove(sheet, i);
      b.amount += m.amount;
      b.cost += m.cost;
      return b;
    }
    case 7:
      b = MaterialsAbove(sheet, i);
      b.amount = b.cost;
      return b;
    case 8: return ItemsAbove(sheet, i, RowBytes(row) + offsetof(SheetRow, group));
    default: return b;
  }
}

// Kind 6: rows above whose class letter is one of the six chosen (1 = A, 2 = B ...).
Base ClassesAbove(const SheetBlock* sheet, int i) {
  const uint8_t* classes = RowBytes(sheet->rows[i]) + offsetof(SheetRow, group);
  Base b;
  for (int j = 0; j < i; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (!KindIs(r.kind, kExpenseBase) || !HasExpenseFlag(r)) continue;
    int letter = (signed char)r.item.classLetter;
    for (int e = 0; e < 6; ++e) {
      if (letter == 64 + classes[4 * e]) {
        b.Add(r);
        break;
      }
    }
  }
  return b;
}

}  // namespace

int CalcExpenseRows(SheetBlock* sheet, const int* expenseRounding) {
  int takesDifference = -1;
  for (int i = 0; i < kSheetRows; ++i) {
    SheetRow& row = sheet->rows[i];
    if (row.kind < 4 || row.kind > 7) continue;
    Base b;
    if (row.kind == 5)
      b = ModeBase(sheet, i);
    else if (row.kind == 6)
      b = ClassesAbove(sheet, i);
    else
      b = RowsAbove(sheet, i);
    // The suite's default rounding is taken once; from then on the row keeps its own.
    if (row.roundingDigits == 0 && row.qtyRounding == 0) {
      row.roundingDigits = (uint8_t)(expenseRounding ? expenseRounding[row.kind - 4] : 0);
      row.qtyRounding = 1;
    }
    row.amount = AdjustByHasuu(Whole(row.costRate * b.amount * 0.01), row.roundingDigits);
    row.costAmount = Whole(row.costRate * b.cost * 0.01);
    CalRiekiGaku(&row);
    if ((row.kind == 4 || row.kind == 7) && row.option == 1) takesDifference = i;
  }
  return takesDifference;
}

}  // namespace gavrin
