// Deleting estimates, customers and groups with every file below them. Each acts on the
// record the window showed, found by what names it in the file as it is now, under the
// stem lock: another cabinet may have deleted, moved or made records since this one read
// its tables.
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
#include "plat/files.h"
#include "treefiles_int.h"

using namespace cabinet;

int DeleteHikRecord(int, int, int tanSlot, int hikSlot) {
  CabinetState& s = Cabinet();
  if (hikSlot < 0 || hikSlot >= kHikSlots || s.hikRead == kRefused) return 0;
  const HikRecord shown = s.hik.rec[hikSlot];
  if (shown.flag == 0) return 0;
  StemLock stems;  // no other cabinet writes the drawer meanwhile
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  std::string path;
  auto b = std::make_unique<HikBlock>();
  const int at = ShownEstimateNow(tanSlot, shown, &path, b.get(), "");
  if (at < 0) return 0;
  const HikRecord r = b->rec[at];
  RemoveHikSlot(*b, at);
  if (!ReportWhole(WriteHikBlock(path.c_str(), *b), path)) return 0;
  s.hik = *b;
  // The files go once no record names them; what stays is reported and cleared when
  // the number is given again.
  DeleteStemFiles(FieldText(r.stem).c_str());
  return 1;
}

int FindCustomerIn(const TanBlock& shelf, const TanRecord& shown) {
  if (shown.flag == 0) return -1;
  for (int i = 0; i < kTanSlots; ++i) {
    const TanRecord& c = shelf.rec[i];
    if (c.flag != 0 && FieldText(c.hikStem) == FieldText(shown.hikStem) && FieldText(c.name) == FieldText(shown.name))
      return i;
  }
  return -1;
}

// The group of the year's group file as it is now: the one shown when given, else the one
// in slot; false (a group that went is said) when there is none.
bool GroupNow(int y, int slot, const GrpRecord* shown, GrpRecord* out) {
  if (!shown) return ReadGrpSlot(GrpFilePath(y).c_str(), slot, out) == kRead && out->flag != 0;
  auto b = std::make_unique<GrpBlock>();
  if (ReadGrpNow(y, b.get()) != kRead) return false;
  const int at = FindGrpRecord(*b, *shown);
  if (at < 0) {
    ReportGrpGone(*shown, "");
    return false;
  }
  *out = b->rec[at];
  return true;
}

void ReportCustomerGone(const TanRecord& shown) {
  const std::string text = "取引先「" + FieldText(shown.name) + "」は他で移動または削除されています。";
  CabinetNotice(text, "確認", MB_OK | MB_ICONINFORMATION);
}

namespace {

// The customer the tables show (group slot, customer slot) in its shelf as the file holds
// it now, the stem lock held: found by drawer stem and name, so that a customer made
// meanwhile in its place is never taken for it. The shelf file's path, its block and the
// customer's slot; -1 (said in a message) when the shelf cannot be read or no longer holds
// the customer. When the shelf is the one the shelf table shows, the table becomes it.
int FindShownCustomer(int grpSlot, int tanSlot, std::string* path, TanBlock* shelf) {
  CabinetState& s = Cabinet();
  if (grpSlot < 0 || grpSlot >= kGrpSlots || tanSlot < 0 || tanSlot >= kTanSlots) return -1;
  if (s.grp.rec[grpSlot].flag == 0 || s.tan.rec[tanSlot].flag == 0 || s.tanRead == kRefused) return -1;
  const TanRecord shown = s.tan.rec[tanSlot];
  *path = TanFilePathOfStem(FieldText(s.grp.rec[grpSlot].tanStem));
  std::string why;
  const int read = ReportRead(ReadTanBlock(path->c_str(), shelf, &why), why);
  if (read == kRefused) return -1;
  if (read == kRead && grpSlot == s.grpSlot) {
    s.tan = *shelf;
    s.tanRead = kRead;
  }
  const int at = read == kRead ? FindCustomerIn(*shelf, shown) : -1;
  if (at < 0) ReportCustomerGone(shown);  // a shelf that is gone went with its group
  return at;
}

// The marks of the customer's drawers stay behind them, noted before anything changes: the
// customer's number, and with it every estimate stem of its drawers, may be given again.
bool RememberCustomerMarks(const TanRecord& c) {
  for (int kind : {1, 2}) {
    const std::string drawer = HikFilePathOfStem(FieldText(c.hikStem), kind);
    std::string why;
    if (!RememberHikMarks(drawer, &why)) {
      ReportListProblem(why);
      return false;
    }
  }
  return true;
}

int DeleteCustomerFiles(const TanRecord& c, int kind) {
  std::string folder = DataFolder(kind);
  return DeleteNames(folder, ListCustomerFiles(folder, FieldText(c.hikStem)));
}

}  // namespace

int DeleteTanRecord(int, int grpSlot, int tanSlot) {
  StemLock stems;
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  std::string path;
  auto shelf = std::make_unique<TanBlock>();
  const int at = FindShownCustomer(grpSlot, tanSlot, &path, shelf.get());
  if (at < 0) return 0;
  // The shelf stops naming the customer first; its files go after.
  const TanRecord c = shelf->rec[at];
  if (!RememberCustomerMarks(c)) return 0;
  std::memset(&shelf->rec[at], 0, sizeof shelf->rec[at]);
  if (!ReportSingle(WriteTanSlot(path.c_str(), at, shelf->rec[at]), path)) return 0;
  if (grpSlot == Cabinet().grpSlot) Cabinet().tan = *shelf;
  for (int kind : {1, 2}) DeleteCustomerFiles(c, kind);
  return 1;
}

int ClearHikDrawer(int, int grpSlot, int tanSlot, int kind) {
  StemLock stems;
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  std::string path;
  auto shelf = std::make_unique<TanBlock>();
  const int at = FindShownCustomer(grpSlot, tanSlot, &path, shelf.get());
  if (at < 0) return 0;
  // The drawer stops naming the estimates first; their files go after.
  const std::string stem = FieldText(shelf->rec[at].hikStem);
  const std::string drawer = HikFilePathOfStem(stem, kind);
  if (!ReportWhole(MakeHikFile(stem.c_str(), kind), drawer)) return 0;
  if (kind == Cabinet().dataKind && grpSlot == Cabinet().grpSlot && tanSlot == Cabinet().tanSlot) {
    std::memset(&Cabinet().hik, 0, sizeof Cabinet().hik);
    Cabinet().hikRead = kRead;
  }
  const std::string folder = DataFolder(kind);
  std::vector<std::string> files;
  for (const std::string& name : ListCustomerFiles(folder, stem))
    if (!plat::SjisFoldAscii(name).ends_with(".hik")) files.push_back(name);
  DeleteNames(folder, files);
  return 1;
}

int HasHikRecords(int, int grpSlot, int tanSlot, int kind) {
  const CabinetState& s = Cabinet();
  if (grpSlot < 0 || grpSlot >= kGrpSlots || tanSlot < 0 || tanSlot >= kTanSlots || s.tan.rec[tanSlot].flag == 0)
    return 0;
  auto b = std::make_unique<HikBlock>();
  const std::string drawer = HikFilePathOfStem(FieldText(s.tan.rec[tanSlot].hikStem), kind);
  if (ReadHikBlock(drawer.c_str(), b.get()) != kRead) return 0;
  return AnyHikRecord(*b);
}

int DeleteGrpRecord(int y, int grpSlot) {
  CabinetState& s = Cabinet();
  StemLock stems;
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  // The group file as it is on the disk: the group leaves it first, and only then do its
  // customers' files and its shelf file go, so that a failed write changes nothing.
  auto grp = std::make_unique<GrpBlock>();
  const int at = ShownGrpNow(y, grpSlot, grp.get(), "");
  if (at < 0) return 0;
  const GrpRecord gone = grp->rec[at];
  auto shelf = std::make_unique<TanBlock>();
  std::memset(shelf.get(), 0, sizeof *shelf);
  char stem[16];
  MakeTanName(stem, y, gone.grpNo, 0);
  const std::string shelfPath = TanFilePathOfStem(stem);
  std::string why;
  if (IsFile(shelfPath)) {
    const int read = ReportRead(ReadTanBlock(shelfPath.c_str(), shelf.get(), &why), why);
    if (read == kMissing) ReportSingle(0, shelfPath);
    if (read != kRead) return 0;
  }
  for (const TanRecord& c : shelf->rec)
    if (c.flag != 0 && !RememberCustomerMarks(c)) return 0;
  std::memmove(&grp->rec[at], &grp->rec[at + 1], sizeof(GrpRecord) * (kGrpSlots - 1 - at));
  std::memset(&grp->rec[kGrpSlots - 1], 0, sizeof(GrpRecord));
  char year[16];
  MakeGrpName(year, y, 0);
  if (!WriteGrpFile(year, *grp)) return 0;
  s.grp = *grp;
  s.grpRead = kRead;
  for (const TanRecord& c : shelf->rec)
    if (c.flag != 0)
      for (int kind : {1, 2}) DeleteCustomerFiles(c, kind);
  if (IsFile(shelfPath) && !DeleteFile(shelfPath.c_str())) ReportUndeleted(shelfPath);
  return 1;
}
