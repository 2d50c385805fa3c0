// The printer set-up library against the test printer.
#include <gtest/gtest.h>

#include <cstring>

#include "lumbra3/lumbra3.h"
#include "plat/cp932.h"
#include "plat/testprinters.h"

namespace {

const char kPrn[] = "TESTPRN,winspool,TEST:";

// Registers TESTPRN afresh for every test and clears the recorded jobs, so a test sees only its
// own. TearDown removes the test printers again, including one a test adds itself.
class LumbraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::test::TestPrinterSpec s;
    s.name = "TESTPRN";
    s.dpiX = s.dpiY = 600;
    s.offsetX = 100;
    s.offsetY = 120;
    // Width before length, in 0.1 mm. The order counts: the device mode test expects A4 as the
    // default, and the paper test reads entries 2 and 3 by index.
    s.papers = {{DMPAPER_A4, "A4", 2100, 2970},
                {DMPAPER_B5, "B5", 1820, 2570},
                {DMPAPER_DRV_POSTCARD, "はがき", 1000, 1480},
                {DMPAPER_DRV_CHOU3, "長形3号", 1200, 2350}};
    plat::test::AddTestPrinter(s);
    plat::test::ClearTestPrintJobs();
  }
  void TearDown() override { plat::test::RemoveTestPrinters(); }
  // Copies the device mode while the block is locked, so the checks need no lock. The copy is a
  // snapshot and must be taken again after each setter.
  static DEVMODEA Dm(HGLOBAL g) {
    DEVMODEA d = *static_cast<DEVMODEA*>(GlobalLock(g));
    GlobalUnlock(g);
    return d;
  }
};

TEST_F(LumbraTest, DeviceModeOfThePrinter) {
  HGLOBAL g = nullptr;
  ASSERT_EQ(GetPrintDev(&g, kPrn), 1);
  // The test printer adds no private driver data, so the block is exactly one DEVMODEA.
  EXPECT_EQ(GlobalSize(g), sizeof(DEVMODEA));
  DEVMODEA d = Dm(g);
  EXPECT_STREQ((const char*)d.dmDeviceName, "TESTPRN");
  EXPECT_EQ(d.dmSize, sizeof(DEVMODEA));
  EXPECT_EQ(d.dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(d.dmOrientation, DMORIENT_PORTRAIT);
  GlobalFree(g);
  EXPECT_EQ(GetPrintDev(&g, "NOSUCH,winspool,TEST:"), 0);
}

TEST_F(LumbraTest, MissingPortMakesNoDeviceContext) {
  HGLOBAL g = nullptr;
  ASSERT_EQ(GetPrintDev(&g, "TESTPRN,winspool"), 1);  // the device part is enough
  EXPECT_EQ(MakePrnDC(g, "TESTPRN,winspool"), nullptr);
  HDC dc = MakePrnDC(g, kPrn);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  DeleteDC(dc);
  GlobalFree(g);
}

TEST_F(LumbraTest, PaperOrientationColourSetters) {
  HGLOBAL g = nullptr;
  ASSERT_EQ(GetPrintDev(&g, kPrn), 1);
  SetPrnDevPaper(g, 9);
  // Paper 9 sets length 2970 and width 2100; the swap exchanges them, and the values differ from
  // every table entry, which lets the next check show that they were left alone.
  SetPrnDevPaperSzeSwap(g);
  DEVMODEA d = Dm(g);
  EXPECT_EQ(d.dmPaperLength, 2100);
  EXPECT_EQ(d.dmPaperWidth, 2970);
  SetPrnDevPaper(g, 70);  // not in the table: only the code
  d = Dm(g);
  EXPECT_EQ(d.dmPaperSize, 70);
  EXPECT_EQ(d.dmPaperLength, 2100);
  EXPECT_EQ(d.dmPaperWidth, 2970);
  SetPrnDevPaper(g, 386);
  d = Dm(g);
  EXPECT_EQ(d.dmPaperLength, 2350);
  EXPECT_EQ(d.dmPaperWidth, 1200);
  SetPrnDevPaperSize(g, 0, 1143, 2540);
  d = Dm(g);
  EXPECT_EQ(d.dmPaperSize, DMPAPER_USER);
  // 12 is 4 + 8, the field bits for paper length and paper width.
  EXPECT_EQ(d.dmFields & 12u, 12u);
  SetPrnDevOrientation(g, 2);
  SetPrnDevColor(g, 1);
  d = Dm(g);
  EXPECT_EQ(d.dmOrientation, 2);
  EXPECT_EQ(d.dmColor, 1);
  SetPrnDevCopies(3);
  EXPECT_EQ(IsPrnUserSizeOk(1), 0);
  // A user paper, landscape: the device context's page follows it.
  HDC dc = MakePrnDC(g, kPrn);
  ASSERT_NE(dc, nullptr);
  // 1143 / 254 * 600 = 2700 dots.
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2700);  // landscape: the length 114.3 mm across
  DeleteDC(dc);
  GlobalFree(g);
}

TEST_F(LumbraTest, PrintableArea) {
  int area[6] = {};
  ASSERT_EQ(GetPrintableArea(kPrn, area, 1, 9), 1);
  // 2100 / 254 * 600 = 4960.6, rounded to 4961; 2970 gives 7015.7, rounded to 7016.
  EXPECT_EQ(area[0], 4961);         // 210 mm at 600 dpi
  EXPECT_EQ(area[1], 7016);         // 297 mm
  // The margin of 100 dots is taken off on both sides, and likewise 120 at top and bottom.
  EXPECT_EQ(area[2], 4961 - 200);
  EXPECT_EQ(area[3], 7016 - 240);
  EXPECT_EQ(area[4], 100);
  EXPECT_EQ(area[5], 120);
  ASSERT_EQ(GetPrintableArea(kPrn, area, 2, 9), 1);  // landscape
  EXPECT_EQ(area[0], 7016);
  EXPECT_EQ(area[1], 4961);
  // Landscape exchanges the offsets along with the page sides.
  EXPECT_EQ(area[4], 120);
  int untouched[6] = {-1, -1, -1, -1, -1, -1};
  // The result is 1 although no area was measured, so a caller has to preset the array to notice
  // it.
  EXPECT_EQ(GetPrintableArea("TESTPRN,winspool", untouched, 1, 9), 1);  // no port: no context
  EXPECT_EQ(untouched[0], -1);
  EXPECT_EQ(GetPrintableArea("NOSUCH,a,b", untouched, 1, 9), 0);
}

TEST_F(LumbraTest, Papers) {
  EXPECT_EQ(IsPrnEnvEnable(kPrn, DMPAPER_DRV_POSTCARD), 1);
  EXPECT_EQ(IsPrnEnvEnable(kPrn, DMPAPER_A3), 0);
  EXPECT_EQ(IsPrnEnvEnable("NOSUCH,a,b", 9), 0);
  // Each name takes a fixed 64 bytes, so the third one starts at byte 128.
  char names[64 * 4];
  EXPECT_EQ(GetPrnEnvEnable(kPrn, nullptr, names, nullptr), 4);
  EXPECT_STREQ(names + 64 * 2, "はがき");
  WORD codes[4];
  POINT sizes[4];
  EXPECT_EQ(GetPrnEnvEnable(kPrn, codes, nullptr, sizes), 4);
  EXPECT_EQ(codes[3], DMPAPER_DRV_CHOU3);
  EXPECT_EQ(sizes[3].x, 1200);
  EXPECT_EQ(sizes[3].y, 2350);
  // With no buffer nothing is queried, so the count is 0 although the printer has four papers.
  EXPECT_EQ(GetPrnEnvEnable(kPrn, nullptr, nullptr, nullptr), 0);
}

TEST_F(LumbraTest, APrintJobOnTheTestPrinter) {
  HGLOBAL g = nullptr;
  ASSERT_EQ(GetPrintDev(&g, kPrn), 1);
  // The paper must be set before the device context is made; the job's device mode is checked for
  // it below.
  SetPrnDevPaper(g, 13);
  HDC dc = MakePrnDC(g, kPrn);
  DOCINFOA di{sizeof(DOCINFOA), "見積書", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  TextOut(dc, 10, 20, "ABC", 3);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  GlobalFree(g);
  // The job record outlives the device context, so it can be read after DeleteDC.
  auto jobs = plat::test::TestPrintJobs("TESTPRN");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].docName, "見積書");
  EXPECT_EQ(jobs[0].pages, 1);
  EXPECT_TRUE(jobs[0].ended);
  EXPECT_EQ(jobs[0].devmode.dmPaperSize, 13);
  // The five calls are StartDoc, StartPage, TextOut, EndPage and EndDoc, which puts TextOut at
  // index 2.
  ASSERT_GE(jobs[0].calls.size(), 5u);
  EXPECT_EQ(jobs[0].calls.front().name, "StartDoc");
  EXPECT_EQ(jobs[0].calls[2].name, "TextOut");
  EXPECT_EQ(jobs[0].calls.back().name, "EndDoc");
}

TEST_F(LumbraTest, AFailingStartDoc) {
  plat::test::TestPrinterSpec s;
  s.name = "BROKEN";
  // Only StartDoc is told to fail; opening the printer and making the device context still work.
  s.failStartDoc = true;
  plat::test::AddTestPrinter(s);
  HGLOBAL g = nullptr;
  ASSERT_EQ(GetPrintDev(&g, "BROKEN,winspool,TEST:"), 1);
  HDC dc = MakePrnDC(g, "BROKEN,winspool,TEST:");
  DOCINFOA di{sizeof(DOCINFOA), "x", nullptr, nullptr, 0};
  EXPECT_EQ(StartDoc(dc, &di), SP_ERROR);
  // Without a started document, the page and end calls must fail too.
  EXPECT_LE(StartPage(dc), 0);
  EXPECT_LE(EndDoc(dc), 0);
  DeleteDC(dc);
  GlobalFree(g);
  auto jobs = plat::test::TestPrintJobs("BROKEN");
  // The failed attempt is still recorded as a job, but never marked as ended.
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_FALSE(jobs[0].ended);
}

}  // namespace
