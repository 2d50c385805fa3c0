// The dwelling-unit dialog (125) and the mark-up dialog (155) of the sheet commands.
#pragma once
#include "plat/dialog.h"

class CTosuuDlg : public CDialog {
 public:
  explicit CTosuuDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  CString m_name;     // at most 40 bytes
  int m_count = 1;    // 1-1000
  CString m_unit;     // at most 8 bytes
};
// DoModal gives 181 after 設定 (and Enter), IDCANCEL after 取消.
enum : int { IDC_TOSUU_SET = 181 };

class CWarikakeDlg : public CDialog {
 public:
  explicit CWarikakeDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_choice = 0;    // 0-2 割掛１-３, 3 任意
  int m_percent = 10;  // 任意 in percent (stored as 任意割掛)
};
