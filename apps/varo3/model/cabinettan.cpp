// Shelf files of the groups and the numbering of customers.
#include <cstddef>
#include <cstring>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "heldnumbers.h"
#include "leftovers.h"
#include "treefiles_int.h"
#include "plat/msgbox.h"

using namespace cabinet;

int MakeTanFile(const char* stem) {
  TanBlock zero;
  std::memset(&zero, 0, sizeof zero);
  return WriteTanBlock(TanFilePathOfStem(stem).c_str(), zero);
}

int ReadTanFileByStem(const char* stem, TanBlock* buf) {
  std::memset(buf, 0, sizeof *buf);
  if (!stem || !*stem) return kMissing;
  std::string why;
  int r = ReadTanBlock(TanFilePathOfStem(stem).c_str(), buf, &why);
  return ReportRead(r, why);
}

int ReadTanFileOf(int grpSlot, const GrpBlock& grp, TanBlock* buf) {
  std::memset(buf, 0, sizeof *buf);
  if (grpSlot < 0 || grpSlot >= kGrpSlots || grp.rec[grpSlot].flag == 0) return kMissing;
  return ReadTanFileByStem(FieldText(grp.rec[grpSlot].tanStem).c_str(), buf);
}

int ReadTanFile(int, int grpSlot, TanBlock* buf) { return ReadTanFileOf(grpSlot, Cabinet().grp, buf); }

int LoadTanTable(int y, int grpSlot) { return Cabinet().tanRead = ReadTanFile(y, grpSlot, &Cabinet().tan); }

int WriteTanFileByStem(const char* stem, const TanBlock& block) {
  std::string path = TanFilePathOfStem(stem);
  return ReportWhole(WriteTanBlock(path.c_str(), block), path);
}

int WriteTanRecord(const GrpRecord& grp, const TanRecord& rec, int slot) {
  std::string path = TanFilePathOfStem(FieldText(grp.tanStem));
  return ReportSingle(WriteTanSlot(path.c_str(), slot, rec), path);
}

namespace {

enum class NewTan { Made, Taken, NoNumber, Failed };

// True when the year's group file holds the group g (its number and name) now, the stem
// lock held: a group deleted meanwhile is said in a message naming it, and a group made
// in its place with its number is not taken for it.
bool GroupStill(int y, const GrpRecord& g) {
  auto b = std::make_unique<GrpBlock>();
  std::string why;
  const int read = ReportRead(ReadGrpBlock(GrpFilePath(y).c_str(), b.get(), &why), why);
  if (read == kRefused) return false;
  if (read == kRead && FindGrpRecord(*b, g) >= 0) return true;
  ReportGrpGone(g, "");
  return false;
}

// Puts the typed record into slot tanSlot of the shelf as its file holds it now (another
// cabinet may have made customers since this one read it), the stem lock held. The shelf
// table becomes the file's shelf, with the new customer when it was made.
NewTan AddTanRecord(int y, const GrpRecord& g, int tanSlot, const TanRecord& typed, HeldNumber* held) {
  CabinetState& s = Cabinet();
  if (!GroupStill(y, g)) return NewTan::Failed;
  const std::string path = TanFilePathOfStem(FieldText(g.tanStem));
  auto shelf = std::make_unique<TanBlock>();
  std::string why;
  const int read = ReportRead(ReadTanBlock(path.c_str(), shelf.get(), &why), why);
  if (read == kRefused) return NewTan::Failed;
  if (read != kRead) {
    ReportSingle(0, path);  // the shelf file is gone: nothing to write into
    return NewTan::Failed;
  }
  s.tan = *shelf;
  s.tanRead = kRead;
  if (shelf->rec[tanSlot].flag != 0) return NewTan::Taken;
  const int no = FreeCustomerNo(*shelf, y, g.grpNo);
  if (no < 1) {
    *held = HeldCustomerNo(*shelf, y, g.grpNo);
    return NewTan::NoNumber;
  }
  char stem[16];
  MakeHikName(stem, y, g.grpNo, no, 0);
  std::vector<std::string> made;
  for (int kind : {1, 2}) {
    const std::string drawer = HikFilePathOfStem(stem, kind);
    if (!ReportWhole(MakeHikFile(stem, kind), drawer)) {
      RemoveMade(made);
      return NewTan::Failed;
    }
    made.push_back(drawer);
  }
  TanRecord r = typed;
  r.tanNo = (uint16_t)no;
  r.flag = 1;
  PutField(r.hikStem, stem);
  if (!WriteTanRecord(g, r, tanSlot)) {
    RemoveMade(made);
    return NewTan::Failed;
  }
  s.tan.rec[tanSlot] = r;
  return NewTan::Made;
}

}  // namespace

namespace {

// Every field of a customer record: what a user edits is carried onto the record as the
// file holds it; the mark, the number and the drawer stem stay the file's.
constexpr RecordField kCustomerFields[] = {
    RECORD_FIELD(TanRecord, flag, false),        RECORD_FIELD(TanRecord, name, true),
    RECORD_FIELD(TanRecord, busho, true),        RECORD_FIELD(TanRecord, yubin, true),
    RECORD_FIELD(TanRecord, ken, true),          RECORD_FIELD(TanRecord, shi, true),
    RECORD_FIELD(TanRecord, chou, true),         RECORD_FIELD(TanRecord, banchi, true),
    RECORD_FIELD(TanRecord, apart, true),        RECORD_FIELD(TanRecord, reflect, true),
    RECORD_FIELD(TanRecord, copyOption, true),   RECORD_FIELD(TanRecord, reserved253, false),
    RECORD_FIELD(TanRecord, tel, true),          RECORD_FIELD(TanRecord, fax, true),
    RECORD_FIELD(TanRecord, bukake1, true),      RECORD_FIELD(TanRecord, bukake2, true),
    RECORD_FIELD(TanRecord, tanNo, false),       RECORD_FIELD(TanRecord, hikStem, false),
};
static_assert(ListsEveryField(kCustomerFields, sizeof(TanRecord)), "a field of TanRecord is not listed");

void TakeChangedCustomer(const TanRecord& shown, const TanRecord& edited, TanRecord& to) {
  TakeChangedFields(kCustomerFields, shown, edited, to);
}

}  // namespace

int SaveTanRecord(int y, int grpSlot, int tanSlot, const TanRecord* shown) {
  CabinetState& s = Cabinet();
  if (grpSlot < 0 || grpSlot >= kGrpSlots || tanSlot < 0 || tanSlot >= kTanSlots) return 0;
  const GrpRecord g = s.grp.rec[grpSlot];
  if (g.flag == 0 || s.tanRead == kRefused) return 0;
  const TanRecord typed = s.tan.rec[tanSlot];
  if (typed.flag != 0 && shown) {
    // Only what the user changed goes into the customer, where its shelf holds it now.
    StemLock stems;
    if (!stems.Held()) return 0;  // the user was told, or left the wait
    s.tan.rec[tanSlot] = *shown;  // not written, the table shows the customer as it was
    if (!GroupStill(y, g)) return 0;
    const std::string path = TanFilePathOfStem(FieldText(g.tanStem));
    auto shelf = std::make_unique<TanBlock>();
    std::string why;
    const int read = ReportRead(ReadTanBlock(path.c_str(), shelf.get(), &why), why);
    if (read == kMissing) ReportSingle(0, path);
    if (read != kRead) return 0;
    if (grpSlot == s.grpSlot) {
      s.tan = *shelf;
      s.tanRead = kRead;
    }
    const int at = FindCustomerIn(*shelf, *shown);
    if (at < 0) {
      ReportCustomerGone(*shown);
      return 0;
    }
    TanRecord r = shelf->rec[at];
    TakeChangedCustomer(*shown, typed, r);
    if (!WriteTanRecord(g, r, at)) return 0;
    if (grpSlot == s.grpSlot) s.tan.rec[at] = r;
    return 1;
  }
  if (typed.flag != 0) {
    StemLock stems;  // the other cabinet gives or frees no stem meanwhile
    if (!stems.Held()) return 0;  // the user was told, or left the wait
    if (!GroupStill(y, g)) return 0;
    // A customer is written over itself only: another cabinet may have moved or deleted
    // it, and made another in its slot, since this one read the shelf.
    TanRecord onFile;
    if (ReadTanSlot(TanFilePathOfStem(FieldText(g.tanStem)).c_str(), tanSlot, &onFile) == kRead &&
        (onFile.flag == 0 || FieldText(onFile.hikStem) != FieldText(typed.hikStem))) {
      LoadTanTable(y, grpSlot);
      const std::string text = "取引先「" + FieldText(typed.name) + "」は他で移動または削除されたため、書き込めませんでした。";
      CabinetMessage(text.c_str(), "エラー", MB_OK | MB_ICONERROR);
      return 0;
    }
    return WriteTanRecord(g, typed, tanSlot);
  }
  for (;;) {
    HeldNumber held;
    NewTan made;
    {
      StemLock stems;
      made = stems.Held() ? AddTanRecord(y, g, tanSlot, typed, &held) : NewTan::Failed;
    }
    if (made == NewTan::Made) return 1;
    if (made == NewTan::Failed) {
      // The slot stays empty: what was typed for it is not kept as if it were there.
      if (s.tan.rec[tanSlot].flag == 0) std::memset(&s.tan.rec[tanSlot], 0, sizeof s.tan.rec[tanSlot]);
      return 0;
    }
    const std::string name = FieldText(typed.name);
    if (made == NewTan::Taken) {
      const std::string text = "この棚の位置には、他で取引先が登録されました。\n入力した取引先「" + name +
                               "」は作成していません。";
      CabinetMessage(text.c_str(), "確認", MB_OK | MB_ICONINFORMATION);
      return 0;
    }
    // The user reads the files with the lock let go; they move under it only when they
    // still hold the number.
    if (!AskToMoveAside(held, "取引先の番号")) return 0;
    StemLock stems;
    if (!stems.Held()) return 0;  // the user was told, or left the wait
    auto shelf = std::make_unique<TanBlock>();
    if (ReadTanBlock(TanFilePathOfStem(FieldText(g.tanStem)).c_str(), shelf.get()) != kRead) return 0;
    const HeldNumber now = HeldCustomerNo(*shelf, y, g.grpNo);
    if (now.no == held.no && now.files == held.files && !MoveHeldAside(held)) return 0;
  }
}

namespace {
int SmallestFreeTanNo(const TanBlock& block) {
  bool taken[kTanSlots + 1] = {};
  for (const TanRecord& r : block.rec)
    if (r.flag != 0 && r.tanNo <= kTanSlots) taken[r.tanNo] = true;
  for (int n = 1; n <= kTanSlots; ++n)
    if (!taken[n]) return n;
  return -1;
}
}  // namespace

int NewTanNo() {
  int n = SmallestFreeTanNo(Cabinet().tan);
  return n < 0 ? 0 : n;
}
int NewTanNoOf(const TanBlock& block) { return SmallestFreeTanNo(block); }
int NewTanNoIn(const TanBlock& block) { return SmallestFreeTanNo(block); }

int FreeTanSlotIn(const TanBlock& block) {
  for (int i = 0; i < kTanSlots; ++i)
    if (block.rec[i].flag == 0) return i;
  return -1;
}

int GetTanNo(int y, int grpSlot, int tanSlot) {
  int g = GetGrpNo(y, grpSlot);
  if (g <= 0) return 0;
  char stem[16];
  MakeTanName(stem, y, g, 0);
  TanRecord r;
  if (ReadTanSlot(TanFilePathOfStem(stem).c_str(), tanSlot, &r) != kRead) return 0;
  return r.tanNo;
}
