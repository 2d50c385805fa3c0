// Annotation marks of a scanned page (tag 32932) become lines and texts of the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "raster_fixture.h"

using namespace rtest;

namespace {

// The bytes of tag 32932, block by block (little-endian).
struct Marks {
  std::vector<uint8_t> v;
  Marks() {
    U32(1);  // header
    U32(0);  // format
  }
  void U32(uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back((uint8_t)(x >> (8 * i)));
  }
  // An eight-letter name such as OiAnoDat fills the name field with no terminating zero, while
  // OiIndex is padded with one. The length written is the true size of data, so a block with a
  // false length has to be put together by hand.
  void Named(const char* name, const std::vector<uint8_t>& data) {
    U32(6);
    U32(0);
    char n[8] = {};
    std::memcpy(n, name, std::min<size_t>(8, std::strlen(name)));
    v.insert(v.end(), n, n + 8);
    U32((uint32_t)data.size());
    v.insert(v.end(), data.begin(), data.end());
  }
  static std::vector<uint8_t> Text(const std::string& s) {
    std::vector<uint8_t> d(s.begin(), s.end());
    d.push_back(0);
    return d;
  }
  // The box is 10 by 10 pixels from left and top, and bytes not set here stay zero.
  void Attributes(int type, int left, int top, uint32_t colour, int fontHeight = 0, const char* face = "") {
    std::vector<uint8_t> a(168);
    auto put = [&](size_t at, uint32_t x) {
      for (int i = 0; i < 4; ++i) a[at + i] = (uint8_t)(x >> (8 * i));
    };
    put(0, (uint32_t)type);
    put(4, (uint32_t)left);
    put(8, (uint32_t)top);
    put(12, (uint32_t)left + 10);
    put(16, (uint32_t)top + 10);
    put(20, colour);
    put(48, (uint32_t)fontHeight);
    // At most 31 bytes are copied into the zeroed block, so a longer face name still ends in a
    // zero.
    std::strncpy((char*)a.data() + 76, face, 31);
    U32(5);
    U32(168);
    v.insert(v.end(), a.begin(), a.end());
  }
  // xy holds x and y in turn, counted from the left and top of the mark's attributes. The count
  // field is the number of pairs: {0, 0, 200, 100} gives 2.
  void Points(std::vector<int> xy) {
    std::vector<uint8_t> d;
    auto put = [&](uint32_t x) {
      for (int i = 0; i < 4; ++i) d.push_back((uint8_t)(x >> (8 * i)));
    };
    put(8);
    put((uint32_t)xy.size() / 2);
    for (int c : xy) put((uint32_t)c);
    Named("OiAnoDat", d);
  }
  void AnText(const std::string& s) {
    std::vector<uint8_t> d(16);
    auto t = Text(s);
    d.insert(d.end(), t.begin(), t.end());
    Named("OiAnText", d);
  }
  void Index() { Named("OiIndex", Text("1")); }
};

// A one-page 1,000 x 500 picture of 200 x 100 mm carrying the marks.
std::vector<uint8_t> PageWithMarks(const Marks* m) {
  TiffBuilder b;
  auto& page = b.NewPage();
  // A row of 1,000 one-bit pixels takes 125 bytes. Unit 3 is the centimetre, so 50 pixels per
  // centimetre make 20 x 10 cm, or 0.2 mm a pixel, the scale behind the expected coordinates
  // below.
  b.Basic(page, 1000, 500, 1, std::vector<uint8_t>(125 * 500));
  page.entries.push_back(b.Short(296, 3));
  page.entries.push_back(b.Rational(282, 50, 1));
  page.entries.push_back(b.Rational(283, 50, 1));
  if (m) page.entries.push_back(b.Undefined(32932, m->v));
  return b.Build();
}

struct Converted {
  qtest::Db db;
  std::vector<uint8_t> bytes;
  int result;
  // Conversion and clean-up both happen here; afterwards the tests read only the result and what
  // was added to db.
  Converted(const Marks* m, int decode = 1) : bytes(PageWithMarks(m)) {
    TiffPageInfo* chain = QorvGetTiffInfo(bytes.data(), (uint32_t)bytes.size(), decode);
    result = QorvGetTiffExtCadData(chain, 0, &db.h);
    QorvElement page{};
    QorvGetTiffElmData(chain, 0, &page);
    // The page's bitmap is released separately from the chain, so it must be freed here as well.
    GlobalFree(Handle(U32At(page, QR_BITMAP)));
    QorvDelTiffInfo(chain);
  }
  std::vector<QorvElemNode*> Elements() {
    std::vector<QorvElemNode*> v;
    for (QorvElemNode* n = QorvReadElement(nullptr, 0, nullptr, &db.h); n; n = QorvReadElement(n, 1, nullptr, &db.h))
      v.push_back(n);
    return v;
  }
  QorvElement Read(QorvElemNode* n) {
    QorvElement e{};
    QorvReadElement(n, 0, &e, &db.h);
    return e;
  }
  std::string TextOf(const QorvElement& e) { return (const char*)QorvRefAddress(U32(e, QE_TEXT_REF), &db.h); }
};

TEST(RasterAnnotations, PagesWithoutMarksOrNotDecoded) {
  Converted none(nullptr);
  EXPECT_EQ(none.result, 1);
  EXPECT_TRUE(none.Elements().empty());
  Marks m;
  m.Attributes(3, 0, 0, 0);
  m.Points({0, 0, 10, 10});
  m.Index();
  // With decode 0 the result is 0 although the marks are complete, whereas a page without the tag
  // still gives 1.
  Converted undecoded(&m, 0);
  EXPECT_EQ(undecoded.result, 0);
  EXPECT_TRUE(undecoded.Elements().empty());
}

TEST(RasterAnnotations, LinesAndTextsArePlacedAroundThePictureCentre) {
  QorvColorEntry colours[257];
  QorvLineStyle styles[32];
  double widths[16];
  // The style tables outlive a drawing, so the current ones are fetched here and put back after
  // the conversion.
  QorvStyleGet(colours, styles, widths);
  QorvColorEntry mine[257];
  std::memcpy(mine, colours, sizeof mine);
  for (int i = 1; i <= 256; ++i) mine[i].red = mine[i].green = mine[i].blue = 255;
  // Entry 3 becomes (0, 0, 0) and entry 7 (0, 0, 20), so a blue of 10 is 10 away from both and the
  // lower index is expected. The other entries from 1 up are white, too far off to be chosen.
  mine[3].red = mine[3].green = mine[3].blue = 0;
  mine[7].red = mine[7].green = 0, mine[7].blue = 20;
  QorvStyleInit(mine, styles, widths);

  Marks m;
  m.Named("OiGroup", Marks::Text("電気"));
  m.Attributes(3, 100, 50, 0x00000A);  // as far from entry 3 as from entry 7
  m.Points({0, 0, 200, 100});
  m.Index();
  m.Named("OiGroup", Marks::Text("電気"));
  m.Attributes(9, 500, 0, 0x000000, 36, "ＭＳ 明朝");
  m.AnText("盤");
  m.Index();
  // No OiGroup block comes before this mark, so it also checks that the previous mark's group name
  // is not carried over.
  m.Attributes(9, 0, 0, 0, 36, "CFONT");
  m.AnText("b");
  m.Index();
  m.Attributes(3, 0, 0, 0);
  m.Points({5, 5});  // one point: no line
  m.Index();
  m.Attributes(3, 500, 250, 0);
  m.Points({0, 0, 0, 0});  // both ends at the centre: no line
  m.Index();
  std::vector<uint8_t> big(200, 'x');
  m.U32(5);
  m.U32(200);  // an attribute block of more than 168 bytes is passed over
  m.v.insert(m.v.end(), big.begin(), big.end());
  Converted c(&m);
  // Restored before the first assertion, since a failing ASSERT leaves the test at once and later
  // tests would see the changed colours.
  QorvStyleInit(colours, styles, widths);
  EXPECT_EQ(c.result, 1);
  auto els = c.Elements();
  ASSERT_EQ(els.size(), 3u);

  QorvElement line = c.Read(els[0]);
  EXPECT_EQ(Kind(line), QORV_LINE);
  EXPECT_EQ(I16(line, QE_COLOR), 3);
  EXPECT_EQ(line.b[QE_WIDTH], 6);
  // The mark starts at pixel (100, 50) and the picture's centre is (500, 250), with y turned
  // upwards: (100 - 500) x 0.2 = -80 and (250 - 50) x 0.2 = 40. The other end, pixel (300, 150),
  // gives -40 and 20.
  EXPECT_DOUBLE_EQ(F64(line, QE_X1), -80);
  EXPECT_DOUBLE_EQ(F64(line, QE_Y1), 40);
  EXPECT_DOUBLE_EQ(F64(line, QE_X2), -40);
  EXPECT_DOUBLE_EQ(F64(line, QE_Y2), 20);

  QorvElement text = c.Read(els[1]);
  EXPECT_EQ(Kind(text), QORV_TEXT);
  EXPECT_EQ(c.TextOf(text), "盤");
  EXPECT_DOUBLE_EQ(F64(text, QE_TEXT_HEIGHT), 10.0);  // 36 x 200 / 720
  EXPECT_DOUBLE_EQ(F64(text, QE_TEXT_X), 0);
  EXPECT_DOUBLE_EQ(F64(text, QE_TEXT_Y), 50);
  EXPECT_DOUBLE_EQ(F64(text, QE_TEXT_WFACTOR), 0.8);
  EXPECT_STREQ((const char*)text.b + QE_TEXT_FONT, "ＭＳ 明朝");
  EXPECT_TRUE(I16(text, QE_TEXT_FLAGS) & 0x80);

  // Both marks of the group carry its name.
  for (QorvElemNode* n : {els[0], els[1]}) {
    char tag[300] = {};
    ASSERT_EQ(QorvGetTagString(n, tag), 1);
    EXPECT_STREQ(tag, "電気");
    EXPECT_EQ(QorvGetTag(n, 8), 1);
    char data[300] = {};
    int len = 0;
    ASSERT_EQ(QorvGetExtrData(n, 3, 1000, &len, data), 1);
    EXPECT_STREQ(data, "電気");
  }

  QorvElement mark = c.Read(els[2]);
  // The letter b in the face CFONT comes out as a circle sign in an ordinary font, not as the
  // letter.
  EXPECT_EQ(c.TextOf(mark), "○");
  EXPECT_STREQ((const char*)mark.b + QE_TEXT_FONT, "ＭＳ ゴシック");
  char tag[300] = {};
  EXPECT_EQ(QorvGetTagString(els[2], tag), 0);
}

TEST(RasterAnnotations, LongTextsAreCutOnACharacterAndReadsStayInsideTheTag) {
  Marks m;
  m.Attributes(9, 0, 0, 0, 36, "");
  // 76 single bytes and 200 bytes of pairs make 276, over the limit of 256. As 76 is even, a cut
  // inside a pair would leave an odd size.
  m.AnText("x" + std::string(75, 'a') + std::string(200, '\x88'));
  m.Index();
  Converted c(&m);
  auto els = c.Elements();
  ASSERT_EQ(els.size(), 1u);
  std::string t = c.TextOf(c.Read(els[0]));
  EXPECT_LE(t.size(), 256u);
  EXPECT_EQ(t.size() % 2, 0u);  // 76 single bytes and whole double-byte characters

  // A block that claims more bytes than the tag holds stops the conversion.
  Marks cut;
  cut.Attributes(3, 0, 0, 0);
  cut.Points({0, 0, 100, 100});
  // Written by hand because Named would store the true length. The attributes and points before it
  // are complete, but without a whole index block they add no element, and the result is still 1.
  cut.U32(6);
  cut.U32(0);
  cut.v.insert(cut.v.end(), {'O', 'i', 'I', 'n', 'd', 'e', 'x', 0});
  cut.U32(100000);
  Converted d(&cut);
  EXPECT_EQ(d.result, 1);
  EXPECT_TRUE(d.Elements().empty());
}

}  // namespace
