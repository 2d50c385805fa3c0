// The wait for a lock file another program holds, and the word about one that fails: one
// wait and one box for every lock of the data, whether a command takes it or a program's
// start that puts back a swap cut short.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "plat/filelock.h"
#include "plat/wintypes.h"

namespace plat {

// Waits for `lock`, which another program holds (the caller's TryLock found it busy): quietly
// for a few seconds, then a box owned by owner that says `doing` (one line), names `file` (the
// suite path the user knows, shown as the disk spells it) and offers 再試行 and キャンセル,
// `leave` saying what キャンセル does ("この操作をやめる"). True once held. False when the user left the wait (lock.Busy()
// then) or the lock failed otherwise (nothing said: SayLockFailure). Asked from the window
// thread only: the box is the window thread's.
// meanwhile (when given) is called every tenth of a second of the wait, before the box and
// after each 再試行 (a progress box that is up keeps painted and takes its 中止): false from it
// leaves the wait at once, without the box (lock.Busy() then).
bool WaitForLock(FileLock& lock, const std::string& file, const std::string& doing, const char* leave, HWND owner,
                 const std::function<bool()>& meanwhile = nullptr);

// Whoever shows the progress of long work while it waits for a lock (the work's progress box):
// keeps it painted for the wait and says whether the user stopped the work there, by one
// click on its 中止. The data locks take it from whole-data work without knowing the box.
class LockWaitShown {
 public:
  virtual ~LockWaitShown() = default;
  virtual bool StoppedWhileWaiting() = 0;
};

// The box that says a lock file could not be opened (an odd file at its name, a link on the
// way, no right) or locked (a share without locks), naming the file and the reason; `result`
// says what did not happen ("この操作は行いませんでした。").
void SayLockFailure(const FileLock& lock, const std::string& file, const std::string& result, HWND owner);
// Why the lock failed (Shift-JIS): what stands at its name or the link on the way in the
// suite's words, else the system's text of the refusal.
std::string LockFailureReason(const FileLock& lock);

// Called with the lock file whenever a wait for a lock another program holds begins
// (nullptr: none).
void SetLockWaitHook(std::function<void(const std::string&)> hook);
void NoteLockWait(const std::string& lockFile);

// The lock files of the data this program holds now (suite paths, each once, in the order they
// were taken): what protects the files of a swap that begins now. The holders of the data's
// locks note each file when it is taken and when its last holder lets go.
void NoteLockHeld(const std::string& lockFile, bool held);
std::vector<std::string> LocksHeld();

// The lock files of a data folder: the one table every road that takes, swaps, saves,
// restores, converts or walks the data asks, and what a start takes before it puts back a
// swap of a data folder. Each is the spelling of the data folder its holders use, the folder
// below it ("" the data folder itself) and the file's name, Shift-JIS, in the order they are
// taken (the stems, then the ledgers).
struct DataLockPlace {
  const char* dataFolder;
  const char* below;
  const char* name;
};
const std::vector<DataLockPlace>& DataLockTable();
// The lock files of the data folder at host path dataHost, host paths in the table's order
// (the names below it as the table spells them).
std::vector<std::string> DataLockHostsIn(const std::string& dataHost);

}  // namespace plat
