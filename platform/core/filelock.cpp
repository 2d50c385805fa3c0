// Locks between programs: flock on an open lock file, which the system drops with the
// descriptor, so a killed holder never leaves the lock taken.
#include "plat/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "plat/paths.h"

namespace plat {

FileLock::FileLock(const std::string& lockFile) : path_(lockFile) {}

FileLock::~FileLock() {
  Unlock();
  if (fd_ >= 0) close(fd_);
}

bool FileLock::Open() {
  if (fd_ >= 0) return true;
  const std::string host = HostPath(path_);
  if (host.empty()) return false;
  // Never through a link: the lock file is ours, beside the files it guards.
  fd_ = open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  return fd_ >= 0;
}

bool FileLock::TryLock() {
  busy_ = false;
  if (held_) return true;
  if (!Open()) return false;
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    busy_ = errno == EWOULDBLOCK;
    return false;
  }
  held_ = true;
  return true;
}

bool FileLock::Lock() {
  if (held_) return true;
  if (!Open()) return false;
  while (flock(fd_, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  held_ = true;
  return true;
}

bool FileLock::LockShared() {
  if (!Open()) return false;
  while (flock(fd_, LOCK_SH) != 0)
    if (errno != EINTR) return false;
  held_ = true;
  return true;
}

void FileLock::Unlock() {
  if (!held_) return;
  flock(fd_, LOCK_UN);
  held_ = false;
}

}  // namespace plat
