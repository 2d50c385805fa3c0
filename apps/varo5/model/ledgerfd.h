// Saving a ledger to a removable disk as a set of VARO5 (program 2, level 4) and bringing
// a set back into a ledger or onto an empty place of the shelf.
//
// Both directions stage their files in the save-set library's staging folder of the work
// folder and clear only that folder and the set's joined archive, never other files of
// the work folder. A restore checks everything first (the set's names, the room of the
// ledger), stages every file it makes under the new stems together with the rewritten
// entry file (and the ledger file for a new ledger) and swaps them in at once: after a
// failure the ledger and its files are as they were.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "plat/wintypes.h"
#include "tirnel3/ledger.h"

enum : int { kV5FdProgram = 2, kV5FdLevel = 4 };
enum : int { kV5RestoreAll = 1, kV5RestorePeriod = 2, kV5RestoreChosen = 3 };

// "ta%03d" and "ta%03d%03d": the only names of the set that become paths.
bool IsLedgerStemName(const std::string& name);
bool IsEntryStemName(const std::string& name);
// The name a set is written under: cut to 30 bytes on a character, file-name safe.
std::string V5FdSetName(const std::string& typed);
// The set's volume of one disk on a drive ("A:\"): "<drive><name>-2.lzh".
std::string V5FdSingleVolume(const std::string& drive, const std::string& name);
// The joined archive of a set in the work folder.
std::string V5FdJoinedArchive(const std::string& setName);
// The staging folder (made when missing) and clearing it.
std::string V5FdStagingFolder();
bool ClearV5FdStaging();
// Clears the staging folder and removes the joined archive of the set.
void V5FdCleanUp(const std::string& setName);

// ---- saving ------------------------------------------------------------------------------
// Stages the entry file of ledger l and every data-folder file of its entries: all of
// them (chosen empty), or the chosen places in their order, packed from place 0 of the
// staged entry file. 1 done; 0 a read, copy or write failed.
int StageLedgerForSave(const TanpLedgerRecord& l, const std::vector<int>& chosen);
// Stages and writes the set; "保管に失敗しました。" (caption "保管") when either failed.
// The staging folder is cleared afterwards. 1 saved.
int SaveLedgerToDisk(HWND owner, const std::string& drive, const std::string& name, const TanpLedgerRecord& l,
                     const std::string& comment, const std::vector<int>& chosen);

// ---- restoring ---------------------------------------------------------------------------
struct LedgerRestoreRequest {
  int place = -1;            // ledger place of the shelf (empty: a new ledger is made)
  std::string drive;         // "A:\"
  std::string setName;
  std::string savedStem;     // the stem of the saved ledger, from the disk's index
  int volumes = 1;
  int renumber = 0;          // 1: restored entries get new numbers
  int condition = kV5RestoreAll;
  int from = 0, to = 0;      // the period, year * 10000 + month * 100 + day
  std::vector<int> chosenIds;
};
// Joins the set, extracts it and merges its entries into ledger place q.place. For an
// empty place askKind is asked (after the set was extracted and found to fit) for the new
// ledger's kind: 2 estimates, 1 invoices, 0 cancels. 1 restored; 0 not (cancelled, or
// the user was told why). The blocks are read again when something was restored.
int RestoreLedgerFromDisk(HWND owner, const LedgerRestoreRequest& q, const std::function<int()>& askKind);
// The saved entry file of a set, for the choice of entries: joined, only that file
// extracted, read and cleared again. 1 read (entries holds 100 records); 0 cancelled or
// failed (told).
int ReadSavedEntries(HWND owner, const std::string& drive, const std::string& setName, const std::string& savedStem,
                     int volumes, std::vector<TanpEntryRecord>* entries);
// Room for n entries at the top of a ledger: the occupied records packed to the front in
// their order, then moved down by n; places 0 to n - 1 cleared. False when fewer than n
// places are free (nothing changes then).
bool MakeRoomAtTop(std::vector<TanpEntryRecord>& entries, int n);
