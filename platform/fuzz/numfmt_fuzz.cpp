// The number formatter: any double (every bit pattern: infinities, NaNs, subnormals)
// through every conversion with any flags, width and precision (as "*" arguments in the
// range of a 16-bit number, negative ones included), the digit-string calls with any
// digit count, wsprintf, and the text-to-number conversions, typed fields' texts too.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzzsupport.h"
#include "plat/crt.h"
#include "plat/typednum.h"

namespace {

void Seeds(const std::string& dir) {
  auto put = [&](const char* name, double v, short width, short precision, unsigned char conv, unsigned char flags) {
    std::string s((const char*)&v, 8);
    s.append((const char*)&width, 2);
    s.append((const char*)&precision, 2);
    s += (char)conv;
    s += (char)flags;
    s += crt_format("%.3f", v);
    uldra::fuzz::SaveSeed(dir, name, s);
  };
  put("half.bin", 2.5, 10, 0, 0, 0);
  put("price.bin", 1e99, -10, 0, 0, 1);
  put("tiny.bin", 5e-324, 0, 400, 1, 2);
  put("neg.bin", -0.125, 20, 2, 2, 4);
  put("inf.bin", 1.0 / 0.0, 3, 2, 3, 8);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 14) return 0;
  double v;
  short width, precision;
  std::memcpy(&v, data, 8);
  std::memcpy(&width, data + 8, 2);
  std::memcpy(&precision, data + 10, 2);
  static const char kConv[] = "feEgGdxXuoicsF";
  char conv = kConv[data[12] % (sizeof kConv - 1)];
  unsigned char flagBits = data[13];
  std::string fmt = "%";
  if (flagBits & 1) fmt += '-';
  if (flagBits & 2) fmt += '+';
  if (flagBits & 4) fmt += ' ';
  if (flagBits & 8) fmt += '#';
  if (flagBits & 16) fmt += '0';
  fmt += "*.*";
  const char* len = (flagBits & 32) ? "l" : (flagBits & 64) ? "h" : "";
  std::string text((const char*)data + 14, size - 14);
  std::string out;
  switch (conv) {
    case 'f': case 'e': case 'E': case 'g': case 'G': case 'F':
      fmt += (flagBits & 128) ? "l" : "";
      fmt += conv;
      out = crt_format(fmt.c_str(), (int)width, (int)precision, v);
      break;
    case 'c':
      out = crt_format((fmt + conv).c_str(), (int)width, (int)precision, (int)data[0]);
      break;
    case 's':
      out = crt_format((fmt + conv).c_str(), (int)width, (int)precision, text.c_str());
      break;
    default: {
      long long i;
      std::memcpy(&i, data, 8);
      out = crt_format((fmt + "ll" + conv).c_str(), (int)width, (int)precision, i);
      crt_format((fmt + len + conv).c_str(), (int)width, (int)precision, (int)i);
      break;
    }
  }
  char small[64];
  if (crt_snprintf(small, sizeof small, "%*.*f|%s", (int)width, (int)precision, v, out.c_str()) < 0) __builtin_trap();
  if (std::strlen(small) >= sizeof small) __builtin_trap();
  int decpt, sign;
  _ecvt(v, precision, &decpt, &sign);
  _fcvt(v, precision, &decpt, &sign);
  char g[512];
  _gcvt(v, std::abs(precision % 300), g);
  // wsprintf (no '*' there) writes at most 1024 bytes whatever the width.
  char ws[1100];
  std::memset(ws, 'x', sizeof ws);
  std::string wfmt = "%" + std::to_string(width) + "d|%-" + std::to_string(std::abs((int)precision)) + "s|%ld";
  wsprintf(ws, wfmt.c_str(), (int)width, text.c_str(), (long)precision);
  if (std::strlen(ws) >= 1024) __builtin_trap();
  crt_atof(text.c_str());
  char* end = nullptr;
  crt_strtod(text.c_str(), &end);
  if (end < text.c_str() || end > text.c_str() + text.size()) __builtin_trap();
  // A typed field's text, with its embedded NULs and cut double-byte characters.
  if (TypedNumberAscii(text).size() > text.size()) __builtin_trap();
  double typed;
  long long typedInt;
  // A typed number is a finite one, whatever the exponent.
  if (ReadTypedNumber(text, &typed) && !std::isfinite(typed)) __builtin_trap();
  ReadTypedInteger(text, &typedInt);
  return 0;
}
