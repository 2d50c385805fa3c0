// The cabinets' stem lock of an installation.
#pragma once
#include <string>

#include "plat/filelock.h"
#include "plat/wintypes.h"

// The lock the programs of one installation hold while they read and change the cabinet's
// groups, shelves and drawers or give out stems: GetGrpDrv() + "stems.lck". It lies beside
// the group and shelf files, so two installations whose settings name one system folder
// (two machines of an office) share it with the data.
std::string StemLockFile();

// Waits for a lock that another program of the installation holds for the few steps of one
// command (its TryLock found it busy): quietly for a few seconds, then a box says what the
// other program does (`doing`, one line) and names the lock file, and the user may wait on
// or leave. True once the lock is held; false when the user left the wait or the lock file
// failed.
bool WaitForSharedLock(plat::FileLock& lock, const std::string& file, const char* doing, HWND owner);
