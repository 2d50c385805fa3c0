/*
 * Keeps a trade's list files in fixed slot tables between reading and writing. Read fills the
 * slots and puts the lines that do not fit into tail_; Write joins both again, so that editing the
 * slots does not cost a long file its end. readWhole_ links the two: once a tail could not be
 * read, Write refuses until a later Clear or Read resets it. The block operations work on a copy
 * of the 100 edited slots and put it back only when the records fitted.
 */
#include "listmodel.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "mstlist.h"
#include "tirnel3/startup.h"

std::string ListMasterPath(int trade, int list) {
  const char* name = list == 1 ? "kouji1.mst" : list == 2 ? "kouji2.mst" : list == 0 ? "bikou.mst" : "tanni.mst";
  return std::string(GetMstDrv(trade, -1).c_str()) + name;
}

void ListMaster::Clear() {
  std::memset(texts_, 0, sizeof texts_);
  std::memset(attrs_, 0, sizeof attrs_);
  readCount_ = 0;
  readWhole_ = true;
  tail_.clear();
}

bool ListMaster::Read() {
  Clear();
  readCount_ = IsRemarks() ? GetBikouMst(texts_, attrs_, trade_) : GetKoujiMst(list_, texts_, trade_);
  // A count below 300 means that nothing lies beyond the table, so tail_ stays empty.
  if (readCount_ < kSlots) return true;
  // The reader holds 300 lines; the rest is kept as it is to be written back after them.
  readWhole_ = ReadListTail(ListMasterPath(trade_, list_), IsRemarks() ? 60 : 61, kSlots, tail_);
  return readWhole_;
}

int ListMaster::UsedCount() const {
  for (int i = kEdited - 1; i >= 0; --i)
    if (texts_[i][0]) return i + 1;
  return 0;
}

int ListMaster::Write() const {
  if (!readWhole_) return -1;
  // Past slot 99 the count read is kept, so that the lines there stay in place: 150 read with 20
  // of the edited slots in use still writes 150. With 40 read and 12 in use, 12 are written and
  // the empty slots at the end are dropped.
  const int slots = readCount_ > kEdited ? readCount_ : UsedCount();
  const size_t total = (size_t)slots + tail_.size();
  auto texts = std::make_unique<char[][KOUJI_SLOT]>(total ? total : 1);
  auto attrs = std::make_unique<int[]>(total ? total : 1);
  std::memcpy(texts.get(), texts_, sizeof(texts_[0]) * (size_t)slots);
  std::memcpy(attrs.get(), attrs_, sizeof(int) * (size_t)slots);
  for (size_t i = 0; i < tail_.size(); ++i) {
    std::string text = tail_[i];
    if (IsRemarks()) {
      const size_t tab = text.find('\t');
      // A remark's attribute follows its text after a tab: "abc\t2" gives text "abc" and attribute
      // 2, and a piece without a tab gets 0.
      attrs[slots + i] = tab == std::string::npos ? 0 : std::atoi(text.c_str() + tab + 1);
      if (tab != std::string::npos) text.resize(tab);
    }
    // A piece fills its slot at most (61 bytes of a construction item without terminator).
    std::memcpy(texts[slots + i], text.data(), text.size() < KOUJI_SLOT ? text.size() : KOUJI_SLOT);
    if (text.size() < KOUJI_SLOT) std::memset(texts[slots + i] + text.size(), 0, KOUJI_SLOT - text.size());
  }
  if (IsRemarks()) return UpdateBikouMst(texts.get(), attrs.get(), (int)total, trade_);
  return UpdateKoujiMst(list_, texts.get(), (int)total, trade_);
}

bool ListMaster::HasRoom(int n) const {
  if (n < 1 || n > kEdited) return false;
  for (int i = kEdited - n; i < kEdited; ++i)
    if (texts_[i][0]) return false;
  return true;
}

void ListMaster::Store(int i, const char* text) {
  if (i < 0 || i >= kEdited) return;
  // The cut text is a copy made before the slot is cleared, so text may point into the slot
  // itself.
  const std::string cut = ListCutText(text, 60);
  std::memset(texts_[i], 0, sizeof texts_[i]);
  std::memcpy(texts_[i], cut.data(), cut.size());
}

ListMaster::Entry ListMaster::Get(int i) const {
  Entry e;
  std::memcpy(e.text, texts_[i], sizeof e.text);
  e.attr = attrs_[i];
  return e;
}

void ListMaster::Put(int i, const Entry& e) {
  std::memcpy(texts_[i], e.text, sizeof e.text);
  attrs_[i] = e.attr;
}

namespace {
// The text alone decides: a slot with an attribute but no text counts as free and may be
// overwritten by a shift.
bool UsedEntry(const auto& e) { return e.text[0] != 0; }
void ClearEntry(auto& e) {
  std::memset(e.text, 0, sizeof e.text);
  e.attr = 0;
}
}  // namespace

ListMaster::Result ListMaster::Insert(int r) {
  if (r < 0 || r >= kEdited) return kDone;
  Entry e[kEdited];
  for (int i = 0; i < kEdited; ++i) e[i] = Get(i);
  if (!ListMakeRoom(e, (int)kEdited, r, 1, UsedEntry<Entry>, ClearEntry<Entry>)) return kNoRoom;
  for (int i = 0; i < kEdited; ++i) Put(i, e[i]);
  return kDone;
}

void ListMaster::DeleteRange(int a, int b) {
  Entry e[kEdited];
  for (int i = 0; i < kEdited; ++i) e[i] = Get(i);
  ListDeleteRange(e, (int)kEdited, a, b, ClearEntry<Entry>);
  for (int i = 0; i < kEdited; ++i) Put(i, e[i]);
}

ListMaster::Result ListMaster::CopyBlock(int a, int b, int d) {
  if (a > b) std::swap(a, b);
  if (a < 0 || b >= kEdited || d < 0 || d >= kEdited) return kDone;
  const int n = b - a + 1;
  Entry e[kEdited];
  for (int i = 0; i < kEdited; ++i) e[i] = Get(i);
  // The source is saved before room is made, because the shift moves or clears slots of the block
  // when d lies at or before its end.
  std::vector<Entry> taken(e + a, e + b + 1);
  if (!ListMakeRoom(e, (int)kEdited, d, n, UsedEntry<Entry>, ClearEntry<Entry>)) return kNoRoom;
  for (int i = 0; i < n; ++i) e[d + i] = taken[(size_t)i];
  for (int i = 0; i < kEdited; ++i) Put(i, e[i]);
  return kDone;
}

ListMaster::Result ListMaster::MoveBlock(int a, int b, int d) {
  if (a > b) std::swap(a, b);
  if (CopyBlock(a, b, d) != kDone) return kNoRoom;
  // Both copies stand in the table at this point, so a move needs n free slots at the end as a
  // copy does. Moving 5..6 to 2 puts the copy at 2..3 and the source at 7..8, which is then
  // deleted.
  ListShiftMovedSource(d, b - a + 1, &a, &b);
  DeleteRange(a, b);
  return kDone;
}

void UnitMaster::Clear() {
  std::memset(units_, 0, sizeof units_);
  readWhole_ = true;
  tail_.clear();
}

bool UnitMaster::Read() {
  Clear();
  if (GetTanniMst(units_, trade_) < kSlots) return true;
  readWhole_ = ReadListTail(ListMasterPath(trade_, -1), 59, kSlots, tail_);
  return readWhole_;
}

int UnitMaster::UsedCount() const {
  for (int i = kSlots - 1; i >= 0; --i)
    if (units_[i][0]) return i + 1;
  return 0;
}

int UnitMaster::Write() const {
  if (!readWhole_) return -1;
  // Without a tail the empty slots at the end are dropped; with one, all 100 are written so that
  // the lines beyond keep their positions.
  if (tail_.empty()) return UpdateTanniMst(units_, UsedCount(), trade_);
  const size_t total = kSlots + tail_.size();
  auto all = std::make_unique<char[][TANNI_SLOT]>(total);
  std::memcpy(all.get(), units_, sizeof units_);
  for (size_t i = 0; i < tail_.size(); ++i) {
    std::memset(all[kSlots + i], 0, TANNI_SLOT);
    std::memcpy(all[kSlots + i], tail_[i].data(), tail_[i].size() < TANNI_SLOT ? tail_[i].size() : TANNI_SLOT - 1);
  }
  return UpdateTanniMst(all.get(), (int)total, trade_);
}
