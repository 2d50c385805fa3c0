// The printed total of a sheet typed into the installed varo4 (scripts/with-wm; headless it
// is skipped): each case is typed at the idle program (the control), as the estimate's window
// comes and while varo4 works, at 60 and at 1 ms a key; then 編集 > 印刷 and one click on 印刷
// of the print dialog, which writes the estimate on the PDF printer. The total read from the
// PDF (pdftotext) must be what the idle program printed, and what a hand computation gives.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../print/tests/installlayouts.h"
#include "plat/cp932.h"
#include "plat/dialog.h"
#include "plat/dialogdriver.h"
#include "prnids.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_print.h"
#include "typedvaro4.h"
#include "varo4ids.h"

CVaro4App theApp;

namespace {

namespace fs = std::filesystem;

class TypedPrint : public TypedVaro4 {
 protected:
  void SetUp() override {
    TypedVaro4::SetUp();
    if (IsSkipped()) return;
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
    CopyInstallLayouts();
    // Printer 1, the standard one, is the PDF printer, writing into a folder of this run.
    pdfDir_ = plat::test::RunOutputFolder("varo4typedprint");
    SetPrnDrvIni(1, "PDF,winspool,PDF:");
    SetStdPrnIni(1, 1);
    SetTaxIni("消費税", 10, -1, -1);
    settings_ = suite.Read("C:\\pirsel1.ini");
  }

  // Where the tests click, measured on the estimate and its print dialog opened here as the
  // program opens them: 編集 of the menu bar, 印刷 and 終了 of the print dialog.
  void MeasureScreen() {
    plat::test::DialogDriver driver;
    plat::test::ServerWindow server;
    ASSERT_NO_FATAL_FAILURE(MeasureEditMenu(driver, &server));
    const auto middle = [](CDialog& d, int id, int* x, int* y) {
      RECT b{};
      ::GetWindowRect(d.GetDlgItem(id)->m_hWnd, &b);
      POINT o{0, 0};
      ::ClientToScreen(d.m_hWnd, &o);
      *x = (b.left + b.right) / 2 - o.x;
      *y = (b.top + b.bottom) / 2 - o.y;
    };
    driver.On(IDD_MITUPRN, [&](CDialog& d) {
      middle(d, IDC_MP_PRINT, &printX_, &printY_);
      middle(d, IDOK, &endX_, &endY_);
      plat::test::PressButton(d, IDOK);
    });
    ::SendMessage(view_->m_hWnd, WM_COMMAND, ID_CMD_PRINT, 0);
    ASSERT_GT(printX_, 0) << "the print dialog was not measured";
    CloseWindow();
    view_ = nullptr;
  }

  // The PDF files in the printer's folder.
  std::vector<fs::path> Pdfs() const {
    std::vector<fs::path> pdfs;
    for (const auto& e : fs::directory_iterator(pdfDir_))
      if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
    return pdfs;
  }
  // The text of a PDF as pdftotext reads it; "" while it cannot (not yet written whole).
  std::string PdfText(const fs::path& pdf) const {
    const std::string text = (pdfDir_ / "page.txt").string();
    fs::remove(text);
    if (std::system(("pdftotext -layout '" + pdf.string() + "' '" + text + "' 2>/dev/null").c_str()) != 0) return "";
    std::ifstream in(text);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // The printed 合計: the last grouped amount on its line (text as pdftotext writes it, UTF-8).
  static std::string Total(const std::string& text) {
    static const std::regex grouped("[0-9]{1,3}(,[0-9]{3})*");
    const std::string goukei = plat::SjisToUtf8("合計"), wideSpace = plat::SjisToUtf8("　");
    std::string total;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::string squeezed;
      for (size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, wideSpace.size(), wideSpace) == 0) {
          i += wideSpace.size() - 1;
        } else if (line[i] != ' ') {
          squeezed += line[i];
        }
      }
      if (squeezed.rfind(goukei, 0) != 0) continue;
      for (std::sregex_iterator i(line.begin(), line.end(), grouped), end; i != end; ++i) total = i->str();
    }
    return total;
  }

  // varo4 started afresh on the estimate, the keys typed at the pace, printed by 編集 > 印刷
  // (the last entry) and 印刷 of its dialog: the total printed.
  std::string TypeAndPrint(const TypedKeys& c, Pace pace, int delayMs) {
    fs::remove_all(pdfDir_);
    fs::create_directories(pdfDir_);
    int pid = 0;
    unsigned long frame = 0;
    std::string wrong = TypeAtPace(c, pace, delayMs, &pid, &frame, {"ULDRA_PDF_DIR=" + pdfDir_.string()},
                                    settings_);
    if (wrong.empty()) wrong = ChooseFromEditMenu(pid, frame, 1);
    if (!wrong.empty()) return wrong;
    const unsigned long dialog = xdo_.WaitShown("印刷", 60000);
    if (!dialog) return "(the print dialog did not come)";
    if (!xdo_.WaitDrawn(dialog)) return "(the print dialog was not drawn)";
    if (!xdo_.ClickWhenIdle(dialog, printX_, printY_, "印刷 of the print dialog")) return "(印刷 not clicked)";
    std::string text;
    plat::test::WaitUntil([&] {
      const std::vector<fs::path> pdfs = Pdfs();
      if (pdfs.size() == 1) text = PdfText(pdfs.front());
      return !text.empty();
    }, 60000);
    if (text.empty()) {
      xdo_.Look(plat::test::RunOutputFolder("varo4typedprint-shots"), "no-pdf");
      return "(no PDF)";
    }
    if (!xdo_.ClickWhenIdle(dialog, endX_, endY_, "終了 of the print dialog")) return "(終了 not clicked)";
    if (!plat::test::WaitUntil([&] { return xdo_.Shown("印刷").empty(); }, 30000)) return "(終了 did not close the dialog)";
    programs_.EndAll(false);
    const std::string total = Total(text);
    return total.empty() ? "(no 合計 in the PDF)\n" + plat::Utf8ToSjis(text) : total;
  }

  fs::path pdfDir_;
  std::string settings_;   // the printer and the tax, as the program reads them
  int printX_ = 0, printY_ = 0;   // 印刷 of the print dialog
  int endX_ = 0, endY_ = 0;       // its 終了
};

TEST_F(TypedPrint, BusyOrAsTheWindowComesThePrintedTotalIsWhatTheIdleProgramPrints) {
  ASSERT_NO_FATAL_FAILURE(MeasureScreen());
  // Row 0 holds 照明器具, 1 x 1,500; the total is its amount and 10 % tax.
  const TypedKeys cases[] = {
      // Return twice to 拾数; "12" taken back by BackSpace twice, "45", ← and 3 between: 435
      // x 1,500 = 652,500, and 65,250 tax.
      {"拾数 by Return, BackSpace and ← between digits",
       {"Return", "Return", "1", "2", "BackSpace", "BackSpace", "4", "5", "Left", "3", "Return"},
       false,
       "717,750"},
      // Keypad digits with NumLock on, "9876", ← three times, Delete twice (87), 5, keypad
      // Enter: 956 x 1,500 = 1,434,000, and 143,400 tax.
      {"拾数 by keypad digits with NumLock on, ← and Delete between, keypad Enter",
       {"Return", "Return", "KP_9", "KP_8", "KP_7", "KP_6", "Left", "Left", "Left", "Delete", "Delete", "KP_5",
        "KP_Enter"},
       true,
       "1,577,400"},
  };
  for (const TypedKeys& c : cases)
    plat::test::ExpectEveryPaceAsIdle(
        c.what, c.wanted, [&](const plat::test::PaceRun& run) { return TypeAndPrint(c, run.pace, run.delayMs); },
        [&] { programs_.EndAll(HasFailure()); });
}

}  // namespace
