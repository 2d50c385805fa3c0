#include "progressbox/progressdlg.h"

#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/dc.h"
#include "plat/window.h"
#include "plat/windc.h"
#include "tirnel3/datalock.h"

CProgressDlg* g_pProgressDlg = nullptr;

CProgressDlg::CProgressDlg(CWnd* parent, UINT dialogId, int textId, int barId)
    : CDialog(dialogId, parent), textId_(textId), barId_(barId) {
  g_pProgressDlg = this;
  Create(dialogId, parent);
  if (m_hWnd) bar_.SubclassDlgItem(barId_, this);
  // The box has no title bar, but the window manager's lists and switcher name it: without a
  // caption of its own it is the program's, named as the program's boxes are, before it shows.
  if (m_hWnd && ::GetWindowTextLength(m_hWnd) == 0) ::SetWindowText(m_hWnd, plat::ProgramTitle().c_str());
  ShowWindow(SW_SHOW);
  UpdateWindow();
}

BOOL CProgressDlg::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_PROGRESSBOX) {
    if (l) SetDlgItemText(textId_, reinterpret_cast<const char*>(l));
    else SetPercent((int)w);
    *result = 0;
    return TRUE;
  }
  return CDialog::OnMessage(msg, w, l, result);
}

void CProgressDlg::OnCancel() {
  // While the work holds a data lock, the question would keep every other program of the
  // office waiting on this user: the click stops the work at once, and the work asks once
  // it let its locks go (CLongWork::ConfirmStop), doing again what it stopped on いいえ.
  if (DataLocksHeld()) {
    m_cancel = 1;
    m_askAfterLocks = true;
    return;
  }
  if (MessageBox(m_hWnd, "中止しますか？", "警告", MB_YESNO) == IDYES) m_cancel = 1;
  // The work goes on under the box: it stays above the windows the work holds off.
  else if (::IsWindowVisible(m_hWnd)) ::SetForegroundWindow(m_hWnd);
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

void CProgressDlg::BarFrame::OnPaint() {
  CPaintDC dc(this);
  RECT r{};
  GetClientRect(&r);
  if (box_.percent_ < 0) {
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc.m_hDC, &r, black);
    DeleteObject(black);
    return;
  }
  DrawPercent(dc.m_hDC, r, 0);
  if (box_.percent_ > 0) DrawPercent(dc.m_hDC, r, box_.percent_);
}

void CProgressDlg::SetPercent(int percent) {
  percent_ = percent;
  HWND item = ::GetDlgItem(m_hWnd, barId_);
  if (!item) return;
  RECT r{};
  ::GetClientRect(item, &r);
  HDC dc = GetDC(item);
  if (!dc) return;
  DrawPercent(dc, r, percent);
  ReleaseDC(item, dc);
}
