// VARO5's windows opened headless on a fixture data folder: every message box and dialog
// answered by the test.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ledgerscreen.h"
#include "mainfrm.h"
#include "plat/dialog.h"
#include "plat/menu.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "varo5app.h"
#include "varo5fixture.h"
#include "varo5ids.h"
#include "varo5view.h"

extern CVaro5App theApp;

// Where pictures for a look go: the run's output folder "varo5-shots", or $ULDRA_SHOT_DIR.
inline std::string Varo5ShotDir() {
  // An unset variable and one set to an empty string both fall through to the run's folder. A
  // folder named by the variable is created first, so a test can write into it at once.
  if (const char* dir = std::getenv("ULDRA_SHOT_DIR"); dir && *dir) {
    std::filesystem::create_directories(dir);
    return dir;
  }
  return plat::test::RunOutputFolder("varo5-shots");
}

class Varo5WindowTest : public Varo5Fixture {
 protected:
  void SetUp() override {
    Varo5Fixture::SetUp();
    FreeVaro5Blocks();   // the view owns them
    Varo5Program().help = 1;
    Varo5Program().startFolder = std::string(kStart) + "\\";
    driver_ = std::make_unique<plat::test::DialogDriver>();
  }
  // The window is closed while the dialog driver and the message box script still exist, so that a
  // box raised on closing is still answered. Messages left in the queue, such as a posted WM_QUIT,
  // are then taken out so that they don't reach the next test.
  void TearDown() override {
    if (frameHwnd_ && IsWindow(frameHwnd_)) ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    plat::PumpMessages();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    driver_.reset();
    Varo5Fixture::TearDown();
  }
  // A failed ASSERT here returns from Open only, not from the test, so a test that goes on without
  // checking may find screen_ null.
  void Open() {
    ASSERT_TRUE(theApp.OpenLedgerWindow());
    frame_ = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    frameHwnd_ = frame_->m_hWnd;
    view_ = dynamic_cast<CVaro5View*>(frame_->GetActiveView());
    ASSERT_NE(view_, nullptr);
    // The screen is built while messages are pumped, so m_screen may still be null on the first
    // rounds and is tested before m_built.
    plat::test::WaitUntil([&] {
      plat::PumpMessages(10);
      return view_->m_screen && view_->m_screen->m_built;
    });
    screen_ = view_->m_screen.get();
    ASSERT_NE(screen_, nullptr);
  }
  static bool MenuHas(HMENU m, UINT id) {
    const int n = GetMenuItemCount(m);
    for (int i = 0; i < n; ++i) {
      if (GetMenuItemID(m, i) == id) return true;
      // An item that opens a submenu has no command id of its own, so its commands are found by
      // descending into it.
      if (HMENU sub = GetSubMenu(m, i); sub && MenuHas(sub, id)) return true;
    }
    return false;
  }
  // A command as the menu bar gives it: it must be on the frame's menu.
  void Menu(UINT id) {
    ASSERT_TRUE(MenuHas(::GetMenu(frameHwnd_), id)) << id;
    ::SendMessage(frameHwnd_, WM_COMMAND, id, 0);
    plat::PumpMessages(30);
  }
  // A command as a toolbar button gives it.
  void Tool(UINT id) {
    ASSERT_GE(frame_->ToolBar().CommandToIndex(id), 0) << id;
    ::SendMessage(frameHwnd_, WM_COMMAND, id, 0);
    plat::PumpMessages(30);
  }
  void ClickBook(int p) {
    ::SendMessage(screen_->m_books[p].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    plat::PumpMessages(30);
  }
  // p is the place on the screen, not the entry's index: with firstEntry 4, place 1 is entry 5.
  // Shift can't be given through the message, because the click handler reads the key state
  // itself.
  void ClickEntry(int p) {
    ::SendMessage(screen_->m_entries[p].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    plat::PumpMessages(30);
  }
  bool Pressed(UINT id) { return frame_->ToolBar().GetToolBarCtrl().IsButtonPressed((int)id) != FALSE; }
  // Matches a whole text exactly, in any box recorded since SetUp and not just the last.
  bool Said(const std::string& text) {
    for (const auto& b : boxes_->boxes())
      if (b.text == text) return true;
    return false;
  }

  std::unique_ptr<plat::test::DialogDriver> driver_;
  CMainFrame* frame_ = nullptr;
  HWND frameHwnd_ = nullptr;
  CVaro5View* view_ = nullptr;
  CLedgerScreenWnd* screen_ = nullptr;
};
