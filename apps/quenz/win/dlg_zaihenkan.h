// 材料変換 (dialog 136) and the three entries that convert an older installation's
// masters: 40090 (dralin500), 40077 (dralin400), 40068 (dralin300).
#pragma once
#include "plat/dialog.h"

class CZaiHenkanDlg : public CDialog {
 public:
  explicit CZaiHenkanDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_nTrade = 1;
};

void ConvOldMstByTrade(CWnd* owner);
void ConvOldMstByTrade2(CWnd* owner);
void ConvOldMstByNumber(CWnd* owner);
