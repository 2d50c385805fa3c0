// The TIFF writer and Group 4 encoder: the bytes of the files, the codes of white rows and
// long runs, round trips, libtiff's tools reading what we write, and the element store
// keeping pictures compressed in its undo copies and freeing their blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "raster_fixture.h"

using namespace rtest;

namespace {

// Compresses a picture in its constructor and keeps a copy of the file, which stays empty on
// failure. The accessors do not check their offsets, so a test should assert the result first. The
// destructor frees the element's blocks, so copies would free them twice.
struct Written {
  QorvElement e;
  int result, status = -1;
  std::vector<uint8_t> bytes;
  Written(const Picture& p, uint16_t compression = 4) : e(ElementWithBitmap(p, compression)) {
    result = QorvCompRstrData(nullptr, &e, 0, &status);
    if (result) bytes = FromGlobal(Handle(U32At(e, QR_TIFF)), U32At(e, QR_TIFF_LEN));
  }
  ~Written() { FreeBlocks(e); }
  // Only the top byte needs the cast: shifted by 24 as an int, a value of 128 or more would reach
  // the sign bit.
  uint32_t U32(size_t at) const { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | (uint32_t)bytes[at + 3] << 24; }
  uint16_t U16(size_t at) const { return (uint16_t)(bytes[at] | bytes[at + 1] << 8); }
  std::vector<uint8_t> From(size_t at) const { return std::vector<uint8_t>(bytes.begin() + (long)at, bytes.end()); }
};

// The end-of-block code is two end-of-line codes, 24 bits in all.
const std::string kEofb = "000000000001000000000001";

TEST(RasterWriter, GroupFourFileLayoutAndCodes) {
  Written white(Picture(8, 1));
  ASSERT_EQ(white.result, 1);
  EXPECT_EQ(white.status, 0);
  // One bit for the white row and 24 for the end-of-block code make 25 bits, padded to 4 bytes
  // after the 246 that come before the codes.
  ASSERT_EQ(white.bytes.size(), 250u);
  EXPECT_EQ(std::string(white.bytes.begin(), white.bytes.begin() + 4), std::string("II*\0", 4));
  EXPECT_EQ(white.U32(4), 8u);
  EXPECT_EQ(white.U16(8), 17);
  EXPECT_EQ(white.U16(154), 279);  // entry 12: StripByteCounts, LONG, 1, the coded length
  EXPECT_EQ(white.U16(156), 4);
  EXPECT_EQ(white.U32(158), 1u);
  EXPECT_EQ(white.U32(162), 4u);
  // The 17 entries end at 10 + 17 x 12 = 214, where the next-directory offset is zero: a single
  // page.
  EXPECT_EQ(white.U32(214), 0u);
  EXPECT_EQ(white.U32(230), 96u);
  EXPECT_EQ(white.U32(234), 1u);
  EXPECT_EQ(white.From(246), Bits("1" + kEofb));

  Written rows(Picture(8, 5));  // one V0 per white row
  EXPECT_EQ(rows.From(246), Bits("11111" + kEofb));

  // 5,200 white pixels and 10 black: 2560, 2560, the make-up 64 and the terminating 16.
  Written run(Picture(5210, 1, [](uint32_t x, uint32_t) { return x >= 5200; }));
  // The leading 001 selects horizontal mode, which takes a white and a black run. 5,200 + 10 fills
  // the row, so the end-of-block code follows directly.
  EXPECT_EQ(run.From(246), Bits("001" "000000011111" "000000011111" "11011" "101010" "0000100" + kEofb));

  // Above 65,535 pixels the width is a LONG.
  Written wide(Picture(70000, 1, [](uint32_t x, uint32_t) { return x % 1000 == 0; }));
  EXPECT_EQ(wide.U16(10 + 2 * 12 + 2), 4);
  EXPECT_EQ(wide.U32(10 + 2 * 12 + 8), 70000u);
  // The type is chosen for each field on its own: the length of 1 stays a SHORT beside the LONG
  // width.
  EXPECT_EQ(wide.U16(10 + 3 * 12 + 2), 3);
}

TEST(RasterWriter, UncompressedRowsAndAnElementWithoutBitmap) {
  // Column 16 is the first pixel of a third byte, so a writer that rounded the row down to 2 bytes
  // would lose it.
  Picture p(17, 3, [](uint32_t x, uint32_t y) { return x == 16 || x == y; });
  Written w(p, 1);
  ASSERT_EQ(w.result, 1);
  EXPECT_EQ(w.U16(8), 11);
  EXPECT_EQ(w.U32(10 + 10 * 12 + 8), 174u);  // StripOffsets last
  EXPECT_EQ(w.bytes.size(), 174u + 3 * 3);
  EXPECT_EQ(w.From(174), PlainRows(p));

  QorvElement e = ElementWithTiff({1, 2, 3});
  uint32_t tiff = U32At(e, QR_TIFF);
  int status = -1;
  // The element has TIFF data but no bitmap to compress. Each refusal in this test must leave that
  // old data in place.
  EXPECT_EQ(QorvCompRstrData(nullptr, &e, 0, &status), 0);
  EXPECT_EQ(status, 5);
  EXPECT_EQ(U32At(e, QR_TIFF), tiff);  // kept
  // 16 pixels by 4 rows need only 8 of these 64 bytes, so the next refusal is due to the
  // compression value and not to the size.
  SetU32At(e, QR_BITMAP, (uint32_t)(uintptr_t)ToGlobal(std::vector<uint8_t>(64)));
  SetU32At(e, QR_IMAGE_WIDTH, 16);
  SetU32At(e, QR_IMAGE_LENGTH, 4);
  SetU16At(e, QR_COMPRESSION, 2);  // neither Group 4 nor uncompressed
  EXPECT_EQ(QorvCompRstrData(nullptr, &e, 0, &status), 0);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(U32At(e, QR_TIFF), tiff);
  SetU16At(e, QR_COMPRESSION, 4);
  // 40 rows of at least 2 bytes need 80 bytes, more than the 64 in the block.
  SetU32At(e, QR_IMAGE_LENGTH, 40);  // more rows than the bitmap holds
  EXPECT_EQ(QorvCompRstrData(nullptr, &e, 0, &status), 0);
  EXPECT_EQ(status, 3);
  FreeBlocks(e);
}

TEST(RasterWriter, RoundTripsThroughOurReader) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  Picture p(100, 50, [&](uint32_t x, uint32_t y) { return (x + y) % 11 == 0 || (x > 60 && y > 30) || rng() % 9 == 0; });
  for (uint16_t compression : {4, 1}) {
    SCOPED_TRACE(compression);
    Written w(p, compression);
    ASSERT_EQ(w.result, 1);
    if (compression == 4) {
      // The codes run to the end of the file: StripByteCounts is the file size less the 246 bytes
      // in front, and entry 8 gives that start.
      EXPECT_EQ(w.U32(162), w.bytes.size() - 246);
      EXPECT_EQ(w.U32(10 + 8 * 12 + 8), 246u);
    }
    QorvElement back = ElementWithTiff(w.bytes);
    ASSERT_EQ(QorvExpandRstrData(nullptr, &back, 1), 1);
    EXPECT_EQ(Difference(PictureOfBitmap(Handle(U32At(back, QR_BITMAP)), 100, 50), p), "");
    FreeBlocks(back);
  }
}

TEST(RasterWriter, LibtiffReadsWhatWeWrite) {
  if (std::system("command -v tiffinfo >/dev/null && command -v tiffcmp >/dev/null") != 0)
    GTEST_SKIP() << "libtiff-tools not installed";
  ScratchDir dir("tiff-writer");
  std::mt19937 rng(11);
  // Noise, runs longer than the 2,560-pixel make-up code, a width that is no multiple of 8, and a
  // width that needs a LONG.
  std::vector<Picture> pictures = {
      Picture(100, 50, [&](uint32_t x, uint32_t y) { return (x * y) % 13 == 1 || rng() % 7 == 0; }),
      Picture(5300, 6, [](uint32_t x, uint32_t y) { return x > 2600 * y % 5300; }),
      Picture(17, 9, [](uint32_t x, uint32_t y) { return x == y || x == 16; }),
      Picture(70000, 2, [](uint32_t x, uint32_t y) { return (x / 3000 + y) % 2 == 0; })};
  for (size_t i = 0; i < pictures.size(); ++i) {
    for (uint16_t compression : {4, 1}) {
      SCOPED_TRACE(std::to_string(i) + "/" + std::to_string(compression));
      Written w(pictures[i], compression);
      ASSERT_EQ(w.result, 1);
      auto ours = dir.path / ("ours" + std::to_string(i) + "-" + std::to_string(compression) + ".tif");
      auto theirs = dir.path / ("theirs" + std::to_string(i) + "-" + std::to_string(compression) + ".tif");
      WriteFile(ours, w.bytes);
      auto err = dir.path / "err.txt";
      // With -D the image data is read too, not only the directory. The error output goes to a
      // file so that warnings can be checked, which is done for Group 4 only.
      std::string info = "tiffinfo -D '" + ours.string() + "' >/dev/null 2>'" + err.string() + "'";
      EXPECT_EQ(std::system(info.c_str()), 0);
      std::vector<uint8_t> messages = ReadFile(err);
      if (compression == 4) {
        EXPECT_EQ(std::string(messages.begin(), messages.end()), "");  // no warnings
      }
      // libtiff decodes our file and stores it again uncompressed, as the other side of the
      // comparison.
      std::string copy = "tiffcp -c none '" + ours.string() + "' '" + theirs.string() + "' 2>/dev/null";
      ASSERT_EQ(std::system(copy.c_str()), 0);
      // With -t differing tags are ignored: the compression tag may differ between the two files,
      // and only the pixels matter.
      std::string cmp = "tiffcmp -t '" + ours.string() + "' '" + theirs.string() + "' >/dev/null 2>&1";
      EXPECT_EQ(std::system(cmp.c_str()), 0);
    }
  }
}

// Finds the element copy held by the newest undo record, through the fifth value of a record of
// type 302. Returns null when there is no record or it is of another type.
QorvElement* Saved(QorvDbHandle& h) {
  auto* rec = (QorvDbLink*)QorvRefAddress(h.undoPos, &h);
  if (!rec || rec->type != 302) return nullptr;
  return (QorvElement*)QorvRefAddress((QorvRef)rec->v[4], &h);
}

TEST(RasterWriter, UndoCopiesKeepPicturesCompressedAndDeletedPicturesFreeTheirBlocks) {
  // Counted outside the inner block, so that both drawings are gone before the final comparison.
  size_t blocksBefore = plat::GlobalBlockCount();
  {
    qtest::Db a, b;  // two drawings at once
    Picture p(48, 20, [](uint32_t x, uint32_t y) { return (x ^ y) % 5 == 0; });
    for (qtest::Db* db : {&a, &b}) {
      QorvUndoFgSet(&db->h, 1);
      // One picture expanded from TIFF data, one drawn on after that, one with only a bitmap.
      Written w(p);
      QorvElement withTiff = ElementWithTiff(w.bytes), drawnOn = ElementWithTiff(w.bytes);
      ASSERT_EQ(QorvExpandRstrData(nullptr, &withTiff, 1), 1);
      ASSERT_EQ(QorvExpandRstrData(nullptr, &drawnOn, 1), 1);
      Picture drawn = p;
      drawn.px[5 * drawn.width + 9] ^= 1;
      auto* bits = (uint8_t*)GlobalLock(Handle(U32At(drawnOn, QR_BITMAP)));
      // The same pixel as in drawn: column 9 of row 5 is the second bit from the top of byte 1, or
      // 0x40. The TIFF data is now out of date, so an undo copy that reused it would show the old
      // picture.
      bits[5 * p.Stride() + 1] ^= 0x40;
      GlobalUnlock(Handle(U32At(drawnOn, QR_BITMAP)));
      QorvElement onlyBitmap = ElementWithBitmap(p);
      struct Case {
        QorvElement* e;
        const Picture& want;
      };
      for (Case c : {Case{&withTiff, p}, Case{&drawnOn, drawn}, Case{&onlyBitmap, p}}) {
        QorvElement* e = c.e;
        QorvElemNode* n = db->Add(*e);
        ASSERT_NE(n, nullptr);
        // A plain copy with the same block handles; only the angle differs, so the picture must
        // survive a change that does not touch it.
        QorvElement changed = *e;
        SetF64(changed, QR_ANGLE, 0.5);
        ASSERT_EQ(QorvChangeElement(n, &changed, &db->h), n);
        QorvElement* saved = Saved(db->h);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(U32At(*saved, QR_BITMAP), 0u);
        EXPECT_EQ(ByteAt(*saved, QR_EXPANDED), 0);  // to be expanded again once put back
        uint32_t tiff = U32At(*saved, QR_TIFF);
        ASSERT_NE(tiff, 0u);
        EXPECT_NE(tiff, U32At(*e, QR_TIFF));  // its own TIFF data
        // It expands to the same picture.
        QorvElement copy = ElementWithTiff(FromGlobal(Handle(tiff), U32At(*saved, QR_TIFF_LEN)));
        ASSERT_EQ(QorvExpandRstrData(nullptr, &copy, 1), 1);
        EXPECT_EQ(Difference(PictureOfBitmap(Handle(U32At(copy, QR_BITMAP)), 48, 20), c.want), "");
        // The copy was built from its own bytes, so freeing it leaves the undo record's data
        // alone.
        FreeBlocks(copy);
      }
      // Recording stops and the saved copies go first; otherwise the deletions below could be kept
      // for undo with their blocks.
      QorvUndoFgSet(&db->h, 0);
      QorvClearUndoElement(&db->h);
      // The elements own their blocks from here: deleting frees them.
      while (QorvElemNode* n = QorvReadElement(nullptr, 0, nullptr, &db->h)) ASSERT_EQ(QorvDeleteElement(n, &db->h), 1);
    }
  }
  EXPECT_EQ(plat::GlobalBlockCount(), blocksBefore);
}

}  // namespace
