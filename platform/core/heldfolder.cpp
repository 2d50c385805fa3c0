// Files below a folder held open, listed and reached without following a link.
#include "plat/heldfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <cerrno>
#include <cstring>
#include <vector>

#include "fsutil.h"
#include "staged.h"
#include "plat/cp932.h"
#include "plat/paths.h"

using namespace plat::detail;

namespace plat {

namespace {

struct Fd {
  int fd = -1;
  explicit Fd(int f = -1) : fd(f) {}
  ~Fd() {
    if (fd >= 0) close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int release() {
    const int f = fd;
    fd = -1;
    return f;
  }
};

// Whether a Shift-JIS name holds a separator (outside a double-byte character): no part of
// a suite path.
bool HasSeparator(const std::string& sjis) {
  for (size_t i = 0; i < sjis.size(); ++i) {
    if (SjisIsLeadAt(sjis.c_str(), i) && i + 1 < sjis.size()) {
      ++i;
      continue;
    }
    if (sjis[i] == '\\' || sjis[i] == '/') return true;
  }
  return false;
}

// Names as an NTFS folder lists them: letters folded, then bytes.
bool NameBefore(const std::string& a, const std::string& b) {
  const int c = SjisCompareNoCase(a, b);
  return c != 0 ? c < 0 : a < b;
}

}  // namespace

HeldFolder::HeldFolder(const std::string& folder) {
  host_ = HostPath(folder.empty() ? std::string(".") : folder);
  while (host_.size() > 1 && host_.back() == '/') host_.pop_back();
  suite_ = folder;
  // The folder itself is taken as its name leads to it: the caller named it.
  if (!host_.empty()) fd_ = open(host_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

HeldFolder::~HeldFolder() {
  if (lastFd_ >= 0) close(lastFd_);
  if (fd_ >= 0) close(fd_);
}

namespace detail {

int OpenFolderBelow(int base, const std::string& baseHost, const std::string& rel, OwnLinks own, std::string* link,
                    NotAFolder* notFolder) {
  if (link) link->clear();
  if (notFolder) *notFolder = NotAFolder{};
  int at = fcntl(base, F_DUPFD_CLOEXEC, 0);
  for (size_t from = 0; at >= 0 && from < rel.size();) {
    size_t end = rel.find('/', from);
    if (end == std::string::npos) end = rel.size();
    const std::string part = rel.substr(from, end - from);
    from = end + 1;
    if (part.empty()) continue;
    int next = openat(at, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    const int err = errno;
    struct stat st;
    if (next >= 0 && fstat(next, &st) != 0) {
      close(next);
      next = -1;
    }
    if (next >= 0 && S_ISLNK(st.st_mode)) {
      // Followed only where the option lets it and the user alone could have put it there,
      // and every link it leads through; read once, from where it was judged.
      close(next);
      next = -1;
      const std::string real = own == OwnLinks::Followed && LinkIsUsersOwn(at, st)
                                   ? WhereOwnLinksLead((baseHost == "/" ? "" : baseHost) + "/" + rel.substr(0, end))
                                   : "";
      if (!real.empty()) next = open(real.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (next < 0) {
        close(at);
        if (link) *link = rel.substr(0, end);
        errno = ELOOP;
        return -1;
      }
      if (fstat(next, &st) != 0) st.st_mode = 0;
    }
    close(at);
    if (next < 0) {
      errno = err;
      return -1;
    }
    if (!S_ISDIR(st.st_mode)) {
      close(next);
      if (notFolder) *notFolder = {rel.substr(0, end), (unsigned)st.st_mode};
      errno = ENOTDIR;
      return -1;
    }
    at = next;
  }
  return at;
}

}  // namespace detail

int HeldFolder::OpenFolder(const std::string& rel, std::string* link) {
  if (link) link->clear();
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  return OpenFolderBelow(fd_, host_, rel, OwnLinks::Followed, link);
}

int HeldFolder::OpenDescriptor(const std::string& path, std::string* link) {
  struct stat st;
  return OpenRegular(path, link, &st);
}

int HeldFolder::OpenDescriptor(const std::string& path, std::string* link, struct stat* st) {
  return OpenRegular(path, link, st);
}

int HeldFolder::OpenRegular(const std::string& path, std::string* link, struct stat* st) {
  if (link) link->clear();
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  // A path given as the folder's name and then names below it as a walk of it spells them
  // (the usual case: thousands of files listed, then read) is reached as it is spelled,
  // without looking its names up from the drive's root; only when that finds nothing are
  // they looked up without regard to case.
  const std::string spelled = SpelledBelow(path);
  if (!spelled.empty()) {
    const int fd = OpenHost(spelled, path, link, st);
    if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR) || (link && !link->empty())) return fd;
  }
  return OpenHost(HostPath(path), path, link, st);
}

std::string HeldFolder::SpelledBelow(const std::string& path) const {
  if (path.size() <= suite_.size() || path.compare(0, suite_.size(), suite_) != 0) return "";
  if (!suite_.empty() && suite_.back() != '\\' && suite_.back() != '/') return "";
  const std::string below = path.substr(suite_.size());
  if (below.empty() || below[0] == '\\' || below[0] == '/') return "";
  std::string host = host_ == "/" ? std::string() : host_;
  for (const std::string& part : SplitSuitePath(below)) {
    if (part == "." || part == ".." || (part.size() > 1 && part[1] == ':')) return "";
    host += "/" + SjisToUtf8(part);
  }
  return host;
}

int HeldFolder::OpenHost(const std::string& host, const std::string& path, std::string* link, struct stat* st) {
  if (link) link->clear();
  if (host.size() <= host_.size() + 1 || host.compare(0, host_.size(), host_) != 0 ||
      (host_ != "/" && host[host_.size()] != '/')) {
    errno = EXDEV;
    return -1;
  }
  const size_t relAt = host_ == "/" ? 1 : host_.size() + 1;
  const size_t lastSep = host.rfind('/');
  const std::string rel = lastSep >= relAt ? host.substr(relAt, lastSep - relAt) : std::string();
  const std::string name = host.substr(lastSep + 1);
  auto refuse = [&](const std::string& at) {
    if (link) {
      *link = SuitePath(at);
      if (link->empty()) *link = path;
    }
    errno = ELOOP;
    return -1;
  };

  int dir = fd_;
  if (!rel.empty() && rel == lastRel_ && lastFd_ >= 0) {
    dir = lastFd_;
  } else if (!rel.empty()) {
    if (lastFd_ >= 0) close(lastFd_);
    lastFd_ = -1;
    lastRel_.clear();
    std::string at;
    const int opened = OpenFolder(rel, &at);
    if (opened < 0) {
      if (!at.empty()) return refuse(host.substr(0, relAt) + at);
      return -1;
    }
    lastFd_ = dir = opened;
    lastRel_ = rel;
  }

  if (FileFaultHit(FileStep::Open)) return -1;
  // Without waiting: a FIFO put at the name opens at once and is refused below.
  const int fd = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) return refuse(host);
    // A socket cannot be opened at all: no regular file either.
    if (errno == ENXIO) errno = EINVAL;
    return -1;
  }
  if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  if (UnreadableHit(fd, O_RDONLY)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  // Blocking again: of the flags a descriptor's status can change, it was opened with none
  // but O_NONBLOCK.
  fcntl(fd, F_SETFL, 0);
  return fd;
}

std::string HeldFolder::LinkOnTheWay(const std::string& path) {
  if (fd_ < 0) return "";
  const std::string host = HostPath(path);
  if (host.size() <= host_.size() + 1 || host.compare(0, host_.size(), host_) != 0 ||
      (host_ != "/" && host[host_.size()] != '/'))
    return "";
  const size_t relAt = host_ == "/" ? 1 : host_.size() + 1;
  const size_t lastSep = host.rfind('/');
  const std::string rel = lastSep >= relAt ? host.substr(relAt, lastSep - relAt) : std::string();
  std::string link;
  Fd dir(OpenFolderBelow(fd_, host_, rel, OwnLinks::Refused, &link));
  size_t depth = 0;  // how many names below the folder lead to the link, its own among them
  if (dir.fd < 0) {
    if (link.empty()) return "";  // nothing below a missing name
    depth = 1 + (size_t)std::count(link.begin(), link.end(), '/');
  } else {
    struct stat st;
    if (fstatat(dir.fd, host.c_str() + lastSep + 1, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) return "";
    depth = 1 + (size_t)std::count(host.begin() + (std::ptrdiff_t)relAt, host.end(), '/');
  }
  return LinkNamed(path, (size_t)std::count(host.begin() + (std::ptrdiff_t)relAt, host.end(), '/') + 1, depth);
}

std::string HeldFolder::LinkOnTheWayOfAny(const std::vector<std::string>& paths, const std::function<bool(size_t)>& step,
                                          bool* stopped, const std::function<bool(size_t)>& seen) {
  if (stopped) *stopped = false;
  if (fd_ < 0) return "";
  // What each folder below the held one (by its host path below it) was found to be: the link
  // on its way, or missing, and its names folded for a path spelled in another case. Paths
  // come folder by folder: only the folder of the last one is kept open.
  struct Folder {
    bool missing = false;
    std::string link;
    bool listed = false;
    std::unordered_map<std::string, std::string> byFolded;  // folded Shift-JIS name -> host name
  };
  std::unordered_map<std::string, Folder> folders;
  std::unordered_map<std::string, std::string> hostOf;  // a parent folder's full suite path -> host
  Fd dir;
  std::string dirRel;
  const size_t relAt = host_ == "/" ? 1 : host_.size() + 1;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (step && i % 256 == 0 && step(i)) {
      if (stopped) *stopped = true;
      return "";
    }
    const std::string full = FullSuitePath(paths[i].c_str());
    const size_t sep = LastSuiteSep(full);
    if (sep == std::string::npos || sep + 1 >= full.size()) continue;
    const std::string parent = full.substr(0, sep);
    auto known = hostOf.find(parent);
    if (known == hostOf.end()) {
      std::string h = HostPath(parent);
      while (h.size() > 1 && h.back() == '/') h.pop_back();
      known = hostOf.emplace(parent, std::move(h)).first;
    }
    const std::string& parentHost = known->second;
    std::string rel;
    if (parentHost != host_) {
      if (parentHost.size() <= host_.size() || parentHost.compare(0, host_.size(), host_) != 0 ||
          (host_ != "/" && parentHost[host_.size()] != '/'))
        continue;  // outside the folder
      rel = parentHost.substr(relAt);
    }
    const size_t below = (rel.empty() ? 0 : (size_t)std::count(rel.begin(), rel.end(), '/') + 1) + 1;
    auto [at, fresh] = folders.try_emplace(rel);
    Folder& f = at->second;
    if (!fresh && (f.missing || !f.link.empty())) {
      if (f.missing) continue;  // nothing below a missing name
      return LinkNamed(paths[i], below, 1 + (size_t)std::count(f.link.begin(), f.link.end(), '/'));
    }
    if (dir.fd < 0 || dirRel != rel) {
      if (dir.fd >= 0) close(dir.fd);
      std::string link;
      dir.fd = OpenFolderBelow(fd_, host_, rel, OwnLinks::Refused, &link);
      dirRel = rel;
      if (dir.fd < 0) {
        f.link = link;
        f.missing = link.empty();
        if (f.missing) continue;
        return LinkNamed(paths[i], below, 1 + (size_t)std::count(link.begin(), link.end(), '/'));
      }
    }
    if (seen && seen(i)) continue;
    // The name as the host spells it: as given, else the entry that differs only in case.
    std::string name = SjisToUtf8(full.substr(sep + 1));
    struct stat st;
    bool found = fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!found && errno == ENOENT) {
      if (!f.listed) {
        f.listed = true;
        Fd list(openat(dir.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (DIR* dh = list.fd >= 0 ? fdopendir(list.fd) : nullptr) {
          list.release();
          while (dirent* e = readdir(dh)) f.byFolded.emplace(SjisFoldAscii(Utf8ToSjis(e->d_name)), e->d_name);
          closedir(dh);
        }
      }
      auto other = f.byFolded.find(SjisFoldAscii(full.substr(sep + 1)));
      if (other != f.byFolded.end()) found = fstatat(dir.fd, other->second.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    if (found && S_ISLNK(st.st_mode)) return LinkNamed(paths[i], below, below);
  }
  if (step) step(paths.size());
  return "";
}

std::string HeldFolder::LinkNamed(const std::string& path, size_t below, size_t depth) {
  // Named as the caller spells it: the folder, then as many names of the path below it.
  const std::vector<std::string> parts = SplitSuitePath(FullSuitePath(path.c_str()));
  if (parts.size() < below) return path;
  std::string named = FullSuitePath(path.c_str());
  for (size_t cut = below - depth; cut > 0; --cut) named.resize(LastSuiteSep(named));
  return named;
}

FILE* HeldFolder::Open(const std::string& path, std::string* link, time_t* mtime) {
  struct stat st;
  const int fd = OpenRegular(path, link, &st);
  if (fd < 0) return nullptr;
  if (mtime) *mtime = st.st_mtime;
  return OpenFileStream(fd, ParseOpenMode("rb"), (int64_t)st.st_size);  // closes fd when it fails
}

int HeldFolder::OpenListed(const std::string& path, uint64_t device, uint64_t inode, std::string* link, int64_t* size,
                           time_t* mtime) {
  struct stat st;
  const int fd = OpenRegular(path, link, &st);
  if (fd < 0) return -1;
  if ((uint64_t)st.st_dev != device || (uint64_t)st.st_ino != inode) {
    close(fd);
    errno = ESTALE;
    return -1;
  }
  if (size) *size = (int64_t)st.st_size;
  if (mtime) *mtime = st.st_mtime;
  return fd;
}

long HeldFolder::ReadAt(int fd, uint64_t at, void* buf, size_t n) {
  if (FileFaultHit(FileStep::Read)) return -1;
  for (;;) {
    const ssize_t got = pread(fd, buf, n, (off_t)at);
    if (got < 0 && errno == EINTR) continue;
    return (long)got;
  }
}

bool HeldFolder::Walk(const std::string& sub, const std::function<bool(const std::string&)>& take, bool recurse,
                      const std::vector<std::string>& leaveOut, std::vector<Entry>& out) {
  if (fd_ < 0) return false;
  // The folder's parts as the host spells them, found without regard to case as every path is.
  std::string subHost, subRel;
  for (const std::string& part : SplitSuitePath(sub)) {
    if (part == "." || part == "..") return false;
    std::string named = HostPath(JoinSuitePath(suite_.empty() ? std::string(".") : suite_, subRel.empty() ? part : subRel + "\\" + part));
    const size_t slash = named.rfind('/');
    named = slash == std::string::npos ? part : named.substr(slash + 1);
    subHost += (subHost.empty() ? "" : "/") + named;
    subRel += (subRel.empty() ? "" : "\\") + part;  // as the caller spelled it
  }
  std::string link;
  NotAFolder notFolder;
  Fd start(OpenFolderBelow(fd_, host_, subHost, OwnLinks::Followed, &link, &notFolder));
  if (start.fd < 0) {
    // A link, or something that is no folder (a file, a FIFO), where a folder on the way to
    // sub or sub itself should stand is listed as what it is; nothing below it.
    const std::string& at = !link.empty() ? link : notFolder.rel;
    if (!at.empty()) {
      // Its path below the held folder, in the suite's spelling.
      size_t depth = 0;
      for (char c : at) depth += c == '/';
      std::string rel, name;
      size_t n = 0;
      for (const std::string& p : SplitSuitePath(subRel)) {
        if (n++ > depth) break;
        rel += (rel.empty() ? "" : "\\") + p;
        name = p;
      }
      const Entry::Kind kind = !link.empty()                 ? Entry::Link
                               : S_ISREG(notFolder.mode)     ? Entry::FileForFolder
                                                             : Entry::Odd;
      out.push_back({rel, kind, name, true});
    }
    return false;
  }
  std::vector<std::string> left;
  for (const std::string& l : leaveOut) left.push_back(SjisFoldAscii(l));
  auto leftOut = [&](const std::string& rel) {
    return !left.empty() && std::find(left.begin(), left.end(), SjisFoldAscii(rel)) != left.end();
  };
  // Folder by folder: each opened from the one above it, by name, never through a link.
  struct Folder {
    int fd;
    std::string rel;  // "" or ending with '\\'
    bool spelled;     // every name of rel is the host's
  };
  std::vector<Folder> todo{{start.release(), subRel.empty() ? "" : subRel + "\\", true}};
  stopped_ = false;
  size_t seen = 0;
  // True when the tick stops the walk: the folders not yet walked are let go.
  auto stop = [&] {
    if (!tick_ || !tick_()) return false;
    stopped_ = true;
    for (const Folder& left : todo) close(left.fd);
    todo.clear();
    return true;
  };
  while (!todo.empty()) {
    Folder f = todo.back();
    todo.pop_back();
    Fd held(f.fd);
    Fd list(openat(held.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dh = list.fd >= 0 ? fdopendir(list.fd) : nullptr;
    if (!dh) continue;
    list.release();
    struct Found {
      std::string name, host;
      bool folder;
      Entry::Kind kind;
      int64_t size;
      uint64_t device, inode;
    };
    std::vector<Found> found;
    while (dirent* e = readdir(dh)) {
      const char* nm = e->d_name;
      if (nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0))) continue;
      if (++seen % 256 == 0 && stop()) {
        closedir(dh);
        return false;
      }
      // A regular file the walk does not list costs no look: the folder's entry says what it
      // is (the conversion walks a holder once for all and again for each kind of file in it).
      if (e->d_type == DT_REG && !take(Utf8ToSjis(nm))) continue;
      struct stat st;
      if (fstatat(dirfd(dh), nm, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
      const bool folder = S_ISDIR(st.st_mode);
      // A swap's folder of copies beside its targets (a conversion's or a restore's, staged
      // from another file system) holds the swap's copies and the old files it moved aside
      // until its cleanup took it away: ours, not data, whatever reads the folder meanwhile.
      if (folder && staged::IsNearName(nm) && staged::ListedAsFolderOfCopies(st.st_dev, st.st_ino)) continue;
      const Entry::Kind kind = S_ISREG(st.st_mode) || folder ? Entry::File : S_ISLNK(st.st_mode) ? Entry::Link : Entry::Odd;
      found.push_back({Utf8ToSjis(nm), nm, folder, kind, S_ISREG(st.st_mode) ? (int64_t)st.st_size : -1,
                       (uint64_t)st.st_dev, (uint64_t)st.st_ino});
    }
    closedir(dh);
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return NameBefore(a.name, b.name); });
    std::vector<Folder> below;
    for (const Found& e : found) {
      // A folder of a hundred thousand files takes a while here too.
      if (++seen % 256 == 0 && stop()) {
        for (const Folder& left : below) close(left.fd);
        return false;
      }
      const std::string rel = f.rel + e.name;
      if (leftOut(rel)) continue;
      const bool spelled = f.spelled && !HasSeparator(e.name) && SjisToUtf8(e.name) == e.host;
      if (e.folder) {
        if (!recurse) continue;
        if (HasSeparator(e.name)) {
          out.push_back({rel, Entry::Unnamed, e.name, false});
          continue;
        }
        const int fd = OpenFolderBelow(held.fd, "", e.host, OwnLinks::Refused);
        if (fd >= 0)
          below.push_back({fd, rel + "\\", spelled});
        else if (errno == ELOOP || errno == ENOTDIR)
          out.push_back({rel, Entry::Link, e.name, spelled});  // exchanged for a link since it was listed
        continue;
      }
      if (take(e.name) || (recurse && e.kind == Entry::Link))
        out.push_back({rel, e.kind, e.name, spelled, e.size, e.device, e.inode});
    }
    // The first folder below is walked next, as a listing in name order takes them.
    todo.insert(todo.end(), below.rbegin(), below.rend());
  }
  return true;
}

FILE* OpenUnlinked(const std::string& path, std::string* link, time_t* mtime) {
  if (link) link->clear();
  const std::string full = FullSuitePath(path.c_str());
  std::vector<std::string> parts = SplitSuitePath(full);
  if (parts.size() < 2) {
    errno = ENOENT;
    return nullptr;
  }
  parts.pop_back();
  std::string folder;
  for (const std::string& p : parts) folder += p + "\\";
  HeldFolder held(folder);
  return held.Open(full, link, mtime);
}

}  // namespace plat
