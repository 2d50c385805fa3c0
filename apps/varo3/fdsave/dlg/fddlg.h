// The dialogs of saving to and restoring from removable disks: the disk, the sets of one
// level found on it, the free space, the set's name and comment (4446 "FDへの保管", 206
// "FDからの復元", on the shared set part with varo3's program number and delete
// button 3), and the choice of estimates of a customer set (21002, 144).
#pragma once
#include <string>
#include <vector>

#include "fdsave.h"
#include "fdsetdlg/fdsetdlg.h"
#include "plat/dialog.h"

enum : int {
  IDD_FDSAVE = 4446, IDD_FDRESTORE = 206, IDD_FDSAVESEL = 21002, IDD_FDRESTORESEL = 144,
  IDC_FD_ALL = 1114, IDC_FD_CHOSEN = 1115, IDC_FD_PERIOD = 1116, IDC_FD_COST = 267,
  IDC_FD_CONDITIONS = 233, IDC_FD_FROM_Y = 232, IDC_FD_FROM_YS = 223, IDC_FD_FROM_M = 221,
  IDC_FD_FROM_MS = 224, IDC_FD_FROM_D = 222, IDC_FD_FROM_DS = 225, IDC_FD_TO_Y = 117,
  IDC_FD_TO_YS = 226, IDC_FD_TO_M = 227, IDC_FD_TO_MS = 228, IDC_FD_TO_D = 229, IDC_FD_TO_DS = 230,
  IDC_FD_TILDE = 270, IDC_FD_DRIVEBOX = 213, IDC_FD_INFOBOX = 214, IDC_FD_KEEPNO = 212,
  IDC_FD_DELETE = 3, IDC_FD_LIST = 208, IDC_FD_SELALL = 231,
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
