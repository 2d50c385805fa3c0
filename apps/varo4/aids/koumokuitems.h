// Items of an estimate's tree: creating a hierarchical (level-1) or work (level-2) item
// with its new empty child sheet and slot, the no-labour byte of a sheet, the two
// questions before a deletion, and where the grid starts after going one level up.
#pragma once
#include "gavrin3/sheetrec.h"
#include "plat/wintypes.h"

// Results of the item creations.
enum : int {
  kItemAdded = 1,     // row inserted, child sheet, slot table and parent sheet written
  kItemNoRoom = 0,    // no free slot or the parent sheet is full: nothing written
  kItemFileError = -1 // a table or sheet could not be read or written
};

// Inserts a new item row (kind 21 or 31) at the append position of the sheet, moving the
// rows from there to row 298 one down together. Returns the row index, -1 when row 299
// is in use (the sheet is unchanged then).
int InsertItemRow(SheetBlock* sheet, int kind, const char* name, int childBlock);

// A hierarchical item named name in the level-1 sheet held by the caller (sheet1Valid:
// it was read successfully; an unread sheet is never written back). *newBlock gets the
// .dt2 block taken.
int AddKaisouItemToEstimate(HWND owner, const char* stem, SheetBlock* sheet1, bool sheet1Valid,
                            const char* name, int* newBlock);
// A work item named name in .dt2 block block2, which is read into sheet2 first.
int AddKoujiItemToEstimate(HWND owner, const char* stem, SheetBlock* sheet2, int block2,
                           const char* name, int* newBlock);

// The no-labour byte (header byte 26) of a sheet: level 1 the caller's sheet (written
// only when valid), level 2 block b of .dt2, level 3 block b of .dt3 (read, change,
// write; nothing written when the read fails). 1 written, 0 not.
int WriteRoumuFlag(HWND owner, const char* stem, int level, int block, SheetBlock* sheet1,
                   bool sheet1Valid, int on);
// Reads header byte 26 of .dt2 / .dt3 block b: 0/1, -1 when unreadable.
int ReadRoumuFlag(HWND owner, const char* stem, int level, int block);

// "編集取消できませんが\n削除してもいいですか" and "本当によろしいですか。": true after two Yes.
bool ConfirmItemDelete(HWND owner);

// Top row of the grid after going up to the parent sheet. keepPlace: the option
// 項目切替時の開始行; kind 21 (back at level 1) or 31 (back at level 2); childBlock the
// block just left; rowCount 1 or 2 (the editing row counts 行数1/行数2).
int TopRowAfterUp(const SheetBlock* parent, int kind, int childBlock, bool keepPlace, int rowCount);
