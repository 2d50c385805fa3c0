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
#include <string>

#include "plat/app.h"
#include "plat/dialog.h"
#include "plat/inputgate.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/testsupport.h"
#include "plat/uitest.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "plat/xdotest.h"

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
