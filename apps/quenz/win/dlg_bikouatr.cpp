/*
 * Runs two small modal choices made with radio buttons. Each Run function builds its dialog on the
 * stack, and OnOK turns the checked button into a number before the dialog closes. The caller's
 * variable is written only on IDOK, so cancelling leaves it as it was.
 */
#include "dlg_bikouatr.h"

#include "listeditwnd.h"
#include "mstdlgids.h"
#include "quenzview.h"
#include "seams.h"

CBikouAtrDlg::CBikouAtrDlg(CWnd* parent) : CDialog(IDD_BIKOUATR, parent) { RegisterMstEditResources(); }

BOOL CBikouAtrDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Values other than 1 and 2 select the first button, which OnOK reads back as 0.
  const int checked = m_attribute == 1 ? IDC_MST_RADIO2 : m_attribute == 2 ? IDC_MST_RADIO3 : IDC_MST_RADIO1;
  CheckRadioButton(IDC_MST_RADIO1, IDC_MST_RADIO3, checked);
  return TRUE;
}

void CBikouAtrDlg::OnOK() {
  m_attribute = IsDlgButtonChecked(IDC_MST_RADIO2) ? 1 : IsDlgButtonChecked(IDC_MST_RADIO3) ? 2 : 0;
  EndDialog(IDOK);
}

int RunBikouAtrDialog(CWnd* parent, int* attribute) {
  CBikouAtrDlg dlg(parent);
  dlg.m_attribute = *attribute;
  const int answer = (int)dlg.DoModal();
  if (answer == IDOK) *attribute = dlg.m_attribute;
  return answer;
}

CKoujiSelDlg::CKoujiSelDlg(CWnd* parent) : CDialog(IDD_KOUJISEL, parent) { RegisterMstEditResources(); }

BOOL CKoujiSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_MST_RADIO1, IDC_MST_RADIO2, IDC_MST_RADIO1);
  return TRUE;
}

void CKoujiSelDlg::OnOK() {
  m_choice = IsDlgButtonChecked(IDC_MST_RADIO1) ? 1 : 2;
  EndDialog(IDOK);
}

int RunKoujiSelDialog(CQuenzView* view, int* choice) {
  CKoujiSelDlg dlg(view);
  const int answer = (int)dlg.DoModal();
  // choice may be null when only the answer matters.
  if (answer == IDOK && choice) *choice = dlg.m_choice;
  return answer;
}
