// The ledger's sort and find dialogs.
#pragma once
#include <string>

#include "ledgerops.h"
#include "plat/dialog.h"

// Radio ids within a group must stay consecutive and in this order, because the dialogs turn them
// into offsets. The two dialogs reuse 1115 to 1118, which works because each looks up its own
// controls.
enum : unsigned {
  IDD_MITUNARABE = 147, IDD_MITUKENSAKU = 4447,
  IDC_MN_ASC = 1114, IDC_MN_DESC = 1115, IDC_MN_NO = 1116, IDC_MN_DATE = 1117, IDC_MN_KINGAKU = 1118,
  IDC_MN_NUMERIC = 1119, IDC_MN_TEXT = 1120,
  IDC_MK_TEXT = 110, IDC_MK_HIST = 208, IDC_MK_NO = 1115, IDC_MK_CUST = 1116, IDC_MK_KOUJI = 1117,
  IDC_MK_KENMEI = 1118, IDC_MK_SEARCH = 239, IDC_MK_PREV = 4, IDC_MK_NEXT = 3,
};

// The ledger dialogs' templates (registered with the program's resources).
void RegisterLedgerResources();

class CDaichouWnd;

class CMituNarabeDlg : public CDialog {
 public:
  explicit CMituNarabeDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_order = 0, m_key = 0, m_mode = 0;
};

class CMituKensakuDlg : public CDialog {
 public:
  explicit CMituKensakuDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  // Not owned. RunFind sets it before DoModal; while null, a hit is selected without scrolling or
  // redrawing.
  CDaichouWnd* m_ledger = nullptr;
  DrawerFinder m_finder;
  int m_searched = 0;

 private:
  void Show(int slot);
};
