// Totals of a whole estimate across its three levels, read from its files.
#pragma once
#include <cstdint>

#include "gavrin3/sheetrec.h"
#include "plat/wintypes.h"

namespace cabinet {
struct HikRecord;
struct HandedHik;
}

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
// With seen (the record as the caller read it when it opened the estimate) only that
// record is written: -2, nothing written, when the record that names the stem now is
// another one (SameEstimateRecord), made in the number's place after a delete.
//
// UpdateSheetAttrKingaku stores the level-1 total with its tax rows and the two labour
// totals, and only when every sheet could be read.
int UpdateSheetAttrKingaku(HWND owner, const char* recordFile, const char* stem,
                           const cabinet::HikRecord* seen = nullptr);
// UpdateSheetAttrPrinted sets the printed mark and the print date.
int UpdateSheetAttrPrinted(const char* recordFile, const char* stem, int year, int month, int day,
                           const cabinet::HikRecord* seen = nullptr);
// The record that names the estimate now into *now, found as above (any record naming the
// stem when seen is null). A record that carries no mark yet is given one that no other
// record of its drawer carries (written; *now has it). Same results, 1 found.
int OpenEstimateRecord(const char* recordFile, const char* stem, const cabinet::HikRecord* seen,
                       cabinet::HikRecord* now);
// The same for a record handed over by another program with its identity
// (cabinet::IsHandedHikRecord): -2 when the record that names the stem is not that one.
int OpenHandedEstimateRecord(const char* recordFile, const char* stem, const cabinet::HandedHik& handed,
                             cabinet::HikRecord* now);

// The record's mark and the test of the same record, as the cabinet's record library
// keeps them (cabinet::HikMark, cabinet::IsSameHikRecord).
uint16_t EstimateRecordMark(const cabinet::HikRecord& r);
int SameEstimateRecord(const cabinet::HikRecord& now, const cabinet::HikRecord& seen);
