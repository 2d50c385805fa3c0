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

// The bases of the rows above the current one, carried down the sheet: each row joins
// them once, in sheet order, as the rows-above walks would add it.
struct Above {
  Base rows;       // kinds 4 and 7 (and mode 4): the expense rows; a discount without the
                   // expense flag still lowers the base, but never to zero or below
  Base materials;  // material rows with the expense flag
  Base items;      // item rows with the expense flag

  void Join(const SheetRow& r) {
    const uint8_t c = ClassOf(r.kind);
    if (HasExpenseFlag(r)) {
      // Every discount kind is also an expense-base kind.
      if (c & kExpenseBase) rows.Add(r);
      if (c & kMaterial) materials.Add(r);
      if (c & kItem) items.Add(r);
    } else if ((c & kDiscount) && rows.amount > 0 && rows.amount + r.amount > 0) {
      rows.Add(r);
    }
  }
};

// The labour rows of the whole sheet, worked out on first use: the expense step never
// changes them.
struct Labour {
  explicit Labour(const SheetBlock* s) : sheet(s) {}
  const SheetBlock* sheet;
  bool known = false;
  Base b;
  const Base& Get() {
    if (!known) {
      for (const SheetRow& r : sheet->rows)
        if (r.kind == 17 || r.kind == 33) b.Add(r);
      known = true;
    }
    return b;
  }
};

// Item rows above with the expense flag whose child slot is one of the 100 slot bytes
// the row keeps (255 = entry not in use).
Base ChosenItemsAbove(const SheetBlock* sheet, int i, const uint8_t* chosen) {
  Base b;
  for (int j = 0; j < i; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (!KindIs(r.kind, kItem) || !HasExpenseFlag(r)) continue;
    bool hit = false;
    for (int e = 0; e < 100 && !hit; ++e) hit = chosen[e] != 255 && chosen[e] == r.childSlot;
    if (hit) b.Add(r);
  }
  return b;
}

Base Plus(Base a, const Base& b) {
  a.amount += b.amount;
  a.cost += b.cost;
  return a;
}

Base ModeBase(const SheetBlock* sheet, int i, const Above& above, Labour& labour) {
  const SheetRow& row = sheet->rows[i];
  switch (row.option) {
    case 1: return above.materials;
    case 2: return Plus(above.materials, labour.Get());
    case 3: return labour.Get();
    case 4: return above.rows;
    case 5: return above.items;
    case 6: return Plus(above.items, above.materials);
    case 7: {
      Base b = above.materials;
      b.amount = b.cost;
      return b;
    }
    case 8: return ChosenItemsAbove(sheet, i, RowBytes(row) + offsetof(SheetRow, group));
    default: return Base{};
  }
}

// Kind 6: rows above whose class letter is one of the six chosen (1 = A, 2 = B ...).
Base ClassesAbove(const SheetBlock* sheet, int i) {
  const uint8_t* classes = RowBytes(sheet->rows[i]) + offsetof(SheetRow, group);
  bool chosen[256] = {};  // by letter + 128
  for (int e = 0; e < 6; ++e) {
    const int letter = 64 + classes[4 * e];
    if (letter < 128) chosen[letter + 128] = true;
  }
  Base b;
  for (int j = 0; j < i; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (KindIs(r.kind, kExpenseBase) && HasExpenseFlag(r) && chosen[(signed char)r.item.classLetter + 128]) b.Add(r);
  }
  return b;
}

}  // namespace

int CalcExpenseRows(SheetBlock* sheet, const int* expenseRounding) {
  int takesDifference = -1;
  Above above;
  Labour labour(sheet);
  for (int i = 0; i < kSheetRows; ++i) {
    SheetRow& row = sheet->rows[i];
    if (row.kind >= 4 && row.kind <= 7) {
      Base b;
      if (row.kind == 5)
        b = ModeBase(sheet, i, above, labour);
      else if (row.kind == 6)
        b = ClassesAbove(sheet, i);
      else
        b = above.rows;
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
    above.Join(row);
  }
  return takesDifference;
}

}  // namespace gavrin
