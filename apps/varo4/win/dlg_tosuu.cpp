// The dwelling-unit and mark-up dialogs.
#include "dlg_tosuu.h"

#include "plat/window.h"
#include "sheetdlgres.h"
#include "varo4ini.h"

CTosuuDlg::CTosuuDlg(CWnd* parent) : CDialog(125, parent) { RegisterSheetDialogResources(); }

BOOL CTosuuDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Enter now sends 181 as its command; OnCommand also takes IDOK, so both end in the same branch.
  SetDefID(IDC_TOSUU_SET);
  return TRUE;
}

void CTosuuDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 1000, m_name);
  DDV_MaxChars(dx, m_name, 40);
  DDX_Text(dx, 180, m_count);
  DDV_MinMaxInt(dx, m_count, 1, 1000);
  DDX_Text(dx, 139, m_unit);
  DDV_MaxChars(dx, m_unit, 8);
}

BOOL CTosuuDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_TOSUU_SET || id == IDOK) {
    // UpdateData runs DoDataExchange; a count of 0 or 1001 fails its range check, and the dialog
    // stays open for correction.
    if (UpdateData(TRUE)) EndDialog(IDC_TOSUU_SET);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CTosuuDlg::OnVScroll(UINT code, UINT, CScrollBar*) {
  BOOL ok = FALSE;
  // Text that is no number reads as 0: an up step makes it 1, a down step leaves it.
  int n = (int)GetDlgItemInt(180, &ok, TRUE);
  if (code == SB_LINEUP && n < 1000) ++n;
  else if (code == SB_LINEDOWN && n > 1) --n;
  else return;
  SetDlgItemInt(180, (UINT)n, TRUE);
}

CWarikakeDlg::CWarikakeDlg(CWnd* parent) : CDialog(155, parent) { RegisterSheetDialogResources(); }

BOOL CWarikakeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_choice >= 0 && m_choice <= 3) CheckRadioButton(8105, 8108, 8105 + m_choice);
  m_percent = GetHistNiniWarikake();
  if (auto* s = static_cast<CSpinButtonCtrl*>(GetDlgItem(1153))) {
    s->SetRange32(1, 100);
    s->SetPos(m_percent);
  }
  SetDlgItemInt(1000, (UINT)m_percent, TRUE);
  return TRUE;
}

void CWarikakeDlg::OnOK() {
  // With no button checked m_choice keeps its former value; 8107 checked gives i = 2.
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(8105 + i)) m_choice = i;
  // The typed percent counts for choice 3 alone; with 0-2 the stored value stays as it was.
  if (m_choice == 3) {
    m_percent = (int)GetDlgItemInt(1000, nullptr, TRUE);
    SetHistNiniWarikake(m_percent);
  }
  EndDialog(IDOK);
}
