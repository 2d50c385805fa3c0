/*
 * Keeps the document kind and type as radio control ids, shows them at start and takes them back
 * on OK.
 */
#include "formaterdlgs.h"
#include "formaterids.h"

CEditSelectDlg::CEditSelectDlg(CWnd* parent) : CDialog(IDD_EDIT_SELECT, parent) {}

BOOL CEditSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // An id outside the group, such as the initial -1, selects the first button.
  const int doc = m_docRadio >= IDC_DOC_MITSU && m_docRadio <= IDC_DOC_NOUHIN ? m_docRadio : IDC_DOC_MITSU;
  const int type = m_typeRadio == IDC_RADIO_1106 ? IDC_RADIO_1106 : IDC_RADIO_1105;
  CheckRadioButton(IDC_DOC_MITSU, IDC_DOC_NOUHIN, doc);
  CheckRadioButton(IDC_RADIO_1105, IDC_RADIO_1106, type);
  return TRUE;
}

void CEditSelectDlg::OnOK() {
  const int doc = GetCheckedRadioButton(IDC_DOC_MITSU, IDC_DOC_NOUHIN);
  const int type = GetCheckedRadioButton(IDC_RADIO_1105, IDC_RADIO_1106);
  if (doc) m_docRadio = doc;
  if (type) m_typeRadio = type;
  CDialog::OnOK();
}
