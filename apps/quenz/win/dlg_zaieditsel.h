// Dialog 167 "材料編集選択": which material editor command 571 opens for the trade shown.
#pragma once
#include "plat/dialog.h"

class CZaiEditSelDlg : public CDialog {
 public:
  explicit CZaiEditSelDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  CString m_shubetu;   // the trade's name, shown centred (empty for no trade)
  int m_choice = 1;    // after 了解: 1 工事材料, 2 材料種類, 3 材料名称
};
