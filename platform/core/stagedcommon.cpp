// What the parts of the staged replace share: host paths reached name by name without a
// link, the suite's own folders, the names and marks of the folders we make, and the tests'
// kill points. Used by the swap, its put-back at a program's start and its cleanup alike.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "fsutil.h"
#include "plat/appdata.h"
#include "plat/paths.h"
#include "plat/stagedreplace.h"
#include "staged.h"

using namespace plat::detail;

namespace plat::detail::staged {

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
bool MarkSays(int markFd, const std::string& want, bool emptyIsOurs) {
  std::string got(want.size() + 1, '\0');
  const ssize_t n = read(markFd, got.data(), got.size());
  return (emptyIsOurs && n == 0) || (n == (ssize_t)want.size() && got.compare(0, want.size(), want) == 0);
}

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

}  // namespace plat::detail::staged

namespace plat::test {
void StopStagedSwapAfter(int renames) { staged::g_stopAfter.store(renames); }
void SlowStagedSwapSteps(int ms) { staged::g_slowSteps.store(ms < 0 ? 0 : ms); }
void KillStagedSwapAt(int point) { staged::g_killAt.store(point); }
void KillStagedPutBackAt(int point) { staged::g_putBackKillAt.store(point); }
void NameStagedKillPointsTo(int fd) { staged::g_pointNamesFd.store(fd); }
}  // namespace plat::test
