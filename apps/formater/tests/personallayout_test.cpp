// The numbers and placeholders of the personal layout.
#include <gtest/gtest.h>

#include <string>

#include "personallayout.h"
#include "plat/crt.h"

namespace {

// Checks how a random draw becomes a number for the personal layout, how a whole set is drawn, how
// pairs are ordered for the minus sign, and how a placeholder text is replaced. The numbers hold
// no digit 0 or 1, which this helper tests on the decimal text. Sets are compared with single
// draws repeated from the same seed, so the order of the random calls matters.
bool DigitsTwoToNine(int n) {
  const std::string s = crt_format("%d", n);
  return s.find_first_of("01") == std::string::npos;
}

TEST(PersonalLayoutTest, NumbersOfADrawByDigitCount) {
  struct Case {
    int digits, draw, want;
  } cases[] = {
      {0, 0, 2},        {0, 32767, 2},     {-3, 500, 2},       // no digits: always 2
      {2, 7, 7},        {2, 9, 9},         {2, 3, 5},          // below 10: the draw, raised
      {2, 32767, 54},   {2, 10000, 32},    {2, 98, 98},        // first two digits
      {5, 12345, 34565}, {5, 9999, 9999},  {5, 10000, 32222},
      {7, 32767, 54767}, {7, 1000, 3222},  {7, 0, 2},          // never more than five digits
  };
  // In these cases a digit from 0 to 4 comes out two higher and one from 5 to 9 stays. With 2
  // digits the draw 32767 is cut to 32 and becomes 54; with 5 digits 12345 becomes 34565.
  for (const Case& c : cases) EXPECT_EQ(NumberOfDraw(c.digits, c.draw), c.want) << c.digits << " " << c.draw;
}

TEST(PersonalLayoutTest, SetsWithAFixedSeed) {
  for (int digits : {0, 2, 5, 7}) {
    crt_srand(1234);
    int set[PERSONAL_NUMBERS];
    MakeNumberSet(digits, set);
    // The same seed again repeats the draws. The comparison holds only if the set uses one draw
    // for each number, in order.
    crt_srand(1234);
    for (int i = 0; i < PERSONAL_NUMBERS; ++i) {
      const int r = crt_rand();
      EXPECT_EQ(set[i], NumberOfDraw(digits, r));
      EXPECT_TRUE(DigitsTwoToNine(set[i])) << set[i];
      const int len = (int)crt_format("%d", set[i]).size();
      // A length is an upper bound, since a small draw gives a shorter number; 7 digits are held
      // to 5.
      EXPECT_LE(len, digits <= 0 ? 1 : std::min(digits, 5)) << set[i];
      if (digits == 0) EXPECT_EQ(set[i], 2);
    }
  }
  // With the sign "-" the first of each pair is never the smaller.
  crt_srand(99);
  int upper[PERSONAL_NUMBERS], lower[PERSONAL_NUMBERS];
  MakeNumberSet(2, upper);
  MakeNumberSet(2, lower);
  bool swapped = false;
  int u0[PERSONAL_NUMBERS];
  // The copy keeps the state before the ordering, so that an exchange can be seen afterwards.
  std::copy(upper, upper + PERSONAL_NUMBERS, u0);
  OrderPairs(upper, lower);
  for (int i = 0; i < PERSONAL_NUMBERS; ++i) {
    EXPECT_GE(upper[i], lower[i]);
    swapped = swapped || u0[i] != upper[i];
  }
  EXPECT_TRUE(swapped) << "a seed where some pair had to be exchanged";
}

TEST(PersonalLayoutTest, Placeholders) {
  int upper[PERSONAL_NUMBERS], lower[PERSONAL_NUMBERS];
  // The value names its source: 1005 is upper[5] and 2099 is lower[99].
  for (int i = 0; i < PERSONAL_NUMBERS; ++i) {
    upper[i] = 1000 + i;
    lower[i] = 2000 + i;
  }
  struct Case {
    const char* text;
    int sign;
    const char* signText;
    const char* number;
  } cases[] = {
      {"O", 0, "+", ""},           {"O", PERSONAL_SIGN_PLUS, "+", ""}, {"Oxx", PERSONAL_SIGN_MINUS, "-", ""},
      {"V1-5", 0, "", "1005"},     {"V2-99", 0, "", "2099"},           {"V1-0", 0, "", "1000"},
      {"V1-150", 0, "", ""},       {"V1-100", 0, "", ""},              {"V1-", 0, "", ""},
      {"V1-x", 0, "", ""},         {"V1--1", 0, "", ""},               {"V3-1", 0, "", ""},
      {"o", 0, "", ""},            {"text", 0, "", ""},
  };
  // Only the first letter decides for the sign, so "Oxx" counts as "O", while a small "o" does
  // not. A number that is missing, negative or 100 and above gives an empty text, as does a set
  // other than V1 or V2.
  for (const Case& c : cases) {
    const PlaceholderText p = ResolvePlaceholder(c.text, c.sign, upper, lower);
    EXPECT_EQ(p.sign, c.signText) << c.text;
    EXPECT_EQ(p.number, c.number) << c.text;
  }
}

}  // namespace
