// Text elements on the recording device: the dot of a tiny text, the font cache, faces that
// are not installed, the symbol bytes, and the stroke font from glyph files made here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/library.h"
#include "tests/render_fixture.h"

using namespace qtest;

namespace {

using Pts = std::vector<long>;

// A text element and the registration of its text (released with the test's texts).
struct Texts {
  std::vector<QorvRef> refs;
  ~Texts() {
    for (QorvRef r : refs) QorvRefRelease(r, nullptr);
  }
  QorvElement Make(double x, double y, double height, const char* face, const char* text, int flags = 0) {
    refs.push_back(QorvRefRegister(text, QORV_REF_CALLER, nullptr));
    QorvElement e = Text(x, y, height, refs.back());
    SetI16(e, QE_COLOR, 7);
    std::memset(e.b + QE_TEXT_FONT, 0, 32);
    std::memcpy(e.b + QE_TEXT_FONT, face, std::strlen(face));
    SetI16(e, QE_TEXT_FLAGS, (int16_t)flags);
    return e;
  }
};

// A stroke font file 1 made in the test: each glyph given is one vertical stroke at grid
// column col, top to bottom. Restores the library's font when done.
struct StrokeFont {
  StrokeFont(std::initializer_list<std::pair<unsigned, int>> glyphs) {
    std::vector<uint8_t> f(6144 * 48, 0xFF);
    for (auto [jis, col] : glyphs) {
      size_t off = 6144 + ((jis >> 8) - 0x21) * 6144 + ((jis & 0xFF) - 0x21) * 64;
      const uint16_t w[3] = {(uint16_t)(col * 100), (uint16_t)(10000 + col * 100 + 24), 0xFFFF};
      std::memcpy(f.data() + off, w, sizeof w);
    }
    qorv::Lib().strokeFont[0] = std::move(f);
  }
  ~StrokeFont() { qorv::Lib().strokeFont[0].clear(); }
};

TEST(TextPaint, ATinyTextIsADotAtItsTopLeftCorner) {
  Paint t;
  Texts x;
  t.Add(x.Make(10, 100, 3, "ＭＳ 明朝", "A"));
  t.Draw();
  EXPECT_EQ(t.Args("LineTo"), (std::vector<Pts>{{10, 100, 11, 100}}));
  EXPECT_TRUE(t.Calls("TextOut").empty());
}

TEST(TextPaint, OneFontForTextsOfOneFaceAndSizeANewOneForBold) {
  Paint t;
  Texts x;
  t.Add(x.Make(10, 100, 20, "ＭＳ 明朝", "A"));
  t.Add(x.Make(10, 150, 20, "ＭＳ 明朝", "B"));
  t.Add(x.Make(10, 190, 20, "ＭＳ 明朝", "C", 0x02));
  t.Draw();
  auto outs = t.Calls("TextOut");
  ASSERT_EQ(outs.size(), 3u);
  EXPECT_STREQ(outs[0].font.lfFaceName, "ＭＳ 明朝");
  EXPECT_EQ(outs[0].font.lfHeight, 20);
  EXPECT_EQ(outs[0].font.lfWidth, 10);
  EXPECT_EQ(outs[0].font.lfWeight, outs[1].font.lfWeight);
  EXPECT_EQ(outs[2].font.lfWeight, 1000);
  // Fonts selected: ours, the first one back and the bold one, the first one back at the end.
  int fonts = 0;
  for (const auto& c : t.Calls("SelectObject")) fonts += c.args.size() == 1 && c.args[0] == 6;
  EXPECT_EQ(fonts, 4);
  EXPECT_EQ(outs[0].textColor, RGB(7, 14, 248));
}

TEST(TextPaint, AnUninstalledVerticalAtFaceTakesTheDefaultFaceTurned) {
  Paint t;
  Texts x;
  t.Add(x.Make(10, 100, 20, "@ない書体", "\x82\xa0", 0x20));
  t.Draw();
  auto outs = t.Calls("TextOut");
  ASSERT_EQ(outs.size(), 1u);
  EXPECT_STREQ(outs[0].font.lfFaceName, "@ＭＳ ゴシック");
  EXPECT_EQ(outs[0].font.lfEscapement, -900);
  EXPECT_EQ(outs[0].args, (Pts{30, 100}));  // moved along the baseline by the column width
}

TEST(TextPaint, SymbolBytesAndBrokenCharactersInTheWindowsPath) {
  struct Case {
    const char* text;
    std::vector<std::string> out;
  } cases[] = {
      {"A\x01" "B", {"Ａ", "±", "Ｂ"}},
      {"\x02\x03", {"□", "φ"}},
      {"A\x82", {"Ａ"}},           // a lead byte last in the text
      {"\x82\x05" "B", {"Ｂ"}},    // a lead byte with an invalid trail byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Paint t;
    Texts x;
    t.Add(x.Make(10, 100, 20, "ＭＳ ゴシック", c.text));
    t.Draw();
    std::vector<std::string> got;
    for (const auto& o : t.Calls("TextOut")) got.push_back(o.text);
    EXPECT_EQ(got, c.out);
  }
}

TEST(TextPaint, VectorFontSubstitutedAndStrokeFontForced) {
  Paint t;
  Texts x;
  StrokeFont font({{0x2341, 12}});
  t.Add(x.Make(10, 100, 24, "VectorFont", "A"));
  t.p.vectorFontSubstitute = 1;
  std::strcpy(t.p.faceName, "ＭＳ 明朝");
  t.Draw();
  auto outs = t.Calls("TextOut");
  ASSERT_EQ(outs.size(), 1u);
  EXPECT_STREQ(outs[0].font.lfFaceName, "ＭＳ 明朝");
  t.p.textMode = 2;  // every text in the stroke font
  t.Draw();
  EXPECT_TRUE(t.Calls("TextOut").empty());
  EXPECT_EQ(t.Args("Polyline"), (std::vector<Pts>{{22, 100, 22, 124}}));
}

TEST(TextPaint, StrokeFontCharactersSymbolsAndTurns) {
  StrokeFont font({{0x2341, 2}, {0x215E, 12}, {0x2342, 22}});
  {
    Paint t;
    Texts x;
    t.Add(x.Make(10, 100, 24, "VectorFont", "A\x01" "B"));
    t.Draw();
    EXPECT_EQ(t.Args("Polyline"), (std::vector<Pts>{{12, 100, 12, 124}, {46, 100, 46, 124}, {80, 100, 80, 124}}));
  }
  {
    // Turned a quarter counter-clockwise about its top-left corner: strokes run to the right.
    Paint t;
    Texts x;
    QorvElement e = x.Make(100, 100, 24, "", "A");
    SetF64(e, QE_TEXT_ANGLE, M_PI / 2);
    t.Add(e);
    t.Draw();
    auto lines = t.Args("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0][0], 100, 1);
    EXPECT_NEAR(lines[0][1], 98, 1);
    EXPECT_NEAR(lines[0][2], 124, 1);
    EXPECT_NEAR(lines[0][3], 98, 1);
  }
}

}  // namespace
