// The cabinets' stem lock of an installation.
#pragma once
#include <string>

#include "tirnel3/datalock.h"
#include "tirnel3/datalockfiles.h"

// StemLockFile(): the lock the programs of one installation hold while they read and change
// the cabinet's groups, shelves and drawers or give out stems. It lies beside the group and
// shelf files, so two installations whose settings name one system folder (two machines of
// an office) share it with the data. Taken through StemDataLock.
