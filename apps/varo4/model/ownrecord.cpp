#include "ownrecord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cabinet/identity.h"
#include "gavrin3/estimate.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "startparam.h"
#include "tirnel3/datalock.h"
#include "tirnel3/startup.h"

namespace {
struct Kept {
  bool hik = false, entry = false;
  cabinet::HikRecord hikRec{};
  TanpEntryRecord entryRec{};
  int refused = 1;  // the result of a refused open: every write is refused with it
};
Kept g_kept;

std::string Folder() { return (const char*)GetDataDrv(Varo4StartParam.mituKind); }
std::string DrawerFile() { return Folder() + Varo4StartParam.hikStem + ".hik"; }
// The ledger's entry file, handed over as the drawer stem ("ta001" of entry "ta001002").
std::string EntryFile() { return Varo4StartParam.hikStem; }
bool Tanpyou() { return Varo4StartParam.tanpyou != 0; }
bool Editing() {
  return Varo4StartParam.runMode == 1 && IsPlainStem(Varo4StartParam.mituStem) &&
         IsPlainStem(Varo4StartParam.hikStem);
}

std::string Text(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

// The record the handing window showed, as far as the start parameters tell it: what
// SameEstimateRecord and SameTanpEntry look at.
cabinet::HikRecord HandedHik() {
  const Varo4StartParamRec& p = Varo4StartParam;
  cabinet::HikRecord r{};
  r.flag = 1;
  r.kind = (uint8_t)p.recordKind;
  cabinet::PutField(r.stem, p.mituStem);
  cabinet::PutText(r.mituNo, p.mituNo);
  cabinet::PutText(r.date, p.date);
  cabinet::PutText(r.kouji, p.koujiName);
  cabinet::PutText(r.kenmei, p.kenmei);
  const uint16_t mark = (uint16_t)p.recordMark;
  std::memcpy(r.reserved558, &mark, sizeof mark);
  return r;
}
TanpEntryRecord HandedEntry() {
  const Varo4StartParamRec& p = Varo4StartParam;
  TanpEntryRecord e{};
  e.kind = (uint8_t)p.recordKind;
  std::snprintf(e.stem, sizeof e.stem, "%s", p.mituStem);
  std::snprintf(e.number, sizeof e.number, "%s", p.mituNo);
  std::snprintf(e.date, sizeof e.date, "%s", p.date);
  // The entry's id is the last three digits of its stem ("ta001002" is entry 2).
  const std::string stem = p.mituStem;
  e.id = (uint16_t)(stem.size() == 8 ? std::atoi(stem.c_str() + 5) : 0);
  SetTanpEntryMark(e, p.recordMark);
  return e;
}

// Without a mark the window saw, the texts it showed tell the record too: a record made in
// the number's place the same day carries another 工事名 or 件名 as a rule.
bool ShowsHandedTexts(const cabinet::HikRecord& hik, const TanpEntryRecord& entry) {
  const Varo4StartParamRec& p = Varo4StartParam;
  if (p.recordMark != 0) return true;
  if (Tanpyou()) return Text(entry.kouji, sizeof entry.kouji) == p.koujiName &&
                        Text(entry.kenmei, sizeof entry.kenmei) == p.kenmei;
  return cabinet::FieldText(hik.kouji) == p.koujiName && cabinet::FieldText(hik.kenmei) == p.kenmei;
}

// Finds the record as the file holds it now (against seen when given) into the outputs.
int Find(const cabinet::HikRecord* seenHik, const TanpEntryRecord* seenEntry, cabinet::HikRecord* hik,
         TanpEntryRecord* entry) {
  const std::string stem = Varo4StartParam.mituStem;
  if (Tanpyou())
    return Tanpyou2OpenEntry("", EntryFile().c_str(), stem.c_str(), Varo4StartParam.mituKind, seenEntry, entry);
  // A drawer that is gone (its customer or year deleted) holds no record of the estimate.
  if (!plat::FileExists(DrawerFile())) return -1;
  return OpenEstimateRecord(DrawerFile().c_str(), (Folder() + stem).c_str(), seenHik, hik);
}

// The data lock of the record file: the cabinet's stem lock, or the ledgers' lock.
struct RecordLock {
  explicit RecordLock(HWND owner) {
    if (Tanpyou())
      ledgers.emplace(owner, nullptr, Varo4StartParam.mituKind);
    else
      stems.emplace(owner);
  }
  bool Held() const { return stems ? stems->Held() : ledgers->Held(); }
  std::optional<StemDataLock> stems;
  std::optional<LedgerDataLock> ledgers;
};

int Refuse(int result) {
  g_kept = Kept{};
  g_kept.refused = result;
  return result;
}
}  // namespace

int TakeOwnRecord() {
  g_kept = Kept{};
  if (!Editing()) return 1;
  RecordLock lock(nullptr);
  if (!lock.Held()) return Refuse(-3);
  Kept k;
  const bool handed = Varo4StartParam.recordHanded != 0;
  const cabinet::HikRecord seenHik = HandedHik();
  const TanpEntryRecord seenEntry = HandedEntry();
  int found = Find(handed ? &seenHik : nullptr, handed ? &seenEntry : nullptr, &k.hikRec, &k.entryRec);
  if (found == 1 && handed && !ShowsHandedTexts(k.hikRec, k.entryRec)) found = -2;
  if (handed && found != 1) return Refuse(found);
  // A start that handed no identity keeps whatever record names the stem; one whose mark
  // could not be written is kept unmarked: it is then told by what a new record hardly
  // shares.
  if (found != 1 && !(found == 0 && (k.hikRec.flag != 0 || k.entryRec.kind != 0))) return 1;
  if (found == 0) {
    cabinet::SetHikMark(k.hikRec, 0);
    SetTanpEntryMark(k.entryRec, 0);
  }
  k.hik = !Tanpyou();
  k.entry = Tanpyou();
  g_kept = k;
  return 1;
}

void DropOwnRecord() { g_kept = Kept{}; }

const cabinet::HikRecord* OwnHikRecord() { return g_kept.hik ? &g_kept.hikRec : nullptr; }
const TanpEntryRecord* OwnEntryRecord() { return g_kept.entry ? &g_kept.entryRec : nullptr; }

int OwnRecordNow() {
  if (g_kept.refused != 1) return g_kept.refused == -3 ? 0 : g_kept.refused;
  if (!g_kept.hik && !g_kept.entry) return 1;
  cabinet::HikRecord hik{};
  TanpEntryRecord entry{};
  return Find(OwnHikRecord(), OwnEntryRecord(), &hik, &entry);
}

std::string OwnRecordRefusal(int result, const char* notDone) {
  std::string what = Varo4StartParam.mituNo;
  std::string kouji = Varo4StartParam.koujiName;
  if (g_kept.hik && g_kept.hikRec.mituNo[0]) {
    what = cabinet::FieldText(g_kept.hikRec.mituNo);
    kouji = cabinet::FieldText(g_kept.hikRec.kouji);
  }
  if (g_kept.entry && g_kept.entryRec.number[0]) {
    what = Text(g_kept.entryRec.number, sizeof g_kept.entryRec.number);
    kouji = Text(g_kept.entryRec.kouji, sizeof g_kept.entryRec.kouji);
  }
  if (what.empty()) what = Varo4StartParam.mituStem;
  if (!kouji.empty()) what += "「" + kouji + "」";
  const std::string kind = Varo4StartParam.mituKind == 2 || Varo4StartParam.mituKind == 4 ? "請求" : "見積";
  const std::string head = kind + " " + what;
  switch (result) {
    case -1: return head + " は他で移動または削除されているため、" + notDone + "。";
    case -2: return head + " は他で削除され、同じ番号で別の" + kind + "が作られているため、" + notDone + "。";
    default: return head + " の記録を読めないため、" + notDone + "。";
  }
}

namespace {
std::function<void()> g_checkedHook;
}  // namespace

void SetOwnRecordCheckedHook(std::function<void()> hook) { g_checkedHook = std::move(hook); }

int OwnRecordWrite(HWND owner, const char* notDone, const std::function<int()>& write, int* why) {
  int own = 1;
  if (!why) why = &own;
  *why = 1;
  // A start that keeps no record and refused nothing (a batch run, no estimate) writes as
  // its command says.
  if (g_kept.refused == 1 && !g_kept.hik && !g_kept.entry) return write();
  *why = kOwnRecordRefused;
  // After a refused open nothing is written; that was said when the estimate did not open.
  if (g_kept.refused != 1) return kOwnRecordRefused;
  int now = 0;
  {
    RecordLock lock(owner);
    if (!lock.Held()) return kOwnRecordRefused;   // said by the lock
    now = OwnRecordNow();
    if (now == 1) {
      *why = 1;
      if (g_checkedHook) g_checkedHook();
      return write();
    }
  }
  if (why != &own) {
    *why = now;
    return kOwnRecordRefused;
  }
  MessageBox(owner, OwnRecordRefusal(now, notDone).c_str(), "確認", MB_OK | MB_ICONEXCLAMATION);
  return kOwnRecordRefused;
}
