// The conditions document: only the exact magic at the start of the file counts.
#include <gtest/gtest.h>

#include "uldratest/testsupport.h"
#include "prnjouken.h"

namespace {

TEST(PrnJouken, MagicOfTheConditionsDocument) {
  plat::test::TempSuite suite;
  const struct {
    const char* bytes;
    int want;
  } cases[] = {
      {"PRASKOVELD", 1}, {"PRASKOVELD and more", 1}, {"PRASKOVEL", 0}, {"praskoveld", 0}, {"", 0}, {"XPRASKOVELD", 0},
  };
  for (const auto& c : cases) {
    suite.Write("C:\\A.WVZ", c.bytes);
    EXPECT_EQ(c.want, IsJoukenDocument("C:\\A.WVZ")) << c.bytes;
  }
  EXPECT_EQ(0, IsJoukenDocument("C:\\NONE.WVZ"));
}

}  // namespace
