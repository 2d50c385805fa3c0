// A customer moved or copied with its estimates and invoices to another shelf, of any
// year: everything is checked and copied first; a moved customer's source goes last.
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "cabinet/cabinetfile.h"
#include "cabinet/identity.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "leftovers.h"
#include "plat/msgbox.h"
#include "treefiles_int.h"

using namespace cabinet;

namespace {

struct KindPlan {
  bool present = false;
  std::unique_ptr<HikBlock> target = std::make_unique<HikBlock>();
  std::vector<std::pair<std::string, std::string>> stems;  // old and new stem per target slot
  std::vector<std::pair<HikRecord, std::string>> moved;     // each record as it was, its new stem
};

int TransferCustomer(int sy, int sg, int sc, int ty, int tg, int tc, bool move, const ChosenCustomer* chosen) {
  StemLock stems;  // the other cabinet gives or frees no stem meanwhile
  if (!stems.Held()) return 0;  // the user was told, or left the wait
  CabinetState& s = Cabinet();
  // The target group as the table of the open year shows it, read before the group file
  // is read anew into the table.
  GrpRecord shownTarget{};
  const bool targetShown = chosen && ty == s.yearIndex && tg >= 0 && tg < kGrpSlots && s.grp.rec[tg].flag != 0;
  if (targetShown) shownTarget = s.grp.rec[tg];
  GrpRecord sgr, tgr;
  TanRecord src;
  if (!GroupNow(sy, sg, chosen ? &chosen->group : nullptr, &sgr)) return 0;
  if (!GroupNow(ty, tg, targetShown ? &shownTarget : nullptr, &tgr)) return 0;
  const std::string srcShelf = TanFilePathOfStem(FieldText(sgr.tanStem));
  if (chosen) {
    auto b = std::make_unique<TanBlock>();
    std::string why;
    if (ReportRead(ReadTanBlock(srcShelf.c_str(), b.get(), &why), why) == kRefused) return 0;
    sc = FindCustomerIn(*b, chosen->customer);
    if (sc < 0) {
      ReportCustomerGone(chosen->customer);
      return 0;
    }
  }
  if (ReadTanSlot(srcShelf.c_str(), sc, &src) != kRead || src.flag == 0) return 0;
  TanBlock shelf;
  if (ReadTanFileByStem(FieldText(tgr.tanStem).c_str(), &shelf) != kRead) return 0;
  if (tc < 0 || tc >= kTanSlots) return 0;
  if (shelf.rec[tc].flag != 0) {  // only into an empty slot
    const std::string text = "この棚の位置には、他で取引先が登録されました。\n取引先「" + FieldText(src.name) +
                             "」は" + (move ? "移動" : "複写") + "していません。";
    CabinetMessage(text.c_str(), "確認", MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  const int no = FreeCustomerNo(shelf, ty, tgr.grpNo);
  if (no < 1) return 0;
  char dstStem[16];
  MakeHikName(dstStem, ty, tgr.grpNo, no, 0);
  const std::string srcStem = FieldText(src.hikStem);

  // Check first: both drawers readable, no file of the new customer anywhere.
  KindPlan plan[2];
  for (int kind : {1, 2}) {
    KindPlan& p = plan[kind - 1];
    std::memset(p.target.get(), 0, sizeof(HikBlock));
    std::string path = HikFilePathOfStem(srcStem, kind);
    p.present = IsFile(path);
    if (!p.present) continue;
    auto b = std::make_unique<HikBlock>();
    std::string why;
    if (ReportRead(ReadHikBlock(path.c_str(), b.get(), &why), why) != kRead) return 0;
    int next = 0;
    for (const HikRecord& r : b->rec) {
      if (r.flag == 0) continue;
      HikRecord t = r;
      t.mituIdx = (uint16_t)NewHikNoOf(*p.target);
      char stem[16];
      MakeMituStem(stem, ty, tgr.grpNo, no, t.mituIdx);
      PutField(t.stem, stem);
      // A moved record keeps its mark unless one before it in the drawer carries it (a
      // copy an earlier version made kept its original's).
      if (move) MarkHikRecordIn(t, *p.target, -1, false, HikFilePathOfStem(dstStem, kind), FieldText(r.stem));
      p.target->rec[next++] = t;
      p.stems.emplace_back(FieldText(r.stem), stem);
      p.moved.emplace_back(r, stem);
    }
    if (!move) MarkCopiedDrawer(*p.target, HikFilePathOfStem(dstStem, kind));  // the copies are records of their own
  }

  // The old drawers go with the move: where each of their records went is noted beside them
  // first, as a delete notes its marks, so that no record later given an old place takes a
  // mark its holder knows, and a record that comes back is itself.
  if (move)
    for (int kind : {1, 2}) {
      std::string why;
      if (plan[kind - 1].present && !NoteMovedHikRecords(HikFilePathOfStem(srcStem, kind), plan[kind - 1].moved, &why)) {
        ReportListProblem(why);
        return 0;
      }
    }

  // Everything the new record names is made before it; the list names the new stem (a move
  // both stems in one entry), so what a kill leaves that no record names goes at the next
  // start, and a move ended between its two records is finished then.
  NoteLeftovers(move ? LeftoverEntry{kLeftoverMove, dstStem, srcStem} : LeftoverEntry{0, dstStem});
  std::vector<std::string> made;
  bool failed = false;
  for (int kind : {1, 2}) {
    KindPlan& p = plan[kind - 1];
    const std::string folder = DataFolder(kind);
    auto out = std::make_unique<HikBlock>();
    std::memset(out.get(), 0, sizeof *out);
    bool kindFailed = false;
    for (size_t i = 0; i < p.stems.size(); ++i) {
      const auto& [oldStem, newStem] = p.stems[i];
      if (!oldStem.empty() && !CopyEstimateSet(folder, oldStem, folder, newStem, move, &made)) {
        kindFailed = true;  // the estimates before it stay copied
        break;
      }
      out->rec[i] = p.target->rec[i];
    }
    failed = failed || kindFailed;
    if (failed && move) break;
    const std::string drawer = HikFilePathOfStem(dstStem, kind);
    if (!ReportWhole(WriteHikBlock(drawer.c_str(), *out), drawer)) {
      failed = true;
      if (move) break;
      continue;
    }
    made.push_back(drawer);
  }

  const TanRecord targetBefore = shelf.rec[tc];
  TanRecord t = src;
  t.tanNo = (uint16_t)no;
  PutField(t.hikStem, dstStem);
  if ((failed && move) || !WriteTanRecord(tgr, t, tc)) {
    RemoveMade(made);
    ForgetLeftovers(dstStem);
    return 0;
  }

  if (move) {
    TanRecord zero;
    std::memset(&zero, 0, sizeof zero);
    // The source customer leaves its shelf last; when that fails the copies are taken
    // back, so the customer is in exactly one place.
    if (!ReportSingle(WriteTanSlot(srcShelf.c_str(), sc, zero), srcShelf)) {
      failed = true;
      WriteTanRecord(tgr, targetBefore, tc);
      RemoveMade(made);
    } else {
      DeleteOrNoteLeftovers(LeftoverEntry{0, srcStem});  // what stays is noted on its own
    }
  }
  ForgetLeftovers(dstStem);
  if (!failed || !move) ReadTanFileByStem(FieldText(tgr.tanStem).c_str(), &s.tan);
  return failed ? 0 : 1;
}

}  // namespace

int MoveTanRecord(int sy, int sg, int sc, int ty, int tg, int tc, const ChosenCustomer* chosen) {
  return TransferCustomer(sy, sg, sc, ty, tg, tc, true, chosen);
}
int CopyTanRecord(int sy, int sg, int sc, int ty, int tg, int tc, const ChosenCustomer* chosen) {
  return TransferCustomer(sy, sg, sc, ty, tg, tc, false, chosen);
}
