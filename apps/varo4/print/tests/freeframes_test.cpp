// Free frames: the table's limit, removal and raising, line counts, and .tmplyt files.
#include <gtest/gtest.h>

#include <string>

#include "freeframes.h"
#include "plat/files.h"
#include "uldratest/testsupport.h"

namespace {

// Each frame sits at x = i, so table[9].x of 9 shows that the refused eleventh call did not
// overwrite the last one. The seventh argument picks the font: 1 gives 明朝, as for table[1], and 0
// gives ゴシック, as for table[0].
TEST(FreeFrames, TenAtMostAndNewFrameDefaults) {
  LytContent table[kFreeFrameMax];
  int count = 0;
  for (int i = 0; i < 10; ++i) ASSERT_EQ(1, AppendFreeFrame(table, &count, i, 2, 30, 10, i % 2, 0));
  EXPECT_EQ(0, AppendFreeFrame(table, &count, 50, 50, 10, 10, 1, 1));
  EXPECT_EQ(10, count);
  EXPECT_EQ(9, table[9].x);
  const LytContent& f = table[1];
  EXPECT_STREQ("F_TEXT", f.key);
  EXPECT_STREQ("ＭＳ 明朝", f.fontName);
  EXPECT_STREQ("ＭＳ ゴシック", table[0].fontName);
  EXPECT_EQ(1, f.lineAttr);
  EXPECT_EQ(100, f.fontSize);
  EXPECT_EQ(400, f.weight);
  EXPECT_EQ(1, f.lineCount);
}

TEST(FreeFrames, RemovingTheThirdOfFive) {
  LytContent table[kFreeFrameMax];
  int count = 0;
  for (int i = 0; i < 5; ++i) AppendFreeFrame(table, &count, i * 10, 0, 5, 5, 0, 0);
  // Index 2 holds x = 20; the later frames move down and keep their order.
  RemoveFreeFrame(table, &count, 2);
  ASSERT_EQ(4, count);
  const double want[] = {0, 10, 30, 40};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(want[i], table[i].x) << i;
  RemoveFreeFrame(table, &count, 7);  // no such frame
  EXPECT_EQ(4, count);
  EXPECT_EQ(3, RaiseFreeFrame(table, count, 1));
  EXPECT_EQ(10, table[3].x);
  // The frames stood at 0, 10, 30, 40. A 40 at index 1 means the raised frame changes places with
  // the last one; closing the gap would put 30 here.
  EXPECT_EQ(40, table[1].x);
}

// The count is one more than the number of CR LF pairs: an empty text has one line, a break at the
// end opens another, and a lone LF does not count.
TEST(FreeFrames, LinesOfAText) {
  EXPECT_EQ(1, CountTextLines(""));
  EXPECT_EQ(1, CountTextLines("一行"));
  EXPECT_EQ(3, CountTextLines("一\r\n二\r\n三"));
  EXPECT_EQ(2, CountTextLines("末尾\r\n"));
  EXPECT_EQ(1, CountTextLines("LF only\n"));
}

TEST(FreeFrames, SavedAndLoadedWithTheirLines) {
  plat::test::TempSuite suite;
  LytContent table[kFreeFrameMax];
  int count = 0;
  AppendFreeFrame(table, &count, 10, 20, 30, 15, 1, 0);
  table[0].text = "一行目\r\n二行目";
  table[0].lineCount = 2;
  AppendFreeFrame(table, &count, 50, 60, 20, 10, 0, 1);
  table[1].key = "F_PICT";
  table[1].text = "C:\\pict\\logo.bmp";
  ASSERT_EQ(1, SaveFreeFrameFile("C:\\frames.tmplyt", table, count));
  // The frames in memory keep their line breaks.
  EXPECT_STREQ("一行目\r\n二行目", table[0].text);

  LytContent back[kFreeFrameMax];
  int n = 0;
  ASSERT_EQ(1, LoadFreeFrameFile("C:\\frames.tmplyt", back, &n));
  ASSERT_EQ(2, n);
  EXPECT_STREQ("一行目\r\n二行目", back[0].text);
  EXPECT_EQ(2, back[0].lineCount);
  EXPECT_EQ(2, CountTextLines(back[0].text));
  EXPECT_STREQ("ＭＳ 明朝", back[0].fontName);
  EXPECT_EQ(30, back[0].width);
  EXPECT_STREQ("F_PICT", back[1].key);
  EXPECT_STREQ("C:\\pict\\logo.bmp", back[1].text);
  EXPECT_EQ(1, back[1].vertical);

  // A missing file leaves the earlier count of 2 in place.
  EXPECT_EQ(0, LoadFreeFrameFile("C:\\none.tmplyt", back, &n));
  EXPECT_EQ(2, n);
}

TEST(FreeFrames, AFileOfMoreThanTenFramesIsRefusedWhole) {
  plat::test::TempSuite suite;
  // AppendFreeFrame stops at ten, so the twelve frames are written straight to the file.
  LytContent many[12];
  for (int i = 0; i < 12; ++i) many[i].key = "F_TEXT";
  FILE* f = plat::fopen("C:\\many.tmplyt", "w");
  ASSERT_NE(nullptr, f);
  ASSERT_EQ(1, WriteLayoutFileContents(f, 12, many));
  // Closed before loading, so that buffered output is in the file.
  std::fclose(f);
  LytContent table[kFreeFrameMax];
  int count = 0;
  AppendFreeFrame(table, &count, 1, 1, 1, 1, 0, 0);
  EXPECT_EQ(-1, LoadFreeFrameFile("C:\\many.tmplyt", table, &count));
  EXPECT_EQ(1, count);
}

}  // namespace
