// 〒番号参照 of the cabinet's customer forms: the postal-code lookup (dialog 125) with the
// form's prefecture, city, town and code, its result written back into the form.
#pragma once
#include "yuubindlg.h"

class CYuubinRefDlg : public postal::CYuubinDialog {
 public:
  // mode 1 remembers the prefecture in varo3.ini, mode 2 takes the caller's.
  CYuubinRefDlg(int mode, CWnd* parent = nullptr);
  int m_mode;
};

// Runs the lookup for the customer form (edits 202, 198, 199 and 158); 1 when 了解.
int RunYuubinRef(CWnd* form, int mode);
