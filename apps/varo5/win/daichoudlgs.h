// The ledger and entry dialogs: 101 new ledger, 116 change a ledger, 118 new entry and
// 119 change an entry's header. They collect and check values; the callers write them.
#pragma once
#include "plat/dialog.h"

class CDaichouNewDlg : public CDialog {
 public:
  explicit CDaichouNewDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  CString m_title;
  int m_kindButton = 3019;   // 3019 見積書, 3020 請求書
  int m_nameAsCustomer = 0;
};

class CDaichouChgDlg : public CDialog {
 public:
  explicit CDaichouChgDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  CString m_name;
  int m_nameAsCustomer = 0;
};

// The fields dialogs 118 and 119 share.
class CTanpMituDlgBase : public CDialog {
 public:
  CTanpMituDlgBase(UINT id, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;
  CString m_number, m_customer, m_department, m_kouji, m_kenmei;
  int m_year = 2000, m_month = 1, m_day = 1;

 protected:
  void InitDateSpins();
  // The input method for a focused field; true when the id is one of the fields.
  bool SwitchInputMethod(UINT id, UINT code);
};

class CTanpMituNewDlg : public CTanpMituDlgBase {
 public:
  explicit CTanpMituNewDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  int m_invoice = 0;    // 1 for an invoice ledger
  int m_trade = 1;
  int m_combined = 0;
  int m_history = 0;    // the history list shown in 164 (61, 62, 64, 65), 0 none

 private:
  void ShowHistory(int list);
};

class CTanpMituChgDlg : public CTanpMituDlgBase {
 public:
  explicit CTanpMituChgDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  int m_kind = 2;       // the entry's kind
};
