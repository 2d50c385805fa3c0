// Remembered folder listings for the look-up of names without regard to case.
//
// A listing belongs to a folder (device and inode, whatever path led to it). A look-up that
// reads a folder opens it once and takes everything from that one open folder: its
// identity, its times, the watch and the names. A path that comes to name another folder
// meanwhile (a symbolic link switched, a drive mounted over it) can then never put one
// folder's names under another's identity. A look-up in a folder whose listing is kept
// asks the path for the folder's identity and times only, and answers from that folder's
// listing.
//
// A listing is kept true by the kernel's change notices (inotify): a watch is set on the
// open folder before it is read, and the notices that came in are applied before every
// answer. A notice is queued by the call that made the change, before that call returns,
// so a change any process made before our look-up began is always seen. A notice that a
// name went (removed, moved away) is checked against the folder before the listing answers
// again: an exchange of two names sends "moved away" for both. Notices lost (queue
// overflow) forget every listing. Listings are kept only on file systems whose every
// change goes through this kernel; others are read for every look-up. Without notices
// (switched off, no watch left) a listing serves only while the folder's times are those it
// was read with and were already two seconds old then: a change in the same tick as the
// reading would leave the times as they were.
#include "listings.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fsutil.h"
#include "plat/cp932.h"
#include "plat/hooks.h"
#include "plat/filestamp.h"

namespace plat::detail {
namespace {

constexpr size_t kMaxFolders = 64;         // listings kept; the least recently used goes
constexpr size_t kMaxEntries = 250000;     // a bigger folder is read for every look-up
constexpr size_t kMaxRechecks = 4096;      // names gone by the notices, not yet checked
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                IN_MOVE_SELF | IN_UNMOUNT | IN_ONLYDIR;

std::string Utf8Key(const std::string& name) {
  std::string k = name;
  for (char& c : k) c = AsciiUpper(c);
  return k;
}

// Folds single-byte letters of Shift-JIS text, pairing bytes as SjisCompareNoCase does:
// two names are equal by it exactly when their keys are.
std::string SjisKey(const std::string& sjis) {
  std::string k = sjis;
  for (size_t i = 0; i < k.size(); ++i) {
    if (IsDBCSLeadByte((unsigned char)k[i]) && i + 1 < k.size()) {
      ++i;
      continue;
    }
    k[i] = AsciiUpper(k[i]);
  }
  return k;
}

bool IsAscii(const std::string& s) {
  for (char c : s)
    if ((unsigned char)c >= 0x80) return false;
  return true;
}

struct FolderId {
  dev_t dev;
  ino_t ino;
  bool operator<(const FolderId& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};

struct Listing {
  FolderId id{};
  int wd = -1;                 // its watch; -1: served by the folder's times instead
  struct timespec mtime {}, ctime {};
  bool settled = false;        // the times were two seconds old when it was read
  std::unordered_map<std::string, std::vector<std::string>> byName;  // Utf8Key -> spellings
  std::unordered_map<std::string, std::vector<std::string>> bySjis;  // SjisKey of non-ASCII names
  size_t entries = 0;
  // Names the notices say went away. An exchange of two names says so of both, so each is
  // looked up in the folder before the listing answers again.
  std::unordered_set<std::string> recheck;
  std::list<FolderId>::iterator lru;

  void Add(const std::string& nm) {
    auto& v = byName[Utf8Key(nm)];
    if (std::find(v.begin(), v.end(), nm) != v.end()) return;  // read and noticed both
    v.push_back(nm);
    ++entries;
    if (!IsAscii(nm)) bySjis[SjisKey(Utf8ToSjis(nm))].push_back(nm);
  }
  void Remove(const std::string& nm) {
    auto it = byName.find(Utf8Key(nm));
    if (it == byName.end()) return;
    auto& v = it->second;
    auto at = std::find(v.begin(), v.end(), nm);
    if (at == v.end()) return;
    v.erase(at);
    if (v.empty()) byName.erase(it);
    --entries;
    if (!IsAscii(nm)) {
      auto s = bySjis.find(SjisKey(Utf8ToSjis(nm)));
      if (s != bySjis.end()) {
        s->second.erase(std::remove(s->second.begin(), s->second.end(), nm), s->second.end());
        if (s->second.empty()) bySjis.erase(s);
      }
    }
  }
};

struct Cache {
  std::mutex mu;
  bool useNotices = true;
  unsigned long noticeSwitches = 0;  // the test build's switches of the notices seen so far
  int fd = -1;              // the inotify instance; -1 before the first use or when none
  bool fdTried = false;
  std::map<FolderId, Listing> listings;
  std::unordered_map<int, FolderId> byWatch;
  std::list<FolderId> lru;  // most recently used first
};

Cache& TheCache() {
  static Cache* c = [] {
    auto* made = new Cache;  // never destroyed: look-ups may come from exit handlers
    // A child made by fork() shares the notice queue with its parent: reading it would
    // take the parent's notices. The child starts afresh.
    pthread_atfork([] { TheCache().mu.lock(); }, [] { TheCache().mu.unlock(); },
                   [] {
                     Cache& k = TheCache();
                     if (k.fd >= 0) close(k.fd);
                     k.fd = -1;
                     k.fdTried = false;
                     k.listings.clear();
                     k.byWatch.clear();
                     k.lru.clear();
                     k.mu.unlock();
                   });
    return made;
  }();
  return *c;
}

void Forget(Cache& c, std::map<FolderId, Listing>::iterator it, bool removeWatch) {
  if (it->second.wd >= 0) {
    c.byWatch.erase(it->second.wd);
    if (removeWatch && c.fd >= 0) inotify_rm_watch(c.fd, it->second.wd);
  }
  c.lru.erase(it->second.lru);
  c.listings.erase(it);
}

void ForgetAll(Cache& c) {
  while (!c.listings.empty()) Forget(c, c.listings.begin(), true);
}

// Whether the kernel's change notices are used, under c.mu: a test build may switch them off,
// and each switch forgets every listing kept so far.
bool NoticesWanted(Cache& c) {
  const plat::hook::FileHooks* h = plat::hook::Hooks(plat::hook::g_file);
  if (!h || !h->changeNotices) return c.useNotices;
  unsigned long switches = 0;
  const bool use = h->changeNotices(&switches);
  if (switches != c.noticeSwitches) {
    ForgetAll(c);
    c.noticeSwitches = switches;
  }
  c.useNotices = use;
  return use;
}

// Applies the notices that came in since the last look-up.
void Drain(Cache& c) {
  if (c.fd < 0) return;
  alignas(struct inotify_event) char buf[64 * 1024];
  // A notice read but not applied (an allocation failed on the way) would leave a listing
  // behind its folder: then none is trusted any more.
  struct ForgetUnlessDone {
    Cache& c;
    bool done = false;
    ~ForgetUnlessDone() {
      if (!done) ForgetAll(c);
    }
  } guard{c};
  for (;;) {
    const ssize_t n = read(c.fd, buf, sizeof buf);
    if (n <= 0) {  // EAGAIN: nothing more
      guard.done = true;
      return;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const struct inotify_event*>(buf + at);
      at += (ssize_t)sizeof(struct inotify_event) + e->len;
      if (e->mask & IN_Q_OVERFLOW) {
        ForgetAll(c);
        continue;
      }
      auto w = c.byWatch.find(e->wd);
      if (w == c.byWatch.end()) continue;
      auto it = c.listings.find(w->second);
      if (it == c.listings.end()) continue;
      if (e->mask & IN_IGNORED) {
        Forget(c, it, false);  // the watch is gone already
      } else if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
        Forget(c, it, true);
      } else if (e->len > 0) {
        const std::string nm = e->name;  // NUL-padded
        if (e->mask & (IN_CREATE | IN_MOVED_TO)) it->second.Add(nm);
        if (e->mask & (IN_DELETE | IN_MOVED_FROM)) it->second.recheck.insert(nm);
        if (it->second.entries > kMaxEntries || it->second.recheck.size() > kMaxRechecks) Forget(c, it, true);
      }
    }
  }
}

std::atomic<unsigned long> g_folderReads{0};

// Reads the names of open folder fd into `l`, closing fd; false when it cannot be read.
bool ReadFolder(int fd, Listing& l) {
  DIR* d = fdopendir(fd);
  if (!d) {
    close(fd);
    return false;
  }
  g_folderReads.fetch_add(1, std::memory_order_relaxed);
  try {
    while (dirent* e = readdir(d)) {
      const char* nm = e->d_name;
      if (nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0))) continue;
      l.Add(nm);
    }
  } catch (...) {
    closedir(d);
    throw;
  }
  closedir(d);
  return true;
}

// Settles the names the notices said went away against open folder fd: each is kept or
// dropped by what the folder holds now. False when the folder could not tell.
bool Recheck(int fd, Listing& l) {
  for (const std::string& nm : l.recheck) {
    struct stat st {};
    if (fstatat(fd, nm.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      l.Add(nm);
    } else if (errno == ENOENT) {
      l.Remove(nm);
    } else {
      return false;
    }
  }
  l.recheck.clear();
  return true;
}

bool Answer(const Listing& l, const std::string& utf8, const std::string& sjis, std::string& found) {
  const std::vector<std::string>* hits = nullptr;
  if (auto it = l.byName.find(Utf8Key(utf8)); it != l.byName.end() && !it->second.empty()) {
    hits = &it->second;
  } else if (auto s = l.bySjis.find(SjisKey(sjis)); s != l.bySjis.end() && !s->second.empty()) {
    hits = &s->second;
  }
  if (!hits) return false;
  found = *std::min_element(hits->begin(), hits->end());  // several spellings: a stable choice
  return true;
}

// The answer from a reading of open folder fd (closed), keeping nothing.
bool AnswerUncached(int fd, const std::string& utf8, const std::string& sjis, std::string& found) {
  Listing l;
  return ReadFolder(fd, l) && Answer(l, utf8, sjis, found);
}

// The file system types whose every change goes through this kernel, so that a watch sees
// it: local disks, memory and read-only images. Network and FUSE file systems, and any type
// not known here, may change from elsewhere without a notice.
bool LocalFileSystemType(unsigned long type) {
  switch (type) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0xF2F52010:  // f2fs
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
    case 0x3153464A:  // jfs
    case 0x52654973:  // reiserfs
    case 0x3434:      // nilfs2
    case 0xCA451A4E:  // bcachefs
    case 0x2FC12FC1:  // zfs
    case 0x794C7630:  // overlay (its layers are not changed while it is mounted)
    case 0x4D44:      // vfat, msdos
    case 0x2011BAB0:  // exfat
    case 0x7366746E:  // ntfs3
    case 0x5346544E:  // ntfs
    case 0x482B:      // hfsplus
    case 0x15013346:  // udf
    case 0x9660:      // iso9660
    case 0x73717368:  // squashfs
    case 0xE0F5E1E2:  // erofs
      return true;
    default:
      return false;
  }
}

bool LocalType(int statfsResult, const struct statfs& fs) {
  if (statfsResult != 0) return false;
  const plat::hook::FileHooks* h = plat::hook::Hooks(plat::hook::g_file);
  const unsigned long seen = h && h->fileSystemType ? h->fileSystemType() : 0;
  return LocalFileSystemType(seen ? seen : (unsigned long)fs.f_type);
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether listing l still holds the names of its folder, whose status is st.
bool Current(const Listing& l, const struct stat& st) {
  return l.wd >= 0 || (l.settled && SameTime(l.mtime, st.st_mtim) && SameTime(l.ctime, st.st_ctim));
}

}  // namespace

bool FindEntryNoCase(const std::string& dir, const std::string& utf8, const std::string& sjis, std::string& found,
                     bool* opened) {
  // Callers report the errno of their own step after resolving a path: a look-up leaves it.
  struct KeepErrno {
    int saved = errno;
    ~KeepErrno() { errno = saved; }
  } keepErrno;
  if (opened) *opened = false;
  // A listing kept already answers without opening the folder: the path's folder now is
  // asked for its identity, and the notices that came in before are applied after that.
  // A change any process made before the look-up began is then seen, as below.
  {
    struct stat now {};
    if (stat(dir.c_str(), &now) != 0) return false;  // the open below could not do better
    if (S_ISDIR(now.st_mode)) {
      Cache& c = TheCache();
      std::lock_guard<std::mutex> lock(c.mu);
      NoticesWanted(c);  // a switch of the test build's forgets what was kept
      Drain(c);
      auto it = c.listings.find(FolderId{now.st_dev, now.st_ino});
      if (it != c.listings.end() && it->second.recheck.empty() && Current(it->second, now)) {
        if (opened) *opened = true;
        c.lru.splice(c.lru.begin(), c.lru, it->second.lru);
        return Answer(it->second, utf8, sjis, found);
      }
    }
  }
  // The one open of the folder everything below is taken from.
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
    close(fd);
    return false;
  }
  if (opened) *opened = true;
  // The folder is closed on every way out, also when an allocation fails before it is
  // read or closed below.
  bool handedOn = false;
  struct CloseUnlessHandedOn {
    int fd;
    const bool& handedOn;
    ~CloseUnlessHandedOn() {
      if (!handedOn) close(fd);
    }
  } closer{fd, handedOn};
  const FolderId id{st.st_dev, st.st_ino};
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mu);
  const bool notices = NoticesWanted(c);
  if (!c.fdTried && notices) {
    c.fdTried = true;
    c.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  }
  // After the open: a folder removed before it (its identity then free for another) has
  // sent its notice by now.
  Drain(c);
  auto it = c.listings.find(id);
  if (it != c.listings.end()) {
    Listing& l = it->second;
    if (Current(l, st) && Recheck(fd, l)) {
      handedOn = true;
      close(fd);
      c.lru.splice(c.lru.begin(), c.lru, l.lru);
      return Answer(l, utf8, sjis, found);
    }
    Forget(c, it, true);
  }
  struct statfs fsInfo {};
  if (!LocalType(fstatfs(fd, &fsInfo), fsInfo)) {
    handedOn = true;
    return AnswerUncached(fd, utf8, sjis, found);
  }

  Listing l;
  l.id = id;
  // The watch comes first: a change while the folder is being read is then both read and
  // noticed, and applying it twice changes nothing. It is set through the open folder, so
  // it is on this folder whatever the path names by now.
  if (c.fd >= 0 && notices) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int wd = inotify_add_watch(c.fd, self.c_str(), kWatchMask);
    if (wd >= 0 && !c.byWatch.count(wd)) l.wd = wd;
  }
  l.mtime = st.st_mtim;
  l.ctime = st.st_ctim;
  if (l.wd < 0) l.settled = ChangeSettled(st.st_mtim.tv_sec, st.st_ctim.tv_sec);
  handedOn = true;
  const bool read = ReadFolder(fd, l);
  const bool ok = read && Answer(l, utf8, sjis, found);
  if (!read || l.entries > kMaxEntries || (l.wd < 0 && !l.settled)) {  // not worth keeping, or not to be trusted
    if (l.wd >= 0) inotify_rm_watch(c.fd, l.wd);
    return ok;
  }
  if (c.listings.size() >= kMaxFolders) Forget(c, c.listings.find(c.lru.back()), true);
  // The three places a listing is known by go in together: an allocation that fails on the
  // way takes back what went in, so that no place names a listing the others lack.
  const int wd = l.wd;
  c.lru.push_front(id);
  l.lru = c.lru.begin();
  try {
    auto at = c.listings.emplace(id, std::move(l)).first;
    try {
      if (wd >= 0) c.byWatch[wd] = id;
    } catch (...) {
      c.listings.erase(at);
      throw;
    }
  } catch (...) {
    c.lru.pop_front();
    if (wd >= 0) inotify_rm_watch(c.fd, wd);
    throw;
  }
  return ok;
}

bool NoticesCoverEveryChange(const std::string& dir) {
  struct statfs fs {};
  return LocalType(statfs(dir.c_str(), &fs), fs);
}

bool ChangeNoticesOn() {
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mu);
  return NoticesWanted(c);
}

unsigned long FolderReads() { return g_folderReads.load(std::memory_order_relaxed); }

}  // namespace plat::detail

