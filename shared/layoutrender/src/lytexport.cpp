// Statement tables written as text (tab or comma separated), the ruled line-number column
// "@LINENO", the caption line above a table and the table of plain texts.
#include <cstring>
#include <string>

#include "layoutrender/lytrender.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/colors.h"
#include "tirnel3/fontbmp.h"

namespace {

// Any mode but 1 separates with commas, while Cell adds quotes in mode 2 alone.
const char* Separator(int mode) { return mode == 1 ? "\t" : ","; }

// In comma-separated text a cell holding a comma or a double quote is quoted with its
// quotes doubled, so that the columns of the file stay where they are.
bool NeedsQuotes(const char* text) { return std::strpbrk(text, ",\"") != nullptr; }

std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p; ++p) {
    if (*p == '"') out += '"';
    out += *p;
  }
  return out + "\"";
}

// A cell as the mode writes it; quote 1 asks for the quotes of ordinary rows.
std::string Cell(const char* text, int mode, bool quote) {
  if (mode == 2 && (quote || NeedsQuotes(text))) return Quoted(text);
  return text;
}

class BkMode {
 public:
  BkMode(CDC* dc, int mode) : dc_(*dc), old_(::SetBkMode(dc_, mode)) {}
  ~BkMode() { ::SetBkMode(dc_, old_); }
  BkMode(const BkMode&) = delete;
  BkMode& operator=(const BkMode&) = delete;

 private:
  HDC dc_;
  int old_;
};

}  // namespace

// ---- Text export ----------------------------------------------------------------------------

void CLytRender::WriteSheetTable(CStdioFile* file, const LytPrintRow* rows, int form, const char* pageMark,
                                 double total, int family, int mode, int noTotalLine) {
  // Heading, body rows and total line go out in that order. Null rows skip just the body, and a
  // form outside 1 to 5 gets no total line.
  if (!file) return;
  WriteTableHeading(file, mode);
  WriteTableRows(file, rows, form, mode, noTotalLine);
  if (form >= 1 && form <= 5) WriteTableTotal(file, pageMark, total, family, mode, noTotalLine);
}

void CLytRender::WriteTableHeading(CStdioFile* file, int mode) {
  std::string line;
  for (int c = 0; c < TableCols(); ++c) line += Cell(sheet.caption[c], mode, false) + Separator(mode);
  file->WriteString((line + "\n").c_str());
}

void CLytRender::WriteTableRows(CStdioFile* file, const LytPrintRow* rows, int form, int mode, int noTotalLine) {
  if (!rows) return;
  int n = form >= 1 && form <= 3 ? TableRows() - 1 : TableRows();
  if (noTotalLine == 1) ++n;
  CString text;
  for (int line = 1; line < n && line - 1 < LYT_MAX_PRINT_ROWS; ++line) {
    const int ri = line - 1;
    const int kind = rows[ri].kind;
    std::string out;
    for (int c = 0; c < TableCols(); ++c) {
      // Thousands 0 keeps separator commas out of the numbers, and variant 0 asks for the name
      // instead of the symbol code.
      GetTableCellText(sheet.key[c], ri, rows, 0, &text, 0);
      switch (kind) {
        case 14: case 15: case 18: case 19: case 20: case 22: case 29: case 30: case 49:
        case 54: case 55: case 56: case 57:
          out += Cell(text, mode, false) + Separator(mode);
          break;
        // These kinds write just the name column, so their lines have fewer fields than the
        // others.
        case 16: case 50:
          if (std::strcmp(sheet.key[c], "名称") == 0) out += Cell(text, mode, false) + Separator(mode);
          break;
        default:
          out += Cell(text, mode, true) + Separator(mode);
          break;
      }
    }
    file->WriteString((out + "\n").c_str());
  }
}

void CLytRender::WriteTableTotal(CStdioFile* file, const char* pageMark, double total, int family, int mode,
                                 int noTotalLine) {
  if (noTotalLine == 1) return;
  // A pageMark beginning with "1" selects the total captions; null or another first character
  // selects the next captions. Family 1 takes the plain pair, other values the tanp pair.
  const bool last = pageMark && pageMark[0] == '1';
  const CString& caption = last ? (family == 1 ? sheet.totalText : sheet.tanpTotalText)
                                : (family == 1 ? sheet.nextText : sheet.tanpNextText);
  const char* sep = Separator(mode);
  std::string out = Cell(caption, mode, false);
  // Five separators put the total in the sixth field, whatever columns the sheet has. A total of 0
  // leaves out the number and the separator after it.
  for (int i = 0; i < 5; ++i) out += sep;
  if (total != 0) out += crt_format("%.0lf", total) + sep;
  file->WriteString((out + "\n").c_str());
}

// ---- Line numbers -----------------------------------------------------------------------------

void CLytRender::DrawLineNumbers(CDC* dc, int item, int firstNumber, int form, int dx, int dy) {
  if (!IsTableItem(item)) return;
  const LytContent& c = contents[item];
  const int count = c.option;
  if (count <= 0) return;
  // A content rectangle is stored as top, bottom, right, left, in that order.
  const double top = contentRects[item][0] + dy, bottom = contentRects[item][1] + dy;
  const double right = contentRects[item][2] + dx, left = contentRects[item][3] + dx;
  // Kept as a double and multiplied per line, so truncation does not add up: 300 over 7 lines is
  // 42.857, and from a top of 100 rule 3 lies at 228, where a whole-number height of 42 would give
  // 226.
  const double h = (bottom - top) / count;
  const COLORREF colour = ContentColour(&c);
  if (c.lineAttr != 0) {
    CPen pen(PS_SOLID, GetLinePenWidth(dc, c.lineAttr), colour);
    HGDIOBJ old = ::SelectObject(*dc, pen);
    for (int k = 0; k <= count; ++k) {
      const int y = (int)(top + k * h);
      ::MoveToEx(*dc, (int)left, y, nullptr);
      ::LineTo(*dc, (int)right, y);
    }
    ::MoveToEx(*dc, (int)left, (int)top, nullptr);
    ::LineTo(*dc, (int)left, (int)bottom);
    ::MoveToEx(*dc, (int)right, (int)top, nullptr);
    ::LineTo(*dc, (int)right, (int)bottom);
    ::SelectObject(*dc, old);
  }
  const int numbered = form == 1 ? count - 1 : count;
  BkMode bk(dc, TRANSPARENT);
  for (int j = 1; j < numbered; ++j) {
    RECT r;
    r.left = (LONG)left;
    r.right = (LONG)right;
    r.top = (LONG)(top + j * h);
    r.bottom = (LONG)(r.top + h);
    LOGFONT lf;
    // The font size is a percentage of the line height, with 0 read as 100: 70 at a height of 40
    // gives 28.
    MakeContentFont(&lf, &c, (int)((c.fontSize ? c.fontSize : 100) * h / 100), c.underline);
    const std::string text = crt_format("%d", firstNumber + j - 1);
    DrawLytText(dc, text.c_str(), &r, c.format, 100, 1, colour, &lf, 0, 0);
  }
}

// ---- Caption line above a table -----------------------------------------------------------------

void CLytRender::DrawTableCaption(CDC* dc, int item, const char* text, int dx, int dy) {
  if (!IsTableItem(item)) return;
  const double h = GetTableLineHeight(item);
  const double boxTop = contentRects[item][0], boxLeft = contentRects[item][3];
  RECT r;
  // The caption takes the one line height directly above the table, so a table top of 500 and a
  // height of 40 give 460 to 500. Its font is that of the first heading column.
  r.top = (LONG)(dy + (LONG)boxTop - h);
  r.bottom = (LONG)(r.top + h);
  r.left = dx + (LONG)boxLeft;
  r.right = dx + (LONG)(boxLeft + GetColumnOffset(item, -1));
  LOGFONT lf;
  MakeLogFont(&lf, sheet.headFace[0].IsEmpty() ? nullptr : (const char*)sheet.headFace[0],
              (int)(sheet.headSize[0] * h / 100), 0, sheet.headWeight[0], (BYTE)(sheet.headItalic[0] != 0),
              (BYTE)sheet.headUnderline[0], (BYTE)(sheet.headStrike[0] != 0));
  const COLORREF colour = GetUserColorId(0) == 1 ? (COLORREF)sheet.headColour[0] : RGB(0, 0, 0);
  BkMode bk(dc, TRANSPARENT);
  DrawLytText(dc, text ? text : "", &r, DT_LEFT | DT_VCENTER, 100, 0, colour, &lf, 0, 0);
}

// ---- Table of plain texts ---------------------------------------------------------------------

void CLytRender::DrawTextTable(CDC* dc, int item, const CString* texts, int dx, int dy) {
  // The rules are drawn last, over heading and texts. Null texts skip the body alone, so a ruled
  // table with its heading remains.
  DrawTableHeading(dc, item, dx, dy);
  DrawTextTableBody(dc, texts, dx, dy);
  DrawTextTableLines(dc, item, dx, dy);
}

void CLytRender::DrawTextTableBody(CDC* dc, const CString* texts, int dx, int dy) {
  if (!texts) return;
  // The body is placed by the first "@SHEET" content, not by an item passed in, so heading and
  // rules fit it when DrawTextTable is given that same item.
  int item = -1;
  for (int i = 0; i < contentCount && i < LYT_MAX_CONTENTS; ++i)
    if (contents[i].key == "@SHEET") {
      item = i;
      break;
    }
  if (item < 0) return;
  const double h = GetTableLineHeight(item);
  BkMode bk(dc, TRANSPARENT);
  for (int line = 1; line < TableRows() && line - 1 < LYT_MAX_PRINT_ROWS; ++line) {
    for (int c = 0; c < TableCols(); ++c) {
      RECT r;
      GetTableCellRect(&r, item, line, sheet.key[c], h, c, c + 1, dx, dy);
      LOGFONT lf;
      MakeLogFont(&lf, sheet.bodyFace[c].IsEmpty() ? nullptr : (const char*)sheet.bodyFace[c],
                  (int)(sheet.bodySize[c] * h / 100), 0, sheet.bodyWeight[c], (BYTE)(sheet.bodyItalic[c] != 0),
                  (BYTE)sheet.bodyUnderline[c], (BYTE)(sheet.bodyStrike[c] != 0));
      DrawLytText(dc, texts[(line - 1) * LYT_TEXT_TABLE_COLS + c], &r, sheet.bodyAlign[c], 100, 0,
                  (COLORREF)sheet.bodyColour[c], &lf, 0, 0);
    }
  }
}

void CLytRender::DrawTextTableLines(CDC* dc, int item, int dx, int dy) {
  // The rules of a statement table without rows: every separator runs through all lines.
  DrawTableLines(dc, item, nullptr, dx, dy, 1);
}
