// A material row of a sheet registered into the item records of a group and kind (the
// user master), before the selected item.
#pragma once
#include "gavrin3/sheetrec.h"
#include "plat/wintypes.h"

// items holds count records and has room for 300. sel: the selected item (-1 none: the
// new item goes first). Returns the new count, or -1 when the records are full or no
// item code is free (after telling so). Prices of 100,000,000 or more are stored as 0
// after a warning each.
int RegisterZaiRowInItems(HWND owner, ZaiItemRec* items, int count, int sel, const SheetRow* row);
