// The lists of the edit switch: the hierarchical items of an estimate's level-1 sheet, or
// every work item of the estimate with the item it belongs to.
#pragma once
#include <string>
#include <vector>

#include "plat/wintypes.h"

struct EditSwitchEntry {
  std::string name;        // the entry's text
  int block = -1;          // .dt2 block of an item, .dt3 block of a work item
  int parentBlock = -1;    // work items: the .dt2 block of their item
  std::string parentName;  // work items: the name of their item
};

// Rows of kind 21 and 97 of base's .dt1, in row order (at most 100). An unreadable sheet
// lists nothing.
std::vector<EditSwitchEntry> ListKaisouItems(HWND owner, const char* base);
// For each item in row order, the rows of kind 31 and 97 of its .dt2 block (at most 200
// entries in all).
std::vector<EditSwitchEntry> ListAllKoujiItems(HWND owner, const char* base);
