// Rounding of amounts on the digits of their whole-number text.
#include "gavrin3/hasuu.h"

#include <cmath>
#include <string>

#include "calcint.h"
#include "textround.h"

namespace {

const double kPow10[] = {1, 10, 100, 1000, 10000};

// The number formed by the last n digits of V (whole, not negative), as the text of V
// gives it: 0 for n of 0 or less, V itself when V has no more than n digits.
double LastDigits(double V, int n) {
  if (n <= 0) return 0;
  if (V < 1e15) {
    if (n >= 16) return V;
    // A whole V of this size is exact in 64-bit integers, and so is its remainder (a zero
    // remainder keeps V's sign, as fmod gives it); anything not whole takes fmod itself.
    static const long long kTens[] = {1,           10,           100,           1000,           10000,
                                      100000,      1000000,      10000000,      100000000,      1000000000,
                                      10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
                                      1000000000000000};
    if (V == 0) return V;  // the remainder of a zero is that zero
    if (V > -1e15) {
      const long long whole = (long long)V;
      if ((double)whole == V) {
        // The usual places by constant divisors (a multiplication, not a division).
        long long r;
        switch (n) {
          case 1: r = whole % 10; break;
          case 2: r = whole % 100; break;
          case 3: r = whole % 1000; break;
          case 4: r = whole % 10000; break;
          case 5: r = whole % 100000; break;
          default: r = whole % kTens[n]; break;
        }
        return r != 0 ? (double)r : std::copysign(0.0, V);
      }
    }
    return std::fmod(V, std::pow(10.0, n));
  }
  char t[512];
  int len = crt_snprintf(t, sizeof t, "%.0lf", V);
  if (len <= n) return V;
  return crt_atof(t + len - n);
}

bool Place(int n) { return n >= 1 && n <= 4; }

}  // namespace

double AdjustByHasuu(double value, int digits) {
  if (value < 0) return -AdjustByHasuu(-value, digits);
  double V = gavrin::Whole(value);
  double R = LastDigits(V, digits);
  if (R != 0 && Place(digits)) return V - R + kPow10[digits];
  return V;
}

double AdjustByHasuuKirisute(double value, int digits) {
  if (value < 0) return -AdjustByHasuuKirisute(-value, digits);
  double V = gavrin::Whole(value);
  return V - LastDigits(V, digits);
}

double AdjustByHasuuWithMode(double value, int digits, int mode) {
  if (value < 0) return -AdjustByHasuuWithMode(-value, digits, mode);
  double V = gavrin::Whole(value);
  double R = LastDigits(V, digits);
  if (R == 0 || !Place(digits)) return V;
  switch (mode) {
    case 1: return V - R + (R >= 5 * kPow10[digits - 1] ? kPow10[digits] : 0);
    case 2: return V - R + kPow10[digits];
    case 3: return V - R;
    default: return V;
  }
}

double WhatIsHasuu(double value, int code) {
  if (value < 0) return -WhatIsHasuu(-value, code);
  double V = gavrin::Whole(value);
  if (code < 1 || code > 4) return V;
  int n = 5 - code;
  double R = LastDigits(V, n);
  return R != 0 ? V - R + kPow10[n] : V;
}

namespace gavrin {

double SheetTotalRound(unsigned totalRounding, double total) {
  int digits = (int)(totalRounding & 15);
  // 0 and 5 (and anything past ten-thousands) mean no rounding for totals; the cut-off
  // bit must not turn "none" into a cut at five places.
  if (!Place(digits)) return Whole(total);
  return totalRounding <= 15 ? AdjustByHasuu(total, digits) : AdjustByHasuuKirisute(total, digits);
}

}  // namespace gavrin
