// What the save-to-disk and restore dialogs of the programs share: the drive, the sets
// of one program and level found on the disk, the free space, the chosen set and its
// delete. The current drive and folder are remembered when the dialog opens and put back
// when it is cancelled. Each program derives its dialogs (with their own templates) from
// it and names its program number, the level of the sets and its delete button.
#pragma once
#include <string>
#include <vector>

#include "cabinet/records.h"
#include "fdsetdlg/fdsetname.h"
#include "plat/dialog.h"

enum : int {
  IDC_FD_DRIVE = 174, IDC_FD_DRIVES = 139, IDC_FD_FREE = 191, IDC_FD_SETS = 138, IDC_FD_NAME = 102,
  IDC_FD_TEXT = 216, IDC_FD_VOLUMES = 218, IDC_FD_COMMENT = 217,
};

class CFdSetDlg : public CDialog {
 public:
  CFdSetDlg(UINT templateId, CWnd* parent, int program, int level, int deleteId);
  // Set by the caller.
  int m_program;
  int m_level;
  CString m_name;  // the default name in, the set name out
  // Results.
  CString m_drive;                       // "A:\"
  CString m_stem;                        // the chosen set's work stem, trailing blanks cut
  int m_volumes = 0;                     // the chosen set's volume count; 0 until chosen
  int m_chosen[cabinet::kHikSlots];      // chosen drawer slots, -1 empty
  // The sets of the key on the disk.
  int m_count = 0;
  std::vector<CString> m_names, m_texts, m_comments, m_stems, m_spare;
  std::vector<int> m_vols, m_spare1, m_spare2;
  std::vector<char> m_info;              // the info block of each set

  // The drive text "%s:\" of the drive field's third character.
  std::string DriveText() const;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnCancel() override;
  void RefreshSets();
  void ShowFree();
  // The chosen entry of the set list; returns its index, -1 when none matches the name.
  virtual int OnSetChosen();
  void OnDelete();
  void RememberPlace();
  void RestorePlace();
  // The period of a restore: edits[0] and edits[1] the year, month and day of the first
  // and the last day with their up-down controls spins, all set to today; years 1900 to
  // 9999, months 1 to 12, days 1 to 31.
  void InitPeriod(const int (&edits)[2][3], const int (&spins)[2][3]);
  // year * 10000 + month * 100 + day of a row of period edits.
  int PeriodDate(const int (&edits)[3]) const;

 private:
  int deleteId_;
  int savedDrive_ = 0;
  std::string savedDir_;
};
