// A lock shared by the programs of one machine, held on a lock file by suite path: while
// one holder has it, another (in this or any other process) waits or is told it is busy.
// The system lets go of it when the holder ends, also when it is killed, so a lock is
// never left behind by a program that did not finish.
//
// A lock file the programs of one user share is made readable by its owner only: whoever can
// open a lock file can hold the lock. One that the users of a shared folder share by design
// is made readable by all; a user who cannot open it for writing (another user's file) opens
// it for reading, which holds the lock just the same.
#pragma once
#include <functional>
#include <string>

namespace plat {

class FileLock {
 public:
  enum class Among { OwnPrograms, Users };
  // lockFile: a suite path; the file is made when missing and is never removed. among:
  // who shares it: the user's own programs (the file is the user's alone) or the users of
  // a shared folder.
  explicit FileLock(const std::string& lockFile, Among among = Among::OwnPrograms);
  ~FileLock();  // lets go when held
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock without waiting: false when another holder has it, the file cannot be
  // opened or the system refuses the lock (Busy(), Unopened(), LockError() tell which).
  bool TryLock();
  // Takes the lock, waiting as long as another holder keeps it; false only when the
  // file cannot be opened or the system refuses the lock.
  bool Lock();
  // Takes the lock shared with other shared holders, waiting while a holder has it alone
  // (a held lock turns shared); false only when the file cannot be opened or the system
  // refuses the lock. TryLock finds the lock busy while any shared holder keeps it.
  bool LockShared();
  // Takes the lock (shared: as LockShared does), asking keepWaiting() about every tenth of
  // a second while another holder keeps it: false when it answers false (the user gave up
  // waiting), the file cannot be opened or the system refuses the lock.
  bool LockWaiting(const std::function<bool()>& keepWaiting, bool shared = false);
  void Unlock();
  bool Held() const { return fd_ >= 0 && held_; }
  bool Busy() const { return busy_; }  // the last TryLock found another holder
  // The lock file could not be opened, even for reading (errno of the open in OpenError()).
  bool Unopened() const { return openError_ != 0; }
  int OpenError() const { return openError_; }
  // Of an unopened lock: what is at the lock file's name is no regular file (a folder, a
  // link, a FIFO, a device, a socket): it is not opened and nothing waits on it.
  bool NotRegular() const { return notRegular_; }
  enum class Odd { None, Folder, Link, Other };
  Odd OddFile() const { return odd_; }
  // Of an unopened lock: the way to it passes a link another user could have put there.
  bool LinkOnTheWay() const { return linkOnTheWay_; }
  // The last flock failed otherwise than on another holder (a share without locks answers
  // ENOLCK, some EBADF or EINVAL): its errno, 0 when none did. Nothing is held then.
  int LockError() const { return lockError_; }

 private:
  bool Open();
  bool Try(int how);  // flock without waiting
  bool Take(int how);  // flock, waiting
  std::string path_;
  std::string host_;  // of the open file
  Among among_;
  int fd_ = -1;
  int openError_ = 0;
  int lockError_ = 0;
  bool held_ = false;
  bool busy_ = false;
  bool notRegular_ = false;
  Odd odd_ = Odd::None;
  bool linkOnTheWay_ = false;
};

}  // namespace plat
