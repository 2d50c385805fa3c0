#include "zaimst1model.h"

#include <cstring>
#include <string>
#include <vector>

#include "mstlist.h"
#include "plat/files.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"

namespace {
void ClearRec(ZaiGroupRec& r) { std::memset(&r, 0, sizeof r); }
bool UsedRec(const ZaiGroupRec& r) { return r.name[0] != 0; }
}  // namespace

void ZaiMst1Lists::Clear() {
  std::memset(lists_, 0, sizeof lists_);
  for (bool& c : changed_) c = false;
}

void ZaiMst1Lists::ReadList(int kind) {
  std::memset(lists_[kind], 0, sizeof lists_[kind]);
  GetZaiMst1(lists_[kind], trade_, kind);
  changed_[kind] = false;
}

void ZaiMst1Lists::ReadAll() {
  for (int k = 0; k < kKinds; ++k) ReadList(k);
}

bool ZaiMst1Lists::WriteList(int kind) {
  if (!UpdateZaiMst1(lists_[kind], UsedCount(kind), trade_, kind)) return false;
  changed_[kind] = false;
  return true;
}

bool ZaiMst1Lists::WriteChanged() {
  bool ok = true;
  for (int k = 0; k < kKinds; ++k)
    if (changed_[k] && !WriteList(k)) ok = false;
  return ok;
}

bool ZaiMst1Lists::AnyChanged() const {
  for (bool c : changed_)
    if (c) return true;
  return false;
}

int ZaiMst1Lists::UsedCount(int kind) const {
  for (int i = kMax - 1; i >= 0; --i)
    if (UsedRec(lists_[kind][i])) return i + 1;
  return 0;
}

int ZaiMst1Lists::FreeCode(int kind) const {
  std::vector<bool> taken(30000, false);
  for (const ZaiGroupRec& r : lists_[kind])
    if (UsedRec(r) && r.groupCode > 0 && r.groupCode < 30000) taken[r.groupCode] = true;
  for (int c = 1; c < 30000; ++c)
    if (!taken[c]) return c;
  return 0;
}

int ZaiMst1Lists::FreeNumber(int kind) const {
  bool taken[kMax + 1] = {};
  for (const ZaiGroupRec& r : lists_[kind])
    if (UsedRec(r) && r.fileNo > 0 && r.fileNo <= kMax) taken[r.fileNo] = true;
  for (int n = 1; n <= kMax; ++n)
    if (!taken[n]) return n;
  return 0;
}

ZaiMst1Lists::StoreResult ZaiMst1Lists::StoreName(int kind, int i, const char* text) {
  if (i < 0 || i >= kMax) return kUnchanged;
  ZaiGroupRec& r = lists_[kind][i];
  const std::string name = ListCutText(text, 60);
  if (name.empty()) return r.groupCode != 0 ? kAskDelete : kUnchanged;
  if (r.groupCode == 0) {
    r.groupCode = FreeCode(kind);
    r.fileNo = (int16_t)FreeNumber(kind);
  }
  if (name == r.name) return kUnchanged;
  std::memset(r.name, 0, sizeof r.name);
  std::memcpy(r.name, name.data(), name.size());
  changed_[kind] = true;
  return kStored;
}

bool ZaiMst1Lists::RemoveFiles(int kind, int i) {
  const ZaiGroupRec& r = lists_[kind][i];
  if (!DelZaiMst2_1(r.groupCode, trade_, kind)) return false;
  bool shared = false;
  for (int j = 0; j < kMax; ++j)
    if (j != i && UsedRec(lists_[kind][j]) && lists_[kind][j].fileNo == r.fileNo) shared = true;
  if (shared) return DelZaiMst3Group(r.fileNo, r.groupCode, trade_, kind) != 0;
  return DelZaiMst3_1(r.fileNo, r.groupCode, -1, trade_, kind) != 0;
}

ZaiMst1Lists::Result ZaiMst1Lists::RemoveGroup(int kind, int i) {
  if (i < 0 || i >= kMax) return kDone;
  if (!RemoveFiles(kind, i)) return kWriteFailed;
  ClearRec(lists_[kind][i]);
  changed_[kind] = true;
  return kDone;
}

ZaiMst1Lists::Result ZaiMst1Lists::Insert(int kind, int r) {
  if (r < 0 || r >= kMax) return kDone;
  if (!ListMakeRoom(lists_[kind], (int)kMax, r, 1, UsedRec, ClearRec)) return kNoRoom;
  changed_[kind] = true;
  return kDone;
}

ZaiMst1Lists::Result ZaiMst1Lists::DeleteRange(int kind, int a, int b) {
  if (a > b) std::swap(a, b);
  if (a < 0) a = 0;
  if (b >= kMax) b = kMax - 1;
  for (int i = a; i <= b; ++i) {
    if (!UsedRec(lists_[kind][i]) && lists_[kind][i].groupCode == 0) continue;
    if (!RemoveFiles(kind, i)) {
      ReadList(kind);
      return kWriteFailed;
    }
    // Its names are gone: a later record of the block no longer shares its file.
    ClearRec(lists_[kind][i]);
  }
  ListDeleteRange(lists_[kind], (int)kMax, a, b, ClearRec);
  changed_[kind] = true;
  const bool written = WriteList(kind);
  ReadList(kind);
  return written ? kDone : kWriteFailed;
}

ZaiMst1Lists::Result ZaiMst1Lists::CopyBlock(int srcKind, int a, int b, int dstKind, int d) {
  if (a > b) std::swap(a, b);
  if (a < 0 || b >= kMax || d < 0 || d >= kMax) return kDone;
  const int n = b - a + 1;
  std::vector<ZaiGroupRec> taken(lists_[srcKind] + a, lists_[srcKind] + b + 1);
  if (!ListMakeRoom(lists_[dstKind], (int)kMax, d, n, UsedRec, ClearRec)) return kNoRoom;
  changed_[dstKind] = true;
  // A kind without a types file yet gets an empty one to copy into; a source without one
  // has no types to bring.
  if (!MakeZaiMstTemp(trade_, dstKind)) {
    ReadList(dstKind);
    return kWriteFailed;
  }
  const bool sourceTypes = plat::FileExists(std::string(GetMstDrv(trade_, srcKind).c_str()) + "zairyou2.mst");
  for (int i = 0; i < n; ++i) {
    const ZaiGroupRec& old = taken[(size_t)i];
    if (!UsedRec(old)) continue;   // an empty row of the block stays empty
    ZaiGroupRec& r = lists_[dstKind][d + i];
    r = old;
    r.name[0] = 0;   // not yet counted as used while the free code is chosen
    r.groupCode = FreeCode(dstKind);
    r.fileNo = (int16_t)FreeNumber(dstKind);
    std::memcpy(r.name, old.name, sizeof r.name);
    if ((sourceTypes && !CopyZaiMst2_2(trade_, dstKind, r.groupCode, trade_, srcKind, old.groupCode)) ||
        !CopyZaiMst3_3(trade_, dstKind, r.fileNo, r.groupCode, -1, trade_, srcKind, old.fileNo, old.groupCode, -1)) {
      ReadList(dstKind);
      return kWriteFailed;
    }
  }
  const bool written = WriteList(dstKind);
  ReadList(dstKind);
  return written ? kDone : kWriteFailed;
}

ZaiMst1Lists::Result ZaiMst1Lists::MoveBlock(int srcKind, int a, int b, int dstKind, int d) {
  if (a > b) std::swap(a, b);
  const Result copied = CopyBlock(srcKind, a, b, dstKind, d);
  if (copied != kDone) return copied;
  if (srcKind == dstKind) ListShiftMovedSource(d, b - a + 1, &a, &b);
  return DeleteRange(srcKind, a, b);
}
