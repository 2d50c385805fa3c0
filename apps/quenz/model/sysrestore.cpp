#include "sysrestore.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/heldfolder.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "syssave.h"
#include "tirnel3/calc.h"
#include "tirnel3/datalock.h"
#include "tirnel3/datarestore.h"
#include "tirnel3/dataswap.h"
#include "tirnel3/startup.h"
#include "unlha32/unlha32.h"

namespace {

const char kNoFile[] = "データ復元用ファイルがありません。";
const char kStopped[] = "データ復元を中止しました。";
const char kRestoreFailed[] = "データの復元に失敗しました。";
const char kTwoSaves[] = "このFDには別々に保管したデータが混在しているため、復元できません。";
const char kReading[] = "FDから読み込んでいます。";

// A file of the save on the medium that is not as the save wrote it.
std::string Broken(const std::string& name, int disk) {
  return disk > 0 ? crt_format("%s（-%d-枚目のFD）が壊れています。", name.c_str(), disk)
                  : crt_format("%sが壊れています。", name.c_str());
}

const char* const kTradeNames[] = {"電気", "水道", "設備", "建築"};
const char* const kClassLabels[] = {"ﾕｰｻﾞ", "標準", "外部1", "外部2"};

std::string Work() { return (const char*)GetWorkDrv(); }

// The safety copy of what a restore replaces ("bk_" + archive in the work folder). It is
// made beside the earlier one of the kind, which stays for 復元取消 until the restore it
// guards stands: a restore that is stopped or fails leaves the earlier copy as it was.
class NewSafetyCopy {
 public:
  explicit NewSafetyCopy(const std::string& name) : name_(name) {}
  ~NewSafetyCopy() { LetGo(); }
  NewSafetyCopy(const NewSafetyCopy&) = delete;
  NewSafetyCopy& operator=(const NewSafetyCopy&) = delete;

  // As a step of the restore's work: stopped during it or before, the restore ends there
  // with the folder as it was. A folder without any file to keep needs none. True when
  // the restore goes on.
  bool Make(const SysContext& c, SysWork& work, const std::vector<unlha::ArchiveFile>& files) {
    // While an earlier restore's swap stands unsettled, the restore is refused before its copy
    // goes over the earlier one's: that is the data as it was before the earlier restore.
    const std::string unsettled = UnsettledDataRestore();
    if (!unsettled.empty()) {
      work.End();
      SysSayRestoreUnsettled(c, unsettled);
      return false;
    }
    if (!work.Stopped() && Archive(c, files) && !work.StoppedNow()) return true;
    if (work.Stopped()) SysSayRestoreStopped(c);
    return false;
  }
  // The restore did not stand: the copy, or what the archiver stopped or failed left of it,
  // goes on a thread of its own, once the restore has let the data locks go (a copy of all
  // the data takes a while to remove); the object's end waits for it.
  void LetGo() {
    if (!made_ || kept_) return;
    made_ = false;
    left_.Start(Fresh(), true);
  }
  // The restore stands: the new copy takes the place of the earlier one (none made: the
  // earlier one goes, it holds nothing of what the folder held now).
  void Keep() {
    kept_ = true;
    SysHoldSafetyCopies();
    const std::string earlier = Work() + name_;
    if (!plat::FileExists(Fresh())) {
      DeleteFile(earlier.c_str());
      return;
    }
    if (!MoveFileEx(Fresh().c_str(), earlier.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      // 復元取消 must not go back to a state older than the one just replaced.
      DeleteFile(earlier.c_str());
      DeleteFile(Fresh().c_str());
    }
  }

 private:
  std::string Fresh() const { return Work() + name_ + ".new"; }
  // The files as the restore's walk listed them: the archiver walks nothing again.
  bool Archive(const SysContext& c, const std::vector<unlha::ArchiveFile>& files) {
    made_ = true;
    DeleteFile(Fresh().c_str());
    std::string out(256, '\0');
    // What a stopped or failed archiver wrote stays for LetGo.
    const int result = unlha::ArchiveListed(&ArcAddListed, c.owner, crt_format("a -f -k \"%s\"", Fresh().c_str()),
                                            files, out.data(), (DWORD)out.size());
    if (result == 0) return true;
    if (result == UNLHA_ERROR_STOPPED) return false;
    if (result == UNLHA_ERROR_NO_FILES) return true;
    c.Ask(out.c_str(), nullptr, MB_OK);
    return false;
  }

  std::string name_;
  bool made_ = false;  // the copy at Fresh() is this restore's own
  bool kept_ = false;
  plat::WritingsRemover left_;
};

// What the restore of a kind reads: the one walk of the kind's folder, shown as a step of the
// restore. False when the user stopped it (said).
bool WalkKind(const SysContext& c, SysWork& work, const SysKindFiles& kind, std::vector<unlha::ArchiveFile>& files) {
  bool stopped = false;
  files = kind.Files(&work, &stopped, "復元前のﾌｧｲﾙを調べています。");
  if (!stopped) return true;
  SysSayRestoreStopped(c);
  return false;
}

std::string MissingMasterText(int radio) {
  const SysKind k = SysKindOf(radio);
  if (k.what == SysWhat::Others) return k.trade <= 2 ? "復元用工事項目等ﾏｽﾀがありません。" : "復元外工事項目等ﾏｽﾀがありません。";
  return crt_format("復元用%s%s材料マスタがありません。", kClassLabels[k.cls - 1], kTradeNames[k.trade - 1]);
}

// What a restore of a radio's kind clears and takes, with its archive extracted in the kind's
// folder: what its save takes.
SysRestoreScope KindScope(int radio) { return SysKindFilesOf(radio).Scope(); }

int RestoreMasters(const SysContext& c, int radio, const std::string& chosen, bool others) {
  const SysKind k = SysKindOf(radio);
  if (k.what != (others ? SysWhat::Others : SysWhat::Materials)) return 0;
  // Only the names the dialog offers reach the command line.
  if (SysLabelOfArchive(chosen).empty()) return 0;
  const std::string folder = SysFolderOf(radio);
  ArcModeSwitchB(1);
  SysFolderChange in(c, folder);
  if (!in.ok()) return 0;
  if (!plat::FileExists(c.drive + "\\" + chosen)) {
    c.Ask(MissingMasterText(radio), nullptr, MB_OK);
    return 0;
  }
  // Only the files this restore clears come from the archive.
  const SysRestoreScope scope = KindScope(radio);
  const std::string outside = SysOutsideScope(c.drive + "\\" + chosen, scope);
  if (!outside.empty()) {
    c.Ask(outside, nullptr, MB_OK);
    return 0;
  }
  const SysWorkLock working(c);
  if (!working.Held()) return 0;
  SysWork progress(c, "ｼｽﾃﾑ復元中");
  progress.Archiving("復元前のﾌｧｲﾙを控えています。");
  // One walk of the folder: its safety copy, and what the restore clears.
  std::vector<unlha::ArchiveFile> files;
  if (!WalkKind(c, progress, SysKindFilesOf(radio), files)) return 0;
  NewSafetyCopy safety("bk_" + SysArchiveOf(radio));
  if (!safety.Make(c, progress, files)) return 0;
  progress.Archiving("ﾌｧｲﾙを復元しています。");
  if (!SysStagedExtract(c, crt_format("x -xmcn \"%s\\%s\" *.*", c.drive.c_str(), chosen.c_str()), &scope, folder,
                        files, &progress))
    return 0;
  safety.Keep();
  progress.End();
  return SysShowRestoreResult(c, 1);
}

int RestoreFolder(const SysContext& c, int radio, const char* question, const char* extract) {
  if (c.Ask(question, "警告", MB_YESNO) != IDYES) return 0;
  const std::string folder = SysFolderOf(radio);
  const std::string archive = SysArchiveOf(radio);
  ArcModeSwitchB(1);
  SysFolderChange in(c, folder);
  if (!in.ok()) return 0;
  if (!plat::FileExists(c.drive + "\\" + archive)) {
    c.Ask("データ復元用ファイルがありません。", nullptr, MB_OK);
    return 0;
  }
  const SysRestoreScope scope = KindScope(radio);
  const std::string outside = SysOutsideScope(c.drive + "\\" + archive, scope);
  if (!outside.empty()) {
    c.Ask(outside, nullptr, MB_OK);
    return 0;
  }
  const SysWorkLock working(c);
  if (!working.Held()) return 0;
  SysWork progress(c, "ｼｽﾃﾑ復元中");
  progress.Archiving("復元前のﾌｧｲﾙを控えています。");
  // One walk of the folder: its safety copy, and what the restore clears.
  std::vector<unlha::ArchiveFile> files;
  if (!WalkKind(c, progress, SysKindFilesOf(radio), files)) return 0;
  NewSafetyCopy safety("bk_" + archive);
  if (!safety.Make(c, progress, files)) return 0;
  progress.Archiving("ﾌｧｲﾙを復元しています。");
  if (!SysStagedExtract(c, crt_format(extract, c.drive.c_str()), &scope, folder, files, &progress)) return 0;
  safety.Keep();
  progress.End();
  return SysShowRestoreResult(c, 1);
}

}  // namespace

bool SysArchiveEndsWhole(const SysContext& c, const std::string& archive) {
  const int64_t size = plat::FileSize(archive);
  FILE* f = size > 0 ? plat::fopen(archive.c_str(), "rb") : nullptr;
  if (!f) return false;
  int last = EOF;
  if (fseek(f, -1, SEEK_END) == 0) last = fgetc(f);
  fclose(f);
  if (last != 0) return false;
  char out[256];
  return ArcCommand(c.owner, crt_format("l \"%s\"", archive.c_str()).c_str(), out, sizeof out) == 0;
}

namespace {

// The data archive of the stem from the disk into the work folder, then swapped in. The
// work folder's copy of the archive goes when the restore ends, whatever its result; the
// safety copy stays for 復元取消. The data locks are held from the safety copy to the swap
// only: never while the user is asked for the next disk or reads a box.
int RestoreWorkArchive(const SysContext& c, const std::string& stem, int year) {
  ArcModeSwitchB(1);
  SysFolderChange in(c, (const char*)GetDataDrv(0));
  if (!in.ok()) return 0;
  const SysWorkLock working(c);
  if (!working.Held()) return 0;
  const std::string copy = crt_format("%s\\%s.lzh", Work().c_str(), stem.c_str());
  struct DropCopy {
    std::string path;
    ~DropCopy() { DeleteFile(path.c_str()); }
  } drop{copy};
  SysWork progress(c, "ｼｽﾃﾑ復元中");
  SysJoinOutcome joined;
  if (SysCopyFdToWork(c, stem, &progress, &joined) != 1) {
    progress.End();
    c.Ask(joined.message.empty() ? kNoFile : joined.message, "確認", MB_OK);
    return 0;
  }
  if (!plat::FileExists(copy)) {
    progress.End();
    c.Ask(kNoFile, "確認", MB_OK);
    return 0;
  }
  if (!SysArchiveEndsWhole(c, copy)) {
    progress.End();
    c.Ask(Broken(joined.lastFile, joined.lastDisk), "確認", MB_OK | MB_ICONERROR);
    return 0;
  }
  // The whole data as its save took it, or the year's files only (its sheets too, which
  // the year restore does not clear).
  const SysKindFiles kind = year == 0 ? SysKindFilesOf(IDC_SYS_DATA) : SysYearFilesOf(year);
  const SysRestoreScope scope = kind.Scope();
  const std::string outside = SysOutsideScope(copy, scope);
  if (!outside.empty()) {
    progress.End();
    c.Ask(outside, nullptr, MB_OK);
    return 0;
  }
  // 中止 clicked while the locks are held stops the safety copy or the extraction at once and
  // is asked once they are let go: taken back, the restore begins again from its safety copy.
  for (;;) {
    // What the restore says while it holds the locks shows once they are let go.
    SysHeldBoxes boxes(c);
    DataSwap swap(c.owner);
    if (!swap.Lock(progress.progress())) {
      if (swap.Stopped()) {
        progress.End();
        SysSayRestoreStopped(c);
      }
      return 0;
    }
    const SysContext& held = boxes.ctx();
    // The year's restore clears files too: the safety copy of the whole data is the way back
    // for 復元取消 either way. One walk of the data: the safety copy's files, and among them
    // what the restore clears.
    progress.Archiving("復元前のﾃﾞｰﾀを控えています。");
    std::vector<unlha::ArchiveFile> walked;
    bool done = WalkKind(held, progress, SysKindFilesOf(IDC_SYS_DATA), walked);
    std::vector<unlha::ArchiveFile> yearFiles;
    if (done && year != 0) {
      yearFiles = SysScopeFilesAmong(walked, scope);
      const std::string sheets = plat::SjisFoldAscii((const char*)GetDataDrv(3));
      yearFiles.erase(std::remove_if(yearFiles.begin(), yearFiles.end(),
                                     [&](const unlha::ArchiveFile& f) { return plat::SjisFoldAscii(f.path).rfind(sheets, 0) == 0; }),
                      yearFiles.end());
    }
    const std::vector<unlha::ArchiveFile>& clear = year != 0 ? yearFiles : walked;
    NewSafetyCopy safety("bk_data1.lzh");
    done = done && safety.Make(held, progress, walked);
    if (done) {
      progress.Archiving("ﾃﾞｰﾀを復元しています。");
      done = SysStagedExtract(held, crt_format("x -xmc \"%s%s.lzh\" *.*", Work().c_str(), stem.c_str()), &scope,
                              (const char*)GetDataDrv(0), clear, &progress, &swap) != 0;
    }
    if (done) {
      safety.Keep();
      break;
    }
    swap.Release();
    safety.LetGo();
    if (progress.Stopped() && !progress.ConfirmStop()) {
      boxes.Drop();
      continue;
    }
    return 0;
  }
  progress.End();
  if (joined.note.empty())
    SysShowRestoreResult(c, 1);
  else
    c.Ask(std::string("データの復元が終了しました。\n") + joined.note, "確認", MB_OK);
  return 1;
}

}  // namespace

int SysShowRestoreResult(const SysContext& c, int result) {
  c.Ask(result == 1 ? "データの復元が終了しました。" : "データを復元する前の状態にしました。", "確認", MB_OK);
  return result == 1 ? 1 : 0;
}

int SysRestoreData(const SysContext& c) {
  if (c.Ask("見積/請求書－復元用ＦＤを用意してください。\n実行しますか．", "警告", MB_YESNO) != IDYES) return 0;
  return RestoreWorkArchive(c, "data1", 0);
}

int SysRestoreDataByYear(const SysContext& c, int year) {
  return RestoreWorkArchive(c, crt_format("%4d_data1", year), year);
}

int SysRestoreMaterials(const SysContext& c, int radio, const std::string& chosen) {
  return RestoreMasters(c, radio, chosen, false);
}

int SysRestoreOtherMasters(const SysContext& c, int radio, const std::string& chosen) {
  return RestoreMasters(c, radio, chosen, true);
}

int SysRestoreSymbols(const SysContext& c) {
  return RestoreFolder(c, IDC_SYS_SYMBOLS, "材料ｼﾝﾎﾞﾙ復元用ＦＤを用意してください。\n実行しますか．",
                       "x -xmcn \"%s\\bmp.lzh\" *.*");
}

int SysRestoreLayouts(const SysContext& c) {
  return RestoreFolder(c, IDC_SYS_LAYOUTS, "形式ﾌｧｲﾙ復元用ＦＤを用意してください。\n実行しますか．",
                       "x -xmc \"%s\\layout.lzh\" *.*");
}

int SysRestoreJishaInfo(const SysContext& c) {
  if (c.Ask("自社情報ﾌｧｲﾙ保管ＦＤを用意してください。\n実行しますか．", "警告", MB_YESNO) != IDYES) return 0;
  const std::string source = c.drive + "jisha.ini";
  if (!plat::FileExists(source) || plat::IsDirectory(source)) {
    c.Ask("復元用自社情報ﾌｧｲﾙがありません。", nullptr, MB_OK);
    return 0;
  }
  if (!SysCopyJishaInfo(source.c_str(), nullptr)) {
    c.Ask("データの復元に失敗しました。", "確認", MB_OK);
    return 0;
  }
  return 1;
}

int SysUndoRestore(const SysContext& c, int radio, bool restored) {
  const SysKind k = SysKindOf(radio);
  if (k.what == SysWhat::Jisha || k.what == SysWhat::None) return 0;
  if (!restored) {
    c.Ask("指定されるﾃﾞｰﾀ/ﾏｽﾀは復元されていません。", "復元取消", MB_OK);
    return 0;
  }
  const std::string safety = "bk_" + SysArchiveOf(radio);
  ArcModeSwitchB(1);
  SysFolderChange in(c, SysFolderOf(radio));
  if (!in.ok()) return 0;
  if (!plat::FileExists(Work() + safety)) {
    c.Ask("復元前のﾃﾞｰﾀが控えられていないため、元に戻せるものがありません。", "復元取消", MB_OK);
    return 0;
  }
  const SysWorkLock working(c);
  if (!working.Held()) return 0;
  // The data goes back through the one swap of the data, under its locks; what is said
  // meanwhile shows once they are let go. 中止 clicked under them stops at once and is asked
  // after: taken back, the files are put back again from the start.
  std::optional<SysWork> progress;
  for (;;) {
    SysHeldBoxes boxes(c);
    // The box is up before the locks are asked for: a wait for another program shows in it.
    if (!progress) {
      progress.emplace(c, "ｼｽﾃﾑ復元中");
      progress->Archiving("復元前のﾌｧｲﾙに戻しています。");
    }
    std::optional<DataSwap> data;
    if (k.what == SysWhat::Data) {
      data.emplace(c.owner);
      if (!data->Lock(progress->progress())) {
        if (data->Stopped()) {
          progress->End();
          SysSayRestoreStopped(c);
        }
        return 0;
      }
    }
    // The files the restore cleared or wrote are swapped for those of the safety copy, so
    // that a file the restore added goes too: only then is everything back.
    const SysRestoreScope scope = KindScope(radio);
    if (SysStagedExtract(data ? boxes.ctx() : c, crt_format("x -xmcn \"%s%s\" *.*", Work().c_str(), safety.c_str()),
                         &scope, SysFolderOf(radio), SysScopeFiles(scope), &*progress, data ? &*data : nullptr))
      break;
    const bool held = data.has_value();
    data.reset();
    if (held && progress->Stopped() && !progress->ConfirmStop()) {
      boxes.Drop();
      continue;
    }
    return 0;
  }
  progress->End();
  SysShowRestoreResult(c, 2);
  return 1;
}

void SysDropSafetyCopies(const std::vector<int>& radios) {
  for (int radio : radios) {
    const std::string archive = SysArchiveOf(radio);
    if (!archive.empty()) DeleteFile((Work() + "bk_" + archive).c_str());
  }
  SysReleaseSafetyCopies();
}

bool SysHasSafetyCopy(int radio) {
  const std::string archive = SysArchiveOf(radio);
  return !archive.empty() && plat::FileExists(Work() + "bk_" + archive);
}

int SysIsSameFdVolume(const std::string& drive, const std::string& volume, const std::string& ident) {
  std::string id;
  return ReadFdVolumeHeader(drive + "\\" + volume, &id) > 0 && id == ident ? 1 : 0;
}

namespace {

// A volume's length as the save writes it: the volumes before the last carry the same
// piece of whole millions of bytes, the last one at most as much.
bool VolumeLengthFits(int64_t size, int i, int n, int64_t firstSize) {
  if (size <= (int64_t)sizeof(FdVolumeHeader)) return false;
  if (i == n) return n == 1 || size <= firstSize;
  return size == firstSize && (size - (int64_t)sizeof(FdVolumeHeader)) % kFdVolumePiece == 0;
}

}  // namespace

int SysCopyFdToWork(const SysContext& c, const std::string& stem, SysWork* work, SysJoinOutcome* outcome) {
  SysJoinOutcome ignored;
  SysJoinOutcome& o = outcome ? *outcome : ignored;
  o = SysJoinOutcome();
  const std::string workCopy = Work() + stem + ".lzh";
  const SysMediumSaves m = SysSavesOnMedium(c.drive, stem);
  if (!m.refused.empty()) {
    o.message = m.refused;
    return 0;
  }
  const std::vector<std::string> saves = m.VolumeSaves();
  // A whole archive records no time of its save, so beside volumes of a save nothing
  // tells which of the two is the later: the medium is refused, naming both.
  if (!m.wholeName.empty() && !saves.empty()) {
    std::string names = m.wholeName;
    for (const SysMediumSaves::Volume& v : m.volumes)
      if (!v.ident.empty()) names += "、" + v.name;
    o.message = std::string(kTwoSaves) + "\n（" + names + "）";
    return 0;
  }
  if (!m.wholeName.empty()) {
    o.lastFile = m.wholeName;
    if (SysCopyWhole(c.drive + "\\" + m.wholeName, workCopy, work, kReading)) return 1;
    o.message = work && work->Stopped() ? kStopped : kRestoreFailed;
    return 0;
  }
  // The save is the one of the first volume; a disk without it, or whose first volume
  // carries no header, holds nothing to restore from.
  const SysMediumSaves::Volume* first = nullptr;
  for (const SysMediumSaves::Volume& v : m.volumes)
    if (v.number == 1 && !v.ident.empty()) first = &v;
  if (!first) {
    o.message = saves.size() > 1 ? kTwoSaves : kNoFile;
    return 0;
  }
  const std::string ident = first->ident;
  const int n = first->count;
  // A save written over a longer one leaves that one's later volumes behind: they are
  // named and left alone. Any other volume of another save beside the first, or a save
  // newer than the first volume's, is a medium of two saves.
  std::string stale;
  for (const SysMediumSaves::Volume& v : m.volumes) {
    if (v.ident.empty() || v.ident == ident) continue;
    if (v.number <= n || v.ident > ident) {
      o.message = kTwoSaves;
      return 0;
    }
    stale += (stale.empty() ? "" : "、") + v.name;
  }
  if (!stale.empty()) o.note = stale + "は別の保管のファイルのため、使用していません。";

  // The joined archive replaces the work copy only when every volume was appended.
  plat::AtomicFile out(workCopy);
  if (!out.ok()) {
    o.message = kRestoreFailed;
    return 0;
  }
  int result = 1;
  std::vector<char> buf((size_t)kFdVolumePiece);
  const int64_t total = (int64_t)n * (first->size - (int64_t)sizeof(FdVolumeHeader));
  int64_t done = 0;
  for (int i = 1; i <= n; ++i) {
    const std::string name = i == 1 ? first->name : crt_format("%s.lz%d", stem.c_str(), i);
    const std::string path = c.drive + "\\" + name;
    FILE* v = plat::OpenUnlinked(path);
    const int64_t size = v ? plat::FileSize(path) : -1;
    if (v && !VolumeLengthFits(size, i, n, first->size)) {
      fclose(v);
      o.message = Broken(name, i);
      return 0;
    }
    if (!v || fseek(v, (long)sizeof(FdVolumeHeader), SEEK_SET) != 0) {
      if (o.message.empty()) o.message = crt_format("%s（-%d-枚目のFD）を読み込めません。", name.c_str(), i);
      result = 0;
    } else {
      for (;;) {
        if (work && work->Step(kReading, done, total)) {
          fclose(v);
          o.message = kStopped;
          return 0;
        }
        const size_t got = fread(buf.data(), 1, buf.size(), v);
        if (got > 0 && result && !out.Write(buf.data(), got)) {
          result = 0;
          if (o.message.empty()) o.message = kRestoreFailed;
        }
        done += (int64_t)got;
        if (got < buf.size()) {
          if (ferror(v)) {
            result = 0;
            if (o.message.empty()) o.message = crt_format("%s（-%d-枚目のFD）を読み込めません。", name.c_str(), i);
          }
          break;
        }
      }
    }
    if (v) fclose(v);
    o.lastFile = name;
    o.lastDisk = i;
    if (i >= n) break;
    // The next disk, asked for again with the reason until it holds the next volume of
    // this save.
    const std::string next = crt_format("%s.lz%d", stem.c_str(), i + 1);
    std::string request = crt_format("-%d-枚目のFDをｾｯﾄして下さい。", i + 1);
    for (;;) {
      if (c.Ask(request, "確認", MB_OKCANCEL) != IDOK) {
        if (o.message.empty()) o.message = kStopped;
        return 0;
      }
      if (plat::FileExists(c.drive + "\\" + next) && SysIsSameFdVolume(c.drive, next, ident)) break;
      request = crt_format("セットされたFDはこの保管の-%d-枚目ではありません。\n-%d-枚目のFDをｾｯﾄして下さい。", i + 1, i + 1);
    }
  }
  if (result && !out.Commit()) {
    result = 0;
    o.message = kRestoreFailed;
  }
  return result;
}

std::string SysLabelOfArchive(const std::string& archive) {
  const std::string a = plat::SjisFoldAscii(archive);
  for (int t = 1; t <= 4; ++t) {
    for (int cls = 1; cls <= 4; ++cls)
      if (a == crt_format("mst%d%d.lzh", cls, t))
        return crt_format("%s材料 (%s)", kTradeNames[t - 1], kClassLabels[cls - 1]);
    if (a == crt_format("sonota%d.lzh", t)) return crt_format("%s材料 (その他ﾏｽﾀ)", kTradeNames[t - 1]);
  }
  return "";
}

std::string SysArchiveOfLabel(const std::string& label) {
  for (int t = 1; t <= 4; ++t) {
    for (int cls = 1; cls <= 4; ++cls) {
      const std::string name = crt_format("mst%d%d.lzh", cls, t);
      if (SysLabelOfArchive(name) == label) return name;
    }
    const std::string name = crt_format("sonota%d.lzh", t);
    if (SysLabelOfArchive(name) == label) return name;
  }
  return "";
}

std::vector<std::string> SysRestoreSources(const std::string& drive, int kind) {
  std::vector<std::string> labels;
  const char* pattern = kind == 1 ? "mst??.lzh" : "sonota?.lzh";
  for (const plat::FileInfo& f : plat::ListFiles(drive + "\\" + pattern)) {
    if (f.isDir) continue;
    const std::string label = SysLabelOfArchive(f.name);
    const bool ofKind = plat::SjisFoldAscii(f.name).rfind(kind == 1 ? "mst" : "sonota", 0) == 0;
    if (!label.empty() && ofKind) labels.push_back(label);
  }
  return labels;
}

std::vector<std::string> SysYearsOnDisk(const std::string& drive) {
  std::vector<std::string> years;
  for (const plat::FileInfo& f : plat::ListFiles(drive + "????_data1.*"))
    if (!f.isDir && f.name.size() >= 4) years.push_back(f.name.substr(0, 4) + "年");
  return years;
}
