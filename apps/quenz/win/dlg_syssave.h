// Dialog 128 "システム保管" and the year dialog 156 "ｼｽﾃﾑ保管/復元(年別)" it shares with the
// restore. The work is the model's (syssave.h); the dialog gives it its window, the drive
// text and the free space it measured.
#pragma once
#include <string>

#include "plat/dialog.h"
#include "sysarchive.h"

void RegisterSysDialogs();

class CSystemSaveDlg : public CDialog {
 public:
  explicit CSystemSaveDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void UpdateFreeSize();
  void SaveData();
  void SaveDataByYear();
  void SaveMaterials(int radio);
  void SaveOtherMasters(int radio);
  void SaveSymbols();
  void SaveLayouts();
  void SaveJishaInfo();
  BOOL CopyWorkToFd(const char* drive, const char* stem);
  void ShowSaveResult(int result);

  double m_dFreeBytes = 0;  // of the chosen drive, as last measured
  std::string m_drive;      // of the save that runs

 private:
  SysContext Context() const;
};

class CYearSelDlg : public CDialog {
 public:
  explicit CYearSelDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  int m_nMode = 1;          // 1 the years to save, 2 the years found on the disk
  std::string m_drive;      // mode 2
  int m_nYear = 0;          // after 了解
};

// The checked one of the 24 radio buttons of 128 and 1021 (0 when none).
int CheckedSysRadio(CWnd& dlg);
// The FD setting's drive as the drive lists spell it ("[-a-]").
std::string FdDriveEntry();
// Fills the drive box and sets its text from the FD setting.
void InitSysDriveBox(CWnd& dlg);
// A choice in the drive box becomes the box's text.
void TakeSysDriveChoice(CWnd& dlg);
// The drive chosen in the drive box, into drive; false with the message when none is set.
bool TakeSysDrive(CWnd& dlg, std::string& drive);
// 了解 and 取消 of the dialog off while a save or restore runs (only its progress box takes
// input) and on again after. 復元取消, where the dialog has it, goes off with them; the dialog
// offers it again once it knows what can be undone.
void EnableSysButtons(CWnd& dlg, BOOL enable);
// The context of a saver or restorer run by a dialog.
SysContext SysDialogContext(HWND dlg, const std::string& drive);
