// 材料マスタの読込 (dialog 153): the standard masters, other masters, symbols, postal
// codes, a layout set and the sounds put back from the installation medium.
#pragma once
#include <string>

#include "plat/dialog.h"

class CStdMstReadDlg : public CDialog {
 public:
  explicit CStdMstReadDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void OnCancel() override;
  void OnUserSideClicked();

  void InstallZaiMst(int side);   // 1 standard, 0 user
  void InstallOtherMst();
  void InstallSymbols();
  void InstallPostalCodes();
  void InstallLayouts();
  void InstallSounds();
  bool IsTradeEnabled();
  // folder: the sub-folder below the remembered current folder ("ﾏｽﾀ", ...). The folder
  // to read from, ending in a backslash. When it is not there, the folder browser opens
  // (on drive Q:, the medium, when mapped) once: the medium chosen there serves the
  // following steps, and after a cancel they read from the folder below the current one.
  std::string ResolveSourceFolder(const std::string& folder);

 private:
  int Trade();
  void PutBackFolder();
  std::string m_cwd;     // the current drive and folder at opening, whole
  std::string m_medium;  // the medium chosen in the browser ("Q:\\"), "" before
  bool m_browsed = false;       // the browser has been shown in this run
  std::string m_browsedStep;    // for the sub-folder of this step ("ﾏｽﾀ")
  std::string m_browsedChoice;  // which it resolved to
};

void ReadStdMst(CWnd* owner);
