// Dialog 4159 "区分設定": one category letter for every name of the chosen material types
// of a construction material, always on the user master of the trade.
#pragma once
#include <vector>

#include "plat/dialog.h"
#include "tirnel3/zairec.h"

class CKubunSetDlg : public CDialog {
 public:
  CKubunSetDlg(CWnd* parent, int trade, int fileNo, int groupCode);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  // 設定: the chosen letter on every name of the selected types; the dialog stays open.
  void OnSet();

  int m_trade, m_fileNo, m_groupCode;
  std::vector<ZaiKindRec> m_kinds;
};

// The types editor's 区分 (40074) for its current construction material (names-file
// number and code) and trade; the dialog's result.
int RunKubunSetDialog(CWnd* editor, int trade, int fileNo, int groupCode);
