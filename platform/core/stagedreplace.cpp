// The staged replace: stage, check, swap by renames, put back on any failure. This is what
// runs when a program saves through a replace: Begin() (which first puts back a swap of its
// staging folder cut short, stagedputback.cpp), Stage(), Commit(). Here also the folders of
// copies beside the targets, made when the staging folder lies on another file system, and
// the renames fenced against links put in on the way while the swap runs.
#include "plat/stagedreplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "fsutil.h"
#include "listings.h"
#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/lockwait.h"
#include "plat/paths.h"
#include "staged.h"

using namespace plat::detail;
using namespace plat::detail::staged;

namespace plat::detail::staged {

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

bool IsDriveRoot(const std::string& host) {
  if (host.empty() || host == "/") return true;
  for (char c : plat::MappedDrives()) {
    std::string f = plat::DriveFolder(c);
    if (f == host || SameHostFile(f, host)) return true;
  }
  return false;
}

// A staged name stays inside the staging folder: relative, without a drive, without "..".
bool IsInsideName(const std::string& name) {
  if (name.empty() || IsSep(name[0])) return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  for (const std::string& c : plat::SplitSuitePath(name))
    if (c == ".." || c.find(':') != std::string::npos) return false;
  return true;
}

// The renames of a swap, each side reached from "/" name by name without a link
// (OpenDirNoFollow, the one rule of the names on the way, every link refused): the swap's
// paths were resolved when it began, so a link met now was put in since, and a rename through
// it would go wherever it leads. The folders of the last renames stay open, as the steps come
// folder by folder; one the swap moves, or puts a name in place of, is opened anew.
class RenamesWithoutLinks {
 public:
  bool Rename(const std::string& from, const std::string& to) {
    // Everything that may allocate comes before the rename: the swap counts a rename made as
    // soon as this returns, and an allocation that fails after it would go uncounted.
    Forget(from);
    Forget(to);
    const std::string fromName = HostBaseName(from), toName = HostBaseName(to);
    const int a = Dir(HostParent(from), -1);
    const int b = a < 0 ? -1 : Dir(HostParent(to), a);
    return b >= 0 && RenameNoReplaceAt(a, fromName, b, toName) == 0;
  }

 private:
  int Dir(const std::string& dir, int keep) {
    for (const auto& d : open_)
      if (d.first == dir) return d.second.get();
    Fd fd = OpenDirNoFollow(dir);
    if (!fd.ok()) return -1;
    if (open_.size() >= 4) open_.erase(open_.begin() + (open_.front().second.get() == keep ? 1 : 0));
    open_.emplace_back(dir, std::move(fd));
    return open_.back().second.get();
  }
  void Forget(const std::string& moved) {
    std::erase_if(open_, [&](const auto& d) { return HostWithin(d.first, moved); });
  }
  std::vector<std::pair<std::string, Fd>> open_;
};

// How far a commit is, told through the replace's progress. Before its first rename a commit
// looks at every entry several times over (finds its files, checks them, resolves their
// folders, fences them, gives them what their folder passes on, notes them); each of those
// passes takes one share of the bar, the copies beside the targets one, the renames the last.
// A pass that has nothing to do is passed over; the bar never goes back.
class CommitBar {
 public:
  enum Pass { kFind, kCheck, kResolve, kFence, kPassOn, kCopy, kNote, kPasses };
  CommitBar(const std::function<void(size_t, size_t)>& tell, size_t entries)
      : tell_(tell), share_(std::max<size_t>(entries, 1)) {}
  void Start() {
    if (tell_) tell_(0, Total());
  }
  // Entry i (from 0) of the pass looked at.
  void Entry(Pass pass, size_t i) { To((size_t)pass * share_ + std::min(i + 1, share_)); }
  // done of all the steps of the renames taken.
  void Steps(size_t done, size_t steps) { To((size_t)kPasses * share_ + (steps ? done * share_ / steps : share_)); }

 private:
  size_t Total() const { return ((size_t)kPasses + 1) * share_; }
  void To(size_t done) {
    if (!tell_ || done <= done_) return;
    done_ = done;
    tell_(done, Total());
  }
  const std::function<void(size_t, size_t)>& tell_;
  const size_t share_;
  size_t done_ = 0;
};

// The folders below a fenced folder, each opened from the folder above it without a link
// (OpenFolderBelow, every link refused). The folders on the way to the last one asked for stay
// open: asked in the order of their names, each folder is opened once for all below it.
class FencedFolders {
 public:
  FencedFolders(int fence, const std::string& fenceHost) : fence_(fence), fenceHost_(fenceHost) {}
  // The link on the way to the folder below the fence named by names, as a path below the
  // fence ("a/b"); "" when there is none (a folder missing on the way, or a file where a
  // folder goes, holds no link: the rename into it fails).
  std::string LinkOnTheWay(const std::vector<std::string>& names) {
    size_t keep = 0;
    while (keep < open_.size() && keep < names.size() && open_[keep].name == names[keep]) ++keep;
    open_.resize(keep);
    for (size_t k = keep; k < names.size(); ++k) {
      const std::string& aboveHost = k == 0 ? fenceHost_ : open_.back().host;
      std::string link;
      Fd next(OpenFolderBelow(k == 0 ? fence_ : open_.back().fd.get(), aboveHost, names[k], OwnLinks::Refused, &link));
      if (!next.ok()) {
        if (link.empty()) return "";
        std::string rel;
        for (size_t j = 0; j <= k; ++j) rel += (j ? "/" : "") + names[j];
        return rel;
      }
      open_.push_back({names[k], HostJoin(aboveHost, names[k]), std::move(next)});
    }
    return "";
  }

 private:
  struct Open {
    std::string name, host;
    Fd fd;
  };
  const int fence_;
  const std::string fenceHost_;
  std::vector<Open> open_;
};

std::string NearMarkText(const std::string& stageHost) { return kNearMarkHead + stageHost + "\n"; }

// Whether the open folder holds nothing but the parts of a mark not yet named: the writer's
// file beside the mark, whose name starts with a dot and the mark's name.
bool HoldsOnlyMarkPart(int dirFd) {
  const std::string part = std::string(".") + kNearMark;
  DIR* d = fdopendir(dup(dirFd));
  if (!d) return false;
  bool only = true;
  while (dirent* e = readdir(d))
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0 && strncmp(e->d_name, part.c_str(), part.size()) != 0)
      only = false;
  closedir(d);
  return only;
}

// Whether the folder of copies at near belongs to the replace of stageHost.
Near CheckNear(const std::string& near, const std::string& stageHost) {
  At at;
  if (!IsNearName(HostBaseName(near))) return Near::NotOurs;
  if (!OpenAt(near, at)) return errno == ENOENT ? Near::Absent : Near::NotOurs;
  struct stat st;
  if (!LstatAt(at, st)) return errno == ENOENT ? Near::Absent : Near::NotOurs;
  if (!S_ISDIR(st.st_mode)) return Near::NotOurs;
  Fd dir(openat(at.dir.get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.ok()) return Near::NotOurs;
  // Made 0700: one another user owns or may write is none of ours, whatever its mark says.
  if (!FdFolderIsUsersAlone(dir.get(), false)) return Near::NotOurs;
  Fd mark(openat(dir.get(), kNearMark, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  // Cut short between making the folder and naming its mark, or emptied up to its mark:
  // harmless to take away.
  if (!mark.ok()) return HoldsOnlyMarkPart(dir.get()) ? Near::Ours : Near::NotOurs;
  return MarkSays(mark.get(), NearMarkText(stageHost)) ? Near::Ours : Near::NotOurs;
}

// Writes the mark of a new folder of copies.
bool WriteNearMark(const std::string& near, const std::string& stageHost) {
  return WriteHostWhole(HostJoin(near, kNearMark), NearMarkText(stageHost));
}

// Whether the folder of copies (open) holds no old file in its holding folder.
bool HoldEmpty(int nearFd) {
  Fd hold(openat(nearFd, kHoldName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!hold.ok()) return errno == ENOENT;
  DIR* d = fdopendir(dup(hold.get()));
  if (!d) return false;
  bool empty = true;
  while (dirent* e = readdir(d))
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) empty = false;
  closedir(d);
  return empty;
}

// Removes a folder of copies below an open folder, its mark last (cut short anywhere, what
// is left is still known as ours). Its journal goes first (no copy goes while a journal there
// would still undo renames with it), unless the journal says the swap stood: then it goes
// after the old files, so that a removal cut short is still known to be one of a swap that
// stood. 0 or the errno.
int RemoveNearAt(int parent, const std::string& name, bool stood = false,
                 const std::function<void(size_t, size_t)>& progress = nullptr) {
  Fd dir(openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.ok()) return errno == ENOENT ? 0 : errno;
  auto removeJournal = [&] {
    if (unlinkat(dir.get(), kJournalName, 0) == 0)
      KillPoint("near journal removed");
    else if (errno != ENOENT)
      return errno;
    return 0;
  };
  if (!stood)
    if (int e = removeJournal()) return e;
  std::vector<std::string> names;
  {
    DIR* d = fdopendir(dup(dir.get()));
    if (!d) return errno;
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != ".." && n != kNearMark && n != kJournalName) names.push_back(n);
    }
    closedir(d);
  }
  size_t total = 0, done = 0;
  if (progress) {
    for (const std::string& n : names) total += CountTreeAt(dir.get(), n);
    progress(0, total);
  }
  const std::function<void()> gone = progress ? std::function<void()>([&] { progress(std::min(++done, total), total); })
                                              : std::function<void()>();
  for (const std::string& n : names) {
    if (int e = RemoveTreeAt(dir.get(), n, gone)) return e;
    KillPoint("near part removed");
  }
  if (stood)
    if (int e = removeJournal()) return e;
  if (unlinkat(dir.get(), kNearMark, 0) == 0)
    KillPoint("near mark removed");
  else if (errno != ENOENT)
    return errno;
  return unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT ? 0 : errno;
}

// Removes a folder of copies when it is ours, never while its holding folder still holds
// an old file (the journal that accounted for it is put back or says the swap stood first).
NearRemoved RemoveNear(const std::string& near, const std::string& stageHost, bool stood,
                       const std::function<void(size_t, size_t)>& progress) {
  if (CheckNear(near, stageHost) != Near::Ours) return NearRemoved::Yes;
  At at;
  if (!OpenAt(near, at)) return errno == ENOENT ? NearRemoved::Yes : NearRemoved::Failed;
  if (!stood) {
    Fd dir(openat(at.dir.get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.ok()) return errno == ENOENT ? NearRemoved::Yes : NearRemoved::Failed;
    if (!HoldEmpty(dir.get())) return NearRemoved::HoldsOldFiles;
  }
  return RemoveNearAt(at.dir.get(), at.name, stood, progress) == 0 ? NearRemoved::Yes : NearRemoved::Failed;
}

// Whether the folder of copies at near holds no old file (absent counts as empty).
bool NearHoldEmpty(const std::string& near) {
  At at;
  if (!OpenAt(near, at)) return errno == ENOENT;
  Fd dir(openat(at.dir.get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.ok()) return errno == ENOENT;
  return HoldEmpty(dir.get());
}

// Removes a file or a folder tree (no link followed), telling progress after each thing gone.
void RemoveCounting(const std::filesystem::path& p, const std::function<void()>& gone) {
  std::error_code ec;
  if (std::filesystem::symlink_status(p, ec).type() == std::filesystem::file_type::directory)
    for (auto& e : std::filesystem::directory_iterator(p, ec)) RemoveCounting(e.path(), gone);
  std::filesystem::remove(p, ec);
  gone();
}

// Empties a folder. progress (when set) is told how many of the things in it are gone of all
// of them, counted first: a staging folder may hold a whole data folder's copy.
void EmptyFolder(const std::string& host, const std::function<void(size_t, size_t)>& progress = nullptr) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!progress) {
    for (auto& e : fs::directory_iterator(host, ec)) fs::remove_all(e.path(), ec);
    return;
  }
  size_t total = 0, done = 0;
  for (fs::recursive_directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) ++total;
  progress(0, total);
  for (auto& e : fs::directory_iterator(host, ec))
    RemoveCounting(e.path(), [&] { progress(std::min(++done, total), total); });
}

// Makes the names made, renamed or removed in a folder (host path) stand on the disk; false
// with errno when it could not.
bool SyncFolder(const std::string& host) {
  Fd dir(open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.ok()) return false;
  return !FileFaultHit(FileStep::Sync) && fsync(dir.get()) == 0;
}

// Removes a folder of copies this swap made (it may not be marked yet); stood: its journal
// says the swap stood.
void DropNear(const std::string& near, bool stood = false) {
  At at;
  if (OpenAt(near, at)) RemoveNearAt(at.dir.get(), at.name, stood);
}

}  // namespace plat::detail::staged

namespace plat::detail {

// What one check and swap asks of the file system, each thing asked once: the host path of
// every target and staged file (a folder is looked up once however many of them it holds,
// a name then in its folder alone), what a stat of a folder said, the resolved form of a
// folder and the identity of the drives' folders. The answers are those of plat::HostPath,
// HostIsDir and ResolvedHost at the moment of the check: only this replace changes the
// staging folder, and the targets are taken as they were when the swap began.
class CommitLookups {
 public:
  struct Found {
    std::string host;
    bool exists = false;
    struct stat st {};  // what lstat said of it, when it exists
  };

  // A full suite path ("C:\A\b").
  const Found& Of(const std::string& suitePath) {
    std::vector<std::string> comps = plat::SplitSuitePath(suitePath);
    comps.erase(std::remove(comps.begin() + (comps.empty() ? 0 : 1), comps.end(), std::string(".")), comps.end());
    return Of(comps, comps.size());
  }

  // Whether a found path is a folder, a link taken for what it leads to.
  bool IsDir(const Found& f) {
    if (!f.exists) return false;
    if (!S_ISLNK(f.st.st_mode)) return S_ISDIR(f.st.st_mode);
    return HostIsDirMemo(f.host);
  }

  // Whether a found path exists when links are followed.
  bool Follows(const Found& f) { return f.exists && (!S_ISLNK(f.st.st_mode) || Stat(f.host)); }

  // stat of a host folder, remembered: nullptr when it failed.
  const struct stat* Stat(const std::string& host) {
    auto known = stats_.find(host);
    if (known == stats_.end()) {
      struct stat st {};
      const bool ok = stat(host.c_str(), &st) == 0;
      known = stats_.emplace(host, std::make_pair(ok, st)).first;
    }
    return known->second.first ? &known->second.second : nullptr;
  }
  bool HostIsDirMemo(const std::string& host) {
    const struct stat* st = Stat(host);
    return st && S_ISDIR(st->st_mode);
  }
  // The nearest existing folder at or above host, and its device.
  bool ExistingAncestor(std::string host, std::string& dir, dev_t& dev) {
    while (!host.empty()) {
      if (const struct stat* st = Stat(host); st && S_ISDIR(st->st_mode)) {
        dir = host;
        dev = st->st_dev;
        return true;
      }
      if (host == "/") break;
      host = HostParent(host);
    }
    return false;
  }

  // ResolvedHost, its folders resolved once each.
  std::string Resolved(const std::string& host) {
    if (host.empty() || host[0] != '/' || host == "/") return host;
    return HostJoin(RealFolder(HostParent(host)), HostBaseName(host));
  }

  // Whether a target is a drive's folder: by name, or by identity where it exists.
  bool IsDriveRoot(const Found& f) {
    if (f.host.empty() || f.host == "/") return true;
    if (!drivesRead_) {
      drivesRead_ = true;
      for (char c : plat::MappedDrives()) {
        const std::string folder = plat::DriveFolder(c);
        struct stat st {};
        drives_.push_back({folder, HostStat(folder, st), st.st_dev, st.st_ino});
      }
    }
    for (const Drive& d : drives_)
      if (d.folder == f.host) return true;
    if (!f.exists) return false;
    struct stat followed = f.st;
    if (S_ISLNK(f.st.st_mode) && stat(f.host.c_str(), &followed) != 0) return false;
    for (const Drive& d : drives_)
      if (d.statted && d.dev == followed.st_dev && d.ino == followed.st_ino) return true;
    return false;
  }

 private:
  struct Drive {
    std::string folder;
    bool statted;
    dev_t dev;
    ino_t ino;
  };

  // The name of a suite path in its found folder: as spelled when it exists so, else as the
  // folder spells it, else as spelled. A name that does not exist is one name whatever the
  // case of its letters ("new\a" and "NEW\b" make one folder), as it is for the suite.
  Found Below(const Found& parent, const std::string& sjis) {
    Found f;
    const std::string utf8 = plat::SjisToUtf8(sjis);
    const std::string base = parent.host == "/" ? "" : parent.host;
    if (parent.exists) {
      f.host = base + "/" + utf8;
      if (lstat(f.host.c_str(), &f.st) == 0) {
        f.exists = true;
        return f;
      }
      std::string entry;
      if (FindEntryNoCase(parent.host, utf8, sjis, entry)) {
        f.host = base + "/" + entry;
        f.exists = lstat(f.host.c_str(), &f.st) == 0;
        if (f.exists) return f;
      }
    }
    std::string key = base + "/" + utf8;
    for (char& c : key) c = (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c;
    f.host = missing_.emplace(std::move(key), base + "/" + utf8).first->second;
    return f;
  }

  // The first n components (a drive, then names).
  const Found& Of(const std::vector<std::string>& comps, size_t n) {
    std::string key;
    for (size_t i = 0; i < n; ++i) key += (i ? "\\" : "") + comps[i];
    auto known = paths_.find(key);
    if (known != paths_.end()) return known->second;
    Found f;
    if (n <= 1) {
      f.host = n == 1 ? plat::HostPath(comps[0] + "\\") : std::string();
      f.exists = !f.host.empty() && lstat(f.host.c_str(), &f.st) == 0;
    } else {
      const Found parent = Of(comps, n - 1);
      f = Below(parent, comps[n - 1]);
    }
    return paths_.emplace(std::move(key), std::move(f)).first->second;
  }

  // A folder is resolved from its resolved parent: only a name that is a link (or "." or
  // "..") is resolved whole, so that each folder's path is walked once, not once for every
  // folder below it.
  std::string RealFolder(const std::string& dir) {
    auto known = real_.find(dir);
    if (known != real_.end()) return known->second;
    std::string out;
    const std::string parent = HostParent(dir), name = HostBaseName(dir);
    struct stat st {};
    char buf[PATH_MAX];
    if (dir == "/" || parent.empty()) {
      out = realpath(dir.c_str(), buf) ? std::string(buf) : dir;
    } else if (name != "." && name != ".." && !name.empty()) {
      const std::string up = RealFolder(parent);
      out = HostJoin(up, name);
      // A link, or a name the parent's resolved form does not hold as a folder: resolved whole.
      if (lstat(out.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) out = realpath(dir.c_str(), buf) ? std::string(buf) : out;
    } else {
      out = realpath(dir.c_str(), buf) ? std::string(buf) : HostJoin(RealFolder(parent), name);
    }
    return real_.emplace(dir, out).first->second;
  }

  std::unordered_map<std::string, Found> paths_;
  std::unordered_map<std::string, std::string> missing_;  // folded host path -> its spelling
  std::unordered_map<std::string, std::pair<bool, struct stat>> stats_;
  std::unordered_map<std::string, std::string> real_;
  std::vector<Drive> drives_;
  bool drivesRead_ = false;
};

}  // namespace plat::detail

namespace plat {

std::string StagingFolderFor(const std::string& target) {
  std::string full = FullSuitePath(target.c_str());
  // A 0x5C trail byte of a double-byte character is no separator.
  auto endsInSep = [](const std::string& s) {
    bool sep = false;
    for (size_t i = 0; i < s.size(); ++i) {
      sep = IsSep(s[i]);
      if (IsDBCSLeadByte((unsigned char)s[i]) && i + 1 < s.size()) ++i, sep = false;
    }
    return sep;
  };
  while (full.size() > 3 && endsInSep(full)) full.pop_back();
  // One for each target, whatever the case of its letters: two replaces of one target share
  // it (and its lock), two of different targets never wait on each other.
  const std::string data = DataFolderHost();
  const std::string work = data.empty() ? std::string() : SuitePath(HostJoin(HostJoin(data, "uldra"), "WORK"));
  if (work.empty()) return full + "~STAGE\\";
  return JoinSuitePath(work, "STAGE-" + EntryName(SjisFoldAscii(full))) + "\\";
}

StagedReplace::StagedReplace(const std::string& stagingFolder) : staging_(FullSuitePath(stagingFolder.c_str())) {
  while (staging_.size() > 3 && IsSep(staging_.back())) staging_.pop_back();
}

StagedReplace::~StagedReplace() {
  // Left as it is when even that fails: the next Begin() empties the folder.
  try {
    if (begun_ && !done_) Abandon();
    DropBeside();
  } catch (...) {
  }
  ReleaseLock();
}

bool StagedReplace::BeginBeside(const std::string& stageHost) {
  // The folder the targets lie in, or the nearest one above it that exists.
  std::string base = HostPath(FullSuitePath(beside_.c_str()));
  struct stat st {}, sst {};
  while (!base.empty() && !(stat(base.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) base = HostParent(base);
  if (base.empty() || stat(stageHost.c_str(), &sst) != 0) return Fail("no folder for the copies beside the targets", beside_);
  if (st.st_dev == sst.st_dev) return true;  // the staging folder is on the targets' file system
  char real[PATH_MAX];
  if (!realpath(base.c_str(), real)) return Fail("no folder for the copies beside the targets", beside_);
  base = real;
  // Named on the user's list before it exists, as the swap names its folder of copies: a
  // program that ends while it stages leaves it to the next start, which takes it away.
  std::vector<EntryLock> locks;
  for (const std::string& lock : LocksHeld())
    if (std::string host = HostPath(lock); !host.empty()) locks.push_back({ResolvedHost(host), lock});
  auto entry = std::make_unique<SwapEntry>(stageHost, locks);
  std::string near;
  for (int tries = 0;; ++tries) {
    near = HostJoin(base, RandomNearName());
    entry->SetNear(near);
    if (mkdir(near.c_str(), 0700) == 0) break;
    if (errno != EEXIST || tries >= 100) return Fail("no folder for the copies beside the targets", SuitePath(base));
  }
  near_ = near;
  nearStage_ = stageHost;
  nearDev_ = (unsigned long long)st.st_dev;
  nearEntry_ = std::move(entry);
  nearSuite_ = SuitePath(near);
  if (!WriteNearMark(near, stageHost) || nearSuite_.empty() || mkdir(HostJoin(near, "new").c_str(), 0700) != 0) {
    const int err = errno;
    DropBeside();
    errno = err;
    return Fail("no folder for the copies beside the targets", SuitePath(base));
  }
  madeFolders_.insert(SjisFoldAscii(JoinSuitePath(nearSuite_, "new")));
  return true;
}

void StagedReplace::DropBeside() {
  // A journal there, or old files in its holding folder, belong to a swap that could not be
  // put back: the folder stays for the next start, and so does its entry.
  if (!near_.empty() && !HostExists(HostJoin(near_, kJournalName)) && NearHoldEmpty(near_) &&
      CheckNear(near_, nearStage_) == Near::Ours)
    DropNear(near_);
  nearEntry_.reset();
  near_.clear();
  nearSuite_.clear();
  nearStage_.clear();
}

void StagedReplace::ReleaseLock() {
  if (lock_ >= 0) close(lock_);
  lock_ = -1;
}

bool StagedReplace::Fail(const std::string& error, const std::string& path) {
  error_ = error;
  failedPath_ = path;
  return false;
}

void StagedReplace::Abandon() {
  if (!begun_ || done_) return;
  done_ = true;
  std::string host = HostPath(staging_);
  // A journal there is a swap to put back next time: the folder stays.
  if (!HostIsFile(HostJoin(host, kJournalName))) {
    // What was staged (a whole data folder's extraction) goes on the cleaner's thread, as the
    // old files of a swap that stood do; with a kill point of the test build armed it goes here.
    if (cleanupAfterwards_ && !SwapKillArmed() && SetAsideForCleanup()) {
      LeaveBesideToCleanup();
      return;
    }
    RemoveTree(staging_);
  }
  DropBeside();
  ReleaseLock();
}

bool StagedReplace::AnythingLeft() const {
  std::string host = HostPath(staging_);
  if (host.empty() || IsDriveRoot(host)) return false;
  host = ResolvedHost(host);
  struct stat st;
  if (lstat(host.c_str(), &st) == 0 || AnySetAside(host)) return true;
  const std::string list = SwapListHost();
  return !list.empty() && lstat(EntryPath(list, host).c_str(), &st) == 0;
}

bool StagedReplace::Begin() {
  error_.clear();
  failedPath_.clear();
  leftOver_.clear();
  entries_.clear();
  entryOf_.clear();
  DropBeside();
  ReleaseLock();
  std::string host = HostPath(staging_);
  if (host.empty() || IsDriveRoot(host)) return Fail("the staging folder is not usable", staging_);
  host = ResolvedHost(host);
  struct stat st;
  if (lstat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return Fail("the staging folder is not usable", staging_);
  // Waits while another program replaces through this folder or puts its journal back.
  lock_ = TakeStagingLock(host, true);
  if (lock_ < 0) return Fail("the staging folder cannot be locked", staging_);
  std::string failed, why;
  bool putBack = false;
  const PutBack settled = Settle(host, Fd(), &failed, &why, &putBack);
  if (settled != PutBack::Done) {
    ReleaseLock();
    // The folder the caller names to the user: the one holding the journal, or the folder of
    // copies with the old files.
    const std::string where = HostBaseName(failed) == kJournalName ? HostParent(failed) : failed;
    leftOver_ = SuitePath(where);
    if (leftOver_.empty()) leftOver_ = where;
  }
  switch (settled) {
    case PutBack::Done:
      break;
    case PutBack::Unreadable:
      return Fail("the journal of an interrupted replace cannot be read", SuitePath(failed));
    case PutBack::Refused:
      return Fail("the journal of an interrupted replace was refused: " + why, SuitePath(failed));
    case PutBack::NotUndone:
      return Fail("an interrupted replace cannot be put back", SuitePath(failed));
    case PutBack::NotRemoved:
      return Fail("the journal cannot be removed", SuitePath(failed));
    case PutBack::Unaccounted:
      return Fail("an interrupted replace left old files that no journal accounts for", SuitePath(failed));
  }
  // The folder is the user's alone from here on (an own one others could write held no
  // journal, and what else it holds goes now).
  std::string loose;
  if (!MakePrivateHostFolder(host, true, &loose)) {
    ReleaseLock();
    return Fail("the staging folder is not the user's alone (" + loose + ")", staging_);
  }
  EmptyFolder(host, progress_);
  SweepSetAside(host);
  madeFolders_.clear();
  if (!MakeDirs(JoinSuitePath(staging_, "new"))) {
    ReleaseLock();
    return Fail("the staging folder cannot be made", staging_);
  }
  madeFolders_.insert(SjisFoldAscii(JoinSuitePath(staging_, "new")));
  if (!beside_.empty() && !BeginBeside(host)) {
    ReleaseLock();
    return false;
  }
  begun_ = true;
  done_ = false;
  counter_ = 0;
  return true;
}
std::string StagedReplace::Stage(const std::string& target, const std::string& stagedName) {
  Entry e;
  e.target = FullSuitePath(target.c_str());
  std::string name = stagedName.empty() ? "new\\" + std::to_string(++counter_) : stagedName;
  if (!IsInsideName(name)) {
    e.badName = true;
    e.staged = name;
    Add(std::move(e));
    return "";
  }
  // Beside the targets when Begin() made a folder there for it.
  const std::string& base = nearSuite_.empty() ? staging_ : nearSuite_;
  e.staged = JoinSuitePath(base, name);
  size_t k = LastSuiteSep(e.staged);
  // Only this replace makes folders in its staging folder: one made is not looked for again.
  if (k != std::string::npos && k > base.size()) {
    const std::string folder = e.staged.substr(0, k);
    if (!madeFolders_.count(SjisFoldAscii(folder)) && MakeDirs(folder)) madeFolders_.insert(SjisFoldAscii(folder));
  }
  Add(e);
  return e.staged;
}

std::string StagedReplace::StageTree(const std::string& target, const std::string& stagedName) {
  std::string staged = Stage(target, stagedName);
  if (staged.empty()) return staged;
  entries_.back().tree = true;
  MakeDirs(staged);
  return staged;
}

void StagedReplace::Clear(const std::string& target) {
  Entry e;
  e.target = FullSuitePath(target.c_str());
  Add(std::move(e));
}

void StagedReplace::Add(Entry e) {
  const std::string key = SjisFoldAscii(e.target);
  entries_.push_back(std::move(e));
  entryOf_[key] = entries_.size() - 1;
}

std::string StagedReplace::StagedPathOf(const std::string& target) const {
  const auto at = entryOf_.find(SjisFoldAscii(FullSuitePath(target.c_str())));
  return at == entryOf_.end() ? std::string() : entries_[at->second].staged;
}

bool StagedReplace::CheckStaged(detail::CommitLookups& look, CommitBar& bar) {
  if (!begun_ || done_) return Fail("the replace was not begun", staging_);
  const std::string stageHost = look.Of(staging_).host;
  std::string loose;
  if (!FolderIsUsersAlone(stageHost, false, &loose))
    return Fail("the staging folder is not the user's alone (" + loose + ")", staging_);
  // The folder beside the targets that it staged in: still the one it made, the user's alone.
  if (!near_.empty() && CheckNear(near_, nearStage_) != Near::Ours)
    return Fail("the staging folder beside the targets is not the user's alone", nearSuite_);
  // Names that exist resolve to their spelling on disk; names that do not exist yet are one
  // name for all targets whatever the case of their letters ("C:\D\new\a" and
  // "C:\D\NEW\b" make one folder), as they are for the suite.
  std::vector<const detail::CommitLookups::Found*> hosts;
  for (const Entry& e : entries_) {
    hosts.push_back(&look.Of(e.target));
    bar.Entry(CommitBar::kFind, hosts.size() - 1);
  }
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < entries_.size(); ++i) {
    bar.Entry(CommitBar::kCheck, i);
    const Entry& e = entries_[i];
    if (e.badName) return Fail("a staged name leaves the staging folder", e.staged);
    const std::string& host = hosts[i]->host;
    if (host.empty() || look.IsDriveRoot(*hosts[i])) return Fail("a target is not usable", e.target);
    if (HostWithin(host, stageHost) || HostWithin(stageHost, host) ||
        (!near_.empty() && (HostWithin(host, near_) || HostWithin(near_, host))))
      return Fail("a target and the staging folder overlap", e.target);
    if (!seen.insert(host).second) return Fail("a target is named twice", e.target);
    // A file never takes a folder's place, nor a folder a file's.
    if (!e.staged.empty() && hosts[i]->exists && look.IsDir(*hosts[i]) != e.tree)
      return Fail("a target is of the other kind", e.target);
    if (!e.staged.empty()) {
      const auto& s = look.Of(e.staged);
      // What the caller staged is a file or folder of its own making, never a link.
      if (s.exists && S_ISLNK(s.st.st_mode)) return Fail("a staged file is a link", e.staged);
      if (!look.Follows(s) || look.IsDir(s) != e.tree) return Fail("a staged file is missing", e.staged);
    }
  }
  // No target inside another one.
  for (const std::string& h : seen)
    for (std::string up = HostParent(h); !up.empty() && up != "/"; up = HostParent(up))
      if (seen.count(up)) return Fail("a target lies inside another target", SuitePath(h));
  if (check_ && !check_()) return Fail("the check refused the staged files", staging_);
  return true;
}

bool StagedReplace::Commit() {
  swapMs_ = 0;
  error_.clear();
  failedPath_.clear();
  leftOver_.clear();
  detail::CommitLookups look;
  CommitBar bar(progress_, entries_.size());
  if (!entries_.empty()) bar.Start();
  if (!CheckStaged(look, bar)) {
    Abandon();
    ReleaseLock();
    return false;
  }
  cleanupDeferred_ = false;
  bool ok = Swap(look, bar);
  if (ok && cleanupDeferred_) {
    CleanUpAfterwards();
    return ok;
  }
  try {
    Abandon();
  } catch (...) {
    done_ = true;   // what the swap left in the staging folder goes with its next use
  }
  ReleaseLock();
  return ok;
}

bool StagedReplace::Swap(detail::CommitLookups& look, CommitBar& bar) {
  // Paths of the journal and the list are written with their folders resolved (see
  // ResolvedHost); a rename through them is the same rename.
  const std::string stageHost = ResolvedHost(look.Of(staging_).host);
  struct stat sst;
  if (stat(stageHost.c_str(), &sst) != 0) return Fail("the staging folder is gone", staging_);

  struct Item {
    std::string target, staged;  // host paths
    bool targetExists;
    bool tree = false;
    std::string folder;  // the target's folder, or the nearest one above it that exists
  };
  std::vector<Item> items;
  items.reserve(entries_.size());
  bool sameDevice = true;
  dev_t targetDev = 0;
  std::string nearBase;
  std::vector<const detail::CommitLookups::Found*> hosts;
  for (const Entry& e : entries_) hosts.push_back(&look.Of(e.target));
  for (size_t i = 0; i < entries_.size(); ++i) {
    bar.Entry(CommitBar::kResolve, i);
    const Entry& e = entries_[i];
    Item it{look.Resolved(hosts[i]->host), e.staged.empty() ? std::string() : look.Resolved(look.Of(e.staged).host),
            hosts[i]->exists};
    std::string dir;
    dev_t dev;
    if (!look.ExistingAncestor(HostParent(it.target), dir, dev)) return Fail("a target's folder is missing", e.target);
    it.tree = e.tree;
    it.folder = dir;
    if (nearBase.empty()) {
      nearBase = dir;
      targetDev = dev;
    } else if (dev != targetDev) {
      return Fail("the targets lie on several file systems", e.target);
    }
    if (dev != sst.st_dev) sameDevice = false;
    items.push_back(std::move(it));
  }
  // Below the folder the caller fenced, each target's folders are the folder's own: a link on
  // the way (put in since the caller looked) would take the swap wherever it leads.
  if (!fence_.empty()) {
    // The folder itself is taken as its name leads to it (the caller named it); below it the
    // one rule of the names on the way holds with every link refused, the user's own too.
    // Each folder of the targets is opened once, from the folder above it (the targets taken
    // in the order of their folders' names); a missing one holds no link.
    const std::string fenceHost = look.Of(fence_).host;
    Fd fenced(fenceHost.empty() ? -1 : open(fenceHost.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fenced.ok()) {
      const size_t relAt = fenceHost.size() + (fenceHost == "/" ? 0 : 1);
      std::vector<std::vector<std::string>> below(entries_.size());  // each target's folders below the fence
      std::vector<size_t> order;
      for (size_t i = 0; i < entries_.size(); ++i) {
        const std::string& host = hosts[i]->host;
        if (host == fenceHost || !HostWithin(host, fenceHost)) continue;
        const std::string parent = HostParent(host);
        if (parent.size() > relAt) below[i] = HostNames(parent.substr(relAt));
        order.push_back(i);
      }
      std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return below[a] < below[b]; });
      FencedFolders walk(fenced.get(), fenceHost);
      std::vector<std::string> linkOf(entries_.size());  // the link on the way below the fence, "" none
      for (size_t k = 0; k < order.size(); ++k) {
        bar.Entry(CommitBar::kFence, k);
        linkOf[order[k]] = walk.LinkOnTheWay(below[order[k]]);
      }
      // The first target in the caller's order that a link stands before is the one named.
      for (size_t i = 0; i < entries_.size(); ++i) {
        if (linkOf[i].empty()) continue;
        const std::string suite = SuitePath(HostJoin(fenceHost, linkOf[i]));
        errno = ELOOP;
        return Fail("a target is reached through a link", suite.empty() ? entries_[i].target : suite);
      }
    }
  }
  if (items.empty()) return true;

  // The test build's kill points.
  if (const plat::hook::StagedHooks* h = StagedHooks(); h && h->swapBegins) h->swapBegins();
  auto point = [](const char* name) { KillPoint(name); };

  // On the user's list before anything of the swap exists beside the targets, off it when
  // the journal and the folder of copies have gone.
  // The data locks this program holds now protect the targets: a start after a kill takes
  // exactly these before it puts the swap back.
  std::vector<EntryLock> locks;
  for (const std::string& lock : LocksHeld())
    if (std::string host = HostPath(lock); !host.empty()) locks.push_back({ResolvedHost(host), lock});
  // A replace that staged beside the targets is on the list since its Begin().
  std::unique_ptr<SwapEntry> ownEntry;
  SwapEntry* entry = nearEntry_.get();
  if (!entry) {
    ownEntry = std::make_unique<SwapEntry>(stageHost, locks);
    entry = ownEntry.get();
  }
  point("listed");

  // The folder the swap works in: the staging folder, or a folder of copies beside the
  // targets when the staging folder is on another file system.
  std::string work = stageHost, near;
  std::vector<Step> steps;
  if (!sameDevice) {
    // Staged beside the targets from the start: what lies there is in place already.
    const bool beside = !near_.empty();
    if (beside && nearDev_ != (unsigned long long)targetDev)
      return Fail("a target lies on another file system than its staging folder", SuitePath(nearBase));
    auto drop = [&](const char* why, const std::string& path) {
      const int err = errno;
      DropNear(near);
      errno = err;
      return Fail(why, path);
    };
    if (beside) {
      near = near_;
    } else {
      for (int tries = 0;; ++tries) {
        near = HostJoin(nearBase, RandomNearName());
        entry->SetNear(near);
        if (mkdir(near.c_str(), 0700) == 0) break;
        if (errno != EEXIST || tries >= 100) {
          entry->SetNear("");
          return Fail("no folder for the copies beside the targets", SuitePath(nearBase));
        }
      }
      point("near folder made");
      if (!WriteNearMark(near, stageHost)) return drop("no folder for the copies beside the targets", SuitePath(nearBase));
      point("near folder marked");
    }
    work = near;
    int n = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      bar.Entry(CommitBar::kCopy, i);
      Item& it = items[i];
      if (it.staged.empty() || (beside && HostWithin(it.staged, near))) continue;
      std::string copy = HostJoin(work, std::to_string(++n));
      if (int err = CopyHostTree(it.staged, copy)) {
        errno = err;
        return drop("a staged file cannot be copied beside the targets", SuitePath(it.staged));
      }
      it.staged = copy;
      point("copied");
    }
    // The copies on the disk before the journal names them: one sync for all of them.
    {
      const int fd = open(near.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      const bool synced = fd >= 0 && !FileFaultHit(FileStep::Sync) && syncfs(fd) == 0;
      const int err = errno;
      if (fd >= 0) close(fd);
      if (!synced) {
        errno = err;
        return drop("a staged file cannot be copied beside the targets", SuitePath(near));
      }
    }
    steps.push_back({'N', work, {}});
  }
  // A file put in place has what a file a program saves there is given by its folder (one an
  // office shares: its group, the ACL it passes on), whichever folder it was staged in. Given
  // to the staged file, the user's alone until it is renamed into place.
  // Each folder is read once, however many files go into it.
  {
    std::unordered_map<std::string, PassedOn> passedOn;
    for (size_t i = 0; i < items.size(); ++i) {
      bar.Entry(CommitBar::kPassOn, i);
      const Item& it = items[i];
      if (it.staged.empty() || it.tree) continue;
      auto known = passedOn.find(it.folder);
      if (known == passedOn.end()) {
        PassedOn p;
        ReadWhatAFolderPassesOn(it.folder, p);  // one not read passes nothing on: the rename into it says why
        known = passedOn.emplace(it.folder, std::move(p)).first;
      }
      if (known->second.Any() && !GiveWhatIsPassedOn(it.staged, known->second)) {
        const std::string why = std::string("the folder's group and ACL cannot be given: ") + std::strerror(errno);
        if (!near.empty()) DropNear(near);
        return Fail(why, SuitePath(it.target));
      }
    }
  }
  const std::string hold = HostJoin(work, "hold");
  if (mkdir(hold.c_str(), 0700) != 0 && errno != EEXIST) {
    if (!near.empty()) DropNear(near);
    return Fail("no holding folder", SuitePath(hold));
  }

  // Folders a new target needs, outermost first.
  std::unordered_set<std::string> made;
  for (const Item& it : items) {
    if (it.staged.empty()) continue;
    std::vector<std::string> missing;
    for (std::string up = HostParent(it.target); !up.empty() && !look.HostIsDirMemo(up); up = HostParent(up))
      missing.push_back(up);
    for (auto m = missing.rbegin(); m != missing.rend(); ++m)
      if (made.insert(*m).second) steps.push_back({'D', *m, {}});
  }
  int n = 0;
  for (const Item& it : items)
    if (it.targetExists) steps.push_back({'R', it.target, HostJoin(hold, HeldName(++n, it.target))});
  for (const Item& it : items)
    if (!it.staged.empty()) steps.push_back({'R', it.staged, it.target});

  // The folders of the targets that the renames change, synced once after them: listed now,
  // since nothing may fail for want of memory once the renames have begun.
  std::unordered_set<std::string> changedFolders;
  for (const Step& s : steps)
    if (s.kind == 'D')
      changedFolders.insert(HostParent(s.from));
    else if (s.kind == 'R')
      changedFolders.insert(HostParent(HostWithin(s.to, work) ? s.from : s.to));

  // The copies it puts in place, by identity, and the targets of the old files it moves aside,
  // by their number, on its entry before the journal names them: a put-back takes back from a
  // target only a file noted there, and puts a held file back only where it is noted to have
  // come from, whatever a journal says.
  Placed placed;
  placed.known = placed.heldKnown = true;
  for (const Item& it : items)
    if (it.targetExists) placed.held.push_back(it.target);
  for (size_t i = 0; i < items.size(); ++i) {
    bar.Entry(CommitBar::kNote, i);
    const Item& it = items[i];
    if (it.staged.empty()) continue;
    struct stat cst;
    if (lstat(it.staged.c_str(), &cst) != 0) {
      const int err = errno;
      if (!near.empty()) DropNear(near);
      errno = err;
      return Fail("a staged file is missing", SuitePath(it.staged));
    }
    placed.ids.push_back(MadeName(cst));
  }
  std::sort(placed.ids.begin(), placed.ids.end());
  if (!entry->SetPlaced(placed)) {
    const int err = errno;
    if (!near.empty()) DropNear(near);
    errno = err;
    return Fail(std::string("the swap cannot be noted on the list of swaps under way: ") + std::strerror(err),
                SuitePath(SwapListHost()));
  }
  point("copies noted");

  const double start = NowMs();
  const std::string journalSuite = JoinSuitePath(staging_, kJournalName);
  const std::string journal = HostJoin(stageHost, kJournalName);
  // A folder of copies holds the journal too: the staging folder's file system may be gone
  // by the next start (cleared by a restart, taken away), and with it the only word that the
  // old files lie in the folder of copies. Written first, it is there whenever the other is.
  const std::string nearJournal = near.empty() ? std::string() : HostJoin(near, kJournalName);
  {
    // A journal that cannot be written says why, as every other failed write of the swap does:
    // the reason is read at once, before anything else may set errno.
    auto unwritten = [] {
      const int err = errno ? errno : EIO;
      return std::string("the journal cannot be written: ") + std::strerror(err);
    };
    const std::string text = JournalText(steps);
    if (!near.empty()) {
      errno = 0;
      if (!WriteHostWhole(nearJournal, text)) {
        const std::string error = unwritten();
        DropNear(near);
        return Fail(error, SuitePath(nearJournal));
      }
      point("near journal written");
    }
    errno = 0;
    if (!plat::WriteWholeFile(journalSuite, text)) {
      const std::string error = unwritten();
      if (!near.empty()) DropNear(near);
      return Fail(error, journalSuite);
    }
  }
  point("journal written");

  // The steps taken are always the first `done` of the list: nothing is copied between a
  // rename and its count, so an allocation that fails on the way (an exception) still
  // finds every rename made, and the swap is put back before the exception goes on.
  const plat::hook::StagedHooks* hooks = StagedHooks();
  const int stopAfter = hooks && hooks->stopAfterRenames ? hooks->stopAfterRenames() : 0;
  size_t done = 0;
  int renameCount = 0;
  RenamesWithoutLinks renames;
  auto taken = [&] { return std::vector<Step>(steps.begin(), steps.begin() + (std::ptrdiff_t)done); };
  // A put-back that fails leaves the journal and the old files where they are (the next start
  // or replace puts them back): LeftOver() names the folder that holds them.
  auto putBack = [&] {
    std::string back;
    if (PutBackSteps(taken(), steps, stageHost, placed, &back) == PutBack::Done) return;
    leftOver_ = SuitePath(work);
    if (leftOver_.empty()) leftOver_ = work;
  };
  try {
    for (const Step& s : steps) {
      if (s.kind == 'N') {
        ++done;
        continue;
      }
      bool ok;
      if (s.kind == 'D') {
        // Made inside the folder the swap works in and noted there first, then renamed into
        // place: wherever the program ends, a folder of ours among the targets is noted, and
        // a put-back takes it away again. A folder that was there meanwhile stays.
        const std::string made = HostJoin(work, kMadeFolder);
        const std::string aside = HostJoin(made, "new-" + std::to_string(done));
        ok = (mkdir(made.c_str(), 0700) == 0 || errno == EEXIST) && mkdir(aside.c_str(), 0777) == 0;
        if (ok && !GiveWhatTheParentPassesOn(aside, HostParent(s.from))) {
          const int err = errno;
          rmdir(aside.c_str());
          errno = err;
          ok = false;
        }
        struct stat ast {};
        if (ok && !(lstat(aside.c_str(), &ast) == 0 && NoteMade(work, aside, s.from))) {
          const int err = errno;
          rmdir(aside.c_str());
          errno = err;
          ok = false;
        }
        if (ok) {
          point("made folder noted");
          ok = !FileFaultHit(FileStep::Rename);
          ok = ok && renames.Rename(aside, s.from);
          if (!ok) {
            const int err = errno;
            rmdir(aside.c_str());
            unlink(HostJoin(made, MadeName(ast)).c_str());
            ok = err == EEXIST && HostIsDir(s.from);
            errno = err;
          }
        }
      } else {
        if (stopAfter > 0 && renameCount == stopAfter) {
          done_ = true;  // as if the program had ended: the journal stays for the next replace
          return Fail("the swap was stopped", SuitePath(s.from));
        }
        // Never over a name that came meanwhile: the kernel refuses it where it can, otherwise
        // the name is looked at first.
        ok = !FileFaultHit(FileStep::Rename);
        ok = ok && renames.Rename(s.from, s.to);
        ++renameCount;
      }
      if (!ok) {
        int err = errno;
        // The path the user knows is the target's, whichever side of the rename it is on.
        std::string failed = s.kind == 'R' && HostWithin(s.from, work) ? s.to : s.from;
        putBack();
        errno = err;
        std::string suite = SuitePath(failed);
        return Fail(std::string("a step of the swap failed: ") + std::strerror(err), suite.empty() ? failed : suite);
      }
      ++done;
      point(s.kind == 'D' ? "folder placed" : renameCount == 1 ? "first rename" : "renamed");
      if (const int slow = hooks && hooks->slowStepMs ? hooks->slowStepMs() : 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(slow));
      bar.Steps(done, steps.size());
    }
  } catch (...) {
    // Should the put-back fail as well, the journal stays for the next replace or start.
    try {
      putBack();
    } catch (...) {
    }
    throw;
  }
  // The renames on the disk before the journal that would undo them goes: each folder of the
  // targets that a rename changed is synced once (the files' contents are the caller's, synced
  // before Commit, and the copies beside the targets were synced above).
  {
    for (const std::string& folder : changedFolders)
      if (!SyncFolder(folder)) {
        const int err = errno;
        putBack();
        return Fail(std::string("the swap cannot be written to the disk: ") + std::strerror(err),
                    SuitePath(folder).empty() ? folder : SuitePath(folder));
      }
  }
  // The new state stands once the journal is gone, on the disk too, so that a start after a
  // power cut finds no journal to put back; what was moved aside goes after it.
  swapMs_ = NowMs() - start;
  if (unlink(journal.c_str()) != 0 || !SyncFolder(stageHost)) {
    int err = errno;
    putBack();
    return Fail(std::string("the journal cannot be removed: ") + std::strerror(err), journalSuite);
  }
  point("journal removed");
  if (!near.empty()) {
    // The folder of copies says that its swap stood, so that the old files in it may go.
    if (!WriteHostWhole(nearJournal, JournalText({{'N', near, {}}}, true)) || !SyncFolder(near)) {
      int err = errno;
      putBack();
      return Fail(std::string("the journal cannot be written: ") + std::strerror(err), SuitePath(nearJournal));
    }
    point("near journal stood");
  }
  // Nothing that fails from here on may say the swap failed: it stands. What is left over
  // goes with the staging folder's next use or the next start.
  // The old files in the staging folder go with it after Commit(), on the cleaner's thread
  // (see CleanUpAfterwards). With a kill point of the test build armed they go here, so that
  // the points come in their one order.
  if (cleanupAfterwards_ && !SwapKillArmed()) {
    // Beside the targets the old files lie in the folder of copies: it goes the same way, its
    // entry on the list held until it is gone.
    bool left = near.empty();
    if (!left) {
      try {
        NearStood n{near, near_.empty() ? stageHost : nearStage_, nullptr};
        n.entry = ownEntry ? std::shared_ptr<SwapEntry>(std::move(ownEntry)) : std::shared_ptr<SwapEntry>(std::move(nearEntry_));
        if (n.entry) n.entry->SetAside();
        nearStood_ = std::move(n);
        left = true;
        near_.clear();
        nearSuite_.clear();
        nearStage_.clear();
      } catch (...) {
      }
    }
    if (left) {
      cleanupDeferred_ = true;
      return true;
    }
  }
  try {
    // Not std::filesystem::remove_all: it may not throw, and a failed allocation in it ends
    // the program.
    if (Fd w = OpenDirNoFollow(work); w.ok()) RemoveTreeAt(w.get(), "hold");
    point("hold removed");
    if (!near.empty()) DropNear(near, true);
  } catch (...) {
  }
  point("cleaned up");
  return true;
}


bool FolderPassesOn(const std::string& folderHost) {
  detail::staged::PassedOn p;
  return ReadWhatAFolderPassesOn(folderHost, p) && p.Any();
}

bool GiveWhatTheParentPassesOn(const std::string& made, const std::string& parentHost) {
  detail::staged::PassedOn p;
  if (!ReadWhatAFolderPassesOn(parentHost, p)) return !p.opened;  // missing: the rename into it fails and says so
  return GiveWhatIsPassedOn(made, p);
}

}  // namespace plat

namespace plat::detail::staged {

bool ReadWhatAFolderPassesOn(const std::string& host, PassedOn& p) {
  Fd folder = OpenDirNoFollow(host);
  p.opened = folder.ok();
  if (!p.opened) return false;
  struct stat pst {};
  if (fstat(folder.get(), &pst) != 0) return false;
  p.setGroup = (pst.st_mode & S_ISGID) != 0;
  p.group = pst.st_gid;
  char acl[4096];
  // The folder is held without being opened for reading: its attributes are reached through it.
  const std::string held = "/proc/self/fd/" + std::to_string(folder.get());
  const ssize_t n = getxattr(held.c_str(), "system.posix_acl_default", acl, sizeof acl);
  if (n > 0) p.acl.assign(acl, (size_t)n);
  return true;
}

bool GiveWhatIsPassedOn(const std::string& made, const PassedOn& p) {
  if (!p.Any()) return true;
  Fd fd(open(made.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (!fd.ok() || fstat(fd.get(), &st) != 0) return false;
  const bool folder = S_ISDIR(st.st_mode);
  if (!folder && !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return false;
  }
  if (p.setGroup && st.st_gid != p.group && fchown(fd.get(), (uid_t)-1, p.group) != 0) return false;
  // A folder passes its ACL on as its own and as the one it passes on; a file takes it as its
  // own, its mode then masking it as the mode a file is made with does.
  if (!p.acl.empty() && ((folder && fsetxattr(fd.get(), "system.posix_acl_default", p.acl.data(), p.acl.size(), 0) != 0) ||
                         fsetxattr(fd.get(), "system.posix_acl_access", p.acl.data(), p.acl.size(), 0) != 0))
    return false;
  // After the group and the ACL: a change of group may have cleared the set-group bit of a
  // folder, and the ACL the mode bits of a file.
  if (folder && p.setGroup && (fstat(fd.get(), &st) != 0 || fchmod(fd.get(), (st.st_mode & 0777) | S_ISGID) != 0))
    return false;
  if (!folder && !p.acl.empty() && fchmod(fd.get(), st.st_mode & 07777) != 0) return false;
  return true;
}

}  // namespace plat::detail::staged
