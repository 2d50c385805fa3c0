// Dialog 162 "材料ｶﾃｺﾞﾘ": the names of the four material categories (電気, 水道, 設備, 建築).
#pragma once
#include "plat/dialog.h"

class CZaiCategoryDlg : public CDialog {
 public:
  explicit CZaiCategoryDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  CString m_names[4];
};
