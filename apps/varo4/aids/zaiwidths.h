// Column widths of the material-item list: five percentages per group and kind, kept in
// "meishoulistsize<trade><kind>.idx" as 20-character records without line ends, and the
// pixel geometry of the column boundaries the user drags.
#pragma once
#include <string>
#include <vector>

struct ZaiWidthEntry {
  int isNew = 1;     // not yet in the file
  int changed = 0;   // to be written
  int group = 0, kind = 0;
  int w[5] = {35, 27, 14, 14, 10};
};

class ZaiWidthTable {
 public:
  // Empties the table and reads the width file of trade and kind in folder (created
  // when missing, never truncated). False when it could not be opened.
  bool Load(const std::string& folder, int trade, int kind);
  // Writes the changed entries: those read from the file at their place, new ones at the
  // end. Nothing before a Load.
  bool Save();
  // Makes the entry of group and kind current (appending a new one with the default
  // widths when there is none) and copies its widths into widths.
  void Select(int group, int kind, int widths[5]);
  // Stores the widths into the current entry and marks it changed.
  void StoreCurrent(const int widths[5]);

  int LoadedTrade() const { return trade_; }
  int LoadedKind() const { return kind_; }
  int Current() const { return current_; }
  const std::vector<ZaiWidthEntry>& Entries() const { return entries_; }
  static std::string FileName(const std::string& folder, int trade, int kind);

 private:
  std::vector<ZaiWidthEntry> entries_;
  std::string folder_;
  int trade_ = -1, kind_ = -1, current_ = -1;
};

// The right edge of column n (-1 gives left, 5 and above right) of an item rectangle.
int ZaiColumnEdge(int left, int right, const int widths[5], int n);
// The boundary 0-3 that x lies on (within 2 pixels), -1 when none.
int ZaiHitColumnEdge(int left, int right, const int widths[5], int x);
// Whether boundary c may be dragged to x: more than 10 pixels from both neighbours.
bool ZaiDragInRange(int left, int right, const int widths[5], int c, int x);
// The new widths after boundary c was dragged to x; both stay within 0..99 and keep
// their sum.
void ZaiDragWidths(int left, int right, int widths[5], int c, int x);
