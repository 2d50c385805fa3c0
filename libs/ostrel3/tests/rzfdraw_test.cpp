// Drawing files drawn into a recording device: colours and modes, fitting, what is too
// small to draw, texts, dashed lines, groups, and the drawing cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../src/rzfcache.h"
#include "halvoapidb/qorvdb.h"
#include "ostrel3/rzfdraw.h"
#include "plat/gdi.h"
#include "plat/dc.h"
#include "plat/files.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"
#include "rzfload_fixture.h"
#include "tirnel3/testing/installation.h"

using namespace ostrel3test;

namespace {

// Draw leaves its device in dc_, so a test can ask Calls for the other functions recorded during
// the same drawing.
class RzfDrawTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    Put("C:\\D\\keep.txt", "");
    // The drawing cache outlives a single test, so it is emptied on both sides; the counts checked
    // below rely on starting at zero.
    MyFQorvDeleteDB();
  }
  void TearDown() override {
    MyFQorvDeleteDB();
    if (dc_) DeleteDC(dc_);
    InstallationTest::TearDown();
  }
  // Draws the file into a fresh recording device and returns its line calls.
  std::vector<plat::GdiCall> Draw(const char* path, RECT r, int colorMode = 0, int fit = 2, int cache = 0,
                                  int* result = nullptr) {
    // A fresh device each time keeps the calls of an earlier drawing out of the result.
    if (dc_) DeleteDC(dc_);
    dc_ = plat::CreateRecordingDC(400, 300);
    const int got = DrawRzfFile(dc_, &r, path, colorMode, fit, cache);
    if (result) *result = got;
    return plat::RecordedCalls(dc_, "LineTo");
  }
  // Valid only after Draw, as there is no device before it.
  std::vector<plat::GdiCall> Calls(const char* name) { return plat::RecordedCalls(dc_, name); }
  HDC dc_ = nullptr;
};

// Each case draws a single line and reads the pen it was drawn with. A COLORREF holds blue in its
// high byte, so 0xFF0000 is blue and 0x0000FF is red.
TEST_F(RzfDrawTest, ColourModesAndTheContrastRule) {
  struct Case { int mode, index; COLORREF pen; } cases[] = {
      {0, 1, 0xFF0000}, {0, 7, 0xFFFFFF}, {1, 1, 0xFF0000},
      {1, 7, 0xFFFFFF},  // entry 7 made black equals entry 0, and the contrast rule turns it
      {0, 0, 0xFFFFFF},                                        // the background colour stands out
      {2, 7, 0x000000}, {2, 0, 0x000000}, {2, 2, 0x0000FF},   // white background reference
      {3, 1, 0xFFFFFF}, {3, 200, 0xFFFFFF},                    // everything white
      {4, 1, 0x000000}, {4, 12, 0x000000},                     // everything black
      {0, 300, 0x000000}, {0, -5, 0x000000},                   // outside the table
      {0, 20, 0xFFFFFF},                                       // an unset entry is black like entry 0
  };
  for (const Case& c : cases) {
    // The same file is rewritten for every case, which works because Draw leaves the cache off by
    // default.
    ASSERT_EQ(SaveDrawing("C:\\D\\c-1.tcf", Form::kRzx, {Colored(Line(0, 0, 100, 50), c.index)}, "t"), 1);
    auto lines = Draw("C:\\D\\c-1.tcf", RECT{0, 0, 200, 100}, c.mode);
    // Stops here when the line is missing, since the next check reads its first entry.
    ASSERT_EQ(lines.size(), 1u) << c.mode << "/" << c.index;
    EXPECT_EQ(lines[0].penColor, c.pen) << "mode " << c.mode << " index " << c.index;
  }
}

// Expected values are start x, y and end x, y. In the first case the ends lie 100 and 50 units
// from the middle: 100 * 0.45 = 45 gives x 5 and 95, and 50 * 0.45 = 22.5 is cut to 22, giving y
// 72 and 28.
TEST_F(RzfDrawTest, FitModes) {
  ASSERT_EQ(SaveDrawing("C:\\D\\f-1.tcf", Form::kRzx, {Line(0, 0, 200, 100)}, "t"), 1);
  struct Case { int fit; RECT rect; std::vector<long> line; } cases[] = {
      // The square at the left: scale 100 / 200 * 0.9, centre (50, 50).
      {1, {0, 0, 200, 100}, {5, 72, 95, 28}},
      // Both sides: the height decides (scale 0.9), centre (100, 50).
      {2, {0, 0, 200, 100}, {10, 95, 190, 5}},
      // Both sides of a narrow target: the width decides (scale 0.45).
      {2, {0, 0, 100, 200}, {5, 122, 95, 78}},
      // The larger extent into the height.
      {0, {0, 0, 300, 100}, {105, 72, 195, 28}},
  };
  for (const Case& c : cases) {
    auto lines = Draw("C:\\D\\f-1.tcf", c.rect, 0, c.fit);
    ASSERT_EQ(lines.size(), 1u) << c.fit;
    EXPECT_EQ(lines[0].args, c.line) << "fit " << c.fit;
  }
}

TEST_F(RzfDrawTest, ShapesTooSmallToDrawAreLeftOut) {
  // Extents 90 high drawn 100 high: one pixel per unit.
  auto drawing = [&](QorvElement e) {
    // The vertical line fixes the scale at 100 / 90 * 0.9 = 1 and is always drawn itself, so a
    // count of one means that the second element was left out.
    return SaveDrawing("C:\\D\\s-1.tcf", Form::kRzx, {Line(0, 0, 0, 90), e}, "t");
  };
  const RECT r{0, 0, 100, 100};
  ASSERT_EQ(drawing(Circle(40, 40, 1)), 1);
  EXPECT_EQ(Draw("C:\\D\\s-1.tcf", r).size(), 1u) << "radius of exactly one pixel";
  ASSERT_EQ(drawing(Circle(40, 40, 1.5)), 1);
  // A circle is drawn as a chain of short lines, so only a lower bound is checked.
  EXPECT_GT(Draw("C:\\D\\s-1.tcf", r).size(), 3u);
  // At this size the ellipse would span hundreds of pixels and is still left out, so its limit is
  // not one of device pixels, unlike the circle's above.
  ASSERT_EQ(SaveDrawing("C:\\D\\e-1.tcf", Form::kRzx, {Line(0, 0, 0, 1), EllipseElement(0, 0, 2.5, 0, 0.4)}, "t"), 1);
  EXPECT_EQ(Draw("C:\\D\\e-1.tcf", RECT{0, 0, 1000, 1000}).size(), 1u) << "half-axes 2.5 and 1";
  ASSERT_EQ(SaveDrawing("C:\\D\\e-1.tcf", Form::kRzx, {Line(0, 0, 0, 1), EllipseElement(0, 0, 3, 0, 0.4)}, "t"), 1);
  EXPECT_GT(Draw("C:\\D\\e-1.tcf", RECT{0, 0, 1000, 1000}).size(), 10u);
}

TEST_F(RzfDrawTest, TextsByFontOrAsTheirBox) {
  // Extents 9 high drawn 100 high: ten pixels per unit.
  ASSERT_EQ(SaveWith("C:\\D\\t-1.tcf", Form::kRzx, [](QorvDbHandle* h) {
              // This line sets the scale: 100 / 9 * 0.9 = 10. A text height of 0.3 is then 3
              // pixels, below the 4 from which characters are drawn.
              QorvElement l = Line(0, 0, 0, 9);
              QorvAppendElement(&l, h);
              QorvElement t = Colored(Text(h, "AB", 2, 2, 0.3), 0);
              QorvAppendElement(&t, h);
            }), 1);
  auto lines = Draw("C:\\D\\t-1.tcf", RECT{0, 0, 100, 100});
  EXPECT_EQ(Calls("TextOut").size(), 0u) << "three pixels high: the box";
  // The line that sets the scale comes first, then the four sides of the box.
  ASSERT_EQ(lines.size(), 5u);
  // Box of two full-width cells 0.3 wide each, 0.3 high, from the insertion point up.
  EXPECT_EQ(lines[1].args[2] - lines[1].args[0], 6);
  // The second side runs down the page, so its y grows by the text height.
  EXPECT_EQ(lines[2].args[3] - lines[2].args[1], 3);

  const double halfPi = 1.5707963267948966;
  ASSERT_EQ(SaveWith("C:\\D\\t-1.tcf", Form::kRzx, [&](QorvDbHandle* h) {
              QorvElement l = Line(0, 0, 0, 9);
              QorvAppendElement(&l, h);
              // Five characters in six bytes: a letter, a backslash, mark byte 1, a half-width
              // katakana and a double-byte pair. The angle turns the text a quarter to the left.
              QorvElement t = Colored(Text(h, "A\\\x01\xb1\x88\x9f", 2, 2, 0.5, halfPi), 0);
              QorvAppendElement(&t, h);
              // The flag 0x80 keeps single bytes at half width, so these two characters are not
              // replaced by full-width ones.
              QorvElement half = Colored(Text(h, "Ab", 2, 6, 0.5, 0, 0x80), 3);
              QorvAppendElement(&half, h);
            }), 1);
  // Mode 2 makes palette entry 0 white, which lets the check of the text with index 0 tell it from
  // black.
  Draw("C:\\D\\t-1.tcf", RECT{0, 0, 100, 100}, 2);
  auto texts = Calls("TextOut");
  // One call for each character: five of the first text and two of the second.
  ASSERT_EQ(texts.size(), 7u);
  const std::vector<std::string> want = {"\x82\x60", "\x81\x8f", "\x81\x7d", "\x83\x41", "\x88\x9f", "A", "b"};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(texts[i].text, want[i]) << i;
  EXPECT_STREQ(texts[0].font.lfFaceName, "ＭＳ 明朝");
  EXPECT_EQ(texts[0].font.lfCharSet, 128);
  EXPECT_EQ(texts[0].font.lfPitchAndFamily, 0x30);
  EXPECT_EQ(texts[0].font.lfEscapement, 900);
  // Height 0.5 at ten pixels per unit is 5; the width is half of that, cut to 2.
  EXPECT_EQ(texts[0].font.lfHeight, 5);
  EXPECT_EQ(texts[0].font.lfWidth, 2);
  EXPECT_EQ(texts[0].bkMode, TRANSPARENT);
  // Turned a quarter: the characters go up the page, one full cell apart.
  EXPECT_EQ(texts[1].args[0], texts[0].args[0]);
  // Device y grows downward, so the second character has the smaller y. The step is one cell of
  // 0.5 units, 5 pixels.
  EXPECT_EQ(texts[0].args[1] - texts[1].args[1], 5);
  EXPECT_EQ(texts[0].textColor, 0xFFFFFFu) << "index 0: palette entry 0 (white in mode 2)";
  EXPECT_EQ(texts[5].textColor, 0xFF00FFu);
  // Single bytes at half width.
  EXPECT_EQ(texts[6].args[0] - texts[5].args[0], 2);
}

// Three parallel lines share the drawing: one with a pattern of zero lengths, one whose pattern
// has too many entries, and one with a line type beyond the styles. The first must still come out
// as dashes and reach its end; the other two must be solid.
TEST_F(RzfDrawTest, DashesOfZeroLengthStepToTheEndPoint) {
  ASSERT_EQ(SaveWith("C:\\D\\d-1.tcf", Form::kRzx, [](QorvDbHandle* h) {
              QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
              info->styles[5].count = 2;
              info->styles[5].dash[0] = info->styles[5].dash[1] = 0;
              info->styles[31].count = 17;  // out of range: drawn solid
              QorvElement a = Line(0, 0, 90, 0);
              a.b[QE_LTYPE] = 5;
              QorvAppendElement(&a, h);
              QorvElement b = Line(0, 9, 90, 9);
              b.b[QE_LTYPE] = 31;
              QorvAppendElement(&b, h);
              QorvElement c = Line(0, 18, 90, 18);
              c.b[QE_LTYPE] = 200;
              QorvAppendElement(&c, h);
            }), 1);
  // One pixel per unit: the dashed line runs from x 5 to x 95.
  auto lines = Draw("C:\\D\\d-1.tcf", RECT{0, 0, 100, 20});
  std::vector<plat::GdiCall> dashed, solid;
  // The dashed line was appended first, so the y of the first recorded call tells its dashes from
  // the two solid lines.
  for (auto& l : lines) (l.args[1] == lines.front().args[1] ? dashed : solid).push_back(l);
  ASSERT_GT(dashed.size(), 40u);
  long lastEnd = 0;
  for (auto& l : dashed) {
    // Calls without length would show here: a line to the point the pen stands on is to be left
    // out, not recorded.
    EXPECT_GT(l.args[2], l.args[0]);
    EXPECT_LE(l.args[2] - l.args[0], 1) << "a dash of 0.8 pixels";
    // A dash may start where the last one ended, but not before it, so the dashes run forward
    // without overlap.
    EXPECT_GE(l.args[0], lastEnd) << "gaps between dashes";
    lastEnd = l.args[2];
  }
  // The first dash (5 to 5.8) ends on the pixel it starts on and draws nothing.
  EXPECT_EQ(dashed.front().args[0], 6);
  EXPECT_EQ(dashed.back().args[2], 95) << "the last dash ends on the end point";
  // One call for each solid line, over its full 90 pixels.
  ASSERT_EQ(solid.size(), 2u);
  for (auto& l : solid) EXPECT_EQ(l.args[2] - l.args[0], 90);
  EXPECT_EQ(lines[0].penStyle, 3u) << "line type 5 is dash-dot";
}

TEST_F(RzfDrawTest, GroupMembersCountInTheExtents) {
  ASSERT_EQ(SaveWith("C:\\D\\g-1.tcf", Form::kRzx, [](QorvDbHandle* h) {
              QorvElement g = OfKindGroup();
              // Members are attached to the node returned for the group, so the group has to be
              // appended before them.
              QorvElemNode* head = QorvAppendElement(&g, h);
              QorvElement a = Line(0, 0, 1, 1), b = Line(99, 99, 100, 100);
              QorvAppendMemberElement(&a, head, h);
              QorvAppendMemberElement(&b, head, h);
            }), 1);
  auto lines = Draw("C:\\D\\g-1.tcf", RECT{0, 0, 100, 100});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].args, (std::vector<long>{5, 95, 6, 94}));
  EXPECT_EQ(lines[1].args, (std::vector<long>{94, 6, 95, 5}));
}

TEST_F(RzfDrawTest, OnlyAReadDrawingDraws) {
  ASSERT_EQ(SaveDrawing("C:\\D\\m-1.tcf", Form::kRzx, {Line(0, 0, 10, 10)}, "t"), 1);
  // A value that the checks do not expect, so that a 0 must come from the call.
  int result = -9;
  Draw("", RECT{0, 0, 10, 10}, 0, 2, 0, &result);
  EXPECT_EQ(result, 0);
  Draw("C:\\D\\none-1.tcf", RECT{0, 0, 10, 10}, 0, 2, 1, &result);
  EXPECT_EQ(result, 0);
  {
    // The other library folder holds until the end of this block; the preview further down needs
    // the real one again.
    plat::test::LibraryFolderAs none(Host("C:\\nolibs"));
    // The cache must not hide the failure, so both ways of reading are tried.
    for (int cache : {0, 1}) {
      EXPECT_TRUE(Draw("C:\\D\\m-1.tcf", RECT{0, 0, 10, 10}, 0, 2, cache, &result).empty());
      EXPECT_EQ(result, 0) << "no library: nothing read, " << cache;
    }
  }
  // Failed reads with the cache on must leave no entry behind; otherwise a later call could find
  // an empty drawing.
  EXPECT_EQ(ostrel3::RzfCacheCount(), 0);
  const RECT small{0, 0, 10, 10};
  // Draws into the device left by the last Draw. The same file now succeeds, so the earlier
  // failure was not remembered.
  EXPECT_EQ(DrawRzfPreview(dc_, "C:\\D\\m-1.tcf", &small, 0), 1);
}

TEST_F(RzfDrawTest, CacheKeepsFiveHundredDrawingsByPath) {
  // Two drawings of one name in two folders are two entries.
  Put("C:\\E\\keep.txt", "");
  // One line is horizontal and the other vertical, so a mix-up of the two entries would show in
  // the coordinates.
  ASSERT_EQ(SaveDrawing("C:\\D\\same.tcf", Form::kRzx, {Line(0, 0, 10, 0)}, "t"), 1);
  ASSERT_EQ(SaveDrawing("C:\\E\\same.tcf", Form::kRzx, {Line(0, 0, 0, 10)}, "t"), 1);
  auto a = Draw("C:\\D\\same.tcf", RECT{0, 0, 100, 100}, 0, 2, 1);
  auto b = Draw("C:\\E\\same.tcf", RECT{0, 0, 100, 100}, 0, 2, 1);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(a[0].args, b[0].args);
  EXPECT_EQ(ostrel3::RzfCacheCount(), 2);
  // Letter case does not make another entry.
  Draw("c:\\d\\SAME.tcf", RECT{0, 0, 100, 100}, 0, 2, 1);
  EXPECT_EQ(ostrel3::RzfCacheCount(), 2);
  MyFQorvDeleteDB();
  EXPECT_EQ(ostrel3::RzfCacheCount(), 0);

  ASSERT_EQ(SaveDrawing("C:\\D\\x.tcf", Form::kRzx, {Line(0, 0, 10, 5)}, "t"), 1);
  // One saved drawing is copied to 501 names, one more than the cache holds; only the paths
  // differ.
  const std::string bytes = Get("C:\\D\\x.tcf");
  auto name = [](int i) { return "C:\\D\\c" + std::to_string(i) + ".tcf"; };
  for (int i = 0; i <= 500; ++i) Put(name(i), bytes);
  HDC dc = plat::CreateRecordingDC(50, 50);
  RECT r{0, 0, 20, 20};
  // Fills the cache to its limit in the order of the numbers, which makes c0 the oldest entry.
  for (int i = 0; i < 500; ++i) ASSERT_EQ(DrawRzfFile(dc, &r, name(i).c_str(), 0, 2, 1), 1) << i;
  EXPECT_EQ(ostrel3::RzfCacheCount(), 500);
  // Drawn from the cache once the files are gone; a hit keeps its place.
  ASSERT_TRUE(DeleteFile(name(0).c_str()));
  // With the files of c0 and c1 deleted, a result of 1 for either can only come from the cache.
  ASSERT_TRUE(DeleteFile(name(1).c_str()));
  // This hit must not make c0 any younger: it is still the one to go when c500 comes in next.
  EXPECT_EQ(DrawRzfFile(dc, &r, name(0).c_str(), 0, 2, 1), 1);
  EXPECT_EQ(DrawRzfFile(dc, &r, name(500).c_str(), 0, 2, 1), 1);
  EXPECT_EQ(ostrel3::RzfCacheCount(), 500);
  // c0 now has to be read from its deleted file and fails. c1 is still found afterwards, so only
  // one entry made room and the failed read pushed out nothing.
  EXPECT_EQ(DrawRzfFile(dc, &r, name(0).c_str(), 0, 2, 1), 0) << "the oldest left for the 501st";
  EXPECT_EQ(DrawRzfFile(dc, &r, name(1).c_str(), 0, 2, 1), 1);
  DeleteDC(dc);
}

}  // namespace

namespace {
// Checks only that the drawing succeeds and the image is saved; the look of lines, dashes, curves
// and texts is left to whoever opens the picture.
TEST_F(RzfDrawTest, PictureOfADrawing) {
  ASSERT_EQ(SaveWith("C:\\D\\look-1.tcf", Form::kRzx, [](QorvDbHandle* h) {
              QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
              // Style 2 gets dashes of 3 units and gaps of 1.5; the line added last but one uses
              // it through its line type.
              info->styles[2].count = 2;
              info->styles[2].dash[0] = 3;
              info->styles[2].dash[1] = 1.5;
              const QorvElement parts[] = {
                  Colored(Line(0, 0, 200, 0), 8), Colored(Line(200, 0, 200, 120), 8),
                  Colored(Line(200, 120, 0, 120), 8), Colored(Line(0, 120, 0, 0), 8),
                  Colored(Circle(40, 60, 20), 2), Colored(EllipseElement(120, 60, 150, 75, 0.5), 4),
                  Colored(Text(h, "配管 VP100", 10, 100, 8), 1), Colored(Text(h, "縦書き", 180, 110, 8, 0, 0x20), 5),
                  Colored(Text(h, "斜め", 70, 20, 8, 0.5), 9), Colored(Text(h, "half", 10, 10, 6, 0, 0x80), 12),
              };
              for (const QorvElement& e : parts) QorvAppendElement(&e, h);
              QorvElement dashed = Colored(Line(10, 85, 190, 85), 3);
              dashed.b[QE_LTYPE] = 2;
              QorvAppendElement(&dashed, h);
              QorvElement arc = Colored(Arc(40, 60, 28, 0.3, 2.2), 10);
              QorvAppendElement(&arc, h);
            }), 1);
  HDC dc = plat::CreateImageDC(420, 260);
  // A margin of 10 pixels leaves 400 by 240, the same proportion as the frame of 200 by 120, so
  // neither side alone decides the scale.
  RECT r{10, 10, 410, 250};
  EXPECT_EQ(DrawRzfFile(dc, &r, "C:\\D\\look-1.tcf", 1, 2, 0), 1);
  EXPECT_TRUE(plat::SaveDCImagePng(dc, plat::test::RunOutputFolder("ostrel3") + "/drawing.png"));
  DeleteDC(dc);
}
}  // namespace
