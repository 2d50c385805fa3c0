// The drawing-totals insertion dialog.
#include "dlg_rzfshuukei.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dlg_cadzaireg.h"
#include "plat/crt.h"
#include "plat/cursor.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "tirnel3/cadtable.h"
#include "tirnel3/settings_general.h"
#include "trazel3/trazel3.h"
#include "varo4res_cad.h"

// Specialises the shared totals table for the estimate: the overrides supply the trade, the
// selector and the registration form, while the base class keeps the rows and their matches.
int RunCadZaiRegDlg(DrawingMaterialEntry* entries, int count, int trade) {
  return RunCadZaiRegDlg(kCadZaiRegEstimate, entries, count, trade);
}

CRzfShuukeiDlg::CRzfShuukeiDlg(CWnd* parent) : CShuukeiTableDlg(nullptr, 1298, parent) {
  RegisterVaro4CadResources();
  m_tellAt150 = false;
  m_keepTop = true;
}

void CRzfShuukeiDlg::TotalsKind(int* trade, int* selector) const {
  *trade = m_trade;
  *selector = m_kind2;
}

const CadZaiRegForm& CRzfShuukeiDlg::RegForm() const { return kCadZaiRegEstimate; }

void CRzfShuukeiDlg::OnOK() {
  // The box is read while the dialog's controls still exist; once DoModal has returned, only this
  // field tells the caller.
  m_deleteFirst = IsDlgButtonChecked(1118) ? 1 : 0;
  EndDialog(IDOK);
}
