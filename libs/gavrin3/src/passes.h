// The steps of the sheet calculation that read the sheet down from row 0, each as an object
// that is shown one row after another. Every step reads only rows above the one it prices
// (or rows no step writes), so the whole calculation up to the discounts can take them all
// in one pass down the sheet, row by row.
#pragma once
#include <cstdint>
#include <cstring>

#include "calcint.h"
#include "gavrin3/sheetrec.h"
#include "kinds.h"

namespace gavrin {

// Support rows 10-13 and accessory rows 28 and 48. Each support kind k follows its own
// course down the sheet: look for a key material row (a support percentage for k), take
// the run of material rows after it (those of the key's group and work kind with a
// percentage), then look for the next support row of kind 10 + k and price it. The
// courses are kept as bit masks (bit k in inRun or seekSupport; neither while course k
// looks for its key). The courses read only material rows and write only their own
// support rows; accessory rows read only material and item rows.
class SupportPass {
 public:
  explicit SupportPass(SheetBlock* sheet) : sheet_(sheet) {}
  // Row i of that kind and class (ClassOf).
  void Row(int i, int kind, uint8_t cls) {
    SheetRow& r = sheet_->rows[i];
    if (cls & kMaterial) {
      Material(r);
      return;
    }
    EndRuns();
    if (kind >= 10 && kind <= 13) {
      if (seekSupport_ & (1u << (kind - 10))) Support(r, kind - 10);
    } else if ((kind == 28 || kind == 48) && i >= 1) {
      PriceAccessoryRow(sheet_, i);
    }
  }

  // Any row but a material row ends the runs above it.
  void EndRuns() {
    seekSupport_ |= inRun_;
    inRun_ = 0;
  }

 private:
  friend struct MaterialRun;
  void Material(const SheetRow& r) {
    const uint8_t* rates = r.workKind.supportRates;
    uint32_t bytes;
    std::memcpy(&bytes, rates, sizeof bytes);
    if (!bytes) return;
    // Bit k set when percentage k is: the high bit of each byte that is not zero, moved
    // down to bits 0-3 (the products of the four bits land on distinct places).
    const uint32_t high = (((bytes & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | bytes) & 0x80808080u;
    const unsigned set = (unsigned)(((uint64_t)(high >> 7) * 0x01020408u) >> 24) & 15u;
    // A course that looks for its support row passes over material rows.
    for (unsigned open = set & ~seekSupport_; open; open &= open - 1) {
      const int k = __builtin_ctz(open);
      const int p = rates[k];
      if (inRun_ & (1u << k)) {
        if (r.group.groupCode != group_[k] || r.workKind.kindCode != workKind_[k]) continue;
        a_[k] += p * r.amount * 0.01;
        c_[k] += p * r.costAmount * 0.01;
      } else {
        inRun_ |= 1u << k;
        group_[k] = r.group.groupCode;
        workKind_[k] = r.workKind.kindCode;
        a_[k] = p * r.amount * 0.01;
        c_[k] = p * r.costAmount * 0.01;
      }
    }
  }
  void Support(SheetRow& r, int k);  // prices it; course k looks for a key from the row below

  SheetBlock* sheet_;
  unsigned inRun_ = 0, seekSupport_ = 0;
  int group_[4] = {}, workKind_[4] = {};  // the key rows'
  double a_[4] = {}, c_[4] = {};
};

// The labour rows (17, 33): each takes the running man-hours of the material and comment
// rows above it; once a row of each kind has been priced, the rows below are left as they
// are.
class LabourPass {
 public:
  LabourPass(const SheetAtr* atr, int rieki);
  void Row(SheetRow& row) { Row(row, row.kind, ClassOf(row.kind)); }
  void Row(SheetRow& row, int kind, uint8_t cls) {
    if (done_) return;
    if (kind == 17) {
      row.manHours1 = m1_;
      Price(row, m1_, round1_);
      seen17_ = true;
      done_ = seen33_;
    } else if (kind == 33) {
      row.manHours2 = m2_;
      Price(row, m2_, round2_);
      seen33_ = true;
      done_ = seen17_;
    } else if ((cls & kMaterial) || kind == 47) {
      m1_ += row.manHours1;
      m2_ += row.manHours2;
    }
  }
  // The rows from `from` down, at once: later rows are then passed over.
  void Finish(SheetBlock* sheet, int from) {
    for (int i = from; i < kSheetRows && !done_; ++i) Row(sheet->rows[i]);
    done_ = true;
  }
  bool Done() const { return done_; }

 private:
  friend struct MaterialRun;
  void Price(SheetRow& row, float m, int rounding) const;
  int round1_, round2_, rieki_;
  float m1_ = 0, m2_ = 0;
  bool seen17_ = false, seen33_ = false, done_ = false;
};

struct ExpenseBase {
  double amount = 0, cost = 0;
  void Add(const SheetRow& r) {
    amount += r.amount;
    cost += r.costAmount;
  }
};

// Expense rows 4-7, each priced from the rows above it; the bases of the rows above are
// carried down the sheet (each row joins them once, in sheet order, as the walks up would
// add it). With labour, the labour rows are priced in the same pass: an expense base that
// takes the labour rows of the whole sheet first has the rest of them priced.
class ExpensePass {
 public:
  ExpensePass(SheetBlock* sheet, const int* expenseRounding, LabourPass* labour)
      : sheet_(sheet), expenseRounding_(expenseRounding), labourPass_(labour) {}
  void Row(int i, int kind, uint8_t cls) {
    if (kind >= 4 && kind <= 7) Price(i);
    Join(sheet_->rows[i], cls);
  }
  // The last expense row that takes the rounding difference so far, or -1.
  int DiffRow() const { return takesDifference_; }
  // Row i (already joined) is about to change: the expense rows below it see it as it was.
  void BeforeChange(int i) {
    const SheetRow& row = sheet_->rows[i];
    kept_[kept_n_++] = Kept{i, row.amount, row.costAmount};
  }

 private:
  friend struct MaterialRun;
  void Join(const SheetRow& r, uint8_t c) {
    if (r.flags & kRowExpense) {
      // Every discount kind is also an expense-base kind.
      if (c & kExpenseBase) rows_.Add(r);
      if (c & kMaterial) materials_.Add(r);
      if (c & kItem) items_.Add(r);
    } else if ((c & kDiscount) && rows_.amount > 0 && rows_.amount + r.amount > 0) {
      // A discount without the expense flag still lowers the base, never to zero or below.
      rows_.Add(r);
    }
  }
  void Price(int i);
  ExpenseBase ClassesAbove(int i) const;
  ExpenseBase ModeBase(int i);
  const ExpenseBase& Labour(int i);

  SheetBlock* sheet_;
  const int* expenseRounding_;
  LabourPass* labourPass_;
  int takesDifference_ = -1;
  ExpenseBase rows_;       // kinds 4 and 7 (and mode 4): the rows of expense-base kinds
  ExpenseBase materials_;  // material rows with the expense flag
  ExpenseBase items_;      // item rows with the expense flag
  bool labourKnown_ = false;
  ExpenseBase labour_;     // the labour rows of the whole sheet, once asked for
  struct Kept {
    int row;
    double amount, cost;
  };
  Kept kept_[kSheetRows];  // the rows changed since they joined, in row order, as they joined
  int kept_n_ = 0;
};

// Discount rows 14, 19 and 54 above the first dwelling-unit row, in row order. A row 54
// walks back to the dwelling units or the last range subtotal, past other rows 54: it
// takes the sum of the previous one and adds the rows between when that is the walk's sum
// digit for digit (sums of whole numbers below 2^53 are exact in any order).
class DiscountsBeforePass {
 public:
  explicit DiscountsBeforePass(SheetBlock* sheet) : sheet_(sheet) {}
  void Row(int i, int kind) {
    if (kind == 14 || kind == 19)
      CalcDiscountBefore(sheet_, i);
    else if (kind == 54)
      Price54(i);
    else if (kind == 23 || kind == 49)
      last54_ = -1;  // where a row 54's walk stops
  }

 private:
  void Price54(int i);

  SheetBlock* sheet_;
  int last54_ = -1;  // the previous row 54 no stop lies behind, or -1
  double amount54_ = 0, cost54_ = 0;  // its sums
  bool exact54_ = false;  // those sums and every value since fit the exact path
};

// What the dwelling-unit row takes from the rows above it.
struct UnitSums {
  double amount = 0, cost = 0, h1 = 0, h2 = 0;
  void Add(const SheetRow& r) { Add(r, ClassOf(r.kind)); }
  void Add(const SheetRow& r, uint8_t c) {
    if (!(c & kData) || r.kind == 25) return;
    amount += r.amount;
    if (!(c & kDiscount)) cost += r.costAmount;
    if (c & kMaterial) {
      h1 += r.manHours1;
      h2 += r.manHours2;
    }
  }
};

// A run of material rows down the sheet. No step writes a material row, and each step only
// adds it to sums of its own, so a run is taken in one loop with those sums held in locals;
// every sum still takes the rows one by one in row order, as the steps would.
struct MaterialRun {
  // The rows from `from` on while they are material rows; returns the first row past them.
  // units is null below the dwelling-unit row; raw gathers the vertical rows' amounts.
  static int Take(const SheetRow* rows, int from, LabourPass& labour, SupportPass& support,
                  ExpensePass& expense, UnitSums* units, double& raw) {
    const bool hours = !labour.done_;
    float m1 = labour.m1_, m2 = labour.m2_;
    ExpenseBase base = expense.rows_, materials = expense.materials_;
    UnitSums u = units ? *units : UnitSums{};
    double r = raw;
    int i = from;
    for (; i < kSheetRows && (ClassOf(rows[i].kind) & kMaterial); ++i) {
      const SheetRow& row = rows[i];
      if (hours) {
        m1 += row.manHours1;
        m2 += row.manHours2;
      }
      support.Material(row);
      const uint16_t flags = row.flags;
      if (flags & kRowExpense) {
        base.Add(row);  // every material kind is also an expense-base kind
        materials.Add(row);
      }
      u.amount += row.amount;  // and counts for the dwelling units, as no discount
      u.cost += row.costAmount;
      u.h1 += row.manHours1;
      u.h2 += row.manHours2;
      if (flags & kRowVertical) r += row.amount;
    }
    labour.m1_ = m1;
    labour.m2_ = m2;
    expense.rows_ = base;
    expense.materials_ = materials;
    if (units) *units = u;
    raw = r;
    return i;
  }
};

// The dwelling-unit row at index from the sums of the rows above it.
void PriceUnitRow(SheetBlock* sheet, int index, int rieki, const UnitSums& above);

}  // namespace gavrin
