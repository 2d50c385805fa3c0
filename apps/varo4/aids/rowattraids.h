// Row attribute changes of material, comment and expense rows that the attribute dialogs
// hand back, and the small row rules around them (row kind of a master, source texts,
// symbol key).
#pragma once
#include "gavrin3/sheetrec.h"

// Row kind of a material row by trade (1 電気, 2 水道, 3 設備, 4 建築) and master kind 0-3.
int GetZaiRowKind(int trade, int masterKind);
// "(電気ﾕｰｻﾞ材料)" ... by row kind; "" for other kinds.
const char* ZaiRowSourceText(int kind);

// Writes "C"/"B" + the upper-cased stem of a symbol file into the 20-byte field: 1 done,
// 0 when the path has 20 or more characters (the field stays).
int SetSymbolKey(char* field, const char* path);

// Comment conversion: a material row becomes kind 47 with its remark (up to 50 bytes)
// moved whole to byte 190; a comment row becomes kind 3 with the remark back at 182 and
// the bytes after it up to 240 cleared.
void ConvertZaiRowToComment(SheetRow* row);
void ConvertCommentToZaiRow(SheetRow* row);

// Support-material percentages, row bytes 417-420.
unsigned char* ZaiRowSupportPercents(SheetRow* row);
// Expense targets, row bytes 284-383 (255 = none).
unsigned char* KeihiRowTargets(SheetRow* row);

// What dialog 114 (and 11045, with the groups not its own left 0) hands back.
struct ZaiAttrValues {
  int symbol = 0, horizontal = 0, vertical = 0, expense = 0, tax = 0;
  int base = 0;          // 0 cost (price set A), 1 sale (price set B)
  int costRate = 100, saleRate = 100;
  int qtyRounding = 0;   // 0-6
  int supply = 0, supplyRate = 0;
  int percents[4] = {};
  int convert = 0;
  int applyAll = 0;
  int groups[4] = {1, 1, 1, 1};  // attributes, unit price, rounding and supply, percentages
  char symbolName[260] = {};
};

// Steps of one row without the recalculation: the attribute, price, rounding-and-supply
// and percentage groups, the conversion and (oneRow) the symbol key. Returns 1 when the
// price changed.
int ApplyZaiAttrToRow(const SheetBlock* sheet, SheetRow* row, const ZaiAttrValues& v, bool oneRow);

// Writes the targets of an expense row of subtype 8: all 100 bytes 255, then the blocks
// in order (at most 100).
void SetKeihiTargets(SheetRow* row, const int* blocks, int count);
