// The ledger contents list on a test printer: pages, rows, grid and header texts for
// 0, 21, 22 and 43 entries with the grand total worked out by hand, A4 and B5 landscape,
// the printer's offsets, a failed StartDoc and a printer without a device context, the
// command from the menu, and a three-page list on the PDF printer turned into pictures.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "daichoulistprn.h"
#include "plat/gdi.h"
#include "plat/printers.h"
#include "plat/dialogdriver.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_print.h"
#include "varo5winfixture.h"
#include "plat/testprinters.h"

CVaro5App theApp;

namespace {

class ListPrintTest : public Varo5WindowTest {
 protected:
  void SetUp() override {
    Varo5WindowTest::SetUp();
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    Use(Spec());
  }
  void TearDown() override {
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    Varo5WindowTest::TearDown();
  }
  // A landscape page of 6000 x 4000 device units with 100-unit margins.
  static plat::test::TestPrinterSpec Spec() {
    plat::test::TestPrinterSpec s;
    s.physicalWidth = 4000;
    s.physicalHeight = 6000;
    return s;
  }
  static void Use(const plat::test::TestPrinterSpec& spec, int slot = 1) {
    plat::test::AddTestPrinter(spec);
    SetPrnDrvIni(slot, (spec.name + ",winspool,TEST:").c_str());
    SetStdPrnIni(slot, 1);
  }
  // Ledger 1 open with n entries; entry i has the amount 1000 x i.
  void LedgerWith(int n, int kind = 2, const char* name = "第一工区") {
    std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
    l[0] = Ledger(1, kind, name);
    WriteLedgers(l);
    std::vector<TanpEntryRecord> e(TANP_ENTRIES);
    for (int i = 0; i < n; ++i) e[(size_t)i] = Entry(1, i + 1, kind, "工事", false);
    WriteEntryFile(1, e);
    SetDaichouV5(0);
  }
  static std::vector<std::string> Texts(const plat::test::TestPrintJob& job) {
    std::vector<std::string> out;
    for (const plat::GdiCall& c : job.calls)
      if (!c.text.empty()) out.push_back(c.text);
    return out;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& t) {
    for (const std::string& s : v)
      if (s == t) return true;
    return false;
  }
  // The calls of one page (0-based) of a job.
  static plat::test::TestPrintJob Page(const plat::test::TestPrintJob& job, int page) {
    plat::test::TestPrintJob out;
    int p = -1;
    for (const plat::GdiCall& c : job.calls) {
      if (c.name == "StartPage") ++p;
      if (p == page && c.name != "StartPage" && c.name != "EndPage") out.calls.push_back(c);
      if (c.name == "EndPage" && p == page) break;
    }
    return out;
  }
  static int Count(const plat::test::TestPrintJob& job, const char* name) {
    int n = 0;
    for (const plat::GdiCall& c : job.calls) n += c.name == name;
    return n;
  }
  // Runs 印刷 from the menu with the paper radio and the name typed into 102.
  void PrintFromMenu(int paperId, const char* name = nullptr) {
    driver_->On(IDD_DAICHOULISTPRN, [=](CDialog& d) {
      if (name) plat::test::SetControlText(d, 102, name);
      plat::test::SetCheck(d, 179, paperId == 179);
      plat::test::SetCheck(d, 180, paperId == 180);
      plat::test::PressButton(d, IDOK);
    });
    Menu(ID_V5_PRINT);
  }
};

TEST_F(ListPrintTest, PagesRowsAndTheGrandTotal) {
  struct Case {
    int entries, pages;
    const char* total;      // 1000 x (1 + 2 + ... + n), by hand
    int rowsOnLastPage;
  };
  const Case cases[] = {
      {0, 1, "総合計          0", 0},
      {21, 1, "総合計    231,000", 21},
      {22, 2, "総合計    253,000", 1},
      {43, 3, "総合計    946,000", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    plat::test::ClearTestPrintJobs();
    LedgerWith(c.entries);
    Open();
    PrintFromMenu(179);
    const auto jobs = plat::test::TestPrintJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_NE(jobs[0].docName.find("台帳一覧"), std::string::npos) << jobs[0].docName;   // named after the list
    EXPECT_EQ(jobs[0].pages, c.pages);
    EXPECT_TRUE(jobs[0].ended);
    const auto first = Texts(Page(jobs[0], 0));
    EXPECT_TRUE(Has(first, "見積書:第一工区 台帳一覧"));
    EXPECT_TRUE(Has(first, c.total));
    EXPECT_TRUE(Has(first, "P  1-"));
    for (const char* caption : {"見積No", "取引先", "工事名", "作成日", "工事種", "金額"})
      EXPECT_TRUE(Has(first, caption)) << caption;
    for (int p = 0; p < c.pages; ++p) {
      const plat::test::TestPrintJob page = Page(jobs[0], p);
      // Seven vertical and 23 horizontal lines on every page, rows or not.
      EXPECT_EQ(Count(page, "LineTo"), 30) << p;
      int rows = 0;
      for (const std::string& t : Texts(page)) rows += t.rfind("M-", 0) == 0;
      EXPECT_EQ(rows, p + 1 < c.pages ? 21 : c.rowsOnLastPage) << p;
    }
    if (c.pages > 1) {
      const auto last = Texts(Page(jobs[0], c.pages - 1));
      EXPECT_TRUE(Has(last, "P  " + std::to_string(c.pages) + "-"));
      EXPECT_FALSE(Has(last, c.total)) << "only the first page has the header";
      EXPECT_FALSE(Has(last, "見積書:第一工区 台帳一覧"));
      EXPECT_TRUE(Has(last, "M-" + std::to_string(c.entries)));
      EXPECT_TRUE(Has(last, "水道"));
      EXPECT_TRUE(Has(last, KanmaFormat_1(1000.0 * c.entries, 0)));
    }
    EXPECT_TRUE(boxes_->boxes().empty());
    TearDown();
    SetUp();
  }
}

TEST_F(ListPrintTest, PaperNameAndOffsetsOfThePrinter) {
  LedgerWith(3, 1, "請求台帳");
  Open();
  // B5: stored as 2, the name typed into 102 printed but not kept.
  PrintFromMenu(180, "別名");
  auto jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].devmode.dmOrientation, 2);
  EXPECT_EQ(jobs[0].devmode.dmPaperSize, 13);
  EXPECT_EQ(GetDaichouListPaperV5(), 2);
  EXPECT_TRUE(Has(Texts(jobs[0]), "請求書:別名 台帳一覧"));
  EXPECT_EQ(FieldText(ReadLedgers()[0].name), "請求台帳");
  {
    LedgerLock l;
    EXPECT_EQ(FieldText(l[0].name), "請求台帳");
  }
  // The dialog opens on the stored paper.
  bool b5 = false;
  driver_->On(IDD_DAICHOULISTPRN, [&](CDialog& d) {
    b5 = d.IsDlgButtonChecked(180) == BST_CHECKED && d.IsDlgButtonChecked(179) != BST_CHECKED;
    plat::test::PressButton(d, IDCANCEL);
  });
  Menu(ID_V5_PRINT);
  EXPECT_TRUE(b5);

  // A4 on the printer of slot 2 with its own offset codes (plus x, minus y); the standard
  // printer's codes do not count.
  plat::test::TestPrinterSpec second = Spec();
  second.name = "SECOND";
  second.offsetX = 120;
  second.offsetY = 80;
  Use(second, 2);
  SetStdPrnIni(2, 0);
  SetPrnMergeIni(2, 2, 3, 2);
  SetPrnMergeIni(1, 3, 2, 2);
  plat::test::ClearTestPrintJobs();
  // Chosen with ﾌﾟﾘﾝﾀ for this print only.
  driver_->On(21003, [](CDialog& d) {
    plat::test::SelectItem(d, 164, 1);
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(IDD_DAICHOULISTPRN, [](CDialog& d) {
    plat::test::SetCheck(d, 179, 1);
    plat::test::SetCheck(d, 180, 0);
    plat::test::PressButton(d, 263);
    plat::test::PressButton(d, IDOK);
  });
  Menu(ID_V5_PRINT);
  EXPECT_EQ(GetStdPrnIni(-1), 1);
  jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, "SECOND");
  EXPECT_EQ(jobs[0].devmode.dmPaperSize, 9);
  // The printer's margins turn with the paper: in landscape its x offset is 80 and its y
  // offset 120. The first grid line: x = 80/1000 of 6000 + 80, from y = 120/1000 of 4000
  // - 120 down 22 cells of 35/1000 to 890/1000 of 4000 - 120.
  bool found = false;
  for (size_t i = 0; i + 1 < jobs[0].calls.size(); ++i) {
    const plat::GdiCall& m = jobs[0].calls[i];
    const plat::GdiCall& l = jobs[0].calls[i + 1];
    if (m.name == "MoveToEx" && l.name == "LineTo" && m.args[0] == 560 && m.args[1] == 360) {
      EXPECT_EQ(l.args[2], 560);
      EXPECT_EQ(l.args[3], 3440);
      found = true;
      break;
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(ListPrintTest, FailuresAndNoLedger) {
  Open();
  Menu(ID_V5_PRINT);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(LastText(), "印刷する台帳が選択されていません。");
  EXPECT_EQ(LastCaption(), "印刷");
  EXPECT_TRUE(driver_->opened().empty());
  EXPECT_FALSE(Pressed(ID_V5_PRINT));
  TearDown();
  SetUp();

  // A failed StartDoc: its message only, no page; the paper stays stored.
  plat::test::TestPrinterSpec failing = Spec();
  failing.failStartDoc = true;
  plat::test::RemoveTestPrinters();
  Use(failing);
  LedgerWith(2);
  SetDaichouListPaperV5(2);
  Open();
  PrintFromMenu(179);
  auto jobs = plat::test::TestPrintJobs();
  EXPECT_TRUE(jobs.empty() || jobs[0].pages == 0);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(LastText(), "StartDoc ERR");
  EXPECT_EQ(GetDaichouListPaperV5(), 1);

  // A failed page end: its message, then the document is ended.
  boxes_->Clear();
  plat::test::TestPrinterSpec pageFails = Spec();
  pageFails.failEndPage = true;
  plat::test::RemoveTestPrinters();
  plat::test::ClearTestPrintJobs();
  Use(pageFails);
  PrintFromMenu(179);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(LastText(), "EndPage ERR");

  // A printer text naming no printer: the driver message and nothing printed.
  boxes_->Clear();
  plat::test::ClearTestPrintJobs();
  SetPrnDrvIni(1, "NOSUCH,winspool,TEST:");
  PrintFromMenu(179);
  EXPECT_TRUE(plat::test::TestPrintJobs().empty());
  ASSERT_FALSE(boxes_->boxes().empty());
  EXPECT_EQ(boxes_->boxes()[0].text, "プリンタードライバーが正しくインストールされていません。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "印刷ﾍﾟｰｼﾞ");
}

// Three pages on the PDF printer, made into pictures to look at.
TEST_F(ListPrintTest, ThreePagesOnThePdfPrinter) {
  const std::string folder = std::filesystem::temp_directory_path() / ("varo5-list-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  plat::SetPdfFolder(folder);
  SetPrnDrvIni(1, "PDF,winspool,PDF:");
  LedgerWith(50);
  Open();
  PrintFromMenu(179);
  const std::string pdf = plat::LastPdfFile();
  ASSERT_FALSE(pdf.empty());
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_TRUE(boxes_->boxes().empty());
  if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0) {
    const std::string cmd = "pdftoppm -r 40 -png '" + pdf + "' '" + folder + "/list'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int pngs = 0;
    for (const auto& f : std::filesystem::directory_iterator(folder)) pngs += f.path().extension() == ".png";
    EXPECT_EQ(pngs, 3);
  }
  if (!std::getenv("VARO5_KEEP_PDF")) std::filesystem::remove_all(folder);
}

}  // namespace
