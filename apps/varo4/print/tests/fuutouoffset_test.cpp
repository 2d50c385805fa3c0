// The print dialog keeps its own centimetre and millimetre texts of an envelope offset:
// they keep the sign of an offset under a centimetre ("-0"), where the address printing's
// position dialog shows and stores it without. These are the inputs where the two differ;
// everywhere else they agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "addressprint/placement.h"
#include "fuutou.h"
#include "plat/crt.h"

namespace {

TEST(FuutouOffsetTexts, WhereThePrintDialogAndTheAddressPrintingDiffer) {
  // Offsets of both programs' tests and tables, and every value of the range in between.
  std::set<int> splitDiffers;
  for (int v = -9999; v <= 9999; ++v) {
    std::string cm, mm;
    SplitFuutouOffset(v, &cm, &mm);
    int c = 0, m = 0;
    addressprint::SplitFuutouOffsetCm(v, &c, &m);
    if (cm != crt_format("%d", c) || mm != crt_format("%d", m)) splitDiffers.insert(v);
  }
  // -1 .. -99: "-0" here, "0" there.
  ASSERT_EQ(99u, splitDiffers.size());
  EXPECT_EQ(-99, *splitDiffers.begin());
  EXPECT_EQ(-1, *splitDiffers.rbegin());

  struct Join {
    const char* cm;
    const char* mm;
    int here, there;
  };
  const Join joins[] = {
      {"-0", "5", -50, 50},   // the sign of "-0" counts here only
      {"-0", "0", 0, 0},      {"-12", "3", -1230, -1230}, {"0", "5", 50, 50},
      {"3", "5", 350, 350},   {"-3", "5", -350, -350},    {" -0", "9", -90, 90},
  };
  for (const Join& j : joins) {
    EXPECT_EQ(j.here, JoinFuutouOffset(j.cm, j.mm)) << j.cm << " " << j.mm;
    EXPECT_EQ(j.there, addressprint::JoinFuutouOffsetCm(std::atoi(j.cm), std::atoi(j.mm))) << j.cm << " " << j.mm;
  }
  // Any other whole centimetres give the same value in both.
  for (int c = -99; c <= 99; ++c)
    for (int m = 0; m <= 9; ++m)
      if (c != 0) {
        EXPECT_EQ(JoinFuutouOffset(crt_format("%d", c), crt_format("%d", m)), addressprint::JoinFuutouOffsetCm(c, m));
      }
}

}  // namespace
