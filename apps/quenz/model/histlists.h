// The input-history lists the history edit dialog offers, with their list numbers in
// histry.mst, and the deletions it makes.
#pragma once
#include <string>
#include <vector>

struct HistListItem {
  std::string text;
  int list;
};
// The 51 lists in the dialog's order: nine named lists, then the remarks of 見積, 請求 and
// 納品 (remark 1-7, name 1-2 each).
const std::vector<HistListItem>& HistListItems();
// The list number of an item text; -1 when there is none.
int HistListNumber(const std::string& text);
// Removes entry index of list (the later ones move up) and writes the list back. Returns
// the new count, or -1 when the index is outside the list or the file was not written.
int DeleteHistEntry(int list, int index);
// Deletes histry.mst of the system folder named by [DIR] PIRSEL. 1 when it is gone (or
// was not there), 0 when it could not be deleted.
int DeleteAllHist();
