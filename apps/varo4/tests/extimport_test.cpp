// Rows from a delimited text file: splitting, the row of a line, and the import into the
// open estimate going on in new items when a sheet fills.
#include "extimport.h"

#include "docfixture.h"
#include "insertmerge.h"

namespace {

// These tests write small delimited files into the test's data folder and check three layers of
// the text import. SplitExtLine and SplitFirstLine cut a line into fields, ReadExtRow turns the
// next line of an open file into a sheet row, and ImportExtFile runs a whole file into the
// estimate opened by Open. After an import the sheets are fetched with Read and compared with the
// lines, and the recorded message boxes show how the import ended.
const int kNameOnly[8] = {0, -1, -1, -1, -1, -1, -1, -1};
// Both tables are indexed by the row's column, in the order 名称, 規格, 拾数, 見積, 単位, 単価, 金額, 備考. The
// value is the zero-based field of the line, and -1 leaves the column without one.
const int kAll[8] = {0, 1, 2, 3, 4, 5, 6, 7};

class Import : public DocTest {
 protected:
  // The file name matters to the import tests: a continuation item takes its name from the stem,
  // so 単価表.txt gives 単価表-1.
  std::string File(const std::string& text, const char* name = "単価表.txt") {
    std::string path = data + name;
    EXPECT_TRUE(plat::WriteWholeFile(path, text));
    return path;
  }
  // Line i holds 品i, so a row's name tells which line it came from.
  static std::string Lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "品" + std::to_string(i) + "\r\n";
    return s;
  }
  int Used(const SheetBlock* s) { return WhatIsEndOfData(s); }
};

TEST(ExtSplit, FieldsQuotesAndLimits) {
  // Left uninitialised: f[4] can be relied on as empty only because the split also clears fields
  // the line does not reach.
  char f[kExtFields][kExtFieldSize];
  SplitExtLine("a,\"b,c\",,d\n", f, ',');
  EXPECT_STREQ("a", f[0]);
  EXPECT_STREQ("b,c", f[1]);
  EXPECT_STREQ("", f[2]);
  EXPECT_STREQ("d", f[3]);
  EXPECT_STREQ("", f[4]);
  // 25 fields: the first 20 are kept.
  std::string line;
  for (int i = 1; i <= 25; ++i) line += (i > 1 ? "\t" : "") + std::to_string(i);
  SplitExtLine(line.c_str(), f, '\t');
  EXPECT_STREQ("1", f[0]);
  EXPECT_STREQ("20", f[19]);
  // The first field as it stands, the others half-width upper case.
  auto first = SplitFirstLine("ｃａｂｌｅ,ｃａｂｌｅ,１２\n", ',');
  ASSERT_EQ(3u, first.size());
  EXPECT_EQ("ｃａｂｌｅ", first[0]);
  EXPECT_EQ("CABLE", first[1]);
  EXPECT_EQ("12", first[2]);
}

TEST_F(Import, ARowFromEachLine) {
  const std::string path =
      File("名称,規格,拾数,見積,単位,単価,金額,備考\r\n"
           "ケーブル,\"2.0,3C\",10,12,m,150,999,メモ\r\n"
           "最終行,,1,2,個,100.4,7,末");   // no final line feed
  FILE* fp = plat::fopen(path.c_str(), "r");
  ASSERT_TRUE(fp);
  SheetRow r;
  // Each call takes the next line of the same open file, so the order of the calls is the order of
  // the lines. The settings 1, 0, 1 give the vertical and tax flags, 0, 1, 0 further down the
  // horizontal one; the expense flag is set both times.
  ASSERT_EQ(1, ReadExtRow(fp, &r, ',', kAll, 1, 0, 1));
  EXPECT_STREQ("名称", r.name);   // a heading line is a row as well
  ASSERT_EQ(1, ReadExtRow(fp, &r, ',', kAll, 1, 0, 1));
  EXPECT_EQ(3, r.kind);
  EXPECT_EQ(kRowVertical | kRowExpense | kRowTax, r.flags);
  EXPECT_STREQ("ケーブル", r.name);
  EXPECT_STREQ("2.0,3C", r.spec);
  EXPECT_FLOAT_EQ(10, r.takeoffQty);
  EXPECT_FLOAT_EQ(12, r.estimateQty);
  EXPECT_STREQ("m", r.unit);
  EXPECT_DOUBLE_EQ(150, r.unitPrice);
  EXPECT_DOUBLE_EQ(999, r.amount);   // 横ﾗｲﾝ計算 off: the file's amount
  EXPECT_STREQ("メモ", r.remark);
  ASSERT_EQ(1, ReadExtRow(fp, &r, ',', kAll, 0, 1, 0));
  EXPECT_EQ(kRowHorizontal | kRowExpense, r.flags);
  // 200.8 is rounded to 201. The quantity is the estimate's 2, not the takeoff's 1, and the file's
  // own 7 is ignored.
  EXPECT_DOUBLE_EQ(201, r.amount);   // 横ﾗｲﾝ計算 on: 2 x 100.4
  EXPECT_STREQ("末", r.remark);      // the last character without a line feed
  EXPECT_EQ(0, ReadExtRow(fp, &r, ',', kAll, 0, 1, 0));
  std::fclose(fp);
}

TEST_F(Import, FieldsBeyondTheTwentiethAndLongTexts) {
  std::string line;
  for (int i = 1; i <= 25; ++i) line += (i > 1 ? "," : "") + std::to_string(i);
  std::string longName;
  for (int i = 0; i < 40; ++i) longName += "あ";   // 80 bytes
  // The single-byte "a" puts the two-byte characters at odd offsets: 1 + 29 x 2 = 59 bytes fit,
  // and a thirtieth would end at 61.
  const std::string path = File(line + "\r\n" + "a" + longName + ",x\r\n");
  FILE* fp = plat::fopen(path.c_str(), "r");
  ASSERT_TRUE(fp);
  // The line does have a field 21, but only 0 to 19 are kept, so the text comes out empty and the
  // quantity 0.
  const int assign[8] = {21, -1, 21, -1, -1, -1, -1, -1};
  SheetRow r;
  ASSERT_EQ(1, ReadExtRow(fp, &r, ',', assign, 1, 1, 1));
  EXPECT_STREQ("", r.name);
  EXPECT_FLOAT_EQ(0, r.takeoffQty);
  ASSERT_EQ(1, ReadExtRow(fp, &r, ',', kNameOnly, 1, 1, 1));
  EXPECT_EQ(59u, std::strlen(r.name));   // cut before the character that would pass 60
  std::fclose(fp);
}

TEST_F(Import, Level2GoesOnInANewItemNamedAfterTheFile) {
  WriteTree();
  Open(2, 1);
  const std::string path = File(Lines(350));
  // 材料B already takes row 0, so 299 lines fit here and the other 51, from 品300 on, go into the new
  // item. The result 1 means that every line found a place.
  EXPECT_EQ(1, ImportExtFile(doc.get(), nullptr, path.c_str(), kNameOnly, ',', 1, 1, 1, 1));
  auto b1 = Read(2, 1);
  EXPECT_EQ(300, Used(b1.get()));
  EXPECT_STREQ("材料B", b1->rows[0].name);
  auto l1 = Read(1);
  ASSERT_EQ(21, l1->rows[2].kind);
  EXPECT_STREQ("単価表-1", l1->rows[2].name);
  EXPECT_STREQ("式", l1->rows[2].unit);
  // The new item's sheet is found through the slot stored in its level 1 row.
  const int s = l1->rows[2].childSlot;
  EXPECT_EQ(2, s);
  auto more = Read(2, s);
  EXPECT_EQ(51, Used(more.get()));
  EXPECT_STREQ("品300", more->rows[0].name);
  EXPECT_STREQ("品350", more->rows[50].name);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Import, Level1StopsWhenFull) {
  Open(1);
  const std::string path = File(Lines(350));
  // Rows 0 to 299 take 品1 to 品300 and the last 50 lines are dropped. A result of 0 therefore does
  // not mean that nothing was inserted.
  EXPECT_EQ(0, ImportExtFile(doc.get(), nullptr, path.c_str(), kNameOnly, ',', 1, 1, 1, 1));
  auto l1 = Read(1);
  EXPECT_EQ(300, Used(l1.get()));
  EXPECT_STREQ("品300", l1->rows[299].name);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("全てを挿入できませんでした。", boxes.boxes()[0].text);
}

TEST_F(Import, AFileThatCannotBeOpenedChangesNothing) {
  auto d = Blank();
  d->rows[0] = Mat("既存", 1, 1);
  Write(1, 0, d.get());
  Open(1);
  const std::string path = data + "ない.txt";
  EXPECT_EQ(0, ImportExtFile(doc.get(), nullptr, path.c_str(), kNameOnly, ',', 1, 1, 1, 0));
  EXPECT_STREQ("既存", Read(1)->rows[0].name);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("全てを挿入できませんでした。", boxes.boxes()[0].text);
}

TEST_F(Import, NoRoomForAContinuationItem) {
  auto l1 = Blank();
  for (int i = 0; i < 300; ++i) l1->rows[i] = Mat("満", 1, 1);
  Write(1, 0, l1.get());
  Open(2, 0);
  const std::string path = File(Lines(301));
  EXPECT_EQ(0, ImportExtFile(doc.get(), nullptr, path.c_str(), kNameOnly, ',', 1, 1, 1, 1));
  EXPECT_EQ(300, Used(Read(2, 0).get()));
  ASSERT_EQ(2u, boxes.boxes().size());
  // The refused item reports first, then the import reports that it is incomplete.
  EXPECT_EQ("これ以上設定できません。", boxes.boxes()[0].text);
  EXPECT_EQ("全てを挿入できませんでした。", boxes.boxes()[1].text);
}

TEST_F(Import, ContinuationNamesKeepTheirNumber) {
  MarkSlots({0}, {});
  Open(2, 0);
  const std::string longStem(70, 'L');
  const std::string path = File(Lines(301), (longStem + ".csv").c_str());
  EXPECT_EQ(1, ImportExtFile(doc.get(), nullptr, path.c_str(), kNameOnly, ',', 1, 1, 1, 1));
  auto l1 = Read(1);
  // 58 + 2 = 60 bytes: the stem is shortened, not the number, so that continuations of one file
  // stay distinct.
  EXPECT_EQ(std::string(58, 'L') + "-1", l1->rows[0].name);
  EXPECT_EQ(1, l1->rows[0].childSlot);
}

}  // namespace
