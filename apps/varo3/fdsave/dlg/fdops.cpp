// Save and restore of a year, a group or a customer, from the shelf screen.
#include "fdops.h"

#include <cstring>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "fddlg.h"
#include "plat/app.h"
#include "tirnel3/settings_general.h"

using namespace cabinet;

namespace {

HWND Handle(CWnd* owner) { return owner ? owner->m_hWnd : nullptr; }

// The common path of the three save levels: the fields set before DoModal tell the dialog what it
// is about, and its answers are copied into the request after OK. A slot of -1 means that the
// level has no group or customer. Cancel returns before the save.
void Save(CWnd* owner, int level, const std::string& stem, const std::string& name, const FdSaveInfoBlock& info,
          int year, int grpSlot, int tanSlot) {
  CFdSaveDlg dlg(owner);
  dlg.m_program = kFdProgram;
  dlg.m_level = level;
  dlg.m_name = name.c_str();
  dlg.m_year = year;
  dlg.m_grpSlot = grpSlot;
  dlg.m_tanSlot = tanSlot;
  if (dlg.DoModal() != IDOK) return;
  CWaitCursor wait;
  FdSaveRequest q;
  q.level = level;
  q.drive = dlg.m_drive.c_str();
  q.name = dlg.m_name.c_str();
  q.comment = dlg.m_comment.c_str();
  q.choiceKind = dlg.m_choiceKind;
  // Copies as many bytes as q.chosen holds, so both arrays must have the same size and element
  // type.
  std::memcpy(q.chosen, dlg.m_chosen, sizeof q.chosen);
  q.costOption = dlg.m_costOption;
  FdSaveToDisk(Handle(owner), stem.c_str(), info, q);
}

// The restore dialog of a level; false when cancelled.
bool AskRestore(CFdRestoreDlg& dlg, int level) {
  dlg.m_program = kFdProgram;
  dlg.m_level = level;
  dlg.m_name = "";
  return dlg.DoModal() == IDOK;
}

}  // namespace

void FdSaveYear(CWnd* owner, int y) {
  char stem[16];
  MakeGrpName(stem, y, 0);
  FdSaveInfoBlock info;
  // The block describes a customer, so at year and group level it stays zero.
  std::memset(&info, 0, sizeof info);
  Save(owner, kFdLevelYear, stem, FdDefaultYearName(y), info, y, -1, -1);
}

void FdSaveGrp(CWnd* owner, int y, int grpSlot) {
  GrpRecord g{};
  // An unreadable or empty slot ends here without a dialog.
  if (ReadGrpSlot(GrpFilePath(y).c_str(), grpSlot, &g) != kRead || g.flag == 0) return;
  char stem[16];
  // The stem is built from the group's number, not from its slot on the shelf.
  MakeTanName(stem, y, g.grpNo, 0);
  FdSaveInfoBlock info;
  std::memset(&info, 0, sizeof info);
  Save(owner, kFdLevelGrp, stem, FdDefaultName(g.name, sizeof g.name), info, y, grpSlot, -1);
}

void FdSaveTan(CWnd* owner, int y, int grpSlot, int tanSlot) {
  const int g = GetGrpNo(y, grpSlot);
  char tanStem[16];
  MakeTanName(tanStem, y, g, 0);
  TanRecord c{};
  // g is tested first, so no file is read for a slot without a group.
  if (g <= 0 || ReadTanSlot(TanFilePathOfStem(tanStem).c_str(), tanSlot, &c) != kRead || c.flag == 0) return;
  char stem[16];
  MakeHikName(stem, y, g, c.tanNo, 0);
  FdSaveInfoBlock info;
  // Keeps the customer's data in the set, from which FdRestoreTan can fill an empty slot.
  MakeFdSaveInfo(c, &info);
  Save(owner, kFdLevelTan, stem, FdDefaultName(c.name, sizeof c.name), info, y, grpSlot, tanSlot);
}

void FdRestoreYear(CWnd* owner, int y) {
  CFdRestoreDlg dlg(owner);
  if (!AskRestore(dlg, kFdLevelYear)) return;
  CWaitCursor wait;
  RestoreYearFromWork(Handle(owner), dlg.m_drive.c_str(), dlg.m_name.c_str(), dlg.m_stem.c_str(), y, dlg.m_volumes);
}

void FdRestoreGrp(CWnd* owner, int y, int grpSlot) {
  CFdRestoreDlg dlg(owner);
  if (!AskRestore(dlg, kFdLevelGrp)) return;
  CWaitCursor wait;
  RestoreGrpFromWork(Handle(owner), dlg.m_drive.c_str(), dlg.m_name.c_str(), dlg.m_stem.c_str(), y, dlg.m_volumes,
                     grpSlot);
}

// Restores a set into one customer slot, after making sure the slot is still what the screen
// showed. The table in memory is what the user saw; the reloaded one shows changes made elsewhere,
// and a difference in the slot stops the restore before anything is written. If the cabinet stood
// at another year or group there is nothing to compare, and both checks are passed over.
void FdRestoreTan(CWnd* owner, int y, int grpSlot, int tanSlot) {
  CFdRestoreDlg dlg(owner);
  if (!AskRestore(dlg, kFdLevelTan)) return;
  CWaitCursor wait;
  CabinetState& s = Cabinet();
  // The slot as the user saw it when choosing it.
  const bool seen = s.yearIndex == y && s.grpSlot == grpSlot;
  // Copied, because LoadTanTable below refills s.tan.
  const TanRecord shown = seen ? s.tan.rec[tanSlot] : TanRecord{};
  if (!seen) OpenCabinetAt(y, grpSlot, s.tanSlot);
  LoadTanTable(y, grpSlot);
  TanRecord& target = s.tan.rec[tanSlot];
  // The customer must still be in the same slot: shown in slot 3 but now found in slot 4, it
  // counts as gone.
  if (shown.flag != 0 && FindCustomerIn(s.tan, shown) != tanSlot) {
    ReportCustomerGone(shown);
    return;
  }
  if (seen && shown.flag == 0 && target.flag != 0) {
    MessageBox(Handle(owner), "この棚の位置には、他で取引先が登録されました。\n何も復元しませんでした。", "確認", MB_OK);
    return;
  }
  if (target.flag == 0) {
    // An empty slot first becomes the set's customer, with the address kept in the set.
    std::memset(&target, 0, sizeof target);
    PutText(target.name, dlg.m_name.c_str());
    TanFromFdSaveInfo(dlg.m_infoBlock, &target);
    int copyOption = 0;
    GetMituCopyOption(&copyOption);
    target.copyOption = static_cast<uint8_t>(copyOption);
    // The customer must be saved before any estimates are restored to it.
    if (!SaveTanRecord(y, grpSlot, tanSlot)) return;
  }
  // A copy, since target refers into s.tan and would change with it.
  const TanRecord chosen = target;
  if (dlg.m_choiceKind == kFdRestoreChosen)
    RestoreTanChosenFromWork(Handle(owner), chosen, dlg.m_drive.c_str(), dlg.m_name.c_str(), dlg.m_stem.c_str(), y,
                             grpSlot, tanSlot, dlg.m_newNumbers, dlg.m_chosen, dlg.m_volumes);
  else
    RestoreTanFromWork(Handle(owner), chosen, dlg.m_drive.c_str(), dlg.m_name.c_str(), dlg.m_stem.c_str(), y,
                       grpSlot, tanSlot, dlg.m_newNumbers, dlg.m_from, dlg.m_to, dlg.m_volumes);
}
