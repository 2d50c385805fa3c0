// The one swap of the data, under both data locks.
#include "tirnel3/dataswap.h"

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

}  // namespace

std::vector<std::string> DataLockFilesOf(const std::string& system) {
  if (system.empty()) return DataLockFiles();
  std::string s = system;
  if (s.back() != '\\') s += '\\';
  return {s + "data\\stems.lck", s + "DATA\\単票\\daichou.lck"};
}

std::string SaveRestoreWorkLockFile() { return std::string((const char*)GetWorkDrv()) + "QSYSWORK.LCK"; }

DataSwap::DataSwap(HWND owner, const std::string& staging, const std::string& system)
    : owner_(owner),
      lockFiles_(DataLockFilesOf(system)),
      replace_(std::make_unique<plat::StagedReplace>(staging.empty() ? DataRestoreStaging() : staging)) {
  for (const std::string& lock : lockFiles_) lockKeys_.push_back(Key(lock));
}

bool DataSwap::IsLockFile(const std::string& path) const {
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

bool DataSwap::Lock() {
  if (!locks_) locks_.emplace(owner_, lockFiles_[0], lockFiles_[1]);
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
  locks_.reset();
}

namespace {

// A swap cut short is put back at the next start of a program under both data locks, before
// the program reads anything. While another program holds one, it waits as every wait for
// the data's locks does: quietly for a few seconds, then a box that names the lock, while it
// holds neither; the user waits on, or leaves, and the program then ends without touching the
// half-swapped data.
struct PutBackLocks {
  std::unique_ptr<plat::FileLock> stems, ledgers;
};

std::shared_ptr<void> LockForPutBack(const std::string&) {
  auto held = std::make_shared<PutBackLocks>();
  // Before the program has read its settings the system folder is the one they name.
  std::string system = (const char*)GetSysDrv();
  if (system.empty()) {
    char named[128] = {};
    system = GetPathIni(named);
  }
  if (system.empty()) return held;  // no installation: no data to share
  const std::vector<std::string> files = DataLockFilesOf(system);
  const std::string& stems = files[0];
  const std::string& ledgers = files[1];
  if (plat::HostPath(stems).empty()) return held;
  constexpr DWORD kQuietMs = 5000;
  DWORD start = GetTickCount();
  bool told = false;
  for (;;) {
    held->stems = std::make_unique<plat::FileLock>(stems, plat::FileLock::Among::Users);
    held->ledgers = std::make_unique<plat::FileLock>(ledgers, plat::FileLock::Among::Users);
    // A lock file that cannot be opened is one no other program holds.
    const bool stemsHeld = held->stems->TryLock() || !held->stems->Busy();
    if (stemsHeld && (held->ledgers->TryLock() || !held->ledgers->Busy())) return held;
    held->ledgers.reset();
    held->stems.reset();
    const std::string& busy = stemsHeld ? ledgers : stems;
    if (!told) {
      told = true;
      NoteDataLockWait(busy);
    }
    if (GetTickCount() - start > kQuietMs) {
      const std::string msg =
          "前回中断したデータの入れ替えを元に戻すため、他のプログラムがデータを使い終わるのを待っています。\n(" + busy +
          ")\n\n終わるまで待つ場合は[再試行]、このプログラムを終了する場合は[キャンセル]を押してください。";
      if (MessageBox(nullptr, msg.c_str(), "確認", MB_RETRYCANCEL | MB_ICONINFORMATION) != IDRETRY) return nullptr;
      start = GetTickCount();
    }
    Sleep(100);
  }
}

const bool kPutBackUnderLocks = (plat::SetPutBackGuard(LockForPutBack), true);

}  // namespace
