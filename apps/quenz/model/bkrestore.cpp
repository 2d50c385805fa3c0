#include "bkrestore.h"

#include <algorithm>
#include <cstdlib>

#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "tirnel3/calc.h"
#include "tirnel3/dataswap.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "unlha32/unlha32.h"

namespace {

bool Digits(const std::string& s, size_t from, size_t count) {
  if (s.size() < from + count) return false;
  for (size_t i = from; i < from + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

int Number(const std::string& s, size_t from, size_t count) { return std::atoi(s.substr(from, count).c_str()); }

std::string Sys() { return (const char*)GetSysDrv(); }

}  // namespace

BackupPlace SysBackupPlace() {
  char drive[64] = {};
  int year = 0, masters = 0, days = 0, option = 0;
  GetBackupInfoIni(drive, &year, &masters, &days, &option);
  const std::string d = drive;
  BackupPlace p;
  if (d.size() < 3) {
    p.data = p.masters = Sys();
  } else {
    p.masters = crt_format("%c:\\", d[2]);
    p.data = option != 0 ? Sys() : p.masters;
  }
  return p;
}

std::string SysBackupEntryOf(const std::string& name) {
  if (name.size() < 16 || !Digits(name, 4, 12)) return "";
  std::string lower = name.substr(0, 4);
  for (char& ch : lower)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  if (lower != "data") return "";
  return name.substr(4, 4) + "年度-" + name.substr(8, 4) + "年" + name.substr(12, 2) + "月" + name.substr(14, 2) +
         "日複写";
}

std::string SysBackupArchiveOfEntry(const std::string& entry) {
  if (!Digits(entry, 0, 4) || !Digits(entry, 9, 4) || !Digits(entry, 15, 2) || !Digits(entry, 19, 2)) return "";
  return crt_format("data%04d%04d%02d%02d-1.lzh", Number(entry, 0, 4), Number(entry, 9, 4), Number(entry, 15, 2),
                    Number(entry, 19, 2));
}

std::vector<std::string> SysBackupEntries(const std::string& folder) {
  std::vector<std::string> entries;
  for (const plat::FileInfo& f : plat::ListFiles(folder + "data*-1.*")) {
    if (f.isDir) continue;
    const std::string e = SysBackupEntryOf(f.name);
    if (!e.empty()) entries.push_back(e);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

int SysRestoreBackupData(const SysContext& c, const BackupPlace& place, const std::string& archive) {
  const bool whole = archive == "data1.lzh";
  const std::string entry = whole ? "" : SysBackupEntryOf(archive);
  if (!whole && entry.empty()) return 0;
  ArcModeSwitchB(1);
  SysFolderChange in(c, Sys());
  if (!in.ok()) return 0;
  if (!plat::FileExists(place.data + archive)) {
    c.Ask("データ復元用ファイルがありません。", nullptr, MB_OK);
    return 0;
  }
  const SysWorkLock working(c);
  if (!working.Held()) return 0;
  // The launcher archives the data folder with its sub-folders ("a -rx"), as the system save
  // does: what it takes comes back, and what this restore clears is what it takes.
  const SysKindFiles kind = whole ? SysKindFilesOf(IDC_SYS_DATA) : SysYearFilesOf(std::atoi(entry.substr(0, 4).c_str()));
  SysRestoreScope scope = kind.Scope();
  scope.base = Sys();
  // The archive decides nothing beyond the files this restore clears.
  const std::string outside = SysOutsideScope(place.data + archive, scope);
  if (!outside.empty()) {
    c.Ask(outside, nullptr, MB_OK);
    return 0;
  }
  // The data is read for what goes and swapped under its locks, through the one swap of the
  // data; what is said meanwhile shows once they are let go. The box is up before the locks
  // are asked for (a wait for another program shows in it). 中止 clicked under them stops at
  // once and is asked after: taken back, the restore begins again.
  SysWork progress(c, "ｼｽﾃﾑ復元中");
  progress.Archiving("ﾃﾞｰﾀを復元しています。");
  for (;;) {
    SysHeldBoxes boxes(c);
    DataSwap swap(c.owner);
    if (!swap.Lock(progress.progress())) {
      if (swap.Stopped()) {
        progress.End();
        SysSayRestoreStopped(c);
      }
      return 0;
    }
    const std::vector<unlha::ArchiveFile> clear = SysScopeFiles(scope);
    if (SysStagedExtract(boxes.ctx(), crt_format("x -xmcn \"%s%s\" *.*", place.data.c_str(), archive.c_str()),
                         &scope, Sys(), clear, &progress, &swap))
      break;
    swap.Release();
    if (progress.Stopped() && !progress.ConfirmStop()) {
      boxes.Drop();
      continue;
    }
    return 0;
  }
  progress.End();
  c.Ask("データの復元が終了しました。", nullptr, MB_OK);
  return 1;
}

int SysRestoreBackupMaterials(const SysContext& c, const BackupPlace& place, int trade) {
  if (trade < 1 || trade > 4) return 0;
  static const char* const kMissing[] = {"復元用標準電気材料マスタがありません。", "復元用標準水道材料マスタがありません。",
                                         "復元用標準設備材料マスタがありません。", "復元用標準建築材料マスタがありません。"};
  const std::string archive = crt_format("mst%d.lzh", trade);
  SysFolderChange in(c, Sys());
  if (!in.ok()) return 0;
  ArcModeSwitchB(1);
  if (!plat::FileExists(place.masters + archive)) {
    c.Ask(kMissing[trade - 1], nullptr, MB_OK);
    return 0;
  }
  const SysWorkLock working(c);
  if (!working.Held()) return 0;
  const std::string folder = (const char*)GetMstDrv(trade, 0);
  const SysRestoreScope scope{Sys(), {{folder, "*"}}};
  const std::string outside = SysOutsideScope(place.masters + archive, scope);
  if (!outside.empty()) {
    c.Ask(outside, nullptr, MB_OK);
    return 0;
  }
  // What it clears is found by the one walk of the folder, as every restore's scope is.
  const std::vector<unlha::ArchiveFile> clear = SysScopeFiles(scope);
  if (!SysStagedExtract(c, crt_format("x -xmcn \"%s%s\" *.*", place.masters.c_str(), archive.c_str()), &scope, Sys(),
                        clear))
    return 0;
  c.Ask("データの復元が終了しました。", nullptr, MB_OK);
  return 1;
}
