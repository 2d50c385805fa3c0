// Files below a folder held open, reached without following a link.
#include "plat/heldfolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "fsutil.h"
#include "plat/paths.h"

using namespace plat::detail;

namespace plat {

HeldFolder::HeldFolder(const std::string& folder) {
  host_ = HostPath(folder.empty() ? std::string(".") : folder);
  while (host_.size() > 1 && host_.back() == '/') host_.pop_back();
  // The folder itself is taken as its name leads to it: the caller named it.
  if (!host_.empty()) fd_ = open(host_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

HeldFolder::~HeldFolder() {
  if (lastFd_ >= 0) close(lastFd_);
  if (fd_ >= 0) close(fd_);
}

FILE* HeldFolder::Open(const std::string& path, std::string* link, time_t* mtime) {
  if (link) link->clear();
  if (fd_ < 0) {
    errno = EBADF;
    return nullptr;
  }
  // The names below the folder as the host spells them.
  const std::string host = HostPath(path);
  if (host.size() <= host_.size() + 1 || host.compare(0, host_.size(), host_) != 0 ||
      (host_ != "/" && host[host_.size()] != '/')) {
    errno = EXDEV;
    return nullptr;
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
    return nullptr;
  };

  int dir = fd_;
  if (!rel.empty() && rel == lastRel_ && lastFd_ >= 0) {
    dir = lastFd_;
  } else if (!rel.empty()) {
    if (lastFd_ >= 0) close(lastFd_);
    lastFd_ = -1;
    lastRel_.clear();
    int at = fd_;
    for (size_t from = 0; from <= rel.size();) {
      size_t end = rel.find('/', from);
      if (end == std::string::npos) end = rel.size();
      const std::string part = rel.substr(from, end - from);
      const int next = openat(at, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
      const int err = errno;
      struct stat st;
      const bool isDir = next >= 0 && fstat(next, &st) == 0 && S_ISDIR(st.st_mode);
      const bool isLink = next >= 0 && !isDir && S_ISLNK(st.st_mode);
      if (at != fd_) close(at);
      if (!isDir) {
        if (next >= 0) close(next);
        if (isLink) return refuse(host.substr(0, relAt + end));
        errno = next >= 0 ? ENOTDIR : err;
        return nullptr;
      }
      at = next;
      from = end + 1;
    }
    lastFd_ = dir = at;
    lastRel_ = rel;
  }

  if (FileFaultHit(FileStep::Open)) return nullptr;
  // Without waiting: a FIFO put at the name opens at once and is refused below.
  const int fd = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) return refuse(host);
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  if (UnreadableHit(fd, O_RDONLY)) {
    close(fd);
    errno = EACCES;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (mtime) *mtime = st.st_mtime;
  return OpenFileStream(fd, ParseOpenMode("rb"), (int64_t)st.st_size);  // closes fd when it fails
}

}  // namespace plat
