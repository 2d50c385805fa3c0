// Text rounding: a value formatted with k decimals by the suite's runtime formatter
// (halves away from zero, decided on the exact binary value) and read back.
//
// A full sheet calculation does this thousands of times, so values of ordinary size take
// an exact arithmetic path that gives the same double as the text round trip: v x 10^k is
// exact in the 64-bit mantissa of long double, roundl rounds it half away from zero as the
// formatter does on the exact digits, and dividing the whole result by 10^k is the
// correctly rounded reading of the text. Whole numbers and single-precision fields need
// no long double: v - trunc(v) is exact, and so is a float times 1000 in a double.
// Everything else goes through the formatter.
#pragma once
#include <cfloat>
#include <climits>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "plat/crt.h"

namespace gavrin {

inline double TextRoundByFormatter(double v, int decimals) {
  char buf[512];
  crt_snprintf(buf, sizeof buf, "%.*lf", decimals, v);
  return crt_atof(buf);
}

// x (|x| < 2^52) rounded half away from zero, as an integer.
inline long long HalfAwayFromZero(double x) {
  long long t = (long long)x;
  double rest = x - (double)t;  // exact
  return t + (rest >= 0.5) - (rest <= -0.5);
}

// v (|v| < 2^51) rounded half away from zero, in doubles: adding and taking away 2^52
// rounds the size to the nearest whole, a tie to the even one; a tie that went down goes
// up instead. The sign is put back (a zero keeps its sign, as the text "-0" reads).
inline double WholeOfSmall(double v) {
  const double a = std::fabs(v);
  double r = (a + 0x1p52) - 0x1p52;
  if (r - a == -0.5) r += 1;  // exact: r and a lie within a half of each other
  return std::copysign(r, v);
}

// Two values at once, each as WholeOfSmall rounds it, with the same operations lane by lane
// (GCC and Clang vector types: SSE2 on x86-64). False, out untouched, unless both are of
// ordinary size (below 4e12, not a number neither).
typedef double Pair __attribute__((vector_size(16)));
typedef long long PairBits __attribute__((vector_size(16)));
namespace pair {
inline constexpr PairBits kSign = {LLONG_MIN, LLONG_MIN};
inline constexpr Pair kLimit = {4e12, 4e12}, kShift = {0x1p52, 0x1p52}, kHalfDown = {-0.5, -0.5};
inline constexpr PairBits kOne = {0x3FF0000000000000LL, 0x3FF0000000000000LL};  // 1.0
}  // namespace pair
// Both lanes rounded as WholeOfSmall rounds them; a lane is right only where small (all
// bits set) tells that it is of ordinary size.
inline Pair WholeOfPairLanes(Pair v, PairBits* small) {
  const PairBits sign = (PairBits)v & pair::kSign;
  const Pair a = (Pair)((PairBits)v & ~pair::kSign);
  *small = a < pair::kLimit;
  Pair r = (a + pair::kShift) - pair::kShift;
  const PairBits tie = (r - a) == pair::kHalfDown;
  r += (Pair)(tie & pair::kOne);  // adds 1 or +0: a +0 leaves r as it is
  return (Pair)((PairBits)r | sign);  // r is never negative: the sign is v's
}
// Both lanes set in a mask of lanes.
inline bool BothLanes(PairBits m) {
#ifdef __SSE2__
  return _mm_movemask_pd((__m128d)m) == 3;
#else
  return (m[0] & m[1]) != 0;
#endif
}
inline bool WholeOfSmallPair(Pair v, Pair* out) {
  PairBits small;
  const Pair r = WholeOfPairLanes(v, &small);
  if (!BothLanes(small)) return false;
  *out = r;
  return true;
}

inline double TextRound(double v, int decimals) {
  if (decimals == 0 && std::fabs(v) < 4e12) return WholeOfSmall(v);
#if LDBL_MANT_DIG >= 64
  static const double kScale[] = {1, 10, 100, 1000};
  if (decimals >= 0 && decimals <= 3 && std::fabs(v) < 4e12) {
    if (v == (double)(long long)v) return v;  // whole already (most amounts)
    long double r = roundl((long double)v * kScale[decimals]);
    return (double)r / kScale[decimals];
  }
#endif
  return TextRoundByFormatter(v, decimals);
}
inline double Whole(double v) { return TextRound(v, 0); }

// A single-precision value with three decimals in thousandths; false when it is too large
// (or not a number) for the arithmetic path.
inline bool Thousandths(float f, long long* n) {
  double v = f;
  if (!(std::fabs(v) < 4e12)) return false;
  *n = HalfAwayFromZero(v * 1000.0);  // 24 bits times 1000: exact
  return true;
}
inline double Places3(double v) { return TextRound(v, 3); }
inline double Places3(float f) {
  long long n;
  if (!Thousandths(f, &n)) return TextRoundByFormatter(f, 3);
  return std::copysign((double)n / 1000.0, (double)f);
}

// Both single-precision fields with three decimals, as Places3 gives each.
inline void Places3Pair(float f1, float f2, double* p1, double* p2) {
  Pair x = {(double)f1 * 1000.0, (double)f2 * 1000.0};  // exact
  if (WholeOfSmallPair(x, &x)) {
    // The rounded thousandths keep the sign of the value, a zero too.
    x = x / (Pair){1000.0, 1000.0};
    *p1 = x[0];
    *p2 = x[1];
    return;
  }
  *p1 = Places3(f1);
  *p2 = Places3(f2);
}

// A double truncated toward zero into an int, saturating instead of overflowing.
inline int TruncInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return (int)v;
}

}  // namespace gavrin
