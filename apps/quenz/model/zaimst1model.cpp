#include "zaimst1model.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mstlist.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/stagedreplace.h"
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

// ---- A command's changes -----------------------------------------------------------------
// The lists a command changes are copies until the end, and every master file it changes
// is a staged copy in the folder beside the trade's sets ("<set + 1>\<name>" inside it),
// edited there by the master's own writers. At the end the staged files are swapped in
// together, and only after the swap stands do the lists in memory take their new state, by
// copies that cannot fail. Until then the user's files and the lists are as they were.
class ZaiMst1Lists::Change {
 public:
  explicit Change(ZaiMst1Lists& owner)
      : owner_(owner), swap_(plat::StagingFolderFor((const char*)GetMstDrv(owner.trade_, -1))) {}

  bool Begin() { return swap_.Begin(); }

  // The list as the command leaves it, copied from the one in memory when first changed.
  ZaiGroupRec* List(int kind) {
    if (!lists_[kind]) {
      auto copy = std::make_unique<ZaiGroupRec[]>(kMax);
      std::memcpy(copy.get(), owner_.lists_[kind], sizeof owner_.lists_[kind]);
      lists_[kind] = std::move(copy);
    }
    return lists_[kind].get();
  }
  const ZaiGroupRec* View(int kind) const { return lists_[kind] ? lists_[kind].get() : owner_.lists_[kind]; }
  // The list is written at the end; reread, the list in memory becomes what the file holds.
  void Write(int kind, bool reread) {
    List(kind);
    write_[kind] = true;
    reread_[kind] = reread;
  }

  // Whether the file exists as the command has left it so far.
  bool Exists(int set, const std::string& name) const {
    if (const File* f = Find(set, name)) return f->present;
    return plat::FileExists(SetFolder(set) + name);
  }
  // The folder to read the file from: its staged copy once it has one.
  std::string ReadFolder(int set, const std::string& name) const {
    return Find(set, name) ? StagedFolder(set) : SetFolder(set);
  }
  std::string StagedFolder(int set) const {
    return plat::JoinSuitePath(swap_.StagingFolder(), std::to_string(set + 1)) + "\\";
  }
  // A staged copy of the file to be edited in StagedFolder(set): the file as it is, or an
  // empty one where there is none. False when it cannot be made.
  bool Fetch(int set, const std::string& name) {
    File* f = Find(set, name);
    if (f && f->present) return true;
    const std::string staged = StagedFolder(set) + name;
    const std::string real = SetFolder(set) + name;
    bool made;
    if (!f && plat::FileExists(real)) {
      made = plat::MakeDirs(StagedFolder(set)) && CopyFile(real.c_str(), staged.c_str(), FALSE);
    } else {
      made = plat::MakeDirs(StagedFolder(set)) && plat::WriteWholeFile(staged, "");
    }
    if (!made) return false;
    if (f)
      f->present = true;
    else
      files_.push_back(File{set, name, true});
    return true;
  }
  // The file is gone after the command.
  void Drop(int set, const std::string& name) {
    if (File* f = Find(set, name)) {
      f->present = false;
      return;
    }
    files_.push_back(File{set, name, false});
  }

  // Writes the changed lists, swaps every staged file in and then gives the lists in
  // memory their new state. False, with nothing changed, when a step failed.
  bool Commit() {
    std::unique_ptr<ZaiGroupRec[]> reread[kKinds];
    for (int k = 0; k < kKinds; ++k)
      if (write_[k] && !StageList(k, reread[k])) return false;
    for (const File& f : files_) {
      const std::string target = SetFolder(f.set) + f.name;
      if (!f.present) {
        swap_.Clear(target);
      } else if (swap_.Stage(target, std::to_string(f.set + 1) + "\\" + f.name).empty()) {
        return false;
      }
    }
    if (!swap_.Commit()) return false;
    // The files hold the new state: nothing below allocates or fails.
    for (int k = 0; k < kKinds; ++k) {
      if (!lists_[k]) continue;
      std::memcpy(owner_.lists_[k], reread[k] ? reread[k].get() : lists_[k].get(), sizeof owner_.lists_[k]);
      owner_.changed_[k] = !write_[k];
    }
    return true;
  }

 private:
  struct File {
    int set;
    std::string name;
    bool present;   // false: the file is gone after the command
  };
  const File* Find(int set, const std::string& name) const {
    for (const File& f : files_)
      if (f.set == set && f.name == name) return &f;
    return nullptr;
  }
  File* Find(int set, const std::string& name) {
    return const_cast<File*>(static_cast<const Change*>(this)->Find(set, name));
  }
  std::string SetFolder(int set) const { return (const char*)GetMstDrv(owner_.trade_, set); }

  // The list's file staged, and what reading it back gives when asked for.
  bool StageList(int kind, std::unique_ptr<ZaiGroupRec[]>& reread) {
    ZaiGroupRec* list = lists_[kind].get();
    int count = 0;
    for (int i = kMax - 1; i >= 0 && !count; --i)
      if (UsedRec(list[i])) count = i + 1;
    std::string content;
    // A record with a value wider than its columns has no line: nothing is written.
    if (!ZaiMst1Lines(list, count, content)) return false;
    if (reread_[kind]) {
      reread = std::make_unique<ZaiGroupRec[]>(kMax);
      size_t at = 0;
      for (int i = 0; i < count; ++i) {
        const size_t end = content.find('\n', at);
        ExtractToMst1(content.substr(at, end - at).c_str(), &reread[i]);
        at = end + 1;
      }
    }
    const std::string name = "zairyou1.mst";
    if (!plat::MakeDirs(StagedFolder(kind))) return false;
    plat::AtomicFile out(StagedFolder(kind) + name, true);
    if (!out.ok() || !out.Write(content.data(), content.size()) || !out.Commit()) return false;
    if (File* f = Find(kind, name))
      f->present = true;
    else
      files_.push_back(File{kind, name, true});
    return true;
  }

  ZaiMst1Lists& owner_;
  plat::StagedReplace swap_;
  std::unique_ptr<ZaiGroupRec[]> lists_[kKinds];
  bool write_[kKinds] = {};
  bool reread_[kKinds] = {};
  std::vector<File> files_;
};

bool ZaiMst1Lists::WriteChanged() {
  if (!AnyChanged()) return true;
  Change c(*this);
  if (!c.Begin()) return false;
  for (int k = 0; k < kKinds; ++k)
    if (changed_[k]) c.Write(k, false);
  return c.Commit();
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

int ZaiMst1Lists::FreeCodeIn(const ZaiGroupRec* list) {
  std::vector<bool> taken(30000, false);
  for (int i = 0; i < kMax; ++i)
    if (UsedRec(list[i]) && list[i].groupCode > 0 && list[i].groupCode < 30000) taken[list[i].groupCode] = true;
  for (int c = 1; c < 30000; ++c)
    if (!taken[c]) return c;
  return 0;
}

int ZaiMst1Lists::FreeNumberIn(const ZaiGroupRec* list) {
  bool taken[kMax + 1] = {};
  for (int i = 0; i < kMax; ++i)
    if (UsedRec(list[i]) && list[i].fileNo > 0 && list[i].fileNo <= kMax) taken[list[i].fileNo] = true;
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

namespace {
std::string ItemName(int fileNo) {
  char name[32];
  std::snprintf(name, sizeof name, "zai%03d-3.mst", fileNo);
  return name;
}
const char kKindsName[] = "zairyou2.mst";
}  // namespace

bool ZaiMst1Lists::RemoveFiles(Change& c, int kind, int i) {
  const ZaiGroupRec* list = c.View(kind);
  const ZaiGroupRec r = list[i];
  if (c.Exists(kind, kKindsName) &&
      (!c.Fetch(kind, kKindsName) || !DelZaiMst2GroupIn(c.StagedFolder(kind), r.groupCode)))
    return false;
  bool shared = false;
  for (int j = 0; j < kMax; ++j)
    if (j != i && UsedRec(list[j]) && list[j].fileNo == r.fileNo) shared = true;
  const std::string item = ItemName(r.fileNo);
  if (!shared) {
    c.Drop(kind, item);
    return true;
  }
  return !c.Exists(kind, item) ||
         (c.Fetch(kind, item) && DelZaiMst3GroupIn(c.StagedFolder(kind), r.fileNo, r.groupCode));
}

ZaiMst1Lists::Result ZaiMst1Lists::RemoveGroup(int kind, int i) {
  if (i < 0 || i >= kMax) return kDone;
  Change c(*this);
  if (!c.Begin() || !RemoveFiles(c, kind, i)) return kWriteFailed;
  ClearRec(c.List(kind)[i]);   // the list is written later, with the user's other edits
  return c.Commit() ? kDone : kWriteFailed;
}

ZaiMst1Lists::Result ZaiMst1Lists::Insert(int kind, int r) {
  if (r < 0 || r >= kMax) return kDone;
  if (!ListMakeRoom(lists_[kind], (int)kMax, r, 1, UsedRec, ClearRec)) return kNoRoom;
  changed_[kind] = true;
  return kDone;
}

bool ZaiMst1Lists::DeleteIn(Change& c, int kind, int a, int b) {
  ZaiGroupRec* list = c.List(kind);
  for (int i = a; i <= b; ++i) {
    if (!UsedRec(list[i]) && list[i].groupCode == 0) continue;
    if (!RemoveFiles(c, kind, i)) return false;
    // Its names are gone: a later record of the block no longer shares its file.
    ClearRec(list[i]);
  }
  ListDeleteRange(list, (int)kMax, a, b, ClearRec);
  c.Write(kind, true);
  return true;
}

ZaiMst1Lists::Result ZaiMst1Lists::DeleteRange(int kind, int a, int b) {
  if (a > b) std::swap(a, b);
  if (a < 0) a = 0;
  if (b >= kMax) b = kMax - 1;
  Change c(*this);
  if (!c.Begin() || !DeleteIn(c, kind, a, b) || !c.Commit()) return kWriteFailed;
  return kDone;
}

ZaiMst1Lists::Result ZaiMst1Lists::CopyIn(Change& c, int srcKind, int a, int b, int dstKind, int d) {
  const int n = b - a + 1;
  const ZaiGroupRec* src = c.View(srcKind);
  const std::vector<ZaiGroupRec> taken(src + a, src + b + 1);
  ZaiGroupRec* dst = c.List(dstKind);
  if (!ListMakeRoom(dst, (int)kMax, d, n, UsedRec, ClearRec)) return kNoRoom;
  // A kind without a types file yet gets an empty one to copy into; a source without one
  // has no types to bring.
  if (!c.Fetch(dstKind, kKindsName)) return kWriteFailed;
  const bool sourceTypes = c.Exists(srcKind, kKindsName);
  for (int i = 0; i < n; ++i) {
    const ZaiGroupRec& old = taken[(size_t)i];
    if (!UsedRec(old)) continue;   // an empty row of the block stays empty
    ZaiGroupRec& r = dst[d + i];
    r = old;
    r.name[0] = 0;   // not yet counted as used while the free code is chosen
    r.groupCode = FreeCodeIn(dst);
    r.fileNo = (int16_t)FreeNumberIn(dst);
    std::memcpy(r.name, old.name, sizeof r.name);
    if (sourceTypes &&
        !CopyZaiMst2_3(c.StagedFolder(dstKind), r.groupCode, c.ReadFolder(srcKind, kKindsName), old.groupCode))
      return kWriteFailed;
    // The new group has its names file, empty when the source group has none.
    const std::string from = ItemName(old.fileNo);
    if (!c.Fetch(dstKind, ItemName(r.fileNo)) ||
        (c.Exists(srcKind, from) && !CopyZaiMst3_4(c.StagedFolder(dstKind), r.fileNo, r.groupCode, -1,
                                                   c.ReadFolder(srcKind, from), old.fileNo, old.groupCode, -1)))
      return kWriteFailed;
  }
  c.Write(dstKind, true);
  return kDone;
}

namespace {
// A block a..b copied to d: kDone when there is nothing to do, kNoRoom when the last n
// records of the destination are not free or the block would end beyond record 499.
bool BlockFits(const ZaiGroupRec* dst, int a, int b, int d, ZaiMst1Lists::Result* result) {
  if (a < 0 || b >= ZaiMst1Lists::kMax || d < 0 || d >= ZaiMst1Lists::kMax) {
    *result = ZaiMst1Lists::kDone;
    return false;
  }
  const int n = b - a + 1;
  if (d + n > ZaiMst1Lists::kMax || !ListHasRoom(dst, (int)ZaiMst1Lists::kMax, n, UsedRec)) {
    *result = ZaiMst1Lists::kNoRoom;
    return false;
  }
  return true;
}
}  // namespace

ZaiMst1Lists::Result ZaiMst1Lists::CopyBlock(int srcKind, int a, int b, int dstKind, int d) {
  return CopyOrMoveBlock(srcKind, a, b, dstKind, d, false);
}

ZaiMst1Lists::Result ZaiMst1Lists::MoveBlock(int srcKind, int a, int b, int dstKind, int d) {
  return CopyOrMoveBlock(srcKind, a, b, dstKind, d, true);
}

// A move is the copy and the (shifted) source block's delete in one swap.
ZaiMst1Lists::Result ZaiMst1Lists::CopyOrMoveBlock(int srcKind, int a, int b, int dstKind, int d, bool move) {
  if (a > b) std::swap(a, b);
  Result result;
  if (!BlockFits(lists_[dstKind], a, b, d, &result)) return result;
  Change c(*this);
  if (!c.Begin()) return kWriteFailed;
  result = CopyIn(c, srcKind, a, b, dstKind, d);
  if (result != kDone) return result;
  if (move) {
    if (srcKind == dstKind) ListShiftMovedSource(d, b - a + 1, &a, &b);
    if (!DeleteIn(c, srcKind, a, b)) return kWriteFailed;
  }
  return c.Commit() ? kDone : kWriteFailed;
}
