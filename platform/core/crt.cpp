// The Windows C runtime's number formatting and conversions, done here rather than by
// glibc for three reasons: glibc rounds an exact half to even ("%.0f" of 2.5 gives "2",
// the suite's amounts were printed "3"), it prints two exponent digits where the suite's
// files and screens have three, and its printf and strtod follow LC_NUMERIC, which Qt sets
// from the user's environment (a German desktop would write "1,5" into a master file).
//
// Floating point: the value is first expanded into its exact decimal digits (a double
// is m * 2^e, which has a finite decimal expansion; a small big-integer does it), then
// rounded on those digits. Because the digits are exact, "first dropped digit >= 5" is
// exactly "at least half", so an exact half rounds away from zero and anything below it
// rounds down: 0.125 -> "0.13", but 1.005 (binary 1.00499999999999989...) -> "1.00".
// The old runtime produced 17 significant digits and padded with zeros; we print the
// exact digits instead ("%.20f" of 0.1 is 0.10000000000000000555 here, ...00000 there),
// which only shows past the 17th significant digit.
//
// Infinity and NaN print as the pre-2015 runtime (msvcrt) printed them, which is what the
// suite's programs were built with: the special value becomes the "digits" 1#INF, 1#IND
// (the x87 default NaN, negative with only the quiet bit), 1#QNAN or 1#SNAN, and then goes
// through the same precision and rounding as a number. So "%f" gives "1.#INF00",
// "-1.#IND00" or "1.#QNAN0", "%e" gives "1.#INF00e+000", "%g" gives "1.#INF", and a small
// precision rounds the letters the way that runtime did ("%.2f" of infinity is "1.#J").
#include "plat/crt.h"

#include <cerrno>
#include <clocale>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <vector>

#include "plat/cp932.h"

namespace {

// ---------------------------------------------------------------------------
// Exact decimal expansion

// A non-negative value as decimal digits: value = 0.d[0]d[1]... * 10^point. No leading
// zeros, no trailing zeros; empty digits mean zero.
struct Decimal {
  std::string d;
  int point = 0;
};

class BigNum {
 public:
  explicit BigNum(uint64_t v) {
    w_.push_back((uint32_t)v);
    if (v >> 32) w_.push_back((uint32_t)(v >> 32));
  }
  void MulSmall(uint32_t m) {
    uint64_t carry = 0;
    for (uint32_t& x : w_) {
      uint64_t t = (uint64_t)x * m + carry;
      x = (uint32_t)t;
      carry = t >> 32;
    }
    if (carry) w_.push_back((uint32_t)carry);
  }
  void MulPow5(int k) {
    static const uint32_t kPow5[14] = {1,      5,       25,       125,       625,
                                       3125,   15625,   78125,    390625,    1953125,
                                       9765625, 48828125, 244140625, 1220703125};
    while (k >= 13) {
      MulSmall(kPow5[13]);
      k -= 13;
    }
    if (k > 0) MulSmall(kPow5[k]);
  }
  void ShiftLeft(int bits) {
    int words = bits / 32, rest = bits % 32;
    if (rest) {
      uint32_t carry = 0;
      for (uint32_t& x : w_) {
        uint32_t nx = (x << rest) | carry;
        carry = x >> (32 - rest);
        x = nx;
      }
      if (carry) w_.push_back(carry);
    }
    if (words) w_.insert(w_.begin(), (size_t)words, 0u);
  }
  // Decimal digits, most significant first (consumes the number).
  std::string TakeDecimal() {
    std::vector<uint32_t> chunks;  // base 10^9, least significant first
    while (!(w_.size() == 1 && w_[0] == 0) && !w_.empty()) {
      uint64_t rem = 0;
      for (size_t i = w_.size(); i-- > 0;) {
        uint64_t cur = (rem << 32) | w_[i];
        w_[i] = (uint32_t)(cur / 1000000000u);
        rem = cur % 1000000000u;
      }
      chunks.push_back((uint32_t)rem);
      while (w_.size() > 1 && w_.back() == 0) w_.pop_back();
    }
    if (chunks.empty()) return "0";
    std::string s = std::to_string(chunks.back());
    char buf[16];
    for (size_t i = chunks.size() - 1; i-- > 0;) {
      std::snprintf(buf, sizeof buf, "%09u", chunks[i]);
      s += buf;
    }
    return s;
  }

 private:
  std::vector<uint32_t> w_;
};

void StripTrailingZeros(Decimal& x) {
  size_t n = x.d.find_last_not_of('0');
  if (n == std::string::npos) {
    x.d.clear();
    x.point = 0;
  } else {
    x.d.resize(n + 1);
  }
}

// The exact digits of |v| (v finite).
Decimal ExactDecimal(double v) {
  Decimal x;
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  int exp = (int)((bits >> 52) & 0x7FF);
  uint64_t m = bits & ((1ull << 52) - 1);
  int e2;
  if (exp == 0) {
    e2 = -1074;
  } else {
    m |= 1ull << 52;
    e2 = exp - 1075;
  }
  if (m == 0) return x;
  while ((m & 1) == 0) {
    m >>= 1;
    e2++;
  }
  if (e2 >= 0) {
    if (e2 <= 10 && m < (1ull << 53)) {
      x.d = std::to_string(m << e2);  // fits in 64 bits
    } else {
      BigNum n(m);
      n.ShiftLeft(e2);
      x.d = n.TakeDecimal();
    }
    x.point = (int)x.d.size();
  } else {
    // m / 2^k = m * 5^k / 10^k
    int k = -e2;
    BigNum n(m);
    n.MulPow5(k);
    x.d = n.TakeDecimal();
    x.point = (int)x.d.size() - k;
  }
  StripTrailingZeros(x);
  return x;
}

// Keeps n significant digits: a first dropped digit of '5' or more rounds up in magnitude.
// Works on the letters of the special values too ('#' + 1 is '$'), as the old runtime's
// rounding did.
void RoundDigits(Decimal& x, int n) {
  if ((int)x.d.size() <= n) return;
  if (n < 0) {
    x.d.clear();
    x.point = 0;
    return;
  }
  bool up = x.d[(size_t)n] >= '5';
  x.d.resize((size_t)n);
  if (up) {
    int i = n - 1;
    while (i >= 0 && x.d[(size_t)i] == '9') x.d[(size_t)i--] = '0';
    if (i < 0) {
      x.d.insert(x.d.begin(), '1');
      x.point++;
    } else {
      x.d[(size_t)i]++;
    }
  }
  StripTrailingZeros(x);
}

// The digits of a special value as the old runtime made them; false for a number.
bool SpecialDigits(double v, Decimal& x) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  if (((bits >> 52) & 0x7FF) != 0x7FF) return false;
  uint64_t frac = bits & ((1ull << 52) - 1);
  bool neg = bits >> 63;
  const uint64_t quiet = 1ull << 51;
  if (frac == 0) x.d = "1#INF";
  else if (neg && frac == quiet) x.d = "1#IND";
  else if (frac & quiet) x.d = "1#QNAN";
  else x.d = "1#SNAN";
  x.point = 1;
  return true;
}

Decimal DigitsOf(double v, bool* special = nullptr) {
  Decimal x;
  bool sp = SpecialDigits(v, x);
  if (special) *special = sp;
  if (!sp) x = ExactDecimal(v);
  return x;
}

char DigitAt(const Decimal& x, int i) {
  return (i >= 0 && i < (int)x.d.size()) ? x.d[(size_t)i] : '0';
}

// "%.{prec}f" body of x, which is already rounded at that precision.
std::string FixedBody(const Decimal& x, int prec, bool alt) {
  std::string s;
  if (x.d.empty() || x.point <= 0) {
    s = "0";
  } else {
    for (int i = 0; i < x.point; i++) s += DigitAt(x, i);
  }
  if (prec > 0 || alt) s += '.';
  for (int i = 0; i < prec; i++) s += x.d.empty() ? '0' : DigitAt(x, x.point + i);
  return s;
}

void AppendExponent(std::string& s, int exp, bool upper) {
  s += upper ? 'E' : 'e';
  s += exp < 0 ? '-' : '+';
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", exp < 0 ? -exp : exp);
  s += buf;
}

// "%.{prec}e" body of x, already rounded to prec+1 significant digits.
std::string ExpBody(const Decimal& x, int prec, bool alt, bool upper) {
  std::string s;
  s += x.d.empty() ? '0' : x.d[0];
  if (prec > 0 || alt) s += '.';
  for (int i = 1; i <= prec; i++) s += DigitAt(x, i);
  AppendExponent(s, x.d.empty() ? 0 : x.point - 1, upper);
  return s;
}

std::string FormatFixed(Decimal x, int prec, bool alt) {
  if (!x.d.empty()) RoundDigits(x, x.point + prec);
  return FixedBody(x, prec, alt);
}

std::string FormatExp(Decimal x, int prec, bool alt, bool upper) {
  RoundDigits(x, prec + 1);
  return ExpBody(x, prec, alt, upper);
}

// Removes the zeros that end the fraction (before any exponent), and the point after them
// unless keepPoint.
void StripFractionZeros(std::string& s, bool keepPoint) {
  size_t dot = s.find('.');
  if (dot == std::string::npos) return;
  size_t e = s.find_first_of("eE", dot);
  size_t end = e == std::string::npos ? s.size() : e;
  size_t last = end;
  while (last > dot + 1 && s[last - 1] == '0') last--;
  if (last == dot + 1 && !keepPoint) last = dot;
  s.erase(last, end - last);
}

std::string FormatGeneral(Decimal x, int prec, bool alt, bool upper) {
  int p = prec == 0 ? 1 : prec;
  RoundDigits(x, p);
  int exp = x.d.empty() ? 0 : x.point - 1;
  std::string s;
  if (exp >= -4 && exp < p) {
    s = FixedBody(x, p - 1 - exp, alt);
  } else {
    s = ExpBody(x, p - 1, alt, upper);
  }
  if (!alt) StripFractionZeros(s, false);
  return s;
}

// ---------------------------------------------------------------------------
// The printf engine

struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = 0;
  int prec = -1;  // -1: none
};

void Pad(std::string& out, int n, char c) {
  if (n > 0) out.append((size_t)n, c);
}

// Emits prefix (sign, 0x) and body within the field width. zeroOk: the '0' flag pads
// with zeros between prefix and body.
void EmitField(std::string& out, const Spec& sp, const std::string& prefix,
               const std::string& body, bool zeroOk) {
  int len = (int)(prefix.size() + body.size());
  int padn = sp.width > len ? sp.width - len : 0;
  if (sp.left) {
    out += prefix;
    out += body;
    Pad(out, padn, ' ');
  } else if (sp.zero && zeroOk) {
    out += prefix;
    Pad(out, padn, '0');
    out += body;
  } else {
    Pad(out, padn, ' ');
    out += prefix;
    out += body;
  }
}

std::string Digits(uint64_t v, unsigned base, bool upper) {
  const char* dig = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char buf[72];
  int i = sizeof buf;
  do {
    buf[--i] = dig[v % base];
    v /= base;
  } while (v);
  return std::string(buf + i, sizeof buf - (size_t)i);
}

void EmitInteger(std::string& out, const Spec& sp, uint64_t mag, bool neg, bool isSigned,
                 unsigned base, bool upper) {
  std::string body;
  if (!(sp.prec == 0 && mag == 0)) body = Digits(mag, base, upper);
  if (sp.prec > (int)body.size()) body.insert(0, (size_t)(sp.prec - (int)body.size()), '0');
  std::string prefix;
  if (isSigned) {
    if (neg) prefix = "-";
    else if (sp.plus) prefix = "+";
    else if (sp.space) prefix = " ";
  }
  if (sp.alt && base == 16 && mag != 0) prefix = upper ? "0X" : "0x";
  if (sp.alt && base == 8 && (body.empty() || body[0] != '0')) body.insert(0, "0");
  EmitField(out, sp, prefix, body, sp.prec < 0);
}

void EmitFloat(std::string& out, const Spec& sp, double v, char conv) {
  bool special = false;
  Decimal x = DigitsOf(v, &special);
  bool upper = conv == 'E' || conv == 'G';
  int prec = sp.prec < 0 ? 6 : sp.prec;
  std::string body;
  switch (conv) {
    case 'f': case 'F': body = FormatFixed(x, prec, sp.alt); break;
    case 'e': case 'E': body = FormatExp(x, prec, sp.alt, upper); break;
    default: body = FormatGeneral(x, prec, sp.alt, upper); break;
  }
  std::string prefix;
  if (std::signbit(v)) prefix = "-";
  else if (sp.plus) prefix = "+";
  else if (sp.space) prefix = " ";
  EmitField(out, sp, prefix, body, true);
}

// Wide text for %S / %ls: through UTF-8 into code page 932.
std::string WideToSjis(const wchar_t* w, int maxChars) {
  std::string u8;
  for (int i = 0; w[i] && (maxChars < 0 || i < maxChars); i++) {
    char32_t c = (char32_t)w[i];
    if (c < 0x80) u8 += (char)c;
    else if (c < 0x800) { u8 += (char)(0xC0 | (c >> 6)); u8 += (char)(0x80 | (c & 0x3F)); }
    else if (c < 0x10000) {
      u8 += (char)(0xE0 | (c >> 12)); u8 += (char)(0x80 | ((c >> 6) & 0x3F));
      u8 += (char)(0x80 | (c & 0x3F));
    } else {
      u8 += (char)(0xF0 | (c >> 18)); u8 += (char)(0x80 | ((c >> 12) & 0x3F));
      u8 += (char)(0x80 | ((c >> 6) & 0x3F)); u8 += (char)(0x80 | (c & 0x3F));
    }
  }
  return plat::Utf8ToSjis(u8);
}

enum Len { kNone, kHH, kH, kL, kLL, kBigL, kPtr, k32 };

// Integer arguments: "l" reads a long and keeps 32 bits. Windows' long is 32 bits, and
// reading the full slot and cutting it prints right both when the caller passed a long
// and when it passed an int (the x86-64 and AArch64 conventions give every argument a
// 64-bit slot; the upper half of an int's slot is what the cut drops).
void FormatCore(std::string& out, const char* fmt, va_list ap) {
  const char* p = fmt;
  while (*p) {
    if (*p != '%') {
      const char* q = std::strchr(p, '%');
      if (!q) {
        out += p;
        return;
      }
      out.append(p, (size_t)(q - p));
      p = q;
      continue;
    }
    p++;  // past '%'
    if (*p == 0) return;
    if (*p == '%') {
      out += '%';
      p++;
      continue;
    }
    Spec sp;
    for (;; p++) {
      if (*p == '-') sp.left = true;
      else if (*p == '+') sp.plus = true;
      else if (*p == ' ') sp.space = true;
      else if (*p == '#') sp.alt = true;
      else if (*p == '0') sp.zero = true;
      else break;
    }
    if (*p == '*') {
      int w = va_arg(ap, int);
      if (w < 0) {
        sp.left = true;
        w = w == INT_MIN ? INT_MAX : -w;
      }
      sp.width = w;
      p++;
    } else {
      while (*p >= '0' && *p <= '9') {
        if (sp.width < 100000000) sp.width = sp.width * 10 + (*p - '0');
        p++;
      }
    }
    if (*p == '.') {
      p++;
      if (*p == '*') {
        int pr = va_arg(ap, int);
        sp.prec = pr < 0 ? -1 : pr;
        p++;
      } else {
        sp.prec = 0;
        while (*p >= '0' && *p <= '9') {
          if (sp.prec < 100000000) sp.prec = sp.prec * 10 + (*p - '0');
          p++;
        }
      }
    }
    Len len = kNone;
    bool wide = false;
    switch (*p) {
      case 'h':
        p++;
        if (*p == 'h') { len = kHH; p++; } else { len = kH; }
        break;
      case 'l':
        p++;
        if (*p == 'l') { len = kLL; p++; } else { len = kL; wide = true; }
        break;
      case 'L': len = kBigL; p++; break;
      case 'q': case 'j': len = kLL; p++; break;
      case 'z': case 't': len = kPtr; p++; break;
      case 'w': wide = true; p++; break;
      case 'I':
        if (p[1] == '6' && p[2] == '4') { len = kLL; p += 3; }
        else if (p[1] == '3' && p[2] == '2') { len = k32; p += 3; }
        else { len = kPtr; p++; }
        break;
      default: break;
    }
    char conv = *p;
    if (conv == 0) return;
    p++;
    switch (conv) {
      case 'd': case 'i': {
        int64_t v;
        switch (len) {
          case kHH: v = (signed char)va_arg(ap, int); break;
          case kH: v = (short)va_arg(ap, int); break;
          case kL: v = (int32_t)va_arg(ap, long); break;
          case kLL: case kBigL: v = va_arg(ap, long long); break;
          case kPtr: v = (int64_t)va_arg(ap, ptrdiff_t); break;
          default: v = va_arg(ap, int); break;
        }
        uint64_t mag = v < 0 ? (uint64_t)0 - (uint64_t)v : (uint64_t)v;
        EmitInteger(out, sp, mag, v < 0, true, 10, false);
        break;
      }
      case 'u': case 'o': case 'x': case 'X': {
        uint64_t v;
        switch (len) {
          case kHH: v = (unsigned char)va_arg(ap, unsigned int); break;
          case kH: v = (unsigned short)va_arg(ap, unsigned int); break;
          case kL: v = (uint32_t)va_arg(ap, unsigned long); break;
          case kLL: case kBigL: v = va_arg(ap, unsigned long long); break;
          case kPtr: v = (uint64_t)va_arg(ap, size_t); break;
          default: v = va_arg(ap, unsigned int); break;
        }
        unsigned base = conv == 'u' ? 10 : conv == 'o' ? 8 : 16;
        EmitInteger(out, sp, v, false, false, base, conv == 'X');
        break;
      }
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': {
        double v = len == kBigL ? (double)va_arg(ap, long double) : va_arg(ap, double);
        EmitFloat(out, sp, v, conv);
        break;
      }
      case 'c': case 'C': {
        std::string body;
        if ((conv == 'C' && len != kH) || (conv == 'c' && wide)) {
          wchar_t w[2] = {(wchar_t)va_arg(ap, wint_t), 0};
          body = WideToSjis(w, -1);
        } else {
          body = std::string(1, (char)va_arg(ap, int));
        }
        EmitField(out, sp, "", body, true);  // the runtime pads %c with zeros too
        break;
      }
      case 's': case 'S': {
        std::string body;
        if ((conv == 'S' && len != kH) || (conv == 's' && wide)) {
          const wchar_t* w = va_arg(ap, const wchar_t*);
          body = w ? WideToSjis(w, -1) : "(null)";
          if (sp.prec >= 0 && (int)body.size() > sp.prec) body.resize((size_t)sp.prec);
        } else {
          const char* s = va_arg(ap, const char*);
          if (!s) s = "(null)";
          size_t n = sp.prec >= 0 ? strnlen(s, (size_t)sp.prec) : std::strlen(s);
          body.assign(s, n);
        }
        EmitField(out, sp, "", body, true);  // "%04s" is "0foo" there
        break;
      }
      case 'p': {
        void* v = va_arg(ap, void*);
        std::string body = Digits((uint64_t)(uintptr_t)v, 16, true);
        body.insert(0, 16 - body.size(), '0');
        Spec s2 = sp;
        s2.zero = false;
        EmitField(out, s2, sp.alt ? "0X" : "", body, false);
        break;
      }
      case 'n': {
        int* n = va_arg(ap, int*);
        if (n) *n = (int)out.size();
        break;
      }
      default:
        out += conv;  // unknown conversion: the character itself
        break;
    }
  }
}

// ---------------------------------------------------------------------------
// wsprintf (user32): flags only in the order - # 0, no '*', no floating point; an unknown
// conversion prints as text and takes no argument.

void WsprintfCore(std::string& out, const char* fmt, va_list ap) {
  const char* p = fmt;
  while (*p) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    p++;
    if (*p == '%') {
      out += *p++;
      continue;
    }
    bool left = false, alt = false, zero = false, isLong = false, isShort = false,
         isWide = false, isPtr = false, is64 = false;
    unsigned width = 0, prec = 0;
    if (*p == '-') { left = true; p++; }
    if (*p == '#') { alt = true; p++; }
    if (*p == '0') { zero = true; p++; }
    while (*p >= '0' && *p <= '9') {
      if (width < 100000) width = width * 10 + (unsigned)(*p - '0');
      p++;
    }
    if (*p == '.') {
      p++;
      while (*p >= '0' && *p <= '9') {
        if (prec < 100000) prec = prec * 10 + (unsigned)(*p - '0');
        p++;
      }
    }
    if (*p == 'l') { isLong = true; p++; }
    else if (*p == 'h') { isShort = true; p++; }
    else if (*p == 'w') { isWide = true; p++; }
    else if (*p == 'I') {
      if (p[1] == '6' && p[2] == '4') { is64 = true; p += 3; }
      else if (p[1] == '3' && p[2] == '2') { p += 3; }
      else { isPtr = true; p++; }
    }
    char conv = *p;
    enum { UNKNOWN, CHR, WCHR, STR, WSTR, SIGNED, UNSIGNED, HEX } type = UNKNOWN;
    bool upper = false;
    switch (conv) {
      case 'c': type = isLong ? WCHR : CHR; break;
      case 'C': type = isShort ? CHR : WCHR; break;
      case 'd': case 'i': type = SIGNED; break;
      case 's': type = (isLong || isWide) ? WSTR : STR; break;
      case 'S': type = (isShort || isWide) ? STR : WSTR; break;
      case 'u': type = UNSIGNED; break;
      case 'p': width = 2 * sizeof(void*); zero = true; isPtr = true; upper = true; type = HEX; break;
      case 'X': upper = true; type = HEX; break;
      case 'x': type = HEX; break;
      default: break;
    }
    if (type == UNKNOWN) continue;  // prints from the unknown character on, no argument
    p++;
    if (left) zero = false;
    std::string body;
    size_t fieldLen = 0;  // what the width is measured against (the runtime leaves out "0x")
    switch (type) {
      case CHR: body = std::string(1, (char)va_arg(ap, int)); break;
      case WCHR: {
        wchar_t w[2] = {(wchar_t)(uint16_t)va_arg(ap, int), 0};
        body = WideToSjis(w, -1);
        break;
      }
      case STR: {
        const char* s = va_arg(ap, const char*);
        if (!s) s = "(null)";
        body = prec ? std::string(s, strnlen(s, prec)) : std::string(s);
        break;
      }
      case WSTR: {
        const wchar_t* w = va_arg(ap, const wchar_t*);
        body = w ? WideToSjis(w, -1) : "(null)";
        if (prec && body.size() > prec) body.resize(prec);
        break;
      }
      default: {
        int64_t v;
        if (isPtr) v = (int64_t)va_arg(ap, intptr_t);
        else if (is64) v = va_arg(ap, long long);
        else if (isLong) v = (int32_t)va_arg(ap, long);  // long is 32 bits there
        else v = va_arg(ap, int);
        std::string sign;
        uint64_t mag = (uint64_t)v;
        if (type == SIGNED && v < 0) {
          sign = "-";
          mag = (uint64_t)0 - (uint64_t)v;
        }
        if (!isPtr && !is64) mag = (uint32_t)mag;
        std::string digits = Digits(mag, type == HEX ? 16 : 10, upper);
        // The precision counts the sign too; the '0' flag raises it to the width.
        size_t len = sign.size() + digits.size();
        size_t precision = prec > len ? prec : len;
        if (zero && width > precision) precision = width;
        body = (alt && type == HEX) ? (upper ? "0X" : "0x") : "";
        body += sign;
        body.append(precision - len, '0');
        body += digits;
        fieldLen = precision;
        break;
      }
    }
    if (type != SIGNED && type != UNSIGNED && type != HEX) fieldLen = body.size();
    if (fieldLen < width) {
      if (left) body.append(width - fieldLen, ' ');
      else body.insert(0, width - fieldLen, ' ');
    }
    out += body;
  }
}

// ---------------------------------------------------------------------------
// Per-thread results and state

constexpr int kCvtBufSize = 349;  // the runtime's _CVTBUFSIZE (309 + 40)

char* CvtBuffer() {
  thread_local char buf[kCvtBufSize + 2];
  return buf;
}

// The runtime's _fptostr: `digits` digits of x (padding with zeros), rounded on the next
// digit when digits >= 0; a carry out of the first digit moves the point. Nothing is
// produced for a negative count.
char* Cvt(const Decimal& x, int digits, int* decpt) {
  if (digits > kCvtBufSize - 2) digits = kCvtBufSize - 2;
  std::string b = "0";
  for (int i = 0; i < digits; i++) b += DigitAt(x, i);
  if (digits >= 0 && digits < (int)x.d.size() && x.d[(size_t)digits] >= '5') {
    size_t i = b.size() - 1;
    while (b[i] == '9') b[i--] = '0';
    b[i]++;
  }
  int point = x.d.empty() ? 0 : x.point;
  if (b[0] == '1') {
    point++;
  } else {
    b.erase(0, 1);
  }
  if (decpt) *decpt = point;
  char* buf = CvtBuffer();
  std::memcpy(buf, b.c_str(), b.size() + 1);
  return buf;
}

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
  return loc;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// ---------------------------------------------------------------------------
// printf family

std::string crt_vformat(const char* fmt, va_list ap) {
  std::string out;
  if (!fmt) return out;
  va_list ap2;
  va_copy(ap2, ap);
  FormatCore(out, fmt, ap2);
  va_end(ap2);
  return out;
}

std::string crt_format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = crt_vformat(fmt, ap);
  va_end(ap);
  return s;
}

int crt_vsnprintf(char* buf, size_t size, const char* fmt, va_list ap) {
  std::string s = crt_vformat(fmt, ap);
  if (buf && size > 0) {
    size_t n = s.size() < size - 1 ? s.size() : size - 1;
    std::memcpy(buf, s.data(), n);
    buf[n] = 0;
  }
  return (int)s.size();
}

int crt_snprintf(char* buf, size_t size, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = crt_vsnprintf(buf, size, fmt, ap);
  va_end(ap);
  return r;
}

int crt_sprintf(char* buf, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = crt_vformat(fmt, ap);
  va_end(ap);
  std::memcpy(buf, s.c_str(), s.size() + 1);
  return (int)s.size();
}

int crt_fprintf(FILE* f, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = crt_vformat(fmt, ap);
  va_end(ap);
  if (!f) return -1;
  size_t n = std::fwrite(s.data(), 1, s.size(), f);
  return n == s.size() ? (int)n : -1;
}

int wvsprintf(char* buf, const char* fmt, va_list ap) {
  std::string s;
  if (fmt) {
    va_list ap2;
    va_copy(ap2, ap);
    WsprintfCore(s, fmt, ap2);
    va_end(ap2);
  }
  // The output buffer holds 1024 bytes with the terminator; we also keep the last
  // character whole.
  size_t n = s.size() > 1023 ? plat::SjisCutLength(s.c_str(), 1023) : s.size();
  std::memcpy(buf, s.data(), n);
  buf[n] = 0;
  return (int)n;
}

int wsprintf(char* buf, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = wvsprintf(buf, fmt, ap);
  va_end(ap);
  return r;
}

// ---------------------------------------------------------------------------
// _ecvt, _fcvt, _gcvt

char* _ecvt(double value, int ndigits, int* decpt, int* sign) {
  Decimal x = DigitsOf(value);
  if (sign) *sign = std::signbit(value) ? 1 : 0;
  if (ndigits <= 0) {  // no digits and no rounding, the point of the unrounded value
    if (decpt) *decpt = x.d.empty() ? 0 : x.point;
    char* buf = CvtBuffer();
    buf[0] = 0;
    return buf;
  }
  // A carry out of the first digit moves the point and the digits keep their count.
  if (ndigits > kCvtBufSize - 2) ndigits = kCvtBufSize - 2;
  char* buf = Cvt(x, ndigits, decpt);
  buf[ndigits] = 0;
  return buf;
}

char* _fcvt(double value, int ndigits, int* decpt, int* sign) {
  Decimal x = DigitsOf(value);
  if (sign) *sign = std::signbit(value) ? 1 : 0;
  int point = x.d.empty() ? 0 : x.point;
  int digits = ndigits + point;
  return Cvt(x, digits, decpt);
}

// The runtime's _gcvt: fixed notation when the value's magnitude (before rounding) lies
// between 10^-1 and 10^(ndigits-1), else exponent notation; then the zeros that end the
// fraction go, but the point stays ("1234." and "1.e+020", as that runtime printed them).
char* _gcvt(double value, int ndigits, char* buf) {
  if (!buf) return nullptr;
  if (ndigits < 1) ndigits = 1;
  if (ndigits > kCvtBufSize - 2) ndigits = kCvtBufSize - 2;
  bool special = false;
  Decimal x = DigitsOf(value, &special);
  int point = x.d.empty() ? 0 : x.point;
  int magnitude = point - 1;
  std::string s;
  if (magnitude < -1 || magnitude > ndigits - 1) {
    s = FormatExp(x, ndigits - 1, false, false);
  } else {
    s = FormatFixed(x, ndigits - point, false);
  }
  StripFractionZeros(s, true);
  if (std::signbit(value)) s.insert(0, "-");
  std::memcpy(buf, s.c_str(), s.size() + 1);
  return buf;
}

// ---------------------------------------------------------------------------
// Text to number, always in the C locale. The syntax is the old runtime's:
// [blanks][sign]digits[.digits][(e|E|d|D)[sign]digits]; no hexadecimal, no "inf"/"nan".

double crt_strtod(const char* s, char** end) {
  if (!s) {
    if (end) *end = nullptr;
    return 0.0;
  }
  const char* p = s;
  while (IsBlank(*p)) p++;
  std::string text;
  if (*p == '+' || *p == '-') text += *p++;
  size_t mantissaDigits = 0;
  while (*p >= '0' && *p <= '9') { text += *p++; mantissaDigits++; }
  if (*p == '.') {
    const char* q = p + 1;
    size_t frac = 0;
    std::string f;
    while (*q >= '0' && *q <= '9') { f += *q++; frac++; }
    if (mantissaDigits || frac) {
      text += '.';
      text += f;
      mantissaDigits += frac;
      p = q;
    }
  }
  if (mantissaDigits == 0) {
    if (end) *end = const_cast<char*>(s);
    return 0.0;
  }
  if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
    const char* q = p + 1;
    std::string e = "e";
    if (*q == '+' || *q == '-') e += *q++;
    if (*q >= '0' && *q <= '9') {
      while (*q >= '0' && *q <= '9') e += *q++;
      text += e;
      p = q;
    }
  }
  if (end) *end = const_cast<char*>(p);
  int savedErrno = errno;
  double v = strtod_l(text.c_str(), nullptr, CLocale());
  if (errno != ERANGE) errno = savedErrno;
  return v;
}

double crt_atof(const char* s) { return crt_strtod(s, nullptr); }

namespace {
// [blanks][sign]digits, saturated at the range of 32 bits (Windows' int and long).
int32_t ParseInt32(const char* s) {
  if (!s) return 0;
  while (IsBlank(*s)) s++;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = *s++ == '-';
  int64_t v = 0;
  while (*s >= '0' && *s <= '9') {
    if (v <= (int64_t)INT32_MAX + 1) v = v * 10 + (*s - '0');
    s++;
  }
  if (neg) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return (int32_t)v;
}

char* ToRadix(uint64_t v, bool neg, char* buf, int radix) {
  if (!buf) return buf;
  if (radix < 2 || radix > 36) {
    buf[0] = 0;
    return buf;
  }
  char tmp[72];
  int i = sizeof tmp;
  do {
    int d = (int)(v % (unsigned)radix);
    tmp[--i] = (char)(d < 10 ? '0' + d : 'a' + d - 10);
    v /= (unsigned)radix;
  } while (v);
  char* o = buf;
  if (neg) *o++ = '-';
  std::memcpy(o, tmp + i, sizeof tmp - (size_t)i);
  o[sizeof tmp - (size_t)i] = 0;
  return buf;
}
}  // namespace

int crt_atoi(const char* s) { return ParseInt32(s); }
long crt_atol(const char* s) { return ParseInt32(s); }

// Radix 10 prints a sign; other radixes print the 32-bit pattern ("ffffffff" for -1).
char* _itoa(int value, char* buf, int radix) {
  if (radix == 10 && value < 0) return ToRadix((uint64_t)0 - (uint64_t)(int64_t)value, true, buf, radix);
  return ToRadix(radix == 10 ? (uint64_t)value : (uint64_t)(uint32_t)value, false, buf, radix);
}

char* _ltoa(long value, char* buf, int radix) {
  if (radix == 10) {
    if (value < 0) return ToRadix((uint64_t)0 - (uint64_t)value, true, buf, radix);
    return ToRadix((uint64_t)value, false, buf, radix);
  }
  // A long is 32 bits there: values in that range print their 32-bit pattern.
  uint64_t bits = (value >= INT32_MIN && value <= INT32_MAX) ? (uint64_t)(uint32_t)(int32_t)value
                                                              : (uint64_t)value;
  return ToRadix(bits, false, buf, radix);
}

// ---------------------------------------------------------------------------
// rand: the runtime's generator, one seed per thread as in its multithreaded library.

namespace {
thread_local uint32_t g_randSeed = 1;
}

int crt_rand() {
  g_randSeed = g_randSeed * 214013u + 2531011u;
  return (int)((g_randSeed >> 16) & 0x7FFF);
}

void crt_srand(unsigned int seed) { g_randSeed = seed; }
