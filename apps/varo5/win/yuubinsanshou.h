// VARO5's postal-code lookup (dialog 125): the shared lookup in the ledger program's
// variant, remembering the chosen prefecture in varo5.ini.
#pragma once
#include "yuubindlg.h"

class CYuubinSanshouDlg : public postal::CYuubinDialog {
 public:
  explicit CYuubinSanshouDlg(CWnd* parent = nullptr);
  // Set by the caller before DoModal: the prefecture is read from and stored in varo5.ini.
  void RememberKen(bool on);
};
