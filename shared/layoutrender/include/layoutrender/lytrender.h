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
#include "rovena3/rovena3.h"

class CLytRender {
 public:
  CLytRender();
  virtual ~CLytRender();  // deletes the free-frame work files ("*.lyt*" of the work folder)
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
  void DeviceRectToContent(LytContent* content, const RECT* rect, int sheetKind, int label, int offsetX,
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

  // ---- Statement-table options --------------------------------------------------------------
  void SetPrintZero(int v) { printZero = v; }
  void SetQtyDecimals(int v) { qtyDecimals = v; }
  void SetNameIndent(int v) { nameIndent = v; }
  int GetNameIndent() const { return nameIndent; }
  void SetTitleSeparators(int v) { titleSeparators = v; }
  void SetTitleFullRow(int v) { titleFullRow = v; }
  void SetItemsLeft(int v) { itemsLeft = v; }
  // The statement tables ("@SHEET", "@LINENO": DrawSheetTable and its parts) are drawn
  // in lyttable.cpp; they come with the statement print rows.

  // ---- Texts --------------------------------------------------------------------------------
  int DrawLytText(CDC* dc, const char* text, RECT* rect, int format, int sizePercent, int mode, COLORREF colour,
                  LOGFONT* font, int vertical, int fit);
  void DrawItemText(CDC* dc, int sheetKind, int label, const LytContent* c, const char* text, int offsetX,
                    int offsetY, double scale);
  void DrawMemoText(CDC* dc, int sheetKind, int label, const LytContent* c, const char* text, int offsetX,
                    int offsetY, double scale);
  // bkMode 1 transparent, 2 opaque.
  int DrawFixText(CDC* dc, int sheetKind, int label, int bkMode, const LytContent* c, const char* text,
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
};
