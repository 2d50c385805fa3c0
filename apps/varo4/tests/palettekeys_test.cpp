// Typing in the estimate window while its palettes are open, under a window manager (the
// test runs on a private X server with openbox, scripts/with-wm; headless it is skipped):
// the palettes never take the keyboard, so Return through 単位 keeps the unit and digits
// typed with the calculator open reach the cell; the box that says the estimate was saved
// shows its whole caption and goes on Return, with the calculator and the counter up; clicks
// on those palettes leave the keys with the cell and the menu bar works while they are up.
#include <cstring>
#include <string>
#include <vector>

#include "wmestwindow.h"
#include "plat/app.h"
#include "plat/keys.h"
#include "plat/menu.h"
#include "plat/msgbox.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "sheetedit.h"
#include "tirnel3/param.h"
#include "tirnel3/smallmst.h"

CVaro4App theApp;

namespace {

class PaletteKeys : public WmEstWindow {
 protected:
  // The window up and active, the editor on a cell with its palettes shown for the column.
  void Go(int col, int row) {
    view_->MoveCellEdit({col, row}, 1, 1);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetActiveWindow() == frameHwnd_ && ::GetFocus() == view_->m_pCellEdit->m_hWnd;
    }, 20000)) << "the keyboard is not with the editor";
  }
  // The window shown, the editor on 拾数 of the first row with the counter and the
  // calculator up.
  void EditWithCalculatorAndCounter() {
    view_->m_palShown[0] = 1;   // the counter
    view_->m_palShown[1] = 1;   // the calculator
    ::ShowWindow(frameHwnd_, SW_SHOW);
    ::SetForegroundWindow(frameHwnd_);
    Go(3, 0);
    ASSERT_TRUE(view_->m_pDenCalPal && view_->m_pDenCalPal->IsWindowVisible());
    ASSERT_TRUE(view_->m_pCounterPal && view_->m_pCounterPal->IsWindowVisible());
  }
  void Type(const char* digits) {
    for (const char* p = digits; *p; ++p) {
      const char key[2] = {*p, 0};
      EXPECT_EQ(plat::test::TypeKey(*p, key), view_->m_pCellEdit->m_hWnd);
    }
  }
};

TEST_F(PaletteKeys, ReturnThroughTheUnitKeepsItAndDigitsReachThePrice) {
  auto s = Blank();
  s->rows[0] = VRow(1, "ケーブル", 1, 100);
  std::strcpy(s->rows[0].unit, "台");
  s->rows[1] = VRow(1, "電線管", 2, 50);
  s->rows[1].unit[0] = 0;
  OpenWith(s.get());
  ASSERT_NE(view_, nullptr);
  view_->m_palShown[2] = 1;   // the unit palette
  view_->m_palShown[1] = 1;   // the calculator
  ::ShowWindow(frameHwnd_, SW_SHOW);
  ::SetForegroundWindow(frameHwnd_);

  for (int row : {0, 1}) {
    Go(5, row);
    ASSERT_TRUE(view_->m_pTanniPal && view_->m_pTanniPal->IsWindowVisible()) << row;
    EXPECT_EQ(plat::test::TypeKey(VK_RETURN, "\r"), view_->m_pCellEdit->m_hWnd) << row;
    plat::PumpMessages(20);
  }
  EXPECT_STREQ("台", Row(0).unit);
  EXPECT_STREQ("", Row(1).unit);

  // 単価 with the calculator open: the digits land in the cell.
  Go(6, 0);
  ASSERT_TRUE(view_->m_pDenCalPal && view_->m_pDenCalPal->IsWindowVisible());
  Type("1250");
  EXPECT_EQ(plat::test::TypeKey(VK_RETURN, "\r"), view_->m_pCellEdit->m_hWnd);
  plat::PumpMessages(20);
  EXPECT_DOUBLE_EQ(1250, Row(0).unitPrice);
}

// 保存 during a cell edit with the calculator and the counter up: the real box comes up
// with its whole caption, and the user's Return closes it and leaves the keys with the cell.
TEST_F(PaletteKeys, TheSavedBoxShowsItsCaptionAndGoesOnReturn) {
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  if (!xdo.available()) GTEST_SKIP() << "needs xdotool";
  auto s = Blank();
  s->rows[0] = VRow(1, "ケーブル", 1, 100);
  OpenWith(s.get());
  ASSERT_NE(view_, nullptr);
  WriteDrawer();
  ASSERT_NO_FATAL_FAILURE(EditWithCalculatorAndCounter());

  // The real box, answered at the screen.
  plat::SetMessageBoxAnswerer({});
  // The caption the program has: its file's name, started as varo4.
  if (!theApp.m_pszAppName) theApp.m_pszAppName = "varo4";
  const std::string caption = AfxGetAppName();
  const std::string pattern = plat::test::ExactTitlePattern(caption);
  // The user, on a timer of this thread (the box runs its own loop here): waits for the
  // box, puts the pointer on its face and waits there for the arrow (the program waits for
  // the user), looks at the box, then presses Return. A window that goes during a search
  // fails that search, which is made again.
  static struct User {
    plat::test::ProgramOwner* programs = nullptr;
    plat::test::XdoTool* xdo = nullptr;
    std::string caption;
    std::vector<std::string> search;
    int step = 0, pid = 0;
    plat::test::ArrowWatch watch;
  } user;
  user = {&programs, &xdo, caption,
          {plat::test::FindOnPath("xdotool"), "search", "--sync", "--onlyvisible", "--name", pattern}};
  user.pid = programs.Start(user.search);
  ::SetTimer(view_->m_hWnd, 0x5152, 50, [](HWND, UINT, uintptr_t, DWORD) {
    if (user.step >= 3) return;
    if (user.pid > 0) {
      const int status = user.programs->WaitForExit(user.pid, 0);
      if (status == -1) return;
      user.pid = 0;
      if (user.step == 0 && status != 0) {
        user.pid = user.programs->Start(user.search);
        return;
      }
    }
    if (user.step == 0) {
      const std::vector<unsigned long> box = user.xdo->Shown(user.caption);
      if (box.empty()) {
        user.pid = user.programs->Start(user.search);
        return;
      }
      user.pid = user.programs->Start(
          {plat::test::FindOnPath("xdotool"), "mousemove", "--window", std::to_string(box.front()), "8", "8"});
    } else if (user.step == 1) {
      if (!user.watch.Over()) return;
      user.watch.Say("the face of the saved box");
      if (!user.watch.idle()) ADD_FAILURE() << "varo4 stayed busy under the saved box";
      user.xdo->Look(plat::test::RunOutputFolder("varo4-palettekeys"), "saved-box");
      user.pid = user.programs->Start({plat::test::FindOnPath("xdotool"), "key", "--delay", "80", "Return"});
    }
    ++user.step;
  });
  // 保存 as from the menu, while the editor has the keys.
  ::PostMessage(view_->m_hWnd, WM_COMMAND, 32868, 0);
  const bool answered = plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return user.step >= 3;
  }, 60000);
  ::KillTimer(view_->m_hWnd, 0x5152);
  ASSERT_TRUE(answered) << "no box came up";
  const bool gone = plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return !xdo.Run({"search", "--onlyvisible", "--name", pattern});
  }, 30000);
  EXPECT_TRUE(gone) << "Return left the box up";
  if (!gone) {
    // Closed for the test to end.
    xdo.Run({"search", "--onlyvisible", "--name", pattern, "windowactivate", "--sync", "sleep", plat::test::XdoTool::kReactionPause,
             "key", "Escape"});
    plat::PumpMessages(200);
  }
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return ::GetActiveWindow() == frameHwnd_ && ::GetFocus() == view_->m_pCellEdit->m_hWnd;
  }, 20000)) << "the keyboard is not back with the editor";
}

// Clicks on the calculator and the counter leave the keyboard with the cell being edited,
// and a click on the menu bar reaches its command while both are up: 見積/請求一覧 saves,
// starts the cabinet and closes the window.
TEST_F(PaletteKeys, PaletteClicksKeepTheKeysAndTheMenuBarWorks) {
  const std::string record = InstallSiblingPrograms({"varo3"});
  auto s = Blank();
  s->rows[0] = VRow(3, "照明器具", 12, 25900);
  OpenWith(s.get());
  ASSERT_NE(view_, nullptr);
  ASSERT_NO_FATAL_FAILURE(EditWithCalculatorAndCounter());
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  ASSERT_TRUE(xdo.available()) << "needs xdotool";
  // A click once varo4 shows the arrow at the place (its messages handled meanwhile).
  auto pump = [] { plat::PumpMessages(20); };
  auto clickAt = [&](int x, int y, const char* what) {
    return xdo.ClickWhenIdle(0, x, y, what, 120000, pump);
  };
  // The button "1" of the calculator, then カウントアップ of the counter, as a user reckons.
  const struct { CDialog* palette; int id; const char* name; } buttons[] = {
      {view_->m_pDenCalPal, 11, "calculator 1"}, {view_->m_pCounterPal, 239, "counter up"}};
  POINT lastClick{};
  for (const auto& b : buttons) {
    CWnd* button = b.palette->GetDlgItem(b.id);
    ASSERT_NE(button, nullptr) << b.name;
    RECT r{};
    button->GetWindowRect(&r);
    lastClick = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ASSERT_TRUE(clickAt(lastClick.x, lastClick.y, b.name)) << b.name;
    EXPECT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetActiveWindow() == frameHwnd_ && ::GetFocus() == view_->m_pCellEdit->m_hWnd;
    }, 20000)) << "the keyboard stayed with the palette after " << b.name;
  }
  xdo.Look(ShotDir(), "palette_clicks");
  ASSERT_TRUE(xdo.WaitForArrowAt(0, lastClick.x, lastClick.y, "counter up, before typing 7", 120000, pump));
  ASSERT_TRUE(xdo.Type("7"));
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    char text[32] = {};
    view_->m_pCellEdit->GetWindowText(text, sizeof text);
    return std::strchr(text, '7') != nullptr;
  }, 20000)) << "a key typed after the clicks did not reach the cell";

  HMENU bar = ::GetMenu(frameHwnd_);
  ASSERT_NE(bar, nullptr);
  int pos = -1;
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
    if (::GetMenuItemID(bar, i) == 32865) pos = i;
  ASSERT_GE(pos, 0);
  RECT item{};
  ASSERT_TRUE(::GetMenuItemRect(frameHwnd_, bar, (UINT)pos, &item));
  ASSERT_TRUE(clickAt((item.left + item.right) / 2, (item.top + item.bottom) / 2, "見積/請求一覧 of the menu bar"));
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return !::IsWindow(frameHwnd_);
  }, 20000)) << "the click on 見積/請求一覧 did nothing";
  EXPECT_FALSE(plat::test::WaitForChildRecord(record, 20000).empty()) << "the cabinet was not started";
  unsetenv("ULDRA_CHILD_RECORD");
}

}  // namespace
