// The work copy of an estimate's print copy and the level wrapping of the 分割2 form.
#include <cstring>
#include <memory>

#include "gavrin3/gavrin3.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/cp932.h"
#include "prndata.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"

namespace {
const char* const kExts[6] = {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};
const char* const kMixed = "工事項目/材料混在のためこのﾚｲｱｳﾄでは印刷できません。";

// The saved copy lies in a folder of its own in the work folder, so that it never
// overwrites another backup of the estimate's files kept in the work folder itself.
std::string WorkName(const char* basePath) {
  std::string b(basePath);
  const size_t cut = plat::SjisFindLast(b, '\\');
  const std::string folder = std::string((const char*)GetWorkDrv()) + "PRNWORK\\";
  mymkdir(folder.c_str());
  return folder + (cut == std::string::npos ? b : b.substr(cut + 1));
}

// Copies the files that exist; false when one of them could not be copied. The copy into
// the work folder is a scratch copy (the estimate itself stays where it is), so it is not
// flushed to the disk; the copy back over the estimate is.
int CopySix(const std::string& from, const std::string& to, bool scratch) {
  int ok = 1;
  for (const char* ext : kExts) {
    const std::string src = from + ext;
    if (GetFileAttributes(src.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    const std::string dst = to + ext;
    if (!(scratch ? plat::CopyScratchFile(src, dst) : CopyFile(src.c_str(), dst.c_str(), FALSE))) ok = 0;
  }
  return ok;
}

bool IsMaterialLike(int k) { return IsZairyou(k) || k == 16 || k == 47 || (k >= 4 && k <= 8); }

SheetRow WrapRow(int slot, double amount, double cost) {
  SheetRow r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.kind = 97;
  SetSymbolAttr2(&r, 1);
  SetTateCalkAttr2(&r, 1);
  SetYokoCalkAttr2(&r, 1);
  SetKeihiAttr2(&r, 1);
  std::strcpy(r.name, "+++");
  r.takeoffQty = 1.0f;
  r.estimateQty = 1.0f;
  r.childSlot = (uint8_t)slot;
  r.amount = amount;
  r.costAmount = cost;
  return r;
}
}  // namespace

int CopyEstimateToWork(HWND, const char* basePath) { return CopySix(basePath, WorkName(basePath), true); }
int RestoreEstimateFromWork(HWND, const char* basePath) { return CopySix(WorkName(basePath), basePath, false); }

int ClassifySheetRows(const SheetBlock* s) {
  bool mat = false, item = false;
  for (const SheetRow& r : s->rows) {
    if (IsMaterialLike(r.kind)) mat = true;
    if (r.kind == 21 || r.kind == 31) item = true;
  }
  return mat && item ? 3 : mat ? 1 : item ? 2 : 0;
}

int WrapLevel1(HWND owner, const char* base, SheetBlock* sheet) {
  unsigned char loc[kLocTableSize] = {};
  ReadLoc1(owner, base, loc);
  const int slot = GetEmptyIDFromLoc1(loc);
  if (slot < 0) {
    MessageBox(owner, "これ以上設定できません。", "確認", MB_OK);
    return 0;
  }
  double amount = 0, copy = 0, cost = 0, profit = 0, h1 = 0, h2 = 0;
  GetGoukei(sheet, 0, kSheetRows, &amount, &copy, &cost, &profit, &h1, &h2, 1);
  auto top = std::make_unique<SheetBlock>();
  SheetInitial(top.get());
  top->rows[0] = WrapRow(slot, amount, cost);
  if (WriteSheet2(owner, base, sheet, slot) != 1) return 0;
  loc[slot] = 1;
  WriteLoc1(owner, base, loc);
  return WriteSheet1(owner, base, top.get()) == 1 ? 1 : 0;
}

int WrapLevel2(HWND owner, const char* base, SheetBlock* sheet, int block) {
  unsigned char loc[kLocTableSize] = {};
  ReadLoc2(owner, base, loc);
  const int slot = GetEmptyIDFromLoc2(loc);
  if (slot < 0) {
    MessageBox(owner, "これ以上設定できません。", "確認", MB_OK);
    return 0;
  }
  double amount = 0, copy = 0, cost = 0, profit = 0, h1 = 0, h2 = 0;
  GetGoukei(sheet, 0, kSheetRows, &amount, &copy, &cost, &profit, &h1, &h2, 1);
  auto mid = std::make_unique<SheetBlock>();
  SheetInitial(mid.get());
  mid->rows[0] = WrapRow(slot, amount, cost);
  if (WriteSheet3(owner, base, sheet, slot) != 1) return 0;
  loc[slot] = 1;
  WriteLoc2(owner, base, loc);
  return WriteSheet2(owner, base, mid.get(), block) == 1 ? 1 : 0;
}

int WrapLevel2Children(HWND owner, const char* base, const int* blocks, int count) {
  auto s = std::make_unique<SheetBlock>();
  for (int i = 0; i < count; ++i) {
    if (blocks[i] < 0 || blocks[i] >= kLocTableSize) continue;
    ReadSheet2(owner, base, s.get(), blocks[i]);
    const int c = ClassifySheetRows(s.get());
    if (c == 3) {
      MessageBox(owner, kMixed, "確認", MB_OK);
      return 0;
    }
    if (c == 1) WrapLevel2(owner, base, s.get(), blocks[i]);
  }
  return 1;
}

int WrapMaterialsForLayout(HWND owner, const char* base) {
  auto s = std::make_unique<SheetBlock>();
  ReadSheet1(owner, base, s.get());
  switch (ClassifySheetRows(s.get())) {
    case 1:
      WrapLevel1(owner, base, s.get());
      return 1;
    case 2: {
      int slots[kSheetRows + 100];
      const int n = ExtractBigKoumoku(s.get(), nullptr, nullptr, slots, nullptr);
      return WrapLevel2Children(owner, base, slots, n);
    }
    case 3:
      MessageBox(owner, kMixed, "確認", MB_OK);
      return 0;
    default:
      return 1;
  }
}
