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

// A point of a swap or put-back for the test build's kills; name says what has just been
// done there.
void KillPoint(const char* name) {
  const plat::hook::StagedHooks* h = plat::hook::Hooks(plat::hook::g_staged);
  if (h && h->point) h->point(name);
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
  Fd root(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!root.ok()) return root;
  return Fd(OpenFolderBelow(root.get(), "/", dir.substr(1), OwnLinks::Refused));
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

// The names in an open folder (a descriptor of its own is read), but "." and "..".
static bool NamesIn(int dirFd, std::vector<std::string>& names) {
  DIR* d = fdopendir(dirFd);
  if (!d) {
    const int err = errno;
    close(dirFd);
    errno = err;
    return false;
  }
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  return true;
}

// Removes a folder tree below an open folder, never following a link. 0 or the errno.
int RemoveTreeAt(int parent, const std::string& name, const std::function<void()>& gone) {
  struct stat st;
  if (fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISDIR(st.st_mode)) {
    if (unlinkat(parent, name.c_str(), 0) != 0) return errno;
    if (gone) gone();
    return 0;
  }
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
    if (int e = RemoveTreeAt(dirfd(d), n, gone)) err = err ? err : e;
  closedir(d);
  if (err) return err;
  if (unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0) return errno;
  if (gone) gone();
  return 0;
}

size_t CountTreeAt(int parent, const std::string& name) {
  struct stat st;
  if (fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  if (!S_ISDIR(st.st_mode)) return 1;
  std::vector<std::string> names;
  const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || !NamesIn(dup(fd), names)) {
    if (fd >= 0) close(fd);
    return 1;
  }
  size_t n = 1;
  for (const std::string& below : names) n += CountTreeAt(fd, below);
  close(fd);
  return n;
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

