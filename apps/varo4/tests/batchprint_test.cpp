// A batch print of several estimates from the print dialog, as the cabinet's 印刷見積 hands
// them over: the wait cursor over the program, the progress box that names the estimate
// being printed and goes with the work, the dialog's buttons held meanwhile, and 中止
// between estimates leaving only whole PDF files. Run offscreen and under a window
// manager; pictures of the dialog and the box during the work go to the run's output
// (varo4batch-<platform>).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../print/tests/installlayouts.h"
#include "../print/tests/prndata_fixture.h"
#include "cabinet/cabinetfile.h"
#include "mituprndlg.h"
#include "plat/cp932.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/printers.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "uldratest/xdotest.h"
#include "prnids.h"
#include "prnres.h"
#include "progressbox/longwork.h"
#include "progressbox/progressdlg.h"
#include "plat/crt.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "sheetdlgres.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_print.h"
#include "varo4app.h"

CVaro4App theApp;

namespace fs = std::filesystem;
using plat::test::PressButton;

namespace {

// The estimate window the dialog opens over: the batch names each estimate in its title as
// it starts printing it, which is where the test looks at the screen.
class TitledFrame : public CWnd {
 public:
  std::function<void()> onTitle;
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    const LRESULT r = CWnd::WindowProc(msg, w, l);
    if (msg == WM_SETTEXT && onTitle) onTitle();
    return r;
  }
};

// What the user sees while estimate n of a batch prints.
struct Seen {
  bool wait = false;
  bool box = false;
  std::string line;
  bool buttonsHeld = false;
  // Under a window manager: the bar's colours as the X server shows them at a quarter and
  // at three quarters of its width.
  unsigned quarter = 0, threeQuarters = 0;
};

class BatchPrintTest : public PrnDataTest {
 protected:
  void SetUp() override {
    PrnDataTest::SetUp();
    RegisterVaro4PrintResources();
    RegisterSheetDialogResources();
    Varo4StartParam.runMode = 2;   // started by the cabinet with a list of estimates
    std::strcpy(Varo4StartParam.hikStem, "240101");
    mymkdir((const char*)GetDataDrv(1));
    SetInitLayoutGroupIni(1, 1);
    CopyInstallLayouts();
    // The PDF folder is the test installation's own: the run offscreen and the run under a
    // window manager go at once.
    pdfDir_ = plat::HostPath("C:\\PDF");
    fs::remove_all(pdfDir_);
    fs::create_directories(pdfDir_);
    plat::SetPdfFolder(pdfDir_);
    SetPrnDrvIni(1, "PDF,winspool,PDF:");
    SetStdPrnIni(1, 1);
    CLongWork::SetBoxDelay(0);
    driver_ = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    driver_.reset();
    CLongWork::SetBoxDelay(CLongWork::kDefaultBoxDelay);
    PrnDataTest::TearDown();
  }
  // The customer's drawer with a record for each of the n estimates, none printed yet.
  std::string Drawer(int n) {
    auto block = std::make_unique<cabinet::HikBlock>();
    std::memset(block.get(), 0, sizeof *block);
    for (int i = 0; i < n; ++i) {
      block->rec[i].flag = 1;
      std::snprintf(block->rec[i].mituNo, sizeof block->rec[i].mituNo, "M-10%d", i + 1);
      block->rec[i].kind = 0x11;
      std::snprintf(block->rec[i].stem, sizeof block->rec[i].stem, "E%d", i + 1);
    }
    const std::string path = std::string((const char*)GetDataDrv(1)) + "240101.hik";
    EXPECT_EQ(1, cabinet::WriteHikBlock(path.c_str(), *block));
    return path;
  }
  // The printed marks of the drawer's first n records, "1" or "0" each.
  std::string Printed(int n) {
    auto block = std::make_unique<cabinet::HikBlock>();
    const std::string path = std::string((const char*)GetDataDrv(1)) + "240101.hik";
    EXPECT_EQ(cabinet::kRead, cabinet::ReadHikBlock(path.c_str(), block.get()));
    std::string marks;
    for (int i = 0; i < n; ++i) marks += block->rec[i].printed ? '1' : '0';
    return marks;
  }
  MituPrnInput Batch(int n) {
    Drawer(n);
    MituPrnInput in;
    in.copyFolder = copies;
    in.batch = 1;
    for (int i = 1; i <= n; ++i) {
      const std::string stem = "E" + std::to_string(i);
      WriteItemEstimate(stem.c_str());
      MituPrnEntry e;
      e.stem = stem;
      e.torihikisaki = "山田設備工業";
      e.kenmei = "第1期";
      e.koujimei = "本社ビル空調設備工事";
      e.mituNo = "M-10" + std::to_string(i);
      e.makeDate = "2024/06/15";
      in.entries.push_back(e);
    }
    return in;
  }
  // Runs the batch of n estimates with 印刷; at the estimate numbered stopAt (from 1, 0 for
  // none) the user presses the box's 中止 and answers はい. Answers what was seen at each
  // estimate.
  std::vector<Seen> Print(int n, int stopAt) {
    std::vector<Seen> seen;
    TitledFrame frame;
    EXPECT_TRUE(frame.CreateEx(0, nullptr, "見積", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 640, 480}, nullptr, 0));
    CWnd view;
    EXPECT_TRUE(view.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 640, 480}, &frame, 0));
    if (stopAt) boxes->Answer(IDYES);   // 中止しますか？
    driver_->On(IDD_MITUPRN, [&](CDialog& d) {
      plat::PumpMessages();
      frame.onTitle = [&] {
        Seen s;
        s.wait = plat::test::WaitCursorShown();
        s.box = g_pProgressDlg && ::IsWindowVisible(g_pProgressDlg->m_hWnd);
        if (s.box) {
          char line[256] = {};
          ::GetDlgItemText(g_pProgressDlg->m_hWnd, 123, line, sizeof line);
          s.line = line;
        }
        s.buttonsHeld = true;
        for (int id : {IDC_MP_PRINT, IDC_MP_PREV, IDC_MP_NEXT})
          if (HWND b = ::GetDlgItem(d.m_hWnd, id)) s.buttonsHeld &= !::IsWindowEnabled(b);
        if (s.box && std::string(plat::test::WindowPlatform()) == "xcb") {
          // The bar's place: the frame control of the box's template.
          RECT bar{};
          ::GetWindowRect(::GetDlgItem(g_pProgressDlg->m_hWnd, 125), &bar);
          POINT a{bar.left, bar.top}, b{bar.right, bar.bottom};
          ::ScreenToClient(g_pProgressDlg->m_hWnd, &a);
          ::ScreenToClient(g_pProgressDlg->m_hWnd, &b);
          bar = RECT{a.x, a.y, b.x, b.y};
          const unsigned long id = plat::test::NativeWindowId(g_pProgressDlg->m_hWnd);
          const int y = (bar.top + bar.bottom) / 2, w = bar.right - bar.left;
          plat::test::ScreenPixel(id, bar.left + w / 4, y, &s.quarter);
          plat::test::ScreenPixel(id, bar.left + w * 3 / 4, y, &s.threeQuarters);
        }
        seen.push_back(s);
        if (seen.size() == 2 && s.box) {
          plat::PumpMessages(50);
          const std::string shots =
              plat::test::RunOutputFolder(std::string("varo4batch-") + plat::test::WindowPlatform());
          plat::test::SaveWindowPng(d.m_hWnd, shots + "/batch-dialog.png");
          plat::test::SaveWindowPng(g_pProgressDlg->m_hWnd, shots + "/batch-progress.png");
          // The screen as the X server shows it, under a window manager.
          if (std::string(plat::test::WindowPlatform()) == "xcb") {
            plat::test::ProgramOwner programs;
            plat::test::XdoTool(programs).Look(shots, "batch-screen");
          }
        }
        if ((int)seen.size() == stopAt && g_pProgressDlg) PressButton(*g_pProgressDlg, IDCANCEL);
        if (seen.size() == 1 && s.box && duringBatch_) {
          const auto during = std::move(duringBatch_);
          duringBatch_ = nullptr;
          during(d);
        }
      };
      PressButton(d, IDC_MP_PRINT);
      frame.onTitle = nullptr;
      after_.wait = plat::test::WaitCursorShown();
      after_.box = g_pProgressDlg != nullptr;
      after_.buttonsHeld = false;
      for (int id : {IDC_MP_PRINT, IDC_MP_PREV, IDC_MP_NEXT})
        if (HWND b = ::GetDlgItem(d.m_hWnd, id)) after_.buttonsHeld |= !::IsWindowEnabled(b);
      if (afterBatch_) afterBatch_(d);
      PressButton(d, IDOK);
    });
    CMituPrnDlg dlg(&view);
    dlg.SetInput(Batch(n));
    dlg.DoModal();
    view.DestroyWindow();
    frame.DestroyWindow();
    return seen;
  }
  // The files of the PDF folder; each must be a whole PDF (its trailer at the end, and
  // pdfinfo reads it where it is installed).
  std::set<std::string> WholePdfs() {
    std::set<std::string> names;
    const bool pdfinfo = std::system("command -v pdfinfo >/dev/null 2>&1") == 0;
    for (const auto& e : fs::directory_iterator(pdfDir_)) {
      names.insert(e.path().filename().string());
      std::ifstream f(e.path(), std::ios::binary);
      const std::string all((std::istreambuf_iterator<char>(f)), {});
      EXPECT_EQ(0u, all.rfind("%PDF-", 0)) << e.path();
      EXPECT_NE(std::string::npos, all.find("%%EOF", all.size() > 32 ? all.size() - 32 : 0)) << e.path();
      if (pdfinfo) {
        EXPECT_EQ(0, std::system(("pdfinfo '" + e.path().string() + "' >/dev/null 2>&1").c_str())) << e.path();
      }
    }
    return names;
  }
  std::string BoxTexts() const {
    std::string all;
    for (const auto& b : boxes->boxes()) all += b.text + "|";
    return all;
  }
  static std::string PdfName(int n) {
    return plat::SjisToUtf8(crt_format("見積書 No.M-10%d 本社ビル空調設備工事.pdf", n));
  }

  std::string pdfDir_;
  Seen after_;
  // What the user does while the first estimate of the batch prints, with its box up, and
  // once the batch is over, the dialog still open.
  std::function<void(CDialog&)> duringBatch_, afterBatch_;
  std::unique_ptr<plat::test::DialogDriver> driver_;
};

TEST_F(BatchPrintTest, ProgressBoxNamesEachEstimateUnderTheWaitCursorAndGoesWithTheWork) {
  const std::vector<Seen> seen = Print(4, 0);
  ASSERT_EQ(4u, seen.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(seen[i].wait) << "the wait cursor over the program";
    EXPECT_TRUE(seen[i].box) << "the progress box on the screen";
    EXPECT_EQ(crt_format("見積 %d/4 を印刷しています。", (int)i + 1), seen[i].line);
    EXPECT_TRUE(seen[i].buttonsHeld) << "印刷, 前頁 and 次頁 wait while the batch runs";
  }
  if (std::string(plat::test::WindowPlatform()) == "xcb" && !plat::test::FindOnPath("import").empty()) {
    // The bar on the screen: empty at the first estimate, half blue when estimate 3 of 4
    // starts with two done.
    EXPECT_EQ(RGB(255, 255, 255), seen[0].quarter) << std::hex << seen[0].quarter;
    EXPECT_EQ(RGB(0, 0, 255), seen[2].quarter) << std::hex << seen[2].quarter;
    EXPECT_EQ(RGB(255, 255, 255), seen[2].threeQuarters) << std::hex << seen[2].threeQuarters;
  }
  EXPECT_FALSE(after_.wait) << "the wait cursor goes with the work";
  EXPECT_FALSE(after_.box) << "the box goes with the work";
  EXPECT_FALSE(after_.buttonsHeld) << "the buttons come back";
  EXPECT_EQ((std::set<std::string>{PdfName(1), PdfName(2), PdfName(3), PdfName(4)}), WholePdfs());
  EXPECT_EQ("1111", Printed(4));
  EXPECT_EQ("", BoxTexts());
}

TEST_F(BatchPrintTest, StopBetweenEstimatesLeavesTheWholeFilesOfThoseBefore) {
  // 中止 while the second estimate prints: that estimate is finished, the third never starts.
  const std::vector<Seen> seen = Print(4, 2);
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ("中止しますか？|", BoxTexts());
  EXPECT_FALSE(after_.wait);
  EXPECT_FALSE(after_.box);
  EXPECT_FALSE(after_.buttonsHeld);
  EXPECT_EQ((std::set<std::string>{PdfName(1), PdfName(2)}), WholePdfs());
  EXPECT_EQ("1100", Printed(4)) << "only the estimates printed are marked printed";
}

// A click through the X server in the middle of control id of window w.
bool ClickThroughX(plat::test::XdoTool& xdo, HWND w, int id) {
  RECT r{};
  if (!::GetWindowRect(::GetDlgItem(w, id), &r)) return false;
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ::ScreenToClient(w, &p);
  return xdo.Run({"mousemove", "--window", std::to_string(plat::test::NativeWindowId(w)), std::to_string(p.x),
                  std::to_string(p.y), "click", "1"});
}

// While the batch prints only its progress box takes input: real clicks on the dialog's 印刷
// and on its 日付 box do nothing, neither a second batch nor a changed box, while the
// box's 中止, clicked after them, is asked (and answered いいえ, so the batch goes on). Once
// the batch is over the dialog answers a click again.
TEST_F(BatchPrintTest, WhileTheBatchPrintsOnlyItsProgressBoxTakesClicks) {
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  if (!xdo.available()) GTEST_SKIP() << "no xdotool";
  boxes->Answer(IDNO);   // 中止しますか？
  int dateBefore = -1, dateDuring = -1, dateAfter = -1, dateShown = -1;
  bool stopAsked = false, answersAfter = false;
  duringBatch_ = [&](CDialog& d) {
    const HWND date = ::GetDlgItem(d.m_hWnd, IDC_MP_DATE);
    ASSERT_TRUE(::IsWindowVisible(date) && ::IsWindowEnabled(date)) << "日付 is clickable in itself";
    dateBefore = ::IsDlgButtonChecked(d.m_hWnd, IDC_MP_DATE);
    ASSERT_TRUE(ClickThroughX(xdo, d.m_hWnd, IDC_MP_PRINT));
    ASSERT_TRUE(ClickThroughX(xdo, d.m_hWnd, IDC_MP_DATE));
    xdo.Look(plat::test::RunOutputFolder("varo4batch-xcb"), "batch-clicked");
    // The box's 中止 last: the X server hands the clicks over in the order given, so once the
    // box has asked, the two before it have been through the program.
    ASSERT_TRUE(ClickThroughX(xdo, g_pProgressDlg->m_hWnd, IDCANCEL));
    stopAsked = plat::test::WaitUntil([&] {
      plat::PumpMessages();
      return BoxTexts().find("中止しますか？") != std::string::npos;
    }, 60000);
    dateDuring = ::IsDlgButtonChecked(d.m_hWnd, IDC_MP_DATE);
  };
  afterBatch_ = [&](CDialog& d) {
    dateShown = ::IsDlgButtonChecked(d.m_hWnd, IDC_MP_DATE);
    ASSERT_TRUE(ClickThroughX(xdo, d.m_hWnd, IDC_MP_DATE));
    answersAfter = plat::test::WaitUntil([&] {
      plat::PumpMessages();
      return (int)::IsDlgButtonChecked(d.m_hWnd, IDC_MP_DATE) != dateShown;
    }, 60000);
    dateAfter = ::IsDlgButtonChecked(d.m_hWnd, IDC_MP_DATE);
  };
  const std::vector<Seen> seen = Print(4, 0);
  EXPECT_EQ(4u, seen.size()) << "estimates begun: the click on 印刷 started another batch";
  EXPECT_TRUE(stopAsked) << "the click on the box's 中止 was not taken";
  EXPECT_EQ("中止しますか？|", BoxTexts());
  EXPECT_NE(-1, dateBefore);
  EXPECT_EQ(dateBefore, dateDuring) << "the click on 日付 reached the dialog during the batch";
  EXPECT_TRUE(answersAfter) << "the dialog takes no click after the batch (now " << dateAfter << ")";
  EXPECT_FALSE(after_.buttonsHeld);
  EXPECT_EQ((std::set<std::string>{PdfName(1), PdfName(2), PdfName(3), PdfName(4)}), WholePdfs());
  EXPECT_EQ("1111", Printed(4));
}

// Keys typed while a short batch prints, one that ends before its progress box would show,
// are thrown away with the batch: none reaches the field that has the keyboard once it is
// over, while a key typed after it does. The user starts the batch with Enter in the date's
// day (印刷 is the dialog's default button; the fields of the customer are held in a batch)
// and types while the wait cursor is on the screen.
// The test knows the keys went during the work: the X server showed the wait cursor before
// they were sent and still after; a walk in which the batch had ended by then proves
// nothing and is walked again (and counted). The user's part runs beside the program's
// window thread, as the user does; the field is read on that thread while it waits.
TEST_F(BatchPrintTest, KeysTypedWhileAShortBatchPrintsAreThrownAway) {
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  if (!xdo.available()) GTEST_SKIP() << "no xdotool";
  if (plat::test::ServerCursorSerial() == 0) GTEST_SKIP() << "the X server does not say which cursor it shows";
  // The work ends before its box: the box would take the keys itself.
  CLongWork::SetBoxDelay(60000);
  constexpr int kEstimates = 16, kWalks = 5, kMostWalks = 25;

  TitledFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "見積", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 640, 480}, nullptr, 0));
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 640, 480}, &frame, 0));
  std::atomic<CDialog*> shown{nullptr};
  std::atomic<bool> userDone{false};
  unsigned long window = 0;
  HWND day = nullptr;
  POINT field{};
  driver_->On(IDD_MITUPRN, [&](CDialog& d) {
    plat::test::SyncWithWindowManager();
    plat::PumpMessages(50);
    window = plat::test::NativeWindowId(d.m_hWnd);
    day = ::GetDlgItem(d.m_hWnd, IDC_MP_DAY);
    RECT r{};
    ::GetWindowRect(day, &r);
    field = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ScreenToClient(d.m_hWnd, &field);
    // The dialog takes the user's input from here until the user is done.
    shown = &d;
    plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return userDone.load();
    }, 900000);
    PressButton(d, IDOK);
  });

  int valid = 0, late = 0, walks = 0;
  std::vector<std::string> reached;
  std::thread user([&] {
    if (!plat::test::WaitUntil([&] { return shown.load() != nullptr; }, 120000)) {
      ADD_FAILURE() << "the print dialog did not open";
      userDone = true;
      return;
    }
    auto onWindowThread = [](const std::function<void()>& f) {
      if (!plat::test::RunOnWindowThread(f)) ADD_FAILURE() << "the window thread did not take its events";
    };
    auto text = [&] {
      std::string t;
      onWindowThread([&] {
        char buf[256] = {};
        ::GetWindowText(day, buf, sizeof buf);
        t = buf;
      });
      return t;
    };
    for (; valid < kWalks && walks < kMostWalks && !::testing::Test::HasFailure(); ++walks) {
      // The keyboard in the day by a click; the batch writes the same day again.
      const std::string kept = text();
      if (!xdo.ClickAt(window, field.x, field.y)) ADD_FAILURE() << "xdotool";
      bool focused = false;
      plat::test::WaitUntil([&] {
        onWindowThread([&] { focused = ::GetFocus() == day; });
        return focused;
      }, 60000);
      if (!focused) {
        ADD_FAILURE() << "the click did not give the day the keyboard";
        break;
      }
      const unsigned long idle = plat::test::ServerCursorSerial();
      if (!xdo.Key("Return")) ADD_FAILURE() << "xdotool";
      if (!plat::test::WaitUntil([&] { return plat::test::ServerCursorSerial() != idle; }, 60000)) {
        ADD_FAILURE() << "no wait cursor: Enter in the day did not start the batch";
        break;
      }
      if (!xdo.Run({"type", "--delay", "30", "xyz"})) ADD_FAILURE() << "xdotool";
      const bool during = plat::test::ServerCursorSerial() != idle;
      if (!plat::test::WaitUntil([&] { return plat::test::ServerCursorSerial() == idle; }, 120000)) {
        ADD_FAILURE() << "the batch never ended";
        break;
      }
      // A key typed now reaches the field after all that came before it.
      if (!xdo.Type("Q")) ADD_FAILURE() << "xdotool";
      std::string now;
      if (!plat::test::WaitUntil([&] { return (now = text()).find('Q') != std::string::npos; }, 60000)) {
        ADD_FAILURE() << "a key typed after the batch did not reach the day: \"" << now << "\"";
        break;
      }
      onWindowThread([&] { ::SetWindowText(day, kept.c_str()); });
      if (!during) {
        ++late;
        continue;
      }
      ++valid;
      // The day as the batch left it, with the key typed after it.
      std::string without = now;
      without.erase(without.find('Q'), 1);
      if (without != kept) reached.push_back(now);
    }
    userDone = true;
  });
  CMituPrnDlg dlg(&view);
  dlg.SetInput(Batch(kEstimates));
  dlg.DoModal();
  user.join();
  view.DestroyWindow();
  frame.DestroyWindow();

  std::printf("batch walks: %d, keys sent during the work in %d, the batch over before the keys were sent in %d\n",
              walks, valid, late);
  RecordProperty("walks", walks);
  RecordProperty("late", late);
  EXPECT_EQ(valid, kWalks) << "walks with the keys sent during the work (of " << walks << ")";
  EXPECT_TRUE(reached.empty()) << "keys typed during the batch reached the day in " << reached.size() << " of " << valid
                               << " walks, e.g. \"" << (reached.empty() ? "" : reached.front()) << "\"";
  EXPECT_EQ("", BoxTexts());
}

}  // namespace
