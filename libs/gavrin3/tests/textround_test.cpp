// The arithmetic path of the text rounding gives exactly what the runtime formatter's
// text, read back, gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "../src/textround.h"

namespace {

// Compares the fast rounding paths with slower references over seeded random values, so a failing
// run repeats exactly. The double and float paths are checked against the formatter, and the
// paired paths against the single-value ones. Equality means equal bits, through this helper: it
// tells 0.0 from -0.0 and lets a NaN equal itself when the bits agree, which == would not do.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(TextRound, MatchesTheFormatter) {
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> wide(-5e12, 5e12), narrow(-1000, 1000);
  std::uniform_int_distribution<long long> thousandths(-2000000000LL, 2000000000LL);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    double v;
    switch (i % 4) {
      case 0: v = wide(gen); break;
      case 1: v = narrow(gen); break;
      // Half a thousandth is added or taken away, so 1234 gives about 1.2345 or 1.2335, where
      // three-place rounding is most easily wrong.
      case 2: v = thousandths(gen) / 1000.0 + (i % 8 < 4 ? 0.0005 : -0.0005); break;  // near halves
      default: v = (double)(float)narrow(gen); break;                                    // float fields
    }
    for (int k = 0; k <= 3; ++k) {
      double fast = gavrin::TextRound(v, k), slow = gavrin::TextRoundByFormatter(v, k);
      ASSERT_TRUE(SameBits(fast, slow)) << v << " " << k << ": " << fast << " vs " << slow;
      ++checked;
    }
  }
  // 0.49999999999999994 is the largest double below 0.5. Adding 0.5 to it gives 1.0, so rounding
  // by adding a half and cutting off would return 1 instead of 0.
  const double halves[] = {0.5,  1.5,         2.5, -2.5, 0.125, 1.005, 2.675, 1e12 + 0.5, -0.0004, 0.0, -0.0, -0.5,
                           0.49999999999999994, -0.49999999999999994, 3999999999999.5, -3999999999998.5};
  for (double v : halves)
    for (int k = 0; k <= 3; ++k) EXPECT_TRUE(SameBits(gavrin::TextRound(v, k), gavrin::TextRoundByFormatter(v, k))) << v;
  EXPECT_EQ(checked, 800000);
}

// Single-precision fields take their own path: a float times 1000 is exact in a double.
TEST(TextRound, FloatFieldsMatchTheFormatter) {
  std::mt19937 gen(777);
  std::uniform_int_distribution<int> thousandths(-20000000, 20000000);
  std::uniform_real_distribution<float> any(-1e6f, 1e6f);
  for (int i = 0; i < 200000; ++i) {
    float f = i % 3 == 0 ? any(gen) : (float)((thousandths(gen) + (i % 3 == 1 ? 0.5 : 0.0)) / 1000.0);
    if (i % 1000 == 0) f = std::ldexp((float)(i % 7 + 1), i % 50);  // up to and past the arithmetic range
    double slow = gavrin::TextRoundByFormatter(f, 3);
    ASSERT_TRUE(SameBits(gavrin::Places3(f), slow)) << f;
    long long n = 0;
    // False means the value is outside the integer path, and nothing is compared.
    if (gavrin::Thousandths(f, &n)) {
      // An integer has no negative zero: -0.0004 gives n = 0, and the sign must be copied back to
      // match the formatter's -0.0.
      ASSERT_TRUE(SameBits(std::copysign(n / 1000.0, (double)f), slow)) << f;
    }
  }
  for (float f : {0.0f, -0.0f, 0.0005f, -0.0005f, 2.5f, 0.0625f, 3e13f})
    EXPECT_TRUE(SameBits(gavrin::Places3(f), gavrin::TextRoundByFormatter(f, 3))) << f;
}

// The paired paths give what one value at a time gives, to the bit.
TEST(TextRound, PairsMatchOneAtATime) {
  std::mt19937_64 gen(4242);
  std::uniform_real_distribution<double> wide(-5e12, 5e12), narrow(-1000, 1000);
  std::uniform_int_distribution<int> halves(-4000000, 4000000);
  const double odd[] = {0.0, -0.0, 0.5, -0.5, 2.5, -2.5, 0.49999999999999994, 3999999999999.5, -3999999999998.5,
                        4e12, -4e12, 1e300, std::nan(""), INFINITY, -INFINITY};
  for (int i = 0; i < 200000; ++i) {
    double v[2];
    // Each half is drawn on its own, so pairs with one value in range and one outside occur too.
    for (double& x : v) {
      switch (gen() % 4) {
        case 0: x = wide(gen); break;
        case 1: x = narrow(gen); break;
        case 2: x = halves(gen) / 2.0; break;
        default: x = odd[gen() % (sizeof odd / sizeof *odd)]; break;
      }
    }
    // The sevens show whether a refused pair left the output untouched.
    gavrin::Pair out = {7, 7};
    if (gavrin::WholeOfSmallPair(gavrin::Pair{v[0], v[1]}, &out)) {
      ASSERT_TRUE(SameBits(out[0], gavrin::Whole(v[0])) && SameBits(out[1], gavrin::Whole(v[1]))) << v[0] << " " << v[1];
    } else {
      // Refusal is allowed only when at least one value is not below 4e12 in size. A NaN fails the
      // comparison and so counts as outside.
      ASSERT_FALSE(std::fabs(v[0]) < 4e12 && std::fabs(v[1]) < 4e12) << v[0] << " " << v[1];
      ASSERT_TRUE(SameBits(out[0], 7) && SameBits(out[1], 7));
    }
    const float f1 = (float)(v[0] / 1000), f2 = (float)v[1];
    double p1, p2;
    gavrin::Places3Pair(f1, f2, &p1, &p2);
    ASSERT_TRUE(SameBits(p1, gavrin::Places3(f1)) && SameBits(p2, gavrin::Places3(f2))) << f1 << " " << f2;
  }
}

}  // namespace
