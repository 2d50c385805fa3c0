// Statement table drawing ("@SHEET"): the heading line, one body line per print row in
// the columns of the layout's table block, the total line and the rules. Lines and
// columns are placed in doubles and truncated to device units at the end.
#include <cstring>
#include <string>

#include "layoutrender/lytrender.h"
#include "plat/crt.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/colors.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/format.h"

namespace {

// Transparent background for the time of one drawing.
class BkMode {
 public:
  // SetBkMode returns the mode it replaces, which is kept for the destructor. dc_ must stay
  // declared before old_, whose initialiser uses it.
  BkMode(CDC* dc, int mode) : dc_(*dc), old_(::SetBkMode(dc_, mode)) {}
  ~BkMode() { ::SetBkMode(dc_, old_); }
  // A copy would set the mode back a second time, perhaps in the middle of another drawing.
  BkMode(const BkMode&) = delete;
  BkMode& operator=(const BkMode&) = delete;

 private:
  HDC dc_;
  int old_;
};

// The comparison is byte for byte, so a key with an extra space does not match.
bool KeyIs(const CString& key, const char* name) { return std::strcmp(key, name) == 0; }
// A key of exactly one space counts as empty, just like no key.
bool NoData(const CString& key) { return key.IsEmpty() || KeyIs(key, " "); }

// The name position form of a row family, -1 for kinds without one.
int FormOfKind(int kind, const LytRowForms* f) {
  // Without forms the default-constructed set applies. It is static because f goes on pointing to
  // it.
  static const LytRowForms kNoForms;
  if (!f) f = &kNoForms;
  switch (kind) {
    case 18: case 49:
      return f->shoukeiForm;
    case 29:
      return f->ruikeiForm;
    case 30: case 52:
      return f->chuukeiForm;
    case 14: case 15: case 19: case 20: case 22: case 54: case 55:
      return f->nebikiForm;
    case 25:
      return f->taxForm;
    case 46:
      return f->maekinForm;
    case 4: case 5: case 6: case 7: case 8: case 9: case 17: case 33:
      return f->keihiForm;
    default:
      // With -1 the 規格 cell is not hidden, and ApplyRowForm takes its default case.
      return -1;
  }
}

// The same kinds as those answered with keihiForm in FormOfKind and in DrawTableRows; the three
// lists have to change together.
bool IsExpenseKind(int kind) { return (kind >= 4 && kind <= 9) || kind == 17 || kind == 33; }

}  // namespace

// ---- Geometry -------------------------------------------------------------------------------

int CLytRender::TableRows() const {
  // The count comes from the layout, so it is held between 0 and LYT_MAX_ROWS before anything
  // loops or divides by it.
  return sheet.rows < 0 ? 0 : sheet.rows > LYT_MAX_ROWS ? LYT_MAX_ROWS : sheet.rows;
}

int CLytRender::TableCols() const {
  // Held to LYT_MAX_COLS in the same way, as the column loops index the sheet's per-column
  // settings with it.
  return sheet.cols < 0 ? 0 : sheet.cols > LYT_MAX_COLS ? LYT_MAX_COLS : sheet.cols;
}

// All lines are equally high, heading and total line included: a table from 100 to 1100 with 20
// lines has lines of 50. The result stays a double so that rounding does not add up from line to
// line, and it is 0 when there is no table to divide.
double CLytRender::GetTableLineHeight(int item) const {
  const int rows = TableRows();
  if (!IsTableItem(item) || rows <= 0) return 0;
  return (contentRects[item][1] - contentRects[item][0]) / rows;
}

// The distance from the table's left edge to column n is the sum of the widths before it. With
// widths of 10, 40 and 50 percent in a table 1000 wide, column 2 starts at 500. A negative n, or
// one past the last column, gives the end of the last column, which callers use to mean the full
// width.
double CLytRender::GetColumnOffset(int item, int n) const {
  if (!IsTableItem(item)) return 0;
  const int cols = TableCols();
  if (n < 0 || n > cols) n = cols;
  const double width = contentRects[item][2] - contentRects[item][3];
  double offset = 0;
  for (int i = 0; i < n; ++i) offset += sheet.colWidth[i] / 100.0 * width;
  return offset;
}

// The cell runs from column first up to, but not including, column end; an end of -1 reaches the
// right end of the table. An item that is no table leaves an empty rectangle.
void CLytRender::GetTableCellRect(RECT* out, int item, int line, const char* key, double h, int first, int end,
                                  int dx, int dy) const {
  *out = RECT{};
  if (!IsTableItem(item)) return;
  const double top = contentRects[item][0], left = contentRects[item][3];
  out->top = (LONG)(line * h + top);
  out->bottom = (LONG)(out->top + h);
  out->left = (LONG)(GetColumnOffset(item, first) + left);
  out->right = (LONG)(GetColumnOffset(item, end) + left);
  // Text columns get a margin of two percent on the left while the right edge stays about where it
  // was: a cell from 100 to 300 becomes 104 to 300. Number columns keep the full cell.
  if (!IsNumberColumn(key)) {
    const LONG w = out->right - out->left;
    out->left += (2 * w) / 100;
    out->right = out->left + (98 * w) / 100;
  }
  // The page offset is added after truncation, so a cell has the same size wherever the table is
  // placed.
  out->top += dy;
  out->bottom += dy;
  out->left += dx;
  out->right += dx;
}

// The rectangle lies on the table's last line and spans the 名称 column and the one after it.
void CLytRender::GetTotalNameRect(RECT* out, int item, int dx, int dy) const {
  *out = RECT{};
  if (!IsTableItem(item)) return;
  const int n = GetPosByKey(&sheet, "名称");
  const double h = GetTableLineHeight(item);
  out->top = dy + (LONG)((TableRows() - 1) * h + contentRects[item][0]);
  out->bottom = (LONG)(h + out->top);
  // Without a 名称 column only top and bottom are set; left and right stay 0.
  if (n < 0) return;
  out->left = (LONG)(GetColumnOffset(item, n) + contentRects[item][3]) + dx;
  // When 名称 is the last column, n + 2 is past the end and GetColumnOffset stops at the table's
  // right edge.
  out->right = (LONG)(GetColumnOffset(item, n + 2) + contentRects[item][3]) + dx;
}

// ---- Whole table ----------------------------------------------------------------------------

void CLytRender::DrawSheetTable(CDC* dc, int item, const LytPrintRow* rows, int form, const char* pageMark,
                                double total, double multiplier, int drawSymbols, int symbolSpace, int yenMark, int dx,
                                int dy, int family, int symbolColourMode, const LytRowForms* forms, int hideDiscount,
                                int noTotalLine, int firstSepToBottom, int expenseWidth) {
  if (!IsTableItem(item) || TableRows() <= 0) return;
  DrawTableHeading(dc, item, dx, dy);
  // The result is 1 when a row of kind 53 was met, which asks for the total line even if form is
  // not one of 1 to 4.
  const int wantsTotal = DrawTableRows(dc, item, rows, form, drawSymbols, symbolSpace, dx, dy, symbolColourMode,
                                       forms, hideDiscount, noTotalLine, expenseWidth);
  if (noTotalLine != 1 && ((form >= 1 && form <= 4) || wantsTotal == 1))
    DrawTableTotal(dc, item, pageMark, total, multiplier, yenMark, dx, dy, family);
  // noTotalLine does not hold back the total of form 5.
  if (form == 5) DrawTableTotalForm5(dc, item, pageMark, total, multiplier, yenMark, dx, dy, family);
  // The rules come last and so lie over text that reaches them.
  DrawTableLines(dc, item, rows, dx, dy, firstSepToBottom);
}

void CLytRender::DrawTableHeading(CDC* dc, int item, int dx, int dy) {
  if (!IsTableItem(item)) return;
  const double h = GetTableLineHeight(item);
  const double top = contentRects[item][0], left = contentRects[item][3];
  BkMode bk(dc, TRANSPARENT);
  for (int c = 0; c < TableCols(); ++c) {
    RECT r;
    r.top = dy + (LONG)top;
    r.bottom = (LONG)(r.top + h);
    r.left = (LONG)(GetColumnOffset(item, c) + left) + dx;
    r.right = (LONG)(GetColumnOffset(item, c + 1) + left) + dx;
    LOGFONT lf;
    // Font sizes are percentages of the line height: size 60 on a line of 50 gives a height of 30.
    // An empty face is passed as null.
    MakeLogFont(&lf, sheet.headFace[c].IsEmpty() ? nullptr : (const char*)sheet.headFace[c],
                (int)(sheet.headSize[c] * h / 100), 0, sheet.headWeight[c], (BYTE)(sheet.headItalic[c] != 0),
                (BYTE)sheet.headUnderline[c], (BYTE)(sheet.headStrike[c] != 0));
    // The layout's colours count only while user colour 0 is set to 1; otherwise the heading is
    // black.
    const COLORREF colour = GetUserColorId(0) == 1 ? (COLORREF)sheet.headColour[c] : RGB(0, 0, 0);
    DrawLytText(dc, sheet.caption[c], &r, sheet.headAlign[c], 100, 0, colour, &lf, 0, 0);
  }
}

// ---- Body lines -----------------------------------------------------------------------------

int CLytRender::DrawTableRows(CDC* dc, int item, const LytPrintRow* rows, int form, int drawSymbols, int symbolSpace,
                              int dx, int dy, int symbolColourMode, const LytRowForms* forms, int hideDiscount,
                              int noTotalLine, int expenseWidth) {
  // Without rows nothing is drawn and no total is asked for.
  if (!IsTableItem(item) || !rows) return 0;
  static const LytRowForms kNoForms;
  if (!forms) forms = &kNoForms;
  const int tableRows = TableRows(), cols = TableCols();
  const double h = GetTableLineHeight(item);
  const int n = form >= 1 && form <= 3 && noTotalLine != 1 ? tableRows - 1 : tableRows;
  const int width = (int)GetColumnOffset(item, -1);
  // Title texts move left by a fiftieth of the table width while itemsLeft is 1: 20 in a table
  // 1000 wide.
  const int pull = itemsLeft == 1 ? width / 50 : 0;
  int wantsTotal = 0;
  BkMode bk(dc, TRANSPARENT);
  CString text;
  for (int line = 1; line < n && line - 1 < LYT_MAX_PRINT_ROWS; ++line) {
    const int ri = line - 1;
    const LytPrintRow& row = rows[ri];
    const int kind = row.kind;
    for (int c = 0; c < cols; ++c) {
      const CString& key = sheet.key[c];
      // A column without a key keeps its width and its heading but gets no body text.
      if (NoData(key)) continue;
      LOGFONT lf;
      MakeLogFont(&lf, sheet.bodyFace[c].IsEmpty() ? nullptr : (const char*)sheet.bodyFace[c],
                  (int)(sheet.bodySize[c] * h / 100), 0, sheet.bodyWeight[c], (BYTE)(sheet.bodyItalic[c] != 0),
                  (BYTE)sheet.bodyUnderline[c], (BYTE)(sheet.bodyStrike[c] != 0));
      const COLORREF colour = GetRowColour(&row);
      RECT r;
      // The row number is handled before the kinds are told apart, so it appears on every line,
      // even one whose other cells stay blank, and it is black whatever the row's colour.
      if (KeyIs(key, "行番")) {
        GetTableCellRect(&r, item, line, key, h, c, c + 1, dx, dy);
        GetTableCellText("行番", ri, rows, sheet.bodyComma[c], &text, 0);
        DrawLytText(dc, text, &r, sheet.bodyAlign[c], 100, 0, RGB(0, 0, 0), &lf, 0, 0);
        continue;
      }
      // Form 0 means an ordinary cell. The value only chooses the drawing method here;
      // DrawFormCell has the form looked up again from the kind.
      auto byForm = [&](int f) {
        if (f != 0)
          DrawFormCell(dc, item, c, line, rows, ri, &lf, colour, forms, dx, dy);
        else
          DrawPlainCell(dc, item, c, line, rows, ri, &lf, colour, drawSymbols, symbolSpace, symbolColourMode,
                        expenseWidth, dx, dy);
      };
      switch (kind) {
        case 4: case 5: case 6: case 7: case 8: case 9: case 17: case 33:
          byForm(forms->keihiForm);
          break;
        case 14: case 15: case 19: case 54: case 55:
          // A hidden discount leaves its line blank; the rows below do not move up.
          if (hideDiscount != 1) byForm(forms->nebikiForm);
          break;
        case 16:
          // The row's name runs from the 名称 column to the table's right end and its other columns
          // stay empty. IsColumnLineDrawn leaves out separators on such rows so that they do not
          // cut through the text.
          if (KeyIs(key, "名称")) {
            GetTableCellRect(&r, item, line, key, h, c, -1, dx, dy);
            DrawLytText(dc, row.name, &r, sheet.bodyAlign[c], 100, 0, colour, &lf, 0, 0);
          }
          break;
        case 18: case 20: case 22: case 49:
          byForm(forms->shoukeiForm);
          break;
        case 25:
          byForm(forms->taxForm);
          break;
        case 29:
          byForm(forms->ruikeiForm);
          break;
        case 30: case 52:
          byForm(forms->chuukeiForm);
          break;
        case 46:
          byForm(forms->maekinForm);
          break;
        case 50:
          // With titleFullRow set to 1 a title row is drawn column by column like an ordinary one.
          // Otherwise only its 名称 and 規格 appear, each free to run on to the table's right end.
          if (titleFullRow == 1) {
            DrawPlainCell(dc, item, c, line, rows, ri, &lf, colour, drawSymbols, symbolSpace, symbolColourMode,
                          expenseWidth, dx, dy);
          } else if (KeyIs(key, "名称") || KeyIs(key, "規格")) {
            GetTableCellRect(&r, item, line, key, h, c, -1, dx, dy);
            r.left -= pull;
            GetTableCellText(key, ri, rows, sheet.bodyComma[0], &text, 0);
            DrawLytText(dc, text, &r, sheet.bodyAlign[c], 100, 0, colour, &lf, 0, 0);
          }
          break;
        case 51:
          // The name starts at the table's left edge, column 0, and may use the whole width, while
          // the amount stays in its own column.
          if (KeyIs(key, "名称") || KeyIs(key, "金額")) {
            if (KeyIs(key, "名称"))
              GetTableCellRect(&r, item, line, key, h, 0, -1, dx, dy);
            else
              GetTableCellRect(&r, item, line, key, h, c, c + 1, dx, dy);
            r.left -= pull;
            GetTableCellText(key, ri, rows, sheet.bodyComma[c], &text, 0);
            DrawLytText(dc, text, &r, sheet.bodyAlign[c], 100, 0, colour, &lf, 0, 0);
          }
          break;
        // Such a row puts nothing in these cells; it only makes DrawSheetTable add the total line.
        case 53:
          wantsTotal = 1;
          break;
        default:
          DrawPlainCell(dc, item, c, line, rows, ri, &lf, colour, drawSymbols, symbolSpace, symbolColourMode,
                        expenseWidth, dx, dy);
          break;
      }
    }
  }
  return wantsTotal;
}

void CLytRender::DrawTableSymbol(CDC* dc, const char* code, RECT* rect, int symbolColourMode) {
  // The symbols come from the drawing-file library, which this renderer does not draw
  // with yet: the name keeps the symbol's place as it does with symbols off.
  (void)dc;
  (void)code;
  (void)symbolColourMode;
  rect->left += (rect->bottom - rect->top) * 90 / 100;
}

void CLytRender::DrawPlainCell(CDC* dc, int item, int col, int line, const LytPrintRow* rows, int rowIndex,
                               LOGFONT* font, COLORREF colour, int drawSymbols, int symbolSpace, int symbolColourMode,
                               int expenseWidth, int dx, int dy) {
  // Only a negative rowIndex is turned away here; the caller keeps it below the number of rows.
  if (!IsTableItem(item) || !rows || rowIndex < 0 || col < 0 || col >= TableCols()) return;
  const double h = GetTableLineHeight(item);
  const CString& key = sheet.key[col];
  const LytPrintRow& row = rows[rowIndex];
  RECT r;
  GetTableCellRect(&r, item, line, key, h, col, col + 1, dx, dy);
  CString text;
  if (KeyIs(key, "名称")) {
    const int w = (int)GetColumnOffset(item, -1);
    // The name is indented by a share of the table width. In a table 1200 wide that is 15 for the
    // kinds IsKoujiKind accepts or with nameIndent 1, and 20 for others; kind 31 with itemsLeft 1
    // moves 4 to the left instead.
    const int d = IsKoujiKind(row.kind) || nameIndent == 1 ? 80 : 60;
    if (row.kind == 31 && itemsLeft == 1)
      r.left -= w / 250;
    else
      r.left += w / d;
    // A name without 規格 runs on into the 規格 column.
    if (col + 1 < TableCols() && KeyIs(sheet.key[col + 1], "規格") &&
        GetTableCellText("規格", rowIndex, rows, sheet.bodyComma[1], &text, 0)[0] == 0) {
      RECT next;
      GetTableCellRect(&next, item, line, sheet.key[col + 1], h, col + 1, col + 2, dx, dy);
      r.right = next.right;
    }
    // This comes after the indent and the widening, so the symbol's place is taken from the left
    // of the final rectangle.
    if (symbolSpace == 1 && HasSymbolSpace(rowIndex, rows, expenseWidth) == 1) {
      if (drawSymbols == 1) {
        GetTableCellText("名称", rowIndex, rows, sheet.bodyComma[col], &text, 1);
        DrawTableSymbol(dc, text, &r, symbolColourMode);
      } else {
        // The place is nine tenths of the line height, 45 on a line of 50, the same shift
        // DrawTableSymbol makes. Names therefore start at the same position with symbols on or
        // off.
        r.left += (r.bottom - r.top) * 90 / 100;
      }
    }
  }
  // text may still hold the 規格 or the symbol code from the steps above, so the cell's own text is
  // fetched afresh.
  GetTableCellText(key, rowIndex, rows, sheet.bodyComma[col], &text, 0);
  DrawLytText(dc, text, &r, sheet.bodyAlign[col], sheet.bodySize[col], 0, colour, font, 0, 0);
}

// Form 8 stretches the name over the 規格 column, so the 規格 text would run into it. Kind 52 always
// shows its 規格, although it shares its form with kind 30.
int CLytRender::IsSpecHidden(int kind, const LytRowForms* forms) {
  if (kind == 52) return 0;
  return FormOfKind(kind, forms) == 8 ? 1 : 0;
}

// Changes the name's rectangle for the row's form and returns the alignment to add: 0 left, 1
// centred, 2 right, the values of DT_LEFT, DT_CENTER and DT_RIGHT.
int CLytRender::ApplyRowForm(RECT* rect, const RECT* nextRect, const RECT* span, int kind, const LytRowForms* forms) {
  const int form = FormOfKind(kind, forms);
  const LONG w = rect->right - rect->left;
  // A missing rectangle is replaced by the cell itself, so the forms that would move there leave
  // the name in its own cell.
  if (!nextRect) nextRect = rect;
  if (!span) span = rect;
  switch (form) {
    // Forms 1 and 3 start a tenth of the cell further in, 30 in a cell 300 wide; form 3 also
    // aligns right.
    case 1:
      rect->left += w / 10;
      return 0;
    case 2:
      return 1;
    case 3:
      rect->left += w / 10;
      return 2;
    case 4: case 5: case 6:
      *rect = *nextRect;
      // Forms 4, 5 and 6 put the name into the next column, aligned left, centred and right: 5 - 4
      // is 1, centred.
      return form - 4;
    case 7:
      // Of the kinds with a form, only tax (25), kind 46 and the expense kinds spread over the
      // span; others keep their own cell.
      if (kind == 25 || kind == 46 || IsExpenseKind(kind)) *rect = *span;
      return 0;
    case 8: case 9:
      *rect = *span;
      // Form 8 is centred over the span and form 9 aligned right in it.
      return form - 7;
    default:  // 0 and anything outside 1-9
      // The name is centred in the right half of its cell: in one 300 wide it starts 150 in.
      rect->left += w / 2;
      return 1;
  }
}

void CLytRender::DrawFormCell(CDC* dc, int item, int col, int line, const LytPrintRow* rows, int rowIndex,
                              LOGFONT* font, COLORREF colour, const LytRowForms* forms, int dx, int dy) {
  if (!IsTableItem(item) || !rows || rowIndex < 0 || col < 0 || col >= TableCols()) return;
  const double h = GetTableLineHeight(item);
  const CString& key = sheet.key[col];
  const int kind = rows[rowIndex].kind;
  if (KeyIs(key, "規格") && IsSpecHidden(kind, forms)) return;
  RECT r;
  GetTableCellRect(&r, item, line, key, h, col, col + 1, dx, dy);
  int format = sheet.bodyAlign[col];
  if (KeyIs(key, "名称")) {
    RECT next, span;
    // If 名称 is the last column there is no next key to read, and the next rectangle becomes one of
    // no width at the table's right end.
    const char* nextKey = col + 1 < TableCols() ? (const char*)sheet.key[col + 1] : "";
    GetTableCellRect(&next, item, line, nextKey, h, col + 1, col + 2, dx, dy);
    const int n = GetPosByKey(&sheet, "名称");
    // The span covers the 名称 column and the one after it.
    GetTableCellRect(&span, item, line, "名称", h, n < 0 ? col : n, (n < 0 ? col : n) + 2, dx, dy);
    // The form's alignment is added to the column's own, not put in its place, so a result of 0
    // leaves the column's alignment as it was.
    format |= ApplyRowForm(&r, &next, &span, kind, forms);
  }
  CString text;
  GetTableCellText(key, rowIndex, rows, sheet.bodyComma[col], &text, 0);
  DrawLytText(dc, text, &r, format, 100, 0, colour, font, 0, 0);
}

// ---- Total line -----------------------------------------------------------------------------

namespace {

// 0 is left, 2 is right and anything else centred. DT_VCENTER works only together with
// DT_SINGLELINE.
int TotalFormat(int align) {
  const int horizontal = align == 0 ? DT_LEFT : align == 2 ? DT_RIGHT : DT_CENTER;
  return horizontal | DT_VCENTER | DT_SINGLELINE;
}

}  // namespace

// Draws the total line for both total methods, which set the transparent background first and
// differ only in suffixForZero. Caption and amount are independent: each is left out if its
// column, 名称 or 金額, is not in the layout.
static void DrawTotalLine(CLytRender* r, CDC* dc, int item, const char* pageMark, double total, double multiplier,
                          int yenMark, int dx, int dy, int family, bool suffixForZero) {
  if (!r->IsTableItem(item)) return;
  const LytSheetBlock& s = r->sheet;
  const double h = r->GetTableLineHeight(item);
  const COLORREF colour = GetUserColor(4, 1);
  const int n = GetPosByKey(&s, "名称");
  if (n >= 0) {
    RECT box;
    r->GetTotalNameRect(&box, item, dx, dy);
    LOGFONT lf;
    // The caption takes the font of the 名称 heading, while the amount below takes that of the 金額
    // body.
    MakeLogFont(&lf, s.headFace[n].IsEmpty() ? nullptr : (const char*)s.headFace[n], (int)(s.headSize[n] * h / 100),
                0, s.headWeight[n], (BYTE)(s.headItalic[n] != 0), (BYTE)s.headUnderline[n],
                (BYTE)(s.headStrike[n] != 0));
    std::string suffix;
    // A multiplier of 3 adds "(×3)" and 1 adds nothing. 0 adds "(×0)" only when suffixForZero is
    // set.
    if (multiplier != 1 && (suffixForZero || multiplier != 0)) suffix = crt_format("(×%.0lf)", multiplier);
    // A page mark starting with '1' selects the total caption; any other mark, or none, selects
    // the caption for going on to the next page. family then chooses between the two sets of
    // texts.
    const bool last = pageMark && pageMark[0] == '1';
    const bool byItem = family == 1;
    const CString& caption = last ? (byItem ? s.totalText : s.tanpTotalText) : (byItem ? s.nextText : s.tanpNextText);
    const int align = last ? (byItem ? s.totalAlign : s.tanpTotalAlign) : (byItem ? s.nextAlign : s.tanpNextAlign);
    const std::string text = std::string((const char*)caption) + suffix;
    r->DrawLytText(dc, text.c_str(), &box, TotalFormat(align), 100, 0, colour, &lf, 0, 0);
  }
  const int m = GetPosByKey(&s, "金額");
  // A total of 0 leaves the amount blank, but the caption is still drawn.
  if (m >= 0 && total != 0) {
    RECT box;
    r->GetTableCellRect(&box, item, r->TableRows() - 1, "金額", h, m, m + 1, dx, dy);
    LOGFONT lf;
    MakeLogFont(&lf, s.bodyFace[m].IsEmpty() ? nullptr : (const char*)s.bodyFace[m], (int)(s.bodySize[m] * h / 100),
                0, s.bodyWeight[m], (BYTE)(s.bodyItalic[m] != 0), (BYTE)s.bodyUnderline[m],
                (BYTE)(s.bodyStrike[m] != 0));
    const std::string amount = crt_format("%.0lf", total);
    // The mark is a single backslash, which Japanese fonts commonly show as a yen sign.
    std::string text = yenMark == 1 ? "\\" : "";
    text += KanmaFormat_2(amount.c_str());
    text += " ";
    r->DrawLytText(dc, text.c_str(), &box, s.bodyAlign[m], 100, 0, colour, &lf, 0, 0);
  }
}

void CLytRender::DrawTableTotal(CDC* dc, int item, const char* pageMark, double total, double multiplier, int yenMark,
                                int dx, int dy, int family) {
  BkMode bk(dc, TRANSPARENT);
  DrawTotalLine(this, dc, item, pageMark, total, multiplier, yenMark, dx, dy, family, false);
}

void CLytRender::DrawTableTotalForm5(CDC* dc, int item, const char* pageMark, double total, double multiplier,
                                     int yenMark, int dx, int dy, int family) {
  BkMode bk(dc, TRANSPARENT);
  DrawTotalLine(this, dc, item, pageMark, total, multiplier, yenMark, dx, dy, family, true);
}

// ---- Rules ----------------------------------------------------------------------------------

int CLytRender::IsColumnLineDrawn(int s, int j, const LytPrintRow* rows) const {
  const int tableRows = TableRows(), cols = TableCols();
  // The table's outer edges and the heading line always have their vertical rules, whatever the
  // rows hold.
  if (s <= 0 || s >= cols || j == 0) return 1;
  // The rules on both sides of the row number column are never broken, since the number is drawn
  // on every kind of row.
  if (KeyIs(sheet.key[s], "行番") || KeyIs(sheet.key[s - 1], "行番")) return 1;
  const bool lastLine = j == tableRows - 1;
  // This must come before rows[j - 1] is read; lines without a print row keep their rule.
  if (!rows || j < 1 || j - 1 >= LYT_MAX_PRINT_ROWS) return 1;
  const int kind = rows[j - 1].kind;
  // The last line normally has all its rules. Only with lastLineByRow 1 and a row of kind 16 in it
  // does the check go on, and the rule is then left out.
  if (lastLine && (lastLineByRow != 1 || kind != 16)) return 1;
  if (kind == 50 || kind == 51) return titleSeparators == 1 ? 1 : 0;
  return kind == 16 ? 0 : 1;
}

namespace {

// The pen of one of the table's line slots; a slot of width 0 draws nothing.
class SlotPen {
 public:
  // The layout's line width counts only on a printer; other devices get 1. CreatePen takes a width
  // of 0 as a line one pixel thick, so callers must skip such slots before making a pen.
  SlotPen(CDC* dc, const LytSheetBlock& s, int slot)
      : dc_(*dc),
        pen_(::CreatePen(s.lineStyle[slot], IsMyPrinterDC(dc) ? s.lineWidth[slot] : 1,
                         GetUserColorId(0) == 1 ? (COLORREF)s.lineColour[slot] : RGB(0, 0, 0))),
        old_(::SelectObject(dc_, pen_)) {}
  ~SlotPen() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(pen_);
  }
  // Two copies would both put the old pen back and delete the same pen.
  SlotPen(const SlotPen&) = delete;
  SlotPen& operator=(const SlotPen&) = delete;
  void Line(int x1, int y1, int x2, int y2) {
    ::MoveToEx(dc_, x1, y1, nullptr);
    ::LineTo(dc_, x2, y2);
  }

 private:
  // The declaration order counts: pen_ has to exist before old_ selects it into dc_.
  HDC dc_;
  HPEN pen_;
  HGDIOBJ old_;
};

}  // namespace

static void DrawHorizontalRules(CLytRender* r, CDC* dc, int item, int dx, int dy) {
  const LytSheetBlock& s = r->sheet;
  const int rows = r->TableRows();
  const double h = r->GetTableLineHeight(item);
  const double top = r->contentRects[item][0], left = r->contentRects[item][3];
  const double width = r->GetColumnOffset(item, -1);
  // A table of n lines has n + 1 horizontal rules, hence the <= in the condition.
  for (int f = 0; f <= rows; ++f) {
    // With 20 lines, rule 0 uses slot 0, rule 1 below the heading slot 4, rule 19 above the last
    // line slot 5, rule 20 slot 1 and the others slot 6. The order of the tests settles small
    // tables: with two lines, rule 1 is both below the heading and above the last line, and takes
    // slot 4.
    const int slot = f == 0 ? 0 : f == 1 ? 4 : f == rows ? 1 : f == rows - 1 ? 5 : 6;
    if (s.lineWidth[slot] == 0) continue;
    SlotPen pen(dc, s, slot);
    // Each position is worked out from the top of the table and then truncated, so rounding errors
    // do not add up.
    const int y = (int)(dy + top + f * h);
    pen.Line((int)(dx + left), y, (int)(dx + left + width), y);
  }
}

void CLytRender::DrawTableLines(CDC* dc, int item, const LytPrintRow* rows, int dx, int dy, int firstSepToBottom) {
  if (!IsTableItem(item) || TableRows() <= 0) return;
  DrawHorizontalRules(this, dc, item, dx, dy);
  const int tableRows = TableRows(), cols = TableCols();
  const double h = GetTableLineHeight(item);
  const double top = contentRects[item][0], left = contentRects[item][3];
  for (int s = 0; s <= cols; ++s) {
    // The left edge uses slot 3 and the right edge slot 2. Separators start at slot 7, after the
    // horizontal rules' last slot: s = 1 gives 7.
    const int slot = s == 0 ? 3 : s == cols ? 2 : 6 + s;
    if (sheet.lineWidth[slot] == 0) continue;
    SlotPen pen(dc, sheet, slot);
    const int x = (int)(dx + left + GetColumnOffset(item, s));
    const int lastLine = s == 1 && firstSepToBottom != 1 ? tableRows - 2 : tableRows - 1;
    // The rule is drawn line by line so that single rows can leave it out. The end of one piece is
    // computed exactly like the start of the next, so neighbouring pieces meet without a gap.
    for (int j = 0; j <= lastLine; ++j) {
      if (IsColumnLineDrawn(s, j, rows) != 1) continue;
      pen.Line(x, (int)(dy + top + j * h), x, (int)(dy + top + (j + 1) * h));
    }
  }
}
