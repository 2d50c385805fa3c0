// The material master: groups (zairyou1.mst, 67-column lines), work kinds (zairyou2.mst,
// 108 columns) and one item file "zai%03d-3.mst" per group (251 columns), named by the
// group's file number, in the folder of a trade and master set (GetMstDrv). Lines are
// fixed-column Shift-JIS text, fields left-aligned and blank-padded; records in
// tirnel3/zairec.h.
//
// Writers that change a file rewrite it through a temporary file beside it and replace
// it only when the new content is complete. Writers return 1 when done and 0 when a file
// could not be read or written (the master then stays as it was).
#pragma once
#include <string>

#include "plat/cstring.h"
#include "tirnel3/zairec.h"

// ---- Lines and records ----------------------------------------------------------------

// length bytes of source (ending early at a NUL), terminated, into out; trailing blanks
// cut unless keepBlanks. Returns out.
char* mymemmove(char* out, const char* source, int length, int keepBlanks);
// The field texts of a groups line: code (5 bytes), name (61), file number (4).
void SetMst1Data(const char* line, char* code, char* name, char* fileNo);
// The field texts of a work-kinds line: group and kind code, name, supply rate, the four
// support-material rates, the three mark-up rates.
void SetMst2Data(const char* line, char* groupCode, char* kindCode, char* name,
                 char* supplyRate, char* support1, char* support2, char* support3,
                 char* support4, char* markup1, char* markup2, char* markup3);
// The field texts of an item line, prices in line order (sale 1-3, cost 1-3); the two
// letters keep their blanks.
void SetMst3Data(const char* line, char* cadCode, char* classLetter, char* linkLetter,
                 char* groupCode, char* kindCode, char* itemNo, char* name, char* subText,
                 char* spec, char* unit, char* sale1, char* sale2, char* sale3, char* cost1,
                 char* cost2, char* cost3, char laborRates1[4][30], char* laborRate2);
// A line into a cleared record; ExtractToMst1 returns the file number (0 for an empty line).
int ExtractToMst1(const char* line, ZaiGroupRec* rec);
void ExtractToMst2(const char* line, ZaiKindRec* rec);
void ExtractToMst3(const char* line, ZaiItemRec* rec);  // labour factors x 0.001
// The amount columns of an item line, in the order the line holds them. An amount is
// written as the whole number of amount x 10^decimals, left-aligned in its columns; what
// needs more columns spoils the line (FormatMst3 gives "").
enum ZaiItemAmount : int {
  kZaiSale1, kZaiSale2, kZaiSale3,                       // 売価1-3
  kZaiCost1, kZaiCost2, kZaiCost3,                       // 原価1-3
  kZaiLabour1_1, kZaiLabour1_2, kZaiLabour1_3, kZaiLabour1_4,  // 歩掛1-1 to 1-4
  kZaiLabour2,                                           // 歩掛2
  kZaiItemAmountCount
};
struct ZaiItemAmountColumn {
  size_t at, width;
  int decimals;
};
extern const ZaiItemAmountColumn kZaiItemAmountColumns[kZaiItemAmountCount];
// The smallest and the largest amount a column holds (a minus sign takes a column).
double ZaiItemAmountMin(ZaiItemAmount column);
double ZaiItemAmountMax(ZaiItemAmount column);
// Whether an amount fits its column as FormatMst3 writes it (rounded to the column's
// decimals, an exact half away from zero).
bool ZaiItemAmountFits(ZaiItemAmount column, double amount);
// A record as a line and its line feed into out (68, 109 and 252 bytes and a terminator).
// The name is ended within its 60 bytes in the record (never inside a character). Every
// field keeps to its columns: a record with a value that does not fit (a longer text, a
// code, price or labour factor with more digits) gives "" instead of a line.
char* FormatMst1(char* out, ZaiGroupRec* rec);
char* FormatMst2(char* out, ZaiKindRec* rec, int groupCode);
char* FormatMst3(char* out, ZaiItemRec* rec, int groupCode, int kindCode);
// The 12-digit CAD code "%05ld%07ld"; a number too long for its digits is cut and the box
// "図面ｺｰﾄﾞｴﾗｰ" (caption "DEBUG") shown once.
char* MakeRzfCode(char* out, long first, long second);

// ---- Readers ------------------------------------------------------------------------------
// Arrays are the caller's, with room for the limit (500 groups, 150 work kinds, 300
// materials). folder, where taken, is a folder text ending in a backslash or null for the
// folder of trade and set.

int GetZaiMst1(ZaiGroupRec* groups, int trade, int set);
int GetZaiMst1_1(ZaiGroupRec* groups, const char* folder);
// Work kinds of groupCode (-1: all groups); -1 when the file cannot be opened.
int GetZaiMst2_1(ZaiKindRec* kinds, int groupCode, const char* folder, int trade, int set);
// 1 when the work kind was found (the first matching line), else 0.
int GetZaiMst2_2(ZaiKindRec* kind, int groupCode, int kindCode, const char* folder, int trade,
                 int set);
// Materials of group (-1: any) and work kind from "zai%03d-3.mst" of fileNo, or from
// zairyou3.mst of a given folder; a missing file is created empty.
int GetZaiMst3(ZaiItemRec* items, int fileNo, int groupCode, int kindCode, const char* folder,
               int trade, int set);

// ---- Writers of one master set ------------------------------------------------------------

// The group and work-kind writers write nothing and give 0 when a record has no line
// (FormatMst1, FormatMst2).
int UpdateZaiMst1(ZaiGroupRec* groups, int count, int trade, int set);
// The lines UpdateZaiMst1 writes, appended to content; false when a record has none.
bool ZaiMst1Lines(ZaiGroupRec* groups, int count, std::string& content);
// The group's (or the work kind's) lines go; count new lines follow at the end of the file.
int UpdateZaiMst2_1(ZaiKindRec* kinds, int groupCode, int count, int trade, int set);
int UpdateZaiMst2_2(ZaiKindRec* kinds, int groupCode, int kindCode, int count, int trade, int set);
int DelZaiMst2_1(int groupCode, int trade, int set);
int DelZaiMst2_2(int groupCode, int kindCode, int trade, int set);
// The selection's lines go; count new lines follow at the end. A record whose line would
// not be 251 columns shows "材料名称ﾏｽﾀ更新内部ｴﾗｰ　ｴﾗｰｺｰﾄﾞ 3" (caption "ｴﾗｰ"); the file
// then stays as it was and the answer is 0.
int UpdateZaiMst3(ZaiItemRec* items, int fileNo, int groupCode, int kindCode, int count,
                  int trade, int set);
// One material replaced in place by the records that carry its item number (a record
// without a line: as UpdateZaiMst3); kind -1 removes the whole item file.
int UpdateZaiMst3_2(ZaiItemRec* items, int fileNo, int groupCode, int kindCode, int itemNo,
                    int count, int trade, int set);
// Kind -1 removes the whole item file.
int DelZaiMst3_1(int fileNo, int groupCode, int kindCode, int trade, int set);
int DelZaiMst3_2(int fileNo, int groupCode, int kindCode, int itemNo, int trade, int set);
// Every line of one group goes from the item file of fileNo, whatever its kind, and the
// lines of other groups that share the file stay. 1 when done (also when there is no such
// file), 0 when the file could not be rewritten (it then stays as it was).
int DelZaiMst3Group(int fileNo, int groupCode, int trade, int set);
// DelZaiMst2_1 and DelZaiMst3Group on the files of a folder (a folder text ending in a
// backslash), for writers that stage their changes in a folder of their own.
int DelZaiMst2GroupIn(const CString& folder, int groupCode);
int DelZaiMst3GroupIn(const CString& folder, int fileNo, int groupCode);
// After a writer of this section gave 0: the master file it could not read or write (as the
// suite names it) and the errno of the step that failed (0 when not known). No path when it
// failed before any file step (a record without a line). Kept per thread.
struct ZaiMstWriteFailure {
  std::string path;
  int err = 0;
};
ZaiMstWriteFailure LastZaiMstWriteFailure();

// ---- Copies ---------------------------------------------------------------------------------

// Each work kind of sourceGroup gets a copy under newGroup right after its line. A new
// code of more than four columns copies nothing: 0 after error code 4.
int CopyZaiMst2_1(int sourceGroup, int newGroup, int trade, int set);
// The work kinds of the source group appended under the destination group code; both
// zairyou2.mst files must exist (0 otherwise). A destination code of more than four
// columns copies nothing: 0 after error code 1.
int CopyZaiMst2_3(const CString& destFolder, int destGroup, const CString& sourceFolder,
                  int sourceGroup);
int CopyZaiMst2_2(int destTrade, int destSet, int destGroup, int sourceTrade, int sourceSet,
                  int sourceGroup);
// Within one item file: kind -1 copies every material of the group under newCode as group
// code (error code 4 when the code does not fit), else every material of the group and
// kind under newCode as kind code (error code 5); each copy follows its original.
int CopyZaiMst3_1(int fileNo, int groupCode, int kindCode, int newCode, int trade, int set);
// The destination item file becomes the source item file with every group code newGroup.
int CopyZaiMst3_2(int destFileNo, int sourceFileNo, int newGroup, int trade, int set);
// Appends the selected materials of the source file (fileNo -1: zairyou3.mst) to the
// destination item file under the destination codes (source kind -1: the whole group;
// error codes 1 and 2 when a code does not fit).
int CopyZaiMst3_4(const CString& destFolder, int destFileNo, int destGroup, int destKind,
                  const CString& sourceFolder, int sourceFileNo, int sourceGroup, int sourceKind);
int CopyZaiMst3_3(int destTrade, int destSet, int destFileNo, int destGroup, int destKind,
                  int sourceTrade, int sourceSet, int sourceFileNo, int sourceGroup,
                  int sourceKind);

// ---- Small functions ------------------------------------------------------------------------

// 1 when zairyou1.mst and zairyou2.mst both exist.
int IsZaiMstExzist(int trade, int set);
// Creates the missing ones of them empty; 1 when both exist afterwards.
int MakeZaiMstTemp(int trade, int set);
// 1-based index of the last of 300 records with a name; 0 when none.
int GetEndLineMst3(const ZaiItemRec* items);
int GetMst3Cnt(const ZaiItemRec* items);
// The smallest item number 1-9999 none of the count records uses; -1 when all are used.
int WhatIsMst3Code(const ZaiItemRec* items, int count);
// 1 when text equals one of the first count 30-byte entries.
int IsZaiCopyed(const char list[][30], const char* text, int count);
