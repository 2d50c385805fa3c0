// Dialog 2351 "図面ｼﾝﾎﾞﾙｸﾞﾙｰﾌﾟ": one of twelve drawing-symbol groups.
#pragma once
#include "plat/dialog.h"

class CSymGroupDlg : public CDialog {
 public:
  explicit CSymGroupDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  CString m_names[50];   // group names; the first twelve label the buttons
  int m_nIndex = 0;      // the current group in, the chosen one out (after 了解)
};
