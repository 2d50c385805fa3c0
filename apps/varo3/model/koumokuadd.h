// Adding item rows to an estimate straight from the construction-item masters: a level-1
// item ("中項目", kind 21) with a new level-2 sheet, or a level-2 item ("工事項目", kind
// 31) with a new level-3 sheet. Each addition is written at once (the sheet, the new child
// sheet and the slot table together, or none of them).
#pragma once
#include <string>

#include "plat/wintypes.h"

struct SheetBlock;

// Adds a level-1 item named name after the last material row of the estimate's level-1
// sheet and writes it; level1 receives the sheet as written. 1 done; 0 refused or failed
// (after a message); level1 is changed only when done.
int AddLevel1Item(HWND owner, const std::string& base, SheetBlock* level1, const char* name);
// Adds a level-2 item under the level-1 item whose child block is level1Block: level2
// receives that level-2 sheet as written. Results as AddLevel1Item.
int AddLevel2Item(HWND owner, const std::string& base, int level1Block, SheetBlock* level2, const char* name);
