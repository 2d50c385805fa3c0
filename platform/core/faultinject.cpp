// The file layer's fault seam for tests (plat/faultinject.h).
#include "plat/faultinject.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <mutex>

#include "fsutil.h"

namespace plat::detail {

std::atomic<bool> g_fileFaultArmed{false};

namespace {

std::mutex g_mutex;
// Indexed by the value of FileStep, so each value must stay below 6.
int g_counts[6] = {};
int g_failStep = 0, g_failNth = 0, g_failErr = EIO;
bool g_fired = false;

}  // namespace

bool FileFaultHitSlow(plat::test::FileStep step) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Looked at again under the lock: the fault may have been disarmed while this call waited, and
  // such a call is not counted.
  if (!g_fileFaultArmed.load(std::memory_order_relaxed)) return false;
  const int s = (int)step;
  const int n = ++g_counts[s];
  // Counting starts at 1 and a single call fails: with nth 3, calls 1 and 2 pass, the third fails
  // and the fourth passes again. An nth of 0 fails nothing and just counts.
  if (s != g_failStep || n != g_failNth) return false;
  g_fired = true;
  // SIGKILL cannot be caught, so the process ends here with no destructor or cleanup run, as when
  // a program is killed between two steps.
  if (g_failErr == plat::test::kKillAtStep) raise(SIGKILL);
  errno = g_failErr;
  return true;
}

std::atomic<bool> g_unreadableArmed{false};

namespace {

dev_t g_unreadableDev = 0;
ino_t g_unreadableIno = 0;
int g_refused = 0;

}  // namespace

bool UnreadableHitSlow(int fd, int flags) {
  if ((flags & O_ACCMODE) == O_WRONLY) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  // Device and inode decide, not the name, so the file is also refused when opened through another
  // hard link or path.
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

bool LockFaultHitSlow(const std::string& hostPath) {
  const int err = g_lockFaultErr.load(std::memory_order_relaxed);
  // An empty path makes the fault hit every lock file.
  if (err == 0 || (!g_lockFaultPath.empty() && g_lockFaultPath != hostPath)) return false;
  ++g_lockFaults;
  errno = err;
  return true;
}

}  // namespace plat::detail

namespace plat::test {

using plat::detail::g_fileFaultArmed;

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

// FileFault objects share one set of state: a second one restarts the counts, and the end of
// either disarms both.
FileFault::FileFault(FileStep step, int nth, int err) {
  std::lock_guard<std::mutex> lock(plat::detail::g_mutex);
  for (int& c : plat::detail::g_counts) c = 0;
  plat::detail::g_failStep = (int)step;
  plat::detail::g_failNth = nth;
  plat::detail::g_failErr = err;
  plat::detail::g_fired = false;
  g_fileFaultArmed.store(true);
}

FileFault::~FileFault() {
  std::lock_guard<std::mutex> lock(plat::detail::g_mutex);
  g_fileFaultArmed.store(false);
}

int FileFault::Count(FileStep step) const {
  std::lock_guard<std::mutex> lock(plat::detail::g_mutex);
  return plat::detail::g_counts[(int)step];
}

bool FileFault::Fired() const {
  std::lock_guard<std::mutex> lock(plat::detail::g_mutex);
  return plat::detail::g_fired;
}

UnreadableFile::UnreadableFile(const std::string& hostPath) {
  struct stat st {};
  const bool found = stat(hostPath.c_str(), &st) == 0;
  std::lock_guard<std::mutex> lock(plat::detail::g_mutex);
  plat::detail::g_unreadableDev = st.st_dev;
  plat::detail::g_unreadableIno = st.st_ino;
  plat::detail::g_refused = 0;
  // A path that cannot be found arms nothing, so the file must exist before this object is made. A
  // file renamed over it later has another inode and is not refused.
  plat::detail::g_unreadableArmed.store(found);
}

UnreadableFile::~UnreadableFile() {
  std::lock_guard<std::mutex> lock(plat::detail::g_mutex);
  plat::detail::g_unreadableArmed.store(false);
}

int UnreadableFile::Refused() const {
  std::lock_guard<std::mutex> lock(plat::detail::g_mutex);
  return plat::detail::g_refused;
}

LockFault::LockFault(int err, const std::string& hostPath) {
  detail::g_lockFaults = 0;
  detail::g_lockFaultPath = hostPath;
  // The error goes in last, since a value other than 0 is what arms the fault.
  detail::g_lockFaultErr = err;
}
LockFault::~LockFault() {
  detail::g_lockFaultErr = 0;
  detail::g_lockFaultPath.clear();
}
int LockFault::Refused() const { return detail::g_lockFaults.load(); }

}  // namespace plat::test
