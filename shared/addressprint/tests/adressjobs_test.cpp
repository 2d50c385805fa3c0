// The print jobs on a test printer with set resolution, offsets and paper list: the calls
// from StartDoc to EndDoc and the device mode of every kind, device-dependent envelopes in
// both programs, a postcard on a driver without the postcard size, a failed StartDoc and
// failed pages, printer offsets, the list job through its hooks, and a label sheet and an
// envelope on the PDF printer (pictures of them in the run's output folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demohost.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/printers.h"
#include "uldratest/testsupport.h"
#include "rovena3/rovena3.h"
#include "tirnel3/colors.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"
#include "plat/testprinters.h"

namespace ap = addressprint;

namespace {

class AdressJobsTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    GetUserColorMst(nullptr);
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    Use(plat::test::TestPrinterSpec());
  }
  void TearDown() override {
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    InstallationTest::TearDown();
  }
  static void Use(const plat::test::TestPrinterSpec& spec, int slot = 1) {
    plat::test::RemoveTestPrinters();
    plat::test::AddTestPrinter(spec);
    SetPrnDrvIni(slot, (spec.name + ",winspool,TEST:").c_str());
    SetStdPrnIni(slot, 1);
  }
  static std::vector<plat::PaperInfo> Papers(std::vector<plat::PaperInfo> extra) {
    std::vector<plat::PaperInfo> p = {{9, "A4", 2100, 2970}, {12, "B4", 2570, 3640}, {8, "A3", 2970, 4200}};
    p.insert(p.end(), extra.begin(), extra.end());
    return p;
  }
  static std::vector<std::string> Frame(const plat::test::TestPrintJob& job) {
    std::vector<std::string> names;
    for (const plat::GdiCall& c : job.calls)
      if (c.name == "StartDoc" || c.name == "StartPage" || c.name == "EndPage" || c.name == "EndDoc")
        names.push_back(c.name);
    return names;
  }
  // Whether the outline of a "RECT" content at the page's top-left corner starts at (x, y).
  static bool RectAt(const plat::test::TestPrintJob& job, long x, long y) {
    for (const plat::GdiCall& c : job.calls)
      if (c.name == "MoveToEx" && c.args.size() >= 2 && c.args[0] == x && c.args[1] == y) return true;
    return false;
  }
  static void CornerLayout(ap::CAdressDlgBase& d) {
    LytContent c;
    c.key = "RECT";
    c.width = 10;
    c.height = 10;
    c.lineAttr = 1;
    d.contents[0] = c;
    d.contentCount = 1;
  }
};

TEST_F(AdressJobsTest, DeviceModeAndFrameOfEveryKind) {
  plat::MessageBoxScript boxes;
  struct Case {
    int kind, writing, paperChoice, paper, orientation;
  };
  const Case cases[] = {
      {ap::kKindSeal, 2, 0, 9, 1},   {ap::kKindFuutou, 1, 1, 12, 1}, {ap::kKindFuutou, 2, 2, 8, 2},
      {ap::kKindFuutou, 1, 0, 9, 1}, {ap::kKindHagaki, 2, 0, 43, 1}, {ap::kKindTorihiki, 1, 0, 9, 2},
  };
  for (const Case& c : cases) {
    plat::test::ClearTestPrintJobs();
    ap::CAdressHostDlg d(ap::Varo3Variant());
    d.FillFixture();
    d.m_Kind = c.kind;
    d.m_Writing = c.writing;
    d.m_FuutouKind = 3;
    d.m_FuutouPaper = c.paperChoice;
    d.m_UserColor = c.kind == ap::kKindSeal ? 1 : 0;
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " paper choice " << c.paperChoice);
    EXPECT_TRUE(d.RunPrintJob());
    const auto jobs = plat::test::TestPrintJobs();
    ASSERT_EQ(1u, jobs.size());
    const char* const names[] = {"", "住所ｼｰﾙ", "封筒", "はがき", "取引一覧"};
    EXPECT_EQ(names[c.kind], jobs[0].docName);
    EXPECT_EQ((std::vector<std::string>{"StartDoc", "StartPage", "EndPage", "EndDoc"}), Frame(jobs[0]));
    EXPECT_EQ(c.paper, jobs[0].devmode.dmPaperSize);
    EXPECT_EQ(c.orientation, jobs[0].devmode.dmOrientation);
    EXPECT_EQ(c.kind == ap::kKindSeal ? 2 : 1, jobs[0].devmode.dmColor);
    EXPECT_EQ(nullptr, d.m_PrnDevBlock);  // released
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(AdressJobsTest, DeviceDependentEnvelopes) {
  struct Case {
    const ap::AdressVariant* variant;
    int kind;
    std::vector<plat::PaperInfo> papers;
    int paper, length, width;
  };
  const Case cases[] = {
      // 長形3号 under its own code: the code and the code's size.
      {&ap::Varo3Variant(), 3, Papers({{73, "長3", 1200, 2350}}), 73, 2350, 1200},
      // Under another code: the size set explicitly (a user size).
      {&ap::Varo3Variant(), 3, Papers({{300, "長3封筒", 1200, 2350}}), 256, 2350, 1200},
      // 角形3号 on code 72 when the driver lists it.
      {&ap::Varo3Variant(), 9, Papers({{72, "角3", 2160, 2770}}), 72, -1, -1},
      // No matching paper: the printer's own paper (A4) stays.
      {&ap::Varo3Variant(), 3, Papers({}), 9, -1, -1},
      // VARO5 takes the layout library's code of the kind.
      {&ap::Varo5Variant(), 7, Papers({}), DMPAPER_DRV_KAKU1, -1, -1},
      {&ap::Varo5Variant(), 3, Papers({}), 73, 2350, 1200},
  };
  for (const Case& c : cases) {
    plat::test::TestPrinterSpec spec;
    spec.papers = c.papers;
    Use(spec);
    plat::test::ClearTestPrintJobs();
    ap::CAdressHostDlg d(*c.variant);
    d.FillFixture();
    d.m_Kind = ap::kKindFuutou;
    d.m_FuutouKind = c.kind;
    d.m_DeviceDependent = 1;
    SCOPED_TRACE(testing::Message() << c.variant->program << " kind " << c.kind << " paper " << c.paper);
    EXPECT_TRUE(d.RunPrintJob());
    const auto jobs = plat::test::TestPrintJobs();
    ASSERT_EQ(1u, jobs.size());
    EXPECT_EQ(c.paper, jobs[0].devmode.dmPaperSize);
    if (c.length > 0) {
      EXPECT_EQ(c.length, jobs[0].devmode.dmPaperLength);
      EXPECT_EQ(c.width, jobs[0].devmode.dmPaperWidth);
    }
  }
}

TEST_F(AdressJobsTest, PostcardPaperFromTheDriverList) {
  // The driver's own postcard code when it lists 100 x 148 mm, else 43.
  struct Case {
    std::vector<plat::PaperInfo> papers;
    int paper;
  };
  const Case cases[] = {{Papers({{500, "はがき", 1000, 1480}}), 500}, {Papers({}), 43}};
  for (const Case& c : cases) {
    plat::test::TestPrinterSpec spec;
    spec.papers = c.papers;
    Use(spec);
    plat::test::ClearTestPrintJobs();
    ap::CAdressHostDlg d(ap::Varo3Variant());
    d.m_Kind = ap::kKindHagaki;
    EXPECT_TRUE(d.RunPrintJob());
    ASSERT_EQ(1u, plat::test::TestPrintJobs().size());
    EXPECT_EQ(c.paper, plat::test::TestPrintJobs()[0].devmode.dmPaperSize);
  }
}

TEST_F(AdressJobsTest, FailuresStopTheJob) {
  struct Case {
    bool doc, page, endPage;
    const char* message;
    int pages;
  };
  for (const Case& c : {Case{true, false, false, "StartDoc ERR", 0}, Case{false, true, false, "StartPage ERR", 0},
                        Case{false, false, true, "EndPage ERR", 1}}) {
    plat::test::TestPrinterSpec spec;
    spec.failStartDoc = c.doc;
    spec.failStartPage = c.page;
    spec.failEndPage = c.endPage;
    Use(spec);
    plat::test::ClearTestPrintJobs();
    plat::MessageBoxScript script;
    ap::CAdressHostDlg d(ap::Varo3Variant());
    d.m_Kind = ap::kKindTorihiki;
    int set = 0;
    d.m_ListHooks.lastPage = [](int) { return 4; };
    d.m_ListHooks.setPage = [&](int, int) { ++set; };
    SCOPED_TRACE(c.message);
    EXPECT_FALSE(d.RunPrintJob());
    ASSERT_EQ(1u, script.boxes().size());
    EXPECT_EQ(c.message, script.boxes()[0].text);
    // Nothing after the failure: no second page, and a begun document is aborted.
    for (const plat::test::TestPrintJob& job : plat::test::TestPrintJobs()) {
      EXPECT_LE(job.pages, c.pages);
      if (!c.doc) EXPECT_TRUE(job.aborted);
    }
    EXPECT_LE(set, 1);
    EXPECT_EQ(nullptr, d.m_PrnDevBlock);
  }
  // A printer that cannot be opened: the message and nothing printed.
  SetPrnDrvIni(1, "NOSUCH,winspool,TEST:");
  plat::test::ClearTestPrintJobs();
  plat::MessageBoxScript script;
  ap::CAdressHostDlg d(ap::Varo3Variant());
  EXPECT_FALSE(d.RunPrintJob());
  ASSERT_EQ(1u, script.boxes().size());
  EXPECT_EQ("プリンタードライバーが正しくインストールされていません。", script.boxes()[0].text);
  EXPECT_EQ("印刷ﾍﾟｰｼﾞ", script.boxes()[0].caption);
  EXPECT_TRUE(plat::test::TestPrintJobs().empty());
}

TEST_F(AdressJobsTest, PrinterOffsetsAndEnvelopePlacement) {
  // 600 dpi, physical offsets 100; page content starts 30.444 device units inside the page
  // (the page rectangle's doubles), cut toward zero: 30, 130, -69.
  for (int code : {1, 2, 3}) {
    SetPrnMergeIni(1, code, code, 1);
    plat::test::ClearTestPrintJobs();
    ap::CAdressHostDlg d(ap::Varo3Variant());
    d.m_Kind = ap::kKindHagaki;
    CornerLayout(d);
    ASSERT_TRUE(d.RunPrintJob());
    const long at = code == 2 ? 130 : code == 3 ? -69 : 30;
    EXPECT_TRUE(RectAt(plat::test::TestPrintJobs()[0], at, at)) << code;
  }
  // The offsets of the printer the job prints on, not of the standard printer.
  plat::test::TestPrinterSpec other;
  other.name = "OTHER";
  plat::test::AddTestPrinter(other);
  SetPrnDrvIni(2, "OTHER,winspool,TEST:");
  SetPrnMergeIni(2, 3, 3, 1);
  SetPrnMergeIni(1, 2, 2, 1);
  for (const ap::AdressVariant* v : {&ap::Varo3Variant(), &ap::Varo5Variant()}) {
    plat::test::ClearTestPrintJobs();
    ap::CAdressHostDlg d(*v);
    d.m_Kind = ap::kKindHagaki;
    d.m_PrinterSlot = 2;
    CornerLayout(d);
    ASSERT_TRUE(d.RunPrintJob());
    ASSERT_EQ("OTHER", plat::test::TestPrintJobs()[0].printer);
    EXPECT_TRUE(RectAt(plat::test::TestPrintJobs()[0], -69, -69)) << v->program;
  }
  // An upright 長形3号 on B4: the glue flap (260 x 600 / 254 = 614) below the page origin;
  // with Shift no offset, otherwise print position 1 and insertion 1 put it at (685, 1290)
  // in 0.1 mm, that is (1618, 3047) at 600 dpi.
  SetPrnMergeIni(1, 2, 2, 1);
  const int front = GetFuutouLayut(3, 1);
  SetFuutouMergenPrnPosIni(1, front, 1);
  SetFuutouMergenInsPosIni(1, front, 1);
  for (int shift : {1, 0}) {
    plat::test::ClearTestPrintJobs();
    ap::CAdressHostDlg d(ap::Varo3Variant());
    d.m_Kind = ap::kKindFuutou;
    d.m_FuutouKind = 3;
    d.m_FuutouPaper = 1;
    d.m_ShiftFlag = shift;
    CornerLayout(d);
    ASSERT_TRUE(d.RunPrintJob());
    const long x = 100 + (shift ? 0 : 1618) + 30, y = 100 + 614 + (shift ? 0 : 3047) + 30;
    EXPECT_TRUE(RectAt(plat::test::TestPrintJobs()[0], x, y)) << shift;
  }
}

TEST_F(AdressJobsTest, ListJobPrintsEveryPageOfItsHooks) {
  for (int last : {0, 2}) {
    plat::test::ClearTestPrintJobs();
    ap::CAdressHostDlg d(ap::Varo3Variant());
    d.m_Kind = ap::kKindMitu;
    d.m_ListB5 = 1;
    std::vector<int> drawn;
    int current = -1;
    d.m_ListHooks.lastPage = [&](int kind) {
      EXPECT_EQ(ap::kKindMitu, kind);
      return last;
    };
    d.m_ListHooks.setPage = [&](int, int page) { current = page; };
    d.m_ListHooks.drawPage = [&](int, CDC*, int, int, const RECT&, int, int, int zoom) {
      EXPECT_EQ(1, zoom);
      drawn.push_back(current);
    };
    ASSERT_TRUE(d.RunPrintJob());
    const auto jobs = plat::test::TestPrintJobs();
    ASSERT_EQ(1u, jobs.size());
    EXPECT_EQ(last + 1, jobs[0].pages);
    EXPECT_EQ(13, jobs[0].devmode.dmPaperSize);
    EXPECT_EQ(2, jobs[0].devmode.dmOrientation);
    const std::vector<int> want = last == 0 ? std::vector<int>{0} : std::vector<int>{0, 1, 2};
    EXPECT_EQ(want, drawn);
  }
}

TEST_F(AdressJobsTest, LabelSheetAndEnvelopeOnThePdfPrinter) {
  plat::MessageBoxScript boxes;
  plat::SetDrive('E', std::string(ULDRA_SOURCE_DIR) + "/data/install");
  SetSystemDrv("E:\\");
  const std::string out = plat::test::RunOutputFolder("addressprint");
  plat::SetPdfFolder(out);
  SetPrnDrvIni(3, "PDF,winspool,PDF:");
  for (int kind : {ap::kKindSeal, ap::kKindFuutou}) {
    ap::CAdressHostDlg d(ap::Varo3Variant());
    d.m_PrinterSlot = 3;
    d.FillFixture();
    d.m_Kind = kind;
    d.m_FuutouKind = 3;
    d.m_ZaichuuOn = 1;
    d.m_ZaichuuFramed = 1;
    d.m_ZaichuuText = "見積書在中";
    ASSERT_EQ(1, d.ReadPageLayout()) << kind;
    ASSERT_TRUE(d.RunPrintJob());
    const std::string pdf = plat::LastPdfFile();
    ASSERT_FALSE(pdf.empty());
    const std::string keep = out + (kind == ap::kKindSeal ? "/labels.pdf" : "/envelope.pdf");
    std::filesystem::rename(pdf, keep);
    EXPECT_GT(std::filesystem::file_size(keep), 1000u) << keep;
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
