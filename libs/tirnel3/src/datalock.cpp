// The one lock type of the installation's data: a flock shared by every program, a quiet
// wait, then a box that names the lock; every failure said once.
#include "tirnel3/datalock.h"

#include <cstring>
#include <map>
#include <mutex>
#include <memory>
#include <thread>
#include <vector>

#include "plat/cp932.h"
#include "plat/filelock.h"
#include "plat/files.h"
#include "plat/lockwait.h"
#include "plat/msgbox.h"
#include "plat/msgboxhold.h"
#include "plat/paths.h"
#include "tirnel3/datalockfiles.h"
#include "tirnel3/ledger.h"
#include "tirnel3/stemlock.h"

namespace {

// The locks this program holds, by host path, with the number of their holders. The holders
// take and let go on the window thread, but a box asked on any thread looks here whether it
// has to wait (HoldBoxUntilUnlocked), as does DataLocksHeld: every look goes under g_holdsMutex.
struct Shared {
  std::unique_ptr<plat::FileLock> lock;
  int depth = 0;
  std::string file;  // the suite path it was taken by
};
std::mutex g_holdsMutex;
std::map<std::string, Shared>& Holds() {
  static std::map<std::string, Shared> held;
  return held;
}
// What waits for this program to hold no data lock.
std::vector<std::function<void()>>& AfterLocks() {
  static std::vector<std::function<void()>> after;
  return after;
}
// The thread that took the locks held now: its boxes wait for them to go.
std::thread::id& HolderThread() {
  static std::thread::id holder;
  return holder;
}

// Runs what waits for the locks once none is held; called without g_holdsMutex (what runs may
// ask a box, which looks at the holds).
void RunAfterLocks() {
  for (;;) {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard<std::mutex> guard(g_holdsMutex);
      if (!Holds().empty() || AfterLocks().empty()) return;
      now.swap(AfterLocks());
    }
    for (std::function<void()>& f : now) f();
  }
}

// A box that only tells, asked by the holder while it holds a data lock, shows once the last
// one is let go: nobody waits on its reader. Installed with the first lock taken.
bool HoldBoxUntilUnlocked(const plat::MessageBoxRecord& box) {
  std::lock_guard<std::mutex> guard(g_holdsMutex);
  if (Holds().empty() || std::this_thread::get_id() != HolderThread()) return false;
  AfterLocks().push_back([box] { MessageBox(box.owner, box.text.c_str(), box.caption.c_str(), box.type); });
  return true;
}

// Called with g_holdsMutex held, once the lock is in Holds().
void NoteHeld() {
  static bool installed = false;
  if (!installed) plat::SetMessageBoxHold(&HoldBoxUntilUnlocked);
  installed = true;
  if (Holds().size() == 1) HolderThread() = std::this_thread::get_id();
}

}  // namespace

DataLock::DataLock(const std::string& lockFile, const char* doing, HWND owner, bool wait, plat::LockWaitShown* shown) {
  const std::string host = plat::HostPath(lockFile);
  key_ = host.empty() ? lockFile : host;
  if (JoinHolders()) return;
  // The lock file is made where it is missing, its folder too (a data folder whose ledgers
  // were never opened has no 単票 yet): a save or restore of the data takes the ledger lock.
  if (const char* cut = _mbsrchr(lockFile.c_str(), '\\'); cut && cut != lockFile.c_str())
    plat::MakeDirs(lockFile.substr(0, (size_t)(cut - lockFile.c_str())));
  auto lock = std::make_unique<plat::FileLock>(lockFile, plat::FileLock::Among::Users);
  bool held = lock->TryLock();
  if (!held && lock->Busy() && !wait) outcome_ = Outcome::Busy;
  bool stopped = false;
  if (!held && lock->Busy() && wait) {
    // The work's box stays painted and its 中止 is taken while it waits.
    std::function<bool()> meanwhile;
    if (shown) meanwhile = [&] { return !(stopped = shown->StoppedWhileWaiting()); };
    held = plat::WaitForLock(*lock, lockFile, doing, "この操作をやめる", owner, meanwhile);
  }
  // The wait runs the program's messages: another holder of this program may have come and
  // gone meanwhile. The map is looked at anew here, never through a reference taken before.
  if (held) {
    {
      std::lock_guard<std::mutex> guard(g_holdsMutex);
      Shared& s = Holds()[key_];
      s.lock = std::move(lock);
      s.depth = 1;
      s.file = lockFile;
      NoteHeld();
    }
    plat::NoteLockHeld(lockFile, true);
    outcome_ = Outcome::Held;
    return;
  }
  if (stopped) {
    outcome_ = Outcome::Stopped;
    return;
  }
  if (lock->Unopened() || lock->LockError() != 0) {
    outcome_ = lock->Unopened() ? Outcome::Unopened : Outcome::Refused;
    plat::SayLockFailure(*lock, lockFile, "この操作は行いませんでした。", owner);
  }
}

bool DataLock::JoinHolders() {
  std::lock_guard<std::mutex> guard(g_holdsMutex);
  auto it = Holds().find(key_);
  if (it == Holds().end() || it->second.depth <= 0) return false;
  ++it->second.depth;
  outcome_ = Outcome::Held;
  return true;
}

DataLock::~DataLock() { Release(); }

void DataLock::Release() {
  if (outcome_ != Outcome::Held) return;
  outcome_ = Outcome::Left;
  std::string gone;
  std::unique_ptr<plat::FileLock> lock;  // let go after the map no longer names it
  {
    std::lock_guard<std::mutex> guard(g_holdsMutex);
    auto it = Holds().find(key_);
    if (it != Holds().end() && --it->second.depth <= 0) {
      gone = it->second.file;
      lock = std::move(it->second.lock);
      Holds().erase(it);
    }
  }
  lock.reset();
  if (!gone.empty()) plat::NoteLockHeld(gone, false);
  RunAfterLocks();
}

bool DataLocksHeld() {
  std::lock_guard<std::mutex> guard(g_holdsMutex);
  return !Holds().empty();
}

void AfterDataLocks(std::function<void()> then) {
  {
    std::lock_guard<std::mutex> guard(g_holdsMutex);
    AfterLocks().push_back(std::move(then));
  }
  RunAfterLocks();
}

namespace {
constexpr const char kStemsDoing[] = "他のプログラムが得意先・見積のファイルを変更しています。";
constexpr const char kLedgersDoing[] = "他のプログラムが台帳のファイルを変更しています。";
}  // namespace

StemDataLock::StemDataLock(HWND owner, bool wait) : DataLock(StemLockFile(), kStemsDoing, owner, wait) {}

LedgerDataLock::LedgerDataLock(HWND owner, const char* folder, int kind, bool wait)
    : DataLock(TanpyouLockFile(folder, kind), kLedgersDoing, owner, wait) {}

AllDataLocks::AllDataLocks(HWND owner, plat::LockWaitShown* shown) : AllDataLocks(owner, shown, DataLockFiles()) {}

AllDataLocks::AllDataLocks(HWND owner, plat::LockWaitShown* shown, const std::vector<std::string>& files)
    : AllDataLocks(owner, shown, files[0], files[1]) {}

AllDataLocks::AllDataLocks(HWND owner, plat::LockWaitShown* shown, const std::string& stemLock, const std::string& ledgerLock) {
  for (;;) {
    stems_.emplace(stemLock, kStemsDoing, owner, true, shown);
    if (!*stems_) {
      stopped_ = stems_->outcome() == DataLock::Outcome::Stopped;
      return;
    }
    ledgers_.emplace(ledgerLock, kLedgersDoing, owner, false);
    if (*ledgers_ || ledgers_->outcome() != DataLock::Outcome::Busy) return;
    // Another program has the ledgers: the stems are let go while this waits for them, so
    // that nobody waits on this program's box; then both are taken again in their order.
    Release();
    {
      DataLock wait(ledgerLock, kLedgersDoing, owner, true, shown);
      if (!wait) {
        stopped_ = wait.outcome() == DataLock::Outcome::Stopped;
        return;
      }
    }
  }
}

void AllDataLocks::Release() {
  ledgers_.reset();
  stems_.reset();
}

void SetDataLockWaitHook(std::function<void(const std::string&)> hook) { plat::SetLockWaitHook(std::move(hook)); }

void NoteDataLockWait(const std::string& lockFile) { plat::NoteLockWait(lockFile); }
