// One ledger book of the shelf: its picture and name, the hover hand, and the click of
// each screen mode.
#include <cstdio>

#include "daichoudlgs.h"
#include "ferrow3/ferrow3.h"
#include "ledgerops.h"
#include "ledgerscreen.h"
#include "plat/keys.h"
#include "plat/msgbox.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "screendraw.h"
#include "seams.h"
#include "tirnel3/ime.h"
#include "varo5ids.h"
#include "varo5state.h"
#include "wembly3/wembly3.h"

// The shelf shows three books a row and scrolls by whole rows: position 4 with first row 2 is
// ledger 10.
int CLedgerBookWnd::LedgerIndex() const { return pos + 3 * Varo5().firstLedgerRow; }

// Places the square for the hover hand, a third of the window's width on each side. A 110 x 150
// window gives side 36, left 49, top 50, right 85 and bottom 86.
void CLedgerBookWnd::OnSize(UINT, int cx, int cy) {
  const int s = cx / 3;
  grab.top = cy / 3;
  grab.bottom = grab.top + s;
  grab.left = 2 * (cx - s) / 3;
  grab.right = grab.left + s;
}

void CLedgerBookWnd::OnPaint() {
  CPaintDC paint(this);
  RECT r;
  GetClientRect(&r);
  Draw(paint.GetSafeHdc(), r);
}

// The white label of the book pictures (12..98 x 86..131 of their 110 x 150 pixels),
// a pixel inside its edges: the name is drawn in it, shrunk to its width.
namespace {
RECT LedgerLabelBox(const RECT& r) {
  // The pixel positions are scaled to the window: at 220 x 300 the box is 26, 174, 194, 260.
  const int W = r.right - r.left, H = r.bottom - r.top;
  return RECT{r.left + W * 13 / 110, r.top + H * 87 / 150, r.left + W * 97 / 110, r.top + H * 130 / 150};
}

// The cover between the gold band at the top (rows 12..18) and the label, inside the dark
// edges: the kind word stands there whole. From the window's top edge the gothic face
// inked it onto the picture's edge and the band, where it read as cut.
RECT LedgerKindBox(const RECT& r) {
  const int W = r.right - r.left, H = r.bottom - r.top;
  // Left and top round up while right and bottom round down, so scaling never pushes the box over
  // the edges or the band. At width 100 the left edge, 4.5, becomes 5 and the right edge, 95.4,
  // becomes 95.
  return RECT{r.left + (W * 5 + 109) / 110, r.top + (H * 19 + 149) / 150, r.left + W * 105 / 110, r.top + H * 86 / 150};
}
}  // namespace

void CLedgerBookWnd::Draw(HDC h, const RECT& r) {
  CDC& dc = *CDC::FromHandle(h);
  const int L = LedgerIndex();
  const TanpLedgerRecord l = LedgerAt(L);
  const char* back = "daichou00.bmp";
  // The open ledger gets its own picture for its kind; a place of kind 0 keeps the blank one and
  // gets no text.
  if (L == Varo5().currentLedger && l.kind != 0) back = l.kind == 1 ? "daichou12.bmp" : "daichou22.bmp";
  else if (l.kind == 1) back = "daichou11.bmp";
  else if (l.kind == 2) back = "daichou21.bmp";
  DrawVaro5Bitmap(h, r, back, SRCCOPY);
  dc.SetBkMode(TRANSPARENT);
  const int height = (r.right - r.left) * 3 / 16;
  if (l.kind != 0) {
    DrawVaro5Text(h, l.kind == 1 ? "請求書" : "見積書", LedgerKindBox(r), height, 0, 400,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE, 1, RGB(0, 0, 0));
    char name[128];
    // Pads names shorter than 16 bytes with blanks; longer ones are not cut until the buffer's 127
    // bytes.
    std::snprintf(name, sizeof name, "%-16s", FieldText(l.name).c_str());
    DrawVaro5Text(h, name, LedgerLabelBox(r), height, 0, 400, 0, 0, RGB(0, 0, 0));
  }
  // Marks the ledger picked for a move with a green bar over the lowest tenth. The m_pickKind test
  // keeps an entry's pick from marking the book it came from.
  if (screen && screen->m_pickKind == 1 && screen->m_pickedLedger == L && screen->m_mode == 5) {
    RECT bar{r.left, r.top + (r.bottom - r.top) * 9 / 10, r.right, r.bottom};
    CBrush green(RGB(0, 255, 0));
    dc.FillRect(&bar, &green);
  }
  // Position and scroll row are combined into a ledger number, so after scrolling the hand stays
  // with its ledger and not with the window.
  if (screen && Varo5Program().gijiCur == 1 && screen->m_bookHover >= 0 &&
      screen->m_bookHover + 3 * screen->m_bookHoverRow == L) {
    // The mask must come first: it clears the hand's shape with AND, then the picture is added
    // with OR.
    DrawVaro5Bitmap(h, grab, "tana_grab_mask.bmp", SRCAND);
    DrawVaro5Bitmap(h, grab, "tana_grab.bmp", SRCPAINT);
  }
}

void CLedgerBookWnd::OnMouseMove(UINT, CPoint) {
  CLedgerScreenWnd& s = *screen;
  // The hand is on either an entry or a book, so the entry's is taken away first.
  if (s.m_entryHover >= 0) {
    const int p = s.m_entryHover;
    s.m_entryHover = -1;
    if (p < 4 && s.m_entries[p].m_hWnd) s.m_entries[p].InvalidateRect(&s.m_entries[p].grab, FALSE);
  }
  s.m_entryHoverBefore = -1;
  s.m_bookHover = pos;
  s.m_bookHoverRow = Varo5().firstLedgerRow;
  // Only a change of ledger goes further; otherwise every small mouse movement would repaint and
  // play the sound again.
  if (s.m_bookHover + 3 * s.m_bookHoverRow != s.m_bookHoverBefore + 3 * s.m_bookHoverRowBefore) {
    // Finds where the previously hovered ledger stands after scrolling: position 4 at row 2, with
    // row 3 now first, is position 1. Outside 0 to 8 it is off the shelf and needs no repaint.
    const int before = s.m_bookHoverBefore + 3 * (s.m_bookHoverRowBefore - Varo5().firstLedgerRow);
    if (s.m_bookHoverBefore >= 0 && before >= 0 && before < 9) s.m_books[before].InvalidateRect(&s.m_books[before].grab, FALSE);
    MyPlaySound(Varo5Program().soundHelper, 2);
    InvalidateRect(&grab, FALSE);
    UpdateWindow();
    s.m_bookHoverBefore = s.m_bookHover;
    s.m_bookHoverRowBefore = s.m_bookHoverRow;
  }
  MyCursorSet(s.m_mode);
}

void CLedgerBookWnd::OnRButtonDown(UINT, CPoint pt) {
  ClientToScreen(&pt);
  PopUpMenu(pt.x, pt.y, AfxGetMainWnd(), IDR_POPUP_LEDGER);
}

void CLedgerBookWnd::OnLButtonDown(UINT, CPoint) { Click(GetKeyState(VK_SHIFT) < 0); }

// Returns nothing on an empty place or a failed opening; a caller that depends on success has to
// compare currentLedger with L, as mode 7 does.
void CLedgerBookWnd::OpenLedger(int L) {
  CLedgerScreenWnd& s = *screen;
  if (LedgerKindAt(L) == 0) return;
  MyPlaySound(Varo5Program().soundHelper, 7);
  // Kept before the opening, so that the book that was open can be redrawn with its ordinary
  // picture.
  const int before = Varo5().currentLedger;
  if (OpenLedgerAt(L) != 1) return;
  if (before >= 0) s.RepaintBook(before);
  Invalidate();
  UpdateWindow();
  s.RepaintTitle();
  // The list starts again at the top, since the scroll position and hover belonged to the previous
  // ledger's entries.
  Varo5().firstEntry = 0;
  if (s.m_entryBar.m_hWnd) s.m_entryBar.SetScrollPos(0);
  s.m_entryHover = s.m_entryHoverBefore = -1;
  s.RepaintEntries();
}

// Carries out the screen's current mode on this book. A finished action calls EndMode, while a
// refused place or a cancelled dialog mostly returns without it, leaving the mode on for another
// click. The record is a copy read before any action, so it does not follow later changes.
void CLedgerBookWnd::Click(bool) {
  CLedgerScreenWnd& s = *screen;
  const int L = LedgerIndex();
  const TanpLedgerRecord l = LedgerAt(L);
  const bool used = l.kind != 0;
  switch (s.m_mode) {
    case 1: {
      if (!used) return;
      char text[256];
      std::snprintf(text, sizeof text, "台帳［%s］を削除してもいいですか。", FieldText(l.name).c_str());
      // The second button, No, is the default, so a stray Enter deletes nothing.
      if (MessageBox(m_hWnd, text, "確認", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
      DeleteLedger(L);
      s.EndMode();
      s.Reset();
      return;
    }
    case 3: {
      if (!used) {
        MessageBox(m_hWnd, "登録されている、台帳を選択して下さい。", "複写", MB_OK);
        return;
      }
      const int picked = s.m_pickedLedger, entry = s.m_pickedEntry;
      CopyEntryToLedger(L, picked, entry, s.m_placement);
      if (L == picked) s.RepaintEntries();
      else s.RepaintEntry(entry);
      Varo5().currentEntry = -1;
      s.EndMode();
      s.RepaintEntries();
      return;
    }
    case 4:
      if (!used) return;
      // First click of a ledger move: it records the source and switches to mode 5, where the next
      // click on a used book names the target.
      s.m_pickKind = 1;
      s.m_pickedLedger = L;
      s.m_mode = 5;
      Invalidate();
      return;
    case 5: {
      if (!used) return;
      if (s.m_pickKind == 1) {
        const int source = s.m_pickedLedger;
        // Read before the move. When the open ledger itself is moved, its old number no longer
        // stands for it, so none is left open.
        const bool wasOpen = source == Varo5().currentLedger;
        MoveLedger(L, source);
        if (wasOpen) Varo5().currentLedger = -1;
        LoadVaro5Blocks();
        s.EndMode();
        s.RepaintBooks();
        s.RepaintTitle();
        s.RepaintEntries();
        return;
      }
      // Dropping an entry on its own ledger moves nothing but still ends the mode.
      if (L != s.m_pickedLedger) MoveEntryToLedger(L, s.m_pickedLedger, s.m_pickedEntry);
      LoadVaro5Blocks();
      Varo5().currentEntry = -1;
      s.EndMode();
      s.RepaintEntries();
      return;
    }
    case 7: {
      if (!used) return;
      OpenLedger(L);
      if (Varo5().currentLedger != L) return;
      CDaichouChgDlg dlg(this);
      dlg.m_name = FieldText(l.name).c_str();
      dlg.m_nameAsCustomer = l.nameAsCustomer;
      if (dlg.DoModal() != IDOK) return;
      ChangeLedger(L, (const char*)dlg.m_name, dlg.m_nameAsCustomer);
      Invalidate();
      s.RepaintTitle();
      s.EndMode();
      return;
    }
    case 14:
      if (!used) {
        MessageBox(m_hWnd, "台帳は空です。", "保管", MB_OK);
        return;
      }
      OpenLedger(L);
      SeamSaveLedger(&s, L);
      s.EndMode();
      return;
    case 15:
      // Unlike saving, restoring accepts an empty place; only a used one is opened first.
      if (used) OpenLedger(L);
      SeamRestoreLedger(&s, L);
      s.EndMode();
      return;
    default:
      OpenLedger(L);
      return;
  }
}
