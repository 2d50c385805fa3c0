// Saving a year, a group or a customer of the cabinet to a removable disk, and bringing a
// saved set back into the cabinet with new numbers and stems.
//
// A save stages the files of one data kind (estimates or invoices) in the staging folder
// of the work folder, under the set's work stem, and hands them to the save-set library,
// which writes them to the disk. A restore joins the set's volumes into the work folder,
// extracts the archive into a fresh staging folder and merges its records: it first
// checks that every record file it needs is there and that the cabinet has room, and
// merges nothing otherwise; a failed file copy undoes what the merge made. Save and
// restore clear only the staging folder and the joined archive.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cabinet/records.h"
#include "fdsetdlg/fdsetname.h"
#include "plat/wintypes.h"
#include "unlha32/archivenames.h"

enum : int { kFdProgram = 1, kFdLevelYear = 1, kFdLevelGrp = 2, kFdLevelTan = 3 };
enum : int { kFdChoiceAll = 1, kFdChoiceChosen = 2 };   // save
enum : int { kFdRestoreAll = 1, kFdRestorePeriod = 2, kFdRestoreChosen = 3 };  // restore

#pragma pack(push, 1)
// The customer's address kept with a customer set (zero for year and group sets).
struct FdSaveInfoBlock {
  char yubin[11];
  char ken[11];
  char shi[21];
  char chou[41];
  char banchi[21];
  char apart[51];
  uint8_t reflect;
  char tel[21];
  char fax[21];
  uint16_t bukake1;
  uint16_t bukake2;
};
#pragma pack(pop)
static_assert(sizeof(FdSaveInfoBlock) == 203);
static_assert(offsetof(FdSaveInfoBlock, ken) == 11);
static_assert(offsetof(FdSaveInfoBlock, shi) == 22);
static_assert(offsetof(FdSaveInfoBlock, chou) == 43);
static_assert(offsetof(FdSaveInfoBlock, banchi) == 84);
static_assert(offsetof(FdSaveInfoBlock, apart) == 105);
static_assert(offsetof(FdSaveInfoBlock, reflect) == 156);
static_assert(offsetof(FdSaveInfoBlock, tel) == 157);
static_assert(offsetof(FdSaveInfoBlock, fax) == 178);
static_assert(offsetof(FdSaveInfoBlock, bukake1) == 199);
static_assert(offsetof(FdSaveInfoBlock, bukake2) == 201);

// The customer's fields into an info block, and back into a new customer record.
void MakeFdSaveInfo(const cabinet::TanRecord& customer, FdSaveInfoBlock* info);
void TanFromFdSaveInfo(const FdSaveInfoBlock& info, cabinet::TanRecord* customer);

// ---- Names -------------------------------------------------------------------------------
// The staging folder in the work folder (made when missing), and clearing it whole.
std::string FdStagingFolder();
int ClearFdStaging();
// The files staged since the folder was last cleared: each one's source and its name in
// the set.
const std::vector<unlha::ArchiveFile>& FdStagedFiles();
// The joined archive of a set in the work folder: "<work folder><name>-1.lzh".
std::string FdJoinedArchive(const char* setName);
// Default set names: "%04d年" of the year; the group's or customer's name cut to 30 bytes
// and made file-name safe.
std::string FdDefaultYearName(int yearIndex);
std::string FdDefaultName(const char* recordName, size_t width);
// The name as it goes to the disk: cut to 30 bytes, file-name safe.
std::string FdSafeName(const char* name);

// ---- Staging ------------------------------------------------------------------------------
// Each clears the staging folder and stages the record file of the work stem and the
// files of the chosen records (kind kFdChoiceAll, or kFdChoiceChosen with a 150-entry
// slot list ended by -1). 1 done; 0 a record file could not be read or a copy failed.
int CopyYearToWork(const char* stem, int kind, const int* chosen, int costOption);
int CopyGrpToWork(const char* stem, int kind, const int* chosen, int costOption);
int CopyTanToWork(const char* stem, int kind, const int* chosen, int costOption);
// Whole 200,727-byte sheet blocks of source into target; with the cost option the cost
// values of every row become zero. 1 done (a missing source writes nothing), 0 failed.
int CopySheetFileToWork(const char* source, const char* target, int costOption);

// ---- Saving -------------------------------------------------------------------------------
struct FdSaveRequest {
  int level = kFdLevelTan;
  std::string drive;     // "A:\" or "A:"
  std::string name;      // as typed; made safe here
  std::string comment;
  int choiceKind = kFdChoiceAll;
  int chosen[cabinet::kHikSlots];
  int costOption = 0;
  FdSaveRequest();
};
// Checks the disk's room, stages the work stem's files and writes the set. 1 saved; 0 not
// (the user was told why).
int FdSaveToDisk(HWND owner, const char* stem, const FdSaveInfoBlock& info, const FdSaveRequest& request);

// ---- Restoring ----------------------------------------------------------------------------
// Each joins and extracts the set, merges it and clears the staging folder and the joined
// archive. 1 merged; 0 not (cancelled, or the user was told why).
int RestoreYearFromWork(HWND owner, const char* drive, const char* setName, const char* stem, int yearIndex,
                        int volumes);
// Into group slot grpSlot of the year: an unused slot becomes a group named after the set.
int RestoreGrpFromWork(HWND owner, const char* drive, const char* setName, const char* stem, int yearIndex,
                       int volumes, int grpSlot);
// Into the drawer (current data kind) of an existing customer: all (from = to = 0) or
// the records of a period, ahead of the drawer's records.
int RestoreTanFromWork(HWND owner, const cabinet::TanRecord& target, const char* drive, const char* setName,
                       const char* stem, int yearIndex, int grpSlot, int tanSlot, int newNumbers, int from,
                       int to, int volumes);
// The same for the records of the chosen slots (150 entries, -1 empty).
int RestoreTanChosenFromWork(HWND owner, const cabinet::TanRecord& target, const char* drive, const char* setName,
                             const char* stem, int yearIndex, int grpSlot, int tanSlot, int newNumbers,
                             const int* chosen, int volumes);
// Used records from slot 0 up to the first unused one whose date lies in the period.
int CountDateMatches(const cabinet::HikBlock& block, int from, int to);
// Chosen entries whose slot holds a used record.
int CountChosenUsed(const int* chosen, const cabinet::HikBlock& block);
// 1 when slot is one of the chosen entries.
int IsChosenSlot(const int* chosen, int slot);

// Joins the set into the work folder and extracts the files that match patterns (all when
// empty) into a fresh staging folder. 1 done; 0 cancelled or failed (an extraction
// failure is shown with the archiver's message under caption).
int FdExtractSet(HWND owner, const char* drive, const char* setName, int volumes, const char* patterns,
                 const char* caption);
// Clears the staging folder and removes the joined archive of the set.
void FdCleanUp(const char* setName);
