// Number texts: thousands separators, full-width digits, trailing zeros.
#include <cstring>
#include <string>

#include "mbwalk.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "tirnel3/format.h"

namespace {

constexpr char kYen = '\\';  // 0x5C, shown as the yen sign by the Japanese faces

// The one result buffer of KanmaFormat_1 and KanmaFormat_2.
char g_kanma[32];

// The grouped integer part: "" for an empty, blank or non-number text.
std::string GroupInteger(const std::string& part) {
  if (part.empty() || IsAllSpace(part.c_str()) || !IsAllNumber(part.c_str())) return "";
  double value = crt_atof(part.c_str());
  const bool negative = part[0] == '-';
  if (negative) value = -value;
  const std::string digits = crt_format("%.0lf", value);
  std::string grouped = negative ? "-" : "";
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    grouped += digits[i];
    const size_t after = n - 1 - i;
    if (after > 0 && after % 3 == 0) grouped += ',';
  }
  return grouped;
}

}  // namespace

void CutKanma(const char* text, char* out) {
  char* o = out;
  for (const char* p = text; *p; ++p)
    if (*p != ',') *o++ = *p;
  *o = 0;
}

char* ToHankakuNum(const char* text, char* out) {
  using namespace tirnel3::mb;
  Walker w(text);
  char* o = out;
  unsigned char lead = 0;
  while (!w.AtEnd()) {
    const unsigned char c = w.Byte();
    switch (w.Next()) {
      case kSingle: *o++ = (char)c; break;
      case kLead: lead = c; break;
      case kTrail: {
        const unsigned code = (unsigned)lead << 8 | c;
        if (code >= 0x824F && code <= 0x8258) *o++ = (char)('0' + (code - 0x824F));  // ０-９
        else if (code == 0x8144 || code == 0x8142) *o++ = '.';                          // ．。
        else { *o++ = (char)lead; *o++ = (char)c; }
        break;
      }
      case kIllegal: break;  // dropped, as is a lead byte without its trail byte
    }
  }
  *o = 0;
  return out;
}

char* KanmaFormat_2(const char* numberText) {
  std::string text = numberText ? numberText : "";
  const bool yen = !text.empty() && text[0] == kYen;
  if (yen) text.erase(0, 1);

  const size_t point = text.rfind('.');
  const bool hasDecimals = point != std::string::npos;
  const std::string integerPart = hasDecimals ? text.substr(0, point) : text;
  std::string decimals = hasDecimals ? text.substr(point + 1) : "";

  std::string result = GroupInteger(integerPart);
  if (hasDecimals) {
    if (crt_atoi(decimals.c_str()) != 0) {
      // A trailing zero of two or three decimals turns into a blank, so that 1,234.5
      // keeps the width of 1,234.56.
      if (decimals.size() == 2 && decimals[1] == '0') {
        decimals[1] = ' ';
      } else if (decimals.size() == 3 && decimals[2] == '0') {
        decimals[2] = ' ';
        if (decimals[1] == '0') decimals[1] = ' ';
      }
      result += '.';
      result += decimals;
    } else {
      // Zero decimals: blanks in place of the point and the digits.
      static const int kBlanks[] = {0, 2, 3, 4, 5};
      const size_t n = decimals.size();
      result.append(n < 5 ? kBlanks[n] : 2, ' ');
    }
  }
  if (yen) result.insert(0, 1, kYen);
  plat::SjisCopyCut(g_kanma, result.c_str(), sizeof g_kanma);
  return g_kanma;
}

char* KanmaFormat_1(double value, int decimals) {
  const char* fmt = "%.0lf";
  if (decimals == 1) fmt = "%.1lf";
  else if (decimals == 2) fmt = "%.2lf";
  else if (decimals == 3) fmt = "%.3lf";
  const std::string text = crt_format(fmt, value);
  return KanmaFormat_2(text.c_str());
}

int IsAllSpace(const char* text) {
  for (const char* p = text; *p; ++p)
    if (*p != ' ') return 0;
  return 1;
}

int IsAllNumber(const char* text) {
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (!((c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '-' || c == kYen)) return 0;
  }
  return 1;
}

char* TrimRightZero(const char* text, char* out) {
  std::string s = text;
  const size_t point = s.rfind('.');
  if (point != std::string::npos) {
    std::string decimals = s.substr(point + 1);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    s.resize(point);
    if (!decimals.empty()) s += "." + decimals;
  }
  std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}
