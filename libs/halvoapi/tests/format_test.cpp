// The library's number formatting: the engine's conversions and layouts, the slot list
// form, and what the number and log exports do with no CAD window bound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <string>

#include "halvoapi/halvoapi.h"
#include "plat/addrhandle.h"
#include "plat/crt.h"
#include "plat/msgbox.h"

namespace {
std::string Fmt(const char* format, double v) {
  char out[2048];
  Voprintf(out, format, v);
  return out;
}

TEST(Voprintf, FloatingConversions) {
  struct Case {
    const char* format;
    double value;
    const char* expected;
  } cases[] = {
      {"%5.2f", 3.14159, " 3.14"},
      {"%-6.1f", 2.0, "2.0   "},
      {"%.2f", 2.675, "2.68"},       // the bias rounds it up
      {"%.2f", -2.675, "-2.67"},
      {"%.0f", -0.4, "-0"},
      {"%.12f", 1.0, "1.000000000010"},
      {"%.12f", 0.0, "0.000000000000"},
      {"%g", 0.0001234, "0.0001234"},
      {"%g", 1234567.0, "1.23457e+006"},
      {"%g", 100.0, "100"},
      {"%g", 0.0, "0"},
      {"%e", 1.5, "1.500000e+000"},
      {"%e", 0.0, "0.000000e+000"},
      {"%08.2f", -3.14159, "000-3.14"},  // zeros go in front of the sign
      {"%lf", 2.5, "2.500000"},
      {"%.3e", -12345.678, "-1.235e+004"},
      {"%g", 1e-5, "1e-005"},
      {"%1.2.3f", 1.0, ""},  // a second "." makes it no conversion's text
  };
  for (const Case& c : cases) EXPECT_EQ(Fmt(c.format, c.value), c.expected) << c.format << " " << c.value;
}

// Fixed conversions agree with the suite's own formatter given the value plus the bias
// (both round the exact binary value, an exact half away from zero), over a spread of
// magnitudes, signs and precisions, ties included.
TEST(Voprintf, FixedFormAgreesWithTheSuiteFormatterPlusBias) {
  crt_srand(53);
  std::vector<double> values = {0.5, 1.5, 2.5, -2.5, 0.125, 1000000.5, 4503599627370495.5, 1e18, 9.9996,
                                -0.0004, 5e-324, 123456789.987654321, 0.045, 1e-12, -1e-11};
  for (int i = 0; i < 3000; ++i) {
    const double mant = (crt_rand() * 32768.0 + crt_rand()) / 1073741824.0;
    const int exp = crt_rand() % 40 - 20;
    values.push_back((crt_rand() & 1 ? -1 : 1) * mant * std::pow(10.0, exp));
  }
  char out[512], format[16];
  for (double v : values)
    for (int p : {0, 1, 2, 3, 6, 12, 19, 22}) {
      crt_snprintf(format, sizeof format, "%%.%df", p);
      Voprintf(out, format, v);
      ASSERT_EQ(std::string(out), crt_format(format, v + 1e-11)) << format << " of " << v;
    }
}

TEST(Voprintf, IntegersTextsStarsAndWhatIsNoConversion) {
  char out[256];
  Voprintf(out, "%*.*f|", 10, 2, 3.14159);
  EXPECT_STREQ(out, "      3.14|");
  Voprintf(out, "%d %5d %-4d| %x %X %o %u", -12, 34, 5, 255, 255, 8, 7u);
  EXPECT_STREQ(out, "-12    34 5   | ff FF o 7") << "wsprintf has no octal: its letter shows, the slot is passed";
  Voprintf(out, "[%s] [%c] [%ld]", "テキスト", 0x141, 9);
  EXPECT_STREQ(out, "[テキスト] [A] [9]") << "%c takes the low byte";
  Voprintf(out, "%E|%+d|100%%|end%", 5);
  EXPECT_STREQ(out, "%E|%+d|100%|end%") << "no argument used by what is not a conversion";
  Voprintf(out, "%5.2E %d", 7);
  EXPECT_STREQ(out, "%5.2E 7");
}

TEST(Voprintf, OneConversionStaysWithinItsLimit) {
  std::string big(3000, 'x');
  char out[4096];
  Voprintf(out, "%s|", big.c_str());
  EXPECT_EQ(std::strlen(out), 1023u + 1) << "the text of one conversion is cut at the wsprintf limit";
  Voprintf(out, "%.900f", 1.0);
  EXPECT_LE(std::strlen(out), 1024u);
  Voprintf(out, "%99999999999f", 1.0);
  EXPECT_LE(std::strlen(out), 1024u);
}

TEST(HvCnvfmt, ArgumentsAsWindowsSlots) {
  const char* format = "%s=%d %.1f %c";
  const char* name = "値";
  plat::ScopedAddress f(format), n(name);
  int32_t slots[6] = {f.slot(), n.slot(), 42, 0, 0, 'Z'};
  const double v = 2.25;
  std::memcpy(&slots[3], &v, 8);
  char out[64];
  Hv_CNVFMT(slots, out);
  EXPECT_STREQ(out, "値=42 2.3 Z");
}

TEST(NumberAndLogUnbound, ThreeDecimalsNoSuppressionAndTheBoxByLevel) {
  char out[64];
  EXPECT_EQ(VoMakeStrByDouble(out, 2.5), 2.5);
  EXPECT_STREQ(out, "2.500");
  EXPECT_EQ(VoMakeStrByDouble(out, 0.0), 0.0);
  EXPECT_STREQ(out, "0.000");

  plat::MessageBoxScript boxes;
  EXPECT_EQ(VoLog(1, "line %d", 1), 0);
  EXPECT_EQ(VoLogBox(1, "not shown %d", 1), 0);
  EXPECT_TRUE(boxes.boxes().empty()) << "the log level of no CAD is 0";
  EXPECT_EQ(VoLogBox(0, "shown %s", "here"), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "DEBUG");
  EXPECT_EQ(boxes.boxes()[0].text, "shown here");
  EXPECT_EQ(boxes.boxes()[0].type & MB_TYPEMASK, (UINT)MB_OK);
  std::string longText(400, 'a');
  longText[298] = '\x82', longText[299] = '\xa0';  // a double-byte character across the end
  VoLogBox(-1, "%s", longText.c_str());
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].text.size(), 298u) << "cut to the 300-byte buffer before the character";
}
}  // namespace
