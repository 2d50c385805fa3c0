// An estimate window opened over the estimate the test wrote: the frame, its view and the
// document, closed when the test ends; commands sent to the view; screenshots into the
// run's shot folder.
#pragma once
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "mainfrm.h"
#include "plat/dialog.h"
#include "plat/menu.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "shotdir.h"
#include "varo4app.h"
#include "viewfixture.h"

extern CVaro4App theApp;

inline void EstShot(HWND wnd, const char* name) {
  ::ShowWindow(wnd, SW_SHOW);
  ::InvalidateRect(wnd, nullptr, TRUE);
  ::UpdateWindow(wnd);
  plat::PumpMessages(30);
  EXPECT_TRUE(plat::test::SaveWindowPng(wnd, ShotDir() + "/" + name)) << name;
}

class EstWindow : public ViewEnv {
 protected:
  void TearDown() override {
    CloseWindow();
    ViewEnv::TearDown();
  }
  // Closes the frame, drops what is still queued and deletes the document.
  void CloseWindow() {
    if (frameHwnd_ && IsWindow(frameHwnd_)) ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    // A window whose save failed stays open on a close request; the test's ends here.
    if (frameHwnd_ && IsWindow(frameHwnd_)) ::DestroyWindow(frameHwnd_);
    plat::PumpMessages();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    if (CDocTemplate* t = theApp.GetDocTemplate()) t->DeleteDocument();
  }
  // Opens the window over what the test wrote. The item choice that opens with it (131, or
  // 11043) is answered "全項目へ" through the given driver, which the test may go on using.
  // view_ is set only when all went well.
  void OpenFrame(plat::test::DialogDriver& driver) {
    driver.On(131, [](CDialog& d) { plat::test::PressButton(d, 2); });
    driver.On(11043, [](CDialog& d) { plat::test::PressButton(d, 2); });
    OpenFrameWith(driver);
  }
  // The same with the item choice left to the driver as the test set it.
  void OpenFrameWith(plat::test::DialogDriver&) {
    ASSERT_TRUE(theApp.OpenEstimateWindow());
    frame_ = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    frameHwnd_ = frame_->m_hWnd;
    CVaro4View* view = dynamic_cast<CVaro4View*>(frame_->GetActiveView());
    ASSERT_NE(view, nullptr);
    view_ = view;
    viewHwnd_ = view->m_hWnd;
  }
  // The posted item choice loads the estimate: waits for it, generously. A window that
  // refuses its estimate closes itself (after its box) while the messages are pumped: the
  // wait ends there and the test fails, view_ cleared.
  void WaitLoaded() {
    bool gone = false;
    plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      gone = !::IsWindow(viewHwnd_);
      return gone || view_->GetDocument()->m_level != -1;
    }, 10000);
    if (!gone) return;
    ADD_FAILURE() << "the estimate window closed before its estimate was loaded: " << LastBox();
    view_ = nullptr;
    frame_ = nullptr;
  }
  // Opens the window and waits until the estimate is loaded.
  void OpenWindow(plat::test::DialogDriver& driver) {
    OpenFrame(driver);
    if (view_) WaitLoaded();
  }
  void OpenWindow() {
    plat::test::DialogDriver driver;
    OpenWindow(driver);
  }
  // Opens the window, loaded at level 1.
  void Open() {
    OpenWindow();
    if (!view_) return;
    ASSERT_EQ(1, view_->GetDocument()->m_level);
  }
  // Writes the sheet, opens the window at level 1 and sizes the view.
  void OpenWith(const SheetBlock* s) {
    WriteLevel1(s);
    OpenWindow();
    if (!view_) return;
    ASSERT_NE(view_->GetDocument()->m_cur, nullptr);
    view_->MoveWindow(0, 0, 1200, 800);
    plat::PumpMessages(20);
  }
  // A command of the view, as from its menu.
  void Cmd(UINT id) {
    ::SendMessage(view_->m_hWnd, WM_COMMAND, id, 0);
    plat::PumpMessages(20);
  }
  // The programs the leaving commands start (..\\name\\name beside the program's folder)
  // as the recording stand-in; returns the host path of the record the stand-in writes.
  std::string InstallSiblingPrograms(std::initializer_list<const char*> names) {
    const std::string record = suite.host("C:\\record.txt");
    setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
    char cwd[300] = {};
    _getcwd(cwd, sizeof cwd);
    std::string parent = cwd;
    parent = parent.substr(0, parent.find_last_of('\\'));
    for (const char* name : names)
      plat::test::InstallChildProgram(suite.host(parent + "\\" + name + "\\" + name));
    return record;
  }
  // The screen rectangle of the menu bar's item whose menu holds command cmd; false when none.
  bool MenuBarItemOf(UINT cmd, RECT* item) {
    HMENU bar = ::GetMenu(frameHwnd_);
    for (int i = 0; bar && i < ::GetMenuItemCount(bar); ++i)
      if (::GetMenuState(::GetSubMenu(bar, i), cmd, MF_BYCOMMAND) != 0xFFFFFFFF)
        return ::GetMenuItemRect(frameHwnd_, bar, (UINT)i, item);
    return false;
  }
  // The text of the last message box, "" when none was shown.
  std::string LastBox() { return boxes.boxes().empty() ? "" : boxes.boxes().back().text; }
  CVaro4Doc* Doc() { return view_->GetDocument(); }
  SheetBlock* Sheet() { return view_->GetDocument()->m_cur; }
  SheetRow& Row(int r) { return view_->GetDocument()->m_cur->rows[r]; }
  // A selection from absolute row a to b with the sheet at its top.
  void Select(int a, int b) {
    view_->m_topRow = 0;
    view_->m_selAnchor[0] = view_->m_selEnd[0] = 1;
    view_->m_selAnchor[1] = a;
    view_->m_selEnd[1] = b;
    view_->m_selAnchor[2] = view_->m_selEnd[2] = 0;
  }

  CMainFrame* frame_ = nullptr;
  HWND frameHwnd_ = nullptr;
  CVaro4View* view_ = nullptr;
  HWND viewHwnd_ = nullptr;   // the view's window, which outlives no close
};
