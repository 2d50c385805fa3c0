// Remembered folder listings for the look-up of names without regard to case.
//
// A listing belongs to a folder (device and inode, whatever path led to it). It is kept
// true by the kernel's change notices (inotify): a watch is set on the folder before it is
// read, and the notices that came in are applied before every answer. A notice is queued
// by the call that made the change, before that call returns, so a change any process made
// before our look-up began is always seen. Notices lost (queue overflow) forget every
// listing. Without notices (none to be had, no watch left, a network file system) a
// listing serves only while the folder's times are those it was read with and were already
// two seconds old then: a change in the same tick as the reading would leave the times as
// they were.
#include "listings.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "fsutil.h"
#include "plat/cp932.h"
#include "plat/faultinject.h"
#include "plat/filestamp.h"

namespace plat::detail {
namespace {

constexpr size_t kMaxFolders = 64;         // listings kept; the least recently used goes
constexpr size_t kMaxEntries = 250000;     // a bigger folder is read for every look-up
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
    if (IsLead((unsigned char)k[i]) && i + 1 < k.size()) {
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

// Applies the notices that came in since the last look-up.
void Drain(Cache& c) {
  if (c.fd < 0) return;
  alignas(struct inotify_event) char buf[64 * 1024];
  for (;;) {
    const ssize_t n = read(c.fd, buf, sizeof buf);
    if (n <= 0) return;  // EAGAIN: nothing more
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
        if (e->mask & (IN_DELETE | IN_MOVED_FROM)) it->second.Remove(nm);
        if (it->second.entries > kMaxEntries) Forget(c, it, true);
      }
    }
  }
}

// Reads the folder's names into `l`; false when it cannot be read.
bool ReadFolder(const std::string& dir, Listing& l) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    const char* nm = e->d_name;
    if (nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0))) continue;
    l.Add(nm);
  }
  closedir(d);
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

// The answer from a reading of the folder, keeping nothing.
bool AnswerUncached(const std::string& dir, const std::string& utf8, const std::string& sjis, std::string& found) {
  Listing l;
  return ReadFolder(dir, l) && Answer(l, utf8, sjis, found);
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool FindEntryNoCase(const std::string& dir, const std::string& utf8, const std::string& sjis, std::string& found) {
  // Callers report the errno of their own step after resolving a path: a look-up leaves it.
  struct KeepErrno {
    int saved = errno;
    ~KeepErrno() { errno = saved; }
  } keepErrno;
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mu);
  if (!c.fdTried && c.useNotices) {
    c.fdTried = true;
    c.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  }
  Drain(c);
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  const FolderId id{st.st_dev, st.st_ino};
  auto it = c.listings.find(id);
  if (it != c.listings.end()) {
    Listing& l = it->second;
    const bool current = l.wd >= 0 || (l.settled && SameTime(l.mtime, st.st_mtim) && SameTime(l.ctime, st.st_ctim));
    if (current) {
      c.lru.splice(c.lru.begin(), c.lru, l.lru);
      return Answer(l, utf8, sjis, found);
    }
    Forget(c, it, true);
  }
  if (RemoteFileSystem(dir)) return AnswerUncached(dir, utf8, sjis, found);

  Listing l;
  l.id = id;
  // The watch comes first: a change while the folder is being read is then both read and
  // noticed, and applying it twice changes nothing.
  if (c.fd >= 0 && c.useNotices) {
    const int wd = inotify_add_watch(c.fd, dir.c_str(), kWatchMask);
    if (wd >= 0) {
      struct stat again {};
      // The watch is on whatever the path named when it was set: it must be this folder.
      if (stat(dir.c_str(), &again) == 0 && again.st_dev == id.dev && again.st_ino == id.ino && !c.byWatch.count(wd)) {
        l.wd = wd;
      } else if (!c.byWatch.count(wd)) {
        inotify_rm_watch(c.fd, wd);
      }
    }
  }
  l.mtime = st.st_mtim;
  l.ctime = st.st_ctim;
  if (l.wd < 0) l.settled = ChangeSettled(st.st_mtim.tv_sec, st.st_ctim.tv_sec);
  const bool read = ReadFolder(dir, l);
  const bool ok = read && Answer(l, utf8, sjis, found);
  if (!read || l.entries > kMaxEntries || (l.wd < 0 && !l.settled)) {  // not worth keeping, or not to be trusted
    if (l.wd >= 0) inotify_rm_watch(c.fd, l.wd);
    return ok;
  }
  if (c.listings.size() >= kMaxFolders) Forget(c, c.listings.find(c.lru.back()), true);
  c.lru.push_front(id);
  l.lru = c.lru.begin();
  if (l.wd >= 0) c.byWatch[l.wd] = id;
  c.listings.emplace(id, std::move(l));
  return ok;
}

bool RemoteFileSystem(const std::string& dir) {
  struct statfs fs {};
  if (statfs(dir.c_str(), &fs) != 0) return true;
  switch ((unsigned long)fs.f_type) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
    case 0x564C:      // NCP
    case 0x7461636F:  // OCFS2
    case 0x01161970:  // GFS2
      return true;
    default:
      return false;
  }
}

bool ChangeNoticesOn() {
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mu);
  return c.useNotices;
}

void UseChangeNotices(bool use) {
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mu);
  ForgetAll(c);
  c.useNotices = use;
}

}  // namespace plat::detail

namespace plat::test {

void UseChangeNotices(bool use) { plat::detail::UseChangeNotices(use); }

}  // namespace plat::test
