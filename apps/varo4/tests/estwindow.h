// An open estimate window over a level-1 sheet written by the test: the frame, its view and
// the document, closed when the test ends; screenshots into the run's shot folder.
#pragma once
#include <cstdlib>
#include <string>

#include "mainfrm.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "varo4app.h"
#include "viewfixture.h"

extern CVaro4App theApp;

inline std::string EstShotDir() {
  if (const char* dir = std::getenv("ULDRA_SHOT_DIR"); dir && *dir) return dir;
  return plat::test::RunOutputFolder("varo4-shots");
}

inline void EstShot(HWND wnd, const char* name) {
  ::ShowWindow(wnd, SW_SHOW);
  ::InvalidateRect(wnd, nullptr, TRUE);
  ::UpdateWindow(wnd);
  plat::PumpMessages(30);
  EXPECT_TRUE(plat::test::SaveWindowPng(wnd, EstShotDir() + "/" + name)) << name;
}

class EstWindow : public ViewEnv {
 protected:
  void TearDown() override {
    if (frame_ && IsWindow(frameHwnd_)) ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    plat::PumpMessages();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    if (CDocTemplate* t = theApp.GetDocTemplate()) t->DeleteDocument();
    ViewEnv::TearDown();
  }
  // Writes the sheet, opens the window at level 1 and sizes the view.
  void OpenWith(const SheetBlock* s) {
    WriteLevel1(s);
    plat::test::DialogDriver driver;
    driver.On(131, [](CDialog& d) { plat::test::PressButton(d, 2); });
    ASSERT_TRUE(theApp.OpenEstimateWindow());
    frame_ = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    frameHwnd_ = frame_->m_hWnd;
    view_ = dynamic_cast<CVaro4View*>(frame_->GetActiveView());
    ASSERT_NE(view_, nullptr);
    for (int i = 0; i < 250 && view_->GetDocument()->m_level == -1; ++i) plat::PumpMessages(20);
    ASSERT_NE(view_->GetDocument()->m_cur, nullptr);
    view_->MoveWindow(0, 0, 1200, 800);
    plat::PumpMessages(20);
  }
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
};
