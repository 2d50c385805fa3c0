/*
 * Duplicates a group by walking down from its record to its shelf, each customer's drawer of both
 * data kinds and each estimate's files, giving every level a stem built on the new one above it.
 * The stem lock is held from the fresh read of the group files to the end. Writing goes the other
 * way: estimate files, drawer, shelf and at last the group file, so a copy that stops midway is
 * never listed as a group. The data kind in the shared cabinet state is switched during the walk
 * and put back afterwards.
 */
#include "cabinetgrpcopy.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cabinet/cabinetfile.h"
#include "cabinet/identity.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "leftovers.h"
#include "plat/msgbox.h"

using cabinet::kGrpSlots;
using cabinet::kTanSlots;

int CopyGrpInYear(int srcYear, int srcSlot, int yearIndex, int toSlot) {
  if (srcSlot < 0 || srcSlot >= kGrpSlots || toSlot < 0 || toSlot >= kGrpSlots) return 0;
  CabinetState& s = Cabinet();
  if (srcYear != s.yearIndex || s.grp.rec[srcSlot].flag == 0) return 0;
  // The group chosen, found in the group files as they are now: another cabinet may have
  // made, moved or deleted groups since this one read its table.
  const cabinet::GrpRecord shown = s.grp.rec[srcSlot];
  StemLock stems;
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  auto srcGrp = std::make_unique<cabinet::GrpBlock>();
  auto grp = std::make_unique<cabinet::GrpBlock>();
  if (ReadGrpNow(srcYear, srcGrp.get()) != cabinet::kRead || ReadGrpNow(yearIndex, grp.get()) != cabinet::kRead)
    return 0;
  // From here srcSlot is a slot of the file just read, no longer of the table the user chose from.
  srcSlot = FindGrpRecord(*srcGrp, shown);
  if (srcSlot < 0) {
    ReportGrpGone(shown, "複写していません。");
    return 0;
  }
  if (grp->rec[toSlot].flag != 0) {
    CabinetMessage("ｸﾞﾙｰﾌﾟの登録されている所への移動はできません。", "確認", MB_OK);
    return 0;
  }
  const int no = UnusedGrpNo(*grp, yearIndex);
  if (no <= 0) return 0;
  cabinet::GrpRecord target = srcGrp->rec[srcSlot];
  target.grpNo = (uint16_t)no;
  char yearStem[16];
  MakeGrpName(yearStem, yearIndex, 0);
  char shelfStem[16];
  // The year's stem with the group number in two decimal digits: number 7 adds "07".
  std::snprintf(shelfStem, sizeof shelfStem, "%s%02d", yearStem, no);
  cabinet::PutField(target.tanStem, shelfStem);
  const std::string oldShelf = cabinet::FieldText(srcGrp->rec[srcSlot].tanStem);
  auto src = std::make_unique<cabinet::TanBlock>();
  if (ReadTanFileByStem(oldShelf.c_str(), src.get()) == -1) return 0;
  auto shelf = std::make_unique<cabinet::TanBlock>(*src);
  // ReadHikFile and WriteHikFileByStem take the kind from the shared state, so it is changed for
  // each pass. The loops leave by ok and break, never by return, so that the kind is always
  // restored.
  const int keepKind = s.dataKind;
  int ok = 1;
  for (int kind = 1; kind <= 2 && ok; ++kind) {
    s.dataKind = kind;
    for (int i = 0; i < kTanSlots && ok; ++i) {
      const cabinet::TanRecord& c = src->rec[i];
      if (c.flag == 0) continue;
      char drawerStem[16];
      std::snprintf(drawerStem, sizeof drawerStem, "%s%02d", shelfStem, c.tanNo);
      // Both passes put the same stem here: one hikStem serves the customer's drawers of both
      // kinds.
      cabinet::PutField(shelf->rec[i].hikStem, drawerStem);
      auto drawer = std::make_unique<cabinet::HikBlock>();
      if (ReadHikFile(cabinet::FieldText(c.hikStem).c_str(), drawer.get()) == -1) {
        ok = 0;
        break;
      }
      for (auto& e : drawer->rec) {
        if (e.flag == 0) continue;
        const std::string oldEstimate = cabinet::FieldText(e.stem);
        char newStem[16];
        // The estimate number goes in as two hex digits followed by a 1: number 10 adds "0a1". The
        // old stem was taken out first, since CopyMituFiles still needs it as the source.
        std::snprintf(newStem, sizeof newStem, "%s%02x1", drawerStem, e.mituIdx);
        cabinet::PutField(e.stem, newStem);
        if (!CopyMituFiles(DataFolder(kind).c_str(), oldEstimate.c_str(), DataFolder(kind).c_str(), newStem)) {
          ok = 0;
          break;
        }
      }
      cabinet::MarkCopiedDrawer(*drawer, HikFilePathOfStem(drawerStem, kind));  // the copies are records of their own
      if (ok && WriteHikFileByStem(drawerStem, *drawer) != 1) ok = 0;
    }
  }
  s.dataKind = keepKind;
  if (!ok) return 0;
  if (WriteTanFileByStem(shelfStem, *shelf) != 1) return 0;
  grp->rec[toSlot] = target;
  // Writes the whole block, which is sound only because it was read under the lock still held.
  if (WriteGrpFile(yearStem, *grp) != 1) return 0;
  if (yearIndex == s.yearIndex) s.grp = *grp;
  return 1;
}
