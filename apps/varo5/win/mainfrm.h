// VARO5's main frame: toolbar 2 whose mode buttons follow the ledger screen's mode, the
// five-pane status bar, and the two window-height toggles.
#pragma once
#include "plat/frame.h"
#include "plat/statusbar.h"
#include "plat/toolbar.h"

// The frame's window style for SYSTEMMENU and DEBUG.
DWORD Varo5FrameStyle(int sysmenu, int debug);
// The height of a toggle step: 3/4 (num 3, den 4) or 9/10 of the screen height, or the
// full height when the toggle was on.
int ToggledHeight(int screenHeight, int num, int den, bool shrink);

class CMainFrame : public CFrameWnd {
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  BOOL OnCommand(UINT id, UINT code) override;

  void OnButtons(UINT command);
  CToolBar& ToolBar() { return toolBar_; }
  CStatusBar& StatusBar() { return statusBar_; }
  int m_small34 = 0, m_small910 = 0;

 private:
  void ToggleHeight(int* flag, int num, int den);
  CToolBar toolBar_;
  CStatusBar statusBar_;
};
