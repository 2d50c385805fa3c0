#include "ownrecord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "cabinet/identity.h"
#include "gavrin3/estimate.h"
#include "gavrin3/sheetfile.h"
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

// The record the handing window showed, as the start parameters tell it: its mark and, for
// a record without one, its kind and texts whole (the digest the cabinet handed, or else
// the texts of lines 4, 5, 8 and 9 as they stand).
cabinet::HandedHik HandedHik() {
  const Varo4StartParamRec& p = Varo4StartParam;
  if (p.recordDigested) {
    cabinet::HandedHik h;
    h.mark = (uint16_t)p.recordMark;
    h.kind = (uint8_t)p.recordKind;
    h.digest = p.recordDigest;
    return h;
  }
  return cabinet::HandedHikOfTexts((uint16_t)p.recordMark, (uint8_t)p.recordKind, p.mituNo, p.koujiName, p.kenmei,
                                   p.date);
}
// The ledger's entry as the start parameters tell it; kind 0 when the start handed none.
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

// Without a mark the window saw, the texts it showed tell the entry too: one made in the
// number's place the same day carries another 工事名 or 件名 as a rule.
bool ShowsHandedTexts(const TanpEntryRecord& entry) {
  const Varo4StartParamRec& p = Varo4StartParam;
  if (p.recordMark != 0) return true;
  return Text(entry.kouji, sizeof entry.kouji) == p.koujiName && Text(entry.kenmei, sizeof entry.kenmei) == p.kenmei;
}

// The kind of the entry that names the stem now, for a start that handed no identity line:
// its entry is then told by the texts alone. 0 when none names it.
int EntryKindNow() {
  const std::string path = Folder() + EntryFile();
  if (!plat::FileExists(path)) return 0;
  std::vector<TanpEntryRecord> v(TANP_ENTRIES);
  if (Tanpyou2Read(nullptr, EntryFile().c_str(), v.data(), Varo4StartParam.mituKind) != 1) return 0;
  for (const TanpEntryRecord& e : v)
    if (e.kind != 0 && Text(e.stem, sizeof e.stem) == Varo4StartParam.mituStem) return e.kind;
  return 0;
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
  // A drawer's record handed without a stem names no files of its own: opened, every save
  // would go to the holder's folder itself.
  if (Varo4StartParam.runMode == 1 && !Tanpyou() && !Varo4StartParam.mituStem[0] && Varo4StartParam.hikStem[0])
    return Refuse(kHandedUnnamed);
  if (!Editing()) return 1;
  // A hand-over whose identity line cannot be read names no record that could be opened.
  if (Varo4StartParam.recordHanded < 0) return Refuse(kHandedDamaged);
  RecordLock lock(nullptr);
  if (!lock.Held()) return Refuse(-3);
  Kept k;
  int found = -1;
  if (Tanpyou()) {
    TanpEntryRecord seen = HandedEntry();
    if (Varo4StartParam.recordHanded == 0) seen.kind = (uint8_t)EntryKindNow();
    found = seen.kind == 0 ? -1 : Find(nullptr, &seen, nullptr, &k.entryRec);
    if (found == 1 && !ShowsHandedTexts(k.entryRec)) found = -2;
  } else if (plat::FileExists(DrawerFile())) {
    // A drawer that is gone (its customer or year deleted) holds no record of the estimate.
    found = OpenHandedEstimateRecord(DrawerFile().c_str(), (Folder() + Varo4StartParam.mituStem).c_str(), HandedHik(),
                                     &k.hikRec);
  }
  // The stem names another record than the one handed over: which one came first is not
  // known here, only that it is not the estimate the window showed.
  if (found == -2) found = kHandedOther;
  if (found != 1) return Refuse(found);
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
    case kHandedOther: return head + " の番号にある" + kind + "は受け渡された" + kind + "ではないため、" + notDone + "。";
    case kHandedDamaged: return head + " は受け渡された" + kind + "の識別が壊れているため、" + notDone + "。";
    case kHandedUnnamed: {
      const std::string customer = Varo4StartParam.torihikiName;
      return (customer.empty() ? "" : customer + " の") + head + " は" + kind + "ファイルの名前がないため、" + notDone + "。";
    }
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

int MakeOwnRecordFiles(HWND owner, const char* notDone) {
  if (!g_kept.hik) return 1;
  const std::string base = Folder() + Varo4StartParam.mituStem;
  // Looked at again in the hold: another program may make or move them meanwhile.
  if (!HasNoEstimateFiles(base.c_str())) return 1;
  const int made = OwnRecordWrite(owner, notDone, [&] {
    std::vector<std::string> files;
    return HasNoEstimateFiles(base.c_str()) ? MakeNewEstimateFiles(base.c_str(), 4, &files) : 1;
  });
  if (made == 0) {
    const std::string text = base + " の見積ファイルを作成できませんでした。";
    MessageBox(owner, text.c_str(), "エラー", MB_OK | MB_ICONERROR);
  }
  return made;
}
