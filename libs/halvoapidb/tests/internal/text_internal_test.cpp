// Text geometry: cells, extents, alignment offsets and frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "model/library.h"
#include "model/text.h"
#include "uldratest/testsupport.h"

using namespace qorv;
using namespace qorv_rec;

namespace {
QorvElement TextRec(double h, double w, double spacing, int align, const char* font = "ＭＳ ゴシック",
                    int16_t flags = 0) {
  QorvElement e{};
  SetKind(e, QORV_TEXT);
  SetF64(e, QE_TEXT_HEIGHT, h);
  SetF64(e, QE_TEXT_WFACTOR, w);
  SetF64(e, QE_TEXT_SPACING, spacing);
  e.b[QE_TEXT_ALIGN] = (uint8_t)align;
  std::strncpy((char*)e.b + QE_TEXT_FONT, font, 31);
  SetI16(e, QE_TEXT_FLAGS, flags);
  return e;
}
}  // namespace

TEST(Text, LeadBytesAndFullWidthCodes) {
  EXPECT_TRUE(IsDBCSLeadByte(0x81));
  EXPECT_TRUE(IsDBCSLeadByte(0x9F));
  EXPECT_TRUE(IsDBCSLeadByte(0xE0));
  EXPECT_TRUE(IsDBCSLeadByte(0xFC));
  EXPECT_FALSE(IsDBCSLeadByte(0xA0));
  EXPECT_FALSE(IsDBCSLeadByte(0x41));
  EXPECT_EQ(FullWidthCode('0'), 0x824F);
  EXPECT_EQ(FullWidthCode('A'), 0x8260);
  EXPECT_EQ(FullWidthCode('z'), 0x829A);
  EXPECT_EQ(FullWidthCode('"'), 0x8168);
  EXPECT_EQ(FullWidthCode('\\'), 0x818F);
  EXPECT_EQ(FullWidthCode('~'), 0x8150);
  EXPECT_EQ(FullWidthCode(0xB1), 0x8341);  // ｱ
  EXPECT_EQ(FullWidthCode(0xDE), 0x814A);
  EXPECT_EQ(FullWidthCode(0xA1), 0x8142);
  EXPECT_EQ(FullWidthCode(0xB0), 0x815B);
  EXPECT_EQ(FullWidthCode(0x20), 0x8140);
  EXPECT_EQ(FullWidthCodeLow('A'), 0x6082);
}

TEST(Text, FixedPitchExtentsAndAlignment) {
  // Without dictionaries a "VectorPF" text measures like a fixed-pitch text.
  QorvElement e = TextRec(4, 1, 1, 5, "VectorPF ABCD WXYZ");
  TextCtx t = TextContext(e, "ABCDE");
  EXPECT_EQ(t.mode, 0);
  Size2 ext = TextExtent(t);
  EXPECT_DOUBLE_EQ(ext.x, 20);  // five cells of w x h, no pair spacing without dictionaries
  EXPECT_DOUBLE_EQ(ext.y, 4);
  Size2 off = TextAlignOffset(t);
  EXPECT_DOUBLE_EQ(off.x, 10);
  EXPECT_DOUBLE_EQ(off.y, 2);

  QorvElement f = TextRec(4, 1, 0, 1);
  TextCtx ft = TextContext(f, "ABCDE");
  EXPECT_EQ(ft.mode, 2);
  ext = TextExtent(ft);
  EXPECT_DOUBLE_EQ(ext.x, 20);
  Size2 shift = TextAlignShift(ft, 9);
  EXPECT_DOUBLE_EQ(shift.x, -20);
  EXPECT_DOUBLE_EQ(shift.y, 4);

  // Spacing between characters, not after the last.
  QorvElement s = TextRec(2, 1.5, 0.5, 3);
  ext = TextExtent(TextContext(s, "ABC"));
  EXPECT_DOUBLE_EQ(ext.x, 3 * 3 + 2 * 0.5);
  EXPECT_EQ(TextExtent(TextContext(s, "")).x, 0);

  // Half-width single bytes with flag 0x80; a double-byte character takes a whole cell.
  QorvElement half = TextRec(4, 1, 0, 11, "ＭＳ ゴシック", 0x80);
  TextCtx ht = TextContext(half, "Aあ");
  EXPECT_EQ(ht.mode, 1);
  ext = TextExtent(ht);
  EXPECT_DOUBLE_EQ(ext.x, 2 + 4);
  off = TextAlignOffset(ht);  // the middle of the last character
  EXPECT_DOUBLE_EQ(off.x, 6 - 2);
  EXPECT_DOUBLE_EQ(off.y, 2);
  ht.align = 0;  // the middle of the first: a half-width single byte takes its whole cell
  off = TextAlignOffset(ht);
  EXPECT_DOUBLE_EQ(off.x, 2);

  // Vertical writing stacks the cells.
  QorvElement v = TextRec(3, 1, 1, 1, "ＭＳ 明朝", 0x20);
  ext = TextExtent(TextContext(v, "あいう"));
  EXPECT_DOUBLE_EQ(ext.x, 3);
  EXPECT_DOUBLE_EQ(ext.y, 9 + 2);
}

TEST(Text, FrameCorners) {
  QorvElement e = TextRec(2, 1, 0, 1);
  SetF64(e, QE_TEXT_X, 10);
  SetF64(e, QE_TEXT_Y, 20);
  TextCtx t = TextContext(e, "AB");  // extent (4, 2), alignment 1 offset (0, 2)
  uint8_t frame[96];
  TextFrame(t, e, frame);
  auto at = [&](int off) { double v; std::memcpy(&v, frame + off, 8); return v; };
  EXPECT_DOUBLE_EQ(at(24), 10);  // P1 = origin
  EXPECT_DOUBLE_EQ(at(32), 18);
  EXPECT_DOUBLE_EQ(at(0), 10);   // P0 = origin + (0, H)
  EXPECT_DOUBLE_EQ(at(8), 20);
  EXPECT_DOUBLE_EQ(at(48), 14);  // P2 = origin + (W, 0)
  EXPECT_DOUBLE_EQ(at(72), 14);  // P3 = P2 + (0, H)
  EXPECT_DOUBLE_EQ(at(80), 20);
}

TEST(Text, DictionaryMetrics) {
  Library& L = Lib();
  Dictionary d{};
  std::strcpy(d.code, "ABCD");
  d.kind = 0;
  d.metrics.Set(65)[1] = 6;  // "A": width 6 in design units of 6
  size_t before = L.dicts.size();
  L.dicts.push_back(std::move(d));
  QorvElement e = TextRec(6, 1, 0, 1, "VectorPF ABCD WXYZ");
  TextCtx t = TextContext(e, "AA");
  ASSERT_EQ(t.d0, (int)before);
  EXPECT_DOUBLE_EQ(CharWidth(t, 'A'), 6);
  EXPECT_DOUBLE_EQ(PairSpacing(t, 'A', 'A'), 1.2);  // m2 of the first, m0 of the second
  EXPECT_DOUBLE_EQ(TextExtent(t).x, 6 + 1.2 + 6);
  L.dicts.pop_back();
}

// The metric and shift tables are kept in runs of 256 codes: the codes on both sides of a
// run's edge, the last code, a code of a run the file touches but does not list and one
// of a run it never touches each read what the file or the defaults say.
TEST(Text, DictionaryFilesCodesAtTheEdgesOfTheTables) {
  auto field = [](const std::string& v, size_t w) { return v + std::string(w - v.size(), ' '); };
  auto metricLine = [&](unsigned code, const char* m1, const char* m2, const char* m3, const char* m4,
                        const char* m5) {
    return field(std::to_string(code), 10) + field(m1, 20) + field(m2, 20) + field(m3, 20) + field(m4, 20) +
           field(m5, 20) + "\r\n";
  };
  plat::test::TempSuite suite;
  suite.Write("C:\\ED\\cfg\\vdic_e.dat", "1\r\nEDGE\r\nedges\r\nedges of the tables\r\n" +
                                            metricLine(255, "1", "2", "3", "4", "5") +
                                            metricLine(256, "6", "7", "8", "9", "10") +
                                            metricLine(0x8ABF, "11", "12", "13", "14", "15") +
                                            metricLine(65535, "16", "17", "18", "19", "20") +
                                            metricLine(65536, "99", "99", "99", "99", "99"));
  suite.Write("C:\\ED\\cfg\\vdicoffset.dat", field("255", 30) + "2.5\r\n" + field("256", 30) + "-3\r\n" +
                                                 field("65535", 30) + "7\r\n" + field("65536", 30) + "9\r\n");
  Library& L = Lib();
  const std::string saved = L.folder;
  L.folder = "C:\\ED\\";
  LoadDictionaries(L);
  ASSERT_EQ(L.dicts.size(), 1u);
  ASSERT_NE(L.offsets, nullptr);
  const std::vector<double> defaults = {0, 4.8, 1.2, 6, 0, 9};
  const struct {
    unsigned code;
    std::vector<double> metrics;
    double offset;
  } cases[] = {
      {255, {0, 1, 2, 3, 4, 5}, 2.5},       {256, {0, 6, 7, 8, 9, 10}, 3},
      {254, defaults, 0},                   {257, defaults, 0},
      {0x8ABF, {0, 11, 12, 13, 14, 15}, 0}, {0x8AC0, defaults, 0},
      {65535, {0, 16, 17, 18, 19, 20}, 7}, {65534, defaults, 0},
      {512, defaults, 0},                   {0, defaults, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const double* m = L.dicts[0].metrics.At(c.code);
    EXPECT_EQ(std::vector<double>(m, m + 6), c.metrics);
    EXPECT_EQ(L.offsets->At(c.code)[0], c.offset);
  }
  FreeDictionaries(L);
  L.folder = saved;
}
