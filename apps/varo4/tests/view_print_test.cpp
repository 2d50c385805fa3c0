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
#include "cabinet/identity.h"
#include "estwindow.h"
#include "gavrin3/gavrin3.h"
#include "handover.h"
#include "mituprndlg.h"
#include "plat/dialog.h"
#include "plat/printers.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "printcopy.h"
#include "prnfile/prnfile.h"
#include "prnids.h"
#include "seams.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_print.h"
#include "varo4ids.h"
#include "view_print.h"
#include "plat/testprinters.h"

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
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    plat::test::AddTestPrinter(plat::test::TestPrinterSpec());
    SetPrnDrvIni(1, "TESTPRN,winspool,TEST:");
    SetStdPrnIni(1, 1);
    std::strcpy(Varo4StartParam.hikStem, "240101");
    auto drawer = std::make_unique<cabinet::HikBlock>();
    std::memset(drawer.get(), 0, sizeof *drawer);
    for (int i = 0; i < 2; ++i) {
      drawer->rec[i].flag = 1;
      drawer->rec[i].kind = 0x11;
      cabinet::PutText(drawer->rec[i].stem, i == 0 ? "A0001" : "A0002");
      cabinet::PutText(drawer->rec[i].mituNo, i == 0 ? "M-1" : "M-2");
      cabinet::PutText(drawer->rec[i].kouji, i == 0 ? "照明" : "受変電");
      cabinet::PutText(drawer->rec[i].date, "2024/ 6/15");
      cabinet::SetHikMark(drawer->rec[i], (uint16_t)(0x3101 + i));
    }
    ASSERT_EQ(1, cabinet::WriteHikBlock((data + "240101.hik").c_str(), *drawer));
    SetPrintHook(&RunMituPrnDialog);
  }
  void TearDown() override {
    CloseWindow();
    SetPrintHook(nullptr);
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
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
  // The batch of the list in prnfile.txt printed to its end: the jobs.
  std::vector<plat::test::TestPrintJob> PrintBatch(const std::string& list) {
    // Installed once: the launcher a batch started before may still be running.
    if (record_.empty()) record_ = InstallSiblingPrograms({"start"});
    const std::string record = record_;
    std::filesystem::remove(record);
    suite.Write(std::string((const char*)GetWorkDrv()) + "prnfile.txt", list);
    Varo4StartParam.runMode = 2;
    plat::test::ClearTestPrintJobs();
    plat::test::DialogDriver driver;
    PrintOnOpen(driver);
    EXPECT_TRUE(theApp.OpenEstimateWindow());
    frameHwnd_ = theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr;
    plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return std::filesystem::exists(record);
    }, 30000);
    CloseWindow();
    return plat::test::TestPrintJobs("TESTPRN");
  }
  std::string record_;
  std::unique_ptr<cabinet::HikBlock> Drawer() {
    auto d = std::make_unique<cabinet::HikBlock>();
    EXPECT_EQ(cabinet::kRead, cabinet::ReadHikBlock((data + "240101.hik").c_str(), d.get()));
    return d;
  }
  // The estimate printed alone from its window.
  plat::test::TestPrintJob PrintAlone(const char* mituStem) {
    Varo4StartParam.runMode = 1;
    std::strcpy(Varo4StartParam.mituStem, mituStem);
    // Handed over as the cabinet hands it: with the record's identity. The drawer is held
    // while its records are read (a loop over a temporary's member would read freed memory).
    const auto drawer = Drawer();
    bool handed = false;
    for (const cabinet::HikRecord& r : drawer->rec)
      if (r.flag != 0 && cabinet::FieldText(r.stem) == mituStem) {
        HandOverRecord(r);
        handed = true;
      }
    EXPECT_TRUE(handed) << mituStem << " has no record in the drawer";
    plat::test::ClearTestPrintJobs();
    plat::test::DialogDriver driver;
    OpenWindow(driver);
    PrintOnOpen(driver);
    if (view_) Cmd(ID_CMD_PRINT);
    CloseWindow();
    view_ = nullptr;
    frameHwnd_ = nullptr;
    const auto jobs = plat::test::TestPrintJobs("TESTPRN");
    EXPECT_EQ(1u, jobs.size()) << mituStem;
    return jobs.empty() ? plat::test::TestPrintJob() : jobs[0];
  }
  static std::string Texts(const plat::test::TestPrintJob& job) {
    std::string all;
    for (const plat::GdiCall& c : job.calls)
      if (!c.text.empty()) all += c.text + "|";
    return all;
  }
  // Every grouped number a job prints ("1,234"), in order.
  static std::vector<std::string> Amounts(const plat::test::TestPrintJob& job) {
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
  const plat::test::TestPrintJob alone[2] = {PrintAlone("A0001"), PrintAlone("A0002")};
  // Both orders of the list: the estimate before never decides the tax of the one after.
  // The list hands over no texts, so that the pages are those printed alone.
  const auto d = Drawer();
  const std::string a = "0,A0001,,,,,,," + cabinet::HandedHikText(d->rec[0]) + "\r\n";
  const std::string b = "1,A0002,,,,,,," + cabinet::HandedHikText(d->rec[1]) + "\r\n";
  const std::string lists[2] = {"2\r\n" + a + b, "2\r\n" + b + a};
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order);
    const auto jobs = PrintBatch(lists[order]);
    ASSERT_EQ(2u, jobs.size());
    const plat::test::TestPrintJob& plain = jobs[order == 0 ? 0 : 1];
    const plat::test::TestPrintJob& taxed = jobs[order == 0 ? 1 : 0];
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

// The cabinet wrote the list from a ledger read before another program deleted 受変電
// (A0002) and made a new estimate under its stem (another one, or one alike in every text),
// or changed it. Each estimate of the batch is found as its drawer holds it now, by the
// identity the list carries: the new one is neither printed under the listed header nor
// marked printed, and the user is told; what is still the listed estimate prints with the
// header its record holds now and is marked. A line without an identity prints nothing.
TEST_F(Varo4BatchPrint, AStaleListPrintsAndMarksOnlyTheEstimatesItNamed) {
  WriteEstimates();
  std::vector<prnfile::PrnEntry> list(2);
  const auto listedDrawer = Drawer();
  for (int i = 0; i < 2; ++i) {
    const cabinet::HikRecord& r = listedDrawer->rec[i];
    list[(size_t)i].index = i;
    list[(size_t)i].stem = cabinet::FieldText(r.stem);
    list[(size_t)i].texts[0] = "山田設備";
    list[(size_t)i].texts[2] = cabinet::FieldText(r.kouji);
    list[(size_t)i].texts[4] = cabinet::FieldText(r.mituNo);
    list[(size_t)i].texts[5] = cabinet::FieldText(r.date);
    list[(size_t)i].identity = cabinet::HandedHikText(r);
  }
  const std::string path = std::string((const char*)GetWorkDrv()) + "prnfile.txt";
  for (const char* change : {"deleted and made anew", "deleted and made anew alike", "customer renamed",
                             "listed without identity", "listed with a damaged identity"}) {
    SCOPED_TRACE(change);
    ASSERT_TRUE(prnfile::WritePrnFile(path, list));
    std::string listed;
    ASSERT_TRUE(plat::ReadWholeFile(path, listed));
    // The other program's change, after the list was written.
    auto d = std::make_unique<cabinet::HikBlock>(*listedDrawer);
    cabinet::PutText(d->rec[0].cust.name, "山田設備工業");
    const std::string what = change;
    const bool renewed = what != "customer renamed";
    if (what == "deleted and made anew") {
      cabinet::PutText(d->rec[1].kouji, "後の見積");
      cabinet::PutText(d->rec[1].mituNo, "M-後");
    }
    // A new record has a mark of its own.
    if (what.rfind("deleted and made anew", 0) == 0) cabinet::SetHikMark(d->rec[1], 0x3177);
    if (what == "listed without identity") {
      const size_t cut = listed.rfind(",", listed.rfind(",", listed.rfind(",") - 1) - 1);
      listed = listed.substr(0, cut) + "\r\n";
    }
    if (what == "listed with a damaged identity") listed[listed.size() - 3] = 'x';  // its digest's last digit
    ASSERT_EQ(1, cabinet::WriteHikBlock((data + "240101.hik").c_str(), *d));
    boxes.Clear();
    const auto jobs = PrintBatch(listed);
    ASSERT_EQ(jobs.size(), renewed ? 1u : 2u);
    EXPECT_NE(Texts(jobs[0]).find("山田設備工業"), std::string::npos) << "the customer as the record holds it now";
    auto after = Drawer();
    EXPECT_EQ(after->rec[0].printed, 1);
    EXPECT_EQ(after->rec[1].printed, renewed ? 0 : 1) << "the new estimate is not marked";
    bool said = false;
    for (const auto& b : boxes.boxes()) said = said || b.text.find("「受変電」") != std::string::npos;
    EXPECT_EQ(said, renewed) << LastBox();
    // Why it was left out: no identity, or one that is damaged, each said as what it is.
    const char* why = what == "listed without identity"         ? "書かれていない"
                      : what == "listed with a damaged identity" ? "壊れている"
                                                                 : "他で変更、移動または削除";
    if (renewed) {
      EXPECT_NE(LastBox().find(why), std::string::npos) << LastBox();
    }
  }
}

}  // namespace
