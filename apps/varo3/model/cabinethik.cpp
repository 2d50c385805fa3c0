// Drawer files of the customers and the numbering of estimates.
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinet/identity.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "heldnumbers.h"
#include "leftovers.h"
#include "treefiles_int.h"
#include "gavrin3/sheetfile.h"
#include "plat/files.h"
#include "plat/msgbox.h"

using namespace cabinet;

void RemoveHikSlot(HikBlock& b, int slot) {
  if (slot < 0 || slot >= kHikSlots) return;
  std::memmove(&b.rec[slot], &b.rec[slot + 1], sizeof(HikRecord) * (kHikSlots - 1 - slot));
  std::memset(&b.rec[kHikSlots - 1], 0, sizeof(HikRecord));
}

void InsertHikSlot(HikBlock& b, int slot, const HikRecord& rec) {
  if (slot < 0 || slot >= kHikSlots) return;
  HikRecord copy = rec;  // rec may lie inside the block
  std::memmove(&b.rec[slot + 1], &b.rec[slot], sizeof(HikRecord) * (kHikSlots - 1 - slot));
  b.rec[slot] = copy;
}

int MakeHikFile(const char* stem, int kind) {
  auto zero = std::make_unique<HikBlock>();
  std::memset(zero.get(), 0, sizeof *zero);
  return WriteHikBlock(HikFilePathOfStem(stem, kind).c_str(), *zero);
}

int ReadHikFileOfKind(int kind, const char* stem, HikBlock* buf) {
  std::memset(buf, 0, sizeof *buf);
  if (!stem || !*stem) return kMissing;
  std::string why;
  int r = ReadHikBlock(HikFilePathOfStem(stem, kind).c_str(), buf, &why);
  return ReportRead(r, why);
}
int ReadHikFile(const char* stem, HikBlock* buf) { return ReadHikFileOfKind(Cabinet().dataKind, stem, buf); }
int LoadHikTable(const char* stem) { return Cabinet().hikRead = ReadHikFile(stem, &Cabinet().hik); }

int WriteHikFileByStem(const char* stem, const HikBlock& block) {
  std::string path = HikFilePathOfStem(stem, Cabinet().dataKind);
  return ReportWhole(WriteHikBlock(path.c_str(), block), path);
}

int WriteHikTable(int y, int grpSlot, int tanSlot) {
  int g = GetGrpNo(y, grpSlot), c = GetTanNo(y, grpSlot, tanSlot);
  if (g <= 0 || c <= 0) return 0;
  char stem[16];
  MakeHikName(stem, y, g, c, 0);
  if (!IsFile(HikFilePathOfStem(stem, Cabinet().dataKind)) || Cabinet().hikRead == kRefused) return 0;
  return WriteHikFileByStem(stem, Cabinet().hik);
}

std::string EstimateName(const HikRecord& r) {
  const std::string kind = Cabinet().dataKind == 2 ? "請求" : "見積";
  if (r.kouji[0]) return kind + "「" + FieldText(r.kouji) + "」";
  if (r.mituNo[0]) return kind + "「" + FieldText(r.mituNo) + "」";
  return kind + "「" + FieldText(r.stem) + "」";
}

int ReadDrawerNow(const std::string& path, HikBlock* d) {
  std::string why;
  const int read = ReportRead(ReadHikBlock(path.c_str(), d, &why), why);
  if (read == kMissing) ReportSingle(0, path);  // the customer was deleted or moved meanwhile
  if (read == kRead) {
    Cabinet().hik = *d;
    Cabinet().hikRead = kRead;
  }
  return read;
}

std::string DrawerOfShown(int tanSlot, int kind) {
  const CabinetState& s = Cabinet();
  if (s.grpSlot < 0 || s.grpSlot >= kGrpSlots || tanSlot < 0 || tanSlot >= kTanSlots) return "";
  const GrpRecord& group = s.grp.rec[s.grpSlot];
  const TanRecord& shown = s.tan.rec[tanSlot];
  if (group.flag == 0 || shown.flag == 0) return "";
  // The group by number and name, the customer by drawer stem and name: a group or a
  // customer made meanwhile in the place of one deleted is given its number again.
  auto grp = std::make_unique<GrpBlock>();
  std::string why;
  int read = ReportRead(ReadGrpBlock(GrpFilePath(s.yearIndex).c_str(), grp.get(), &why), why);
  if (read == kRefused) return "";
  if (read == kMissing) {
    ReportYearGone(s.yearIndex);
    return "";
  }
  if (read != kRead || FindGrpRecord(*grp, group) < 0) {
    ReportGrpGone(group, "");
    return "";
  }
  auto shelf = std::make_unique<TanBlock>();
  read = ReportRead(ReadTanBlock(TanFilePathOfStem(FieldText(group.tanStem)).c_str(), shelf.get(), &why), why);
  if (read == kRefused) return "";
  if (read != kRead || FindCustomerIn(*shelf, shown) < 0) {
    ReportCustomerGone(shown);
    return "";
  }
  return HikFilePathOfStem(FieldText(shown.hikStem), kind ? kind : s.dataKind);
}

int FindShownEstimate(const HikBlock& block, const HikRecord& shown) { return FindShownHikRecord(block, shown); }

void ReportEstimateGone(const HikRecord& shown, const char* tail) {
  const std::string text = EstimateName(shown) + " は他で変更、移動または削除されています。" + tail;
  CabinetNotice(text, "確認", MB_OK | MB_ICONINFORMATION);
}

int ShownEstimateNow(int tanSlot, const HikRecord& shown, std::string* path, HikBlock* d, const char* tail) {
  *path = DrawerOfShown(tanSlot);
  if (path->empty() || ReadDrawerNow(*path, d) != kRead) return -1;
  const int at = FindShownEstimate(*d, shown);
  if (at < 0) ReportEstimateGone(shown, tail);
  return at;
}

int ShownEstimateFilesNow(int tanSlot, const HikRecord& shown, std::string* path, HikBlock* d, const char* tail) {
  const int at = ShownEstimateNow(tanSlot, shown, path, d, tail);
  if (at < 0 || !IsUnnamedHikRecord(d->rec[at])) return at;
  const CabinetState& s = Cabinet();
  const std::string customer =
      tanSlot >= 0 && tanSlot < kTanSlots ? FieldText(s.tan.rec[tanSlot].name) : std::string();
  CabinetNotice(UnnamedHikRecordText(customer, d->rec[at], s.dataKind == 2), "確認", MB_OK | MB_ICONINFORMATION);
  return -1;
}

namespace {

// Every field of an estimate record: the header fields a user edits are carried onto the
// record as the file holds it; the rest (the totals, the marks, the number and stem) stay
// the file's. A date goes whole: its year, month and day together.
#define CUST_FIELD(field) \
  RecordField{offsetof(HikRecord, cust) + offsetof(HikCustomer, field), sizeof(HikCustomer::field), true}
constexpr RecordField kHeaderFields[] = {
    RECORD_FIELD(HikRecord, flag, false),    RECORD_FIELD(HikRecord, mituNo, true),
    RECORD_FIELD(HikRecord, kind, true),     RECORD_FIELD(HikRecord, reserved22, false),
    RECORD_FIELD(HikRecord, printed, false), RECORD_FIELD(HikRecord, byte24, false),
    RECORD_FIELD(HikRecord, kouji, true),    RECORD_FIELD(HikRecord, kenmei, true),
    RECORD_FIELD(HikRecord, date, true),     RECORD_FIELD(HikRecord, kingaku, false),
    RECORD_FIELD(HikRecord, roumu1, false),  RECORD_FIELD(HikRecord, roumu2, false),
    CUST_FIELD(name),  CUST_FIELD(busho),  CUST_FIELD(yubin), CUST_FIELD(ken), CUST_FIELD(shi),
    CUST_FIELD(chou),  CUST_FIELD(banchi), CUST_FIELD(apart), CUST_FIELD(tel), CUST_FIELD(fax),
    {offsetof(HikRecord, prnYear), offsetof(HikRecord, payYear) - offsetof(HikRecord, prnYear), true},
    {offsetof(HikRecord, payYear), offsetof(HikRecord, reserved558) - offsetof(HikRecord, payYear), true},
    RECORD_FIELD(HikRecord, reserved558, false), RECORD_FIELD(HikRecord, mituIdx, false),
    RECORD_FIELD(HikRecord, stem, false),
};
#undef CUST_FIELD
static_assert(ListsEveryField(kHeaderFields, sizeof(HikRecord)), "a field of HikRecord is not listed");

void TakeChangedHeader(const HikRecord& shown, const HikRecord& edited, HikRecord& to) {
  TakeChangedFields(kHeaderFields, shown, edited, to);
}

// Changes the estimate the drawer table shows in hikSlot where the drawer of the customer
// in tanSlot holds it now, under the stem lock: change gets the file's record. The record
// is written in its slot; the drawer table becomes the file's with the change.
int ChangeShownRecord(int tanSlot, int hikSlot, const HikRecord& shown,
                      const std::function<void(HikRecord&)>& change) {
  CabinetState& s = Cabinet();
  if (hikSlot < 0 || hikSlot >= kHikSlots || s.hikRead == kRefused || shown.flag == 0) return -1;
  StemLock stems;
  if (!stems.Held()) return -1;  // the user was told, or left the wait
  std::string path;
  auto d = std::make_unique<HikBlock>();
  const int at = ShownEstimateNow(tanSlot, shown, &path, d.get(), "書き込んでいません。");
  if (at < 0) return -1;
  HikRecord r = d->rec[at];
  change(r);
  if (!ReportSingle(WriteHikSlot(path.c_str(), at, r), path)) return -1;
  s.hik.rec[at] = r;
  return at;
}

}  // namespace

int WithShownEstimateFiles(int tanSlot, int hikSlot, const std::function<int(const std::string& base)>& act,
                           const char* tail) {
  const CabinetState& s = Cabinet();
  if (hikSlot < 0 || hikSlot >= kHikSlots) return -1;
  return WithEstimateFilesOf(tanSlot, s.hik.rec[hikSlot], act, tail);
}

int WithEstimateFilesOf(int tanSlot, const HikRecord& shownRecord,
                        const std::function<int(const std::string& base)>& act, const char* tail) {
  CabinetState& s = Cabinet();
  const HikRecord shown = shownRecord;   // the table becomes the file's
  if (s.hikRead == kRefused || shown.flag == 0) return -1;
  StemLock stems;
  if (!stems.Held()) return -1;  // the user was told, or left the wait
  std::string path;
  auto d = std::make_unique<HikBlock>();
  const int at = ShownEstimateFilesNow(tanSlot, shown, &path, d.get(), tail);
  if (at < 0) return -1;
  return act(DataFolder(s.dataKind) + FieldText(d->rec[at].stem));
}

int RemoveShownEstimateDocument(int tanSlot, int hikSlot, const char* ext) {
  return WithShownEstimateFiles(tanSlot, hikSlot, [&](const std::string& base) {
    const std::string doc = base + ext;
    return IsFile(doc) && DeleteFile(doc.c_str()) ? 1 : 0;
  }, "削除していません。");
}

std::string SaveHikRecord(int tanSlot, int hikSlot, const HikRecord& shown) {
  if (hikSlot < 0 || hikSlot >= kHikSlots) return "";
  const HikRecord edited = Cabinet().hik.rec[hikSlot];
  // Not written, the table shows the record as it was.
  Cabinet().hik.rec[hikSlot] = shown;
  const int at = ChangeShownRecord(tanSlot, hikSlot, shown, [&](HikRecord& r) { TakeChangedHeader(shown, edited, r); });
  return at < 0 ? "" : FieldText(shown.stem);
}

int SetHikFlag(int tanSlot, int hikSlot, int flag) {
  if (hikSlot < 0 || hikSlot >= kHikSlots) return 0;
  const HikRecord shown = Cabinet().hik.rec[hikSlot];
  return ChangeShownRecord(tanSlot, hikSlot, shown, [&](HikRecord& r) { r.flag = (uint8_t)flag; }) < 0 ? 0 : 1;
}

void OpenCabinetAt(int y, int grpSlot, int tanSlot) {
  CabinetState& s = Cabinet();
  s.yearIndex = y;
  s.grpSlot = grpSlot;
  s.tanSlot = tanSlot;
  s.hikSlot = -1;
  LoadGrpTable(y);
  LoadTanTable(y, grpSlot);
  if (tanSlot >= 0 && tanSlot < kTanSlots && s.tan.rec[tanSlot].flag != 0) {
    LoadHikTable(FieldText(s.tan.rec[tanSlot].hikStem).c_str());
  } else {
    std::memset(&s.hik, 0, sizeof s.hik);
    s.hikRead = kMissing;
  }
}

void SwitchDataKind(int kind) {
  CabinetState& s = Cabinet();
  s.dataKind = kind;
  s.hikSlot = -1;
  if (s.tanSlot >= 0 && s.tanSlot < kTanSlots && s.tan.rec[s.tanSlot].flag != 0) {
    LoadHikTable(FieldText(s.tan.rec[s.tanSlot].hikStem).c_str());
  } else {
    std::memset(&s.hik, 0, sizeof s.hik);
    s.hikRead = kMissing;
  }
}

namespace {

enum class NewHik { Made, Full, NoNumber, Failed };

// True when the tables show an open customer.
bool CustomerOpen() {
  const CabinetState& s = Cabinet();
  return s.tanSlot >= 0 && s.tanSlot < kTanSlots && s.tan.rec[s.tanSlot].flag != 0;
}

// The open customer's drawer file of the current kind, the stem lock held: "" (said in a
// message) when the customer shown is no longer on its shelf.
std::string OpenDrawerPath() { return CustomerOpen() ? DrawerOfShown(Cabinet().tanSlot) : ""; }

// Puts the filled record on top of the drawer as its file holds it now, the stem lock
// held: another cabinet may have put estimates there since this one read it. The drawer
// table becomes the file's drawer, with the new estimate when it was made.
NewHik AddHikOnTop(const HikRecord& filled, int flag, std::string* stem, HeldNumber* held) {
  CabinetState& s = Cabinet();
  const std::string path = OpenDrawerPath();
  if (path.empty()) return NewHik::Failed;
  auto drawer = std::make_unique<HikBlock>();
  if (ReadDrawerNow(path, drawer.get()) != kRead) return NewHik::Failed;
  if (drawer->rec[kHikSlots - 1].flag != 0) return NewHik::Full;
  const int g = s.grp.rec[s.grpSlot].grpNo, c = s.tan.rec[s.tanSlot].tanNo;
  const int no = FreeEstimateNo(*drawer, DataFolder(s.dataKind), s.yearIndex, g, c);
  if (no < 1) {
    *held = HeldEstimateNo(*drawer, s.dataKind, s.yearIndex, g, c);
    return NewHik::NoNumber;
  }
  char name[16];
  MakeMituStem(name, s.yearIndex, g, c, no);
  const std::string base = DataFolder(s.dataKind) + name;
  HikRecord rec = filled;
  rec.flag = 0;
  rec.mituIdx = 0;
  std::memset(rec.stem, 0, sizeof rec.stem);
  std::vector<std::string> made;   // the number's stem has no file
  if (MakeNewEstimateFiles(base.c_str(), 4, &made) != 1) {
    std::string text = base + " の見積ファイルを作成できませんでした。";
    CabinetMessage(text.c_str(), "エラー", MB_OK | MB_ICONERROR);
    return NewHik::Failed;
  }
  rec.mituIdx = (uint16_t)no;
  PutField(rec.stem, name);
  rec.flag = (uint8_t)flag;
  MarkNewHikRecord(rec, drawer.get(), path);
  InsertHikSlot(*drawer, 0, rec);
  if (!ReportWhole(WriteHikBlock(path.c_str(), *drawer), path)) {
    RemoveMade(made);
    return NewHik::Failed;
  }
  s.hik = *drawer;
  *stem = name;
  return NewHik::Made;
}

}  // namespace

std::string CreateHikRecordOnTop(HWND owner, const HikRecord& filled, int flag) {
  CabinetState& s = Cabinet();
  if (s.hikRead == kRefused || s.grpSlot < 0 || s.grpSlot >= kGrpSlots || !CustomerOpen()) return "";
  for (;;) {
    HeldNumber held;
    std::string stem;
    NewHik made;
    {
      StemLock stems;  // the other cabinet gives or frees no stem meanwhile
      made = stems.Held() ? AddHikOnTop(filled, flag, &stem, &held) : NewHik::Failed;
    }
    if (made == NewHik::Made) return stem;
    if (made == NewHik::Failed) return "";
    if (made == NewHik::Full) {
      CabinetMessage("これ以上作成できません。", nullptr, MB_OK);
      return "";
    }
    if (!AskToMoveAside(held, s.dataKind == 2 ? "請求の番号" : "見積の番号")) return "";
    StemLock stems;
    if (!stems.Held()) return "";  // the user was told, or left the wait
    const std::string path = OpenDrawerPath();
    auto drawer = std::make_unique<HikBlock>();
    if (path.empty() || ReadHikBlock(path.c_str(), drawer.get()) != kRead) return "";
    const int g = s.grp.rec[s.grpSlot].grpNo, c = s.tan.rec[s.tanSlot].tanNo;
    const HeldNumber now = HeldEstimateNo(*drawer, s.dataKind, s.yearIndex, g, c);
    if (now.no == held.no && now.files == held.files && !MoveHeldAside(held)) return "";
  }
}

int ChangeOpenDrawer(const std::function<bool(HikBlock&)>& change) {
  CabinetState& s = Cabinet();
  if (!CustomerOpen() || s.hikRead == kRefused) return 0;
  StemLock stems;
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  const std::string path = OpenDrawerPath();
  if (path.empty()) return 0;
  auto drawer = std::make_unique<HikBlock>();
  if (ReadDrawerNow(path, drawer.get()) != kRead) return 0;
  if (!change(*drawer)) return 0;
  if (!ReportWhole(WriteHikBlock(path.c_str(), *drawer), path)) return 0;
  s.hik = *drawer;
  return 1;
}

int FindHikStem(const HikBlock& block, const std::string& stem) {
  for (int i = 0; i < kHikSlots; ++i)
    if (block.rec[i].flag != 0 && FieldText(block.rec[i].stem) == stem) return i;
  return -1;
}

namespace {
int SmallestFreeHikNo(const HikBlock& block) {
  bool taken[kHikSlots + 1] = {};
  for (const HikRecord& r : block.rec)
    if (r.flag != 0 && r.mituIdx <= kHikSlots) taken[r.mituIdx] = true;
  for (int n = 1; n <= kHikSlots; ++n)
    if (!taken[n]) return n;
  return -1;
}
}  // namespace

int NewHikNoOf(const HikBlock& block) {
  int n = SmallestFreeHikNo(block);
  return n < 0 ? 0 : n;
}
int NewHikNo() { return NewHikNoOf(Cabinet().hik); }
int NewHikNoIn(const HikBlock& block) { return SmallestFreeHikNo(block); }

int FreeHikSlotOf(const HikBlock& block) {
  for (int i = 0; i < kHikSlots; ++i)
    if (block.rec[i].flag == 0) return i;
  return -1;
}

int FirstFreeHikSlot(const char* drawerPath) {
  for (int i = 0; i < kHikSlots; ++i) {
    HikRecord r;
    int res = ReadHikSlot(drawerPath, i, &r);
    if (res == kRefused) return -1;  // an unsound drawer takes nothing
    if (res != kRead || r.flag == 0) return i;
  }
  return -1;
}

int AnyHikRecord(const HikBlock& block) {
  for (const HikRecord& r : block.rec)
    if (r.flag != 0) return 1;
  return 0;
}

int GetHikNo(int y, int grpSlot, int tanSlot, int hikSlot) {
  int g = GetGrpNo(y, grpSlot), c = GetTanNo(y, grpSlot, tanSlot);
  if (g <= 0 || c <= 0) return 0;
  char stem[16];
  MakeHikName(stem, y, g, c, 0);
  HikRecord r;
  if (ReadHikSlot(HikFilePathOfStem(stem, Cabinet().dataKind).c_str(), hikSlot, &r) != kRead) return 0;
  return r.mituIdx;
}

int MoveHikInDrawer(const char* stem, int toSlot, int fromSlot) {
  if (toSlot == fromSlot) return 1;
  if (toSlot < 0 || toSlot >= kHikSlots || fromSlot < 0 || fromSlot >= kHikSlots) return 0;
  CabinetState& s = Cabinet();
  if (s.hikRead == kRefused) return 0;
  // The records are found as the ledger showed them in the drawer as its file holds it
  // now: another cabinet may have put estimates on top since this one read it.
  const HikRecord shownMoved = s.hik.rec[fromSlot], shownTarget = s.hik.rec[toSlot];
  const bool toUsed = s.hik.rec[toSlot].flag != 0;
  if (!CustomerOpen() || FieldText(s.tan.rec[s.tanSlot].hikStem) != (stem ? stem : "")) return 0;
  StemLock stems;
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  const std::string path = OpenDrawerPath();
  if (path.empty()) return 0;
  auto d = std::make_unique<HikBlock>();
  if (ReadDrawerNow(path, d.get()) != kRead) return 0;
  const int f = FindShownEstimate(*d, shownMoved), t = toUsed ? FindShownEstimate(*d, shownTarget) : toSlot;
  if (f < 0 || t < 0) {
    ReportEstimateGone(f < 0 ? shownMoved : shownTarget, "移動していません。");
    return 0;
  }
  const HikRecord rec = d->rec[f];
  RemoveHikSlot(*d, f);
  InsertHikSlot(*d, t, rec);
  if (!ReportWhole(WriteHikBlock(path.c_str(), *d), path)) return 0;
  s.hik = *d;
  return 1;
}
