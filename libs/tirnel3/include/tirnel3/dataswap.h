// The one road by which the data folder changes all at once.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plat/wintypes.h"
#include "tirnel3/datalock.h"
#include "tirnel3/datalockfiles.h"

namespace plat {
class StagedReplace;
}

// A swap of the data (the whole data folder or a year of it): the system restore, its undo,
// the restore of a backup, the put-back of a swap cut short and the conversion of an older
// installation all go through it. It holds both data locks, taken here in their order with
// the usual wait and box, from Lock() until Release() (or its end), so that no cabinet or
// ledger reads or writes the data while it is read for the swap, staged or swapped; a
// staged replace through `staging` runs under them. The lock files are no data: a file
// staged or cleared under a lock file's name is passed over, and a folder that holds a lock
// file is never replaced whole.
//
// The caller shows no box while the locks are held: what it has to say, it says after
// Release().
class DataSwap {
 public:
  // staging "": the restores' staging folder. system: the folder of the installation whose
  // data it swaps ("" this one's), whose lock files it takes.
  explicit DataSwap(HWND owner, const std::string& staging = "", const std::string& system = "");
  ~DataSwap();
  DataSwap(const DataSwap&) = delete;
  DataSwap& operator=(const DataSwap&) = delete;

  // Takes both locks (once; a second call answers whether they are held), with `shown`, the
  // progress box of the work, up and painted while it waits (AllDataLocks). False when the
  // user left the wait (by 中止 of that box: Stopped()) or a lock failed (said by the lock).
  bool Lock(plat::LockWaitShown* shown);
  bool Locked() const;
  bool Stopped() const { return locks_ && locks_->Stopped(); }
  // Under the locks: begins the staged replace, which first puts back a swap cut short in
  // the staging folder. False when the locks are not held or the put-back failed (Replace()
  // says why, LeftOver() names the folder of a swap that cannot be put back).
  bool Begin();
  plat::StagedReplace& Replace();

  // A file (suite path) the swap replaces or creates; "" for a lock file, which stays.
  std::string Stage(const std::string& target, const std::string& stagedName = "");
  // A folder replaced whole; "" when it holds a lock file (stage its files one by one).
  std::string StageTree(const std::string& target, const std::string& stagedName = "");
  // A file that is gone after the swap; a lock file is passed over.
  void Clear(const std::string& target);
  // Swaps under the locks. True when the new state stands.
  bool Commit();
  // Lets the locks go; a replace begun and not committed is abandoned first (its staging
  // folder goes, no target was touched).
  void Release();

  // Whether a suite path names one of the lock files, or a folder that holds one.
  bool IsLockFile(const std::string& path) const;
  bool HoldsLockFile(const std::string& folder) const;

 private:
  HWND owner_;
  std::vector<std::string> lockFiles_;  // the stems', the ledgers'
  std::vector<std::string> lockKeys_;   // their host paths
  std::vector<std::string> lockNames_;  // their last names, folded
  std::unique_ptr<plat::StagedReplace> replace_;
  std::optional<AllDataLocks> locks_;
  bool begun_ = false, committed_ = false;
};

// The lock file a system save or restore holds in the work folder while it works.
std::string SaveRestoreWorkLockFile();
