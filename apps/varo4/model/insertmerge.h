// Insertion of the rows of another sheet (of another estimate, of a ledger entry, or rows
// made from a text file) into a sheet of the open estimate, working on the estimate's
// files: the destination sheet is read, rows are added after its last used row, item
// rows get child sheets of their own, and the files are written back.
#pragma once
#include "gavrin3/sheetrec.h"
#include "plat/wintypes.h"

class CVaro4Doc;

// 1 when a row of kind may be taken: never kind 0; item rows 21, 31, 32 with items, any
// other kind with materials.
int IsRowInsertable(int kind, int items, int materials);
// Cost unit price from the cost amount over the quantity the cost amount is computed from
// ("%.0lf"); 0 for a zero quantity.
void CalcGentankaByGenka(SheetRow* row);

// ReadSheet1/2/3 and WriteSheet1/2/3 by level; any other level does nothing and gives 0.
int ReadSheetByLevel(HWND owner, const char* base, int level, SheetBlock* sheet, int block);
int WriteSheetByLevel(HWND owner, const char* base, int level, const SheetBlock* sheet, int block);

// Puts row after the last used row of sheet (rows of kind 0 and 32 do not count); the rows
// from there to row 298 move down one row together. The row index, or -1 when the last
// row of the sheet is used (nothing changes then).
int PutRowAtEnd(SheetBlock* sheet, const SheetRow& row);

// Merge src (a sheet read from srcBase) into the destination sheet: level 1 the .dt1 of
// destBase, level 2 / 3 block destBlock of its .dt2 / .dt3. 1 when every selected row
// fitted; 0 when a row did not fit or the destination (or its slot table) could not be
// read, in which case nothing is written. The row filter is handed through unused.
int MergeIntoLevel1(HWND owner, const char* destBase, const char* srcBase, const SheetBlock* src,
                    int append, int items, int materials, int lower, int taxAllowed,
                    const int* filter, int filterSize);
int MergeIntoLevel2(HWND owner, const char* destBase, int destBlock, const char* srcBase,
                    const SheetBlock* src, int append, int items, int materials, int lower,
                    int taxAllowed, const int* filter, int filterSize);
int MergeIntoLevel3(HWND owner, const char* destBase, int destBlock, const char* srcBase,
                    const SheetBlock* src, int append, int items, int materials, int taxAllowed,
                    const int* filter, int filterSize);

// The insertion into the document's current sheet (the document saved before, reloaded
// after by the caller). The source sheet is read first: scope 1 srcBase's .dt1, 2 block
// block2 of its .dt2, 3 block block3 of its .dt3; when that fails nothing changes. Then,
// unless append, the sheet's rows are deleted (the user may decline for item rows; the
// rows then go after the last used row) and the source merged by the document's level.
// A failure or rows that did not fit show "全てを挿入できませんでした。"; 1 when all went in.
int InsertSheetIntoDoc(CVaro4Doc* doc, HWND owner, const char* srcBase, int scope, int block2,
                       int block3, int append, int items, int materials, int lower,
                       int taxAllowed);
// A ledger entry's level-1 sheet appended: materials only (with items at level 3), no child
// sheets, its tax row only when the current sheet has none.
int InsertSingleIntoDoc(CVaro4Doc* doc, HWND owner, const char* srcBase);
