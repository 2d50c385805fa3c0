/*
 * Shows a notice whose OK calls SetKaizoudoIni(0) only when the no-more box is checked.
 */
#include "startdlgs.h"
#include "startids.h"
#include "startsettings.h"

CKaizoudoDlg::CKaizoudoDlg(CWnd* parent) : CDialog(IDD_KAIZOUDO, parent) {}

void CKaizoudoDlg::OnOK() {
  if (IsDlgButtonChecked(IDC_KAIZOUDO_NOMORE) == BST_CHECKED) SetKaizoudoIni(0);
  EndDialog(IDOK);
}
