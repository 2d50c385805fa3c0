/*
 * Labels the twelve group buttons from m_names and checks the one at m_nIndex; OK stores the
 * checked button's index back, and with none checked m_nIndex keeps its value.
 */
#include "dlg_symgroup.h"

#include "quenzdlgids.h"
#include "quenzids.h"

CSymGroupDlg::CSymGroupDlg(CWnd* parent) : CDialog(IDD_SYMGROUP, parent) {}

BOOL CSymGroupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < 12; ++i) {
    SetDlgItemText(kSymGroupButtons[i], m_names[i].c_str());
    CheckDlgButton(kSymGroupButtons[i], i == m_nIndex ? 1 : 0);
  }
  return TRUE;
}

void CSymGroupDlg::OnOK() {
  for (int i = 0; i < 12; ++i)
    if (IsDlgButtonChecked(kSymGroupButtons[i])) m_nIndex = i;
  EndDialog(IDOK);
}
