/*
 * Shows a delayed popup label beside its owner window and takes it away again. WM_V3_HINTTIMER
 * sets or cancels a timer by id, OnTimer turns its expiry into showing, hiding or a posted
 * request, and OnPaint draws the current m_text through PaintHint. Hiding by timer or message
 * repaints the owner; Dismiss does not.
 */
#include "hintwnd.h"

#include "plat/gdi.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "screenstate.h"
#include "tanaframe.h"
#include "tirnel3/fontbmp.h"
#include "varo3ids.h"

HintGeometry HintGeometryOf(const RECT& r) {
  const int h = r.bottom - r.top;
  const int a = h / 10;
  HintGeometry g;
  g.shadow = RECT{r.left + a, r.top + a, r.right, r.bottom};
  g.label = RECT{r.left, r.top, r.right - a, r.bottom - a};
  g.fontHeight = (h - a) * 9 / 10;
  return g;
}

void PaintHint(HDC hdc, const RECT& r, const char* text, const char* face) {
  CDC* dc = CDC::FromHandle(hdc);
  const HintGeometry g = HintGeometryOf(r);
  CBrush shadow(RGB(106, 106, 106));
  // The shadow goes first, because the label then covers all but a strip of it at the right and
  // bottom. A client 30 high gives a strip of 3 and a font height of 27 * 9 / 10 = 24.
  dc->FillRect(&g.shadow, &shadow);
  CBrush label((COLORREF)0xD5FFFF);
  dc->FillRect(&g.label, &label);
  CFont font;
  CFont* old = SelectMyFont(dc, &font, face, g.fontHeight, 0, 400, 0, 0, 0);
  dc->SetBkMode(TRANSPARENT);
  RECT all = r;
  dc->DrawText(text, -1, &all, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc->SelectObject(old);
}

CHintWnd::CHintWnd(CWnd* owner) : m_owner(owner) {
  CreateEx(0, nullptr, "", WS_POPUP | WS_DISABLED, RECT{0, 0, 1, 1}, owner, 0);
}

CHintWnd::~CHintWnd() {
  if (m_hWnd) DestroyWindow();
}

void CHintWnd::OnPaint() {
  CPaintDC dc(this);
  RECT r;
  GetClientRect(&r);
  PaintHint(dc.GetSafeHdc(), r, m_text, ScreenFace().c_str());
}

void CHintWnd::HideAndRepaintOwner() {
  ShowWindow(SW_HIDE);
  if (!m_owner || !m_owner->m_hWnd) return;
  if (auto* tana = dynamic_cast<CTanaFrame*>(m_owner)) tana->UpdateCustomers();
  m_owner->Invalidate(FALSE);
  m_owner->UpdateWindow();
}

BOOL CHintWnd::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg != WM_V3_HINTTIMER) return CWnd::OnMessage(msg, w, l, result);
  *result = 0;
  // w is the timer id and l the delay in milliseconds; a delay of 0 cancels that timer and hides a
  // visible label at once.
  if (l != 0) {
    SetTimer(w, (UINT)l);
  } else {
    KillTimer(w);
    if (IsWindowVisible()) HideAndRepaintOwner();
  }
  return TRUE;
}

void CHintWnd::Dismiss() {
  if (!m_hWnd) return;
  for (uintptr_t t : {1u, 2u, 3u}) KillTimer(t);
  if (IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CHintWnd::OnTimer(uintptr_t id) {
  // Windows timers repeat, so each is stopped at its first tick.
  KillTimer(id);
  switch (id) {
    case 1:
      // A hint belongs to the screen it was asked on: a hidden screen shows none.
      if (m_owner && m_owner->m_hWnd && !m_owner->IsWindowVisible()) break;
      ShowWindow(SW_SHOWNOACTIVATE);
      Invalidate();
      UpdateWindow();
      SetTimer(2, 2000);
      break;
    case 2:
      HideAndRepaintOwner();
      break;
    case 3:
      if (m_pane) ::PostMessage(m_pane, WM_V3_PANEDRAWER, 0, 0);
      break;
    default:
      break;
  }
}
