// Text contents on the recording device: postal-code digits, the minus mark, framed and
// packed texts, the company block and the copy mark.
#include "plat/crt.h"
#include "render_fixture.h"
#include "rovena3/rovena3.h"
#include "tirnel3/colors.h"
#include "tirnel3/settings_print.h"

namespace {

// The tests draw through CLytRender onto the fixture's device and then read back the recorded GDI
// calls, so each expectation is about call arguments and selected fonts or pens, not pixels.
class Texts : public RenderTest {
 protected:
  // Nothing in this class turns the colours off again, so a test that needs both states has to run
  // its uncoloured part before calling this.
  static void ColoursOn() {
    int slots[8] = {1, 1, 2, 3, 4, 5, 6, 7};
    SetUserColorMst(slots);
    GetUserColorMst(nullptr);
  }
  // Calls with an empty string are dropped, so the counts in the tests cover just the calls that
  // put characters on the page. The order of the recording is kept, which lets t[0], t[1] stand
  // for the first and second text drawn.
  std::vector<plat::GdiCall> Texts_() {
    std::vector<plat::GdiCall> v;
    for (const auto& c : AllCalls())
      if ((c.name == "DrawText" || c.name == "TextOut") && !c.text.empty()) v.push_back(c);
    return v;
  }
  // EXPECT is used because ASSERT cannot return from a function with a value. A missing text
  // therefore yields "" instead of reading t[0] of an empty vector, and with several texts the
  // first is returned after the failure is noted.
  std::string OnlyText() {
    auto t = Texts_();
    EXPECT_EQ(1u, t.size());
    return t.empty() ? "" : t[0].text;
  }
};

// Each option bit from 0x8 up picks one digit: 0x8 the first, 0x40 the fourth, 0x80 the fifth.
// With 0x20 | 0x200 the later digit, 7, is expected. With designerMail set, 0x80 takes the
// character at index 5 of the raw string: '6' in "1234567", '5' in "123-4567", where the hyphen
// counts. Bit 4 puts the postal mark before the whole code, but not before an empty one.
TEST_F(Texts, PostalCodeDigits) {
  struct Case {
    const char* code;
    int option;
    int designer;
    const char* drawn;  // "" = nothing
  } cases[] = {
      {"1234567", 0x40, 0, "4"},        {"1234567", 0x20 | 0x200, 0, "7"}, {"1234567", 0x8, 0, "1"},
      {"1234567", 0x10, 0, "2"},        {"123-4567", 0x80, 0, "5"},        {"1234567", 0x80, 0, "5"},
      {"1234567", 0x80, 1, "6"},        {"123-4567", 0x80, 1, "5"},        {"123-4567", 4, 0, "〒 123-4567"},
      {"123-4567", 0, 0, "123-4567"},   {"", 4, 0, ""},                    {"12", 0x40, 0, ""},
  };
  for (const auto& c : cases) {
    CDC* dc = Screen();
    CLytRender r;
    r.designerMail = c.designer;
    Page(r);
    LytContent mail = Content("@MAIL", 40, 10, 6, 5);
    mail.option = c.option;
    // Starting from 0 means that alignment flags seen in the recorded call must come from DrawMail
    // itself.
    mail.format = 0;
    r.DrawMail(dc, -1, 0, &mail, c.code, 0, 0, 1);
    auto t = Texts_();
    if (!*c.drawn) {
      EXPECT_TRUE(t.empty()) << c.code << " " << c.option;
      continue;
    }
    ASSERT_EQ(1u, t.size()) << c.code << " " << c.option;
    EXPECT_EQ(c.drawn, t[0].text) << c.code << " " << c.option;
    // one digit: centred on one line, whatever the content's format
    if (c.option & 0x3F8) {
      // 0x3F8 covers the seven digit bits 0x8 to 0x200; 37 is DT_CENTER + DT_VCENTER +
      // DT_SINGLELINE (1 + 4 + 32).
      EXPECT_EQ(37, t[0].args[4] & 37);
    }
    // The content is passed by pointer, and the flags used for a digit must not be left behind in
    // it.
    EXPECT_EQ(0, mail.format);
  }
}

TEST_F(Texts, PostalCodeFrameIsRedWithColoursOn) {
  // The uncoloured pass has to come first, as ColoursOn stays in effect for the second.
  for (int on = 0; on <= 1; ++on) {
    if (on) ColoursOn();
    CDC* dc = Screen();
    CLytRender r;
    Page(r);
    LytContent mail = Content("@MAIL", 40, 10, 6, 5);
    // 0x400 asks for the frame, 0x8 for the first digit inside it.
    mail.option = 0x400 | 0x8;
    mail.colour = RGB(0, 0, 255);
    r.DrawMail(dc, -1, 0, &mail, "1234567", 0, 0, 1);
    auto lines = Calls("LineTo");
    ASSERT_EQ(4u, lines.size());
    // The content's own blue must not reach the frame in either pass.
    EXPECT_EQ(on ? RGB(255, 0, 0) : RGB(0, 0, 0), lines[0].penColor);
    // The low four bits of a pen style hold the line style, and 0 is PS_SOLID.
    EXPECT_EQ(0u, lines[0].penStyle & 0xF);
  }
}

// The mark replaces a minus at the start or right after a backslash. "-0", "-1.5" and "-abc" keep
// theirs.
TEST_F(Texts, NegativeNumbersTakeTheMinusMark) {
  struct Case {
    const char* text;
    const char* drawn;
  } cases[] = {
      {"-12,345", "▲12,345"}, {"\\-500", "\\▲500"}, {"-0", "-0"},   {"-1.5", "-1.5"},
      {"12,345", "12,345"},   {"-abc", "-abc"},     {"\\500", "\\500"},
  };
  for (const auto& c : cases) {
    CDC* dc = Screen();
    CLytRender r;
    r.minusMark = "▲";
    Page(r);
    const LytContent amount = Content("STATIC", 10, 10, 40, 5);
    r.DrawItemText(dc, -1, 0, &amount, c.text, 0, 0, 1);
    EXPECT_EQ(c.drawn, OnlyText()) << c.text;
  }
}

TEST_F(Texts, PlainTextUsesTheContentsFontAndColour) {
  ColoursOn();
  CDC* dc = Screen();
  CLytRender r;
  Page(r);
  LytContent c = Content("STATIC", 50, 25, 10, 5);
  c.fontName = "ＭＳ 明朝";
  c.fontSize = 50;
  c.weight = 700;
  c.italic = 1;
  c.colour = RGB(0, 128, 0);
  c.format = 0x25;
  r.DrawItemText(dc, -1, 0, &c, "見積", 0, 0, 1);
  auto t = Texts_();
  ASSERT_EQ(1u, t.size());
  // The box is 5 % of 1340 = 67 high and the font 50 % of that, cut to 33. The sign of lfHeight is
  // left open.
  EXPECT_EQ(33, std::abs(t[0].font.lfHeight));
  EXPECT_EQ(700, t[0].font.lfWeight);
  EXPECT_EQ(1, t[0].font.lfItalic);
  EXPECT_STREQ("ＭＳ 明朝", t[0].font.lfFaceName);
  EXPECT_EQ(RGB(0, 128, 0), t[0].textColor);
  EXPECT_EQ(1, t[0].bkMode);  // transparent
  // 30 + 50 % of 940 = 500, and the width of 10 % adds 94 for the right edge, 594.
  EXPECT_EQ(500, t[0].args[0]);
  EXPECT_EQ(594, t[0].args[2]);
}

TEST_F(Texts, FramedTextFrameIsTwentyPercentLarger) {
  for (bool printer : {false, true}) {
    CDC* dc = printer ? Printer() : Screen();
    CLytRender r;
    Page(r);
    LytContent stamp = Content("STATIC3", 10, 10, 40, 4);
    stamp.format = 0x25;
    r.DrawFrameText(dc, 5, 0, &stamp, "見積書在中", 0, 0, 1);
    const RECT t = r.lastTextRect;
    const int tw = t.right - t.left, th = t.bottom - t.top;
    ASSERT_GT(tw, 0);
    // 376 is the full box width, 40 % of 940.
    EXPECT_LT(tw, 376);  // narrowed to the text
    auto moves = Calls("MoveToEx");
    auto lines = Calls("LineTo");
    ASSERT_EQ(1u, moves.size());
    ASSERT_EQ(4u, lines.size());
    // The frame adds a tenth of the text's size on each side. Multiplying before dividing matters
    // here: in integers, 10 / 100 alone would be 0.
    EXPECT_EQ(t.left - 10 * tw / 100, moves[0].args[0]);
    EXPECT_EQ(t.top - 10 * th / 100, moves[0].args[1]);
    EXPECT_EQ(t.right + 10 * tw / 100, lines[1].args[2]);
    EXPECT_EQ(t.bottom + 10 * th / 100, lines[1].args[3]);
    EXPECT_EQ(printer ? 2 : 1, lines[0].penWidth);
  }
}

// A stamp written top to bottom gets a whole frame round its column: four sides, each
// character inside, and no longer than the column when the box is taller.
TEST_F(Texts, FramedVerticalTextIsFramedOnEverySide) {
  for (bool printer : {false, true}) {
    CDC* dc = printer ? Printer() : Screen();
    CLytRender r;
    Page(r);
    LytContent stamp = Content("STATIC3", 10, 10, 6, 40);
    stamp.vertical = 1;
    r.DrawFrameText(dc, 5, 0, &stamp, "見積書在中", 0, 0, 1);
    // About 56 x 536: 6 % of 940 by 40 % of 1340. Five characters some 56 high need about 280 of
    // that height.
    const RECT box = r.GetContentDeviceRect(&stamp, 5, 0, 0, 0, 1);
    auto moves = Calls("MoveToEx");
    auto lines = Calls("LineTo");
    ASSERT_EQ(1u, moves.size());
    ASSERT_EQ(4u, lines.size());
    // The path starts at the top left corner and its second line ends at the bottom right, so
    // these two points give the whole frame and the other ends are checked against them.
    const long L = moves[0].args[0], T = moves[0].args[1];
    const long R = lines[1].args[2], B = lines[1].args[3];
    EXPECT_EQ(R, lines[0].args[2]);  // top side to the right edge
    EXPECT_EQ(T, lines[0].args[3]);
    EXPECT_EQ(L, lines[2].args[2]);  // bottom side back to the left edge
    EXPECT_EQ(B, lines[2].args[3]);
    EXPECT_EQ(L, lines[3].args[2]);
    EXPECT_EQ(T, lines[3].args[3]);
    EXPECT_GT(R - L, 0);
    EXPECT_GT(B - T, 0);
    auto t = Texts_();
    ASSERT_EQ(5u, t.size());
    for (const auto& c : t) {
      // Each character is centred across its column rectangle, from its top down.
      const long centre = (c.args[0] + c.args[2]) / 2;
      EXPECT_GT(centre, L);
      EXPECT_LT(centre, R);
      EXPECT_GE(c.args[1], T);
      EXPECT_LT(c.args[1], B);
    }
    // Five characters of the box's width: far shorter than the box.
    EXPECT_LT(B - T, box.bottom - box.top);
    EXPECT_LT(R - L, 2 * (box.right - box.left));
  }
}

TEST_F(Texts, PackedTextsDrawTheChosenPart) {
  CDC* dc = Screen();
  CLytRender r;
  Page(r);
  const LytContent c = Content("STATIC3", 10, 10, 40, 5);
  char packed[400];
  Make3text(packed, "御見積書", "御請求書", "納品書");
  for (int part = 0; part < 3; ++part) r.DrawSplit3Text(dc, -1, 0, &c, part, packed, 0, 0, 1);
  // The buffer is reused, so the three parts must be drawn before this overwrites them. Parts
  // count from 0: part 1 is the second text.
  Make2text(packed, "税込", "税抜");
  r.DrawSplit2Text(dc, -1, 0, &c, 1, packed, 0, 0, 1);
  auto t = Texts_();
  ASSERT_EQ(4u, t.size());
  EXPECT_EQ("御見積書", t[0].text);
  EXPECT_EQ("御請求書", t[1].text);
  EXPECT_EQ("納品書", t[2].text);
  EXPECT_EQ("税抜", t[3].text);
}

TEST_F(Texts, CompanyBlockWithLogoAndFooter) {
  ColoursOn();
  // Slots 0 and 1 get texts below, slot 10 only a rectangle. The attributes carry no set number,
  // while the last argument of SetJishaInfoIni picks set 1 or 2.
  SetJishaInfoAttrIni(0, 0, 0, 1000, 500, 2, 2, 1, "");
  SetJishaInfoAttrIni(1, 0, 500, 1000, 500, 3, 1, 9, "");
  SetJishaInfoAttrIni(10, 0, 0, 200, 1000, 0, 0, 0, "");
  SetJishaInfoIni(0, "株式会社テスト設備", 1);
  SetJishaInfoIni(1, "TEL 03-0000-0000", 1);
  SetJishaInfoIni(0, "第二の会社", 2);
  SetFooterInfoAttrIni(0, 0, 0, 0, 3, 2, 3, "");
  SetFooterInfoIni("フッター", 1);
  ASSERT_NO_FATAL_FAILURE(InstallStandardLayouts());  // the logo among them
  CDC* dc = Screen();
  CLytRender r;
  Page(r);
  LytContent block = Content("@ADD3", 50, 50, 40, 10);  // 376 x 134
  r.DrawJishaInfo(dc, -1, 0, &block, 1, 0, 0, 1);
  auto t = Texts_();
  ASSERT_EQ(2u, t.size());
  EXPECT_EQ("株式会社テスト設備", t[0].text);
  EXPECT_EQ(RGB(255, 0, 0), t[0].textColor);
  // The mask 3 keeps DT_CENTER (1) and DT_RIGHT (2); 0 would mean left.
  EXPECT_EQ(1, t[0].args[4] & 3);  // centred
  EXPECT_STREQ("ＭＳ ゴシック", t[0].font.lfFaceName);
  EXPECT_EQ(2, t[1].args[4] & 3);  // right
  EXPECT_EQ(RGB(0, 0, 0), t[1].textColor);  // colour code 9
  EXPECT_EQ(1u, Calls("StretchDIBits").size());
  // The same device goes on recording, so without this the first set's texts and bitmap would be
  // counted again.
  Clear();
  r.DrawJishaInfo(dc, -1, 0, &block, 2, 0, 0, 1);  // the second set: no logo
  EXPECT_EQ(0u, Calls("StretchDIBits").size());
  EXPECT_EQ("第二の会社", OnlyText());
  Clear();
  r.DrawFooter(dc, &block, 1, 0, 0, 1);
  auto f = Texts_();
  ASSERT_EQ(1u, f.size());
  EXPECT_EQ("フッター", f[0].text);
  EXPECT_EQ(RGB(0, 0, 255), f[0].textColor);
}

TEST_F(Texts, CopyMarkStaysInsideThePrintableArea) {
  CDC* dc = Screen();
  CLytRender r;
  Page(r);
  r.DrawHikaeMark(dc, 0, 0, 1);
  auto t = Texts_();
  ASSERT_EQ(1u, t.size());
  EXPECT_EQ("控", t[0].text);
  EXPECT_EQ(876, t[0].args[0]);  // 30 + 90 % of 940
  EXPECT_EQ(84, t[0].args[1]);   // 30 + 4 % of 1340
  EXPECT_EQ(876 + 47, t[0].args[2]);
  // The limit is 30 + 893 + 1 = 924, the 1 allowing for rounding; the right edge expected above is
  // 923.
  EXPECT_LE(t[0].args[2], 30 + 940 * 95 / 100 + 1);
  EXPECT_EQ(700, t[0].font.lfWeight);
  EXPECT_STREQ("ＭＳ 明朝", t[0].font.lfFaceName);
}

TEST_F(Texts, FreeTextFrameDividesItsBoxIntoLines) {
  CDC* dc = Screen();
  CLytRender r;
  Page(r);
  LytContent f = Content("F_TEXT", 10, 10, 50, 15);
  f.fontSize = 100;
  CLytRender::SetFixTextMode(&f, 0);
  r.DrawFreeText(dc, -1, 0, 1, &f, "一\r\n二\r\n三", 3, 0, 0, 1);
  auto t = Texts_();
  // Must stop the test on failure, since t[1] is read next. More than three calls are accepted,
  // and only the first two tops are compared.
  ASSERT_GE(t.size(), 3u);
  EXPECT_LT(t[0].args[1], t[1].args[1]);
}

}  // namespace
