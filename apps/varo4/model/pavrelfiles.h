// The digitizer panel's files as text: the panel sheets (the fixed sheet 0 with its header
// of pauses, labels and colours, and the pages), and the material-code lists. Readers of
// outside files: every field is cut to its room and tables are never written past.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "plat/wintypes.h"
#include "tirnel3/zairec.h"

constexpr int kPavrelListMax = 5000;
constexpr int kPavrelCellMax = 500;

// One cell of a panel sheet (positions in tablet 0.1 units, from the tablet's far edges).
struct PavrelCell {
  int32_t code = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  char text3[15] = {};   // the material code of a page cell
  char text1[80] = {};
  char text2[80] = {};
  int32_t number1 = 0, number2 = 0, number3 = 0;
};

struct PavrelListEntry {
  char code[13] = {};
  int master = 0;
  int line = 0;
};

// Panel texts, apart from the files (also for the fuzz target): a sheet's text into a
// table (sheet 0 with its header), and a list's text into entries. The parse answers 1
// when the origin line was there.
int DegiParseSheet(const char* text, size_t size, int sheet, int extentX, int extentY, PavrelCell* table,
                   int* count, int* pauseTens, int* pausePage);
int DegiParseList(const char* text, size_t size, PavrelListEntry* list, int max);
// A fixed sheet's header: ten labels and 18 colour pairs (black on white where missing).
struct DegiSheetLook {
  std::string labels[10];
  COLORREF text[18];
  COLORREF back[18];
};
int DegiParseSheetLook(const char* text, size_t size, DegiSheetLook* look);

// A panel file read whole: false when it cannot be opened or read, or is larger than any
// panel (8 MB).
bool DegiReadPanelFile(const std::string& path, std::string* text);
// Line `line` (from 0) of a working copy of a material master, its records 253 bytes apart,
// into item with the group and work-kind codes the line names. False, with nothing
// changed, for a line before the start or past the end of the copy.
bool DegiReadCopyLine(FILE* copy, int line, ZaiItemRec* item, int* groupCode, int* kindCode);
void DegiParseZaiLine(const char* line, ZaiItemRec* item, int* groupCode, int* kindCode);
