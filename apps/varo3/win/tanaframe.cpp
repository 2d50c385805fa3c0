/*
 * Paints the shelf screen and keeps its selection, scrolling, hover and layout in step. The frame
 * owns the child windows; these hold a pointer back to it plus their row or slot, and pass clicks
 * and mouse moves to it. What is open lives in the shared Cabinet() state and the scroll positions
 * in TheShelfScroll(), and the paint handlers read both afresh. A selection therefore changes the
 * state, loads the tables and then repaints, in that order. Reopen sets all of this up from the
 * stored year and group.
 */
#include "tanaframe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "boxdraw.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "ferrow3/ferrow3.h"
#include "hintwnd.h"
#include "mitupreview.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "screenstate.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings.h"
#include "tirnel3/verttext.h"
#include "varo3ids.h"
#include "varo3ini.h"
#include "varo3start.h"
#include "wembly3/wembly3.h"

using cabinet::kGrpSlots;
using cabinet::kTanSlots;

namespace {

// The record fields are fixed arrays, and a text that fills one completely has no terminator.
// strnlen stops at the field's size, so the copy never runs into the next field.
std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// Kinds 2 and 9 are the two screens that SetTitleAndMenu gives an invoice title.
bool InvoiceSide() { return Cabinet().screenKind == 2 || Cabinet().screenKind == 9; }

// The box of a name drawn down a spine picture: clear of the picture's frame at the top
// and the bottom. The gothic faces ink a character up to the top of its cell, so a name
// drawn from the window's edge lies on the frame and reads as cut.
RECT SpineLabelBox(RECT r) {
  // The margin is a tenth of the width. A box 40 wide and 200 high loses 4 at both ends; one 40
  // wide and 16 high is left alone, because 16 is not more than 4 * 4 and the margins would take
  // half of it.
  const LONG margin = (r.right - r.left) / 10;
  if (r.bottom - r.top > 4 * margin) {
    r.top += margin;
    r.bottom -= margin;
  }
  return r;
}

}  // namespace

// ---- year, group and customer windows ------------------------------------------------------

void CYearWnd::OnPaint() {
  CPaintDC dc(this);
  RECT r;
  GetClientRect(&r);
  // Year indexes count from 1997, so index 8 reads 2005. While SelectYear holds yearIndex at -1 no
  // row matches, and the highlight disappears.
  const int y = TheShelfScroll().firstYear + row;
  DrawVaro3Bitmap(dc.GetSafeHdc(), r, y == Cabinet().yearIndex ? "year1_title.bmp" : "year2_title.bmp", SRCCOPY);
  char text[16];
  std::snprintf(text, sizeof text, "%4d", 1997 + y);
  LOGFONT lf;
  MakeLogFont(&lf, ScreenFace().c_str(), (r.right - r.left) * 8 / 10, 0, 700, 0, 0, 0);
  dc.SetBkMode(TRANSPARENT);
  DrawSingleTateText(&dc, text, &r, 4, 0, &lf);
}

void CYearWnd::OnLButtonDown(UINT, CPoint) {
  // Selection comes first, so that ClickYear already finds the clicked year open.
  frame->SelectYear(row);
  frame->ClickYear(row);
}
void CYearWnd::OnMouseMove(UINT, CPoint) { frame->SetOpCursor(); }
void CYearWnd::OnRButtonDown(UINT, CPoint pt) { frame->PopUpShelfMenu(this, pt); }

void CGrpWnd::OnPaint() {
  CPaintDC dc(this);
  RECT r;
  GetClientRect(&r);
  const CabinetState& s = Cabinet();
  const int g = TheShelfScroll().firstGroup + row;
  // Scrolling can bring rows past the last slot into view. The range test keeps them from reading
  // beyond the table, and they draw as unused.
  const bool used = g >= 0 && g < kGrpSlots && s.grp.rec[g].flag != 0;
  const char* back = "grp_title1.bmp";
  if (g == s.grpSlot && used) {
    // The third picture marks the group chosen as source of a pending operation. The year is
    // compared too, since the same slot number exists in other years.
    const auto& src = frame->m_source;
    const bool source = (frame->m_pending == 3 || frame->m_pending == 5) && src.level == 2 &&
                        src.year == s.yearIndex && src.grp == g;
    back = source ? "grp_title3.bmp" : "grp_title2.bmp";
  }
  DrawVaro3Bitmap(dc.GetSafeHdc(), r, back, SRCCOPY);
  if (used) {
    LOGFONT lf;
    MakeLogFont(&lf, ScreenFace().c_str(), (r.right - r.left) * 3 / 5, 0, 700, 0, 0, 0);
    dc.SetBkMode(TRANSPARENT);
    RECT box = SpineLabelBox(r);
    DrawMaltiTateText(&dc, Field(s.grp.rec[g].name, sizeof s.grp.rec[g].name).c_str(), &box, 2, 0, &lf);
  }
}

void CGrpWnd::OnLButtonDown(UINT, CPoint) {
  // SelectGroup uses yearIndex as an index into lastGroup, so -1 must not get that far.
  if (Cabinet().yearIndex == -1) {
    MessageBox(m_hWnd, "年代が指定されていません", "", MB_OK);
    return;
  }
  frame->SelectGroup(row);
  frame->ClickGroup(row);
}
void CGrpWnd::OnMouseMove(UINT, CPoint) { frame->SetOpCursor(); }
void CGrpWnd::OnRButtonDown(UINT, CPoint pt) { frame->PopUpShelfMenu(this, pt); }

// Counts of a drawer: used records and those not printed yet. A drawer that cannot be
// read counts as empty.
static void CountDrawer(const char* stem, int* used, int* unprinted) {
  *used = *unprinted = 0;
  // The drawer is read into a block of its own, which leaves the drawer open in Cabinet().hik
  // untouched while the customers are painted.
  auto block = std::make_unique<cabinet::HikBlock>();
  if (ReadHikFileOfKind(Cabinet().dataKind, stem, block.get()) != 1) return;
  for (const auto& r : block->rec) {
    if (r.flag == 0) continue;
    ++*used;
    if (r.printed == 0) ++*unprinted;
  }
}

// The cell is split at nine tenths of its height, with the name above the line and the counts
// below. In a cell 200 high the line lies at 180 and the counts fill 183 to 197. A used customer's
// drawer is read again at each paint, so the counts follow the file, but repainting costs a read.
void CTanWnd::OnPaint() {
  CPaintDC dc(this);
  RECT r;
  GetClientRect(&r);
  const CabinetState& s = Cabinet();
  const auto& src = frame->m_source;
  const bool source = (frame->m_pending == 3 || frame->m_pending == 5) && src.level == 1 &&
                      src.year == s.yearIndex && src.grp == s.grpSlot && src.tan == slot;
  const char* back = InvoiceSide() ? (source ? "tana2_title2.bmp" : "tana2_title1.bmp")
                                   : (source ? "tana1_title2.bmp" : "tana1_title1.bmp");
  DrawVaro3Bitmap(dc.GetSafeHdc(), r, back, SRCCOPY);
  const int h = r.bottom - r.top;
  const int line = r.top + h * 18 / 20;
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&pen);
  dc.MoveTo(r.left, line);
  dc.LineTo(r.right, line);
  // The old pen goes back before pen is destroyed at the end of the function; GDI does not delete
  // an object still selected into a DC.
  dc.SelectObject(oldPen);

  const cabinet::TanRecord& rec = s.tan.rec[slot];
  const bool used = rec.flag == 1;
  RECT nameBox{r.left, r.top, r.right, line};
  LOGFONT lf;
  MakeLogFont(&lf, ScreenFace().c_str(), (r.right - r.left) * 4 / 10, 0, 400, 0, 0, 0);
  dc.SetBkMode(TRANSPARENT);
  DrawMaltiTateText(&dc, used ? Field(rec.name, sizeof rec.name).c_str() : "", &nameBox, 3, RGB(255, 255, 255), &lf);

  RECT countBox{r.left, line + 3, r.right, r.bottom - 3};
  char upper[32] = "", lower[32] = "";
  if (used) {
    int n = 0, u = 0;
    CountDrawer(Field(rec.hikStem, sizeof rec.hikStem).c_str(), &n, &u);
    // Unprinted comes before the total: 2 unprinted of 15 gives "  2/ 15". With the preview pane
    // on, the same counts go on two half-height lines, "  2/" over " 15 ".
    if (frame->m_preview == 0) {
      std::snprintf(upper, sizeof upper, "%3d/%3d", u, n);
    } else {
      std::snprintf(upper, sizeof upper, "%3d/", u);
      std::snprintf(lower, sizeof lower, "%3d ", n);
    }
  }
  const int bh = countBox.bottom - countBox.top;
  if (frame->m_preview == 0) {
    MakeLogFont(&lf, ScreenFace().c_str(), bh, 0, 400, 0, 0, 0);
    DrawText2(&dc, upper, &countBox, 5, 100, 0, RGB(255, 255, 255), &lf, 0, 0);
  } else {
    RECT top{countBox.left, countBox.top, countBox.right, countBox.top + bh / 2};
    RECT bottom{countBox.left, countBox.top + bh / 2, countBox.right, countBox.bottom};
    MakeLogFont(&lf, ScreenFace().c_str(), bh / 2, 0, 400, 0, 0, 0);
    DrawText2(&dc, upper, &top, 5, 100, 0, RGB(255, 255, 255), &lf, 0, 0);
    MakeLogFont(&lf, ScreenFace().c_str(), bh / 2, 0, 400, 0, 0, 0);
    DrawText2(&dc, lower, &bottom, 5, 100, 0, RGB(255, 255, 255), &lf, 0, 0);
  }
  if (Varo3Program().gijiCur == 1 && frame->m_hover == slot) {
    // The mask is ANDed first to black out the shape, then the picture is ORed into the hole,
    // which leaves the background around it visible. Swapping the two would spoil the picture.
    RECT g = GrabBox(r.right - r.left, r.bottom - r.top);
    DrawVaro3Bitmap(dc.GetSafeHdc(), g, "tana_grab_mask.bmp", SRCAND);
    DrawVaro3Bitmap(dc.GetSafeHdc(), g, "tana_grab.bmp", SRCPAINT);
  }
}

void CTanWnd::OnLButtonDown(UINT, CPoint) { frame->ClickTan(slot); }
void CTanWnd::OnMouseMove(UINT, CPoint pt) { frame->HoverTan(slot, pt); }
void CTanWnd::OnRButtonDown(UINT, CPoint pt) { frame->PopUpShelfMenu(this, pt); }

// ---- the frame -----------------------------------------------------------------------------

CTanaFrame::CTanaFrame() = default;

// The hint goes before the pane because it holds the pane's window handle. The window is destroyed
// here rather than left to the base class: virtual calls still reach this class's OnDestroy, and
// the child window members still exist.
CTanaFrame::~CTanaFrame() {
  m_hint.reset();
  m_pane.reset();
  if (m_hWnd) DestroyWindow();
}

BOOL CTanaFrame::CreateFrame(CWnd* parent, UINT id, bool visible) {
  return Create(nullptr, "", WS_CHILD | (visible ? WS_VISIBLE : 0), RECT{0, 0, 0, 0}, parent, id);
}

int CTanaFrame::OnCreate(LPCREATESTRUCT) {
  m_menu113.LoadMenu(IDR_MENU_SHELF1);
  m_menu115.LoadMenu(IDR_MENU_SHELF115);
  m_menu116.LoadMenu(IDR_MENU_SHELF2);
  if (Varo3Program().help == 0) {
    m_menu113.DeleteMenu(ID_V3_HELP, MF_BYCOMMAND);
    m_menu116.DeleteMenu(ID_V3_HELP, MF_BYCOMMAND);
  }
  m_moveConfirm = m_copyConfirm = GetKakuninMsgIni(1);
  m_preview = GetIchiranV3(1) == 1 ? 1 : 0;
  // The children start one pixel large; OnSize gives them their real places.
  const RECT one{0, 0, 1, 1};
  for (int k = 0; k < kTanSlots; ++k) {
    // The back pointer and slot are set before Create, so a message arriving during creation finds
    // them filled in.
    m_tans[k].frame = this;
    m_tans[k].slot = k;
    m_tans[k].Create(nullptr, "", WS_CHILD | WS_VISIBLE, one, this, (UINT)k);
  }
  for (int r = 0; r < 5; ++r) {
    m_years[r].frame = this;
    m_years[r].row = r;
    // Years, groups and customers share child ids (0 to 4 occur in all three), so an id does not
    // identify a window. Only the scroll bars, 30000 and 30001, are told apart by id.
    m_years[r].Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, one, this, (UINT)r);
    m_groups[r].frame = this;
    m_groups[r].row = r;
    m_groups[r].Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER, one, this, (UINT)r);
  }
  m_yearBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, one, this, 30000);
  // The bar gives the first visible row. With five rows, 95 is the last position that keeps the
  // year index within 0 to 99.
  m_yearBar.SetScrollRange(0, 95);
  m_grpBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, one, this, 30001);
  m_grpBar.SetScrollRange(0, 95);
  // The pane is created before the hint, which needs its window handle.
  m_pane = std::make_unique<CMituPreviewWnd>(this);
  m_hint = std::make_unique<CHintWnd>(this);
  m_hint->m_pane = m_pane->m_hWnd;
  return 0;
}

void CTanaFrame::OnDestroy() {
  SetIchiranV3(1, m_preview);
  m_menu113.DestroyMenu();
  m_menu115.DestroyMenu();
  m_menu116.DestroyMenu();
  CWnd::OnDestroy();
}

// Keeps the client size so that TogglePreview can lay the screen out again without a real size
// change.
void CTanaFrame::OnSize(UINT, int cx, int cy) {
  m_cx = cx;
  m_cy = cy;
  m_layout = ComputeShelfLayout(cx, cy, m_preview == 1);
  const ShelfLayout& s = m_layout;
  m_yearBar.MoveWindow(&s.yearBar);
  m_grpBar.MoveWindow(&s.grpBar);
  for (int r = 0; r < 5; ++r) {
    m_years[r].MoveWindow(&s.years[r]);
    m_groups[r].MoveWindow(&s.groups[r]);
  }
  for (int k = 0; k < kTanSlots; ++k) m_tans[k].MoveWindow(&s.tans[k]);
  if (m_pane) {
    if (m_preview == 1) {
      m_pane->MoveWindow(&s.preview);
      m_pane->ShowWindow(SW_SHOW);
    } else {
      m_pane->ShowWindow(SW_HIDE);
    }
  }
  Invalidate();
}

void CTanaFrame::OnPaint() {
  CPaintDC dc(this);
  DrawShelfFrame(dc.GetSafeHdc(), m_layout.shelf, m_layout.e, m_layout.ch);
  DrawVaro3Bitmap(dc.GetSafeHdc(), m_layout.helpBook, "help_book_mask.bmp", SRCAND);
  DrawVaro3Bitmap(dc.GetSafeHdc(), m_layout.helpBook, "help_book.bmp", SRCPAINT);
}

// The view reopens the screen explicitly each time it shows it (a window created visible
// gets no show message of its own).
void CTanaFrame::OnShowWindow(BOOL, UINT) {}

// Restores year, group and scroll positions, then loads and paints from the outside in: years,
// groups, customers. A table has to be loaded before the windows that show it are repainted, since
// those repaints happen at once.
void CTanaFrame::Reopen() {
  CabinetState& s = Cabinet();
  SetDataKindOf(s.screenKind);
  s.yearIndex = ReadLastYearV3();
  if (s.yearIndex == -1) {
    char y[8] = {}, m[8] = {}, d[8] = {};
    GetDate(y, m, d);
    // With no stored year the current one is opened; 2005 gives 8. The check below sends anything
    // outside 0 to 99 to 0, because the index is used on lastGroup right after.
    s.yearIndex = std::atoi(y) - 1997;
  }
  if (s.yearIndex < 0 || s.yearIndex > 99) s.yearIndex = 0;
  s.grpSlot = ReadLastGroupV3();
  s.lastGroup[s.yearIndex] = s.grpSlot;
  ShelfScroll& sc = TheShelfScroll();
  // Puts the open year in the third row where possible: year 10 scrolls to 8, year 1 to 0, and
  // year 99 to 97, which is cut to 95.
  sc.firstYear = s.yearIndex <= 1 ? 0 : s.yearIndex - 2;
  if (sc.firstYear > 95) sc.firstYear = 95;
  // The open group becomes the top row, up to 15: group 7 scrolls to 7, group 18 to 15, and no
  // group (-1) to 0.
  sc.firstGroup = s.grpSlot < 0 ? 0 : (s.grpSlot > 15 ? 15 : s.grpSlot);
  m_yearBar.SetScrollPos(sc.firstYear);
  m_grpBar.SetScrollPos(sc.firstGroup);
  RepaintYears();
  LoadGrpTable(s.yearIndex);
  RepaintGroups();
  LoadTanTable(s.yearIndex, s.grpSlot);
  UpdateCustomers();
  // The ledger used the drawer table meanwhile: the list shows its own drawer again.
  if (m_pane) m_pane->Refresh();
  SendMessage(WM_COMMAND, ID_TANA_TITLE, 0);
}

void CTanaFrame::SetTitleAndMenu() {
  CWnd* main = GetTopLevelParent();
  const char* title = "";
  CMenu* menu = nullptr;
  switch (Cabinet().screenKind) {
    case 1: menu = &m_menu113; title = "見積書作成「取引先選択」"; break;
    case 2: menu = &m_menu116; title = "請求書作成「取引先選択」"; break;
    case 8: menu = &m_menu113; title = "見積印刷作業「取引先選択」"; break;
    case 9: menu = &m_menu116; title = "請求印刷作業「取引先選択」"; break;
    default: break;
  }
  // A screen kind outside the four cases leaves the present menu in place but blanks the title.
  if (main && main->m_hWnd) {
    if (menu) main->SetMenu(menu);
    main->SetWindowText(title);
  }
  OmbrikLog("TITLE", title);
}

// Page clicks move one row, like the arrows. Dragging takes effect when the thumb is released, as
// SB_THUMBTRACK is not handled. The open year stays open even when it scrolls out of sight.
void CTanaFrame::ScrollYears(int code, int pos) {
  int& v = TheShelfScroll().firstYear;
  if (code == SB_LINEUP || code == SB_PAGEUP) {
    if (v > 0) --v;
  } else if (code == SB_LINEDOWN || code == SB_PAGEDOWN) {
    if (v != 95) ++v;
  } else if (code == SB_THUMBPOSITION) {
    v = pos;
  }
  m_yearBar.SetScrollPos(v);
  RepaintYears();
}

void CTanaFrame::ScrollGroups(int code, int pos) {
  // Works as ScrollYears does, on the group column; grpSlot is not changed.
  int& v = TheShelfScroll().firstGroup;
  if (code == SB_LINEUP || code == SB_PAGEUP) {
    if (v > 0) --v;
  } else if (code == SB_LINEDOWN || code == SB_PAGEDOWN) {
    if (v != 95) ++v;
  } else if (code == SB_THUMBPOSITION) {
    v = pos;
  }
  m_grpBar.SetScrollPos(v);
  RepaintGroups();
}

void CTanaFrame::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  // A null bar means the message comes from a window's own scroll bar, not from one of the two
  // controls.
  if (!bar) return;
  if (bar->GetDlgCtrlID() == 30000) ScrollYears((int)code, (int)pos);
  else if (bar->GetDlgCtrlID() == 30001) ScrollGroups((int)code, (int)pos);
}

void CTanaFrame::OnMouseMove(UINT, CPoint) {
  SetOpCursor();
  if (m_hint) m_hint->SendMessage(WM_V3_HINTTIMER, 1, 0);
}

void CTanaFrame::OnLButtonDown(UINT, CPoint pt) {
  const RECT& b = m_layout.helpBook;
  // Right and bottom edges are excluded, as usual for a RECT.
  if (pt.x >= b.left && pt.x < b.right && pt.y >= b.top && pt.y < b.bottom)
    OpenVaro3Manual(false, Varo3Program().help != 0);
}

void CTanaFrame::OnRButtonDown(UINT, CPoint pt) { PopUpShelfMenu(this, pt); }

// The hint of a customer hovered just before goes first: a window that appears while the
// menu is open closes the menu, so a hint still on its delay would take the menu away
// half a second after it opened.
void CTanaFrame::PopUpShelfMenu(CWnd* from, CPoint pt) {
  if (m_hint) m_hint->SendMessage(WM_V3_HINTTIMER, 1, 0);
  // The point arrives in the client coordinates of the window clicked, but the menu is placed in
  // screen coordinates.
  from->ClientToScreen(&pt);
  PopUpMenu(pt.x, pt.y, AfxGetMainWnd(), IDR_MENU_POPUP);
}

BOOL CTanaFrame::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_V3_ERRORSTRING) {
    ShowResStringError(m_hWnd, (unsigned)w);
    *result = 0;
    return TRUE;
  }
  return CWnd::OnMessage(msg, w, l, result);
}

void CTanaFrame::SetOpCursor() { MyCursorSet(m_pending); }

// Runs on each mouse move over a customer, so it does its work only on a change: the hint is
// restarted when its rectangle differs, and the sound and grab picture follow when the customer
// differs.
void CTanaFrame::HoverTan(int k, CPoint pt) {
  m_hover = k;
  const cabinet::TanRecord& rec = Cabinet().tan.rec[k];
  if (rec.flag != 1) {
    if (m_hint) m_hint->SendMessage(WM_V3_HINTTIMER, 1, 0);
  } else if (m_hint) {
    const std::string busho = Field(rec.busho, sizeof rec.busho);
    int width = 0;
    {
      CClientDC dc(&m_tans[k]);
      LOGFONT lf;
      MakeLogFont(&lf, ScreenFace().c_str(), 16, 0, 400, 0, 0, 0);
      width = MyGetTextLength(&dc, busho.c_str(), &lf);
    }
    RECT r = HintRectFor(k, pt.x, pt.y, width);
    // Converted to screen coordinates to be comparable with GetWindowRect below.
    m_tans[k].ClientToScreen(&r);
    RECT cur;
    m_hint->GetWindowRect(&cur);
    // An equal rectangle means the hint is already placed for this spot. Skipping it keeps
    // repeated moves from restarting the half-second delay and requesting the preview again.
    if (std::memcmp(&cur, &r, sizeof r) != 0) {
      m_hint->SendMessage(WM_V3_HINTTIMER, 1, 0);
      const bool wasVisible = m_hint->IsWindowVisible();
      m_hint->MoveWindow(&r);
      m_hint->m_text = busho.c_str();
      m_hint->SendMessage(WM_V3_HINTTIMER, 1, 500);
      m_hint->SendMessage(WM_V3_HINTTIMER, 3, 1000);
      if (!wasVisible) {
        UpdateCustomers();
        UpdateWindow();
      }
      if (m_pane) m_pane->Request(k, Field(rec.hikStem, sizeof rec.hikStem));
    }
  }
  // m_hover already holds the new customer, so the old window repaints without the grab picture
  // and the new one with it. Just the grab boxes are invalidated, not whole cells. At the first
  // hover m_hoverBefore is -1 and there is no old box to clear.
  if (k != m_hoverBefore) {
    if (m_hoverBefore >= 0 && m_hoverBefore < kTanSlots) {
      RECT c;
      m_tans[m_hoverBefore].GetClientRect(&c);
      RECT g = GrabBox(c.right, c.bottom);
      m_tans[m_hoverBefore].InvalidateRect(&g);
    }
    MyPlaySound(Varo3Program().soundHelper, 2);
    RECT c;
    m_tans[k].GetClientRect(&c);
    RECT g = GrabBox(c.right, c.bottom);
    m_tans[k].InvalidateRect(&g);
    m_hoverBefore = k;
  }
  SetOpCursor();
}

void CTanaFrame::UpdateCustomers() {
  for (auto& t : m_tans) {
    if (!t.m_hWnd) continue;
    // No erase is needed, as OnPaint covers the whole client area with the background picture.
    // UpdateWindow makes the repaint happen before the call returns.
    t.Invalidate(FALSE);
    t.UpdateWindow();
  }
}

void CTanaFrame::RepaintCustomer(int k) {
  if (k < 0 || k >= kTanSlots) return;
  m_tans[k].Invalidate(TRUE);
  m_tans[k].UpdateWindow();
}

void CTanaFrame::RepaintYears() {
  for (auto& y : m_years) {
    y.Invalidate();
    y.UpdateWindow();
  }
}

void CTanaFrame::RepaintGroups() {
  for (auto& g : m_groups) {
    g.Invalidate();
    g.UpdateWindow();
  }
}

void CTanaFrame::RepaintGroupRow(int row) {
  // SelectGroup may pass a row that is scrolled out of sight: group 12 with firstGroup 3 gives row
  // 9, which has no window.
  if (row < 0 || row > 4) return;
  m_groups[row].Invalidate();
  m_groups[row].UpdateWindow();
}

void CTanaFrame::SelectYear(int row) {
  CabinetState& s = Cabinet();
  // Painting once with no year open clears the old highlight wherever it is; afterwards the
  // clicked row alone needs repainting.
  s.yearIndex = -1;
  RepaintYears();
  s.yearIndex = TheShelfScroll().firstYear + row;
  LoadGrpTable(s.yearIndex);
  m_years[row].Invalidate();
  m_years[row].UpdateWindow();
  // Each year remembers its last open group, so coming back to a year reopens that group. It must
  // be set before the customer table is loaded for it.
  s.grpSlot = s.lastGroup[s.yearIndex];
  LoadTanTable(s.yearIndex, s.grpSlot);
  RepaintGroups();
  UpdateCustomers();
  SetOpCursor();
  // The drawer loaded earlier belongs to the previous selection, so it is emptied before the pane
  // repaints.
  std::memset(&s.hik, 0, sizeof s.hik);
  if (m_pane) m_pane->Invalidate();
}

// Needs an open year, because yearIndex indexes lastGroup; CGrpWnd checks this before calling. The
// old row is repainted while grpSlot is -1 to drop its highlight, then the new row is painted with
// the new slot.
void CTanaFrame::SelectGroup(int row) {
  CabinetState& s = Cabinet();
  const int oldRow = s.grpSlot - TheShelfScroll().firstGroup;
  s.grpSlot = -1;
  RepaintGroupRow(oldRow);
  s.grpSlot = TheShelfScroll().firstGroup + row;
  s.lastGroup[s.yearIndex] = s.grpSlot;
  RepaintGroupRow(row);
  LoadTanTable(s.yearIndex, s.grpSlot);
  UpdateCustomers();
  if (m_pane) {
    // Replaces any preview request with an empty one and makes the pane forget what it showed. The
    // clear is posted, so it is handled after this click has finished.
    m_pane->Request(-1, "");
    m_pane->ForgetShown();
    m_pane->PostMessage(WM_V3_PANECLEAR, 0, 0);
  }
}

void CTanaFrame::TogglePreview() {
  m_preview = m_preview == 1 ? 0 : 1;
  // The frame's own size has not changed, so no size message would come; OnSize is called directly
  // with the stored size. OnDestroy saves the new setting.
  OnSize(0, m_cx, m_cy);
  RedrawPanes();
}

void CTanaFrame::RedrawPanes() {
  Invalidate();
  RepaintYears();
  RepaintGroups();
  UpdateCustomers();
  if (m_pane && m_preview == 1) m_pane->Invalidate();
  UpdateWindow();
}
