// The calculator's display and arithmetic on number texts, and small number
// functions.
#include "tirnel3/calc.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

// A display of zeros only gives way to a nonzero digit (00 then 3 shows 3), while one with a point
// is appended to (0.0 then 0 shows 0.00). A second point is ignored: 1.5 stays 1.5.
TEST(Calculator, DisplayAfterAKeyPress) {
  struct Case {
    const char* display;
    const char* key;
    const char* want;
  };
  const Case cases[] = {
      {"0", "7", "7"},        {"0", ".", "0."},      {"0.", "0", "0.0"},   {"12", "000", "12000"},
      {"1.5", ".", "1.5"},    {"", "5", "5"},        {"0", "00", "00"},    {"0", "000", "000"},
      {"00", "3", "3"},       {"12", "3", "123"},    {"12", ".", "12."},   {"0.0", "0", "0.00"},
      {"3.", "00", "3.00"},   {"", ".", "."},        {"105", "0", "1050"}, {"0.5", "5", "0.55"},
  };
  for (const Case& c : cases) {
    // The filler shows that the result is written even when the key changes nothing, as with a
    // second point.
    CString result = "unchanged?";
    DentakuAddString(c.display, c.key, result);
    EXPECT_EQ(result, c.want) << "display " << c.display << " key " << c.key;
  }
}

// Text that does not start with a number counts as 0, so abc + 2 is 2. Results are rounded to six
// decimals and lose trailing zeros: 2 / 3 gives 0.666667 and 0.1 + 0.2 gives 0.3.
TEST(Calculator, FourOperationsOnTexts) {
  struct Case {
    char op;
    const char* a;
    const char* b;
    const char* want;
  };
  const Case cases[] = {
      {'+', "1e3", "1", "1001"},     {'+', "12.25", "0.25", "12.5"}, {'+', "abc", "2", "2"},
      {'+', "", "", "0"},            {'+', "0.1", "0.2", "0.3"},     {'+', "-5", "5", "0"},
      {'-', "1", "3", "-2"},         {'-', "10", "0.75", "9.25"},    {'-', "3", "3", "0"},
      {'*', "0.1", "3", "0.3"},      {'*', "4", "0.125", "0.5"},     {'*', "-0.5", "0.5", "-0.25"},
      {'*', "-1", "0", "0"},         {'*', "123456", "1000", "123456000"},
      {'/', "10", "4", "2.5"},       {'/', "1", "3", "0.333333"},    {'/', "2", "3", "0.666667"},
      {'/', "-1", "8", "-0.125"},    {'/', "6", "2", "3"},           {'/', "1", "1000000", "0.000001"},
      {'/', "1", "20000000", "0"},   // below the sixth decimal: zero, never "-0" either
      {'/', "-1", "20000000", "0"},
  };
  for (const Case& c : cases) {
    char out[400];
    // No null byte is left in the buffer, so the comparison holds only if the function ends the
    // text itself.
    memset(out, 'x', sizeof out);
    char* r = nullptr;
    switch (c.op) {
      case '+': r = DenCalAdd(out, c.a, c.b); break;
      case '-': r = DenCalMinus(out, c.a, c.b); break;
      case '*': r = DenCalMull(out, c.a, c.b); break;
      case '/': r = DenCalDiv(out, c.a, c.b); break;
    }
    EXPECT_EQ(r, out);
    EXPECT_STREQ(out, c.want) << c.a << " " << c.op << " " << c.b;
  }
}

TEST(Calculator, NumbersReadInTheCLocaleWhateverTheProcessLocale) {
  const char* previous = setlocale(LC_NUMERIC, nullptr);
  // Copied at once, since a later setlocale call may overwrite the string it returned.
  std::string saved = previous ? previous : "C";
  // Both locales use a decimal comma, under which a locale-bound read of 1.5 would stop at 1. If
  // neither is installed, the calls change nothing and the check runs in the locale already set.
  if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  char out[64];
  EXPECT_STREQ(DenCalAdd(out, "1.5", "1.25"), "2.75");
  setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Calculator, DivisionByZeroGivesSomeText) {
  // Left to the implementer: the quotient is an infinity or not a number, printed as the
  // runtime prints it; the calculators show that text.
  char out[64];
  EXPECT_GT(strlen(DenCalDiv(out, "1", "0")), 0u);
  EXPECT_GT(strlen(DenCalDiv(out, "0", "0")), 0u);
}

// Zeros go from the end, at most n + 1 of them, and reaching the point removes it and stops:
// 100.00 with n = 2 loses two zeros and the point, keeping 100 though a third zero was allowed.
TEST(NumberTexts, CutIfDecimalZero) {
  struct Case {
    const char* text;
    int n;
    const char* want;
  };
  const Case cases[] = {
      {"0.00", 2, "0"},   {"7.10", 2, "7.1"},  {"12.50", 2, "12.5"}, {"100.00", 2, "100"},
      {"", 2, ""},        {"3.14", 2, "3.14"}, {"5.000", 3, "5"},    {"5.0", 0, "5"},
      {"1.200", 1, "1.2"},  // at most n + 1 zeros: the second goes, "2" stops the walk
      {"1.000", 1, "1.0"},  // two zeros removed, the third stays and so does the point
      {"100", 2, "1"},      // a text without decimals loses its zeros (callers pass "%.nlf")
      {"-0.50", 2, "-0.5"},
  };
  for (const Case& c : cases) {
    char buf[32];
    strcpy(buf, c.text);
    EXPECT_EQ(CutIfDecimalZero(buf, c.n), buf);
    EXPECT_STREQ(buf, c.want) << c.text << " n=" << c.n;
  }
}

// The result is the remainder by 100, not a distance from 2000: 1999 gives 99 and 2100 gives 0.
TEST(NumberTexts, FileHeaderYear) {
  struct Case {
    int year, want;
  };
  const Case cases[] = {{2024, 24}, {2005, 5}, {1999, 99}, {2000, 0}, {2100, 0}, {5, 5}, {98, 98}, {19, 19}};
  for (const Case& c : cases) EXPECT_EQ(GetFileHeaderYear(c.year), c.want) << c.year;
}

TEST(NumberTexts, RoundingGettersWithoutSettingAreZero) {
  EXPECT_EQ(GetGoukeiHasuu(), 0);
  EXPECT_EQ(GetRoumuHasuu(), 0);
  EXPECT_EQ(GetKeihiHasuu(), 0);
  EXPECT_EQ(GetZatuHasuu(), 0);
}
