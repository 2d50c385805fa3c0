// The master editors of several columns (material types, material names): a cell is a
// column and a page row, the calculator and the palettes follow the cell editor from
// column to column, and a range dragged ends beside the columns only where a column is.
#pragma once
#include "calctarget.h"
#include "mstedit.h"

class CMstGridWnd : public CMstEditWnd, public CCalcTarget {
 public:
  using CMstEditWnd::CMstEditWnd;
  void GetEditCell(POINT* cell, int* topRow) override;

 protected:
  // The column under a point (-1 the number column, -2 none) and its page row (-1 above
  // or below the rows).
  virtual int GridCell(CPoint pt, int* row) const = 0;
  // Whether rows are on screen (a construction material or a type chosen).
  virtual bool HasRows() const = 0;
  bool CellAt(CPoint pt, MstCell* cell) override;
  int DragRow(CPoint pt, bool release) override;
  void StepCell(const MstCell& next, bool commit) override;
};
