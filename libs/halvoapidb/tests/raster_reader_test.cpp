// The TIFF reader and decoders on files built entry by entry: what is accepted and
// refused (with the log lines a log viewer receives), sizes, pages, page chains and the
// decoders' edge cases.
#include <gtest/gtest.h>

#include "uldratest/testsupport.h"

#include <string>
#include <vector>

#include "plat/atoms.h"
#include "plat/frame.h"
#include "plat/window.h"
#include "raster_fixture.h"

using namespace rtest;

namespace {

::testing::Environment* const g_env = plat::test::PrivateWindowRegistry();

// Collects the reader's log lines in order of arrival. Each line travels as a global atom in
// lParam, so the window must outlive the code that logs to it.
class Viewer : public CFrameWnd {
 public:
  std::vector<std::string> lines;
  BOOL OnMessage(UINT msg, WPARAM, LPARAM l, LRESULT* r) override {
    if (msg != RegisterWindowMessage("RzVoLogMsg")) return FALSE;
    // An atom name has at most 255 characters, so the buffer holds it with its terminator.
    char buf[256] = {};
    GlobalGetAtomName((ATOM)l, buf, sizeof buf);
    // Global atoms are counted by reference and outlive the window; without this, each logged line
    // would stay in the table.
    GlobalDeleteAtom((ATOM)l);
    lines.push_back(buf);
    *r = 0;
    return TRUE;
  }
  // A line with this text and value.
  bool Saw(const std::string& text, int value) const {
    // The value is matched with its brackets and at the end of the line, so 3 does not match a
    // line ending in "( 43 )".
    std::string tail = "( " + std::to_string(value) + " )";
    for (const std::string& s : lines)
      if (s.find(text) != std::string::npos && s.size() >= tail.size() &&
          s.compare(s.size() - tail.size(), tail.size(), tail) == 0)
        return true;
    return false;
  }
};

// A log viewer for the test: it is found when a drawing is made.
struct LogViewer {
  Viewer* v;
  LogViewer() {
    plat::EnsureApplication();
    v = new Viewer;
    // The window must exist before the Db below is made, because that is when the viewer is looked
    // up. The Db itself goes away at the end of the constructor.
    v->Create(nullptr, "QORV_LOGVIEWER", WS_OVERLAPPEDWINDOW);
    qtest::Db db;
  }
  ~LogViewer() { v->DestroyWindow(); }
  const Viewer& Lines() {
    // Lines arrive as window messages, so the queue is pumped before the caller searches them.
    plat::PumpMessages(50);
    return *v;
  }
};

// A fixed mix of black and white: in row 0 the black pixels are x = 0, 5, 10 and so on, and x == y
// adds a diagonal that shows up shifted or swapped rows.
Picture Sample(uint32_t w, uint32_t h) {
  return Picture(w, h, [](uint32_t x, uint32_t y) { return (x * 7 + y * 3) % 5 == 0 || x == y; });
}

// A one-page uncompressed file of the picture.
std::vector<uint8_t> Plain(const Picture& p, bool big = false, int photometric = 0) {
  TiffBuilder b(big);
  auto& page = b.NewPage();
  b.Basic(page, p.width, p.length, 1, PlainRows(p));
  // A negative value drops the tag altogether. The other branch relies on Basic's entry order, in
  // which index 4 is tag 262, as 0 is 256, 2 is 258 and 3 is 259.
  if (photometric < 0) b.Remove(page, 262);
  else page.entries[4] = b.Short(262, (uint16_t)photometric);
  return b.Build();
}

// The Group 4 data of a picture as our writer makes it.
std::vector<uint8_t> G4File(const Picture& p) {
  QorvElement e = ElementWithBitmap(p, 4);
  int status = -1;
  EXPECT_EQ(QorvCompRstrData(nullptr, &e, 0, &status), 1);
  // The bytes are copied into a vector before FreeBlocks releases the block they come from.
  auto v = FromGlobal(Handle(U32At(e, QR_TIFF)), U32At(e, QR_TIFF_LEN));
  FreeBlocks(e);
  return v;
}

// Expands TIFF bytes in its constructor and frees the element's blocks in its destructor, so it
// must not be copied: two objects would free the same handles. When no bitmap results, the picture
// stays 0 x 0.
struct Expansion {
  QorvElement e;
  int result;
  Picture picture{0, 0};
  Expansion(const std::vector<uint8_t>& tiff, int mode = 1) : e(ElementWithTiff(tiff)) {
    result = QorvExpandRstrData(nullptr, &e, mode);
    if (U32At(e, QR_BITMAP))
      picture = PictureOfBitmap(Handle(U32At(e, QR_BITMAP)), U32At(e, QR_IMAGE_WIDTH), U32At(e, QR_IMAGE_LENGTH));
  }
  ~Expansion() { FreeBlocks(e); }
};

TEST(RasterReader, ByteOrderVersionAndRefusedDirectoriesAreLogged) {
  LogViewer log;
  Picture p = Sample(20, 6);
  {
    Expansion big(Plain(p, true));  // "MM": big-endian
    EXPECT_EQ(big.result, 1);
    EXPECT_EQ(Difference(big.picture, p), "");
    EXPECT_TRUE(log.Lines().Saw("MM", 0));
  }
  struct Case {
    // A null change marks the version case: that field lies in the file header, not in a page
    // entry, so the built bytes are patched instead.
    const char* what;
    std::function<void(TiffBuilder&, TiffBuilder::Page&)> change;
    const char* message;
    int value;
  } cases[] = {
      {"version 43", nullptr, "バージョンエラー", 43},
      {"no compression", [](TiffBuilder& b, TiffBuilder::Page& pg) { b.Remove(pg, 259); }, "未対応:圧縮種別エラー", 0},
      {"compression 5", [](TiffBuilder& b, TiffBuilder::Page& pg) { pg.entries[3] = b.Short(259, 5); },
       "未対応:圧縮種別エラー", 5},
      {"8 bits", [](TiffBuilder& b, TiffBuilder::Page& pg) { pg.entries[2] = b.Short(258, 8); }, "未対応:2値図面でない", 8},
      {"width as BYTE", [](TiffBuilder& b, TiffBuilder::Page& pg) { pg.entries[0] = b.Byte(256, 20); },
       "IFD読み取りエラー", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TiffBuilder b;
    auto& page = b.NewPage();
    b.Basic(page, p.width, p.length, 1, PlainRows(p));
    if (c.change) c.change(b, page);
    std::vector<uint8_t> bytes = b.Build();
    // Byte 2 is the low byte of the version in a little-endian file, so 42 becomes 43.
    if (!c.change) bytes[2] = 43;
    // Two cases share the same message text, so lines left from the case before must not count for
    // this one.
    log.v->lines.clear();
    Expansion x(bytes);
    EXPECT_EQ(x.result, 0);
    EXPECT_EQ(U32At(x.e, QR_BITMAP), 0u);
    // The element is marked as expanded even though the attempt failed and left no bitmap.
    EXPECT_EQ(ByteAt(x.e, QR_EXPANDED), 1);
    EXPECT_EQ(U16At(x.e, QR_COMPRESSION), 4);  // after any attempt
    EXPECT_TRUE(log.Lines().Saw(c.message, c.value)) << c.message;
  }
  // Without BitsPerSample the picture is one bit per sample.
  TiffBuilder b;
  auto& page = b.NewPage();
  b.Basic(page, p.width, p.length, 1, PlainRows(p));
  b.Remove(page, 258);
  Expansion x(b.Build());
  EXPECT_EQ(x.result, 1);
  EXPECT_EQ(Difference(x.picture, p), "");
  // Directory entries are logged with their tag names.
  EXPECT_TRUE(log.Lines().Saw("----IFD----", 0));
  // For these lines the number in brackets is the code itself: tag 256 for ImageWidth, type 4 for
  // LONG.
  EXPECT_TRUE(log.Lines().Saw("ID=ImageWidth", 256));
  EXPECT_TRUE(log.Lines().Saw("TYPE=LONG", 4));
}

TEST(RasterReader, SizeInMillimetresFollowsResolutionAndUnit) {
  struct Case {
    int unit;  // -1: no ResolutionUnit entry (inch)
    uint32_t num, den;  // 0/0: no XResolution
    // The width is 960 pixels. Without a usable resolution 96 per inch applies: 960 / 96 x 25.4 =
    // 254 mm, also for the zero denominator. 300 per centimetre gives 3.2 cm, unit 1 ignores the
    // resolution and counts one millimetre per pixel, and 400/2 is 200 per inch, or 121.92 mm.
    double mm;
  } cases[] = {{-1, 0, 0, 254.0}, {2, 0, 0, 254.0}, {3, 300, 1, 32.0}, {1, 300, 1, 960.0}, {2, 600, 0, 254.0},
               {2, 400, 2, 960 * 25.4 / 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mm);
    TiffBuilder b;
    auto& page = b.NewPage();
    // 960 pixels take 120 bytes, so two rows take 240.
    b.Basic(page, 960, 2, 1, std::vector<uint8_t>(240));
    if (c.unit >= 0) page.entries.push_back(b.Short(296, (uint16_t)c.unit));
    if (c.num) page.entries.push_back(b.Rational(282, c.num, c.den));
    QorvElement e = ElementWithTiff(b.Build());
    // Cleared first, so that the 1.0 below can only come from the call.
    SetF64(e, QR_FACTOR_X, 0);
    EXPECT_EQ(QorvExpandRstrData(nullptr, &e, 0), 1);  // described only
    EXPECT_EQ(U32At(e, QR_BITMAP), 0u);
    EXPECT_DOUBLE_EQ(F64(e, QR_WIDTH_MM), c.mm);
    EXPECT_EQ(F64(e, QR_FACTOR_X), 1.0);
    EXPECT_EQ(F64(e, QR_FACTOR_Y), 1.0);
    EXPECT_EQ(F64(e, QR_COS), 1.0);
    FreeBlocks(e);
  }
}

TEST(RasterReader, PagesAreCountedAndAChainEndsAtAFailedPageOrADirectoryMetBefore) {
  LogViewer log;
  Picture a = Sample(24, 5), c = Sample(9, 3);
  TiffBuilder b;
  b.Basic(b.NewPage(), a.width, a.length, 1, PlainRows(a));
  auto& bad = b.NewPage();
  b.Basic(bad, c.width, c.length, 1, PlainRows(c));
  // Changed before the next NewPage call, since the reference points into the builder's pages.
  bad.entries[2] = b.Short(258, 8);  // the second page cannot be decoded
  b.Basic(b.NewPage(), c.width, c.length, 1, PlainRows(c));
  std::vector<uint8_t> bytes = b.Build();

  QorvElement e = ElementWithTiff(bytes);
  EXPECT_EQ(QorvExpandRstrData(nullptr, &e, 0), 1);
  // Mode 0 does not decode, so the page that would fail is counted like the others.
  EXPECT_TRUE(log.Lines().Saw("TOTAL IFD", 3));
  FreeBlocks(e);

  TiffPageInfo* chain = QorvGetTiffInfo(bytes.data(), (uint32_t)bytes.size(), 1);
  ASSERT_NE(chain, nullptr);
  // With decoding on, the failed page is still linked but ends the chain, so the good third page
  // is not reached.
  EXPECT_EQ(QorvGetMultiTiffCount(chain), 2);
  QorvElement page{};
  EXPECT_EQ(QorvGetTiffElmData(chain, 0, &page), 1);
  EXPECT_EQ(Difference(PictureOfBitmap(Handle(U32At(page, QR_BITMAP)), 24, 5), a), "");
  // The bitmap from the chain is freed here by the caller, before the chain itself is deleted.
  GlobalFree(Handle(U32At(page, QR_BITMAP)));
  EXPECT_EQ(QorvGetTiffElmData(chain, 1, &page), 0);
  // The failed page returns 0, but its description is still copied out.
  EXPECT_EQ(U32At(page, QR_IMAGE_WIDTH), 9u);
  // A pattern no page would produce, to show that an index past the end leaves the caller's record
  // alone.
  std::memset(&page, 0xAB, sizeof page);
  EXPECT_EQ(QorvGetTiffElmData(chain, 2, &page), 0);
  EXPECT_EQ(ByteAt(page, 0), 0xAB);  // nothing copied
  EXPECT_EQ(QorvDelTiffInfo(chain), 1);
  // Not decoded: every page is there, none decoded.
  chain = QorvGetTiffInfo(bytes.data(), (uint32_t)bytes.size(), 0);
  EXPECT_EQ(QorvGetMultiTiffCount(chain), 3);
  EXPECT_EQ(QorvGetTiffElmData(chain, 0, &page), 0);
  // Zero here, not the 0xAB pattern, so the record was copied although the call returned 0.
  EXPECT_EQ(U32At(page, QR_BITMAP), 0u);
  QorvDelTiffInfo(chain);

  // A second page whose next-directory offset leads back to the first one.
  TiffBuilder loop;
  loop.Basic(loop.NewPage(), a.width, a.length, 1, PlainRows(a));
  loop.Basic(loop.NewPage(), a.width, a.length, 1, PlainRows(a));
  std::vector<uint8_t> cyc = loop.Build();
  // Bytes 4 to 7 of the header hold the offset of the first directory. The file ends with the last
  // page's next-directory offset, so writing the same value there closes the loop.
  uint32_t first = cyc[4] | cyc[5] << 8 | cyc[6] << 16 | cyc[7] << 24;
  for (int i = 0; i < 4; ++i) cyc[cyc.size() - 4 + i] = (uint8_t)(first >> (8 * i));
  log.v->lines.clear();
  QorvElement ce = ElementWithTiff(cyc);
  EXPECT_EQ(QorvExpandRstrData(nullptr, &ce, 0), 1);
  // Each directory is counted once; the walk stops on meeting the first one again.
  EXPECT_TRUE(log.Lines().Saw("TOTAL IFD", 2));
  FreeBlocks(ce);
  chain = QorvGetTiffInfo(cyc.data(), (uint32_t)cyc.size(), 1);
  EXPECT_EQ(QorvGetMultiTiffCount(chain), 2);
  for (int i = 0; i < 2; ++i) {
    QorvGetTiffElmData(chain, i, &page);
    GlobalFree(Handle(U32At(page, QR_BITMAP)));
  }
  QorvDelTiffInfo(chain);
}

TEST(RasterReader, ModeTwoAfterACountOfZeroStillDecodesTheFirstPage) {
  Picture p = Sample(30, 4);
  QorvElement e = ElementWithTiff(Plain(p));
  // Sets the count to zero; the buffer is handed over afterwards, and mode 2 below writes its
  // pages there.
  QorvClrMultiInfo();
  QorvElement slots[2] = {};
  QorvSetMultiTiffBuf(slots);
  EXPECT_EQ(QorvExpandRstrData(nullptr, &e, 2), 1);
  // Slot 0 is an identical record and so holds the same bitmap handle, which is why only e is
  // freed at the end.
  EXPECT_TRUE(qtest::SameRecord(e, slots[0]));
  EXPECT_EQ(Difference(PictureOfBitmap(Handle(U32At(e, QR_BITMAP)), 30, 4), p), "");
  EXPECT_EQ(U32At(slots[1], QR_BITMAP), 0u);
  FreeBlocks(e);
}

TEST(RasterReader, ExpandingAnElementAgainReplacesItsBitmap) {
  Picture p = Sample(40, 9);
  for (const std::vector<uint8_t>& tiff : {Plain(p), G4File(p)}) {
    // Counted after both TIFF files were built and before the element takes its blocks, so the
    // difference is the element's own.
    const size_t before = plat::GlobalBlockCount();
    QorvElement e = ElementWithTiff(tiff);
    ASSERT_EQ(QorvExpandRstrData(nullptr, &e, 1), 1);
    ASSERT_NE(U32At(e, QR_BITMAP), 0u);
    // Each repeat must release the bitmap of the time before, or the block count below would grow
    // by one per call.
    for (int again = 0; again < 3; ++again) ASSERT_EQ(QorvExpandRstrData(nullptr, &e, 1), 1);
    EXPECT_EQ(Difference(PictureOfBitmap(Handle(U32At(e, QR_BITMAP)), 40, 9), p), "");
    EXPECT_EQ(plat::GlobalBlockCount(), before + 2) << "the TIFF data and one bitmap";
    FreeBlocks(e);
    EXPECT_EQ(plat::GlobalBlockCount(), before);
  }
}

TEST(RasterReader, UncompressedRowsWidthsAndTheStickyPhotometricValue) {
  for (uint32_t w : {10u, 17u}) {
    SCOPED_TRACE(w);
    Picture p = Sample(w, 7);
    Expansion x(Plain(p));
    ASSERT_EQ(x.result, 1);
    EXPECT_EQ(Difference(x.picture, p), "");
    // Width 10 gives 3 x 19 = 57 bytes and width 17 gives 4 x 19 = 76, more than the packed rows
    // need (14 and 21).
    EXPECT_EQ(U32At(x.e, QR_BITMAP_SIZE), (w / 8 + 2) * (7 + 12));
  }
  Picture p = Sample(16, 3);
  Picture inverted(16, 3, [&](uint32_t x, uint32_t y) { return !p.At(x, y); });
  // The order of these three expansions matters: the photometric value outlives a file, so the
  // file without the tag takes it from this one. The last file sets it back to 0, which also keeps
  // later tests from starting inverted.
  Expansion one(Plain(p, false, 1));  // BlackIsZero
  EXPECT_EQ(Difference(one.picture, inverted), "");
  Expansion after(Plain(p, false, -1));  // no PhotometricInterpretation: still inverted
  EXPECT_EQ(Difference(after.picture, inverted), "");
  Expansion zero(Plain(p, false, 0));
  EXPECT_EQ(Difference(zero.picture, p), "");
}

TEST(RasterReader, ModifiedHuffmanRowsEolsAndLongRuns) {
  const std::string eol = "000000000001";
  // Row 0: W2 B3 W3. Row 1: W1 B1, then an EOL ends it. Row 2 (no EOL of its own): W4 B4.
  std::string codes = eol + "0111" + "10" + "1000" + eol + "000111" + "010" + eol + "1011" + "011";
  TiffBuilder b;
  // Compression 3 with one-dimensional rows, each starting with a white run. The second row codes
  // only two of its eight pixels, so the other six must come out white.
  b.Basic(b.NewPage(), 8, 3, 3, Bits(codes));
  Expansion x(b.Build());
  ASSERT_EQ(x.result, 1);
  Picture want(8, 3, [](uint32_t c, uint32_t r) {
    return (r == 0 && c >= 2 && c < 5) || (r == 1 && c == 1) || (r == 2 && c >= 4);
  });
  EXPECT_EQ(Difference(x.picture, want), "");

  // White 2560 + 64 + 5 = 2629, then black 64 + 7 to the end of a 2,700-pixel row.
  std::string longRun = eol + "000000011111" + "11011" + "1100" + "0000001111" + "00011";
  TiffBuilder lb;
  // 2629 + 71 = 2700 fills the first row exactly; two rows are declared but only one is coded.
  lb.Basic(lb.NewPage(), 2700, 2, 3, Bits(longRun));
  Expansion y(lb.Build());
  ASSERT_EQ(y.result, 1);
  Picture wantLong(2700, 2, [](uint32_t c, uint32_t r) { return r == 0 && c >= 2629; });
  EXPECT_EQ(Difference(y.picture, wantLong), "");  // the data ran out: the second row stays white
}

TEST(RasterReader, GroupFourEndsEarlyAndWithoutStripByteCounts) {
  Picture p = Sample(40, 3);
  // In these files the directory starts at byte 8, its entries at 10, each 12 bytes long with the
  // value 8 bytes in. Entries 3 and 11 both state the row count, at bytes 54 and 150, so both are
  // changed.
  std::vector<uint8_t> g4 = G4File(p);
  // The same codes declared as six rows: EOFB after the third leaves the rest white.
  for (size_t entry : {3u, 11u}) g4[10 + entry * 12 + 8] = 6;
  Expansion x(g4);
  ASSERT_EQ(x.result, 1);
  // The r < 3 test comes first, as p has no rows beyond that.
  Picture want(40, 6, [&](uint32_t c, uint32_t r) { return r < 3 && p.At(c, r); });
  EXPECT_EQ(Difference(x.picture, want), "");

  TiffBuilder b;
  auto& page = b.NewPage();
  b.Basic(page, 40, 3, 4, std::vector<uint8_t>(g4.begin() + 246, g4.end()));
  // Without StripByteCounts no codes are read, yet the call succeeds with a white picture.
  b.Remove(page, 279);
  Expansion white(b.Build());
  EXPECT_EQ(white.result, 1);
  EXPECT_EQ(Difference(white.picture, Picture(40, 3)), "");
}

TEST(RasterReader, CorruptOrTruncatedDataEndsWithTheRowsDone) {
  Picture p = Sample(64, 20);
  std::vector<uint8_t> g4 = G4File(p);
  // The codes start at byte 246, so these cuts lose the end of the codes, leave four bytes of
  // them, and leave none. All three still count as success at the full declared width.
  for (size_t cut : {g4.size() - 3, (size_t)250, (size_t)246}) {
    SCOPED_TRACE(cut);
    std::vector<uint8_t> part(g4.begin(), g4.begin() + (long)cut);
    Expansion x(part);
    EXPECT_EQ(x.result, 1);
    EXPECT_EQ(x.picture.width, 64u);
  }
  // Garbage in place of the codes, and entries that point outside the data.
  std::vector<uint8_t> junk = g4;
  // A fixed pattern, the same on every run: the first byte is 246 x 37 + 11 = 9113, or 0x99 in its
  // low byte.
  for (size_t i = 246; i < junk.size(); ++i) junk[i] = (uint8_t)(i * 37 + 11);
  Expansion y(junk);
  EXPECT_EQ(y.result, 1);
  std::vector<uint8_t> far = g4;
  // Only the low two bytes change, giving 65,535. A strip that starts outside the data is refused,
  // unlike one that is cut short.
  far[10 + 8 * 12 + 8] = 0xFF;  // strip offset far beyond the data
  far[10 + 8 * 12 + 9] = 0xFF;
  Expansion z(far);
  EXPECT_EQ(z.result, 0);
  std::vector<uint8_t> huge = g4;
  // The type must change too, since a SHORT ignores the upper value bytes. Setting the third byte
  // adds 65,536: width 64 becomes 65,600 and length 20 becomes 65,556, over 500 MB at one bit per
  // pixel.
  huge[10 + 2 * 12 + 2] = 4;  // ImageWidth as LONG 0x10000 x length 0x10000: too large a block
  huge[10 + 2 * 12 + 10] = 1;
  huge[10 + 3 * 12 + 2] = 4;
  huge[10 + 3 * 12 + 10] = 1;
  Expansion w(huge);
  EXPECT_EQ(w.result, 0);
  EXPECT_EQ(U32At(w.e, QR_BITMAP), 0u);
}

}  // namespace
