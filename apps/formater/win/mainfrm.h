// The designer's frame: the edit-target bar, the two tool bars, the status bar, the
// choice of the edit target and the window title.
#pragma once
#include "plat/frame.h"
#include "plat/statusbar.h"
#include "plat/toolbar.h"

class CFormaterView;

class CMainFrame : public CFrameWnd {
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnClose() override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnUpdateCommand(CCmdUI* ui) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;

  void OnOrientCmd(UINT id);
  void OnPageCmd(UINT id);
  void OnToolCmd(UINT id);
  // 1 when the target of this orientation and page kind is ready to load; asks what the
  // page kind needs and sets the title.
  int SelectTarget(int orientCmd, int pageCmd);
  void SetTargetTitle();
  // The view has run the exit steps: the next close request ends the program.
  void AllowClose() { closing_ = true; }

  CToolBar& TargetBar() { return targetBar_; }
  CToolBar& ToolBar() { return toolBar_; }
  CToolBar& KeywordBar() { return keywordBar_; }
  CStatusBar& StatusBar() { return statusBar_; }
  CFormaterView* View() const;

 private:
  int AskTarget(int orientCmd, int pageCmd);
  void ShowToolBars(BOOL show);
  CToolBar targetBar_, toolBar_, keywordBar_;
  CStatusBar statusBar_;
  bool debugWindow_ = false;
  bool closing_ = false;
  bool toolBarsShown_ = true;
};
