// The file output's names and separators, the spreadsheet forms chosen for a statement,
// and the bytes of the cost-statement, material-totals, statement-head and qv_sonota files.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "output.h"
#include "uldratest/testsupport.h"

namespace {

// The text builders below take the same codes as their separator argument: 2 writes commas, 1
// writes tabs. Case is ignored and just the end of the path counts, so a folder named O.csv or the
// extension .csvx still gives tabs.
TEST(OutputFile, SeparatorByExtension) {
  const struct {
    const char* path;
    int sep;
  } cases[] = {
      {"C:\\OUT\\a.csv", 2}, {"C:\\OUT\\a.CsV", 2}, {"a.CSV", 2},       {"C:\\OUT\\a.txt", 1},
      {"C:\\OUT\\a", 1},     {"C:\\O.csv\\a", 1},   {"C:\\OUT\\a.csvx", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.sep, GetOutputSeparator(c.path)) << c.path;
}

TEST(OutputFile, ProposedName) {
  EXPECT_EQ("本社改修(電気)", ProposedOutputName("本社改修", "電気"));
  // The double quote and the slash each become an underscore, as Windows allows neither in a file
  // name.
  EXPECT_EQ("本社_改修_(電_気)", ProposedOutputName("本社\"改修\"", "電/気"));
}

// The path is passed in and out: 0 means the name was free and stays as it was, 1 means it was
// taken and p now holds a numbered one.
TEST(OutputFile, UniqueNameCountsUp) {
  plat::test::TempSuite suite;
  std::string p = "C:\\a.csv";
  EXPECT_EQ(0, MakeUniqueFileName(&p));
  EXPECT_EQ("C:\\a.csv", p);
  suite.Write("C:\\a.csv", "x");
  EXPECT_EQ(1, MakeUniqueFileName(&p));
  EXPECT_EQ("C:\\a～その1.csv", p);
  suite.Write("C:\\a～その1.csv", "x");
  // The last call left その1 in p, so the plain name is put back. With both a.csv and その1 on disk,
  // the count moves on to その2.
  p = "C:\\a.csv";
  EXPECT_EQ(1, MakeUniqueFileName(&p));
  EXPECT_EQ("C:\\a～その2.csv", p);
  // A name without an extension and a folder whose name holds a dot.
  suite.Write("C:\\d.x\\b", "x");
  // The dot belongs to the folder d.x, so the suffix goes at the very end of the path and not
  // before ".x".
  p = "C:\\d.x\\b";
  EXPECT_EQ(1, MakeUniqueFileName(&p));
  EXPECT_EQ("C:\\d.x\\b～その1", p);
}

TEST(SpreadsheetForm, ChosenByKindFormPaperAndGroup) {
  std::set<std::string> files;
  // files is captured by reference, so each later assignment to it changes what the form lookup
  // finds.
  auto exists = [&](const std::string& p) { return files.count(p) > 0; };
  ExcelFormInput in;
  in.folder = "C:\\PRG\\";
  in.hasFormB = 1;
  in.group = 2;

  // 納品, 横B, B5, only the plain form in group 2.
  in.kind = 5006;
  in.formId = 5237;
  in.a4 = 0;
  files = {"C:\\PRG\\形式\\2\\横B-B5.XLS"};
  EXPECT_EQ("C:\\PRG\\形式\\2\\横B-B5.XLS", ExcelFormPath(in, exists));
  // Once the form ending in n exists it wins over the plain one, which is still in the set.
  files.insert("C:\\PRG\\形式\\2\\横B-B5n.XLS");
  EXPECT_EQ("C:\\PRG\\形式\\2\\横B-B5n.XLS", ExcelFormPath(in, exists));

  // An invoice, 縦Ａ, A4, with its own form; an estimate takes the plain one.
  in.kind = 5005;
  in.formId = 5234;
  in.a4 = 1;
  in.isEstimate = 0;
  files = {"C:\\PRG\\形式\\2\\縦A-A4s.XLS"};
  EXPECT_EQ("C:\\PRG\\形式\\2\\縦A-A4s.XLS", ExcelFormPath(in, exists));
  in.isEstimate = 1;
  // The plain path comes back although the set holds just the s form, so a caller can't take a
  // returned path as proof that the file exists.
  EXPECT_EQ("C:\\PRG\\形式\\2\\縦A-A4.XLS", ExcelFormPath(in, exists));

  // Without numbered folders: the plain name directly in 形式; no form radio is 横A.
  in.hasFormB = 0;
  in.isEstimate = 0;
  in.formId = 0;
  EXPECT_EQ("C:\\PRG\\形式\\横A-A4.XLS", ExcelFormPath(in, exists));
  in.formId = 5235;
  in.a4 = 0;
  EXPECT_EQ("C:\\PRG\\形式\\縦B-B5.XLS", ExcelFormPath(in, exists));

  // These kinds have no spreadsheet form, which an empty path tells the caller.
  for (int kind : {5007, 5008, 5009, 5010, 5011, 5012, 5013}) {
    in.kind = kind;
    EXPECT_EQ("", ExcelFormPath(in, exists)) << kind;
  }
}

const char kTitles[] = "名称,規格,数量,単位,単価,見積予算,実行数量,原価,実行予算,工数1,延工数1,工数2,延工数2,割掛\n";
const char kEmpty[] = ",,,,,,,,,,,,,\n";

// Each cell holds its own column index, so a dropped or swapped column shows in the expected text;
// the name then replaces cell 0.
CostLine Cost(int page, const char* name) {
  CostLine l;
  l.page = page;
  for (int i = 0; i < 14; ++i) l.texts[i] = std::to_string(i);
  l.texts[0] = name;
  return l;
}

std::string Times(const char* s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(CostStatementFile, BlocksOfFourteenRows) {
  const std::vector<CostLine> one = {Cost(2, "A"), Cost(2, "B,1"), Cost(2, "C")};
  const std::string row = ",1,2,3,4,5,6,7,8,9,10,11,12,13\n";
  // Three rows are padded with 11 empty ones to fill the block of 14. The first line is on page 2,
  // so no empty block comes before it. The comma in B,1 forces quotes here, but not in the tab
  // form below.
  EXPECT_EQ(std::string(kTitles) + "A" + row + "\"B,1\"" + row + "C" + row + Times(kEmpty, 11),
            CostStatementText(one, 2, 1, 9));
  // Tabs: the data rows alone, eleven columns.
  EXPECT_EQ("A\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\nB,1\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\nC\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\n",
            CostStatementText(one, 1, 1, 9));

  // A first line on page 1 follows a whole empty block; a new page starts a new block;
  // lines outside the range are left out, page 0 belongs to every range.
  const std::vector<CostLine> two = {Cost(1, "P1"), Cost(3, "P3"), Cost(5, "P5"), Cost(0, "P0")};
  // Blocks follow the order of the input, not the page numbers: P0 comes last, and P5 is dropped
  // because 5 lies outside 1 to 4.
  EXPECT_EQ(std::string(kTitles) + Times(kEmpty, 14) + kTitles + "P1" + row + Times(kEmpty, 13) + kTitles + "P3" +
                row + Times(kEmpty, 13) + kTitles + "P0" + row + Times(kEmpty, 13),
            CostStatementText(two, 2, 1, 4));
  // Without lines not even the titles are written.
  EXPECT_EQ("", CostStatementText({}, 2, 1, 4));
}

TEST(MaterialTotalsFile, RowsOfTheRange) {
  std::vector<TotalsLine> lines(4);
  lines[0] = {1, {"配管", "20A", "10", "m", "1000", "800", "80"}};
  lines[1] = {1, {"", "", "", "", "", "", ""}};
  lines[2] = {1, {"次  項  へ", "", "", "", "", "", ""}};
  lines[3] = {2, {"小      計", "", "", "", "1000", "", ""}};
  // Blank rows and the carry-over caption are kept as rows of page 1. Unlike the cost statement,
  // there are no titles and no padding.
  EXPECT_EQ("配管,20A,10,m,1000,800,80\n,,,,,,\n次  項  へ,,,,,,\n", MaterialTotalsText(lines, 2, 1, 1));
  // Empty cells at the end keep their tabs, so the column count stays at seven.
  EXPECT_EQ("小      計\t\t\t\t1000\t\t\n", MaterialTotalsText(lines, 1, 2, 2));
}

TEST(StatementFileHead, DateNumberAndTitle) {
  StatementHead h;
  h.mituNo = "";
  h.total = 12345.5;
  // The total is rounded to whole yen, 12345.5 to 12346, and written without yen mark or thousands
  // separators.
  EXPECT_EQ(" \n12346\n御 見 積 書\n", StatementHeadText(h));
  h.datePrinted = 1;
  h.dateText = "令和 6年 6月15日";
  h.year = "令和 6";
  h.month = "6";
  h.day = "15";
  h.mituNo = "No.7";
  h.customer = "取引先御中";
  h.koujiOn = 1;
  h.koujimei = "本社改修";
  h.kenmei = "電気";
  // Hiding the amount leaves an empty line in its place. The kenmei is filled in but its switch is
  // still off, so it gets no line until kenmeiOn is set below.
  h.noAmount = 1;
  h.docKind = 3;
  EXPECT_EQ("令和 6年 6月15日\nNo.7\n取引先御中\n本社改修\n\n御 納 品 書\n", StatementHeadText(h));
  // The cut date is built from year, month and day with commas between them, in place of dateText.
  h.dateCut = 1;
  h.kenmeiOn = 1;
  EXPECT_EQ("令和 6,6,15\nNo.7\n取引先御中\n本社改修\n電気\n\n御 納 品 書\n", StatementHeadText(h));
}

// Each title follows its length as two digits, counted in bytes with two for a Japanese character.
// To reach the second title, the first length is skipped: "22", 22 bytes, then "04" gives ABCD.
// Without a packed text, or with one as short as "x", the standard title of the document kind is
// used.
TEST(StatementFileHead, TitleOfThePackedText) {
  const std::string eleven = "11見積書ですa06請求書06納品書";  // a first title of 11 bytes
  const std::string nine = "09見積書abc06請求書06納品書";
  const std::string seven = "07見積書a06請求書06納品書";
  const struct {
    int doc, has;
    std::string packed, title;
  } cases[] = {
      {2, 1, eleven, "請求書"},     {1, 1, eleven, "見積書ですa"}, {3, 1, eleven, "納品書"},
      {3, 1, "10見積書見積06請求書06納品書", "御 納 品 書"},              {1, 1, nine, "見積書abc"},
      {2, 1, "22" + std::string(22, 'x') + "04ABCD00", "ABCD"},         {1, 0, nine, "御 見 積 書"},
      {2, 0, nine, "御 請 求 書"},   {3, 0, nine, "御 納 品 書"},       {1, 1, "x", "御 見 積 書"},
      {3, 1, seven, "納品書"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.title, StatementTitle(c.doc, c.has, c.packed)) << c.packed;
}

TEST(SpreadsheetExtraFile, EighteenLines) {
  SpreadsheetExtra e;
  for (int i = 0; i < 8; ++i) e.company[i] = "社" + std::to_string(i);
  e.remarks[0] = "第1";
  e.remarks[1] = "二行目";
  e.remarks[3] = "only \"2\"";
  e.address[0] = "東京都";
  e.address[1] = "千代田区";
  e.address[2] = "千代田";
  e.address[3] = "1-1";
  e.postCode = "100-0001";
  e.hasTax = 1;
  e.taxCaption = "税込";
  e.bushoOn = 1;
  e.busho = "工事部";
  const std::string expected =
      "社0\n社1\n社2\n社3\n社4\n社5\n社6\n社7\n"
      "\"第1　　　二行目\"\n\"only \"\"2\"\"\"\n\"\"\n\"\"\n\"\"\n\"\"\n\"\"\n"
      "東京都千代田区千代田1-1\n税込,100-0001\n工事部\n";
  EXPECT_EQ(expected, SpreadsheetExtraText(e));
  e.hasTax = 0;
  e.bushoOn = 0;
  const std::string text = SpreadsheetExtraText(e);
  // The search starts before the final line feed and so finds the start of the last line. Without
  // tax the comma stays, but without busho its whole line goes, which leaves the postal code last.
  EXPECT_EQ(",100-0001\n", text.substr(text.rfind('\n', text.size() - 2) + 1));
}

TEST(OutputFile, TextFilesEndLinesWithCrLf) {
  plat::test::TempSuite suite;
  // The old content is longer than the new text, so leftover bytes would show if the file were not
  // emptied first.
  suite.Write("C:\\x.csv", "old content that is longer");
  ASSERT_TRUE(WriteOutputText("C:\\x.csv", "a,b\n見積\n"));
  // Each line feed becomes CR LF, and 見積 is stored as its four Shift-JIS bytes.
  EXPECT_EQ("a,b\r\n\x8c\xa9\x90\xcf\r\n", suite.Read("C:\\x.csv"));
  // A folder that does not exist is reported by false, which the caller has to check.
  EXPECT_FALSE(WriteOutputText("C:\\nofolder\\x.csv", "a\n"));
}

}  // namespace
