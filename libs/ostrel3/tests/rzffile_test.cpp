// Drawing-file extension, count and copies of one owner's numbered drawings.
#include <gtest/gtest.h>

#include "ostrel3/rzffile.h"
#include "tirnel3/testing/installation.h"

// Tests put drawings down under names of the form stem-number.extension and check the returned
// counts against the files left in place. The kind argument picks the extension, so drawings of
// the other kind serve as bystanders that must stay out of each count, copy and delete.
class RzfFileTest : public tirnel3::test::InstallationTest {};

TEST_F(RzfFileTest, ExtensionByKind) {
  char buf[4];
  // Only kind 0 is expected to give rzf; 5 and -1 both fall to tcf.
  EXPECT_STREQ(GetzelvoExt(buf, 0), "rzf");
  EXPECT_STREQ(GetzelvoExt(buf, 5), "tcf");
  EXPECT_STREQ(GetzelvoExt(buf, -1), "tcf");
}

TEST_F(RzfFileTest, CopyAllCopiesEveryExistingDrawingOverTheTargets) {
  const char* src = "C:\\ULDRA\\A\\0307120a1";
  const char* dst = "C:\\ULDRA\\B\\0307130b1";
  // The gaps in 1, 2, 7, 25 matter: a search that stops at the first missing number would find two
  // drawings, not four.
  for (int n : {1, 2, 7, 25}) Put(std::string(src) + "-" + std::to_string(n) + ".tcf", "d" + std::to_string(n));
  Put(std::string(src) + "-3.rzf", "other kind");
  Put(std::string(dst) + "-2.tcf", "old");
  EXPECT_EQ(RzfGetFileCnt(src, 1), 4);
  EXPECT_EQ(RzfGetFileCnt(src, 0), 1);
  // With -1 for both numbers each drawing keeps its own number under the new stem, and the result
  // is the number of files copied.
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
  // A -1 on the source side alone is an ordinary number, so the file looked for is s--1.rzf, which
  // is absent here.
  EXPECT_EQ(RzfCopyFile(src, -1, "C:\\ULDRA\\A\\t", 3, 0), 0) << "no drawing numbered -1";
  EXPECT_EQ(RzfCopyFile(src, 5, "C:\\ULDRA\\A\\t", 5, 0), 0);
}

TEST_F(RzfFileTest, DeleteAllCountsWhatWasThere) {
  const char* base = "C:\\ULDRA\\A\\del";
  for (int n : {1, 2, 7}) Put(std::string(base) + "-" + std::to_string(n) + ".tcf", "d");
  Put(std::string(base) + "-4.rzf", "other kind");
  EXPECT_EQ(RzfDelFile(base, -1, 1), 3);
  EXPECT_EQ(RzfGetFileCnt(base, 1), 0);
  EXPECT_TRUE(Has(std::string(base) + "-4.rzf"));
  // An explicit number deletes one drawing; the repeat returns 0 because the file has already
  // gone.
  EXPECT_EQ(RzfDelFile(base, 4, 0), 1);
  EXPECT_EQ(RzfDelFile(base, 4, 0), 0);
  EXPECT_EQ(RzfDelFile(base, -1, 1), 0);
}

TEST_F(RzfFileTest, CopySourceMinusOneNamesThatFile) {
  Put("C:\\ULDRA\\A\\s--1.rzf", "minus one");
  EXPECT_EQ(RzfCopyFile("C:\\ULDRA\\A\\s", -1, "C:\\ULDRA\\A\\t", 3, 0), 1);
  EXPECT_EQ(Get("C:\\ULDRA\\A\\t-3.rzf"), "minus one");
}

TEST_F(RzfFileTest, CountHasNoFixedLimit) {
  const char* base = "C:\\ULDRA\\A\\many";
  for (int n = 1; n <= 1005; ++n) Put(std::string(base) + "-" + std::to_string(n) + ".tcf", "");
  EXPECT_EQ(RzfGetFileCnt(base, 1), 1005);
}

TEST(IsFileRZF, ExtensionInAnyCase) {
  struct Case { const char* path; int want; } cases[] = {
      {"C:\\S\\a.OTCF", 1}, {"C:\\S\\a.otcf", 1}, {"a.OtCf", 1}, {"C:\\S.otcf\\a", 0},
      {"C:\\S\\a.otc", 0}, {"C:\\S\\a", 0}, {"a.otcf.bmp", 0}, {"C:\\S\\long.otcfotcf", 0},
      {"C:\\\x95\\\\a.otcf", 1},  // a folder whose double-byte name ends in 0x5C
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFileRZF(c.path), c.want) << c.path;
  EXPECT_EQ(IsFileRZF(nullptr), 0);
}
