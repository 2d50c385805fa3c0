// Pictures: bilevel rasters in bands of bounded size in one colour over the drawing, and
// colour bitmaps with a transparent colour.
#include <gtest/gtest.h>

#include <cstring>

#include "halvoapidb/qorvraster.h"
#include "halvoapidb/qorvfiles.h"
#include "plat/gmem.h"
#include "uldratest/testsupport.h"
#include "raster_fixture.h"
#include "render_fixture.h"

using namespace qtest;

namespace {

// A kind-55 raster of pw x ph pixels, the left half of every row set, covering the world
// rectangle of the given size around (cx, cy).
struct Raster {
  HGLOBAL plane = nullptr;
  QorvElement e{};
  Raster(double cx, double cy, double w, double h, int pw, int ph, uint32_t rrggbb) {
    const size_t row = 2 * ((pw + 15) / 16);
    plane = GlobalAlloc(GHND, row * ph);
    auto* bits = (uint8_t*)GlobalLock(plane);
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw / 2; ++x) bits[y * row + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    GlobalUnlock(plane);
    SetKind(e, QORV_CPICTURE);
    SetI16(e, QE_COLOR, 7);
    SetF64(e, QR_CX, cx);
    SetF64(e, QR_CY, cy);
    SetF64(e, QR_WIDTH_MM, w);
    SetF64(e, QR_HEIGHT_MM, h);
    SetF64(e, QR_COS, 1);
    SetF64(e, QR_FACTOR_X, 1);
    SetF64(e, QR_FACTOR_Y, 1);
    SetU32(e, QR_BITMAP, (uint32_t)(uintptr_t)plane);
    SetU32(e, QR_IMAGE_WIDTH, pw);
    SetU32(e, QR_IMAGE_LENGTH, ph);
    SetU32(e, QR_COLOUR, rrggbb);
    e.b[QR_EXPANDED] = 1;
  }
};

void Prepare(Paint& t, COLORREF background) {
  QorvGetDbInfoPtr(0, &t.db.h)->scale = 1;
  t.p.backgroundColour = background;
}

TEST(Pictures, ALargeRasterIsDrawnInSixBandsOf502Rows) {
  Paint t(4000, 3000);
  Prepare(t, RGB(255, 255, 255));
  Raster r(2000, 1500, 4000, 3000, 400, 300, 0);
  t.db.Add(r.e);  // the drawing takes the plane over
  t.Draw();
  auto blits = t.Args("BitBlt");
  ASSERT_EQ(blits.size(), 12u);  // two copies a band
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(blits[i][1], (long)(i / 2) * 502) << i;
    EXPECT_EQ(blits[i][3], i < 10 ? 502 : 3000 - 5 * 502) << i;
  }
}

TEST(Pictures, ColoursOfBlackAndWhiteRasters) {
  struct Case {
    COLORREF background;
    uint32_t colour;
    int override;
    COLORREF left, right;  // pixels in the set half and in the other
  } cases[] = {
      {RGB(255, 255, 255), 0x000000, 0, RGB(0, 0, 0), RGB(255, 255, 255)},
      {RGB(255, 255, 255), 0xFFFFFF, 0, RGB(0, 0, 0), RGB(255, 255, 255)},        // white shown black
      {RGB(255, 255, 255), 0xFFFFFF, 9, RGB(255, 255, 255), RGB(255, 255, 255)},  // override white: white
      {RGB(255, 255, 255), 0xFF0000, 0, RGB(255, 0, 0), RGB(255, 255, 255)},      // 0x00RRGGBB red
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    Paint t;
    Prepare(t, c.background);
    SetColour(&t.db.h, 9, 255, 255, 255);
    if (c.override) t.p.colourOverride = 1, t.p.overrideColour = c.override;
    Raster r(100, 100, 80, 80, 80, 80, c.colour);
    t.db.Add(r.e);
    t.Draw();
    EXPECT_EQ(GetPixel(t.dc, 80, 100), c.left);
    EXPECT_EQ(GetPixel(t.dc, 120, 100), c.right);
  }
}

TEST(Pictures, ARasterNarrowerThanEightUnitsIsNotDrawn) {
  Paint t;
  Prepare(t, RGB(255, 255, 255));
  Raster r(100, 100, 6, 80, 6, 80, 0);
  t.db.Add(r.e);
  t.Draw();
  EXPECT_TRUE(t.Calls("BitBlt").empty());
  t.p.rasterMode = 2;
  Raster wide(100, 100, 80, 80, 80, 80, 0);
  t.db.Add(wide.e);
  t.Draw();
  EXPECT_TRUE(t.Calls("BitBlt").empty());
}

TEST(Pictures, ATransparentBitmapLetsTheDrawingShowThrough) {
  Paint t;
  Prepare(t, RGB(255, 255, 255));
  // A black line under the picture, drawn first (lower height).
  QorvElement line = ColouredLine(10, 100, 190, 100, 7, 0, 0);
  SetColour(&t.db.h, 7, 0, 0, 0);
  t.db.Add(line);
  // 2 x 1 pixels, 24 bits: white on the left, red on the right.
  HGLOBAL dib = GlobalAlloc(GHND, 40 + 8);
  auto* d = (uint8_t*)GlobalLock(dib);
  BITMAPINFOHEADER h{};
  h.biSize = 40, h.biWidth = 2, h.biHeight = 1, h.biPlanes = 1, h.biBitCount = 24;
  std::memcpy(d, &h, 40);
  const uint8_t px[6] = {255, 255, 255, 0, 0, 255};
  std::memcpy(d + 40, px, 6);
  GlobalUnlock(dib);
  QorvElement pic = OfKind(QORV_PICTURE);
  SetI16(pic, QE_COLOR, 7);
  SetF64(pic, QJ_X1, 50), SetF64(pic, QJ_Y1, 150), SetF64(pic, QJ_X2, 150), SetF64(pic, QJ_Y2, 50);
  SetF64(pic, QE_Z1, 1);
  SetU32(pic, QJ_WIDTH, 2), SetU32(pic, QJ_HEIGHT, 1);
  SetU32(pic, QJ_DIB, (uint32_t)(uintptr_t)dib);
  SetU32(pic, QJ_DIB_SIZE, 48);
  pic.b[117] = 1;
  SetU32(pic, 121, RGB(255, 255, 255));
  t.db.Add(pic);
  t.Draw();
  EXPECT_EQ(GetPixel(t.dc, 70, 100), RGB(0, 0, 0));      // the line through the white half
  EXPECT_EQ(GetPixel(t.dc, 70, 80), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(t.dc, 130, 80), RGB(255, 0, 0));    // the red half covers
  EXPECT_EQ(GetPixel(t.dc, 130, 100), RGB(255, 0, 0));
}

// Drawing a picture only reads its bitmap: saved afterwards, the picture goes back as the
// TIFF data it was read from (uncompressed here, where coding it again would give Group 4).
TEST(Pictures, ADrawnPictureIsStillSavedAsItWasRead) {
  plat::test::TempSuite suite;
  rtest::Picture pic(64, 48, [](uint32_t x, uint32_t y) { return ((x ^ y) & 8) != 0; });
  rtest::TiffBuilder b;
  b.Basic(b.NewPage(), pic.width, pic.length, 1, rtest::PlainRows(pic));
  const std::vector<uint8_t> tiff = b.Build();
  Paint t;
  Prepare(t, RGB(255, 255, 255));
  QorvElement e = rtest::ElementWithTiff(tiff);
  SetF64(e, QR_CX, 100);
  SetF64(e, QR_CY, 100);
  ASSERT_EQ(QorvExpandRstrData(&t.db.h, &e, 1), 1);
  t.db.Add(e);
  t.Draw();
  ASSERT_FALSE(t.Calls("BitBlt").empty());
  int32_t st = 0;
  ASSERT_EQ(QorvSaveFileOfRZX("C:\\drawn.rzx", &t.db.h, &st), 1);
  Db back;
  ASSERT_EQ(QorvLoadFileOfRZX("C:\\drawn.rzx", &back.h, &st), 1);
  QorvElement r{};
  ASSERT_NE(QorvReadElement(nullptr, 0, &r, &back.h), nullptr);
  EXPECT_EQ(rtest::FromGlobal(rtest::Handle(rtest::U32At(r, QR_TIFF)), rtest::U32At(r, QR_TIFF_LEN)), tiff);
}

}  // namespace
