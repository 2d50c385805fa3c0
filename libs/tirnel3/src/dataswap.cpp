// The one swap of the data, under both data locks.
#include "tirnel3/dataswap.h"

#include <algorithm>

#include "plat/cp932.h"
#include "plat/filelock.h"
#include "plat/msgbox.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/stagedreplace.h"
#include "tirnel3/datarestore.h"
#include "tirnel3/startup.h"

namespace {

// Host paths without a trailing separator, for comparing two spellings of one file.
std::string Key(const std::string& suitePath) {
  std::string host = plat::HostPath(suitePath);
  if (host.empty()) host = plat::SjisFoldAscii(suitePath);
  while (host.size() > 1 && (host.back() == '/' || host.back() == '\\')) host.pop_back();
  return host;
}

// The last name of a suite path, its ASCII letters folded.
std::string NameOf(const std::string& suitePath) {
  const std::vector<std::string> parts = plat::SplitSuitePath(suitePath);
  return parts.empty() ? std::string() : plat::SjisFoldAscii(parts.back());
}

}  // namespace

std::string SaveRestoreWorkLockFile() { return std::string((const char*)GetWorkDrv()) + "QSYSWORK.LCK"; }

DataSwap::DataSwap(HWND owner, const std::string& staging, const std::string& system)
    : owner_(owner),
      lockFiles_(DataLockFilesOf(system)),
      replace_(std::make_unique<plat::StagedReplace>(staging.empty() ? DataRestoreStaging() : staging)) {
  for (const std::string& lock : lockFiles_) {
    lockKeys_.push_back(Key(lock));
    lockNames_.push_back(NameOf(lock));
  }
}

bool DataSwap::IsLockFile(const std::string& path) const {
  // Only a path with a lock file's name is looked up on the host: a swap stages thousands of
  // files.
  const std::string name = NameOf(path);
  if (std::find(lockNames_.begin(), lockNames_.end(), name) == lockNames_.end()) return false;
  const std::string key = Key(path);
  for (const std::string& lock : lockKeys_)
    if (lock == key) return true;
  return false;
}

bool DataSwap::HoldsLockFile(const std::string& folder) const {
  const std::string key = Key(folder) + "/";
  for (const std::string& lock : lockKeys_)
    if (lock.compare(0, key.size(), key) == 0) return true;
  return false;
}

DataSwap::~DataSwap() { Release(); }

bool DataSwap::Lock(plat::LockWaitShown* shown) {
  if (!locks_) locks_.emplace(owner_, shown, lockFiles_[0], lockFiles_[1]);
  return Locked();
}

bool DataSwap::Locked() const { return locks_ && *locks_; }

bool DataSwap::Begin() {
  begun_ = Locked() && replace_->Begin();
  committed_ = false;
  return begun_;
}

plat::StagedReplace& DataSwap::Replace() { return *replace_; }

std::string DataSwap::Stage(const std::string& target, const std::string& stagedName) {
  return IsLockFile(target) ? "" : replace_->Stage(target, stagedName);
}

std::string DataSwap::StageTree(const std::string& target, const std::string& stagedName) {
  return HoldsLockFile(target) ? "" : replace_->StageTree(target, stagedName);
}

void DataSwap::Clear(const std::string& target) {
  if (!IsLockFile(target)) replace_->Clear(target);
}

bool DataSwap::Commit() {
  committed_ = begun_ && Locked() && replace_->Commit();
  return committed_;
}

void DataSwap::Release() {
  // A replace that did not stand leaves nothing staged behind the locks.
  if (begun_ && !committed_) replace_->Abandon();
  begun_ = false;
  const bool held = locks_.has_value();
  locks_.reset();
  // What a put-back of Begin() had to say (said with no lock held, on the window thread).
  if (held) {
    HWND owner = owner_;
    AfterDataLocks([owner] { plat::ShowPutBackNotices(owner); });
  }
}
