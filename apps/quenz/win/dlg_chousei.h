// Dialogs 1023 "単価調整" and 121 "原価調整": the percentage and the three prices of a price
// or cost adjustment of the names editor's current type.
#pragma once
#include "chousei.h"
#include "plat/dialog.h"

class CChouseiDlg : public CDialog {
 public:
  CChouseiDlg(UINT templateId, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* dx) override;

  int m_percent = 100;          // 0-1000
  int m_flags[3] = {1, 1, 1};   // boxes 1173-1175, 1 checked
};

class CTankaChouseiDlg : public CChouseiDlg {
 public:
  explicit CTankaChouseiDlg(CWnd* parent);
};
class CGenkaChouseiDlg : public CChouseiDlg {
 public:
  explicit CGenkaChouseiDlg(CWnd* parent);
};

// The names editor's 455 (sale prices, kChouseiSale) and 444 (cost prices, kChouseiCost)
// on its rows, their adjustment bases and its remembered settings. kind is the master
// kind the editor shows: for 標準 (1) the refusal is shown and -1 returned (the editor
// then releases its toolbar set). 0 when cancelled, 1 when the rows were adjusted (the
// editor marks them modified and redraws).
int AdjustNamesPrices(CWnd* editor, int kind, int which, ChouseiState* state, ZaiItemRec* rows,
                      const double (*bases)[kChouseiBaseCount]);
