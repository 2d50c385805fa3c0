// Display transforms of pictures: bands of bilevel pictures reduced without losing thin
// lines, regions of DIB pictures, and colour tables of DIB headers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/library.h"
#include "raster/raster.h"

using namespace qorv;

namespace {

// A bitmap of w x h pixels (stride 2 x ceiling(w / 16), 12 spare rows) with the listed
// black pixels.
struct Bitmap {
  int w, h;
  std::vector<uint8_t> bytes;
  Bitmap(int w_, int h_) : w(w_), h(h_), bytes((size_t)Stride() * (h_ + 12)) {}
  int Stride() const { return 2 * ((w + 15) / 16); }
  void Set(int x, int y) { bytes[(size_t)y * Stride() + x / 8] |= (uint8_t)(0x80 >> (x % 8)); }
};

bool BandPixel(const uint8_t* band, int rowBytes, int c, int r) { return band[r * rowBytes + c / 8] & (0x80 >> (c % 8)); }

// A band over the whole picture, centred, unrotated; rows of 32 bits.
std::vector<bool> Band(const Bitmap& b, int cols, int rows, double pixelScale, int* rowBytes) {
  *rowBytes = 4 * ((cols + 31) / 32);
  const uint8_t* band = ScaleRasterBand(rows / 2, rows, cols / 2, 0, 0, cols, b.w, b.h, b.bytes.data(), 1, 0.0,
                                        pixelScale, 1.0, 1.0);
  std::vector<bool> v;
  if (!band) return v;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) v.push_back(BandPixel(band, *rowBytes, c, r));
  return v;
}

struct SamplingRows : ::testing::Test {
  int saved = Lib().rastrDspMd;
  void TearDown() override { Lib().rastrDspMd = saved; }
};

TEST_F(SamplingRows, ScaleOneLooksAtTheSourcePixelAndTheOneBelow) {
  Lib().rastrDspMd = 5;
  Bitmap b(40, 40);
  b.Set(10, 10);
  int rb = 0;
  std::vector<bool> v = Band(b, 40, 40, 1.0, &rb);
  ASSERT_EQ(v.size(), 1600u);
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 40; ++c) EXPECT_EQ(v[r * 40 + c], c == 10 && (r == 10 || r == 9)) << c << "," << r;
}

TEST_F(SamplingRows, ReductionTestsARunOfColumnsAndEveryStepOfRows) {
  struct Case {
    double scale;
    int rastr;
    std::vector<int> blackRows;  // source rows whose pixel under a device pixel makes it black
  } cases[] = {
      {4, 5, {0, 1, 2, 3, 4}},          // span 4, step 1
      {20, 5, {0, 4, 8, 12, 16, 20}},   // span 20, step 4
      {20, 0, {0, 5, 10, 15, 20}},      // a setting below 1 means 4 samples: step 5
  };
  for (const Case& c : cases) {
    Lib().rastrDspMd = c.rastr;
    for (int dy = 0; dy <= 21; ++dy) {
      SCOPED_TRACE(std::to_string(c.scale) + " row +" + std::to_string(dy));
      Bitmap b(400, 400);
      // Device pixel (x, y) of a band whose centre is the picture's centre looks at source
      // column 200 + (x - cx) * scale and row 200 + (y - cy) * scale.
      b.Set(200 + (int)c.scale - 1, 200 + dy);  // the last column of the run
      const uint8_t* band = ScaleRasterBand(10, 20, 10, 0, 0, 20, 400, 400, b.bytes.data(), 1, 0.0, c.scale, 1.0, 1.0);
      ASSERT_NE(band, nullptr);
      bool want = false;
      for (int r : c.blackRows) want = want || r == dy;
      if (c.scale >= 32) want = false;
      EXPECT_EQ(BandPixel(band, 4, 10, 10), want);
    }
  }
}

TEST_F(SamplingRows, ABandLargerThanTheBufferIsRefused) {
  Bitmap b(16, 16);
  EXPECT_EQ(ScaleRasterBand(0, 1100, 0, 0, 0, 10000, 16, 16, b.bytes.data(), 0, 0, 1, 1, 1), nullptr);
  EXPECT_NE(ScaleRasterBand(0, 1000, 0, 0, 0, 10000, 16, 16, b.bytes.data(), 0, 0, 1, 1, 1), nullptr);
}

TEST_F(SamplingRows, AQuarterTurnPutsAColumnIntoARow) {
  Lib().rastrDspMd = 5;
  Bitmap b(21, 21);
  for (int y = 0; y < 21; ++y) b.Set(15, y);  // a vertical line right of the centre
  const uint8_t* band = ScaleRasterBand(10, 21, 10, 0, 0, 21, 21, 21, b.bytes.data(), 1, -1.5707963267948966, 0.5, 1, 1);
  ASSERT_NE(band, nullptr);
  int black = 0;
  for (int c = 0; c < 21; ++c) black += BandPixel(band, 4, c, 0) + BandPixel(band, 4, c, 20);
  int middle = 0;
  for (int c = 0; c < 21; ++c) middle += BandPixel(band, 4, c, 10);
  EXPECT_EQ(middle, 0);
  EXPECT_GT(black, 0);
}

// A 24-bit DIB of w x h whose pixel (x, row) has the bytes (x, row, 7).
std::vector<uint8_t> Dib24(int w, int h) {
  int rowLen = 4 * ((24 * w + 31) / 32);
  std::vector<uint8_t> d(40 + (size_t)rowLen * h);
  uint32_t v = 40;
  std::memcpy(&d[0], &v, 4);
  std::memcpy(&d[4], &w, 4);
  std::memcpy(&d[8], &h, 4);
  uint16_t planes = 1, bits = 24;
  std::memcpy(&d[12], &planes, 2);
  std::memcpy(&d[14], &bits, 2);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &d[40 + (size_t)r * rowLen + 3 * x];
      p[0] = (uint8_t)x, p[1] = (uint8_t)r, p[2] = 7;
    }
  return d;
}

TEST(DibRegion, UnrotatedAtScaleOneGivesBackTheCoveredPart) {
  const int w = 10, h = 8;
  std::vector<uint8_t> dib = Dib24(w, h);
  // The device point (10 / 2, 8 / 2) is the source's centre: device (x, y) is source column
  // x and DIB row 8 - y; the region covers columns 2..6 and device rows 1..4.
  HGLOBAL block = TransformDibRegion(10, 8, 2, 1, 7, 5, dib.data(), dib.data() + 40, w, h, 0.0, 1.0);
  ASSERT_NE(block, nullptr);
  auto* p = (const uint8_t*)GlobalLock(block);
  int32_t rw, rh;
  std::memcpy(&rw, p + 4, 4);
  std::memcpy(&rh, p + 8, 4);
  EXPECT_EQ(rw, 5);
  EXPECT_EQ(rh, 4);
  uint32_t image;
  std::memcpy(&image, p + 20, 4);
  EXPECT_EQ(image, 4u * 16);
  for (int y = 1; y < 5; ++y)
    for (int x = 2; x < 7; ++x) {
      const uint8_t* px = p + 40 + (size_t)(5 - 1 - y) * 16 + 3 * (x - 2);
      EXPECT_EQ(px[0], x);
      EXPECT_EQ(px[1], 8 - y);
      EXPECT_EQ(px[2], 7);
    }
  GlobalUnlock(block);
  GlobalFree(block);
  EXPECT_EQ(TransformDibRegion(10, 8, 2, 1, 7, 5, dib.data(), dib.data() + 40, w, h, 0.0, 1e-12), nullptr);
  uint16_t tooMany = 48;
  std::memcpy(&dib[14], &tooMany, 2);
  EXPECT_EQ(TransformDibRegion(10, 8, 2, 1, 7, 5, dib.data(), dib.data() + 40, w, h, 0.0, 1.0), nullptr);
}

TEST(DibRegion, ColourTablesOfBothHeaderKinds) {
  struct Case {
    uint32_t size;
    uint16_t bits;
    uint32_t used;
    uint32_t colours, bytes;
  } cases[] = {{40, 1, 0, 2, 8}, {40, 4, 0, 16, 64}, {40, 8, 0, 256, 1024}, {40, 8, 20, 20, 80},
               {40, 24, 0, 0, 0}, {12, 8, 0, 256, 768}, {12, 4, 0, 16, 48}};
  for (const Case& c : cases) {
    uint8_t h[40] = {};
    std::memcpy(h, &c.size, 4);
    std::memcpy(h + (c.size == 12 ? 10 : 14), &c.bits, 2);
    if (c.size == 40) std::memcpy(h + 32, &c.used, 4);
    EXPECT_EQ(DibColourCount(h), c.colours);
    EXPECT_EQ(DibPaletteBytes(h), c.bytes);
  }
}

}  // namespace
