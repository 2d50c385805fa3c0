// JPEG files (written here with libjpeg) decoded into packed DIBs and kind-50 pictures.
#include <gtest/gtest.h>

#include "uldratest/testsupport.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>

#include "halvoapidb/qorvraster.h"
#include "raster/raster.h"

using namespace qorv;

namespace {

// A colour JPEG of w x h (red left half, blue right half) with the given density.
void WriteJpeg(const std::string& host, int w, int h, int unit, int density) {
  FILE* f = std::fopen(host.c_str(), "wb");
  // A failed assertion returns from this helper only; the calling test goes on without the file.
  ASSERT_NE(f, nullptr);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error manager must be in place before jpeg_create_compress, which can already report
  // errors through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = (JDIMENSION)w;
  c.image_height = (JDIMENSION)h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first. They also reset quality and
  // density, so those must be set afterwards.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  c.write_JFIF_header = TRUE;
  c.density_unit = (UINT8)unit;
  c.X_density = c.Y_density = (UINT16)density;
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row((size_t)w * 3);
  for (int x = 0; x < w; ++x) {
    // An odd width gives the middle column to red: at width 3, columns 0 and 1 are red and column
    // 2 is blue.
    bool red = x < (w + 1) / 2;
    row[3 * x] = red ? 255 : 0;
    row[3 * x + 2] = red ? 0 : 255;
  }
  for (int y = 0; y < h; ++y) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  // Finishing writes the remaining buffered data to f, so it has to come before fclose.
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

uint32_t U32(const uint8_t* p) {
  uint32_t v;
  // Copying avoids an unaligned read; the picture element is read at offset 81, for instance.
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t U16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

TEST(Jpeg, QuantisedAndGreyPicturesWithTheirDensities) {
  plat::test::TempSuite suite;
  WriteJpeg(suite.host("C:\\inch.jpg"), 3, 2, 1, 300);
  WriteJpeg(suite.host("C:\\cm.jpg"), 3, 2, 2, 40);

  JpegDibBlock b;
  int size = 0;
  ASSERT_EQ(DecodeJpegToDib("C:\\cm.jpg", &b, 2, &size), 1);
  // Header, 256 palette entries of 4 bytes, and two rows of 3 one-byte pixels padded to 4: 40 +
  // 1024 + 8 = 1072.
  EXPECT_EQ(size, 40 + 4 * 256 + 2 * 4);
  EXPECT_EQ(U32(b.header), 40u);
  EXPECT_EQ(U32(b.header + 4), 3u);
  EXPECT_EQ(U32(b.header + 8), 2u);
  EXPECT_EQ(U16(b.header + 12), 1);
  EXPECT_EQ(U16(b.header + 14), 8);
  // 40 dots per centimetre times 100 gives 4000 per metre.
  EXPECT_EQ(U32(b.header + 24), 4000u);
  EXPECT_EQ(U32(b.header + 28), 4000u);
  EXPECT_EQ(U32(b.header + 32), 256u);
  EXPECT_EQ(b.bits, b.header + 40 + 1024);
  // The left pixel's colour is red, the right one's blue (blue, green, red, 0 entries).
  const uint8_t* left = b.header + 40 + 4 * b.bits[0];
  // In an 8-bit DIB a pixel is a palette index, so its colour is found 4 * index bytes into the
  // table after the 40-byte header.
  const uint8_t* right = b.header + 40 + 4 * b.bits[2];
  EXPECT_GT(left[2], 200);
  EXPECT_LT(left[0], 60);
  EXPECT_GT(right[0], 200);
  EXPECT_LT(right[2], 60);
  EXPECT_EQ(b.bits[3], 0);  // padding to 4 bytes
  FreeJpegDib(&b);
  EXPECT_EQ(b.block, nullptr);

  ASSERT_EQ(DecodeJpegToDib("C:\\inch.jpg", &b, 0, &size), 1);
  EXPECT_EQ(U16(b.header + 14), 8);
  EXPECT_EQ(U32(b.header + 24), 0u);  // dots per inch: no pixels per metre
  // With setting 0 the palette is a grey ramp, so a pixel's index is its brightness.
  for (int i = 0; i < 256; ++i) {
    const uint8_t* e = b.header + 40 + 4 * i;
    ASSERT_TRUE(e[0] == i && e[1] == i && e[2] == i && e[3] == 0) << i;
  }
  FreeJpegDib(&b);

  ASSERT_EQ(DecodeJpegToDib("C:\\inch.jpg", &b, 7, &size), 1);  // full colour
  EXPECT_EQ(U16(b.header + 14), 24);
  // The size still includes 1024 palette bytes at 24 bits per pixel; each row of 9 bytes is padded
  // to 12.
  EXPECT_EQ(size, 40 + 4 * 256 + 2 * 12);
  EXPECT_GT(b.bits[2], 200);  // red, stored as blue, green, red
  EXPECT_LT(b.bits[0], 60);
  FreeJpegDib(&b);
}

TEST(Jpeg, APictureElementKeepsTheCallersCommonFields) {
  plat::test::TempSuite suite;
  WriteJpeg(suite.host("C:\\p.jpg"), 3, 2, 1, 72);
  QorvElement e{};
  // The filler makes untouched bytes recognisable: bytes 2 and 32 must still hold 0x11 after a
  // successful call.
  std::memset(&e, 0x11, sizeof e);
  uint8_t* b = reinterpret_cast<uint8_t*>(&e);
  ASSERT_EQ(QorvExpandJpegData("C:\\p.jpg", &e), 1);
  EXPECT_EQ(U16(b), QORV_PICTURE);
  EXPECT_EQ(b[2], 0x11);
  EXPECT_EQ(b[32], 0x11);
  // The corners span a 2 by 2 square centred on the origin, although the picture is 3 by 2 pixels.
  EXPECT_EQ(qorv_rec::F64(e, QJ_X1), -1);
  EXPECT_EQ(qorv_rec::F64(e, QJ_Y1), 1);
  EXPECT_EQ(qorv_rec::F64(e, QJ_X2), 1);
  EXPECT_EQ(qorv_rec::F64(e, QJ_Y2), -1);
  EXPECT_EQ(U32(b + QJ_WIDTH), 3u);
  EXPECT_EQ(U32(b + QJ_HEIGHT), 2u);
  EXPECT_EQ(U16(b + QJ_PLANES), 1);
  EXPECT_EQ(U16(b + QJ_BITS), 8);
  EXPECT_EQ(U32(b + 81), 0u);
  // The element holds the handle as a 32-bit value, widened here to pointer size. The block
  // belongs to the caller, who frees it below.
  HGLOBAL dib = (HGLOBAL)(uintptr_t)U32(b + QJ_DIB);
  EXPECT_EQ(GlobalSize(dib), U32(b + QJ_DIB_SIZE));
  EXPECT_EQ(GlobalFlags(dib) & GMEM_LOCKCOUNT, 0u);  // handed over unlocked
  GlobalFree(dib);
}

TEST(Jpeg, AFileThatIsNotAJpegLeavesNothingBehind) {
  plat::test::TempSuite suite;
  suite.Write("C:\\not.jpg", "GIF89a and some more bytes that are no JPEG at all");
  // Taken before the first decode, so the comparison at the end covers the failed calls as well as
  // the shortened file.
  size_t before = plat::GlobalBlockCount();
  QorvElement e{};
  std::memset(&e, 0x22, sizeof e);
  EXPECT_EQ(QorvExpandJpegData("C:\\not.jpg", &e), 0);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&e);
  // Failure clears the whole element, including the common fields that a successful call keeps.
  for (size_t i = 0; i < sizeof e; ++i) ASSERT_EQ(b[i], 0) << i;
  EXPECT_EQ(QorvExpandJpegData("C:\\missing.jpg", &e), 0);
  // A JPEG cut short still decodes (libjpeg warns and fills in).
  WriteJpeg(suite.host("C:\\whole.jpg"), 64, 64, 1, 72);
  std::string whole = suite.Read("C:\\whole.jpg");
  // Dropping the last 40 bytes removes the end marker and some of the picture data, while the
  // headers stay whole.
  suite.Write("C:\\cut.jpg", whole.substr(0, whole.size() - 40));
  JpegDibBlock blk;
  int size = 0;
  EXPECT_EQ(DecodeJpegToDib("C:\\cut.jpg", &blk, 2, &size), 1);
  // The shortened file did produce a block, which must be released before the count is compared.
  FreeJpegDib(&blk);
  EXPECT_EQ(plat::GlobalBlockCount(), before);
}

}  // namespace
