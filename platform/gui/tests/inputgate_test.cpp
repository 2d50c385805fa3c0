// The input gate under a window manager, with real keys and clicks (xdotool through the X
// server, scripts/with-wm; on the offscreen platform the tests are skipped): a box that a
// handler shows while the program drops its pending input takes its answer, and a key let
// go while input is dropped or held off is up for the program afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <string>
#include <thread>
#include <unistd.h>

#include "plat/app.h"
#include "plat/dialog.h"
#include "plat/inputgate.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "uldratest/xdotest.h"
#include "uldratest/xservertest.h"

namespace plat::gui {
bool ClickTooSoon(uint32_t clickTime, uint32_t shownTime, int64_t reactionMs);
}

namespace {

enum { IDD_PANEL = 130, IDC_FIRST = 1070 };
const plat::DlgItem kItems[] = {
    {plat::CTL_BUTTON, IDC_FIRST, "First", 7, 7, 40, 14, WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "Cancel", 50, 7, 40, 14, WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_PANEL, "panel", nullptr, 9, 100, 30, WS_POPUP | WS_CAPTION | WS_SYSMENU, kItems, plat::CountOf(kItems)},
};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = plat::CountOf(kDialogs);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

// The open box once it is on the screen and has the keyboard, else null.
QMessageBox* BoxWithKeyboard() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box && QApplication::activeWindow() == box && box->windowHandle() && box->windowHandle()->isExposed() ? box
                                                                                                                : nullptr;
}

class InputGate : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::InitWindowLayer();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (plat::test::FindOnPath("xdotool").empty()) GTEST_SKIP() << "needs xdotool";
  }
  plat::test::ProgramOwner programs_;
};

// A message sent to the program while it drops the input that came before a box (the
// digitizer's reader sends its points at any time) shows a box of its own: that box is
// answered by the user's key or click, given once it is up. The click comes after the
// moment in which a box takes no click.
TEST_F(InputGate, ABoxShownWhileInputIsDroppedTakesItsAnswer) {
  plat::test::XdoTool xdo(programs_);
  for (const std::string how : {"key", "click"}) {
    int answer = -1;
    bool given = false, gaveUp = false;
    QElapsedTimer up, all;
    all.start();
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (all.elapsed() > 30000) {
        // An answer that never arrived ends the box, so that the run reports instead of hanging.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(QMessageBox::Cancel);
        gaveUp = true;
        return;
      }
      QMessageBox* box = BoxWithKeyboard();
      if (given || !box) return;
      if (!up.isValid()) up.start();
      if (how == "key") {
        given = xdo.Run({"key", "Return"});
      } else if (up.elapsed() > 800) {
        auto* button = qobject_cast<QPushButton*>(box->defaultButton());
        if (!button) button = box->findChild<QPushButton*>();
        ASSERT_NE(button, nullptr);
        const QPoint at = button->mapToGlobal(button->rect().center());
        given = xdo.Run({"mousemove", "--sync", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
      }
    });
    user.start(50);
    QMetaObject::invokeMethod(
        qApp, [&] { answer = ::MessageBox(nullptr, "Found.", "Digitizer", MB_OK); }, Qt::QueuedConnection);
    plat::DropPendingInput();
    // Where the message came only after the drop, the box runs here.
    ASSERT_TRUE(plat::test::WaitUntil([&] { return answer != -1; }, 40000)) << how;
    user.stop();
    EXPECT_FALSE(gaveUp) << how << ": the box took no " << how;
    EXPECT_EQ(answer, IDOK) << how;
  }
}

// Ctrl let go while the program drops what came before a box, or while long work holds the
// dialog off: the release answers nothing there, but Ctrl is up afterwards, and Tab moves
// on to the next control (with Ctrl still down for the program it would do nothing).
class PanelDlg : public CDialog {
 public:
  PanelDlg(plat::test::XdoTool& xdo, bool heldOff) : CDialog(IDD_PANEL), xdo_(xdo), heldOff_(heldOff) {}
  bool ctrlDownAfter = true;   // once Tab has moved on
  int stuckAt = -1;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_FIRST));
    SetTimer(1, 50);
    return FALSE;
  }
  void OnTimer(uintptr_t) override {
    if (++ticks_ > 30000 / 50) {
      stuckAt = step_;
      KillTimer(1);
      EndDialog(IDCANCEL);
      return;
    }
    switch (step_) {
      case 0:
        if (::GetActiveWindow() == m_hWnd && ::GetFocus() == GetDlgItem(IDC_FIRST)->m_hWnd) {
          xdo_.Run({"keydown", "ctrl"});
          step_ = 1;
        }
        break;
      case 1:
        if (::GetKeyState(VK_CONTROL) < 0) {
          if (heldOff_) {
            plat::InputHeldOff work;
            xdo_.Run({"keyup", "ctrl"});
          } else {
            xdo_.Run({"keyup", "ctrl"});
            plat::DropPendingInput();
          }
          xdo_.Run({"key", "Tab"});
          step_ = 2;
        }
        break;
      case 2:
        if (::GetFocus() == GetDlgItem(IDCANCEL)->m_hWnd) {
          ctrlDownAfter = ::GetKeyState(VK_CONTROL) < 0;
          KillTimer(1);
          EndDialog(IDOK);
        }
        break;
    }
  }

 private:
  plat::test::XdoTool& xdo_;
  bool heldOff_;
  int step_ = 0;
  int ticks_ = 0;
};

TEST_F(InputGate, AKeyLetGoWhileInputIsDroppedOrHeldOffIsUp) {
  plat::test::XdoTool xdo(programs_);
  for (bool heldOff : {false, true}) {
    PanelDlg dlg(xdo, heldOff);
    const int r = dlg.DoModal();
    EXPECT_EQ(r, IDOK) << (heldOff ? "held off" : "dropped") << ": Tab did not move on (step " << dlg.stuckAt << ")";
    EXPECT_FALSE(dlg.ctrlDownAfter) << (heldOff ? "held off" : "dropped");
  }
  xdo.Run({"keyup", "ctrl"});
}

// A message box that acts on one click (a delete or an overwrite question) takes no click
// given within half a second of its coming on the screen, and the next click answers it.
// The user here is a thread that looks for the box and clicks through the X server, reading
// the server's clock around it: it knows its click came sooner than that, however slowly
// the machine runs. A look and a click that took too long to tell are walked again.
TEST(InputGateOnTheServer, AQuestionTakesNoClickWithinHalfASecondOfComing) {
  plat::InitWindowLayer();
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  if (!plat::test::XServer().available()) GTEST_SKIP() << "no X server with the test extension";
  // Where the box's yes button lies inside it, read by the program once the box is there.
  std::atomic<int> yesX{-1}, yesY{-1};
  std::atomic<bool> gaveUp{false};
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    // The user never came: the box ends, so that the run reports instead of hanging.
    if (gaveUp) box->done(QMessageBox::Cancel);
    for (QPushButton* b : box->findChildren<QPushButton*>())
      if (b->text().startsWith(QString::fromUtf8("はい"))) {
        const QPoint at = b->mapTo(box, b->rect().center());
        yesY = at.y();
        yesX = at.x();
      }
  });
  look.start(1);
  bool valid = false;
  for (int attempt = 1; attempt <= 4 && !valid; ++attempt) {
    yesX = yesY = -1;
    gaveUp = false;
    int32_t after = -1;
    bool unseen = false, stayed = false;
    std::thread user([&] {
      plat::test::XServer x;
      unsigned long box = 0;
      uint32_t lastUnseen = 0;
      for (const uint32_t start = x.Now();;) {
        const uint32_t before = x.Now();
        if (!box) box = x.WindowTitled("Delete");
        if (box && x.Viewable(box)) break;
        lastUnseen = before, unseen = true;
        if (plat::test::ServerMsBetween(start, before) > 60000) return void(gaveUp = true);
      }
      const uint32_t seenAt = x.Now();
      int sx = 0, sy = 0;
      if (!plat::test::WaitUntil([&] { return yesX >= 0; }, 30000) || !x.OnScreen(box, yesX, yesY, &sx, &sy))
        return void(gaveUp = true);
      while (plat::test::ServerMsBetween(lastUnseen, x.Now()) < 150) usleep(2000);
      x.Click(sx, sy);
      after = plat::test::ServerMsBetween(lastUnseen, x.Now());
      // The toolkit stamps the box with the time of each press it reads from the server.
      plat::test::WaitUntil([&] {
        uint32_t t = 0;
        return x.UserTime(box, &t) && plat::test::ServerMsBetween(seenAt, t) >= 0;
      }, 30000);
      stayed = !plat::test::WaitUntil([&] { return !x.Viewable(box); }, 2000);
      x.Click(sx, sy);
    });
    const int answer = ::MessageBox(nullptr, "Delete the file?", "Delete", MB_YESNO);
    user.join();
    std::printf("attempt %d: clicked at most %d ms after the box came\n", attempt, (int)after);
    ASSERT_FALSE(gaveUp) << "the box did not come on the screen";
    if (!unseen || after < 0 || after >= 400) continue;
    valid = true;
    EXPECT_TRUE(stayed) << "the hasty click answered the box";
    EXPECT_EQ(answer, IDYES) << "the later click did not answer it";
  }
  EXPECT_TRUE(valid) << "no attempt clicked soon enough to tell";
}

// Clicks are judged on the X server's clock, which counts milliseconds from the server's
// start and wraps after 49.7 days: a click a little after the wrap is still a little after
// a box shown a little before it.
TEST(ServerClock, AClickIsTooSoonWithinTheReactionTimeAcrossTheWrap) {
  struct Case {
    uint32_t shown, click;
    bool tooSoon;
  } cases[] = {
      {1000, 1000, true},
      {1000, 1499, true},
      {1000, 1500, false},
      {1000, 900, true},                 // given before the box came
      {0xFFFFFF00u, 0xFFFFFFFFu, true},  // 255 ms
      {0xFFFFFF00u, 0x000000F3u, true},  // 499 ms, across the wrap
      {0xFFFFFF00u, 0x000000F4u, false}, // 500 ms, across the wrap
      {0x00000010u, 0xFFFFFFF0u, true},  // 32 ms before the box, across the wrap
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::gui::ClickTooSoon(c.click, c.shown, 500), c.tooSoon) << c.shown << " " << c.click;
}

}  // namespace
