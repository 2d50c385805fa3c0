// Our decoders against libtiff's on the fixtures that libtiff's own tools make from
// pictures this test writes: uncompressed, Group 3 one-dimensional, Group 4, big-endian,
// FillOrder 2, several strips and several pages, pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "raster_fixture.h"

#ifdef ULDRA_HAVE_LIBTIFF
#include <tiffio.h>
#endif

using namespace rtest;

namespace {

// Lines, boxes, long runs and noise: every mode of the two-dimensional code shows up.
Picture Drawing(uint32_t w, uint32_t h, unsigned seed) {
  // A fixed seed gives the same picture on every run, so a reported pixel can be found again.
  std::mt19937 rng(seed);
  Picture p(w, h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      bool v = false;
      // At a width of 5,300 this run covers x = 6 to 5,290, which is 5,285 black pixels.
      if (y % 17 == 3) v = x > 5 && x + 9 < w;                         // long horizontal rules
      if (x % 23 == 7 || x % 23 == 8) v = v || (y > 2 && y + 4 < h);  // vertical rules
      // Inverts rather than sets, so rules crossing a staircase are broken into short runs.
      if ((x / 9 + y / 5) % 7 == 0 && y % 5 < 3) v = !v;               // staircases
      // Replaces whatever the rules above gave, in at most 11 rows of the lower right part.
      if (x > w / 2 && y > h / 2 && y < h / 2 + 12) v = (rng() % 3) == 0;  // noise
      // Catches a decoder that loses the end of a row: at width 301 this is column 300, bit 0x08
      // of byte 37.
      if (x == w - 1 && y % 2) v = true;                               // the last column
      p.px[(size_t)y * w + x] = v;
    }
  return p;
}

// The uncompressed TIFF of a picture, written by our writer.
std::vector<uint8_t> PlainTiff(const Picture& p) {
  QorvElement e = ElementWithBitmap(p, 1);
  int status = -1;
  EXPECT_EQ(QorvCompRstrData(nullptr, &e, 0, &status), 1);
  // The bytes are copied out before FreeBlocks releases the global memory they come from.
  std::vector<uint8_t> v = FromGlobal(Handle(U32At(e, QR_TIFF)), U32At(e, QR_TIFF_LEN));
  FreeBlocks(e);
  return v;
}

#ifdef ULDRA_HAVE_LIBTIFF
// Every page of a file as libtiff decodes it.
std::vector<Picture> LibtiffPages(const std::filesystem::path& file) {
  std::vector<Picture> pages;
  TIFFSetWarningHandler(nullptr);
  TIFF* t = TIFFOpen(file.c_str(), "r");
  // A file that cannot be opened gives no pages, which the caller's check of the page count
  // reports.
  if (!t) return pages;
  do {
    uint32_t w = 0, h = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    Picture p(w, h);
    std::vector<uint8_t> line(TIFFScanlineSize(t));
    for (uint32_t y = 0; y < h; ++y) {
      // The rows not read stay white, so a decoding failure shows up as a pixel difference.
      if (TIFFReadScanline(t, line.data(), y, 0) < 0) break;
      for (uint32_t x = 0; x < w; ++x) p.px[(size_t)y * w + x] = (line[x / 8] >> (7 - x % 8)) & 1;
    }
    pages.push_back(std::move(p));
  } while (TIFFReadDirectory(t));
  TIFFClose(t);
  return pages;
}
#endif

// The folder and the source pictures are made once and shared by the tests of this suite, which
// only read them.
struct Fixtures : ::testing::Test {
  static inline ScratchDir* dir = nullptr;
  static inline std::vector<Picture> sources;
  static void SetUpTestSuite() {
    dir = new ScratchDir("tiff-fixtures");
    // Widths that end inside a byte and a word, one beyond 2,560 pixels for long runs.
    sources = {Drawing(301, 67, 1), Drawing(5300, 9, 2), Drawing(17, 40, 3)};
    // Paths are put in single quotes because the command goes through a shell. The sources are
    // passed in order: single-page fixtures are compared with sources[0], and page i of pages.tif
    // with sources[i].
    std::string cmd = std::string("'") + ULDRA_SOURCE_DIR + "/scripts/make-tiff-fixtures' '" + dir->path.string() + "'";
    for (size_t i = 0; i < sources.size(); ++i) {
      auto f = dir->path / ("src" + std::to_string(i) + ".tif");
      WriteFile(f, PlainTiff(sources[i]));
      cmd += " '" + f.string() + "'";
    }
    cmd += " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
};

// The first page expanded by QorvExpandRstrData in mode 1.
Picture Expanded(const std::vector<uint8_t>& tiff, QorvElement* out = nullptr) {
  QorvElement e = ElementWithTiff(tiff);
  EXPECT_EQ(QorvExpandRstrData(nullptr, &e, 1), 1);
  Picture p = PictureOfBitmap(Handle(U32At(e, QR_BITMAP)), U32At(e, QR_IMAGE_WIDTH), U32At(e, QR_IMAGE_LENGTH));
  if (out) *out = e;
  else FreeBlocks(e);
  return p;
}

TEST_F(Fixtures, EveryFixtureDecodesAsLibtiffDecodesIt) {
  for (const char* name : {"none.tif", "none-strips.tif", "g3.tif", "g3-strips.tif", "g4.tif", "g4-strips.tif",
                           "g4-be.tif", "g4-fo2.tif", "g4-300cm.tif"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes = ReadFile(dir->path / name);
    // ReadFile returns an empty vector for a missing file, and a TIFF header alone takes 8 bytes.
    ASSERT_GT(bytes.size(), 8u);
    Picture ours = Expanded(bytes);
    // This check needs no libtiff, so the fixtures are still tested in builds without it.
    EXPECT_EQ(Difference(ours, sources[0]), "");
#ifdef ULDRA_HAVE_LIBTIFF
    std::vector<Picture> theirs = LibtiffPages(dir->path / name);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(Difference(ours, theirs[0]), "");
#endif
  }
}

TEST_F(Fixtures, ResolutionFromTheFileSetsTheSizeInMillimetres) {
  QorvElement e{};
  Expanded(ReadFile(dir->path / "g4-300cm.tif"), &e);
  EXPECT_EQ(U16At(e, QR_RES_UNIT), 3);
  EXPECT_EQ(U32At(e, QR_XRES), 300u);
  // 301 pixels at 300 per centimetre are 301 / 300 cm, about 10.03 mm; the factor 10 turns
  // centimetres into millimetres.
  EXPECT_DOUBLE_EQ(qorv_rec::F64(e, QR_WIDTH_MM), 301 * 10 / 300.0);
  EXPECT_DOUBLE_EQ(qorv_rec::F64(e, QR_HEIGHT_MM), 67 * 10 / 300.0);
  FreeBlocks(e);
}

TEST_F(Fixtures, ThreePagesCountedInModeZeroAndDecodedInModeTwoAndAsAChain) {
  std::vector<uint8_t> bytes = ReadFile(dir->path / "pages.tif");
  QorvElement e = ElementWithTiff(bytes);
  ASSERT_EQ(QorvExpandRstrData(nullptr, &e, 0), 1);
  EXPECT_EQ(U32At(e, QR_BITMAP), 0u);
  QorvElement slots[3] = {};
  // Mode 2 writes one element per page into this array, so it has to be set before the call and
  // hold all three pages.
  QorvSetMultiTiffBuf(slots);
  ASSERT_EQ(QorvExpandRstrData(nullptr, &e, 2), 1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Picture p = PictureOfBitmap(Handle(U32At(slots[i], QR_BITMAP)), U32At(slots[i], QR_IMAGE_WIDTH),
                                U32At(slots[i], QR_IMAGE_LENGTH));
    EXPECT_EQ(Difference(p, sources[i]), "");
    EXPECT_EQ(U32At(slots[i], QR_TIFF), U32At(e, QR_TIFF));  // all share the element's data
  }
  EXPECT_TRUE(qtest::SameRecord(e, slots[0]));
  // Slot 0 is the same record as e, so its bitmap is freed by FreeBlocks(e); starting at 0 would
  // free it twice. The shared TIFF data is likewise released once, through e.
  for (int i = 1; i < 3; ++i) GlobalFree(Handle(U32At(slots[i], QR_BITMAP)));
  FreeBlocks(e);

  // The same pages are read again through the chain, straight from the byte vector, which stays
  // alive until the chain is deleted.
  TiffPageInfo* chain = QorvGetTiffInfo(bytes.data(), (uint32_t)bytes.size(), 1);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(QorvGetMultiTiffCount(chain), 3);
  for (int i = 0; i < 3; ++i) {
    QorvElement page{};
    ASSERT_EQ(QorvGetTiffElmData(chain, i, &page), 1);
    EXPECT_EQ(qorv_rec::Kind(page), QORV_CPICTURE);
    Picture p = PictureOfBitmap(Handle(U32At(page, QR_BITMAP)), U32At(page, QR_IMAGE_WIDTH),
                                U32At(page, QR_IMAGE_LENGTH));
    EXPECT_EQ(Difference(p, sources[i]), "") << i;
    // Each page's bitmap is freed by the caller, apart from deleting the chain.
    GlobalFree(Handle(U32At(page, QR_BITMAP)));
  }
  EXPECT_EQ(QorvDelTiffInfo(chain), 1);
}

}  // namespace
