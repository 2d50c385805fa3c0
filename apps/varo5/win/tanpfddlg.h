// The entry search dialog (4447) and the dialogs of saving ledgers to removable disks
// (111, 21002) and restoring them (206, 1129, 143), with the commands that run them: the
// 検索 command of the ledger screen and the clicks on a book in modes 14 and 15.
#pragma once
#include <string>
#include <vector>

#include "entrysearch.h"
#include "fdsetdlg/fdsetdlg.h"
#include "ledgerfd.h"
#include "plat/dialog.h"

class CLedgerScreenWnd;
class CTanpSelList;

enum : int {
  IDD_TANPSEARCH = 4447, IDD_TANPFDSAVE = 111, IDD_TANPFDSAVESEL = 21002, IDD_TANPFDRESTORE = 206,
  IDD_TANPFDRESTORESEL = 1129, IDD_TANPRESTOREKIND = 143,
  IDC_TS_TEXT = 179, IDC_TS_HISTORY = 164, IDC_TS_NO = 259, IDC_TS_KENMEI = 263, IDC_TS_FIND = 239,
  IDC_TS_NEXT = 3, IDC_TS_BACK = 4,
  IDC_V5FD_ALL = 3019, IDC_V5FD_CHOSEN = 3020, IDC_V5FD_DELETE = 190,
  IDC_V5FD_R_ALL = 3028, IDC_V5FD_R_CHOSEN = 3029, IDC_V5FD_R_PERIOD = 3030, IDC_V5FD_KEEPNO = 212,
  IDC_V5FD_FROM_Y = 232, IDC_V5FD_FROM_M = 221, IDC_V5FD_FROM_D = 222, IDC_V5FD_FROM_YS = 223,
  IDC_V5FD_FROM_MS = 224, IDC_V5FD_FROM_DS = 225, IDC_V5FD_TO_Y = 117, IDC_V5FD_TO_M = 227, IDC_V5FD_TO_D = 229,
  IDC_V5FD_TO_YS = 226, IDC_V5FD_TO_MS = 228, IDC_V5FD_TO_DS = 230,
  IDC_V5FD_LIST = 164, IDC_V5FD_SELALL = 231,
  IDC_V5FD_ESTIMATES = 3019, IDC_V5FD_INVOICES = 3020,
};

void RegisterTanpFdDialogs();

// 4447 "検索": finds entries of the open ledger while the screen frames the hit.
class CTanpSearchDlg : public CDialog {
 public:
  explicit CTanpSearchDlg(CLedgerScreenWnd* screen);
 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
 private:
  void Show(int outcome);
  CLedgerScreenWnd* screen_;
  EntrySearch search_;
};

// 111 "FDへの保管".
class CTanpFdSaveDlg : public CFdSetDlg {
 public:
  explicit CTanpFdSaveDlg(CWnd* parent);
  int m_saveMode = 1;   // 1 all entries, 2 chosen ones
  CString m_comment;
 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
};

// One line of the entry lists of 21002 and 1129.
struct TanpSelRow {
  int key = 0;                     // place (21002) or entry id (1129)
  std::vector<std::string> texts;  // the text columns
  double amount = 0;
};

// The owner-drawn multiple-choice lists: 21002 chooses places of the ledger to save,
// 1129 ids of the saved entries to restore.
class CTanpSelDlg : public CDialog {
 public:
  CTanpSelDlg(UINT templateId, CWnd* parent);
  ~CTanpSelDlg() override;
  std::vector<TanpSelRow> m_rows;
  std::vector<int> m_result;   // keys of the chosen lines in list order
 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void FillList();
  CTanpSelList* list_ = nullptr;
  bool requireOne_ = true;              // OK needs a chosen line
  std::vector<int> percents_ = {12, 12, 22, 22, 22};   // text columns' shares of the width
};

// 21002 "保管する見積/請求書の選択": the entries of a ledger.
class CTanpFdSaveSelDlg : public CTanpSelDlg {
 public:
  CTanpFdSaveSelDlg(CWnd* parent, const std::string& ledgerStem);
 protected:
  BOOL OnInitDialog() override;
 private:
  std::string stem_;
};

// 206 "FDからの復元".
class CTanpFdRestoreDlg : public CFdSetDlg {
 public:
  explicit CTanpFdRestoreDlg(CWnd* parent);
  int m_condition = kV5RestoreAll;
  int m_from = 0, m_to = 0;
  int m_renumber = 1;
  std::vector<int> m_chosenIds;
 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;
  void EnablePeriod(bool on);
};

// 1129 "復元元の選択": the entries of the saved entry file of the chosen set.
class CTanpFdRestoreSelDlg : public CTanpSelDlg {
 public:
  explicit CTanpFdRestoreSelDlg(CTanpFdRestoreDlg* parent);
 protected:
  BOOL OnInitDialog() override;
 private:
  CTanpFdRestoreDlg* parent_;
};

// 143 "復元": the kind of a ledger made on an empty place.
class CTanpRestoreKindDlg : public CDialog {
 public:
  explicit CTanpRestoreKindDlg(CWnd* parent);
  int m_kind = 2;   // 2 estimates, 1 invoices
 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// The commands.
void RunEntrySearch(CLedgerScreenWnd* screen);
void SaveLedgerAt(CLedgerScreenWnd* screen, int L);
void RestoreLedgerAt(CLedgerScreenWnd* screen, int L);
