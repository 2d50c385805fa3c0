// Locks between programs: flock on an open lock file, which the system drops with the
// descriptor, so a killed holder never leaves the lock taken.
#include "plat/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
    // One made readable by all before: no other user shares a lock of the user's own.
    struct stat st;
    if (among_ == Among::OwnPrograms && fstat(fd_, &st) == 0 && st.st_uid == geteuid() &&
        (st.st_mode & 077) != 0)
      (void)fchmod(fd_, st.st_mode & 0700);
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
