/*
 * Keeps one type's rows in memory between a read and a save, turning cell text into stored fields
 * and back. Read fills rows and bases, CommitCell and CommitSymbol edit one row, and Insert, Paste
 * and DeleteRows move whole rows with their bases in step. Paste and RemoveFromFile work from the
 * snapshot, so TakeSnapshot has to run first. Item codes link a snapshot row to its line in the
 * file; rows that were uncoded when the snapshot was taken need SyncSnapCodes after a save. Edits
 * raise the modified flag, and a successful Save lowers it.
 */
#include "zaimst3model.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mstlist.h"
#include "plat/crt.h"
#include "tirnel3/format.h"
#include "tirnel3/master.h"

namespace {

constexpr const char* kConfirm = "確認";
constexpr const char* kTooLong = "文字数が%dバイトを越えています";

// The length is bounded by the field size, so a field filled to its last byte without a terminator
// is still read correctly.
std::string Field(const char* f, size_t size) { return std::string(f, strnlen(f, size)); }

// A text field of `size` bytes (terminator included) set from a cut text: true when it
// changed.
bool SetField(char* f, size_t size, const std::string& text) {
  if (Field(f, size) == text) return false;
  // Zeroing the whole field first leaves no tail of a longer old text, and since at most size - 1
  // bytes are copied the last byte stays a terminator.
  std::memset(f, 0, size);
  std::memcpy(f, text.data(), std::min(text.size(), size - 1));
  return true;
}

ZaiCellNote TooLong(int bytes) {
  char msg[64];
  std::snprintf(msg, sizeof msg, kTooLong, bytes);
  return ZaiCellNote{msg, kConfirm};
}

std::string Price(double v, bool comma) {
  // Halves round away from zero, as the master writer rounds them: the grid shows the
  // price the file will hold.
  char text[64];
  crt_snprintf(text, sizeof text, "%.0lf", v);
  return comma ? std::string(KanmaFormat_2(text)) : std::string(text);
}

// The bounds a price column keeps to: 原価2 and 原価3 have 8 columns in the master line.
void PriceBounds(int page, int col, double* lo, double* hi) {
  // Both limits fill the eight columns exactly, as the minus sign takes one: -9999999 and
  // 99999999. The wider limits below fill ten in the same way.
  if (page == 1 && col >= 3) {
    *lo = -9999999;
    *hi = 99999999;
  } else {
    *lo = -999999999;
    *hi = 9999999999.0;
  }
}

// The record is packed: its doubles and floats are copied in and out, never referenced.
double GetPrice(const ZaiItemRec& r, int page, int col) {
  // Columns 2 to 4 map to array index 0 to 2, so page 1, column 3 reads costPrices[1]. Callers
  // must handle page 2 and column 5 beforehand, because the offset is not checked here.
  double v;
  const char* base = page == 0 ? (const char*)&r + offsetof(ZaiItemRec, salePrices)
                               : (const char*)&r + offsetof(ZaiItemRec, costPrices);
  std::memcpy(&v, base + sizeof(double) * (size_t)(col - 2), sizeof v);
  return v;
}

void SetPrice(ZaiItemRec& r, int page, int col, double v) {
  char* base = page == 0 ? (char*)&r + offsetof(ZaiItemRec, salePrices) : (char*)&r + offsetof(ZaiItemRec, costPrices);
  std::memcpy(base + sizeof(double) * (size_t)(col - 2), &v, sizeof v);
}

// Columns 2 to 5 are the four elements of laborRates1; column 6 is a separate field and needs its
// own branch.
float GetLabour(const ZaiItemRec& r, int col) {
  float v;
  if (col == 6)
    std::memcpy(&v, (const char*)&r + offsetof(ZaiItemRec, laborRate2), sizeof v);
  else
    std::memcpy(&v, (const char*)&r + offsetof(ZaiItemRec, laborRates1) + sizeof(float) * (size_t)(col - 2), sizeof v);
  return v;
}

void SetLabour(ZaiItemRec& r, int col, float v) {
  if (col == 6)
    std::memcpy((char*)&r + offsetof(ZaiItemRec, laborRate2), &v, sizeof v);
  else
    std::memcpy((char*)&r + offsetof(ZaiItemRec, laborRates1) + sizeof(float) * (size_t)(col - 2), &v, sizeof v);
}

// Cost prices go to slots 0 to 2 and sale prices to slots 3 to 5, the same layout CommitCell uses
// when it updates a single base.
void TakeBases(const ZaiItemRec& r, double bases[ZaiMst3Table::kBases]) {
  for (int k = 0; k < 3; ++k) {
    bases[k] = GetPrice(r, 1, k + 2);
    bases[ZaiMst3Table::kSaleBase + k] = GetPrice(r, 0, k + 2);
  }
}
}  // namespace

double ZaiReadNumber(const char* text, bool wide) {
  if (!text) return 0;
  std::vector<char> out(std::strlen(text) + 1, '\0');
  const char* t = text;
  if (wide) t = ToHankakuNum(text, out.data());
  // The leading number of the text; a text that starts with none ("nan", "inf", "x")
  // reads as 0, and "0x1A" as 0. "-0" is a zero, never a price shown as "-0.000".
  const double v = crt_atof(t);
  return v == 0 ? 0.0 : v;
}

void ZaiMst3Table::Clear() {
  std::memset(rows, 0, sizeof rows);
  std::memset(snap, 0, sizeof snap);
  std::memset(bases, 0, sizeof bases);
  modified = false;
}

void ZaiMst3Table::ClearRows() {
  std::memset(rows, 0, sizeof rows);
  std::memset(bases, 0, sizeof bases);
  modified = false;
}

void ZaiMst3Table::ClearRow(int i) {
  std::memset(&rows[i], 0, sizeof rows[i]);
  for (double& b : bases[i]) b = 0;
}

int ZaiMst3Table::GetRowCount() const { return GetEndLineMst3(rows); }

std::string ZaiMst3Table::CellText(int page, int col, int row, bool comma) const {
  if (row < 0 || row >= kRows || page < 0 || page >= kPages || col < 0 || col >= Columns(page)) return "";
  const ZaiItemRec& r = rows[row];
  if (col == 0) return Field(r.name, sizeof r.name);
  if (col == 1) return Field(r.spec, sizeof r.spec);
  // A row without a name shows blanks instead of zero prices, though its name and spec are still
  // returned above.
  if (!Used(r)) return "";
  if (page == 2) {
    char text[64];
    crt_snprintf(text, sizeof text, "%.3lf", (double)GetLabour(r, col));
    return text;
  }
  if (col == 5) {
    if (page == 0) return Field(r.unit, sizeof r.unit);
    // A zero letter has to become an empty text here, since a string of one zero byte would not
    // compare as empty.
    return r.classLetter && r.classLetter != ' ' ? std::string(1, r.classLetter) : "";
  }
  return Price(GetPrice(r, page, col), comma);
}

// A note does not mean the text was refused: cut texts and clamped numbers are stored and reported
// together. The modified flag is raised only where the stored value really changes, so leaving a
// cell untouched costs no save.
ZaiCellNote ZaiMst3Table::CommitCell(int page, int col, int row, const char* text) {
  ZaiCellNote note;
  if (row < 0 || row >= kRows || page < 0 || page >= kPages || col < 0 || col >= Columns(page)) return note;
  if (!text) text = "";
  ZaiItemRec& r = rows[row];
  const size_t len = std::strlen(text);
  if (col <= 1 || (page == 0 && col == 5)) {
    const size_t limit = col == 5 ? 8 : 60;
    if (len > limit) note = TooLong((int)limit);
    const std::string cut = ListCutText(text, limit);
    char* f = col == 0 ? r.name : col == 1 ? r.spec : r.unit;
    const size_t size = col == 0 ? sizeof r.name : col == 1 ? sizeof r.spec : sizeof r.unit;
    if (SetField(f, size, cut)) modified = true;
    // The code is given once, when the row first gets a name; renaming or emptying the name later
    // keeps it. The name is already stored here, and the count passed covers this row even if it
    // lies below all others.
    if (col == 0 && r.itemNo == 0 && !cut.empty()) {
      r.itemNo = WhatIsMst3Code(rows, std::max(GetRowCount(), row + 1));
      modified = true;
    }
    return note;
  }
  if (page == 1 && col == 5) {
    char letter = ' ';
    // Only the first byte counts, so "b5" gives B. The cast keeps bytes above 127 from reaching
    // toupper as negative values, which it does not accept.
    if (len > 0) letter = (char)std::toupper((unsigned char)text[0]);
    if (letter != ' ' && (letter < 'A' || letter > 'F')) {
      note = ZaiCellNote{"区分範囲が正しくありません。", kConfirm};
      letter = ' ';
    }
    // Zero and space both mean no letter; treating them alike keeps an empty commit on a fresh row
    // from marking the table modified.
    const char stored = r.classLetter ? r.classLetter : ' ';
    if (stored != letter) {
      r.classLetter = letter;
      modified = true;
    }
    return note;
  }
  if (page == 2) {
    double v = ZaiReadNumber(text, false);
    if (v >= 100 || v < 0) note = ZaiCellNote{"値が許容範囲を越えています", nullptr};
    // The line keeps five digits of thousandths.
    if (v > 99.999) v = 99.999;
    if (v < 0) v = 0;
    // The comparison is made in float, as stored. A double 0.1 never equals its float copy, so
    // comparing doubles would report a change on each commit.
    if (GetLabour(r, col) != (float)v) {
      SetLabour(r, col, (float)v);
      modified = true;
    }
    return note;
  }
  double v = ZaiReadNumber(text, true);
  double lo, hi;
  PriceBounds(page, col, &lo, &hi);
  if (v > hi || v < lo) {
    note = ZaiCellNote{"値が許容範囲を越えています。", kConfirm};
    // An excess is pulled to the nearer bound: 100000000 typed for 原価2 is stored as 99999999.
    v = v > hi ? hi : lo;
  }
  if (GetPrice(r, page, col) != v) {
    SetPrice(r, page, col, v);
    // A typed price becomes the new start for adjustments. Page 0, column 3 writes slot 3 + 3 - 2
    // = 4, and page 1, column 3 writes slot 1. An unchanged price leaves its base alone.
    bases[row][(page == 0 ? kSaleBase : 0) + col - 2] = v;
    modified = true;
  }
  return note;
}

ZaiCellNote ZaiMst3Table::CommitSymbol(int row, const std::string& symbol) {
  if (row < 0 || row >= kRows) return {};
  if (symbol.size() > 15) return TooLong(15);
  if (SetField(rows[row].subText, sizeof rows[row].subText, symbol)) modified = true;
  return {};
}

// Blank rows between named ones get codes too. Each code is stored before the next search, so that
// search sees it; when no positive code comes back the row stays uncoded.
void ZaiMst3Table::AssignCodes() {
  const int n = GetRowCount();
  for (int i = 0; i < n; ++i)
    if (rows[i].itemNo == 0) {
      const int code = WhatIsMst3Code(rows, n);
      if (code > 0) rows[i].itemNo = code;
    }
}

int ZaiMst3Table::Read(const ZaiMst3Place& at) {
  std::memset(rows, 0, sizeof rows);
  const int n = GetZaiMst3(rows, at.fileNo, at.groupCode, at.typeCode, nullptr, at.trade, at.kind);
  // Bases are taken for all 300 rows, including those the file did not fill, so nothing of the
  // previously loaded type lingers.
  for (int i = 0; i < kRows; ++i) TakeBases(rows[i], bases[i]);
  modified = false;
  return n < 0 ? 0 : n;
}

bool ZaiMst3Table::Save(const ZaiMst3Place& at) {
  AssignCodes();
  if (!UpdateZaiMst3(rows, at.fileNo, at.groupCode, at.typeCode, GetRowCount(), at.trade, at.kind)) return false;
  modified = false;
  return true;
}

ZaiMst3Table::Result ZaiMst3Table::Insert(int n) {
  if (n < 0 || n >= kRows) return kNoRoom;
  if (Used(rows[kRows - 1])) return kNoRoom;
  // Moving from the bottom up copies each row before it is overwritten.
  for (int i = kRows - 1; i > n; --i) {
    rows[i] = rows[i - 1];
    std::memcpy(bases[i], bases[i - 1], sizeof bases[i]);
  }
  ClearRow(n);
  modified = true;
  // The blank row gets a code only if a named row follows it. With five named rows, inserting at 2
  // raises the count to 6 and codes row 2, while inserting at 5 leaves the count at 5 and the new
  // row uncoded.
  AssignCodes();
  return kDone;
}

void ZaiMst3Table::TakeSnapshot() { std::memcpy(snap, rows, sizeof rows); }

void ZaiMst3Table::DeleteRows(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  lo = std::max(lo, 0);
  hi = std::min(hi, kRows - 1);
  if (lo > hi) return;
  const int n = hi - lo + 1;
  // With lo 2 and hi 4, n is 3: row 5 moves to 2, row 299 to 296, and rows 297 to 299 are cleared
  // below.
  for (int i = lo; i + n < kRows; ++i) {
    rows[i] = rows[i + n];
    std::memcpy(bases[i], bases[i + n], sizeof bases[i]);
  }
  for (int i = kRows - n; i < kRows; ++i) ClearRow(i);
  modified = true;
}

void ZaiMst3Table::SyncSnapCodes(int lo, int hi, int shift) {
  if (lo > hi) std::swap(lo, hi);
  // Rows that already have a code keep it. With shift 3, snapshot row 4 takes its code from table
  // row 7.
  for (int i = std::max(lo, 0); i <= hi && i < kRows; ++i)
    if (snap[i].itemNo == 0 && i + shift >= 0 && i + shift < kRows) snap[i].itemNo = rows[i + shift].itemNo;
}

ZaiMst3Table::Result ZaiMst3Table::Paste(int lo, int hi, int n) {
  if (lo > hi) std::swap(lo, hi);
  if (n < 0 || n >= kRows || lo < 0 || hi >= kRows) return kNoRoom;
  const int k = hi - lo + 1;
  if (n + k > kRows) return kNoRoom;
  // All refusals come before the first move, so kNoRoom leaves the table as it was.
  for (int i = kRows - k; i < kRows; ++i)
    if (Used(rows[i])) return kNoRoom;
  for (int i = kRows - 1; i >= n + k; --i) {
    rows[i] = rows[i - k];
    std::memcpy(bases[i], bases[i - k], sizeof bases[i]);
  }
  for (int i = n; i < n + k; ++i) ClearRow(i);
  for (int i = 0; i < k; ++i) {
    ZaiItemRec& r = rows[n + i];
    r = snap[lo + i];
    // The copied code still belongs to the source row, so it is dropped before the search. The
    // count then reaches at least this row, because a blank snapshot row does not raise
    // GetRowCount.
    r.itemNo = 0;
    r.itemNo = WhatIsMst3Code(rows, std::max(GetRowCount(), n + i + 1));
    TakeBases(r, bases[n + i]);
  }
  modified = true;
  return kDone;
}

bool ZaiMst3Table::RemoveFromFile(const ZaiMst3Place& at, int lo, int hi) const {
  if (lo > hi) std::swap(lo, hi);
  if (lo < 0 || hi >= kRows) return true;
  // Static storage keeps 300 records off the stack, but also keeps the last call's data, hence the
  // clearing. Working on a fresh read means unsaved edits in rows are not written by this removal.
  static ZaiItemRec file[kRows];
  std::memset(file, 0, sizeof file);
  GetZaiMst3(file, at.fileNo, at.groupCode, at.typeCode, nullptr, at.trade, at.kind);
  ZaiTakeOutRange(file, kRows, snap, lo, hi, [](const ZaiItemRec& r) { return r.itemNo; },
                  [](ZaiItemRec& r) { std::memset(&r, 0, sizeof r); });
  return UpdateZaiMst3(file, at.fileNo, at.groupCode, at.typeCode, GetEndLineMst3(file), at.trade, at.kind) != 0;
}
