// Totals of a whole estimate across its three levels, read from its files.
#pragma once
#include "gavrin3/sheetrec.h"
#include "plat/wintypes.h"

// Tax rows of every level, each multiplied by its parent rows' quantities and the unit
// counts on the way. 1 when every sheet could be read (unreadable sheets count as empty).
int GetAllSheetTax(HWND owner, const SheetBlock* level1, const char* stem, double* tax,
                   double* costTax, int mode);
// Sum over all sheets of the last labour row of kind 17 (labour1) and of kind 33 (labour2).
int GetAllSheetRoumu(HWND owner, const char* stem, double* labour1, double* labour2);
// Writes the estimate's total and its two labour totals into record index (572 bytes at
// index x 572) of the cabinet's drawer file. Only an existing record is updated, and only
// when every sheet could be read: 1 written, 0 nothing written.
int UpdateSheetAttrKingaku(HWND owner, const char* recordFile, int index, const char* stem);
