// Palettes and tool windows shown without activation leave the keyboard with the window
// the user types in. Only a window manager gives a new window the focus, so the test runs
// under one (scripts/with-wm starts a private X server with openbox); on the offscreen
// platform it is skipped.
#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include "plat/app.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/resources.h"
#include "plat/testsupport.h"
#include "plat/window.h"
#include "plat/wnd.h"

namespace {

enum { IDD_PALETTE = 110, IDC_KEY = 1001 };
const plat::DlgItem kItems[] = {
    {plat::CTL_BUTTON, IDC_KEY, "m", 7, 7, 40, 14, WS_TABSTOP},
    {plat::CTL_BUTTON, 1002, "7", 50, 7, 40, 14, WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {IDD_PALETTE, "palette", nullptr, 9, 100, 30, WS_POPUP | WS_CAPTION | WS_SYSMENU, kItems, plat::CountOf(kItems)},
};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kDialogs;
  s.dialogCount = plat::CountOf(kDialogs);
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

class Palette : public CDialog {
 public:
  Palette() : CDialog(IDD_PALETTE) {}
  int pressed = 0;
  BOOL OnCommand(UINT id, UINT code) override {
    if (id == IDC_KEY || id == 1002) {
      ++pressed;
      return TRUE;
    }
    return CDialog::OnCommand(id, code);
  }
};

class NoActivate : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::InitWindowLayer();
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  }
};

TEST_F(NoActivate, PalettesShownBesideTheEditorLeaveItTheKeyboard) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 640, 440}, nullptr, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 10, 300, 40}, &frame, 5));
  ::SetForegroundWindow(frame.m_hWnd);
  ::SetFocus(edit.m_hWnd);
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return ::GetActiveWindow() == frame.m_hWnd && QApplication::focusWidget() != nullptr &&
           ::GetFocus() == edit.m_hWnd;
  }, 20000)) << "the frame never became active";

  // Two palettes, the way the editor shows them for a column, and a third tool window
  // shown by SetWindowPos: none of them is activated.
  Palette a, b;
  ASSERT_TRUE(a.Create(IDD_PALETTE, &frame));
  ASSERT_TRUE(b.Create(IDD_PALETTE, &frame));
  a.SetWindowPos(nullptr, 700, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  b.SetWindowPos(nullptr, 700, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  a.ShowWindow(SW_SHOWNOACTIVATE);
  b.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // A last window shown after them: once the window manager has put it up, it has dealt
  // with the palettes before it, and any focus it gave them has arrived here.
  CWnd marker;
  ASSERT_TRUE(marker.CreateEx(0, nullptr, "marker", WS_POPUP | WS_CAPTION, RECT{700, 400, 800, 460}, &frame, 0));
  marker.ShowWindow(SW_SHOWNOACTIVATE);
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    QWidget* w = QApplication::topLevelAt(750, 430);
    return w && w->windowHandle() && w->windowHandle()->isExposed() && a.IsWindowVisible() && b.IsWindowVisible();
  }, 20000)) << "the windows never came up";
  plat::PumpMessages(50);
  EXPECT_EQ(::GetActiveWindow(), frame.m_hWnd);
  EXPECT_EQ(::GetFocus(), edit.m_hWnd);

  // Return typed now goes to the editor: no palette button is pressed by it.
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
  QCoreApplication::sendEvent(target, &release);
  plat::PumpMessages(20);
  EXPECT_EQ(a.pressed + b.pressed, 0);

  // A window shown the ordinary way is activated as before.
  a.ShowWindow(SW_HIDE);
  a.ShowWindow(SW_SHOW);
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return ::GetActiveWindow() == a.m_hWnd;
  }, 20000));
  marker.DestroyWindow();
  a.DestroyWindow();
  b.DestroyWindow();
  frame.DestroyWindow();
}

}  // namespace
