#include "sysarchive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cabinet/cabinetfile.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/filelock.h"
#include "plat/files.h"
#include "plat/heldfolder.h"
#include "plat/msgbox.h"
#include "plat/lockwait.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/stagedreplace.h"
#include "progressbox/runbeside.h"
#include "tirnel3/calc.h"
#include "tirnel3/datarestore.h"
#include "tirnel3/dataswap.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"
#include "unlha32/archivenames.h"
#include "unlha32/unlha32.h"

SysKind SysKindOf(int radio) {
  SysKind k;
  if (radio == IDC_SYS_DATA) {
    k.what = SysWhat::Data;
  } else if (radio >= 11247 && radio <= 11262) {
    k.what = SysWhat::Materials;
    k.cls = (radio - 11247) / 4 + 1;
    k.trade = (radio - 11247) % 4 + 1;
  } else if (radio == IDC_SYS_SYMBOLS) {
    k.what = SysWhat::Symbols;
  } else if (radio >= IDC_SYS_OTHERS_FIRST && radio < IDC_SYS_OTHERS_FIRST + 4) {
    k.what = SysWhat::Others;
    k.trade = radio - IDC_SYS_OTHERS_FIRST + 1;
  } else if (radio == IDC_SYS_LAYOUTS) {
    k.what = SysWhat::Layouts;
  } else if (radio == IDC_SYS_JISHA) {
    k.what = SysWhat::Jisha;
  }
  return k;
}

std::string SysArchiveOf(int radio) {
  const SysKind k = SysKindOf(radio);
  switch (k.what) {
    case SysWhat::Data: return "data1.lzh";
    case SysWhat::Materials: return crt_format("mst%d%d.lzh", k.cls, k.trade);
    case SysWhat::Others: return crt_format("sonota%d.lzh", k.trade);
    case SysWhat::Symbols: return "bmp.lzh";
    case SysWhat::Layouts: return "layout.lzh";
    default: return "";
  }
}

std::string SysFolderOf(int radio) {
  const SysKind k = SysKindOf(radio);
  switch (k.what) {
    case SysWhat::Data: return (const char*)GetDataDrv(0);
    case SysWhat::Materials: return (const char*)GetMstDrv(k.trade, k.cls - 1);
    case SysWhat::Others: return (const char*)GetMstDrv(k.trade, -1);
    case SysWhat::Symbols: return (const char*)GetBmpDrv();
    case SysWhat::Layouts: return (const char*)GetLayoutDrv();
    default: return "";
  }
}

FdVolumeHeader MakeFdVolumeHeader(int count, const SYSTEMTIME& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d%4d%02d%02d%02d%02d%02d", count, (int)t.wYear, (int)t.wMonth, (int)t.wDay,
                (int)t.wHour, (int)t.wMinute, (int)t.wSecond);
  FdVolumeHeader h;
  std::memcpy(&h, text, sizeof h);
  return h;
}

int ParseFdVolumeHeader(const void* bytes, size_t size, std::string* ident) {
  if (size < sizeof(FdVolumeHeader)) return 0;
  const char* b = static_cast<const char*>(bytes);
  if (b[0] < '0' || b[0] > '9' || b[1] < '0' || b[1] > '9') return 0;
  const int n = (b[0] - '0') * 10 + (b[1] - '0');
  if (n < 1) return 0;
  if (ident) ident->assign(b + 2, 14);
  return n;
}

int ReadFdVolumeHeader(const std::string& path, std::string* ident) {
  FILE* f = plat::OpenUnlinked(path);
  if (!f) return 0;
  char head[sizeof(FdVolumeHeader)];
  const size_t got = fread(head, 1, sizeof head, f);
  fclose(f);
  return ParseFdVolumeHeader(head, got, ident);
}

std::string SysMediumFileRefusal(const std::string& path, const std::string& shown) {
  FILE* f = plat::OpenUnlinked(path);
  if (f) {
    fclose(f);
    return "";
  }
  if (errno == ELOOP) return shown + "はリンクのため、読み込めません。";
  if (errno == EINVAL) return shown + "は通常のファイルではないため、読み込めません。";
  return "";
}

int SysContext::Ask(const char* text, const char* caption, UINT type) const {
  const char* cap = caption ? caption : plat::ProgramTitle().c_str();
  if (ask) return ask(text, cap, type);
  return MessageBox(owner, text, cap, type);
}

namespace {

// The archiver's answer: true on success, else its text shown unless the user stopped it.
bool SysArcAnswer(const SysContext& c, int r, const std::string& out, int* result) {
  if (result) *result = r;
  if (r == 0) return true;
  // A command the user stopped is said by the caller, which knows what was stopped.
  if (r != UNLHA_ERROR_STOPPED) c.Ask(out.c_str(), nullptr, MB_OK);
  return false;
}

}  // namespace

bool SysArc(const SysContext& c, const std::string& line, size_t outputSize, int* result) {
  std::string out(outputSize, '\0');
  const int r = ArcCommand(c.owner, line.c_str(), out.data(), (DWORD)outputSize);
  return SysArcAnswer(c, r, out, result);
}

bool SysArcListed(const SysContext& c, const std::string& line, const std::vector<unlha::ArchiveFile>& files,
                  size_t outputSize, int* result) {
  std::string out(outputSize, '\0');
  const int r = unlha::ArchiveListed(&ArcAddListed, c.owner, line, files, out.data(), (DWORD)outputSize);
  return SysArcAnswer(c, r, out, result);
}

void SysSayRestoreUnsettled(const SysContext& c, const std::string& folder) {
  // A folder another user made there holds nothing of the user's.
  if (const std::string theirs = OtherUsersLeftOverText(folder); !theirs.empty()) {
    c.Ask(theirs, "確認", MB_OK);
    return;
  }
  c.Ask(crt_format("前回の復元が途中で終わり、元の状態に戻せませんでした。\n元のデータは次のフォルダに残っています。\n%s\n"
                   "このフォルダの中身を別の場所に写してからフォルダを削除し、復元をやり直してください。",
                   folder.c_str())
            .c_str(),
        "確認", MB_OK);
}

void SysSayRestoreStopped(const SysContext& c) { c.Ask("データ復元を中止しました。", "確認", MB_OK | MB_ICONINFORMATION); }

SysWork::SysWork(const SysContext& c, const char* what) {
  if (c.beginWork) work_ = c.beginWork(what);
  watch_.work = work_.get();
  if (work_) ArcSetProgress(&ArchiveProgress::Watch, &watch_);
}

void SysWork::Archiving(const char* what) { watch_.what = what; }

bool SysWork::Step(const char* text, int64_t done, int64_t total) {
  if (work_ && work_->Step(text, done, total)) stopped_ = true;
  return stopped_;
}

void SysWork::End() {
  if (!work_) return;
  ArcSetProgress(nullptr, nullptr);
  stopped_ = stopped_ || work_->Stopped();
  work_.reset();
  watch_.work = nullptr;
}

SysHeldBoxes::SysHeldBoxes(const SysContext& c) : c_(c), held_(c) {
  held_.ask = [this](const char* text, const char* caption, UINT type) {
    boxes_.push_back({text ? text : "", caption ? caption : "", caption != nullptr, type});
    return IDOK;
  };
}

void SysHeldBoxes::Show() {
  std::vector<Box> boxes;
  boxes.swap(boxes_);
  for (const Box& b : boxes) c_.Ask(b.text.c_str(), b.captioned ? b.caption.c_str() : nullptr, b.type);
}

SysFolderChange::SysFolderChange(const SysContext& c, const std::string& folder) : c_(c) {
  char cwd[4096] = {};
  if (_getcwd(cwd, sizeof cwd)) saved_ = cwd;
  ok_ = _chdir(folder.c_str()) == 0;
  if (!ok_) c_.Ask("システムエラー", nullptr, MB_OK);
}

SysFolderChange::~SysFolderChange() {
  if (saved_.empty() || _chdir(saved_.c_str()) != 0) c_.Ask("システムエラー", nullptr, MB_OK);
}

void SysFreeSize(const char* root, double* freeBytes, int* percent) {
  // tirnel3's FreeSize already holds a removable drive to its medium's capacity.
  *freeBytes = 0;
  *percent = 0;
  FreeSize(root, freeBytes, percent);
  if (*freeBytes <= 0) *percent = 0;
}

namespace {

// A step that cannot be stopped on a thread of its own while this thread keeps the work's box
// painted (RunBeside); without work, here.
bool RunWhilePainting(SysWork* work, const std::function<bool()>& step, const BesideProgress* progress = nullptr) {
  if (!work) return step();
  return RunBeside(work->progress(), step, progress);
}

}  // namespace

bool SysWork::RunUnstoppable(const char* text, const std::function<bool()>& step) {
  Unstoppable(text);
  return RunWhilePainting(this, step);
}

bool SysCopyWhole(const std::string& from, const std::string& to, SysWork* work, const char* text, const char* after) {
  FILE* in = plat::OpenUnlinked(from);
  if (!in) return false;
  const int64_t total = plat::FileSize(from);
  int64_t done = 0;
  plat::AtomicFile out(to);
  bool ok = out.ok();
  std::vector<char> buf((size_t)kFdVolumePiece);
  while (ok) {
    if (work && work->Step(text, done, total)) {
      ok = false;
      break;
    }
    const size_t got = fread(buf.data(), 1, buf.size(), in);
    if (got > 0) ok = out.Write(buf.data(), got);
    done += (int64_t)got;
    if (got < buf.size()) {
      ok = ok && !ferror(in);
      break;
    }
  }
  fclose(in);
  if (!ok) return false;
  // A click on 中止 up to the last byte stops the copy: the target stays as it was.
  if (work && work->StoppedNow()) return false;
  // The copy's sync cannot be stopped; the work that follows it can, unless `after` says
  // what follows.
  if (work) work->Unstoppable("書き込みを仕上げています。（中止できません）");
  const bool committed = RunWhilePainting(work, [&] { return out.Commit(); });
  if (work && committed && after)
    work->Unstoppable(after);
  else if (work)
    work->StoppableAgain();
  return committed;
}

namespace {

const char* const kOtherMasterNames[] = {"bikou.mst", "color.mst",  "histry.mst", "hokyu.mst",
                                         "keihi.mst", "kouji1.mst", "kouji2.mst", "tanni.mst"};

// A host path with its ASCII letters folded, for telling whether two suite paths name one file.
std::string FileKey(const std::string& suitePath) {
  std::string host = plat::HostPath(suitePath);
  for (char& ch : host)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return host;
}

// The last name of a suite path with its ASCII letters folded.
std::string NameKey(const std::string& suitePath) {
  const std::vector<std::string> parts = plat::SplitSuitePath(suitePath);
  return parts.empty() ? "" : plat::SjisFoldAscii(parts.back());
}

// The lock files of a list, looked up on the host once. A file is looked up only when its
// name is a lock file's: the lists run to thousands of files and hold two lock files.
class LockFiles {
 public:
  explicit LockFiles(const std::vector<std::string>& locks) {
    for (const std::string& l : locks) {
      names_.insert(NameKey(l));
      keys_.insert(FileKey(l));
    }
  }
  bool Has(const std::string& suitePath) const {
    return !names_.empty() && names_.count(NameKey(suitePath)) && keys_.count(FileKey(suitePath));
  }

 private:
  std::set<std::string> names_, keys_;
};

// A pattern of a kind split into the folder below the kind's it names ("" or "見積\") and
// the wildcard.
void SplitPattern(const std::string& pattern, std::string* sub, std::string* mask) {
  std::vector<std::string> parts = plat::SplitSuitePath(pattern);
  sub->clear();
  mask->clear();
  if (parts.empty()) return;
  *mask = parts.back();
  parts.pop_back();
  for (const std::string& p : parts) *sub += p + "\\";
}

// The part of path below folder (which ends with a backslash) as the archive stores it; ""
// when path does not lie below it.
std::string StoredBelow(const std::string& folder, const std::string& path) {
  const std::string f = plat::SjisFoldAscii(folder), p = plat::SjisFoldAscii(path);
  if (p.size() <= f.size() || p.compare(0, f.size(), f) != 0) return "";
  return path.substr(folder.size());
}

// The lock files among `locks` that lie below folder, as paths below it: what a walk of the
// folder leaves out.
std::vector<std::string> LocksBelow(const std::string& folder, const std::vector<std::string>& locks) {
  std::string f = folder;
  if (!f.empty() && f.back() != '\\') f += '\\';
  std::vector<std::string> below;
  for (const std::string& l : locks)
    if (const std::string b = StoredBelow(f, l); !b.empty()) below.push_back(b);
  return below;
}

SysKindFiles KindIn(const std::string& folder, std::vector<std::string> patterns) {
  SysKindFiles k;
  k.folder = folder;
  if (!k.folder.empty() && k.folder.back() != '\\') k.folder += '\\';
  k.patterns = std::move(patterns);
  for (const std::string& l : DataLockFiles())
    if (!StoredBelow(k.folder, l).empty()) k.locks.push_back(l);
  return k;
}

}  // namespace

SysKindFiles SysKindFilesOf(int radio) {
  switch (SysKindOf(radio).what) {
    case SysWhat::Data:
    case SysWhat::Symbols:
    case SysWhat::Layouts: return KindIn(SysFolderOf(radio), {"*.*"});
    case SysWhat::Materials: return KindIn(SysFolderOf(radio), {"zai*.mst"});
    case SysWhat::Others:
      return KindIn(SysFolderOf(radio), std::vector<std::string>(std::begin(kOtherMasterNames), std::end(kOtherMasterNames)));
    default: return {};
  }
}

SysKindFiles SysYearFilesOf(int year) {
  const std::string pattern = crt_format("%02d*.*", GetFileHeaderYear(year));
  std::vector<std::string> patterns;
  for (const std::string& sub : YearDataFolders()) patterns.push_back(sub + pattern);
  SysKindFiles k = KindIn((const char*)GetDataDrv(0), std::move(patterns));
  k.below = false;
  return k;
}

std::string SysKindFiles::Patterns() const {
  std::string line;
  for (const std::string& p : patterns) line += (line.empty() ? "" : " ") + p;
  return line;
}

std::string SysKindFiles::LeftOut() const {
  std::string line;
  for (const std::string& l : locks) line += (line.empty() ? "" : " ") + std::string("\"-!") + StoredBelow(folder, l) + "\"";
  return line;
}

std::string SysKindFiles::Switches(const char* more) const {
  const std::string switches = std::string(below ? "-rx" : "-x") + more;
  return LeftOut().empty() ? switches : switches + " " + LeftOut();
}

std::vector<unlha::ArchiveFile> SysKindFiles::Files(SysWork* work, bool* stopped, const char* text) const {
  std::vector<unlha::ArchiveFile> files;
  std::string sub, mask;
  const std::vector<std::string> leaveOut = LocksBelow(folder, locks);
  std::function<bool()> tick;
  if (!text) text = "保管するファイルを調べています。";
  if (work) tick = [work, &files, text] { return work->Step(text, (int64_t)files.size(), 0); };
  if (stopped) *stopped = false;
  for (const std::string& p : patterns) {
    SplitPattern(p, &sub, &mask);
    // The sub-folder is reached from the kind's folder by name, as the archiver reaches it.
    if (!unlha::CollectArchiveFiles(folder, "", mask, below, files, sub, leaveOut, tick)) {
      if (stopped) *stopped = true;
      return {};
    }
  }
  return files;
}

SysRestoreScope SysKindFiles::Scope() const {
  SysRestoreScope scope{folder, {}, locks};
  std::string sub, mask;
  for (const std::string& p : patterns) {
    SplitPattern(p, &sub, &mask);
    scope.parts.push_back({folder + sub, mask, below});
  }
  return scope;
}

std::vector<unlha::ArchiveFile> SysScopeFiles(const SysRestoreScope& scope) {
  std::vector<unlha::ArchiveFile> files;
  std::set<std::string> seen;
  // Only the parts of several folders can name one file twice: each walk spells it as the
  // part's folder and the disk spell it.
  const bool several = scope.parts.size() > 1;
  auto add = [&](unlha::ArchiveFile& f) {
    if (!several || seen.insert(plat::SjisFoldAscii(f.path)).second) files.push_back(std::move(f));
  };
  for (const SysRestoreScope::Part& p : scope.parts) {
    std::string folder = p.folder;
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    // A part's folder below the scope's base is reached from the base by name: a link put at
    // its name is listed as itself, and the restore refuses it.
    std::string base = scope.base;
    if (!base.empty() && base.back() != '\\') base += '\\';
    const std::string sub = StoredBelow(base, folder);
    std::vector<unlha::ArchiveFile> found;
    if (sub.empty())
      unlha::CollectArchiveFiles(folder, "", p.pattern, p.below, found, "", LocksBelow(folder, scope.locks));
    else
      unlha::CollectArchiveFiles(base, "", p.pattern, p.below, found, sub, LocksBelow(base, scope.locks));
    for (unlha::ArchiveFile& f : found) add(f);
  }
  return files;
}

std::string SysRestoreStaging() { return DataRestoreStaging(); }

namespace {

// A folder as the host holds it, for comparing two spellings of it.
std::string FolderKey(const std::string& suiteFolder) {
  std::string host = plat::HostPath(suiteFolder);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return host;
}

// What the check of a restore's files says while it runs.
const char kChecking[] = "復元するファイルを確かめています。";
// What the restore says while it notes the marks of the drawers it replaces.
const char kNotingMarks[] = "見積の記録の目印を控えています。";

// Every entry below folder that is no folder, as paths relative to it, by the one walk; the
// work is told as it goes. False when it was stopped.
bool FilesBelow(const std::string& folder, SysWork* work, std::vector<std::string>& out) {
  plat::HeldFolder held(folder);
  if (work) held.SetTick([work] { return work->Step(kChecking, 0, 0); });
  std::vector<plat::HeldFolder::Entry> entries;
  held.Walk("", [](const std::string&) { return true; }, true, {}, entries);
  if (held.stopped()) return false;
  for (const plat::HeldFolder::Entry& e : entries)
    if (e.kind != plat::HeldFolder::Entry::Unnamed && e.kind != plat::HeldFolder::Entry::FileForFolder) out.push_back(e.rel);
  return true;
}

// The same extraction told to leave what it staged when it stops or fails: the staging folder
// it writes into goes whole, on the cleaner's thread.
std::string LeavingStaged(const std::string& line) {
  const size_t blank = line.find(' ');
  return blank == std::string::npos ? line : line.substr(0, blank) + " -k" + line.substr(blank);
}


// The host paths of files named by suite paths, as plat::HostPath gives them (a name that
// exists as spelled is that file, else the file of that name whatever the case of its letters),
// each folder looked up on the host once and each name in it known from the walk of the data:
// a restore names tens of thousands of files.
class WalkedHostPaths {
 public:
  explicit WalkedHostPaths(const std::vector<unlha::ArchiveFile>& walked) {
    for (const unlha::ArchiveFile& f : walked) {
      const std::string exact = Of(f.path);
      exact_.insert(exact);
      folded_.emplace(Folded(exact), exact);
      if (!f.link) files_.insert(exact);
    }
  }
  // Whether the walk met a file at host (as Of gives it) that is no link.
  bool WalkedFile(const std::string& host) const { return files_.count(host) != 0; }
  std::string Of(const std::string& suitePath) {
    const std::vector<std::string> parts = plat::SplitSuitePath(suitePath);
    if (parts.size() < 2) return plat::HostPath(suitePath);
    std::string dir;
    for (size_t i = 0; i + 1 < parts.size(); ++i) dir += parts[i] + "\\";
    auto known = folders_.find(dir);
    if (known == folders_.end()) {
      std::string host = plat::HostPath(dir);
      while (host.size() > 1 && host.back() == '/') host.pop_back();
      known = folders_.emplace(dir, host).first;
    }
    if (known->second.empty()) return plat::HostPath(suitePath);
    const std::string exact = (known->second == "/" ? "" : known->second) + "/" + plat::SjisToUtf8(parts.back());
    if (exact_.count(exact)) return exact;
    const auto other = folded_.find(Folded(exact));
    return other == folded_.end() ? exact : other->second;
  }

 private:
  static std::string Folded(std::string host) {
    for (char& ch : host)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return host;
  }
  std::map<std::string, std::string> folders_;  // suite folder -> its host path
  std::set<std::string> exact_;                  // the walked files' host paths
  std::set<std::string> files_;                  // those of them that are no link
  std::map<std::string, std::string> folded_;    // folded -> a walked file's host path
};

// Whether members' paths below a scope's base name files the scope takes. The scope's folders
// are looked up on the host once, and the folder of the members once for all of its members.
class ScopeCheck {
 public:
  explicit ScopeCheck(const SysRestoreScope& scope) : scope_(scope), locks_(scope.locks) {
    for (const SysRestoreScope::Part& p : scope.parts) partKeys_.push_back(FolderKey(p.folder));
  }
  // A member's path below the base, split into parts.
  bool Takes(const std::vector<std::string>& parts) {
    if (parts.empty()) return false;
    std::string folder = scope_.base;
    for (size_t i = 0; i + 1 < parts.size(); ++i) folder = plat::JoinSuitePath(folder, parts[i]);
    if (locks_.Has(plat::JoinSuitePath(folder, parts.back()))) return true;
    auto known = folderKeys_.find(folder);
    if (known == folderKeys_.end()) known = folderKeys_.emplace(folder, FolderKey(folder)).first;
    const std::string& key = known->second;
    for (size_t i = 0; i < scope_.parts.size(); ++i) {
      const SysRestoreScope::Part& p = scope_.parts[i];
      const std::string& at = partKeys_[i];
      const bool inFolder = at == key || (p.below && key.size() > at.size() && key.compare(0, at.size(), at) == 0 &&
                                          (at == "/" || key[at.size()] == '/'));
      if (inFolder && unlha::MatchesPattern(p.pattern.c_str(), parts.back().c_str())) return true;
    }
    return false;
  }

 private:
  const SysRestoreScope& scope_;
  const LockFiles locks_;
  std::vector<std::string> partKeys_;
  std::map<std::string, std::string> folderKeys_;
};

// The first link met on the way from folder to any of paths (suite paths below it), the
// link's own suite path; "" when there is none. A restore neither clears nor writes through
// one: whoever put it there chose where the restore's files would go. Each folder on the way
// is looked at once for all the paths below it; the work is told as it goes (*stopped set
// when it was stopped).
// The paths seen says the walk of the folder met as files, no link, are not looked at again,
// only the folders on their way.
std::string LinkOnTheWay(const std::string& folder, const std::vector<std::string>& paths, SysWork* work = nullptr,
                         bool* stopped = nullptr, const std::function<bool(size_t)>& seen = nullptr) {
  plat::HeldFolder held(folder);
  std::function<bool(size_t)> step;
  if (work) step = [&](size_t done) { return work->Step(kChecking, (int64_t)done, (int64_t)paths.size()); };
  return held.LinkOnTheWayOfAny(paths, step, stopped, seen);
}

std::string LinkText(const std::string& link) {
  return "データのフォルダにリンクがあるため、復元できません。リンクを取り除いてから、もう一度実行してください。(" + link + ")";
}

// A swap that stopped half way and could not put back what it had moved: the data stands half
// swapped until a start (or the next restore) puts it back, which a link on the way prevents.
std::string SwapLeftText(const std::string& link, const std::string& folder) {
  std::string text = link.empty() ? std::string("復元が途中で終わり、元の状態に戻せませんでした。\n")
                                  : "データのフォルダにリンクが置かれたため、復元が途中で終わり、元の状態に戻せませんでした。(" +
                                        link + ")\n";
  text += "元のデータは次のフォルダに残っています。\n" + folder + "\n";
  text += link.empty() ? "プログラムを起動し直してください。起動したときに元の状態に戻します。"
                       : "リンクを取り除いてフォルダを元の場所に戻してから、プログラムを起動し直してください。"
                         "起動したときに元の状態に戻します。";
  return text;
}

std::string OutsideText(const std::string& member) {
  return "書庫に復元の対象でないファイルがあるため、復元できません。(" + unlha::ShownStoredName(member) + ")";
}

}  // namespace

namespace {

// The drawers' lists of former marks forget nothing by going back to a save: each list the
// archive brings (extracted below out) learns what the one in place knows and the marks of
// the drawer it replaces; a list the archive does not bring stays, and learns the marks of
// its drawer when that is cleared or replaced. Such a list is written into the staging folder
// (below lists, a suite path) and put in place by the swap with the rest, so that a restore
// that stops or fails leaves every list as it was: *keep gets each list's target and its
// staged name. The work is told at every drawer. "" done, else what stopped it (*stopped set
// when the user did).
struct KeptList {
  std::string target, staged;
};
std::string KeepFormerMarks(const std::string& target, const std::string& out, const std::string& lists,
                            const std::vector<std::string>& members, const std::vector<unlha::ArchiveFile>& clear,
                            SysWork* work, std::vector<KeptList>* keep, bool* stopped) {
  std::set<std::string> done;  // the lists seen to, as the host names them
  std::string why;
  std::vector<std::string> drawers;
  for (const unlha::ArchiveFile& f : clear)
    if (plat::SjisFoldAscii(f.path).ends_with(".hik")) drawers.push_back(f.path);
  size_t brought = 0;
  for (const std::string& m : members) {
    if (cabinet::IsFormerHikMarksName(m)) ++brought;
    if (plat::SjisFoldAscii(m).ends_with(".hik")) drawers.push_back(plat::JoinSuitePath(target, m));
  }
  const int64_t total = (int64_t)(brought + drawers.size());
  int64_t told = 0;
  auto step = [&] {
    if (work && work->Step(kNotingMarks, told, total)) *stopped = true;
    ++told;
    return *stopped;
  };
  for (const std::string& m : members) {
    if (!cabinet::IsFormerHikMarksName(m)) continue;
    if (step()) return "";
    const std::string list = plat::JoinSuitePath(target, m);
    const std::string drawer = list.substr(0, list.size() - 4) + ".hik";
    if (!cabinet::KeepFormerHikMarks(drawer, plat::JoinSuitePath(out, m), &why)) return why;
    done.insert(plat::HostPath(list));
  }
  std::string listsHost;
  for (const std::string& d : drawers) {
    if (step()) return "";
    const std::string list = cabinet::FormerHikMarksPath(d);
    if (!done.insert(plat::HostPath(list)).second) continue;
    std::string bytes;
    if (!cabinet::HikMarksToKeep(d, &bytes, &why)) return why;
    if (bytes.empty()) continue;
    if (listsHost.empty()) {
      if (!plat::MakeDirs(lists + "\\")) return "データの復元に失敗しました。";
      listsHost = plat::HostPath(lists);
    }
    // The staging folder is ours alone and synced whole before the swap: a plain write.
    const std::string name = std::to_string(keep->size());
    const int fd = ::open((listsHost + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    for (size_t at = 0; written && at < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) written = false;
      else at += (size_t)n;
    }
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) return list + "を書き込めませんでした。";
    keep->push_back({list, "M\\" + name});
  }
  step();
  return "";
}

}  // namespace

int SysStagedExtract(const SysContext& c, const std::string& line, const SysRestoreScope* scope,
                     const std::string& target, const std::vector<unlha::ArchiveFile>& clear, SysWork* work,
                     DataSwap* data) {
  std::optional<plat::StagedReplace> own;
  if (!data) own.emplace(SysRestoreStaging());
  plat::StagedReplace& swap = data ? data->Replace() : *own;
  // The files it replaced go once the restore stands, while the user reads its result.
  swap.SetCleanupAfterwards(true);
  if (!(data ? data->Begin() : swap.Begin())) {
    // A restore cut short earlier that could not be put back: its files stay where it left
    // them. A folder another user made there holds nothing of the user's.
    const std::string theirs = swap.LeftOver().empty() ? OtherUsersLeftOverText(swap.StagingFolder()) : "";
    if (!theirs.empty())
      c.Ask(theirs, "確認", MB_OK);
    else if (!swap.LeftOver().empty())
      SysSayRestoreUnsettled(c, swap.LeftOver());
    else
      c.Ask("データの復元に失敗しました。", "確認", MB_OK);
    return 0;
  }
  const std::string out = plat::JoinSuitePath(swap.StagingFolder(), "X");
  if (!plat::MakeDirs(out)) {
    c.Ask("データの復元に失敗しました。", "確認", MB_OK);
    return 0;
  }
  {
    SysFolderChange in(c, out);
    if (!in.ok()) return 0;
    int result = 0;
    if (!SysArc(c, LeavingStaged(line), 256, &result)) {
      if (result == UNLHA_ERROR_STOPPED) SysSayRestoreStopped(c);
      return 0;
    }
  }
  std::vector<std::string> members;
  if (!FilesBelow(out, work, members)) {
    SysSayRestoreStopped(c);
    return 0;
  }
  // What goes in place is what the archiver wrote, so that is what is checked: the archive
  // may have been another when it was read before.
  std::vector<std::string> parts;
  std::optional<ScopeCheck> check;
  if (scope) check.emplace(*scope);
  for (size_t i = 0; i < members.size(); ++i) {
    const std::string& m = members[i];
    if (work && i % 256 == 0 && work->Step(kChecking, (int64_t)i, (int64_t)members.size())) {
      SysSayRestoreStopped(c);
      return 0;
    }
    if (check && !(unlha::SplitStoredName(m, &parts) && check->Takes(parts))) {
      c.Ask(OutsideText(m), nullptr, MB_OK);
      return 0;
    }
  }
  // Nothing is cleared or written through a link in the folder restored into. What the walk
  // of it met is known (the files it clears, and those the members replace): of those, only
  // the folders on the way are looked at.
  std::vector<std::string> touched;
  touched.reserve(clear.size() + members.size());
  for (const unlha::ArchiveFile& f : clear) touched.push_back(f.path);
  for (const std::string& m : members) touched.push_back(plat::JoinSuitePath(target, m));
  WalkedHostPaths hosts(clear);
  std::vector<std::string> memberHosts;
  memberHosts.reserve(members.size());
  for (size_t i = clear.size(); i < touched.size(); ++i) memberHosts.push_back(hosts.Of(touched[i]));
  const auto seen = [&](size_t i) {
    return i < clear.size() ? !clear[i].link : hosts.WalkedFile(memberHosts[i - clear.size()]);
  };
  bool stopped = false;
  if (const std::string link = LinkOnTheWay(target, touched, work, &stopped, seen); !link.empty()) {
    c.Ask(LinkText(link), "確認", MB_OK);
    return 0;
  }
  if (stopped) {
    SysSayRestoreStopped(c);
    return 0;
  }
  std::vector<KeptList> keptLists;
  if (const std::string why = KeepFormerMarks(target, out, plat::JoinSuitePath(swap.StagingFolder(), "M"), members,
                                              clear, work, &keptLists, &stopped);
      !why.empty() || stopped) {
    if (stopped)
      SysSayRestoreStopped(c);
    else
      c.Ask(why + "\nデータの復元を中止しました。", "確認", MB_OK | MB_ICONERROR);
    return 0;
  }
  std::set<std::string> staged;
  const LockFiles locks(scope ? scope->locks : std::vector<std::string>());
  for (size_t i = 0; i < members.size(); ++i) {
    const std::string& m = members[i];
    if (work && work->Step("復元するファイルを揃えています。", (int64_t)i, (int64_t)members.size())) {
      SysSayRestoreStopped(c);
      return 0;
    }
    const std::string t = plat::JoinSuitePath(target, m);
    // A lock file another program holds stays as it is.
    if (locks.Has(t)) continue;
    if (data)
      data->Stage(t, "X\\" + m);
    else
      swap.Stage(t, "X\\" + m);
    staged.insert(memberHosts[i]);
  }
  for (const KeptList& l : keptLists) {
    if (data)
      data->Stage(l.target, l.staged);
    else
      swap.Stage(l.target, l.staged);
  }
  for (const unlha::ArchiveFile& gone : clear) {
    const std::string& f = gone.path;
    // A list of former marks is never forgotten (KeepFormerMarks).
    if (staged.count(hosts.Of(f)) || locks.Has(f) || cabinet::IsFormerHikMarksName(f)) continue;
    if (data)
      data->Clear(f);
    else
      swap.Clear(f);
  }
  // A link put in the folder restored into since the look above is met by the swap itself.
  swap.SetNoLinksBelow(target);
  // The last moment the restore can still stop with the old files as they were.
  if (work && work->StoppedNow()) {
    SysSayRestoreStopped(c);
    return 0;
  }
  if (work) work->Unstoppable("データを入れ替えています。（中止できません）");
  // The bar follows the files put in place.
  BesideProgress swapped;
  swap.SetProgress([&swapped](size_t done, size_t total) {
    swapped.total = (int64_t)total;
    swapped.done = (int64_t)done;
  });
  if (!RunWhilePainting(work, [&] { return plat::SyncFileSystemOf(swap.StagingFolder()) && (data ? data->Commit() : swap.Commit()); },
                        &swapped)) {
    // The swap follows no link either: one put there since the look above is named too.
    const std::string link = LinkOnTheWay(target, touched);
    if (!swap.LeftOver().empty())
      c.Ask(SwapLeftText(link, swap.LeftOver()), "確認", MB_OK);
    else
      c.Ask(link.empty() ? "データの復元に失敗しました。" : "データの復元に失敗しました。\n" + LinkText(link), "確認", MB_OK);
    return 0;
  }
  return 1;
}

std::string SysWorkLockFile() { return SaveRestoreWorkLockFile(); }
std::string SysSafetyLockFile() { return std::string((const char*)GetWorkDrv()) + "QSAFETY.LCK"; }

namespace {

// The safety copy of an archive the restores replace (bk_<archive>.lzh), without its end.
constexpr const char* kSafetyCopyName = R"(^bk_(data1|mst[1-4][1-4]|sonota[1-4]|bmp|layout)\.lzh)";

// The temporaries of the archives a save or restore writes, and a new safety copy.
bool IsSysTemp(const std::string& name) {
  static const std::regex kWritten(
      R"(^(bk_)?([0-9]{4}_)?(data1\.lz(h|[1-9][0-9]?)|mst[1-4][1-4]\.lzh|sonota[1-4]\.lzh|bmp\.lzh|layout\.lzh)(\.new)?$)");
  static const std::regex kNewSafety(std::string(kSafetyCopyName) + R"(\.new$)");
  const std::string folded = plat::SjisFoldAscii(name);
  const std::string written = plat::AtomicTempTarget(folded);
  return (!written.empty() && std::regex_match(written, kWritten)) || std::regex_match(folded, kNewSafety);
}

bool IsSafetyCopy(const std::string& name) {
  static const std::regex kSafety(std::string(kSafetyCopyName) + "$");
  return std::regex_match(plat::SjisFoldAscii(name), kSafety);
}

int RemoveSysTempsIn(const std::string& folder, bool safetyCopies) {
  int removed = 0;
  for (const plat::FileInfo& f : plat::ListFiles(plat::JoinSuitePath(folder, "*"))) {
    if (f.isDir || !(IsSysTemp(f.name) || (safetyCopies && IsSafetyCopy(f.name)))) continue;
    if (DeleteFile(plat::JoinSuitePath(folder, f.name).c_str())) ++removed;
  }
  return removed;
}

// This program's hold on its safety copies, for the work folder it was taken in.
struct SafetyHold {
  std::string file;
  std::unique_ptr<plat::FileLock> lock;
};
SafetyHold& Hold() {
  static SafetyHold hold;
  return hold;
}

}  // namespace

struct SysWorkLock::Impl {
  plat::FileLock lock{SysWorkLockFile()};
  // A save or restore names every file of the data: the drive table is read once for it.
  plat::DriveTableSteady drives;
};

SysWorkLock::SysWorkLock(const SysContext& c) : impl_(std::make_unique<Impl>()) {
  if (!impl_->lock.TryLock()) {
    const plat::FileLock& l = impl_->lock;
    c.Ask(l.Busy() ? "ほかのｼｽﾃﾑ保管またはｼｽﾃﾑ復元が実行中です。\n終わってから、もう一度実行してください。"
                   : "作業フォルダのロックファイルを開けません。\n(" + plat::DiskSpelling(SysWorkLockFile()) + ")\n(" +
                         plat::LockFailureReason(l) + ")",
          "確認", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  SysRemoveDeadTemps(c.drive);
}

SysWorkLock::~SysWorkLock() = default;

bool SysWorkLock::Held() const { return impl_->lock.Held(); }

int SysRemoveDeadTemps(const std::string& drive) {
  // While a restore's staging folder stands (a swap unsettled, or one that the next restore or
  // start puts back), its new safety copy is the data as it was before that restore: nothing
  // of the saves and restores goes until the swap is settled and the folder gone.
  if (plat::FileExists(SysRestoreStaging())) return 0;
  // Safety copies go only when no program keeps its own any more.
  plat::FileLock keepers(SysSafetyLockFile());
  const bool unkept = keepers.TryLock();
  int removed = RemoveSysTempsIn((const char*)GetWorkDrv(), unkept);
  if (!drive.empty() && plat::IsDirectory(drive + "\\")) removed += RemoveSysTempsIn(drive + "\\", false);
  return removed;
}

int SysRemoveRestoreLeftovers(const SysContext* shown) {
  plat::FileLock working(SysWorkLockFile());
  if (!working.TryLock()) return 0;  // a save or restore works: what lies there is its own
  const std::string work = (const char*)GetWorkDrv();
  const std::string workKey = FileKey(work), data = FileKey((const char*)GetDataDrv(0));
  if (workKey.compare(0, data.size(), data) == 0) return 0;
  int removed = 0;
  // settled: no swap of a restore stands unsettled (none was left, or it was put back and its
  // staging folder is gone).
  auto sweep = [&](bool settled) {
    static const std::regex kWorkCopy(R"(^([0-9]{4}_)?data1\.lzh$)");
    for (const plat::ListedName& f : plat::ListNames(work + "*")) {
      if (f.isDir || !std::regex_match(plat::SjisFoldAscii(f.name), kWorkCopy)) continue;
      if (DeleteFile((work + f.name).c_str())) ++removed;
    }
    // Only a swap that was put back (or none) lets its staging folder and new safety copy go:
    // settled here, the staging folder goes, and with it what the removal of temporaries waits on.
    if (settled) removed += SysRemoveDeadTemps("");
    return true;
  };
  // Nothing of a restore left on the disk: nothing to settle, no lock of the data to wait for.
  if (!DataRestoreLeftOver()) {
    sweep(true);
    return removed;
  }
  if (!shown) {
    sweep(UnsettledDataRestore().empty());
    return removed;
  }
  // A restore killed midway left its staging folder: putting back a swap of it and clearing a
  // whole data folder's copy takes a while, shown in the progress box before any window, with
  // the files cleared so far. The box is up before the wait for the data locks it works under,
  // which are taken here, on the window thread, with their wait and box; the thread beside it
  // only works. 中止 during the wait leaves it with nothing held or changed: what the restore
  // left waits for the next start or restore. Under the locks the work cannot be stopped.
  SysWork progress(*shown, "前回のｼｽﾃﾑ復元の後始末");
  DataSwap swap(shown->owner);
  if (!swap.Lock(progress.progress())) return removed;
  progress.Unstoppable("ｼｽﾃﾑ復元の後始末中（中止できません）");
  BesideProgress cleared;
  swap.Replace().SetProgress([&](size_t done, size_t total) {
    cleared.total = (int64_t)total;
    cleared.done = (int64_t)done;
  });
  RunWhilePainting(&progress, [&] {
    // Begin puts back what it can and clears the folder; the folder then goes.
    const bool settled = swap.Begin();
    if (settled) swap.Replace().Abandon();
    return sweep(settled);
  }, &cleared);
  return removed;
}

void SysHoldSafetyCopies() {
  SafetyHold& h = Hold();
  const std::string file = SysSafetyLockFile();
  if (h.lock && h.file == file) return;
  h.file = file;
  h.lock = std::make_unique<plat::FileLock>(file);
  h.lock->LockShared();
}

void SysReleaseSafetyCopies() {
  SafetyHold& h = Hold();
  h.lock.reset();
  h.file.clear();
}

std::vector<unlha::ArchiveFile> SysScopeFilesAmong(const std::vector<unlha::ArchiveFile>& walked,
                                                   const SysRestoreScope& scope) {
  std::vector<unlha::ArchiveFile> files;
  std::vector<std::string> parts;
  ScopeCheck check(scope);
  for (const unlha::ArchiveFile& f : walked)
    if (unlha::SplitStoredName(f.stored, &parts) && check.Takes(parts)) files.push_back(f);
  return files;
}

std::string SysOutsideScope(const std::string& archive, const SysRestoreScope& scope) {
  std::vector<unlha::StoredMember> members;
  if (!unlha::ReadStoredMembers(archive, members)) return "書庫ファイルが壊れています。(" + archive + ")";
  std::vector<std::string> parts;
  ScopeCheck check(scope);
  for (const unlha::StoredMember& m : members) {
    // A folder entry writes no file; the archiver refuses one that leaves the folder.
    if (m.folder) continue;
    if (!unlha::SplitStoredName(m.name, &parts) || !check.Takes(parts)) return OutsideText(m.name);
  }
  return "";
}
