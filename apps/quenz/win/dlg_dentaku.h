// Dialog 11035 "電卓": the modeless calculator of the material-types and material-names
// editors. Made hidden at once, without a parent; an editor hands it the current cell's
// value (0x407) and shows it; 設定 puts the result into the cell editor and moves the cell
// one column to the right with commit, 取消 moves it without. Its position and the option
// 値を0に戻す are kept in quenz.ini when it goes.
#pragma once
#include <string>

#include "dencalc/dencalc.h"
#include "plat/dialog.h"

class CDentakuDlg : public CDialog {
 public:
  CDentakuDlg();
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;
  void OnPaint() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;
  void PostNcDestroy() override { delete this; }

  // Shows a number text with thousands separators in its integer part.
  void ShowText(const char* number);
  // The shown text without commas ("0" once after a hand-over, which it then forgets).
  std::string PlainText() { return m_calc.DisplayNumber(); }
  const std::string& Shown() const { return m_calc.Display(); }
  void DrawDisplay();

  DenCalc m_calc;        // accumulator, pending operator, last key, fresh flag, shown text
  double m_dValue = 0;   // the incoming value, set by the editor before 0x407

 private:
  void MoveTarget(BOOL commit);
  void PostFocus();
};
