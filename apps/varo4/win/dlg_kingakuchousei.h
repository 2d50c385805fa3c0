// 3422 金額調整: the range or the whole sheet, a target amount from the keypad or a
// percentage with its rounding; 21010 金額調整確認: keep, undo or ask again.
#pragma once
#include <string>

#include "plat/dialog.h"

class CKingakuChouseiDlg : public CDialog {
 public:
  explicit CKingakuChouseiDlg(CWnd* parent);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnPaint() override;
  void OnOK() override;

  std::string firstText, endText;   // 1-based rows of the range
  double rangeTotal = 0, sheetTotal = 0;
  int scope = 1;                    // 1 the range, 2 the whole sheet
  std::string amountText = "0";
  int mode = 1;                     // 1 by amount, 2 by percentage
  double target = 0;
  int percent = 10;
  int preset = 1;                   // 1-8
  int rounding = 5;                 // 2 thousands, 3 hundreds, 4 tens, 5 none

 private:
  void ShowTotals();
};

class CKingakuKakuninDlg : public CDialog {
 public:
  explicit CKingakuKakuninDlg(CWnd* parent);
  BOOL OnCommand(UINT id, UINT code) override;   // 6 元に戻す closes with 6
};
