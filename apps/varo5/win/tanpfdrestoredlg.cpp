// 206 "FDからの復元" and 143 "復元" of VARO5.
#include <cstdlib>
#include <utility>

#include "plat/controls.h"
#include "plat/msgbox.h"
#include "tanpfddlg.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"

namespace {
// Runs the restore dialog and the small one that asks for the kind of a new ledger. The restore
// dialog turns its controls into a condition, a period, a numbering flag and chosen ids, which the
// caller reads after IDOK. Rows of kPeriod and kSpins are the start and the end, columns year,
// month and day, and both tables must match cell by cell.
const int kPeriod[2][3] = {{IDC_V5FD_FROM_Y, IDC_V5FD_FROM_M, IDC_V5FD_FROM_D}, {IDC_V5FD_TO_Y, IDC_V5FD_TO_M, IDC_V5FD_TO_D}};
const int kSpins[2][3] = {{IDC_V5FD_FROM_YS, IDC_V5FD_FROM_MS, IDC_V5FD_FROM_DS},
                          {IDC_V5FD_TO_YS, IDC_V5FD_TO_MS, IDC_V5FD_TO_DS}};
const int kPeriodIds[] = {IDC_V5FD_FROM_Y, IDC_V5FD_FROM_YS, IDC_V5FD_FROM_M, IDC_V5FD_FROM_MS,
                          IDC_V5FD_FROM_D, IDC_V5FD_FROM_DS, IDC_V5FD_TO_Y,   IDC_V5FD_TO_YS,
                          IDC_V5FD_TO_M,   IDC_V5FD_TO_MS,   IDC_V5FD_TO_D,   IDC_V5FD_TO_DS};
}  // namespace

CTanpFdRestoreDlg::CTanpFdRestoreDlg(CWnd* parent)
    : CFdSetDlg(IDD_TANPFDRESTORE, parent, kV5FdProgram, kV5FdLevel, IDC_V5FD_DELETE) {
  RegisterTanpFdDialogs();
}

void CTanpFdRestoreDlg::EnablePeriod(bool on) {
  for (int id : kPeriodIds)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

BOOL CTanpFdRestoreDlg::OnInitDialog() {
  CFdSetDlg::OnInitDialog();
  InitPeriod(kPeriod, kSpins);
  CheckRadioButton(IDC_V5FD_R_ALL, IDC_V5FD_R_PERIOD, IDC_V5FD_R_ALL);
  // Matches the checked 全て; afterwards OnCommand keeps the fields enabled only while 期間 is chosen.
  EnablePeriod(false);
  IMEopen(m_hWnd, 0);
  return TRUE;
}

BOOL CTanpFdRestoreDlg::OnCommand(UINT id, UINT code) {
  if (code == BN_CLICKED && (id == IDC_V5FD_R_ALL || id == IDC_V5FD_R_CHOSEN || id == IDC_V5FD_R_PERIOD)) {
    EnablePeriod(id == IDC_V5FD_R_PERIOD);
    return TRUE;
  }
  return CFdSetDlg::OnCommand(id, code);
}

void CTanpFdRestoreDlg::OnOK() {
  char buf[256] = {};
  GetDlgItemText(IDC_FD_NAME, buf, sizeof buf);
  if (!buf[0]) {
    MessageBox(m_hWnd, "ﾌｧｲﾙが指定されていません。", "ｴﾗｰ", MB_OK);
    return;
  }
  m_name = buf;
  // With neither 選択 nor 期間 checked, everything is restored.
  m_condition = IsDlgButtonChecked(IDC_V5FD_R_CHOSEN) ? kV5RestoreChosen
                : IsDlgButtonChecked(IDC_V5FD_R_PERIOD) ? kV5RestorePeriod
                                                        : kV5RestoreAll;
  // Cleared so that a period from an earlier try can't stay behind under another condition.
  m_from = m_to = 0;
  if (m_condition == kV5RestorePeriod) {
    m_from = PeriodDate(kPeriod[0]);
    m_to = PeriodDate(kPeriod[1]);
    // Dates entered in reverse are exchanged, so m_from never exceeds m_to.
    if (m_to < m_from) std::swap(m_from, m_to);
  }
  m_drive = DriveText().c_str();
  // The box means keeping the saved numbers, so checked gives 0.
  m_renumber = IsDlgButtonChecked(IDC_V5FD_KEEPNO) ? 0 : 1;
  if (m_condition == kV5RestoreChosen) {
    CTanpFdRestoreSelDlg sel(this);
    // Cancelling the list returns to this dialog, still open, where another condition can be
    // chosen. Drive and name are stored before the list opens because it shows the entries of that
    // set.
    if (sel.DoModal() != IDOK) return;
    m_chosenIds = sel.m_result;
  }
  RestorePlace();
  EndDialog(IDOK);
}

// ---- 143 --------------------------------------------------------------------------------------
CTanpRestoreKindDlg::CTanpRestoreKindDlg(CWnd* parent) : CDialog(IDD_TANPRESTOREKIND, parent) {
  RegisterTanpFdDialogs();
}

BOOL CTanpRestoreKindDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_V5FD_ESTIMATES, IDC_V5FD_INVOICES, IDC_V5FD_ESTIMATES);
  return TRUE;
}

void CTanpRestoreKindDlg::OnOK() {
  // 1 is invoices and 2 estimates, the reverse of the button order.
  m_kind = IsDlgButtonChecked(IDC_V5FD_INVOICES) ? 1 : 2;
  EndDialog(IDOK);
}
