#include "mstgrid.h"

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
  if (row >= 0) return release && col < 0 ? -1 : row;
  return pt.y < m_grid.top ? 0 : Spec().pageRows - 1;
}

void CMstGridWnd::StepCell(const MstCell& next, bool commit) {
  const POINT old{m_cur.col, m_cur.row};
  MoveEditCell(POINT{next.col, next.row}, next.top, &old, m_cur.top, commit);
}
