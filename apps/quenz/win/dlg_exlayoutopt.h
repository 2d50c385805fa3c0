// Dialog 141 "拡張ﾚｲｱｳﾄｵﾌﾟｼｮﾝ設定": captions and print positions of the total, discount,
// tax, advance and expense rows. It reads the settings when it opens and writes them on 設定.
#pragma once
#include <string>

#include "plat/dialog.h"

class CExLayoutOptDlg : public CDialog {
 public:
  explicit CExLayoutOptDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;

 private:
  int Position(int base);
  void Select(int base, int value);
  std::string m_taxName;   // kept whole as read, written back with the new position
  int m_taxRate = 0;
};
