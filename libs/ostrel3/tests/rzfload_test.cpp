// Drawings loaded by name through HalvoApiDb: the form chosen by the extension, a missing
// library or entry, handles read through Qorvex after the release, paper, header texts
// and the preview picture.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "halvoapidb/qorvraster.h"
#include "halvoapidb/testing/picture.h"
#include "ostrel3/rzffile.h"
#include "ostrel3/rzfload.h"
#include "plat/gdi.h"
#include "plat/dc.h"
#include "plat/files.h"
#include "plat/gmem.h"
#include "plat/library.h"
#include "rzfload_fixture.h"
#include "tirnel3/testing/installation.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"

using namespace ostrel3test;

namespace {

// Each test writes its drawings into C:\D with the fixture's writers and then calls the by-name
// functions on them. The base SetUp has to run first, since Put works inside the installation it
// prepares.
class RzfLoadTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    Put("C:\\D\\keep.txt", "");  // the drawings' folder
  }
};

bool HalvoApiDbLoaded() {
  // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does not
  // load it. A successful dlopen still adds a reference, which dlclose gives back; without that
  // the question itself would keep the library loaded.
  void* so = dlopen((plat::LibraryFolder() + "/libHalvoApiDb.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (so) dlclose(so);
  return so != nullptr;
}

// OTCF in capitals selects the RZU reader and Otcf the RZX reader. The two crossed files hold a
// valid drawing of the other form, which shows that the name and not the content decides which
// reader runs.
TEST_F(RzfLoadTest, ExtensionChoosesTheFormByExactCase) {
  ASSERT_EQ(SaveDrawing("C:\\D\\rzu.OTCF", Form::kRzu, {Line(0, 0, 10, 5)}, "rzu title"), 1);
  ASSERT_EQ(SaveDrawing("C:\\D\\rzx.Otcf", Form::kRzx, {Line(0, 0, 10, 5)}, "rzx title"), 1);
  ASSERT_EQ(SaveDrawing("C:\\D\\rzx-as-rzu.OTCF", Form::kRzx, {Line(0, 0, 1, 1)}, "x"), 1);
  ASSERT_EQ(SaveDrawing("C:\\D\\rzu-as-rzx.Otcf", Form::kRzu, {Line(0, 0, 1, 1)}, "x"), 1);
  struct Case { const char* path; int result; const char* title; } cases[] = {
      {"C:\\D\\rzu.OTCF", 1, "rzu title"},
      {"C:\\D\\rzx.Otcf", 1, "rzx title"},
      {"C:\\D\\rzx-as-rzu.OTCF", 0, ""},  // read as RZU: not of that form
      {"C:\\D\\rzu-as-rzx.Otcf", 0, ""},
      {"C:\\D\\missing.rzf", 0, ""},
  };
  for (const Case& c : cases) {
    QorvDbHandle h;
    // The handle starts as 0x5A bytes, so the zeros expected after a failure can only have been
    // written by the call.
    std::memset(&h, 0x5A, sizeof h);
    int32_t status = 0;
    EXPECT_EQ(QorvLoadInfoOfZELVO(c.path, &h, &status), c.result) << c.path;
    if (c.result == 1) {
      // Read through Qorvex after HalvoApiDb was released.
      EXPECT_FALSE(HalvoApiDbLoaded());
      EXPECT_EQ(HeaderText(&h, 1065), c.title) << c.path;
      EXPECT_NE(h.preview, 0u) << c.path;
      EXPECT_EQ(QorvReadElement(nullptr, 0, nullptr, &h), nullptr) << "a header load reads no elements";
    } else {
      QorvDbHandle zero{};
      EXPECT_EQ(std::memcmp(&h, &zero, sizeof h), 0) << "a failed read leaves zeros: " << c.path;
      // Not opened, or not of the form the extension names.
      const int32_t why = std::strstr(c.path, "missing") ? 8 : 0x10;
      EXPECT_EQ(status & why, why) << c.path;
    }
    // This also runs after a failed load, where the handle is all zeros, so deleting such a handle
    // has to be accepted.
    QorvDeleteDB(&h);
  }
}

TEST_F(RzfLoadTest, MissingLibraryOrEntryPoint) {
  ASSERT_EQ(SaveDrawing("C:\\D\\a.otcf", Form::kRzu, {Line(0, 0, 1, 1)}, "t"), 1);
  ASSERT_EQ(SaveDrawing("C:\\D\\a-1.tcf", Form::kRzx, {Line(0, 0, 1, 1)}, "t"), 1);
  {
    plat::test::LibraryFolderAs dir(Host("C:\\nolibs"));
    QorvDbHandle h{};
    // A nonzero count acts as a marker: with no library to load, the call must return -1 before it
    // clears or fills the handle.
    h.elemCount = 77;
    int32_t status = 0;
    EXPECT_EQ(QorvLoadInfoOfZELVO("C:\\D\\a.otcf", &h, &status), -1);
    EXPECT_EQ(h.elemCount, 77) << "the handle is not touched";
    // Without the library the paper questions still answer, with 0 for the number and 1 for yoko,
    // the same answers an unreadable drawing gives. A caller cannot tell the two cases apart from
    // these results.
    EXPECT_EQ(MyFQorvGetPaperSize("C:\\D\\a.otcf"), 0);
    EXPECT_EQ(MyFQorvPaperYoko("C:\\D\\a.otcf"), 1);
    EXPECT_EQ(MyFQorvSetDBInfo("C:\\D\\a-1.tcf", "new", "new", "new"), 0);
    EXPECT_EQ(zelvoVer1toVer3("C:\\D\\nothing"), 0);
  }
  {
    // The library in this folder loads but lacks the entry that .otcf needs, so the result is -2
    // instead of -1. It does have the reader used for .tcf, whose answer of 0 is passed through
    // unchanged.
    plat::test::LibraryFolderAs dir(OSTREL3_FAKEDB_DIR);
    QorvDbHandle h{};
    int32_t status = 0;
    EXPECT_EQ(QorvLoadInfoOfZELVO("C:\\D\\a.otcf", &h, &status), -2);
    QorvDbHandle zero{};
    EXPECT_EQ(std::memcmp(&h, &zero, sizeof h), 0) << "left zeroed";
    EXPECT_EQ(QorvLoadInfoOfZELVO("C:\\D\\a-1.tcf", &h, &status), 0) << "the stand-in's own reader";
    EXPECT_EQ(MyFQorvSetDBInfo("C:\\D\\a-1.tcf", "new", "new", "new"), 0);
  }
  // Neither library wrote anything over the drawing.
  QorvDbHandle h{};
  int32_t status = 0;
  // The normal library folder is back in force once the block above has ended, so this load reads
  // the real file and shows that its title is still the one first saved.
  ASSERT_EQ(QorvLoadInfoOfZELVO("C:\\D\\a-1.tcf", &h, &status), 1);
  EXPECT_EQ(HeaderText(&h, 1065), "t");
  QorvDeleteDB(&h);
}

TEST_F(RzfLoadTest, RepeatedLoadsReleaseTheLibraryAndTheirMemory) {
  ASSERT_EQ(SaveDrawing("C:\\D\\s-1.tcf", Form::kRzx, {Line(0, 0, 10, 5), Circle(3, 3, 1)}, "t"), 1);
  auto cycle = [] {
    QorvDbHandle h{};
    int32_t status = 0;
    int r = QorvLoadInfoOfZELVO("C:\\D\\s-1.tcf", &h, &status);
    QorvDeleteDB(&h);
    return r;
  };
  // These first loads come before the memory reading, so that whatever is allocated once and kept
  // is not counted as growth.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(cycle(), 1);
  const size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(cycle(), 1);
    ASSERT_FALSE(HalvoApiDbLoaded());
  }
  const size_t after = mallinfo2().uordblks;
  // The allowance is 65,536 bytes over 100 loads, or about 655 bytes a load. A steady leak larger
  // than that fails the test, while small allocator noise passes.
  EXPECT_LT(after, before + 64 * 1024) << "bytes in use grew from " << before << " to " << after;
}

TEST_F(RzfLoadTest, PaperNumbers) {
  // Codes 16 to 21 start at number 1 and 32 to 37 at 15; the 0x8000 bit adds 7 and turns yoko to
  // 0. So 0x8015 is 21 with the bit set: 21 - 15 = 6, plus 7 gives 13. A code outside the ranges
  // gives number 0 and yoko 1 even with the bit set, as 0x8016 shows.
  struct Case { int code; int number; int yoko; } cases[] = {
      {16, 1, 1}, {21, 6, 1}, {0x8010, 8, 0}, {0x8015, 13, 0}, {32, 15, 1}, {37, 20, 1},
      {0x8020, 22, 0}, {0x8025, 27, 0}, {22, 0, 1}, {0x8016, 0, 1}, {0, 0, 1},
  };
  for (const Case& c : cases) {
    // The code appears in decimal in the name, so 0x8010 is stored in p32784-1.tcf and each case
    // has its own file.
    const std::string path = "C:\\D\\p" + std::to_string(c.code) + "-1.tcf";
    ASSERT_EQ(SaveDrawing(path, Form::kRzx, {Line(0, 0, 1, 1)}, "t", c.code), 1);
    EXPECT_EQ(MyFQorvGetPaperSize(path.c_str()), c.number) << c.code;
    EXPECT_EQ(MyFQorvPaperYoko(path.c_str()), c.yoko) << c.code;
  }
  Put("C:\\D\\bad-1.tcf", "RIFF not a drawing");
  EXPECT_EQ(MyFQorvGetPaperSize("C:\\D\\bad-1.tcf"), 0);
  EXPECT_EQ(MyFQorvPaperYoko("C:\\D\\bad-1.tcf"), 1);
  EXPECT_EQ(MyFQorvPaperYoko(""), 1);
}

TEST_F(RzfLoadTest, HeaderTextsKeepTheElements) {
  // A template with a title block, in both forms.
  for (const char* path : {"C:\\D\\tpl-1.tcf", "C:\\D\\tpl.otcf"}) {
    const Form form = std::strstr(path, ".otcf") ? Form::kRzu : Form::kRzx;
    ASSERT_EQ(SaveDrawing(path, form, {Line(0, 0, 100, 0), Line(0, 0, 0, 50), Circle(5, 5, 2)}, "old", 0x8011), 1);
    // 300 characters are more than the header's text can hold, so the remarks must come back
    // shortened and still terminated, without running into what follows.
    const std::string longText(300, 'x');
    EXPECT_EQ(MyFQorvSetDBInfo(path, "表題", "作成者", longText.c_str()), 1) << path;
    QorvDbHandle h{};
    QorvCreateDB(&h);
    int32_t status = 0;
    // The whole drawing is loaded here because a header load reads no elements, and the element
    // count is what shows that rewriting the header kept them.
    ASSERT_EQ(form == Form::kRzu ? QorvLoadFileOfRZU(path, &h, &status) : QorvLoadFileOfRZX(path, &h, &status), 1);
    EXPECT_EQ(QorvGetElmNum(&h), 3) << path;
    EXPECT_EQ(HeaderText(&h, 1065), "表題");
    EXPECT_EQ(HeaderText(&h, 3149), "作成者");
    const std::string remarks = HeaderText(&h, 3663);
    EXPECT_GE(remarks.size(), 255u);
    EXPECT_EQ(remarks, std::string(remarks.size(), 'x')) << "cut to the header's text";
    // The paper code 0x8011 given at the save also has to survive the rewrite: 17 - 15 + 7 = 9.
    EXPECT_EQ(MyFQorvGetPaperSize(path), 9);
    QorvDeleteDB(&h);
  }
  EXPECT_EQ(MyFQorvSetDBInfo("C:\\D\\none-1.tcf", "a", "b", "c"), 0);
  // Setting texts on a missing drawing must not leave a new file behind.
  EXPECT_FALSE(Has("C:\\D\\none-1.tcf"));
}

// The elements of a drawing file as records.
std::vector<QorvElement> ElementsOf(const char* path, bool rzu) {
  QorvDbHandle h{};
  QorvCreateDB(&h);
  int32_t status = 0;
  std::vector<QorvElement> out;
  if ((rzu ? QorvLoadFileOfRZU(path, &h, &status) : QorvLoadFileOfRZX(path, &h, &status)) == 1) {
    QorvElement e;
    // A null node with 0 asks for the first element, and a node with 1 for the one after it; null
    // ends the walk. Each call also fills e. A failed load skips the walk and returns an empty
    // list, so callers check the size before comparing.
    for (QorvElemNode* n = QorvReadElement(nullptr, 0, &e, &h); n; n = QorvReadElement(n, 1, &e, &h))
      out.push_back(e);
  }
  QorvDeleteDB(&h);
  return out;
}

TEST_F(RzfLoadTest, ConversionToTheNewFormReadsBackEqual) {
  ASSERT_EQ(SaveDrawing("C:\\D\\old.rzf", Form::kRzu,
                        {Line(0, 0, 10, 5), Circle(3, 3, 1), Line(-4, 2.5, 8, 9)}, "古い図面", 0x8012), 1);
  const std::vector<QorvElement> before = ElementsOf("C:\\D\\old.rzf", true);
  ASSERT_EQ(before.size(), 3u);
  // The argument is the path without an extension: the function reads old.rzf and writes old.rzx
  // beside it.
  EXPECT_EQ(zelvoVer1toVer3("C:\\D\\old"), 1);
  EXPECT_FALSE(Has("C:\\D\\old.rzf")) << "the source goes once the new file is written";
  const std::vector<QorvElement> after = ElementsOf("C:\\D\\old.rzx", false);
  ASSERT_EQ(after.size(), before.size());
  // Elements are compared by position, so the conversion has to keep their order as well as the
  // first 120 bytes of each record.
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(std::memcmp(before[i].b, after[i].b, 120), 0) << "element " << i;
  // Paper code 0x8012 is 18 with the 0x8000 bit: 18 - 15 + 7 = 10, so the paper survives the
  // conversion too.
  EXPECT_EQ(MyFQorvGetPaperSize("C:\\D\\old.rzx"), 10);
  QorvDbHandle h{};
  int32_t status = 0;
  ASSERT_EQ(QorvLoadInfoOfZELVO("C:\\D\\old.rzx", &h, &status), 1);
  EXPECT_EQ(HeaderText(&h, 1065), "古い図面");
  QorvDeleteDB(&h);

  // Nothing to read: the reader's answer, and nothing written.
  EXPECT_EQ(zelvoVer1toVer3("C:\\D\\missing"), 0);
  EXPECT_FALSE(Has("C:\\D\\missing.rzx"));
  // A file of the new form under the old name is not converted.
  ASSERT_EQ(SaveDrawing("C:\\D\\wrong.rzf", Form::kRzx, {Line(0, 0, 1, 1)}, "t"), 1);
  // The .rzf name sends this file to the RZU reader, which refuses its RZX content. The source
  // must then stay, because it is removed only after a new file has been written.
  EXPECT_EQ(zelvoVer1toVer3("C:\\D\\wrong"), 0);
  EXPECT_TRUE(Has("C:\\D\\wrong.rzf"));
  EXPECT_FALSE(Has("C:\\D\\wrong.rzx"));
}

TEST_F(RzfLoadTest, PreviewStretchesToTheSizeRecord) {
  ASSERT_EQ(SaveDrawing("C:\\D\\v-1.tcf", Form::kRzx, {Line(0, 0, 100, 50)}, "t"), 1);
  HDC dc = plat::CreateRecordingDC(300, 200);
  // The record is read with its sides exchanged: bottom, 178, becomes the width of the stretch and
  // right, 126, its height.
  RECT size{0, 0, 126, 178};
  EXPECT_EQ(RzfFilePreview(nullptr, dc, &size, "C:\\D\\v-1.tcf"), 1);
  auto blits = plat::RecordedCalls(dc, "StretchBlt");
  ASSERT_EQ(blits.size(), 1u);
  ASSERT_GE(blits[0].args.size(), 4u);
  EXPECT_EQ(std::vector<long>(blits[0].args.begin(), blits[0].args.begin() + 4), (std::vector<long>{0, 0, 178, 126}));
  plat::SaveDCImagePng(dc, plat::test::RunOutputFolder("ostrel3") + "/preview.png");
  // The successful call is cleared from the record, so the empty check below speaks only for the
  // two failed previews.
  plat::ClearRecordedCalls(dc);
  EXPECT_EQ(RzfFilePreview(nullptr, dc, &size, "C:\\D\\none-1.tcf"), 0);
  EXPECT_EQ(RzfFilePreview(nullptr, dc, &size, ""), 0);
  EXPECT_TRUE(plat::RecordedCalls(dc, "StretchBlt").empty());
  DeleteDC(dc);
}

// ---- pictures handed between the two copies of the drawing library ----------------------

using Io = int (*)(const char*, QorvDbHandle*, int32_t*);

// The TIFF data of the only picture of a drawing file, read through Qorvex; empty when
// there is none.
std::vector<uint8_t> PictureTiffOf(const char* path, bool rzu) {
  QorvDbHandle h{};
  QorvCreateDB(&h);
  int32_t status = 0;
  std::vector<uint8_t> out;
  if ((rzu ? QorvLoadFileOfRZU(path, &h, &status) : QorvLoadFileOfRZX(path, &h, &status)) == 1)
    out = FirstPictureTiff(&h);
  QorvDeleteDB(&h);
  return out;
}

// A sheet of 16,000 x 190,000 pixels held in 348 bytes, read by one copy of the library and
// written by the other: new header texts, and the conversion of the old form, write the
// picture back as the bytes read, without coding its 190,000 rows again.
TEST_F(RzfLoadTest, AnUnchangedPictureGoesBackAsReadWhicheverCopyWritesIt) {
  const std::vector<uint8_t> tiff = LargestEmptySheetTiff();
  ASSERT_EQ(tiff.size(), 348u);
  auto sheet = [&](QorvDbHandle* h) {
    QorvElement e = PictureOverTiff(tiff.data(), tiff.size());
    QorvAppendElement(&e, h);
  };
  for (const char* path : {"C:\\D\\big.otcf", "C:\\D\\big-1.tcf"}) {
    SCOPED_TRACE(path);
    const bool rzu = std::strstr(path, ".otcf") != nullptr;
    ASSERT_EQ(SaveWith(path, rzu ? Form::kRzu : Form::kRzx, sheet), 1);
    // The difference of two unsigned tick counts stays right even if the counter wraps between
    // them.
    const DWORD start = GetTickCount();
    EXPECT_EQ(MyFQorvSetDBInfo(path, "表題", "作成者", "備考"), 1);
    EXPECT_LT(GetTickCount() - start, 1000u);
    // Equal bytes are the real proof that the picture was passed on as read; the time limit only
    // catches a slow recoding.
    EXPECT_EQ(PictureTiffOf(path, rzu), tiff);
  }

  ASSERT_EQ(SaveWith("C:\\D\\bigold.rzf", Form::kRzu, sheet), 1);
  const DWORD start = GetTickCount();
  EXPECT_EQ(zelvoVer1toVer3("C:\\D\\bigold"), 1);
  EXPECT_LT(GetTickCount() - start, 1000u);
  EXPECT_EQ(PictureTiffOf("C:\\D\\bigold.rzx", false), tiff);
}

// The whole-drawing entries of HalvoApiDb, loaded by name for one call as the library's own
// loaders do.
int ThroughHalvoApiDb(const char* entry, const char* path, QorvDbHandle* h) {
  // Returns -1 when the library cannot be loaded, -2 when it lacks the entry, and otherwise the
  // entry's own result. The library is released before returning, so the handle it filled must
  // stay usable by the copy linked into the test.
  HMODULE lib = LoadLibrary("HalvoApiDb.dll");
  if (!lib) return -1;
  auto call = reinterpret_cast<Io>(GetProcAddress(lib, entry));
  int32_t status = 0;
  const int r = call ? call(path, h, &status) : -2;
  FreeLibrary(lib);
  return r;
}

// A picture drawn on between a load by one copy and a save by the other, even one pixel,
// is coded again from its bitmap.
TEST_F(RzfLoadTest, APictureDrawnOnIsCodedAgainWhicheverCopyWritesIt) {
  // Rows hold one bit a pixel and are padded to 16 bits: (200 + 15) / 16 * 2 = 26 bytes a row, and
  // 26 * 120 = 3,120 bytes in all.
  constexpr uint32_t kW = 200, kH = 120, kStride = (kW + 15) / 16 * 2;
  // Gives vertical bars 10 pixels wide at every 30, starting at row 21; the rows above stay empty.
  auto ink = [](uint32_t x, uint32_t y) { return x / 10 % 3 == 0 && y > 20; };
  std::vector<uint8_t> rows(kStride * kH);
  for (uint32_t y = 0; y < kH; ++y)
    for (uint32_t x = 0; x < kW; ++x)
      if (ink(x, y)) rows[y * kStride + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  auto withBitmap = [&](QorvDbHandle* h) {
    QorvElement e{};
    SetKind(e, QORV_CPICTURE);
    // The block is movable, so it has to be locked to get an address. The record keeps the handle
    // in a 32-bit field, which means the handle's value must fit in 32 bits.
    HGLOBAL bm = GlobalAlloc(GHND, rows.size());
    std::memcpy(GlobalLock(bm), rows.data(), rows.size());
    GlobalUnlock(bm);
    SetU32(e, QR_BITMAP, (uint32_t)(uintptr_t)bm);
    SetU32(e, QR_BITMAP_SIZE, (uint32_t)rows.size());
    SetU32(e, QR_IMAGE_WIDTH, kW);
    SetU32(e, QR_IMAGE_LENGTH, kH);
    uint16_t g4 = 4, inch = 2;
    std::memcpy(e.b + QR_COMPRESSION, &g4, 2);
    SetU32(e, QR_XRES, 96);
    SetU32(e, QR_XDEN, 1);
    SetU32(e, QR_YRES, 96);
    SetU32(e, QR_YDEN, 1);
    std::memcpy(e.b + QR_RES_UNIT, &inch, 2);
    QorvAppendElement(&e, h);
  };
  // The bitmap of the drawing's only picture.
  auto bitmapOf = [](QorvDbHandle* h) {
    QorvElement e;
    for (QorvElemNode* n = QorvReadElement(nullptr, 0, &e, h); n; n = QorvReadElement(n, 1, &e, h))
      if (Kind(e) == QORV_CPICTURE) return (HGLOBAL)(uintptr_t)U32(e, QR_BITMAP);
    return (HGLOBAL) nullptr;
  };
  struct Way {
    const char* name;
    bool loadByName, rzu;
  };
  // In each way one copy loads and the other saves, so a change has to be noticed by a library
  // that did not read the picture itself.
  for (Way w : {Way{"RZU read by HalvoApiDb, written by Qorvex", true, true},
                Way{"RZX read by HalvoApiDb, written by Qorvex", true, false},
                Way{"RZU read by Qorvex, written by HalvoApiDb", false, true},
                Way{"RZX read by Qorvex, written by HalvoApiDb", false, false}}) {
    const char* path = w.rzu ? "C:\\D\\pic.otcf" : "C:\\D\\pic-1.tcf";
    ASSERT_EQ(SaveWith(path, w.rzu ? Form::kRzu : Form::kRzx, withBitmap), 1);
    struct Mark {
      uint32_t x, y;
    };
    // The first pixel, the last pixel and one inside are all blank in the pattern, so each flip
    // sets a bit. For 199,119 that is byte 119 * 26 + 24 = 3,118 with mask 0x01, which shows that
    // even the end of the bitmap is compared.
    for (Mark m : {Mark{0, 0}, Mark{199, 119}, Mark{105, 60}}) {
      SCOPED_TRACE(std::string(w.name) + " " + std::to_string(m.x) + "," + std::to_string(m.y));
      const char* load = w.rzu ? "Hv_QorvLoadFileOfRZU" : "Hv_QorvLoadFileOfRZX";
      const char* save = w.rzu ? "Hv_QorvSaveFileOfRZU" : "Hv_QorvSaveFileOfRZX";
      // The marked drawing is saved under another name, so the source stays unmarked for the next
      // mark.
      const char* drawn = w.rzu ? "C:\\D\\drawn.otcf" : "C:\\D\\drawn-1.tcf";
      QorvDbHandle h{};
      QorvCreateDB(&h);
      int32_t status = 0;
      ASSERT_EQ(w.loadByName ? ThroughHalvoApiDb(load, path, &h)
                             : (w.rzu ? QorvLoadFileOfRZU(path, &h, &status) : QorvLoadFileOfRZX(path, &h, &status)),
                1);
      HGLOBAL bm = bitmapOf(&h);
      // The bitmap must match before it is marked, or a fault in the load would look like one in
      // the save.
      ASSERT_EQ(GlobalBytes(bm, rows.size()), rows);
      auto* bits = static_cast<uint8_t*>(GlobalLock(bm));
      // The handle comes straight from the drawing's record, so this flips the pixel in the bitmap
      // that the save will see.
      bits[m.y * kStride + m.x / 8] ^= (uint8_t)(0x80 >> (m.x % 8));
      GlobalUnlock(bm);
      status = 0;
      EXPECT_EQ(w.loadByName
                    ? (w.rzu ? QorvSaveFileOfRZU(drawn, &h, &status) : QorvSaveFileOfRZX(drawn, &h, &status))
                    : ThroughHalvoApiDb(save, drawn, &h),
                1);
      QorvDeleteDB(&h);

      std::vector<uint8_t> expected = rows;
      expected[m.y * kStride + m.x / 8] ^= (uint8_t)(0x80 >> (m.x % 8));
      QorvDbHandle back{};
      QorvCreateDB(&back);
      status = 0;
      ASSERT_EQ(w.rzu ? QorvLoadFileOfRZU(drawn, &back, &status) : QorvLoadFileOfRZX(drawn, &back, &status), 1);
      // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of bytes.
      EXPECT_TRUE(GlobalBytes(bitmapOf(&back), rows.size()) == expected);
      QorvDeleteDB(&back);
    }
  }
}

}  // namespace
