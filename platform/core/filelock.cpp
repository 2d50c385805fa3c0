// Locks between programs: flock on an open lock file, which the system drops with the
// descriptor, so a killed holder never leaves the lock taken.
#include "plat/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <thread>

#include "fsutil.h"
#include "plat/paths.h"

namespace plat {

namespace {
// flock, or the failure a test build's lock fault (plat/hooks.h) makes of it.
int Flock(int fd, int how, const std::string& host) {
  if (detail::LockFaultHit(host)) return -1;
  return flock(fd, how);
}

// Programs that found an old lock file open to others at the same moment must not each put
// a new one in its place: the second would replace the first's, and both would hold a lock.
// The making anew is done under a flock of the folder, and only while the name still leads to
// the very file the program opened. The folder is private; a holder of its flock lets go
// within a few steps, and one that does not is waited for no longer than a moment (the old
// file then stays in use).
bool LockFolderOf(const std::string& host, int* dirFd) {
  const size_t cut = host.rfind('/');
  const std::string folder = cut == 0 ? "/" : host.substr(0, cut);
  *dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (*dirFd < 0) return false;
  for (int tries = 0; tries < 200; ++tries) {
    if (flock(*dirFd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  close(*dirFd);
  *dirFd = -1;
  return false;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A new lock file of the user's alone put in place of the one open as `old` at host: made
// under a name of its own beside it and renamed over it. Its descriptor; -1 when the old one
// stays, and -2 when another program made it anew first (the file at the name is then
// opened again).
int MakeAnew(const std::string& host, const struct stat& old) {
  int dirFd = -1;
  if (!LockFolderOf(host, &dirFd)) return -1;
  int fd = -1;
  struct stat now;
  if (lstat(host.c_str(), &now) != 0 || !SameFile(now, old)) {
    fd = -2;
  } else {
    std::string temp = host + ".new-XXXXXX";
    fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd >= 0 && (fchmod(fd, 0600) != 0 || rename(temp.c_str(), host.c_str()) != 0)) {
      unlink(temp.c_str());
      close(fd);
      fd = -1;
    }
  }
  flock(dirFd, LOCK_UN);
  close(dirFd);
  return fd;
}

// Opens the lock file at host without waiting on it (a FIFO would keep the open waiting for
// a writer) and without following a link. The descriptor; -1 with errno set.
int OpenLockFile(const std::string& host, int flags, mode_t mode) {
  return open(host.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, mode);
}

}  // namespace

FileLock::FileLock(const std::string& lockFile, Among among) : path_(lockFile), among_(among) {}

FileLock::~FileLock() {
  Unlock();
  if (fd_ >= 0) close(fd_);
}

bool FileLock::Open() {
  if (fd_ >= 0) return true;
  openError_ = 0;
  notRegular_ = false;
  odd_ = Odd::None;
  linkOnTheWay_ = false;
  std::string host = HostPath(path_);
  if (host.empty()) {
    openError_ = ENOENT;
    return false;
  }
  // Nor through a folder link on the way that another user could have put there: the lock
  // file would be made in a folder of someone else's choosing.
  const std::string folder = detail::WhereOwnLinksLead(detail::HostParent(host));
  if (folder.empty()) {
    openError_ = detail::HostIsDir(detail::HostParent(host)) ? ELOOP : ENOENT;
    linkOnTheWay_ = openError_ == ELOOP;
    return false;
  }
  host = (folder == "/" ? std::string() : folder) + "/" + detail::HostBaseName(host);
  host_ = host;
  // Never through a link, and never anything but a regular file: the lock file is ours,
  // beside the files it guards.
  const mode_t mode = among_ == Among::OwnPrograms ? 0600 : 0644;
  for (int again = 0; again < 3 && fd_ < 0; ++again) {
    fd_ = OpenLockFile(host, O_RDWR | O_CREAT, mode);
    // Another user's lock file: flock needs no write access.
    if (fd_ < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) fd_ = OpenLockFile(host, O_RDONLY, 0);
    if (fd_ < 0) {
      openError_ = errno ? errno : EACCES;
      // A folder, a link, a socket or a device at the name cannot be opened as a lock file:
      // refused as what it is, as a FIFO is.
      struct stat at;
      if (lstat(host.c_str(), &at) == 0 && !S_ISREG(at.st_mode)) {
        openError_ = EINVAL;
        notRegular_ = true;
        odd_ = S_ISDIR(at.st_mode) ? Odd::Folder : S_ISLNK(at.st_mode) ? Odd::Link : Odd::Other;
      }
      return false;
    }
    struct stat st;
    const bool looked = fstat(fd_, &st) == 0;
    if (!looked || !S_ISREG(st.st_mode)) {
      openError_ = looked ? EINVAL : (errno ? errno : EIO);
      notRegular_ = looked;
      odd_ = !looked ? Odd::None : S_ISDIR(st.st_mode) ? Odd::Folder : Odd::Other;
      close(fd_);
      fd_ = -1;
      return false;
    }
    // One made readable by others before (an earlier version did): another user may hold it
    // open, and a change of its mode does not take their descriptor back. A new one of the
    // user's alone takes its place; what they hold is then no lock of the user's.
    if (among_ == Among::OwnPrograms && st.st_uid == geteuid() && (st.st_mode & 077) != 0) {
      const int fresh = MakeAnew(host, st);
      if (fresh != -1) {
        close(fd_);
        fd_ = fresh;  // -2: opened again, as another program made it
      }
    }
  }
  if (fd_ < 0) {
    fd_ = -1;
    openError_ = EAGAIN;
  }
  return fd_ >= 0;
}

bool FileLock::TryLock() { return Try(LOCK_EX); }

bool FileLock::Try(int how) {
  busy_ = false;
  lockError_ = 0;
  if (held_ && how == LOCK_EX) return true;
  if (!Open()) return false;
  while (Flock(fd_, how | LOCK_NB, host_) != 0) {
    if (errno == EINTR) continue;
    busy_ = errno == EWOULDBLOCK;
    if (!busy_) lockError_ = errno ? errno : ENOLCK;
    return false;
  }
  held_ = true;
  return true;
}

bool FileLock::Take(int how) {
  busy_ = false;
  lockError_ = 0;
  if (!Open()) return false;
  while (Flock(fd_, how, host_) != 0) {
    if (errno == EINTR) continue;
    lockError_ = errno ? errno : ENOLCK;
    return false;
  }
  held_ = true;
  return true;
}

bool FileLock::Lock() { return held_ || Take(LOCK_EX); }

bool FileLock::LockWaiting(const std::function<bool()>& keepWaiting, bool shared) {
  while (!Try(shared ? LOCK_SH : LOCK_EX)) {
    if (!busy_ || !keepWaiting()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

bool FileLock::LockShared() { return Take(LOCK_SH); }

void FileLock::Unlock() {
  if (!held_) return;
  flock(fd_, LOCK_UN);
  held_ = false;
}

}  // namespace plat
