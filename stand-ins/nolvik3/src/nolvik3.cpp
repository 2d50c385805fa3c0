#include "nolvik3/nolvik3.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "index.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/startup.h"
#include "unlha32/archivenames.h"
#include "unlha32/unlha32.h"

using nolvik::SetEntry;

namespace {

constexpr size_t kStampSize = 14;

std::string VolumePath(const std::string& drive, const std::string& name, int program, int k, int count) {
  std::string base = nolvik::WithSeparator(drive) + name + "-" + std::to_string(program);
  return count == 1 ? base + ".lzh" : base + ".lz" + std::to_string(k);
}

// What one disk can take: its free space, or less when $ULDRA_MEDIUM_CAPACITY makes every
// disk that small.
int64_t Room(const std::string& drive) {
  uint64_t freeBytes = 0, total = 0, totalFree = 0;
  int64_t room = GetDiskFreeSpaceEx(drive.c_str(), &freeBytes, &total, &totalFree) ? int64_t(freeBytes) : 0;
  if (const char* cap = std::getenv("ULDRA_MEDIUM_CAPACITY")) room = std::min<int64_t>(room, std::atoll(cap));
  return room;
}

bool AskForDisk(HWND owner, int k) {
  std::string text = crt_format("[%d]枚目のFDをｾｯﾄして下さい。", k);
  return MessageBox(owner, text.c_str(), "保管", MB_OKCANCEL) == IDOK;
}

std::string DateText() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return crt_format("%4d/%02d/%02d %02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
}

bool SameKey(const SetEntry& e, int program, int level, const std::string& name) {
  return e.program == program && e.level == level && e.name == name;
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Removes what an older set of that name in the other form left on the disk in the
// drive: the single archive after a split save, the numbered volumes after a single one.
void RemoveOtherForm(const std::string& drive, const std::string& name, int program, bool numbered) {
  std::string base = name + "-" + std::to_string(program) + ".lz";
  for (const plat::FileInfo& f : plat::ListFiles(nolvik::WithSeparator(drive) + base + "*")) {
    if (f.isDir) continue;
    std::string ext = f.name.substr(base.size());
    bool isNumbered = !ext.empty() && ext.find_first_not_of("0123456789") == std::string::npos;
    bool isSingle = SameText(ext, "h");
    if ((numbered && isNumbered) || (!numbered && isSingle)) DeleteFile((nolvik::WithSeparator(drive) + f.name).c_str());
  }
}

// A new volume of a set being saved, beside the volumes of the set it replaces.
std::string NewVolumePath(const std::string& drive, const std::string& name, int program, int k) {
  return VolumePath(drive, name, program, k, 2) + ".new";
}

// The stamp of the numbered set of that name on the disk, "" when there is none.
std::string OldStamp(const std::string& drive, const std::string& name, int program) {
  std::string first;
  if (!plat::ReadWholeFile(VolumePath(drive, name, program, 1, 2), first) || first.size() < kStampSize) return "";
  return first.substr(0, kStampSize);
}

// The stamp of a new set: the present time, moved on a second when an older set of the
// name was saved in the same second, so that no volume of one can pass for the other.
std::string StampDifferentFrom(const std::string& old) {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  FILETIME ft{};
  SystemTimeToFileTime(&t, &ft);
  for (;;) {
    SYSTEMTIME s{};
    FileTimeToSystemTime(&ft, &s);
    std::string stamp = crt_format("%4d%02d%02d%02d%02d%02d", s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond);
    if (stamp != old) return stamp;
    uint64_t v = (uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) + 10000000ull;
    ft.dwLowDateTime = DWORD(v);
    ft.dwHighDateTime = DWORD(v >> 32);
  }
}

// Removes the numbered volumes from..N of the set of that name on the disk.
void RemoveVolumesFrom(const std::string& drive, const std::string& name, int program, int from) {
  std::string base = name + "-" + std::to_string(program) + ".lz";
  for (const plat::FileInfo& f : plat::ListFiles(nolvik::WithSeparator(drive) + base + "*")) {
    if (f.isDir) continue;
    std::string ext = f.name.substr(base.size());
    if (ext.empty() || ext.size() > 4 || ext.find_first_not_of("0123456789") != std::string::npos) continue;
    if (std::atoi(ext.c_str()) >= from) DeleteFile((nolvik::WithSeparator(drive) + f.name).c_str());
  }
}

}  // namespace

int IsFDSaveInfoOk(HWND, const char* drive, const char* version) {
  std::string v;
  std::vector<SetEntry> sets;
  if (!nolvik::ReadIndex(drive ? drive : "", v, sets)) return 2;
  return v == (version ? version : "") ? 0 : 1;
}

int ReadFDSaveInfo(const char* drive, int program, int level, int*, int*, CString* names, char* info,
                   CString* comments, CString* dates, CString*, CString* stems, int* volumes) {
  std::string v;
  std::vector<SetEntry> sets;
  if (!nolvik::ReadIndex(drive ? drive : "", v, sets)) return 0;
  int n = 0;
  for (const SetEntry& e : sets) {
    if (e.program != program || e.level != level) continue;
    if (n == kFdSaveMaxSets) break;
    if (names) names[n] = e.name;
    if (dates) dates[n] = e.date;
    if (comments) comments[n] = e.comment;
    if (stems) stems[n] = e.stem;
    if (volumes) volumes[n] = e.volumes;
    if (info) std::memcpy(info + size_t(n) * kFdSaveInfoSize, e.info.data(), kFdSaveInfoSize);
    ++n;
  }
  return n;
}

int DeleteFDSaveInfo(const char* drive, int program, int level, const char* name) {
  const std::string d = drive ? drive : "";
  std::string v;
  std::vector<SetEntry> sets;
  if (!nolvik::ReadIndex(d, v, sets)) return 0;
  auto it = std::find_if(sets.begin(), sets.end(), [&](const SetEntry& e) { return SameKey(e, program, level, name ? name : ""); });
  if (it == sets.end()) return 1;
  const int count = it->volumes;
  const std::string setName = it->name;
  sets.erase(it);
  if (!nolvik::WriteIndex(d, sets)) return 0;
  DeleteFile(VolumePath(d, setName, program, 1, count).c_str());
  for (int k = 2; k <= count; ++k) {
    if (!AskForDisk(nullptr, k)) break;
    DeleteFile(VolumePath(d, setName, program, k, count).c_str());
  }
  return 1;
}

int FdSaveFile(HWND owner, int program, int level, const char* drive, const char* name, const char* stem,
               const char* info, const char* comment) {
  const std::string d = nolvik::WithSeparator(drive ? drive : "");
  const std::string setName = nolvik::FieldText(name ? name : "", 30);
  const std::string st = stem ? stem : "";
  if (setName.empty() || st.empty()) return 0;
  // The archive is made in the staging folder, of the staged files of the stem.
  const std::string staging = std::string((const char*)GetWorkDrv()) + FD_STAGING_FOLDER;
  const std::string archivePath = staging + "~" + st + "-set.lzh";
  DeleteFile(archivePath.c_str());
  char out[256];
  std::string line = "a -n \"" + archivePath + "\" \"" + staging + st + "*.*\"";
  ArcModeSwitchB(1);
  if (ArcCommand(owner, line.c_str(), out, sizeof out) != 0) return 0;
  // A set that lacks a staged file, or holds it under another name, is no save.
  std::vector<unlha::ArchiveFile> files;
  unlha::CollectArchiveFiles(staging, "", st + "*.*", false, files);
  if (!unlha::CheckArchiveHolds(&ArcCommand, owner, archivePath, files).empty()) {
    DeleteFile(archivePath.c_str());
    return 0;
  }
  std::string archive;
  bool read = plat::ReadWholeFile(archivePath, archive);
  DeleteFile(archivePath.c_str());
  if (!read) return 0;

  std::string v;
  std::vector<SetEntry> sets;
  if (!nolvik::ReadIndex(d, v, sets)) sets.clear();
  SetEntry entry;
  entry.program = program;
  entry.level = level;
  entry.name = setName;
  entry.date = DateText();
  entry.comment = nolvik::FieldText(comment ? comment : "", 40);
  entry.stem = st;
  entry.info.assign(kFdSaveInfoSize, '\0');
  if (info) entry.info.assign(info, kFdSaveInfoSize);
  sets.erase(std::remove_if(sets.begin(), sets.end(), [&](const SetEntry& e) { return SameKey(e, program, level, setName); }),
             sets.end());
  int ofKey = static_cast<int>(std::count_if(sets.begin(), sets.end(), [&](const SetEntry& e) { return e.program == program && e.level == level; }));
  if (ofKey >= kFdSaveMaxSets) return 0;
  sets.push_back(entry);

  const int64_t indexReserve = 1024 + int64_t(sets.size()) * 512;
  if (int64_t(archive.size()) + indexReserve <= Room(d)) {
    const std::string path = VolumePath(d, setName, program, 1, 1);
    if (!plat::WriteWholeFile(path, archive) || !nolvik::WriteIndex(d, sets)) return 0;
    RemoveOtherForm(d, setName, program, true);
    return 1;
  }

  // Split: the pieces go to disks 2, 3 ... beside the volumes of an older set of the name,
  // under names of their own; the first disk then gets the stamp. Only when the whole set
  // is written do the new volumes take the set's names, the index lists the new set last,
  // and what is left of the old set goes after. A cancel or failure before that removes
  // the new volumes and leaves the old set as it was, still restorable.
  const std::string stamp = StampDifferentFrom(OldStamp(d, setName, program));
  std::vector<std::string> written;  // new volumes under their own names, disk 1 last
  auto giveUp = [&]() {
    for (const std::string& p : written) DeleteFile(p.c_str());
    return 0;
  };
  size_t done = 0;
  int k = 1;
  while (done < archive.size()) {
    ++k;
    if (!AskForDisk(owner, k)) return giveUp();
    int64_t room = Room(d) - int64_t(kStampSize);
    if (room <= 0) {
      // A full disk: another one for the same volume, or stop.
      if (MessageBox(owner, "FDの空き容量が足りません。", "保管", MB_OKCANCEL) != IDOK) return giveUp();
      --k;
      continue;
    }
    size_t piece = std::min<size_t>(archive.size() - done, size_t(room));
    const std::string path = NewVolumePath(d, setName, program, k);
    if (!plat::WriteWholeFile(path, stamp + archive.substr(done, piece))) return giveUp();
    written.push_back(path);
    done += piece;
  }
  if (!AskForDisk(owner, 1)) return giveUp();
  const std::string firstNew = NewVolumePath(d, setName, program, 1);
  if (!plat::WriteWholeFile(firstNew, stamp)) return giveUp();
  written.push_back(firstNew);
  sets.back().volumes = k;
  // The new set takes the names; the old volumes step aside first and come back when a
  // rename fails, so that the disk holds one whole set at every moment the index names.
  std::vector<std::pair<std::string, std::string>> aside;  // old volume, its name aside
  std::vector<std::pair<std::string, std::string>> placed;  // new volume, its name in place
  auto putBack = [&]() {
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) MoveFileEx(it->second.c_str(), it->first.c_str(), MOVEFILE_REPLACE_EXISTING);
    for (auto it = aside.rbegin(); it != aside.rend(); ++it) MoveFileEx(it->second.c_str(), it->first.c_str(), MOVEFILE_REPLACE_EXISTING);
    return giveUp();
  };
  for (int v = k; v >= 1; --v) {
    const std::string from = v == 1 ? firstNew : NewVolumePath(d, setName, program, v);
    const std::string to = VolumePath(d, setName, program, v, k);
    if (plat::FileExists(to)) {
      if (!MoveFileEx(to.c_str(), (to + ".old").c_str(), MOVEFILE_REPLACE_EXISTING)) return putBack();
      aside.emplace_back(to, to + ".old");
    }
    if (!MoveFileEx(from.c_str(), to.c_str(), 0)) return putBack();
    placed.emplace_back(from, to);
  }
  if (!nolvik::WriteIndex(d, sets)) return putBack();
  for (const auto& a : aside) DeleteFile(a.second.c_str());
  // What the old set had beyond the new one, and an older single archive of the name.
  RemoveVolumesFrom(d, setName, program, k + 1);
  RemoveOtherForm(d, setName, program, false);
  return 1;
}

int IsFdSaveRestoreDateCheck(const char* date, int from, int to) {
  if (from == 0 && to == 0) return 1;
  int y = 0, m = 0, dd = 0;
  if (!date || std::sscanf(date, "%4d/%2d/%2d", &y, &m, &dd) != 3) return 0;
  int v = y * 10000 + m * 100 + dd;
  if (from > to) std::swap(from, to);
  return v >= from && v <= to ? 1 : 0;
}

int IsFd1000K(HWND owner, const char* drive) {
  const std::string d = drive ? drive : "";
  while (Room(d) < 1000000) {
    if (MessageBox(owner, "1M以上空き容量のあるFDをセットして下さい。", "確認", MB_OKCANCEL) != IDOK) return 0;
  }
  return 1;
}

int CalkNeedFds(int64_t length, int unit) {
  if (length <= 0 || unit < 1) return 0;
  const int64_t bytes = int64_t(unit) * 1000;
  const int64_t n = (length + bytes - 1) / bytes;
  return n > INT32_MAX ? INT32_MAX : int(n);
}
