#include "personallayout.h"

#include <cstring>

#include "plat/crt.h"

int NumberOfDraw(int digits, int r) {
  int limit = 1;
  for (int i = 1; i < digits; ++i) limit *= 10;
  int n = r;
  if (r >= limit) {
    // The first `digits` decimal digits of r (all of them when r has fewer).
    const std::string s = crt_format("%d", r);
    n = crt_atoi(s.substr(0, digits > 0 ? (size_t)digits : 0).c_str());
  }
  // The digits 0 to 4 are raised by two, so that no number holds a 0 or a 1.
  std::string s = crt_format("%d", n);
  for (char& c : s)
    if (c >= '0' && c <= '4') c = (char)(c + 2);
  return crt_atoi(s.c_str());
}

void MakeNumberSet(int digits, int out[PERSONAL_NUMBERS]) {
  for (int i = 0; i < PERSONAL_NUMBERS; ++i) out[i] = NumberOfDraw(digits, crt_rand());
}

void OrderPairs(int upper[PERSONAL_NUMBERS], int lower[PERSONAL_NUMBERS]) {
  for (int i = 0; i < PERSONAL_NUMBERS; ++i)
    if (upper[i] < lower[i]) {
      const int t = upper[i];
      upper[i] = lower[i];
      lower[i] = t;
    }
}

namespace {

// The index after a prefix: 0..99 written in decimal digits only, else -1.
int IndexAfter(const char* text, size_t prefix) {
  const char* p = text + prefix;
  if (!*p) return -1;
  int v = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return -1;
    v = v * 10 + (*p - '0');
    if (v >= PERSONAL_NUMBERS) return -1;
  }
  return v;
}

}  // namespace

PlaceholderText ResolvePlaceholder(const char* text, int sign, const int upper[PERSONAL_NUMBERS],
                                   const int lower[PERSONAL_NUMBERS]) {
  PlaceholderText out;
  if (!text) return out;
  if (text[0] == 'O') out.sign = sign == PERSONAL_SIGN_MINUS ? "-" : "+";
  const int* set = std::strncmp(text, "V1-", 3) == 0 ? upper : std::strncmp(text, "V2-", 3) == 0 ? lower : nullptr;
  if (set) {
    const int i = IndexAfter(text, 3);
    if (i >= 0) out.number = crt_format("%d", set[i]);
  }
  return out;
}
