// The cell model: what typed text stores under each input rule, what cells show, and the
// recalculation of a row after a change.
#include <cmath>
#include <string>
#include <vector>

#include "docfixture.h"
#include "plat/crt.h"

namespace {

class Cells : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    doc->m_level = 1;
  }
  std::string Text(int row, int col) {
    char buf[200];
    return doc->GetCellText(0, col, row, buf);
  }
  int Type(int row, int col, const char* text, int tankaMode = 1, int newSupply = 0) {
    return doc->SetCellText(0, col, row, newSupply, 0, tankaMode, 1, text, 1);
  }
  SheetRow& Row(int i) { return doc->m_cur->rows[i]; }
};

TEST_F(Cells, UnitPriceInputModes) {
  struct Case { int mode; const char* typed; double stored; };
  const Case cases[] = {
      {2, "12.2", 13}, {2, "12.1", 12}, {3, "12.98", 12}, {3, "12.995", 13},
      {3, "0", 0},     {0, "12.345", 12.35}, {1, "１２．５", 13}, {7, "99.5", 100},
  };
  for (const Case& c : cases) {
    Row(0) = Mat("材料", 1, 1);
    Type(0, 6, c.typed, c.mode);
    EXPECT_DOUBLE_EQ(c.stored, Row(0).unitPrice) << c.mode << " " << c.typed;
  }
  Row(0) = Mat("材料", 1, 1);
  Type(0, 6, "12.345", 0);
  EXPECT_EQ("12.35", Text(0, 6));
  EXPECT_DOUBLE_EQ(12, Row(0).amount);  // recalculated in whole yen
}

TEST_F(Cells, NumbersMarkAChangeOnlyWhenTheyDiffer) {
  Row(0) = Mat("材料", 2, 100);
  EXPECT_EQ(1, Type(0, 3, "5"));
  EXPECT_FLOAT_EQ(5, Row(0).takeoffQty);
  EXPECT_FLOAT_EQ(5, Row(0).estimateQty);
  EXPECT_DOUBLE_EQ(500, Row(0).amount);
  Row(0).amount = 1;  // a repeat store must not recalculate
  EXPECT_EQ(0, Type(0, 3, "5.000"));
  EXPECT_DOUBLE_EQ(1, Row(0).amount);
  // A row kind that does not take the column: nothing changes.
  Row(1) = Kind(18, "小計");
  EXPECT_EQ(0, Type(1, 6, "100"));
  EXPECT_EQ(0, Type(1, 7, "100"));
  EXPECT_DOUBLE_EQ(0, Row(1).unitPrice);
}

// A zero typed with a sign is a zero: the cell never shows "-0".
TEST_F(Cells, ASignedZeroIsAZero) {
  for (const char* typed : {"-0", "－０", "－０．０"}) {
    for (int col : {3, 6}) {
      Row(0) = Mat("材料", 2, 100);
      Type(0, col, typed, 0);
      const double stored = col == 3 ? (double)Row(0).takeoffQty : Row(0).unitPrice;
      EXPECT_FALSE(std::signbit(stored)) << typed << " in column " << col;
      EXPECT_EQ(Text(0, col).find('-'), std::string::npos) << typed << " in column " << col << ": " << Text(0, col);
    }
  }
}

TEST_F(Cells, DiscountAmountsAreNegative) {
  for (const char* typed : {"5000", "-5000"}) {
    Row(0) = Mat("材料", 1, 20000);
    Row(1) = Kind(15, "値引き");
    Row(1).flags = kRowVertical;
    Type(1, 7, typed);
    EXPECT_DOUBLE_EQ(-5000, Row(1).amount) << typed;
  }
  Row(2) = Kind(55);
  Type(2, 7, "300");
  EXPECT_DOUBLE_EQ(-300, Row(2).amount);
}

TEST_F(Cells, TypedNameMakesAndClearsARow) {
  EXPECT_EQ(1, Type(5, 1, "手入力材料"));
  EXPECT_EQ(3, Row(5).kind);
  EXPECT_FLOAT_EQ(1, Row(5).takeoffQty);
  EXPECT_FLOAT_EQ(1, Row(5).estimateQty);
  EXPECT_EQ(10, Row(5).supplyRate);
  EXPECT_EQ(1, GetSymbolAttr2(&Row(5)));
  EXPECT_EQ(1, GetYokoCalkAttr2(&Row(5)));
  EXPECT_EQ("手入力材料", Text(5, 1));
  EXPECT_EQ(1, Type(5, 1, ""));  // its 規格 is empty: the row goes
  EXPECT_EQ(0, Row(5).kind);

  EXPECT_EQ(1, Type(6, 2, "規格だけ", 1, 1));
  EXPECT_EQ(0, Row(6).supplyRate);
  EXPECT_EQ("規格だけ", Text(6, 2));
  EXPECT_EQ("", Text(6, 1));
  // A renamed row is no change; clearing the name of a row with a 規格 only
  // empties the name.
  EXPECT_EQ(0, Type(6, 1, "名称"));
  EXPECT_EQ(0, Type(6, 1, ""));
  EXPECT_EQ(3, Row(6).kind);
  EXPECT_EQ("規格だけ", Text(6, 2));
}

TEST_F(Cells, LettersInfinityAndTexts) {
  Row(0) = Mat("材料", 1, 100, 80);
  EXPECT_EQ(1, Type(0, 9, "b"));
  EXPECT_EQ('B', Row(0).item.classLetter);
  EXPECT_EQ(0, Type(0, 9, "G"));
  EXPECT_EQ("B", Text(0, 9));
  Type(0, 9, " ");
  EXPECT_EQ("", Text(0, 9));

  Row(0).markupPercent = -1;
  EXPECT_EQ("∞", Text(0, 17));
  Row(0).markupPercent = 20;
  EXPECT_EQ(1, Type(0, 17, "∞"));
  EXPECT_FLOAT_EQ(-1, Row(0).markupPercent);
  EXPECT_DOUBLE_EQ(0, Row(0).costUnitPrice);  // no mark-up: no cost

  std::strcpy(Row(0).group.name, "配管");
  std::strcpy(Row(0).workKind.name, "給水");
  std::strcpy(Row(0).item.name, "鋼管");
  EXPECT_EQ("配管", Text(0, 19));
  EXPECT_EQ("給水", Text(0, 20));
  EXPECT_EQ("鋼管", Text(0, 21));

  // Too long: cut at the field's length, one warning.
  std::string longName(70, 'x');
  boxes.Clear();
  Type(0, 1, longName.c_str());
  EXPECT_EQ(std::string(60, 'x'), Text(0, 1));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("入力ﾃﾞｰﾀが長すぎます", boxes.boxes()[0].text);
  EXPECT_EQ("確認", boxes.boxes()[0].caption);
}

TEST_F(Cells, CommentRowsKeepTheirTextsInPlace) {
  Row(0) = Kind(47);
  Row(0).costUnitPrice = 123;
  EXPECT_EQ(0, Type(0, 7, "コメント"));
  EXPECT_EQ("コメント", Text(0, 7));
  EXPECT_EQ(0, Type(0, 8, std::string(60, 'y').c_str()));
  EXPECT_EQ(std::string(42, 'y'), Text(0, 8));
  EXPECT_DOUBLE_EQ(123, Row(0).costUnitPrice);  // the remark never runs into the next field
  EXPECT_EQ("コメント", Text(0, 7));
}

TEST_F(Cells, ShownCells) {
  Row(0) = Mat("材料", 1, 100);
  Row(1) = Kind(25, "消費税");
  Row(2) = Kind(8, "経費");
  Row(2).unitPrice = 50;
  EXPECT_EQ("", Text(1, 4));  // a tax row shows its quantity only when it has one
  Row(1).estimateQty = 1;
  EXPECT_EQ("1", Text(1, 4));
  EXPECT_EQ("50", Text(2, 6));
  suite.Write("C:\\varo4.ini", "[HISTORY]\r\n経費単価表示=0\r\n");
  EXPECT_EQ("", Text(2, 6));
  EXPECT_EQ("", Text(3, 1));  // an empty row shows nothing
  EXPECT_EQ("", Text(0, 23));
  Row(0).takeoffQty = 2.5f;
  EXPECT_EQ("2.5", Text(0, 3));

  auto other = Blank();
  other->rows[4] = Mat("他の行", 1, 1);
  char buf[200];
  EXPECT_STREQ("他の行", doc->GetCellTextOf(other.get(), 2, 1, 2, buf));
  EXPECT_STREQ("材料", doc->GetCellText(0, 1, 0, buf));
}

// Numbers of a damaged sheet (a text pattern read as doubles) are far beyond anything typed;
// their cell texts stay short enough for the callers' buffers and still read back as the
// value. Figures of a real estimate keep their digits.
TEST_F(Cells, NumbersOfADamagedSheetGiveShortTexts) {
  const struct {
    int col;
    double value;
    const char* shown;  // nullptr: the exponent form
  } cases[] = {
      {7, 7.438716650269084e+221, nullptr}, {6, 1.128640097827431e+263, nullptr},
      {7, -1.7976931348623157e+308, nullptr}, {7, 1e47, nullptr},
      {7, 123456789012345678.0, "123456789012345680"}, {6, 1234567.25, "1234567.25"},
  };
  for (const auto& c : cases) {
    Row(0) = Mat("材料", 1, 1);
    if (c.col == 6) Row(0).unitPrice = c.value;
    if (c.col == 7) Row(0).amount = c.value;
    std::vector<char> buf(1024, 'x');
    doc->GetCellText(0, c.col, 0, buf.data());
    const std::string text = buf.data();
    SCOPED_TRACE(text);
    EXPECT_LT(text.size(), 48u);
    if (c.shown) {
      EXPECT_EQ(text, c.shown);
    } else {
      EXPECT_NE(text.find('e'), std::string::npos);
      EXPECT_EQ(crt_atof(text.c_str()), c.value);
    }
  }
}

TEST_F(Cells, SingleSheetColumns) {
  Varo4StartParam.tanpyou = 1;
  Row(0) = Mat("材料", 2, 100);
  EXPECT_EQ(1, Type(0, 5, "12.6", 0));  // always whole yen
  EXPECT_DOUBLE_EQ(13, Row(0).unitPrice);
  EXPECT_DOUBLE_EQ(26, Row(0).amount);
  EXPECT_EQ("13", Text(0, 5));
  EXPECT_EQ("2", Text(0, 3));
  EXPECT_EQ(0, Type(0, 7, "備考"));  // stored, no change
  EXPECT_EQ("備考", Text(0, 7));

  Row(1) = Kind(47);
  boxes.Clear();
  Type(1, 6, "0123456789abcdefgh");
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("ｺﾒﾝﾄ内容を 15ﾊﾞｲﾄ にします。", boxes.boxes()[0].text);
  EXPECT_EQ("0123456789abcde", Text(1, 6));

  // An amount typed on a single sheet: the unit price follows, then the amount from it.
  Row(3) = Mat("材料", 3, 100);
  EXPECT_EQ(1, Type(3, 6, "1000", 1));
  EXPECT_DOUBLE_EQ(333, Row(3).unitPrice);
  EXPECT_DOUBLE_EQ(999, Row(3).amount);
  Row(3) = Kind(0);

  EXPECT_EQ(1, Type(2, 1, "新規"));
  EXPECT_EQ(0, GetSymbolAttr2(&Row(2)));
  std::strcpy(Row(2).spec, "規格");
  EXPECT_EQ(1, Type(2, 1, ""));  // a material row goes even with a 規格
  EXPECT_EQ(0, Row(2).kind);
}

TEST_F(Cells, RowRecalculationByColumn) {
  // Amount typed: the unit price follows by the unit-price rounding.
  Row(0) = Mat("材料", 3, 100, 50);
  Row(0).amount = 1000;
  doc->CalkRow(0, 7, -1, 1, 1);
  EXPECT_DOUBLE_EQ(333, Row(0).unitPrice);
  EXPECT_DOUBLE_EQ(999, Row(0).amount);
  EXPECT_DOUBLE_EQ(999 - 150, Row(0).profit);

  // Cost amount typed: cost unit price = cost amount / take-off quantity.
  Row(1) = Mat("材料", 4, 100, 0);
  Row(1).costAmount = 250;
  doc->CalkRow(1, 11, -1, 1, 1);
  EXPECT_DOUBLE_EQ(63, Row(1).costUnitPrice);  // 62.5 rounds half away from zero

  // Mark-up typed: the unit price is marked up from the cost unit price.
  SetRiekiIni(0);
  Row(2) = Mat("材料", 1, 0, 1000);
  Row(2).markupPercent = 20;
  doc->CalkRow(2, 17, -1, 1, 1);
  EXPECT_DOUBLE_EQ(1200, Row(2).unitPrice);
  SetRiekiIni(1);
  Row(2).markupPercent = 20;
  doc->CalkRow(2, 17, -1, 1, 1);
  EXPECT_DOUBLE_EQ(1250, Row(2).unitPrice);
  Row(2).markupPercent = 100;  // a margin of 100 %: the price stays
  doc->CalkRow(2, 17, -1, 1, 1);
  EXPECT_DOUBLE_EQ(1250, Row(2).unitPrice);
  SetRiekiIni(0);

  // Item rows: quantity typed sets the cost amount from the cost unit price.
  Row(3) = Item(21, "工事", 0, 2);
  Row(3).unitPrice = 10000;
  Row(3).costUnitPrice = 7000;
  doc->CalkRow(3, 4, -1, 1, 1);
  EXPECT_DOUBLE_EQ(20000, Row(3).amount);
  EXPECT_DOUBLE_EQ(14000, Row(3).costAmount);
  EXPECT_DOUBLE_EQ(6000, Row(3).profit);

  // Man-hours typed: the labour factor is man-hours / quantity, taken in double (0.135 /
  // 1.2 is 0.1125 there and 0.11249999 in float).
  for (int col : {15, 16}) {
    SCOPED_TRACE(col);
    Row(5) = Mat("材料", 1.2f, 0, 0);
    Row(5).manHours1 = Row(5).manHours2 = 0.135f;
    doc->CalkRow(5, col, -1, 1, 1);
    EXPECT_FLOAT_EQ(col == 15 ? Row(5).laborRate1 : Row(5).laborRate2, 0.113f);
  }

  // Rows of other kinds are left alone.
  Row(4) = Kind(18);
  Row(4).amount = 5;
  doc->CalkRow(4, 3, -1, 1, 1);
  EXPECT_DOUBLE_EQ(5, Row(4).amount);
}

TEST(RoundByMode, Modes) {
  struct Case { double value; int mode; double want; };
  const Case cases[] = {
      {12.26, 0, 12.3}, {2.5, 1, 3},   {12.01, 2, 12}, {12.1, 2, 13}, {12.5, 3, 12},
      {12.99, 3, 12},   {13.0, 3, 13}, {0.0, 3, 0},    {7.5, 9, 8},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(c.want, RoundByMode(c.value, c.mode)) << c.value << " mode " << c.mode;
}

}  // namespace
