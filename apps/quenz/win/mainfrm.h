// The settings program's main window: the menu bar, one toolbar that the view swaps for
// the open editor's, the status bar, the current trade, and the pressed buttons that show
// which command runs.
#pragma once
#include "plat/cstring.h"
#include "plat/frame.h"
#include "plat/statusbar.h"
#include "plat/toolbar.h"

class CMainFrame : public CFrameWnd {
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  // The title is set by command 1000 alone.
  void OnUpdateFrameTitle(BOOL) override {}

  // The current trade's name into out; out stays as it was for no trade.
  void GetShubetuName(CString& out) const;
  // True when no button of toolbar set 0-4 is shown pressed.
  BOOL IsToolSetIdle(int set);
  CToolBar& ToolBar() { return m_wndToolBar; }
  CStatusBar& StatusBar() { return m_wndStatusBar; }

  int m_nZaiEditCmd = 0;   // the material editor last opened (469-476, 454, 578, 583, 585)
  int m_nTradeCmd = 435;   // the current trade as its toolbar command (435-438)

 protected:
  void LoadBar(UINT toolbar);
  void CheckFirstFour(UINT checked);
  void OnZaiEditSel();

  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
};
