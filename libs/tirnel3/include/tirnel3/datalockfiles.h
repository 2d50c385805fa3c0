// The lock files of the data: what they are called, where they stand and which files they
// are. Every road that takes, swaps, saves, restores, converts or walks the data asks here.
#pragma once
#include <string>
#include <vector>

// The lock files as paths below a data folder, in the order they are taken (the stems, then
// the ledgers): "stems.lck" beside the group and shelf files, "単票\\daichou.lck" beside the
// single-sheet ledger list. What they are in any data folder the suite has used, this
// installation's or another's (a conversion's source or target). They are no data: no walk
// of a data folder lists them, no save or backup takes them, no restore or conversion clears
// or writes them.
const std::vector<std::string>& DataLockNames();

// The lock files of the data of the installation in `system` (its folder, as the settings
// name it; "" this installation's), suite paths in the order they are taken.
std::vector<std::string> DataLockFilesOf(const std::string& system);
// This installation's: DataLockFilesOf(""), the files StemDataLock and LedgerDataLock take.
std::vector<std::string> DataLockFiles();

// The cabinets' stem lock of this installation (the first of DataLockFiles()).
std::string StemLockFile();
// The ledgers' lock of a single-sheet data folder (a suite path ending with a separator):
// beside the folder's ledger list. For the data folder's own 単票 it is the second of
// DataLockFiles().
std::string LedgerLockFileIn(const std::string& ledgerFolder);
