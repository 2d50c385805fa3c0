// The input history files of the sheet editor as the editor reads them.
#include <gtest/gtest.h>

#include <string>

#include "edithist.h"
#include "uldratest/testsupport.h"

namespace {

TEST(EditHistory, EntriesLineEndsAndLimits) {
  plat::test::TempSuite suite;
  constexpr int kMax = 50;
  std::string out[kMax + 1];
  out[kMax] = "past the end";

  // More lines than entries: the first 50 in file order, without their line feeds.
  std::string many;
  for (int i = 1; i <= 60; ++i) many += "品" + std::to_string(i) + "\n";
  suite.Write("C:\\varo4_edithist1.ini", many);
  ASSERT_EQ(ReadEditHistory("C:\\varo4_edithist1.ini", out, kMax), 50);
  EXPECT_EQ(out[0], "品1");
  EXPECT_EQ(out[49], "品50");
  EXPECT_EQ(out[kMax], "past the end");

  // A line of 1100 bytes gives entries of 1023 and 77 bytes; a last line without its
  // line feed counts; the entries of the first read are gone.
  suite.Write("C:\\varo4_edithist2.ini", std::string(1100, 'x') + "\n配管");
  ASSERT_EQ(ReadEditHistory("C:\\varo4_edithist2.ini", out, kMax), 3);
  EXPECT_EQ(out[0], std::string(1023, 'x'));
  EXPECT_EQ(out[1], std::string(77, 'x'));
  EXPECT_EQ(out[2], "配管");
  EXPECT_EQ(out[3], "");

  // No file: no entries.
  EXPECT_EQ(ReadEditHistory("C:\\varo4_edithist3.ini", out, kMax), 0);
  EXPECT_EQ(out[0], "");
}

}  // namespace
