// The stroke glyph reader on small font files made here: strokes across continuation
// records, links that end a glyph, records outside the file, and a chain that never ends.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "model/strokefont.h"

using namespace qorv;

namespace {

using Seg = std::tuple<int, int, int, int>;

// A file of the given range with rows enough for row byte lastRow.
struct File {
  int range;
  std::vector<uint8_t> bytes;
  File(int range, int rows) : range(range), bytes(6144 * rows, 0) {}
  void Put(unsigned code, std::vector<uint16_t> words) {
    static const unsigned first[3] = {0x20, 0x50, 0x75};
    size_t off = ((code >> 8) - first[range - 1]) * 6144 + ((code & 0xFF) - 0x21) * 64;
    words.resize(32, 0);
    for (int i = 0; i < 32; ++i) bytes[off + 2 * i] = words[i] & 0xFF, bytes[off + 2 * i + 1] = words[i] >> 8;
  }
  std::vector<Seg> Walk(unsigned code, bool* found = nullptr) {
    GlyphReader r(range, bytes.data(), bytes.size());
    std::vector<Seg> out;
    bool ok = WalkGlyph(r, code, [&](int a, int b, int c, int d) { out.emplace_back(a, b, c, d); });
    if (found) *found = ok;
    return out;
  }
};

TEST(StrokeGlyphs, StrokesRunOnThroughContinuationRecords) {
  File f(1, 4);
  // Words 0..29 pen-down points along row 1; word 30 a start point whose pen-down point is
  // word 0 of the continuation.
  std::vector<uint16_t> w;
  for (int i = 0; i < 30; ++i) w.push_back((uint16_t)(10000 + (i % 24) * 100 + 1));
  w.push_back(505);
  w.push_back(0x2222);
  f.Put(0x2221, w);
  f.Put(0x2222, {10000 + 709, 0xFFFF});
  auto segs = f.Walk(0x2221);
  ASSERT_EQ(segs.size(), 31u);
  EXPECT_EQ(segs[0], Seg(0, 0, 0, 1));  // from grid (0, 0) before any start point
  EXPECT_EQ(segs[1], Seg(0, 1, 1, 1));
  EXPECT_EQ(segs[30], Seg(5, 5, 7, 9));
  // A pen-down word below 10,000 after a start point is taken as it is.
  f.Put(0x2223, {101, 302, 0xFFFF});
  EXPECT_EQ(f.Walk(0x2223), (std::vector<Seg>{{1, 1, 3, 2}}));
  // 0xFFFF after a start point ends the glyph.
  f.Put(0x2224, {101, 0xFFFF});
  EXPECT_TRUE(f.Walk(0x2224).empty());
}

TEST(StrokeGlyphs, LinksThatEndAGlyph) {
  File f(1, 4);
  std::vector<uint16_t> full(31, 10000 + 1212);
  full[0] = 10000 + 101;
  auto withLink = [&](uint16_t link) {
    std::vector<uint16_t> w = full;
    w.push_back(link);
    return w;
  };
  struct Case {
    uint16_t link;
    size_t segments;
  } cases[] = {
      {0, 31},       // link 0 ends without 0xFFFF
      {0x2010, 31},  // a record before the file's rows
      {0x7E7E, 31},  // past the file's end
      {0x2322, 32},  // a continuation with one pen-down point
  };
  f.Put(0x2322, {10000 + 2424, 0xFFFF});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    f.Put(0x2221, withLink(c.link));
    EXPECT_EQ(f.Walk(0x2221).size(), c.segments);
  }
  // A record that links to itself is followed 64 times and no more.
  f.Put(0x2230, withLink(0x2230));
  EXPECT_EQ(f.Walk(0x2230).size(), 31u * GlyphReader::kMaxRecords);
}

TEST(StrokeGlyphs, CodesOutsideTheirFileDrawNothing) {
  File one(1, 3);  // rows 0x21 and 0x22 only
  one.Put(0x2221, {100, 10000 + 124, 0xFFFF});
  bool found = false;
  EXPECT_EQ(one.Walk(0x2221, &found).size(), 1u);
  EXPECT_TRUE(found);
  one.Walk(0x2321, &found);
  EXPECT_FALSE(found);
  GlyphReader none(1, nullptr, 0);
  EXPECT_FALSE(none.Start(0x2221));
  GlyphReader odd(4, one.bytes.data(), one.bytes.size());
  EXPECT_FALSE(odd.Start(0x2221));
  // A file cut inside a record.
  File cut(2, 1);
  cut.Put(0x507E, {100, 10000 + 124, 0xFFFF});
  cut.bytes.resize(cut.bytes.size() - 150);  // the record's last 22 bytes gone
  cut.Walk(0x507E, &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(StrokeFontRange(0x2121), 0);
  EXPECT_EQ(StrokeFontRange(0x2122), 1);
  EXPECT_EQ(StrokeFontRange(0x4F7E), 1);
  EXPECT_EQ(StrokeFontRange(0x5021), 2);
  EXPECT_EQ(StrokeFontRange(0x7520), 2);
  EXPECT_EQ(StrokeFontRange(0x7521), 3);
  EXPECT_EQ(StrokeFontRange(0x767E), 3);
  EXPECT_EQ(StrokeFontRange(0x767F), 0);
}

}  // namespace
