// The cabinet search of the shelf screen: the criterion (21004) and the result list (21005).
#pragma once
#include <functional>
#include <vector>

#include "cabinetsearch.h"
#include "plat/dialog.h"

enum : unsigned {
  IDD_KENSAKU = 21004, IDD_KENSAKUKEKKA = 21005,
  IDC_KS_TEXT = 110, IDC_KS_HIST = 208, IDC_KS_NO = 1115, IDC_KS_DATE = 1119, IDC_KS_SEARCH = 239,
  IDC_KS_FY = 161, IDC_KS_FM = 162, IDC_KS_FD = 133, IDC_KS_TY = 232, IDC_KS_TM = 221, IDC_KS_TD = 222,
  IDC_KK_YEARS = 161, IDC_KK_GROUPS = 167, IDC_KK_HITS = 208, IDC_KK_EDIT = 274,
};

class CKensakuDlg : public CDialog {
 public:
  explicit CKensakuDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  int m_mode = 1;
  int m_hits = 0;
  int m_found = 0;  // every match; more than m_hits when the list was cut at its limit
  int m_dataKind = 1;
  std::vector<KensakuHit> m_list;  // the hits with what they are
};

class CKensakuKekkaDlg : public CDialog {
 public:
  explicit CKensakuKekkaDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
  std::vector<KensakuHit> m_hits;   // read from the result file when not given
  int m_year = -1, m_grp = -1;
  KensakuHit m_chosen;
  // Moves the shelf screen to a year (group -1) or to a group of the chosen year.
  std::function<void(int year, int grp)> onMove;

 private:
  std::vector<int> m_groupSlots;
  std::vector<int> m_shown;   // hit indexes of the hit list
};

void RegisterSearchResources();
// The path of the result file.
std::string KensakuFilePath();
