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
  // to read from, ending in a backslash.
  std::string ResolveSourceFolder(const std::string& folder);

 private:
  int Trade();
  void PutBackFolder();
  std::string m_cwd;   // the current drive and folder at opening, whole
};

void ReadStdMst(CWnd* owner);
