// The print-line format: columns of every field, long texts cut on a character boundary,
// the kind-16 comment line, reading back, the headings file and the page count.
#include <gtest/gtest.h>

#include <string>

#include "plat/crt.h"
#include "prndata_fixture.h"

namespace {

// Formats print lines with known values and checks them byte by byte, then feeds them to the
// readers and to the pagination and page-count code. Format wraps FormatPrnLine and hands back a
// string, so a test can cut columns out of it or pass it on as the text of a work file. A single
// mark fills both the page and the part column. The plain tests need only strings, while those on
// PrnPagesTest write work files first, because the page methods of data read them from there.
// Offsets count bytes, and a Japanese character takes two.
std::string Format(int mark, int lineNo, const PrnLineTexts& t, int code, int kind, int attr, int group, int colour,
                   int rounding, double qty) {
  char buf[kPrnLineMax];
  FormatPrnLine(buf, mark, lineNo, t, code, kind, attr, group, colour, rounding, qty);
  return buf;
}

TEST(PrnLines, DiscountLineColumns) {
  PrnLineTexts t{"値引き", " ", " ", " ", " ", " ", "12345", " "};
  const std::string l = Format(0, 7, t, 2, 15, 2, 4, 7, 255, 1.0);
  // The nine numbers are left-aligned in widths 3, 3, 4, 2, 3, 3, 3, 2 and 3, which makes 26
  // bytes. The rounding passed in is 255, yet its column holds 0.
  EXPECT_EQ("0  0  7   2 15 2  4  7 0  ", l.substr(0, 26));
  EXPECT_EQ("値引き", PrnText(l, kPrnColName, 135));
  // The amount fills bytes 294 to 313 and is padded on the right, so 12345 is followed by 15
  // blanks. The remark takes the next 55 bytes, and the quantity begins at 369.
  EXPECT_EQ("12345" + std::string(15, ' '), l.substr(294, 20));
  EXPECT_EQ("1.00\n", l.substr(369));
  // The quantity starts at 369 and "1.00" with its line feed adds 5 bytes, giving 374. It is the
  // last field, so a longer quantity lengthens the line without moving a column.
  EXPECT_EQ(374u, l.size());
  EXPECT_EQ(' ', l[313]);
}

TEST(PrnLines, ReadBackEveryField) {
  PrnLineTexts t{"配管工事", "SYM1", "VP20", "12.5", "m", "1,200", "15000", "備考です"};
  const std::string l = Format(3, 42, t, 4, 3, 14, 9, 2, 3, 2.5);
  EXPECT_EQ("2.50", l.substr(369, 4));
  int page, part, no, code, kind, attr, group, colour, rounding;
  double qty = 0;
  char name[135], sym[61], spec[61], q[61], unit[61], price[61], amount[61], remark[61];
  ASSERT_EQ(1, ReadPrnLine(l.c_str(), &page, &part, &no, name, sym, spec, q, unit, price, amount, remark, &code, &kind,
                           &attr, &group, &colour, &rounding, &qty));
  EXPECT_EQ(3, page);
  // Format passed one mark, 3, so the part number reads back equal to the page number.
  EXPECT_EQ(3, part);
  EXPECT_EQ(42, no);
  EXPECT_STREQ("配管工事", name);
  EXPECT_STREQ("SYM1", sym);
  EXPECT_STREQ("VP20", spec);
  EXPECT_STREQ("12.5", q);
  EXPECT_STREQ("m", unit);
  EXPECT_STREQ("1,200", price);
  EXPECT_STREQ("15000", amount);
  EXPECT_STREQ("備考です", remark);
  EXPECT_EQ(4, code);
  EXPECT_EQ(3, kind);
  EXPECT_EQ(14, attr);
  EXPECT_EQ(9, group);
  EXPECT_EQ(2, colour);
  EXPECT_EQ(3, rounding);
  EXPECT_DOUBLE_EQ(2.5, qty);
  // The whole parent quantity is read: 12.50 is 12.5.
  const std::string wide = Format(1, 1, t, 4, 3, 0, 1, 7, 0, 12.5);
  ASSERT_EQ(1, ReadPrnLine(wide.c_str(), &page, &part, &no, name, sym, spec, q, unit, price, amount, remark, &code,
                           &kind, &attr, &group, &colour, &rounding, &qty));
  EXPECT_DOUBLE_EQ(12.5, qty);
}

// Numbers too wide for their fields (line 10,000 and on, page 1,000 and on, high attribute
// flags) keep every column in place and read back whole.
TEST(PrnLines, WideNumbersKeepTheColumns) {
  PrnLineTexts t{"配管工事", "SYM1", "VP20", "12.5", "m", "1,200", "15000", "備考"};
  // The page column is 3 bytes wide and the line number 4, yet 200886 and 12403054 must survive in
  // them. The values sit on both sides of the decimal limits: 999 and 9999 still fit as digits,
  // 1000 and 10000 do not.
  const struct { int page, lineNo, attr, group; } cases[] = {
      {999, 9999, 999, 999}, {1000, 10000, 1000, 1000}, {1234, 12345, 40000, 4321}, {200886, 99999, 65535, 999},
      {7, 12403054, 0, 1}};
  for (const auto& c : cases) {
    const std::string l = Format(c.page, c.lineNo, t, 4, 3, c.attr, c.group, 7, 1, 2.5);
    EXPECT_EQ(374u, l.size()) << c.lineNo;
    EXPECT_EQ("配管工事", PrnText(l, kPrnColName, 135)) << c.lineNo;
    EXPECT_EQ("15000", PrnText(l, kPrnColAmount, 20)) << c.lineNo;
    EXPECT_EQ("2.50\n", l.substr(369)) << c.lineNo;
    int page, part, no, code, kind, attr, group, colour, rounding;
    double qty = 0;
    char name[135], sym[61], spec[61], q[61], unit[61], price[61], amount[61], remark[61];
    ASSERT_EQ(1, ReadPrnLine(l.c_str(), &page, &part, &no, name, sym, spec, q, unit, price, amount, remark, &code,
                             &kind, &attr, &group, &colour, &rounding, &qty));
    EXPECT_EQ(c.page, page);
    EXPECT_EQ(c.page, part);
    EXPECT_EQ(c.lineNo, no);
    EXPECT_EQ(c.lineNo, PrnLineLineNo(l));
    EXPECT_EQ(4, code);
    EXPECT_EQ(3, kind);
    EXPECT_EQ(c.attr, attr);
    EXPECT_EQ(c.group, group);
    EXPECT_EQ(7, colour);
    EXPECT_STREQ("備考", remark);
    // The paginator's rewrite of columns 0-11 keeps them too.
    const std::string head = PrnNumberFields(c.page + 1, 2, c.lineNo, 3);
    EXPECT_EQ(12u, head.size());
    EXPECT_EQ(c.page + 1, PrnLinePageNo(head + l.substr(12)));
  }
  EXPECT_EQ("9999", PrnNumberFields(1, 1, 9999, 2).substr(6, 4));   // what fits is written as before
}

// A cost-statement line: page 1,000 and on and group 1,000 and on keep every later
// column, and 13-digit amounts with decimals and sign read back whole.
TEST(PrnLines, CostStatementLinesKeepWideNumbersWhole) {
  const char* const texts[14] = {"配管工事", "SGP 20A", "1234567890.50", "m", "9999999999999", "1234567890123",
                                 "-1234567890.50", "8765432109876", "1000000000000", "12345678.123",
                                 "98765432109.123", "0.500", "1.500", "100.00"};
  const struct { int page, group, kind; } cases[] = {{999, 999, 3}, {1000, 1, 3}, {54321, 1000, -1}, {2, 12345, 47}};
  int length = 0;
  for (const auto& c : cases) {
    char buf[kPrnLineMax];
    const int n = FormatPageLine(buf, c.page, c.group, c.kind, texts);
    // The first case, whose numbers still fit as digits, sets the reference length. The later
    // cases must match it, so a page of 54321 or a group of 12345 may not widen the line.
    if (length == 0) length = n;
    EXPECT_EQ(length, n) << c.page;   // every line as long as the first
    int page = 0, group = 0, kind = 0;
    char b[14][80];
    char* p[14];
    // ReadPageLine takes an array of 14 pointers, so each must point at its own 80-byte buffer
    // before the call.
    for (int i = 0; i < 14; ++i) p[i] = b[i];
    ASSERT_EQ(1, ReadPageLine(buf, &page, &group, &kind, p));
    EXPECT_EQ(c.page, page);
    EXPECT_EQ(c.group, group);
    EXPECT_EQ(c.kind, kind);
    for (int i = 0; i < 14; ++i) EXPECT_STREQ(texts[i], b[i]) << c.page << " field " << i;
  }
}

TEST(PrnLines, CommentLineOfAHundredCharacters) {
  std::string comment;
  for (int i = 0; i < 50; ++i) comment += "あ";
  PrnLineTexts t;
  t.name = comment.c_str();
  const std::string l = Format(0, 1, t, 1, 16, 0, 1, 7, 0, 1.0);
  // Fifty characters are 100 bytes, and the line still has 131 before its line feed, far short of
  // the 374 of an ordinary line.
  EXPECT_EQ(131u, l.size() - 1);
  int page, part, no, code, kind, attr, group, colour, rounding;
  double qty = -1;
  // The marker in sym and the -1 in qty show how far the reader goes: for kind 16 it fills the
  // numbers and the name, returns 1, and leaves the later fields as the caller had them.
  char name[135], sym[61] = "untouched", spec[61], q[61], unit[61], price[61], amount[61], remark[61];
  ASSERT_EQ(1, ReadPrnLine(l.c_str(), &page, &part, &no, name, sym, spec, q, unit, price, amount, remark, &code, &kind,
                           &attr, &group, &colour, &rounding, &qty));
  EXPECT_EQ(comment, name);
  EXPECT_STREQ("untouched", sym);
  EXPECT_EQ(-1, qty);
}

TEST(PrnLines, LongNamesAreCutOnACharacterBoundaryAndKeepTheColumns) {
  std::string name = "xx";
  for (int i = 0; i < 80; ++i) name += "漢";   // 162 bytes: the cut falls inside a character
  PrnLineTexts t{name.c_str(), "CODE", "SPEC", "1", "m", "2", "3", "R"};
  const std::string l = Format(1, 1, t, 4, 3, 0, 1, 7, 0, 1.0);
  // The name field is 135 bytes. The 2 letters and 66 characters fill 134, and byte 135 would be
  // the first half of the 67th character, so a blank stands there instead.
  EXPECT_EQ(' ', l[kPrnColCode - 1]);   // 2 + 66 x 2 bytes, then one pad
  EXPECT_EQ(std::string("漢"), l.substr(kPrnColCode - 3, 2));
  EXPECT_EQ("CODE", PrnText(l, kPrnColCode, 25));
  EXPECT_EQ("SPEC", PrnText(l, kPrnColSpec, 65));
  EXPECT_EQ("R", PrnText(l, kPrnColRemark, 55));
  EXPECT_EQ("1.00", l.substr(kPrnColItemQty, 4));
}

TEST(PrnLines, ShortAndDamagedLinesAreRefused) {
  int page, part, no, code, kind, attr, group, colour, rounding;
  double qty = 0;
  char name[135], sym[61], spec[61], q[61], unit[61], price[61], amount[61], remark[61];
  // The longest of these is 23 bytes, so it ends before byte 26, where the name starts. A line
  // must hold its whole number part to be accepted.
  for (const char* bad : {"", "12", "0  0  1  2 3  0  1  7 0"})
    EXPECT_EQ(0, ReadPrnLine(bad, &page, &part, &no, name, sym, spec, q, unit, price, amount, remark, &code, &kind,
                             &attr, &group, &colour, &rounding, &qty))
        << bad;
  // A line that ends inside its texts reads the fields it has.
  ASSERT_EQ(1, ReadPrnLine("1  1  1   2 3  0  1  7 0  名前", &page, &part, &no, name, sym, spec, q, unit, price,
                           amount, remark, &code, &kind, &attr, &group, &colour, &rounding, &qty));
  EXPECT_STREQ("名前", name);
  EXPECT_STREQ("", remark);
  EXPECT_EQ(0, qty);
}

TEST(PrnLines, MaterialTotalsLine) {
  std::string l = crt_format("%-3s%-2s%-3s%-65s%-65s%-10s%-13s%-15s%-15s%-10s%-65s", "1", "2", "3", "名称", "規格",
                             "10.5", "m", "1000", "10500", "x", "最後の欄は三十バイトまで読まれますここから先は読まれない");
  // Each buffer holds the widest field, 65 bytes, and its terminator.
  char f[11][66];
  char* fields[11];
  for (int i = 0; i < 11; ++i) fields[i] = f[i];
  ReadZaiShuukeiLine(l.c_str(), fields);
  EXPECT_STREQ("1", f[0]);
  EXPECT_STREQ("名称", f[3]);
  EXPECT_STREQ("10500", f[8]);
  // The last field is written 65 wide but read only up to 30 bytes, which is 15 of these
  // characters. The other fields come back without their padding.
  EXPECT_STREQ("最後の欄は三十バイトまで読まれ", f[10]);
}

// Derives from the print-data fixture to get its suite and data members under a test name of its
// own.
class PrnPagesTest : public PrnDataTest {};

// Damaged print data: lines of any bytes and lengths, short numbers, no line feeds. The
// paginator ends and keeps every line; the readers stay inside their buffers.
TEST_F(PrnPagesTest, DamagedFilesArePaginatedWithoutLoss) {
  unsigned state = 12345;
  // The seed is fixed, so every run builds the same file and a failure can be repeated. The shift
  // drops the low bits, which repeat quickly in a generator of this kind.
  auto next = [&] { return (state = state * 1103515245u + 12345u) >> 8; };
  std::string file;
  int lines = 0;
  for (int i = 0; i < 300; ++i) {
    std::string l;
    const int len = (int)(next() % 1200);
    for (int k = 0; k < len; ++k) {
      const char c = (char)(next() % 256);
      // Line ends and 0x1A, the end-of-file mark of text mode, are left out because they would
      // change how many lines the file has. Zero bytes stay in.
      if (c != '\n' && c != '\r' && c != 0x1A) l += c;
    }
    // Every third line long enough gets plausible numbers in front, so that the damage behind them
    // also reaches the code that handles texts.
    if (i % 3 == 0 && l.size() > 20) l.replace(0, 20, "1  1  1   2 3  0  1  ");
    file += l + "\n";
    ++lines;
  }
  const std::string in = CMituPrnData::WorkFile("in.txt"), out = CMituPrnData::WorkFile("out.txt");
  suite.Write(in, file);
  // Zero rows per page is the edge case: the paginator must still finish, and still write as many
  // lines as it read.
  for (int rows : {0, 1, 7}) {
    ASSERT_TRUE(Paginate(in, out, rows, rows, rows));
    std::vector<std::string> got;
    ReadTextLines(out, &got);
    EXPECT_EQ((size_t)lines, got.size());
    ASSERT_TRUE(PaginateNoKagami(in, out, rows, rows));
  }
  suite.Write(CMituPrnData::WorkFile("temp.txt"), file);
  double d = 0;
  // Nothing is compared from here on; the calls only have to return on damaged input without
  // leaving their buffers.
  for (int page = 0; page < 5; ++page) data->ReadPageRows(page, &d, page % 2);
  data->CountPages();
  char title[160];
  data->GetTitleLine(1, title);
  int group = 0;
  data->LoadGenkaPageRows(1, &group);
}

TEST_F(PrnPagesTest, PageCountsAndHeadings) {
  suite.Write(CMituPrnData::WorkFile("temp.txt"), "");
  data->m_FormIsA = 1;
  // An empty file counts as one page when m_FormIsA is set and as none when it is not.
  EXPECT_EQ(1, data->CountPages());
  data->m_FormIsA = 0;
  EXPECT_EQ(0, data->CountPages());
  PrnLineTexts t{"行", " ", " ", " ", " ", " ", " ", " "};
  std::string lines;
  lines += Format(1, 1, t, 2, 3, 0, 1, 7, 0, 1);
  lines += Format(2, 1, t, 3, 3, 0, 1, 7, 0, 1);
  lines += Format(3, 1, t, 4, 3, 0, 2, 7, 0, 1);
  lines += Format(4, 2, t, 4, 3, 0, 2, 7, 0, 1);
  suite.Write(CMituPrnData::WorkFile("temp.txt"), lines);
  // Codes 2 and 3 carry part pages 1 and 2, so the first part count is 2; code 4 carries 3 and 4,
  // so the second is 4.
  EXPECT_EQ(4, data->CountPages());
  EXPECT_EQ(2, data->m_PartPageCount[0]);   // the highest part page of the 鏡 and 項目 pages
  EXPECT_EQ(4, data->m_PartPageCount[1]);   // and of the 明細 pages

  PrnLineTexts head{" 1.工事A  規格", " ", " ", " ", " ", " ", " ", " "};
  suite.Write(CMituPrnData::WorkFile("temp_title.txt"), Format(0, 1, head, 2, 50, 0, 2, 7, 0, 1));
  char out[160];
  EXPECT_STREQ(" 1.工事A  規格", data->GetTitleLine(2, out));
  // An unknown number gives an empty string, which also clears the heading left in out by the call
  // before.
  EXPECT_STREQ("", data->GetTitleLine(3, out));
}

}  // namespace
