// The small dialogs of groups and customers: a group's name for a new group and a
// rename, the group and customer deletes, the confirmation of an estimate about to be
// moved, copied or deleted, and the year copy.
#pragma once
#include <string>

#include "plat/dialog.h"

class CTanaNewDlg : public CDialog {
 public:
  explicit CTanaNewDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  BOOL OnCommand(UINT id, UINT code) override;
  CString m_name;
};

class CTanaNameDlg : public CDialog {
 public:
  explicit CTanaNameDlg(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(UINT id, UINT code) override;
  CString m_name;
};

class CTanaDelDlg : public CDialog {
 public:
  explicit CTanaDelDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  CString m_name;
};

class CTorihikiDelDlg : public CDialog {
 public:
  explicit CTorihikiDelDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  CString m_name, m_busho, m_yubin, m_address, m_tel, m_fax;
  int m_hasMitu = 0, m_hasSeik = 0;
  int m_result = 0;   // 1 estimates, 2 invoices, 3 the customer
};

class CEditKakuninDlg : public CDialog {
 public:
  explicit CEditKakuninDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  CString m_caption, m_kouji, m_no, m_kenmei, m_customer, m_busho;
  int m_countUp = -1;   // -1 (255) not offered
};

class CYearCopyDlg : public CDialog {
 public:
  explicit CYearCopyDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_target = 0, m_source = 0;
};
