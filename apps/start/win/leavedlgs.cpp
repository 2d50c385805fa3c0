/*
 * Two dialogs for leaving; the second records its agree box in m_agreed as 1 or 0 before closing.
 */
#include "startdlgs.h"
#include "startids.h"

CShuuryouDlg::CShuuryouDlg(CWnd* parent) : CDialog(IDD_SHUURYOU, parent) {}

CDengenSetsudanDlg::CDengenSetsudanDlg(CWnd* parent) : CDialog(IDD_DENGEN_SETSUDAN, parent) {}

void CDengenSetsudanDlg::OnOK() {
  m_agreed = IsDlgButtonChecked(IDC_DENGEN_AGREE) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}
