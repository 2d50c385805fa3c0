// The discount settings dialog (3435) with its keypad. The caller copies its discount
// settings in, runs DoModal and on IDOK copies them back; range and ignoreSubtotals
// choose the edit mode.
#pragma once
#include <string>

#include "plat/dialog.h"

struct NebikiSetting;

class CNebikiDlg : public CDialog {
 public:
  explicit CNebikiDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnPaint() override;
  void OnOK() override;
  void CopyFrom(const NebikiSetting& s);
  void CopyTo(NebikiSetting* s) const;

  std::string name, name1, name2;   // at most 40 bytes each
  int use1 = 0, use2 = 0;
  int rate = 0;
  int rounding = 5;                 // 2 thousands, 3 hundreds, 4 tens, 5 none
  double amount = 0;
  int form = 1;                     // 1 rate, 2 amount, 3 and 4 the same ignoring subtotals
  std::string display = "0";        // the keypad's number
  int roundTarget = 0;              // 0 the discount, 1 the total
  int range = 0;
  int pendingOp = 0;                // 21 x, 22 +, 23 /, 24 -
  int opPressed = 0;
  int startFresh = 1;
  std::string result = "0";
  int ignoreSubtotals = 0;

 private:
  void ShowDisplay();
  void ReadNames();
  void SetRateForm(bool byRate);
};
