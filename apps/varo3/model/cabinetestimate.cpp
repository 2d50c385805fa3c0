// One estimate moved or copied into another customer's drawer, or copied into the other
// data kind (an estimate becomes an invoice, or back).
#include <cstdio>
#include <cstring>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinet/identity.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "leftovers.h"
#include "gavrin3/sheetfile.h"
#include "plat/msgbox.h"
#include "tirnel3/format.h"
#include "treefiles_int.h"

using namespace cabinet;

namespace {

struct Ends {
  GrpRecord sg, tg;
  TanRecord sc, tc;
  std::string srcDrawer, dstDrawer;
};

// The customer of a group's shelf as the file holds it now: the one shown when given, else
// the one in slot; false when there is none (a customer shown that went is said).
bool CustomerNow(const GrpRecord& g, int slot, const TanRecord* shown, TanRecord* out) {
  const std::string shelf = TanFilePathOfStem(FieldText(g.tanStem));
  if (shown) {
    auto b = std::make_unique<TanBlock>();
    std::string why;
    if (ReportRead(ReadTanBlock(shelf.c_str(), b.get(), &why), why) == kRefused) return false;
    slot = FindCustomerIn(*b, *shown);
    if (slot < 0) {
      ReportCustomerGone(*shown);
      return false;
    }
  }
  return ReadTanSlot(shelf.c_str(), slot, out) == kRead && out->flag != 0;
}

bool ReadEnds(int ty, int tgs, int tcs, int sy, int sgs, int scs, const ChosenEstimate* chosen, int* sslot, Ends* e) {
  CabinetState& s = Cabinet();
  int kind = s.dataKind;
  // The target as the open group's tables show it, taken before the group file is read
  // anew into the table.
  const bool targetShown = chosen && ty == s.yearIndex && tgs == s.grpSlot && tgs >= 0 && tgs < kGrpSlots &&
                           tcs >= 0 && tcs < kTanSlots && s.grp.rec[tgs].flag != 0 && s.tan.rec[tcs].flag != 0;
  const GrpRecord shownTg = targetShown ? s.grp.rec[tgs] : GrpRecord{};
  const TanRecord shownTc = targetShown ? s.tan.rec[tcs] : TanRecord{};
  if (!GroupNow(sy, sgs, chosen ? &chosen->owner.group : nullptr, &e->sg)) return false;
  if (!GroupNow(ty, tgs, targetShown ? &shownTg : nullptr, &e->tg)) return false;
  if (!CustomerNow(e->sg, scs, chosen ? &chosen->owner.customer : nullptr, &e->sc)) return false;
  if (!CustomerNow(e->tg, tcs, targetShown ? &shownTc : nullptr, &e->tc)) return false;
  e->srcDrawer = HikFilePathOfStem(FieldText(e->sc.hikStem), kind);
  e->dstDrawer = HikFilePathOfStem(FieldText(e->tc.hikStem), kind);
  // Both drawers must be sound before either is touched.
  auto b = std::make_unique<HikBlock>();
  int srcRead = kMissing;
  for (const std::string* p : {&e->dstDrawer, &e->srcDrawer}) {
    std::string why;
    srcRead = ReportRead(ReadHikBlock(p->c_str(), b.get(), &why), why);
    if (srcRead == kRefused) return false;
  }
  // The ledger's table is the source drawer as the file holds it now, refused or not: a
  // command given again from it acts on what it shows.
  // (The table the estimate was chosen from, or the drawer of the customer the shelf table
  // has open.)
  const int shownSlot = *sslot;
  const bool chosenFromTable = chosen && shownSlot >= 0 && shownSlot < kHikSlots &&
                               std::memcmp(&s.hik.rec[shownSlot], &chosen->estimate, sizeof chosen->estimate) == 0;
  const bool tableShown = chosenFromTable || (sy == s.yearIndex && s.tanSlot >= 0 && s.tanSlot < kTanSlots &&
                                              s.tan.rec[s.tanSlot].flag != 0 &&
                                              FieldText(s.tan.rec[s.tanSlot].hikStem) == FieldText(e->sc.hikStem));
  if (tableShown && srcRead == kRead) {
    s.hik = *b;
    s.hikRead = kRead;
  }
  if (chosen) {
    // b holds the source drawer: the estimate chosen, wherever it is now.
    *sslot = FindShownEstimate(*b, chosen->estimate);
    if (*sslot < 0) {
      ReportEstimateGone(chosen->estimate, "");
      return false;
    }
  }
  return true;
}

void Today(HikRecord& r) {
  char y[8], m[8], d[8];
  PutText(r.date, GetDate(y, m, d));
}

// The next number text from the numbering of the screen kind: prefix and last number, the
// next one unless 9999 (advance), "%s%d" cut to the field.
std::string NextNumberText(bool advance, char* prefix, int* number) {
  int last = 0;
  GetMituNoV3(prefix, &last);
  *number = (advance && last != 9999) ? last + 1 : last;
  char num[16];
  std::snprintf(num, sizeof num, "%d", *number);
  return std::string(prefix) + num;
}

// An estimate of the source drawer given the next number of the target customer: its
// record read and its files copied under the new stem (moving keeps what the move needs).
struct NewCopy {
  HikRecord rec{};
  std::string oldStem;
  char newStem[16] = {};
  std::vector<std::string> made;
};

bool CopyUnderNewStem(int ty, const Ends& e, int sslot, bool moving, NewCopy& c) {
  auto target = std::make_unique<HikBlock>();
  if (ReadHikBlock(e.dstDrawer.c_str(), target.get()) != kRead) return false;
  const std::string folder = DataFolder(Cabinet().dataKind);
  const int n = FreeEstimateNo(*target, folder, ty, e.tg.grpNo, e.tc.tanNo);
  if (n < 1) return false;
  MakeMituStem(c.newStem, ty, e.tg.grpNo, e.tc.tanNo, n);
  if (ReadHikSlot(e.srcDrawer.c_str(), sslot, &c.rec) != kRead || c.rec.flag == 0) return false;
  c.oldStem = FieldText(c.rec.stem);
  if (!c.oldStem.empty() && !CopyEstimateSet(folder, c.oldStem, folder, c.newStem, moving, &c.made)) return false;
  c.rec.mituIdx = (uint16_t)n;
  // A copy is a record of its own. A move stays the one, with its mark, unless another
  // record of the drawer it goes into carries that mark: no two records of a drawer share one.
  if (!moving)
    MarkNewHikRecord(c.rec, target.get(), e.dstDrawer);
  else
    MarkHikRecordIn(c.rec, *target, e.srcDrawer == e.dstDrawer ? sslot : -1, false, e.dstDrawer);
  return true;
}

// A drawer file as it is now; false (reported) when it cannot be read.
bool ReadDrawer(const std::string& path, HikBlock* b) {
  std::string why;
  return ReportRead(ReadHikBlock(path.c_str(), b, &why), why) == kRead;
}

}  // namespace

int MoveHikRecord(int ty, int tgs, int tcs, int sy, int sgs, int scs, int sslot, const ChosenEstimate* chosen) {
  StemLock stems;  // the other cabinet gives or frees no stem meanwhile
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  Ends e;
  if (sslot < 0 || sslot >= kHikSlots || !ReadEnds(ty, tgs, tcs, sy, sgs, scs, chosen, &sslot, &e)) return 0;
  const std::string srcDrawerStem = FieldText(e.sc.hikStem);
  const bool sameDrawer = srcDrawerStem == FieldText(e.tc.hikStem);
  // The operation works on its own copies of the drawers; the program's drawer table is
  // reloaded only once the move is done.
  auto src = std::make_unique<HikBlock>();
  auto dst = std::make_unique<HikBlock>();
  if (!ReadDrawer(e.srcDrawer, src.get()) || !ReadDrawer(e.dstDrawer, dst.get())) return 0;
  const int f = FreeHikSlotOf(*dst);
  if (f < 0) {
    if (!sameDrawer) {
      CabinetMessage("移動できません。", "エラー", MB_OK | MB_ICONERROR);
      return 0;
    }
    // Within its own full drawer: to the end, then to the top, in one write.
    HikRecord moved = src->rec[sslot];
    RemoveHikSlot(*src, sslot);
    src->rec[kHikSlots - 1] = moved;
    NewestOnTopIn(*src, e.tc);
    if (WriteHikBlock(e.srcDrawer.c_str(), *src) != 1) {
      CabinetMessage("棚情報更新", "エラー", MB_OK | MB_ICONERROR);
      return 0;
    }
    LoadHikTable(srcDrawerStem.c_str());
    return 1;
  }

  NewCopy c;
  if (!CopyUnderNewStem(ty, e, sslot, true, c)) return 0;
  PutField(c.rec.stem, c.newStem);
  // The target drawer with the record on top, written whole; then the source drawer
  // without it. When the second write fails the first is taken back, so the estimate is
  // in exactly one drawer whatever happens.
  auto before = std::make_unique<HikBlock>(*dst);
  if (sameDrawer) {
    dst->rec[f] = c.rec;
    RemoveHikSlot(*dst, sslot);
  } else {
    dst->rec[f] = c.rec;
  }
  NewestOnTopIn(*dst, e.tc);
  if (!ReportWhole(WriteHikBlock(e.dstDrawer.c_str(), *dst), e.dstDrawer)) {
    RemoveMade(c.made);
    return 0;
  }
  if (!sameDrawer) {
    RemoveHikSlot(*src, sslot);
    if (!ReportWhole(WriteHikBlock(e.srcDrawer.c_str(), *src), e.srcDrawer)) {
      WriteHikBlock(e.dstDrawer.c_str(), *before);
      RemoveMade(c.made);
      return 0;
    }
  }
  // The old files go only once no drawer names them; any that stay are reported and go
  // at the next start.
  if (!c.oldStem.empty()) DeleteOrNoteLeftovers(LeftoverEntry{Cabinet().dataKind, c.oldStem});
  LoadHikTable(srcDrawerStem.c_str());
  return 1;
}

int CopyHikRecord(int ty, int tgs, int tcs, int sy, int sgs, int scs, int sslot, int renumber,
                  const ChosenEstimate* chosen) {
  StemLock stems;  // the other cabinet gives or frees no stem meanwhile
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  CabinetState& s = Cabinet();
  Ends e;
  if (sslot < 0 || sslot >= kHikSlots || !ReadEnds(ty, tgs, tcs, sy, sgs, scs, chosen, &sslot, &e)) return 0;
  const int f = FirstFreeHikSlot(e.dstDrawer.c_str());
  if (f < 0) {
    CabinetMessage("これ以上複写できません。", "エラー", MB_OK | MB_ICONERROR);
    return 0;
  }
  NewCopy c;
  if (!CopyUnderNewStem(ty, e, sslot, false, c)) return 0;
  HikRecord& rec = c.rec;
  char prefix[32] = {};
  int number = 0;
  const bool renumbered = renumber == 1 && s.mituNoAdvance[s.screenKind == 1 ? 0 : 1] == 1;
  if (renumbered) PutText(rec.mituNo, NextNumberText(true, prefix, &number));
  Today(rec);
  rec.printed = 0;
  PutField(rec.stem, c.newStem);
  if (!ReportSingle(WriteHikSlot(e.dstDrawer.c_str(), f, rec), e.dstDrawer)) {
    RemoveMade(c.made);
    return 0;
  }
  if (renumbered) SetMituNoV3(prefix, number);
  PutNewestOnTop(e.dstDrawer.c_str(), e.tc);
  return 1;
}

int CopyHikToOtherKind(HWND owner, int k, int y, int grpSlot, int tanSlot, int hikSlot) {
  StemLock stems;  // the other cabinet gives or frees no stem meanwhile
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  CabinetState& s = Cabinet();
  if (grpSlot < 0 || grpSlot >= kGrpSlots || grpSlot != s.grpSlot || tanSlot < 0 || tanSlot >= kTanSlots ||
      hikSlot < 0 || hikSlot >= kHikSlots)
    return 0;
  const HikRecord shown = s.hik.rec[hikSlot];
  const GrpRecord g = s.grp.rec[grpSlot];
  const TanRecord c = s.tan.rec[tanSlot];
  if (shown.flag == 0 || c.flag == 0) return 0;
  // The customer and the estimate as the ledger showed them, where the files hold them now.
  std::string from;
  auto src = std::make_unique<HikBlock>();
  const int at = ShownEstimateFilesNow(tanSlot, shown, &from, src.get(), "");
  if (at < 0) return 0;
  const HikRecord now = src->rec[at];
  const std::string srcStem = FieldText(now.stem);
  if (srcStem.empty()) return 0;
  const std::string drawer = HikFilePathOfStem(FieldText(c.hikStem), k);
  auto d = std::make_unique<HikBlock>();
  std::string why;
  if (ReportRead(ReadHikBlock(drawer.c_str(), d.get(), &why), why) == kRefused) return 0;
  // A number whose stem no record carries and no file uses: the copy's sheets land on no
  // other estimate's files.
  const int n = FreeEstimateNo(*d, DataFolder(k), y, g.grpNo, c.tanNo);
  if (d->rec[kHikSlots - 1].flag != 0 || n < 1) {
    CabinetMessage("これ以上作成できません。", "確認", MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  char newStem[16];
  MakeMituStem(newStem, y, g.grpNo, c.tanNo, n);
  const std::string to = DataFolder(k);
  std::vector<std::string> made;
  if (!CopyEstimateSet(DataFolder(s.dataKind), srcStem, to, newStem, false, &made)) return 0;

  HikRecord rec = now;
  rec.mituIdx = (uint16_t)n;
  PutField(rec.stem, newStem);
  rec.printed = 0;
  rec.prnYear = 0;
  rec.prnMonth = rec.prnDay = 0;
  rec.payYear = 0;
  rec.payMonth = rec.payDay = 0;
  Today(rec);
  char prefix[32] = {};
  int number = 0;
  const bool advance = s.mituNoAdvance[1] == 1;
  if (s.copyOption2 == 0) PutText(rec.mituNo, NextNumberText(advance, prefix, &number));
  MarkNewHikRecord(rec, d.get(), drawer);  // the invoice is a record of its own
  InsertHikSlot(*d, 0, rec);
  if (!ReportWhole(WriteHikBlock(drawer.c_str(), *d), drawer)) {
    RemoveMade(made);
    return 0;
  }
  if (s.copyOption2 == 0 && advance) SetMituNoV3(prefix, number);

  // The copy starts without the remarks of the original's estimate prints.
  auto atr = std::make_unique<SheetAtr>();
  const std::string base = to + newStem;
  if (ReadSheetAtr(owner, base.c_str(), atr.get()) == 1) {
    for (auto& text : atr->estimateTexts) text[0] = 0;
    WriteSheetAtr(owner, base.c_str(), atr.get());
  }
  return 1;
}
