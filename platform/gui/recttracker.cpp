// The rectangle tracker. A running Track takes the mouse and keyboard input of the window
// system before any window does (the input hook of input.cpp) and reads it, with what the
// program posts, from the thread's queue.
#include "plat/recttracker.h"

#include <algorithm>

#include "internal.h"
#include "plat/cursor.h"
#include "plat/gdi.h"
#include "plat/keys.h"
#include "plat/messages.h"
#include "plat/window.h"

namespace {

// Puts the edges in order, as a drag can pull one past its opposite: left 70, right 50 becomes
// left 50, right 70.
RECT Normal(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Right and bottom are exclusive, so an empty rectangle contains no point.
bool In(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// While a Track runs, the input of the window system is queued for its loop.
bool QueueForTracker(MSG* m) {
  switch (m->message) {
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_KEYDOWN:
      ::PostMessage(m->hwnd, m->message, m->wParam, m->lParam);
      return true;
    default:
      // These are answered true like the posted ones but are not posted, so the hook adds none of
      // them to the loop's queue.
      return m->message == WM_LBUTTONDBLCLK || m->message == WM_RBUTTONUP || m->message == WM_KEYUP ||
             m->message == WM_CHAR;
  }
}

}  // namespace

CRectTracker::CRectTracker(const RECT& rect, UINT style, int handleSize)
    : m_rect(rect), m_nStyle(style), m_nHandleSize(handleSize) {}

void CRectTracker::GetHandleRect(int handle, RECT* out) const {
  const RECT r = Normal(m_rect);
  const int s = m_nHandleSize;
  // Centres the middle handles on the edges: with left 10, right 110 and size 8, mx is 56 and the
  // handle spans 56 to 64.
  const int mx = (r.left + r.right) / 2 - s / 2, my = (r.top + r.bottom) / 2 - s / 2;
  // The top-left corner of each handle: inside the frame, or just beyond it.
  const bool out_ = (m_nStyle & resizeOutside) != 0;
  // With left 10, right 110 and size 8, the left handles start at 10 and the right ones at 102;
  // with resizeOutside they start at 2 and 110.
  const int l = out_ ? r.left - s : r.left, t = out_ ? r.top - s : r.top;
  const int rt = out_ ? r.right : r.right - s, b = out_ ? r.bottom : r.bottom - s;
  POINT at{l, t};
  switch (handle) {
    case hitTopLeft: at = {l, t}; break;
    case hitTopRight: at = {rt, t}; break;
    case hitBottomRight: at = {rt, b}; break;
    case hitBottomLeft: at = {l, b}; break;
    case hitTop: at = {mx, t}; break;
    case hitRight: at = {rt, my}; break;
    case hitBottom: at = {mx, b}; break;
    case hitLeft: at = {l, my}; break;
    default: break;
  }
  *out = RECT{at.x, at.y, at.x + s, at.y + s};
}

int CRectTracker::HitTest(POINT pt) const {
  // Handles are tried before the interior, so a handle lying inside the frame resizes rather than
  // moves. On a small rectangle whose handles overlap, the first in hit code order wins.
  for (int h = hitTopLeft; h <= hitLeft; ++h) {
    RECT box;
    GetHandleRect(h, &box);
    if (In(box, pt)) return h;
  }
  return In(Normal(m_rect), pt) ? hitMiddle : hitNothing;
}

void CRectTracker::Draw(HDC dc) const {
  const RECT r = Normal(m_rect);
  // The null brush makes Rectangle draw the outline only and leave the contents visible.
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  ::SelectObject(dc, old);
  // ETO_OPAQUE fills each handle box with the background colour, so that colour is set to black
  // here and put back after the loop.
  const COLORREF bk = ::SetBkColor(dc, RGB(0, 0, 0));
  for (int h = hitTopLeft; h <= hitLeft; ++h) {
    RECT box;
    GetHandleRect(h, &box);
    ::ExtTextOut(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
  }
  ::SetBkColor(dc, bk);
}

BOOL CRectTracker::SetCursor(POINT clientPt) const {
  // Indexed by hit code, the eight handles first and hitMiddle last; a change in the order of
  // those constants must be made here too.
  static const char* const kSizing[] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                                        IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL};
  const int hit = HitTest(clientPt);
  if (hit == hitNothing) return FALSE;
  ::SetCursor(::LoadCursor(nullptr, kSizing[hit]));
  return TRUE;
}

void CRectTracker::BeginDrag(int hit, POINT pt) {
  dragging_ = true;
  hit_ = hit;
  start_ = pt;
  // Saved before a rubber band collapses m_rect to a point, so that a cancel brings back the
  // rectangle from before the drag.
  orig_ = m_rect;
  if (hit == hitNothing) {
    const RECT old = m_rect;
    m_rect = RECT{pt.x, pt.y, pt.x, pt.y};
    if (!Same(old, m_rect)) OnChangedRect(old);
  }
}

void CRectTracker::DragTo(POINT pt) {
  if (!dragging_) return;
  // Each move is measured from the start point and applied to orig_, not to the last m_rect, so
  // what AdjustRect changed on one move does not add up over the next. A drag begun at x 12 and
  // now at 20 puts a left edge of 10 at 18.
  const int dx = pt.x - start_.x, dy = pt.y - start_.y;
  RECT r = orig_;
  const int h = hit_;
  if (h == hitNothing) {
    r = RECT{start_.x, start_.y, pt.x, pt.y};
  } else if (h == hitMiddle) {
    r = RECT{orig_.left + dx, orig_.top + dy, orig_.right + dx, orig_.bottom + dy};
  } else {
    if (h == hitTopLeft || h == hitBottomLeft || h == hitLeft) r.left += dx;
    if (h == hitTopRight || h == hitBottomRight || h == hitRight) r.right += dx;
    if (h == hitTopLeft || h == hitTopRight || h == hitTop) r.top += dy;
    if (h == hitBottomRight || h == hitBottomLeft || h == hitBottom) r.bottom += dy;
  }
  // AdjustRect gets ordered edges even after a handle crossed the opposite side; its result is
  // stored without being ordered again.
  r = Normal(r);
  AdjustRect(h, &r);
  if (Same(r, m_rect)) return;
  const RECT old = m_rect;
  m_rect = r;
  OnChangedRect(old);
}

BOOL CRectTracker::EndDrag(POINT pt, bool cancel) {
  if (!dragging_) return FALSE;
  if (cancel) {
    if (!Same(m_rect, orig_)) {
      const RECT old = m_rect;
      m_rect = orig_;
      OnChangedRect(old);
    }
  } else {
    // The release point counts as a last move. This must come before dragging_ is cleared, since
    // DragTo does nothing without it.
    DragTo(pt);
  }
  dragging_ = false;
  if (cancel) return FALSE;
  // A rubber band succeeds only if it encloses some area: 5 wide and 0 high gives FALSE. A move or
  // resize succeeds only if the rectangle ended up different.
  if (hit_ == hitNothing) return m_rect.right > m_rect.left && m_rect.bottom > m_rect.top;
  return !Same(m_rect, orig_);
}

void CRectTracker::AdjustRect(int, RECT*) {}

void CRectTracker::Repaint(const RECT& r) const {
  // The frame's pen and the handles reach a little beyond an inside rectangle; outside
  // handles a whole handle beyond.
  const int m = (m_nStyle & resizeOutside) ? m_nHandleSize + 1 : 1;
  // With outside handles of size 8, m is 9, so the area grows by 9 on each side.
  const RECT big{r.left - m, r.top - m, r.right + m, r.bottom + m};
  ::InvalidateRect(wnd_, &big, TRUE);
}

void CRectTracker::OnChangedRect(const RECT& old) {
  // The window is known only while RunDrag is active; a drag stepped through BeginDrag, DragTo and
  // EndDrag by themselves changes the rectangle without painting.
  if (!wnd_) return;
  // Old and new areas are both invalidated before UpdateWindow, so the erasing and the redrawing
  // happen in the same paint.
  Repaint(old);
  Repaint(m_rect);
  ::UpdateWindow(wnd_);
}

BOOL CRectTracker::Track(HWND wnd, POINT pt) {
  const int hit = HitTest(pt);
  if (hit == hitNothing) return FALSE;
  return RunDrag(wnd, hit, pt);
}

BOOL CRectTracker::TrackRubberBand(HWND wnd, POINT pt) { return RunDrag(wnd, hitNothing, pt); }

BOOL CRectTracker::RunDrag(HWND wnd, int hit, POINT pt) {
  // The dragging_ test refuses a second drag started from a message dispatched by the loop below.
  if (!wnd || !::IsWindow(wnd) || dragging_) return FALSE;
  wnd_ = wnd;
  ::SetCapture(wnd);
  plat::gui::AppHookFn& hook = plat::gui::TrackerInputHook();
  // Kept so that the previous hook is put back when the loop ends.
  const plat::gui::AppHookFn before = hook;
  hook = QueueForTracker;
  BeginDrag(hit, pt);
  BOOL changed = FALSE;
  for (;;) {
    // Checked on every turn, since a dispatched message may have moved the capture elsewhere; the
    // drag then ends as cancelled.
    if (::GetCapture() != wnd) {
      changed = EndDrag(pt, true);
      break;
    }
    MSG m{};
    if (!::GetMessage(&m, nullptr, 0, 0)) {
      // GetMessage has taken WM_QUIT off the queue; it is posted again with its exit code so that
      // the outer loop ends too.
      changed = EndDrag(pt, true);
      ::PostQuitMessage((int)m.wParam);
      break;
    }
    const bool mouse = m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP || m.message == WM_RBUTTONDOWN;
    if (mouse) {
      // The casts keep the sign: a captured mouse left of the client area sends 0xFFFB for x,
      // which must read as -5.
      POINT p{(short)LOWORD(m.lParam), (short)HIWORD(m.lParam)};
      if (m.hwnd && m.hwnd != wnd) {
        ::ClientToScreen(m.hwnd, &p);
        ::ScreenToClient(wnd, &p);
      }
      if (m.message == WM_MOUSEMOVE) {
        DragTo(p);
        pt = p;
        continue;
      }
      // Releasing the left button accepts the rectangle; pressing the right one restores the
      // original.
      changed = EndDrag(p, m.message == WM_RBUTTONDOWN);
      break;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      changed = EndDrag(pt, true);
      break;
    }
    // Other keys and presses are swallowed during a drag, while the rest, such as paints and
    // timers, is dispatched so that windows stay alive.
    if (m.message == WM_KEYDOWN || m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONDBLCLK) continue;
    ::DispatchMessage(&m);
  }
  hook = before;
  // Released only if still held here, so a capture that another window took during the drag is
  // left alone.
  if (::GetCapture() == wnd) ::ReleaseCapture();
  wnd_ = nullptr;
  return changed;
}
