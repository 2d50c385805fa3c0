/*
 * Shows six records of a customer's drawer and hands a clicked one to varo4. The owner names a
 * drawer with Request, and a later WM_V3_PANEDRAWER message loads it into Cabinet().hik, a table
 * shared with other screens, from which painting and hit tests read. Refresh therefore reloads the
 * table once others may have changed it. The first visible slot, m_first, links rows to slots:
 * slot = m_first + row.
 */
#include "mitupreview.h"

#include <cstring>

#include "boxdraw.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "ferrow3/ferrow3.h"
#include "hintwnd.h"
#include "mituentry.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "tanaframe.h"
#include "varo3ids.h"
#include "varo3start.h"

// For h = 605 a row is 100 high: y 150 gives row 1, while 0, 100 and 603 give -1. The pixels left
// over by the division belong to no row.
int HitRow(int h, int y) {
  const int H = h / 6;
  for (int i = 0; i < 6; ++i)
    if (H * i < y && y < H * (i + 1)) return i;
  return -1;
}

CMituPreviewWnd::CMituPreviewWnd(CTanaFrame* owner) : m_owner(owner) {
  CreateEx(0x20 /* transparent */, nullptr, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, RECT{0, 0, 1, 1}, owner, 30011);
  // At position 144 the six rows show slots 144 to 149. Scroll stops at the same number, so the
  // two must change together.
  SetScrollRange(SB_VERT, 0, 144);
}

CMituPreviewWnd::~CMituPreviewWnd() {
  // The window is destroyed here, while this class is still whole, rather than in a base
  // destructor.
  if (m_hWnd) DestroyWindow();
}

BOOL CMituPreviewWnd::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_V3_PANEDRAWER) {
    *result = 0;
    // A request for the drawer already shown is dropped, which saves reading the file again and
    // keeps the scroll position. ForgetShown empties m_shownStem so that the next request for a
    // named drawer loads.
    if (m_owner->m_preview == 1 && m_reqStem != m_shownStem) {
      m_shownSlot = m_reqSlot;
      LoadHikTable(m_reqStem.c_str());
      ++loads;
      m_first = 0;
      m_chosen = -1;
      SetScrollPos(SB_VERT, 0);
      Invalidate();
      m_shownStem = m_reqStem;
    }
    return TRUE;
  }
  if (msg == WM_V3_PANECLEAR) {
    *result = 0;
    if (m_owner->m_preview == 1) {
      m_shownSlot = m_reqSlot;
      // Zeroed records have flag 0, so all rows paint as empty and none can be clicked.
      std::memset(&Cabinet().hik, 0, sizeof Cabinet().hik);
      m_first = 0;
      m_chosen = -1;
      SetScrollPos(SB_VERT, 0);
      Invalidate();
      m_shownStem = m_reqStem;
    }
    return TRUE;
  }
  return CWnd::OnMessage(msg, w, l, result);
}

// Unlike a new drawer this keeps m_first, so the view stays where it was; only the chosen row is
// dropped.
void CMituPreviewWnd::Refresh() {
  if (m_owner->m_preview != 1) return;
  if (m_shownStem.empty()) {
    std::memset(&Cabinet().hik, 0, sizeof Cabinet().hik);
  } else {
    LoadHikTable(m_shownStem.c_str());
    ++loads;
  }
  m_chosen = -1;
  Invalidate();
}

void CMituPreviewWnd::OnPaint() {
  CPaintDC dc(this);
  RECT c;
  GetClientRect(&c);
  dc.SetBkMode(TRANSPARENT);
  const int H = (c.bottom - c.top) / 6;
  for (int i = 0; i < 6; ++i) {
    const int s = m_first + i;
    RECT row{c.left, c.top + H * i, c.right, c.top + H + H * i};
    DrawVaro3Bitmap(dc.GetSafeHdc(), row, s == m_chosen ? "mitu_title_m12.bmp" : "mitu_title12.bmp", SRCCOPY);
    // The background is already drawn, so a row beyond the last slot appears blank and the table
    // is not read past its end.
    if (s >= cabinet::kHikSlots) continue;
    const cabinet::HikRecord& rec = Cabinet().hik.rec[s];
    MituEntryMarks marks = MituEntryMarksOf(rec);
    // Here the word-processor document shows the first picture and the conditions
    // document the second.
    marks.wvzPicture = "siryou2.bmp";
    marks.docPicture = "siryou1.bmp";
    // Counts change places along with the pictures, so each kind keeps its own picture and only
    // the position differs: word-processor documents come first here, conditions documents second.
    std::swap(marks.wvzCount, marks.docCount);
    DrawMituEntry(dc.GetSafeHdc(), row, rec, marks);
  }
}

void CMituPreviewWnd::OnMouseMove(UINT, CPoint) {
  if (m_owner->m_hint) {
    m_owner->m_hint->SendMessage(WM_V3_HINTTIMER, 1, 0);
    m_owner->m_hint->SendMessage(WM_V3_HINTTIMER, 3, 0);
  }
}

BOOL CMituPreviewWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  MyCursorSet(-1);
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

// Page codes move by one record, just like line codes. Dragging takes effect with
// SB_THUMBPOSITION, and an unchanged position repaints nothing.
void CMituPreviewWnd::Scroll(int code, int pos) {
  int v = m_first;
  if (code == SB_LINEUP || code == SB_PAGEUP) {
    if (v > 0) --v;
  } else if (code == SB_LINEDOWN || code == SB_PAGEDOWN) {
    if (v != 144) ++v;
  } else if (code == SB_THUMBPOSITION) {
    v = pos;
  }
  if (v != m_first) {
    m_first = v;
    SetScrollPos(SB_VERT, v);
    Invalidate();
  }
}

void CMituPreviewWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) { Scroll((int)code, (int)pos); }

// Clicks count only while the owner has no pending operation and screen kind 1 or 2 is shown.
bool CMituPreviewWnd::Clickable() const {
  const int kind = Cabinet().screenKind;
  return m_owner->m_pending == -1 && (kind == 1 || kind == 2);
}

// Returns a row from 0 to 5, not a slot, so callers add m_first. Empty slots and row boundaries
// give -1.
int CMituPreviewWnd::UsedRowAt(int y) const {
  RECT c;
  GetClientRect(&c);
  const int r = HitRow(c.bottom - c.top, y);
  if (r < 0) return -1;
  const int s = m_first + r;
  if (s >= cabinet::kHikSlots || Cabinet().hik.rec[s].flag == 0) return -1;
  return r;
}

void CMituPreviewWnd::OnLButtonDown(UINT, CPoint pt) {
  if (!Clickable()) return;
  const int r = UsedRowAt(pt.y);
  if (r < 0) return;
  m_chosen = m_first + r;
  RECT c;
  GetClientRect(&c);
  const int H = c.bottom / 6;
  RECT row{c.left, H * r, c.right, H + H * r};
  InvalidateRect(&row, TRUE);
}

// The row under the pointer at release decides, not the one marked by the press.
void CMituPreviewWnd::OnLButtonUp(UINT, CPoint pt) {
  if (!Clickable()) return;
  const int r = UsedRowAt(pt.y);
  if (r < 0) return;
  // Both slots are set before the hand-over. The customer comes from m_shownSlot, which goes with
  // the drawer on display, as m_reqSlot may already name another.
  Cabinet().hikSlot = m_first + r;
  Cabinet().tanSlot = m_shownSlot;
  if (HandOffToVaro4() == 1) {
    // The program closes only if the hand-over returned 1. The close is posted, so this handler
    // finishes before the windows go away.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
  }
}
