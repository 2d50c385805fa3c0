// The estimate view's mouse: clicks on cells, row heads and titles, range and point edit
// modes, border and splitter drags, the wheel, the scroll bars, the pop-up menu and the
// pointer shape.
#include <cstring>

#include "ferrow3/ferrow3.h"
#include "gavrin3/gavrin3.h"
#include "plat/cursor.h"
#include "plat/frame.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "sheetedit.h"
#include "startparam.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"
#include "rowchange.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4view.h"

namespace {
bool Tanpyou() { return Varo4StartParam.tanpyou != 0; }
// The modes that end with a dragged range of rows. OnLButtonUp tests mode 2 before asking this,
// because that range must first pass the tax check.
bool IsRangeMode(int m) { return m == 1 || m == 2 || m == 4 || m == 10 || m == 18 || m == 21 || m == 31; }
}  // namespace

// The hit tests run as one chain and the first match wins, so their order matters. Whatever
// matched, the message goes on to Default at the end.
void CVaro4View::OnLButtonDown(UINT flags, CPoint pt) {
  SheetCellPos cell;
  int row = 0, col = 0;
  if (HitTestCell(pt, &cell)) {
    if (m_editMode == 0) {
      if (!m_busy) MoveCellEdit(cell, 1, m_dragKind == 3 ? 0 : 1);
    } else if (m_editMode == 11) {
    } else if (m_editMode == 3 || m_editMode == 5) {
      // Modes 3 and 5 follow a finished range drag (modes 2 and 4). This press names the target
      // row, so the copy or move runs at once and no new range is started.
      FinishPointMode(pt);
    } else {
      // With the mouse captured, moves outside the window still arrive, and ExtendSelection uses
      // them to scroll the sheet during the drag.
      SetCapture();
      m_selAnchor[0] = m_selEnd[0] = cell.col;
      m_selAnchor[1] = m_selEnd[1] = cell.row;
      // A selection end is stored as column, visible row and the top row at that moment. The sheet
      // row is the sum of the last two: visible row 3 with top row 10 is sheet row 13, and it
      // stays so when the sheet scrolls later.
      m_selAnchor[2] = m_selEnd[2] = m_topRow;
      RedrawRows(cell.row, cell.row, 1);
    }
  } else if (HitTestRowHead(pt, &row)) {
    if (m_editMode == 0 || m_editMode == 2 || m_editMode == 3 || m_editMode == 4 || m_editMode == 5)
      EnterRowItem(row);
    // Modes 3 and 5 already hold their range and wait for a target, so a press on a row head must
    // not overwrite it. Mode 10 starts no selection here either.
    if (m_editMode != 3 && m_editMode != 5 && m_editMode != 10 && HitTestCellFromCol0(pt, &cell)) {
      m_selAnchor[0] = m_selEnd[0] = cell.col;
      m_selAnchor[1] = m_selEnd[1] = cell.row;
      m_selAnchor[2] = m_selEnd[2] = m_topRow;
      RedrawRows(cell.row, cell.row, 1);
    }
  } else if (IsOnCornerCell(pt) && IsShiftKeyDown()) {
    // The user's widths are saved before the switch, because the load that follows replaces the
    // current set. The edges are then computed from the new widths, and the edit field is moved
    // last to fit them.
    if (IsUserColumnWidths() == 1) SaveColumnWidths();
    m_defaultWidths = !m_defaultWidths;
    LoadColumnWidths(m_defaultWidths);
    ComputeColumnEdges();
    RedrawSheet(0);
    MoveCellEdit(m_curCell, 0, 0);
  } else if (HitTestColTitle(pt, &col) && IsCurTextColTitle(col)) {
    // The flag is up just for the two calls that change the input mode, so that code running
    // inside them can tell this switch from others.
    m_imeToggling = 1;
    ToggleColumnIme(m_topRow, m_curCell);
    SetImeForColumn(m_topRow, m_curCell);
    m_imeToggling = 0;
    RedrawImeTitle(col);
    m_selAnchor[0] = m_selEnd[0] = 0;
    m_selAnchor[1] = m_selEnd[1] = 0;
    m_selAnchor[2] = m_selEnd[2] = m_topRow;
  } else if (m_editMode == 0 && HitTestKeihiRows(pt, &cell)) {
    OnKeihiAreaClick(cell);
  } else if (IsOnColumnSetToggle(pt)) {
    SendMessage(WM_COMMAND, IDC_LAYOUT_TOGGLE, 0);
  } else if (IsAboveRows(pt)) {
    m_selAnchor[0] = m_selEnd[0] = 0;
    m_selAnchor[1] = m_selEnd[1] = 0;
    m_selAnchor[2] = m_selEnd[2] = m_topRow;
  } else if (IsBelowRows(pt)) {
    const int n = GetVisibleRows();
    m_selAnchor[0] = m_selEnd[0] = 0;
    // The count n includes the title row, so the data rows on the screen are 0 to n - 2. With n =
    // 20 the last one is row 18.
    m_selAnchor[1] = m_selEnd[1] = n - 2;
    m_selAnchor[2] = m_selEnd[2] = m_topRow;
  }
  Default();
}

void CVaro4View::OnMouseMove(UINT flags, CPoint pt) {
  // The test is for equality, so a move with Shift or Ctrl held as well is not treated as a drag.
  if (flags == MK_LBUTTON) {
    OnDragMove(pt);
  } else if (m_editMode == 0 && !m_busy) {
    // HitBorder does more than test: over a border it captures the mouse and sets the drag kind
    // and index. The drag is thus armed while the pointer hovers, and a later move with the button
    // down just carries it out.
    if (!HitBorder(pt)) {
      if (::GetCapture() == m_hWnd) ReleaseCapture();
      if (m_pCellEdit && m_pCellEdit->m_hWnd) {
        m_pCellEdit->ShowWindow(SW_SHOW);
        FocusCellEdit();
      }
      ::SetCursor(LoadArrowCursor(0));
      m_dragIndex = 0;
    }
  } else if (m_editMode != 0 && m_editMode != 11) {
    SheetCellPos cell;
    if (HitTestCell(pt, &cell)) {
      // In an edit mode the current cell follows the pointer, since DrawRowHeads paints the number
      // of that row in red. The heads are redrawn so that the red moves along.
      m_curCell = cell;
      m_hoverRow[1] = m_hoverRow[0];
      m_hoverRow[0] = m_topRow + cell.row;
      RedrawRowHeads();
    }
  }
  Default();
}

// An edit mode takes the drag for its selection. Otherwise the kind chosen by HitBorder decides;
// index 0 means that no border is armed, while the splitter uses -1 to count as armed.
void CVaro4View::OnDragMove(CPoint pt) {
  if (m_editMode != 0) {
    ExtendSelection(pt);
    return;
  }
  if (m_dragIndex == 0) return;
  if (m_dragKind == 1) {
    if (m_screenLayout == 2)
      DragColumnBorder3(pt);
    else
      DragColumnBorder(pt);
  } else if (m_dragKind == 2) {
    DragListBorder(pt);
  } else if (m_dragKind == 3) {
    DragSplitterLine(pt);
  }
}

int CVaro4View::HitBorder(CPoint pt) {
  m_dragKind = 0;
  const int n = GetVisibleRows();
  if (2 * m_rowH <= pt.y && pt.y < 3 * m_rowH) {
    const int* e = CurEdges();
    // The last border that can be dragged in each layout. It has to agree with the column count
    // the painting uses; the loop starts at 2, so the edge between the row heads and the first
    // column stays fixed.
    const int last = m_screenLayout == 2 ? 17 : Tanpyou() ? 7 : m_screenLayout == 1 ? 10 : 9;
    for (int k = 2; k <= last; ++k)
      if (e[k] - 2 <= pt.x && pt.x < e[k] + 2) {
        SetCapture();
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        // The typed text is committed before the field is hidden, so that it is not lost while the
        // column is resized.
        CommitCellEdit(m_curCell);
        if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_HIDE);
        m_dragKind = 1;
        m_dragIndex = k;
        return 1;
      }
  }
  if (m_lowerPane == 1) {
    // The list borders are tested before the splitter because its strip, the top few pixels of the
    // same title band, overlaps them. Where both match, the list border wins.
    if ((n + 2) * m_rowH <= pt.y && pt.y < (n + 3) * m_rowH) {
      for (int k = 1; k <= 2; ++k) {
        const int x = m_colEdge.l[k];
        if (x - 1 <= pt.x && pt.x <= x + 1) {
          SetCapture();
          ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
          if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_HIDE);
          m_dragKind = 2;
          m_dragIndex = k;
          return 1;
        }
      }
    }
    if ((n + 2) * m_rowH <= pt.y && pt.y <= (n + 2) * m_rowH + 4) {
      SetCapture();
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
      if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_HIDE);
      m_dragKind = 3;
      // Any value but 0 lets OnDragMove continue. m_splitRow at -1 says that no splitter line has
      // been drawn yet.
      m_dragIndex = -1;
      m_splitRow = -1;
      return 1;
    }
  }
  return 0;
}

void CVaro4View::ExtendSelection(CPoint pt) {
  SheetCellPos cell;
  const int n = GetVisibleRows();
  if (HitTestCell(pt, &cell)) {
    // A row of -1 means that the selection has no start yet, so the first cell the drag reaches
    // becomes its anchor.
    if (m_selAnchor[1] == -1) {
      m_selAnchor[0] = cell.col;
      m_selAnchor[1] = cell.row;
      m_selAnchor[2] = m_topRow;
    }
    m_selEnd[0] = cell.col;
    m_selEnd[1] = cell.row;
    m_selEnd[2] = m_topRow;
    m_curCell = cell;
  } else {
    int top = m_topRow;
    if (IsAboveRows(pt) && pt.x >= 0 && pt.x < m_gridW) {
      if (top > 0) --top;
    } else if (IsBelowRows(pt)) {
      // The top row may go up to 301 - n, which puts sheet row 299, the last of 300, on the last
      // visible row. With n = 20 the limit is 281, and 281 + 18 = 299.
      if (top < 301 - n) ++top;
    }
    if (top == m_topRow) return;
    // The end keeps its column and visible row and takes the new top row, so each scrolled row
    // lengthens or shortens the range by one.
    m_selEnd[2] = top;
    m_topRow = top;
    if (m_pVScroll) m_pVScroll->SetScrollPos(top);
  }
  RedrawDataRows();
  RedrawRowHeads();
  m_hoverRow[1] = m_hoverRow[0];
  m_hoverRow[0] = m_topRow + m_curCell.row;
}

void CVaro4View::OnLButtonUp(UINT flags, CPoint pt) {
  if (!IsOnColumnSetToggle(pt) && m_busy == 0) {
    if (m_editMode == 2) {
      // A range holding a tax row is refused. The selection is cleared but the mode stays at 2, so
      // another range can be dragged.
      if (CheckRangeNoTax()) {
        if (::GetCapture() == m_hWnd) ReleaseCapture();
        FinishRangeMode(pt);
      } else {
        ClearSelection();
        RedrawDataRows();
      }
    } else if (IsRangeMode(m_editMode)) {
      if (::GetCapture() == m_hWnd) ReleaseCapture();
      FinishRangeMode(pt);
    } else if (m_editMode == 11) {
    } else {
      if (::GetCapture() == m_hWnd) ReleaseCapture();
      FinishPointMode(pt);
    }
  }
  Default();
}

void CVaro4View::FinishRangeMode(CPoint pt) {
  if (m_selAnchor[2] == -1) return;
  SheetCellPos cell;
  if (!HitTestCell(pt, &cell) && !IsAboveRows(pt) && !IsBelowRows(pt)) return;
  const int mode = m_editMode;
  // The document is handed over for the modes that change rows here and null for those that just
  // pick a range. The object lives until the method returns, so the recalculation in
  // CommonModeEnding falls within its life.
  RowChange step(mode == 1 || mode == 18 || mode == 21 || mode == 31 ? GetDocument() : nullptr);
  int ran = 0;
  switch (m_editMode) {
    case 1: DeleteRows(); ran = 1; m_editMode = 0; break;
    // Copy and move need two gestures: the range is complete now, and the mode advances to the one
    // in which the next press picks the target row.
    case 2: m_editMode = 3; break;
    case 4: m_editMode = 5; break;
    case 10: EnterZaiRegisterMode(); break;
    case 18: KingakuChousei(); ran = 1; break;
    case 21: PutFuzokuhinRow(); ran = 1; m_editMode = 0; break;
    case 31: PutNebikiRange(); ran = 1; m_editMode = 0; break;
    default: m_editMode = 0; break;
  }
  CommonModeEnding(ran);
}

void CVaro4View::FinishPointMode(CPoint pt) {
  if (m_selAnchor[2] == -1) return;
  SheetCellPos cell;
  int ran = 0;
  // The modes that act on the sheet where the button goes up.
  static const int kActing[] = {3, 5, 6, 12, 13, 20, 25, 28, 29, 30, 35, 39};
  bool acting = false;
  for (int m : kActing) acting = acting || m == m_editMode;
  RowChange step(acting && HitTestCell(pt, &cell) ? GetDocument() : nullptr);
  if (HitTestCell(pt, &cell)) {
    const int r = cell.row;
    switch (m_editMode) {
      case 3: CopyRowsTo(r); break;
      case 5: MoveRowsTo(r); break;
      case 6: case 30: InsertBlankRows(r); break;
      case 12: PutNebikiRow(r); break;
      case 13: PutShoukeiRow(r); break;
      case 20: ConfirmKingakuChousei(r); break;
      case 25: TogglePageBreak(r); break;
      case 28: PutChuukeiRow(r); break;
      case 29: PutRuikeiRow(r); break;
      case 35: PutGoukeiRow(r); break;
      case 39: PutNebikiRow2(r); break;
      default:
        if (m_dragKind == 3)
          SetSplitRows(r);
        else
          m_editMode = 0;
        CommonModeEnding(0);
        return;
    }
    ran = 1;
    // Mode 20 is not reset here, so CommonModeEnding skips its return to normal editing unless the
    // action itself has set the mode to 0.
    if (m_editMode != 20) m_editMode = 0;
  } else if (m_dragKind == 3) {
    SetSplitRows(cell.row);
    if (m_curCell.col == 0) m_curCell.col = 1;
    LoadCellEdit(m_curCell);
    MoveCellEdit(m_curCell, 0, 0);
    if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_SHOW);
    FocusCellEdit();
  }
  CommonModeEnding(ran);
}

// The return to normal editing happens when the mode has come back to 0; a mode still waiting for
// its next gesture skips it. actionRan adds a redraw of the whole sheet, needed when rows were
// changed.
void CVaro4View::CommonModeEnding(int actionRan) {
  if (m_editMode == 0) {
    PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
    // Column 0 is the row head, which has no text to edit, so the field goes to the first real
    // column.
    if (m_curCell.col == 0) m_curCell.col = 1;
    LoadCellEdit(m_curCell);
    CVaro4Doc* doc = GetDocument();
    if (doc && doc->m_cur)
      CalkAll(doc->m_cur, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
    RedrawZenkei(0);
    RedrawKaisoukei(0);
    MoveCellEdit(m_curCell, 0, 1);
    if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_SHOW);
    FocusCellEdit();
    if (actionRan) RedrawSheet(0);
  }
  if (m_dragIndex != 0 && m_dragKind == 2) LayoutZaiLists(1);
}

// Makes sure the material pane is open before mode 11 starts. From the expense pane it also swaps
// the two button checks; if the material pane is already open, just the mode changes.
void CVaro4View::EnterZaiRegisterMode() {
  if (m_lowerPane == 0) {
    TogglePanel(IDC_ZAI_PANE);
    if (m_pZaiBtn) m_pZaiBtn->SetCheck(1);
  } else if (m_lowerPane == 2) {
    if (m_pZaiBtn) m_pZaiBtn->SetCheck(1);
    if (m_pKeihiBtn) m_pKeihiBtn->SetCheck(0);
    TogglePanel(IDC_ZAI_PANE);
  }
  m_editMode = 11;
}

// Sets the pane named by the id and does not flip it: asking twice for the same pane leaves it
// open, and any other id closes the lower pane.
void CVaro4View::TogglePanel(int id) {
  m_lowerPane = id == IDC_ZAI_PANE ? 1 : id == IDC_KEIHI_PANE ? 2 : 0;
  RecalcLayout();
  Invalidate(TRUE);
}

// ---- the splitter and the range check ---------------------------------------------------------------
void CVaro4View::SetSplitRows(int row) {
  if (row <= 0) row = 2;
  // The row is capped by the current row mode, and the stored count is one more than the row. In
  // mode 1, row 9 gives 10 and row 20 gives 14 + 1 = 15.
  if (m_editRowsMode == 1)
    m_rowsWithList[0] = (row < 14 ? row : 14) + 1;
  else
    m_rowsWithList[1] = (row < 22 ? row : 22) + 1;
  m_dragKind = 0;
  m_dragIndex = 0;
  m_editMode = 0;
  // m_splitRow is a pixel height and not a row. The strip around the last line drawn is repainted
  // before the layout changes.
  if (m_splitRow != -1 && m_hWnd) {
    RECT r{0, m_splitRow - 1, m_clientW, m_splitRow + 2};
    InvalidateRect(&r, TRUE);
    UpdateWindow();
  }
  m_splitRow = -1;
  if (m_hWnd) {
    LayoutVScroll();
    LayoutZaiLists(1);
    LayoutColumnButtons();
    LayoutKeihiPanel();
    Invalidate(TRUE);
  }
  // This leaves the current cell in the row-head column, so a caller must move it to column 1
  // before it loads the edit field.
  m_curCell = {0, 0};
}

int CVaro4View::CheckRangeNoTax() {
  if (m_selAnchor[2] == -1 || m_selEnd[2] == -1) return 0;
  const CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return 0;
  int hi = 0, lo = 0;
  // Both ends become sheet rows first, so a range dragged upwards or across a scroll is checked
  // whole.
  OrderRowRange(m_selAnchor[1] + m_selAnchor[2], m_selEnd[1] + m_selEnd[2], &hi, &lo);
  for (int r = lo; r <= hi && r < 300; ++r)
    if (r >= 0 && doc->m_cur->rows[r].kind == 25) {
      MessageBox(m_hWnd, "範囲に消費税が含まれています。", "確認", MB_OK);
      return 0;
    }
  return 1;
}

// Brings a sheet row onto the screen: 1 when the window scrolled for it.
int CVaro4View::ScrollRowIntoView(int sheetRow) {
  const int n = GetVisibleRows();
  if (sheetRow >= m_topRow && sheetRow <= m_topRow + n - 2) {
    RedrawRows(sheetRow - m_topRow, n - 2, 1);
    return 0;
  }
  if (sheetRow < m_topRow) {
    m_topRow = sheetRow < 0 ? 0 : sheetRow;
    if (m_pVScroll && m_pVScroll->m_hWnd) m_pVScroll->SetScrollPos(m_topRow);
    RedrawSheet(0);
    return 0;
  }
  // Leaves one row visible below the target. With n = 20, sheet row 50 gives top 33 and so stands
  // at visible row 17 of 0 to 18.
  int top = sheetRow - (n - 3);
  if (top > 301 - n) top = 301 - n;
  if (top < 0) top = 0;
  if (m_hWnd) {
    const RECT rows{0, 3 * m_rowH, m_gridW, (n + 2) * m_rowH};
    ScrollWindow(0, (m_topRow - top) * m_rowH, &rows, &rows);
  }
  m_topRow = top;
  if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->ShowWindow(SW_HIDE);
  if (m_pVScroll && m_pVScroll->m_hWnd) m_pVScroll->SetScrollPos(top);
  RedrawRowHeads();
  return 1;
}

// Where a new entry goes: the first empty row with the blank-row switch on (0 when none
// is empty), else the row after the last used one.
int CVaro4View::GetAppendRow(const SheetBlock* sheet) const {
  if (!sheet) return 0;
  if (m_hiroiBlankRow == 1) {
    for (int r = 0; r < 300; ++r)
      if (sheet->rows[r].kind == 0) return r;
    return 0;
  }
  return WhatIsEndOfData(sheet);
}

// ---- drags -------------------------------------------------------------------------------------------------
void CVaro4View::DragColumnBorder(CPoint pt) {
  const int k = m_dragIndex;
  const bool one = m_screenLayout == 1 && !Tanpyou();
  int* e = one ? m_colEdge.e1 : m_colEdge.e0;
  int* w = one ? m_colWidth.w1 : m_colWidth.w0;
  const int stored = one ? 10 : 9;
  if (k < 1 || m_gridW <= 0) return;
  // Keeps the column on the left at least 10 pixels wide and moves a border that comes too near
  // the next one back to 10 pixels before it. Between edges at 100 and 200, x = 103 becomes 110,
  // 193 stays and 197 becomes 190.
  int x = pt.x > e[k - 1] + 10 ? pt.x : e[k - 1] + 10;
  if (x >= e[k + 1] - 5) x = e[k + 1] - 10;
  e[k] = x;
  // The last column has no stored width: only the one on the left of the border changes.
  if (k - 1 < stored) w[k - 1] = (e[k] - e[k - 1]) * 10000 / m_gridW;
  if (k < stored) w[k] = (e[k + 1] - e[k]) * 10000 / m_gridW;
  const int n = GetVisibleRows();
  RECT r{e[k - 1], 2 * m_rowH, e[k + 1], (n + 2) * m_rowH};
  if (m_hWnd) InvalidateRect(&r, FALSE);
  MoveCellEdit(m_curCell, 1, 0);
}

// The same drag for layout 2, with its own edges and 17 stored widths. The limits match
// DragColumnBorder, so a change to one belongs in both.
void CVaro4View::DragColumnBorder3(CPoint pt) {
  const int k = m_dragIndex;
  int* e = m_colEdge.e2;
  int* w = m_colWidth.w2;
  if (k < 1 || m_gridW <= 0) return;
  int x = pt.x > e[k - 1] + 10 ? pt.x : e[k - 1] + 10;
  if (x >= e[k + 1] - 5) x = e[k + 1] - 10;
  e[k] = x;
  if (k - 1 < 17) w[k - 1] = (e[k] - e[k - 1]) * 10000 / m_gridW;
  if (k < 17) w[k] = (e[k + 1] - e[k]) * 10000 / m_gridW;
  const int n = GetVisibleRows();
  RECT r{e[k - 1], 2 * m_rowH, e[k + 1], (n + 2) * m_rowH};
  if (m_hWnd) InvalidateRect(&r, FALSE);
  MoveCellEdit(m_curCell, 1, 0);
}

void CVaro4View::DragListBorder(CPoint pt) {
  const int k = m_dragIndex;
  if (k < 1 || k > 2) return;
  int* l = m_colEdge.l;
  // Each list keeps at least five button widths. The right limit is applied last, so it wins when
  // there is no room for both.
  int x = pt.x > l[k - 1] + 5 * m_btnW ? pt.x : l[k - 1] + 5 * m_btnW;
  if (x > l[k + 1] - 5 * m_btnW) x = l[k + 1] - 5 * m_btnW;
  l[k] = x;
  const int w = m_gridW + m_sideW;
  if (w > 0) {
    // The shares are thousandths of the grid plus the side strip, unlike the column widths. The
    // third list takes the rest and has no share set here.
    m_zaiBoxPos[1] = (l[1] - l[0]) * 1000 / w;
    m_zaiBoxPos[2] = (l[2] - l[1]) * 1000 / w;
  }
  RedrawZaiListTitles();
}

void CVaro4View::DragSplitterLine(CPoint pt) {
  if (!(4 * m_rowH < pt.y && pt.y < m_clientH - 2 * m_rowH)) return;
  // The old line is repainted at once, before the new one is drawn. A repaint left for later could
  // wipe out the new line where the two strips overlap.
  if (m_splitRow != -1 && m_hWnd) {
    RECT r{0, m_splitRow - 1, m_clientW, m_splitRow + 2};
    InvalidateRect(&r, TRUE);
    UpdateWindow();
  }
  if (m_hWnd) {
    CClientDC dc(this);
    HPEN pen = CreatePen(PS_DOT, 2, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc.GetSafeHdc(), pen);
    MoveToEx(dc.GetSafeHdc(), 0, pt.y, nullptr);
    LineTo(dc.GetSafeHdc(), m_clientW, pt.y);
    SelectObject(dc.GetSafeHdc(), old);
    DeleteObject(pen);
  }
  m_splitRow = pt.y;
}

// ---- scrolling --------------------------------------------------------------------------------------------
void CVaro4View::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  const int id = bar ? bar->GetDlgCtrlID() : 0;
  if (id == IDC_SHEET_SCROLL) OnSheetScroll((int)code, (int)pos);
  else if (id == IDC_KEIHI_SCROLL1) OnKeihiScroll1((int)code, (int)pos);
  else if (id == IDC_KEIHI_SCROLL2) OnKeihiScroll2((int)code, (int)pos);
  else if (id == IDC_KEIHI_SCROLL3) OnKeihiScroll3((int)code, (int)pos);
  Default();
}

namespace {
int Step(int code, int pos, int cur, int max) {
  switch (code) {
    case SB_LINEUP: case SB_PAGEUP: return cur > 0 ? cur - 1 : 0;
    // Page codes move by a single row just as the line codes do. The thumb counts when it is
    // released, and its position is held within 0 to max; tracking messages fall to the default
    // and change nothing.
    case SB_LINEDOWN: case SB_PAGEDOWN: return cur < max ? cur + 1 : max;
    case SB_THUMBPOSITION: return pos < 0 ? 0 : pos > max ? max : pos;
    default: return cur;
  }
}
}  // namespace

void CVaro4View::OnSheetScroll(int code, int pos) {
  const int n = GetVisibleRows();
  const int now = Step(code, pos, m_topRow, 301 - n);
  if (now != m_topRow) ScrollToRow(now, m_topRow, code);
}

namespace {
// The scroll bar's own position is the state, and nothing is kept in the view. A move by one row
// shifts the pixels first; the block is then invalidated whole in either case.
void KeihiScroll(CVaro4View* v, CScrollBar* bar, int code, int pos, int max, void (CVaro4View::*rect)(RECT*) const) {
  if (!bar || !bar->m_hWnd) return;
  const int old = bar->GetScrollPos();
  const int now = Step(code, pos, old, max);
  bar->SetScrollPos(now);
  if (now == old) return;
  RECT r;
  (v->*rect)(&r);
  if (now - old == 1 || old - now == 1)
    v->ScrollWindow(0, (old - now) * v->m_rowH, &r, &r);
  v->InvalidateRect(&r, TRUE);
}
}  // namespace

void CVaro4View::OnKeihiScroll1(int code, int pos) { KeihiScroll(this, m_pKeihiScroll[0], code, pos, 17, &CVaro4View::GetKeihiBlock2Rect); }
void CVaro4View::OnKeihiScroll2(int code, int pos) { KeihiScroll(this, m_pKeihiScroll[1], code, pos, 17, &CVaro4View::GetKeihiBlock3Rect); }
void CVaro4View::OnKeihiScroll3(int code, int pos) { KeihiScroll(this, m_pKeihiScroll[2], code, pos, 12, &CVaro4View::GetKeihiBlock5Rect); }

void CVaro4View::ScrollToRow(int newTop, int oldTop, int code) {
  m_imeTitleLive = 0;
  if (m_editMode == 0) {
    // The commit must come before m_topRow changes. The cell is known by its visible row, so
    // afterwards the same position would mean another sheet row and the text would land there.
    CommitCellEdit(m_curCell);
    if (m_pCellEdit && m_pCellEdit->m_hWnd) m_pCellEdit->ShowWindow(SW_HIDE);
    RedrawRows(m_curCell.row, m_curCell.row, 1);
  }
  if (m_pVScroll && m_pVScroll->m_hWnd) m_pVScroll->SetScrollPos(newTop);
  m_topRow = newTop;
  if (m_hWnd) {
    const int n = GetVisibleRows();
    RECT rows{0, 3 * m_rowH, m_gridW, (n + 2) * m_rowH};
    if (code == SB_LINEUP || code == SB_LINEDOWN) {
      // Moving the top from 10 to 11 gives a negative shift, so the rows move up by one row height
      // and just the uncovered band needs painting.
      ScrollWindow(0, (oldTop - newTop) * m_rowH, &rows, &rows);
      // In an edit mode the red row number belongs to a visible row and must not travel with the
      // shifted pixels, so the heads are painted again.
      if (m_editMode != 0) RedrawRowHeads();
    } else {
      RedrawDataRows();
      RedrawRowHeads();
    }
    UpdateWindow();
  }
  if (m_editMode == 0 && m_pCellEdit && m_pCellEdit->m_hWnd) {
    LoadCellEdit(m_curCell);
    m_pCellEdit->SetSel(0, -1);
    FocusCellEdit();
    m_pCellEdit->ShowWindow(SW_SHOW);
  }
  // The current cell now stands on another sheet row, so the calculator, the counter and the
  // labour-rate display are given its new values where the column concerns them.
  if (IsCalcColumn(m_topRow, m_curCell)) SendCellToDenCal(m_topRow, m_curCell, 10);
  if (IsQuantityColumn(m_topRow, m_curCell)) SendCellToCounter(m_topRow, m_curCell);
  if (IsBukake1Column(m_topRow, m_curCell)) SendRowToBukake(m_topRow, m_curCell);
  m_imeTitleLive = 1;
}

BOOL CVaro4View::OnMouseWheel(UINT flags, short delta, CPoint pt) {
  if (m_lowerPane == 1)
    WheelZaiLists(flags, delta, pt);
  else if (m_lowerPane == 2)
    WheelKeihiPanel(flags, delta, pt);
  else
    WheelSheet(flags, delta, pt);
  Default();
  return TRUE;
}

void CVaro4View::WheelSheet(UINT, short delta, CPoint) {
  // One message moves one row, whatever the size of delta; its sign alone counts.
  if (delta > 0) OnSheetScroll(SB_LINEUP, 0);
  else if (delta < 0) OnSheetScroll(SB_LINEDOWN, 0);
}

void CVaro4View::WheelZaiLists(UINT flags, short delta, CPoint pt) {
  // Wheel messages carry screen coordinates, so the point is converted before it is compared with
  // the layout. WheelSheet still gets the original, which it does not use.
  POINT p{pt.x, pt.y};
  ScreenToClient(&p);
  const int n = GetVisibleRows();
  if (p.y < (n + 3) * m_rowH) return WheelSheet(flags, delta, pt);
  CZaiNameListBox* list = p.x < m_colEdge.l[1] ? m_pZaiList[0] : p.x < m_colEdge.l[2] ? m_pZaiList[1] : m_pZaiList[2];
  if (!list || !list->m_hWnd) return;
  const int top = list->GetTopIndex();
  list->SetTopIndex(delta > 0 ? (top > 0 ? top - 1 : 0) : top + 1);
}

void CVaro4View::WheelKeihiPanel(UINT flags, short delta, CPoint pt) {
  POINT p{pt.x, pt.y};
  ScreenToClient(&p);
  const int code = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
  RECT r2, r3, r5;
  GetKeihiBlock2Rect(&r2);
  GetKeihiBlock3Rect(&r3);
  GetKeihiBlock5Rect(&r5);
  // The block under the pointer scrolls, not the one with the focus; anywhere else the wheel moves
  // the sheet.
  if (PtInRect(&r2, p)) OnKeihiScroll1(code, 0);
  else if (PtInRect(&r3, p)) OnKeihiScroll2(code, 0);
  else if (PtInRect(&r5, p)) OnKeihiScroll3(code, 0);
  else WheelSheet(flags, delta, pt);
}

void CVaro4View::OnRButtonDown(UINT flags, CPoint pt) {
  POINT p{pt.x, pt.y};
  // The menu is placed in screen coordinates, while the button message gives them relative to the
  // window.
  ClientToScreen(&p);
  PopUpMenu(p.x, p.y, GetParentFrame(), Tanpyou() ? IDR_POPUP_TANPYOU : IDR_POPUP_SHEET);
  Default();
}

BOOL CVaro4View::OnSetCursor(CWnd*, UINT, UINT) {
  MyCursorSet(m_editMode);
  return 0;
}

// ---- actions that come with later work --------------------------------------------------------------
// The expense pane's editors are opened in view_keihiedit.cpp.
// The row range operations are in view_rowrange.cpp.
// The amount adjustment is in view_kingaku.cpp.
