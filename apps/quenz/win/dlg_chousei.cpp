/*
 * Asks for a percentage and up to three prices, then applies them to the rows of the names editor.
 * One base class does the work of both dialogs, which differ only in template. The remembered
 * settings fill the dialog and are replaced only on IDOK, before AdjustRows uses them.
 */
#include "dlg_chousei.h"

#include "plat/controls.h"
#include "tirnel3/ime.h"
#include "zaitoolids.h"

// The comma operator registers the templates before the base class receives the id.
CChouseiDlg::CChouseiDlg(UINT templateId, CWnd* parent)
    : CDialog((RegisterZaiToolResources(), templateId), parent) {}
CTankaChouseiDlg::CTankaChouseiDlg(CWnd* parent) : CChouseiDlg(IDD_TANKACHOUSEI, parent) {}
CGenkaChouseiDlg::CGenkaChouseiDlg(CWnd* parent) : CChouseiDlg(IDD_GENKACHOUSEI, parent) {}

void CChouseiDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_CH_PERCENT, m_percent);
  DDV_MinMaxInt(dx, m_percent, 0, 1000);
}

BOOL CChouseiDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_CH_SPIN))) {
    spin->SetBuddy(GetDlgItem(IDC_CH_PERCENT));
    spin->SetRange32(0, 1000);
    spin->SetPos(m_percent);
  }
  const int boxes[3] = {IDC_CH_BOX1, IDC_CH_BOX2, IDC_CH_BOX3};
  for (int i = 0; i < 3; ++i) CheckDlgButton(boxes[i], m_flags[i] == 1 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

BOOL CChouseiDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_CH_PERCENT && code == EN_SETFOCUS) {
    IMEopen(GetDlgItem(IDC_CH_PERCENT)->m_hWnd, 0);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// The boxes are read while the window still exists; the base OnOK comes last because it closes the
// dialog.
void CChouseiDlg::OnOK() {
  const int boxes[3] = {IDC_CH_BOX1, IDC_CH_BOX2, IDC_CH_BOX3};
  for (int i = 0; i < 3; ++i) m_flags[i] = IsDlgButtonChecked(boxes[i]) == BST_CHECKED ? 1 : 0;
  CDialog::OnOK();
}

int AdjustNamesPrices(CWnd* editor, int kind, int which, ChouseiState* state, ZaiItemRec* rows,
                      const double (*bases)[kChouseiBaseCount]) {
  const HWND owner = editor ? editor->m_hWnd : nullptr;
  if (kind == 1) {
    MessageBox(owner, "標準材料で単価/原価調整はできません。", "単価/原価調整", MB_OK);
    return -1;
  }
  ChouseiSettings& s = state->Of(which);
  CTankaChouseiDlg tanka(editor);
  CGenkaChouseiDlg genka(editor);
  // Both dialogs are constructed, but only the one matching which is opened. The cast gives both
  // branches a common type, so dlg refers to the object itself, not to a copy.
  CChouseiDlg& dlg = which == kChouseiSale ? static_cast<CChouseiDlg&>(tanka) : genka;
  dlg.m_percent = s.percent;
  for (int i = 0; i < 3; ++i) dlg.m_flags[i] = s.flags[i];
  if (dlg.DoModal() != IDOK) return 0;
  s.percent = dlg.m_percent;
  for (int i = 0; i < 3; ++i) s.flags[i] = dlg.m_flags[i];
  // Clamped values bring up a message, but the rows count as adjusted and the result is still 1.
  if (AdjustRows(rows, bases, which, s).clamped)
    MessageBox(owner, "値が許容範囲を越えています。", "確認", MB_OK);
  return 1;
}
