// Numbers the user typed into a field. An input method left on gives full-width digits,
// signs and points; they read as the ASCII characters they stand for.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/typednum.h"

namespace {

// The ASCII character a double-byte character of a typed number stands for, or 0.
char AsciiOf(unsigned code) {
  if (code >= 0x824F && code <= 0x8258) return (char)('0' + (code - 0x824F));  // ０-９
  switch (code) {
    case 0x8140: return ' ';  // full-width blank
    case 0x817B: return '+';  // ＋
    case 0x817C:              // －
    case 0x815B:              // ー, what the kana mode gives for the minus key
    case 0x815D: return '-';  // ‐
    case 0x8144:              // ．
    case 0x8142: return '.';  // 。, what the kana mode gives for the point key
    default: return 0;
  }
}

// Skips the leading blanks; false for a text of blanks only.
bool Trimmed(const std::string& s, const char** begin) {
  const char* p = s.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return false;
  *begin = p;
  return true;
}

bool OnlyBlanksFrom(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p == 0;
}

}  // namespace

std::string TypedNumberAscii(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = (unsigned char)text[i];
    if (IsDBCSLeadByte(b) && i + 1 < text.size()) {
      const unsigned char t = (unsigned char)text[i + 1];
      if (const char c = AsciiOf((unsigned)b << 8 | t)) out += c;
      else out.append(text.substr(i, 2));
      ++i;
    } else {
      out += (char)b;
    }
  }
  return out;
}

bool ReadTypedNumber(std::string_view text, double* value) {
  const std::string s = TypedNumberAscii(text);
  if (s.find('\0') != std::string::npos) return false;
  const char* p;
  if (!Trimmed(s, &p)) return false;
  char* end = nullptr;
  const double v = crt_strtod(p, &end);
  if (end == p || !OnlyBlanksFrom(end)) return false;
  // An exponent past what a double holds gives infinity: no amount, refused. One below
  // what it holds gives 0 or a tiny value, which is what such a text means.
  if (!std::isfinite(v)) return false;
  // "-0" and "-1e-400" are a zero: the field shows and stores 0, never "-0".
  *value = v == 0 ? 0.0 : v;
  return true;
}

bool ReadTypedInteger(std::string_view text, long long* value) {
  const std::string s = TypedNumberAscii(text);
  if (s.find('\0') != std::string::npos) return false;
  const char* p;
  if (!Trimmed(s, &p)) return false;
  const char* digits = p + (*p == '-' || *p == '+');
  if (*digits < '0' || *digits > '9') return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(p, &end, 10);
  if (errno || !OnlyBlanksFrom(end)) return false;
  *value = v;
  return true;
}
