// Saving a drawing whose picture was drawn on since it was read, when its bitmap cannot be
// coded again (memory runs short anywhere in the save, an unknown compression, a bitmap
// block too short for its rows): the save answers 0 with a status and leaves the file it
// was to replace as it was. It never writes the picture as it was read in its place, which
// would drop what was drawn; and no exception leaves the library through any of the file
// operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "halvoapidb/qorvfiles.h"
#include "halvoapidb/qorvoldfiles.h"
#include "halvoapidb/qorvraster.h"
#include "plat/allocfail.h"
#include "plat/gmem.h"
#include "uldratest/testsupport.h"
#include "file_drawing.h"
#include "qorv_fixture.h"
#include "raster_fixture.h"

using namespace qtest;
using namespace rtest;

namespace {

using Io = int (*)(const char*, QorvDbHandle*, int32_t*);
struct Form {
  const char* name;
  Io load, save;
};
const Form kForms[] = {{"RZX", QorvLoadFileOfRZX, QorvSaveFileOfRZX},
                       {"RZ2", QorvLoadFileOfRZ2, QorvSaveFileOfRZ2},
                       {"RZU", QorvLoadFileOfRZU, QorvSaveFileOfRZU}};

constexpr const char* kPath = "C:\\pic.drw";

Picture Sheet() {
  return Picture(200, 120, [](uint32_t x, uint32_t y) { return x / 10 % 3 == 0 && y > 20; });
}

HGLOBAL BitmapOf(FileDrawing& d) { return Handle(U32At(d.Elements().at(0), QR_BITMAP)); }

// Flips one pixel of the drawing's picture through a lock, as a program draws on it.
void DrawOn(FileDrawing& d, uint32_t x, uint32_t y, Picture& picture) {
  auto* bits = (uint8_t*)GlobalLock(BitmapOf(d));
  ASSERT_NE(bits, nullptr);
  bits[(size_t)y * picture.Stride() + x / 8] ^= (uint8_t)(0x80 >> (x % 8));
  GlobalUnlock(BitmapOf(d));
  picture.px[(size_t)y * picture.width + x] ^= 1;
}

// The picture the file at kPath holds.
Picture PictureInFile(const Form& f) {
  FileDrawing back;
  int32_t st = 0;
  if (f.load(kPath, &back.h, &st) != 1 || back.Elements().size() != 1) return Picture(0, 0);
  return PictureOfBitmap(BitmapOf(back), 200, 120);
}

// A file with the sheet, written and opened again; the file's bytes.
std::string WriteSheet(const Form& f, plat::test::TempSuite& suite, FileDrawing& opened) {
  {
    FileDrawing db;
    db.Add(ElementWithBitmap(Sheet()));
    int32_t st = 0;
    EXPECT_EQ(f.save(kPath, &db.h, &st), 1);
  }
  int32_t st = 0;
  EXPECT_EQ(f.load(kPath, &opened.h, &st), 1);
  return suite.Read(kPath);
}

// Each allocation of the save failing in turn, the same drawing saved again after every
// failure: every run either answers 1 with the picture as drawn in the file, or 0 with a
// status and the file as it was, and a failed run leaves nothing behind that fails the next
// (the preview is drawn anew for each save after the first).
TEST(PictureSaveFailures, EachFailedAllocationFailsTheSaveAndKeepsTheFile) {
  for (const Form& f : kForms) {
    SCOPED_TRACE(f.name);
    plat::test::TempSuite suite;
    FileDrawing opened;
    const std::string before = WriteSheet(f, suite, opened);
    Picture drawn = Sheet();
    DrawOn(opened, 105, 60, drawn);
    int result = -1;
    int32_t status = 0;
    long savedAnyway = 0;
    const long failed = plat::test::SweepAllocationFailures(
        [&] {
          suite.Write(kPath, before);
          result = -1;
          status = 0;
        },
        [&] { result = f.save(kPath, &opened.h, &status); },
        [&](long nth, bool threw) {
          SCOPED_TRACE("allocation " + std::to_string(nth));
          EXPECT_FALSE(threw);
          if (result == 1) {
            EXPECT_EQ(Difference(PictureInFile(f), drawn), "");
            if (nth) ++savedAnyway;
          } else {
            EXPECT_EQ(result, 0);
            EXPECT_NE(status, 0);
            EXPECT_TRUE(suite.Read(kPath) == before) << "the file was replaced";
          }
        });
    EXPECT_GT(failed, 5) << "a save allocates";
    EXPECT_LT(savedAnyway, failed) << "most failed allocations fail the save";
    EXPECT_EQ(result, 1) << "the run without a failure saves; status " << status;
    EXPECT_EQ(Difference(PictureOfBitmap(BitmapOf(opened), 200, 120), drawn), "") << "the drawing is as it was";
  }
}

// A drawn-on picture whose bitmap cannot be coded for a reason of its own.
TEST(PictureSaveFailures, ABitmapThatCannotBeCodedFailsTheSave) {
  struct Fault {
    const char* name;
    void (*apply)(FileDrawing&);
  };
  const Fault faults[] = {
      {"compression 2", [](FileDrawing& d) {
         QorvElement e = d.Elements().at(0);
         SetU16At(e, QR_COMPRESSION, 2);
         ASSERT_NE(QorvChangeElement(d.Nodes().at(0), &e, &d.h), nullptr);
       }},
      {"short bitmap block", [](FileDrawing& d) {
         // One byte short of the rows the image needs.
         ASSERT_NE(GlobalReAlloc(BitmapOf(d), (size_t)Sheet().Stride() * 120 - 1, GMEM_MOVEABLE), nullptr);
       }},
  };
  for (const Form& f : kForms) {
    for (const Fault& fault : faults) {
      SCOPED_TRACE(std::string(f.name) + " " + fault.name);
      plat::test::TempSuite suite;
      FileDrawing opened;
      const std::string before = WriteSheet(f, suite, opened);
      Picture drawn = Sheet();
      DrawOn(opened, 0, 0, drawn);
      fault.apply(opened);
      int32_t status = 0;
      EXPECT_EQ(f.save(kPath, &opened.h, &status), 0);
      EXPECT_NE(status, 0);
      EXPECT_TRUE(suite.Read(kPath) == before) << "the file was replaced";
    }
  }
}

// Whether a bitmap block holds the rows, compared in place (nothing allocated).
bool HoldsRows(HGLOBAL bitmap, const std::vector<uint8_t>& rows, size_t bytes) {
  const auto* p = (const uint8_t*)GlobalLock(bitmap);
  const bool same = p && GlobalSize(bitmap) >= bytes && std::memcmp(p, rows.data(), bytes) == 0;
  if (p) GlobalUnlock(bitmap);
  return same;
}

// Loading under each failed allocation: no exception, and a load that fails says so.
TEST(PictureSaveFailures, LoadsUnderFailedAllocationsAnswerInsteadOfThrowing) {
  const std::vector<uint8_t> rows = Sheet().Rows();
  const size_t bytes = (size_t)Sheet().Stride() * 120;
  for (const Form& f : kForms) {
    SCOPED_TRACE(f.name);
    plat::test::TempSuite suite;
    {
      FileDrawing opened;
      WriteSheet(f, suite, opened);
    }
    int result = -1;
    int32_t status = 0;
    bool same = false;
    const long failed = plat::test::SweepAllocationFailures(
        [&] {
          result = -1;
          status = 0;
          same = false;
        },
        [&] {
          QorvDbHandle h{};
          if (!QorvCreateDB(&h)) return;
          result = f.load(kPath, &h, &status);
          QorvElement e;
          QorvElemNode* n = QorvReadElement(nullptr, 0, &e, &h);
          same = n && !QorvReadElement(n, 1, nullptr, &h) && HoldsRows(Handle(U32At(e, QR_BITMAP)), rows, bytes);
          QorvDeleteDB(&h);
        },
        [&](long nth, bool threw) {
          SCOPED_TRACE("allocation " + std::to_string(nth));
          EXPECT_FALSE(threw);
          if (result == 0) {
            EXPECT_NE(status, 0);
          }
          if (!nth) {
            EXPECT_TRUE(same);
          }
        });
    EXPECT_GT(failed, 5);
  }
}

}  // namespace
