// The formatted-print engine: integer, character and text conversions go to wsprintf,
// the floating ones to our own digit and layout rules, which show numbers as the CAD does
// (a bias of 1e-11 before rounding, three exponent digits).
#include "format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "binding.h"
#include "exportlist.h"
#include "plat/addrhandle.h"
#include "plat/cp932.h"
#include "plat/crt.h"

namespace halvo {

int32_t SlotArgs::Int() { return i_ < n_ ? s_[i_++] : (i_++, 0); }
double SlotArgs::Double() {
  int32_t pair[2] = {Int(), Int()};
  double v;
  std::memcpy(&v, pair, sizeof v);
  return v;
}
const char* SlotArgs::Text() { return (const char*)plat::ResolveAddress((uint32_t)Int()); }

// The digits _fcvt gives (without leading zeros, the point's position and the sign), done
// in integer arithmetic for the common case: the value is mant * 2^exp exactly, so its
// product with 10^precision is rounded exactly, half away from zero as the runtime does.
// False where it does not apply (not finite, more than 19 decimals, beyond 2^63); the
// platform's digit generation then gives them.
bool FixedDigits(double v, int precision, std::string* digits, int* dp, int* sign) {
  if (!std::isfinite(v) || precision < 0 || precision > 19) return false;
  int e2 = 0;
  const double m = std::frexp(std::fabs(v), &e2);  // |v| = m * 2^e2, m in [0.5, 1)
  if (e2 > 63) return false;
  const uint64_t mant = (uint64_t)std::ldexp(m, 53);
  const int shift = 53 - e2;  // |v| = mant / 2^shift
  unsigned __int128 scaled = mant;
  for (int i = 0; i < precision; ++i) scaled *= 10;
  unsigned __int128 q = 0;
  if (shift <= 0) {
    q = scaled << -shift;
  } else if (shift < 128) {
    q = scaled >> shift;
    const unsigned __int128 rest = scaled - (q << shift);
    if (rest >= ((unsigned __int128)1 << (shift - 1))) ++q;
  } else {
    q = 0;  // far below half of the last decimal
  }
  char buf[48];
  int n = 0;
  for (; q; q /= 10) buf[n++] = (char)('0' + (int)(q % 10));
  digits->assign(buf, buf + n);
  std::reverse(digits->begin(), digits->end());
  *dp = n - precision;
  *sign = std::signbit(v) ? 1 : 0;
  return true;
}

namespace {
void Fcvt(double v, int precision, std::string* digits, int* dp, int* sign) {
  if (!FixedDigits(v, precision, digits, dp, sign)) *digits = _fcvt(v, precision, dp, sign);
}

bool AllDigits(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
int Number(const std::string& s, int def, int cap) {
  if (s.empty()) return def;
  long v = 0;
  for (char c : s) {
    v = v * 10 + (c - '0');
    if (v > cap) return cap;  // a width or precision beyond what one conversion can hold
  }
  return (int)v;
}

std::string FixedForm(bool negative, const std::string& d, int dp, int decimals) {
  std::string out = negative ? "-" : "";
  if (dp > 0) {
    out += d.substr(0, (size_t)dp);
    if ((int)d.size() < dp) out.append((size_t)dp - d.size(), '0');
  } else {
    out += '0';
  }
  if (decimals <= 0) return out;
  out += '.';
  int written = 0;
  if (dp < 0) {
    const int zeros = std::min(-dp, decimals);
    out.append((size_t)zeros, '0');
    written = zeros;
  }
  const size_t from = dp > 0 ? (size_t)dp : 0;
  for (size_t i = from; written < decimals && i < d.size(); ++i, ++written) out += d[i];
  return out;
}

std::string ExponentForm(bool negative, const std::string& d, int dp, char letter) {
  std::string out = negative ? "-" : "";
  out += d.empty() ? '0' : d[0];
  if (d.size() > 1) out += '.' + d.substr(1);
  char exp[16];
  crt_snprintf(exp, sizeof exp, "%c%+04d", letter, dp - 1);
  return out + exp;
}
}  // namespace

std::string FormatFloating(const std::string& spec, double value) {
  if (spec.size() < 2 || spec[0] != '%') return "";
  const char letter = spec.back();
  if (letter != 'f' && letter != 'g' && letter != 'e' && letter != 'E') return "";
  size_t pos = 1, end = spec.size() - 1;
  char pad = 0;
  if (spec[pos] == '-' || spec[pos] == '0') pad = spec[pos++];
  if (end > pos && spec[end - 1] == 'l') --end;
  if (pos > end) return "";
  const std::string body = spec.substr(pos, end - pos);
  const size_t dot = body.find('.');
  const std::string widthText = body.substr(0, dot);
  const std::string precText = dot == std::string::npos ? "" : body.substr(dot + 1);
  if (!AllDigits(widthText) || !AllDigits(precText)) return "";  // a second "." lands here too
  const int width = Number(widthText, 0, (int)kConversionMax);
  const int prec = Number(precText, 6, 512);

  const double v = value + 1e-11;
  int dp = 0, sign = 0;
  std::string d;
  bool exponent = false;
  if (letter == 'e' || letter == 'E') {
    d = _ecvt(v, prec + 1, &dp, &sign);
  } else if (letter == 'f') {
    Fcvt(v, prec, &d, &dp, &sign);
  } else {
    Fcvt(v, prec, &d, &dp, &sign);
    const int p = prec == 0 ? 1 : prec;
    exponent = p < dp;
    d = _ecvt(v, p, &dp, &sign);
  }
  if (value == 0 || d.find_first_not_of('0') == std::string::npos) {
    d.assign((size_t)prec + 1, '0');
    dp = 1;
  }

  std::string out;
  const bool negative = sign != 0;
  if (letter == 'f') {
    out = FixedForm(negative, d, dp, prec);
  } else if (letter == 'g') {
    if (d.size() > 1 && (int)d.size() != dp) {
      size_t drop = 0;
      const size_t most = exponent ? d.size() : (size_t)std::max(0, (int)d.size() - dp);
      while (drop < most && drop + 1 < d.size() && d[d.size() - 1 - drop] == '0') ++drop;
      d.resize(d.size() - drop);
    }
    if (!exponent && dp > -4) out = FixedForm(negative, d, dp, std::max(0, (int)d.size() - dp));
    else out = ExponentForm(negative, d, dp, 'e');
  } else {
    if ((int)d.size() > prec + 1) d.resize((size_t)prec + 1);
    out = ExponentForm(negative, d, dp, letter);
  }

  if ((int)out.size() < width) {
    const size_t fill = (size_t)width - out.size();
    if (pad == '-') out.append(fill, ' ');
    else out.insert(0, fill, pad == '0' ? '0' : ' ');
  }
  if (out.size() > kConversionMax) out.resize(kConversionMax);
  return out;
}

namespace {
bool IsFlag(char c) { return c == '-' || c == '.' || c == '*' || c == 'l' || (c >= '0' && c <= '9'); }
bool IsLetter(char c) { return c && std::strchr("doxXucsefg", c) != nullptr; }
}  // namespace

std::string FormatText(const char* format, ArgSource& args) {
  std::string out;
  if (!format) return out;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      p += 2;
      continue;
    }
    const char* start = p++;
    bool isLong = false;
    int stars = 0;
    while (*p && IsFlag(*p)) {
      if (*p == 'l') isLong = true;
      if (*p == '*') ++stars;
      ++p;
    }
    if (!IsLetter(*p)) {
      out.append(start, (size_t)(p - start));  // not a conversion: shown as written
      if (*p) out += *p++;
      continue;
    }
    const char letter = *p++;
    // The conversion with each of the first two stars replaced by its argument.
    std::string spec;
    int replaced = 0;
    for (const char* q = start; q < p - 1; ++q) {
      if (*q == '*' && replaced < 2) {
        spec += std::to_string(args.Int());
        ++replaced;
      } else {
        spec += *q;
      }
    }
    if (stars > 2) {
      // A third star has no argument of its own: the conversion gives no text.
      letter == 'e' || letter == 'f' || letter == 'g' ? (void)args.Double() : (void)args.Int();
      continue;
    }
    if (letter == 'e' || letter == 'f' || letter == 'g') {
      if (!isLong) spec += 'l';
      spec += letter;
      out += FormatFloating(spec, args.Double());
      continue;
    }
    // Integer conversions take one 32-bit value whatever "l" they carry.
    spec.erase(std::remove(spec.begin(), spec.end(), 'l'), spec.end());
    spec += letter;
    char buf[kConversionMax + 1];
    buf[0] = 0;
    if (letter == 's') {
      const char* text = args.Text();
      wsprintf(buf, spec.c_str(), text ? text : "(null)");
    } else if (letter == 'c') {
      wsprintf(buf, spec.c_str(), (int)(signed char)(args.Int() & 0xFF));
    } else {
      wsprintf(buf, spec.c_str(), args.Int());
    }
    buf[kConversionMax] = 0;
    out += buf;
  }
  return out;
}

}  // namespace halvo

using namespace halvo;

int32_t Voprintf(char* out, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  VaArgs args(ap);
  va_end(ap);
  const std::string text = FormatText(format, args);
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return 1;
}

int32_t Hv_CNVFMT(const int32_t* args, char* out) {
  if (!args) return 0;
  const char* format = (const char*)plat::ResolveAddress((uint32_t)args[0]);
  // The list has no length of its own: the format's conversions say how far it reaches.
  SlotArgs slots(args + 1, 4096);
  const std::string text = FormatText(format, slots);
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return 1;
}
HALVO_PRINT_EXPORTS(HALVO_SECOND)
