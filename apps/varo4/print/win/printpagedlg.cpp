// 162 "印刷ﾍﾟｰｼﾞ".
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "prndlgs.h"
#include "prnids.h"
#include "tirnel3/ime.h"

namespace {
// Does nothing when the id has no spin button. The range goes in before the position, because a
// spin control holds its position within the current range.
void Spin(CWnd& dlg, int id, int low, int high, int pos) {
  if (auto* s = dynamic_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(id))) {
    s->SetRange32(low, high);
    s->SetPos(pos);
  }
}
}  // namespace

CPrintPageDlg::CPrintPageDlg(CWnd* parent) : CDialog(IDD_PRINTPAGE, parent) {}

BOOL CPrintPageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemInt(IDC_PAGE_COPIES, m_Copies);
  SetDlgItemInt(IDC_PAGE_FROM, m_PageFrom);
  SetDlgItemInt(IDC_PAGE_TO, m_PageTo);
  SetDlgItemInt(IDC_PAGE_OFFSET, m_PageNoOffset);
  CheckDlgButton(IDC_PAGE_RANGE, m_AllPages != 1 ? 1 : 0);
  Spin(*this, IDC_PAGE_COPIES_SPIN, 1, 100, m_Copies);
  Spin(*this, IDC_PAGE_FROM_SPIN, 1, 100, m_PageFrom);
  Spin(*this, IDC_PAGE_TO_SPIN, 1, 100, m_PageTo);
  Spin(*this, IDC_PAGE_OFFSET_SPIN, -100, 100, m_PageNoOffset);
  IMEopen(m_hWnd, 0);
  // Filling the edits above raises EN_CHANGE too; until this flag is set, OnCommand ignores it, so
  // a dialog opened for all pages keeps its range box clear.
  initDone_ = true;
  return TRUE;
}

BOOL CPrintPageDlg::OnCommand(UINT id, UINT code) {
  // Typing a page number means a page range.
  if ((id == IDC_PAGE_FROM || id == IDC_PAGE_TO) && code == EN_CHANGE) {
    if (initDone_) CheckDlgButton(IDC_PAGE_RANGE, 1);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

LRESULT CPrintPageDlg::WindowProc(UINT msg, WPARAM w, LPARAM l) {
  // For a spin button l carries the control's window handle; it is null for the window's own
  // scroll bar.
  if (msg == WM_VSCROLL && LOWORD(w) == SB_THUMBPOSITION && l) {
    const int id = ::GetDlgCtrlID((HWND)l);
    if ((id == IDC_PAGE_FROM_SPIN || id == IDC_PAGE_TO_SPIN) && (short)HIWORD(w) > 0)
      CheckDlgButton(IDC_PAGE_RANGE, 1);
  }
  return CDialog::WindowProc(msg, w, l);
}

void CPrintPageDlg::OnOK() {
  m_PageFrom = (int)GetDlgItemInt(IDC_PAGE_FROM, nullptr, TRUE);
  m_PageTo = (int)GetDlgItemInt(IDC_PAGE_TO, nullptr, TRUE);
  m_Copies = (int)GetDlgItemInt(IDC_PAGE_COPIES, nullptr, TRUE);
  m_PageNoOffset = (int)GetDlgItemInt(IDC_PAGE_OFFSET, nullptr, TRUE);
  // The box means a page range, so checked is stored as 0, the inverse of OnInitDialog.
  m_AllPages = IsDlgButtonChecked(IDC_PAGE_RANGE) ? 0 : 1;
  // Only a range is checked: with m_PageCount 5, 4 to 3 fails the first test, 2 to 6 the second,
  // and 5 to 5 passes. A refusal returns before EndDialog, keeping the dialog open.
  if (m_AllPages != 1) {
    if (m_PageTo < m_PageFrom) {
      MessageBox(m_hWnd, "印刷開始ﾍﾟｰｼﾞが正しくありません。", "印刷", MB_OK);
      return;
    }
    if (m_PageCount < m_PageTo) {
      MessageBox(m_hWnd, "印刷終了ﾍﾟｰｼﾞが正しくありません。", "印刷", MB_OK);
      return;
    }
  }
  EndDialog(IDOK);
}
