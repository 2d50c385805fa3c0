// 参照 (dialog 135): a folder chosen by drive and folder lists, optionally one that holds
// a given file. The current drive and folder are put back when it closes. The dialog
// template is the module's own, registered on first use.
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
  std::string m_strFolder;     // in: the initial path; out: the chosen folder
  std::string m_strCheckFile;  // a name that must exist in the chosen folder ("" none)
  std::string m_strCheckMsg;   // the text shown when it does not
  // The input method is switched off when the dialog opens; a program whose folder
  // fields keep the user's input mode clears this.
  bool m_bImeOff = true;

 private:
  int m_drive = 0;
  std::string m_cwd;
  void FillFolders();
  void PutBack();
};
