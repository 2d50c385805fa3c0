// Text in boxes, fitting and underlines, checked on the recording device.
#include "tirnel3/boxtext.h"

#include "gdi_fixture.h"

namespace {

using V = std::vector<long>;
const char kFive[] = "あいうえお";  // five full-width characters

class BoxTextTest : public GdiTest {};

TEST_F(BoxTextTest, NarrowTextKeepsItsHeightAndAlignment) {
  CDC* dc = Screen();
  LOGFONT lf = Font(20);
  RECT box{0, 0, 200, 40};
  EXPECT_EQ(DrawText2(dc, "ABC", &box, DT_RIGHT, 100, 0, RGB(1, 2, 3), &lf, 0, 0), 0);
  auto t = Calls("DrawText");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].args, (V{0, 0, 200, 40, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX}));
  EXPECT_EQ(t[0].font.lfHeight, 20);
  EXPECT_EQ(t[0].textColor, RGB(1, 2, 3));
}

TEST_F(BoxTextTest, FineFittingTakesTheLastHeightThatFits) {
  CDC* dc = Screen();
  LOGFONT lf = Font(40);
  // Five characters: 5 x 26 = 130 fits 135, 5 x 28 = 140 does not.
  RECT box{0, 0, 135, 40};
  EXPECT_EQ(DrawText2(dc, kFive, &box, DT_LEFT, 100, 0, 0, &lf, 0, 1), 0);
  auto t = Calls("DrawText");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].font.lfHeight, 40 * 13 / 20);
  EXPECT_EQ(t[0].args[4], (long)(DT_SINGLELINE | DT_NOPREFIX));
}

TEST_F(BoxTextTest, WithoutFineFittingHalfHeightCentredLeftAligned) {
  CDC* dc = Screen();
  LOGFONT lf = Font(40);
  RECT box{0, 0, 135, 40};
  EXPECT_EQ(DrawText2(dc, kFive, &box, DT_CENTER, 100, 0, 0, &lf, 0, 0), 1);
  auto t = Calls("DrawText");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].args, (V{0, 0, 135, 40, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX}));
  EXPECT_EQ(t[0].font.lfHeight, 20);
  EXPECT_EQ(t[0].font.lfWidth, 0);
}

TEST_F(BoxTextTest, TooWideEvenAtHalfHeightTakesTwoLines) {
  CDC* dc = Screen();
  LOGFONT lf = Font(40);
  RECT box{0, 0, 100, 40};
  // At height 20 five full-width characters fill 100; "AB" and the rest go below.
  const char text[] = "ABあいうえおかき";
  EXPECT_EQ(DrawText2(dc, text, &box, DT_LEFT, 100, 0, 0, &lf, 0, 0), 1);
  auto t = Calls("DrawText");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, "ABあいうえ");  // 10 + 10 + 4 x 20 = 100
  EXPECT_EQ(t[0].args, (V{0, 0, 100, 20, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX}));
  EXPECT_EQ(t[1].text, "おかき");
  EXPECT_EQ(t[1].args, (V{0, 20, 100, 40, DT_SINGLELINE | DT_TOP | DT_NOPREFIX}));
  EXPECT_EQ(t[1].font.lfHeight, 20);
}

TEST_F(BoxTextTest, TheBreakNeverSplitsADoubleByteCharacter) {
  CDC* dc = Screen();
  LOGFONT lf = Font(40);
  RECT box{0, 0, 95, 40};
  const char text[] = "Aあいうえおかきくけ";  // "Aあいうえ" is 90 wide, "Aあいうえお" 110
  DrawText2(dc, text, &box, 0, 100, 0, 0, &lf, 0, 0);
  auto t = Calls("DrawText");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, "Aあいうえ");
  EXPECT_EQ(t[1].text, "おかきくけ");
}

TEST_F(BoxTextTest, LeadingBlanksMoveTheBox) {
  CDC* dc = Screen();
  LOGFONT lf = Font(40);
  RECT box{0, 0, 135, 40};
  std::string text = std::string("  ") + kFive;
  DrawText2(dc, text.c_str(), &box, 0, 100, 0, 0, &lf, 0, 0);
  EXPECT_EQ(box.left, 40);  // two blanks of 20 at the font's height
  auto t = Calls("DrawText");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, kFive);
  EXPECT_EQ(t[0].args[0], 40);
}

TEST_F(BoxTextTest, PrinterUnderlineIsALineAsLongAsTheText) {
  CDC* dc = Printer();
  LOGFONT lf = Font(100);
  lf.lfUnderline = 3;
  RECT box{0, 0, 1000, 200};
  EXPECT_EQ(DrawText2(dc, "ABCD", &box, DT_CENTER, 100, 1, RGB(0, 0, 255), &lf, 0, 0), 0);
  EXPECT_EQ(lf.lfUnderline, 0);
  auto t = Calls("DrawText");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].font.lfUnderline, 0);
  auto l = Calls("LineTo");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].args, (V{400, 200, 600, 200}));  // 200 wide, centred, on the bottom edge
  EXPECT_EQ(l[0].penWidth, 3);
  EXPECT_EQ(l[0].penColor, RGB(0, 0, 255));
}

TEST_F(BoxTextTest, ScreenUnderlineGoesToTheFont) {
  CDC* dc = Screen();
  LOGFONT lf = Font(20);
  lf.lfUnderline = 3;
  RECT box{0, 0, 200, 40};
  DrawText2(dc, "AB", &box, 0, 100, 1, 0, &lf, 0, 0);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(Calls("DrawText")[0].font.lfUnderline, 1);
  EXPECT_TRUE(Calls("LineTo").empty());
}

TEST_F(BoxTextTest, WrappedLinesAtCarriageReturns) {
  CDC* dc = Screen();
  LOGFONT lf = Font(20);
  RECT box{10, 10, 300, 100};
  EXPECT_EQ(DrawText2(dc, "ab\r\ncd", &box, DT_CENTER, 100, 2, 0, &lf, 0, 0), 1);
  auto t = Calls("DrawText");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, "ab");
  EXPECT_EQ(t[0].args, (V{10, 10, 300, 100, DT_NOPREFIX}));
  EXPECT_EQ(t[1].text, "cd");
  EXPECT_EQ(t[1].args, (V{10, 30, 300, 100, DT_NOPREFIX}));
  plat::ClearRecordedCalls(dc_);
  DrawText2(dc, "ab\r", &box, 0, 100, 2, 0, &lf, 0, 0);
  EXPECT_EQ(Calls("DrawText").size(), 1u);
}

TEST_F(BoxTextTest, WrappedLinesKeepTheirAmpersands) {
  // "&" is a character of a company name here, never a mnemonic prefix.
  CDC* dc = Screen();
  LOGFONT lf = Font(20);
  RECT box{0, 0, 300, 100};
  DrawText2(dc, "A&B工業", &box, 0, 100, 2, 0, &lf, 0, 0);
  auto t = Calls("DrawText");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, "A&B工業");
  EXPECT_EQ(t[0].args[4] & DT_NOPREFIX, (long)DT_NOPREFIX);
}

TEST_F(BoxTextTest, AFontHeightOfZeroOrLessIsMeasuredAsItIsDrawn) {
  // Height 0 draws at the default height and -20 at a character height of 20: ten
  // half-width letters are far wider than the box either way and take two lines.
  for (int height : {0, -20}) {
    SCOPED_TRACE(height);
    CDC* dc = Screen();
    LOGFONT lf = Font(20);
    lf.lfHeight = height;
    RECT box{0, 0, 40, 40};
    EXPECT_EQ(DrawText2(dc, "ABCDEFGHIJ", &box, 0, 100, 0, 0, &lf, 0, 0), 1);
    EXPECT_EQ(Calls("DrawText").size(), 2u);
    DeleteDC(dc_);
    dc_ = nullptr;
  }
}

TEST_F(BoxTextTest, WrappedLinesAtTheBoxWidth) {
  CDC* dc = Screen();
  LOGFONT lf = Font(20);
  RECT box{0, 0, 50, 45};
  // A character moves on when the text before it is at least 50 wide.
  DrawText2(dc, "abcdefghijklmnop", &box, 0, 100, 2, 0, &lf, 0, 0);
  auto t = Calls("DrawText");
  ASSERT_EQ(t.size(), 3u);  // the third line starts at 40, before the bottom
  EXPECT_EQ(t[0].text, "abcde");
  EXPECT_EQ(t[1].text, "fghij");
  plat::ClearRecordedCalls(dc_);
  DrawText2(dc, "aあいう", &box, 0, 100, 2, 0, &lf, 0, 0);
  t = Calls("DrawText");
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[0].text, "aあい");  // before "う", "aあい" and its lead byte measure 60
}

TEST_F(BoxTextTest, VerticalTextGoesToOneColumn) {
  CDC* dc = Screen();
  LOGFONT lf = Font(20);
  lf.lfUnderline = 1;
  RECT box{0, 0, 40, 200};
  EXPECT_EQ(DrawText2(dc, "あい", &box, 0, 100, 0, 0, &lf, 1, 0), 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  auto t = Calls("DrawText");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1].args[1], 20);
}

TEST_F(BoxTextTest, RectSizeRet) {
  CDC* dc = Screen();
  LOGFONT lf = Font(20);
  RECT box{0, 0, 200, 40};
  DrawTextRectSizeRet2(dc, "ABC", &box, DT_RIGHT, 1, 0, &lf, 0, 0);
  EXPECT_EQ(box.left, 170);
  EXPECT_EQ(box.right, 200);
  EXPECT_EQ(box.top, 0);
  RECT wide{0, 0, 20, 40};
  DrawTextRectSizeRet2(dc, "ABC", &wide, DT_RIGHT, 1, 0, &lf, 0, 0);
  EXPECT_EQ(wide.left, 0);
  EXPECT_EQ(wide.right, 20);
}

TEST_F(BoxTextTest, Ext) {
  CDC* dc = Screen();
  LOGFONT lf = Font(40);
  RECT b1{0, 0, 200, 40}, b2{0, 0, 100, 40};
  // text2 needs 40 x 10 / 20 = 20 in its box, text1 fits at 40: both draw at 20.
  EXPECT_EQ(DrawText2Ext(dc, "AB", &b1, kFive, &b2, DT_CENTER, 0, &lf), 0);
  auto t = Calls("DrawText");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, "AB");
  EXPECT_EQ(t[0].font.lfHeight, 20);
  EXPECT_EQ(t[0].args[4], (long)(DT_CENTER | DT_SINGLELINE | DT_NOPREFIX));
}

TEST_F(BoxTextTest, MeasuringAndUnderlines) {
  CDC* dc = Screen();
  LOGFONT lf = Font(20);
  EXPECT_EQ(MyGetTextLength(dc, "ABあ", &lf), 40);
  RECT lineBox{10, 0, 50, 30}, textBox{50, 0, 80, 30};
  EXPECT_EQ(DrawDblTextUnderLine(dc, &lineBox, &textBox, "", "ABCDEF", &lf, 0, 2, 0), 70);  // capped at 30
  auto l = Calls("LineTo");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].args, (V{10, 30, 80, 30}));
  RECT tb{50, 0, 150, 30};
  EXPECT_EQ(DrawDblTextUnderLineExt(dc, &lineBox, &tb, "", "AB", &lf, DT_CENTER, 1, 0), 40 + 20 + 40);
  EXPECT_EQ(DrawDblTextUnderLineExt(dc, &lineBox, &tb, "", "AB", &lf, DT_RIGHT, 1, 0), 40 + 100);
  RECT tiny{50, 0, 60, 30};
  EXPECT_EQ(DrawDblTextUnderLineExt(dc, &lineBox, &tiny, "", kFive, &lf, 0, 1, 0), 0);
  EXPECT_EQ(Calls("LineTo").size(), 3u);
}

TEST(MbSplit, CountsCharacters) {
  char head[32], rest[32];
  EXPECT_EQ(mbsplit("あいう", head, rest, 2), 2);
  EXPECT_STREQ(head, "あい");
  EXPECT_STREQ(rest, "う");
  EXPECT_EQ(mbsplit("あいう", head, rest, 5), 1);
  EXPECT_STREQ(head, "あいう");
  EXPECT_STREQ(rest, "");
  EXPECT_EQ(mbsplit("aあb", head, rest, 0), 1);
  EXPECT_STREQ(head, "aあb");
}

}  // namespace

// ---- Through the PDF printer -----------------------------------------------------------
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "uldratest/testsupport.h"
#include "tirnel3/verttext.h"

namespace {

// Prints a page of boxed, fitted, two-line, underlined and vertical Japanese text through
// the PDF printer and looks at the page as pdftoppm renders it.
TEST(PdfPrint, BoxedFittedAndVerticalText) {
  plat::test::TempSuite suite;
  std::string folder = suite.root() + "/pdf";
  plat::SetPdfFolder(folder);
  HDC dc = CreateDC("winspool", "PDF", "PDF:", nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4961);
  CDC* cdc = CDC::FromHandle(dc);
  DOCINFOA di{sizeof(DOCINFOA), "見積書テスト", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  HPEN pen = CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  auto boxed = [&](RECT r) { Rectangle(dc, r.left, r.top, r.right, r.bottom); return r; };

  // 1. As it is, centred, with a printer underline 6 units thick.
  LOGFONT lf;
  MakeLogFont(&lf, nullptr, 150, 0, 400, 0, 6, 0);
  RECT b1 = boxed({300, 300, 3300, 550});
  DrawText2(cdc, "株式会社サンプル建設　御中", &b1, DT_CENTER | DT_VCENTER, 100, 1, RGB(0, 0, 0), &lf, 0, 0);
  // 2. Fitted on one line (fine fitting), a price with the yen sign.
  MakeLogFont(&lf, nullptr, 250, 0, 700, 0, 0, 0);
  RECT b2 = boxed({300, 700, 2300, 950});
  DrawText2(cdc, "御見積金額　\\1,234,567-", &b2, DT_LEFT | DT_VCENTER, 100, 0, RGB(0, 0, 0), &lf, 0, 1);
  // 3. Too long even at half height: two lines.
  MakeLogFont(&lf, "ＭＳ 明朝", 200, 0, 400, 0, 0, 0);
  RECT b3 = boxed({300, 1100, 2300, 1400});
  DrawText2(cdc, "東京都千代田区丸の内一丁目二番三号　サンプルビル十二階", &b3, DT_LEFT, 100, 0,
            RGB(0, 0, 160), &lf, 0, 0);
  // 4. Vertical text with brackets and a long vowel.
  MakeLogFont(&lf, nullptr, 200, 0, 400, 0, 0, 0);
  RECT b4 = boxed({3600, 300, 3900, 2600});
  DrawText2(cdc, "（株）サンプル・データー", &b4, 0, 100, 0, RGB(0, 0, 0), &lf, 1, 0);
  // 5. Fixed columns with circled numbers, right to left.
  MakeLogFont(&lf, nullptr, 100, 0, 400, 0, 1, 0);
  RECT b5 = boxed({2600, 1600, 3400, 2600});
  DrawFixMultiTateText(cdc, "工事名称は別紙の通り\r\n支払条件は月末締め翌月払い", &b5, 4, 0, 1, 90,
                       RGB(160, 0, 0), &lf);
  // 6. Wrapped lines.
  MakeLogFont(&lf, nullptr, 120, 0, 400, 0, 0, 0);
  RECT b6 = boxed({300, 1600, 2300, 2100});
  DrawText2(cdc, "備考：本見積の有効期限は発行日より三十日間とします。\r\n消費税は別途申し受けます。", &b6, 0, 100, 2,
            RGB(0, 0, 0), &lf, 0, 0);
  // 7. A raster operation on paper: a black square through an AND mask.
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);  // all black
  HGDIOBJ oldBm = SelectObject(mem, mono);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  BitBlt(dc, 300, 2300, 8, 8, mem, 0, 0, SRCAND);
  StretchBlt(dc, 300, 2300, 200, 200, mem, 0, 0, 8, 8, SRCAND);
  SelectObject(mem, oldBm);
  DeleteObject(mono);
  DeleteDC(mem);

  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);

  std::string pdf = plat::LastPdfFile();
  ASSERT_FALSE(pdf.empty());
  ASSERT_TRUE(std::filesystem::exists(pdf));
  std::ifstream in(pdf, std::ios::binary);
  char head[5] = {};
  in.read(head, 4);
  EXPECT_STREQ(head, "%PDF");
  EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));
  // A second job with the same name gets a file of its own.
  HDC again = CreateDC("winspool", "PDF", "PDF:", nullptr);
  ASSERT_GT(StartDoc(again, &di), 0);
  EndDoc(again);
  DeleteDC(again);
  EXPECT_NE(plat::LastPdfFile(), pdf);

  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
  std::string png = folder + "/page";
  std::string cmd = "pdftoppm -r 60 -png -singlefile '" + pdf + "' '" + png + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  // 60 dpi: device unit u at 600 dpi is pixel u / 10.
  auto dark = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0 / 10; y < y1 / 10; ++y)
      for (int x = x0 / 10; x < x1 / 10; ++x)
        if (qGray(page.pixel(x, y)) < 128) ++n;
    return n;
  };
  EXPECT_GT(dark(b1.left + 20, b1.top + 20, b1.right - 20, b1.bottom - 20), 50);   // text in box 1
  EXPECT_GT(dark(b4.left + 20, b4.top + 20, b4.right - 20, b4.bottom - 20), 50);   // vertical text
  EXPECT_GT(dark(300, 2300, 500, 2500), 300);                                       // the AND square
  EXPECT_EQ(dark(2400, 700, 3300, 1000), 0);                                        // empty paper
  if (const char* keep = std::getenv("ULDRA_KEEP_PDF")) {
    std::filesystem::copy_file(pdf, std::string(keep) + ".pdf", std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace
