#include "ownrecord.h"

#include <cstring>

#include "cabinet/identity.h"
#include "gavrin3/estimate.h"
#include "startparam.h"
#include "tirnel3/startup.h"

namespace {
struct Kept {
  bool hik = false, entry = false;
  cabinet::HikRecord hikRec{};
  TanpEntryRecord entryRec{};
};
Kept g_kept;

std::string Folder() { return (const char*)GetDataDrv(Varo4StartParam.mituKind); }
std::string DrawerFile() { return Folder() + Varo4StartParam.hikStem + ".hik"; }
// The ledger's entry file, handed over as the drawer stem ("ta001" of entry "ta001002").
std::string EntryFile() { return Varo4StartParam.hikStem; }
bool Tanpyou() { return Varo4StartParam.tanpyou != 0; }

// Finds the record as the file holds it now (against seen when given) into the outputs.
int Find(const cabinet::HikRecord* seenHik, const TanpEntryRecord* seenEntry, cabinet::HikRecord* hik,
         TanpEntryRecord* entry) {
  const std::string stem = Varo4StartParam.mituStem;
  if (Tanpyou())
    return Tanpyou2OpenEntry("", EntryFile().c_str(), stem.c_str(), Varo4StartParam.mituKind, seenEntry, entry);
  return OpenEstimateRecord(DrawerFile().c_str(), (Folder() + stem).c_str(), seenHik, hik);
}
}  // namespace

void TakeOwnRecord() {
  g_kept = Kept{};
  if (Varo4StartParam.runMode != 1 || !IsPlainStem(Varo4StartParam.mituStem)) return;
  if (!IsPlainStem(Varo4StartParam.hikStem)) return;
  Kept k;
  // A record whose mark could not be written is kept unmarked: it is then told by what a
  // new record hardly shares.
  const int found = Find(nullptr, nullptr, &k.hikRec, &k.entryRec);
  if (found != 1 && !(found == 0 && (k.hikRec.flag != 0 || k.entryRec.kind != 0))) return;
  if (found == 0) {
    cabinet::SetHikMark(k.hikRec, 0);
    SetTanpEntryMark(k.entryRec, 0);
  }
  k.hik = !Tanpyou();
  k.entry = Tanpyou();
  g_kept = k;
}

void DropOwnRecord() { g_kept = Kept{}; }

const cabinet::HikRecord* OwnHikRecord() { return g_kept.hik ? &g_kept.hikRec : nullptr; }
const TanpEntryRecord* OwnEntryRecord() { return g_kept.entry ? &g_kept.entryRec : nullptr; }

int OwnRecordNow() {
  if (!g_kept.hik && !g_kept.entry) return 1;
  cabinet::HikRecord hik{};
  TanpEntryRecord entry{};
  return Find(OwnHikRecord(), OwnEntryRecord(), &hik, &entry);
}

std::string OwnRecordRefusal(int result, const char* notDone) {
  std::string what = Varo4StartParam.mituNo;
  if (g_kept.hik && g_kept.hikRec.mituNo[0]) what = cabinet::FieldText(g_kept.hikRec.mituNo);
  if (g_kept.entry && g_kept.entryRec.number[0])
    what.assign(g_kept.entryRec.number, strnlen(g_kept.entryRec.number, sizeof g_kept.entryRec.number));
  if (what.empty()) what = Varo4StartParam.mituStem;
  const std::string kind = Varo4StartParam.mituKind == 2 || Varo4StartParam.mituKind == 4 ? "請求" : "見積";
  const std::string head = kind + " " + what;
  switch (result) {
    case -1: return head + " は他で移動または削除されているため、" + notDone + "。";
    case -2: return head + " は他で削除され、同じ番号で別の" + kind + "が作られているため、" + notDone + "。";
    default: return head + " の記録を読めないため、" + notDone + "。";
  }
}
