// 124 外部ﾌｧｲﾙの読み込み設定: the text file to import, its separator and which of its
// fields go into which row field.
#pragma once
#include <string>
#include <vector>

#include "extimport.h"
#include "plat/dialog.h"

class CExtFileReadDlg : public CDialog {
 public:
  explicit CExtFileReadDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void OnCancel() override;

  void ListFiles();
  void ListFolders();
  void ClearAssignments();
  void ReadFirstLine();
  void OnFieldSel();
  int Separator() const;

  // Out.
  int m_assign[kExtTargets];
  int m_separator = ',';
  std::string m_path;
  int m_append = 1, m_vertical = 1, m_horizontal = 1, m_tax = 1;
  std::vector<std::string> m_fields;

 private:
  void RestoreStart();
  std::string CurrentFolder() const;
  int m_startDrive = 0;
  std::string m_startFolder;   // kept whole, however long
};
