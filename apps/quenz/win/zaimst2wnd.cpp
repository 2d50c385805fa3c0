/*
 * Edits the material types of one construction material in a nine-column grid, with the list of
 * materials at the top left. Place() names the trade, kind and material that m_tab belongs to, and
 * reading and writing the table go through it. Before the material or kind changes, the open cell
 * is stored and a modified table written; after that the indexes change and the new table is read.
 * A selection keeps its own place in m_src and its rows in a snapshot, so a copy or move still
 * works after another material has been opened. Cell edits pass through PlaceEditor and
 * StoreRecord, and MoveEditCell also drives the calculator.
 */
#include "zaimst2wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "auxids.h"
#include "cellhistedit.h"
#include "dlg_dentaku.h"
#include "dlg_kubunset.h"
#include "dlg_zaifd.h"
#include "mainfrm.h"
#include "plat/app.h"
#include "plat/msgbox.h"
#include "plat/numberfield.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "plat/windc.h"
#include "quenzids.h"
#include "quenzini.h"
#include "seams.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/colors.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/ime.h"
#include "tirnel3/master.h"
#include "tirnel3/smallmst.h"

namespace {
constexpr int kRows = 11;
// The highest top row that still fills the page; a table of 150 rows would give 139.
constexpr int kMaxTop = ZaiMst2Table::kRows - kRows;
constexpr MstEditorSpec kSpec{1, 457, IDR_MENU_TYPES, 123, 3, ZaiMst2Table::kRows, kRows};
const char* const kKindTitles[4] = {"ﾕｰｻﾞ材料種類-", "標準材料種類-", "外部1材料種類-", "外部2材料種類-"};
constexpr COLORREF kBlack = RGB(0, 0, 0);
}  // namespace

// Splits the window into columns and rows. With w = 1000 the number column gets 50, the name 250
// and 45 stays free for the scroll bar; the other 655 give eight columns of (655 * 2 + 8) / 16 =
// 82, so the last edge is 956. With h = 600 a row is 33 high and the grid starts at 233, below the
// header row. The row height is held at 1 or more because GridCell divides by it.
ZaiMst2Geometry ZaiMst2GeometryOf(int w, int h) {
  ZaiMst2Geometry g;
  const int a = w * 50 / 1000, b = w * 250 / 1000, free = w * 45 / 1000;
  const int share = ((w - a - b - free) * 2 + 8) / 16;   // one eighth, rounded half up
  g.e[0] = 0;
  g.e[1] = a;
  g.e[2] = a + b;
  for (int i = 3; i <= 10; ++i) g.e[i] = g.e[i - 1] + share;
  g.r = std::max(1, ((2 * h) / 3) / 12);
  g.top = h / 3 + g.r;
  return g;
}

CZaiMst2Wnd::CZaiMst2Wnd(const QuenzEditorStart& start) : CMstGridWnd(QE_TYPES, kSpec, start) {
  m_tab = std::make_unique<ZaiMst2Table>();
}

CZaiMst2Wnd::~CZaiMst2Wnd() = default;

ZaiMst2Place CZaiMst2Wnd::Place() const {
  ZaiMst2Place p;
  p.trade = m_trade;
  p.kind = m_kind;
  // With no material chosen the group keeps its default value, so callers test m_group before they
  // read or write a file.
  if (m_group >= 0) p.group = m_groups[m_group];
  return p;
}

void CZaiMst2Wnd::ReadTable() {
  // Without a material the rows are zeroed and the modified mark cleared, so nothing of the former
  // table can be written later.
  if (m_group >= 0)
    m_tab->Read(Place());
  else
    std::memset(m_tab->rows, 0, sizeof m_tab->rows), m_tab->modified = false;
}

bool CZaiMst2Wnd::WriteTable() {
  // No material means there is nothing to write, which counts as success and lets the caller go
  // on.
  if (m_group < 0) return true;
  if (m_tab->Write(Place())) return true;
  ReportWriteFailure();
  return false;
}

int CZaiMst2Wnd::OnCreate(LPCREATESTRUCT cs) {
  // The call returns three switches, but this editor has just the calculator; the other two are
  // placeholders and are written back as 1 in SaveOnClose.
  int unit = 1, kubun = 1;
  GetAuxDispIni(1, &m_calc, &unit, &kubun);
  if (CMstEditWnd::OnCreate(cs) == -1) return -1;
  const RECT r{0, 0, 1, 1};
  // The list box gets id 1, which OnCommand tests for, and a token size that OnSize replaces.
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL, r,
                this, 1);
  for (int i = 0; i < m_groupCount; ++i) m_list.AddString(m_groups[i].name);
  MakeCalculator();
  m_cur = MstCell{0, 0, 0};
  if (m_startGroup >= 0 && m_startGroup < m_groupCount) {
    m_group = m_startGroup;
    m_list.SetCurSel(m_group);
    // A type row of -1 becomes 0. A row past kMaxTop keeps the page at its end and puts the cursor
    // lower: with kMaxTop 139, type 145 gives row 6 under top 139.
    const int t = std::clamp(m_startType, 0, ZaiMst2Table::kRows - 1);
    m_cur = t <= kMaxTop ? MstCell{0, 0, t} : MstCell{0, t - kMaxTop, kMaxTop};
    m_scroll.SetScrollPos(m_cur.top);
    ReadTable();
    // Posted so that the list is scrolled to its material after creation has returned; OnMessage
    // handles it.
    PostMessage(0x403);
  }
  ShowEditor(CellEditorShown());
  PlaceEditor(m_cur, false);
  return 0;
}

void CZaiMst2Wnd::LayoutGrid() {
  m_geo = ZaiMst2GeometryOf(m_cx, m_cy);
  m_grid = ListGrid{m_geo.e[0], m_geo.e[1], m_geo.e[10], m_geo.top, m_geo.r};
}

void CZaiMst2Wnd::OnSize(UINT type, int cx, int cy) {
  CQuenzEditorWnd::OnSize(type, cx, cy);
  m_cx = cx;
  m_cy = cy;
  LayoutGrid();
  // A size message can arrive before the child windows exist, hence the handle tests here and
  // below.
  if (m_list.m_hWnd) m_list.MoveWindow(0, 0, cx / 3, cy / 3);
  if (m_scroll.m_hWnd) m_scroll.MoveWindow(m_geo.e[10], m_geo.top, m_geo.r, m_geo.r * kRows);
  PlaceEditor(m_cur, false);
  if (m_edit) m_edit->FitFont(m_geo.r - 1);
}

// The calculator switch is kept even when there is nothing to write. After a jump the cell is not
// stored again. The write goes straight to the table and not through WriteTable, so a failure goes
// back to the caller with no message shown here.
bool CZaiMst2Wnd::SaveOnClose() {
  SetAuxDispIni(1, m_calc, 1, 1);
  if (m_mode != MST_JUMP) StoreCurrent();
  if (m_group < 0 || !m_tab->modified) return true;
  return m_tab->Write(Place());
}

void CZaiMst2Wnd::OnDestroy() {
  HideCalc();
  CMstEditWnd::OnDestroy();
  DestroyCalculator();
}

// ---- the cell editor and the calculator ----

void CZaiMst2Wnd::StoreRecord(int absRow, const char* /*cut*/) {
  // The kind test keeps the standard table unchanged even when a commit is asked for. The text is
  // read from the edit control itself, not from the argument.
  if (m_kind == 1 || m_group < 0 || !m_edit || !m_edit->m_hWnd) return;
  CString raw;
  m_edit->GetWindowText(raw);
  // A number cell that holds no number is said, and the cell keeps what it had; an empty
  // one is the cell cleared.
  double typed = 0;
  if (IsNumberField(m_edit->m_hWnd) && !raw.IsEmpty() && !ReadNumberEdit(m_edit->m_hWnd, &typed)) return;
  const ZaiCellNote note = m_tab->CommitCell(absRow, m_cur.col, raw.c_str());
  if (!note.text.empty()) MessageBox(m_hWnd, note.text.c_str(), note.caption, MB_OK);
}

// Moves the cell editor to a cell and loads the cell's text from the table. With commit set, the
// cell being left is stored first; that has to come before m_cur changes, because StoreRecord
// takes its column from m_cur. Callers that have just read another table pass false, or the old
// text would land in the new rows.
void CZaiMst2Wnd::PlaceEditor(const MstCell& cell, bool commit) {
  if (commit) {
    StoreCurrent();
    // The row left shows what was stored (a commit can fill other cells of it too), also
    // where the cell editor does not move off it.
    InvalidateRowOf(m_cellRect);
  }
  m_cur = cell;
  m_cur.col = std::clamp(m_cur.col, 0, ZaiMst2Table::kCols - 1);
  const int c = m_cur.col, r = m_geo.r, y = m_geo.top + r * m_cur.row;
  // The edges are offset by one, since e[0] to e[1] is the number column: column 0, the name, lies
  // between e[1] and e[2].
  m_cellRect = RECT{m_geo.e[c + 1], y, m_geo.e[c + 2], y + r - 1};
  if (!m_edit || !m_edit->m_hWnd) return;
  m_edit->MoveWindow(m_geo.e[c + 1] + 1, y + 1, std::max(1, m_geo.e[c + 2] - m_geo.e[c + 1] - 1), std::max(1, r - 1));
  m_edit->LimitText(c == 0 ? 120 : 10);
  SetNumberField(m_edit->m_hWnd, c != 0);   // rates and percentages
  // The input method is opened for the name and closed for the numeric columns.
  IMEopen(m_hWnd, c == 0 ? 1 : 0);
  m_edit->SetWindowText(m_tab->CellText(m_cur.Abs(), c).c_str());
  m_edit->SetSel(0, -1);
  FocusPlacedCellEditor(m_edit);
}

void CZaiMst2Wnd::HideCalc() {
  if (m_dentaku && m_dentaku->m_hWnd) m_dentaku->ShowWindow(SW_HIDE);
}

void CZaiMst2Wnd::MoveEditCell(POINT newCell, int newTop, const POINT* oldCell, int oldTop, BOOL commit) {
  // The caller's old cell becomes the current one first, so that the commit in PlaceEditor stores
  // into the cell the user is leaving.
  if (oldCell) m_cur = MstCell{oldCell->x, oldCell->y, oldTop};
  const int oldCol = m_cur.col, oldRow = m_cur.Abs();
  MstCell next{std::min<int>(newCell.x, ZaiMst2Table::kCols - 1), newCell.y, newTop};
  PlaceEditor(next, commit != FALSE);
  if (!oldCell) return;
  if (oldCol >= 1) HideCalc();
  // The calculator appears just on a numeric column, with its switch on, no mode pending, an
  // editable kind and a chosen material. It gets the new cell's value before it is shown.
  if (m_cur.col >= 1 && m_calc == 1 && m_mode == MST_NONE && m_kind != 1 && m_group >= 0 && m_dentaku && m_dentaku->m_hWnd) {
    m_dentaku->m_dValue = ZaiReadNumber(m_tab->CellText(m_cur.Abs(), m_cur.col).c_str(), false);
    m_dentaku->SendMessage(WM_QUENZ_DENTAKU);
    ShowPaletteClear(m_dentaku);
  }
  if (oldCol == 0) InvalidateRows(oldRow, oldRow, false);
}

// ---- painting ----

void CZaiMst2Wnd::OnPaint() {
  CPaintDC pdc(this);
  CDC* dc = &pdc;
  const ZaiMst2Geometry& g = m_geo;
  const int r = g.r;
  dc->SetBkMode(TRANSPARENT);
  LOGFONT body{};
  MakeLogFont(&body, "ＭＳ ゴシック", r * 60 / 100, 0, 400, 0, 0, 0);
  char support[HOKYU_MAX][HOKYU_SLOT] = {};
  GetHokyuMst(support, m_trade);
  CString trade;
  if (CMainFrame* f = QuenzFrame()) f->GetShubetuName(trade);
  std::string titles[10] = {"No", std::string(kKindTitles[m_kind]) + trade.c_str(), "補給率"};
  // A support name may fill its slot without a closing zero, so the length is bounded by
  // HOKYU_SLOT.
  for (int i = 0; i < 4; ++i) titles[3 + i] = std::string(support[i], strnlen(support[i], HOKYU_SLOT));
  titles[7] = "割掛1";
  titles[8] = "割掛2";
  titles[9] = "割掛3";
  for (int c = 0; c < 10; ++c) PaintHeaderCell(dc, RECT{g.e[c], g.top - r, g.e[c + 1], g.top}, titles[c], r * 60 / 100);
  const bool pending = m_mode != MST_NONE;
  // Row numbers alone do not identify a selection. Without the place test, the same rows of
  // another material would be coloured while a destination is being looked for.
  const bool selShown = pending && m_anchor.row >= 0 && m_src.Same(Place());
  for (int row = 0; row < kRows; ++row) {
    const int abs = m_cur.top + row, y = g.top + r * row;
    PaintNumberCell(dc, RECT{g.e[0], y, g.e[1], y + r}, abs, r * 60 / 100);
    RECT cells{g.e[1] + 1, y + 1, g.e[10], y + r};
    const COLORREF fill = selShown && InSelection(abs) ? MyGetColor(4) : RGB(255, 255, 255);
    dc->FillSolidRect(&cells, fill);
    if (m_group < 0) continue;
    for (int c = 0; c < ZaiMst2Table::kCols; ++c) {
      RECT box{g.e[c + 1] + 3, y, g.e[c + 2] - 3, y + r};
      // DrawText2 takes the font by pointer, so it gets a fresh copy for each cell and body stays
      // as it was made.
      LOGFONT tf = body;
      DrawText2(dc, m_tab->CellText(abs, c).c_str(), &box, (c == 0 ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE, 100,
                1, MstInkOn(fill, kBlack), &tf, 0, 0);
    }
  }
  // Starts at -1 to draw the line above the header row, one row height over the grid.
  for (int k = -1; k <= kRows; ++k) {
    dc->MoveTo(g.e[0], g.top + k * r);
    dc->LineTo(g.e[10], g.top + k * r);
  }
  for (int c = 0; c <= 10; ++c) {
    dc->MoveTo(g.e[c], g.top - r);
    dc->LineTo(g.e[c], g.top + kRows * r);
  }
}

// ---- construction material and kind ----

void CZaiMst2Wnd::OnSelChangeZaiList() {
  const int sel = m_list.GetCurSel();
  // Choosing the material already shown does nothing, so its unsaved edits are not replaced by a
  // new read.
  if (sel < 0 || sel >= m_groupCount || sel == m_group) return;
  if (m_groups[sel].groupCode == 0) {
    MessageBox(m_hWnd, "工事材料が指定されていません。", QUENZ_TITLE, MB_OK);
    // The list box has already moved its mark, so the mark is put back on the material that is
    // still shown.
    m_list.SetCurSel(m_group);
    return;
  }
  if (m_group >= 0) {
    if (m_mode == MST_NONE) StoreCurrent();
    // Only a changed table is written: the rewrite puts the material's lines at the end of
    // the file, and a look at another material (to pick a move's destination) changes
    // nothing. Types that could not be written stay on the screen with their material.
    if (m_tab->modified && !WriteTable()) {
      m_list.SetCurSel(m_group);
      return;
    }
  }
  if (m_mode == MST_NONE && m_kind != 1) {
    ShowEditor(true);
    if (m_cur.col >= 1) HideCalc();
  }
  m_cur = MstCell{0, 0, 0};
  m_scroll.SetScrollPos(0);
  // The index changes after the old table was written, because WriteTable finds its destination
  // through m_group.
  m_group = sel;
  ReadTable();
  PlaceEditor(m_cur, false);
  Invalidate();
}

// Shows the first material of the given kind, or an empty grid when the kind has none. It saves
// nothing itself: the old table is replaced by ReadTable, so a caller must have stored and written
// it, as OnKindCommand does.
void CZaiMst2Wnd::SwitchKind(int kind) {
  m_cur.top = 0;
  m_kind = kind;
  ReadLists();
  m_list.ResetContent();
  for (int i = 0; i < m_groupCount; ++i) m_list.AddString(m_groups[i].name);
  m_group = m_groupCount > 0 ? 0 : -1;
  ReadTable();
  if (m_group >= 0) {
    m_list.SetCurSel(0);
    m_scroll.SetScrollPos(0);
    PlaceEditor(m_cur, false);
  } else {
    ShowEditor(false);
  }
}

void CZaiMst2Wnd::OnKindCommand(UINT cmd) {
  const int kind = (int)(cmd - ID_TYPES_KIND0);
  if (kind < 0 || kind > 3) return;
  // What was typed and changed in this kind reaches its file before the lists change; an
  // unchanged table is not rewritten (a move armed here and not made changes nothing).
  if (m_group >= 0) {
    if (m_mode == MST_NONE) StoreCurrent();
    // A failed write leaves the kind, its button and the edited rows as they were.
    if (m_tab->modified && !WriteTable()) return;
  }
  HideCalc();
  if (CWnd* f = Frame()) f->SendMessage(WM_QUENZ_CHECKSWAP, cmd, ID_TYPES_KIND0 + m_kind);
  SwitchKind(kind);
  Invalidate();
  if (m_mode == MST_NONE && m_group >= 0) {
    ShowEditor(m_kind != 1);
    if (m_kind != 1 && m_edit) m_edit->SetSel(0, -1);
  }
}

BOOL CZaiMst2Wnd::OnMouseWheel(UINT flags, short delta, CPoint pt) {
  POINT p{pt.x, pt.y};
  ScreenToClient(&p);
  // A wheel message moves by one line, whatever the size of delta; over the list of materials it
  // scrolls that list, elsewhere the grid.
  const int step = delta < 0 ? 1 : -1;
  if (p.x >= 0 && p.x < m_cx / 3 && p.y >= 0 && p.y < m_cy / 3) {
    m_list.SetTopIndex(std::max(0, m_list.GetTopIndex() + step));
    return TRUE;
  }
  ScrollTo(m_cur.top + step);
  return TRUE;
}

// ---- mouse ----

int CZaiMst2Wnd::GridCell(CPoint pt, int* row) const {
  *row = -1;
  // The result is -2 above or below the rows, -1 beside the cells on a valid row, otherwise the
  // column. With top 233 and row height 33, y = 300 is row (300 - 233) / 33 = 2.
  if (pt.y < m_geo.top || pt.y >= m_geo.top + m_geo.r * kRows) return -2;
  *row = (pt.y - m_geo.top) / m_geo.r;
  for (int c = 0; c < ZaiMst2Table::kCols; ++c)
    if (pt.x >= m_geo.e[c + 1] && pt.x < m_geo.e[c + 2]) return c;
  return -1;
}

bool CZaiMst2Wnd::AcceptButtonDown(CPoint pt) {
  return !RefuseStandardEdit(m_kind);
}

void CZaiMst2Wnd::SetSelStart() {
  SetCapture();
  // The place is kept by value, so it still names the source after another material or kind has
  // been chosen.
  m_src = Place();
}

void CZaiMst2Wnd::SetSelEnd() {
  ReleaseCapture();
  // The snapshot preserves the selected rows' table, which m_tab no longer holds once another
  // material is read.
  m_tab->TakeSnapshot();
}

void CZaiMst2Wnd::JumpFrom(int absRow) {
  if (absRow < 0 || absRow >= ZaiMst2Table::kRows) return;
  const ZaiKindRec& r = m_tab->rows[absRow];
  // A jump to the names needs a row that has a type code and is in use; a click on another row is
  // ignored.
  if (r.kindCode != 0 && ZaiMst2Table::Used(r)) Jump(3, absRow);
}

// ---- row operations ----

void CZaiMst2Wnd::InsertAt(int absRow) {
  if (!m_tab->MakeRoom(absRow, 1)) MessageBox(m_hWnd, "これ以上挿入できません", QUENZ_TITLE, MB_OK);
}

// The deletion works on the file, not on the rows in memory, so the table is written before it and
// read back after it. The read also follows a failed removal, and the grid then shows what the
// file holds.
void CZaiMst2Wnd::DeleteSelRows(int low, int high) {
  CWaitCursor wait;
  // Edits made before the delete reach the file first; without them nothing is deleted.
  if (!WriteTable()) return;
  if (!ZaiMst2Table::RemoveFromFile(m_src, m_tab->snap, low, high)) ReportWriteFailure();
  ReadTable();
}

void CZaiMst2Wnd::CopyToRow(int dest) {
  int lo, hi;
  Selection(&lo, &hi);
  CWaitCursor wait;
  const ZaiMst2Table::Result r = m_tab->Paste(m_src, lo, hi, dest, Place());
  if (r == ZaiMst2Table::kNoRoom) MessageBox(m_hWnd, "これ以上複写できません", QUENZ_TITLE, MB_OK);
  if (r == ZaiMst2Table::kWriteFailed) ReportWriteFailure();
}

// Pastes first and removes the source second, so a paste that finds no room or cannot be written
// leaves the source rows where they were.
void CZaiMst2Wnd::MoveToRow(int dest) {
  int lo, hi;
  Selection(&lo, &hi);
  CWaitCursor wait;
  const ZaiMst2Table::Result r = m_tab->Paste(m_src, lo, hi, dest, Place());
  if (r == ZaiMst2Table::kNoRoom) MessageBox(m_hWnd, "これ以上複写できません", QUENZ_TITLE, MB_OK);
  if (r != ZaiMst2Table::kDone) {
    if (r == ZaiMst2Table::kWriteFailed) ReportWriteFailure();
    return;
  }
  if (!ZaiMst2Table::RemoveFromFile(m_src, m_tab->snap, lo, hi)) ReportWriteFailure();
  // When source and destination are the same material, the removal changed the file under the
  // table in memory. Both the table and the snapshot are taken anew, so a following operation does
  // not work from old rows.
  if (m_src.Same(Place())) {
    ReadTable();
    m_tab->TakeSnapshot();
  }
}

// ---- commands ----

int CZaiMst2Wnd::GetBusyMessage(UINT cmd, CString* msg) {
  if (cmd >= ID_TYPES_KIND0 && cmd <= ID_TYPES_KIND0 + 3) return 0;
  return CMstEditWnd::GetBusyMessage(cmd, msg);
}

void CZaiMst2Wnd::Jump(int which, int typeRow) {
  // The receiver of the posted jump finds its target in these globals, so they are set before the
  // messages go out.
  g_nJumpGroup = m_group;
  g_nJumpType = typeRow;
  g_nZaiKind = m_kind;
  PostMessage(WM_CLOSE);
  if (CWnd* view = GetParent()) view->PostMessage(WM_QUENZ_JUMP, (WPARAM)which, 0);
}

void CZaiMst2Wnd::SaveOrRestore(UINT cmd) {
  PostRunning(-1);
  PostRunning((int)cmd);
  StoreCurrent();
  // The dialogs work with the stored table, so an unsuccessful write ends the command before one
  // opens.
  if (m_tab->modified && !WriteTable()) {
    PostRunning(-1);
    return;
  }
  HideCalc();
  std::string folder(4096, '\0');
  folder.resize(GetCurrentDirectory((DWORD)folder.size(), folder.data()));
  const ZaiMst2Place at = Place();
  if (cmd == 442) {
    RunZaiMst2SaveDialog(this, m_tab->rows, m_tab->GetRowCount(), m_trade, m_kind, at.group.fileNo, at.group.groupCode);
  } else if (RunZaiMst2RestoreDialog(this, m_trade, m_kind, m_group) == IDOK && m_group >= 0) {
    m_cur = MstCell{m_cur.col, 0, 0};
    m_scroll.SetScrollPos(0);
  }
  if (!folder.empty()) SetCurrentDirectory(folder.c_str());
  if (cmd == 443) {
    // Read again after a cancelled restore too; the table was written above, so this brings back
    // the same rows.
    ReadTable();
    PlaceEditor(m_cur, false);
    Invalidate();
  }
  PostRunning(-1);
}

BOOL CZaiMst2Wnd::OnCommand(UINT id, UINT code) {
  // Notifications from the list and the cell editor leave here, before the code that marks a
  // command as running or refuses it while a mode is pending.
  if (id == 1 || id == (UINT)Spec().editId) {
    if (id == 1 && code == LBN_SELCHANGE) OnSelChangeZaiList();
    if (id == 1) return TRUE;
    return CMstEditWnd::OnCommand(id, code);
  }
  if (id != 457) PostRunning((int)id);
  if (m_mode != MST_NONE && Frame()) Frame()->SendMessage(WM_QUENZ_CHECKSWAP, ID_TYPES_KIND0 + m_kind, id);
  if (Busy(id)) return TRUE;
  switch (id) {
    case 447: StartMode(id, MST_INSERT); HideCalc(); return TRUE;
    case 446: StartMode(id, MST_DELETE); HideCalc(); return TRUE;
    case 441: StartMode(id, MST_MOVE_SRC); HideCalc(); return TRUE;
    case 40057: StartMode(id, MST_COPY_SRC); HideCalc(); return TRUE;
    case 457: CancelMode(false); return TRUE;
    case 442:
    case 443: SaveOrRestore(id); return TRUE;
    case 40074:
      PostRunning(-1);
      PostRunning((int)id);
      if (m_group < 0)
        MessageBox(m_hWnd, "工事項目を選択して下さい。", "確認", MB_OK);
      else
        RunKubunSetDialog(this, m_trade, m_groups[m_group].fileNo, m_groups[m_group].groupCode);
      PostRunning(-1);
      return TRUE;
    case 5432:
      PostRunning(-1);
      PostRunning((int)id);
      StoreCurrent();
      ShowEditor(false);
      m_mode = MST_JUMP;   // the cell is stored: the close does not store it again
      Jump(1, -1);
      return TRUE;
    case 2314:
      StartMode(id, MST_JUMP);
      return TRUE;
    default: break;
  }
  if (id >= ID_TYPES_KIND0 && id <= ID_TYPES_KIND0 + 3) {
    OnKindCommand(id);
    return TRUE;
  }
  return CMstEditWnd::OnCommand(id, code);
}

BOOL CZaiMst2Wnd::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_USER) {
    OnCellKey((int)w, ZaiMst2Table::kCols);
    *result = 0;
    return TRUE;
  }
  if (msg == 0x403) {
    if (m_group >= 0) m_list.SetTopIndex(m_group);
    *result = 0;
    return TRUE;
  }
  return CMstEditWnd::OnMessage(msg, w, l, result);
}
