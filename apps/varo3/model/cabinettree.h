// Deleting, moving and copying groups, customers and estimates together with their files.
//
// Files are chosen by exact stem: a customer's drawer file is its drawer stem and ".hik";
// an estimate's files are its stem followed by "." or by "-<n>." (its drawings). A bare
// prefix never selects files, so customer 01 of group 10 ("YY1001") never takes the files
// of customer 12 of group 100 ("YY10012").
//
// Moves and copies check first and clear the source last: files left under a new stem
// (no record names them; a delete that failed) are removed first; a moved source is
// removed only after every file reached its target and the target drawer was written,
// and when removing it fails the target is taken back. Deletes write the record files
// first and remove the files after; a file that stays is reported. The operations read
// their own copies of the tables and change the program's tables only when they
// succeeded. A file copy that fails
// is reported ("エラー" captioned "システムエラー(ATR)", "(RZF)", "(WVZ)" or "(DOC)") and
// what had been copied for that estimate is removed.
#pragma once
#include <string>
#include <vector>

#include "cabinet/records.h"
#include "plat/wintypes.h"

// ---- File sets -------------------------------------------------------------------------
// Names (without folder) of the files of an estimate stem in a folder, and of a
// customer's files (drawer file and its estimates' files) by drawer stem.
std::vector<std::string> ListEstimateFiles(const std::string& folder, const std::string& stem);
std::vector<std::string> ListCustomerFiles(const std::string& folder, const std::string& drawerStem);
// Deletes the estimate files of stem in the current data folder; 1 when all went.
int DeleteStemFiles(const char* stem);
// Copies every "<old>.<ext>" file of the current data folder to "<new>.<ext>"; 1 done,
// 0 failed (reported; what was copied is removed).
int CopyStemFiles(const char* newStem, const char* oldStem);
// Copies an estimate's sheet files, drawings and documents to another folder and stem;
// 1 done, 0 failed (reported; what was copied is removed).
int CopyMituFiles(const char* sourceFolder, const char* sourceStem, const char* targetFolder,
                  const char* targetStem);
// 1 when the source is missing or the names are equal; 0 when the target exists; else
// renames (1) or reports nothing and gives 0 when the rename failed.
int RenameUnlessExists(const char* source, const char* target);
// Renames, replacing an existing target; 1 done (or nothing to do), 0 failed.
int RenameReplacing(const char* source, const char* target);

// ---- Deleting ----------------------------------------------------------------------------
int DeleteHikRecord(int yearIndex, int grpSlot, int tanSlot, int hikSlot);
int DeleteTanRecord(int yearIndex, int grpSlot, int tanSlot);
int ClearHikDrawer(int yearIndex, int grpSlot, int tanSlot, int dataKind);
int HasHikRecords(int yearIndex, int grpSlot, int tanSlot, int dataKind);
int DeleteGrpRecord(int yearIndex, int grpSlot);

// ---- Moving and copying ----------------------------------------------------------------------
// Moves a group into an empty slot of the year (the year's group-file stem); 0 when the
// target slot is used.
int MoveGrpRecord(const char* yearStem, int toSlot, int fromSlot);
// Copies the groups of a year with their customers (and empty drawers) into another year:
// its shelves and drawers first, then the group file in one write. 1 when every group went.
int CopyGrpYear(int targetYear, int sourceYear);
// Makes the new shelf file of targetGrp (named by no group yet) with the customers of
// sourceGrp's shelf and their empty drawers, each drawer noted as a leftover.
int CopyTanToYear(int targetYear, const cabinet::GrpRecord& targetGrp, int sourceYear,
                  const cabinet::GrpRecord& sourceGrp);
// A customer as the user chose it: its group and its record as the screen showed them.
struct ChosenCustomer {
  cabinet::GrpRecord group;
  cabinet::TanRecord customer;
};
// A customer with its estimates and invoices into an empty slot of another shelf; 1 done.
// With chosen, the customer is the one chosen, found under the stem lock in its group's
// shelf as the files hold them now (by group number and name, drawer stem and name), and
// the target group the one the group table of the open year shows in dstGrpSlot, found
// the same way; one that moved or went is refused with a message, as is a target slot that
// another cabinet filled meanwhile.
int MoveTanRecord(int srcYear, int srcGrpSlot, int srcTanSlot, int dstYear, int dstGrpSlot, int dstTanSlot,
                  const ChosenCustomer* chosen = nullptr);
int CopyTanRecord(int srcYear, int srcGrpSlot, int srcTanSlot, int dstYear, int dstGrpSlot, int dstTanSlot,
                  const ChosenCustomer* chosen = nullptr);
// An estimate as the user chose it: its customer as ChosenCustomer and its record as the
// ledger showed them.
struct ChosenEstimate {
  ChosenCustomer owner;
  cabinet::HikRecord estimate;
};
// One estimate of the current data kind into another customer's drawer; 1 done. With
// chosen, the estimate is the one chosen, found under the stem lock in its customer's
// drawer as the files hold them now (group and customer as for MoveTanRecord, the estimate
// by stem), and the target customer the one the shelf table shows in dstTanSlot of the
// open group, found the same way; one that moved or went is refused with a message.
int MoveHikRecord(int dstYear, int dstGrpSlot, int dstTanSlot, int srcYear, int srcGrpSlot,
                  int srcTanSlot, int srcHikSlot, const ChosenEstimate* chosen = nullptr);
int CopyHikRecord(int dstYear, int dstGrpSlot, int dstTanSlot, int srcYear, int srcGrpSlot,
                  int srcTanSlot, int srcHikSlot, int renumber, const ChosenEstimate* chosen = nullptr);
// The drawer table's estimate in hikSlot into the same customer's drawer of the other
// data kind; 1 done. The customer (shelf table's tanSlot of the open group) and the
// estimate are the ones the ledger showed, found under the stem lock as the files hold
// them now; one that went, moved or was changed meanwhile is refused with a message.
int CopyHikToOtherKind(HWND owner, int targetKind, int yearIndex, int grpSlot, int tanSlot, int hikSlot);

// ---- Helpers -------------------------------------------------------------------------------
// Brings the newest record (the one before the first unused slot) to slot 0 of the drawer
// file and, when the customer reflects, copies the customer's name and address into it.
// Returns the first unused slot, -1 when none (the last record is then brought up).
int PutNewestOnTop(const char* drawerPath, const cabinet::TanRecord& customer);
// 1 when the drawer block has at least as many unused slots as the 150-entry choice list
// has entries other than -1.
int CountFreeHikSlots(const int* choices, const cabinet::HikBlock& block);
// Numbering parts 1 (prefix, 32 bytes) and 2 (last number) of the estimates (screen kind
// 1 or 4) or the invoices.
void GetMituNoV3(char* prefix, int* number);
void SetMituNoV3(const char* prefix, int number);
