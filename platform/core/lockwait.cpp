// The one wait for a lock file another program holds, and the one box about a failed one.
// The texts given are Shift-JIS, as every box's.
#include "plat/lockwait.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "plat/cp932.h"
#include "plat/msgbox.h"
#include "plat/paths.h"

namespace plat {

namespace {
std::function<void(const std::string&)>& WaitHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
}  // namespace

void SetLockWaitHook(std::function<void(const std::string&)> hook) { WaitHook() = std::move(hook); }

void NoteLockWait(const std::string& lockFile) {
  if (WaitHook()) WaitHook()(lockFile);
}

namespace {
// What a box shows of a lock file: a suite path as the disk spells it, else the name as given.
std::string Shown(const std::string& file) {
  return file.size() > 2 && file[1] == ':' ? DiskSpelling(file) : file;
}
}  // namespace

std::string LockFailureReason(const FileLock& lock) {
  switch (lock.OddFile()) {
    case FileLock::Odd::Folder: return Utf8ToSjis("同じ名前のフォルダがあります");
    case FileLock::Odd::Link: return Utf8ToSjis("同じ名前のリンクがあります");
    case FileLock::Odd::Other: return Utf8ToSjis("通常のファイルではありません");
    case FileLock::Odd::None: break;
  }
  if (lock.LinkOnTheWay()) return Utf8ToSjis("他のユーザーが置けるリンクを通る場所にあります");
  return strerror(lock.Unopened() ? lock.OpenError() : lock.LockError());
}

bool WaitForLock(FileLock& lock, const std::string& file, const std::string& doing, const char* leave, HWND owner,
                 const std::function<bool()>& meanwhile) {
  constexpr int kQuietPolls = 50;  // of a tenth of a second each
  NoteLockWait(file);
  bool left = false;
  for (;;) {
    int polls = 0;
    if (lock.LockWaiting([&] {
          if (meanwhile && !meanwhile()) left = true;
          return !left && ++polls < kQuietPolls;
        }))
      return true;
    if (!lock.Busy() || left) return false;
    const std::string msg = doing + "\n(" + Shown(file) + ")\n\n" + Utf8ToSjis("終わるまで待つ場合は[再試行]、") + leave +
                            Utf8ToSjis("場合は[キャンセル]を押してください。");
    if (MessageBox(owner, msg.c_str(), Utf8ToSjis("確認").c_str(), MB_RETRYCANCEL | MB_ICONINFORMATION) != IDRETRY)
      return false;
  }
}

void SayLockFailure(const FileLock& lock, const std::string& file, const std::string& result, HWND owner) {
  const bool unopened = lock.Unopened();
  const std::string msg = Shown(file) +
                          Utf8ToSjis(unopened ? "\n他のプログラムと共有するロックファイルを開けません。"
                                              : "\n他のプログラムと共有するロックファイルをロックできません。") +
                          "\n" + result + "(" + LockFailureReason(lock) + ")";
  MessageBox(owner, msg.c_str(), Utf8ToSjis("エラー").c_str(), MB_OK | MB_ICONERROR);
}

namespace {
std::mutex g_heldMutex;
std::vector<std::pair<std::string, std::string>>& Held() {  // host path (or the name), suite path
  static std::vector<std::pair<std::string, std::string>> held;
  return held;
}
}  // namespace

void NoteLockHeld(const std::string& lockFile, bool held) {
  std::string key = HostPath(lockFile);
  if (key.empty()) key = lockFile;
  std::lock_guard<std::mutex> lock(g_heldMutex);
  auto& list = Held();
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h.first == key; });
  if (held && it == list.end()) list.emplace_back(key, lockFile);
  if (!held && it != list.end()) list.erase(it);
}

std::vector<std::string> LocksHeld() {
  std::lock_guard<std::mutex> lock(g_heldMutex);
  std::vector<std::string> out;
  for (const auto& h : Held()) out.push_back(h.second);
  return out;
}

const std::vector<DataLockPlace>& DataLockTable() {
  // "\x92\x50\x95\x5b" is the ledgers' folder 単票 in Shift-JIS (this file is compiled as UTF-8).
  static const std::vector<DataLockPlace> table = {{"data\\", "", "stems.lck"},
                                                   {"DATA\\", "\x92\x50\x95\x5b\\", "daichou.lck"}};
  return table;
}

std::vector<std::string> DataLockHostsIn(const std::string& dataHost) {
  std::vector<std::string> out;
  for (const DataLockPlace& p : DataLockTable()) {
    std::string host = dataHost == "/" ? std::string() : dataHost;
    for (const std::string& c : SplitSuitePath(std::string(p.below) + p.name)) host += "/" + SjisToUtf8(c);
    out.push_back(host);
  }
  return out;
}

}  // namespace plat
