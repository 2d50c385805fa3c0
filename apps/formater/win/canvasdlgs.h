// The canvas's own dialogs: the tool warning 警告, the whole move 全体移動, the move and
// size palettes and the step dialog 変更ｻｲｽﾞ量設定 the palettes open.
#pragma once
#include "plat/dialog.h"

class CFormaterView;

// 164: tells the user to choose a tool first.
class CKeikokuDlg : public CDialog {
 public:
  explicit CKeikokuDlg(CWnd* parent = nullptr);
};

// 132: the distances every content moves by.
class CZentaiIdouDlg : public CDialog {
 public:
  explicit CZentaiIdouDlg(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  int m_tate = 0;  // vertical, pixels
  int m_yoko = 0;  // horizontal, pixels
};

// 163: the step of a palette. The spin runs 1..10; a typed number is taken as it is.
class CSizeStepDlg : public CDialog {
 public:
  explicit CSizeStepDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_step = 1;
};

// The move (159) and size (162) palettes: modeless, always on top, shown without taking
// the keyboard; their buttons reach the view as the menu's commands do.
class CCanvasPalette : public CDialog {
 public:
  CCanvasPalette(UINT templateId, CFormaterView* view);
  // Creates the palette and shows it at its place without activating it.
  BOOL Open(CWnd* owner, int x, int y);
  BOOL OnCommand(UINT id, UINT code) override;
  void OnCancel() override;
  void OnOK() override {}
  int m_step = 1;  // pixels

 protected:
  CFormaterView* view_;
};

class CContentsIdouDlg : public CCanvasPalette {
 public:
  explicit CContentsIdouDlg(CFormaterView* view);
};

class CContentsSizeDlg : public CCanvasPalette {
 public:
  explicit CContentsSizeDlg(CFormaterView* view);
};
