// CLytRender: one print layout and its drawing. A program reads a layout of a key
// through rovena3 into the object, sets the draw mode and the page rectangle of the
// device, and draws the contents by key with its own data; the free frames typed in the
// estimating program's print dialog are kept per layout in work files.
//
// Geometry: contents are placed in percent of the printable area, which is the page
// rectangle less 30 device units on each side. Label-sheet kinds 1 (2 x 7 labels) and
// 2 (2 x 6) place a content in one label; -1 is a whole page. Offsets are the caller's
// page origin in device units, scale the preview's zoom.
#pragma once
#include "plat/afxgdi.h"
#include "plat/cstring.h"
#include "plat/gdi.h"
#include "layoutrender/lytrows.h"
#include "rovena3/rovena3.h"

class CStdioFile;

class CLytRender {
 public:
  CLytRender();
  virtual ~CLytRender();  // deletes this program's free-frame work files ("*.lyt*" of WorkFolder())
  CLytRender(const CLytRender&) = delete;
  CLytRender& operator=(const CLytRender&) = delete;

  // ---- The layout and its state ---------------------------------------------------------
  LytContent contents[LYT_MAX_CONTENTS];
  int contentCount = 0;
  LytContent freeFrames[LYT_MAX_FREE_FRAMES];
  int freeFrameCount = 0;
  LytSheetBlock sheet;
  int exOption = 0;            // extended option, passed with every layout key
  CString layoutFileName;      // the current layout's file, also its free-frame work file
  int keepFreeFrames = 0;      // 1: free frames are saved and loaded per layout
  int drawMode = 0;            // 1 screen preview, 2 printing
  CString systemFolder, bitmapFolder;  // for the symbols of statement tables
  double contentRects[LYT_MAX_CONTENTS][4] = {};  // device rectangles: top, bottom, right, left
  double paperRect[4] = {};    // printable rectangle: top, bottom, right, left
  int ready = 0;               // 1 once a draw mode was set
  CString minusMark;           // stands for the minus sign of negative amounts
  int printZero = 0, qtyDecimals = 0, nameIndent = 0, titleSeparators = 0, titleFullRow = 0, itemsLeft = 0;
  RECT lastTextRect{};         // what the last DrawTextMeasure took
  // The layout designer's reading of "@MAIL" bits 0x40..0x200: characters 5 to 8 of the
  // code as written ("123-4567") instead of its last four. Only the designer sets it.
  int designerMail = 0;

  void KeepFreeFrames() { keepFreeFrames = 1; }
  void SetDrawMode(int mode);
  // rect = top, bottom, right, left of the device's page (RectToDblRect); folders may be null.
  void SetPaperRect(const double rect[4], int scale, const char* systemFolder, const char* bitmapFolder);

  // ---- Geometry -----------------------------------------------------------------------------
  void CalcContentRect(int index, int scale);
  void GetLabelGeometry(int sheetKind, int label, double scale, double* cellWidth, double* cellHeight,
                        double* offsetX, double* offsetY) const;
  RECT GetContentDeviceRect(const LytContent* content, int sheetKind, int label, int offsetX, int offsetY,
                            double scale) const;
  int GetContentFontHeight(const LytContent* content, int sheetKind, int label, double scale) const;
  void RectToContent(LytContent* content, const RECT* rect, int sheetKind, int label, int offsetX,
                           int offsetY, double scale) const;

  // ---- Reading layouts: 1 read, 0 none for the key, -1 a damaged file -----------------------
  // portrait 1 reads the portrait layout (orientation 2), anything else the landscape one.
  int ReadHyoushiLayout(int group, int portrait, int flag);
  int ReadKagamiLayout(int group, int portrait, int docKind, int type, int detail, int flag);
  int ReadKoumokuLayout(int group, int portrait, int docKind, int type, int detail, int flag);
  int ReadMeisaiLayout(int group, int portrait, int docKind, int type, int unused, int detail, int flag);
  int ReadJoukenLayout(int group, int portrait, int flag);
  int ReadAdressLayout(int group);
  int ReadHagakiLayout(int group, int side);
  int ReadFuutouLayout(int group, int portrait, int kind, int side);
  // The free-frame work file of a page without layout file (cost calculation, material
  // totals); the contents stay as they are. Returns 1.
  int SetWorkLayout(int kind, int variant);
  int LoadFreeFrames();
  void SaveFreeFrames();
  // The work-file name of a work-item or detail page: the summary page's file name
  // without its extension in front of the page's own ("ABC.lyt", "XYZ.lyt": "ABCXYZ.lyt").
  static CString JoinWorkName(const char* summaryFile, const char* pageFile);
  // The folder of this program's free-frame work files (below the work folder, one per
  // running program; suite path ending in "\\").
  static CString WorkFolder();
  // Removes the work-file folders of programs that are no longer running. The first
  // renderer of a program does it.
  static void RemoveEndedWorkFolders();

  // ---- Statement-table options --------------------------------------------------------------
  void SetPrintZero(int v) { printZero = v; }
  void SetQtyDecimals(int v) { qtyDecimals = v; }
  void SetNameIndent(int v) { nameIndent = v; }
  int GetNameIndent() const { return nameIndent; }
  void SetTitleSeparators(int v) { titleSeparators = v; }
  void SetTitleFullRow(int v) { titleFullRow = v; }
  void SetItemsLeft(int v) { itemsLeft = v; }
  // The estimating program's column rules: on the last table line a full-width text row
  // (kind 16) keeps its inner separators off as on any other line.
  int lastLineByRow = 0;

  // ---- Statement table cell texts ---------------------------------------------------------
  // The text of one cell (emptied first) by the column key and the row's kind; symbol
  // variant 1 gives a material row's symbol code in the "名称" column. Returns *out.
  const char* GetTableCellText(const char* key, int rowIndex, const LytPrintRow* rows, int thousands, CString* out,
                               int symbolVariant) const;
  // Appends a number: -9.5 a blank, 0 "0 " with printZero else a blank, otherwise 0-3
  // decimals with thousands separators or trimmed zero decimals, and a blank.
  const char* FormatCellNumber(CString* out, double value, int thousands, int decimals) const;
  // The same without separators and without trimming.
  const char* FormatPlainNumber(CString* out, double value, int decimals) const;
  // 1 名称, 2 規格, 3 数量, 4 単位, 5 単価, 6 金額, 7 備考, 0 any other key (行番 too).
  static int GetColumnType(const char* key);
  static int IsNumberColumn(const char* key);  // 行番, 数量, 単価, 金額
  static COLORREF GetRowColour(const LytPrintRow* row);
  static int HasSymbolSpace(int rowIndex, const LytPrintRow* rows, int expenseWidth);
  static int IsKoujiKind(int kind);     // 21, 31, 32
  static int IsTitleKind(int kind);     // 50, 21, 31, 32
  static int IsDiscountKind(int kind);  // 14, 15, 19, 54, 55
  static int IsGrandTotalForm(int form) { return form >= 1 && form <= 3 ? 0 : 1; }

  // ---- Statement table drawing ("@SHEET") ------------------------------------------------------
  // item: the "@SHEET" content; rows: row 0 belongs to body line 1 (at most 300 are read);
  // form 1-5 (1-3 keep the last line for the total); pageMark "1..." the statement's last
  // page; family 1 statement by work item, other single-sheet; flags 1 = on.
  void DrawSheetTable(CDC* dc, int item, const LytPrintRow* rows, int form, const char* pageMark, double total,
                      double multiplier, int drawSymbols, int symbolSpace, int yenMark, int dx, int dy, int family,
                      int symbolColourMode, const LytRowForms* forms, int hideDiscount, int noTotalLine,
                      int firstSepToBottom, int expenseWidth);
  void DrawTableHeading(CDC* dc, int item, int dx, int dy);
  // 1 when a row of kind 53 (total line wanted) was met.
  int DrawTableRows(CDC* dc, int item, const LytPrintRow* rows, int form, int drawSymbols, int symbolSpace, int dx,
                    int dy, int symbolColourMode, const LytRowForms* forms, int hideDiscount, int noTotalLine,
                    int expenseWidth);
  void DrawTableTotal(CDC* dc, int item, const char* pageMark, double total, double multiplier, int yenMark, int dx,
                      int dy, int family);
  void DrawTableTotalForm5(CDC* dc, int item, const char* pageMark, double total, double multiplier, int yenMark,
                           int dx, int dy, int family);
  // Without rows every separator runs through all lines.
  void DrawTableLines(CDC* dc, int item, const LytPrintRow* rows, int dx, int dy, int firstSepToBottom);
  // Columns first .. end - 1 (end -1: to the right edge) on a table line; texts of other
  // than number columns are inset by 2 percent.
  void GetTableCellRect(RECT* out, int item, int line, const char* key, double lineHeight, int first, int end,
                        int dx, int dy) const;
  double GetColumnOffset(int item, int n) const;  // n -1: all columns
  double GetTableLineHeight(int item) const;
  // The layout's table lines and columns as far as the records hold them.
  int TableRows() const;
  int TableCols() const;
  static int IsTableItem(int item) { return item >= 0 && item < LYT_MAX_CONTENTS ? 1 : 0; }
  int IsColumnLineDrawn(int separator, int line, const LytPrintRow* rows) const;
  void DrawPlainCell(CDC* dc, int item, int col, int line, const LytPrintRow* rows, int rowIndex, LOGFONT* font,
                     COLORREF colour, int drawSymbols, int symbolSpace, int symbolColourMode, int expenseWidth, int dx,
                     int dy);
  void DrawFormCell(CDC* dc, int item, int col, int line, const LytPrintRow* rows, int rowIndex, LOGFONT* font,
                    COLORREF colour, const LytRowForms* forms, int dx, int dy);
  // Places a name cell by the row family's form; returns its alignment (0 left, 1 centre,
  // 2 right). span: the "名称" column and the one after it on the same line.
  static int ApplyRowForm(RECT* rect, const RECT* nextRect, const RECT* span, int kind, const LytRowForms* forms);
  static int IsSpecHidden(int kind, const LytRowForms* forms);
  void GetTotalNameRect(RECT* out, int item, int dx, int dy) const;

  // ---- Text export and auxiliary table items -----------------------------------------------
  // mode 1 tab-separated, 2 comma-separated with ordinary cells quoted, other commas.
  void WriteSheetTable(CStdioFile* file, const LytPrintRow* rows, int form, const char* pageMark, double total,
                       int family, int mode, int noTotalLine);
  void WriteTableHeading(CStdioFile* file, int mode);
  void WriteTableRows(CStdioFile* file, const LytPrintRow* rows, int form, int mode, int noTotalLine);
  void WriteTableTotal(CStdioFile* file, const char* pageMark, double total, int family, int mode, int noTotalLine);
  // "@LINENO": the content's option is the number of ruled lines.
  void DrawLineNumbers(CDC* dc, int item, int firstNumber, int form, int dx, int dy);
  // One line of text directly above the table of content item.
  void DrawTableCaption(CDC* dc, int item, const char* text, int dx, int dy);
  // A table of plain texts, ten per line (texts[(line - 1) * 10 + column]).
  void DrawTextTable(CDC* dc, int item, const CString* texts, int dx, int dy);
  void DrawTextTableBody(CDC* dc, const CString* texts, int dx, int dy);
  void DrawTextTableLines(CDC* dc, int item, int dx, int dy);

  // ---- Texts --------------------------------------------------------------------------------
  int DrawLytText(CDC* dc, const char* text, RECT* rect, int format, int sizePercent, int mode, COLORREF colour,
                  LOGFONT* font, int vertical, int fit);
  void DrawItemText(CDC* dc, int sheetKind, int label, const LytContent* c, const char* text, int offsetX,
                    int offsetY, double scale);
  void DrawMemoText(CDC* dc, int sheetKind, int label, const LytContent* c, const char* text, int offsetX,
                    int offsetY, double scale);
  // bkMode 1 transparent, 2 opaque.
  int DrawFreeText(CDC* dc, int sheetKind, int label, int bkMode, const LytContent* c, const char* text,
                  int lineCount, int offsetX, int offsetY, double scale);
  void DrawTextMeasure(CDC* dc, int sheetKind, int label, const LytContent* c, const char* text, int offsetX,
                       int offsetY, double scale);
  void DrawFrameText(CDC* dc, int sheetKind, int label, const LytContent* c, const char* text, int offsetX,
                     int offsetY, double scale);
  void DrawSplit3Text(CDC* dc, int sheetKind, int label, const LytContent* c, int part, const char* packed,
                      int offsetX, int offsetY, double scale);
  void DrawSplit2Text(CDC* dc, int sheetKind, int label, const LytContent* c, int part, const char* packed,
                      int offsetX, int offsetY, double scale);
  void DrawMail(CDC* dc, int sheetKind, int label, const LytContent* c, const char* code, int offsetX,
                int offsetY, double scale);
  void DrawJishaInfo(CDC* dc, int sheetKind, int label, const LytContent* c, int companySet, int offsetX,
                     int offsetY, double scale);
  void DrawFooter(CDC* dc, const LytContent* c, int companySet, int offsetX, int offsetY, double scale);
  // While a page of many labels is drawn, the company texts and their places are read from
  // the settings once for the page instead of once per label; outside a page they are read
  // at every use.
  void BeginCompanyPage();
  void EndCompanyPage();
  void DrawHikaeMark(CDC* dc, int offsetX, int offsetY, double scale);

  // ---- Amounts, titles, remarks ---------------------------------------------------------------
  void DrawKingaku(CDC* dc, int sheetKind, int label, const LytContent* c, const char* caption,
                   const char* value, int offsetX, int offsetY, double scale);
  void DrawTitleText(CDC* dc, int sheetKind, int label, const LytContent* c, const char* caption,
                     const char* value, int offsetX, int offsetY, double scale);
  void DrawKingakuEx(CDC* dc, int sheetKind, int label, const LytContent* c, const char* caption,
                     const char* value, const char* trailing, int offsetX, int offsetY, double scale);
  void DrawBikou(CDC* dc, const LytContent* c, const char* caption, const char* value, int offsetX, int offsetY,
                 int lengthLimit, double scale);
  int GetKingakuWidth(CDC* dc, const LytContent* c, const char* caption, const char* value, double scale);

  // ---- Lines, shapes, pictures ----------------------------------------------------------------
  // penStyle: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
  void DrawYokoLine(CDC* dc, int sheetKind, int label, const LytContent* c, int penStyle, int offsetX,
                    int offsetY, double scale);
  void DrawTateLine(CDC* dc, int sheetKind, int label, const LytContent* c, int penStyle, int offsetX,
                    int offsetY, double scale);
  void DrawRect(CDC* dc, int sheetKind, int label, const LytContent* c, int penStyle, int offsetX, int offsetY,
                double scale);
  void DrawEllipse(CDC* dc, int sheetKind, int label, const LytContent* c, int penStyle, int offsetX,
                   int offsetY, double scale);
  void DrawPict(CDC* dc, int sheetKind, int label, const LytContent* c, const char* unused, int offsetX,
                int offsetY, double scale);
  void DrawSelectFrame(CDC* dc, int sheetKind, int label, const LytContent* c, int offsetX, int offsetY,
                       double scale);
  // The decorations of a free text frame (GetFrameDecor), each with a solid pen.
  void DrawFrameDecor(CDC* dc, int sheetKind, int label, const LytContent* c, int offsetX, int offsetY,
                      double scale);
  static int GetLinePenWidth(CDC* dc, int lineAttr);
  static int IsLineFilled(int lineAttr) { return (lineAttr >> 8) & 1; }
  static int GetFixTextMode(int option) { return option & 3; }
  static void SetFixTextMode(LytContent* c, int mode) { c->option = (c->option & ~3) | (mode & 3); }
  static int GetFrameDecor(int option) { return (option >> 2) & 15; }
  static void SetFrameDecor(LytContent* c, int decor) { c->option = (c->option & ~0x3C) | ((decor & 15) << 2); }

  // ---- Preview frames (never on a printer) ----------------------------------------------------
  void DrawPaperFrame(CDC* dc, int offsetX, int offsetY, double scale);
  void DrawFuutouFrame(CDC* dc, int portrait, int front, int flapLength, int offsetX, int offsetY, double scale);
  void DrawHagakiFrame(CDC* dc, int offsetX, int offsetY, double unit, double scale);
  // used: two ints per row (left, right column); labels are numbered row by row.
  void DrawAdressSheetFrame(CDC* dc, const int* used, int current, int second, int sheetKind, int offsetX,
                            int offsetY, double scale);

 protected:
  int ReadLayout(int group, int orientation, int page, int docKind, int type, int detail, int flag,
                 int summaryDetail);
  // The colour of a content: its own while coloured printing is on, else black.
  static COLORREF ContentColour(const LytContent* c);
  void MakeContentFont(LOGFONT* lf, const LytContent* c, int height, int underline) const;
  // Caption and value of an amount or remark content in its box: joined in one text when
  // its format asks (then false), else each in its own part of the box (then true, with
  // the two parts and the font an underline is drawn with).
  bool DrawCaptionAndValue(CDC* dc, const LytContent* c, const RECT& box, int height, COLORREF colour,
                           const char* caption, const char* value, LOGFONT* lf, RECT* cap, RECT* val);
  // The row symbol before a name; moves the rectangle's left edge past it.
  void DrawTableSymbol(CDC* dc, const char* code, RECT* rect, int symbolColourMode);

 private:
  struct CompanyItem {
    int x = 0, y = 0, w = 0, h = 0, align = 0, kind = 0, colour = 0;
    char face[64] = "";
    char text[100] = "";
  };
  static constexpr int kCompanyLogo = 8;  // items 0-7 are the texts, 8 the logo's place
  static void ReadCompanyItems(int companySet, CompanyItem* items);
  bool companyPage_ = false;
  int companyPageSet_ = -1;
  CompanyItem companyItems_[9];
};
