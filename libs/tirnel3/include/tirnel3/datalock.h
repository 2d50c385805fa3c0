// The one lock type of the installation's data.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plat/wintypes.h"

namespace plat {
class LockWaitShown;
}

// Held while a program reads and changes records that another program of the installation
// may change too: a flock on a lock file beside the data. Holders nested in one program
// share the one lock of their file, so a command may call another that takes it too.
//
// The constructor takes it: at once when it is free; while another program holds it,
// quietly for a few seconds, then a box (owned by owner) says what the other program does
// (`doing`, one line) and names the lock file, and the user may wait on or leave. A lock
// file that cannot be opened, or a lock the system refuses (a share without locks), is said
// in a box that names the file and the reason. Each failure is said once, here: the caller
// asks and goes no further, without a message of its own about the lock:
//
//   DataLock lock(file, doing, owner);
//   if (!lock) return 0;
class DataLock {
 public:
  // Stopped: the user clicked 中止 of the progress box while it waited.
  enum class Outcome { Held, Left, Busy, Unopened, Refused, Stopped };
  // wait false: a lock another program holds is not waited for (Busy, nothing said).
  // shown: the progress box of the work that waits (nullptr: none), kept painted while it
  // waits; its 中止 leaves the wait.
  DataLock(const std::string& lockFile, const char* doing, HWND owner, bool wait = true,
           plat::LockWaitShown* shown = nullptr);
  ~DataLock();
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;
  explicit operator bool() const { return outcome_ == Outcome::Held; }
  bool Held() const { return outcome_ == Outcome::Held; }
  Outcome outcome() const { return outcome_; }
  // Lets go early (the file's lock goes when its last holder in this program lets go).
  void Release();

 private:
  // Another holder of this program has the lock: this one shares it. True when it did.
  bool JoinHolders();

  std::string key_;
  Outcome outcome_ = Outcome::Left;
};

// The cabinets' stem lock (StemLockFile): groups, shelves, drawers and the stems they give.
class StemDataLock : public DataLock {
 public:
  explicit StemDataLock(HWND owner, bool wait = true);
};

// The ledgers' lock of a single-sheet data folder (TanpyouLockFile): ledger and entry files.
class LedgerDataLock : public DataLock {
 public:
  explicit LedgerDataLock(HWND owner, const char* folder = nullptr, int kind = 3, bool wait = true);
};

// Both locks of the data, taken in the one order every holder of both keeps (the stems,
// then the ledgers), for work on the whole data folder: the system save while it reads the
// data, the system restore around its swap. Held when both are; the first failure is said
// and the second lock is not tried. While it waits for one of them (and shows the box of
// the wait) it holds neither.
//
// Work on the whole data is long work: its progress box (`shown`) is made before the locks
// are asked for, so that it is on the screen from the first second of a wait for another
// program; the wait keeps it painted and one click on its 中止 (asked and answered: no lock
// is held meanwhile) leaves the wait. The work then ends as its 中止 ends it elsewhere,
// having changed nothing. shown nullptr: a holder without a box (one that nests in another
// holder, a program without a window).
class AllDataLocks {
 public:
  AllDataLocks(HWND owner, plat::LockWaitShown* shown);
  // The locks of another installation's data (a conversion's target), by their files
  // (DataLockFilesOf).
  AllDataLocks(HWND owner, plat::LockWaitShown* shown, const std::vector<std::string>& files);
  AllDataLocks(HWND owner, plat::LockWaitShown* shown, const std::string& stemLock, const std::string& ledgerLock);
  AllDataLocks(const AllDataLocks&) = delete;
  AllDataLocks& operator=(const AllDataLocks&) = delete;
  explicit operator bool() const { return ledgers_ && ledgers_->Held(); }
  // The user left the wait by 中止 of the progress box (false once held).
  bool Stopped() const { return stopped_; }
  void Release();  // the ledgers, then the stems

 private:
  std::optional<DataLock> stems_;
  std::optional<DataLock> ledgers_;
  bool stopped_ = false;
};

// Whether this program holds a data lock now.
bool DataLocksHeld();
// Runs `then` (a box that tells the user something) once this program holds no data lock:
// at once when it holds none, otherwise when its last one is let go. No lock is held over a
// box, so no other program waits on a user who reads one.
void AfterDataLocks(std::function<void()> then);

// Called with the lock file when a DataLock has to wait for another program (nullptr: none).
void SetDataLockWaitHook(std::function<void(const std::string&)> hook);
// For the holders that wait by other means: tells the hook that one waits for lockFile.
void NoteDataLockWait(const std::string& lockFile);
