/*
 * Edits the named materials of one material type on three pages of columns, below a list of
 * construction materials and a list of their types. Choosing a material fills the type list, and
 * choosing a type reads its rows into m_tab; before either changes, the open cell is stored and
 * modified rows are written under the old place. A selection keeps its place and a snapshot of its
 * rows, so copies and moves can cross types, materials and kinds, while m_before allows a failed
 * save to be undone in memory. Three palettes follow the column being edited. The Find methods let
 * the search window drive the same choices as the user.
 */
#include "zaimst3wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cellhistedit.h"
#include "dlg_auxpal.h"
#include "dlg_chousei.h"
#include "dlg_dentaku.h"
#include "dlg_symbolsel.h"
#include "dlg_zaifind.h"
#include "dlg_zainameprn.h"
#include "auxids.h"
#include "ferrow3/ferrow3.h"
#include "mainfrm.h"
#include "ostrel3/rzfsymbol.h"
#include "plat/app.h"
#include "plat/dc.h"
#include "plat/msgbox.h"
#include "plat/numberfield.h"
#include "plat/paint.h"
#include "plat/windc.h"
#include "quenzids.h"
#include "quenzini.h"
#include "seams.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/colors.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"
#include "tirnel3/master.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"

namespace {
constexpr int kSet = 2;
constexpr int kRows = 11;
constexpr MstEditorSpec kSpec{kSet, 458, IDR_MENU_NAMES, 120, 4, ZaiMst3Table::kRows, kRows, 3, 4};
// Column edges in thousandths of the window width, one line per page. The first two pages have
// eight edges and repeat the last one to fill the line; the third uses nine for its extra column.
constexpr int kEdges[3][9] = {{0, 70, 290, 490, 607, 724, 841, 958, 958},
                              {0, 70, 290, 490, 607, 724, 841, 958, 958},
                              {0, 70, 290, 490, 584, 678, 772, 866, 960}};
const char* const kKindNames[4] = {"ﾕｰｻﾞ材料名称", "標準材料名称", "外部1材料名称", "外部2材料名称"};
const char* const kPageTitles[3][5] = {{"単価1", "単価2", "定価", "単位", ""},
                                       {"原価1", "原価2", "原価3", "区分", ""},
                                       {"歩掛1-1", "歩掛1-2", "歩掛1-3", "歩掛1-4", "歩掛2"}};
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Columns 0 and 1 are text on each page. Figures run from column 2 to 4 on the first two pages,
// whose column 5 is the unit or the category, and from 2 to 6 on the third.
bool CalcColumn(int page, int col) { return col >= 2 && (page == 2 ? col <= 6 : col <= 4); }
// Which palette a column has: 1 calculator, 2 units, 3 categories, 0 none.
int PaletteOf(int page, int col) {
  if (CalcColumn(page, col)) return 1;
  if (col == 5 && page == 0) return 2;
  if (col == 5 && page == 1) return 3;
  return 0;
}
}  // namespace

// Scales the layout to the window. With h = 600 a row is 600 * 69 / 1250 = 33 high and the grid
// starts at 231: six rows for the lists and one for the header lie above it. Eleven rows then end
// at 594. The height stays at 1 or more because GridCell divides by it.
ZaiMst3Geometry ZaiMst3GeometryOf(int w, int h) {
  ZaiMst3Geometry g;
  g.r = std::max(1, h * 69 / 1250);
  g.top = 7 * g.r;
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < 9; ++i) g.edges[p][i] = kEdges[p][i] * w / 1000;
  return g;
}

CZaiMst3Wnd::CZaiMst3Wnd(const QuenzEditorStart& start) : CMstGridWnd(QE_NAMES, kSpec, start) {
  m_tab = std::make_unique<ZaiMst3Table>();
  // Working copy of the table, filled before a delete or move so that a failed save can put the
  // rows back.
  m_before = std::make_unique<ZaiMst3Table>();
  std::memset(m_types, 0, sizeof m_types);
}

CZaiMst3Wnd::~CZaiMst3Wnd() = default;

// Builds the file address of the shown rows from the list positions. Without a chosen material or
// type the matching codes keep their defaults, so callers check m_group and m_type first.
ZaiMst3Place CZaiMst3Wnd::Place() const {
  ZaiMst3Place p;
  p.trade = m_trade;
  p.kind = m_kind;
  if (m_group >= 0) {
    p.fileNo = m_groups[m_group].fileNo;
    p.groupCode = m_groups[m_group].groupCode;
  }
  if (m_type >= 0) p.typeCode = m_types[m_type].kindCode;
  return p;
}

// ---- lists and rows ----

void CZaiMst3Wnd::ReadGroups() {
  ReadLists();
  // During creation the lists may be read before the list box exists; OnCreate then adds the names
  // itself.
  if (!m_groupList.m_hWnd) return;
  m_groupList.ResetContent();
  for (int i = 0; i < m_groupCount; ++i) m_groupList.AddString(m_groups[i].name);
}

void CZaiMst3Wnd::ReadTypes() {
  std::memset(m_types, 0, sizeof m_types);
  m_typeCount = 0;
  // A negative result from the read counts as no types, so m_typeCount can serve as a loop limit
  // and an index bound.
  if (m_group >= 0) m_typeCount = std::max(0, GetZaiMst2_1(m_types, m_groups[m_group].groupCode, nullptr, m_trade, m_kind));
  if (!m_typeList.m_hWnd) return;
  m_typeList.ResetContent();
  for (int i = 0; i < m_typeCount; ++i) m_typeList.AddString(m_types[i].name);
}

void CZaiMst3Wnd::ReadRows() {
  // Rows belong to a type, so a material without a chosen type gives an empty table.
  if (m_group >= 0 && m_type >= 0)
    m_tab->Read(Place());
  else
    m_tab->ClearRows();
}

bool CZaiMst3Wnd::SaveRows() {
  // With no type chosen there is no place to write to; this counts as success and lets the caller
  // continue.
  if (m_group < 0 || m_type < 0) return true;
  if (m_tab->Save(Place())) return true;
  ReportWriteFailure();
  return false;
}

// Only changed rows are written: the rewrite puts this type's lines after the others in
// the names file, and a look elsewhere (a move's destination in another kind, the search)
// changes nothing.
bool CZaiMst3Wnd::SaveChangedRows() { return !m_tab->modified || SaveRows(); }

// ---- creation, size, close ----

int CZaiMst3Wnd::OnCreate(LPCREATESTRUCT cs) {
  // The three switches are for the calculator, the units and the categories, in the order of the
  // palette numbers: ShowPalettes reads m_aux[now - 1].
  GetAuxDispIni(2, &m_aux[0], &m_aux[1], &m_aux[2]);
  m_kindButton = ID_NAMES_KIND0 + m_kind;
  if (CMstEditWnd::OnCreate(cs) == -1) return -1;
  const RECT r{0, 0, 1, 1};
  const DWORD list = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL;
  m_groupList.Create(list, r, this, 1);
  // Owner-drawn because a line shows the type's rates beside its name; OnDrawItem paints it.
  m_typeList.Create(list | LBS_OWNERDRAWFIXED, r, this, 2);
  m_pageButton.Create("⇔", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, r, this, 5);
  for (int i = 0; i < m_groupCount; ++i) m_groupList.AddString(m_groups[i].name);
  MakeCalculator();
  g_nAuxTrade = m_trade;
  // The two palettes are shared globals and are created when first needed. OnDestroy destroys
  // their windows but leaves the objects, so the next editor finds the pointers set.
  if (!g_pTanniSelDlg) g_pTanniSelDlg = new CTanniSelDlg;
  if (!g_pKeihiKubunDlg) g_pKeihiKubunDlg = new CKeihiKubunDlg;
  if (m_startGroup >= 0 && m_startGroup < m_groupCount) {
    m_group = m_startGroup;
    ReadTypes();
    // A start type outside the list leaves the material chosen with no type: the table stays empty
    // until the user picks one.
    if (m_startType >= 0 && m_startType < m_typeCount) {
      m_type = m_startType;
      ReadRows();
      m_typeList.SetCurSel(m_type);
    }
    m_groupList.SetCurSel(m_group);
    // Posted so that the lists are scrolled to their choices after creation has returned.
    PostMessage(1027);
  }
  m_cur = MstCell{0, 0, 0};
  ShowEditor(CellEditorShown());
  PlaceEditor(m_cur, false);
  return 0;
}

void CZaiMst3Wnd::LayoutGrid() {
  m_geo = ZaiMst3GeometryOf(m_cx, m_cy);
  const int* e = m_geo.edges[m_page];
  // The grid ends at the shown page's last edge, so this has to be worked out again when the page
  // changes.
  m_grid = ListGrid{e[0], e[1], e[m_geo.count[m_page] - 1], m_geo.top, m_geo.r};
}

void CZaiMst3Wnd::OnSize(UINT type, int cx, int cy) {
  CQuenzEditorWnd::OnSize(type, cx, cy);
  m_cx = cx;
  m_cy = cy;
  LayoutGrid();
  const int last = m_geo.edges[m_page][m_geo.count[m_page] - 1];
  const int r = m_geo.r;
  if (m_groupList.m_hWnd) m_groupList.MoveWindow(0, 0, cx / 2, 6 * r);
  if (m_typeList.m_hWnd) {
    m_typeList.MoveWindow(cx / 2, 0, cx / 2, 6 * r);
    // The item height follows the row height but does not go below 12: a row of 33 gives 19, a row
    // of 15 would give 9 and so becomes 12.
    m_typeList.SetItemHeight(0, (UINT)std::max(12, r * 6 / 10));
  }
  // The scroll bar takes what the columns leave free: at a width of 1000 that is 42 on the first
  // two pages and 40 on the third.
  if (m_scroll.m_hWnd) m_scroll.MoveWindow(last, m_geo.top, std::max(1, cx - last), r * kRows);
  if (m_pageButton.m_hWnd) m_pageButton.MoveWindow(last, 6 * r, std::max(1, cx - last), r);
  PlaceEditor(m_cur, false);
  if (m_edit) m_edit->FitFont(r - 1);
}

bool CZaiMst3Wnd::SaveOnClose() {
  // The palette switches are kept even when there are no rows to write. A failed save is returned
  // to the caller without a message from here.
  SetAuxDispIni(2, m_aux[0], m_aux[1], m_aux[2]);
  if (!m_tab->modified || m_group < 0 || m_type < 0) return true;
  return m_tab->Save(Place());
}

void CZaiMst3Wnd::OnDestroy() {
  // The search window was opened with this editor as its target, so it is closed before the
  // editor's own windows are taken down.
  CloseZaiFind(m_find);   // the search window goes with its editor
  m_find = nullptr;
  HidePalettes();
  CMstEditWnd::OnDestroy();
  DestroyCalculator();
  if (g_pTanniSelDlg && g_pTanniSelDlg->m_hWnd) g_pTanniSelDlg->DestroyWindow();
  if (g_pKeihiKubunDlg && g_pKeihiKubunDlg->m_hWnd) g_pKeihiKubunDlg->DestroyWindow();
}

// ---- the cell editor ----

std::string CZaiMst3Wnd::RecordText(int absRow) { return m_tab->CellText(m_page, m_cur.col, absRow, false); }

void CZaiMst3Wnd::StoreRecord(int absRow, const char* /*cut*/) {
  // The standard kind is not stored to, and without a type there is no table to store into.
  if (m_kind == 1 || m_type < 0 || !m_edit || !m_edit->m_hWnd) return;
  // The rules of the column cut and clamp; the editor's own text is taken whole.
  CString raw;
  m_edit->GetWindowText(raw);
  // A number cell that holds no number is said, and the cell keeps what it had; an empty
  // one is the cell cleared.
  double typed = 0;
  if (IsNumberField(m_edit->m_hWnd) && !raw.IsEmpty() && !ReadNumberEdit(m_edit->m_hWnd, &typed)) return;
  const ZaiCellNote note = m_tab->CommitCell(m_page, m_cur.col, absRow, raw.c_str());
  if (!note.text.empty()) MessageBox(m_hWnd, note.text.c_str(), note.caption, MB_OK);
}

// Puts the cell editor on a cell, sets it up for the column and loads the text from the table. A
// commit has to come first, because StoreRecord finds its column through m_cur. After a new table
// was read, callers pass false so that the former text is not stored into it.
void CZaiMst3Wnd::PlaceEditor(const MstCell& cell, bool commit) {
  if (commit) {
    StoreCurrent();
    // The row left shows what was stored (a commit can fill other cells of it too), also
    // where the cell editor does not move off it.
    InvalidateRowOf(m_cellRect);
  }
  m_cur = cell;
  // The pages differ in their number of columns: column 6 exists on the third page but not on the
  // first, so there the cursor goes to column 0.
  if (m_cur.col < 0 || m_cur.col >= ZaiMst3Table::Columns(m_page)) m_cur.col = 0;
  const int* e = m_geo.edges[m_page];
  const int c = m_cur.col, r = m_geo.r;
  m_cellRect = RECT{e[c + 1], m_geo.top + r * m_cur.row, e[c + 2], m_geo.top + r * m_cur.row + r - 1};
  if (!m_edit || !m_edit->m_hWnd) return;
  m_edit->MoveWindow(e[c + 1] + 1, m_geo.top + r * m_cur.row + 1, std::max(1, e[c + 2] - e[c + 1] - 1), std::max(1, r - 1));
  const bool text = c <= 1;
  // Names and specifications may have 120 characters and the unit 16; the numbers and the category
  // letter get 10.
  m_edit->LimitText(text ? 120 : (m_page == 0 && c == 5) ? 16 : 10);
  // Prices and labour rates; the unit (first page) and the class letter (second) are not.
  SetNumberField(m_edit->m_hWnd, !text && !(c == 5 && m_page <= 1));
  // The input method is opened for the name, the specification and the unit, and closed elsewhere.
  IMEopen(m_hWnd, text || (m_page == 0 && c == 5) ? 1 : 0);
  m_edit->SetWindowText(m_tab->CellText(m_page, c, m_cur.Abs(), false).c_str());
  m_edit->SetSel(0, -1);
  FocusPlacedCellEditor(m_edit);
}

void CZaiMst3Wnd::MoveEditCell(POINT newCell, int newTop, const POINT* oldCell, int oldTop, BOOL commit) {
  const int oldCol = oldCell ? oldCell->x : m_cur.col;
  // The cell being left becomes the current one first, so that the commit in PlaceEditor stores
  // into it and not into whatever m_cur held.
  if (oldCell) m_cur = MstCell{oldCell->x, oldCell->y, oldTop};
  MstCell next{newCell.x, newCell.y, newTop};
  if (next.col >= ZaiMst3Table::Columns(m_page)) next.col = 0;
  const int oldRow = m_cur.Abs();
  PlaceEditor(next, commit != FALSE);
  // Without an old cell there is no column to leave, so the palettes are not touched.
  if (oldCell) {
    ShowPalettes(oldCol, m_cur.col);
    if (oldCol == 0) InvalidateRows(oldRow, oldRow, false);
  }
}

void CZaiMst3Wnd::HidePalettes() {
  if (m_dentaku && m_dentaku->m_hWnd) m_dentaku->ShowWindow(SW_HIDE);
  if (g_pTanniSelDlg && g_pTanniSelDlg->m_hWnd) g_pTanniSelDlg->ShowWindow(SW_HIDE);
  if (g_pKeihiKubunDlg && g_pKeihiKubunDlg->m_hWnd) g_pKeihiKubunDlg->ShowWindow(SW_HIDE);
}

// Changes the palette when the cursor goes from one column to another. On the first page, going
// from column 2 to 5 hides the calculator (1) and shows the units (2); going from 2 to 3 keeps the
// calculator open and gives it the new cell's value.
void CZaiMst3Wnd::ShowPalettes(int oldCol, int newCol) {
  const int was = PaletteOf(m_page, oldCol), now = PaletteOf(m_page, newCol);
  // Slot 0 stands for no palette, so the result of PaletteOf can be used as the index directly.
  CWnd* pal[4] = {nullptr, m_dentaku, g_pTanniSelDlg, g_pKeihiKubunDlg};
  if (was && was != now && pal[was] && pal[was]->m_hWnd) pal[was]->ShowWindow(SW_HIDE);
  // A palette changes the cell, so it stays away while a mode is pending, for the standard kind,
  // without a chosen type, or when its switch is off.
  if (!now || m_mode != MST_NONE || m_kind == 1 || m_type < 0 || m_aux[now - 1] != 1 || !pal[now] || !pal[now]->m_hWnd) return;
  if (now == 1) {
    m_dentaku->m_dValue = ZaiReadNumber(m_tab->CellText(m_page, newCol, m_cur.Abs(), false).c_str(), false);
    m_dentaku->SendMessage(WM_QUENZ_DENTAKU);
  }
  ShowPaletteClear(pal[now]);
}

// ---- painting ----

void CZaiMst3Wnd::RepaintGrid() { Invalidate(FALSE); }

// The search moves the editor as the user's own choices would: the cell being edited is
// stored and modified rows written before it leaves them; rows that could not be written
// keep the editor where it is.
bool CZaiMst3Wnd::StoreBeforeFind() {
  if (m_mode == MST_NONE) StoreCurrent();
  return SaveChangedRows();
}

void CZaiMst3Wnd::FindSetTrade(int trade) {
  if (!StoreBeforeFind()) return;
  // The trade changes only after the rows were saved, because Place() would otherwise send them to
  // the new trade. The kind stays the same, so SwitchKind is called directly and no button is
  // swapped.
  m_trade = trade;
  SwitchKind(ID_NAMES_KIND0 + m_kind);
}

void CZaiMst3Wnd::FindSetKind(int kind) {
  // OnKindCommand does not save, so the open cell and changed rows are dealt with here first.
  if (kind < 0 || kind > 3 || !StoreBeforeFind()) return;
  OnKindCommand(ID_NAMES_KIND0 + kind);
}

void CZaiMst3Wnd::FindSelectGroup(int position) {
  // SetCurSel sends no selection notice to the parent, so the handler is called by hand. It reads
  // the position back from the list and applies the same checks as for a click.
  m_groupList.SetCurSel(position);
  OnGroupSelChange();
}

void CZaiMst3Wnd::FindSelectType(int position) {
  m_typeList.SetCurSel(position);
  OnTypeSelChange();
}

// Goes through the scroll handler as a dragged thumb would, so that the top row, the scroll bar
// and the cell editor are handled in one place.
void CZaiMst3Wnd::FindScrollTo(int row) { OnVScroll(SB_THUMBPOSITION, (UINT)row, nullptr); }

void CZaiMst3Wnd::OnPaint() {
  CPaintDC pdc(this);
  CDC* dc = &pdc;
  const int r = m_geo.r;
  const int* e = m_geo.edges[m_page];
  const int n = m_geo.count[m_page];
  dc->SetBkMode(TRANSPARENT);
  LOGFONT body{};
  MakeLogFont(&body, "ＭＳ ゴシック", r * 60 / 100, 0, 400, 0, 0, 0);

  // Header row.
  std::string titles[8];
  titles[0] = "No";
  titles[1] = kKindNames[m_kind];
  if (m_page == 0) {
    CString trade;
    if (CMainFrame* f = QuenzFrame()) f->GetShubetuName(trade);
    titles[1] += std::string("-") + trade.c_str();
  }
  titles[2] = "規格";
  for (int i = 0; i < 5; ++i) titles[3 + i] = kPageTitles[m_page][i];
  // n counts edges, so there are n - 1 columns with the number column included; the header takes
  // the seventh row, just below the lists.
  for (int c = 0; c + 1 < n; ++c) PaintHeaderCell(dc, RECT{e[c], 6 * r, e[c + 1], 7 * r}, titles[c], r * 60 / 100);

  const bool pending = m_mode != MST_NONE;
  // The selection is coloured only where it was made. The same row numbers in another type would
  // otherwise look selected while a destination is chosen.
  const bool selShown = pending && m_anchor.row >= 0 && SelectionOnScreen();
  char symFolder[260] = {};
  GetVeskoIni(symFolder, 1);
  const std::string bmpFolder = GetBmpDrv().c_str();
  for (int row = 0; row < kRows; ++row) {
    const int abs = m_cur.top + row;
    const int y = m_geo.top + r * row;
    PaintNumberCell(dc, RECT{e[0], y, e[1], y + r}, abs, r * 60 / 100);
    RECT cells{e[1] + 1, y + 1, e[n - 1], y + r};
    const COLORREF fill = selShown && InSelection(abs) ? MyGetColor(4) : RGB(255, 255, 255);
    dc->FillSolidRect(&cells, fill);
    if (abs >= ZaiMst3Table::kRows) continue;
    const ZaiItemRec& rec = m_tab->rows[abs];
    // An item number of 0 marks an empty row: its background is drawn, its cells are not.
    if (rec.itemNo == 0) continue;
    // A row with either CAD code set is written in blue, the others in black; MstInkOn then fits
    // the ink to the fill.
    const COLORREF ink = MstInkOn(fill, rec.cadCode1 || rec.cadCode2 ? RGB(0, 0, 255) : kBlack);
    for (int c = 0; c + 2 < n; ++c) {
      RECT box{e[c + 1] + 3, y, e[c + 2], y + r};
      if (c == 0 && rec.subText[0]) {
        // The field may be full with no closing zero, so it is copied into a zeroed buffer one
        // byte longer.
        char sym[sizeof rec.subText + 1] = {};
        std::memcpy(sym, rec.subText, sizeof rec.subText);
        DrawSymbol(dc->GetSafeHdc(), symFolder, bmpFolder.c_str(), sym, &box, 90, 0, 1, SRCCOPY, 1);
      }
      const std::string text = m_tab->CellText(m_page, c, abs, m_comma == 1);
      LOGFONT tf = body;
      DrawText2(dc, text.c_str(), &box, (c <= 1 ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE, 100, 1, ink, &tf, 0, 0);
    }
  }
  for (int i = -1; i <= kRows; ++i) {
    dc->MoveTo(e[0], m_geo.top + r * i);
    dc->LineTo(e[n - 1], m_geo.top + r * i);
  }
  for (int c = 0; c < n; ++c) {
    dc->MoveTo(e[c], 6 * r);
    dc->LineTo(e[c], m_geo.top + r * kRows);
  }
}

void CZaiMst3Wnd::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  // For an empty list itemID is -1 held in an unsigned field; the cast makes it negative, so it
  // fails the test and is not used as an index.
  if (id != 2 || !dis || (int)dis->itemID < 0 || (int)dis->itemID >= m_typeCount) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  RECT box = dis->rcItem;
  const bool sel = (dis->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&box, sel ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(255, 255, 255));
  dc->SetBkMode(TRANSPARENT);
  const COLORREF ink = sel ? RGB(255, 255, 255) : kBlack;
  LOGFONT font{};
  const int h = box.bottom - box.top, w = box.right - box.left;
  MakeLogFont(&font, "ＭＳ ゴシック", h * 9 / 10, 0, 400, 0, 0, 0);
  const ZaiKindRec& k = m_types[dis->itemID];
  RECT name{box.left + 2, box.top, box.left + w / 2, box.bottom};
  LOGFONT f = font;
  DrawText2(dc, k.name, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE, 100, 1, ink, &f, 0, 0);
  int32_t markup;
  // The first four bytes of markupRates are copied into an int, which works whatever alignment the
  // field has in the record.
  std::memcpy(&markup, (const char*)&k + offsetof(ZaiKindRec, markupRates), sizeof markup);
  const int values[6] = {k.supplyRate, k.supportRates[0], k.supportRates[1], k.supportRates[2], k.supportRates[3], markup};
  for (int i = 0; i < 6; ++i) {
    RECT cell{box.left + w / 2 + w * i / 12, box.top, box.left + w / 2 + w * (i + 1) / 12, box.bottom};
    char text[16];
    std::snprintf(text, sizeof text, "%d", values[i]);
    f = font;
    DrawText2(dc, text, &cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 100, 1, ink, &f, 0, 0);
  }
}

// ---- choosing construction material, type, kind and page ----

void CZaiMst3Wnd::OnGroupSelChange() {
  const int sel = m_groupList.GetCurSel();
  if (sel < 0 || sel >= m_groupCount || sel == m_group) return;
  if (m_groups[sel].groupCode == 0) {
    MessageBox(m_hWnd, "工事材料が指定されていません。", nullptr, MB_OK);
    // The list box has already moved its mark; it goes back to the material still in use.
    m_groupList.SetCurSel(m_group);
    return;
  }
  if (m_group >= 0 && m_type >= 0) {
    if (m_mode == MST_NONE) StoreCurrent();
    // Rows that could not be written stay on the screen with their material.
    if (m_tab->modified && !SaveRows()) {
      m_groupList.SetCurSel(m_group);
      return;
    }
  }
  HidePalettes();
  m_tab->ClearRows();
  m_cur = MstCell{0, 0, 0};
  m_scroll.SetScrollPos(0);
  m_type = -1;
  m_group = sel;
  ReadTypes();
  Invalidate();
  ShowEditor(false);
}

void CZaiMst3Wnd::OnTypeSelChange() {
  const int sel = m_typeList.GetCurSel();
  if (sel < 0 || sel >= m_typeCount || m_group < 0) return;
  if (m_types[sel].kindCode == 0) {
    MessageBox(m_hWnd, "工事種類が指定されていません。", nullptr, MB_OK);
    m_typeList.SetCurSel(m_type);
    return;
  }
  // Choosing the type already shown is not skipped: its changes are saved and the rows read again.
  if (m_type >= 0) {
    if (m_mode == MST_NONE) StoreCurrent();
    if (m_tab->modified && !SaveRows()) {
      m_typeList.SetCurSel(m_type);
      return;
    }
  }
  if (m_mode == MST_NONE && m_kind != 1) {
    // Choosing a material hid the cell editor, so it is shown again here, unless a mode is pending
    // or the kind is standard.
    ShowEditor(true);
    HidePalettes();
  }
  m_cur = MstCell{0, 0, 0};
  m_scroll.SetScrollPos(0);
  // Set after the save above and before the read below, since both find their place through
  // m_type.
  m_type = sel;
  ReadRows();
  PlaceEditor(m_cur, false);
  Invalidate();
}

// Reads the lists for the kind and opens the first type of the first material. It does not save:
// the rows in memory are replaced, so callers store and write them first. A command outside the
// kind buttons leaves m_kind as it is.
void CZaiMst3Wnd::SwitchKind(UINT cmd) {
  if (cmd >= ID_NAMES_KIND0 && cmd <= ID_NAMES_KIND0 + 3) m_kind = (int)(cmd - ID_NAMES_KIND0);
  m_cur.top = 0;
  m_group = m_type = -1;
  ReadGroups();
  if (m_typeList.m_hWnd) m_typeList.ResetContent();
  m_typeCount = 0;
  if (m_groupCount > 0) {
    m_group = 0;
    ReadTypes();
    // A first material without types is not kept as the choice; both indexes stay at -1, the table
    // is empty and the cell editor hidden.
    if (m_typeCount == 0) m_group = -1;
    else m_type = 0;
  }
  ReadRows();
  Invalidate();
  if (m_type < 0) {
    ShowEditor(false);
    return;
  }
  m_groupList.SetCurSel(m_group);
  m_typeList.SetCurSel(m_type);
  m_scroll.SetScrollPos(0);
  PlaceEditor(m_cur, false);
}

void CZaiMst3Wnd::OnKindCommand(UINT cmd) {
  // The message needs the old button as well as the new one, so it goes out before m_kindButton is
  // replaced.
  if (CWnd* f = Frame()) f->SendMessage(WM_QUENZ_CHECKSWAP, cmd, (LPARAM)m_kindButton);
  m_kindButton = (int)cmd;
  HidePalettes();
  SwitchKind(cmd);
  Invalidate();
  if (m_mode == MST_NONE) {
    ShowEditor(CellEditorShown());
    if (CellEditorShown() && m_edit) m_edit->SetSel(0, -1);
  }
}

void CZaiMst3Wnd::SetPage(int page) {
  HidePalettes();
  m_page = page;
  OnSize(0, m_cx, m_cy);   // the scroll bar and the page button follow the page's last column
  PlaceEditor(m_cur, false);
  Invalidate();
}

void CZaiMst3Wnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  CMstEditWnd::OnVScroll(code, pos, bar);
  // Using the scroll bar may take the focus from the cell editor; it is given back so that typing
  // can go on.
  if (m_mode == MST_NONE && CellEditorShown() && m_edit) m_edit->SetFocus();
}

BOOL CZaiMst3Wnd::OnMouseWheel(UINT flags, short delta, CPoint pt) {
  POINT p{pt.x, pt.y};
  ScreenToClient(&p);
  const int step = delta < 0 ? 1 : -1;
  // The six row heights above the header belong to the lists, the material list on the left half
  // and the type list on the right; there the wheel scrolls the list under the pointer.
  if (p.y >= 0 && p.y < 6 * m_geo.r && p.x >= 0 && p.x < m_cx) {
    CListBox& list = p.x < m_cx / 2 ? m_groupList : m_typeList;
    list.SetTopIndex(std::max(0, list.GetTopIndex() + step));
    return TRUE;
  }
  ScrollTo(m_cur.top + step);
  return TRUE;
}

// ---- mouse ----

bool CZaiMst3Wnd::SelectionOnScreen() const {
  // The trade is compared too, because the search can change it while the list positions happen to
  // stay equal.
  return m_srcKind == m_kind && m_srcGroup == m_group && m_srcType == m_type && m_src.trade == m_trade;
}

int CZaiMst3Wnd::GridCell(CPoint pt, int* row) const {
  const int* e = m_geo.edges[m_page];
  const int n = m_geo.count[m_page];
  *row = -1;
  // The result is -2 outside the cells, -1 on the number column and otherwise the cell's column.
  // OnMissedClick needs the difference to tell a click on a row number from a miss.
  if (pt.y < m_geo.top || pt.y >= m_geo.top + m_geo.r * kRows) return -2;
  *row = (pt.y - m_geo.top) / m_geo.r;
  if (pt.x >= e[0] && pt.x < e[1]) return -1;   // the No column
  // Eight edges enclose the number column and six cell columns, so c stops before n - 2.
  for (int c = 0; c + 2 < n; ++c)
    if (pt.x >= e[c + 1] && pt.x < e[c + 2]) return c;
  return -2;
}

void CZaiMst3Wnd::OnMissedClick(CPoint pt) {
  int row = -1;
  if (GridCell(pt, &row) == -1 && row >= 0) ClickNumber(row);
}

bool CZaiMst3Wnd::AcceptButtonDown(CPoint pt) {
  return !RefuseStandardEdit(m_kind);
}

void CZaiMst3Wnd::SetSelStart() {
  SetCapture();
  // The place holds the codes that find the rows in the file; the three positions below serve to
  // tell whether the selection is on the screen.
  m_src = Place();
  m_srcGroup = m_group;
  m_srcType = m_type;
  m_srcKind = m_kind;
}

void CZaiMst3Wnd::SetSelEnd() {
  ReleaseCapture();
  // Paste is given row numbers but no source, so the rows have to be preserved here, before
  // another type is read into the table.
  m_tab->TakeSnapshot();
}

void CZaiMst3Wnd::ClickCell(const MstCell& cell) {
  if (m_kind == 1)
    m_cur = cell;   // 標準: the cursor moves, no cell editor
  else
    StepCell(cell, true);
}

void CZaiMst3Wnd::AfterMoveClick() {
  // While the move is still pending (a refused destination) this shows its prompt. The
  // repetition is the editor's own 移動: it keeps the repeat without Shift.
  if (!m_repeatMove) return;
  m_reissuing = true;
  OnCommand(452, 0);
  m_reissuing = false;
}

void CZaiMst3Wnd::ClickNumber(int pageRow) {
  const int abs = m_cur.top + pageRow;
  // A symbol can be given to a filled row only; a click on an empty row or beyond the table opens
  // no dialog.
  if (m_type < 0 || abs >= ZaiMst3Table::kRows || m_tab->rows[abs].itemNo == 0) return;
  std::string name;
  int kind = 0;
  if (RunSymbolSelect(this, &name, &kind) != 1 || name.empty()) return;
  // The folder and the extension are cut off and a letter for the kind put in front: a choice of
  // kind 1 named folder/ab.bmp is stored as Bab, one of another kind as Cab.
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  const ZaiCellNote note = m_tab->CommitSymbol(abs, (kind == 1 ? "B" : "C") + name);
  if (!note.text.empty()) MessageBox(m_hWnd, note.text.c_str(), note.caption, MB_OK);
  InvalidateRows(abs, abs, false);
}

// ---- row operations ----

void CZaiMst3Wnd::InsertAt(int absRow) {
  if (m_tab->Insert(absRow) == ZaiMst3Table::kNoRoom) MessageBox(m_hWnd, "これ以上挿入できません", nullptr, MB_OK);
}

void CZaiMst3Wnd::DeleteSelRows(int low, int high) {
  CWaitCursor wait;
  // The range goes from the rows on screen and one save writes what was typed before
  // together with the deletion; when it fails, nothing is deleted and the edits stay.
  *m_before = *m_tab;
  m_tab->DeleteRows(low, high);
  if (!SaveRows()) {
    *m_tab = *m_before;
    return;
  }
  // The rows are read back so that the grid shows them as the file now holds them.
  ReadRows();
}

// Pastes into the table in memory and writes nothing to the file, unlike a move, which saves at
// once.
void CZaiMst3Wnd::CopyToRow(int dest) {
  int lo, hi;
  Selection(&lo, &hi);
  if (dest >= ZaiMst3Table::kRows) return;
  if (m_tab->Paste(lo, hi, dest) == ZaiMst3Table::kNoRoom) MessageBox(m_hWnd, "これ以上複写できません", nullptr, MB_OK);
}

void CZaiMst3Wnd::MoveToRow(int dest) {
  int lo, hi;
  Selection(&lo, &hi);
  if (dest >= ZaiMst3Table::kRows) return;
  CWaitCursor wait;
  *m_before = *m_tab;
  // This return does not put m_before back, so it relies on Paste leaving the table as it was when
  // there is no room.
  if (m_tab->Paste(lo, hi, dest) == ZaiMst3Table::kNoRoom) {
    MessageBox(m_hWnd, "これ以上複写できません", nullptr, MB_OK);
    return;
  }
  if (SelectionOnScreen()) {
    // Source and copies in the one table: the source rows (pushed down when the copies
    // went above them) leave in memory and one save writes the result.
    const int shift = dest <= lo ? hi - lo + 1 : 0;
    // Copies placed above the source push it down by their number. Moving rows 5 to 7 to row 2
    // gives a shift of 3, so rows 8 to 10 are deleted; moving them to row 10 gives 0, and rows 5
    // to 7 go.
    m_tab->DeleteRows(lo + shift, hi + shift);
    if (!SaveRows()) {
      *m_tab = *m_before;
      return;
    }
    ReadRows();
    // The rows have new numbers now, so a repeated move must start from a new snapshot.
    m_tab->TakeSnapshot();
    return;
  }
  // The selection lies in another type. The destination is saved before the source is removed, so
  // a failure between the two leaves the rows in both places and not in neither.
  if (!SaveRows()) {
    *m_tab = *m_before;
    return;
  }
  if (!m_tab->RemoveFromFile(m_src, lo, hi)) ReportWriteFailure();
}

// ---- commands ----

int CZaiMst3Wnd::GetBusyMessage(UINT cmd, CString* msg) {
  // Kind buttons are let through while a mode is pending, so that a copy or move can find its
  // destination in another kind.
  if (cmd >= ID_NAMES_KIND0 && cmd <= ID_NAMES_KIND0 + 3) return 0;
  return CMstEditWnd::GetBusyMessage(cmd, msg);
}

int* CZaiMst3Wnd::AuxFlag(UINT cmd) {
  switch (cmd) {
    case ID_NAMES_DENTAKU: return &m_aux[0];
    case ID_NAMES_TANNI: return &m_aux[1];
    case ID_NAMES_KUBUN: return &m_aux[2];
    default: return nullptr;
  }
}

void CZaiMst3Wnd::RestoreFrameSize() {
  if (m_screenSize != 1) return;
  // The frame goes back to the place it had: a maximised frame is maximised again, since
  // moved to the display's size it would stay a normal window with its borders inside.
  if (CWnd* f = Frame()) {
    const RECT& r = m_frameBefore;
    // An empty rectangle means the frame was maximised when the size was switched. It then gets
    // the display's size first and is maximised after that.
    if (r.right > r.left && r.bottom > r.top) f->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    else f->MoveWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (m_frameWasZoomed) f->ShowWindow(SW_SHOWMAXIMIZED);
  }
  m_screenSize = 0;
}

void CZaiMst3Wnd::ToggleScreenSize() {
  if (m_screenSize == 1) {
    RestoreFrameSize();
    return;
  }
  if (CWnd* f = Frame()) {
    m_frameWasZoomed = f->IsZoomed() != FALSE;
    // Cleared first, so that it stays empty for a maximised frame, which RestoreFrameSize relies
    // on.
    m_frameBefore = RECT{};
    if (m_frameWasZoomed) f->ShowWindow(SW_RESTORE);
    else f->GetWindowRect(&m_frameBefore);
    // The display's width and three quarters of its height, whatever the editor's size.
    f->MoveWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) * 3 / 4);
  }
  m_screenSize = 1;
}

void CZaiMst3Wnd::ArmMode(UINT cmd, int mode) {
  StartMode(cmd, mode);
  // The mode is pending from here on, and ShowPalettes will not bring a palette back until it has
  // ended.
  HidePalettes();
}

void CZaiMst3Wnd::JumpToTypes() {
  PostRunning(-1);
  PostRunning(9023);
  if (m_type < 0) {
    MessageBox(m_hWnd, "材料種類が選択されていません。", "確認", MB_OK);
    PostRunning(-1);
    return;
  }
  m_mode = MST_JUMP;
  StoreCurrent();
  ShowEditor(false);
  // The frame returns to its former size before the editor closes, because m_frameBefore and the
  // switch belong to this window and go with it.
  RestoreFrameSize();
  // The close is only posted, so the globals below are set before it or the jump message is
  // handled.
  PostMessage(WM_CLOSE);
  g_nJumpGroup = m_group;
  g_nJumpType = m_type;
  g_nZaiKind = m_kind;
  if (CWnd* view = GetParent()) view->PostMessage(WM_QUENZ_JUMP, 2, 1);
}

BOOL CZaiMst3Wnd::OnCommand(UINT id, UINT code) {
  // Notices from the lists, the page button and the cell editor are dealt with first; they are not
  // commands, so they are neither marked as running nor refused while a mode is pending.
  if (id == 1 || id == 2 || id == 5 || id == (UINT)Spec().editId) {
    if (id == 1 && code == LBN_SELCHANGE) OnGroupSelChange();
    if (id == 2 && code == LBN_SELCHANGE) OnTypeSelChange();
    // The button goes through the pages in a ring: 0, 1, 2 and back to 0.
    if (id == 5 && code == BN_CLICKED) SetPage((m_page + 1) % 3);
    if (id == 1 || id == 2 || id == 5) return TRUE;
    return CMstEditWnd::OnCommand(id, code);
  }
  if (id != 458) PostRunning((int)id);
  if (m_mode != MST_NONE && Frame()) Frame()->SendMessage(WM_QUENZ_CHECKSWAP, (WPARAM)m_kindButton, id);
  if (Busy(id)) return TRUE;
  auto begin = [&] {
    if (m_mode == MST_COPY_DST || m_mode == MST_MOVE_DST) Invalidate();
    PostRunning(-1);
    PostRunning((int)id);
  };
  switch (id) {
    case 458:
      m_repeatMove = false;
      CancelMode(false);
      return TRUE;
    case 451: ArmMode(id, MST_INSERT); return TRUE;
    case 450: ArmMode(id, MST_DELETE); return TRUE;
    case 452:
      // The repeated move holds while moves follow each other with Shift; a move without
      // Shift ends it.
      if (!m_reissuing) m_repeatMove = IsShiftKeyDown() != 0;
      ArmMode(id, MST_MOVE_SRC);
      return TRUE;
    case 40058: ArmMode(id, MST_COPY_SRC); return TRUE;
    case ID_NAMES_COMMA_ON:
    case ID_NAMES_COMMA_OFF:
      // Only the value 1 makes OnPaint ask for commas; the cell editor's text stays without them.
      m_comma = id == ID_NAMES_COMMA_ON ? 1 : 2;
      Invalidate();
      PostRunning(-1);
      return TRUE;
    case ID_NAMES_SCREENSIZE:
      ToggleScreenSize();
      PostRunning(-1);
      return TRUE;
    case 9023: JumpToTypes(); return TRUE;
    case 444:
    case 455:
      begin();
      // The typed price has to be in the table first, because the adjustment works on the table's
      // rows.
      StoreCurrent();
      if (AdjustNamesPrices(this, m_kind, id == 444 ? kChouseiCost : kChouseiSale, &m_chousei, m_tab->rows,
                            m_tab->bases) == 1) {
        // The dialog changes the rows directly, past CommitCell, so the table has to be marked by
        // hand or SaveChangedRows would skip it.
        m_tab->modified = true;
        PlaceEditor(m_cur, false);   // the cell editor shows the adjusted price
        Invalidate();
      }
      PostRunning(-1);
      return TRUE;
    case 40088:
      if (!SaveChangedRows()) {
        PostRunning(-1);
        return TRUE;
      }
      begin();
      StoreCurrent();
      // The former search window is handed in and the result replaces it; OnDestroy closes
      // whichever one m_find names.
      m_find = OpenZaiFind(this, this, m_trade, m_kind, m_find);
      PostRunning(-1);
      return TRUE;
    case 477:
      begin();
      StoreCurrent();
      if (m_type < 0)
        MessageBox(m_hWnd, "名称ファイルが選択されていません。", "材料名称", MB_OK);
      else
        RunZaiNamePrintDialog(this, m_trade, m_kind, m_group, m_type);
      PostRunning(-1);
      return TRUE;
    default: break;
  }
  if (id >= ID_NAMES_KIND0 && id <= ID_NAMES_KIND0 + 3) {
    // The open cell is stored first so that SaveChangedRows sees the change. If the save fails,
    // the kind does not change and the rows stay on the screen.
    if (m_mode == MST_NONE) StoreCurrent();
    if (!SaveChangedRows()) return TRUE;
    OnKindCommand(id);
    return TRUE;
  }
  return CMstEditWnd::OnCommand(id, code);
}

BOOL CZaiMst3Wnd::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_USER) {
    // The column count is that of the shown page, since the third page has one column more than
    // the others.
    OnCellKey((int)w, ZaiMst3Table::Columns(m_page));
    *result = 0;
    return TRUE;
  }
  if (msg == 1027) {
    if (m_group >= 0) m_groupList.SetTopIndex(m_group);
    if (m_type >= 0) m_typeList.SetTopIndex(m_type);
    *result = 0;
    return TRUE;
  }
  return CMstEditWnd::OnMessage(msg, w, l, result);
}
