/*
 * Edits a two-state option through a check box and two dependent boxes, only one of which is
 * enabled at a time. The caller fills m_value before DoModal and takes the result from it after
 * IDOK.
 */
#include "startdlgs.h"
#include "startids.h"
#include "startoptions.h"

CExOptionDlg::CExOptionDlg(CWnd* parent) : CDialog(IDD_EXOPTION, parent) {}

BOOL CExOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckDlgButton(IDC_EXOPT_PERGROUP, m_value == 1 ? BST_CHECKED : BST_UNCHECKED);
  UpdateEnabling();
  return TRUE;
}

void CExOptionDlg::UpdateEnabling() {
  if (CWnd* w = GetDlgItem(IDC_EXOPT_COMMON_TO_STD)) w->EnableWindow(m_value == 1);
  if (CWnd* w = GetDlgItem(IDC_EXOPT_STD_TO_COMMON)) w->EnableWindow(m_value != 1);
}

BOOL CExOptionDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_EXOPT_PERGROUP && code == BN_CLICKED) {
    // Any value other than 1 counts as off, so a click on 2 gives 1, and the next click gives 0.
    m_value = m_value == 1 ? 0 : 1;
    UpdateEnabling();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CExOptionDlg::OnOK() {
  m_value = ApplyExOption(IsDlgButtonChecked(IDC_EXOPT_PERGROUP) == BST_CHECKED,
                          IsDlgButtonChecked(IDC_EXOPT_COMMON_TO_STD) == BST_CHECKED,
                          IsDlgButtonChecked(IDC_EXOPT_STD_TO_COMMON) == BST_CHECKED);
  EndDialog(IDOK);
}
