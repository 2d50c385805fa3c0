// The group file of a year and the numbering of groups.
#include <cstring>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "leftovers.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/startup.h"

using namespace cabinet;

// Writes a block of zeros, so the new file's slots all have flag 0 and count as free. The raw
// result of WriteGrpBlock comes back unreported; a caller that needs the user told passes it to
// ReportWhole, as NewGrpRecord does.
int MakeGrpFile(const char* stem) {
  auto zero = std::make_unique<GrpBlock>();
  std::memset(zero.get(), 0, sizeof *zero);
  return WriteGrpBlock((std::string(GetGrpDrv().c_str()) + stem + ".grp").c_str(), *zero);
}

// Makes an empty file first when the year has none, unlike ReadGrpNow, which takes a missing file
// as a deleted year. With y == -1 no file is touched and buf stays zeroed.
int ReadGrpFile(int y, GrpBlock* buf) {
  std::memset(buf, 0, sizeof *buf);
  if (y == -1) return kMissing;
  std::string path = GrpFilePath(y);
  if (!IsFile(path)) {
    char stem[16];
    MakeGrpName(stem, y, 0);
    MakeGrpFile(stem);
  }
  std::string why;
  int r = ReadGrpBlock(path.c_str(), buf, &why);
  return ReportRead(r, why);
}

int LoadGrpTable(int y) { return Cabinet().grpRead = ReadGrpFile(y, &Cabinet().grp); }

int WriteGrpFile(const char* stem, const GrpBlock& block) {
  std::string path = std::string(GetGrpDrv().c_str()) + stem + ".grp";
  return ReportWhole(WriteGrpBlock(path.c_str(), block), path);
}

// Writes the one slot only: the other records keep what the file holds, even where block is older
// than the file.
int WriteGrpRecord(const GrpBlock& block, int y, int slot) {
  if (slot < 0 || slot >= kGrpSlots) return 0;
  std::string path = GrpFilePath(y);
  return ReportSingle(WriteGrpSlot(path.c_str(), slot, block.rec[slot]), path);
}

int ReadGrpNow(int y, GrpBlock* b) {
  const std::string path = GrpFilePath(y);
  std::string why;
  const int read = ReportRead(ReadGrpBlock(path.c_str(), b, &why), why);
  if (read == kMissing) ReportYearGone(y);
  // Replaces the shared group table, so a caller that looks for a shown record must copy it out
  // before calling.
  if (read == kRead && y == Cabinet().yearIndex) {
    Cabinet().grp = *b;
    Cabinet().grpRead = kRead;
  }
  return read;
}

// A number is free only when no used record carries it and no shelf file bears its stem. With
// records 1, 2 and 4 it gives 3, or 5 if a shelf file of 3 remains. The array has one extra
// element so that numbers index it directly.
int UnusedGrpNo(const GrpBlock& block, int y) {
  bool taken[kGrpSlots + 1] = {};
  for (const GrpRecord& r : block.rec)
    if (r.flag != 0 && r.grpNo <= kGrpSlots) taken[r.grpNo] = true;
  for (int n = 1; n <= kGrpSlots; ++n) {
    if (taken[n]) continue;
    char stem[16];
    if (!IsFile(TanFilePathOfStem(MakeTanName(stem, y, n, 0)))) return n;
  }
  return -1;
}

// The slot is not compared, so a group moved within the file is still found. The name is compared
// too, because the number of a deleted group can be given to a new one.
int FindGrpRecord(const GrpBlock& block, const GrpRecord& shown) {
  if (shown.flag == 0) return -1;
  for (int i = 0; i < kGrpSlots; ++i) {
    const GrpRecord& r = block.rec[i];
    if (r.flag != 0 && r.grpNo == shown.grpNo && FieldText(r.name) == FieldText(shown.name)) return i;
  }
  return -1;
}

void ReportGrpGone(const GrpRecord& shown, const char* tail) {
  const std::string text = "グループ「" + FieldText(shown.name) + "」は他で移動または削除されています。" + tail;
  CabinetNotice(text, "確認", MB_OK | MB_ICONINFORMATION);
}

int NewGrpRecord(int y, const std::string& name) {
  CabinetState& s = Cabinet();
  if (y < 0) return -1;
  StemLock stems;  // the other cabinet makes no group meanwhile
  if (!stems.Held()) return -1;  // the user was told, or left the wait
  const std::string path = GrpFilePath(y);
  if (!IsFile(path)) {
    char stem[16];
    if (!ReportWhole(MakeGrpFile(MakeGrpName(stem, y, 0)), path)) return -1;
  }
  auto grp = std::make_unique<GrpBlock>();
  if (ReadGrpNow(y, grp.get()) != kRead) return -1;
  const int slot = FreeGrpSlotOf(*grp), no = UnusedGrpNo(*grp, y);
  if (slot < 0 || no < 1) {
    CabinetMessage("これ以上ｸﾞﾙｰﾌﾟ棚を作ることはできません。", "エラー", MB_OK | MB_ICONERROR);
    return -1;
  }
  char stem[16];
  MakeTanName(stem, y, no, 0);
  const std::string shelf = TanFilePathOfStem(stem);
  // The shelf file is made before the record, so no record names a shelf that failed to be
  // written.
  if (!ReportWhole(MakeTanFile(stem), shelf)) return -1;
  GrpRecord r;
  std::memset(&r, 0, sizeof r);
  PutText(r.name, name);
  r.grpNo = (uint16_t)no;
  r.flag = 1;
  PutField(r.tanStem, stem);
  if (!ReportSingle(WriteGrpSlot(path.c_str(), slot, r), path)) {
    // Left in place, the shelf file would make UnusedGrpNo pass over this number from now on.
    DeleteFile(shelf.c_str());
    return -1;
  }
  // The slot came from the file, but it fits the table too: ReadGrpNow has just made the open
  // year's table equal to the file.
  if (y == s.yearIndex) s.grp.rec[slot] = r;
  return slot;
}

// Takes the name entered in a free slot of the group table and clears that slot. NewGrpRecord then
// picks the first free slot of the file, which may be a different one.
int SaveGrpRecord(int y, int slot) {
  CabinetState& s = Cabinet();
  if (slot < 0 || slot >= kGrpSlots || s.grpRead == kRefused || s.grp.rec[slot].flag != 0) return 0;
  const std::string name = FieldText(s.grp.rec[slot].name);
  std::memset(&s.grp.rec[slot], 0, sizeof s.grp.rec[slot]);
  return NewGrpRecord(y, name) >= 0 ? 1 : 0;
}

int ShownGrpNow(int y, int slot, GrpBlock* file, const char* tail) {
  const CabinetState& s = Cabinet();
  if (slot < 0 || slot >= kGrpSlots || s.grpRead == kRefused || s.grp.rec[slot].flag == 0) return -1;
  // A copy, because ReadGrpNow may overwrite the table this record lies in.
  const GrpRecord shown = s.grp.rec[slot];
  if (ReadGrpNow(y, file) != kRead) return -1;
  const int at = FindGrpRecord(*file, shown);
  if (at < 0) ReportGrpGone(shown, tail);
  return at;
}

int RenameGrpRecord(int y, int slot, const std::string& name) {
  CabinetState& s = Cabinet();
  StemLock stems;
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  auto grp = std::make_unique<GrpBlock>();
  const int at = ShownGrpNow(y, slot, grp.get(), "名前は変更していません。");
  if (at < 0) return 0;
  // Starts from the file's record, so that the other fields stay as the file has them and only the
  // name changes.
  GrpRecord r = grp->rec[at];
  std::memset(r.name, 0, sizeof r.name);
  PutText(r.name, name);
  const std::string path = GrpFilePath(y);
  if (!ReportSingle(WriteGrpSlot(path.c_str(), at, r), path)) return 0;
  s.grp.rec[at] = r;
  return 1;
}

int FreeGrpSlotOf(const GrpBlock& block) {
  for (int i = 0; i < kGrpSlots; ++i)
    if (block.rec[i].flag == 0) return i;
  return -1;
}

// Reads the number from the file, not from the group table. Numbers given out start at 1, so 0 can
// stand for a slot that was not read.
int GetGrpNo(int y, int slot) {
  GrpRecord r;
  if (ReadGrpSlot(GrpFilePath(y).c_str(), slot, &r) != kRead) return 0;
  return r.grpNo;
}
