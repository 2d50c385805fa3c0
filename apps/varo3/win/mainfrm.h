// varo3's main frame: the view, one toolbar whose buttons follow the screen shown, and
// the status bar. A pending operation of a screen shows as a pressed toolbar button.
#pragma once
#include "plat/frame.h"
#include "plat/statusbar.h"
#include "plat/toolbar.h"

// The window style of the frame for the SYSTEMMENU and DEBUG settings.
DWORD Varo3FrameStyle(int sysmenu, int debug);

class CMainFrame : public CFrameWnd {
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnClose() override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;

  LRESULT OnScreenMsg(WPARAM toolbar);
  LRESULT OnCommandMsg(UINT command, LPARAM ledger);
  // True when one of the operation buttons of the screen is pressed.
  bool AnyButtonPressed(bool ledger);
  CToolBar& ToolBar() { return toolBar_; }
  CStatusBar& StatusBar() { return statusBar_; }
  int LoadedToolbar() const { return loaded_; }

 private:
  void RemoveHelpButton(int toolbar);
  void PutInvoiceListButton();
  CToolBar toolBar_;
  CStatusBar statusBar_;
  int loaded_ = 0;
};
