// 171 編集切り替え: a jump straight to one hierarchical item (level 2) or one work item
// (level 3) of the estimate.
#pragma once
#include <string>
#include <vector>

#include "editswitch.h"
#include "plat/dialog.h"

class CEditSwitchDlg : public CDialog {
 public:
  explicit CEditSwitchDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void FillKaisouList();
  void FillAllKoujiList();
  int SelectKaisou();
  int SelectKouji();

  std::string m_baseName;   // in: the estimate's stem (in the data folder of its kind)
  int m_mode = 2;           // in: 2 items, 3 work items
  std::string m_title1, m_title2;   // out
  int m_block = -1, m_parentBlock = -1;   // out
  int m_levels = 3;         // the estimate's number of levels (set on opening)

 private:
  std::string BasePath() const;
  std::vector<EditSwitchEntry> m_entries;
  bool m_workItems = false;   // the list holds work items
};

void RegisterEditSwitchResources();
