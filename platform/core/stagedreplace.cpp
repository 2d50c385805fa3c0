// The staged replace: stage, check, swap by renames, put back on any failure.
#include "plat/stagedreplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "fsutil.h"
#include "listings.h"
#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/filelock.h"
#include "plat/files.h"
#include "plat/lockwait.h"
#include "plat/msgbox.h"
#include "plat/paths.h"

using namespace plat::detail;

namespace {

std::atomic<int> g_stopAfter{0};
std::atomic<int> g_killAt{0};
std::atomic<int> g_putBackKillAt{0};
std::atomic<int> g_slowSteps{0};
std::atomic<int> g_slowCleanups{0};
// The test seam's kill points: those of a swap, and those of a put-back (also one a swap
// makes of itself when a step fails), counted from the start of each.
std::atomic<int> g_swapPoints{0};
std::atomic<int> g_putBackPoints{0};
std::atomic<bool> g_inPutBack{false};

std::atomic<int> g_pointNamesFd{-1};
// What shows the put-back a program's start makes now (RecoverInterruptedSwaps), on its thread.
thread_local plat::PutBackView* g_putBackView = nullptr;

// A kill point of the test seam; name says what has just been done there.
void KillPoint(const char* name) {
  const bool putBack = g_inPutBack.load();
  const int at = putBack ? g_putBackKillAt.load() : g_killAt.load();
  if (at <= 0 || ++(putBack ? g_putBackPoints : g_swapPoints) != at) return;
  if (const int fd = g_pointNamesFd.load(); fd >= 0) {
    const std::string line = std::string(name) + "\n";
    if (write(fd, line.data(), line.size()) < 0) {
    }
  }
  raise(SIGKILL);
}

// Counts the kill points of one put-back (the outermost, when they nest).
class PutBackPoints {
 public:
  PutBackPoints() : outer_(!g_inPutBack.exchange(true)) {
    if (outer_) g_putBackPoints.store(0);
  }
  ~PutBackPoints() {
    if (outer_) g_inPutBack.store(false);
  }
  PutBackPoints(const PutBackPoints&) = delete;
  PutBackPoints& operator=(const PutBackPoints&) = delete;

 private:
  bool outer_;
};

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

const char kJournalName[] = "journal";
const char kJournalHead[] = "STAGED-REPLACE 2\n";
// The head of the journals written before they had an end line: one cut after a whole line
// cannot be told from a whole one, so such a journal is refused and left as it is.
const char kJournalHeadWithoutEnd[] = "STAGED-REPLACE 1\n";
const char kNearPrefix[] = ".staged-";
const size_t kNearRandom = 6;
// The file inside a folder of copies that says whose it is.
const char kNearMark[] = ".staged-owner";
const char kNearMarkHead[] = "STAGED-REPLACE NEAR\n";
// The head of a line of a swap's entry on the user's list that names a lock file.
const char kEntryLock[] = "lock ";

std::string HostJoin(const std::string& dir, const std::string& name) {
  return (dir == "/" ? std::string() : dir) + "/" + name;
}

bool HostExists(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0;
}

// True when inner is outer or lies below it, by their names.
bool HostWithin(const std::string& inner, const std::string& outer) {
  if (inner == outer) return true;
  std::string o = outer == "/" ? outer : outer + "/";
  return inner.compare(0, o.size(), o) == 0;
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

// ---- Paths without links -------------------------------------------------------------------
// Journals and the list of swaps hold paths whose folders are written resolved: the nearest
// existing folder above the last name goes through realpath, the names below it stay as
// they are. Read back, every folder on such a path must be reached without a link, so that
// a link put in later cannot lead a step out of the folder it names.
std::string ResolvedHost(const std::string& host) {
  if (host.empty() || host[0] != '/' || host == "/") return host;
  std::vector<std::string> tail{HostBaseName(host)};
  for (std::string dir = HostParent(host); !dir.empty();) {
    char buf[PATH_MAX];
    if (realpath(dir.c_str(), buf)) {
      std::string out = buf;
      for (auto it = tail.rbegin(); it != tail.rend(); ++it) out = HostJoin(out, *it);
      return out;
    }
    if (dir == "/") break;
    tail.push_back(HostBaseName(dir));
    dir = HostParent(dir);
  }
  return host;
}

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      Reset();
      fd_ = o.fd_;
      o.fd_ = -1;
    }
    return *this;
  }
  void Reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// Opens a host folder name by name from "/", never following a link: a link on the way
// fails (ENOTDIR or ELOOP), a missing name fails with ENOENT.
Fd OpenDirNoFollow(const std::string& dir) {
  if (dir.empty() || dir[0] != '/') {
    errno = EINVAL;
    return Fd();
  }
  Fd fd(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (size_t at = 1; fd.ok() && at < dir.size();) {
    size_t end = dir.find('/', at);
    if (end == std::string::npos) end = dir.size();
    const std::string name = dir.substr(at, end - at);
    at = end + 1;
    if (name.empty()) continue;
    Fd next(openat(fd.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    int err = errno;
    struct stat st;
    if (next.ok() && (fstat(next.get(), &st) != 0 || !S_ISDIR(st.st_mode))) {
      next.Reset();
      err = ENOTDIR;
    }
    fd = std::move(next);
    if (!fd.ok()) {
      errno = err;
      return fd;
    }
  }
  return fd;
}

// The renames of a swap, each side reached from "/" name by name without a link: the swap's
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

// The first link on the way from folder down to host below it (the link's host path), "" when
// there is none.
std::string FirstLinkBelow(const std::string& folder, const std::string& host) {
  std::vector<std::string> down;
  for (std::string at = HostParent(host); HostWithin(at, folder) && at != folder; at = HostParent(at)) down.push_back(at);
  for (auto it = down.rbegin(); it != down.rend(); ++it) {
    struct stat st;
    if (lstat(it->c_str(), &st) != 0) break;
    if (S_ISLNK(st.st_mode)) return *it;
  }
  return "";
}

// A path split into its folder, opened without links, and its last name.
struct At {
  Fd dir;
  std::string name;
};
bool OpenAt(const std::string& path, At& at) {
  at.name = HostBaseName(path);
  if (at.name.empty() || at.name == "." || at.name == "..") {
    errno = EINVAL;
    return false;
  }
  at.dir = OpenDirNoFollow(HostParent(path));
  return at.dir.ok();
}

// Whether every folder of path that exists is reached without a link (names below a missing
// folder cannot be links).
bool ReachedWithoutLinks(const std::string& path) {
  const std::string dir = HostParent(path);
  if (dir.empty()) return false;
  Fd fd = OpenDirNoFollow(dir);
  return fd.ok() || errno == ENOENT;
}

bool LstatAt(const At& at, struct stat& st) { return fstatat(at.dir.get(), at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0; }

// Removes a folder tree below an open folder, never following a link. 0 or the errno.
int RemoveTreeAt(int parent, const std::string& name) {
  struct stat st;
  if (fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISDIR(st.st_mode)) return unlinkat(parent, name.c_str(), 0) == 0 ? 0 : errno;
  const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  DIR* d = fdopendir(fd);
  if (!d) {
    const int err = errno;
    close(fd);
    return err;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  int err = 0;
  for (const std::string& n : names)
    if (int e = RemoveTreeAt(dirfd(d), n)) err = err ? err : e;
  closedir(d);
  if (err) return err;
  return unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

// The suite's own folders, resolved: those its drives map to, and its folder in the user's
// application data, where the work folder lies (a restore stages there). The root of the
// host is none of them.
std::vector<std::string> SuiteRoots() {
  std::vector<std::string> folders;
  for (char c : plat::MappedDrives()) {
    std::string f = plat::DriveFolder(c);
    if (!f.empty() && f[0] == '!') f.erase(0, 1);
    folders.push_back(f);
  }
  const std::string data = plat::DataFolderHost();
  if (!data.empty()) folders.push_back(HostJoin(data, "uldra"));
  std::vector<std::string> out;
  for (const std::string& f : folders) {
    char buf[PATH_MAX];
    if (f.empty() || !realpath(f.c_str(), buf)) continue;
    const std::string r = buf;
    if (r != "/") out.push_back(r);
  }
  return out;
}

// Below one of the suite's folders (not one of them itself), by names resolved without
// links.
bool InSuiteFolders(const std::string& path, const std::vector<std::string>& roots) {
  bool below = false;
  for (const std::string& r : roots) below = below || (path != r && HostWithin(path, r));
  return below && ReachedWithoutLinks(path);
}

// ---- Folders of copies beside the targets ----------------------------------------------------
// Made under a name of our pattern, with a mark inside that names the staging folder; only
// such a folder is ever removed as ours.
// Whether name is head followed by the random letters and digits of our names.
bool IsRandomNameAfter(const std::string& name, const std::string& head) {
  if (name.size() != head.size() + kNearRandom || name.compare(0, head.size(), head) != 0) return false;
  for (size_t i = head.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

bool IsNearName(const std::string& name) { return IsRandomNameAfter(name, kNearPrefix); }

// Whether the open mark holds exactly want (or nothing at all, where emptyIsOurs: a mark cut
// short by a power cut).
bool MarkSays(int markFd, const std::string& want, bool emptyIsOurs = false) {
  std::string got(want.size() + 1, '\0');
  const ssize_t n = read(markFd, got.data(), got.size());
  return (emptyIsOurs && n == 0) || (n == (ssize_t)want.size() && got.compare(0, want.size(), want) == 0);
}

std::string NearMarkText(const std::string& stageHost) { return kNearMarkHead + stageHost + "\n"; }

std::string RandomNearName() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kNearRandom];
  if (getrandom(bytes, sizeof bytes, 0) != (ssize_t)sizeof bytes) {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    uint64_t x = (uint64_t)t.tv_nsec ^ ((uint64_t)getpid() << 20) ^ (uint64_t)t.tv_sec;
    for (unsigned char& b : bytes) {
      x = x * 6364136223846793005ull + 1442695040888963407ull;
      b = (unsigned char)(x >> 33);
    }
  }
  std::string name = kNearPrefix;
  for (unsigned char b : bytes) name += kChars[b % (sizeof kChars - 1)];
  return name;
}

// Writes a small file of the swap's whole: it is written beside its name, synced and renamed
// over it (the platform's replace-when-complete writer), so that a file read back is always
// whole. False when any of it failed; the old file, if any, is then unchanged.
bool WriteHostWhole(const std::string& host, const std::string& text) {
  const std::string suite = plat::SuitePath(host);
  return !suite.empty() && plat::WriteWholeFile(suite, text);
}

enum class Near { Absent, Ours, NotOurs };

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

const char kHoldName[] = "hold";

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
int RemoveNearAt(int parent, const std::string& name, bool stood = false) {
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
  for (const std::string& n : names) {
    if (int e = RemoveTreeAt(dir.get(), n)) return e;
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

enum class NearRemoved { Yes, Failed, HoldsOldFiles };

// Removes a folder of copies when it is ours, never while its holding folder still holds
// an old file (the journal that accounted for it is put back or says the swap stood first).
NearRemoved RemoveNear(const std::string& near, const std::string& stageHost, bool stood = false) {
  if (CheckNear(near, stageHost) != Near::Ours) return NearRemoved::Yes;
  At at;
  if (!OpenAt(near, at)) return errno == ENOENT ? NearRemoved::Yes : NearRemoved::Failed;
  if (!stood) {
    Fd dir(openat(at.dir.get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.ok()) return errno == ENOENT ? NearRemoved::Yes : NearRemoved::Failed;
    if (!HoldEmpty(dir.get())) return NearRemoved::HoldsOldFiles;
  }
  return RemoveNearAt(at.dir.get(), at.name, stood) == 0 ? NearRemoved::Yes : NearRemoved::Failed;
}

// ---- The journal ---------------------------------------------------------------------------
// One line per step, in the order taken: "D <dir>" a folder made for a target, "R <from>
// <to>" a rename, "N <dir>" a folder of copies beside the targets. Each path is written as
// "<length>:<bytes>" so that no byte of a name can break a line. The last line counts the
// steps: "E <count>" for a swap under way, "S <count>" in a folder of copies once its swap
// stood (what the folder holds is no longer needed). A journal without it, or with another
// count, was cut short and is refused.
struct Step {
  char kind = 'R';
  std::string from, to;
};

void PutPath(std::string& out, const std::string& p) {
  out += std::to_string(p.size());
  out += ':';
  out += p;
}

std::string JournalText(const std::vector<Step>& steps, bool stood = false) {
  std::string out = kJournalHead;
  for (const Step& s : steps) {
    out += s.kind;
    out += ' ';
    PutPath(out, s.from);
    if (s.kind == 'R') {
      out += ' ';
      PutPath(out, s.to);
    }
    out += '\n';
  }
  out += stood ? 'S' : 'E';
  out += ' ' + std::to_string(steps.size()) + '\n';
  return out;
}

bool GetPath(const std::string& text, size_t& at, std::string& out) {
  size_t len = 0, digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 7) {
    len = len * 10 + (size_t)(text[at++] - '0');
    ++digits;
  }
  if (digits == 0 || at >= text.size() || text[at] != ':') return false;
  ++at;
  if (len == 0 || len > text.size() - at) return false;
  out.assign(text, at, len);
  at += len;
  if (out[0] != '/' || out.find('\0') != std::string::npos) return false;
  // The inside checks compare names: a "." or ".." step would lead out of the folder
  // the name seems to lie in.
  for (size_t from = 1; from <= out.size();) {
    size_t end = out.find('/', from);
    if (end == std::string::npos) end = out.size();
    const std::string step = out.substr(from, end - from);
    if (step.empty() || step == "." || step == "..") return false;
    from = end + 1;
  }
  return true;
}

// Whether a host path read back from one of our notes is whole: absolute, without "." or "..".
bool GetPathOk(const std::string& p) {
  const std::string text = std::to_string(p.size()) + ":" + p;
  std::string out;
  size_t at = 0;
  return GetPath(text, at, out) && at == text.size();
}

// Reads a journal: "" and its steps (and whether its swap stood), else why it is refused.
std::string ParseJournal(const std::string& text, std::vector<Step>& steps, bool* stood = nullptr) {
  steps.clear();
  if (stood) *stood = false;
  const size_t head = sizeof kJournalHead - 1;
  if (text.compare(0, sizeof kJournalHeadWithoutEnd - 1, kJournalHeadWithoutEnd) == 0)
    return "it was written by an earlier version and may have been cut short";
  if (text.compare(0, head, kJournalHead) != 0) return "it is not a journal";
  size_t at = head;
  while (at < text.size()) {
    Step s;
    s.kind = text[at++];
    if (s.kind == 'E' || s.kind == 'S') {
      // The end line: the count of the steps above it, and nothing after it.
      if (at >= text.size() || text[at++] != ' ') break;
      size_t count = 0, digits = 0;
      while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 7) {
        count = count * 10 + (size_t)(text[at++] - '0');
        ++digits;
      }
      if (digits == 0 || count != steps.size() || at + 1 != text.size() || text[at] != '\n') break;
      if (stood) *stood = s.kind == 'S';
      return "";
    }
    if (s.kind != 'R' && s.kind != 'D' && s.kind != 'N') break;
    if (at >= text.size() || text[at++] != ' ' || !GetPath(text, at, s.from)) break;
    if (s.kind == 'R' && (at >= text.size() || text[at++] != ' ' || !GetPath(text, at, s.to))) break;
    if (at >= text.size() || text[at++] != '\n') break;
    steps.push_back(std::move(s));
  }
  steps.clear();
  return "it is damaged or cut short";
}

// Every step of a journal is checked before any is taken, so that a damaged journal, or
// one another hand wrote, never moves or removes anything else: every rename goes between
// the staging folder (or a folder of copies of ours that the journal names) and a target
// inside the suite's folders, every folder it may remove was made for such a target, and
// every folder on the way is reached without a link. "" when the journal passes, else why.
// stageMayBeGone: the journal is the one beside the targets, and the staging folder may have
// gone with its file system.
std::string CheckJournal(const std::vector<Step>& steps, const std::string& stageHost, bool stageMayBeGone = false) {
  const std::vector<std::string> roots = SuiteRoots();
  struct stat st;
  if (!InSuiteFolders(stageHost, roots)) return "the staging folder lies outside the suite's folders";
  if (lstat(stageHost.c_str(), &st) == 0 ? !S_ISDIR(st.st_mode) : !(stageMayBeGone && errno == ENOENT))
    return "the staging folder lies outside the suite's folders";
  std::vector<std::string> areas{stageHost};
  for (const Step& s : steps) {
    if (s.kind != 'N') continue;
    if (!IsNearName(HostBaseName(s.from)) || !InSuiteFolders(s.from, roots) ||
        CheckNear(s.from, stageHost) == Near::NotOurs)
      return "a folder of copies it names is not one of ours";
    areas.push_back(s.from);
  }
  auto inArea = [&](const std::string& p) {
    for (const std::string& a : areas)
      if (p != a && HostWithin(p, a)) return true;
    return false;
  };
  auto holdsArea = [&](const std::string& p) {
    for (const std::string& a : areas)
      if (HostWithin(a, p)) return true;
    return false;
  };
  std::vector<std::string> placed;  // the targets its renames put in place
  for (const Step& s : steps) {
    if (s.kind != 'R') continue;
    const bool fromOurs = inArea(s.from);
    if (fromOurs == inArea(s.to)) return "a rename does not go between the staging folder and a target";
    const std::string& ours = fromOurs ? s.from : s.to;
    const std::string& target = fromOurs ? s.to : s.from;
    if (!ReachedWithoutLinks(ours)) return "a rename leaves the staging folder through a link";
    if (!InSuiteFolders(target, roots) || holdsArea(target)) return "a rename reaches outside the suite's folders";
    if (fromOurs) placed.push_back(target);
  }
  for (const Step& s : steps) {
    if (s.kind != 'D') continue;
    if (!InSuiteFolders(s.from, roots) || inArea(s.from) || holdsArea(s.from))
      return "a folder it would remove lies outside the suite's folders";
    bool forTarget = false;
    for (const std::string& p : placed) forTarget = forTarget || (p != s.from && HostWithin(p, s.from));
    if (!forTarget) return "a folder it would remove was not made for a target";
  }
  return "";
}

// A folder the swap made for a target is named, by its identity, in the folder the swap
// works in: a put-back removes only such a folder, and only when it is empty again.
const char kMadeFolder[] = ".made";
std::string MadeName(const struct stat& st) {
  return std::to_string((unsigned long long)st.st_dev) + "-" + std::to_string((unsigned long long)st.st_ino);
}
// The note holds the path the folder is placed at, so that a folder left empty by a swap
// whose journals were lost is still found and taken away.
bool NoteMade(const std::string& work, const std::string& dir, const std::string& placedAt) {
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0) return false;
  const std::string made = HostJoin(work, kMadeFolder);
  if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
  Fd fd(open(HostJoin(made, MadeName(st)).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  return fd.ok() && write(fd.get(), placedAt.data(), placedAt.size()) == (ssize_t)placedAt.size();
}
bool WasMade(const std::vector<std::string>& areas, const struct stat& st) {
  const std::string name = MadeName(st);
  for (const std::string& a : areas) {
    Fd dir = OpenDirNoFollow(HostJoin(a, kMadeFolder));
    struct stat m;
    if (dir.ok() && fstatat(dir.get(), name.c_str(), &m, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(m.st_mode)) return true;
  }
  return false;
}

// Puts back the renames and made folders among the steps taken (all of them, in reverse)
// of a checked journal. A rename is undone only where its result is there and its source is
// free, so undoing twice changes nothing as long as no source has been removed; no folder on
// the way is followed through a link. A folder of copies that is gone was removed after its
// renames were put back (or after the swap stood): the renames with it are left as they are,
// as for a journal of a staging folder that was away while the one beside the targets was
// put back. False when a rename back failed (the journal must then stay for the next try).
bool UndoMoves(const std::vector<Step>& steps, const std::string& stageHost, std::string* failed) {
  bool ok = true;
  std::vector<std::string> areas{stageHost}, gone;
  for (const Step& s : steps)
    if (s.kind == 'N') {
      areas.push_back(s.from);
      if (CheckNear(s.from, stageHost) == Near::Absent) gone.push_back(s.from);
    }
  auto inGone = [&](const std::string& p) {
    for (const std::string& g : gone)
      if (HostWithin(p, g)) return true;
    return false;
  };
  auto fail = [&](const std::string& path) {
    if (ok && failed) *failed = path;
    ok = false;
  };
  size_t done = 0;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (g_putBackView) g_putBackView->Step(done++, steps.size());
    struct stat st;
    if (it->kind == 'R') {
      if (inGone(it->from) || inGone(it->to)) continue;
      At to, from;
      if (!OpenAt(it->to, to)) {
        if (errno != ENOENT) fail(it->to);
        continue;
      }
      if (!LstatAt(to, st)) continue;
      if (!OpenAt(it->from, from)) {
        fail(it->to);
        continue;
      }
      struct stat fst;
      if (LstatAt(from, fst)) {
        // A rename cut short between the two names of the fallback: one file under both.
        if (!S_ISDIR(st.st_mode) && fst.st_dev == st.st_dev && fst.st_ino == st.st_ino &&
            unlinkat(to.dir.get(), to.name.c_str(), 0) == 0)
          KillPoint("renamed back");
        continue;
      }
      if (RenameNoReplaceAt(to.dir.get(), to.name, from.dir.get(), from.name) != 0)
        fail(it->to);
      else
        KillPoint("renamed back");
    } else if (it->kind == 'D') {
      At d;
      // Only a folder this swap made, and only when empty.
      if (OpenAt(it->from, d) && LstatAt(d, st) && S_ISDIR(st.st_mode) && WasMade(areas, st) &&
          unlinkat(d.dir.get(), d.name.c_str(), AT_REMOVEDIR) == 0)
        KillPoint("made folder removed");
    }
  }
  return ok;
}

// Unaccounted: a folder of copies holds old files in its holding folder that no journal
// (whole and checked) accounts for; it stays as it is.
enum class PutBack { Done, Unreadable, Refused, NotUndone, NotRemoved, Unaccounted };

// Whether the folder of copies at near holds no old file (absent counts as empty).
bool NearHoldEmpty(const std::string& near) {
  At at;
  if (!OpenAt(near, at)) return errno == ENOENT;
  Fd dir(openat(at.dir.get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.ok()) return errno == ENOENT;
  return HoldEmpty(dir.get());
}

// Puts back the steps taken (steps) of a checked journal whose file holds journaled (the
// steps taken and those still to come), and then removes the journal. The copies beside the
// targets are the sources of renames to undo: before any of them goes, the journal in the
// staging folder is written anew naming only their folders, and the one beside the targets
// goes first of all they hold, so that a put-back cut short at any point, any number of
// times, is taken up again without moving anything a second time. An old file that could not
// be put back keeps the journal that names it, and its folder of copies.
PutBack PutBackSteps(const std::vector<Step>& steps, const std::vector<Step>& journaled, const std::string& stageHost,
                     std::string* failed) {
  PutBackPoints points;
  if (!UndoMoves(steps, stageHost, failed)) return PutBack::NotUndone;
  const std::string journal = HostJoin(stageHost, kJournalName);
  std::vector<Step> nears;
  for (const Step& s : steps)
    if (s.kind == 'N') nears.push_back(s);
  for (const Step& s : nears)
    if (!NearHoldEmpty(s.from)) {
      *failed = s.from;
      return PutBack::Unaccounted;
    }
  // The journal may be gone with the staging folder's file system: then only the one beside
  // the targets is left.
  if (!nears.empty() && journaled.size() != nears.size() && HostExists(journal)) {
    if (!WriteHostWhole(journal, JournalText(nears))) {
      *failed = journal;
      return PutBack::NotRemoved;
    }
    KillPoint("journal rewritten");
  }
  for (const Step& s : nears) {
    const NearRemoved r = RemoveNear(s.from, stageHost);
    if (r != NearRemoved::Yes) {
      *failed = s.from;
      return r == NearRemoved::HoldsOldFiles ? PutBack::Unaccounted : PutBack::NotUndone;
    }
  }
  if (unlink(journal.c_str()) != 0 && errno != ENOENT) {
    *failed = journal;
    return PutBack::NotRemoved;
  }
  KillPoint("journal removed");
  return PutBack::Done;
}

// Reads a journal whole, not through a link (a list of paths: a few megabytes at most). A
// file that is not the user's own is not read: *notOwn says so.
bool ReadHostFile(const std::string& host, std::string& out, bool* notOwn, size_t limit = 64u << 20) {
  out.clear();
  *notOwn = false;
  const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    *notOwn = true;
    close(fd);
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || out.size() > limit) {
      ok = false;
      break;
    }
    if (n == 0) break;
    out.append(buf, (size_t)n);
  }
  close(fd);
  return ok;
}

// Puts back the swap journaled in a staging folder (host path) and removes its journal.
// Called with the staging folder's lock held.
PutBack PutBackJournal(const std::string& stageHost, std::string* failed, std::string* why) {
  const std::string journal = HostJoin(stageHost, kJournalName);
  std::string text;
  std::vector<Step> steps;
  bool stood = false;
  *failed = journal;
  bool notOwn = false;
  if (!ReadHostFile(journal, text, &notOwn)) {
    if (!notOwn) return PutBack::Unreadable;
    *why = "it is not the user's own file";
    return PutBack::Refused;
  }
  *why = ParseJournal(text, steps, &stood);
  if (why->empty() && stood) *why = "it says its swap stood, which only a folder of copies says";
  if (!why->empty()) return PutBack::Refused;
  *why = CheckJournal(steps, stageHost);
  if (!why->empty()) return PutBack::Refused;
  failed->clear();
  return PutBackSteps(steps, steps, stageHost, failed);
}

// An old file moved aside is held under its number and, where the name allows, the path it
// came from ("3=%2Fhome%2Fu%2FDATA%2Fa.grp"): should every journal be lost, the name still
// says where it belongs.
std::string HeldName(int n, const std::string& from) {
  std::string name = std::to_string(n) + "=";
  for (char c : from) {
    if (c == '/') name += "%2F";
    else if (c == '%') name += "%25";
    else name += c;
  }
  return name.size() <= NAME_MAX ? name : std::to_string(n);
}
// The path a held name says its file came from, "" when it does not say.
std::string HeldFrom(const std::string& name) {
  const size_t eq = name.find('=');
  if (eq == std::string::npos) return "";
  std::string from;
  for (size_t i = eq + 1; i < name.size(); ++i) {
    if (name.compare(i, 3, "%2F") == 0) from += '/', i += 2;
    else if (name.compare(i, 3, "%25") == 0) from += '%', i += 2;
    else from += name[i];
  }
  return from;
}

// Takes away the folders a swap placed for new targets, as the notes in the open folder it
// worked in name them: only one that is empty and still the same folder.
void RemovePlacedFolders(int workFd) {
  DIR* d = fdopendir(openat(workFd, kMadeFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!d) return;
  std::vector<std::pair<std::string, std::string>> notes;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    Fd note(openat(dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    char buf[PATH_MAX];
    const ssize_t n = note.ok() ? read(note.get(), buf, sizeof buf) : -1;
    if (n > 0 && n < (ssize_t)sizeof buf) notes.emplace_back(e->d_name, std::string(buf, (size_t)n));
  }
  closedir(d);
  // Innermost first: a placed folder may hold another.
  std::sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
  for (const auto& [identity, path] : notes) {
    At m;
    struct stat st;
    if (GetPathOk(path) && OpenAt(path, m) && LstatAt(m, st) && S_ISDIR(st.st_mode) && MadeName(st) == identity)
      unlinkat(m.dir.get(), m.name.c_str(), AT_REMOVEDIR);  // fails, as it should, unless empty
  }
}

// A folder of copies whose old files no whole journal accounts for: the holding folder is
// moved aside beside it under a name of its own (".staged-kept-XXXXXX", never taken for one of
// ours), the folders the swap placed for new targets go where they are empty again, and the
// user is told in a box which files wait where and where they came from. A person clears the
// kept folder; later replaces are not held up by it. False when the holding folder could not
// be moved (the folder of copies then stays as it is).
bool KeepHeldFiles(const std::string& near) {
  At at;
  if (!OpenAt(near, at)) return false;
  Fd dir(openat(at.dir.get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.ok()) return false;
  std::string kept;
  for (int tries = 0; tries < 100 && kept.empty(); ++tries) {
    const std::string name = ".staged-kept-" + RandomNearName().substr(sizeof kNearPrefix - 1);
    if (RenameNoReplaceAt(dir.get(), kHoldName, at.dir.get(), name) == 0)
      kept = HostJoin(HostParent(near), name);
    else if (errno != EEXIST)
      break;
  }
  if (kept.empty()) return false;
  RemovePlacedFolders(dir.get());
  std::vector<std::string> lines;
  if (DIR* d = opendir(kept.c_str())) {
    while (dirent* e = readdir(d))
      if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) lines.push_back(e->d_name);
    closedir(d);
  }
  std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) { return atoi(a.c_str()) < atoi(b.c_str()); });
  std::string text = plat::Utf8ToSjis("前回の置き換えが途中で終わり、その記録が失われました。元のファイルは次のフォルダに残してあります。\n");
  const std::string keptSuite = plat::SuitePath(kept);
  text += (keptSuite.empty() ? kept : keptSuite) + "\n\n";
  fprintf(stderr, "staged replace: old files no journal accounts for are kept in %s\n", kept.c_str());
  for (const std::string& name : lines) {
    const std::string from = HeldFrom(name);
    const std::string fromSuite = from.empty() ? std::string() : plat::SuitePath(from);
    text += name + "\n    " + plat::Utf8ToSjis("元の場所: ") +
            (from.empty() ? plat::Utf8ToSjis("不明") : fromSuite.empty() ? from : fromSuite) + "\n";
    fprintf(stderr, "  %s (from %s)\n", name.c_str(), from.empty() ? "?" : from.c_str());
  }
  text += plat::Utf8ToSjis("\n中身を確かめて必要なファイルを元の場所に戻してから、このフォルダを削除してください。");
  MessageBox(nullptr, text.c_str(), plat::Utf8ToSjis("確認").c_str(), MB_OK | MB_ICONWARNING);
  return true;
}

// Settles the folder of copies beside the targets (host path) when the journal of the
// staging folder is gone: its file system was cleared or taken away, or the swap stood and
// had not cleaned up. A journal there that names the folder is put back, or, when it says the
// swap stood, the folder goes; without a journal the folder goes only when it holds no old
// file. A journal that is cut short or refused leaves the folder as it is when it holds old
// files. Called with the staging folder's lock held.
PutBack SettleNear(const std::string& stageHost, const std::string& near, std::string* failed, std::string* why,
                   bool* putBack) {
  const std::string journal = HostJoin(near, kJournalName);
  std::string text;
  std::vector<Step> steps;
  bool stood = false, accounted = false;
  if (HostExists(journal)) {
    bool notOwn = false;
    if (!ReadHostFile(journal, text, &notOwn)) {
      *failed = journal;
      if (!notOwn) return PutBack::Unreadable;
      *why = "it is not the user's own file";
      return PutBack::Refused;
    }
    *why = ParseJournal(text, steps, &stood);
    bool named = false;
    for (const Step& s : steps) named = named || (s.kind == 'N' && s.from == near);
    if (why->empty() && !named) *why = "it does not name the folder it lies in";
    if (why->empty()) *why = CheckJournal(steps, stageHost, true);
    accounted = why->empty();
    if (why->empty() && !stood) {
      const PutBack r = PutBackSteps(steps, steps, stageHost, failed);
      *putBack = r == PutBack::Done;
      return r;
    }
    if (!why->empty() && !NearHoldEmpty(near) && !KeepHeldFiles(near)) {
      *failed = journal;
      return PutBack::Refused;
    }
    why->clear();
  }
  if (!accounted) {
    // No journal says what the swap placed: the folders it made for new targets go where
    // they are empty.
    At at;
    if (OpenAt(near, at))
      if (Fd dir(openat(at.dir.get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)); dir.ok())
        RemovePlacedFolders(dir.get());
  }
  if (!stood && !NearHoldEmpty(near) && !KeepHeldFiles(near)) {
    *failed = near;
    *why = "its folder of copies holds old files that no journal accounts for";
    return PutBack::Unaccounted;
  }
  const NearRemoved r = RemoveNear(near, stageHost, stood);
  if (r == NearRemoved::Yes) return PutBack::Done;
  *failed = near;
  if (r == NearRemoved::HoldsOldFiles) {
    *why = "its folder of copies holds old files that no journal accounts for";
    return PutBack::Unaccounted;
  }
  return PutBack::NotUndone;
}

// ---- The user's list of swaps under way ----------------------------------------------------
// One file per running swap in the user's state folder, named after its staging folder and
// holding that folder's host path, then, on a second line, the folder of copies beside the
// targets when the swap makes one, then the lock files that protect the swap's targets (the
// data locks its program held when it began), which a start takes before it puts the swap
// back. The swap holds an exclusive lock on it while it runs. A
// program that starts while the swap runs cannot take the lock and leaves it alone; the lock
// goes with the program, so the entry of a swap cut short is free to be put back.
std::string StateSub(const char* name) {
  const std::string state = plat::StateFolderHost();
  return state.empty() ? std::string() : state + "/" + name;
}
std::string SwapListHost() { return StateSub("swaps"); }

std::string EntryName(const std::string& stageHost) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : stageHost) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char name[24];
  snprintf(name, sizeof name, "%016llx", (unsigned long long)h);
  return name;
}
std::string EntryPath(const std::string& list, const std::string& stageHost) { return list + "/" + EntryName(stageHost); }

// Whether fd is still the file at path (an entry removed and made anew is another file).
bool SameEntry(int fd, const std::string& path) {
  struct stat a, b;
  return fstat(fd, &a) == 0 && lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
         S_ISREG(b.st_mode);
}

// What an entry says of its swap: the staging folder, the folder of copies ("" when none) and
// the lock files (host paths, in the order they are taken) that protect the swap's files.
struct EntryLock {
  std::string host;
  std::string shown;  // the suite path the programs name it by, for the user ("" when not known)
};
struct EntryText {
  std::string stage, near;
  std::vector<EntryLock> locks;
};

std::string EntryTextOf(const EntryText& e) {
  std::string text = e.stage + "\n" + e.near + "\n";
  for (const EntryLock& lock : e.locks) text += kEntryLock + lock.host + "\t" + lock.shown + "\n";
  return text;
}

// Reads an entry: its staging folder on the first line, the folder of copies on the second
// (empty or missing when none), then one line per lock file (its host path, a tab and the
// suite path it is known by). An entry of an earlier version names no lock file. False when it is none of ours (a path that is not absolute, a line of
// another kind, more than a few lock files).
bool ReadEntry(int fd, EntryText& e) {
  e = EntryText();
  std::string text;
  char buf[8192];
  ssize_t n;
  while ((n = pread(fd, buf, sizeof buf, (off_t)text.size())) > 0 && text.size() < (64u << 10)) text.append(buf, (size_t)n);
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  if (lines.empty() || lines[0].empty() || lines[0][0] != '/') return false;
  e.stage = lines[0];
  if (lines.size() > 1) e.near = lines[1];
  if (!e.near.empty() && e.near[0] != '/') return false;
  constexpr size_t kMostLocks = 8;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.compare(0, sizeof kEntryLock - 1, kEntryLock) != 0 || e.locks.size() >= kMostLocks) return false;
    EntryLock lock;
    lock.host = line.substr(sizeof kEntryLock - 1);
    if (const size_t tab = lock.host.rfind('\t'); tab != std::string::npos) {
      lock.shown = lock.host.substr(tab + 1);
      lock.host.resize(tab);
    }
    if (lock.host.empty() || lock.host[0] != '/' || lock.host.find('\0') != std::string::npos ||
        lock.shown.find('\0') != std::string::npos)
      return false;
    e.locks.push_back(std::move(lock));
  }
  return true;
}

// The entry of one running swap. Made locked under a name of its own and then renamed into
// place, so that no program ever finds it unlocked while the swap runs. At the end it goes
// when the journal and the folder of copies have gone (the swap stands or was put back);
// otherwise it stays for the next program start.
class SwapEntry {
 public:
  SwapEntry(const std::string& stageHost, const std::vector<EntryLock>& locks)
      : journal_(HostJoin(stageHost, kJournalName)) {
    text_.stage = stageHost;
    text_.locks = locks;
    const std::string list = SwapListHost();
    if (list.empty() || !MakePrivateHostFolder(list, true)) return;
    path_ = EntryPath(list, stageHost);
    const std::string tmp = path_ + ".new" + std::to_string((long)getpid());
    fd_ = open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    const std::string text = EntryTextOf(text_);
    const bool ok = flock(fd_, LOCK_EX) == 0 && write(fd_, text.data(), text.size()) == (ssize_t)text.size() &&
                    fsync(fd_) == 0 && rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
      unlink(tmp.c_str());
      close(fd_);
      fd_ = -1;
    }
  }
  // Names the folder of copies before it is made, so that a start after a kill finds it.
  bool SetNear(const std::string& near) {
    text_.near = near;
    if (fd_ < 0) return false;
    const std::string text = EntryTextOf(text_);
    return pwrite(fd_, text.data(), text.size(), 0) == (ssize_t)text.size() && ftruncate(fd_, (off_t)text.size()) == 0 &&
           fsync(fd_) == 0;
  }
  ~SwapEntry() {
    if (fd_ < 0) return;
    // Nothing here allocates: a destructor that threw would end the program.
    if (!HostExists(journal_) && (text_.near.empty() || !HostExists(text_.near)) && SameEntry(fd_, path_))
      unlink(path_.c_str());
    close(fd_);
  }
  SwapEntry(const SwapEntry&) = delete;
  SwapEntry& operator=(const SwapEntry&) = delete;

 private:
  EntryText text_;
  std::string journal_, path_;
  int fd_ = -1;
};

// The lock of a staging folder: held by a replace from Begin to its end, and by every
// put-back of the folder's journal, so that a program's start and another program's replace
// never both act on one journal. The lock files stay (a few bytes per staging folder): a lock
// file removed while another program waits on it would part the two.
int TakeStagingLock(const std::string& stageHost, bool wait) {
  const std::string dir = StateSub("swaplocks");
  if (dir.empty() || !MakePrivateHostFolder(dir, true)) return -1;
  const std::string path = dir + "/" + EntryName(stageHost);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  while (flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    if (errno == EINTR) continue;
    close(fd);
    return -1;
  }
  return fd;
}

// Settles what a swap of the staging folder left when it was cut short: puts back its
// journal (or, when that went with the staging folder's file system, the one in its folder
// of copies), removes its folder of copies (one of ours only, and only when no journal there
// says it still holds what is to be put back) and takes its entry off the list.
// Called with the staging folder's lock held; entry, when given, is the folder's entry on
// the list, opened and locked. *putBack tells whether a journal was put back.
PutBack Settle(const std::string& stageHost, Fd entry, std::string* failed, std::string* why, bool* putBack) {
  PutBackPoints points;
  *putBack = false;
  std::string loose;
  if (HostExists(HostJoin(stageHost, kJournalName)) && !FolderIsUsersAlone(stageHost, false, &loose)) {
    // Another user could have written what it holds: its journal is not read.
    *failed = HostJoin(stageHost, kJournalName);
    *why = "the staging folder is not the user's alone (" + loose + ")";
    return PutBack::Refused;
  }
  if (HostExists(HostJoin(stageHost, kJournalName))) {
    const PutBack r = PutBackJournal(stageHost, failed, why);
    if (r != PutBack::Done) return r;
    *putBack = true;
  }
  const std::string list = SwapListHost();
  if (list.empty()) return PutBack::Done;
  const std::string path = EntryPath(list, stageHost);
  if (!entry.ok()) {
    entry.Reset(open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (!entry.ok() || flock(entry.get(), LOCK_EX | LOCK_NB) != 0) return PutBack::Done;
  }
  const Fd& fd = entry;
  if (!SameEntry(fd.get(), path)) return PutBack::Done;
  EntryText e;
  if (!ReadEntry(fd.get(), e) || e.stage != stageHost) e.near.clear();
  const std::string& near = e.near;
  if (!near.empty() && CheckNear(near, stageHost) == Near::Ours) {
    bool nearPutBack = false;
    const PutBack r = SettleNear(stageHost, near, failed, why, &nearPutBack);
    if (r != PutBack::Done) return r;
    *putBack = *putBack || nearPutBack;
  }
  unlink(path.c_str());
  return PutBack::Done;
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

// Removes a folder of copies this swap made (it may not be marked yet); stood: its journal
// says the swap stood.
void DropNear(const std::string& near, bool stood = false) {
  At at;
  if (OpenAt(near, at)) RemoveNearAt(at.dir.get(), at.name, stood);
}

}  // namespace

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

  // A folder with every link on its way resolved, once each.
  std::string Real(const std::string& dir) { return RealFolder(dir); }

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

  std::string RealFolder(const std::string& dir) {
    auto known = real_.find(dir);
    if (known != real_.end()) return known->second;
    std::string out;
    char buf[PATH_MAX];
    if (realpath(dir.c_str(), buf))
      out = buf;
    else if (dir == "/" || HostParent(dir).empty())
      out = dir;
    else
      out = HostJoin(RealFolder(HostParent(dir)), HostBaseName(dir));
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

namespace {

// The cleanup of a swap that stood. Its staging folder, the old files in it, is renamed aside
// at once, beside itself, to "<name>.gone-XXXXXX" with a mark inside that names the staging
// folder, and the staging folder's lock is let go: the next replace through it begins at once,
// in this program or another. A thread of its own removes the folder set aside while it holds
// a lock on that folder. A program that ends does not wait for it: a folder set aside that no
// one holds is taken up by the next Begin() of its staging folder.
const char kGoneInfix[] = ".gone-";
const char kGoneMark[] = ".staged-gone";
const char kGoneMarkHead[] = "STAGED-REPLACE GONE\n";

bool IsGoneNameOf(const std::string& name, const std::string& stageName) {
  return IsRandomNameAfter(name, stageName + kGoneInfix);
}

// Renames the staging folder (the user's alone) aside for its cleanup, its mark written first:
// the folder set aside, open and locked, and its host path in *gone; not ok when it stays.
Fd MoveStagingAside(const std::string& stageHost, std::string* gone) {
  At at;
  if (!OpenAt(stageHost, at)) return Fd();
  Fd dir(openat(at.dir.get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.ok() || !FdFolderIsUsersAlone(dir.get(), false) || flock(dir.get(), LOCK_EX | LOCK_NB) != 0) return Fd();
  const std::string mark = kGoneMarkHead + stageHost + "\n";
  {
    Fd m(openat(dir.get(), kGoneMark, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!m.ok() || write(m.get(), mark.data(), mark.size()) != (ssize_t)mark.size()) return Fd();
  }
  for (int tries = 0; tries < 100; ++tries) {
    const std::string name = at.name + kGoneInfix + RandomNearName().substr(sizeof kNearPrefix - 1);
    if (RenameNoReplaceAt(at.dir.get(), at.name, at.dir.get(), name) == 0) {
      *gone = HostJoin(HostParent(stageHost), name);
      return dir;
    }
    if (errno != EEXIST) break;
  }
  unlinkat(dir.get(), kGoneMark, 0);
  return Fd();
}

// Whether an open folder set aside names the staging folder stageHost in its mark. A mark cut
// short by a power cut (empty) still says it was ours: nothing else makes such a name there.
bool GoneMarkNames(int dirFd, const std::string& stageHost) {
  Fd m(openat(dirFd, kGoneMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!m.ok() || fstat(m.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return MarkSays(m.get(), kGoneMarkHead + stageHost + "\n", true);
}

// Each cleanup runs on a thread of its own holding the lock of the folder it removes; the
// program's end does not wait for them.
class Cleaners {
 public:
  static Cleaners& Get() {
    // Never destroyed: a thread still at work when the program ends finds it in place.
    static Cleaners* cleaners = new Cleaners;
    return *cleaners;
  }
  // Removes the folder set aside at goneHost, which lockFd holds open and locked (taken over).
  void Start(const std::string& goneHost, int lockFd) {
    const int slow = g_slowSteps.load() + g_slowCleanups.load();
    auto lock = std::make_shared<int>(lockFd);
    ++running_;
    auto job = [this, goneHost, lock, slow] {
      if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(slow));
      try {
        At at;
        struct stat held, named;
        // Only the folder this job holds, wherever its name leads now.
        if (OpenAt(goneHost, at) && LstatAt(at, named) && fstat(*lock, &held) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
          RemoveTreeAt(at.dir.get(), at.name);
      } catch (...) {
      }
      std::lock_guard<std::mutex> hold(mutex_);
      --running_;
      if (*lock >= 0) close(*lock);
      *lock = -1;
    };
    std::unique_lock<std::mutex> hold(mutex_);
    try {
      threads_.push_back({getpid(), nullptr, lock});
      threads_.back().thread = new std::thread(job);
    } catch (...) {
      if (!threads_.empty() && !threads_.back().thread) threads_.pop_back();
      hold.unlock();
      job();
    }
  }
  // Takes up the folders set aside for the staging folder stageHost that no cleanup holds
  // (their program ended first).
  void Sweep(const std::string& stageHost) {
    const std::string parent = HostParent(stageHost), stageName = HostBaseName(stageHost);
    Fd dir = OpenDirNoFollow(parent);
    if (!dir.ok()) return;
    std::vector<std::string> names;
    // Read through a descriptor of its own: the one above is a path descriptor.
    if (DIR* d = fdopendir(openat(dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))) {
      while (dirent* e = readdir(d))
        if (IsGoneNameOf(e->d_name, stageName)) names.push_back(e->d_name);
      closedir(d);
    }
    for (const std::string& name : names) {
      Fd gone(openat(dir.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!gone.ok() || !FdFolderIsUsersAlone(gone.get(), false) || !GoneMarkNames(gone.get(), stageHost) ||
          flock(gone.get(), LOCK_EX | LOCK_NB) != 0)
        continue;
      Start(HostJoin(parent, name), gone.Release());
    }
  }
  void Finish() {
    std::vector<Job> threads;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      threads.swap(threads_);
    }
    // A forked child has none of its parent's threads: it neither joins nor ends them.
    for (const Job& j : threads) {
      if (j.pid != getpid() || !j.thread) continue;
      j.thread->join();
      delete j.thread;
    }
  }

 private:
  struct Job {
    pid_t pid;
    std::thread* thread;
    std::shared_ptr<int> lock;  // the folder it removes, open and locked; -1 once let go
  };
  Cleaners() { pthread_atfork(&Prepare, &Parent, &Child); }
  static void Prepare() { Get().mutex_.lock(); }
  static void Parent() { Get().mutex_.unlock(); }
  // A child forked meanwhile holds the parent's locks through its copies of their files: it
  // lets them go, or a replace of its own through the folder would wait on itself for good.
  static void Child() {
    Cleaners& c = Get();
    for (Job& j : c.threads_) {
      if (*j.lock >= 0) close(*j.lock);
      *j.lock = -1;
    }
    c.running_ = 0;
    c.mutex_.unlock();
  }
  std::mutex mutex_;
  std::vector<Job> threads_;

 public:
  std::atomic<int> running_{0};
};

}  // namespace

namespace plat::test {
void StopStagedSwapAfter(int renames) { g_stopAfter.store(renames); }
void SlowStagedSwapSteps(int ms) { g_slowSteps.store(ms < 0 ? 0 : ms); }
void SlowStagedCleanups(int ms) { g_slowCleanups.store(ms < 0 ? 0 : ms); }
int StagedCleanupsRunning() { return Cleaners::Get().running_.load(); }
std::string SwapListEntryOf(const std::string& stageHost) {
  const std::string list = SwapListHost();
  return list.empty() ? std::string() : EntryPath(list, stageHost);
}
void KillStagedSwapAt(int point) { g_killAt.store(point); }
void KillStagedPutBackAt(int point) { g_putBackKillAt.store(point); }
void NameStagedKillPointsTo(int fd) { g_pointNamesFd.store(fd); }
}  // namespace plat::test


namespace plat {

void FinishStagedCleanups() { Cleaners::Get().Finish(); }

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

void StagedReplace::CleanUpAfterwards() {
  done_ = true;
  if (lock_ < 0) return;
  const std::string stageHost = ResolvedHost(HostPath(staging_));
  std::string gone;
  Fd aside = MoveStagingAside(stageHost, &gone);
  if (aside.ok()) {
    ReleaseLock();
    Cleaners::Get().Start(gone, aside.Release());
    return;
  }
  // It could not be set aside: it goes here.
  try {
    At at;
    if (OpenAt(stageHost, at) && !HostExists(HostJoin(stageHost, kJournalName))) RemoveTreeAt(at.dir.get(), at.name);
  } catch (...) {
  }
  ReleaseLock();
}

StagedReplace::StagedReplace(const std::string& stagingFolder) : staging_(FullSuitePath(stagingFolder.c_str())) {
  while (staging_.size() > 3 && IsSep(staging_.back())) staging_.pop_back();
}

StagedReplace::~StagedReplace() {
  // Left as it is when even that fails: the next Begin() empties the folder.
  try {
    if (begun_ && !done_) Abandon();
  } catch (...) {
  }
  ReleaseLock();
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
  if (!HostIsFile(HostJoin(host, kJournalName))) RemoveTree(staging_);  // else a swap to put back next time
  ReleaseLock();
}

bool StagedReplace::Begin() {
  error_.clear();
  failedPath_.clear();
  leftOver_.clear();
  entries_.clear();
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
  Cleaners::Get().Sweep(host);
  madeFolders_.clear();
  if (!MakeDirs(JoinSuitePath(staging_, "new"))) {
    ReleaseLock();
    return Fail("the staging folder cannot be made", staging_);
  }
  madeFolders_.insert(SjisFoldAscii(JoinSuitePath(staging_, "new")));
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
    entries_.push_back(std::move(e));
    return "";
  }
  e.staged = JoinSuitePath(staging_, name);
  size_t k = LastSuiteSep(e.staged);
  // Only this replace makes folders in its staging folder: one made is not looked for again.
  if (k != std::string::npos && k > staging_.size()) {
    const std::string folder = e.staged.substr(0, k);
    if (!madeFolders_.count(SjisFoldAscii(folder)) && MakeDirs(folder)) madeFolders_.insert(SjisFoldAscii(folder));
  }
  entries_.push_back(e);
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
  entries_.push_back(std::move(e));
}

std::string StagedReplace::StagedPathOf(const std::string& target) const {
  std::string t = FullSuitePath(target.c_str());
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (SjisEqualNoCase(it->target, t)) return it->staged;
  return "";
}

bool StagedReplace::CheckStaged(detail::CommitLookups& look) {
  if (!begun_ || done_) return Fail("the replace was not begun", staging_);
  const std::string stageHost = look.Of(staging_).host;
  std::string loose;
  if (!FolderIsUsersAlone(stageHost, false, &loose))
    return Fail("the staging folder is not the user's alone (" + loose + ")", staging_);
  // Names that exist resolve to their spelling on disk; names that do not exist yet are one
  // name for all targets whatever the case of their letters ("C:\D\new\a" and
  // "C:\D\NEW\b" make one folder), as they are for the suite.
  std::vector<const detail::CommitLookups::Found*> hosts;
  for (const Entry& e : entries_) hosts.push_back(&look.Of(e.target));
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.badName) return Fail("a staged name leaves the staging folder", e.staged);
    const std::string& host = hosts[i]->host;
    if (host.empty() || look.IsDriveRoot(*hosts[i])) return Fail("a target is not usable", e.target);
    if (HostWithin(host, stageHost) || HostWithin(stageHost, host))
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
  detail::CommitLookups look;
  if (!CheckStaged(look)) {
    Abandon();
    ReleaseLock();
    return false;
  }
  cleanupDeferred_ = false;
  bool ok = Swap(look);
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

bool StagedReplace::Swap(detail::CommitLookups& look) {
  // Paths of the journal and the list are written with their folders resolved (see
  // ResolvedHost); a rename through them is the same rename.
  const std::string stageHost = ResolvedHost(look.Of(staging_).host);
  struct stat sst;
  if (stat(stageHost.c_str(), &sst) != 0) return Fail("the staging folder is gone", staging_);

  struct Item {
    std::string target, staged;  // host paths
    bool targetExists;
  };
  std::vector<Item> items;
  items.reserve(entries_.size());
  bool sameDevice = true;
  dev_t targetDev = 0;
  std::string nearBase;
  std::vector<const detail::CommitLookups::Found*> hosts;
  for (const Entry& e : entries_) hosts.push_back(&look.Of(e.target));
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    Item it{look.Resolved(hosts[i]->host), e.staged.empty() ? std::string() : look.Resolved(look.Of(e.staged).host),
            hosts[i]->exists};
    std::string dir;
    dev_t dev;
    if (!look.ExistingAncestor(HostParent(it.target), dir, dev)) return Fail("a target's folder is missing", e.target);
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
    const std::string fenceHost = look.Of(fence_).host;
    const std::string fenceReal = fenceHost.empty() ? std::string() : look.Real(fenceHost);
    for (size_t i = 0; i < entries_.size() && !fenceHost.empty(); ++i) {
      const std::string& host = hosts[i]->host;
      if (host == fenceHost || !HostWithin(host, fenceHost)) continue;
      if (items[i].target == HostJoin(fenceReal, host.substr(fenceHost.size() + (fenceHost == "/" ? 0 : 1)))) continue;
      const std::string link = FirstLinkBelow(fenceHost, host);
      const std::string suite = link.empty() ? std::string() : SuitePath(link);
      errno = ELOOP;
      return Fail("a target is reached through a link", suite.empty() ? entries_[i].target : suite);
    }
  }
  if (items.empty()) return true;

  // The test seam's kill points.
  g_swapPoints.store(0);
  auto point = [](const char* name) { KillPoint(name); };

  // On the user's list before anything of the swap exists beside the targets, off it when
  // the journal and the folder of copies have gone.
  // The data locks this program holds now protect the targets: a start after a kill takes
  // exactly these before it puts the swap back.
  std::vector<EntryLock> locks;
  for (const std::string& lock : LocksHeld())
    if (std::string host = HostPath(lock); !host.empty()) locks.push_back({ResolvedHost(host), lock});
  SwapEntry entry(stageHost, locks);
  point("listed");

  // The folder the swap works in: the staging folder, or a folder of copies beside the
  // targets when the staging folder is on another file system.
  std::string work = stageHost, near;
  std::vector<Step> steps;
  if (!sameDevice) {
    for (int tries = 0;; ++tries) {
      near = HostJoin(nearBase, RandomNearName());
      entry.SetNear(near);
      if (mkdir(near.c_str(), 0700) == 0) break;
      if (errno != EEXIST || tries >= 100) {
        entry.SetNear("");
        return Fail("no folder for the copies beside the targets", SuitePath(nearBase));
      }
    }
    point("near folder made");
    auto drop = [&](const char* why, const std::string& path) {
      const int err = errno;
      DropNear(near);
      errno = err;
      return Fail(why, path);
    };
    if (!WriteNearMark(near, stageHost)) return drop("no folder for the copies beside the targets", SuitePath(nearBase));
    point("near folder marked");
    work = near;
    int n = 0;
    for (Item& it : items) {
      if (it.staged.empty()) continue;
      std::string copy = HostJoin(work, std::to_string(++n));
      if (int err = CopyHostTree(it.staged, copy)) {
        errno = err;
        return drop("a staged file cannot be copied beside the targets", SuitePath(it.staged));
      }
      it.staged = copy;
      point("copied");
    }
    steps.push_back({'N', work, {}});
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

  const double start = NowMs();
  const std::string journalSuite = JoinSuitePath(staging_, kJournalName);
  const std::string journal = HostJoin(stageHost, kJournalName);
  // A folder of copies holds the journal too: the staging folder's file system may be gone
  // by the next start (cleared by a restart, taken away), and with it the only word that the
  // old files lie in the folder of copies. Written first, it is there whenever the other is.
  const std::string nearJournal = near.empty() ? std::string() : HostJoin(near, kJournalName);
  {
    const std::string text = JournalText(steps);
    if (!near.empty()) {
      if (!WriteHostWhole(nearJournal, text)) {
        DropNear(near);
        return Fail("the journal cannot be written", SuitePath(nearJournal));
      }
      point("near journal written");
    }
    if (!plat::WriteWholeFile(journalSuite, text)) {
      if (!near.empty()) DropNear(near);
      return Fail("the journal cannot be written", journalSuite);
    }
  }
  point("journal written");

  // The steps taken are always the first `done` of the list: nothing is copied between a
  // rename and its count, so an allocation that fails on the way (an exception) still
  // finds every rename made, and the swap is put back before the exception goes on.
  const int stopAfter = g_stopAfter.load();
  size_t done = 0;
  int renameCount = 0;
  RenamesWithoutLinks renames;
  auto taken = [&] { return std::vector<Step>(steps.begin(), steps.begin() + (std::ptrdiff_t)done); };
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
        std::string back;
        PutBackSteps(taken(), steps, stageHost, &back);
        errno = err;
        std::string suite = SuitePath(failed);
        return Fail(std::string("a step of the swap failed: ") + std::strerror(err), suite.empty() ? failed : suite);
      }
      ++done;
      point(s.kind == 'D' ? "folder placed" : renameCount == 1 ? "first rename" : "renamed");
      if (const int slow = g_slowSteps.load()) std::this_thread::sleep_for(std::chrono::milliseconds(slow));
      if (progress_) progress_(done, steps.size());
    }
  } catch (...) {
    // Should the put-back fail as well, the journal stays for the next replace or start.
    try {
      std::string back;
      PutBackSteps(taken(), steps, stageHost, &back);
    } catch (...) {
    }
    throw;
  }
  // The new state stands once the journal is gone; what was moved aside goes after it.
  swapMs_ = NowMs() - start;
  if (unlink(journal.c_str()) != 0) {
    int err = errno;
    std::string back;
    PutBackSteps(taken(), steps, stageHost, &back);
    return Fail(std::string("the journal cannot be removed: ") + std::strerror(err), journalSuite);
  }
  point("journal removed");
  if (!near.empty()) {
    // The folder of copies says that its swap stood, so that the old files in it may go.
    if (!WriteHostWhole(nearJournal, JournalText({{'N', near, {}}}, true))) {
      int err = errno;
      std::string back;
      PutBackSteps(taken(), steps, stageHost, &back);
      return Fail(std::string("the journal cannot be written: ") + std::strerror(err), SuitePath(nearJournal));
    }
    point("near journal stood");
  }
  // Nothing that fails from here on may say the swap failed: it stands. What is left over
  // goes with the staging folder's next use or the next start.
  // The old files in the staging folder go with it after Commit(), on the cleaner's thread
  // (see CleanUpAfterwards). With a kill point of the test seam armed they go here, so that
  // the points come in their one order.
  if (cleanupAfterwards_ && near.empty() && g_killAt.load() <= 0) {
    cleanupDeferred_ = true;
    return true;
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

namespace {

// The lock files a swap's entry names, taken for its put-back in the entry's order with the
// wait of every lock of the data: quietly for a few seconds, then the box, while holding
// none of them. Held: all are held (in *held). Left: the user would not wait. Failed: a lock
// file could not be opened or locked (said in a box); the put-back never goes on without it.
enum class EntryLocks { Held, Left, Failed };

// The name a lock file is shown by: the one the programs know it by, else where it is.
std::string ShownName(const EntryLock& lock, const std::string& suite) {
  return !lock.shown.empty() ? lock.shown : !suite.empty() ? suite : lock.host;
}

EntryLocks TakeEntryLocks(const std::vector<EntryLock>& locks, std::vector<std::unique_ptr<FileLock>>* held,
                          PutBackView* view) {
  const std::string doing = plat::Utf8ToSjis(
      "前回中断したデータの入れ替えを元に戻すため、他のプログラムがデータを使い終わるのを待っています。");
  const std::string leave = plat::Utf8ToSjis("このプログラムを終了する");
  const std::string notDone = plat::Utf8ToSjis(
      "前回中断したデータの入れ替えを元に戻せないため、このプログラムを終了します。"
      "次に起動したときにもう一度元に戻します。");
  for (;;) {
    held->clear();
    size_t busy = locks.size();
    for (size_t i = 0; i < locks.size(); ++i) {
      const std::string suite = SuitePath(locks[i].host);
      const std::string shown = ShownName(locks[i], suite);
      // Its folder is made where it went missing, as every holder of the lock makes it.
      if (const size_t cut = suite.find_last_of('\\'); cut != std::string::npos && cut > 2)
        MakeDirs(suite.substr(0, cut));
      auto lock = std::make_unique<FileLock>(suite, FileLock::Among::Users);
      if (lock->TryLock()) {
        held->push_back(std::move(lock));
        continue;
      }
      if (lock->Busy()) {
        busy = i;
        break;
      }
      held->clear();
      SayLockFailure(*lock, shown, notDone, nullptr);
      return EntryLocks::Failed;
    }
    if (busy == locks.size()) return EntryLocks::Held;
    // While it waits for one it holds none, so that nobody waits on this program's box.
    held->clear();
    const std::string suite = SuitePath(locks[busy].host);
    const std::string shown = ShownName(locks[busy], suite);
    FileLock wait(suite, FileLock::Among::Users);
    auto meanwhile = [view] {
      if (view) view->Step(0, 0);
    };
    if (!WaitForLock(wait, shown, doing, leave.c_str(), nullptr, meanwhile)) {
      if (wait.Busy()) return EntryLocks::Left;
      SayLockFailure(wait, shown, notDone, nullptr);
      return EntryLocks::Failed;
    }
  }
}

}  // namespace

int RecoverInterruptedSwaps(bool* left, PutBackView* view) {
  if (left) *left = false;
  const std::string list = SwapListHost();
  if (list.empty()) return 0;
  DIR* d = opendir(list.c_str());
  if (!d) return 0;
  // Entries only the user could have written name the folders to put back.
  // An earlier version made it open to the user's group: the user's own is made private
  // (an entry another user put there is not the user's own file and is passed over below).
  std::string loose;
  if (!FolderIsUsersAlone(list, false, &loose) && !MakePrivateHostFolder(list, true, &loose)) {
    closedir(d);
    fprintf(stderr, "staged replace: the list of swaps is not read: %s (%s)\n", list.c_str(), loose.c_str());
    return 0;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  const std::vector<std::string> roots = SuiteRoots();
  int recovered = 0;
  bool viewBegun = false;
  for (const std::string& name : names) {
    const std::string path = list + "/" + name;
    Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.ok()) continue;
    struct stat est;
    if (fstat(fd.get(), &est) != 0 || !S_ISREG(est.st_mode) || est.st_uid != geteuid()) continue;
    EntryText entry;
    const bool read = ReadEntry(fd.get(), entry);
    const std::string& stage = entry.stage;
    if (!read || name != EntryName(stage)) {
      // Not an entry of ours, or one whose program ended before it was in place (before
      // anything of its swap existed): nothing to put back. One being made now is locked.
      if (name.find(".new") != std::string::npos && flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
          SameEntry(fd.get(), path))
        unlink(path.c_str());
      continue;
    }
    // The folder the entry names must be one a replace may use, and its lock files lie there
    // too: inside the suite's folders, reached without links.
    bool inside = ResolvedHost(stage) == stage && InSuiteFolders(stage, roots);
    for (const EntryLock& lock : entry.locks)
      inside = inside && ResolvedHost(lock.host) == lock.host && InSuiteFolders(lock.host, roots);
    if (!inside) {
      fprintf(stderr, "staged replace: the list of swaps names a folder outside the suite's folders: %s\n",
              stage.c_str());
      continue;
    }
    // A living program holds the entry of its swap while the swap runs: that swap was not cut
    // short, and it is left to its program without a word or a wait.
    if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    flock(fd.get(), LOCK_UN);
    // What the swap's files are shared under (the lock files its entry names) is held for the
    // put-back, taken first, as a replace takes them before its staging folder: the wait may
    // ask the user, and no lock of the swap's is held while it does, so that another program
    // that starts meanwhile puts it back rather than pass it over.
    if (view && !viewBegun) {
      view->Begin();
      viewBegun = true;
    }
    std::vector<std::unique_ptr<FileLock>> held;
    const EntryLocks locked = TakeEntryLocks(entry.locks, &held, view);
    if (locked != EntryLocks::Held) {
      fprintf(stderr, "staged replace: the interrupted replace in %s waits for the next start: %s\n", stage.c_str(),
              locked == EntryLocks::Left ? "its files are in use" : "a lock of its files cannot be taken");
      if (left) *left = true;
      break;
    }
    // Locked: a replace through that folder running now, or another program putting it
    // back; either settles it. Settled meanwhile: its entry is gone.
    Fd lock(TakeStagingLock(stage, false));
    if (!lock.ok() || flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !SameEntry(fd.get(), path)) continue;
    std::string failed, why;
    bool putBack = false;
    g_putBackView = view;
    const PutBack r = Settle(stage, std::move(fd), &failed, &why, &putBack);
    g_putBackView = nullptr;
    if (r != PutBack::Done)
      fprintf(stderr, "staged replace: the interrupted replace in %s was not put back%s%s (%s)\n", stage.c_str(),
              why.empty() ? "" : ": ", why.c_str(), failed.c_str());
    recovered += putBack;
  }
  return recovered;
}

}  // namespace plat
