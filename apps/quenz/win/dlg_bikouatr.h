// Dialog 169 "備考属性": how the estimate treats a row that carries the remark.
#pragma once
#include "plat/dialog.h"

class CBikouAtrDlg : public CDialog {
 public:
  explicit CBikouAtrDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_attribute = 0;   // in: the button checked at opening; out after 了解: 0, 1 or 2
};

// Dialog 11037 "工事項目選択": which construction-item list the editor opens.
class CKoujiSelDlg : public CDialog {
 public:
  explicit CKoujiSelDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_choice = 1;   // after 了解: 1 階層項目, 2 工事項目
};
