// The whole sheet calculation as it was first written: every support, expense, discount and tax
// row walks the rows around it again, and the totals rows walk as in walk_oracle.h. Slow,
// plain and kept as the reference the one-pass calculation is checked against. The steps
// that never walked (accessory rows, labour, dwelling units) are the library's own.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../src/calcint.h"
#include "gavrin3/hasuu.h"
#include "gavrin3/zairow.h"
#include "walk_oracle.h"

namespace oracle {

using gavrin::kData;
using gavrin::kDiscount;
using gavrin::kExpenseBase;
using gavrin::kItem;
using gavrin::kMaterial;

struct Base {
  double amount = 0, cost = 0;
  void Add(const SheetRow& r) {
    amount += r.amount;
    cost += r.costAmount;
  }
};

inline bool Flagged(const SheetRow& r) { return (r.flags & kRowExpense) != 0; }
// An expense row keeps its choices in the bytes where a material row holds its master records,
// starting at group. The pointer looks into the row and lives no longer than it.
inline const uint8_t* Choices(const SheetRow& r) {
  return reinterpret_cast<const uint8_t*>(&r) + offsetof(SheetRow, group);
}

// A flagged row of an expense-base kind is added whatever its sign. An unflagged discount is added
// only while the base is positive and stays so: after 15,000 a discount of -20,000 is passed over,
// one of -5,000 leaves 10,000. Row order therefore matters.
inline Base RowsAbove(const SheetBlock* sheet, int i) {
  Base b;
  for (int j = 0; j < i; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (KindIs(r.kind, kExpenseBase) && Flagged(r))
      b.Add(r);
    else if (KindIs(r.kind, kDiscount) && !Flagged(r) && b.amount > 0 && b.amount + r.amount > 0)
      b.Add(r);
  }
  return b;
}

inline Base MaterialsAbove(const SheetBlock* sheet, int i) {
  Base b;
  for (int j = 0; j < i; ++j)
    if (KindIs(sheet->rows[j].kind, kMaterial) && Flagged(sheet->rows[j])) b.Add(sheet->rows[j]);
  return b;
}

// Takes labour rows below the expense row too, and asks for no expense flag. The labour rows must
// already be priced.
inline Base LabourOfSheet(const SheetBlock* sheet) {
  Base b;
  for (const SheetRow& r : sheet->rows)
    if (r.kind == 17 || r.kind == 33) b.Add(r);
  return b;
}

// With a null list every flagged item row counts; otherwise only those whose childSlot is among
// the 100 chosen bytes. 255 marks an empty entry, so a row with slot 255 is never chosen.
inline Base ItemsAbove(const SheetBlock* sheet, int i, const uint8_t* chosen) {
  Base b;
  for (int j = 0; j < i; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (!KindIs(r.kind, kItem) || !Flagged(r)) continue;
    if (chosen) {
      bool hit = false;
      for (int e = 0; e < 100 && !hit; ++e) hit = chosen[e] != 255 && chosen[e] == r.childSlot;
      if (!hit) continue;
    }
    b.Add(r);
  }
  return b;
}

// The row's option selects the base; an option outside 1-8 gives a base of zero.
inline Base ModeBase(const SheetBlock* sheet, int i) {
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
      // Mode 7 charges on cost: materials of 14,000 that cost 11,000 give 11,000 for both sums.
      b.amount = b.cost;
      return b;
    case 8: return ItemsAbove(sheet, i, Choices(row));
    default: return b;
  }
}

inline Base ClassesAbove(const SheetBlock* sheet, int i) {
  const uint8_t* classes = Choices(sheet->rows[i]);
  Base b;
  for (int j = 0; j < i; ++j) {
    const SheetRow& r = sheet->rows[j];
    if (!KindIs(r.kind, kExpenseBase) || !Flagged(r)) continue;
    // Choices lie four bytes apart and count letters from 1 = A, so 3 matches 'C' (64 + 3). The
    // break below keeps a row from being added twice when a class is chosen twice.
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

// Works from the top down, so an expense row can take in those above it, already recalculated.
// Returns the last row of kind 4 or 7 with option 1, which is to absorb the rounding difference,
// or -1.
inline int CalcExpenseRows(SheetBlock* sheet, const int* expenseRounding) {
  int takesDifference = -1;
  for (int i = 0; i < kSheetRows; ++i) {
    SheetRow& row = sheet->rows[i];
    if (row.kind < 4 || row.kind > 7) continue;
    Base b = row.kind == 5 ? ModeBase(sheet, i) : row.kind == 6 ? ClassesAbove(sheet, i) : RowsAbove(sheet, i);
    // The default rounding is taken once. Setting qtyRounding to 1 marks it as taken, so a later
    // change of the defaults leaves this row alone, even if the default was 0.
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

// How a discount gathers its base: kinds that end the walk, kinds passed over, whether a row needs
// the vertical flag, and whether the discount's takeoffQty limits the number of rows.
struct Walk {
  KindSet stop;
  KindSet skip;
  bool needVertical;
  bool counted;
};

struct Range {
  double amount = 0, cost = 0;
  // Kind of the row that ended the walk, or -1 if it ended at the floor or by the count.
  int stoppedAt = -1;
};

// Goes up from row i - 1 and stops before floor, so -1 lets it reach row 0. Skipped kinds use up
// no count, but a row without the vertical flag does: with a count of 2, an unflagged 8,000 and
// then a flagged 4,000 give 4,000.
inline Range WalkUp(const SheetBlock* sheet, int i, const Walk& w, int floor) {
  Range r;
  int limit = w.counted ? TruncInt(sheet->rows[i].takeoffQty) : 0;
  int count = 0;
  for (int j = i - 1; j > floor; --j) {
    const SheetRow& row = sheet->rows[j];
    if (w.stop(row.kind)) {
      r.stoppedAt = row.kind;
      break;
    }
    if (w.skip(row.kind)) continue;
    if (w.counted && count++ >= limit) break;
    if (w.needVertical && !(row.flags & kRowVertical)) continue;
    r.amount += Whole(row.amount);
    r.cost += Whole(row.costAmount);
  }
  return r;
}

// The low four bits of roundingDigits choose the place; 16 and up rounds what remains after the
// discount instead of the discount. 10 % of 123,456 with selector 18 leaves 111,110, rounded up to
// 112,000, so the discount is -11,456 and its cost 0.
inline void ApplyDiscount(SheetRow& row, double a, double c) {
  double rate = row.costRate;
  int s = row.roundingDigits;
  int e = s & 15;
  double d = rate * a * 0.01;
  if (s >= 16) {
    double m = a - Whole(d);
    double f = WhatIsHasuu(m, e) - a;
    if (f < 0) {
      row.amount = f;
      row.costAmount = 0;
      return;
    }
    // Rounding the remainder up would use up the whole discount, so the plain discount is taken
    // unrounded.
    e = 0;
  } else if (WhatIsHasuu(d, e) - a >= 0) {
    // Rounded up, the discount would reach or pass its base; it stays unrounded, as with 100 % of
    // 5,000.
    e = 0;
  }
  row.amount = -WhatIsHasuu(d, e);
  row.costAmount = -WhatIsHasuu(rate * c * 0.01, e);
}

// For discounts with no dwelling-unit row above them. Kind 14 stops at a range subtotal (49) while
// kind 19 passes over it, and kind 54 is ended only by 23 and 49. A row of another kind is left as
// it is.
inline void CalcDiscountBefore(SheetBlock* sheet, int i) {
  static const Walk k14{{14, 15, 18, 19, 23, 29, 30, 49, 52}, {16, 20, 22, 47, 56, 57}, true, false};
  static const Walk k19{{14, 15, 18, 19, 23, 29, 30, 52}, {16, 20, 22, 47, 49, 56, 57}, true, true};
  static const Walk k54{{23, 49}, {16, 20, 22, 47, 56, 57}, true, false};
  SheetRow& row = sheet->rows[i];
  const Walk* w = row.kind == 14 ? &k14 : row.kind == 19 ? &k19 : row.kind == 54 ? &k54 : nullptr;
  if (!w) return;
  Range r = WalkUp(sheet, i, *w, -1);
  ApplyDiscount(row, r.amount, r.cost);
}

// The base starts with the dwelling-unit row's amount and adds the rows between it and the
// discount, which need no vertical flag here: units of 2,000 and a row of 500 give 250 at 10 %.
inline void CalcDiscountAfter(SheetBlock* sheet, int i, int unitRow) {
  static const Walk k14{{14, 15, 18, 19, 23, 29, 30, 52}, {16, 20, 22, 47, 49, 56, 57}, false, false};
  static const Walk k19{{14, 15, 18, 19, 23}, {16, 20, 22, 29, 30, 47, 49, 56, 57}, false, true};
  static const Walk k54{{14, 15, 19, 23, 54, 55, 56, 57}, {16, 47, 49}, false, false};
  SheetRow& row = sheet->rows[i];
  const Walk* w = row.kind == 14 ? &k14 : row.kind == 19 ? &k19 : row.kind == 54 ? &k54 : nullptr;
  if (!w) return;
  const SheetRow& units = sheet->rows[unitRow];
  double a23 = Whole(units.amount), c23 = Whole(units.costAmount);
  Range r = WalkUp(sheet, i, *w, unitRow);
  double a = a23 + r.amount, c = c23 + r.cost;
  // A total between the units and a kind-14 discount cuts the units off, so their amount comes out
  // again.
  if (row.kind == 14 && (r.stoppedAt == 18 || r.stoppedAt == 29 || r.stoppedAt == 30 || r.stoppedAt == 52)) {
    a -= a23;
    c -= c23;
  }
  ApplyDiscount(row, a, c);
}

inline int TaxSetting(const void* tax, int offset) {
  if (!tax) return 0;
  int32_t v;
  // The offsets in use are not multiples of four, so the value is copied out rather than read
  // through an int pointer.
  std::memcpy(&v, static_cast<const unsigned char*>(tax) + offset, sizeof v);
  return v;
}

inline double RoundTax(double t, int mode) {
  t = WithoutYenNoise(t);
  // A whole tax must leave before the modes, or mode 1 would lift 1,040 to 1,041. For 907.6, mode
  // 0 gives 907, modes 1 and 2 give 908, and an unknown mode gives 0.
  if (t == std::trunc(t)) return Whole(t);
  switch (mode) {
    case 0: return Whole(t - 0.5);
    case 1: return Whole(t + 0.5);
    case 2: return Whole(t);
    default: return 0;
  }
}

inline double TaxBase(const SheetBlock* sheet, int end, bool itemsAllowed, bool cost) {
  double base = 0;
  for (int j = 0; j < end; ++j) {
    const SheetRow& r = sheet->rows[j];
    double v = cost ? r.costAmount : r.amount;
    // The dwelling-unit row replaces everything summed so far and ends the base; rows between it
    // and the tax row are not taxed.
    if (r.kind == 23) return v;
    if (r.kind == 46) {
      // A deduction lowers the base by its size, whether entered as 2,000 or -2,000.
      if (r.flags & kRowTax) base -= std::fabs(Whole(v));
      continue;
    }
    bool item = KindIs(r.kind, kItem);
    if (item && !itemsAllowed) continue;
    // Item rows need no tax flag once they are allowed.
    if (((r.flags & kRowTax) || item) && KindIs(r.kind, kData) && r.kind != 25) base += v;
  }
  return base;
}

// Only the first row of kind 25 or 96 is worked out. A setting of 1 leaves items out at levels 1
// and 2; other levels keep them. 12,345 + 1,000 of items - 2,000 deducted is 11,345, and 8 % of it
// rounds to 908; without the items it is 828.
inline void CalcTaxRow(SheetBlock* sheet, const void* tax, int level) {
  int t = 0;
  while (t < kSheetRows && sheet->rows[t].kind != 25 && sheet->rows[t].kind != 96) ++t;
  if (t >= kSheetRows) return;
  bool itemsAllowed = level == 1 ? TaxSetting(tax, 46) != 1 : level == 2 ? TaxSetting(tax, 50) != 1 : true;
  int mode = TaxSetting(tax, 54);
  SheetRow& row = sheet->rows[t];
  double amountBase = TaxBase(sheet, t, itemsAllowed, false);
  double costBase = TaxBase(sheet, t, itemsAllowed, true);
  row.amount = amountBase == 0 ? 0 : RoundTax(amountBase * row.taxRate * 0.01, mode);
  row.costAmount = costBase == 0 ? 0 : RoundTax(costBase * row.taxRate * 0.01, mode);
  row.profit = 0;
}

// Support rows: one walk down the sheet per support kind, from key to run to support row.
inline void PriceSupportRows(SheetBlock* sheet, int k) {
  const int supportKind = 10 + k;
  int start = 0;
  while (start < kSheetRows) {
    double a = 0, c = 0;
    int key = GetDoujyouKeyCode(sheet, start, &a, &c, k);
    if (key < 0) return;
    const SheetRow& keyRow = sheet->rows[key];
    // The key row's own share is already in a and c, so the run is added from the row after it.
    int j = key + 1;
    for (; j < kSheetRows && KindIs(sheet->rows[j].kind, kMaterial); ++j) {
      const SheetRow& r = sheet->rows[j];
      int p = r.workKind.supportRates[k];
      // Each row adds by its own percentage. One of another group or kind adds nothing but does
      // not end the run.
      if (p != 0 && r.group.groupCode == keyRow.group.groupCode && r.workKind.kindCode == keyRow.workKind.kindCode) {
        a += p * r.amount * 0.01;
        c += p * r.costAmount * 0.01;
      }
    }
    // The run reaches the end of the sheet with no room for a support row; the search is tried
    // again one row further down.
    if (j >= kSheetRows) {
      ++start;
      continue;
    }
    int s = j;
    while (s < kSheetRows && sheet->rows[s].kind != supportKind) ++s;
    if (s >= kSheetRows) return;
    SheetRow& row = sheet->rows[s];
    row.amount = AdjustByHasuu(Whole(a), row.roundingDigits);
    row.costAmount = Whole(c);
    CalRiekiGaku(&row);
    // Continuing below the support row passes over any material runs between this run and that
    // row.
    start = s + 1;
  }
}

// Accessory rows never walked far: each is the library's own.
inline void PriceAccessoryRows(SheetBlock* sheet) {
  // Row 0 has nothing above it and is left alone.
  for (int i = 1; i < kSheetRows; ++i)
    if (sheet->rows[i].kind == 28 || sheet->rows[i].kind == 48) gavrin::PriceAccessoryRow(sheet, i);
}

inline void CalAllDoujyou(SheetBlock* sheet) {
  bool support[4] = {}, accessory = false;
  for (const SheetRow& r : sheet->rows) {
    if (r.kind >= 10 && r.kind <= 13) support[r.kind - 10] = true;
    if (r.kind == 28 || r.kind == 48) accessory = true;
  }
  // Support rows come first, so accessory rows find them priced.
  for (int k = 0; k < 4; ++k)
    if (support[k]) PriceSupportRows(sheet, k);
  if (accessory) PriceAccessoryRows(sheet);
}

inline bool IsDiscount(int k) { return k == 14 || k == 19 || k == 54; }

inline void CalkAll(SheetBlock* sheet, const SheetAtr* atr, const void* tax, const int* expenseRounding, int level,
                    int rieki) {
  // Qualified because the library has a function of the same name.
  oracle::CalAllDoujyou(sheet);
  gavrin::CalcLabourRows(sheet, atr, rieki);
  // Expenses come before the discounts, so an expense base holds a discount at the amount it had
  // before this calculation.
  const int diffRow = CalcExpenseRows(sheet, expenseRounding);
  int unitRow = -1;
  for (int i = 0; i < kSheetRows; ++i) {
    int k = sheet->rows[i].kind;
    if (k == 23) {
      unitRow = i;
      break;
    }
    if (IsDiscount(k)) CalcDiscountBefore(sheet, i);
  }
  // The marked row absorbs what rounding does to the total: 123,456 rounded to 124,000 turns 5,000
  // into 5,544. If that would not leave it positive, it keeps its amount.
  if (diffRow != -1) {
    double raw = 0, rounded = 0, cost = 0;
    GetGoukeiWithoutTosuu(sheet, 0, kSheetRows, &raw, &rounded, &cost, 0);
    SheetRow& row = sheet->rows[diffRow];
    double amount = row.amount + (rounded - raw);
    if (amount > 0) row.amount = amount;
    CalRiekiGaku(&row);
    gavrin::Calwarikake(&row, rieki);
  }
  if (unitRow == -1) {
    CalcTaxRow(sheet, tax, level);
    // Discounts are worked out again because the expense row and the tax row, which may lie in
    // their ranges, can have changed since the first pass.
    for (int i = 0; i < kSheetRows; ++i)
      if (IsDiscount(sheet->rows[i].kind)) CalcDiscountBefore(sheet, i);
  } else {
    // The units multiply the sheet only after the difference is placed. Tax and the discounts
    // below then start from the units' new amount, so this order must hold.
    gavrin::CalTousuu(sheet, unitRow, rieki);
    CalcTaxRow(sheet, tax, level);
    for (int i = unitRow + 1; i < kSheetRows; ++i)
      if (IsDiscount(sheet->rows[i].kind)) CalcDiscountAfter(sheet, i, unitRow);
  }
  // Totals come last because they sum the finished rows.
  CalShoukei(sheet, rieki);
}

}  // namespace oracle
