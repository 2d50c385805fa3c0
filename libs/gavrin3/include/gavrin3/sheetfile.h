// The files of an estimate, addressed by a stem (full path without extension):
// S.atr (SheetAtr), S.dt1 (the level-1 sheet), S.dt2 and S.dt3 (level-2 and level-3
// sheets, block b at b x 200,727), S.loc1 and S.loc2 (the 100-byte slot maps of .dt2 and
// .dt3). Failures show a box captioned "ERR" owned by owner (may be null) and are
// reported by the result as well: 1 done, 0 failed (the file could not be opened, read
// or written), -1 a block number out of range. A failed read leaves the buffer cleared,
// so callers must not save it over the estimate.
#pragma once
#include <string>
#include <vector>

#include "gavrin3/sheetrec.h"
#include "plat/wintypes.h"

// Creates S.atr and S.dt1 and, for estimateType 4 (three levels), an empty S.dt2 and
// S.dt3 and all-zero S.loc1 and S.loc2. Silent; 1 when every file was made, else 0.
int MakeNewBigKoumoku(void* unused, const char* stem, void* record, int estimateType);
// The file set of a new estimate under stem, as MakeNewBigKoumoku makes it, for an estimate
// whose record is written next: the files of the set that were not there go into made (the
// caller removes them when its own next step fails); when a file cannot be made, those go
// again and the result is 0. 1 made.
int MakeNewEstimateFiles(const char* stem, int estimateType, std::vector<std::string>* made);
// True when no file of an estimate's set (S.atr, S.dt1, S.dt2, S.dt3, S.loc1, S.loc2) is
// under stem: the estimate has no sheet yet.
bool HasNoEstimateFiles(const char* stem);
// Removes the files made, last first.
void RemoveMadeFiles(const std::vector<std::string>& made);
// Clears the sheet and fills its header with the creation defaults of the suite settings.
void SheetInitial(SheetBlock* sheet, void* unused1 = nullptr, int unused2 = 0);

int WriteSheetAtr(HWND owner, const char* stem, const SheetAtr* atr);
int ReadSheetAtr(HWND owner, const char* stem, SheetAtr* atr);
int WriteSheet1(HWND owner, const char* stem, const SheetBlock* sheet);
// Falls back to the stem without its last character when S.dt1 does not open.
int ReadSheet1(HWND owner, const char* stem, SheetBlock* sheet);
// Blocks 0-100. A block past the end of the file reads as an empty sheet (result 1).
int WriteSheet2(HWND owner, const char* stem, const SheetBlock* sheet, int block);
int ReadSheet2(HWND owner, const char* stem, SheetBlock* sheet, int block);
int WriteSheet3(HWND owner, const char* stem, const SheetBlock* sheet, int block);
int ReadSheet3(HWND owner, const char* stem, SheetBlock* sheet, int block);

// Slot maps (100 bytes). A missing map is rebuilt from the sheets and created; when the
// sheets it is built from cannot be read it is neither built nor written (result 0).
int ReadLoc1(HWND owner, const char* stem, unsigned char* table);
int ReadLoc2(HWND owner, const char* stem, unsigned char* table);
int WriteLoc1(HWND owner, const char* stem, const unsigned char* table);
int WriteLoc2(HWND owner, const char* stem, const unsigned char* table);
// Free slots of S.loc1 / S.loc2 as ReadLoc1 / ReadLoc2 give them; 0 when unreadable.
int CountEmptyLoc1(HWND owner, const char* stem);
int CountEmptyLoc2(HWND owner, const char* stem);
// The first free slot (0-99) of a table, -1 when none.
int GetEmptyIDFromLoc1(const unsigned char* table);
int GetEmptyIDFromLoc2(const unsigned char* table);

// Lists the item rows of a level-1 sheet (kinds 21 and 97) / a level-2 sheet (31 and
// 97): names and specs 61 bytes apart, child slots, estimate quantities. names, specs and
// quantities may be null. Arrays must hold as many entries as the sheet has item rows;
// the first 100 bytes of slots are set to 0xFF first. Returns the number listed.
int ExtractBigKoumoku(const SheetBlock* sheet, char* names, char* specs, int* slots,
                      double* quantities);
int ExtractSmallKoumoku(const SheetBlock* sheet, char* names, char* specs, int* slots,
                        double* quantities);

// Zeros block b (0-99) of S.dt2 / S.dt3 and frees it in S.loc1 / S.loc2.
int DeleteSheet2(HWND owner, const char* stem, int block);
int DeleteSheet3(HWND owner, const char* stem, int block);
// Deletes the level-1 item row that owns slot with its child sheets, then saves S.dt1.
// 1 done, 0 no such row, -1 a file step failed (the rest was still done).
int DeleteInSheet1(HWND owner, const char* stem, SheetBlock* sheet1, int slot);
// Deletes the level-2 item row that owns slot with its child sheet, then saves sheet2 as
// block b of S.dt2. Results as DeleteInSheet1.
int DeleteInSheet2(HWND owner, const char* stem, SheetBlock* sheet2, int block, int slot);
