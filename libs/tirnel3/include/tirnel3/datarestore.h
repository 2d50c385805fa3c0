// The restores' swap of the data and masters as the other programs see it: the staging folder
// it swaps from and the one check of whether a swap of it was left unsettled.
#pragma once
#include <string>
#include <vector>

#include "plat/wintypes.h"
#include "tirnel3/datalockfiles.h"

// The folder the restores stage in and swap from: "QRESTORE" in the work folder.
std::string DataRestoreStaging();
// Whether anything a restore's swap left is on the disk (its staging folder, a folder set
// aside from it, its entry on the list of swaps): only then is there anything to settle, under
// the data locks. Looks only.
bool DataRestoreLeftOver();
// A restore's swap cut short whose journal cannot be settled (cut or damaged): the data is
// then half swapped, and a copy of it saved now would go over the whole ones it can be
// restored from. The folder that holds what the swap left ("" when no such swap stands;
// nothing left on the disk answers "" at once, without a lock).
// A swap that can be put back is put back here, as the next restore would, under the data
// locks (the caller's, when it holds them; otherwise taken here with their wait and box: a
// wait the user leaves answers the staging folder, as a swap that may stand). The caller
// holds the work lock of the saves and restores where it has one: this waits for a restore
// that runs.
std::string UnsettledDataRestore(HWND owner = nullptr);
// The refusal of a save ("保管") or backup ("バックアップ") while such a swap stands, naming the
// folder and what to do.
std::string UnsettledRestoreText(const std::string& folder, const char* what);
// Where such a folder is not the user's (another user made it, an earlier version letting
// them into the work folder): the text that says whose it is and that what it holds is no
// data of the user's; "" when it is the user's own.
std::string OtherUsersLeftOverText(const std::string& folder, const char* what = "復元");
// The folders that hold a year's files, as paths below the data folder ("" for the data folder
// itself): the cabinet's groups, estimates and invoices and the single-sheet ledgers. A year's
// save, backup and restore take the files of these folders only, never those of a folder below
// them (a user's drawings filed by year and month are no year files).
std::vector<std::string> YearDataFolders();
