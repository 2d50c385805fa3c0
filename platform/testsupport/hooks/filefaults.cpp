// The file layer's faults for tests (plat/faultinject.h), through the file layer's hooks
// (plat/hooks.h): registered by the first fault a test makes.
#include "plat/faultinject.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <mutex>

#include "../../core/listings.h"

namespace {

using plat::hook::FileStep;

// Guards the step counts, the step chosen to fail and the identity of the unreadable file. The
// armed flags are atomics outside it, so a hook can answer without taking the lock while no fault
// lives.
std::mutex g_mutex;

std::atomic<bool> g_fileFaultArmed{false};
int g_counts[6] = {};
int g_failStep = 0, g_failNth = 0, g_failErr = EIO;
bool g_fired = false;

bool StepFails(FileStep step) {
  if (!g_fileFaultArmed.load(std::memory_order_relaxed)) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  // Asked again under the lock: the fault may have ended since the first look, and this step must
  // not count for it then.
  if (!g_fileFaultArmed.load(std::memory_order_relaxed)) return false;
  const int s = (int)step;
  const int n = ++g_counts[s];
  // Exactly one step fails: for Write and nth 2, the first write counts 1 and passes, the second
  // counts 2 and fails, the third counts 3 and passes. Counting starts at 1, so nth 0 matches no
  // step.
  if (s != g_failStep || n != g_failNth) return false;
  g_fired = true;
  if (g_failErr == plat::test::kKillAtStep) raise(SIGKILL);
  errno = g_failErr;
  return true;
}

std::atomic<bool> g_unreadableArmed{false};
dev_t g_unreadableDev = 0;
ino_t g_unreadableIno = 0;
int g_refused = 0;

bool ReadRefused(int fd, int flags) {
  if (!g_unreadableArmed.load(std::memory_order_relaxed)) return false;
  // The access mode is masked out of the other open flags; opens for reading and for reading and
  // writing go on to the check.
  if ((flags & O_ACCMODE) == O_WRONLY) return false;
  struct stat st;
  // The open descriptor gives the device and inode, so the file is recognised whichever path or
  // hard link led to it.
  if (fstat(fd, &st) != 0) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_unreadableArmed.load(std::memory_order_relaxed) || st.st_dev != g_unreadableDev ||
      st.st_ino != g_unreadableIno)
    return false;
  ++g_refused;
  errno = EACCES;
  return true;
}

std::atomic<int> g_lockFaultErr{0};
std::atomic<int> g_lockFaults{0};
std::string g_lockFaultPath;  // set while no fault is armed

bool LockRefused(const std::string& hostPath) {
  const int err = g_lockFaultErr.load(std::memory_order_relaxed);
  // An empty path stands for every lock file; otherwise the host path must match as text.
  if (err == 0 || (!g_lockFaultPath.empty() && g_lockFaultPath != hostPath)) return false;
  ++g_lockFaults;
  errno = err;
  return true;
}

std::atomic<unsigned long> g_typeSeen{0};
unsigned long FileSystemType() { return g_typeSeen.load(std::memory_order_relaxed); }

std::atomic<bool> g_notices{true};
std::atomic<unsigned long> g_noticeSwitches{0};
bool ChangeNotices(unsigned long* switches) {
  *switches = g_noticeSwitches.load();
  return g_notices.load();
}

bool Counting() { return g_fileFaultArmed.load(std::memory_order_relaxed); }

const plat::hook::FileHooks kHooks{Counting, StepFails, ReadRefused, LockRefused, FileSystemType, ChangeNotices};

void Register() { plat::hook::g_file.store(&kHooks); }

}  // namespace

namespace plat::test {

const char* FileStepName(FileStep step) {
  switch (step) {
    case FileStep::Open: return "open";
    case FileStep::Write: return "write";
    case FileStep::Sync: return "sync";
    case FileStep::Rename: return "rename";
    case FileStep::Read: return "read";
    case FileStep::Remove: return "remove";
  }
  return "?";
}

FileFault::FileFault(FileStep step, int nth, int err) {
  Register();
  std::lock_guard<std::mutex> lock(g_mutex);
  for (int& c : g_counts) c = 0;
  g_failStep = (int)step;
  g_failNth = nth;
  g_failErr = err;
  g_fired = false;
  g_fileFaultArmed.store(true);
}

FileFault::~FileFault() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_fileFaultArmed.store(false);
}

int FileFault::Count(FileStep step) const {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_counts[(int)step];
}

bool FileFault::Fired() const {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_fired;
}

UnreadableFile::UnreadableFile(const std::string& hostPath) {
  Register();
  struct stat st {};
  const bool found = stat(hostPath.c_str(), &st) == 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_unreadableDev = st.st_dev;
  g_unreadableIno = st.st_ino;
  g_refused = 0;
  // Armed only when stat found the file. For a missing one the zeroed identity is stored but no
  // open is refused.
  g_unreadableArmed.store(found);
}

UnreadableFile::~UnreadableFile() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_unreadableArmed.store(false);
}

int UnreadableFile::Refused() const {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_refused;
}

LockFault::LockFault(int err, const std::string& hostPath) {
  Register();
  g_lockFaults = 0;
  g_lockFaultPath = hostPath;
  // A nonzero code is what arms the fault, so it is set after the count and the path.
  g_lockFaultErr = err;
}
LockFault::~LockFault() {
  // Disarmed before the path is emptied, since an empty path with a code still set would match
  // every lock file.
  g_lockFaultErr = 0;
  g_lockFaultPath.clear();
}
int LockFault::Refused() const { return g_lockFaults.load(); }

void UseChangeNotices(bool use) {
  Register();
  g_notices.store(use);
  // Raised on each call, even when the setting stays the same, so a changed number tells the file
  // layer of a switch.
  ++g_noticeSwitches;
}

void TakeFileSystemsAs(unsigned long type) {
  Register();
  g_typeSeen.store(type, std::memory_order_relaxed);
}

unsigned long FolderReads() { return plat::detail::FolderReads(); }

}  // namespace plat::test
