// Sort conditions.
#include "dlg_sort.h"

#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "sheetdlgres.h"
#include "tirnel3/ime.h"
#include "varo4ini.h"

// Asks for the sort key and the number of leading characters to compare, loading both from the
// stored settings on opening and saving them again on OK, when the caller can read them from the
// fields.
CSortCondDlg::CSortCondDlg(CWnd* parent) : CDialog(137, parent) { RegisterSheetDialogResources(); }

BOOL CSortCondDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  GetHistNarabekae(&m_key, &m_prefix);
  // Key 2 checks 8106; key 0 checks nothing.
  if (m_key >= 1 && m_key <= 3) CheckRadioButton(8105, 8107, 8104 + m_key);
  SetDlgItemInt(108, (UINT)m_prefix, TRUE);
  if (auto* s = static_cast<CSpinButtonCtrl*>(GetDlgItem(1014))) {
    s->SetRange32(1, 100);
    s->SetPos(m_prefix);
  }
  IMEopen(m_hWnd, 0);
  return TRUE;
}

void CSortCondDlg::OnOK() {
  m_key = 0;
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(8105 + i)) m_key = i + 1;
  m_prefix = (int)GetDlgItemInt(108, nullptr, TRUE);
  SetHistNarabekae(m_key, m_prefix);
  EndDialog(IDOK);
}
