// The editor that receives the calculator's result: it tells its current cell (column and
// row of the page) and its first row, and moves its cell editor from an old cell to a new
// one, storing the text into the old cell when commit is set. The material-types and
// material-names editors implement it.
#pragma once
#include "plat/wintypes.h"

class CCalcTarget {
 public:
  virtual ~CCalcTarget() = default;
  virtual void GetEditCell(POINT* cell, int* topRow) = 0;
  virtual void MoveEditCell(POINT newCell, int newTop, const POINT* oldCell, int oldTop, BOOL commit) = 0;
};

// The open material-types editor when g_nEditKind is 2, the material-names editor
// otherwise; null when that editor is not open.
CCalcTarget* QuenzCalcTarget();
