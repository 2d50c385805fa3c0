// 177 "詳細": the statement options of the print dialog, handed in and taken back by it.
#pragma once
#include <string>

#include "plat/cstring.h"
#include "plat/dialog.h"
#include "prnoptions.h"

class CPrnDetailDlg : public CDialog, public MituPrnOptions {
 public:
  enum { kSuffixBytes = 7, kGenkaTextBytes = 40, kRemarksBytes = 999 };
  explicit CPrnDetailDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;

  int m_SheetHasTax = 0;
  int m_TaxMode3 = 0;     // the document's tax mode is 3: the tax box is left alone
  int m_SingleSheet = 0;  // single-sheet estimate or invoice
  std::string m_GenkaTexts[6];
  std::string m_GenkaRemarks;

  // Check boxes of the dialog and the switch each holds.
  struct CheckItem {
    int id;
    int MituPrnOptions::*member;
  };
  static const CheckItem kChecks[];
  static const int kCheckCount;

 private:
  CString suffix_, texts_[6], remarks_;
};
