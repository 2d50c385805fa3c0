/*
 * Shows m_detailType as one of two radio buttons, 2 as the second and other values as the first,
 * and takes the choice on OK.
 */
#include "formaterdlgs.h"
#include "formaterids.h"

CDetailTypeDlg::CDetailTypeDlg(CWnd* parent) : CDialog(IDD_DETAIL_TYPE, parent) {}

BOOL CDetailTypeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_RADIO_1105, IDC_RADIO_1106, m_detailType == 2 ? IDC_RADIO_1106 : IDC_RADIO_1105);
  return TRUE;
}

void CDetailTypeDlg::OnOK() {
  if (IsDlgButtonChecked(IDC_RADIO_1105)) m_detailType = 1;
  else if (IsDlgButtonChecked(IDC_RADIO_1106)) m_detailType = 2;
  CDialog::OnOK();
}
