// The row sort's dialogs: the sort conditions (137) and the modeless progress box (127)
// that lets the user stop the master-order sort.
#pragma once
#include "plat/dialog.h"

class CSortCondDlg : public CDialog {
 public:
  explicit CSortCondDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_key = 0;      // 1 master order, 2 name, 3 規格, 0 none
  int m_prefix = 1;   // characters compared from the start
};

// The progress box's message: lParam a text for line 123, or 0 and wParam a percentage.
enum : UINT { WM_SORT_PROGRESS = 2024 };

class CProgressDlg : public CDialog {
 public:
  // Creates and shows the box and makes it the program's one progress box.
  explicit CProgressDlg(CWnd* parent = nullptr);
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void OnCancel() override;   // 中止 and Escape
  void OnOK() override {}
  void OnDestroy() override;
  void PostNcDestroy() override;
  void SetPercent(int percent);
  // The bar in rectangle r of dc: white first when percent is 0, then blue up to percent.
  static void DrawPercent(HDC dc, const RECT& r, int percent);
  int m_cancel = 0;
};

// The open progress box; null when none is open.
extern CProgressDlg* g_pProgressDlg;
