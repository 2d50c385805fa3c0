// Geometry of the estimate view: bands, visible rows, column edges, cell rectangles, the
// top bar and the expense pane, and every hit test. Pure functions of the view's fields
// (and of the document's row kinds), so that painting and clicking agree.
#include <cstdio>
#include <cstring>

#include "gavrin3/sheetrec.h"
#include "plat/crt.h"
#include "plat/gdi.h"
#include "startparam.h"
#include "tirnel3/colors.h"
#include "tirnel3/format.h"
#include "varo4doc.h"
#include "varo4view.h"

namespace {
// Gives painting and clicking one shared set of coordinates. ComputeColumnEdges turns relative
// column widths into pixel edges, so it has to run before a cell rectangle is asked for or a point
// is tested, and again when the widths or the pane sizes change. CurEdges picks the edge set of
// the active layout; rows follow from m_rowH, with three bands above row 0. The expense pane
// starts below the last visible row, so its place depends on GetVisibleRows. Cell hit tests report
// visible rows, to which the caller adds the scroll top.
void SetR(RECT* r, int l, int t, int rt, int b) { r->left = l; r->top = t; r->right = rt; r->bottom = b; }
bool Tanpyou() { return Varo4StartParam.tanpyou != 0; }
}  // namespace

int CVaro4View::GetBaseRows() const { return m_editRowsMode == 1 ? 17 : 25; }

// The count is one more than the data rows, since the hit tests stop at count - 2. With 17, rows
// run from 0 to 15 and the last ends at 19 row heights, which is where Geo starts the expense
// pane.
int CVaro4View::GetVisibleRows() const {
  const bool m1 = m_editRowsMode == 1;
  switch (m_lowerPane) {
    case 1: return m_rowsWithList[m1 ? 0 : 1];
    case 2: return m1 ? 9 : 17;
    default: return m1 ? 17 : 25;
  }
}

// Widths are ten-thousandths of the grid width, each cut to whole pixels: a grid of 999 and a
// width of 1500 give 149. The closing edge is the grid width itself, so the last column takes
// whatever the cuts leave over.
void CVaro4View::ComputeColumnEdges() {
  const int g = m_gridW;
  int* e0 = m_colEdge.e0;
  const int* w0 = m_colWidth.w0;
  e0[0] = 0;
  int a = g * w0[0] / 10000;
  if (Tanpyou()) {
    for (int i = 0; i <= 5; ++i) {
      e0[i + 1] = a;
      a += g * w0[i + 1] / 10000;
    }
    e0[7] = a;
    e0[8] = g;
    // The hit tests still try columns 8 and 9 here; equal edges make them zero wide, so no point
    // falls into them.
    e0[9] = e0[10] = g;   // positions 8 and 9 do not exist in this set
  } else {
    for (int i = 1; i <= 8; ++i) {
      e0[i] = a;
      a += g * w0[i] / 10000;
    }
    e0[9] = a;
    e0[10] = g;
  }
  int* e1 = m_colEdge.e1;
  const int* w1 = m_colWidth.w1;
  e1[0] = 0;
  int b = g * w1[0] / 10000;
  for (int i = 1; i <= 9; ++i) {
    e1[i] = b;
    b += g * w1[i] / 10000;
  }
  e1[10] = b;
  e1[11] = g;
  int* e2 = m_colEdge.e2;
  e2[0] = 0;
  int c = 0;
  for (int i = 0; i <= 16; ++i) {
    c += g * m_colWidth.w2[i] / 10000;
    e2[i + 1] = c;
  }
  // Column 17 takes the rest. The second edge makes column 18 empty and must be set, because the
  // hit tests of this layout read up to e2[19].
  e2[18] = g;
  e2[19] = g;
  const int w = m_gridW + m_sideW;
  int* l = m_colEdge.l;
  l[0] = 0;
  // These edges span the grid plus the side pane, and their widths are thousandths, not
  // ten-thousandths.
  l[1] = w * m_zaiBoxPos[1] / 1000;
  l[2] = l[1] + w * m_zaiBoxPos[2] / 1000;
  l[3] = w;
}

int CVaro4View::LastColumn() const {
  if (m_screenLayout == 2) return 17;
  if (Tanpyou()) return 7;
  return m_screenLayout == 1 ? 10 : 9;
}

// Layout 2 is tested first and so wins over the Tanpyou setting, which in turn overrides layout 1.
// LastColumn keeps the same order; a change to one needs the other.
const int* CVaro4View::CurEdges() const {
  if (m_screenLayout == 2) return m_colEdge.e2;
  if (Tanpyou()) return m_colEdge.e0;
  return m_screenLayout == 1 ? m_colEdge.e1 : m_colEdge.e0;
}

// Layout 1 moves columns 3 to 10 to kinds 10 to 17, so that a kind names one column whichever set
// is shown. GetCellRectNormal takes the 7 off again.
int CVaro4View::MapColumnKind(int col) const {
  if (m_screenLayout == 1 && !Tanpyou() && col >= 3) return col + 7;
  return col;
}

int CVaro4View::IsCommentRow(int top, SheetCellPos cell) const {
  const CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return 0;
  const int r = top + cell.row;
  if (r < 0 || r >= 300) return 0;
  return doc->m_cur->rows[r].kind == 16 ? 1 : 0;
}

// On a comment row every column answers 22, which the rectangle functions turn into one wide cell
// starting after the row head.
int CVaro4View::GetColumnKind(int top, SheetCellPos cell) const {
  if (IsCommentRow(top, cell)) return 22;
  return MapColumnKind(cell.col);
}

void CVaro4View::GetCellRect(RECT* out, int rowKind, int visRow, int colKind) const {
  if (m_screenLayout == 2)
    GetCellRect3(out, rowKind, visRow, colKind);
  else if (Tanpyou())
    GetCellRectTanpyou(out, rowKind, visRow, colKind);
  else
    GetCellRectNormal(out, rowKind, visRow, colKind);
}

void CVaro4View::GetCellRectNormal(RECT* out, int rowKind, int visRow, int colKind) const {
  const int top = m_rowH * (visRow + 3);
  const int* e0 = m_colEdge.e0;
  const int* e1 = m_colEdge.e1;
  if (rowKind == 16 || colKind == 22) return SetR(out, e0[1], top, e0[9], top + m_rowH);
  // Kinds 0 to 2 occur in both column sets, so only here does the layout decide which edges apply.
  // Higher kinds already tell their set.
  if (colKind >= 0 && colKind <= 2) {
    const int* e = m_screenLayout == 1 ? e1 : e0;
    return SetR(out, e[colKind], top, e[colKind + 1], top + m_rowH);
  }
  if (colKind >= 3 && colKind <= 9) return SetR(out, e0[colKind], top, e0[colKind + 1], top + m_rowH);
  if (colKind >= 10 && colKind <= 17) return SetR(out, e1[colKind - 7], top, e1[colKind - 6], top + m_rowH);
  // An unknown kind gets a rectangle of zero width, at the height of its row.
  SetR(out, 0, top, 0, top + m_rowH);
}

void CVaro4View::GetCellRectTanpyou(RECT* out, int rowKind, int visRow, int colKind) const {
  const int top = m_rowH * (visRow + 3);
  const int* e0 = m_colEdge.e0;
  if (rowKind == 16 || colKind == 22) return SetR(out, e0[1], top, e0[8], top + m_rowH);
  if (colKind >= 0 && colKind <= 7) return SetR(out, e0[colKind], top, e0[colKind + 1], top + m_rowH);
  SetR(out, 0, top, 0, top + m_rowH);
}

void CVaro4View::GetCellRect3(RECT* out, int rowKind, int visRow, int colKind) const {
  const int top = m_rowH * (visRow + 3);
  const int* e2 = m_colEdge.e2;
  if (rowKind == 16 || colKind == 22) return SetR(out, e2[1], top, e2[18], top + m_rowH);
  if (colKind >= 0 && colKind <= 17) return SetR(out, e2[colKind], top, e2[colKind + 1], top + m_rowH);
  SetR(out, 0, top, 0, top + m_rowH);
}

// A current row outside the sheet counts as kind 0, so it gets an ordinary cell rectangle instead
// of a read past the rows.
void CVaro4View::GetCurCellRect(RECT* out) const {
  const CVaro4Doc* doc = GetDocument();
  const int r = m_topRow + m_curCell.row;
  const int kind = doc && doc->m_cur && r >= 0 && r < 300 ? doc->m_cur->rows[r].kind : 0;
  GetCellRect(out, kind, m_curCell.row, GetColumnKind(m_topRow, m_curCell));
}

// ---- top bar ------------------------------------------------------------------------------
RECT* CVaro4View::GetTopBarRect(int region, RECT* out) const {
  // The last band is inclusive, hence the + 1 below. At a total width of 1000, region 1 runs from
  // x 200 to 275 in band 0, while region 4 lies under regions 1 to 3 in band 1.
  static const int kRegions[15][4] = {
      // x from, x to (1/200), band from, band to
      {0, 40, 0, 1},    {40, 55, 0, 0},   {55, 70, 0, 0},   {70, 85, 0, 0},   {40, 85, 1, 1},
      {85, 95, 0, 1},   {95, 105, 0, 1},  {105, 120, 0, 1}, {120, 135, 0, 1}, {135, 150, 0, 1},
      {150, 165, 0, 1}, {165, 180, 0, 0}, {180, 200, 0, 0}, {165, 180, 1, 1}, {180, 200, 1, 1}};
  if (region < 0 || region > 14) {
    SetR(out, 0, 0, 0, 0);
    return out;
  }
  const double w = m_gridW + m_sideW;
  const int* g = kRegions[region];
  SetR(out, (int)(w * g[0] / 200.0), g[2] * m_rowH, (int)(w * g[1] / 200.0), (g[3] + 1) * m_rowH);
  return out;
}

void CVaro4View::GetGoukeiTitleRect(RECT* out, int which) const { GetTopBarRect(which == 1 ? 13 : 11, out); }

// ---- expense pane ---------------------------------------------------------------------------
namespace {
struct KeihiGeo {
  int h, T, A, B, Y, D, G;
};
// A and B are the widths of the left and right blocks, without the six base cells. With h 20, X
// 800 and Y 200, A is 260, B is 180 and D is 620, so the right block ends at 800, the edge of the
// grid.
KeihiGeo Geo(int h, int X, int Y, int N) {
  KeihiGeo g{};
  const int S = X + Y;
  g.h = h;
  g.Y = Y;
  g.T = (N + 2) * h;
  g.A = 3 * S / 5 - 7 * h - Y;
  g.B = 2 * S / 5 - h - Y;
  g.D = g.A + Y + 8 * h;
  // Both parts are cut separately, as in GetKeihiRateRect, so the base cells start exactly at the
  // right edge of the rate cell. Adding A in one go could be a pixel off.
  g.G = h + 80 * g.A / 100 + 20 * g.A / 100;
  return g;
}
}  // namespace

void CVaro4View::GetKeihiNameRect(RECT* out, int row) const {
  const KeihiGeo g = Geo(m_rowH, m_gridW, m_sideW, GetVisibleRows());
  if (row >= 14 && row <= 21) {
    const int t = g.T + (row - 14) * g.h;
    return SetR(out, g.h, t, g.h + 80 * g.A / 100, t + g.h);
  }
  if (row >= 22 && row <= 29) {
    const int t = g.T + (row - 22) * g.h;
    return SetR(out, g.D, t, g.D + 70 * g.B / 100, t + g.h);
  }
  SetR(out, 0, 0, 0, 0);
}

void CVaro4View::GetKeihiRateRect(RECT* out, int row) const {
  const KeihiGeo g = Geo(m_rowH, m_gridW, m_sideW, GetVisibleRows());
  if (row >= 14 && row <= 21) {
    const int t = g.T + (row - 14) * g.h;
    const int l = g.h + 80 * g.A / 100;
    return SetR(out, l, t, l + 20 * g.A / 100, t + g.h);
  }
  if (row >= 22 && row <= 29) {
    const int t = g.T + (row - 22) * g.h;
    const int l = g.D + 70 * g.B / 100;
    return SetR(out, l, t, l + 30 * g.B / 100, t + g.h);
  }
  SetR(out, 0, 0, 0, 0);
}

// Only the left block, rows 14 to 21, has base cells; other rows get an empty rectangle, which the
// strict comparisons in HitTestKeihiPane cannot hit.
void CVaro4View::GetKeihiBaseRect(RECT* out, int row, int k) const {
  if (row < 14 || row > 21 || k < 0 || k > 5) return SetR(out, 0, 0, 0, 0);
  const KeihiGeo g = Geo(m_rowH, m_gridW, m_sideW, GetVisibleRows());
  const int t = g.T + (row - 14) * g.h;
  SetR(out, g.G + k * g.h, t, g.G + (k + 1) * g.h, t + g.h);
}

void CVaro4View::GetKeihiBlock2Rect(RECT* out) const {
  RECT a, b;
  GetKeihiNameRect(&a, 15);
  GetKeihiBaseRect(&b, 17, 5);
  SetR(out, a.left, a.top, b.right, b.bottom);
}

void CVaro4View::GetKeihiBlock3Rect(RECT* out) const {
  RECT a, b;
  GetKeihiNameRect(&a, 18);
  GetKeihiBaseRect(&b, 20, 5);
  SetR(out, a.left, a.top, b.right, b.bottom);
}

void CVaro4View::GetKeihiBlock5Rect(RECT* out) const {
  RECT a, b;
  GetKeihiNameRect(&a, 22);
  GetKeihiRateRect(&b, 29);
  SetR(out, a.left, a.top, b.right, b.bottom);
}

// ---- cell kinds and colours ---------------------------------------------------------------------
int CVaro4View::IsNumberColumn(int rowKind, int colKind) const {
  if (Tanpyou() && m_screenLayout != 2) {
    if (colKind == 3 || colKind == 5) return 1;
    if (colKind == 6) return rowKind == 47 ? 0 : 1;
    return 0;
  }
  switch (colKind) {
    case 3: case 4: case 6: case 10: case 11: case 12: case 13: case 14: case 15: case 16:
      return 1;
    case 7:
      return rowKind == 47 ? 0 : 1;
    default:
      return 0;
  }
}

COLORREF CVaro4View::GetRowTextColor(const SheetRow* rows, int sheetRow) const {
  if (!rows || sheetRow < 0 || sheetRow >= 300) return RGB(0, 0, 0);
  switch (rows[sheetRow].kind) {
    case 10: case 11: case 12: case 13: case 28: case 48:
      return GetUserColor(6, 0);
    case 14: case 15: case 19: case 54: case 55:
      return GetUserColor(2, 0);
    case 18: case 20: case 22: case 29: case 30: case 49: case 52: case 56: case 57:
      return GetUserColor(1, 0);
    case 25:
      return GetUserColor(3, 0);
    case 46:
      return GetUserColor(7, 0);
    default:
      return RGB(0, 0, 0);
  }
}

// White unless both ends of the selection are set and the row lies between them, both included, in
// whichever direction the drag went.
COLORREF CVaro4View::GetRowBackColor(int sheetRow) const {
  if (m_selAnchor[2] == -1 || m_selEnd[2] == -1) return RGB(255, 255, 255);
  const int a = m_selAnchor[1] + m_selAnchor[2];
  const int e = m_selEnd[1] + m_selEnd[2];
  const int lo = a < e ? a : e, hi = a < e ? e : a;
  if (sheetRow < lo || sheetRow > hi) return RGB(255, 255, 255);
  switch (m_editMode) {
    case 1:
      return RGB(255, 0, 0);
    case 10: case 11: case 13: case 18: case 21: case 31:
      return RGB(0, 0, 255);
    case 2: case 3: case 4: case 5: {
      // The chosen rows belong to the sheet they were chosen on: elsewhere no highlight.
      const CVaro4Doc* doc = GetDocument();
      // Entering an item moves m_rangeSheet along in modes 2 and 4 but not in 3 and 5, where the
      // highlight stays with the sheet that was left.
      if (!doc || doc->m_level != m_rangeSheet[2] || doc->m_curBlock != m_rangeSheet[0])
        return RGB(255, 255, 255);
      return m_editMode <= 3 ? RGB(0, 255, 0) : RGB(0, 0, 255);
    }
    default:
      return RGB(255, 255, 255);
  }
}

void CVaro4View::GetLayerBitmap(int level, std::string& out) const {
  const bool locked = m_btnLock[1] != 0;
  out = m_bmpSubFolder;
  if (level == 2)
    out += locked ? "layer2L.bmp" : "layer2.bmp";
  else if (level == 3)
    out += locked ? "layer3L.bmp" : "layer3.bmp";
  else
    out += "layer1.bmp";
}

// Without separators the decimals argument has no effect: 12.34 with 2 decimals comes out as 12.
std::string CVaro4View::FormatAmount(double value, int decimals) const {
  return m_showKanma == 1 ? std::string(KanmaFormat_1(value, decimals)) : crt_format("%.0lf", value);
}

// Blanks out trailing zeros so that decimal points stay in line: "12.50" becomes "12.5 " and
// "12.00" becomes "12" with three blanks. Text without a point is copied as it is. The out buffer
// must hold the whole text and its terminator.
char* AlignDecimalText(char* out, const char* text) {
  const char* dot = std::strrchr(text, '.');
  if (!dot) {
    std::strcpy(out, text);
    return out;
  }
  const size_t intLen = (size_t)(dot - text);
  char frac[64] = {};
  std::snprintf(frac, sizeof frac, "%s", dot + 1);
  const size_t n = std::strlen(frac);
  if (n > 0 && crt_atoi(frac) != 0) {
    if (n == 2 && frac[1] == '0') frac[1] = ' ';
    if (n == 3 && frac[2] == '0') {
      frac[2] = ' ';
      // The middle digit goes only after the last one has gone: "1.200" loses both zeros, "1.205"
      // keeps its zero.
      if (frac[1] == '0') frac[1] = ' ';
    }
    std::memcpy(out, text, intLen + 1);
    std::strcpy(out + intLen + 1, frac);
    return out;
  }
  // For one to four zero decimals the blanks replace the digits and the point, so the length stays
  // the same.
  int blanks = 0;
  if (n == 1) blanks = 2;
  else if (n == 2) blanks = 3;
  else if (n == 3) blanks = 4;
  else if (n == 4) blanks = 5;
  else if (n > 4) blanks = 2;
  std::memcpy(out, text, intLen);
  std::memset(out + intLen, ' ', (size_t)blanks);
  out[intLen + blanks] = 0;
  return out;
}

// ---- hit tests -----------------------------------------------------------------------------------
int CVaro4View::HitTestCell(CPoint pt, SheetCellPos* out) const {
  const int* e = CurEdges();
  const int last = m_screenLayout == 2 ? 18 : (m_screenLayout == 1 && !Tanpyou() ? 10 : 9);
  int col = -1;
  for (int c = 1; c <= last; ++c)
    if (e[c] <= pt.x && pt.x < e[c + 1]) {
      col = c;
      break;
    }
  // During a drag of kind 3, rows 0 to 24 are accepted whatever the lower pane leaves visible.
  const int m = m_dragKind == 3 ? 26 : GetVisibleRows();
  int row = -1;
  for (int r = 0; r <= m - 2; ++r)
    if ((r + 3) * m_rowH <= pt.y && pt.y < (r + 4) * m_rowH) {
      row = r;
      break;
    }
  // Written on a miss too, with -1 for the part that was not found, so a caller can still use the
  // other half.
  if (out) {
    out->col = col;
    out->row = row;
  }
  return col != -1 && row != -1 ? 1 : 0;
}

// Unlike HitTestCell this includes the row head, column 0, and leaves out untouched on a miss.
int CVaro4View::HitTestCellFromCol0(CPoint pt, SheetCellPos* out) const {
  const int* e = CurEdges();
  const int last = m_screenLayout == 2 ? 18 : (m_screenLayout == 1 && !Tanpyou() ? 10 : 9);
  int col = -1;
  for (int c = 0; c <= last; ++c)
    if (e[c] <= pt.x && pt.x < e[c + 1]) {
      col = c;
      break;
    }
  int row = -1;
  const int n = GetVisibleRows();
  for (int r = 0; r <= n - 2; ++r)
    if ((r + 3) * m_rowH <= pt.y && pt.y < (r + 4) * m_rowH) {
      row = r;
      break;
    }
  if (col == -1 || row == -1) return 0;
  if (out) {
    out->col = col;
    out->row = row;
  }
  return 1;
}

// With Shift held nothing counts as a row head. Row -1 is the title band, which EnterRowItem takes
// as the way up a level.
int CVaro4View::HitTestRowHead(CPoint pt, int* row) const {
  if (IsShiftKeyDown()) return 0;
  const int* e = CurEdges();
  if (!(e[0] <= pt.x && pt.x < e[1])) return 0;
  const int n = GetVisibleRows();
  for (int r = -1; r <= n - 2; ++r)
    if ((r + 3) * m_rowH <= pt.y && pt.y < (r + 4) * m_rowH) {
      if (row) *row = r;
      return 1;
    }
  return 0;
}

int CVaro4View::IsOnCornerCell(CPoint pt) const {
  const int* e = CurEdges();
  return e[0] <= pt.x && pt.x < e[1] && 2 * m_rowH <= pt.y && pt.y < 3 * m_rowH ? 1 : 0;
}

// Two pixels at each side of a title do not count. The column is found from x alone and handed
// back even when the point is outside the title band, so the return value must be checked.
int CVaro4View::HitTestColTitle(CPoint pt, int* col) const {
  const int* e = CurEdges();
  const int last = m_screenLayout == 2 ? 18 : (m_screenLayout == 1 && !Tanpyou() ? 10 : 9);
  int c0 = -1;
  for (int c = 1; c <= last; ++c)
    if (e[c] + 2 <= pt.x && pt.x < e[c + 1] - 2) {
      c0 = c;
      break;
    }
  if (col) *col = c0;
  return c0 != -1 && 2 * m_rowH <= pt.y && pt.y < 3 * m_rowH ? 1 : 0;
}

int CVaro4View::IsCurTextColTitle(int c) const {
  const int cur = m_curCell.col;
  if (c != cur) return 0;
  if (c == 1 || c == 2) return 1;
  if (Tanpyou() && m_screenLayout != 2) return c == 7 ? 1 : 0;
  // The remark column stands at position 8 in the normal and third layouts.
  return c == 8 && m_screenLayout != 1 ? 1 : 0;
}

int CVaro4View::IsAboveRows(CPoint pt) const { return pt.y < 3 * m_rowH ? 1 : 0; }

int CVaro4View::IsBelowRows(CPoint pt) const { return pt.y > (2 + GetVisibleRows()) * m_rowH ? 1 : 0; }

int CVaro4View::IsOnColumnSetToggle(CPoint pt) const {
  if (Tanpyou()) return 0;
  return m_gridW <= pt.x && pt.x <= m_gridW + m_sideW && 2 * m_rowH <= pt.y && pt.y <= 3 * m_rowH ? 1 : 0;
}

// Reports columns 30 for the name, 31 for the rate and 32 to 34 for the first three base cells.
// Points on a border belong to no cell.
int CVaro4View::HitTestKeihiPane(CPoint pt, SheetCellPos* out, int row) const {
  RECT cells[5];
  GetKeihiNameRect(&cells[0], row);
  GetKeihiRateRect(&cells[1], row);
  for (int s = 0; s < 3; ++s) GetKeihiBaseRect(&cells[2 + s], row, s);
  int hit = 0;
  for (int i = 0; i < 5; ++i) {
    const RECT& r = cells[i];
    if (r.left < pt.x && pt.x < r.right && r.top < pt.y && pt.y < r.bottom) {
      hit = 1;
      if (out) {
        out->col = 30 + i;
        out->row = row;
      }
    }
  }
  return hit;
}

// The rectangles can be computed whatever pane is open, so without this test clicks in another
// lower pane would hit expense lines.
int CVaro4View::HitTestKeihiRows(CPoint pt, SheetCellPos* out) const {
  if (m_lowerPane != 2) return 0;
  for (int row = 14; row <= 29; ++row)
    if (HitTestKeihiPane(pt, out, row)) return 1;
  return 0;
}
