// Bringing a saved set of VARO5 back into a ledger: joined into the work folder,
// extracted into a fresh staging folder, checked, merged with new ids and stems, and
// swapped into the data folder at once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "fdsetdlg/fdsetname.h"
#include "ledgerfd.h"
#include "ledgerops.h"
#include "nolvik3/nolvik3.h"
#include "ostrel3/rzffile.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/stagedreplace.h"
#include "tanprecords.h"
#include "tirnel3/fileops.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/startup.h"
#include "unlha32/unlha32.h"
#include "varo5state.h"

namespace {

using Entries = std::vector<TanpEntryRecord>;

void Tell(HWND owner, const char* text, const char* caption = "復元") { MessageBox(owner, text, caption, MB_OK); }

std::string DataFolder() { return (const char*)GetDataDrv(3); }

// Joins the set and extracts it (or only member) into the fresh staging folder. 1 done;
// 0 cancelled at a disk prompt; -1 failed (told).
int JoinAndExtract(HWND owner, const std::string& drive, const std::string& setName, int volumes,
                   const std::string& member) {
  if (!IsPlainSetName(setName.c_str())) {
    Tell(owner, "復元できません。");
    return -1;
  }
  if (!SaveFdToWork(owner, kV5FdProgram, drive.c_str(), setName.c_str(), volumes)) return 0;
  if (!ClearV5FdStaging()) {
    Tell(owner, "作業ﾌｫﾙﾀﾞを空けられません。");
    return -1;
  }
  std::string line = "x \"" + V5FdJoinedArchive(setName) + "\" \"" + V5FdStagingFolder() + "\"";
  if (!member.empty()) line += " \"" + member + "\"";
  char out[512] = {};
  ArcModeSwitchB(1);
  if (ArcCommand(owner, line.c_str(), out, sizeof out) != 0) {
    Tell(owner, out[0] ? out : "展開に失敗しました。");
    return -1;
  }
  return 1;
}

// The saved entry file in the staging folder; false when it is not there or unreadable.
bool ReadStagedEntries(const std::string& stem, Entries* v) {
  const std::string stage = V5FdStagingFolder();
  v->assign(TANP_ENTRIES, TanpEntryRecord{});
  if (!plat::FileExists(stage + stem) || plat::IsDirectory(stage + stem)) return false;
  return Tanpyou2Read(stage.c_str(), stem.c_str(), v->data(), 3) == 1;
}

bool Qualifies(const TanpEntryRecord& e, const LedgerRestoreRequest& q) {
  if (e.kind == 0 || !IsEntryStemName(FieldText(e.stem))) return false;
  if (q.condition == kV5RestoreChosen) {
    for (int id : q.chosenIds)
      if (id == e.id) return true;
    return false;
  }
  return IsFdSaveRestoreDateCheck(FieldText(e.date).c_str(), q.from, q.to) == 1;
}

// The staged files of one restored entry: from the saved stem in the staging folder to
// the new stem of the data folder, through the swap. The extracted files are moved (each
// saved entry is restored once); the swap flushes them to the disk in one go before
// anything is renamed into place.
bool StageEntry(plat::StagedReplace& swap, const std::set<std::string>& extracted, const std::string& savedStem,
                const std::string& newStem) {
  const std::string from = V5FdStagingFolder() + savedStem, data = DataFolder();
  char ext[8] = {};
  GetzelvoExt(ext, Varo5Program().veskoVer);
  std::vector<std::string> suffixes = {".atr", ".dt1", ".DOC", ".WVZ"};
  for (int n = 1; n <= RZF_MAX_DRAWINGS; ++n) suffixes.push_back("-" + std::to_string(n) + "." + ext);
  for (const std::string& suffix : suffixes) {
    if (!extracted.count(plat::SjisFoldAscii(savedStem + suffix))) continue;
    const std::string to = swap.Stage(data + newStem + suffix, "E\\" + newStem + suffix);
    if (to.empty() || !MoveFileEx((from + suffix).c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
  }
  return true;
}

bool StageBlock(plat::StagedReplace& swap, const std::string& target, const void* data, size_t size) {
  const std::string to = swap.Stage(target);
  return !to.empty() && plat::WriteWholeFile(to, std::string(static_cast<const char*>(data), size));
}

int Merge(HWND owner, const LedgerRestoreRequest& q, const std::function<int()>& askKind) {
  Entries saved;
  if (!ReadStagedEntries(q.savedStem, &saved)) {
    Tell(owner, "復元できません。");
    return 0;
  }
  int n = 0;
  for (const TanpEntryRecord& e : saved) n += Qualifies(e, q);
  if (n == 0) {
    if (q.condition != kV5RestoreChosen) Tell(owner, "復元する見積/請求はありません。", "確認");
    return 0;
  }

  // The place as the screen showed it: a ledger, found again by its names, or an empty
  // place, for a new ledger whose kind is asked before the files are held.
  if (q.place < 0 || q.place >= TANP_LEDGERS) {
    Tell(owner, "台帳ファイルが読めません。");
    return 0;
  }
  const TanpLedgerRecord shown = LedgerAt(q.place);
  const bool isNew = shown.kind == 0;
  std::vector<TanpLedgerRecord> ledgers(TANP_LEDGERS);
  int kind = 0;
  if (isNew) {
    // A new ledger of no more than the set: room enough.
    if (Tanpyou1Read(nullptr, ledgers.data(), 3) != 1) {
      Tell(owner, "台帳ファイルが読めません。");
      return 0;
    }
    if (WhatIsTanp1FileID(ledgers.data()) < 0) {
      Tell(owner, "これ以上作成できません。", "ｴﾗｰ");
      return 0;
    }
    kind = askKind ? askKind() : 0;
    if (kind != 1 && kind != 2) return 0;
  }
  // From here the ledger file and the entry file as they are now, under the ledger lock.
  HeldLedgers held;
  if (!held) return 0;
  if (Tanpyou1Read(nullptr, ledgers.data(), 3) != 1) {
    Tell(owner, "台帳ファイルが読めません。");
    return 0;
  }
  const int place = isNew ? q.place : FindLedger(ledgers, shown);
  if (place < 0 || (isNew && ledgers[(size_t)place].kind != 0)) {
    held.Release();
    LoadVaro5Blocks();
    const std::string text = isNew ? "選択した所には他で台帳が登録されました。" : "台帳［" + FieldText(shown.name) + "］ は他で移動または削除されています。";
    Tell(owner, text.c_str(), "確認");
    return 0;
  }
  TanpLedgerRecord target = ledgers[(size_t)place];
  Entries entries(TANP_ENTRIES);
  if (isNew) {
    const int id = WhatIsTanp1FileID(ledgers.data());
    if (id < 0) {
      Tell(owner, "これ以上作成できません。", "ｴﾗｰ");
      return 0;
    }
    target = TanpLedgerRecord{};
    target.kind = (uint8_t)kind;
    PutText(target.name, q.setName);
    target.id = (uint16_t)id;
    SetTanpLedgerMark(target, NewTanpMark());
    char file[16];
    std::snprintf(file, sizeof file, "ta%03d", id);
    PutText(target.fileName, file);
  } else {
    if (!LedgerNamesSound(target) ||
        Tanpyou2Read(nullptr, FieldText(target.fileName).c_str(), entries.data(), 3) != 1) {
      Tell(owner, "台帳ファイルが読めません。");
      return 0;
    }
  }
  if (!MakeRoomAtTop(entries, n)) {
    Tell(owner, "帳面の数が足りません。", "確認");
    return 0;
  }

  const int numbering = NumberingOfLedger(target.kind);
  const int advance = AdvanceOfNumbering(numbering);
  char buf[64] = {};
  const std::string prefix = GetMituNoIni(buf, numbering, 1);
  long last = std::atol(GetMituNoIni(buf, numbering, 2));

  plat::StagedReplace swap(std::string((const char*)GetWorkDrv()) + "FDSWAP5");
  if (!swap.Begin()) {
    Tell(owner, "復元に失敗しました。");
    return 0;
  }
  const std::string data = DataFolder();
  // The files the set brought, by their names without regard to case.
  std::set<std::string> extracted;
  for (const plat::FileInfo& f : plat::ListFiles(V5FdStagingFolder() + "*"))
    if (!f.isDir) extracted.insert(plat::SjisFoldAscii(f.name));
  for (const TanpEntryRecord& e : saved) {
    if (!Qualifies(e, q)) continue;
    const int place = WhatIsTanp2Index(entries.data());
    const int id = WhatIsTanp2FileID(entries.data());
    if (place < 0 || id < 0) {
      MessageBox(owner, "これ以上復元できません。", "エラー", MB_OK | MB_ICONWARNING);
      break;
    }
    TanpEntryRecord r = e;
    r.kind = (uint8_t)ConvertEntryKind(target.kind, e.kind);
    if (q.renumber) {
      if (advance == 1 && last != 9999) ++last;
      char number[64];
      std::snprintf(number, sizeof number, "%s%ld", prefix.c_str(), last);
      PutText(r.number, number);
    }
    r.id = (uint16_t)id;
    SetTanpEntryMark(r, NewTanpMark());   // a new entry of the ledger, whatever the set's was
    PutText(r.stem, EntryStem(target, id));
    if (!StageEntry(swap, extracted, FieldText(e.stem), FieldText(r.stem))) {
      Tell(owner, "復元に失敗しました。");
      return 0;
    }
    entries[(size_t)place] = r;
  }
  const std::string file = FieldText(target.fileName);
  bool staged = StageBlock(swap, data + file, entries.data(), TANP2_BLOCK);
  if (staged && isNew) {
    ledgers[(size_t)place] = target;
    char counter[32];
    std::snprintf(counter, sizeof counter, "%-20ld", 1L);
    staged = StageBlock(swap, data + "daichou.tnp", ledgers.data(), TANP1_BLOCK) &&
             StageBlock(swap, data + file + ".no", counter, 20);
  }
  if (!staged || !plat::SyncFileSystemOf(swap.StagingFolder()) || !swap.Commit()) {
    Tell(owner, "復元に失敗しました。");
    return 0;
  }
  if (q.renumber) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", (int)last);
    SetMituNoIni(text, numbering, 2);
  }
  held.Release();
  // The restored ledger opens where the file holds it.
  {
    LedgerLock l;
    if (l) std::memcpy(l.get(), ledgers.data(), TANP1_BLOCK);
  }
  Varo5().currentLedger = place;
  Varo5().currentEntry = -1;
  LoadVaro5Blocks();
  return 1;
}

}  // namespace

bool MakeRoomAtTop(Entries& entries, int n) {
  int used = 0;
  for (const TanpEntryRecord& e : entries) used += e.kind != 0;
  if (n < 0 || used + n > (int)entries.size()) return false;
  Entries out(entries.size());
  size_t at = (size_t)n;
  for (const TanpEntryRecord& e : entries)
    if (e.kind != 0) out[at++] = e;
  entries.swap(out);
  return true;
}

int RestoreLedgerFromDisk(HWND owner, const LedgerRestoreRequest& q, const std::function<int()>& askKind) {
  // The saved ledger's stem names files of the set: only its own form is taken.
  if (!IsLedgerStemName(q.savedStem)) {
    Tell(owner, "復元できません。");
    return 0;
  }
  const int r = JoinAndExtract(owner, q.drive, q.setName, q.volumes, "");
  if (r == 0) return 0;
  const int merged = r == 1 ? Merge(owner, q, askKind) : 0;
  V5FdCleanUp(q.setName);
  return merged;
}

int ReadSavedEntries(HWND owner, const std::string& drive, const std::string& setName, const std::string& savedStem,
                     int volumes, std::vector<TanpEntryRecord>* entries) {
  entries->assign(TANP_ENTRIES, TanpEntryRecord{});
  if (!IsLedgerStemName(savedStem)) {
    Tell(owner, "復元できません。");
    return 0;
  }
  const int r = JoinAndExtract(owner, drive, setName, volumes, savedStem);
  if (r == 0) return 0;
  int read = 0;
  if (r == 1) {
    read = ReadStagedEntries(savedStem, entries) ? 1 : 0;
    if (!read) Tell(owner, "復元できません。");
  }
  V5FdCleanUp(setName);
  return read;
}
