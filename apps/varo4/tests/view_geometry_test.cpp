// Geometry and hit tests of the estimate view, as pure functions of its fields.
#include <cstring>
#include <vector>

#include "viewfixture.h"

namespace {

class ViewGeometry : public ViewEnv {};

TEST_F(ViewGeometry, ColumnEdgesOfTheDefaultWidthsAtWidth450) {
  // The 450 pixels split into a 10-pixel side strip and a 440-pixel grid.
  LooseView v(450, 270);
  EXPECT_EQ(10, v.view->m_sideW);
  EXPECT_EQ(440, v.view->m_gridW);
  // Eleven edges bound ten columns: column c runs from edge c to edge c + 1, so column 9 spans 427
  // to 440. The hit tests further down rely on these numbers.
  const int want[11] = {0, 22, 105, 166, 201, 236, 266, 314, 366, 427, 440};
  EXPECT_EQ(std::vector<int>(want, want + 11), std::vector<int>(v.view->m_colEdge.e0, v.view->m_colEdge.e0 + 11));
  // Layout 2 ends at the grid width; its unused 19th edge repeats it.
  EXPECT_EQ(440, v.view->m_colEdge.e2[18]);
  EXPECT_EQ(440, v.view->m_colEdge.e2[19]);
}

TEST_F(ViewGeometry, VisibleRowsAndScrollRangeByRowsModeAndPane) {
  LooseView v(900, 540);
  // The counts include the title row. Pane 1 or 2 costs eight rows in either mode: 17 becomes 9,
  // and 25 becomes 17.
  struct Case {
    int mode, pane, rows;
  } cases[] = {{1, 0, 17}, {1, 2, 9}, {2, 0, 25}, {2, 2, 17}, {1, 1, 9}, {2, 1, 17}};
  for (const Case& c : cases) {
    v.view->m_editRowsMode = c.mode;
    v.view->m_lowerPane = c.pane;
    EXPECT_EQ(c.rows, v.view->GetVisibleRows()) << c.mode << "," << c.pane;
  }
  v.view->m_editRowsMode = 1;
  v.view->m_lowerPane = 0;
  EXPECT_EQ(16, v.view->GetVisibleRows() - 1);   // data rows
  v.view->m_lowerPane = 2;
  EXPECT_EQ(8, v.view->GetVisibleRows() - 1);
  v.view->m_editRowsMode = 2;
  v.view->m_lowerPane = 0;
  EXPECT_EQ(24, v.view->GetVisibleRows() - 1);
  // The largest top row for a sheet of 300 rows: 276 plus the 24 data rows shown reaches exactly
  // 300.
  EXPECT_EQ(276, 301 - v.view->GetVisibleRows());
  // The row height divides the client into base rows + 2 bands whatever the pane.
  v.view->RecalcLayout();
  EXPECT_EQ(540 / 27, v.view->m_rowH);
  v.view->m_editRowsMode = 1;
  v.view->RecalcLayout();
  // Integer division: 540 / 19 gives 28, and the 8 pixels left over belong to no row.
  EXPECT_EQ(540 / 19, v.view->m_rowH);
}

TEST_F(ViewGeometry, ExpensePaneCellsOfTheExample) {
  LooseView v(900, 540);
  CVaro4View& w = *v.view;
  // The layout fields are set by hand to get round numbers. A RecalcLayout after this would
  // compute the row height anew from the client size.
  w.m_rowH = 20;
  w.m_gridW = 700;
  w.m_sideW = 200;
  w.m_editRowsMode = 2;
  w.m_lowerPane = 2;   // 17 visible rows
  RECT r;
  // The pane starts below the 2 bands and 17 visible rows: (2 + 17) * 20 = 380, which is the top
  // of row 14.
  w.GetKeihiNameRect(&r, 14);
  EXPECT_EQ(RECT({20, 380, 180, 400}), r);
  w.GetKeihiRateRect(&r, 14);
  EXPECT_EQ(RECT({180, 380, 220, 400}), r);
  for (int k = 0; k < 6; ++k) {
    w.GetKeihiBaseRect(&r, 14, k);
    EXPECT_EQ(RECT({220 + 20 * k, 380, 240 + 20 * k, 400}), r);
  }
  // Row 22 opens the right half, level with row 14. Each half holds eight rows, so row 29 starts
  // at 380 + 7 * 20 = 520.
  w.GetKeihiNameRect(&r, 22);
  EXPECT_EQ(RECT({560, 380, 658, 400}), r);
  w.GetKeihiRateRect(&r, 22);
  EXPECT_EQ(RECT({658, 380, 700, 400}), r);
  w.GetKeihiNameRect(&r, 29);
  EXPECT_EQ(520, r.top);
  // Row 22 has no base sub-cells. The rectangle comes back zeroed instead of keeping the values of
  // the previous call.
  w.GetKeihiBaseRect(&r, 22, 0);
  EXPECT_EQ(RECT({0, 0, 0, 0}), r);

  SheetCellPos c;
  EXPECT_EQ(1, w.HitTestKeihiRows(CPoint(100, 390), &c));
  EXPECT_EQ(30, c.col);
  EXPECT_EQ(14, c.row);
  // Sub-cell k starts at 220 + 20k, so x = 245 falls in k = 1, and the column reported is 32 + k.
  EXPECT_EQ(1, w.HitTestKeihiRows(CPoint(245, 390), &c));
  EXPECT_EQ(33, c.col);   // base sub-cell 1
  EXPECT_EQ(0, w.HitTestKeihiRows(CPoint(180, 390), &c)) << "an edge hits nothing";
  EXPECT_EQ(0, w.HitTestKeihiRows(CPoint(290, 390), &c)) << "sub-cells 3-5 are painted, not hit";
  EXPECT_EQ(1, w.HitTestKeihiRows(CPoint(600, 530), &c));
  EXPECT_EQ(29, c.row);
  // Pane 1 takes as many rows from the grid as pane 2, but the expense rows can be hit only in
  // pane 2.
  w.m_lowerPane = 1;
  EXPECT_EQ(0, w.HitTestKeihiRows(CPoint(100, 390), &c));
}

TEST_F(ViewGeometry, GridHitTests) {
  LooseView v(450, 270);   // row height 10, 25 rows
  CVaro4View& w = *v.view;
  w.m_lowerPane = 0;
  ASSERT_EQ(10, w.m_rowH);
  SheetCellPos c;
  // Two bands and the title row take the first 30 pixels, so with the top row at 0 the data row is
  // y / 10 - 3: y = 30 gives 0 and y = 265 gives 23.
  EXPECT_EQ(1, w.HitTestCell(CPoint(22, 30), &c)) << "the left edge belongs to the column";
  EXPECT_EQ(1, c.col);
  EXPECT_EQ(0, c.row);
  EXPECT_EQ(1, w.HitTestCell(CPoint(439, 265), &c));
  EXPECT_EQ(9, c.col);
  EXPECT_EQ(23, c.row);
  EXPECT_EQ(0, w.HitTestCell(CPoint(10, 30), &c)) << "the row head is not a data cell";
  EXPECT_EQ(0, w.HitTestCell(CPoint(100, 25), &c)) << "title row";
  int row = 0;
  // The row head beside the titles counts as a hit and reports row -1, so a caller must not index
  // the sheet with the result unchecked.
  EXPECT_EQ(1, w.HitTestRowHead(CPoint(5, 25), &row));
  EXPECT_EQ(-1, row);
  EXPECT_EQ(1, w.HitTestRowHead(CPoint(5, 35), &row));
  EXPECT_EQ(0, row);
  EXPECT_EQ(1, w.IsOnCornerCell(CPoint(5, 25)));
  int col = 0;
  EXPECT_EQ(1, w.HitTestColTitle(CPoint(50, 25), &col));
  EXPECT_EQ(1, col);
  EXPECT_EQ(0, w.HitTestColTitle(CPoint(106, 25), &col)) << "within 2 pixels of an edge";
  // y exactly (2 + N)h is neither a row nor below them.
  EXPECT_EQ(0, w.HitTestCell(CPoint(100, 270), &c));
  EXPECT_EQ(0, w.IsBelowRows(CPoint(100, 270)));
  EXPECT_EQ(1, w.IsBelowRows(CPoint(100, 271)));
  EXPECT_EQ(1, w.IsAboveRows(CPoint(100, 29)));
  EXPECT_EQ(1, w.IsOnColumnSetToggle(CPoint(445, 25)));
  Varo4StartParam.tanpyou = 1;
  EXPECT_EQ(0, w.IsOnColumnSetToggle(CPoint(445, 25)));
  // The flag is not a field of the view, so it is put back before the checks that follow.
  Varo4StartParam.tanpyou = 0;
  // While the splitter is dragged, 26 rows count.
  w.m_editRowsMode = 1;
  w.m_lowerPane = 2;
  // Nine rows end at (2 + 9) * 10 = 110, so y = 155 misses. With 26 rows they end at 280, and the
  // same point is row 15 - 3 = 12. The height stays 10 because RecalcLayout is not called after
  // the mode change.
  EXPECT_EQ(0, w.HitTestCell(CPoint(100, 15 * 10 + 5), &c));
  w.m_dragKind = 3;
  EXPECT_EQ(1, w.HitTestCell(CPoint(100, 15 * 10 + 5), &c));
  EXPECT_EQ(12, c.row);
}

TEST_F(ViewGeometry, TitleClickSwitchesOnlyTextColumns) {
  LooseView v(450, 270);
  CVaro4View& w = *v.view;
  struct Case {
    int layout, tanpyou, col, want;
  } cases[] = {{0, 0, 1, 1}, {0, 0, 2, 1}, {0, 0, 8, 1}, {0, 0, 3, 0}, {0, 0, 7, 0},
               {2, 0, 8, 1}, {1, 0, 8, 0}, {0, 1, 7, 1}, {0, 1, 8, 0}};
  for (const Case& c : cases) {
    w.m_screenLayout = c.layout;
    Varo4StartParam.tanpyou = c.tanpyou;
    w.m_curCell = {c.col, 0};
    EXPECT_EQ(c.want, w.IsCurTextColTitle(c.col)) << c.layout << "/" << c.tanpyou << "/" << c.col;
    // The other cell is itself in a text column (1 or 2), so the 0 can only come from the column
    // mismatch.
    w.m_curCell = {c.col == 1 ? 2 : 1, 0};
    EXPECT_EQ(0, w.IsCurTextColTitle(c.col)) << "not the current cell's column";
  }
  Varo4StartParam.tanpyou = 0;
}

TEST_F(ViewGeometry, MergedCommentCellAndCellRectangles) {
  LooseView v(450, 270);
  CVaro4View& w = *v.view;
  RECT r;
  // For kind 16 the column asked for does not matter: any column of the merged cell gives edges 1
  // to 9.
  w.GetCellRect(&r, 16, 0, 3);
  EXPECT_EQ(RECT({22, 30, 427, 40}), r);   // names to the left edge of 区
  w.GetCellRect(&r, 3, -1, 4);
  EXPECT_EQ(RECT({201, 20, 236, 30}), r);
  w.m_screenLayout = 1;
  w.ComputeColumnEdges();
  // A column number is not an edge index: in layout 1, column 10 starts at edge 3.
  w.GetCellRect(&r, 3, 0, 10);
  EXPECT_EQ(w.m_colEdge.e1[3], r.left);
  EXPECT_EQ(RECT({22, 30, 427, 40}), (w.GetCellRect(&r, 16, 0, 1), r)) << "the same merged cell in layout 1";
  EXPECT_EQ(17, w.MapColumnKind(10));
}

TEST_F(ViewGeometry, TopBarRegions) {
  LooseView v(1000, 540);
  CVaro4View& w = *v.view;   // W = 1000, R = 20
  RECT r;
  EXPECT_EQ(RECT({0, 0, 200, 40}), *w.GetTopBarRect(0, &r));
  EXPECT_EQ(RECT({200, 20, 425, 40}), *w.GetTopBarRect(4, &r));
  EXPECT_EQ(RECT({900, 20, 1000, 40}), *w.GetTopBarRect(14, &r));
  w.GetGoukeiTitleRect(&r, 0);
  EXPECT_EQ(RECT({825, 0, 900, 20}), r);
}

TEST_F(ViewGeometry, RowsBroughtIntoViewAndTheAppendRow) {
  LooseView v(450, 270);   // 25 rows: 24 data rows
  CVaro4View& w = *v.view;
  w.m_topRow = 10;
  EXPECT_EQ(0, w.ScrollRowIntoView(20));
  EXPECT_EQ(10, w.m_topRow);
  EXPECT_EQ(0, w.ScrollRowIntoView(4));
  EXPECT_EQ(4, w.m_topRow);
  // Row 40 lies below the window, so the top becomes 40 - 22 = 18 and rows 18 to 41 show. The
  // result is 1 here, but 0 for the upward move to row 4, although that moved the top too.
  EXPECT_EQ(1, w.ScrollRowIntoView(40));
  EXPECT_EQ(18, w.m_topRow) << "the row becomes the last but one";
  // 299 - 22 would be 277; the top is held at 276, the end of the scroll range.
  EXPECT_EQ(1, w.ScrollRowIntoView(299));
  EXPECT_EQ(276, w.m_topRow);

  SheetBlock& s = *v.doc.m_cur;
  EXPECT_EQ(0, w.GetAppendRow(&s));
  s.rows[0] = VRow(3, "A");
  s.rows[2] = VRow(3, "B");
  // Rows 0 and 2 are filled. With 0 the append row follows the last filled row; with 1 it is the
  // first gap, row 1.
  w.m_hiroiBlankRow = 0;
  EXPECT_EQ(3, w.GetAppendRow(&s));
  w.m_hiroiBlankRow = 1;
  EXPECT_EQ(1, w.GetAppendRow(&s));
}

// Trailing zeros turn into spaces, and so does a point left with no digits, which keeps the length
// and lines up the digits: "12.00" stays five characters. A bare final point is the exception:
// "5." shrinks to "5".
TEST(AlignDecimal, Table) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"12.50", "12.5 "}, {"12.00", "12   "}, {"1.230", "1.23 "}, {"1.200", "1.2  "},
               {"1.234", "1.234"}, {"7", "7"},         {"3.0", "3  "},     {"5.", "5"}};
  for (const Case& c : cases) {
    char out[64];
    EXPECT_STREQ(c.out, AlignDecimalText(out, c.in)) << c.in;
  }
}

}  // namespace
