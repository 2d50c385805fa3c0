// rovena3: the suite's layout files. A print layout is a list of contents (texts,
// keyword fields, lines, shapes, pictures) placed in percent of the printable area, and
// one statement-table block; the library keeps them as ".lyt" files in the layout folder
// under a layout key and reads and writes them for the designer, the renderer and the
// address printing.
//
// Layout key, always in this order: group 1..10; orientation 1 landscape, 2 portrait;
// page 1 cover, 2 summary page, 3 work items, 4 details, 5 address labels, 6 conditions
// document, 40/41 postcard front/back, 10..37 envelope sides (GetFuutouLayut); document
// kind 1 estimate, 2 invoice, 3 delivery note; type 1 (A) or 2 (B); detail type 1 or 2;
// the extended option (1: every group has its own cover, work-item and detail layouts).
//
// The records hold framework strings, so they are not the 88-byte packed records of the
// original interface; no file stores them whole, the .lyt text format carries each field.
#pragma once
#include <cstdio>

#include "plat/cstring.h"
#include "plat/wintypes.h"

enum : int {
  LYT_MAX_CONTENTS = 200,     // contents of a layout
  LYT_MAX_FREE_FRAMES = 10,   // free frames of the print dialog
  LYT_MAX_COLS = 10,          // statement-table columns
  LYT_MAX_ROWS = 301,         // statement-table lines
  LYT_TABLE_LINES = 17,       // ruled lines of a table: edges, heading, last, others, 10 separators
};

// One content of a layout.
struct LytContent {
  CString key;          // "STATIC", "@KINGAKU", "LINE1" ... compared exactly
  double x = 0;         // left edge, percent of the printable width
  double y = 0;         // top edge, percent of the printable height
  double width = 0;     // percent of the printable width
  double height = 0;    // percent of the printable height
  int lineAttr = 0;     // bits 0-7 pen width (printer units), bit 8 filled
  int colour = 0;       // RGB, used while coloured printing is on
  CString fontName;
  int fontSize = 0;     // percent of the box height (width when vertical); 0 = 100
  int format = 0;       // DrawText bits; pen style of LINE1, LINE2 and RECT
  int weight = 0;
  int italic = 0;
  int underline = 0;    // texts: font underline; amounts, titles, remarks: line width
  int strikeOut = 0;
  int lineCount = 0;    // lines of a free text frame
  CString text;         // fixed text, packed variants, picture file, "@NO" prefix
  int vertical = 0;     // 1 = written top to bottom
  int option = 0;       // option bits, by key
};

// The statement table ("@SHEET") of a layout. Line arrays: 0 top, 1 bottom, 2 right,
// 3 left, 4 under the heading, 5 above the last line, 6 the other horizontal lines,
// 7..16 the separators after columns 1..10.
struct LytSheetBlock {
  int rows = 0;  // table lines with heading and last line; 0 = no table
  int cols = 0;  // columns, at most 10
  CString key[LYT_MAX_COLS];
  int colWidth[LYT_MAX_COLS] = {};
  CString caption[LYT_MAX_COLS];
  int lineWidth[LYT_TABLE_LINES] = {};
  int lineStyle[LYT_TABLE_LINES] = {};
  int lineColour[LYT_TABLE_LINES] = {};
  CString headFace[LYT_MAX_COLS];
  int headColour[LYT_MAX_COLS] = {};
  int headSize[LYT_MAX_COLS] = {};
  int headAlign[LYT_MAX_COLS] = {};
  int headWeight[LYT_MAX_COLS] = {};
  int headItalic[LYT_MAX_COLS] = {};
  int headUnderline[LYT_MAX_COLS] = {};
  int headStrike[LYT_MAX_COLS] = {};
  int headExtra[LYT_MAX_COLS] = {};
  CString bodyFace[LYT_MAX_COLS];
  int bodyColour[LYT_MAX_COLS] = {};
  int bodySize[LYT_MAX_COLS] = {};
  int bodyAlign[LYT_MAX_COLS] = {};
  int bodyWeight[LYT_MAX_COLS] = {};
  int bodyItalic[LYT_MAX_COLS] = {};
  int bodyUnderline[LYT_MAX_COLS] = {};
  int bodyStrike[LYT_MAX_COLS] = {};
  int bodyComma[LYT_MAX_COLS] = {};
  CString totalText, nextText;           // statement by work item
  CString tanpTotalText, tanpNextText;   // single-sheet statements
  int totalAlign = 0, nextAlign = 0, tanpTotalAlign = 0, tanpNextAlign = 0;  // 0 left, 1 centre, 2 right
};

// ---- Layout files ----------------------------------------------------------------------------
// The file name of a key (no folder) into *fileName; 1 when that file exists in the
// layout folder, 0 when it does not or the key names no layout (then the name is empty).
// reserved and reserved2 are passed as 0 and 1 and not used.
int GetLayoutFile(int reserved, CString* fileName, int group, int orientation, int page, int docKind,
                  int type, int detail, int reserved2, int exOption);
// Reads the layout of a key from folder: 1 read (count, contents[200] and sheet filled);
// 0 no layout for the key (an empty layout: count 0, a sheet without table); -1 the file
// is damaged, too large or of another version (nothing changed). callerFlag 1 exchanges
// the table's 数量 and 単位 columns as read.
int ReadLayoutFile(const char* folder, int* count, LytContent* contents, LytSheetBlock* sheet, int group,
                   int orientation, int page, int docKind, int type, int detail, int exOption, int callerFlag);
// Writes the layout of a key into folder (made when missing) through a temporary file
// renamed over the old one: 1 written, 0 not (a key that names no layout, a count
// outside 0..200 or more than 10 columns, or a failed write; the old file stays).
int WriteLayoutFile(const char* folder, int count, const LytContent* contents, const LytSheetBlock* sheet,
                    int group, int orientation, int page, int docKind, int type, int detail, int exOption);

// ---- Contents files (free frames, exported contents) -----------------------------------------
// A file opened by the caller in text mode. The reader fills at most capacity records:
// 1 read; -1 damaged, of another version or longer than capacity (nothing changed);
// 0 without a file.
int ReadLayoutFileContents(FILE* file, int* count, LytContent* contents, int capacity);
// 1 written, 0 when the count is outside 0..200 or the write failed.
int WriteLayoutFileContents(FILE* file, int count, const LytContent* contents);

// ---- Records -------------------------------------------------------------------------------
void ContentsCopy(LytContent* dst, const LytContent* src);
void SheetCopy(LytSheetBlock* dst, const LytSheetBlock* src);
// Column of a key in the table, -1 when none.
int GetPosByKey(const LytSheetBlock* sheet, const char* key);

// Packed texts: each part as its byte length in two decimal digits followed by the part
// (a part longer than 99 bytes is cut on a character boundary). Returns out, which must
// hold 2 + 99 bytes per part and the terminator.
char* Make2text(char* out, const char* text1, const char* text2);
char* Make3text(char* out, const char* text1, const char* text2, const char* text3);

// ---- Envelopes -----------------------------------------------------------------------------
// Kinds 1..14: 長1, 長2, 長3, 長40, 長4, 角0 .. 角8. Page codes 8 + 2k (front, side 1)
// and 9 + 2k (back, any other side); -1 for another kind.
short GetFuutouLayut(int kind, int side);
// The envelope's short name ("長1" .. "角8") into buf (at least 8 bytes) and buf; an empty
// text for a code that is no envelope.
char* GetFuutouIniKey(int pageCode, char* buf);
// Width (the shorter side) and height in 0.1 mm; 1, or 0 (and 0 x 0) for no envelope.
int GetFuutouSize(int pageCode, SIZE* size);
// The printer paper code of envelope kind 1..14 (71 角2, 72 角3, 73 長3, 74 長4, the
// drivers' own codes of 長1, 長2, 長40, 角0, 角1); 256 (user size) for the others.
int GetFuutouWinCode(int kind);

// ---- Screen rectangles ------------------------------------------------------------------------
// Widens a rectangle so that it covers a content's frame and tracker handles; ToSmallRect
// undoes it exactly.
void ToBigRect(RECT* rect);
void ToSmallRect(RECT* rect);
enum : int { LYT_BIG_RECT_MARGIN = 8 };
