// The stroke font and dictionaries the suite ships (data/cfg, made by
// scripts/make-stroke-fonts): every JIS X 0208 character has strokes that end, proportional
// texts measure as they draw, and a picture of all characters for a look.
#include <gtest/gtest.h>

#include "tests/render_fixture.h"  // the drawing layer first

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/library.h"
#include "model/strokefont.h"
#include "model/text.h"
#include "uldratest/testsupport.h"

using namespace qtest;

namespace {

std::string ReadData(const std::string& name) {
  std::ifstream f(std::string(ULDRA_SOURCE_DIR) + "/data/cfg/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The characters of JIS X 0208, row by row: ranges of column bytes.
std::vector<unsigned> JisX0208() {
  struct Run {
    unsigned from, to;
  } runs[] = {
      {0x2121, 0x217E}, {0x2221, 0x222E}, {0x223A, 0x2241}, {0x224A, 0x2250}, {0x225C, 0x226A},
      {0x2272, 0x2279}, {0x227E, 0x227E}, {0x2330, 0x2339}, {0x2341, 0x235A}, {0x2361, 0x237A},
      {0x2421, 0x2473}, {0x2521, 0x2576}, {0x2621, 0x2638}, {0x2641, 0x2658}, {0x2721, 0x2741},
      {0x2751, 0x2771}, {0x2821, 0x2840}, {0x4F21, 0x4F53}, {0x7421, 0x7426},
  };
  std::vector<unsigned> out;
  for (const Run& r : runs)
    for (unsigned c = r.from; c <= r.to; ++c) out.push_back(c);
  for (unsigned row = 0x30; row <= 0x73; ++row)
    if (row != 0x4F)
      for (unsigned c = 0x21; c <= 0x7E; ++c) out.push_back(row << 8 | c);
  std::sort(out.begin(), out.end());
  return out;
}

unsigned JisToSjis(unsigned jis) {
  unsigned r = jis >> 8, c = jis & 0xFF;
  unsigned lead = (r + 1) / 2 + (r <= 0x5E ? 0x70 : 0xB0);
  unsigned trail = (r & 1) ? c + (c >= 0x60 ? 0x20 : 0x1F) : c + 0x7E;
  return lead << 8 | trail;
}

// Loads the shipped glyph files into the library; the dictionaries when asked (from a
// suite folder of their own). Puts back an empty library when done.
struct ShippedFont {
  plat::test::TempSuite suite;
  explicit ShippedFont(bool dictionaries = false) {
    qorv::Library& L = qorv::Lib();
    for (int i = 0; i < 3; ++i) {
      std::string f = ReadData("vect_s" + std::to_string(i + 1) + ".vdf");
      L.strokeFont[i].assign(f.begin(), f.end());
    }
    if (dictionaries) {
      for (const char* n : {"vdic_hank.dat", "vdic_zenk.dat", "vdicoffset.dat"})
        suite.Write(std::string("C:\\SF\\cfg\\") + n, ReadData(n));
      saved_ = L.folder;
      L.folder = "C:\\SF\\";
      qorv::LoadDictionaries(L);
    }
  }
  ~ShippedFont() {
    qorv::Library& L = qorv::Lib();
    for (auto& b : L.strokeFont) b.clear();
    if (!saved_.empty() || L.folder == "C:\\SF\\") {
      qorv::FreeDictionaries(L);
      L.folder = saved_;
    }
  }
  std::string saved_;
};

TEST(ShippedStrokeFont, EveryCharacterDrawsAndEveryChainEnds) {
  ShippedFont font;
  const std::vector<unsigned> codes = JisX0208();
  ASSERT_EQ(codes.size(), 6879u);
  for (unsigned jis : codes) {
    SCOPED_TRACE(jis);
    int range = qorv::StrokeFontRange(jis);
    if (jis == 0x2121) {
      EXPECT_EQ(range, 0);  // the ideographic space is outside the font's ranges
      continue;
    }
    size_t size = 0;
    const uint8_t* data = qorv::StrokeFontData(range, &size);
    ASSERT_NE(data, nullptr);
    // The chain of records: each inside the file, ending with an end word before a link of
    // 0, within the reader's record limit.
    unsigned code = jis;
    bool ended = false;
    for (int n = 0; n < qorv::GlyphReader::kMaxRecords && !ended; ++n) {
      unsigned r = code >> 8, c = code & 0xFF;
      ASSERT_TRUE(c >= 0x21 && c <= 0x7E);
      size_t off = (range == 1 ? 6144 + (r - 0x21) * 6144 : (r - (range == 2 ? 0x50 : 0x75)) * 6144) +
                   (c - 0x21) * 64;
      ASSERT_LE(off + 64, size);
      uint16_t w[32];
      std::memcpy(w, data + off, 64);
      for (int k = 0; k < 31 && !ended; ++k) ended = w[k] == 0xFFFF;
      if (!ended) {
        ASSERT_NE(w[31], 0) << "a chain runs out without its end word";
        code = w[31];
      }
    }
    ASSERT_TRUE(ended);
    qorv::GlyphReader reader(range, data, size);
    int segments = 0;
    bool inside = true;
    ASSERT_TRUE(qorv::WalkGlyph(reader, jis, [&](int x1, int y1, int x2, int y2) {
      ++segments;
      inside = inside && std::max({x1, y1, x2, y2}) <= 24 && std::min({x1, y1, x2, y2}) >= 0;
    }));
    EXPECT_TRUE(inside);
    EXPECT_GT(segments, 0);
  }
  // Rows 0x75 and 0x76 hold no character: their records end at once.
  size_t size = 0;
  const uint8_t* data = qorv::StrokeFontData(3, &size);
  ASSERT_EQ(size, 2u * 6144);
  for (size_t off = 0; off < size; off += 64) EXPECT_EQ(data[off] | data[off + 1] << 8, 0xFFFF) << off;
}

// The blank columns of a glyph left and right of its ink, in grid units.
std::pair<int, int> Blanks(unsigned jis) {
  int range = qorv::StrokeFontRange(jis);
  size_t size = 0;
  const uint8_t* data = qorv::StrokeFontData(range, &size);
  qorv::GlyphReader reader(range, data, size);
  int lo = 24, hi = 0;
  qorv::WalkGlyph(reader, jis, [&](int x1, int, int x2, int) {
    lo = std::min({lo, x1, x2}), hi = std::max({hi, x1, x2});
  });
  return {lo, 24 - hi};
}

// A "VectorPF" text in the shipped dictionaries is as wide as its drawn strokes reach, but
// for the blank left of the first character's ink and right of the last one's.
TEST(ShippedStrokeFont, ProportionalTextsMeasureAsTheyDraw) {
  ShippedFont font(true);
  struct Case {
    const char* text;
    unsigned first, last;  // JIS codes of the first and last characters
  } cases[] = {
      {"\x8a\xbf" "Ab1" "\x8e\x9a", 0x3441, 0x3B7A},              // 漢Ab1字
      {"\x82\xa9" "illiW" "\x82\xc8", 0x242B, 0x244A},            // かilliWな
      {"\x88\xa4" "MMMM" "\x81\x45" "\x88\xa4", 0x3026, 0x3026},  // 愛MMMM・愛
      {"\x8a\xbf" " " "\xb6\xc5" "\x8a\xbf", 0x3441, 0x3441},     // 漢 ｶﾅ漢
      {"iWi", 0x2369, 0x2369},
  };
  const double h = 48;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Paint t(1000, 200);
    QorvRef ref = QorvRefRegister(c.text, QORV_REF_CALLER, nullptr);
    QorvElement e = Text(10, 100, h, ref);
    SetI16(e, QE_COLOR, 7);
    std::memset(e.b + QE_TEXT_FONT, 0, 32);
    std::memcpy(e.b + QE_TEXT_FONT, "VectorPF HANK ZENK", 18);
    t.Add(e);
    t.Draw();
    long lo = 1 << 30, hi = -(1 << 30);
    for (const char* call : {"Polyline", "LineTo", "MoveToEx"})
      for (const auto& a : t.Args(call))
        for (size_t k = 0; k + 1 < a.size(); k += 2) lo = std::min(lo, a[k]), hi = std::max(hi, a[k]);
    qorv::TextCtx ctx = qorv::TextContext(e, c.text);
    ASSERT_GE(ctx.d0, 0);
    ASSERT_GE(ctx.d1, 0);
    const double width = qorv::TextExtent(ctx).x;
    const double blanks = (Blanks(c.first).first + Blanks(c.last).second) * h / 24;
    EXPECT_NEAR(hi - lo, width - blanks, 2) << lo << " " << hi;
    EXPECT_NEAR(lo, 10 + Blanks(c.first).first * h / 24, 1);
    // Proportional: narrower than the same number of full cells.
    size_t chars = 0;
    for (const char* p = c.text; *p; ++p, ++chars) p += IsDBCSLeadByte((unsigned char)*p);
    EXPECT_LT(width, h * chars);
    QorvRefRelease(ref, nullptr);
  }
}

// All characters, one JIS row to a line, for a look.
TEST(ShippedStrokeFont, PictureOfAllCharacters) {
  ShippedFont font;
  const std::vector<unsigned> codes = JisX0208();
  const int cell = 18, rows = 0x74 - 0x21 + 1;
  Paint t(94 * cell + 20, rows * cell + 20);
  std::vector<QorvRef> refs;
  std::vector<std::string> lines(rows);
  for (int r = 0; r < rows; ++r) {
    std::string& line = lines[r];
    for (unsigned c = 0x21; c <= 0x7E; ++c) {
      unsigned jis = (0x21 + r) << 8 | c;
      unsigned sj = std::binary_search(codes.begin(), codes.end(), jis) ? JisToSjis(jis) : 0x8140;
      line += (char)(sj >> 8), line += (char)(sj & 0xFF);
    }
    refs.push_back(QorvRefRegister(lines[r].c_str(), QORV_REF_CALLER, nullptr));
    QorvElement e = Text(10, rows * cell + 10 - r * cell - cell, cell - 2, refs.back());
    SetI16(e, QE_COLOR, 7);
    SetF64(e, QE_TEXT_SPACING, 2);
    std::memset(e.b + QE_TEXT_FONT, 0, 32);
    std::memcpy(e.b + QE_TEXT_FONT, "VectorFont", 10);
    t.Add(e);
  }
  t.Draw();
  EXPECT_GT(t.Args("Polyline").size() + t.Args("LineTo").size(), 6878u);
  EXPECT_TRUE(plat::SaveDCImagePng(t.dc, plat::test::RunOutputFolder("strokefont_look") + "/all.png"));
  for (QorvRef r : refs) QorvRefRelease(r, nullptr);
}

}  // namespace
