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
// flock, or the failure the tests' lock fault (plat/faultinject.h) makes of it.
int Flock(int fd, int how, const std::string& host) {
  if (detail::LockFaultHit(host)) return -1;
  return flock(fd, how);
}

// A new lock file of the user's alone put in place of the one at host: made under a name of
// its own beside it and renamed over it. Its descriptor, or -1 (the old one then stays).
int MakeAnew(const std::string& host) {
  std::string temp = host + ".new-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  if (fchmod(fd, 0600) != 0 || rename(temp.c_str(), host.c_str()) != 0) {
    unlink(temp.c_str());
    close(fd);
    return -1;
  }
  return fd;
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
  const std::string host = HostPath(path_);
  host_ = host;
  if (host.empty()) {
    openError_ = ENOENT;
    return false;
  }
  // Never through a link: the lock file is ours, beside the files it guards.
  const mode_t mode = among_ == Among::OwnPrograms ? 0600 : 0644;
  fd_ = open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd_ >= 0) {
    // One made readable by others before (an earlier version did): another user may hold it
    // open, and a change of its mode does not take their descriptor back. A new one of the
    // user's alone takes its place; what they hold is then no lock of the user's.
    struct stat st;
    if (among_ == Among::OwnPrograms && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & 077) != 0) {
      const int fresh = MakeAnew(host);
      if (fresh >= 0) {
        close(fd_);
        fd_ = fresh;
      }
    }
    return true;
  }
  // Another user's lock file: flock needs no write access.
  if (errno == EACCES || errno == EPERM || errno == EROFS)
    fd_ = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) openError_ = errno ? errno : EACCES;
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
