/*
 * Recomputes the checked price columns of a grid from base values and a percentage, rounds each
 * result to a whole amount and holds it within the bounds of its column.
 */
#include "chousei.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "plat/crt.h"
#include "tirnel3/master.h"

namespace {
int Digits(int kind, int price) { return kind == kChouseiCost && price > 0 ? 8 : 10; }
double Power10(int n) {
  double v = 1;
  while (n-- > 0) v *= 10;
  return v;
}
}  // namespace

// A width of 8 gives 99999999 here and, with one place lost to the sign, -9999999 as the lower
// bound.
double ChouseiUpperBound(int kind, int price) { return Power10(Digits(kind, price)) - 1; }
double ChouseiLowerBound(int kind, int price) { return -(Power10(Digits(kind, price) - 1) - 1); }

ChouseiResult AdjustRows(ZaiItemRec* rows, const double (*bases)[kChouseiBaseCount], int kind,
                         const ChouseiSettings& settings) {
  ChouseiResult result;
  // Rows without a name above the last named one are adjusted as well.
  const int n = GetEndLineMst3(rows);
  result.rows = n;
  for (int p = 0; p < 3; ++p) {
    if (settings.flags[p] != 1) continue;
    // The bases hold the cost values in columns 0-2 and the sale values in 3-5: sale price 1 reads
    // column 4.
    const int column = (kind == kChouseiSale ? 3 : 0) + p;
    const double hi = ChouseiUpperBound(kind, p), lo = ChouseiLowerBound(kind, p);
    for (int r = 0; r < n; ++r) {
      const double exact = (double)settings.percent * bases[r][column] / 100.0;
      double v = std::atof(crt_format("%.0lf", exact).c_str());
      if (v > hi) v = hi, result.clamped = true;
      if (v < lo) v = lo, result.clamped = true;
      // The record is packed: the price is copied in, never written through a pointer.
      char* target = reinterpret_cast<char*>(&rows[r]) +
                     (kind == kChouseiSale ? offsetof(ZaiItemRec, salePrices) : offsetof(ZaiItemRec, costPrices));
      std::memcpy(target + sizeof(double) * (size_t)p, &v, sizeof v);
    }
  }
  return result;
}
