// Text rounding: a value formatted with k decimals by the suite's runtime formatter
// (halves away from zero) and read back. Whole numbers come back unchanged from that
// round trip, so they skip the formatter; that keeps a full sheet calculation cheap.
#pragma once
#include <cmath>

#include "plat/crt.h"

namespace gavrin {

inline double TextRound(double v, int decimals) {
  if (std::fabs(v) < 1e15 && v == std::trunc(v)) return v;
  char buf[512];
  crt_snprintf(buf, sizeof buf, "%.*lf", decimals, v);
  return crt_atof(buf);
}
inline double Whole(double v) { return TextRound(v, 0); }
inline double Places3(double v) { return TextRound(v, 3); }

// A double truncated toward zero into an int, saturating instead of overflowing.
inline int TruncInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return (int)v;
}

}  // namespace gavrin
