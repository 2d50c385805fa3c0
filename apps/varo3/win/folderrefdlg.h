// 参照 (dialog 135): a folder chosen by drive and folder lists, optionally one that holds
// a given file. The current drive and folder are put back when it closes.
#pragma once
#include <string>

#include "plat/dialog.h"

enum : unsigned {
  IDD_FOLDERREF = 135, IDC_FR_DRIVE = 174, IDC_FR_DRIVES = 1031, IDC_FR_FOLDER = 1128, IDC_FR_FOLDERS = 1127,
};

class CFolderRefDlg : public CDialog {
 public:
  explicit CFolderRefDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void OnCancel() override;
  std::string m_folder;       // in: the initial path; out: the chosen folder
  std::string m_checkName;    // a name that must exist in the chosen folder ("" none)
  std::string m_missing;      // the text shown when it does not

 private:
  int m_drive = 0;
  std::string m_cwd;
  void FillFolders();
  void PutBack();
};
