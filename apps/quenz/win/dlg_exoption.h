// Dialog 151 "拡張ｵﾌﾟｼｮﾝ": one common set of print layouts or a set per layout group, and
// the copies of the layout files between the two sets.
#pragma once
#include "plat/dialog.h"

class CExOptionDlg : public CDialog {
 public:
  explicit CExOptionDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  int m_nOption = 0;   // 1: every layout group has its own layouts

 private:
  void Follow();
};
