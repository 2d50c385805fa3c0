// Sort conditions and the sort's progress box.
#include "dlg_sort.h"

#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "sheetdlgres.h"
#include "tirnel3/ime.h"
#include "varo4ini.h"

CProgressDlg* g_pProgressDlg = nullptr;

CSortCondDlg::CSortCondDlg(CWnd* parent) : CDialog(137, parent) { RegisterSheetDialogResources(); }

BOOL CSortCondDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  GetHistNarabekae(&m_key, &m_prefix);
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

CProgressDlg::CProgressDlg(CWnd* parent) : CDialog(127, parent) {
  RegisterSheetDialogResources();
  g_pProgressDlg = this;
  Create(127, parent);
  ShowWindow(SW_SHOW);
  UpdateWindow();
}

BOOL CProgressDlg::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_SORT_PROGRESS) {
    if (l) SetDlgItemText(123, reinterpret_cast<const char*>(l));
    else SetPercent((int)w);
    *result = 0;
    return TRUE;
  }
  return CDialog::OnMessage(msg, w, l, result);
}

void CProgressDlg::OnCancel() {
  if (MessageBox(m_hWnd, "中止しますか？", "警告", MB_YESNO) == IDYES) m_cancel = 1;
}

void CProgressDlg::OnDestroy() {
  if (g_pProgressDlg == this) g_pProgressDlg = nullptr;
  CDialog::OnDestroy();
}

void CProgressDlg::PostNcDestroy() { delete this; }

void CProgressDlg::DrawPercent(HDC dc, const RECT& r, int percent) {
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  if (percent == 0) FillRect(dc, &r, white);
  RECT bar = r;
  bar.right = r.left + percent * (r.right - r.left) / 100;
  FillRect(dc, &bar, blue);
  DeleteObject(white);
  DeleteObject(blue);
}

void CProgressDlg::SetPercent(int percent) {
  HWND item = ::GetDlgItem(m_hWnd, 125);
  if (!item) return;
  RECT r{};
  ::GetClientRect(item, &r);
  HDC dc = GetDC(item);
  if (!dc) return;
  DrawPercent(dc, r, percent);
  ReleaseDC(item, dc);
}
