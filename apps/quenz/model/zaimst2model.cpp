/*
 * Holds one group's material kinds as a table of rows, turns cells to text and typed text back to
 * values, and moves blocks of rows between groups. Read fills the rows, edits set the modified
 * flag, and Write clears it once the master has taken them. A block is pasted from the snapshot,
 * so TakeSnapshot must come before Paste. Kind codes tie each row to its names, which are copied
 * and deleted along with it.
 */
#include "zaimst2model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mstlist.h"
#include "quenzids.h"
#include "tirnel3/master.h"

namespace {
// A name that fills its whole field has no terminating zero, so the length is bounded by the field
// size.
std::string Field(const char* f, size_t size) { return std::string(f, strnlen(f, size)); }
void ClearKind(ZaiKindRec& r) { std::memset(&r, 0, sizeof r); }
int32_t MarkUp(const ZaiKindRec& r, int i) {
  int32_t v;
  std::memcpy(&v, (const char*)&r + offsetof(ZaiKindRec, markupRates) + sizeof v * (size_t)i, sizeof v);
  return v;
}
void SetMarkUp(ZaiKindRec& r, int i, int32_t v) {
  std::memcpy((char*)&r + offsetof(ZaiKindRec, markupRates) + sizeof v * (size_t)i, &v, sizeof v);
}
uint8_t* Rate(ZaiKindRec& r, int col) { return col == 1 ? &r.supplyRate : &r.supportRates[col - 2]; }
}  // namespace

void ZaiMst2Table::Clear() {
  std::memset(rows, 0, sizeof rows);
  std::memset(snap, 0, sizeof snap);
  modified = false;
}

// Counts up to the last used row, gaps included: rows 0 and 4 used give 5.
int ZaiMst2Table::GetRowCount() const {
  for (int i = kRows; i > 0; --i)
    if (Used(rows[i - 1])) return i;
  return 0;
}

// The smallest code from 1 to 9999 that no used row among the first n carries, or 0 when all are
// taken. Codes 1, 2 and 4 give 3.
int ZaiMst2Table::GetFreeCode(int n) const {
  bool used[10000] = {};
  for (int i = 0; i < n && i < kRows; ++i)
    if (Used(rows[i]) && rows[i].kindCode >= 1 && rows[i].kindCode <= 9999) used[rows[i].kindCode] = true;
  for (int c = 1; c <= 9999; ++c)
    if (!used[c]) return c;
  return 0;
}

void ZaiMst2Table::AssignCodes() {
  for (int i = 0; i < kRows; ++i)
    if (Used(rows[i]) && rows[i].kindCode == 0) rows[i].kindCode = GetFreeCode(GetRowCount());
}

std::string ZaiMst2Table::CellText(int row, int col) const {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return "";
  const ZaiKindRec& r = rows[row];
  if (col == 0) return Field(r.name, sizeof r.name);
  if (!Used(r)) return "";
  const int v = col == 1 ? r.supplyRate : col <= 5 ? r.supportRates[col - 2] : MarkUp(r, col - 6);
  return std::to_string(v);
}

ZaiCellNote ZaiMst2Table::CommitCell(int row, int col, const char* text) {
  ZaiCellNote note;
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return note;
  if (!text) text = "";
  ZaiKindRec& r = rows[row];
  if (col == 0) {
    if (!*text) {
      if (r.kindCode != 0 && Used(r)) note = ZaiCellNote{"削除ﾒﾆｭ-で削除して下さい。", "削除ｴﾗｰ"};
      return note;
    }
    // A name that is too long still goes in, cut to 60 bytes; the note only tells the user.
    if (std::strlen(text) > 60) {
      char msg[64];
      std::snprintf(msg, sizeof msg, "文字数が%dバイトを越えています", 60);
      note = ZaiCellNote{msg, QUENZ_TITLE};
    }
    const std::string cut = ListCutText(text, 60);
    if (Field(r.name, sizeof r.name) != cut) {
      std::memset(r.name, 0, sizeof r.name);
      std::memcpy(r.name, cut.data(), cut.size());
      modified = true;
    }
    // The name is already stored, so the row counts as used here; its code 0 lies outside 1-9999
    // and blocks no code.
    if (r.kindCode == 0) {
      r.kindCode = GetFreeCode(GetRowCount());
      modified = true;
    }
    return note;
  }
  const bool rate = col <= 5;
  const double lo = rate ? 0 : -100, hi = rate ? 200 : 100;
  double v = ZaiReadNumber(text, true);
  if (v > hi || v < lo) {
    note = ZaiCellNote{rate ? "0から200までの数字でなければなりません" : "-100から100までの数字でなければなりません", QUENZ_TITLE};
    v = v > hi ? hi : lo;
  }
  // The value was clamped above, so a rate is at most 200 and fits its uint8_t. -3.9 becomes -3.
  const int value = (int)v;   // towards zero
  if (rate) {
    if (*Rate(r, col) != value) {
      *Rate(r, col) = (uint8_t)value;
      modified = true;
    }
  } else if (MarkUp(r, col - 6) != value) {
    SetMarkUp(r, col - 6, value);
    modified = true;
  }
  return note;
}

int ZaiMst2Table::Read(const ZaiMst2Place& at) {
  std::memset(rows, 0, sizeof rows);
  modified = false;
  const int n = GetZaiMst2_1(rows, at.group.groupCode, nullptr, at.trade, at.kind);
  return n < 0 ? 0 : n;
}

bool ZaiMst2Table::Write(const ZaiMst2Place& at) {
  AssignCodes();
  if (!UpdateZaiMst2_1(rows, at.group.groupCode, GetRowCount(), at.trade, at.kind)) return false;
  modified = false;
  return true;
}

bool ZaiMst2Table::MakeRoom(int d, int n) {
  if (!ListMakeRoom(rows, kRows, d, n, Used, ClearKind)) return false;
  modified = true;
  return true;
}

// Read leaves the snapshot alone, so it outlives loading another group into the rows.
void ZaiMst2Table::TakeSnapshot() { std::memcpy(snap, rows, sizeof rows); }

ZaiMst2Table::Result ZaiMst2Table::Paste(const ZaiMst2Place& from, int lo, int hi, int d, const ZaiMst2Place& at) {
  if (lo > hi) std::swap(lo, hi);
  if (lo < 0 || hi >= kRows) return kNoRoom;
  const int n = hi - lo + 1;
  if (!MakeRoom(d, n)) return kNoRoom;
  for (int i = 0; i < n; ++i) {
    const ZaiKindRec& src = snap[lo + i];
    ZaiKindRec& dst = rows[d + i];
    dst = src;
    // Without this the row's copied code would count as taken: with 1 and 2 in use, a pasted 3
    // would become 4 instead of staying 3.
    dst.kindCode = 0;
    if (!Used(src)) continue;
    dst.kindCode = GetFreeCode(GetRowCount());
    CopyZaiMst3_3(at.trade, at.kind, at.group.fileNo, at.group.groupCode, dst.kindCode, from.trade, from.kind,
                  from.group.fileNo, from.group.groupCode, src.kindCode);
  }
  return Write(at) ? kDone : kWriteFailed;
}

// Works on the master's own records, not on the rows being edited. Names are deleted only after
// the shortened list is written, so a failed write leaves them in place. A range outside the table
// removes nothing and returns true.
bool ZaiMst2Table::RemoveFromFile(const ZaiMst2Place& from, const ZaiKindRec* snap, int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  if (lo < 0 || hi >= kRows) return true;
  static ZaiKindRec file[kRows];
  std::memset(file, 0, sizeof file);
  GetZaiMst2_1(file, from.group.groupCode, nullptr, from.trade, from.kind);
  ZaiTakeOutRange(file, kRows, snap, lo, hi, [](const ZaiKindRec& r) { return Used(r) ? r.kindCode : 0; }, ClearKind);
  int count = 0;
  for (int i = kRows; i > 0 && !count; --i)
    if (Used(file[i - 1])) count = i;
  if (!UpdateZaiMst2_1(file, from.group.groupCode, count, from.trade, from.kind)) return false;
  for (int i = lo; i <= hi; ++i)
    if (Used(snap[i]) && snap[i].kindCode)
      DelZaiMst3_1(from.group.fileNo, from.group.groupCode, snap[i].kindCode, from.trade, from.kind);
  return true;
}
