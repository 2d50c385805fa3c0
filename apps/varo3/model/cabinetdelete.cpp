// Deleting estimates, customers and groups with every file below them.
#include <cstring>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "leftovers.h"
#include "plat/msgbox.h"
#include "plat/files.h"
#include "treefiles_int.h"

using namespace cabinet;

int DeleteHikRecord(int y, int grpSlot, int tanSlot, int hikSlot) {
  CabinetState& s = Cabinet();
  int g = GetGrpNo(y, grpSlot), c = GetTanNo(y, grpSlot, tanSlot);
  if (g <= 0 || c <= 0 || hikSlot < 0 || hikSlot >= kHikSlots || s.hikRead == kRefused) return 0;
  char drawer[16];
  MakeHikName(drawer, y, g, c, 0);
  std::string path = HikFilePathOfStem(drawer, s.dataKind);
  if (!IsFile(path)) return 0;
  // The drawer as the file holds it; the program's table changes only once it is written.
  StemLock stems;  // no other cabinet writes the drawer meanwhile
  auto b = std::make_unique<HikBlock>();
  std::string why;
  if (ReportRead(ReadHikBlock(path.c_str(), b.get(), &why), why) != kRead) return 0;
  // The record the table shows in that slot, wherever the file holds it now: another
  // cabinet may have put estimates on top since this one read the drawer.
  int at = hikSlot;
  const HikRecord& shown = s.hik.rec[hikSlot];
  if (shown.flag != 0 && (b->rec[hikSlot].flag == 0 || FieldText(b->rec[hikSlot].stem) != FieldText(shown.stem))) {
    at = FindHikStem(*b, FieldText(shown.stem));
    if (at < 0) {
      const std::string text = FieldText(shown.stem) + " は他で移動または削除されています。";
      s.hik = *b;
      s.hikRead = kRead;
      CabinetMessage(text.c_str(), "確認", MB_OK | MB_ICONINFORMATION);
      return 0;
    }
  }
  const HikRecord r = b->rec[at];
  RemoveHikSlot(*b, at);
  if (!WriteHikFileByStem(drawer, *b)) return 0;
  // The files go once no record names them; what stays is reported and cleared when
  // the number is given again.
  if (r.flag != 0) {
    char stem[16];
    MakeMituStem(stem, y, g, c, r.mituIdx);
    DeleteStemFiles(stem);
  }
  s.hik = *b;
  s.hikRead = kRead;
  return 1;
}

namespace {
// The customer's shelf file path and record; false when the shelf file is missing or the
// record cannot be read.
bool ReadCustomer(int y, int grpSlot, int tanSlot, std::string* shelf, TanRecord* rec) {
  int g = GetGrpNo(y, grpSlot);
  if (g <= 0) return false;
  char stem[16];
  MakeTanName(stem, y, g, 0);
  *shelf = TanFilePathOfStem(stem);
  if (!IsFile(*shelf)) return false;
  // A customer that cannot be read is never taken for an empty slot.
  return ReadTanSlot(shelf->c_str(), tanSlot, rec) == kRead;
}

int DeleteCustomerFiles(const TanRecord& c, int kind) {
  std::string folder = DataFolder(kind);
  return DeleteNames(folder, ListCustomerFiles(folder, FieldText(c.hikStem)));
}
}  // namespace

int DeleteTanRecord(int y, int grpSlot, int tanSlot) {
  std::string shelf;
  TanRecord c;
  if (!ReadCustomer(y, grpSlot, tanSlot, &shelf, &c)) return 0;
  // The shelf stops naming the customer first; its files go after.
  TanRecord zero;
  std::memset(&zero, 0, sizeof zero);
  if (!ReportSingle(WriteTanSlot(shelf.c_str(), tanSlot, zero), shelf)) return 0;
  if (c.flag != 0)
    for (int kind : {1, 2}) DeleteCustomerFiles(c, kind);
  LoadTanTable(y, grpSlot);
  return 1;
}

int ClearHikDrawer(int y, int grpSlot, int tanSlot, int kind) {
  std::string shelf;
  TanRecord c;
  if (!ReadCustomer(y, grpSlot, tanSlot, &shelf, &c) || c.flag == 0) return 0;
  DeleteCustomerFiles(c, kind);
  return ReportWhole(MakeHikFile(FieldText(c.hikStem).c_str(), kind), HikFilePathOfStem(FieldText(c.hikStem), kind));
}

int HasHikRecords(int y, int grpSlot, int tanSlot, int kind) {
  std::string shelf;
  TanRecord c;
  if (!ReadCustomer(y, grpSlot, tanSlot, &shelf, &c) || c.flag == 0) return 0;
  auto b = std::make_unique<HikBlock>();
  if (ReadHikBlock(HikFilePathOfStem(FieldText(c.hikStem), kind).c_str(), b.get()) != kRead) return 0;
  return AnyHikRecord(*b);
}

int DeleteGrpRecord(int y, int grpSlot) {
  CabinetState& s = Cabinet();
  if (grpSlot < 0 || grpSlot >= kGrpSlots || s.grpRead == kRefused) return 0;
  // The group file as it is on the disk: the group leaves it first, and only then do its
  // customers' files and its shelf file go, so that a failed write changes nothing.
  auto grp = std::make_unique<GrpBlock>();
  const std::string grpPath = GrpFilePath(y);
  std::string why;
  if (ReportRead(ReadGrpBlock(grpPath.c_str(), grp.get(), &why), why) != kRead) return 0;
  const GrpRecord gone = grp->rec[grpSlot];
  auto shelf = std::make_unique<TanBlock>();
  std::string shelfPath;
  if (gone.flag != 0 && gone.grpNo > 0) {
    char stem[16];
    MakeTanName(stem, y, gone.grpNo, 0);
    shelfPath = TanFilePathOfStem(stem);
    if (IsFile(shelfPath) && ReportRead(ReadTanBlock(shelfPath.c_str(), shelf.get(), &why), why) != kRead) return 0;
  }
  std::memmove(&grp->rec[grpSlot], &grp->rec[grpSlot + 1], sizeof(GrpRecord) * (kGrpSlots - 1 - grpSlot));
  std::memset(&grp->rec[kGrpSlots - 1], 0, sizeof(GrpRecord));
  char year[16];
  MakeGrpName(year, y, 0);
  if (!WriteGrpFile(year, *grp)) return 0;
  s.grp = *grp;
  s.grpRead = kRead;
  for (const TanRecord& c : shelf->rec)
    if (c.flag != 0)
      for (int kind : {1, 2}) DeleteCustomerFiles(c, kind);
  if (!shelfPath.empty() && IsFile(shelfPath) && !DeleteFile(shelfPath.c_str())) ReportUndeleted(shelfPath);
  return 1;
}
