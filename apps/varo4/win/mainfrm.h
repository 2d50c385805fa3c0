// The frame of varo4: the menu chosen by the settings, toolbar 128 with the merge and
// digitizer buttons, the status bar, and the view's toolbar messages 1025 and 1029.
#pragma once
#include "plat/frame.h"
#include "plat/menu.h"
#include "plat/statusbar.h"
#include "plat/toolbar.h"

class CMainFrame : public CFrameWnd {
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  // A close request saves the estimate first; the window stays when it cannot be written.
  void OnClose() override;
  // The view sets the whole title (customer, number, work and subject); the document's
  // name never goes in front of it.
  void OnUpdateFrameTitle(BOOL) override {}
  void SwapToolbar(int mode);
  // The menu resource the frame loads for the settings and the estimate kind.
  static int ChooseMenuId();

  int m_extraBmp[3] = {0, 0, 0};
  int m_extraSet = 1;
  int m_digitizerButtons = 0;
  CMenu m_menu;
  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;
  int m_menuId = 0;
};
