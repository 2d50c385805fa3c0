// Dialog 1029 "材料一覧印刷": a master kind, one construction material and any of its
// material types of the main frame's trade, printed with the material-name print.
#pragma once
#include <vector>

#include "plat/dialog.h"
#include "tirnel3/zairec.h"

class CZaiListPrnDlg : public CDialog {
 public:
  CZaiListPrnDlg(CWnd* parent, int trade);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;   // 印刷

  // Empties both lists and lists the construction materials of trade and kind.
  void LoadGroups();
  void LoadTypes();

  int m_trade, m_kind = 0;
  std::vector<ZaiGroupRec> m_groups;   // at most 500
  std::vector<ZaiKindRec> m_types;     // at most 150, of the chosen group
};
