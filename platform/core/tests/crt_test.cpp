// The Windows runtime's printf, _ecvt/_fcvt/_gcvt, wsprintf, conversions from text in the
// C locale, _itoa and rand.
#include "plat/crt.h"
#include "plat/typednum.h"
#include "plat/cp932.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Goes around the compiler's printf format checks: the Windows length prefixes (I64)
// and some deliberately odd formats are what we test.
std::string F(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = crt_vformat(fmt, ap);
  va_end(ap);
  return s;
}

std::string W(const char* fmt, ...) {
  char buf[1100];
  va_list ap;
  va_start(ap, fmt);
  int n = wvsprintf(buf, fmt, ap);
  va_end(ap);
  EXPECT_EQ(n, (int)std::strlen(buf));
  return buf;
}

double FromBits(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

struct FloatCase {
  const char* fmt;
  double value;
  const char* expected;
};

TEST(Crt, FloatFormatting) {
  const double inf = std::numeric_limits<double>::infinity();
  const double qnan = FromBits(0x7FF8000000000000ull);
  const double ind = FromBits(0xFFF8000000000000ull);  // the x87 default NaN
  const double snan = FromBits(0x7FF0000000000001ull);
  const FloatCase cases[] = {
      // An exact half rounds away from zero; a binary value below the half rounds down.
      {"%.0f", 2.5, "3"},
      {"%.0f", 0.5, "1"},
      {"%.0f", -2.5, "-3"},
      {"%.0f", 1234.5, "1235"},
      {"%.0f", 1.5, "2"},
      {"%.0f", 0.4999999999999999, "0"},
      {"%.0f", 0.6, "1"},
      {"%.2f", 0.125, "0.13"},
      {"%.2f", 0.375, "0.38"},
      {"%.2f", -0.125, "-0.13"},
      {"%.2f", 1.005, "1.00"},
      {"%.2f", 2.675, "2.67"},
      {"%.1f", 0.25, "0.3"},
      {"%.1f", 0.35, "0.3"},
      {"%.3lf", 1.0005, "1.000"},
      {"%.3lf", 2.0625, "2.063"},
      {"%.1lf", 99.95, "100.0"},  // 99.9500000000000028... is above the half
      {"%.0lf", 999999.5, "1000000"},
      {"%f", 1.0, "1.000000"},
      {"%f", 0.0, "0.000000"},
      {"%f", -0.0, "-0.000000"},
      {"%.2f", -0.001, "-0.00"},
      {"%.20f", 0.1, "0.10000000000000000555"},
      {"%.0f", 1e20, "100000000000000000000"},
      {"%.0f", 9007199254740993.0, "9007199254740992"},
      {"%f", 123456789.125, "123456789.125000"},
      // Flags and widths.
      {"%08.2f", -1.5, "-0001.50"},
      {"%+.1f", 2.25, "+2.3"},
      {"% .1f", 1.0, " 1.0"},
      {"%-8.1f|", 1.0, "1.0     |"},
      {"%8.3f", 3.14159, "   3.142"},
      {"%#.0f", 3.0, "3."},
      {"%2.4f", 8.6, "8.6000"},
      {"%0f", 0.6, "0.600000"},
      // Exponent forms: three exponent digits.
      {"%e", 1000.0, "1.000000e+003"},
      {"%E", 1.5e-10, "1.500000E-010"},
      {"%e", 0.0, "0.000000e+000"},
      {"%.0e", 2.5, "3e+000"},
      {"%.2e", 1.125, "1.13e+000"},
      {"%.3e", 9.9995, "9.999e+000"},
      {"%.3e", 9.9996, "1.000e+001"},
      {"%e", 1e300, "1.000000e+300"},
      {"%e", 1e-300, "1.000000e-300"},
      {"%e", 4.9406564584124654e-324, "4.940656e-324"},
      {"%+#23.15e", 789456123.0, "+7.894561230000000e+008"},
      {"%-#23.15e", 789456123.0, "7.894561230000000e+008 "},
      {"%#23.15e", 789456123.0, " 7.894561230000000e+008"},
      {"%2.4e", 8.6, "8.6000e+000"},
      {"%#.0e", 5.0, "5.e+000"},
      // %g: the style by exponent and precision, trailing zeros dropped.
      {"%g", 100000.0, "100000"},
      {"%g", 1e6, "1e+006"},
      {"%g", 0.0001, "0.0001"},
      {"%g", 0.00001, "1e-005"},
      {"%g", 1234567.0, "1.23457e+006"},
      {"%g", 123456789.0, "1.23457e+008"},
      {"%g", 0.5, "0.5"},
      {"%g", 0.0, "0"},
      {"%g", 2.5, "2.5"},
      {"%.1g", 2.5, "3"},
      {"%.1g", 0.25, "0.3"},
      {"%.0g", 2.5, "3"},
      {"%.3g", 99.95, "100"},
      {"%.3g", 999.5, "1e+003"},
      {"%#g", 1.0, "1.00000"},
      {"%#1.1g", 789456123.0, "8.e+008"},
      {"%G", 1e-10, "1E-010"},
      {"%.10g", 0.1, "0.1"},
      {"%2.4g", 8.6, "8.6"},
      {"%g", 100.0, "100"},
      // Infinity and NaN as msvcrt printed them.
      {"%f", inf, "1.#INF00"},
      {"%f", -inf, "-1.#INF00"},
      {"%f", qnan, "1.#QNAN0"},
      {"%f", ind, "-1.#IND00"},
      {"%f", snan, "1.#SNAN0"},
      {"%.0f", inf, "1"},
      {"%.1f", inf, "1.$"},
      {"%.2f", inf, "1.#J"},
      {"%.3f", inf, "1.#IO"},
      {"%.2f", ind, "-1.#J"},
      {"%10.2f", inf, "      1.#J"},
      {"%e", inf, "1.#INF00e+000"},
      {"%E", ind, "-1.#IND00E+000"},
      {"%g", inf, "1.#INF"},
      {"%g", qnan, "1.#QNAN"},
      {"%g", ind, "-1.#IND"},
      {"%+f", inf, "+1.#INF00"},
  };
  for (const auto& c : cases) EXPECT_EQ(F(c.fmt, c.value), c.expected) << c.fmt << " " << c.value;
  // long double arguments
  EXPECT_EQ(F("%.1Lf", (long double)0.25), "0.3");
  // 32-bit floats promote; the record fields are floats.
  float f = 0.125f;
  EXPECT_EQ(F("%.2f", f), "0.13");
  // Width and precision from arguments.
  EXPECT_EQ(F("%*.*f", 8, 2, 1.005), "    1.00");
  EXPECT_EQ(F("%-*.*f|", 6, 1, 0.25), "0.3   |");
  EXPECT_EQ(F("%.*f", -1, 0.5), "0.500000");  // a negative precision is none
  // A long fraction.
  EXPECT_EQ(F("%.60f", 1.0 / 3.0).size(), 62u);
  EXPECT_EQ(F("%f", 1e300).size(), 301u + 7u);
}

// glibc prints exact digits, so its "%.800e" shows whether a value lies exactly halfway
// at a given significant digit.
bool IsTieAtSignificant(double v, int sig) {
  char buf[1000];
  std::snprintf(buf, sizeof buf, "%.800e", std::fabs(v));
  std::string m(buf);
  m = m.substr(0, m.find('e'));
  m.erase(1, 1);  // the point
  if (sig < 0 || (size_t)sig >= m.size() || m[(size_t)sig] != '5') return false;
  return m.find_first_not_of('0', (size_t)sig + 1) == std::string::npos;
}

// The same for a decimal place.
bool IsTieAtDecimal(double v, int decimals) {
  char buf[1200];
  std::snprintf(buf, sizeof buf, "%.1100f", std::fabs(v));
  const char* d = std::strchr(buf, '.') + 1 + decimals;
  if (*d != '5') return false;
  for (d++; *d; d++)
    if (*d != '0') return false;
  return true;
}

std::string ThreeDigitExponent(std::string s) {
  size_t e = s.find_first_of("eE");
  if (e == std::string::npos) return s;
  size_t digits = e + 2;
  if (s.size() - digits == 2) s.insert(digits, "0");
  return s;
}

// Away from exact ties our output equals glibc's, which is exact too and differs only in
// rounding ties to even.
TEST(Crt, MatchesGlibcAwayFromTies) {
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  std::mt19937_64 rng(12345);
  int ties = 0, checked = 0;
  char fmt[16], ref[2000];
  for (int i = 0; i < 60000; i++) {
    double v;
    switch (i % 3) {
      case 0:  // any finite double
        v = FromBits(rng());
        if (!std::isfinite(v)) continue;
        break;
      case 1:  // amounts and quantities as the suite has them, ties among them
        v = (double)(int64_t)(rng() % 200000001 - 100000000) / (double)(1u << (rng() % 4 * 2)) /
            std::pow(10.0, (double)(rng() % 4));
        break;
      default:  // magnitudes across the exponent range
        v = std::ldexp((double)(rng() >> 11), (int)(rng() % 400) - 250);
        break;
    }
    int prec = (int)(rng() % 18);
    if (std::fabs(v) < 1e100) {
      std::snprintf(fmt, sizeof fmt, "%%.%df", prec);
      std::snprintf(ref, sizeof ref, fmt, v);
      std::string ours = F(fmt, v);
      checked++;
      if (ours != ref) {
        ASSERT_TRUE(IsTieAtDecimal(v, prec)) << fmt << " " << ref << " ours " << ours;
        ties++;
      }
    }
    std::snprintf(fmt, sizeof fmt, "%%.%de", prec);
    std::snprintf(ref, sizeof ref, fmt, v);
    std::string ours = F(fmt, v);
    checked++;
    if (ours != ThreeDigitExponent(ref)) {
      ASSERT_TRUE(IsTieAtSignificant(v, prec + 1)) << fmt << " " << ref << " ours " << ours;
      ties++;
    }
    std::snprintf(fmt, sizeof fmt, "%%.%dg", prec);
    std::snprintf(ref, sizeof ref, fmt, v);
    ours = F(fmt, v);
    checked++;
    if (ours != ThreeDigitExponent(ref)) {
      ASSERT_TRUE(IsTieAtSignificant(v, prec == 0 ? 1 : prec)) << fmt << " " << ref << " ours " << ours;
      ties++;
    }
  }
  EXPECT_GT(checked, 150000);
  EXPECT_GT(ties, 0);  // the ties were met, and the table above says how they round
}

TEST(Crt, IntegerFormatting) {
  EXPECT_EQ(F("%d|%i|%u", -5, 7, 3u), "-5|7|3");
  EXPECT_EQ(F("%5d|%-5d|%05d", 42, 42, -42), "   42|42   |-0042");
  EXPECT_EQ(F("%+d % d %+ d", 1, 1, 1), "+1  1 +1");
  EXPECT_EQ(F("%x %X %#x %#X %#o %o", 255, 255, 255, 255, 8, 8), "ff FF 0xff 0XFF 010 10");
  EXPECT_EQ(F("%#x", 0), "0");
  EXPECT_EQ(F("%.0d|%.3d|%5.3d", 0, 7, -7), "|007| -007");
  EXPECT_EQ(F("%u", -1), "4294967295");
  EXPECT_EQ(F("%hd %hu %hhd", 70000, 70000, 300), "4464 4464 44");
  EXPECT_EQ(F("%I64d", (long long)0xffffffffull * 0xffffffffull), "-8589934591");
  EXPECT_EQ(F("%lld %llu", -1ll, 18446744073709551615ull), "-1 18446744073709551615");
  EXPECT_EQ(F("%+8I64d|%+.8I64d|%+10.8I64d", 100ll, 100ll, 100ll), "    +100|+00000100| +00000100");
  EXPECT_EQ(F("%-1.5I64d|%05I64d|% 8.5I64d", -100ll, -100ll, -100ll), "-00100|-0100|  -00100");
  EXPECT_EQ(F("%#+21.18I64x", -100ll), " 0x00ffffffffffffff9c");
  EXPECT_EQ(F("%#.25I64o", -100ll), "0001777777777777777777634");
  EXPECT_EQ(F("%#+25.22I64u", -1ll), "   0018446744073709551615");
  EXPECT_EQ(F("%I32d %Id", 5, (ptrdiff_t)-6), "5 -6");
  // "l" is 32 bits as on Windows: an int or a long both print right.
  EXPECT_EQ(F("%ld %ld %lu", (long)-7, -8, 4000000000ul), "-7 -8 4000000000");
  EXPECT_EQ(F("%lx", -1L), "ffffffff");
  EXPECT_EQ(F("%zu", (size_t)12), "12");
  // Characters, strings, pointers, percent.
  EXPECT_EQ(F("%c%c%c", 'a', 0x100 + 'X', '\x95'), "aX\x95");
  EXPECT_EQ(F("%3c|%-3c|%04c", 'a', 'b', '1'), "  a|b  |0001");
  EXPECT_EQ(F("%s|%.1s|%5s|%-5s|%04s", "abc", "abc", "ab", "ab", "foo"), "abc|a|   ab|ab   |0foo");
  EXPECT_EQ(F("%s", (const char*)nullptr), "(null)");
  EXPECT_EQ(F("%s", "\x95\x5C"), "\x95\x5C");  // bytes pass through
  EXPECT_EQ(F("%.*s", 1, "foo"), "f");
  EXPECT_EQ(F("%*s", -5, "foo"), "foo  ");
  EXPECT_EQ(F("%p", (void*)57), "0000000000000039");
  EXPECT_EQ(F("%#020p", (void*)57), "  0X0000000000000039");
  EXPECT_EQ(F("100%%"), "100%");
  EXPECT_EQ(F("%b|%"), "b|");  // unknown conversion prints itself; a lone % at the end nothing
  EXPECT_EQ(F("%ls", L"wide"), "wide");
  int n = 0;
  EXPECT_EQ(F("abc%n", &n), "abc");
  EXPECT_EQ(n, 3);
}

TEST(Crt, BufferFunctions) {
  char buf[16];
  EXPECT_EQ(crt_sprintf(buf, "%.0f", 2.5), 1);
  EXPECT_STREQ(buf, "3");
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(crt_snprintf(buf, 5, "%d", 1234567), 7);  // the length it wanted
  EXPECT_STREQ(buf, "1234");
  EXPECT_EQ(buf[5], '#');
  EXPECT_EQ(crt_snprintf(nullptr, 0, "%s", "abc"), 3);
  EXPECT_EQ(crt_format("%.2f|%e", 0.125, 1000.0), "0.13|1.000000e+003");
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(crt_fprintf(f, "%.0f,%g\n", 0.5, 1e6), 9);
  std::rewind(f);
  char line[32] = {};
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "1,1e+006\n");
  std::fclose(f);
}

struct CvtCase {
  double value;
  int ndigits;
  const char* e;
  const char* f;
  int decptE, decptF, sign;
};

TEST(Crt, EcvtFcvt) {
  // Digits of the exact binary value, rounded half away from zero; decpt counts the
  // places before the point of the rounded value (of the value itself when nothing is left).
  const CvtCase cases[] = {
      {1234.5678, 6, "123457", "1234567800", 4, 4, 0},
      {7.0, 3, "700", "7000", 1, 1, 0},
      {0.015625, 3, "156", "16", -1, -1, 0},
      {-42.25, 1, "4", "423", 2, 2, 1},
      {9.96, 2, "10", "996", 2, 1, 0},
      {98.76, 0, "", "99", 2, 2, 0},
      {0.0049, 2, "49", "", -2, -2, 0},
      {0.005, 1, "5", "", -2, -2, 0},
      {0.005, 2, "50", "1", -2, -1, 0},
      {0.0, 3, "000", "000", 0, 0, 0},
      {0.0, 0, "", "", 0, 0, 0},
      {0.25, 0, "", "", 0, 0, 0},
      {0.75, 0, "", "1", 0, 1, 0},
      {-5678.9, -2, "", "57", 4, 4, 1},
      {2.0, 25, "2000000000000000000000000", "20000000000000000000000000", 1, 1, 0},
      // Ties round away from zero.
      {2.5, 1, "3", "25", 1, 1, 0},
      {0.125, 2, "13", "13", 0, 0, 0},
      {1.005, 2, "10", "100", 1, 1, 0},
      {-0.5, 0, "", "1", 0, 1, 1},
  };
  for (const auto& c : cases) {
    int decpt = 100, sign = 100;
    const char* s = _ecvt(c.value, c.ndigits, &decpt, &sign);
    EXPECT_STREQ(s, c.e) << "_ecvt " << c.value << " " << c.ndigits;
    EXPECT_EQ(decpt, c.decptE) << "_ecvt " << c.value << " " << c.ndigits;
    EXPECT_EQ(sign, c.sign);
    decpt = sign = 100;
    s = _fcvt(c.value, c.ndigits, &decpt, &sign);
    EXPECT_STREQ(s, c.f) << "_fcvt " << c.value << " " << c.ndigits;
    EXPECT_EQ(decpt, c.decptF) << "_fcvt " << c.value << " " << c.ndigits;
    EXPECT_EQ(sign, c.sign);
  }
  // One buffer per thread, overwritten by the next call.
  int d, s;
  char* a = _ecvt(1.5, 2, &d, &s);
  char* b = _fcvt(2.5, 0, &d, &s);
  EXPECT_EQ(a, b);
  EXPECT_STREQ(a, "3");
  // Very many digits are cut to the runtime's buffer.
  EXPECT_EQ(std::strlen(_fcvt(1e300, 100, &d, &s)), 347u);
  EXPECT_EQ(d, 301);
}

TEST(Crt, Gcvt) {
  struct { double v; int n; const char* want; } cases[] = {
      // The runtime's documented example, _gcvt(value, 12, buffer):
      {-1234567890.123, 12, "-1234567890.12"},
      {-12345678901.23, 12, "-12345678901.2"},
      {-123456789012.3, 12, "-123456789012"},
      {-1234567890123.0, 12, "-1.23456789012e+012"},
      {-12.34567890123, 12, "-12.3456789012"},
      {-1.234567890123, 12, "-1.23456789012"},
      {-0.1234567890123, 12, "-0.123456789012"},
      {-0.01234567890123, 12, "-1.23456789012e-002"},
      // The point stays when the zeros after it go.
      {-3.1415e5, 7, "-314150."},
      {1.0, 5, "1."},
      {1e20, 5, "1.e+020"},
      {1234.0, 4, "1234"},
      {0.5, 3, "0.5"},
      {2.5, 1, "3"},
  };
  for (const auto& c : cases) {
    char buf[64];
    EXPECT_STREQ(_gcvt(c.v, c.n, buf), c.want) << c.v << " " << c.n;
  }
}

TEST(Crt, Wsprintf) {
  EXPECT_EQ(W("%d|%i|%u", -5, 7, 3u), "-5|7|3");
  EXPECT_EQ(W("%05d|%-5d|%5d|", 42, 42, 42), "00042|42   |   42|");
  EXPECT_EQ(W("%x %X %#x %lx", 255, 255, 255, 255L), "ff FF 0xff ff");
  EXPECT_EQ(W("%u %ld %lu", -1, -7L, 3000000000ul), "4294967295 -7 3000000000");
  EXPECT_EQ(W("%I64d %I64u", -8589934591ll, 18446744073709551615ull), "-8589934591 18446744073709551615");
  EXPECT_EQ(W("%s|%.3s|%5s|%-5s|", "abc", "abcdef", "ab", "ab"), "abc|abc|   ab|ab   |");
  EXPECT_EQ(W("%s", (const char*)nullptr), "(null)");
  EXPECT_EQ(W("%c%c", 'x', '\x95'), "x\x95");
  EXPECT_EQ(W("100%%"), "100%");
  EXPECT_EQ(W("%p", (void*)0x1234), "0000000000001234");
  // No floating point: the conversion prints as text and takes no argument.
  EXPECT_EQ(W("%f|%d", 7), "f|7");
  EXPECT_EQ(W("%5.2f|%d", 8), "f|8");
  EXPECT_EQ(W("%ls", L"wide"), "wide");
  // Output stops at 1023 bytes and the terminator, and never splits a character.
  std::string big(2000, 'a');
  char buf[1100];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(wsprintf(buf, "%s", big.c_str()), 1023);
  EXPECT_EQ(buf[1023], 0);
  EXPECT_EQ(buf[1024], '#');
  std::string kanji;
  for (int i = 0; i < 600; i++) kanji += "\x95\x5C";
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(wsprintf(buf, "%s", kanji.c_str()), 1022);
  EXPECT_EQ(buf[1022], 0);
}

// Conversions from text keep the C locale whatever setlocale says (Qt sets the user's).
TEST(Crt, StrtodUnderACommaLocale) {
  std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* got = std::setlocale(LC_ALL, "de_DE.UTF-8");
  std::string tmp;
  if (!got) {
    // Not installed here: compile one into a private folder (LOCPATH is read by each
    // setlocale call).
    char tmpl[] = "/tmp/uldra-locale-XXXXXX";
    if (mkdtemp(tmpl)) {
      tmp = tmpl;
      std::string cmd = "localedef -i de_DE -f UTF-8 " + tmp + "/de_DE.UTF-8 >/dev/null 2>&1";
      if (std::system(cmd.c_str()) == 0) {
        setenv("LOCPATH", tmp.c_str(), 1);
        got = std::setlocale(LC_ALL, "de_DE.UTF-8");
      }
    }
  }
  if (!got) {
    if (!tmp.empty()) std::system(("rm -rf " + tmp).c_str());
    GTEST_SKIP() << "no de_DE locale and no localedef";
  }
  // The locale does use a comma: glibc's own conversions show it.
  char glibc[32];
  std::snprintf(glibc, sizeof glibc, "%.1f", 1.5);
  EXPECT_STREQ(glibc, "1,5");
  EXPECT_EQ(std::strtod("2.5", nullptr), 2.0);

  struct { const char* text; double value; size_t used; } cases[] = {
      {"1.5", 1.5, 3},
      {"  -12.25abc", -12.25, 8},
      {"1,5", 1.0, 1},
      {"+.5", 0.5, 3},
      {"5.", 5.0, 2},
      {"1e3", 1000.0, 3},
      {"1.5D2", 150.0, 5},  // the runtime's Fortran exponent letter
      {"2E-2x", 0.02, 4},
      {"7e", 7.0, 1},
      {"0x10", 0.0, 1},     // no hexadecimal
      {"inf", 0.0, 0},      // no words
      {".", 0.0, 0},
      {"", 0.0, 0},
      {"\t\n 3", 3.0, 4},
      {"123456789012345678901234567890", 123456789012345678901234567890.0, 30},
  };
  for (const auto& c : cases) {
    char* end = nullptr;
    EXPECT_EQ(crt_strtod(c.text, &end), c.value) << c.text;
    EXPECT_EQ((size_t)(end - c.text), c.used) << c.text;
    EXPECT_EQ(crt_atof(c.text), c.value) << c.text;
  }
  // Our formatter never looks at the locale either.
  EXPECT_EQ(crt_format("%.2f %e %g", 1.5, 1.5, 1.5), "1.50 1.500000e+000 1.5");
  char buf[64];
  EXPECT_STREQ(_gcvt(1.5, 5, buf), "1.5");

  std::setlocale(LC_ALL, saved.c_str());
  if (!tmp.empty()) {
    unsetenv("LOCPATH");
    std::system(("rm -rf " + tmp).c_str());
  }
}

// What an input method left on puts into a number field reads as the digits it shows;
// every other text is refused, never read as 0.
TEST(Crt, TypedNumbersReadFullWidthAndRefuseTheRest) {
  struct Case {
    std::string utf8;
    bool number;
    double value;
    bool integer;
  } cases[] = {
      {"30", true, 30, true},
      {"３０", true, 30, true},
      {"－５", true, -5, true},
      {"ー５", true, -5, true},
      {"＋７", true, 7, true},
      {"１．５", true, 1.5, false},
      {"１。５", true, 1.5, false},
      {"　１２　", true, 12, true},
      {" -0.25 ", true, -0.25, false},
      {"", false, 0, false},
      {"　", false, 0, false},
      {"abc", false, 0, false},
      {"３０ｍ", false, 0, false},
      {"1-2", false, 0, false},
      {"１，０００", false, 0, false},
      {"－", false, 0, false},
      {"99999999999999999999", true, 1e20, false},
      // No double holds these: refused, never read as infinity.
      {"1e400", false, 0, false},
      {"1e999", false, 0, false},
      {"-1e400", false, 0, false},
      {"１ｅ４００", false, 0, false},
      {"1" + std::string(400, '0'), false, 0, false},
      // Far below a yen: reads as 0 (or the tiny value the double keeps).
      {"1e-400", true, 0, false},
      {"1e15", true, 1e15, false},
      {"１５００", true, 1500, true},
      // A zero with a sign is a zero, never "-0".
      {"-0", true, 0, true},
      {"−０", true, 0, true},
      {"－０．０", true, 0, false},
      {"-1e-400", true, 0, false},
  };
  for (const Case& c : cases) {
    const std::string text = plat::Utf8ToSjis(c.utf8);
    double d = -123;
    EXPECT_EQ(ReadTypedNumber(text, &d), c.number) << c.utf8;
    EXPECT_EQ(d, c.number ? c.value : -123) << c.utf8 << ": untouched when refused";
    EXPECT_FALSE(d == 0 && std::signbit(d)) << c.utf8 << " reads as a negative zero";
    long long n = -123;
    EXPECT_EQ(ReadTypedInteger(text, &n), c.integer) << c.utf8;
    EXPECT_EQ(n, c.integer ? (long long)c.value : -123) << c.utf8;
  }
  // Other double-byte characters stay, and a lead byte at the end is not read past.
  EXPECT_EQ(TypedNumberAscii(plat::Utf8ToSjis("１２円")), "12" + plat::Utf8ToSjis("円"));
  EXPECT_EQ(TypedNumberAscii(std::string_view("1\x82", 2)), "1\x82");
  double d;
  EXPECT_FALSE(ReadTypedNumber(std::string_view("1\0" "2", 3), &d)) << "an embedded NUL ends no number";
}

TEST(Crt, AtoiItoa) {
  struct { const char* text; int value; } cases[] = {
      {"42", 42},       {"  -17xyz", -17}, {"+8", 8},           {"", 0},
      {"abc", 0},       {"3.9", 3},        {"2147483647", 2147483647},
      {"2147483648", 2147483647},          {"-2147483649", -2147483647 - 1},
      {"99999999999999999999", 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(crt_atoi(c.text), c.value) << c.text;
    EXPECT_EQ(crt_atol(c.text), (long)c.value) << c.text;
  }
  EXPECT_EQ(crt_atoi(nullptr), 0);
  char buf[72];
  EXPECT_STREQ(_itoa(-123, buf, 10), "-123");
  EXPECT_STREQ(_itoa(255, buf, 16), "ff");
  EXPECT_STREQ(_itoa(-1, buf, 16), "ffffffff");
  EXPECT_STREQ(_itoa(5, buf, 2), "101");
  EXPECT_STREQ(_itoa(-2147483647 - 1, buf, 10), "-2147483648");
  EXPECT_STREQ(_itoa(35, buf, 36), "z");
  EXPECT_STREQ(_ltoa(-1L, buf, 16), "ffffffff");
  EXPECT_STREQ(_ltoa(1234567L, buf, 10), "1234567");
  EXPECT_STREQ(_ltoa(-1234567L, buf, 10), "-1234567");
}

TEST(Crt, RandIsTheRuntimesGenerator) {
  // The first values of the runtime's rand() with its initial seed 1.
  crt_srand(1);
  const int firstValues[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int v : firstValues) EXPECT_EQ(crt_rand(), v);
  crt_srand(12345);
  uint32_t seed = 12345;
  for (int i = 0; i < 100; i++) {
    seed = seed * 214013u + 2531011u;
    EXPECT_EQ(crt_rand(), (int)((seed >> 16) & 0x7FFF));
  }
}

}  // namespace
