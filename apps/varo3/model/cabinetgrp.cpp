// The group file of a year and the numbering of groups.
#include <cstring>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "tirnel3/startup.h"

using namespace cabinet;

int MakeGrpFile(const char* stem) {
  auto zero = std::make_unique<GrpBlock>();
  std::memset(zero.get(), 0, sizeof *zero);
  return WriteGrpBlock((std::string(GetGrpDrv().c_str()) + stem + ".grp").c_str(), *zero);
}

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

int WriteGrpRecord(const GrpBlock& block, int y, int slot) {
  if (slot < 0 || slot >= kGrpSlots) return 0;
  std::string path = GrpFilePath(y);
  return ReportSingle(WriteGrpSlot(path.c_str(), slot, block.rec[slot]), path);
}

int SaveGrpRecord(int y, int slot) {
  CabinetState& s = Cabinet();
  if (slot < 0 || slot >= kGrpSlots) return 0;
  if (s.grpRead == kRefused) return 0;
  GrpRecord& r = s.grp.rec[slot];
  if (r.flag == 0) {
    int no = NewGrpNo();
    if (no < 1) return 0;
    char stem[16];
    MakeTanName(stem, y, no, 0);
    if (!ReportWhole(MakeTanFile(stem), TanFilePathOfStem(stem))) return 0;
    r.grpNo = (uint16_t)no;
    r.flag = 1;
    PutField(r.tanStem, stem);
  }
  return WriteGrpRecord(s.grp, y, slot);
}

int NewGrpNoOf(const GrpBlock& block) {
  bool taken[kGrpSlots + 1] = {};
  for (const GrpRecord& r : block.rec)
    if (r.grpNo <= kGrpSlots) taken[r.grpNo] = true;
  for (int n = 1; n <= kGrpSlots; ++n)
    if (!taken[n]) return n;
  return -1;
}
int NewGrpNo() { return NewGrpNoOf(Cabinet().grp); }

int FreeGrpSlotOf(const GrpBlock& block) {
  for (int i = 0; i < kGrpSlots; ++i)
    if (block.rec[i].flag == 0) return i;
  return -1;
}
int FreeGrpSlotIn(const GrpBlock& block) { return FreeGrpSlotOf(block); }

int NewGrpNoIn(const GrpBlock& block) {
  bool taken[kGrpSlots + 1] = {};
  for (const GrpRecord& r : block.rec)
    if (r.flag != 0 && r.grpNo <= kGrpSlots) taken[r.grpNo] = true;
  for (int n = 1; n <= kGrpSlots; ++n)
    if (!taken[n]) return n;
  return -1;
}

int GetGrpNo(int y, int slot) {
  GrpRecord r;
  if (ReadGrpSlot(GrpFilePath(y).c_str(), slot, &r) != kRead) return 0;
  return r.grpNo;
}
