/*
 * Gives the master editors their common window: a page of numbered rows, one edit control moved
 * over the current row, and a mode that says what the next click does. Derived classes supply the
 * records through RecordText and StoreRecord and the row changes through InsertAt, DeleteSelRows,
 * CopyToRow and MoveToRow. A command calls StartMode, clicks and drags in the button handlers
 * carry the mode on, and CancelMode ends it. m_cur is the current cell as page row plus top
 * record; text typed into the control reaches the record only through StoreCurrent, so that has to
 * run before m_cur changes.
 */
#include "mstedit.h"

#include <algorithm>
#include <cstdio>

#include "ferrow3/ferrow3.h"
#include "mainfrm.h"
#include "cellhistedit.h"
#include "mstdlgids.h"
#include "plat/app.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/resources.h"
#include "plat/windc.h"
#include "quenzapp.h"
#include "quenzids.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/colors.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/ime.h"
#include "tirnel3/startup.h"

namespace {

// The drag modes have no prompt, so GetBusyMessage reports nothing while the button is held.
const char* Prompt(int mode) {
  switch (mode) {
    case MST_DELETE: return "削除中です。(取消を選択)";
    case MST_COPY_SRC:
    case MST_COPY_DST: return "複写中です。(取消を選択)";
    case MST_MOVE_SRC:
    case MST_MOVE_DST: return "移動中です。(取消を選択)";
    case MST_INSERT: return "挿入中です。(取消を選択)";
    case MST_JUMP: return "ｼｰﾄｼﾞｬﾝﾌﾟ指定中です。(取消を選択)";
    default: return nullptr;
  }
}

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

}  // namespace

// A picture in the local bmp folder wins over the installed one. The folder from GetBmpDrv is
// joined without a separator, so it has to end with one.
std::string MstPicturePath(const char* name) {
  const std::string local = std::string("bmp\\") + name;
  if (plat::FileExists(local)) return local;
  return std::string(GetBmpDrv().c_str()) + name;
}

// Weighs red, green and blue 3:6:1, which gives at most 2550, and turns black ink white below
// 1280, about half. Pure blue gives 255 and gets white ink; pure green gives 1530 and keeps black.
// Ink of another colour is left alone.
COLORREF MstInkOn(COLORREF fill, COLORREF ink) {
  if (ink == kBlack && GetRValue(fill) * 3 + GetGValue(fill) * 6 + GetBValue(fill) < 1280) return RGB(255, 255, 255);
  return ink;
}

void LoadMstCursors() {
  HINSTANCE inst = AfxGetInstanceHandle();
  LoadCopy1Cursor(inst, 150);
  LoadCopy2Cursor(inst, 151);
  LoadDelCursor(inst, 199);
  LoadInsertCursor(inst, 104);
  LoadSheetjmpCursor(inst, 200);
  LoadMove1Cursor(inst, 108);
  LoadMove2Cursor(inst, 129);
  LoadArrowCursor(0);
}

CMstEditWnd::CMstEditWnd(QuenzEditorKind kind, const MstEditorSpec& spec) : CQuenzEditorWnd(kind), spec_(spec) {
  RegisterMstEditResources();
}

// Compares with m_edit so that the global pointer of another editor, opened meanwhile, is not
// cleared.
CMstEditWnd::~CMstEditWnd() {
  if (g_pCellEdit && g_pCellEdit == m_edit) g_pCellEdit = nullptr;
}

CWnd* CMstEditWnd::Frame() const { return QuenzFrame(); }

void CMstEditWnd::PostRunning(int cmd) {
  if (CWnd* f = Frame()) f->PostMessage(WM_QUENZ_RUNNING, (WPARAM)cmd, spec_.toolSet);
}

void CMstEditWnd::ReportWriteFailure() {
  MessageBox(m_hWnd, "マスタの書き込みに失敗しました。", "ｴﾗｰ", MB_OK);
}

int CMstEditWnd::GetBusyMessage(UINT cmd, CString* msg) {
  // The cancel command must pass in every mode, or a pending mode could not be ended by it.
  if (cmd == spec_.cancelCmd) return 0;
  const char* text = Prompt(m_mode);
  if (!text) return 0;
  if (msg) *msg = text;
  return 1;
}

BOOL CMstEditWnd::OnCmdMsg(UINT id, UINT code) {
  // Higher codes are reported as handled and stop here, among them edit notifications such as
  // EN_CHANGE (0x300).
  if (code > 1) return TRUE;
  return CQuenzEditorWnd::OnCmdMsg(id, code);
}

bool CMstEditWnd::Busy(UINT cmd) {
  CString text;
  if (!GetBusyMessage(cmd, &text)) return false;
  MessageBox(m_hWnd, text.c_str(), "確認", MB_OK);
  return true;
}

// Returns the rows in rising order whichever way the drag went: anchor 12 and end 7 give 7 to 12.
// While no end is set (row below 0), the anchor alone is the selection.
void CMstEditWnd::Selection(int* low, int* high) const {
  const int a = m_anchor.Abs();
  const int b = m_end.row >= 0 ? m_end.Abs() : a;
  *low = std::min(a, b);
  *high = std::max(a, b);
}

bool CMstEditWnd::InSelection(int absRow) const {
  if (m_anchor.row < 0) return false;
  int lo, hi;
  Selection(&lo, &hi);
  return absRow >= lo && absRow <= hi;
}

int CMstEditWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CQuenzEditorWnd::OnCreate(cs) == -1) return -1;
  // The lists are read first because the scroll range and the text of the first cell depend on
  // them.
  ReadLists();
  LoadMstCursors();
  m_edit = new CCellHistEdit;
  m_edit->m_nHistId = spec_.historyId;
  RECT r{0, 0, 10, 10};
  if (m_edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r, this, spec_.editId)) {
    // EditorText cuts the text to 60 when it is read back.
    m_edit->LimitText(61);
    g_pCellEdit = m_edit;
  } else {
    delete m_edit;
    // The other methods test m_edit, so the window can go on without a cell editor.
    m_edit = nullptr;
  }
  m_scroll.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, r, this, spec_.scrollId);
  m_scroll.SetScrollRange(0, MaxTop());
  m_scroll.SetScrollPos(0);
  if (m_menu.LoadMenu(spec_.menuId)) {
    if (QuenzHelpFlag() == 0) m_menu.DeleteMenu(ID_HELP, MF_BYCOMMAND);
    if (CWnd* f = Frame()) f->SetMenu(&m_menu);
  }
  m_cur = MstCell{1, 0, 0};
  ApplyStart();
  return 0;
}

void CMstEditWnd::LayoutGrid() { m_grid = ListGridOf(m_cx, m_cy); }

void CMstEditWnd::OnSize(UINT type, int cx, int cy) {
  CQuenzEditorWnd::OnSize(type, cx, cy);
  m_cx = cx;
  m_cy = cy;
  LayoutGrid();
  PlaceEditor(m_cur, false);
  // The scroll bar touches the right edge of the grid, one row height wide and as tall as the page
  // of rows.
  if (m_scroll.m_hWnd) m_scroll.MoveWindow(m_grid.x2, m_grid.top, m_grid.h, m_grid.h * kListPageRows);
}

std::string CMstEditWnd::EditorText() {
  if (!m_edit || !m_edit->m_hWnd) return "";
  CString text;
  m_edit->GetWindowText(text);
  return ListCutText(text.c_str(), 60);
}

void CMstEditWnd::StoreCurrent() {
  if (m_edit && m_edit->m_hWnd) StoreRecord(m_cur.Abs(), EditorText().c_str());
}

// Moves the cell editor to a cell and loads that record's text, with all of it selected. With
// commit, the old text is stored first, while m_cur and m_cellRect still describe the row being
// left. The column is forced to 1.
void CMstEditWnd::PlaceEditor(const MstCell& cell, bool commit) {
  if (commit) {
    StoreCurrent();
    // The row left shows what was stored (a commit can fill other cells of it too), also
    // where the cell editor does not move off it.
    InvalidateRowOf(m_cellRect);
  }
  m_cur = cell;
  m_cur.col = 1;
  const ListGrid& g = m_grid;
  // With top 40 and row height 20, page row 3 covers 100 to 119; the editor starts one pixel
  // further in so that the grid lines stay visible.
  m_cellRect = RECT{g.x1, g.top + g.h * m_cur.row, g.x2, g.top + g.h * (m_cur.row + 1) - 1};
  if (!m_edit || !m_edit->m_hWnd) return;
  m_edit->MoveWindow(g.x1 + 1, g.top + g.h * m_cur.row + 1, g.x2 - g.x1 - 1, g.h - 1);
  m_edit->FitFont(g.h - 1);
  m_edit->SetWindowText(RecordText(m_cur.Abs()).c_str());
  m_edit->SetSel(0, -1);
  FocusPlacedCellEditor(m_edit);
  IMEopen(m_hWnd, 1);
}

void CMstEditWnd::InvalidateRowOf(const RECT& cell) {
  // An empty rectangle means no cell has been placed yet.
  if (!m_hWnd || cell.bottom <= cell.top) return;
  RECT client{};
  GetClientRect(&client);
  // The + 1 makes up for the 1 taken off in PlaceEditor, because the bottom of an invalidated
  // rectangle is not included.
  RECT row{client.left, cell.top, client.right, cell.bottom + 1};
  InvalidateRect(&row, FALSE);
}

void CMstEditWnd::ShowEditor(bool show) {
  if (!m_edit || !m_edit->m_hWnd) return;
  m_edit->ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show) m_edit->SetFocus();
}

// Releases the toolbar set before pressing the new button, since the frame presses only in an idle
// set. The typed text is stored before the editor is hidden, so the mode works on current records.
void CMstEditWnd::StartMode(UINT cmd, int mode) {
  if (m_mode == MST_COPY_DST || m_mode == MST_MOVE_DST) Invalidate();
  PostRunning(-1);
  PostRunning((int)cmd);
  m_mode = mode;
  PlaceEditor(m_cur, true);
  ShowEditor(false);
}

// store is true only when the user gives up a mode. After a copy, move, insert or delete it has to
// be false: m_cur may already name another row, and the old editor text would overwrite the record
// there.
void CMstEditWnd::CancelMode(bool store) {
  PostRunning(-1);
  m_mode = MST_NONE;
  m_hover = m_anchor = m_end = MstCell{};
  ShowEditor(CellEditorShown());
  Invalidate();
  PlaceEditor(m_cur, store);
}

RECT CMstEditWnd::RowRect(int pageRow, bool numbers) const {
  const ListGrid& g = m_grid;
  // One pixel more than the row, so that the line below it is redrawn too.
  return RECT{numbers ? g.x0 : g.x1, g.top + g.h * pageRow, g.x2, g.top + g.h * (pageRow + 1) + 1};
}

void CMstEditWnd::InvalidateRows(int absLow, int absHigh, bool numbers) {
  for (int a = absLow; a <= absHigh; ++a) {
    // Turns a record into a page row: with top 10, record 12 is row 2. Records outside the page
    // are skipped.
    const int r = a - m_cur.top;
    if (r < 0 || r >= kListPageRows) continue;
    RECT rc = RowRect(r, numbers);
    // Only the number column is needed here, so the right edge is pulled in.
    if (numbers) rc.right = m_grid.x1 + 1;
    InvalidateRect(&rc, FALSE);
  }
}

BOOL CMstEditWnd::OnEraseBkgnd(HDC dc) {
  RECT r{};
  GetClientRect(&r);
  CDC::FromHandle(dc)->FillSolidRect(&r, RGB(255, 255, 255));
  return TRUE;
}

void CMstEditWnd::OnPaint() {
  CPaintDC pdc(this);
  CDC* dc = &pdc;
  const ListGrid& g = m_grid;
  dc->SetBkMode(TRANSPARENT);
  LOGFONT head{}, body{};
  MakeLogFont(&head, "ＭＳ ゴシック", g.h * 70 / 100, 0, 400, 0, 0, 0);
  MakeLogFont(&body, "ＭＳ ゴシック", g.h * 60 / 100, 0, 400, 0, 0, 0);
  const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  const std::string titlePic = MstPicturePath("zairyou_title1.bmp");
  const std::string noPic = MstPicturePath("no_title1.bmp");

  RECT hn{g.x0, g.top - g.h, g.x1, g.top}, ht{g.x1, g.top - g.h, g.x2, g.top};
  DrawBitmapFile(dc->GetSafeHdc(), &hn, titlePic.c_str(), SRCCOPY);
  DrawBitmapFile(dc->GetSafeHdc(), &ht, titlePic.c_str(), SRCCOPY);
  // DrawText2 gets the font through a pointer, so each call is given a fresh copy and head and
  // body stay as made.
  LOGFONT f = head;
  DrawText2(dc, "Ｎｏ", &hn, centred, 100, 1, kBlack, &f, 0, 0);
  f = head;
  DrawText2(dc, Title().c_str(), &ht, centred, 100, 1, kBlack, &f, 0, 0);

  const bool pending = m_mode != MST_NONE;
  // The selection is coloured only while a mode is pending, an anchor is set and the derived class
  // wants it shown.
  const bool selShown = pending && m_anchor.row >= 0 && ShowsSelection();
  for (int r = 0; r < kListPageRows; ++r) {
    const int abs = m_cur.top + r;
    const int y = g.top + g.h * r;
    // Leaves out the pixels of the grid lines around the cell.
    RECT cell{g.x1, y + 1, g.x2 - 1, y + g.h};
    const bool selected = selShown && InSelection(abs);
    const COLORREF fill = selected ? MyGetColor(4) : RGB(255, 255, 255);
    dc->FillSolidRect(&cell, fill);
    RECT text{g.x1 + 3, y, g.x2, y + g.h};
    f = body;
    // A dark 複写 colour (an installation without screen colours gives black) would hide
    // black text: the selected rows then show it white.
    const COLORREF ink = selected ? MstInkOn(fill, RecordColor(abs)) : RecordColor(abs);
    DrawText2(dc, RecordText(abs).c_str(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, 100, 1, ink, &f, 0, 0);
    RECT no{g.x0, y, g.x1, y + g.h};
    DrawBitmapFile(dc->GetSafeHdc(), &no, noPic.c_str(), SRCCOPY);
    char number[16];
    // Records count from 0 and the numbers on screen from 1.
    std::snprintf(number, sizeof number, "%3d", abs + 1);
    f = body;
    const bool hover = pending && m_hover.row >= 0 && m_hover.Abs() == abs;
    DrawText2(dc, number, &no, centred, 100, 1, hover ? kRed : kBlack, &f, 0, 0);
  }
  // Starts at -1 because the title strip is one row high and lies above the first row.
  for (int i = -1; i <= kListPageRows; ++i) {
    dc->MoveTo(g.x0, g.top + g.h * i);
    dc->LineTo(g.x2, g.top + g.h * i);
  }
  for (int x : {g.x0, g.x1, g.x2}) {
    dc->MoveTo(x, g.top - g.h);
    dc->LineTo(x, g.top + g.h * kListPageRows);
  }
}

BOOL CMstEditWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  MyCursorSet(m_mode);
  // TRUE stops further handling, which would put the default cursor back.
  return TRUE;
}

bool CMstEditWnd::CellAt(CPoint pt, MstCell* cell) {
  const int r = ListClickRow(m_grid, pt.x, pt.y);
  if (r < 0) return false;
  *cell = MstCell{1, r, m_cur.top};
  return true;
}

bool CMstEditWnd::RefuseStandardEdit(int kind) {
  // MST_COPY_SRC is left out because marking rows to copy from changes nothing.
  const bool changes = m_mode == MST_DELETE || m_mode == MST_MOVE_SRC || m_mode == MST_INSERT ||
                       m_mode == MST_COPY_DST || m_mode == MST_MOVE_DST;
  if (kind != 1 || !changes) return false;
  MessageBox(m_hWnd, "標準材料を編集できません。", "確認", MB_OK);
  return true;
}

// Advances the mode by one click. Delete, copy and move first set the anchor and become a drag;
// OnLButtonUp ends the drag, and for copy and move a second click gives the destination. Insert
// and jump need a single click. Clicks outside the cells go to OnMissedClick.
void CMstEditWnd::OnLButtonDown(UINT flags, CPoint pt) {
  MstCell cell;
  if (!CellAt(pt, &cell)) {
    OnMissedClick(pt);
    return;
  }
  if (!AcceptButtonDown(pt)) return;
  switch (m_mode) {
    case MST_NONE:
      ClickCell(cell);
      break;
    case MST_DELETE:
    case MST_COPY_SRC:
    case MST_MOVE_SRC:
      SetSelStart();
      m_anchor = cell;
      m_end = MstCell{};
      m_mode = m_mode == MST_DELETE ? MST_DELETE_DRAG : m_mode == MST_COPY_SRC ? MST_COPY_DRAG : MST_MOVE_DRAG;
      InvalidateRows(cell.Abs(), cell.Abs(), false);
      break;
    case MST_COPY_DST:
      CopyToRow(cell.Abs());
      m_cur = cell;
      CancelMode(false);
      break;
    case MST_MOVE_DST:
      if (MoveRefused(cell.Abs())) {
        // The mode stays on after a refusal, so another destination can be clicked or the move
        // cancelled.
        MessageBox(m_hWnd, "移動範囲内に移動できません。", "確認", MB_OK);
      } else {
        MoveToRow(cell.Abs());
        m_cur = cell;
        CancelMode(false);
      }
      AfterMoveClick();
      break;
    case MST_INSERT:
      InsertAt(cell.Abs());
      if (InsertMakesCurrent()) m_cur = cell;
      CancelMode(false);
      break;
    case MST_JUMP:
      JumpFrom(cell.Abs());
      break;
    default:
      break;
  }
}

void CMstEditWnd::OnLButtonUp(UINT flags, CPoint pt) {
  if (m_mode != MST_DELETE_DRAG && m_mode != MST_COPY_DRAG && m_mode != MST_MOVE_DRAG) return;
  const int row = DragRow(pt, true);
  if (row < 0) return;   // not located: the drag goes on
  m_end = MstCell{m_anchor.col, row, m_cur.top};
  SetSelEnd();
  Invalidate(FALSE);
  switch (m_mode) {
    case MST_DELETE_DRAG: {
      int lo, hi;
      Selection(&lo, &hi);
      // The row where the drag ended becomes the current one; it is copied before the deletion and
      // before CancelMode resets m_end.
      const MstCell end = m_end;
      DeleteSelRows(lo, hi);
      m_cur = end;
      CancelMode(false);
      break;
    }
    case MST_COPY_DRAG: m_mode = MST_COPY_DST; break;
    case MST_MOVE_DRAG: m_mode = MST_MOVE_DST; break;
    default: break;
  }
}

void CMstEditWnd::OnMouseMove(UINT flags, CPoint pt) {
  const int r = DragRow(pt, false);
  if (m_mode == MST_DELETE_DRAG || m_mode == MST_COPY_DRAG || m_mode == MST_MOVE_DRAG) {
    const MstCell end{m_anchor.col, r, m_cur.top};
    const int old = m_end.row >= 0 ? m_end.Abs() : m_anchor.Abs();
    // Covers the old end as well as the new one, so rows that leave the selection are repainted
    // too: anchor 5, old end 9 and new end 7 repaint 5 to 9.
    const int lo = std::min({m_anchor.Abs(), old, end.Abs()});
    const int hi = std::max({m_anchor.Abs(), old, end.Abs()});
    m_end = end;
    InvalidateRows(lo, hi, false);
  }
  const MstCell hover{1, r, m_cur.top};
  // Repaints the numbers only when the pointer reaches another record, first the one left and then
  // the new one.
  if (m_hover.row < 0 || m_hover.Abs() != hover.Abs()) {
    const MstCell old = m_hover;
    m_hover = hover;
    if (old.row >= 0) InvalidateRows(old.Abs(), old.Abs(), true);
    InvalidateRows(hover.Abs(), hover.Abs(), true);
  }
}

void CMstEditWnd::OnRButtonDown(UINT flags, CPoint pt) {
  POINT p{pt.x, pt.y};
  ClientToScreen(&p);
  // The frame is passed as the owner of the popup, with the point in screen coordinates.
  PopUpMenu(p.x, p.y, Frame(), spec_.popupId);
}

void CMstEditWnd::ScrollTo(int newTop) {
  newTop = std::clamp(newTop, 0, MaxTop());
  if (newTop == m_cur.top) return;
  // Has to come before the new top is set, since m_cur.Abs() names the record to store. The page
  // row stays: row 2 under top 10 is record 12, and under top 11 it is record 13.
  if (m_mode == MST_NONE) StoreCurrent();
  m_cur.top = newTop;
  m_scroll.SetScrollPos(newTop);
  ShowEditor(false);
  RECT grid{m_grid.x0, m_grid.top, m_grid.x2, m_grid.top + m_grid.h * kListPageRows + 1};
  InvalidateRect(&grid, FALSE);
  PlaceEditor(m_cur, false);
  if (m_mode == MST_NONE && CellEditorShown()) ShowEditor(true);
}

void CMstEditWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  switch (code) {
    case SB_LINEDOWN:
    // A page step moves by one record, just like a line step.
    case SB_PAGEDOWN: ScrollTo(m_cur.top + 1); break;
    case SB_LINEUP:
    case SB_PAGEUP: ScrollTo(m_cur.top - 1); break;
    case SB_THUMBPOSITION: ScrollTo((int)pos); break;
    default: break;
  }
}

BOOL CMstEditWnd::OnMouseWheel(UINT flags, short delta, CPoint pt) {
  // A negative delta means the wheel was turned towards the user, which moves down the list.
  ScrollTo(m_cur.top + (delta < 0 ? 1 : -1));
  return TRUE;
}

// Takes virtual key codes: 38 is Up, 13 Enter and 40 Down. Enter and Down act alike: on the last
// page row they scroll by one record, and at the end of the list the cell stays where it is. Other
// keys do nothing.
void CMstEditWnd::OnNavKey(int key) {
  MstCell next = m_cur;
  if (key == 38) {
    if (next.row > 0)
      --next.row;
    else if (next.top > 0)
      --next.top;
  } else if (key == 13 || key == 40) {
    if (next.row == kListPageRows - 1) {
      if (next.top < MaxTop()) ++next.top;
    } else {
      ++next.row;
    }
  } else {
    return;
  }
  const bool scrolled = next.top != m_cur.top;
  StoreCurrent();
  if (scrolled) {
    m_scroll.SetScrollPos(next.top);
    RECT grid{m_grid.x0, m_grid.top, m_grid.x2, m_grid.top + m_grid.h * kListPageRows + 1};
    InvalidateRect(&grid, FALSE);
  }
  PlaceEditor(next, false);
  if (m_mode == MST_NONE) ShowEditor(CellEditorShown());
}

void CMstEditWnd::OnCellKey(int key, int columns) {
  MstCell next = m_cur;
  if (key == 13) {
    // Enter goes round the columns within the row: with 4 columns, column 3 is followed by 0.
    next.col = m_cur.col + 1 >= columns ? 0 : m_cur.col + 1;
  } else if (key == 38) {
    if (next.row > 0) --next.row;
    else if (next.top > 0) --next.top;
  } else if (key == 40) {
    if (next.row < spec_.pageRows - 1) ++next.row;
    else if (next.top < MaxTop()) ++next.top;
  } else {
    return;
  }
  if (next.top != m_cur.top)
    ScrollTo(next.top);   // stores the cell
  else
    StepCell(next, true);
}

void CMstEditWnd::OnClose() {
  // Set before DestroyWindow, which runs OnDestroy, so that the lists are not saved a second time.
  m_saved = true;
  if (!SaveOnClose()) {
    // The edits stay on the screen: the editor goes back into the view.
    ReportWriteFailure();
    SetQuenzEditor(Kind(), this);
    g_nPictureFlag = 0;
    if (CWnd* f = Frame()) {
      // The toolbar and the menu are put back together with the editor.
      f->PostMessage(WM_QUENZ_TOOLBAR, ToolbarOf(Kind()));
      f->SetMenu(&m_menu);
    }
    return;
  }
  DestroyWindow();
}

void CMstEditWnd::OnDestroy() {
  // Reached when the window is destroyed without OnClose. The window can no longer be kept, so a
  // failed save is only reported. Saving has to come before m_edit is cleared below, because the
  // last text is still in the control.
  if (!m_saved) {
    m_saved = true;
    if (!SaveOnClose()) ReportWriteFailure();
  }
  // The base menu goes back unless another editor has put its own up meanwhile.
  if (CWnd* f = Frame(); f && f->m_hWnd && ::IsWindow(f->m_hWnd)) {
    CMenu* shown = f->GetMenu();
    if (!shown || shown->m_hMenu == m_menu.m_hMenu) f->SetMenu(QuenzBaseMenu());
  }
  DestroyAllCursor();
  // Destroyed only after the frame has been given another menu, so that the frame does not keep a
  // dead handle.
  m_menu.DestroyMenu();
  if (g_pCellEdit == m_edit) g_pCellEdit = nullptr;
  m_edit = nullptr;
  CQuenzEditorWnd::OnDestroy();
}

BOOL CMstEditWnd::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_USER) {
    OnNavKey((int)w);
    *result = 0;
    return TRUE;
  }
  // Lets other code ask for the state of the current cell by number. Query 4 returns the address
  // of m_cellRect, valid only while this object lives; query 5 packs the client width into the low
  // word and the height into the high word.
  if (msg == 0x40a) {
    switch ((int)w) {
      case 1: *result = m_cur.col; break;
      case 2: *result = m_cur.row; break;
      case 3: *result = m_cur.top; break;
      case 4: *result = (LRESULT)&m_cellRect; break;
      case 5: *result = (LRESULT)(DWORD)MAKELONG(m_cx, m_cy); break;
      default: *result = 0; break;
    }
    return TRUE;
  }
  return CQuenzEditorWnd::OnMessage(msg, w, l, result);
}
