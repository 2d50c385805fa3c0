#include "dlg_zaicategory.h"

#include "plat/controls.h"
#include "quenzdlgids.h"
#include "quenzids.h"

namespace {
const int kEdits[4] = {IDC_CAT1, IDC_CAT2, IDC_CAT3, IDC_CAT4};
}

CZaiCategoryDlg::CZaiCategoryDlg(CWnd* parent) : CDialog(IDD_ZAICATEGORY, parent) {}

BOOL CZaiCategoryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < 4; ++i) {
    // The third name has no limit; the others take four bytes (two full-width characters).
    if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(kEdits[i]))) e->LimitText(i == 2 ? 0 : 4);
    SetDlgItemText(kEdits[i], m_names[i].c_str());
  }
  return TRUE;
}

void CZaiCategoryDlg::OnOK() {
  for (int i = 0; i < 4; ++i) GetDlgItemText(kEdits[i], m_names[i]);
  EndDialog(IDOK);
}
