// Amounts, titles and remarks: caption and value split by the option, joined when
// centred, and the underline as a line of its own (1 wide on the preview).
#include "render_fixture.h"

namespace {

class Amounts : public RenderTest {
 protected:
  // A page whose printable width is 1000: a content of width 100 % is 1000 units wide.
  static void WidePage(CLytRender& r) { Page(r, 1060, 1400); }
  std::vector<plat::GdiCall> Texts() {
    std::vector<plat::GdiCall> v;
    for (const auto& c : AllCalls())
      if ((c.name == "DrawText" || c.name == "TextOut") && !c.text.empty()) v.push_back(c);
    return v;
  }
};

TEST_F(Amounts, CaptionShareSplitsTheBox) {
  CDC* dc = Screen(1200, 1500);
  CLytRender r;
  WidePage(r);
  LytContent c = Content("@KINGAKU", 0, 10, 100, 5);
  c.option = 0x53;  // caption bits 3, N = 10
  c.format = 0x24;  // left
  r.DrawKingaku(dc, -1, 0, &c, "御見積金額", "\\1,234,000", 0, 0, 1);
  auto t = Texts();
  ASSERT_EQ(2u, t.size());
  EXPECT_EQ("御見積金額", t[0].text);
  EXPECT_EQ(30, t[0].args[0]);
  EXPECT_EQ(130, t[0].args[2]);  // the first 100 units
  EXPECT_EQ("\\1,234,000", t[1].text);
  EXPECT_EQ(130, t[1].args[0]);
  EXPECT_EQ(1030, t[1].args[2]);  // the other 900
  EXPECT_EQ(0, t[0].font.lfUnderline);

  // Centred: caption, ten blanks and value as one line.
  Clear();
  c.format = 0x25;
  c.underline = 1;
  r.DrawKingaku(dc, -1, 0, &c, "御見積金額", "\\1,234,000", 0, 0, 1);
  t = Texts();
  ASSERT_EQ(1u, t.size());
  EXPECT_EQ("御見積金額          \\1,234,000", t[0].text);
  EXPECT_EQ(1, t[0].font.lfUnderline);
  EXPECT_TRUE(Calls("LineTo").empty());

  // Without caption bits only the value.
  Clear();
  c.option = 0x50;
  r.DrawKingaku(dc, -1, 0, &c, "御見積金額", "100", 0, 0, 1);
  t = Texts();
  ASSERT_EQ(1u, t.size());
  EXPECT_EQ("100", t[0].text);
}

TEST_F(Amounts, UnderlineIsOneWideOnThePreviewAndItsOwnWidthWhenPrinting) {
  for (int mode = 1; mode <= 2; ++mode) {
    CDC* dc = mode == 1 ? Screen(1200, 1500) : Printer(1200, 1500);
    CLytRender r;
    r.SetDrawMode(mode);
    WidePage(r);
    LytContent c = Content("@KINGAKU", 0, 10, 100, 5);
    c.option = 0x53;
    c.underline = 8;
    r.DrawKingaku(dc, -1, 0, &c, "金額", "12,000", 0, 0, 1);
    auto lines = Calls("LineTo");
    ASSERT_FALSE(lines.empty()) << mode;
    EXPECT_EQ(mode == 1 ? 1 : 8, lines.back().penWidth);
    auto moves = Calls("MoveToEx");
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(30, moves.back().args[0]);          // from the caption's left edge
    EXPECT_GT(lines.back().args[2], 130);         // past the caption, to the value's end
    EXPECT_LE(lines.back().args[2], 1030);
  }
}

TEST_F(Amounts, TitleWithoutCaptionIsUnderlinedFromItsValue) {
  CDC* dc = Screen(1200, 1500);
  CLytRender r;
  r.SetDrawMode(1);
  WidePage(r);
  LytContent c = Content("@KOUJIMEI", 0, 10, 100, 5);
  c.option = 20 << 3;  // N = 20, no caption
  c.underline = 2;
  r.DrawTitleText(dc, -1, 0, &c, "工事名", "本社ビル空調設備工事", 0, 0, 1);
  auto t = Texts();
  ASSERT_EQ(1u, t.size());
  EXPECT_EQ(230, t[0].args[0]);
  auto moves = Calls("MoveToEx");
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(230, moves.back().args[0]);
}

TEST_F(Amounts, CentredTitleWithoutCaptionIsFittedToItsBox) {
  CDC* dc = Screen(1200, 1500);
  CLytRender r;
  WidePage(r);
  LytContent c = Content("@KOUJIMEI", 0, 10, 20, 5);  // 200 x 67
  c.format = 0x25;
  c.option = 10 << 3;
  const std::string longName = "本社ビル空調設備改修工事その二";
  const int height = r.GetContentFontHeight(&c, -1, 0, 1);
  r.DrawTitleText(dc, -1, 0, &c, "工事名", longName.c_str(), 0, 0, 1);
  auto t = Texts();
  ASSERT_FALSE(t.empty());
  EXPECT_LT(std::abs(t[0].font.lfHeight), height);  // shrunk to fit
  // With its caption the same text keeps the content's font.
  Clear();
  c.option |= 1;
  r.DrawTitleText(dc, -1, 0, &c, "工事名", longName.c_str(), 0, 0, 1);
  t = Texts();
  ASSERT_EQ(1u, t.size());
  EXPECT_EQ(height, std::abs(t[0].font.lfHeight));
  EXPECT_EQ("工事名          " + longName, t[0].text);
}

TEST_F(Amounts, TrailingTextLengthensTheUnderline) {
  CDC* dc = Screen(1200, 1500);
  CLytRender r;
  r.SetDrawMode(1);
  WidePage(r);
  LytContent c = Content("@KINGAKU1", 0, 10, 100, 5);
  c.option = 0x53;
  c.underline = 3;
  r.DrawKingakuEx(dc, -1, 0, &c, "金額", "12,000", nullptr, 0, 0, 1);
  auto t = Texts();
  ASSERT_EQ(2u, t.size());
  auto lines = Calls("LineTo");
  ASSERT_EQ(1u, lines.size());
  const long plainEnd = lines[0].args[2];
  Clear();
  r.DrawKingakuEx(dc, -1, 0, &c, "金額", "12,000", "(税込)", 0, 0, 1);
  t = Texts();
  ASSERT_EQ(3u, t.size());
  EXPECT_EQ("(税込)", t[2].text);
  EXPECT_EQ(t[1].font.lfHeight * 7 / 10, t[2].font.lfHeight);
  lines = Calls("LineTo");
  ASSERT_EQ(1u, lines.size());
  EXPECT_GT(lines[0].args[2], plainEnd);

  // A value wider than its box is underlined only up to the box's edge.
  Clear();
  r.DrawKingakuEx(dc, -1, 0, &c, "金額", std::string(120, '9').c_str(), nullptr, 0, 0, 1);
  lines = Calls("LineTo");
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(1030, lines[0].args[2]);

  // centred
  Clear();
  c.format = 0x25;
  r.DrawKingakuEx(dc, -1, 0, &c, "金額", "12,000", nullptr, 0, 0, 1);
  lines = Calls("LineTo");
  ASSERT_EQ(1u, lines.size());
  auto moves = Calls("MoveToEx");
  EXPECT_NEAR(530, (moves[0].args[0] + lines[0].args[2]) / 2, 1);  // the text's extent, centred
}

TEST_F(Amounts, RemarksUnderlineStopsAtTheLimitAndWidthFollowsTheCaptionShare) {
  CDC* dc = Screen(1200, 1500);
  CLytRender r;
  r.SetDrawMode(2);
  WidePage(r);
  LytContent c = Content("@BIKOU", 0, 90, 100, 3);
  c.option = 1 | (10 << 3);
  c.underline = 1;
  r.DrawBikou(dc, &c, "備考", "搬入は午前中", 0, 0, 600, 1);
  auto lines = Calls("LineTo");
  auto moves = Calls("MoveToEx");
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(30, moves[0].args[0]);
  EXPECT_EQ(630, lines[0].args[2]);
  Clear();
  r.DrawBikou(dc, &c, "備考", "x", 0, 0, 5000, 1);
  EXPECT_EQ(1030, Calls("LineTo")[0].args[2]);  // the box's width

  LytContent amount = Content("@KINGAKU", 0, 10, 100, 5);
  amount.option = 0x53;
  const int w = r.GetKingakuWidth(dc, &amount, "金額", "12,000", 1);
  EXPECT_GT(w, 100);
  EXPECT_LT(w, 400);
  amount.format = 0x25;
  const int centred = r.GetKingakuWidth(dc, &amount, "金額", "12,000", 1);
  EXPECT_GT(centred, w - 100);
}

}  // namespace
