// Dialog 1021 "システム復元" with its undo 復元取消, and dialog 139 "復元元材料ﾏｽﾀの選択". The
// work is the model's (sysrestore.h).
#pragma once
#include <string>
#include <vector>

#include "plat/dialog.h"
#include "sysarchive.h"

class CSystemRestoreDlg : public CDialog {
 public:
  explicit CSystemRestoreDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  // The safety copies this run made leave the work folder with the dialog.
  void OnDestroy() override;
  void UndoRestore();
  // 復元取消 on while a kind restored in this run can be undone.
  void OfferUndo();
  int RestoreData();
  int RestoreDataByYear();
  int RestoreMaterials(int radio);
  int RestoreOtherMasters(int radio);
  int RestoreSymbols();
  int RestoreLayouts();
  int RestoreJishaInfo();
  int CopyFdToWork(const char* drive, const char* stem);
  int IsSameFdVolume(const char* drive, const char* volume, const char* ident);
  // The archive chosen for the radio (and the radio's own archive); 1 when one was chosen.
  int SelectRestoreSource(int radio, const char* drive, std::string* chosen, std::string* own);
  void ShowRestoreResult(int result);

  // One flag for each radio button but 自社情報: set when its restore succeeded.
  bool m_bRestored[23] = {};
  // The radios whose restore this run tried (each may have left a safety copy).
  std::vector<int> m_ran;
  std::string m_drive;

 private:
  SysContext Context() const;
};

class CRestoreMstSelDlg : public CDialog {
 public:
  explicit CRestoreMstSelDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  std::string m_label;   // the destination's label
  std::string m_drive;
  int m_nKind = 1;       // 1 material archives, 2 other-master archives
  std::string m_chosen;  // the chosen label, after 了解
};
