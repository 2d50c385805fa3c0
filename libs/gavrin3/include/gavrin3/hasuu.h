// Rounding of amounts (端数). Every value is first made whole by formatting it with
// "%.0lf" (halves away from zero) and reading the text back; the place is then taken
// from the digits of that text. A negative value is rounded by its magnitude and gets
// its sign back.
//
// Two numberings of the place: a digit count (1 tens, 2 hundreds, 3 thousands, 4
// ten-thousands) for the three AdjustByHasuu functions, a place code in the opposite
// order (1 ten-thousands ... 4 tens) for WhatIsHasuu.
#pragma once

// Made whole and rounded up at that many places; digits outside 1-4 only make it whole.
double AdjustByHasuu(double value, int digits);
// Made whole and cut off at that many places (digits of 0 or less only make it whole).
double AdjustByHasuuKirisute(double value, int digits);
// mode 1 half up (四捨五入), 2 up (切上げ), 3 cut off (切捨て); others only make it whole.
double AdjustByHasuuWithMode(double value, int digits, int mode);
// Made whole and rounded up at the place of code 1 (ten-thousands) ... 4 (tens).
double WhatIsHasuu(double value, int code);
