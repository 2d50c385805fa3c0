// Statement table cell texts: every row group against every column type, the number
// formats with their blank, zero and separator rules, row colours and the symbol place.
#include "render_fixture.h"

namespace {

// Turns statement rows into cell texts and compares them character by character, so the trailing
// blanks in the expected strings count. Most tests build a row with Row, change a few fields and
// pass it through Text, which calls GetTableCellText; no device is needed. The row's kind chooses
// the rules and the key the column. Zero printing and quantity decimals are settings of the
// renderer that last from call to call, while row colours come from the user's colour settings,
// shared by all renderers.
class Cells : public RenderTest {};

// The values are chosen to tell the rules apart: the unit price has a fraction, so rounding shows,
// and amount and remarks are texts that may or may not be read as numbers.
LytPrintRow Row(int kind) {
  LytPrintRow r;
  r.lineNo = 7;
  r.name = "名前";
  r.symbolCode = "B001";
  r.spec = "20A";
  r.quantity = 12.5;
  r.unit = "m";
  r.unitPrice = 1234.5;
  r.amount = "12345";
  r.remarks = "1500";
  r.kind = kind;
  return r;
}

std::string Text(const CLytRender& r, const char* key, const LytPrintRow& row, int thousands, int symbol = 0) {
  // The old content must be gone afterwards, even from a blank cell. A routine that appended, or
  // returned early without emptying the string, would leave these words in the result.
  CString out = "left over";
  r.GetTableCellText(key, 0, &row, thousands, &out, symbol);
  return (const char*)out;
}

TEST_F(Cells, EveryGroupAndColumn) {
  // One row per group; the columns 行番 名称 規格 数量 単位 単価 金額 備考 with separators off.
  struct Case {
    int kind;
    const char* cells[8];
  };
  // Kinds 1 and 40 show the price with its decimals and format numeric remarks. Kinds 8 and 31
  // round the price, 1234.5 to 1235, and the rest leave it blank. Kind 46 turns the amount
  // negative, and kind 47 shows it as the text it is, without trailing blanks. The last four kinds
  // blank every column, even the line number.
  const Case cases[] = {
      {1, {"7", "名前", "20A", "12.5 ", "m", "1234.5 ", "12345  ", "1500  "}},
      {40, {"7", "名前", "20A", "12.5 ", "m", "1234.5 ", "12345  ", "1500  "}},
      {5, {"7", "名前", "20A", "12.5 ", "m", "", "12345  ", "1500"}},
      {8, {"7", "名前", "20A", "12.5 ", "m", "1235  ", "12345  ", "1500"}},
      {12, {"7", "名前", "", "12.5 ", "m", "", "12345  ", "1500"}},
      {15, {"7", "名前", "20A", "", "m", "", "12345  ", "1500"}},
      {16, {"7", "名前", "20A", "", "m", "", "", "1500"}},
      {33, {"7", "名前", "20A", "12.5 ", "m", "", "12345  ", "1500"}},
      {57, {"7", "名前", "20A", "", "m", "", "12345  ", "1500"}},
      {31, {"7", "名前", "20A", "12.5 ", "m", "1235  ", "12345  ", "1500"}},
      {23, {"7", "名前", "20A", "12.5 ", "m", "", "12345  ", "1500"}},
      {25, {"7", "名前", "20A", "12.5 ", "m", "", "12345  ", "1500"}},
      {46, {"7", "名前", "20A", "", "m", "", "-12345  ", "1500"}},
      {47, {"7", "名前", "20A", "12.5 ", "m", "", "12345", "1500"}},
      {51, {"7", "名前", "20A", "", "m", "", "12345  ", "1500"}},
      {0, {"", "", "", "", "", "", "", ""}},
      {27, {"", "", "", "", "", "", "", ""}},
      {53, {"", "", "", "", "", "", "", ""}},
      {58, {"", "", "", "", "", "", "", ""}},
  };
  // The order must match that of the cells array, since one index serves both.
  const char* keys[8] = {"行番", "名称", "規格", "数量", "単位", "単価", "金額", "備考"};
  CLytRender r;
  for (const Case& c : cases)
    for (int k = 0; k < 8; ++k) {
      SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(k));
      EXPECT_EQ(c.cells[k], Text(r, keys[k], Row(c.kind), 0));
    }
  EXPECT_EQ("7", Text(r, "ほか", Row(1), 0));  // an unknown key shows the line number
  EXPECT_EQ("7", Text(r, "", Row(1), 0));
  EXPECT_EQ("B001", Text(r, "名称", Row(1), 0, 1));   // the symbol variant of a material row
  EXPECT_EQ("名前", Text(r, "名称", Row(5), 0, 1));   // and of any other row
}

TEST_F(Cells, NumberFormats) {
  CLytRender r;
  struct Case {
    int kind;
    const char* key;
    double quantity;
    const char* amount;
    int thousands;
    int printZero;
    const char* expected;
  };
  // A whole amount ends in two blanks without separators and in one with them. A zero quantity
  // gives a single blank unless zeros are printed, but a negative one stays blank even then. Kind
  // 25 gives an empty string instead, for 0 as well as for 0.5.
  const Case cases[] = {
      {1, "数量", 12.5, "0", 0, 0, "12.5 "},
      {1, "数量", 12.5, "0", 1, 0, "12.5 "},
      {1, "数量", 1234.5, "0", 1, 0, "1,234.5 "},
      {1, "数量", 1234.5, "0", 0, 0, "1234.5 "},
      {1, "数量", 3, "0", 0, 0, "3 "},
      {1, "数量", 1.25, "0", 0, 0, "1.25 "},
      {1, "数量", 1.125, "0", 0, 0, "1.125 "},
      {1, "数量", -9.5, "0", 1, 1, " "},
      {1, "数量", 0, "0", 0, 0, " "},
      {1, "数量", 0, "0", 0, 1, "0 "},
      {1, "金額", 1, "12345", 0, 0, "12345  "},
      {1, "金額", 1, "12345", 1, 0, "12,345 "},
      {1, "金額", 1, "0", 0, 1, "0 "},
      {1, "金額", 1, "2.5", 0, 0, "3  "},   // halves round away from zero
      {1, "金額", 1, "ABC", 0, 0, " "},      // a material row reads a word as 0
      {47, "金額", 1, "ABC", 0, 0, "ABC"},  // a comment row shows it
      {46, "金額", 1, "5000", 1, 0, "-5,000 "},
      {25, "数量", 0.5, "0", 0, 0, ""},     // a tax rate below one is not shown
      {25, "数量", 0.5, "0", 1, 0, ""},
      {25, "数量", 8, "0", 0, 0, "8 "},
      {25, "数量", 0, "0", 0, 1, ""},
      {17, "数量", 2.5, "0", 0, 0, "2.5 "},
      {17, "数量", 2.25, "0", 1, 0, "2.25 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.kind) + " " + std::to_string(c.quantity));
    LytPrintRow row = Row(c.kind);
    row.quantity = c.quantity;
    row.amount = c.amount;
    // The setting stays on the renderer, so it is set for every case; otherwise a case would
    // inherit the one before it.
    r.SetPrintZero(c.printZero);
    EXPECT_EQ(c.expected, Text(r, c.key, row, c.thousands));
  }
}

TEST_F(Cells, RemarksOfMaterialRows) {
  CLytRender r;
  const struct {
    const char* remarks;
    int thousands;
    // Only 1500 is formatted as a number. A leading zero, a letter or a minus sign keeps the
    // remark as typed, so a code such as 0123 does not lose its zero.
    const char* expected;
  } cases[] = {{"0123", 1, "0123"}, {"1500", 1, "1,500 "}, {"1500", 0, "1500  "}, {"15A", 1, "15A"}, {"", 1, ""},
               {"-15", 1, "-15"}};
  for (const auto& c : cases) {
    LytPrintRow row = Row(2);
    row.remarks = c.remarks;
    EXPECT_EQ(c.expected, Text(r, "備考", row, c.thousands)) << c.remarks;
  }
}

TEST_F(Cells, QuantityDecimalsOfMaterialRows) {
  CLytRender r;
  LytPrintRow row = Row(1);
  row.quantity = 1234.5;
  // Indexed by the setting. 0 is the standard format, which drops needless zeros and honours the
  // separators asked for; 1 to 3 fix the number of decimals and leave the separators out.
  const char* expected[] = {"1,234.5 ", "1234.5 ", "1234.50 ", "1234.500 "};
  for (int d = 0; d <= 3; ++d) {
    r.SetQtyDecimals(d);
    EXPECT_EQ(expected[d], Text(r, "数量", row, 1)) << d;
  }
  // With two decimals set, 2.5 would read 2.50 if the choice reached the unit price.
  r.SetQtyDecimals(2);
  LytPrintRow priced = Row(1);
  priced.unitPrice = 2.5;
  EXPECT_EQ("2.5 ", Text(r, "単価", priced, 0));  // the unit price keeps the standard format
  row.kind = 17;  // only material rows take the choice
  EXPECT_EQ("1234.5 ", Text(r, "数量", row, 0));
}

TEST_F(Cells, TrimZeroDecimals) {
  const struct {
    const char* text;
    int decimals;
    // With two or three decimals the length is kept: in 12.500 the two zeros become two blanks,
    // and in 12.00 the point goes too, leaving three. 12.0 gets just one blank. With 0 or 9
    // decimals one blank is added to the text as it is.
    const char* expected;
  } cases[] = {
      {"12", 0, "12 "},          {"12.0", 1, "12 "},         {"12.5", 1, "12.5"},      {"12.00", 2, "12   "},
      {"12.50", 2, "12.5 "},     {"12.25", 2, "12.25"},      {"12.000", 3, "12    "},  {"12.500", 3, "12.5  "},
      {"12.250", 3, "12.25 "},   {"12.125", 3, "12.125"},    {"-3.500", 3, "-3.5  "},  {"7", 9, "7 "},
  };
  for (const auto& c : cases) {
    CString t = c.text;
    TrimZeroDecimals(&t, c.decimals);
    EXPECT_EQ(c.expected, std::string(t)) << c.text << " " << c.decimals;
  }
}

TEST_F(Cells, PlainNumbersAndColumnTypes) {
  CLytRender r;
  CString out = "x";
  // The number is appended to what the string holds, unlike a cell text, which replaces it. Hence
  // the Empty before each further call.
  EXPECT_STREQ("x1234.50 ", r.FormatPlainNumber(&out, 1234.5, 2));
  out.Empty();
  EXPECT_STREQ(" ", r.FormatPlainNumber(&out, 0, 2));
  out.Empty();
  EXPECT_STREQ(" ", r.FormatPlainNumber(&out, -9.5, 2));
  out.Empty();
  EXPECT_STREQ("1,234.5 ", r.FormatCellNumber(&out, 1234.5, 1, 1));
  const char* keys[] = {"行番", "名称", "規格", "数量", "単位", "単価", "金額", "備考", "摘要"};
  // The unknown ninth key falls back to type 0, the type of the line number, but does not count as
  // a number column.
  const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 0};
  const int numbers[] = {1, 0, 0, 1, 0, 1, 1, 0, 0};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(types[i], CLytRender::GetColumnType(keys[i])) << i;
    EXPECT_EQ(numbers[i], CLytRender::IsNumberColumn(keys[i])) << i;
  }
}

TEST_F(Cells, KindPredicatesColoursAndSymbolPlace) {
  // The range goes past the listed kinds at both ends, so a kind wrongly taken in is caught as
  // well as one left out.
  for (int kind = -1; kind <= 60; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(kind == 21 || kind == 31 || kind == 32, CLytRender::IsKoujiKind(kind) == 1);
    EXPECT_EQ(kind == 21 || kind == 31 || kind == 32 || kind == 50, CLytRender::IsTitleKind(kind) == 1);
    EXPECT_EQ(kind == 14 || kind == 15 || kind == 19 || kind == 54 || kind == 55,
              CLytRender::IsDiscountKind(kind) == 1);
  }
  for (int form = 0; form <= 6; ++form) EXPECT_EQ(form >= 1 && form <= 3 ? 0 : 1, CLytRender::IsGrandTotalForm(form));

  // Colours: black while coloured printing is off, whatever the row.
  LytPrintRow row = Row(15);
  // Code 3 matches the blue slot. Below, kinds 25, 1 and 47 follow it, while 15 comes out green
  // and 20 red despite the same code.
  row.colourCode = 3;
  EXPECT_EQ(RGB(0, 0, 0), CLytRender::GetRowColour(&row));
  int slots[8] = {1, 1, 2, 3, 4, 5, 6, 7};  // slot 1 red, 2 green, 3 blue
  SetUserColorMst(slots);
  // Storing alone is followed by this read, which brings the slots into use for GetRowColour.
  GetUserColorMst(nullptr);
  const struct {
    int kind;
    COLORREF colour;
  } cases[] = {{15, RGB(0, 255, 0)}, {20, RGB(255, 0, 0)}, {25, RGB(0, 0, 255)}, {1, RGB(0, 0, 255)},
               {47, RGB(0, 0, 255)}};
  for (const auto& c : cases) {
    row.kind = c.kind;
    EXPECT_EQ(c.colour, CLytRender::GetRowColour(&row)) << c.kind;
  }

  const struct {
    // For kinds 1 and 44 the row's attribute decides and the expense width is ignored: attribute 0
    // with width 1 gives 0. For kinds 5, 48 and 17 it is the reverse. Kinds 16 and 21 get no space
    // even with both set.
    int kind, attr, expenseWidth, expected;
  } symbols[] = {{1, 1, 0, 1}, {1, 0, 1, 0}, {44, 3, 0, 1}, {5, 1, 0, 0}, {5, 0, 1, 1},
                 {48, 0, 1, 1}, {17, 0, 1, 1}, {16, 1, 1, 0}, {21, 1, 1, 0}};
  for (const auto& s : symbols) {
    row.kind = s.kind;
    row.attr = s.attr;
    EXPECT_EQ(s.expected, CLytRender::HasSymbolSpace(0, &row, s.expenseWidth)) << s.kind;
  }
}

}  // namespace
