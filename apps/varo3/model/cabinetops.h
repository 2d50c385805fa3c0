// The cabinet's names, files and numbering: group files "YY.grp" and shelf files
// "YYGG.tan" in the group folder, drawer files "YYGGCC.hik" and the estimates' files in
// the data folder of each data kind. The operations work on the program's CabinetState.
//
// Name buffers hold at least 16 bytes. Paths are returned whole as strings (never cut).
// Readers zero their block first; a missing file leaves it zero; a file that is not a
// sound cabinet file is refused with a message and also leaves it zero (result -1).
// Single-record writers write into the existing file only: when it cannot be opened they
// say so in a message and return 0, and the command stops there.
#pragma once
#include <functional>
#include <string>

#include "cabinet/records.h"
#include "plat/wintypes.h"

// ---- Names ---------------------------------------------------------------------------
// Two-digit file year of a year index (0 = 1997).
int FileYearOf(int yearIndex);
char* MakeGrpName(char* buf, int yearIndex, int withExt);                    // "%02d.grp" / "%02d"
char* MakeTanName(char* buf, int yearIndex, int grpNo, int withExt);         // "%02d%02d.tan"
char* MakeHikName(char* buf, int yearIndex, int grpNo, int tanNo, int withExt);  // "%02d%02d%02d.hik"
char* MakeMituStem(char* buf, int yearIndex, int grpNo, int tanNo, int mituNo);  // "%02d%02d%02d%02x1"
std::string GrpFilePath(int yearIndex);
std::string TanFilePathOfStem(const std::string& stem);
std::string HikFilePathOfStem(const std::string& stem, int dataKind);
std::string DataFolder(int dataKind);
// Data folder of the current kind followed by the stem of that slot of the drawer table.
std::string HikStemPath(int hikSlot);
// The same for the stem read from the drawer file that the group and customer slots
// name (numbers read from the files); "" when there is none.
std::string HikStemPathOf(int yearIndex, int grpSlot, int tanSlot, int hikSlot);
// Data folder of the current kind followed by the file name of path without its folder
// and extension.
std::string DataPathOfName(const char* path);

// ---- Group file ------------------------------------------------------------------------
int MakeGrpFile(const char* stem);
int ReadGrpFile(int yearIndex, cabinet::GrpBlock* buf);
int LoadGrpTable(int yearIndex);
int WriteGrpFile(const char* stem, const cabinet::GrpBlock& block);
int WriteGrpRecord(const cabinet::GrpBlock& block, int yearIndex, int slot);
// A new group named name in the year's group file as it is now, under the stem lock
// (another cabinet may have made or deleted groups): the first free slot of the file, the
// smallest number no group carries and no shelf file uses, an empty shelf file. The group
// table becomes the file's. The slot, -1 when nothing was made (said in a message; a full
// group file is refused with "これ以上ｸﾞﾙｰﾌﾟ棚を作ることはできません。").
int NewGrpRecord(int yearIndex, const std::string& name);
// NewGrpRecord with the name the group table holds in an unused slot; 1 made.
int SaveGrpRecord(int yearIndex, int slot);
// Gives the group the table shows in slot a new name, written into the group file where it
// holds that group now (same number and name); a group that moved or went is refused with
// a message. The group table becomes the file's. 1 written.
int RenameGrpRecord(int yearIndex, int slot, const std::string& name);
// The slot of the used record with the number and name of shown, -1 when none.
int FindGrpRecord(const cabinet::GrpBlock& block, const cabinet::GrpRecord& shown);
// Tells the user that the group shown is no longer in the group file; tail follows.
void ReportGrpGone(const cabinet::GrpRecord& shown, const char* tail);
int FreeGrpSlotOf(const cabinet::GrpBlock& block);
int GetGrpNo(int yearIndex, int slot);

// ---- Shelf file ----------------------------------------------------------------------------
int MakeTanFile(const char* stem);
int ReadTanFile(int yearIndex, int grpSlot, cabinet::TanBlock* buf);
int ReadTanFileOf(int grpSlot, const cabinet::GrpBlock& grp, cabinet::TanBlock* buf);
int LoadTanTable(int yearIndex, int grpSlot);
int ReadTanFileByStem(const char* stem, cabinet::TanBlock* buf);
int WriteTanFileByStem(const char* stem, const cabinet::TanBlock& block);
// Makes the slot's record a new customer when its flag is 0 (number, drawer stem, empty
// drawers of both kinds), then writes it. The new customer goes into the shelf as its file
// holds it now: a slot another cabinet filled meanwhile is refused with a message, and the
// shelf table becomes the file's. When files no record names hold the last free number,
// the user is shown them and may move them aside and go on. A used record is written over
// itself only (refused with a message when the slot holds another customer now); with
// shown (the customer as the window showed it before the user changed the table's copy),
// only the fields the user changed go into the customer where the shelf file holds it now
// (same drawer stem and name), the others stay as the file holds them, and the shelf table
// becomes the file's. 0 when nothing was written.
int SaveTanRecord(int yearIndex, int grpSlot, int tanSlot, const cabinet::TanRecord* shown = nullptr);
int WriteTanRecord(const cabinet::GrpRecord& grp, const cabinet::TanRecord& rec, int slot);
int NewTanNo();                                   // 0 when all 21 are taken
int NewTanNoOf(const cabinet::TanBlock& block);   // -1 when all 21 are taken
int GetTanNo(int yearIndex, int grpSlot, int tanSlot);

// ---- Drawer file -------------------------------------------------------------------------
int MakeHikFile(const char* stem, int dataKind);
int ReadHikFile(const char* stem, cabinet::HikBlock* buf);
int ReadHikFileOfKind(int dataKind, const char* stem, cabinet::HikBlock* buf);
int LoadHikTable(const char* stem);
int WriteHikFileByStem(const char* stem, const cabinet::HikBlock& block);
int WriteHikTable(int yearIndex, int grpSlot, int tanSlot);
// The header change of the drawer table's estimate in hikSlot (shown: the record as the
// window showed it before the user edited the table's copy): the header fields the user
// changed (number, kind, 工事名, 件名, date, the customer's fields, print and payment
// dates) go into the record where the drawer file holds it now, under the stem lock; the
// rest of the record stays as the file holds it (another cabinet's total, flag or customer
// fields). The drawer is the open group's customer in tanSlot, found by drawer stem and
// name, the estimate by its stem with the 見積No, kind, 工事名, 件名 and date shown.
// Refused with a message when the drawer cannot be read or no longer holds the estimate
// as shown (gone, moved, changed, or another made in its place). The drawer table
// becomes the file's. Returns the stem, "" on failure.
std::string SaveHikRecord(int tanSlot, int hikSlot, const cabinet::HikRecord& shown);
// Sets the flag of the drawer table's estimate where the file holds it now, found as for
// SaveHikRecord; nothing else of the record changes. Refused with a message like
// SaveHikRecord.
int SetHikFlag(int tanSlot, int hikSlot, int flag);
// Runs act under the stem lock with the file base (data folder and stem) of the drawer
// table's estimate in hikSlot where the drawer of the customer in tanSlot holds it now,
// found as for SaveHikRecord: an estimate made since under its stem has files of its own.
// act's result; -1 when it went (said, the message ending with tail) or cannot be read.
int WithShownEstimateFiles(int tanSlot, int hikSlot, const std::function<int(const std::string& base)>& act,
                           const char* tail);
// The same for the estimate as a window showed it (shown), wherever the table has it now.
int WithEstimateFilesOf(int tanSlot, const cabinet::HikRecord& shown,
                        const std::function<int(const std::string& base)>& act, const char* tail);
// Removes the document ext (".WVZ", ".DOC") of the drawer table's estimate in hikSlot,
// found as for WithShownEstimateFiles. 1 removed; 0 it has none; -1 refused (said).
int RemoveShownEstimateDocument(int tanSlot, int hikSlot, const char* ext);
// A new estimate at the top of the open customer's drawer of the current kind, as its
// file holds it now (another cabinet may have added estimates; the customer is found by
// drawer stem and name as the shelf file holds it now): under the stem lock the
// drawer is read, the filled record becomes a new estimate with the flag (a number no
// file uses, its stem and sheet files), goes into slot 0 (the others move down one slot)
// and the drawer is written. The drawer table becomes the file's drawer. A full drawer
// (slot 149 used) is refused with "これ以上作成できません。"; when files no record names hold
// the last free number, the user is shown them and may move them aside and go on.
// Returns the stem, "" on failure (the drawer file is then as it was).
std::string CreateHikRecordOnTop(HWND owner, const cabinet::HikRecord& filled, int flag);
// Changes the open customer's drawer of the current kind as its file holds it now (the
// customer found as for CreateHikRecordOnTop), under the stem lock: change gets the file's drawer and returns false to leave it; the drawer
// is written whole and becomes the drawer table. 1 written.
int ChangeOpenDrawer(const std::function<bool(cabinet::HikBlock&)>& change);
// The slot of the used record that carries stem, -1 when none.
int FindHikStem(const cabinet::HikBlock& block, const std::string& stem);
int NewHikNoOf(const cabinet::HikBlock& block);   // 0 when all 150 are taken
int NewHikNo();
int FreeHikSlotOf(const cabinet::HikBlock& block);
int FirstFreeHikSlot(const char* drawerPath);     // -1 when all 150 are used
int AnyHikRecord(const cabinet::HikBlock& block);
int GetHikNo(int yearIndex, int grpSlot, int tanSlot, int hikSlot);
// Moves a record of the drawer table from one slot to another and rewrites the open
// customer's drawer (stem: its drawer stem): the customer and the records of both slots
// are found as for SaveHikRecord in the files as they hold them now.
int MoveHikInDrawer(const char* stem, int toSlot, int fromSlot);

// Opens the cabinet at a year, group slot and customer slot (-1 for none): the group
// table (the year's group file made empty when missing), the shelf table and the drawer
// table of the current data kind; the slots become the selected ones.
void OpenCabinetAt(int yearIndex, int grpSlot, int tanSlot);
// Switches between estimates (1) and invoices (2): the drawer table of the open customer
// is reloaded from the other data folder; the group and shelf tables stay.
void SwitchDataKind(int dataKind);

// Plain variants over a given block: first unused slot / smallest number not carried by
// a used record, -1 when none.
int FreeTanSlotIn(const cabinet::TanBlock& block);
int NewTanNoIn(const cabinet::TanBlock& block);
int NewHikNoIn(const cabinet::HikBlock& block);

// ---- Kind byte of an estimate record -------------------------------------------------------
int MakeKindByte(int trade, int priceKind);
int GetTradeOf(int kindByte);
int GetPriceKindOf(int kindByte);
char* GetTankaKindName(char* buf, int kindByte);
void CopyDblRect(const double* source, double* target);

// ---- Record helpers --------------------------------------------------------------------------
// Removes slot from a drawer block (later records move up, the last becomes zero).
void RemoveHikSlot(cabinet::HikBlock& block, int slot);
// Inserts rec at slot (later records move down, the last one is dropped).
void InsertHikSlot(cabinet::HikBlock& block, int slot, const cabinet::HikRecord& rec);
