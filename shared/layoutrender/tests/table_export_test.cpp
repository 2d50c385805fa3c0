// Statement tables as text files (byte-exact, CR LF), the line-number column, the caption
// line above a table and the table of plain texts.
#include <cstdlib>

#include "plat/files.h"
#include "table_fixture.h"

namespace {

class TableExport : public TableTest {
 protected:
  // The file the table writes, as bytes.
  template <class F>
  std::string Written(F write) {
    const char* path = "C:\\ULDRA\\out.csv";
    {
      CStdioFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
      write(&f);
      f.Close();
    }
    return Get(path);
  }
  static LytPrintRow Material() {
    LytPrintRow row;
    row.lineNo = 1;
    row.name = "ABC";
    row.spec = "20A";
    row.quantity = 2;
    row.unit = "m";
    row.unitPrice = 600;
    row.amount = "1200";
    row.kind = 1;
    return row;
  }
};

TEST_F(TableExport, MaterialRowInBothModes) {
  CLytRender r;
  MakeTable(r, 3);  // one body line and the total line in form 1
  std::vector<LytPrintRow> rows(3, Material());
  EXPECT_EQ(
      "行番,名称,規格,数量,単位,単価,金額,備考,\r\n"
      "\"1\",\"ABC\",\"20A\",\"2 \",\"m\",\"600 \",\"1200  \",\"\",\r\n"
      "合計,,,,,1200,\r\n",
      Written([&](CStdioFile* f) { r.WriteSheetTable(f, rows.data(), 1, "1", 1200, 1, 2, 0); }));
  EXPECT_EQ(
      "行番\t名称\t規格\t数量\t単位\t単価\t金額\t備考\t\r\n"
      "1\tABC\t20A\t2 \tm\t600 \t1200  \t\t\r\n"
      "次頁へ\t\t\t\t\t1200\t\r\n",
      Written([&](CStdioFile* f) { r.WriteSheetTable(f, rows.data(), 1, "2", 1200, 1, 1, 0); }));
  // Any other mode: commas without quotes; a single-sheet statement's caption.
  EXPECT_EQ(
      "行番,名称,規格,数量,単位,単価,金額,備考,\r\n"
      "1,ABC,20A,2 ,m,600 ,1200  ,,\r\n"
      "総合計,,,,,\r\n",
      Written([&](CStdioFile* f) { r.WriteSheetTable(f, rows.data(), 1, "1", 0, 2, 0, 0); }));
}

TEST_F(TableExport, RowKindsAndTheTotalLine) {
  CLytRender r;
  MakeTable(r, 5);
  std::vector<LytPrintRow> rows(5, Material());
  rows[0].kind = 16;
  rows[0].name = "全幅の文";
  rows[1].kind = 18;
  rows[1].name = "小計";
  rows[2].kind = 50;
  rows[2].name = "内訳";
  rows[3].name = "四行目";
  // Form 2 without the total line: one more body line, no total.
  EXPECT_EQ(
      "行番,名称,規格,数量,単位,単価,金額,備考,\r\n"
      "全幅の文,\r\n"
      "1,小計,20A,,m,,1200  ,,\r\n"
      "内訳,\r\n"
      "\"1\",\"四行目\",\"20A\",\"2 \",\"m\",\"600 \",\"1200  \",\"\",\r\n",
      Written([&](CStdioFile* f) { r.WriteSheetTable(f, rows.data(), 2, "1", 1200, 1, 2, 1); }));
  // With it: three body lines and the total; form 6 writes no total.
  const std::string three =
      "行番,名称,規格,数量,単位,単価,金額,備考,\r\n"
      "全幅の文,\r\n"
      "1,小計,20A,,m,,1200  ,,\r\n"
      "内訳,\r\n";
  EXPECT_EQ(three + "合計,,,,,\r\n",
            Written([&](CStdioFile* f) { r.WriteSheetTable(f, rows.data(), 2, "1", 0, 1, 2, 0); }));
  EXPECT_EQ(three + "\"1\",\"四行目\",\"20A\",\"2 \",\"m\",\"600 \",\"1200  \",\"\",\r\n",
            Written([&](CStdioFile* f) { r.WriteSheetTable(f, rows.data(), 6, "1", 0, 1, 2, 0); }));
}

TEST_F(TableExport, CommasAndQuotesAreQuotedInCommaMode) {
  CLytRender r;
  MakeTable(r, 4);
  std::vector<LytPrintRow> rows(4, Material());
  rows[0].name = "A,\"B\"";
  rows[1].name = "A,\"B\"";
  rows[1].kind = 15;  // a row written without quotes
  r.sheet.caption[1] = "名称,";
  r.sheet.totalText = "合\"計";
  EXPECT_EQ(
      "行番,\"名称,\",規格,数量,単位,単価,金額,備考,\r\n"
      "\"1\",\"A,\"\"B\"\"\",\"20A\",\"2 \",\"m\",\"600 \",\"1200  \",\"\",\r\n"
      "1,\"A,\"\"B\"\"\",20A,,m,,1200  ,,\r\n"
      "\"合\"\"計\",,,,,1200,\r\n",
      Written([&](CStdioFile* f) { r.WriteSheetTable(f, rows.data(), 1, "1", 1200, 1, 2, 0); }));
  // Tab mode writes the texts as they are.
  EXPECT_EQ(
      "行番\t名称,\t規格\t数量\t単位\t単価\t金額\t備考\t\r\n"
      "1\tA,\"B\"\t20A\t2 \tm\t600 \t1200  \t\t\r\n"
      "1\tA,\"B\"\t20A\t\tm\t\t1200  \t\t\r\n"
      "合\"計\t\t\t\t\t1200\t\r\n",
      Written([&](CStdioFile* f) { r.WriteSheetTable(f, rows.data(), 1, "1", 1200, 1, 1, 0); }));
}

TEST_F(TableExport, LineNumbers) {
  CLytRender r;
  r.contents[0] = Content("@LINENO", 10, 10, 5, 40);
  r.contents[0].option = 20;
  r.contents[0].lineAttr = 4;
  r.contents[0].format = 0x26;
  r.contentCount = 1;
  Page(r);
  r.contentRects[0][0] = 100;  // 20 lines of 20
  r.contentRects[0][1] = 500;
  r.contentRects[0][2] = 150;
  r.contentRects[0][3] = 100;
  for (int printer = 0; printer <= 1; ++printer) {
    CDC* dc = printer ? Printer() : Screen();
    r.DrawLineNumbers(dc, 0, 31, 1, 0, 0);
    const auto segments = Segments();
    ASSERT_EQ(23u, segments.size());  // 21 rules and the two edges
    for (const auto& s : segments) EXPECT_EQ(printer ? 4 : 1, s.width);
    EXPECT_EQ(500, segments[20].y1);  // the last rule at the bottom
    EXPECT_EQ(18u, Texts().size());          // form 1: lines 1-18
    ASSERT_EQ(1u, Texts("31").size());
    EXPECT_EQ(120, Texts("31")[0].args[1]);
    EXPECT_EQ(460, Texts("48")[0].args[1]);
  }
  Clear();
  CDC* dc = Screen();
  r.DrawLineNumbers(dc, 0, 1, 2, 0, 0);
  EXPECT_EQ(19u, Texts().size());  // other forms: lines 1-19
  EXPECT_EQ(1u, Texts("19").size());
  r.contents[0].lineAttr = 0;
  Clear();
  r.DrawLineNumbers(dc, 0, 1, 2, 0, 0);
  EXPECT_TRUE(Segments().empty());
  EXPECT_EQ(19u, Texts().size());
}

TEST_F(TableExport, CaptionAboveTheTable) {
  CDC* dc = Screen();
  CLytRender r;
  MakeTable(r);
  r.DrawTableCaption(dc, 0, "内訳 本館", 5, 7);
  auto t = Texts("内訳 本館");
  ASSERT_EQ(1u, t.size());
  EXPECT_EQ((std::vector<long>{105, 87, 905, 107}), std::vector<long>(t[0].args.begin(), t[0].args.begin() + 4));
  EXPECT_EQ(DT_LEFT | DT_VCENTER, t[0].args[4] & (DT_CENTER | DT_RIGHT | DT_VCENTER));
  EXPECT_EQ(12, std::abs(t[0].font.lfHeight));  // the first heading's size, 60 % of a line
}

TEST_F(TableExport, TextTable) {
  CDC* dc = Screen();
  CLytRender r;
  MakeTable(r, 4);
  std::vector<CString> texts(30);
  texts[0] = "一行目";
  texts[2 * 10 + 7] = "三行目備考";
  r.sheet.bodyColour[1] = RGB(1, 2, 3);  // used whatever the colour setting
  r.DrawTextTable(dc, 0, texts.data(), 0, 0);
  auto first = Texts("一行目");
  ASSERT_EQ(1u, first.size());
  EXPECT_EQ((std::vector<long>{100, 120, 140, 140}),  // 行番 is a number column: no inset
            std::vector<long>(first[0].args.begin(), first[0].args.begin() + 4));
  ASSERT_EQ(1u, Texts("三行目備考").size());
  EXPECT_EQ(160, Texts("三行目備考")[0].args[1]);
  EXPECT_EQ(1u, Texts("備考").size());  // the heading
  // Every separator runs through all lines.
  for (long x : {140L, 340L, 780L}) EXPECT_EQ(4u, Verticals(x).size()) << x;

  // A layout without "@SHEET": the heading of the given item, no cells.
  r.contents[0].key = "@SHEET2";
  Clear();
  r.DrawTextTable(dc, 0, texts.data(), 0, 0);
  EXPECT_EQ(1u, Texts("備考").size());
  EXPECT_TRUE(Texts("一行目").empty());
}

}  // namespace
