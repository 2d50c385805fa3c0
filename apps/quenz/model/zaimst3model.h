// The material names of one material type as the names editor holds them: 300 rows in
// file order (blank rows between used ones keep their place), the snapshot a row
// selection takes, and for every row the prices its adjustments start from. The commit
// rules of the three grid pages, item codes, room for rows, paste of the snapshot and
// the removal of a selection from its names file live here, without window code.
#pragma once
#include <string>

#include "tirnel3/zairec.h"

// A message the editor shows after a commit; empty text: none. caption null: the system's
// default caption.
struct ZaiCellNote {
  std::string text;
  const char* caption = nullptr;
};

// Where a table of names lives: trade, material kind, the construction material (its
// code and names-file number) and the type's code.
struct ZaiMst3Place {
  int trade = 1;
  int kind = 0;
  int fileNo = 0;
  int groupCode = 0;
  int typeCode = 0;
  bool operator==(const ZaiMst3Place& o) const {
    return trade == o.trade && kind == o.kind && fileNo == o.fileNo && groupCode == o.groupCode && typeCode == o.typeCode;
  }
};

class ZaiMst3Table {
 public:
  enum { kRows = 300, kPages = 3 };
  enum Result { kDone, kNoRoom, kWriteFailed };

  ZaiItemRec rows[kRows];
  ZaiItemRec snap[kRows];
  // What the adjustments start from, per row: 原価1-3, then 単価1, 単価2, 定価.
  enum { kBases = 6, kSaleBase = 3 };
  double bases[kRows][kBases];
  bool modified = false;

  ZaiMst3Table() { Clear(); }
  void Clear();
  // The rows and their bases emptied; the snapshot stays.
  void ClearRows();
  static bool Used(const ZaiItemRec& r) { return r.name[0] != 0; }
  // 1 + the index of the last row with a name; 0 when none.
  int GetRowCount() const;

  // Columns of a page: 6 on pages 0 and 1, 7 on page 2.
  static int Columns(int page) { return page == 2 ? 7 : 6; }
  // The text of a cell; with comma the prices carry thousands separators (the cell editor
  // gets them without).
  std::string CellText(int page, int col, int row, bool comma) const;
  // The cell editor's text into cell (page, col) of row: cut, clamped or refused as the
  // column's rules say; the note is the message to show.
  ZaiCellNote CommitCell(int page, int col, int row, const char* text);
  // A symbol text ("B..." or "C...") for row: refused (note, nothing changed) when it
  // does not fit the master line's 15 bytes.
  ZaiCellNote CommitSymbol(int row, const std::string& symbol);

  // Every row up to the row count without an item code gets the smallest free one.
  void AssignCodes();
  // Reads the type's rows; their prices become their bases. The modified flag is cleared.
  int Read(const ZaiMst3Place& at);
  // Codes assigned, then the rows up to the row count replace the type's lines. True when
  // written (the modified flag is then cleared).
  bool Save(const ZaiMst3Place& at);

  // A blank row at n: kNoRoom when row 299 has a name.
  Result Insert(int n);
  // The snapshot rows lo..hi pasted at n with new item codes: kNoRoom (nothing changed)
  // when the last rows are not free or the block would reach past row 299.
  Result Paste(int lo, int hi, int n);
  void TakeSnapshot();
  // Rows lo..hi taken out of the table with their bases; the rows after them close up.
  // The table on screen then needs one save for a delete of its own rows.
  void DeleteRows(int lo, int hi);
  // The snapshot's rows lo..hi without an item code take the codes a save gave the rows
  // they were taken from, now `shift` rows further down.
  void SyncSnapCodes(int lo, int hi, int shift);
  // Removes snapshot rows lo..hi from the type's lines at `at`: the type is read, the
  // range taken out (found by its item codes, wherever a paste has pushed it; blank rows
  // of the range go too) and the rest written back in one write, the rows after the
  // range closing up. False when the file could not be written (it is then unchanged).
  bool RemoveFromFile(const ZaiMst3Place& at, int lo, int hi) const;

 private:
  void ClearRow(int i);
};

// Takes snapshot rows lo..hi out of the `size` rows of a table read back from its file:
// the range is found by the codes of its coded rows (a paste may have pushed it down),
// its uncoded rows go with it, and the rows after it close up; the freed rows at the end
// are cleared. Returns the number of rows taken out.
template <class Rec, class Code, class Clear>
int ZaiTakeOutRange(Rec* recs, int size, const Rec* snap, int lo, int hi, Code code, Clear clear) {
  int offset = 0;
  for (int i = lo; i <= hi; ++i) {
    if (code(snap[i]) == 0) continue;
    for (int p = 0; p < size; ++p)
      if (code(recs[p]) == code(snap[i])) { offset = p - i; break; }
    break;
  }
  auto inRange = [&](int p) {
    const int i = p - offset;
    if (i < lo || i > hi) return false;
    return code(snap[i]) == 0 ? code(recs[p]) == 0 : code(recs[p]) == code(snap[i]);
  };
  auto coded = [&](int p) {
    if (code(recs[p]) == 0) return false;
    for (int i = lo; i <= hi; ++i)
      if (code(snap[i]) == code(recs[p])) return true;
    return false;
  };
  int out = 0;
  for (int p = 0; p < size; ++p) {
    if (inRange(p) || coded(p)) continue;
    if (out != p) recs[out] = recs[p];
    ++out;
  }
  for (int p = out; p < size; ++p) clear(recs[p]);
  return size - out;
}

// The leading number of a text (no number: 0), after full-width digits became ASCII when
// wide is set.
double ZaiReadNumber(const char* text, bool wide);
