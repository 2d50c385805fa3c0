// The master editors of several columns (material types, material names): a cell is a
// column and a page row, the calculator and the palettes follow the cell editor from
// column to column, and a range dragged ends beside the columns only where a column is.
#pragma once
#include <string>

#include "calctarget.h"
#include "mstedit.h"
#include "tirnel3/zairec.h"

class CDC;
class CDentakuDlg;

class CMstGridWnd : public CMstEditWnd, public CCalcTarget {
 public:
  // Trade, material kind and the start position (construction material, type) come with
  // the start values.
  CMstGridWnd(QuenzEditorKind kind, const MstEditorSpec& spec, const QuenzEditorStart& start);
  void GetEditCell(POINT* cell, int* topRow) override;
  ZaiGroupRec* Groups() { return m_groups; }
  int GroupCount() const { return m_groupCount; }

  int m_kind = 0;                     // 0 ﾕｰｻﾞ, 1 標準, 2 外部1, 3 外部2
  CDentakuDlg* m_dentaku = nullptr;   // the calculator, made with the window

 protected:
  // The column under a point (-1 the number column, -2 none) and its page row (-1 above
  // or below the rows).
  virtual int GridCell(CPoint pt, int* row) const = 0;
  // Whether rows are on screen (a construction material or a type chosen).
  virtual bool HasRows() const = 0;
  bool CellAt(CPoint pt, MstCell* cell) override;
  int DragRow(CPoint pt, bool release) override;
  void StepCell(const MstCell& next, bool commit) override;
  // The construction materials of trade and kind.
  void ReadLists() override;
  void MakeCalculator();
  void DestroyCalculator();
  // Shows a palette without activation where it covers neither the cell being typed in
  // nor another palette that is up.
  void ShowPaletteClear(CWnd* palette);
  // A header cell and a number cell (red on the hover row while a mode is pending), each
  // on its picture, in the grid's font of fontHeight.
  void PaintHeaderCell(CDC* dc, RECT box, const std::string& text, int fontHeight);
  void PaintNumberCell(CDC* dc, RECT box, int absRow, int fontHeight);

  ZaiGroupRec m_groups[kZaiGroupMax];
  int m_groupCount = 0;
  int m_startGroup = -1, m_startType = -1;
};
