/*
 * Two radios choose a postcard's side: hagakiSide is 1 for the first and 0 for the second.
 */
#include "formaterdlgs.h"
#include "formaterids.h"

CHagakiDlg::CHagakiDlg(CWnd* parent) : CDialog(IDD_HAGAKI, parent) {}

BOOL CHagakiDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_RADIO_1105, IDC_RADIO_1106, hagakiSide == 1 ? IDC_RADIO_1105 : IDC_RADIO_1106);
  return TRUE;
}

void CHagakiDlg::OnOK() {
  hagakiSide = IsDlgButtonChecked(IDC_RADIO_1105) ? 1 : 0;
  CDialog::OnOK();
}
