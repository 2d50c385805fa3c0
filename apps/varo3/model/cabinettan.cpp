// Shelf files of the groups and the numbering of customers.
#include <cstring>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "leftovers.h"
#include "treefiles_int.h"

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

int SaveTanRecord(int y, int grpSlot, int tanSlot) {
  StemLock stems;  // the other cabinet gives or frees no stem meanwhile
  CabinetState& s = Cabinet();
  if (grpSlot < 0 || grpSlot >= kGrpSlots || tanSlot < 0 || tanSlot >= kTanSlots) return 0;
  const GrpRecord& g = s.grp.rec[grpSlot];
  if (g.flag == 0 || s.tanRead == kRefused) return 0;
  TanRecord& r = s.tan.rec[tanSlot];
  if (r.flag == 0) {
    const int no = FreeCustomerNo(s.tan, y, g.grpNo);
    if (no < 1) return 0;
    char stem[16];
    MakeHikName(stem, y, g.grpNo, no, 0);
    for (int kind : {1, 2})
      if (!ReportWhole(MakeHikFile(stem, kind), HikFilePathOfStem(stem, kind))) return 0;
    r.tanNo = (uint16_t)no;
    r.flag = 1;
    PutField(r.hikStem, stem);
  }
  return WriteTanRecord(g, r, tanSlot);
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
