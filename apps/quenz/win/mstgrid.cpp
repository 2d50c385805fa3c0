/*
 * Common behaviour of the master editors whose grid has several columns. A derived class supplies
 * GridCell and HasRows, and CellAt and DragRow turn their answers into cells and drag rows. Rows
 * are page rows: adding the top row gives the record, counted from 0. StepCell passes every step
 * of the cell editor on to MoveEditCell, and the calculator pointer is kept both in the member and
 * in g_pDentakuDlg.
 */
#include "mstgrid.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dlg_auxpal.h"
#include "dlg_dentaku.h"
#include "plat/toolplace.h"
#include "plat/windc.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/master.h"

CMstGridWnd::CMstGridWnd(QuenzEditorKind kind, const MstEditorSpec& spec, const QuenzEditorStart& start)
    : CMstEditWnd(kind, spec) {
  m_start = start;
  m_trade = start.trade;
  // A kind outside 0 to 3 becomes 0, so -1 and 4 both open kind 0.
  m_kind = start.zaiKind >= 0 && start.zaiKind < 4 ? start.zaiKind : 0;
  m_startGroup = start.jumpGroup;
  m_startType = start.jumpType;
  std::memset(m_groups, 0, sizeof m_groups);
  // Column 0 is the first column after the number column; the base would start at 1.
  m_cur = MstCell{0, 0, 0};
}

void CMstGridWnd::ReadLists() {
  // Cleared first so that a shorter list leaves no old records behind; a negative result counts as
  // no groups.
  std::memset(m_groups, 0, sizeof m_groups);
  m_groupCount = std::max(0, GetZaiMst1(m_groups, m_trade, m_kind));
}

void CMstGridWnd::MakeCalculator() {
  m_dentaku = new CDentakuDlg;
  g_pDentakuDlg = m_dentaku;
}

void CMstGridWnd::DestroyCalculator() {
  // The global is compared before m_dentaku is followed, so a pointer the global no longer holds
  // is dropped without being touched.
  if (m_dentaku && g_pDentakuDlg == m_dentaku && m_dentaku->m_hWnd) m_dentaku->DestroyWindow();
  m_dentaku = nullptr;
}

void CMstGridWnd::ShowPaletteClear(CWnd* palette) {
  if (!palette || !palette->m_hWnd) return;
  // One slot for the cell and three for the windows in the loop; another window there needs a
  // larger array.
  RECT keep[4];
  int n = 0;
  POINT a{m_cellRect.left, m_cellRect.top}, b{m_cellRect.right, m_cellRect.bottom};
  ::ClientToScreen(m_hWnd, &a);
  ::ClientToScreen(m_hWnd, &b);
  keep[n++] = RECT{a.x, a.y, b.x, b.y};
  for (CWnd* other : {static_cast<CWnd*>(m_dentaku), static_cast<CWnd*>(g_pTanniSelDlg),
                      static_cast<CWnd*>(g_pKeihiKubunDlg)})
    if (other && other != palette && other->m_hWnd && other->IsWindowVisible()) ::GetWindowRect(other->m_hWnd, &keep[n++]);
  // Placed once shown: a window first shown takes its frame then, and with it its size.
  palette->ShowWindow(SW_SHOWNOACTIVATE);
  plat::PlaceToolWindow(palette->m_hWnd, keep, n);
}

void CMstGridWnd::PaintHeaderCell(CDC* dc, RECT box, const std::string& text, int fontHeight) {
  DrawBitmapFile(dc->GetSafeHdc(), &box, MstPicturePath("zairyou_title1.bmp").c_str(), SRCCOPY);
  LOGFONT f{};
  MakeLogFont(&f, "ＭＳ ゴシック", fontHeight, 0, 400, 0, 0, 0);
  DrawText2(dc, text.c_str(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 100, 1, RGB(0, 0, 0), &f, 0, 0);
}

void CMstGridWnd::PaintNumberCell(CDC* dc, RECT box, int absRow, int fontHeight) {
  DrawBitmapFile(dc->GetSafeHdc(), &box, MstPicturePath("no_title1.bmp").c_str(), SRCCOPY);
  char number[16];
  std::snprintf(number, sizeof number, "%3d", absRow + 1);
  const bool hover = m_mode != MST_NONE && m_hover.row >= 0 && m_hover.Abs() == absRow;
  LOGFONT f{};
  MakeLogFont(&f, "ＭＳ ゴシック", fontHeight, 0, 400, 0, 0, 0);
  DrawText2(dc, number, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 100, 1, hover ? RGB(255, 0, 0) : RGB(0, 0, 0), &f, 0,
            0);
}

void CMstGridWnd::GetEditCell(POINT* cell, int* topRow) {
  if (cell) *cell = POINT{m_cur.col, m_cur.row};
  if (topRow) *topRow = m_cur.top;
}

bool CMstGridWnd::CellAt(CPoint pt, MstCell* cell) {
  int row = -1;
  const int col = GridCell(pt, &row);
  if (col < 0 || !HasRows()) return false;
  *cell = MstCell{col, row, m_cur.top};
  return true;
}

int CMstGridWnd::DragRow(CPoint pt, bool release) {
  int row = -1;
  const int col = GridCell(pt, &row);
  // A release beside the columns gives -1, while a drag there still follows the row. Above or
  // below the rows the result is clamped: with 10 page rows, 0 or 9.
  if (row >= 0) return release && col < 0 ? -1 : row;
  return pt.y < m_grid.top ? 0 : Spec().pageRows - 1;
}

void CMstGridWnd::StepCell(const MstCell& next, bool commit) {
  // A copy, so it still holds the starting cell if m_cur changes during the call.
  const POINT old{m_cur.col, m_cur.row};
  MoveEditCell(POINT{next.col, next.row}, next.top, &old, m_cur.top, commit);
}
