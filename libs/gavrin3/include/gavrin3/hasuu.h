// Rounding of amounts (端数). Every value is first made whole by formatting it with
// "%.0lf" (halves away from zero) and reading the text back; the place is then taken
// from the digits of that text. A negative value is rounded by its magnitude and gets
// its sign back.
//
// Two numberings of the place: a digit count (1 tens, 2 hundreds, 3 thousands, 4
// ten-thousands) for the three AdjustByHasuu functions, a place code in the opposite
// order (1 ten-thousands ... 4 tens) for WhatIsHasuu.
#pragma once
#include <cmath>

// Made whole and rounded up at that many places; digits outside 1-4 only make it whole.
double AdjustByHasuu(double value, int digits);
// Made whole and cut off at that many places (digits of 0 or less only make it whole).
double AdjustByHasuuKirisute(double value, int digits);
// mode 1 half up (四捨五入), 2 up (切上げ), 3 cut off (切捨て); others only make it whole.
double AdjustByHasuuWithMode(double value, int digits, int mode);
// Made whole and rounded up at the place of code 1 (ten-thousands) ... 4 (tens).
double WhatIsHasuu(double value, int code);

// A yen amount worked out by a division (or by a rate in hundredths) carries noise in its
// last bits: 1,100 / 1.1 is 999.9999999999999. Before such a value is rounded up or down,
// a value within 1e-6 of a whole yen is taken as that whole yen.
inline double WithoutYenNoise(double v) {
  const double whole = std::nearbyint(v);
  return std::fabs(v - whole) < 1e-6 ? whole : v;
}
