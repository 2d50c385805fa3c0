// The preview pane of the print dialog: the current page on a white ground, magnified twice
// around a clicked point and moved by dragging, and, while 編集 is ticked, free frames drawn
// as rubber bands, chosen by a click and moved and resized with the mouse through the
// rectangle tracker.
#include <algorithm>
#include <cstdlib>

#include "addressprint/cursors.h"
#include "mituprndlg.h"
#include "plat/cursor.h"
#include "plat/resources.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "prnids.h"
#include "rovena3/rovena3.h"

namespace {

// The pane's four cursors: grabbing hand, open hand and magnifier as the address
// printing's preview has them, and a pencil.
const char* const kPencil[] = {
    "...........XX...", "..........X..X..", ".........X...X..", "........X...X...",
    ".......X...X....", "......X...X.....", ".....X...X......", "....X...X.......",
    "...X...X........", "..X...X.........", ".XX..X..........", ".X.XX...........",
    "X..X............", "XXX.............", "X...............", "................"};
const plat::CursorArt kPencilArt{0, 14, kPencil, 16};
// The same four ids stand in ids[] in SetPreviewCursor, where the kind 1 to 4 is the index: 1
// gives 163, 2 gives 162, 3 gives 180, 4 gives 209. A cursor added here needs an entry there as
// well.
const plat::CursorRes kPaneCursors[] = {{163, nullptr, &addressprint::kGrabCursorArt},
                                        {162, nullptr, &addressprint::kOpenHandCursorArt},
                                        {180, nullptr, &addressprint::kLoupeCursorArt},
                                        {209, nullptr, &kPencilArt}};

// Runs at every cursor change and at mouse moves while the frames are edited, so the flag lets the
// registration happen once. The set is static because its address is handed over.
void RegisterPaneCursors() {
  static bool done = false;
  if (done) return;
  done = true;
  static plat::ResourceSet set;
  set.cursors = kPaneCursors;
  // Written by hand, so it has to follow the number of rows in kPaneCursors.
  set.cursorCount = 4;
  plat::RegisterResources(&set);
}

// The edges count as outside: with left 10 and right 20, x from 11 to 19 is in. An empty rect
// holds no point.
bool StrictlyInside(const RECT& r, POINT p) { return p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom; }

}  // namespace

// Where a point lies on the selected frame: the tracker's handle codes, 8 inside, -1
// outside or no selection.
int CPrnPreviewWnd::HitTest(POINT p) {
  if (!m_Owner || m_SelFrame < 0 || m_SelFrame >= m_Owner->freeFrameCount) return -1;
  // Between drags the tracker is brought back to the selection. During a drag its own rect is the
  // live one, and overwriting it would throw the frame back to where it started.
  if (!m_Tracker.IsDragging()) m_Tracker.m_rect = m_SelRect;
  return m_Tracker.HitTest(p);
}

void CPrnPreviewWnd::SetPreviewCursor(int kind) {
  RegisterPaneCursors();
  m_CursorKind = kind;
  const int ids[] = {0, 163, 162, 180, 209};
  HCURSOR c = kind >= 1 && kind <= 4 ? ::LoadCursor(AfxGetInstanceHandle(), ids[kind]) : nullptr;
  // OnMouseMove sets sizing and cross cursors over the frames, and WM_SETCURSOR arrives as well.
  // Leaving those in place keeps the pencil from flickering over them. System cursors are shared,
  // so comparing handles is enough.
  if (kind == 4) {
    const HCURSOR now = ::GetCursor();
    for (const char* keep : {IDC_SIZEALL, IDC_CROSS, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS, IDC_SIZEWE})
      if (now && now == ::LoadCursor(nullptr, keep)) return;
  }
  ::SetCursor(c ? c : ::LoadCursor(nullptr, IDC_ARROW));
}

// The loop doesn't stop at the first hit: of overlapping frames the highest index wins. Returns -1
// where there is none.
int CPrnPreviewWnd::FrameAtPoint(int x, int y) {
  if (!m_Owner) return -1;
  int found = -1;
  for (int i = 0; i < m_Owner->freeFrameCount; ++i) {
    RECT r;
    m_Owner->GetFreeFrameRect(i, &r);
    if (StrictlyInside(r, POINT{x, y})) found = i;
  }
  return found;
}

// Keeps the clicked point relative to the page corner as the scroll: page left 20 and a click at
// 120 give 100. A second call returns to the plain view and drops the scroll.
void CPrnPreviewWnd::ToggleZoomAt(int x, int y) {
  if (x <= 0 || y <= 0) return;
  if (m_ViewMode == 1) {
    m_ViewMode = 2;
    m_ScrollX = x - m_PageRect.left;
    m_ScrollY = y - m_PageRect.top;
  } else {
    m_ViewMode = 1;
    m_ScrollX = m_ScrollY = 0;
  }
  if (m_hWnd) Invalidate();
}

void CPrnPreviewWnd::InvalidateFrameRects(const RECT* before, const RECT* after) {
  for (const RECT* r : {before, after}) {
    if (!r) continue;
    RECT big = *r;
    ToBigRect(&big);
    InvalidateRect(&big, TRUE);
  }
}

void CPrnPreviewWnd::OnPaint() {
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  if (!m_Owner) return;
  const int colour = m_Owner->m_ColorId == 1 ? 1 : 4;
  if (m_ViewMode == 2) {
    // Magnified twice: the whole page drawn once, then enlarged so that the anchor's page
    // point keeps its place in the pane.
    const int w = client.right - client.left, h = client.bottom - client.top;
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    // Made from the paint DC: a new memory DC holds a monochrome bitmap, and one compatible with
    // that would lose the colours.
    bmp.CreateCompatibleBitmap(&dc, w, h);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(&client, RGB(255, 255, 255));
    const int sx = m_ScrollX, sy = m_ScrollY;
    // Zero while the page is drawn, so the scroll enters only through the source of the blit
    // below.
    m_ScrollX = m_ScrollY = 0;
    m_Owner->DrawPage(1, &mem, 0, 0, 1.0, colour);
    m_ScrollX = sx;
    m_ScrollY = sy;
    // With page left 20 and scroll 100 the source starts at 20 + 80 / 2 = 60. Page point 120 then
    // lands at (120 - 60) * 2 = 120, just where it was clicked.
    const int srcX = m_PageRect.left + (sx - m_PageRect.left) / 2, srcY = m_PageRect.top + (sy - m_PageRect.top) / 2;
    dc.StretchBlt(0, 0, w, h, &mem, srcX, srcY, w / 2, h / 2, SRCCOPY);
    // A bitmap can't be deleted while it is selected, and bmp is destroyed before mem.
    mem.SelectObject(old);
    return;
  }
  // The page with its contents and free frames.
  m_Owner->DrawPage(1, &dc, 0, 0, 1.0, colour);
  dc.SelectStockObject(NULL_BRUSH);
  // The selection with its resize handles while the frames are edited; the rectangle
  // being dragged in its place meanwhile.
  if (m_Owner->IsFreeFrameEdit() && m_SelFrame >= 0 && m_SelFrame < m_Owner->freeFrameCount) {
    if (!m_Tracking) m_Tracker.m_rect = m_SelRect;
    m_Tracker.Draw(dc.m_hDC);
  } else if (m_Tracking == 2) {
    const RECT& band = m_Tracker.m_rect;
    dc.Rectangle(band.left, band.top, band.right, band.bottom);
  }
}

void CPrnPreviewWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  m_ClientW = cx;
  m_ClientH = cy;
}

BOOL CPrnPreviewWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_Owner && m_Owner->IsFreeFrameEdit()) SetPreviewCursor(4);
  else if (m_ZoomRequest) SetPreviewCursor(3);
  else if (m_Drag == 1) SetPreviewCursor(1);
  else if (m_Drag == 2) SetPreviewCursor(2);
  else return CWnd::OnSetCursor(wnd, hitTest, message);
  return TRUE;
}

void CPrnPreviewWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (!m_Owner) return;
  if (m_Owner->IsFreeFrameEdit() && !m_ZoomRequest && m_ViewMode == 1) {
    const POINT at{pt.x, pt.y};
    const int hit = HitTest(at);
    // Only the handles 0 to 7 resize. A hit inside (8) goes on to FrameAtPoint, so a frame lying
    // over the selected one can take the click.
    if (hit >= 0 && hit < 8) {
      m_Tracker.BeginDrag(hit, at);
      // m_Tracking is 1 while a frame moves, 2 for a new rubber band, 3 while resizing and 0
      // otherwise. OnLButtonUp chooses its work by it.
      m_Tracking = 3;
      SetCapture();
      return;
    }
    // The frame drawn last lies on top.
    const int f = FrameAtPoint(pt.x, pt.y);
    if (f >= 0) {
      RECT r;
      m_Owner->GetFreeFrameRect(f, &r);
      m_Owner->SelectFreeFrame(f);
      m_SelRect = r;
      m_Tracker.m_rect = r;
      m_Tracker.BeginDrag(CRectTracker::hitMiddle, at);
      m_Tracking = 1;
      SetCapture();
      m_Owner->InvalidateFreeFrames();
      return;
    }
    m_Tracker.BeginDrag(CRectTracker::hitNothing, at);
    m_Tracking = 2;
    SetCapture();
    return;
  }
  if (m_ZoomRequest) {
    if (m_ViewMode == 1) {
      ToggleZoomAt(pt.x, pt.y);
      SetPreviewCursor(2);
      m_Drag = 2;
      m_ZoomRequest = 0;
    } else {
      SetPreviewCursor(3);
    }
  } else if (m_ViewMode == 2) {
    SetPreviewCursor(1);
    m_Last = POINT{pt.x, pt.y};
    m_Drag = 1;
  } else {
    SetPreviewCursor(0);
    m_Drag = 0;
  }
  (void)flags;
}

void CPrnPreviewWnd::OnMouseMove(UINT flags, CPoint pt) {
  if (m_Tracking) {
    const RECT before = m_Tracker.m_rect;
    m_Tracker.DragTo(POINT{pt.x, pt.y});
    InvalidateFrameRects(&before, &m_Tracker.m_rect);
    return;
  }
  if (m_Owner && m_Owner->IsFreeFrameEdit()) {
    RegisterPaneCursors();
    const POINT at{pt.x, pt.y};
    const HCURSOR pencil = ::LoadCursor(AfxGetInstanceHandle(), 209);
    if (HitTest(at) >= 0) m_Tracker.SetCursor(at);
    else if (FrameAtPoint(pt.x, pt.y) >= 0) ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    else ::SetCursor(pencil ? pencil : ::LoadCursor(nullptr, IDC_ARROW));
    return;
  }
  m_InsidePane = pt.x > 0 && pt.y > 0 ? 1 : 0;
  if (m_Drag == 1) {
    // The page drag takes no mouse capture, so a release outside the pane can be missed. The next
    // move without exactly the left button down ends the drag here.
    if (flags == MK_LBUTTON && pt.x > 0 && pt.y > 0) {
      // The scroll grows against the mouse: 10 pixels to the left add 10, OnPaint halves that to 5
      // source pixels, and enlarged twice the picture moves 10, level with the mouse.
      m_ScrollX += m_Last.x - pt.x;
      m_ScrollY += m_Last.y - pt.y;
      m_Last = POINT{pt.x, pt.y};
      Invalidate(FALSE);
      UpdateWindow();
    } else {
      m_Drag = 2;
    }
  }
}

void CPrnPreviewWnd::OnLButtonUp(UINT, CPoint pt) {
  if (m_ViewMode == 2 && !m_Tracking) {
    SetPreviewCursor(2);
    m_Drag = 2;
  }
  if (!m_Tracking) return;
  const int mode = m_Tracking;
  m_Tracking = 0;
  ::ReleaseCapture();
  const BOOL changed = m_Tracker.EndDrag(POINT{pt.x, pt.y});
  if (!m_Owner) return;
  if (mode == 1 || mode == 3) {
    if (changed) {
      // Asked for before the rect changes and again afterwards, so that both the old and the new
      // place are covered. The rect is then read back, so the selection shows what the owner
      // holds.
      m_Owner->InvalidateFreeFrame(1);
      m_Owner->SetFreeFrameRect(m_SelFrame, m_Tracker.m_rect);
      m_Owner->GetFreeFrameRect(m_SelFrame, &m_SelRect);
    }
    m_Owner->InvalidateFreeFrame(1);
    return;
  }
  // Both sides must reach 4 pixels: 40 by 3 is dropped, 4 by 4 becomes a frame. The repaint comes
  // first, so a dropped band's outline goes too.
  const RECT band = m_Tracker.m_rect;
  Invalidate();
  // A click without a drawn box makes no frame.
  if (band.right - band.left < 4 || band.bottom - band.top < 4) return;
  m_Owner->AddFreeFrame(band);
}

void CPrnPreviewWnd::OnRButtonDown(UINT, CPoint) {
  if (!m_Owner) return;
  // CheckDlgButton sends no notification, so the click is sent by hand. SendMessage returns only
  // after the dialog has handled it, and the test below sees the resulting state.
  m_Owner->CheckDlgButton(IDC_MP_ZOOM, m_Owner->IsDlgButtonChecked(IDC_MP_ZOOM) ? 0 : 1);
  m_Owner->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MP_ZOOM, BN_CLICKED), 0);
  if (m_ViewMode == 1 || !m_ZoomRequest) SetPreviewCursor(0);
}

void CPrnPreviewWnd::OnLButtonDblClk(UINT, CPoint pt) {
  if (!m_Owner || !m_Owner->IsFreeFrameEdit()) return;
  const int f = FrameAtPoint(pt.x, pt.y);
  if (f < 0) return;
  m_Owner->SelectFreeFrame(f);
  m_Owner->GetFreeFrameRect(f, &m_SelRect);
  m_Owner->InvalidateFreeFrames();
  // Posted, not sent, so this mouse handler has returned before the command runs.
  m_Owner->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_FF_DETAIL, BN_CLICKED), 0);
}
