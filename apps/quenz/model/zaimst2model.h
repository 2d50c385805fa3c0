// The material types of one construction material as the types editor holds them: 150
// rows in file order, the snapshot a row selection takes, the commit rules of the nine
// columns, type codes, room for rows, paste (with the names of each type) and the
// removal of a selection from zairyou2.mst and the names file, without window code.
#pragma once
#include <string>

#include "tirnel3/zairec.h"
#include "zaimst3model.h"   // ZaiCellNote

// Where a table of types lives: trade, material kind and its construction material.
struct ZaiMst2Place {
  int trade = 1;
  int kind = 0;
  ZaiGroupRec group{};
  bool Same(const ZaiMst2Place& o) const {
    return trade == o.trade && kind == o.kind && group.groupCode == o.group.groupCode;
  }
};

class ZaiMst2Table {
 public:
  enum { kRows = 150, kCols = 9 };
  enum Result { kDone, kNoRoom, kWriteFailed };

  ZaiKindRec rows[kRows];
  ZaiKindRec snap[kRows];
  bool modified = false;

  ZaiMst2Table() { Clear(); }
  void Clear();
  static bool Used(const ZaiKindRec& r) { return r.name[0] != 0; }
  int GetRowCount() const;
  // The lowest code 1-9999 no named row among the first n uses.
  int GetFreeCode(int n) const;
  void AssignCodes();

  std::string CellText(int row, int col) const;
  // The cell editor's text into column col of row; the note's null caption stands for the
  // program title.
  ZaiCellNote CommitCell(int row, int col, const char* text);

  int Read(const ZaiMst2Place& at);
  // Codes assigned, then the first RowCount rows replace the construction material's
  // types. True when written (modified cleared).
  bool Write(const ZaiMst2Place& at);

  bool MakeRoom(int d, int n);
  void TakeSnapshot();
  // Snapshot rows lo..hi (taken at `from`) pasted at d with new codes, their names copied
  // in the names files; the table is then written to `at`.
  Result Paste(const ZaiMst2Place& from, int lo, int hi, int d, const ZaiMst2Place& at);
  // Removes snapshot rows lo..hi from `from`'s types (the rows after them close up, empty
  // rows of the range go too) and their names from the names file.
  static bool RemoveFromFile(const ZaiMst2Place& from, const ZaiKindRec* snap, int lo, int hi);
};
