// Bringing a save set back into the cabinet: joined, extracted into a fresh staging
// folder and merged with new numbers and stems. A merge checks first (record files of the
// set, room in the cabinet) and changes nothing when a check fails; every file it makes or
// rewrites is staged and swapped in whole at the end, so that a failed copy, write or
// rename leaves the cabinet as it was.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "cabinet/cabinetfile.h"
#include "cabinet/identity.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "fdsave.h"
#include "leftovers.h"
#include "nolvik3/nolvik3.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/stagedreplace.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"
#include "treefiles_int.h"
#include "unlha32/unlha32.h"

using namespace cabinet;

namespace {

void Tell(HWND owner, const std::string& text) { MessageBox(owner, text.c_str(), "復元", MB_OK); }

const char* kNothingDone = "\n何も復元しませんでした。";

// A record file of the set in the staging folder: it must be there and sound.
template <typename Block>
bool ReadStaged(HWND owner, const std::string& name, Block* block,
                int (*reader)(const char*, Block*, std::string*)) {
  std::string why;
  int r = reader((FdStagingFolder() + name).c_str(), block, &why);
  if (r == kRead) return true;
  if (r == kMissing)
    Tell(owner, "保管ﾃﾞｰﾀに " + name + " がありません。" + kNothingDone);
  else
    Tell(owner, why + kNothingDone);
  return false;
}

// A record file of the cabinet that the merge writes into: it must be there and sound.
template <typename Block>
bool ReadTarget(HWND owner, const std::string& path, Block* block,
                int (*reader)(const char*, Block*, std::string*)) {
  std::string why;
  int r = reader(path.c_str(), block, &why);
  if (r == kRead) return true;
  Tell(owner, (r == kMissing ? "復元先のﾌｧｲﾙ " + path + " がありません。" : why) + kNothingDone);
  return false;
}

int UsedCount(const HikBlock& b) {
  int n = 0;
  for (const HikRecord& r : b.rec) n += r.flag != 0;
  return n;
}

// What a merge makes or rewrites: staged in the work folder and swapped into the cabinet
// when the merge has finished. Failures are told as the writes and copies tell them, under
// the cabinet file's own path.
class MergeFiles {
 public:
  MergeFiles() : swap_(std::string(GetWorkDrv().c_str()) + "FDSWAP") {}
  bool Begin(HWND owner) {
    if (swap_.Begin()) return true;
    Tell(owner, std::string("作業ﾌｫﾙﾀﾞを空けられません。") + kNothingDone);
    return false;
  }
  // A whole block into a file of the cabinet, new or rewritten.
  template <typename Block>
  bool Write(const std::string& path, const Block& block, int (*writer)(const char*, const Block&)) {
    return ReportWhole(writer(swap_.Stage(path).c_str(), block), path) == 1;
  }
  // One group record into the year's group file, the rest of the file as it is.
  bool WriteGrpSlotOf(const std::string& path, const GrpBlock& block, int slot) {
    const std::string staged = swap_.Stage(path);
    if (!CopyFile(path.c_str(), staged.c_str(), FALSE)) return ReportSingle(0, path) == 1;
    return ReportSingle(WriteGrpSlot(staged.c_str(), slot, block.rec[slot]), path) == 1;
  }
  // An estimate's files from the set to a new stem of a data folder.
  bool CopyEstimate(const std::string& from, const std::string& oldStem, const std::string& data,
                    const std::string& newStem) {
    size_t k = 0;
    while (k < folders_.size() && folders_[k] != data) ++k;
    if (k == folders_.size()) folders_.push_back(data);
    const std::string sub = "K" + std::to_string(k + 1);
    const std::string staged = plat::JoinSuitePath(swap_.StagingFolder(), sub) + "\\";
    std::vector<std::string> made;
    if (!plat::MakeDirs(staged)) return ReportEstimateCopyFailure(newStem);
    if (!CopyEstimateSet(from, oldStem, staged, newStem, false, &made)) return false;
    for (const std::string& file : made) {
      const std::string name = file.substr(staged.size());
      // A folder in the file's place refuses the copy, as a direct copy would.
      if (plat::IsDirectory(data + name)) return ReportEstimateCopyFailure(name);
      swap_.Stage(data + name, sub + "\\" + name);
    }
    return true;
  }
  bool Commit() {
    if (swap_.Commit()) return true;
    ReportWhole(0, swap_.FailedPath().empty() ? swap_.StagingFolder() : swap_.FailedPath());
    return false;
  }

 private:
  plat::StagedReplace swap_;
  std::vector<std::string> folders_;
};

// A restored customer's drawer (current kind) as a new drawer file, with the estimates'
// files copied to their new stems; the other kind gets an empty drawer when it has none.
bool MergeDrawer(const std::string& oldHikStem, const char* newHikStem, int y, int grpNo, int tanNo, MergeFiles& made) {
  const std::string stage = FdStagingFolder();
  const int kind = Cabinet().dataKind;
  const std::string data = DataFolder(kind);
  auto in = std::make_unique<HikBlock>();
  if (ReadHikBlock((stage + oldHikStem + ".hik").c_str(), in.get()) != kRead) return false;
  auto out = std::make_unique<HikBlock>();
  std::memset(out.get(), 0, sizeof *out);
  for (const HikRecord& r : in->rec) {
    if (r.flag == 0) continue;
    int slot = FreeHikSlotOf(*out), no = NewHikNoIn(*out);
    if (slot < 0 || no < 1) break;
    HikRecord rec = r;
    char stem[16];
    MakeMituStem(stem, y, grpNo, tanNo, no);
    rec.mituIdx = static_cast<uint16_t>(no);
    PutField(rec.stem, stem);
    if (!made.CopyEstimate(stage, FieldText(r.stem), data, stem)) return false;
    MarkNewHikRecord(rec, out.get(), HikFilePathOfStem(newHikStem, kind));  // a record restored anew, whatever the set held
    out->rec[slot] = rec;
  }
  if (!made.Write(HikFilePathOfStem(newHikStem, kind), *out, &WriteHikBlock)) return false;
  const int other = kind == 1 ? 2 : 1;
  if (!IsFile(HikFilePathOfStem(newHikStem, other))) {
    auto zero = std::make_unique<HikBlock>();
    std::memset(zero.get(), 0, sizeof *zero);
    if (!made.Write(HikFilePathOfStem(newHikStem, other), *zero, &WriteHikBlock)) return false;
  }
  return true;
}

// A restored shelf's customers into shelf block `shelf` of group grpNo: in their own slots
// (sameSlots) or in the first free ones, each with a new number, drawer stem and drawer.
bool MergeShelf(const TanBlock& restored, TanBlock& shelf, bool sameSlots, int y, int grpNo, MergeFiles& made) {
  for (int i = 0; i < kTanSlots; ++i) {
    const TanRecord& r = restored.rec[i];
    if (r.flag == 0) continue;
    int slot = sameSlots ? i : FreeTanSlotIn(shelf), no = NewTanNoIn(shelf);
    if (slot < 0 || no < 1) return false;
    TanRecord rec = r;
    char stem[16];
    MakeHikName(stem, y, grpNo, no, 0);
    rec.tanNo = static_cast<uint16_t>(no);
    PutField(rec.hikStem, stem);
    if (!MergeDrawer(FieldText(r.hikStem), stem, y, grpNo, no, made)) return false;
    shelf.rec[slot] = rec;
  }
  return true;
}

// Every drawer file a restored shelf needs is in the set.
bool HasDrawers(HWND owner, const TanBlock& restored) {
  auto drawer = std::make_unique<HikBlock>();
  for (const TanRecord& c : restored.rec)
    if (c.flag != 0 && !ReadStaged(owner, FieldText(c.hikStem) + ".hik", drawer.get(), &ReadHikBlock)) return false;
  return true;
}

int UsedTan(const TanBlock& b) {
  int n = 0;
  for (const TanRecord& r : b.rec) n += r.flag != 0;
  return n;
}

void ReloadTables(int y) {
  CabinetState& s = Cabinet();
  if (s.yearIndex != y) return;
  LoadGrpTable(y);
  if (s.grpSlot >= 0) LoadTanTable(y, s.grpSlot);
}

int MergeYear(HWND owner, const char* stem, int y) {
  StemLock stems;  // no other cabinet makes a group meanwhile
  if (!stems) return 0;
  auto year = std::make_unique<GrpBlock>();
  auto restored = std::make_unique<GrpBlock>();
  if (!ReadTarget(owner, GrpFilePath(y), year.get(), &ReadGrpBlock)) return 0;
  if (!ReadStaged(owner, std::string(stem) + ".grp", restored.get(), &ReadGrpBlock)) return 0;
  // Checks: every shelf and drawer file of the set, and a free slot for every group.
  auto shelf = std::make_unique<TanBlock>();
  int groups = 0, free = 0;
  for (const GrpRecord& g : restored->rec) {
    if (g.flag == 0) continue;
    ++groups;
    if (!ReadStaged(owner, FieldText(g.tanStem) + ".tan", shelf.get(), &ReadTanBlock)) return 0;
    if (!HasDrawers(owner, *shelf)) return 0;
  }
  for (const GrpRecord& g : year->rec) free += g.flag == 0;
  if (groups > free) {
    Tell(owner, "これ以上作成できません。");
    return 0;
  }
  MergeFiles made;
  if (!made.Begin(owner)) return 0;
  for (const GrpRecord& g : restored->rec) {
    if (g.flag == 0) continue;
    int slot = FreeGrpSlotOf(*year), no = UnusedGrpNo(*year, y);
    if (slot < 0 || no < 1) return 0;
    GrpRecord rec = g;
    char tanStem[16];
    MakeTanName(tanStem, y, no, 0);
    rec.grpNo = static_cast<uint16_t>(no);
    PutField(rec.tanStem, tanStem);
    // Read again for the merge: a failed read is never merged as data.
    if (!ReadStaged(owner, FieldText(g.tanStem) + ".tan", shelf.get(), &ReadTanBlock)) return 0;
    auto merged = std::make_unique<TanBlock>();
    std::memset(merged.get(), 0, sizeof *merged);
    if (!MergeShelf(*shelf, *merged, true, y, no, made)) return 0;
    if (!made.Write(TanFilePathOfStem(tanStem), *merged, &WriteTanBlock)) return 0;
    year->rec[slot] = rec;
  }
  if (!made.Write(GrpFilePath(y), *year, &WriteGrpBlock) || !made.Commit()) return 0;
  ReloadTables(y);
  return 1;
}

int MergeGrp(HWND owner, const char* setName, const char* stem, int y, int grpSlot) {
  if (grpSlot < 0 || grpSlot >= kGrpSlots) return 0;
  // The group chosen, where the group file holds it now: another cabinet may have made,
  // moved or deleted groups since the screen read it.
  StemLock stems;
  if (!stems) return 0;
  const bool seen = Cabinet().yearIndex == y;
  const GrpRecord shown = seen ? Cabinet().grp.rec[grpSlot] : GrpRecord{};
  auto year = std::make_unique<GrpBlock>();
  auto restored = std::make_unique<TanBlock>();
  if (!ReadTarget(owner, GrpFilePath(y), year.get(), &ReadGrpBlock)) return 0;
  if (shown.flag != 0) {
    grpSlot = FindGrpRecord(*year, shown);
    if (grpSlot < 0) {
      ReportGrpGone(shown, "何も復元しませんでした。");
      return 0;
    }
  } else if (seen && year->rec[grpSlot].flag != 0) {
    Tell(owner, std::string("この位置には、他でグループが登録されました。") + kNothingDone);
    return 0;
  }
  if (!ReadStaged(owner, std::string(stem) + ".tan", restored.get(), &ReadTanBlock)) return 0;
  if (!HasDrawers(owner, *restored)) return 0;
  GrpRecord target = year->rec[grpSlot];
  const bool isNew = target.flag == 0;
  auto shelf = std::make_unique<TanBlock>();
  std::memset(shelf.get(), 0, sizeof *shelf);
  if (isNew) {
    int no = UnusedGrpNo(*year, y);
    if (no < 1) {
      Tell(owner, "これ以上作成できません。");
      return 0;
    }
    std::memset(&target, 0, sizeof target);
    target.flag = 1;
    PutText(target.name, setName ? setName : "");
    target.grpNo = static_cast<uint16_t>(no);
    char tanStem[16];
    MakeTanName(tanStem, y, no, 0);
    PutField(target.tanStem, tanStem);
  } else {
    if (!ReadTarget(owner, TanFilePathOfStem(FieldText(target.tanStem)), shelf.get(), &ReadTanBlock)) return 0;
    int free = 0;
    for (const TanRecord& c : shelf->rec) free += c.flag == 0;
    if (UsedTan(*restored) > free) {
      Tell(owner, "これ以上作成できません。");
      return 0;
    }
  }
  MergeFiles made;
  if (!made.Begin(owner)) return 0;
  if (!MergeShelf(*restored, *shelf, isNew, y, target.grpNo, made)) return 0;
  const std::string shelfPath = TanFilePathOfStem(FieldText(target.tanStem));
  if (!made.Write(shelfPath, *shelf, &WriteTanBlock)) return 0;
  if (isNew) {
    year->rec[grpSlot] = target;
    if (!made.WriteGrpSlotOf(GrpFilePath(y), *year, grpSlot)) return 0;
  }
  if (!made.Commit()) return 0;
  ReloadTables(y);
  return 1;
}

// The customer merge of all, a period (chosen == nullptr) or the chosen slots.
int MergeTan(HWND owner, const TanRecord& target, const char* stem, int y, int grpSlot, int tanSlot,
             int newNumbers, int from, int to, const int* chosen) {
  CabinetState& s = Cabinet();
  // The customer chosen, where its shelf holds it now (another cabinet may have deleted it
  // and made another in its place); no other cabinet changes its drawer meanwhile.
  StemLock stems;
  if (!stems) return 0;
  auto shelf = std::make_unique<TanBlock>();
  if (grpSlot < 0 || grpSlot >= kGrpSlots || s.yearIndex != y ||
      ReadTanBlock(TanFilePathOfStem(FieldText(s.grp.rec[grpSlot].tanStem)).c_str(), shelf.get()) != kRead ||
      FindCustomerIn(*shelf, target) < 0) {
    Tell(owner, std::string("復元先の取引先がありません。") + kNothingDone);
    return 0;
  }
  const std::string drawerStem = FieldText(target.hikStem);
  const std::string drawerPath = HikFilePathOfStem(drawerStem, s.dataKind);
  auto drawer = std::make_unique<HikBlock>();
  auto saved = std::make_unique<HikBlock>();
  if (!ReadTarget(owner, drawerPath, drawer.get(), &ReadHikBlock)) return 0;
  if (!ReadStaged(owner, std::string(stem) + ".hik", saved.get(), &ReadHikBlock)) return 0;

  const int count = chosen ? CountChosenUsed(chosen, *saved) : CountDateMatches(*saved, from, to);
  const int free = kHikSlots - UsedCount(*drawer);
  if (chosen ? !CountFreeHikSlots(chosen, *drawer) : free < count) {
    Tell(owner, "復元先の引き出しの数がたりません");
    return 0;
  }
  if (count == 0) {
    Tell(owner, "復元する見積/請求書がありません");
    return 0;
  }

  char prefix[64] = {};
  int last = 0;
  const int advance = s.mituNoAdvance[s.screenKind == 1 ? 0 : 1];
  long counter = 0;
  if (newNumbers) {
    GetMituNoV3(prefix, &last);
    counter = last + ((advance == 1 && last != 9999) ? 1 : 0);
  }

  // The drawer's records move down behind the restored ones, in their order.
  auto out = std::make_unique<HikBlock>();
  std::memset(out.get(), 0, sizeof *out);
  int at = count;
  for (const HikRecord& r : drawer->rec)
    if (r.flag != 0 && at < kHikSlots) out->rec[at++] = r;

  const std::string stage = FdStagingFolder();
  const std::string data = DataFolder(s.dataKind);
  MergeFiles made;
  if (!made.Begin(owner)) return 0;
  int placed = 0;
  for (int i = 0; i < kHikSlots && placed < count; ++i) {
    const HikRecord& r = saved->rec[i];
    if (chosen) {
      if (r.flag == 0 || !IsChosenSlot(chosen, i)) continue;
    } else {
      if (r.flag == 0) break;  // the saved drawer is packed
      if (!IsFdSaveRestoreDateCheck(FieldText(r.date).c_str(), from, to)) continue;
    }
    int slot = FreeHikSlotOf(*out), no = NewHikNoIn(*out);
    if (slot < 0 || no < 1) break;
    HikRecord rec = r;
    rec.mituIdx = static_cast<uint16_t>(no);
    if (target.reflect == 1) {
      std::memcpy(rec.cust.name, target.name, sizeof rec.cust.name);
      std::memcpy(rec.cust.yubin, target.yubin, sizeof rec.cust.yubin);
      std::memcpy(rec.cust.ken, target.ken, sizeof rec.cust.ken);
      std::memcpy(rec.cust.shi, target.shi, sizeof rec.cust.shi);
      std::memcpy(rec.cust.chou, target.chou, sizeof rec.cust.chou);
      std::memcpy(rec.cust.banchi, target.banchi, sizeof rec.cust.banchi);
      std::memcpy(rec.cust.tel, target.tel, sizeof rec.cust.tel);
      std::memcpy(rec.cust.fax, target.fax, sizeof rec.cust.fax);
    }
    if (newNumbers) {
      PutText(rec.mituNo, crt_format("%s%ld", prefix, counter));
      if (advance == 1) ++counter;
    }
    char newStem[16];
    std::snprintf(newStem, sizeof newStem, "%s%02x1", drawerStem.c_str(), no);
    PutField(rec.stem, newStem);
    if (!made.CopyEstimate(stage, FieldText(r.stem), data, newStem)) return 0;
    MarkNewHikRecord(rec, out.get(), drawerPath);  // a record restored anew, whatever the set held
    out->rec[slot] = rec;
    ++placed;
  }
  if (!made.Write(drawerPath, *out, &WriteHikBlock) || !made.Commit()) return 0;
  if (newNumbers && advance == 1) SetMituNoV3(prefix, static_cast<int>(counter - 1));
  if (s.yearIndex == y && s.grpSlot == grpSlot) {
    LoadTanTable(y, grpSlot);
    if (s.tanSlot == tanSlot) LoadHikTable(drawerStem.c_str());
  }
  return 1;
}

// Join, extract, merge and clear: the frame of every restore. The work stem comes from the
// disk's index: only a plain stem of letters and digits names staged files.
template <typename Merge>
int RestoreFrame(HWND owner, const char* drive, const char* setName, const char* stem, int volumes, Merge merge) {
  if (!stem || !*stem) {
    Tell(owner, std::string("復元する保管ﾃﾞｰﾀが一覧から選ばれていません。") + kNothingDone);
    return 0;
  }
  if (!IsPlainStemField(stem, std::strlen(stem))) {
    Tell(owner, std::string("保管ﾃﾞｰﾀの索引が正しくありません。") + kNothingDone);
    return 0;
  }
  int r = FdExtractSet(owner, drive, setName, volumes, "", "復元");
  if (r == 0) return 0;
  int merged = r == 1 ? merge() : 0;
  FdCleanUp(setName);
  return merged;
}

}  // namespace

int FdExtractSet(HWND owner, const char* drive, const char* setName, int volumes, const char* patterns,
                 const char* caption) {
  // The name becomes paths on the disk and in the work folder.
  if (!IsPlainSetName(setName)) {
    MessageBox(owner, "ﾌｧｲﾙ名に使えない文字があります。", caption, MB_OK);
    return 0;
  }
  if (!SaveFdToWork(owner, kFdProgram, drive, setName, volumes)) return 0;
  if (!ClearFdStaging()) {
    MessageBox(owner, "作業ﾌｫﾙﾀﾞを空けられません。", caption, MB_OK);
    return -1;
  }
  std::string line = "x -mcn \"" + FdJoinedArchive(setName) + "\" \"" + FdStagingFolder() + "\"";
  if (patterns && *patterns) line += std::string(" ") + patterns;
  char out[256] = {};
  ArcModeSwitchA(0);
  ArcModeSwitchB(1);
  if (ArcCommand(owner, line.c_str(), out, sizeof out) != 0) {
    MessageBox(owner, out[0] ? out : "展開に失敗しました。", caption, MB_OK);
    return -1;
  }
  return 1;
}

void FdCleanUp(const char* setName) {
  ClearFdStaging();
  std::string archive = FdJoinedArchive(setName);
  if (IsFile(archive)) DeleteFile(archive.c_str());
}

int CountDateMatches(const HikBlock& block, int from, int to) {
  int n = 0;
  for (const HikRecord& r : block.rec) {
    if (r.flag == 0) break;
    n += IsFdSaveRestoreDateCheck(FieldText(r.date).c_str(), from, to) == 1;
  }
  return n;
}

int IsChosenSlot(const int* chosen, int slot) {
  if (!chosen) return 0;
  for (int i = 0; i < kHikSlots; ++i)
    if (chosen[i] != -1 && chosen[i] == slot) return 1;
  return 0;
}

int CountChosenUsed(const int* chosen, const HikBlock& block) {
  int n = 0;
  for (int i = 0; i < kHikSlots; ++i)
    if (block.rec[i].flag != 0 && IsChosenSlot(chosen, i)) ++n;
  return n;
}

int RestoreYearFromWork(HWND owner, const char* drive, const char* setName, const char* stem, int y, int volumes) {
  return RestoreFrame(owner, drive, setName, stem, volumes, [&] { return MergeYear(owner, stem, y); });
}

int RestoreGrpFromWork(HWND owner, const char* drive, const char* setName, const char* stem, int y, int volumes,
                       int grpSlot) {
  return RestoreFrame(owner, drive, setName, stem, volumes, [&] { return MergeGrp(owner, setName, stem, y, grpSlot); });
}

int RestoreTanFromWork(HWND owner, const TanRecord& target, const char* drive, const char* setName,
                       const char* stem, int y, int grpSlot, int tanSlot, int newNumbers, int from, int to,
                       int volumes) {
  return RestoreFrame(owner, drive, setName, stem, volumes, [&] {
    return MergeTan(owner, target, stem, y, grpSlot, tanSlot, newNumbers, from, to, nullptr);
  });
}

int RestoreTanChosenFromWork(HWND owner, const TanRecord& target, const char* drive, const char* setName,
                             const char* stem, int y, int grpSlot, int tanSlot, int newNumbers, const int* chosen,
                             int volumes) {
  return RestoreFrame(owner, drive, setName, stem, volumes, [&] {
    return MergeTan(owner, target, stem, y, grpSlot, tanSlot, newNumbers, 0, 0, chosen);
  });
}
