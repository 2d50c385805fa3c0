// One entry book of the open ledger: its header texts and marks, the hover hand, and the
// click of each screen mode.
#include <cstdio>
#include <cstdlib>

#include "entryactions.h"
#include "daichoudlgs.h"
#include "ferrow3/ferrow3.h"
#include "ledgerops.h"
#include "ledgerscreen.h"
#include "plat/keys.h"
#include "plat/msgbox.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "screendraw.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"
#include "tirnel3/startup.h"
#include "varo5ids.h"
#include "varo5state.h"
#include "varo5view.h"
#include "wembly3/wembly3.h"

namespace {
// Layout units: positions in Draw are given for a window of 1480 by 330 and scaled to the real
// size.
constexpr int kW = 1480, kH = 330;
// Scales layout units to pixels with integer division. At W 740 and H 165, Box(120, 15, 1480, 55)
// gives left 60, top 7, right 800 and bottom 34, so a box may reach past the window's right edge.
RECT Box(int x, int y, int w, int h, int W, int H) {
  RECT r;
  r.left = x * W / kW;
  r.top = y * H / kH;
  r.right = r.left + w * W / kW;
  r.bottom = r.top + h * H / kH;
  return r;
}
// Texts never grow past their box's height, so that the larger ones of the header row
// stay clear of the marks beside them; a text with a mark to its right (room > 0, in the
// window's units) is also made smaller until it ends before the mark, as a wide date does
// in a narrow window.
void Text(HDC dc, const char* text, const RECT& box, int factor, COLORREF colour, int room = 0, int W = 0) {
  const int bh = box.bottom - box.top;
  // The factor is in tenths of the box's height and is capped at 10: 25 gives the same height as
  // 10, and only a value below 10 makes the text smaller.
  int height = bh * (factor < 10 ? factor : 10) / 10;
  if (room > 0 && W > 0 && height > 1) {
    LOGFONT lf;
    MakeLogFont(&lf, "ＭＳ ゴシック", height, 0, 650, 0, 0, 0);
    const int width = MyGetTextLength(dc, text, &lf);
    const int roomPx = room * W / kW;
    // Width is taken to grow in step with height, so one proportion is enough: at height 40, a
    // text 400 wide with room for 295 comes down to 29. A result of 0 is raised to 1.
    if (width > roomPx && width > 0) height = height * roomPx / width;
    if (height < 1) height = 1;
  }
  DrawVaro5Text(dc, text, box, height, 0, 650, 4, 1, colour);
}
}  // namespace

int CChoumenWnd::EntryIndex() const { return pos + Varo5().firstEntry; }

// Places the hover hand, a square with sides of half the window's height, near the bottom and
// right of the middle. At 1480 by 330 it is 165 wide, from 876,149 to 1041,314. Draw and the hover
// code share this rectangle, so the part repainted is the part drawn.
void CChoumenWnd::OnSize(UINT, int cx, int cy) {
  const int a = cy / 2;
  grab.top = cy - a * 11 / 10;
  grab.bottom = grab.top + a;
  grab.left = (cx - a) * 2 / 3;
  grab.right = grab.left + a;
}

void CChoumenWnd::OnPaint() {
  CPaintDC paint(this);
  RECT r;
  GetClientRect(&r);
  Draw(paint.GetSafeHdc(), r);
}

// r has to start at 0,0 as a client rectangle does, because Box scales from the origin and doesn't
// add r.left or r.top.
void CChoumenWnd::Draw(HDC h, const RECT& r) {
  CDC& dc = *CDC::FromHandle(h);
  const int W = r.right - r.left, H = r.bottom - r.top;
  const int i = EntryIndex();
  // The picked entry is shown as an open book while a mode is on. The ledger is compared too,
  // because after a change of ledger the same index means another entry.
  const bool opened = screen && Varo5().currentLedger == screen->m_pickedLedger && screen->m_mode != 0 &&
                      i == screen->m_pickedEntry;
  DrawVaro5Bitmap(h, r, opened ? "choumen2.bmp" : "choumen1.bmp", SRCCOPY);
  // With no ledger open an empty record stands in. Its kind is 0, so the book is drawn without
  // texts or marks.
  const TanpEntryRecord e = Varo5().currentLedger >= 0 ? EntryAt(i) : TanpEntryRecord{};
  if (e.kind != 0) {
    dc.SetBkMode(TRANSPARENT);
    // Kinds 3 and 4 are written in green, and kinds 1 and 3 are headed as invoices, so kind 3 is a
    // green invoice and kind 2 a black estimate.
    const COLORREF c = (e.kind == 3 || e.kind == 4) ? RGB(0, 128, 0) : RGB(0, 0, 0);
    char t[256];
    std::snprintf(t, sizeof t, (e.kind == 1 || e.kind == 3) ? "請求No.%-20s" : "見積No.%-20s", FieldText(e.number).c_str());
    Text(h, t, Box(120, 15, 1480, 55, W, H), 10, c);
    std::snprintf(t, sizeof t, "取引先%s", FieldText(e.customer).c_str());
    Text(h, t, Box(120, 70, 1480, 55, W, H), 10, c);
    std::snprintf(t, sizeof t, "工事名%s", FieldText(e.kouji).c_str());
    Text(h, t, Box(120, 125, 1480, 55, W, H), 10, c);
    std::snprintf(t, sizeof t, "件  名%s", FieldText(e.kenmei).c_str());
    Text(h, t, Box(120, 180, 1480, 55, W, H), 10, c);
    const std::string base = (const char*)GetDataDrv(3) + FieldText(e.stem);
    const TanpLedgerRecord l = LedgerAt(Varo5().currentLedger);
    const bool sound = EntryNamesSound(l, e);
    // The stem becomes part of a path, so files are looked up only when EntryNamesSound accepts
    // the ledger and the entry. Otherwise the marks stay zero and no drawing or document mark
    // appears.
    const EntryFileMarks marks = sound ? FileMarksOf(base) : EntryFileMarks{};
    if (Varo5Program().cad == 1 && sound) {
      char n[16];
      std::snprintf(n, sizeof n, "%2d", marks.drawings);
      if (std::atoi(n) > 0) {
        DrawVaro5Bitmap(h, Box(120, 250, 70, 55, W, H), "cad.bmp", SRCCOPY);
        Text(h, n, Box(190, 250, 750, 55, W, H), 20, c);
      }
    }
    std::snprintf(t, sizeof t, "合計金額 %15s", KanmaFormat_1(e.total, 0));
    // The amount ends inside the entry's frame: the line is made smaller until it fits.
    Text(h, t, Box(830, 250, 1480, 55, W, H), 10, c, kW - 830 - 40, W);
    // The room of 295 units ends the date at 995, just before the printer mark at 1000.
    Text(h, FieldText(e.date).c_str(), Box(700, 20, 550, 55, W, H), 25, c, 295, W);
    DrawVaro5Bitmap(h, Box(1000, 20, 70, 50, W, H), e.printed ? "printer1.bmp" : "printer2.bmp", SRCCOPY);
    Text(h, e.printed ? "済" : "未", Box(1090, 20, 80, 60, W, H), 30, c);
    if (marks.wvz != 0)
      DrawVaro5Bitmap(h, Box(1170, 20, 50, 50, W, H), "siryou1.bmp", SRCCOPY);
    if (marks.doc != 0)
      DrawVaro5Bitmap(h, Box(1225, 20, 50, 50, W, H), "siryou2.bmp", SRCCOPY);
    char trade[16];
    Text(h, GetTradeName(trade, e.trade), Box(1300, 20, 550, 55, W, H), 20, c);
  }
  // The hollow brush keeps the red search frame from covering the entry drawn before it. The old
  // pen goes back into the DC before the new one is destroyed at the end of the block.
  if (screen && screen->m_searching == 1 && i == Varo5().currentEntry) {
    CPen pen(PS_SOLID, 3, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(HOLLOW_BRUSH));
    dc.RoundRect(r.left, r.top, r.right, r.bottom, 20, 20);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  }
  if (screen && Varo5Program().gijiCur == 1 && screen->m_entryHover >= 0 &&
      screen->m_entryHover + screen->m_entryHoverFirst == i) {
    // The mask has to come first: SRCAND cuts the hand's shape out of the background, and
    // SRCINVERT then puts the picture into it.
    DrawVaro5Bitmap(h, grab, "tana_grab_mask.bmp", SRCAND);
    DrawVaro5Bitmap(h, grab, "tana_grab.bmp", SRCINVERT);
  }
}

// Moves the hover hand to this entry and takes it off the ledger book or entry that had it. Only
// the grab rectangles are invalidated, not whole windows.
void CChoumenWnd::OnMouseMove(UINT, CPoint) {
  CLedgerScreenWnd& s = *screen;
  if (s.m_bookHover >= 0) {
    const int p = s.m_bookHover;
    s.m_bookHover = -1;
    s.m_entryHoverBefore = -1;
    if (p < 9 && s.m_books[p].m_hWnd) s.m_books[p].InvalidateRect(&s.m_books[p].grab, FALSE);
  }
  s.m_entryHover = pos;
  s.m_entryHoverFirst = Varo5().firstEntry;
  // Place plus first entry is compared, not the place alone, so scrolling under a resting pointer
  // counts as a new entry: place 1 goes from 5 to 9 when the first entry goes from 4 to 8. Moves
  // within one entry don't repeat the sound or the repaint.
  if (s.m_entryHover + s.m_entryHoverFirst != s.m_entryHoverBefore + s.m_entryHoverFirstBefore) {
    if (s.m_entryHoverBefore >= 0 && s.m_entryHoverBefore < 4)
      s.m_entries[s.m_entryHoverBefore].InvalidateRect(&s.m_entries[s.m_entryHoverBefore].grab, FALSE);
    MyPlaySound(Varo5Program().soundHelper, 8);
    InvalidateRect(&grab, FALSE);
    UpdateWindow();
    s.m_entryHoverBefore = s.m_entryHover;
    s.m_entryHoverFirstBefore = s.m_entryHoverFirst;
  }
  MyCursorSet(s.m_mode);
}

void CChoumenWnd::OnRButtonDown(UINT, CPoint pt) {
  ClientToScreen(&pt);
  PopUpMenu(pt.x, pt.y, AfxGetMainWnd(), IDR_POPUP_LEDGER);
}

void CChoumenWnd::OnLButtonDown(UINT, CPoint) { Click(GetAsyncKeyState(VK_SHIFT) < 0); }

// The screen's mode decides what a click does: 1 deletes, 2 picks an entry to copy and goes on to
// 3, 4 picks one to move and goes on to 5, 7 edits the header, and 23 and 24 receive drawings.
// Modes without a case open the entry. An empty place is ignored in the modes that need an entry,
// and the mode then stays on.
void CChoumenWnd::Click(bool shift) {
  CLedgerScreenWnd& s = *screen;
  Varo5State& v = Varo5();
  if (v.currentLedger == -1) return;
  const int i = EntryIndex();
  const TanpEntryRecord e = EntryAt(i);
  const bool used = e.kind != 0;
  switch (s.m_mode) {
    case 1: {
      if (!used) return;
      char text[256];
      std::snprintf(text, sizeof text, "見積/請求［%s:%s］を削除してもいいですか。", FieldText(e.kouji).c_str(),
                    FieldText(e.customer).c_str());
      if (MessageBox(m_hWnd, text, "確認", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
      v.currentEntry = i;
      DeleteEntry(i);
      // With Shift held the delete mode stays on, so several entries can be deleted in a row.
      if (!shift) {
        v.currentEntry = -1;
        s.EndMode();
      }
      for (int p = pos; p < 4; ++p) s.m_entries[p].Invalidate();
      return;
    }
    case 2:
      if (!used) return;
      v.currentEntry = i;
      s.m_pickedLedgerKind = LedgerKindAt(v.currentLedger);
      // Kind 2 marks the pick as an entry; mode 5 refuses kind 1, a ledger. The source is kept in
      // the screen because the next click may come to another window.
      s.m_pickKind = 2;
      s.m_pickedLedger = v.currentLedger;
      s.m_pickedEntry = i;
      s.m_mode = 3;
      Invalidate();
      MyCursorSet(3);
      return;
    case 3:
      // A copy goes to a ledger, so a click on an entry only shows the hint and leaves mode 3 on.
      MessageBox(m_hWnd, "複写先の台帳を選択してください。", "複写", MB_OK);
      return;
    case 4:
      if (!used) return;
      v.currentEntry = i;
      s.m_pickKind = 2;
      s.m_pickedLedger = v.currentLedger;
      s.m_pickedEntry = i;
      s.m_mode = 5;
      Invalidate();
      MyCursorSet(5);
      return;
    case 5:
      if (s.m_pickKind == 1) {
        MessageBox(m_hWnd, "台帳を帳面に移動できません。", "ｴﾗｰ", MB_OK);
        return;
      }
      // The target may be an empty place, as used isn't tested here. The selection is dropped
      // afterwards because an index may no longer name the same entry, and all the entries are
      // repainted.
      MoveEntryInLedger(s.m_pickedEntry, i);
      v.currentEntry = -1;
      s.EndMode();
      s.RepaintEntries();
      return;
    case 7: {
      if (!used) return;
      CTanpMituChgDlg dlg(this);
      dlg.m_number = FieldText(e.number).c_str();
      dlg.m_kouji = FieldText(e.kouji).c_str();
      dlg.m_kenmei = FieldText(e.kenmei).c_str();
      dlg.m_customer = FieldText(e.customer).c_str();
      dlg.m_department = FieldText(e.department).c_str();
      SplitDate(FieldText(e.date).c_str(), &dlg.m_year, &dlg.m_month, &dlg.m_day);
      // The kind only selects the dialog's captions; it isn't among the texts handed back to
      // ChangeEntryHeader.
      dlg.m_kind = e.kind;
      if (dlg.DoModal() == IDOK) {
        EntryTexts t;
        t.number = (const char*)dlg.m_number;
        t.kouji = (const char*)dlg.m_kouji;
        t.kenmei = (const char*)dlg.m_kenmei;
        t.customer = (const char*)dlg.m_customer;
        t.department = (const char*)dlg.m_department;
        t.year = dlg.m_year;
        t.month = dlg.m_month;
        t.day = dlg.m_day;
        ChangeEntryHeader(i, t);
        Invalidate();
      }
      // The mode ends on Cancel too, but then nothing is changed.
      s.EndMode();
      return;
    }
    case 14: case 15:
      MessageBeep(MB_ICONINFORMATION);
      return;
    case 23: case 24:
      if (used) ReceiveEntryDrawings(&s, i);
      return;
    default:
      if (!used) return;
      // EntryChosen is given no index, so the current entry is set before the call.
      v.currentEntry = i;
      MyPlaySound(Varo5Program().soundHelper, 9);
      if (CVaro5View* view = TheVaro5View()) view->EntryChosen();
      return;
  }
}
