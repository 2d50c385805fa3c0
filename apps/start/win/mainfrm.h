// The launcher's frame: the menu and toolbar of the installation's set, the status bar,
// the installation's folders and the environment check.
#pragma once
#include "plat/frame.h"
#include "plat/menu.h"
#include "plat/statusbar.h"
#include "plat/toolbar.h"

class CMainFrame : public CFrameWnd {
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnCommand(UINT id, UINT code) override;
  int MenuSet() const { return menuSet_; }
  CToolBar& ToolBar() { return toolBar_; }
  CStatusBar& StatusBar() { return statusBar_; }

 private:
  void OnExOption();
  void OnRestoreCadMenu();
  CMenu menu_;
  CToolBar toolBar_;
  CStatusBar statusBar_;
  int menuSet_ = 0;
};
