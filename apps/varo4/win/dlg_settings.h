// The small setting dialogs of the sheet commands: advance payment (11042), accessory row
// over a range (142), cost-to-unit-price rate (163), screen text sizes (141) and the
// drawing-symbol group (10001). The caller fills the public fields, runs DoModal and on
// IDOK reads them back.
#pragma once
#include <string>

#include "plat/dialog.h"

class CMaekinDlg : public CDialog {
 public:
  explicit CMaekinDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnPaint() override;
  void OnOK() override;
  std::string m_amount = "0";   // digits, no separators
  char* m_pName = nullptr;      // the caller's name buffer, at least 50 bytes
};

class CSijizaiSetDlg : public CDialog {
 public:
  explicit CSijizaiSetDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  int m_first = 0, m_last = 0;       // 1-based, shown only
  std::string m_name = "同上付属品";
  int m_mode = 1;                    // 1 percentage of the amount, 2 yen per unit
  int m_percent = 20, m_yen = 0;
  std::string m_amountText, m_qtyText;
  int m_rounding = 0;                // 0 none .. 4 ten-thousands

 private:
  void ShowTarget();
};

class CGenkaRateDlg : public CDialog {
 public:
  explicit CGenkaRateDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_rate = 0;
};

class CFontSizeDlg : public CDialog {
 public:
  explicit CFontSizeDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Sheet text, the three lists' text, the three lists' row heights; percent, 40-100.
  int m_scale[7] = {80, 80, 80, 80, 80, 80, 80};
};

class CSymbolGroupDlg : public CDialog {
 public:
  explicit CSymbolGroupDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  std::string m_names[50];
  int m_group = 0;   // 0-11
  static const int kButtons[12];
};
