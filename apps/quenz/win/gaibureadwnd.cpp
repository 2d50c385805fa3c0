/*
 * Provides the window that both price-data readers derive from, together with their progress box.
 * OnSize works out one set of measures from the client area, and painting, hit testing and scroll
 * bars all use it, so they agree on where a row lies. A click goes through Select, which empties
 * the lower lists, stores the selection and then calls the derived class's loaders. Derived
 * classes supply texts, counts, column widths and commands, while this code keeps the scroll
 * positions and the selection. The frame's menu is borrowed in OnCreate and given back on closing
 * or destruction.
 */
#include "gaibureadwnd.h"

#include <algorithm>

#include "gaibuids.h"
#include "mainfrm.h"
#include "plat/crt.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/windc.h"
#include "progressbox/progressdlg.h"
#include "quenzapp.h"
#include "quenzids.h"
#include "stdmstinstall.h"   // QuenzArchiverCalls
#include "tirnel3/boxtext.h"
#include "tirnel3/colors.h"
#include "tirnel3/doevent.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/ime.h"
#include "unlha32/unlha32.h"

// ---- progress box ---------------------------------------------------------------------

void CGaibuProgressBox::Open() {
  // The box is reached through one global pointer, so one still open is destroyed before the next
  // is made.
  Close();
  RegisterGaibuDialogs();
  new CProgressDlg(owner_, IDD_GAIBU_PROGRESS, IDC_PROGRESS_TEXT, IDC_PROGRESS_BAR);
  // Under a window manager the box is a window of its own: it says whose work it shows.
  if (g_pProgressDlg && g_pProgressDlg->m_hWnd) g_pProgressDlg->SetWindowText(caption_);
}

void CGaibuProgressBox::Close() {
  // Does nothing without a box, so it may be called repeatedly, as Open and the destructor do.
  if (g_pProgressDlg && g_pProgressDlg->m_hWnd) g_pProgressDlg->DestroyWindow();
}

void CGaibuProgressBox::Text(const char* text) {
  // One message carries both kinds of report: text in the last parameter with 0 before it, or a
  // percentage with no text.
  if (g_pProgressDlg) g_pProgressDlg->SendMessage(WM_PROGRESSBOX, 0, (LPARAM)text);
}

void CGaibuProgressBox::Percent(int percent) {
  if (g_pProgressDlg) g_pProgressDlg->SendMessage(WM_PROGRESSBOX, (WPARAM)percent, 0);
}

bool CGaibuProgressBox::Cancelled() {
  if (!g_pProgressDlg) return false;
  DoEvent(g_pProgressDlg->m_hWnd);
  // The pointer is tested again because the box may have gone while DoEvent ran. A box that has
  // gone counts as not cancelled.
  return g_pProgressDlg && g_pProgressDlg->m_cancel != 0;
}

// ---- reader window --------------------------------------------------------------------

namespace {
const char* const kPaneTitles[2] = {"工事材料", "材料種類"};
const COLORREF kWhite = RGB(255, 255, 255), kBlue = RGB(0, 0, 255), kInk = RGB(0, 0, 0);
}  // namespace

CGaibuReadWnd::CGaibuReadWnd(QuenzEditorKind kind, UINT menuId, const char* dataName)
    : CQuenzEditorWnd(kind), menuId_(menuId), dataName_(dataName) {}

std::string CGaibuReadWnd::TitleText() const {
  CString trade;
  // Without a frame the trade part of the title stays empty.
  if (CMainFrame* f = QuenzFrame()) f->GetShubetuName(trade);
  return crt_format("基本構成設定 ［%s-%s］", trade.c_str(), dataName_);
}

int CGaibuReadWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CQuenzEditorWnd::OnCreate(cs) == -1) return -1;
  const RECT r{0, 0, 10, 10};
  const int ranges[3] = {495, 145, 290};
  for (int i = 0; i < 3; ++i) {
    // The bars have consecutive ids, from which OnVScroll works out the pane. Their size here is
    // provisional until OnSize places them.
    m_bars[i].Create(WS_CHILD | WS_VISIBLE | SBS_VERT, r, this, IDC_GAIBU_BAR1 + i);
    m_bars[i].SetScrollRange(0, ranges[i]);
    m_bars[i].SetScrollPos(0);
  }
  if (m_menu.LoadMenu(menuId_)) {
    if (QuenzHelpFlag() == 0) m_menu.DeleteMenu(ID_HELP, MF_BYCOMMAND);
    if (CWnd* f = QuenzFrame()) f->SetMenu(&m_menu);
  }
  const std::string title = TitleText();
  if (CWnd* f = QuenzFrame()) f->SetWindowText(title.c_str());
  OmbrikLog("TITLE", title.c_str());
  return 0;
}

void CGaibuReadWnd::OnSize(UINT type, int cx, int cy) {
  CQuenzEditorWnd::OnSize(type, cx, cy);
  m_cx = cx;
  m_cy = cy;
  m_a = cx * 2 / 100;
  m_top = cy * 10 / 100;
  m_h = cy * 5 / 100;
  m_w = cx * 43 / 100;
  m_b = cx * 5 / 100;
  // The column widths are computed from the values above and PlaceBars uses the columns, so this
  // order must be kept. A client area of 1000 by 600 gives m_a = 20, m_top = 60, m_h = 30, m_w =
  // 430 and m_b = 50.
  m_cols = Pane3Widths();
  PlaceBars();
}

void CGaibuReadWnd::PlaceBars() {
  const int in = BarInset();
  // Each bar starts beside its pane's header, one row above the entries: 1 + 5 rows for the upper
  // panes and 1 + 10 for the lower one. The handles are checked because a size message may come
  // before the bars exist.
  if (m_bars[0].m_hWnd) m_bars[0].MoveWindow(m_a + m_w + in, m_top - m_h, m_b - in, 6 * m_h);
  if (m_bars[1].m_hWnd) m_bars[1].MoveWindow(m_a + 2 * m_w + m_b + in, m_top - m_h, m_b - in, 6 * m_h);
  if (m_bars[2].m_hWnd) m_bars[2].MoveWindow(m_a + 2 * m_w + m_b + in, m_top + 5 * m_h, m_b - in, 11 * m_h);
}

int CGaibuReadWnd::PaneLeft(int pane) const { return pane == 1 ? m_a + m_w + m_b : m_a; }
int CGaibuReadWnd::PaneWidth(int pane) const { return pane < 2 ? m_w : 2 * m_w + m_b; }

RECT CGaibuReadWnd::RowsRect(int pane) const {
  // Pane 3 starts six rows lower, below the five upper rows and its own header. With m_top = 60
  // and m_h = 30 the upper rows cover 60 to 210 and the lower ones 240 to 540.
  const int top = pane < 2 ? m_top : m_top + 6 * m_h;
  return RECT{PaneLeft(pane), top, PaneLeft(pane) + PaneWidth(pane), top + Rows(pane) * m_h};
}

void CGaibuReadWnd::InvalidatePane(int pane) {
  RECT r = RowsRect(pane);
  // Takes in the header row above, plus one pixel for the grid lines on the right and bottom
  // edges, which lie just outside the rows area.
  r.top -= m_h;
  r.bottom += 1;
  r.right += 1;
  InvalidateRect(&r, FALSE);
}

BOOL CGaibuReadWnd::OnEraseBkgnd(HDC dc) {
  RECT r{};
  GetClientRect(&r);
  CDC::FromHandle(dc)->FillSolidRect(&r, kWhite);
  // TRUE tells the system that the background is done.
  return TRUE;
}

void CGaibuReadWnd::DrawRow(CDC* dc, int pane, int r, bool highlight) {
  LOGFONT body{};
  MakeLogFont(&body, "ＭＳ ゴシック", m_h * 60 / 100, 0, 400, 0, 0, 0);
  const RECT rows = RowsRect(pane);
  // r counts rows on the screen; adding the pane's first shown row gives the list entry.
  const int y = rows.top + r * m_h, index = m_first[pane] + r;
  const bool filled = index < Count(pane);
  if (pane < 2) {
    // The fill starts one pixel inside the cell so that the grid lines survive when Select redraws
    // a single row. Rows past the end of the list are filled too, which wipes old text.
    RECT cell{rows.left + 1, y + 1, rows.right, y + m_h};
    dc->FillSolidRect(&cell, highlight ? kBlue : kWhite);
    if (!filled) return;
    RECT text{rows.left + 3, y, rows.right, y + m_h};
    LOGFONT f = body;
    DrawText2(dc, RowText(pane, index).c_str(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, 100, 1,
              highlight ? kWhite : kInk, &f, 0, 0);
    return;
  }
  const std::vector<std::string> cells = filled ? Pane3Cells(index) : std::vector<std::string>();
  int x = rows.left;
  for (size_t c = 0; c < m_cols.size(); ++c) {
    RECT cell{x + 1, y + 1, x + m_cols[c], y + m_h};
    dc->FillSolidRect(&cell, kWhite);
    if (c < cells.size() && !cells[c].empty()) {
      RECT text{x + 2, y, x + m_cols[c] - 2, y + m_h};
      LOGFONT f = body;
      DrawText2(dc, cells[c].c_str(), &text, (RightAligned((int)c) ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE,
                100, 1, kInk, &f, 0, 0);
    }
    x += m_cols[c];
  }
}

void CGaibuReadWnd::OnPaint() {
  CPaintDC pdc(this);
  CDC* dc = &pdc;
  dc->SetBkMode(TRANSPARENT);
  for (int p = 0; p < 3; ++p)
    for (int r = 0; r < Rows(p); ++r) {
      const int sel = p == 0 ? m_selClass : m_selType;
      // The comparison uses list positions, so the highlight moves with its entry when the pane
      // scrolls. For a reader that does not keep the highlight, it lasts from Select until the row
      // is next repainted.
      DrawRow(dc, p, r, KeepsHighlight() && p < 2 && sel >= 0 && m_first[p] + r == sel);
    }
  LOGFONT head{};
  MakeLogFont(&head, "ＭＳ ゴシック", m_h * 60 / 100, 0, 400, 0, 0, 0);
  const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  // A dark header colour (an installation without screen colours gives black) takes white text.
  const COLORREF fill = HeaderColor();
  // Weighted brightness runs from 0 to 2550 and is split near the middle. Pure red gives 765 and
  // takes white text; pure green gives 1530 and takes black.
  const COLORREF ink = GetRValue(fill) * 3 + GetGValue(fill) * 6 + GetBValue(fill) < 1280 ? kWhite : kInk;
  for (int p = 0; p < 2; ++p) {
    RECT h{PaneLeft(p) + 1, m_top - m_h + 1, PaneLeft(p) + m_w, m_top};
    dc->FillSolidRect(&h, fill);
    LOGFONT f = head;
    DrawText2(dc, kPaneTitles[p], &h, centred, 100, 1, ink, &f, 0, 0);
  }
  const std::vector<std::string> headers = Pane3Headers();
  const RECT rows3 = RowsRect(2);
  int x = rows3.left;
  for (size_t c = 0; c < m_cols.size(); ++c) {
    RECT h{x + 1, rows3.top - m_h + 1, x + m_cols[c], rows3.top};
    dc->FillSolidRect(&h, fill);
    LOGFONT f = head;
    if (c < headers.size()) DrawText2(dc, headers[c].c_str(), &h, centred, 100, 1, ink, &f, 0, 0);
    x += m_cols[c];
  }
  // Grid lines.
  for (int p = 0; p < 3; ++p) {
    const RECT rr = RowsRect(p);
    // Starts at -1 to draw the line above the header; k = 0 separates the header from the rows.
    for (int k = -1; k <= Rows(p); ++k) {
      dc->MoveTo(rr.left, rr.top + k * m_h);
      dc->LineTo(rr.right, rr.top + k * m_h);
    }
    std::vector<int> xs = {rr.left};
    if (p == 2) {
      int at = rr.left;
      for (int w : m_cols) xs.push_back(at += w);
    } else {
      xs.push_back(rr.right);
    }
    for (int gx : xs) {
      dc->MoveTo(gx, rr.top - m_h);
      dc->LineTo(gx, rr.bottom);
    }
  }
}

void CGaibuReadWnd::ClearAll() {
  // The class list is not emptied here; callers replace or clear it themselves. The bars are not
  // updated either, so SetRange has to follow.
  ClearTypes();
  ClearItems();
  for (int p = 0; p < 3; ++p) m_first[p] = 0;
  m_selClass = m_selType = -1;
}

void CGaibuReadWnd::SetRange(int pane) {
  // The range ends at the highest first row that still fills the pane: 12 entries in five rows
  // give 0 to 7, and three entries give 0.
  m_bars[pane].SetScrollRange(0, std::max(Count(pane) - Rows(pane), 0));
  m_bars[pane].SetScrollPos(m_first[pane]);
}

void CGaibuReadWnd::Select(int pane, int index) {
  CClientDC dc(this);
  dc.SetBkMode(TRANSPARENT);
  int& sel = pane == 0 ? m_selClass : m_selType;
  // The old highlight is painted over only if its row is on the screen, since otherwise the row
  // position would fall outside the pane.
  if (sel >= m_first[pane] && sel < m_first[pane] + Rows(pane)) DrawRow(&dc, pane, sel - m_first[pane], false);
  if (pane == 0) {
    ClearTypes();
    m_first[1] = 0;
    m_bars[1].SetScrollPos(0);
  }
  ClearItems();
  m_first[2] = 0;
  m_bars[2].SetScrollPos(0);
  // sel refers to the member itself, and the loaders below read that member, so it must be set
  // before they run.
  sel = index;
  DrawRow(&dc, pane, index - m_first[pane], true);
  if (pane == 0) {
    LoadTypes();
    SetRange(1);
    InvalidatePane(1);
  } else {
    LoadItems();
  }
  // Done for both panes: after a new class the item list is empty and the bar's range shrinks to
  // 0.
  SetRange(2);
  InvalidatePane(2);
}

void CGaibuReadWnd::OnLButtonDown(UINT flags, CPoint pt) {
  for (int p = 0; p < 2; ++p) {
    const RECT r = RowsRect(p);
    // The test of m_h prevents a division by zero in a very low window, where five percent of the
    // height rounds to 0.
    if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom && m_h > 0) {
      // With rows starting at 60 and 30 high, a click at y = 130 hits row 2; if the pane starts at
      // entry 4, that selects entry 6. A click on a blank row gives an index past the list, for
      // which the loaders leave their lists empty.
      Select(p, m_first[p] + (pt.y - r.top) / m_h);
      return;
    }
  }
}

int CGaibuReadWnd::NextFirstRow(UINT code, UINT pos, int first, int rows, int count) {
  switch (code) {
    case SB_LINEUP: return std::max(first - 1, 0);
    // Stops once the last entry is in view.
    case SB_LINEDOWN: return first + rows < count ? first + 1 : first;
    case SB_PAGEUP: return first / 2;
    // Moves half of the remaining way, not by a pane's height: with 100 entries and ten rows, from
    // 0 to 50 and then to 75. Page up halves the position.
    case SB_PAGEDOWN: return first + rows < count ? first + (count - first) / 2 : first;
    case SB_THUMBPOSITION: return (int)pos;
    default: return first;
  }
}

void CGaibuReadWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  const int pane = bar ? bar->GetDlgCtrlID() - IDC_GAIBU_BAR1 : -1;
  // Rejects a missing or foreign bar before the number is used as an array index.
  if (pane < 0 || pane > 2) return;
  const int next = NextFirstRow(code, pos, m_first[pane], Rows(pane), Count(pane));
  if (next == m_first[pane]) return;
  m_first[pane] = next;
  m_bars[pane].SetScrollPos(next);
  InvalidatePane(pane);
}

BOOL CGaibuReadWnd::OnCommand(UINT id, UINT code) {
  if (id == LeaveCommand()) {
    // Posted, not closed on the spot, so that this command handler returns before the window and
    // its object go.
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  if (IsMenuCommand(id)) {
    OnMenuCommand(id);
    return TRUE;
  }
  return CQuenzEditorWnd::OnCommand(id, code);
}

bool CGaibuReadWnd::Extract(const std::string& archive, const std::string& folder, const char* caption) {
  const QuenzArchiver& calls = QuenzArchiverCalls();
  // The quotes keep paths with spaces together as one argument each.
  const std::string line = "x -cm \"" + archive + "\" \"" + folder + "\"";
  // Archiver functions supplied by QuenzArchiverCalls take precedence; an empty entry falls back
  // to the built-in call.
  if (calls.modeSwitchB) calls.modeSwitchB(1);
  else ArcModeSwitchB(1);
  char out[512] = {};
  const int r = calls.command ? calls.command(m_hWnd, line.c_str(), out, sizeof out)
                              : ArcCommand(m_hWnd, line.c_str(), out, sizeof out);
  if (r == 0) return true;
  // Makes sure that the archiver's text is terminated before it is shown.
  out[sizeof out - 1] = 0;
  MessageBox(m_hWnd, out, caption, MB_OK);
  return false;
}

void CGaibuReadWnd::OnClose() {
  // Set before DestroyWindow, which leads to OnDestroy; the cleanup there is then skipped.
  closed_ = true;
  if (CWnd* f = QuenzFrame(); f && f->m_hWnd) {
    CMenu* shown = f->GetMenu();
    // The base menu returns only if the frame shows this reader's menu or none, so a menu set by
    // someone else stays. This must come before DestroyMenu, or the frame would be left with a
    // destroyed menu.
    if (!shown || shown->m_hMenu == m_menu.m_hMenu) f->SetMenu(QuenzBaseMenu());
  }
  m_menu.DestroyMenu();
  // Must stay last: the object goes with its window, so its members may not be used after this.
  DestroyWindow();
}

void CGaibuReadWnd::OnDestroy() {
  // Covers a window destroyed without OnClose, for example along with its parent. The frame may be
  // going down too, hence the extra IsWindow test.
  if (!closed_) {
    if (CWnd* f = QuenzFrame(); f && f->m_hWnd && ::IsWindow(f->m_hWnd)) {
      CMenu* shown = f->GetMenu();
      if (!shown || shown->m_hMenu == m_menu.m_hMenu) f->SetMenu(QuenzBaseMenu());
    }
    m_menu.DestroyMenu();
  }
  CQuenzEditorWnd::OnDestroy();
}
