// The batch list as the cabinet writes it and the estimating program reads it.
#include <gtest/gtest.h>

#include "plat/files.h"
#include "uldratest/testsupport.h"
#include "prnfile/prnfile.h"

namespace {

using prnfile::PrnEntry;

TEST(PrnFile, WrittenBytesAndReadBack) {
  plat::test::TempSuite suite;
  ASSERT_TRUE(plat::MakeDirs("C:\\WORK"));
  std::vector<PrnEntry> list(3);
  list[0] = {0, "0307120a1", {"山田電気", "", "本社改修,電気", "照明", "A42", "2024/05/01"}, ""};
  list[1] = {7, "0307120h1", {"表示", "営業部", "", "", "B7", "2024/05/02"}, ""};
  list[2] = {149, "03071296-1", {"x", "y", "z", "w", "9", "d"}, "7,17,00000000000000ff"};
  ASSERT_TRUE(prnfile::WritePrnFile("C:\\WORK\\prnfile.txt", list));
  EXPECT_EQ(suite.Read("C:\\WORK\\prnfile.txt"),
            "3\r\n"
            "0,0307120a1,山田電気, ,本社改修，電気,照明,A42,2024/05/01\r\n"
            "7,0307120h1,表示,営業部, , ,B7,2024/05/02\r\n"
            "149,03071296-1,x,y,z,w,9,d,7,17,00000000000000ff\r\n");
  std::vector<PrnEntry> back;
  ASSERT_TRUE(prnfile::ReadPrnFile("C:\\WORK\\prnfile.txt", back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].texts[2], "本社改修，電気");
  EXPECT_EQ(back[1].texts[0], "表示");  // 0x5C trail byte, no separator
  EXPECT_EQ(back[1].texts[2], " ");
  EXPECT_EQ(back[2].index, 149);
  EXPECT_EQ(back[2].texts[5], "d");
  EXPECT_EQ(back[2].identity, "7,17,00000000000000ff");
  EXPECT_EQ(back[0].identity, "");
  ASSERT_TRUE(prnfile::WritePrnFile("C:\\WORK\\one.txt", {list[0]}, /*shortForm=*/true));
  EXPECT_EQ(suite.Read("C:\\WORK\\one.txt"), "1\r\n0,0307120a1\r\n");
  ASSERT_TRUE(prnfile::ReadPrnFile("C:\\WORK\\one.txt", back));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].texts[5], "");
}

// A text that ends in a lead byte without its trail byte (a drawer record cut by another
// program), or holds one before a comma, a line end or a Ctrl-Z, leaves every later field in
// its place and the identity whole; the lone byte does not go out.
TEST(PrnFile, ALoneLeadByteNeverTakesTheCommaAfterIt) {
  plat::test::TempSuite suite;
  ASSERT_TRUE(plat::MakeDirs("C:\\WORK"));
  std::vector<PrnEntry> list(1);
  list[0] = {2, "0307120b1", {"山田\x93", "\x82,営業", "工事\x82\n", "件\x1a名", "\x81", "2024/05/01"},
             "4660,17,0123456789abcdef"};
  ASSERT_TRUE(prnfile::WritePrnFile("C:\\WORK\\prnfile.txt", list));
  std::vector<PrnEntry> back;
  ASSERT_TRUE(prnfile::ReadPrnFile("C:\\WORK\\prnfile.txt", back));
  ASSERT_EQ(back.size(), 1u);
  const char* want[6] = {"山田", "，営業", "工事", "件\x1a名", " ", "2024/05/01"};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(back[0].texts[k], want[k]) << k;
    EXPECT_EQ(back[0].texts[k], prnfile::ListedText(list[0].texts[k])) << k;
  }
  EXPECT_EQ(back[0].identity, "4660,17,0123456789abcdef");
  // A list from elsewhere with a lead byte before a comma: the comma still ends the field.
  suite.Write("C:\\WORK\\odd.txt", "1\n3,0307120c1,a\x93,b,c,d,e,f,1,17,00000000000000ff\n");
  ASSERT_TRUE(prnfile::ReadPrnFile("C:\\WORK\\odd.txt", back));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].texts[0], "a\x93");
  EXPECT_EQ(back[0].texts[5], "f");
  EXPECT_EQ(back[0].identity, "1,17,00000000000000ff");
}

TEST(PrnFile, ReaderKeepsToItsLimits) {
  plat::test::TempSuite suite;
  std::string text = "200\n";
  for (int i = 0; i < 200; ++i) text += std::to_string(i) + ",stem" + std::to_string(i) + ",a,b,c,d,e,f\n";
  suite.Write("C:\\W\\many.txt", text);
  std::vector<PrnEntry> e;
  ASSERT_TRUE(prnfile::ReadPrnFile("C:\\W\\many.txt", e));
  EXPECT_EQ(e.size(), 150u);
  std::string longText(160, 'x');
  std::string longName = std::string(29, 'n') + "漢字";
  suite.Write("C:\\W\\odd.txt",
              "5\n"
              "1,..\\..\\evil,a,b,c,d,e,f\n"            // not a plain name: passed over
              "2," + longName + ",表" + longText + ",b,c,d,e,f,g,h\n"  // cut; the identity keeps its commas
              "3,ok\n"
              "broken\n"
              "4,ok2,a,b\n");
  ASSERT_TRUE(prnfile::ReadPrnFile("C:\\W\\odd.txt", e));
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].stem, std::string(29, 'n') + "漢");  // 31 bytes, never half a character
  EXPECT_EQ(e[0].texts[0].size(), 151u);
  EXPECT_EQ(e[0].texts[5], "f");
  EXPECT_EQ(e[0].identity, "g,h");
  EXPECT_EQ(e[1].stem, "ok");
  EXPECT_EQ(e[2].texts[1], "b");
  EXPECT_EQ(e[2].texts[2], "");
  EXPECT_FALSE(prnfile::ReadPrnFile("C:\\W\\none.txt", e));
}

}  // namespace
