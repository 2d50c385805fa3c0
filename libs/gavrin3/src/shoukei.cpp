// Totals rows: subtotals (小計), the rows around a discount, running (累計), intermediate
// (中計) and grand (合計) totals and range subtotals (範囲小計).
//
// Each totals row stands for a walk up the rows above it that adds their text values
// (whole yen, man-hours with three decimals) until a row of a stop kind. Rather than walk
// for every totals row, one pass down the sheet keeps running sums of the rows the walks
// add (every walk adds the same rows between its stops: only kind 16 and the totals rows
// are passed over, and those by every rule), and a second pass prices the totals rows,
// each from the sums added since its rule last stopped. Yen sums of whole numbers below
// 2^53 are exact in any order and so are their differences, so they are the walks' sums
// digit for digit; man-hours are summed in exact thousandths, and the single-precision
// value the walk stores follows from them unless the walk's own rounding could decide it.
// Wherever that cannot be shown, the row takes the walk itself.
#include <cstring>

#include "calcint.h"
#include "gavrin3/calk.h"
#include "gavrin3/zairow.h"
#include "kinds.h"
#include "textround.h"

namespace gavrin {
namespace {

struct Rule {
  KindSet stop;
  KindSet skip;
  bool discountCost;  // discounts add their cost and profit too (kinds 18, 20, 22)
};

enum { kSubtotal, kBeforeDiscount, kRunning, kIntermediate, kGrand, kRules };
const Rule kRule[kRules] = {
    {{14, 15, 18, 19, 30, 52}, {16, 20, 22, 29, 49, 56, 57}, true},
    {{14, 15, 18, 19, 29, 30, 49, 52, 56, 57}, {16, 20, 22}, true},
    {{}, {16, 18, 20, 22, 29, 30, 49, 52, 56, 57}, false},
    {{30, 52}, {16, 18, 20, 22, 29, 49, 56, 57}, false},
    {{52}, {16, 18, 20, 22, 29, 30, 49, 56, 57}, false},
};

// What the pass does with a row of a kind, as bits.
enum : uint16_t {
  kRuleBits = 7,         // 1 + the rule of a totals row, 0 for other rows
  kRangeRow = 1u << 3,   // a range subtotal (49)
  kUnitsRow = 1u << 4,   // the dwelling units (23): the walks end on it with its totals
  kAddedRow = 1u << 5,   // added by the walks when its vertical flag is set
  kNoMoney = 1u << 6,    // a comment row: man-hours only
  kNoHours = 1u << 7,    // a labour row: money only
  kOwnCost = 1u << 8,    // not a discount: its cost and profit count for every rule
  kNextTakes = 1u << 9,  // a total after a discount (22): the row above is the discount
  kStopShift = 10,       // the rules the kind stops, bit r for rule r
};

// The rule of a totals row (-1: not one of these rows).
constexpr int RuleOf(int kind) {
  switch (kind) {
    case 18: return kSubtotal;
    case 20:
    case 22: return kBeforeDiscount;
    case 29:
    case 56:
    case 57: return kRunning;
    case 30: return kIntermediate;
    case 52: return kGrand;
    default: return -1;
  }
}

struct Roles {
  uint16_t of[128];
};
Roles MakeRoles() {
  Roles t{};
  for (int k = 0; k < 128; ++k) {
    uint16_t r = (uint16_t)(RuleOf(k) + 1);
    if (k == 49) r |= kRangeRow;
    if (k == 23) r |= kUnitsRow;
    // Added by every rule that does not stop at it; none passes over a kind another adds.
    if (k != 23 && !kRule[kRunning].skip(k)) r |= kAddedRow;
    if (k == 47) r |= kNoMoney;
    if (KindIs(k, kLabourKind)) r |= kNoHours;
    if (!KindIs(k, kDiscount)) r |= kOwnCost;
    if (k == 22) r |= kNextTakes;
    for (int rule = 0; rule < kRules; ++rule)
      if (kRule[rule].stop(k)) r |= (uint16_t)(1u << (kStopShift + rule));
    t.of[k] = r;
  }
  return t;
}

// Running sums of text values: yen of every added row and of those that are not
// discounts, man-hours in thousandths with the sums of their sizes. Every value is whole
// and below 2^53, and so exact in any order. Plain data: the arrays below are not cleared.
struct Sums {
  Pair money;  // cost and profit of every added row
  Pair own;    // cost and profit of the added rows that are not discounts
  Pair hours;  // man-hours 1 and 2, in thousandths
  Pair sizes;  // the sums of the sizes of those
  double amount;
  Sums Minus(const Sums& b) const {
    return Sums{money - b.money, own - b.own, hours - b.hours, sizes - b.sizes, amount - b.amount};
  }
};

// Adds the text values of a row with the given role; false when one of them is not of
// ordinary size (below 4e12 yen or thousandths): 301 such summands stay below 2^53. The
// sums are then of no use.
[[gnu::always_inline]] inline bool AddRow(const SheetRow& r, uint16_t role, Sums* s) {
  PairBits small1, small2, small3;
  const Pair hours = WholeOfPairLanes(Pair{(double)r.manHours1 * 1000.0, (double)r.manHours2 * 1000.0}, &small1);
  const Pair money = WholeOfPairLanes(Pair{r.costAmount, r.profit}, &small2);
  const Pair amount = WholeOfPairLanes(Pair{r.amount, 0.0}, &small3);
  if (!BothLanes(small1 & small2 & small3)) return false;
  // A comment row carries man-hours (the labour rows count them too) but no money.
  if (!(role & kNoMoney)) {
    s->amount += amount[0];
    s->money += money;
    if (role & kOwnCost) s->own += money;
  }
  if (!(role & kNoHours)) {
    s->hours += hours;
    s->sizes += (Pair)((PairBits)hours & ~pair::kSign);
  }
  return true;
}

struct Walked {
  double amount = 0, cost = 0, profit = 0, h1 = 0, h2 = 0;
};

// The walk of a rule over rows start, start - 1, ... in that order.
Walked WalkTotals(const SheetBlock* sheet, int start, const Rule& rule) {
  Walked s;
  for (int j = start; j >= 0; --j) {
    const SheetRow& r = sheet->rows[j];
    if (r.kind == 23) {
      // The dwelling units already contain everything above them.
      s.amount += Whole(r.amount);
      s.cost += Whole(r.costAmount);
      s.profit += Whole(r.profit);
      s.h1 += Places3(r.manHours1);
      s.h2 += Places3(r.manHours2);
      break;
    }
    if (rule.stop(r.kind)) break;
    if (rule.skip(r.kind)) continue;
    if (!(r.flags & kRowVertical)) continue;
    if (r.kind != 47) {
      s.amount += Whole(r.amount);
      if (rule.discountCost || !KindIs(r.kind, kDiscount)) {
        s.cost += Whole(r.costAmount);
        s.profit += Whole(r.profit);
      }
    }
    if (!KindIs(r.kind, kLabourKind)) {
      s.h1 += Places3(r.manHours1);
      s.h2 += Places3(r.manHours2);
    }
  }
  return s;
}

// The single-precision value of a double sum of man-hours in any order, from their exact
// sum in thousandths. Each addition of up to 301 summands errs by at most 2^-53 of the
// running size, so the sum lies within 2^-44 of the size of the summands. When a float
// rounding boundary lies that near, the order decides and the caller walks.
bool HoursOf(double n, double size, float* out) {
  double e = n / 1000.0;
  double slack = size / 1000.0 * 0x1p-43;
  float lo = (float)(e - slack), hi = (float)(e + slack);
  if (std::memcmp(&lo, &hi, sizeof lo) != 0) return false;
  *out = lo;
  return true;
}

void Store(SheetRow& row, double amount, double cost, double profit, float h1, float h2, int rieki) {
  row.amount = amount;
  row.costAmount = cost;
  row.profit = profit;
  row.manHours1 = h1;
  row.manHours2 = h2;
  Calwarikake(&row, rieki);
}

// What the totals rows need of the rows above them, from one pass down the sheet.
struct Running {
  // after[i]: the running sums of the rows the walks add, rows 0 to i; for a dwelling-unit
  // row i, units[i]: the running sums less the units' own totals (a walk that ends on the
  // units takes those once). Plain data, written before it is read: not cleared.
  Sums after[kSheetRows], units[kSheetRows];
  // The first row whose values do not fit the exact sums (the sums stop there), or
  // kSheetRows.
  int exactRows = kSheetRows;
  // The rows the second pass looks at, in order: totals rows and rows where a rule stops.
  int rows[kSheetRows];
  int count = 0;
};

constexpr uint16_t kOtherRole = kAddedRow | kOwnCost;  // kinds past the table
constexpr uint16_t kLookedAt = kRuleBits | kRangeRow | kUnitsRow | (uint16_t)(0xFFFFu << kStopShift);

// The totals rows are not among the rows added, so the sums are taken before any totals
// row changes.
void RunningSums(const SheetBlock* sheet, const Roles& roles, Running* out) {
  Sums run{};
  bool exact = true;
  for (int i = 0; i < kSheetRows; ++i) {
    const SheetRow& row = sheet->rows[i];
    const uint16_t role = row.kind < 128 ? roles.of[row.kind] : kOtherRole;
    out->rows[out->count] = i;
    out->count += (role & kLookedAt) != 0;
    if (!exact) continue;
    if (role & kUnitsRow) {
      Sums own{};
      exact = AddRow(row, kAddedRow | kOwnCost, &own);
      out->units[i] = run.Minus(own);
    } else if ((role & kAddedRow) && (row.flags & kRowVertical)) {
      exact = AddRow(row, role, &run);
    }
    out->after[i] = run;
    if (!exact) out->exactRows = i;
  }
}

}  // namespace

void CalShoukei(SheetBlock* sheet, int rieki) {
  static const Roles roles = MakeRoles();
  Running r;
  RunningSums(sheet, roles, &r);
  static const Sums zero{};
  auto sumsAfter = [&](int j) -> const Sums& { return j >= 0 ? r.after[j] : zero; };
  // Where each rule last stopped: its walks add the rows after that.
  const Sums* mark[kRules] = {&zero, &zero, &zero, &zero, &zero};
  const Sums* markBefore = &zero;  // the before-discount mark before the last row looked at
  int last = -2;                   // that row
  for (int n = 0; n < r.count; ++n) {
    const int i = r.rows[n];
    SheetRow& row = sheet->rows[i];
    const int kind = row.kind;
    const uint16_t role = kind < 128 ? roles.of[kind] : kOtherRole;
    if (role & kRuleBits) {
      const int rule = (role & kRuleBits) - 1;
      const bool after22 = role & kNextTakes;
      // Every text value above fits the exact sums.
      const bool exact = i <= r.exactRows;
      const bool withDiscount = kRule[rule].discountCost;
      double amount = 0, cost = 0, profit = 0;
      float h1 = 0, h2 = 0;
      bool walk = !exact;
      if (exact) {
        // Kind 22 takes the walk from the row above the one above it; a row not looked at
        // moves no mark.
        const Sums* before = last == i - 1 ? markBefore : mark[kBeforeDiscount];
        const Sums s = after22 ? sumsAfter(i - 2).Minus(*before) : sumsAfter(i - 1).Minus(*mark[rule]);
        const Pair money = withDiscount ? s.money : s.own;
        amount = s.amount;
        cost = money[0];
        profit = money[1];
        walk = !HoursOf(s.hours[0], s.sizes[0], &h1) || !HoursOf(s.hours[1], s.sizes[1], &h2);
      }
      if (walk) {
        Walked w = WalkTotals(sheet, i - (after22 ? 2 : 1), kRule[rule]);
        if (!exact) {
          amount = w.amount;
          cost = w.cost;
          profit = w.profit;
        }
        h1 = (float)w.h1;
        h2 = (float)w.h2;
      }
      if (after22 && i >= 1) amount += Whole(sheet->rows[i - 1].amount);
      if (!withDiscount || after22) profit = amount - cost;
      Store(row, amount, cost, profit, h1, h2, rieki);
    } else if (role & kRangeRow) {
      int first = TruncInt(i - row.takeoffQty);
      if (first < 0) first = 0;
      double a, c, p, h1, h2;
      GetGoukei(sheet, first, i, &a, nullptr, &c, &p, &h1, &h2, 1);
      Store(row, a, c, p, (float)h1, (float)h2, rieki);
    }

    // The marks below this row.
    markBefore = mark[kBeforeDiscount];
    last = i;
    if (role & kUnitsRow) {
      for (const Sums*& m : mark) m = &r.units[i];
    } else {
      for (unsigned stops = role >> kStopShift; stops; stops &= stops - 1) mark[__builtin_ctz(stops)] = &r.after[i];
    }
  }
}

}  // namespace gavrin

void CalShoukei(SheetBlock* sheet) {
  if (sheet) gavrin::CalShoukei(sheet, gavrin::ProfitSetting());
}
