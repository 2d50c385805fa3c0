// The dialogs of saving to and restoring from removable disks: the disk, the sets of one
// level found on it, the free space, the set's name and comment (4446 "FDへの保管", 206
// "FDからの復元"), and the choice of estimates of a customer set (21002, 144).
#pragma once
#include <string>
#include <vector>

#include "fdsave.h"
#include "plat/dialog.h"

enum : int {
  IDD_FDSAVE = 4446, IDD_FDRESTORE = 206, IDD_FDSAVESEL = 21002, IDD_FDRESTORESEL = 144,
  IDC_FD_ALL = 1114, IDC_FD_CHOSEN = 1115, IDC_FD_PERIOD = 1116, IDC_FD_COST = 267,
  IDC_FD_CONDITIONS = 233, IDC_FD_FROM_Y = 232, IDC_FD_FROM_YS = 223, IDC_FD_FROM_M = 221,
  IDC_FD_FROM_MS = 224, IDC_FD_FROM_D = 222, IDC_FD_FROM_DS = 225, IDC_FD_TO_Y = 117,
  IDC_FD_TO_YS = 226, IDC_FD_TO_M = 227, IDC_FD_TO_MS = 228, IDC_FD_TO_D = 229, IDC_FD_TO_DS = 230,
  IDC_FD_TILDE = 270, IDC_FD_DRIVEBOX = 213, IDC_FD_DRIVE = 174, IDC_FD_DRIVES = 139,
  IDC_FD_FREE = 191, IDC_FD_INFOBOX = 214, IDC_FD_NAME = 102, IDC_FD_TEXT = 216,
  IDC_FD_VOLUMES = 218, IDC_FD_COMMENT = 217, IDC_FD_SETS = 138, IDC_FD_KEEPNO = 212,
  IDC_FD_DELETE = 3, IDC_FD_LIST = 208, IDC_FD_SELALL = 231,
};

// What the two set dialogs share: the drive, the set list of the level, the free space,
// the chosen set and its delete.
class CFdSetDlg : public CDialog {
 public:
  CFdSetDlg(UINT templateId, CWnd* parent);
  // Set by the caller.
  int m_program = kFdProgram;
  int m_level = kFdLevelTan;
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
  std::vector<char> m_info;              // 420 info blocks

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
 private:
  int savedDrive_ = 0;
  std::string savedDir_;
};

class CFdSaveDlg : public CFdSetDlg {
 public:
  explicit CFdSaveDlg(CWnd* parent = nullptr);
  CString m_comment;
  int m_choiceKind = kFdChoiceAll;
  int m_costOption = 0;
  // The customer whose drawer CFdSaveSelDlg lists.
  int m_year = -1, m_grpSlot = -1, m_tanSlot = -1;
 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
};

class CFdRestoreDlg : public CFdSetDlg {
 public:
  explicit CFdRestoreDlg(CWnd* parent = nullptr);
  FdSaveInfoBlock m_infoBlock;   // of the chosen set; zero until chosen
  int m_choiceKind = kFdRestoreAll;
  int m_from = 0, m_to = 0;
  int m_newNumbers = 1;
 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  int OnSetChosen() override;
  void EnableDates(bool on);
};

// One listed estimate of the selection dialogs.
struct FdSelRow {
  int slot;
  std::string no, date, customer, kouji, kenmei;
  long long amount;
};

// The estimates of a drawer to choose from: 21002 lists the customer's drawer, 144 the
// drawer inside the chosen set. OK writes the parent's chosen list.
class CFdSelDlg : public CDialog {
 public:
  CFdSelDlg(UINT templateId, CFdSetDlg* parent);
  ~CFdSelDlg() override;
  std::vector<FdSelRow> m_rows;
  void AddRows(const cabinet::HikBlock& block);
 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  CFdSetDlg* parent_;
  class CFdSelList* list_ = nullptr;
};

class CFdSaveSelDlg : public CFdSelDlg {
 public:
  explicit CFdSaveSelDlg(CFdSaveDlg* parent);
 protected:
  BOOL OnInitDialog() override;
};

class CFdRestoreSelDlg : public CFdSelDlg {
 public:
  explicit CFdRestoreSelDlg(CFdRestoreDlg* parent);
 protected:
  BOOL OnInitDialog() override;
};

// Draws one estimate row across the item's rectangle (list 208).
void DrawFdSelRow(HDC dc, const RECT& item, const FdSelRow& row, bool selected);

// Registers the dialog templates (once).
void RegisterFdDialogs();
