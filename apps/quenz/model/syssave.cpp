#include "syssave.h"

#include <algorithm>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ctime>
#include <vector>

#include "nolvik3/nolvik3.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "tirnel3/calc.h"
#include "tirnel3/datalock.h"
#include "tirnel3/datarestore.h"
#include "tirnel3/fileops.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "unlha32/archivenames.h"
#include "unlha32/unlha32.h"

namespace {

const char kSaveFailed[] = "データの保管に失敗しました。";
const char kSaveStopped[] = "データの保管を中止しました。";
const char kOverwrite[] = "このFDには以前に保管したデータがあります。\n保管を続けると、そのデータは消去されます。よろしいですか？";
// The last step of a save, which cannot be stopped: the work archive goes.
const char kFinishing[] = "保管を仕上げています。（中止できません）";
const char kEarlierGone[] = "以前に保管したデータは上書きされたため、FDには復元できる保管データがありません。";

std::string Work() { return (const char*)GetWorkDrv(); }

const char* QuestionOf(int radio) {
  const SysKind k = SysKindOf(radio);
  switch (k.what) {
    case SysWhat::Data: return "見積/請求書保管ＦＤを用意してください。\n実行しますか．";
    case SysWhat::Materials:
      switch (k.cls) {
        case 1: return "ﾕｰｻﾞ材料保管ＦＤを用意してください。\n実行しますか．";
        case 2: return "標準材料保管ＦＤを用意してください。\n実行しますか．";
        case 3: return "外部1材料保管ＦＤを用意してください。\n実行しますか．";
        default: return "外部材料保管ＦＤを用意してください。\n実行しますか．";
      }
    case SysWhat::Symbols: return "材料ｼﾝﾎﾞﾙ保管ＦＤを用意してください。\n実行しますか．";
    case SysWhat::Others: return "その他ﾏｽﾀ保管ＦＤを用意してください。\n実行しますか．";
    case SysWhat::Layouts: return "形式ﾌｧｲﾙ保管ＦＤを用意してください。\n実行しますか．";
    default: return "自社情報ﾌｧｲﾙ保管ＦＤを用意してください。\n実行しますか．";
  }
}

bool Yes(const SysContext& c, int radio) { return c.Ask(QuestionOf(radio), "警告", MB_YESNO) == IDYES; }

// What an "a -rx" of `patterns` (names or wildcards, blank-separated) takes in `folder`.
std::vector<unlha::ArchiveFile> FilesToArchive(const std::string& folder, const std::string& patterns) {
  std::string base = folder;
  if (!base.empty() && base.back() != '\\') base += '\\';
  std::vector<unlha::ArchiveFile> files;
  for (size_t at = 0; at < patterns.size();) {
    size_t end = patterns.find(' ', at);
    if (end == std::string::npos) end = patterns.size();
    if (end > at) unlha::CollectArchiveFiles(base, "", patterns.substr(at, end - at), true, files);
    at = end + 1;
  }
  return files;
}

// Names the archive cannot hold, said with the failure; true when there are none. With work,
// the check is shown as it goes and *stopped says whether it was stopped (true returned then).
bool NamesHoldable(const SysContext& c, const std::vector<unlha::ArchiveFile>& files,
                   const std::vector<std::string>& leftOut = {}, SysWork* work = nullptr, bool* stopped = nullptr) {
  std::function<bool()> tick;
  if (work) tick = [work] { return work->Step("保管するファイルの名前を確かめています。", 0, 0); };
  const std::string problem = unlha::ArchiveNamesProblem(files, leftOut, tick, stopped);
  if (problem.empty()) return true;
  c.Ask(std::string(kSaveFailed) + "\n" + problem, "確認", MB_OK | MB_ICONERROR);
  return false;
}

// The archive holds every file under its name; else the failure is said and false. With work,
// the check is shown as it goes (the archiver's listing through its watcher, the comparison
// by steps), and a stop ends it: false, nothing said, the work stopped.
bool ArchiveWhole(const SysContext& c, const std::string& archive, const std::vector<unlha::ArchiveFile>& files,
                  SysWork* work = nullptr) {
  static const char kChecking[] = "書庫の中身を確かめています。";
  std::function<bool()> tick;
  if (work) {
    work->Archiving(kChecking);
    tick = [work] { return work->Step(kChecking, 0, 0); };
  }
  bool stopped = false;
  const std::string problem = unlha::CheckArchiveHolds(&ArcCommand, c.owner, archive, files, tick, &stopped);
  if (stopped) return false;
  if (problem.empty()) return true;
  c.Ask(std::string(kSaveFailed) + "\n" + problem, "確認", MB_OK | MB_ICONERROR);
  return false;
}

// The archives the save removed from its folder before archiving it (the files of "*.lzh"
// there), out of the walk's list with them: what is archived is the list.
void DropRemovedArchives(std::vector<unlha::ArchiveFile>& files) {
  files.erase(std::remove_if(files.begin(), files.end(),
                             [](const unlha::ArchiveFile& f) {
                               return f.stored.find('\\') == std::string::npos &&
                                      unlha::MatchesPattern("*.lzh", f.stored.c_str()) && !plat::FileExists(f.path);
                             }),
              files.end());
}

// The data archive written into the work folder at `work` from the walk's list. A full work
// folder is said as a full medium is; any other failure in the archiver's words.
bool ArchiveIntoWork(const SysContext& c, const std::string& work, const std::vector<unlha::ArchiveFile>& files) {
  std::string out(256, '\0');
  // What a stopped or failed archiver wrote stays for the caller, who removes it once it has
  // let the locks go.
  const int result = unlha::ArchiveListed(&ArcAddListed, c.owner, crt_format("a -f -k \"%s\"", work.c_str()), files,
                                          out.data(), (DWORD)out.size());
  if (result == 0) return true;
  if (result == UNLHA_ERROR_NO_ROOM)
    c.Ask(std::string(kSaveFailed) + "\n作業フォルダの空き容量が足りません。(" + Work() + ")", "確認", MB_OK | MB_ICONERROR);
  else if (result != UNLHA_ERROR_STOPPED)
    c.Ask(out.c_str(), nullptr, MB_OK);
  return false;
}

// The work archive of the data into the work folder, then onto the disk. The work archive
// goes from the work folder once it is on the disk or the save failed.
int SaveWorkArchive(const SysContext& c, const std::string& stem, const SysKindFiles& kind, double freeBytes) {
  ArcModeSwitchB(1);
  SysFolderChange in(c, kind.folder);
  if (!in.ok()) return 0;
  const SysWorkLock working(c);
  if (!working.Held()) return 0;
  // No cabinet or ledger changes the data while it is read into the archive; what the save
  // says meanwhile shows once the locks are let go. 中止 clicked meanwhile stops the archive
  // at once and is asked after: taken back, the data is archived again from its start.
  std::optional<SysWork> progress;
  SysCopyOutcome outcome;
  int result = 0;
  const std::string work = Work() + stem + ".lzh";
  for (;;) {
    // What a stopped or failed archive left goes on a thread of its own once the locks are let
    // go, while the user reads what the save says; waited for before the save goes on or ends.
    plat::WritingsRemover left;
    SysHeldBoxes boxes(c);
    // The box is up before the locks are asked for (a wait for another program shows in it),
    // and from the walk of the data on: one walk, its list checked before anything changes and
    // compared with the archive after.
    if (!progress) progress.emplace(c, "ｼｽﾃﾑ保管中");
    progress->Archiving("データを書庫にしています。");
    AllDataLocks data(c.owner, progress->progress());
    if (!data) {
      if (!data.Stopped()) return 0;
      progress->End();
      outcome.stopped = true;
      return SysShowSaveResult(c, 0, outcome);
    }
    const SysContext& held = boxes.ctx();
    // A half-swapped data folder saved now would go over the whole save on the medium.
    const std::string unsettled = UnsettledDataRestore(c.owner);
    if (!unsettled.empty()) {
      progress->End();
      held.Ask(std::string(kSaveFailed) + "\n" + UnsettledRestoreText(unsettled, "保管"), "確認", MB_OK | MB_ICONERROR);
      return 0;
    }
    // The lock files the programs hold stay out of the save wherever they lie: a second
    // spelling of a folder that holds only them (a lock taken meanwhile) loses nothing.
    std::vector<std::string> lockNames;
    for (const std::string& lock : kind.locks) {
      const std::vector<std::string> parts = plat::SplitSuitePath(lock);
      if (!parts.empty()) lockNames.push_back(parts.back());
    }
    bool walkStopped = false;
    std::vector<unlha::ArchiveFile> files = kind.Files(&*progress, &walkStopped);
    outcome = SysCopyOutcome();
    if (!walkStopped) {
      if (!NamesHoldable(held, files, lockNames, &*progress, &walkStopped)) {
        progress->End();
        return 0;
      }
    }
    if (!walkStopped) {
      // The archives left in the data folder go, and out of the list with them.
      deletefile(GetDataDrv(0), "*.lzh");
      DropRemovedArchives(files);
      DeleteFile(work.c_str());
    }
    // The archiver archives the walk's list: the data is walked once.
    if (walkStopped || !ArchiveIntoWork(held, work, files) || !ArchiveWhole(held, work, files, &*progress)) {
      outcome.stopped = progress->Stopped();
      if (!outcome.stopped) {
        data.Release();
        left.Start(work, true);
        return 0;
      }
    } else if (progress->StoppedNow()) {
      // A click on 中止 while the archiver finished and its archive was checked is taken here,
      // before the medium's question.
      outcome.stopped = true;
    }
    // A stopped archive is no save: it goes once the locks are let go, beside the question
    // (removing a big file takes a while, and nobody else reads the work folder).
    data.Release();
    if (outcome.stopped) left.Start(work, true);
    if (outcome.stopped && !progress->ConfirmStop()) {
      left.Wait();
      boxes.Drop();
      continue;
    }
    break;
  }
  if (!outcome.stopped) result = SysCopyWorkToFd(c, stem, freeBytes, &*progress, &outcome);
  progress->RunUnstoppable(kFinishing, [&] {
    DeleteFile(work.c_str());
    return true;
  });
  progress->End();
  return SysShowSaveResult(c, result, outcome);
}

// An archive written by the archiver straight onto the disk ("a -rx" of `patterns` in
// `folder`). An archive of the name that is there already is moved aside first and
// removed only once the new one is complete.
int SaveToDisk(const SysContext& c, int radio, const std::string& folder, const std::string& patterns,
               size_t outputSize) {
  if (!Yes(c, radio)) return 0;
  ArcModeSwitchB(1);
  SysFolderChange in(c, folder);
  if (!in.ok()) return 0;
  const SysWorkLock working(c);
  if (!working.Held()) return 0;
  // One walk: its list is checked, then archived.
  std::vector<unlha::ArchiveFile> files = FilesToArchive(folder, patterns);
  if (!NamesHoldable(c, files)) return 0;
  deletefile(folder.c_str(), "*.lzh");
  DropRemovedArchives(files);
  const std::string target = c.drive + "\\" + SysArchiveOf(radio);
  const std::string aside = target + ".bak";
  const bool had = plat::FileExists(target);
  if (had) {
    DeleteFile(aside.c_str());
    if (!MoveFileEx(target.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      c.Ask(kSaveFailed, "確認", MB_OK | MB_ICONERROR);
      return 0;
    }
  }
  SysWork progress(c, "ｼｽﾃﾑ保管中");
  progress.Archiving("ﾌｧｲﾙを保管しています。");
  // Made anew (-f): what another user of a shared drive put at the name meanwhile (a link to
  // an archive of the user's they cannot read) is never read into the save.
  const bool made = SysArcListed(c, crt_format("a -f \"%s\"", target.c_str()), files, outputSize);
  const bool stopped = progress.StoppedNow();
  progress.End();
  if (!made || stopped || !ArchiveWhole(c, target, files)) {
    if (made) DeleteFile(target.c_str());
    if (had) MoveFileEx(aside.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (stopped) c.Ask(kSaveStopped, "確認", MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  if (had) DeleteFile(aside.c_str());
  c.Ask("データの保管が終了しました。", "確認", MB_OK);
  return 1;
}

// One volume: the header and up to one piece of the archive, complete or not at all. The
// work is told the bytes of the archive done (from done, of total).
bool WriteVolume(const std::string& path, const FdVolumeHeader& header, FILE* in, int64_t piece,
                 std::vector<char>& buf, SysWork* work, int64_t done, int64_t total) {
  plat::AtomicFile out(path);
  if (!out.ok() || !out.Write(&header, sizeof header)) return false;
  while (piece > 0) {
    if (work && work->Step("FDに書き込んでいます。", done, total)) return false;
    const size_t want = (size_t)std::min<int64_t>(piece, (int64_t)buf.size());
    const size_t got = fread(buf.data(), 1, want, in);
    if (got != want || !out.Write(buf.data(), got)) return false;
    piece -= (int64_t)got;
    done += (int64_t)got;
  }
  // A click on 中止 up to the last byte stops the volume before it stands.
  if (work && work->StoppedNow()) return false;
  return out.Commit();
}

// Why a write of `needed` bytes onto the medium failed, said so that the user can act.
std::string MediumProblem(const SysContext& c, int64_t needed) {
  if (!plat::IsDirectory(c.drive + "\\")) return "保管先の媒体が取り外されました。";
  if (needed > kLargestMediumFile) return "保管先の媒体には大きすぎるファイルです。";
  double room = 0;
  int percent = 0;
  SysFreeSize((c.drive + "\\").c_str(), &room, &percent);
  if (room < (double)needed) return "保管先の媒体の空き容量が足りません。";
  return "保管先の媒体に書き込めません。";
}

// The names of the medium's files of earlier saves of the stem: all of them but the
// volumes of the save `ident` ("" for a whole save: every volume is of another save).
std::vector<std::string> EarlierSaveFiles(const SysContext& c, const std::string& stem, const std::string& ident) {
  const SysMediumSaves m = SysSavesOnMedium(c.drive, stem);
  std::vector<std::string> names;
  if (!m.wholeName.empty()) names.push_back(m.wholeName);
  for (const SysMediumSaves::Volume& v : m.volumes)
    if (ident.empty() || v.ident != ident) names.push_back(v.name);
  return names;
}

bool HoldsSave(const SysContext& c, const std::string& stem, const std::string& ident) {
  for (const SysMediumSaves::Volume& v : SysSavesOnMedium(c.drive, stem).volumes)
    if (v.ident == ident) return true;
  return false;
}

// Before a write onto a medium holding an earlier save: says so. False when the user keeps
// the earlier save.
bool MayReplaceEarlierSave(const SysContext& c, const std::vector<std::string>& earlier) {
  return earlier.empty() || c.Ask(kOverwrite, "確認", MB_YESNO | MB_ICONWARNING) == IDYES;
}

// Removes the earlier save's files but the one just written (`written`, a name on the
// medium). *gone is set when an earlier save was there and went; false, with why said in
// the outcome, when one of its files stays: the medium then holds two saves.
bool RemoveEarlierSave(const SysContext& c, const std::vector<std::string>& earlier, const std::string& written,
                       bool* gone, SysCopyOutcome& o) {
  std::string kept;
  for (const std::string& name : earlier) {
    if (plat::SjisFoldAscii(name) == plat::SjisFoldAscii(written)) continue;
    if (!DeleteFile((c.drive + "\\" + name).c_str()) && plat::FileExists(c.drive + "\\" + name))
      kept += (kept.empty() ? "" : "、") + name;
  }
  if (kept.empty()) {
    if (!earlier.empty()) *gone = true;
    return true;
  }
  o.why = crt_format("以前に保管したデータ（%s）を消去できないため、FDには別々に保管したデータが残っています。", kept.c_str());
  return false;
}

}  // namespace

std::vector<std::string> SysMediumSaves::VolumeSaves() const {
  std::vector<std::string> saves;
  for (const Volume& v : volumes)
    if (!v.ident.empty() && std::find(saves.begin(), saves.end(), v.ident) == saves.end()) saves.push_back(v.ident);
  std::sort(saves.begin(), saves.end());
  return saves;
}

const SysMediumSaves::Volume* SysMediumSaves::Find(int number, const std::string& ident) const {
  for (const Volume& v : volumes)
    if (v.number == number && v.ident == ident) return &v;
  return nullptr;
}

SysMediumSaves SysSavesOnMedium(const std::string& drive, const std::string& stem) {
  SysMediumSaves m;
  const std::string whole = plat::SjisFoldAscii(stem + ".lzh"), volume = plat::SjisFoldAscii(stem + ".lz");
  for (const plat::FileInfo& f : plat::ListFiles(drive + "\\" + stem + ".lz*")) {
    if (f.isDir) continue;
    const std::string name = plat::SjisFoldAscii(f.name);
    const bool isWhole = name == whole;
    if (!isWhole &&
        (name.size() <= volume.size() || name.size() > volume.size() + 2 || name.compare(0, volume.size(), volume) != 0))
      continue;
    const std::string digits = isWhole ? std::string() : name.substr(volume.size());
    if (!isWhole && (digits[0] < '1' || digits[0] > '9' || (digits.size() == 2 && (digits[1] < '0' || digits[1] > '9'))))
      continue;
    // Neither a link nor a FIFO put at a save's name is read.
    if (const std::string why = SysMediumFileRefusal(drive + "\\" + f.name, f.name); !why.empty()) {
      if (m.refused.empty()) m.refused = why;
      continue;
    }
    if (isWhole) {
      m.wholeName = f.name;
      continue;
    }
    SysMediumSaves::Volume v;
    v.number = std::atoi(digits.c_str());
    v.name = f.name;
    v.size = (int64_t)f.size;
    v.count = ReadFdVolumeHeader(drive + "\\" + f.name, &v.ident);
    m.volumes.push_back(v);
  }
  std::sort(m.volumes.begin(), m.volumes.end(),
            [](const SysMediumSaves::Volume& a, const SysMediumSaves::Volume& b) { return a.number < b.number; });
  return m;
}

int SysShowSaveResult(const SysContext& c, int result, const std::string& why) {
  if (result == 1)
    c.Ask("データの保管が終了しました。", "確認", MB_OK);
  else
    c.Ask(why.empty() ? std::string(kSaveFailed) : std::string(kSaveFailed) + "\n" + why, "確認", MB_OK | MB_ICONERROR);
  return result == 1 ? 1 : 0;
}

int SysShowSaveResult(const SysContext& c, int result, const SysCopyOutcome& o) {
  const std::string why = o.earlierGone ? (o.why.empty() ? "" : o.why + "\n") + kEarlierGone : o.why;
  if (result == 1 || !o.stopped) return SysShowSaveResult(c, result, why);
  const UINT icon = o.earlierGone ? MB_ICONWARNING : MB_ICONINFORMATION;
  c.Ask(why.empty() ? std::string(kSaveStopped) : std::string(kSaveStopped) + "\n" + why, "確認", MB_OK | icon);
  return 0;
}

std::string SysYearEntry(int year) { return crt_format("%d年", year); }

int SysCopyWorkToFd(const SysContext& c, const std::string& stem, double freeBytes, SysWork* work,
                    SysCopyOutcome* outcome) {
  SysCopyOutcome ignored;
  SysCopyOutcome& o = outcome ? *outcome : ignored;
  o = SysCopyOutcome();
  const std::string source = Work() + stem + ".lzh";
  const int64_t length = plat::FileSize(source);
  if (length < 0) return 0;
  if (!plat::IsDirectory(c.drive + "\\")) {
    o.why = MediumProblem(c, length);
    return 0;
  }
  // A medium takes a file as large as its free space and its file system allow; a little
  // is left for the file system's own records.
  const double room = std::min(freeBytes, (double)kLargestMediumFile);
  const bool large = freeBytes >= 10000000.0;
  if (length <= kFdVolumePiece || (large && (double)length + 65536.0 <= room)) {
    // The earlier save stays as it was until the new archive stands whole beside it.
    const std::string name = stem + ".lzh";
    const std::vector<std::string> earlier = EarlierSaveFiles(c, stem, "");
    if (!MayReplaceEarlierSave(c, earlier)) {
      o.stopped = true;
      return 0;
    }
    // Nothing after the copy can be stopped: the earlier save goes, the work archive too.
    const char* after = earlier.empty() ? kFinishing : "以前に保管したデータを消去しています。（中止できません）";
    if (SysCopyWhole(source, c.drive + "\\" + name, work, "FDに書き込んでいます。", after)) {
      bool gone = false;
      return RemoveEarlierSave(c, earlier, name, &gone, o) ? 1 : 0;
    }
    if (work && work->Stopped())
      o.stopped = true;
    else
      o.why = MediumProblem(c, length);
    return 0;
  }

  // Volumes of whole millions of bytes, as many as the medium takes (one million on small
  // media).
  int64_t piece = kFdVolumePiece;
  if (large) piece = std::max<int64_t>(kFdVolumePiece, (int64_t)((room - 65536.0 - 16) / (double)kFdVolumePiece) * kFdVolumePiece);
  const int n = CalkNeedFds(length, (int)(piece / 1000));
  if (n < 1 || n > kFdMaxVolumes || int64_t(n) * piece < length) return 0;
  c.Ask(crt_format("1M以上空き容量のFDをもう-%d-枚用意しておいて下さい。", n - 1), "保管", MB_OK);
  FILE* in = plat::fopen(source.c_str(), "rb");
  if (!in) return 0;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  FdVolumeHeader header = MakeFdVolumeHeader(n, now);
  std::string ident;
  ParseFdVolumeHeader(&header, sizeof header, &ident);
  // A save is known by its second: one that follows another onto this medium within the
  // same second waits for the next.
  for (int wait = 0; wait < 30 && HoldsSave(c, stem, ident); ++wait) {
    Sleep(50);
    GetLocalTime(&now);
    header = MakeFdVolumeHeader(n, now);
    ParseFdVolumeHeader(&header, sizeof header, &ident);
  }
  std::vector<char> buf((size_t)std::min<int64_t>(piece, kFdVolumePiece));
  int64_t left = length;
  int result = 1;
  bool replaced = false;
  for (int i = 1; i <= n; ++i) {
    // Each medium keeps this save's volumes only; the earlier save's files there go once
    // the volume stands whole.
    const std::string name = crt_format("%s.lz%d", stem.c_str(), i);
    const std::vector<std::string> earlier = EarlierSaveFiles(c, stem, ident);
    if ((work && work->StoppedNow()) || !MayReplaceEarlierSave(c, earlier)) {
      o.stopped = true;
      result = 0;
      break;
    }
    const int64_t part = std::min(left, piece);
    if (!WriteVolume(c.drive + "\\" + name, header, in, part, buf, work, length - left, length)) {
      if (work && work->Stopped())
        o.stopped = true;
      else
        o.why = MediumProblem(c, part + 16);
      result = 0;
      break;
    }
    if (!RemoveEarlierSave(c, earlier, name, &replaced, o)) {
      // The medium would be asked for again at every volume and never hold this save alone.
      result = 0;
      break;
    }
    left -= part;
    if (i == n) break;
    if (work && work->StoppedNow()) {
      o.stopped = true;
      result = 0;
      break;
    }
    // 取消 here, or at the disk library's own question when the medium has too little room.
    if (c.Ask("1M以上空き容量のあるFDに交換して下さい。", "確認", MB_OKCANCEL) != IDOK) {
      o.stopped = true;
      result = 0;
      break;
    }
    if (!IsFd1000K(c.owner, c.drive.c_str())) {
      o.stopped = true;
      o.why = MediumProblem(c, kFdVolumePiece);
      result = 0;
      break;
    }
  }
  fclose(in);
  o.earlierGone = result == 0 && replaced;
  return result;
}

int SysSaveData(const SysContext& c, double freeBytes) {
  if (!Yes(c, IDC_SYS_DATA)) return 0;
  return SaveWorkArchive(c, "data1", SysKindFilesOf(IDC_SYS_DATA), freeBytes);
}

int SysSaveDataByYear(const SysContext& c, int year, double freeBytes) {
  return SaveWorkArchive(c, crt_format("%d_data1", year), SysYearFilesOf(year), freeBytes);
}

int SysSaveMaterials(const SysContext& c, int radio) {
  const SysKind k = SysKindOf(radio);
  if (k.what != SysWhat::Materials) return 0;
  return SaveToDisk(c, radio, SysFolderOf(radio), SysKindFilesOf(radio).Patterns(), 256);
}

int SysSaveOtherMasters(const SysContext& c, int radio) {
  if (SysKindOf(radio).what != SysWhat::Others) return 0;
  return SaveToDisk(c, radio, SysFolderOf(radio), SysKindFilesOf(radio).Patterns(), 386);
}

int SysSaveSymbols(const SysContext& c) {
  return SaveToDisk(c, IDC_SYS_SYMBOLS, SysFolderOf(IDC_SYS_SYMBOLS), SysKindFilesOf(IDC_SYS_SYMBOLS).Patterns(), 256);
}

int SysSaveLayouts(const SysContext& c) {
  return SaveToDisk(c, IDC_SYS_LAYOUTS, SysFolderOf(IDC_SYS_LAYOUTS), SysKindFilesOf(IDC_SYS_LAYOUTS).Patterns(), 256);
}

namespace {

struct Attr {
  int v[7] = {};
  char face[128] = {};
  bool operator==(const Attr& o) const {
    return std::equal(v, v + 7, o.v) && std::string(face) == o.face;
  }
};
constexpr int kLines[] = {0, 1, 2, 3, 4, 5, 6, 7, 10};

// The company information of sets 1 and 2 and the attributes, as one record.
struct JishaInfo {
  std::string lines[2][9];
  std::string footer[2];
  Attr attrs[9];
  Attr footerAttr;
  bool operator==(const JishaInfo& o) const {
    for (int s = 0; s < 2; ++s) {
      for (int i = 0; i < 9; ++i)
        if (lines[s][i] != o.lines[s][i]) return false;
      if (footer[s] != o.footer[s]) return false;
    }
    for (int i = 0; i < 9; ++i)
      if (!(attrs[i] == o.attrs[i])) return false;
    return footerAttr == o.footerAttr;
  }
};

}  // namespace

// The file-taking accessors when file is given, the suite settings' otherwise.
static JishaInfo ReadJisha(const char* file) {
  JishaInfo j;
  char buf[512];
  for (int s = 0; s < 2; ++s) {
    for (int i = 0; i < 9; ++i) {
      buf[0] = 0;
      j.lines[s][i] = file ? _GetJishaInfoIni(kLines[i], buf, s + 1, file) : GetJishaInfoIni(kLines[i], buf, s + 1);
    }
    buf[0] = 0;
    j.footer[s] = file ? _GetFooterInfoIni(buf, s + 1, file) : GetFooterInfoIni(buf, s + 1);
  }
  for (int i = 0; i < 9; ++i) {
    int* v = j.attrs[i].v;
    if (file)
      _GetJishaInfoAttrIni(kLines[i], &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], j.attrs[i].face, file);
    else
      GetJishaInfoAttrIni(kLines[i], &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], j.attrs[i].face);
  }
  int* v = j.footerAttr.v;
  if (file)
    _GetFooterInfoAttrIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], j.footerAttr.face, file);
  else
    GetFooterInfoAttrIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], j.footerAttr.face);
  // The footer's place is not carried over: only its alignment, font and colour.
  for (int i = 0; i < 4; ++i) v[i] = 0;
  return j;
}

static void WriteJisha(const JishaInfo& j, const char* file) {
  for (int s = 0; s < 2; ++s) {
    for (int i = 0; i < 9; ++i) {
      if (file)
        _SetJishaInfoIni(kLines[i], j.lines[s][i].c_str(), s + 1, file);
      else
        SetJishaInfoIni(kLines[i], j.lines[s][i].c_str(), s + 1);
    }
    if (file)
      _SetFooterInfoIni(j.footer[s].c_str(), s + 1, file);
    else
      SetFooterInfoIni(j.footer[s].c_str(), s + 1);
  }
  for (int i = 0; i < 9; ++i) {
    const int* v = j.attrs[i].v;
    if (file)
      _SetJishaInfoAttrIni(kLines[i], v[0], v[1], v[2], v[3], v[4], v[5], v[6], j.attrs[i].face, file);
    else
      SetJishaInfoAttrIni(kLines[i], v[0], v[1], v[2], v[3], v[4], v[5], v[6], j.attrs[i].face);
  }
  const int* v = j.footerAttr.v;
  if (file)
    _SetFooterInfoAttrIni(v[0], v[1], v[2], v[3], v[4], v[5], v[6], j.footerAttr.face, file);
  else
    SetFooterInfoAttrIni(v[0], v[1], v[2], v[3], v[4], v[5], v[6], j.footerAttr.face);
}

// Copies the company information from one side to the other and reads it back: false
// when what stands there afterwards is not what was written (a write failed).
bool SysCopyJishaInfo(const char* fromFile, const char* toFile) {
  const JishaInfo j = ReadJisha(fromFile);
  WriteJisha(j, toFile);
  return ReadJisha(toFile) == j;
}

int SysSaveJishaInfo(const SysContext& c) {
  if (!Yes(c, IDC_SYS_JISHA)) return 0;
  const std::string target = c.drive + "jisha.ini";
  if (!SysCopyJishaInfo(nullptr, target.c_str()) || !plat::FileExists(target)) {
    c.Ask(kSaveFailed, "確認", MB_OK | MB_ICONERROR);
    return 0;
  }
  return 1;
}
