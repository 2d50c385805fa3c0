// Drawing-file extension, count and copies of one owner's numbered drawings.
#include <gtest/gtest.h>

#include "ostrel3/rzffile.h"
#include "tirnel3/testing/installation.h"

class RzfFileTest : public tirnel3::test::InstallationTest {};

TEST_F(RzfFileTest, ExtensionByKind) {
  char buf[4];
  EXPECT_STREQ(GetzelvoExt(buf, 0), "rzf");
  EXPECT_STREQ(GetzelvoExt(buf, 5), "tcf");
  EXPECT_STREQ(GetzelvoExt(buf, -1), "tcf");
}

TEST_F(RzfFileTest, CopyAllCopiesEveryExistingDrawingOverTheTargets) {
  const char* src = "C:\\ULDRA\\A\\0307120a1";
  const char* dst = "C:\\ULDRA\\B\\0307130b1";
  for (int n : {1, 2, 7, 25}) Put(std::string(src) + "-" + std::to_string(n) + ".tcf", "d" + std::to_string(n));
  Put(std::string(src) + "-3.rzf", "other kind");
  Put(std::string(dst) + "-2.tcf", "old");
  EXPECT_EQ(RzfGetFileCnt(src, 1), 4);
  EXPECT_EQ(RzfGetFileCnt(src, 0), 1);
  EXPECT_EQ(RzfCopyFile(src, -1, dst, -1, 1), 4);
  EXPECT_EQ(Get(std::string(dst) + "-2.tcf"), "d2");
  EXPECT_EQ(Get(std::string(dst) + "-25.tcf"), "d25");
  EXPECT_FALSE(Has(std::string(dst) + "-3.tcf"));
  EXPECT_EQ(RzfGetFileCnt(dst, 1), 4);
  // A bare prefix of the stem selects nothing.
  EXPECT_EQ(RzfGetFileCnt("C:\\ULDRA\\A\\0307120a", 1), 0);
}

TEST_F(RzfFileTest, SinglePairCopiesTheNamedNumbersOnly) {
  const char* src = "C:\\ULDRA\\A\\s";
  Put("C:\\ULDRA\\A\\s-4.rzf", "four");
  EXPECT_EQ(RzfCopyFile(src, 4, "C:\\ULDRA\\A\\t", 9, 0), 1);
  EXPECT_EQ(Get("C:\\ULDRA\\A\\t-9.rzf"), "four");
  EXPECT_EQ(RzfCopyFile(src, -1, "C:\\ULDRA\\A\\t", 3, 0), 0) << "no drawing numbered -1";
  EXPECT_EQ(RzfCopyFile(src, 5, "C:\\ULDRA\\A\\t", 5, 0), 0);
}
