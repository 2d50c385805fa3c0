// Dialog 132 "ﾌﾟﾘﾝﾀﾏｰｼﾞ情報": the printer merge entries of quenz.ini, listed with their four
// choices; 削除 empties the chosen entry and 了解 writes the entries back. No command
// opens it yet.
#pragma once
#include <string>

#include "plat/dialog.h"
#include "quenzini.h"

class CPrnMergeDlg : public CDialog {
 public:
  explicit CPrnMergeDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  // The line of entry i as the list shows it.
  std::string EntryText(int i) const;

  char m_names[PRNINFO_SLOTS][PRNINFO_NAME] = {};
  int m_codes[4][PRNINFO_SLOTS] = {};
  int m_count = 0;

 private:
  void Fill();
};
