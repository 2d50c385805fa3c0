/*
 * Offers three editor choices with the first one checked, hides and disables the print controls,
 * and turns the checked button into m_choice on OK.
 */
#include "dlg_zaieditsel.h"

#include "quenzdlgids.h"
#include "quenzids.h"

CZaiEditSelDlg::CZaiEditSelDlg(CWnd* parent) : CDialog(IDD_ZAIEDITSEL, parent) {}

BOOL CZaiEditSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_ZES_TRADE, m_shubetu.c_str());
  CheckRadioButton(IDC_ZES_ZAI1, IDC_ZES_NAMES, IDC_ZES_ZAI1);
  // The print choice of this dialog plays no part.
  for (int id : {IDC_ZES_PRNGROUP, IDC_ZES_PRN1, IDC_ZES_PRN2, IDC_ZES_PRN3, IDC_ZES_PRN4, IDC_ZES_PRINT}) {
    if (CWnd* c = GetDlgItem(id)) {
      c->ShowWindow(SW_HIDE);
      c->EnableWindow(FALSE);
    }
  }
  return TRUE;
}

void CZaiEditSelDlg::OnOK() {
  // The first choice is the default, so it also stands when neither of the other two is checked.
  m_choice = 1;
  if (IsDlgButtonChecked(IDC_ZES_TYPES)) m_choice = 2;
  if (IsDlgButtonChecked(IDC_ZES_NAMES)) m_choice = 3;
  EndDialog(IDOK);
}
