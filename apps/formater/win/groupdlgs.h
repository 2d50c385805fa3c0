// The layout-group dialogs: naming the ten groups and choosing the one to edit
// (形式ｸﾞﾙｰﾌﾟの設定, 155), copying a group over another (ｸﾞﾙｰﾌﾟの複写, 156), saving a
// group to a removable drive (保管, 153) and restoring a save into a group (復元, 154).
#pragma once
#include <string>
#include <vector>

#include "plat/dialog.h"

class CGroupSetteiDlg : public CDialog {
 public:
  explicit CGroupSetteiDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;

  char names[10][64] = {};
  int group = 1;  // 1..10, in and out

 private:
  void WriteNames();
  void ShowNames();
  int CheckedGroup();
  void OnGroupCopy();
  void OnGroupDelete();
};

class CGroupFukushaDlg : public CDialog {
 public:
  explicit CGroupFukushaDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  char srcNames[10][64] = {};
  char dstNames[10][64] = {};
  int copied = 0;

 private:
  void FillLists();
};

// What the two drive dialogs share: the drive, the start drive and folder they put back,
// the drive list and the free space.
class CDriveDlgBase : public CDialog {
 public:
  CDriveDlgBase(UINT templateId, int currentGroup, CWnd* parent);
  BOOL OnCommand(UINT id, UINT code) override;
  void OnCancel() override;

  CString drive;       // "A:"
  int startDrive = 0;  // 1 = A:
  std::string startFolder;
  int group = -1;      // 0-based

 protected:
  void Remember();
  void PutBack();
  void FillDrives();
  void ShowFreeSpace();
  char Letter() const;
  virtual void OnDriveChosen() = 0;
};

class CHokanDlg : public CDriveDlgBase {
 public:
  CHokanDlg(int currentGroup, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnDriveChosen() override { ShowFreeSpace(); }
};

class CFukugenDlg : public CDriveDlgBase {
 public:
  CFukugenDlg(int currentGroup, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  std::vector<std::string> savePaths;  // at most 50, one per source entry

 protected:
  void OnDriveChosen() override { FillSources(); }

 private:
  void FillDestinations();
  void FillSources();
};
