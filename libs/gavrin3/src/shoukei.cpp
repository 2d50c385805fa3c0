// Totals rows: subtotals (小計), the rows around a discount, running (累計), intermediate
// (中計) and grand (合計) totals and range subtotals (範囲小計).
//
// Each totals row stands for a walk up the rows above it that adds their text values
// (whole yen, man-hours with three decimals) until a row of a stop kind. Rather than walk
// for every totals row, one pass down the sheet keeps running sums of the rows the walks
// add (every walk adds the same rows between its stops: only kind 16 and the totals rows
// are passed over, and those by every rule), and each rule remembers where it last
// stopped. Yen sums of whole numbers below 2^53 are exact in any order and so are their
// differences, so they are the walks' sums digit for digit; man-hours are summed in exact
// thousandths, and the single-precision value the walk stores follows from them unless
// the walk's own rounding could decide it. Wherever that cannot be shown, the row takes
// the walk itself.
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

// Up to 301 summands of at most 2^44 stay below 2^53, and so do their running sums.
constexpr double kExactYen = 0x1p44;
bool SmallWhole(double v) { return std::fabs(v) <= kExactYen; }  // false for NaN

// Text values of a row, worked out once: whole yen, man-hours in thousandths.
struct Text {
  double amount, cost, profit;
  long long n1, n2;
  bool exact;  // yen small enough to add in any order, man-hours of ordinary size
};

// Man-hours in thousandths, both at once where they are of ordinary size.
[[gnu::always_inline]] inline bool ThousandthsOf(const SheetRow& r, long long* n1, long long* n2) {
  Pair x = {(double)r.manHours1 * 1000.0, (double)r.manHours2 * 1000.0};  // exact
  if (WholeOfSmallPair(x, &x)) {
    *n1 = (long long)x[0];
    *n2 = (long long)x[1];
    return true;
  }
  return Thousandths(r.manHours1, n1) & Thousandths(r.manHours2, n2);
}

[[gnu::always_inline]] inline Text TextOf(const SheetRow& r) {
  Text t;
  t.n1 = t.n2 = 0;  // man-hours too large for thousandths add nothing to the exact sums
  const bool hours = ThousandthsOf(r, &t.n1, &t.n2);
  Pair yen;
  const double profit = r.profit;
  if (WholeOfSmallPair(Pair{r.amount, r.costAmount}, &yen) && std::fabs(profit) < 4e12) {
    // Below 4e12 a whole value stays within the exact sums.
    t.amount = yen[0];
    t.cost = yen[1];
    t.profit = WholeOfSmall(profit);
    t.exact = hours;
    return t;
  }
  t.amount = Whole(r.amount);
  t.cost = Whole(r.costAmount);
  t.profit = Whole(r.profit);
  t.exact = hours && SmallWhole(t.amount) && SmallWhole(t.cost) && SmallWhole(t.profit);
  return t;
}

// Sums of text values: the yen of the rules that add a discount's cost and of those that
// do not, man-hours in thousandths with the sums of their sizes.
struct Sums {
  double amount = 0, cost = 0, profit = 0, costNoDiscount = 0, profitNoDiscount = 0;
  long long n1 = 0, n2 = 0, size1 = 0, size2 = 0;

  void Add(const SheetRow& r, const Text& t) {
    // A comment row carries man-hours (the labour rows count them too) but no money.
    if (r.kind != 47) {
      amount += t.amount;
      cost += t.cost;
      profit += t.profit;
      if (!KindIs(r.kind, kDiscount)) {
        costNoDiscount += t.cost;
        profitNoDiscount += t.profit;
      }
    }
    if (!KindIs(r.kind, kLabourKind)) AddHours(t);
  }
  void AddHours(const Text& t) {
    n1 += t.n1;
    n2 += t.n2;
    size1 += t.n1 < 0 ? -t.n1 : t.n1;
    size2 += t.n2 < 0 ? -t.n2 : t.n2;
  }
  // What was added after `since`, plus `extra`.
  Sums After(const Sums& since, const Sums& extra) const {
    Sums s;
    s.amount = amount - since.amount + extra.amount;
    s.cost = cost - since.cost + extra.cost;
    s.profit = profit - since.profit + extra.profit;
    s.costNoDiscount = costNoDiscount - since.costNoDiscount + extra.costNoDiscount;
    s.profitNoDiscount = profitNoDiscount - since.profitNoDiscount + extra.profitNoDiscount;
    s.n1 = n1 - since.n1 + extra.n1;
    s.n2 = n2 - since.n2 + extra.n2;
    s.size1 = size1 - since.size1 + extra.size1;
    s.size2 = size2 - since.size2 + extra.size2;
    return s;
  }
};

// Where a rule's walk would end: the running sums at its last stop, and the totals of the
// dwelling-unit row it ends on (zero when it ended on a stop kind).
struct Start {
  Sums at, extra;
};

struct Walked {
  double amount = 0, cost = 0, profit = 0, h1 = 0, h2 = 0;
};

// The walk of a rule over rows start, start - 1, ... in that order.
Walked WalkTotals(const SheetBlock* sheet, const Text* text, int start, const Rule& rule) {
  Walked s;
  for (int j = start; j >= 0; --j) {
    const SheetRow& r = sheet->rows[j];
    const Text& t = text[j];
    if (r.kind == 23) {
      // The dwelling units already contain everything above them.
      s.amount += t.amount;
      s.cost += t.cost;
      s.profit += t.profit;
      s.h1 += Places3(r.manHours1);
      s.h2 += Places3(r.manHours2);
      break;
    }
    if (rule.stop(r.kind)) break;
    if (rule.skip(r.kind)) continue;
    if (!(r.flags & kRowVertical)) continue;
    if (r.kind != 47) {
      s.amount += t.amount;
      if (rule.discountCost || !KindIs(r.kind, kDiscount)) {
        s.cost += t.cost;
        s.profit += t.profit;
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
// running size, so the sum lies within 2^-44 of the size of the exact value; when a float
// rounding boundary lies that near, the order decides and the caller walks.
bool HoursOf(long long n, long long size, float* out) {
  double e = (double)n / 1000.0;
  double slack = (double)size / 1000.0 * 0x1p-43;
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

// The rule of a totals row (-1: not one of these rows).
int RuleOf(int kind) {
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

// For each row kind, the rules it stops (bit r for rule r) and whether the walks add it.
struct KindRole {
  unsigned stops;
  bool added;
};
const KindRole& RoleOf(int kind) {
  static const auto table = [] {
    struct Table {
      KindRole kinds[128];
    } t{};
    for (int k = 0; k < 128; ++k) {
      for (int r = 0; r < kRules; ++r)
        if (kRule[r].stop(k)) t.kinds[k].stops |= 1u << r;
      // Added by every rule that does not stop at it; none passes over a kind another adds.
      t.kinds[k].added = k != 23 && !kRule[kRunning].skip(k);
    }
    return t;
  }();
  static const KindRole kOther{0, true};
  return kind >= 0 && kind < 128 ? table.kinds[kind] : kOther;
}

}  // namespace

void CalShoukei(SheetBlock* sheet, int rieki) {
  Text text[kSheetRows];
  Sums run;                 // the rows the walks add, from row 0 down to the current row
  Start start[kRules];
  Sums beforeLast;          // the before-discount sums above the previous row (kind 22)
  bool exact = true;        // every text value so far fits the exact sums
  for (int i = 0; i < kSheetRows; ++i) {
    SheetRow& row = sheet->rows[i];
    const int kind = row.kind;
    const int rule = RuleOf(kind);
    if (rule >= 0) {
      const int back = kind == 22 ? 2 : 1;
      const Sums s = back == 2 ? beforeLast : run.After(start[rule].at, start[rule].extra);
      const bool withDiscount = kRule[rule].discountCost;
      double amount = s.amount;
      double cost = withDiscount ? s.cost : s.costNoDiscount;
      double profit = withDiscount ? s.profit : s.profitNoDiscount;
      float h1 = 0, h2 = 0;
      if (!exact || !HoursOf(s.n1, s.size1, &h1) || !HoursOf(s.n2, s.size2, &h2)) {
        Walked w = WalkTotals(sheet, text, i - back, kRule[rule]);
        if (!exact) {
          amount = w.amount;
          cost = w.cost;
          profit = w.profit;
        }
        h1 = (float)w.h1;
        h2 = (float)w.h2;
      }
      if (kind == 22 && i >= 1) amount += Whole(sheet->rows[i - 1].amount);
      if (!withDiscount || kind == 22) profit = amount - cost;
      Store(row, amount, cost, profit, h1, h2, rieki);
    } else if (kind == 49) {
      int first = TruncInt(i - row.takeoffQty);
      if (first < 0) first = 0;
      double a, c, p, h1, h2;
      GetGoukei(sheet, first, i, &a, nullptr, &c, &p, &h1, &h2, 1);
      Store(row, a, c, p, (float)h1, (float)h2, rieki);
    }

    // This row joins the sums of the rows below it.
    if (i + 1 < kSheetRows && sheet->rows[i + 1].kind == 22)
      beforeLast = run.After(start[kBeforeDiscount].at, start[kBeforeDiscount].extra);
    if (kind == 23) {
      // The walks end here, with the dwelling units' totals.
      text[i] = TextOf(row);
      exact = exact && text[i].exact;
      const Text& t = text[i];
      Sums units;
      units.amount = t.amount;
      units.cost = units.costNoDiscount = t.cost;
      units.profit = units.profitNoDiscount = t.profit;
      units.AddHours(t);
      for (Start& s : start) s = Start{run, units};
      continue;
    }
    const KindRole& role = RoleOf(kind);
    if (role.added && (row.flags & kRowVertical)) {
      text[i] = TextOf(row);
      exact = exact && text[i].exact;
      run.Add(row, text[i]);
    }
    for (unsigned stops = role.stops; stops; stops &= stops - 1) start[__builtin_ctz(stops)] = Start{run, Sums{}};
  }
}

}  // namespace gavrin

void CalShoukei(SheetBlock* sheet) {
  if (sheet) gavrin::CalShoukei(sheet, gavrin::ProfitSetting());
}
