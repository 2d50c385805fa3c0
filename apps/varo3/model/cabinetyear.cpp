// Groups moved within a year, and a year's groups and customers copied into another year.
#include <cstring>
#include <memory>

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
  if (ReadGrpFile(targetYear, dst.get()) == kRefused) return 0;
  for (const GrpRecord& g : src->rec) {
    if (g.flag == 0) continue;
    int no = UnusedGrpNo(*dst, targetYear), slot = FreeGrpSlotOf(*dst);
    if (no < 1 || slot < 0) return 0;
    GrpRecord& t = dst->rec[slot];
    std::memset(&t, 0, sizeof t);
    t.flag = 1;
    std::memcpy(t.name, g.name, sizeof t.name);
    t.grpNo = (uint16_t)no;
    char stem[16];
    MakeTanName(stem, targetYear, no, 0);
    PutField(t.tanStem, stem);
    // The shelf file is there before the group names it.
    const std::string shelf = TanFilePathOfStem(stem);
    if (!IsFile(shelf) && !ReportWhole(MakeTanFile(stem), shelf)) return 0;
    if (!WriteGrpRecord(*dst, targetYear, slot)) return 0;
    if (!CopyTanToYear(targetYear, t, sourceYear, g)) return 0;
  }
  return 1;
}

int CopyTanToYear(int targetYear, const GrpRecord& tg, int, const GrpRecord& sg) {
  StemLock stems;  // the other cabinet gives or frees no stem meanwhile
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  TanBlock src, dst;
  std::string why;
  if (ReportRead(ReadTanBlock(TanFilePathOfStem(FieldText(sg.tanStem)).c_str(), &src, &why), why) == kRefused)
    return 0;
  std::string dstStem = FieldText(tg.tanStem);
  if (!IsFile(TanFilePathOfStem(dstStem)) && !ReportWhole(MakeTanFile(dstStem.c_str()), TanFilePathOfStem(dstStem)))
    return 0;
  if (ReadTanFileByStem(dstStem.c_str(), &dst) == kRefused) return 0;
  for (int slot = 0; slot < kTanSlots; ++slot) {
    const TanRecord& c = src.rec[slot];
    if (c.flag == 0) continue;
    const int no = FreeCustomerNo(dst, targetYear, tg.grpNo);
    if (no < 1) return 0;
    TanRecord& t = dst.rec[slot];
    if (t.flag != 0) return 0;  // never over a customer of the target
    std::memset(&t, 0, sizeof t);
    t = c;
    t.copyOption = 0;
    std::memset(t.reserved253, 0, sizeof t.reserved253);
    t.flag = 1;
    t.tanNo = (uint16_t)no;
    char stem[16];
    MakeHikName(stem, targetYear, tg.grpNo, no, 0);
    PutField(t.hikStem, stem);
    // The drawers first, noted until the record names them: a copy ended halfway leaves no
    // customer without its drawers, and the next start removes drawers no record names.
    NoteLeftovers(LeftoverEntry{0, stem});
    for (int kind : {1, 2})
      if (!ReportWhole(MakeHikFile(stem, kind), HikFilePathOfStem(stem, kind))) return 0;
    if (!WriteTanRecord(tg, t, slot)) return 0;
    ForgetLeftovers(stem);
  }
  return 1;
}
