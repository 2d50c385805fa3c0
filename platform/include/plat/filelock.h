// A lock shared by the programs of one machine, held on a lock file by suite path: while
// one holder has it, another (in this or any other process) waits or is told it is busy.
// The system lets go of it when the holder ends, also when it is killed, so a lock is
// never left behind by a program that did not finish.
#pragma once
#include <string>

namespace plat {

class FileLock {
 public:
  // lockFile: a suite path; the file is made when missing and is never removed.
  explicit FileLock(const std::string& lockFile);
  ~FileLock();  // lets go when held
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock without waiting: false when another holder has it or the file
  // cannot be opened (Busy() tells which).
  bool TryLock();
  // Takes the lock, waiting as long as another holder keeps it; false only when the
  // file cannot be opened.
  bool Lock();
  // Takes the lock shared with other shared holders, waiting while a holder has it alone
  // (a held lock turns shared); false only when the file cannot be opened. TryLock finds
  // the lock busy while any shared holder keeps it.
  bool LockShared();
  void Unlock();
  bool Held() const { return fd_ >= 0 && held_; }
  bool Busy() const { return busy_; }  // the last TryLock found another holder

 private:
  bool Open();
  std::string path_;
  int fd_ = -1;
  bool held_ = false;
  bool busy_ = false;
};

}  // namespace plat
