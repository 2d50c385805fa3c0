// Groups moved within a year, and a year's groups and customers copied into another year.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "leftovers.h"
#include "plat/msgbox.h"
#include "treefiles_int.h"

using namespace cabinet;

int MoveGrpRecord(const char* yearStem, int toSlot, int fromSlot) {
  if (toSlot == fromSlot) return 1;
  if (toSlot < 0 || toSlot >= kGrpSlots || fromSlot < 0 || fromSlot >= kGrpSlots) return 0;
  CabinetState& s = Cabinet();
  if (s.yearIndex < 0) return 0;
  // The group file as it is now: another cabinet may have made, moved or deleted groups
  // since this one read it. The group chosen moves; nothing else of the file changes.
  StemLock stems;
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  auto grp = std::make_unique<GrpBlock>();
  const int at = ShownGrpNow(s.yearIndex, fromSlot, grp.get(), "移動していません。");
  if (at < 0) return 0;
  if (grp->rec[toSlot].flag != 0) {  // only into an empty slot: no group is lost
    CabinetMessage("ｸﾞﾙｰﾌﾟの登録されている所への移動はできません。", "確認", MB_OK);
    return 0;
  }
  grp->rec[toSlot] = grp->rec[at];
  std::memset(&grp->rec[at], 0, sizeof(GrpRecord));
  if (!WriteGrpFile(yearStem, *grp)) return 0;
  s.grp = *grp;
  return 1;
}

int CopyGrpYear(int targetYear, int sourceYear) {
  StemLock stems;  // no other cabinet makes a group of the target year meanwhile
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  auto src = std::make_unique<GrpBlock>();
  auto dst = std::make_unique<GrpBlock>();
  std::string why;
  if (ReportRead(ReadGrpBlock(GrpFilePath(sourceYear).c_str(), src.get(), &why), why) == kRefused) return 0;
  const int read = ReadGrpFile(targetYear, dst.get());
  if (read == kRefused) return 0;
  char year[16];
  MakeGrpName(year, targetYear, 0);
  // The year's group file stands before any shelf of the copy: shelves of a year without
  // one would keep the next start from removing what a cut copy left.
  if (read != kRead && !WriteGrpFile(year, *dst)) return 0;
  // Every shelf and drawer is made, noted, before the one write of the group file that
  // names them all: a copy cut short shows nothing, and the next start takes it back. (A
  // list that cannot be written costs only the removal of what a kill would leave.)
  const LeftoverEntry copying{kLeftoverYearCopy, year};
  NoteLeftovers(copying);
  std::vector<std::string> made;
  int ok = 1;
  for (const GrpRecord& g : src->rec) {
    if (g.flag == 0) continue;
    int no = UnusedGrpNo(*dst, targetYear), slot = FreeGrpSlotOf(*dst);
    if (no < 1 || slot < 0) {
      ok = 0;  // the groups copied so far stand
      break;
    }
    GrpRecord t;
    std::memset(&t, 0, sizeof t);
    t.flag = 1;
    std::memcpy(t.name, g.name, sizeof t.name);
    t.grpNo = (uint16_t)no;
    char stem[16];
    MakeTanName(stem, targetYear, no, 0);
    PutField(t.tanStem, stem);
    NoteLeftovers(LeftoverEntry{kLeftoverShelf, stem});
    if (!CopyTanToYear(targetYear, t, sourceYear, g)) {
      ok = 0;
      break;
    }
    made.push_back(stem);
    dst->rec[slot] = t;
  }
  if (!made.empty() && !WriteGrpFile(year, *dst)) return 0;  // the next start takes the copy back
  // Named now: the notes go, all in one write (the shelves' entries with their drawers').
  SettleLeftovers(made, {copying});
  return ok;
}

int CopyTanToYear(int targetYear, const GrpRecord& tg, int, const GrpRecord& sg) {
  StemLock stems;  // the other cabinet gives or frees no stem meanwhile
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  auto src = std::make_unique<TanBlock>(), dst = std::make_unique<TanBlock>();
  std::string why;
  if (ReportRead(ReadTanBlock(TanFilePathOfStem(FieldText(sg.tanStem)).c_str(), src.get(), &why), why) == kRefused)
    return 0;
  const std::string dstStem = FieldText(tg.tanStem);
  if (IsFile(TanFilePathOfStem(dstStem))) return 0;  // a shelf of its own, never one another group had
  std::memset(dst.get(), 0, sizeof *dst);
  for (int slot = 0; slot < kTanSlots; ++slot) {
    const TanRecord& c = src->rec[slot];
    if (c.flag == 0) continue;
    const int no = FreeCustomerNo(*dst, targetYear, tg.grpNo);
    if (no < 1) return 0;
    TanRecord& t = dst->rec[slot];
    t = c;
    t.copyOption = 0;
    std::memset(t.reserved253, 0, sizeof t.reserved253);
    t.flag = 1;
    t.tanNo = (uint16_t)no;
    char stem[16];
    MakeHikName(stem, targetYear, tg.grpNo, no, 0);
    PutField(t.hikStem, stem);
    // The drawers first, noted until a group names the shelf that names them.
    NoteLeftovers(LeftoverEntry{0, stem});
    for (int kind : {1, 2})
      if (!ReportWhole(MakeHikFile(stem, kind), HikFilePathOfStem(stem, kind))) return 0;
  }
  return WriteTanFileByStem(dstStem.c_str(), *dst) == 1 ? 1 : 0;
}
