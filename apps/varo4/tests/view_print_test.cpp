// The print command of the estimate window opens the print dialog on the estimate's print
// copy, which is removed again when the dialog closes.
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../print/tests/installlayouts.h"
#include "cabinet/cabinetfile.h"
#include "estwindow.h"
#include "gavrin3/gavrin3.h"
#include "mituprndlg.h"
#include "plat/dialog.h"
#include "plat/printers.h"
#include "plat/window.h"
#include "printcopy.h"
#include "prnids.h"
#include "seams.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_print.h"
#include "varo4ids.h"
#include "view_print.h"

CVaro4App theApp;

namespace {

class Varo4Print : public EstWindow {
 protected:
  void TearDown() override {
    CloseWindow();
    SetPrintHook(nullptr);
    ViewEnv::TearDown();
  }
  void Open() { OpenWindow(); }
};

TEST_F(Varo4Print, PrintCommandOpensThePrintDialogOnTheCopy) {
  Open();
  SetPrintHook(&RunMituPrnDialog);
  std::string stem, folder;
  bool copied = false;
  plat::test::DialogDriver driver;
  driver.On(129, [&](CDialog& d) {
    auto& dlg = static_cast<CMituPrnDlg&>(d);
    plat::PumpMessages();
    stem = dlg.m_MituStem[0];
    folder = dlg.m_CopyFolder;
    copied = suite.Exists(PrintCopyFolder() + "A0001.dt1");
    plat::test::PressButton(dlg, IDOK);
  });
  ::SendMessage(view_->m_hWnd, WM_COMMAND, ID_CMD_PRINT, 0);
  plat::PumpMessages(20);
  EXPECT_EQ("A0001", stem);
  EXPECT_EQ(PrintCopyFolder(), folder);
  EXPECT_TRUE(copied);
  EXPECT_FALSE(suite.Exists(PrintCopyFolder() + "A0001.dt1"));
}

// ---- a batch of estimates ------------------------------------------------------------------
// Each estimate of a batch prints with its own consumption tax, as it prints alone: with the
// tax entered by hand, an estimate without a tax row prints none, and one with a 10 % row
// prints it whatever stands before it in the list.
class Varo4BatchPrint : public EstWindow {
 protected:
  void SetUp() override {
    EstWindow::SetUp();
    CopyInstallLayouts();
    SetTaxIni("消費税", 10, -1, -1);
    SetTaxModeIni(0, 0, 0, 0, 0, 2, 2);   // the tax row is the estimate's own
    plat::RemoveTestPrinters();
    plat::ClearTestPrintJobs();
    plat::AddTestPrinter(plat::TestPrinterSpec());
    SetPrnDrvIni(1, "TESTPRN,winspool,TEST:");
    SetStdPrnIni(1, 1);
    std::strcpy(Varo4StartParam.hikStem, "240101");
    auto drawer = std::make_unique<cabinet::HikBlock>();
    std::memset(drawer.get(), 0, sizeof *drawer);
    for (int i = 0; i < 2; ++i) {
      drawer->rec[i].flag = 1;
      drawer->rec[i].kind = 0x11;
    }
    ASSERT_EQ(1, cabinet::WriteHikBlock((data + "240101.hik").c_str(), *drawer));
    SetPrintHook(&RunMituPrnDialog);
  }
  void TearDown() override {
    CloseWindow();
    SetPrintHook(nullptr);
    plat::RemoveTestPrinters();
    plat::ClearTestPrintJobs();
    unsetenv("ULDRA_CHILD_RECORD");
    ViewEnv::TearDown();
  }
  static SheetRow Material(const char* name, double price) {
    SheetRow r{};
    r.kind = 3;
    r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
    std::strcpy(r.name, name);
    std::strcpy(r.unit, "式");
    r.takeoffQty = r.estimateQty = 1;
    r.unitPrice = r.amount = price;
    return r;
  }
  // A0001: 500,000 yen and no tax row. A0002: 1,234,567,893 yen and a 10 % tax row, whose
  // tax is 123,456,789 (the fraction cut) and total 1,358,024,682.
  void WriteEstimates() {
    auto a = Blank();
    a->rows[0] = Material("照明器具", 500000);
    WriteSheet1(nullptr, stem.c_str(), a.get());
    const std::string b = data + "A0002";
    MakeNewBigKoumoku(nullptr, b.c_str(), nullptr, 4);
    auto s = Blank();
    s->rows[0] = Material("受変電設備", 1234567893);
    s->rows[1].kind = 25;
    s->rows[1].flags = kRowVertical;
    std::strcpy(s->rows[1].name, "消費税");
    s->rows[1].taxRate = 10;
    s->rows[1].amount = 123456789;
    WriteSheet1(nullptr, b.c_str(), s.get());
  }
  // The print dialog prints what it shows and closes.
  void PrintOnOpen(plat::test::DialogDriver& driver) {
    driver.On(129, [](CDialog& d) {
      plat::PumpMessages();
      plat::test::PressButton(d, IDC_MP_PRINT);
      plat::test::PressButton(d, IDOK);
    });
  }
  // The estimate printed alone from its window.
  plat::TestPrintJob PrintAlone(const char* mituStem) {
    Varo4StartParam.runMode = 1;
    std::strcpy(Varo4StartParam.mituStem, mituStem);
    plat::ClearTestPrintJobs();
    plat::test::DialogDriver driver;
    OpenWindow(driver);
    PrintOnOpen(driver);
    if (view_) Cmd(ID_CMD_PRINT);
    CloseWindow();
    view_ = nullptr;
    frameHwnd_ = nullptr;
    const auto jobs = plat::TestPrintJobs("TESTPRN");
    EXPECT_EQ(1u, jobs.size()) << mituStem;
    return jobs.empty() ? plat::TestPrintJob() : jobs[0];
  }
  static std::string Texts(const plat::TestPrintJob& job) {
    std::string all;
    for (const plat::GdiCall& c : job.calls)
      if (!c.text.empty()) all += c.text + "|";
    return all;
  }
  // Every grouped number a job prints ("1,234"), in order.
  static std::vector<std::string> Amounts(const plat::TestPrintJob& job) {
    static const std::regex grouped("[0-9]{1,3}(,[0-9]{3})+");
    std::vector<std::string> out;
    for (const plat::GdiCall& c : job.calls)
      for (std::sregex_iterator i(c.text.begin(), c.text.end(), grouped), end; i != end; ++i)
        out.push_back(i->str());
    return out;
  }
};

TEST_F(Varo4BatchPrint, EachEstimateTakesItsOwnTaxAsWhenPrintedAlone) {
  WriteEstimates();
  const plat::TestPrintJob alone[2] = {PrintAlone("A0001"), PrintAlone("A0002")};
  // Both orders of the list: the estimate before never decides the tax of the one after.
  // The list hands over no texts, so that the pages are those printed alone.
  const char* const lists[2] = {"2\r\n0,A0001,,,,,,\r\n1,A0002,,,,,,\r\n",
                                "2\r\n1,A0002,,,,,,\r\n0,A0001,,,,,,\r\n"};
  const std::string record = InstallSiblingPrograms({"start"});
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order);
    std::filesystem::remove(record);
    suite.Write(std::string((const char*)GetWorkDrv()) + "prnfile.txt", lists[order]);
    Varo4StartParam.runMode = 2;
    plat::ClearTestPrintJobs();
    plat::test::DialogDriver driver;
    PrintOnOpen(driver);
    ASSERT_TRUE(theApp.OpenEstimateWindow());
    frameHwnd_ = theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr;
    plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return std::filesystem::exists(record);
    }, 30000);
    CloseWindow();
    const auto jobs = plat::TestPrintJobs("TESTPRN");
    ASSERT_EQ(2u, jobs.size());
    const plat::TestPrintJob& plain = jobs[order == 0 ? 0 : 1];
    const plat::TestPrintJob& taxed = jobs[order == 0 ? 1 : 0];
    // By hand: the cover's amount, the row and 合計; with the tax, the cover's 消費税 and the
    // tax row between.
    EXPECT_EQ((std::vector<std::string>{"500,000", "500,000", "500,000"}), Amounts(plain));
    EXPECT_EQ((std::vector<std::string>{"1,358,024,682", "123,456,789", "1,234,567,893", "123,456,789",
                                        "1,358,024,682"}),
              Amounts(taxed));
    EXPECT_EQ(Texts(alone[0]), Texts(plain));
    EXPECT_EQ(Texts(alone[1]), Texts(taxed));
  }
  // Printing left the estimates' own files as they were.
  auto s = Blank();
  ReadSheet1(nullptr, (data + "A0001").c_str(), s.get());
  EXPECT_EQ(0, s->rows[1].kind);
}

}  // namespace
