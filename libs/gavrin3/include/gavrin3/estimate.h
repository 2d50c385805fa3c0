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
// The amounts and the print mark of an estimate in the cabinet's drawer file recordFile.
// stem is the estimate's files with their folder; its file name ("YYGGCCSS1") names the
// record. Under the cabinet's stem lock (StemLockFile(); never called while this program
// holds it already) the drawer is read as it is now, the record that names the estimate is
// found wherever it lies and only the fields below are written into it; every other record
// and byte stays. 1 written; 0 nothing written (a sheet, the drawer or the lock could not
// be read or taken, or the write failed); -1 nothing written because no record of the
// drawer names the estimate any more (the cabinet moved or deleted it meanwhile).
//
// UpdateSheetAttrKingaku stores the level-1 total with its tax rows and the two labour
// totals, and only when every sheet could be read.
int UpdateSheetAttrKingaku(HWND owner, const char* recordFile, const char* stem);
// UpdateSheetAttrPrinted sets the printed mark and the print date.
int UpdateSheetAttrPrinted(const char* recordFile, const char* stem, int year, int month, int day);
