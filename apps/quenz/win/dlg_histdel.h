// Dialog 137 "入力履歴削除": deletes entries of the suite's input-history lists, or the
// whole history file.
#pragma once
#include "plat/dialog.h"
#include "tirnel3/history.h"

class CHistDelDlg : public CDialog {
 public:
  explicit CHistDelDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;

  int m_list = -1;    // the list shown, -1 none
  int m_count = 0;    // its entries
  char m_slots[HIST_ENTRIES][HIST_SLOT] = {};

 private:
  void LoadList();
  void OnDelete();
};
