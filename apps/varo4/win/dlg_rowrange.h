// Dialogs of the row range operations: 143 挿入 (how many blank rows) and 121 支持材/付属品
// (the four support-material names of a trade, the sheet's choices and the rounding).
#pragma once
#include "plat/dialog.h"
#include "tirnel3/smallmst.h"

class CInsertCountDlg : public CDialog {
 public:
  explicit CInsertCountDlg(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_count = 1;
};

class CSijizaiDlg : public CDialog {
 public:
  explicit CSijizaiDlg(CWnd* parent);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(UINT id, UINT code) override;   // 148 "設定" stores and closes with 148
  void OnOK() override;
  CString m_edit[4];
  char m_names[4][HOKYU_SLOT] = {};
  int m_choice[4] = {};
  int m_trade = 1;
  int m_rounding = 0;   // 0 none, 1 tens, 2 hundreds, 3 thousands, 4 ten-thousands
};
