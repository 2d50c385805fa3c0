// The cleanup after a swap stood. The old files it moved aside, in its staging folder, go on
// a thread of their own after Commit() returned; the next Begin() of a staging folder sweeps
// the folders set aside (".gone-XXXXXX") that a program left behind when it ended first.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fsutil.h"
#include "plat/paths.h"
#include "plat/stagedreplace.h"
#include "staged.h"

using namespace plat::detail;

namespace plat::detail::staged {

// The cleanup of a swap that stood. Its staging folder, the old files in it, is renamed aside
// at once, beside itself, to "<name>.gone-XXXXXX" with a mark inside that names the staging
// folder, and the staging folder's lock is let go: the next replace through it begins at once,
// in this program or another. A thread of its own removes the folder set aside while it holds
// a lock on that folder. A program that ends does not wait for it: a folder set aside that no
// one holds is taken up by the next Begin() of its staging folder.
const char kGoneInfix[] = ".gone-";
const char kGoneMark[] = ".staged-gone";
const char kGoneMarkHead[] = "STAGED-REPLACE GONE\n";

bool IsGoneNameOf(const std::string& name, const std::string& stageName) {
  return IsRandomNameAfter(name, stageName + kGoneInfix);
}

// Renames the staging folder (the user's alone) aside for its cleanup, its mark written first:
// the folder set aside, open and locked, and its host path in *gone; not ok when it stays.
Fd MoveStagingAside(const std::string& stageHost, std::string* gone) {
  At at;
  if (!OpenAt(stageHost, at)) return Fd();
  Fd dir(openat(at.dir.get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.ok() || !FdFolderIsUsersAlone(dir.get(), false) || flock(dir.get(), LOCK_EX | LOCK_NB) != 0) return Fd();
  const std::string mark = kGoneMarkHead + stageHost + "\n";
  {
    Fd m(openat(dir.get(), kGoneMark, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!m.ok() || write(m.get(), mark.data(), mark.size()) != (ssize_t)mark.size()) return Fd();
  }
  for (int tries = 0; tries < 100; ++tries) {
    const std::string name = at.name + kGoneInfix + RandomNearName().substr(sizeof kNearPrefix - 1);
    if (RenameNoReplaceAt(at.dir.get(), at.name, at.dir.get(), name) == 0) {
      *gone = HostJoin(HostParent(stageHost), name);
      return dir;
    }
    if (errno != EEXIST) break;
  }
  unlinkat(dir.get(), kGoneMark, 0);
  return Fd();
}

// Whether an open folder set aside names the staging folder stageHost in its mark. A mark cut
// short by a power cut (empty) still says it was ours: nothing else makes such a name there.
bool GoneMarkNames(int dirFd, const std::string& stageHost) {
  Fd m(openat(dirFd, kGoneMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!m.ok() || fstat(m.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return MarkSays(m.get(), kGoneMarkHead + stageHost + "\n", true);
}

// Each cleanup runs on a thread of its own holding the lock of the folder it removes; the
// program's end does not wait for them.
class Cleaners {
 public:
  static Cleaners& Get() {
    // Never destroyed: a thread still at work when the program ends finds it in place.
    static Cleaners* cleaners = new Cleaners;
    return *cleaners;
  }
  // Removes the folder set aside at goneHost, which lockFd holds open and locked (taken over).
  void Start(const std::string& goneHost, int lockFd) {
    Run(
        [goneHost, lockFd] {
          At at;
          struct stat held, named;
          // Only the folder this job holds, wherever its name leads now.
          if (OpenAt(goneHost, at) && LstatAt(at, named) && fstat(lockFd, &held) == 0 && named.st_dev == held.st_dev &&
              named.st_ino == held.st_ino)
            RemoveTreeAt(at.dir.get(), at.name);
        },
        lockFd);
  }
  // Removes a folder of copies beside the targets, then takes its swap's entry off the user's
  // list of swaps: the one a replace given up staged in, or (stood) the one of a swap that
  // stood, with the old files it moved aside and its journal that says so. The entry stays
  // locked until then: no other program's start takes the folder for a swap cut short while it
  // goes, and a program that ends first leaves both to the next start.
  void StartNear(const std::string& near, const std::string& stageHost, std::shared_ptr<SwapEntry> entry,
                 bool stood = false) {
    Run(
        [near, stageHost, entry, stood]() mutable {
          RemoveNear(near, stageHost, stood);
          entry.reset();
        },
        -1);
  }
  // Removes the folder of copies of a set-aside entry whose program ended first (entryFd, open
  // and locked, taken over), then the entry.
  void StartStood(const std::string& near, const std::string& stageHost, const std::string& entryPath, int entryFd) {
    Run(
        [near, stageHost, entryPath, entryFd] {
          // A journal that says the swap stood lets the old files go; without one, only a
          // folder whose holding folder is empty goes.
          std::string text;
          bool notOwn = false, stood = false;
          std::vector<Step> steps;
          const bool journal = ReadHostFile(HostJoin(near, kJournalName), text, &notOwn);
          if (journal && !(ParseJournal(text, steps, &stood).empty() && stood)) return;
          if (RemoveNear(near, stageHost, journal) == NearRemoved::Yes && !HostExists(near) && SameEntry(entryFd, entryPath))
            unlink(entryPath.c_str());
        },
        entryFd);
  }
  // Takes up the folders set aside for the staging folder stageHost that no cleanup holds
  // (their program ended first).
  void Sweep(const std::string& stageHost) {
    const std::string parent = HostParent(stageHost), stageName = HostBaseName(stageHost);
    Fd dir = OpenDirNoFollow(parent);
    if (!dir.ok()) return;
    std::vector<std::string> names;
    // Read through a descriptor of its own: the one above is a path descriptor.
    if (DIR* d = fdopendir(openat(dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))) {
      while (dirent* e = readdir(d))
        if (IsGoneNameOf(e->d_name, stageName)) names.push_back(e->d_name);
      closedir(d);
    }
    for (const std::string& name : names) {
      Fd gone(openat(dir.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!gone.ok() || !FdFolderIsUsersAlone(gone.get(), false) || !GoneMarkNames(gone.get(), stageHost) ||
          flock(gone.get(), LOCK_EX | LOCK_NB) != 0)
        continue;
      Start(HostJoin(parent, name), gone.Release());
    }
  }
  void Finish() {
    std::vector<Job> threads;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      threads.swap(threads_);
    }
    // A forked child has none of its parent's threads: it neither joins nor ends them.
    for (const Job& j : threads) {
      if (j.pid != getpid() || !j.thread) continue;
      j.thread->join();
      delete j.thread;
    }
  }

 private:
  struct Job {
    pid_t pid;
    std::thread* thread;
    std::shared_ptr<int> lock;  // the folder it removes, open and locked; -1 once let go
  };
  Cleaners() { pthread_atfork(&Prepare, &Parent, &Child); }
  // Runs work on a thread of its own (here when no thread can be made); lockFd (-1: none) is
  // let go when it ends.
  void Run(std::function<void()> work, int lockFd) {
    const plat::hook::StagedHooks* h = StagedHooks();
    const int cleanupMs = h && h->slowCleanupMs ? h->slowCleanupMs() : 0;
    const bool held = cleanupMs < 0;
    const int slow = (h && h->slowStepMs ? h->slowStepMs() : 0) + (held ? 0 : cleanupMs);
    auto lock = std::make_shared<int>(lockFd);
    ++running_;
    auto job = [this, work = std::move(work), lock, slow, held, h] {
      if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(slow));
      // Held by a test until it lets the cleanups go.
      while (held && h->slowCleanupMs() < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      try {
        work();
      } catch (...) {
      }
      std::lock_guard<std::mutex> hold(mutex_);
      --running_;
      if (*lock >= 0) close(*lock);
      *lock = -1;
    };
    std::unique_lock<std::mutex> hold(mutex_);
    try {
      threads_.push_back({getpid(), nullptr, lock});
      threads_.back().thread = new std::thread(job);
    } catch (...) {
      if (!threads_.empty() && !threads_.back().thread) threads_.pop_back();
      hold.unlock();
      job();
    }
  }
  static void Prepare() { Get().mutex_.lock(); }
  static void Parent() { Get().mutex_.unlock(); }
  // A child forked meanwhile holds the parent's locks through its copies of their files: it
  // lets them go, or a replace of its own through the folder would wait on itself for good.
  static void Child() {
    Cleaners& c = Get();
    for (Job& j : c.threads_) {
      if (*j.lock >= 0) close(*j.lock);
      *j.lock = -1;
    }
    c.running_ = 0;
    c.mutex_.unlock();
  }
  std::mutex mutex_;
  std::vector<Job> threads_;

 public:
  std::atomic<int> running_{0};
};

void SweepSetAside(const std::string& stageHost) { Cleaners::Get().Sweep(stageHost); }

bool AnySetAside(const std::string& stageHost) {
  const std::string stageName = HostBaseName(stageHost);
  bool found = false;
  if (DIR* d = opendir(HostParent(stageHost).c_str())) {
    while (dirent* e = readdir(d))
      if (IsGoneNameOf(e->d_name, stageName)) found = true;
    closedir(d);
  }
  return found;
}

void TakeUpStoodEntries(const std::string& list, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const size_t infix = name.find(kEntryStoodInfix);
    if (infix == std::string::npos || !IsRandomNameAfter(name, name.substr(0, infix) + kEntryStoodInfix)) continue;
    const std::string path = list + "/" + name;
    Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st;
    EntryText entry;
    // Only the user's own entry, of the staging folder its name is made from, that no
    // cleaner holds (one of a living program is at work).
    if (!fd.ok() || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
        flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !SameEntry(fd.get(), path) || !ReadEntry(fd.get(), entry) ||
        name.compare(0, infix, EntryName(entry.stage)) != 0 || entry.near.empty() || ResolvedHost(entry.stage) != entry.stage)
      continue;
    const Near n = CheckNear(entry.near, entry.stage);
    if (n == Near::NotOurs) continue;
    if (n == Near::Absent) {
      unlink(path.c_str());
      continue;
    }
    try {
      Cleaners::Get().StartStood(entry.near, entry.stage, path, fd.get());
      fd.Release();
    } catch (...) {
    }
  }
}

}  // namespace plat::detail::staged

namespace plat::detail::staged {
int CleanupsRunning() { return Cleaners::Get().running_.load(); }
}  // namespace plat::detail::staged

namespace plat {

using namespace plat::detail::staged;

void FinishStagedCleanups() { Cleaners::Get().Finish(); }

bool StagedReplace::SetAsideForCleanup() {
  if (lock_ < 0) return false;
  std::string gone;
  Fd aside = MoveStagingAside(ResolvedHost(HostPath(staging_)), &gone);
  if (!aside.ok()) return false;
  ReleaseLock();
  Cleaners::Get().Start(gone, aside.Release());
  return true;
}

void StagedReplace::CleanUpAfterwards() {
  done_ = true;
  // The folder of copies beside the targets, with the old files: the swap stood, as its
  // journal there says.
  if (nearStood_) {
    NearStood n = std::move(*nearStood_);
    nearStood_.reset();
    try {
      Cleaners::Get().StartNear(n.near, n.stageHost, n.entry, true);
    } catch (...) {
      // No thread could be given it: it goes here.
      RemoveNear(n.near, n.stageHost, true);
    }
  }
  if (lock_ < 0 || SetAsideForCleanup()) return;
  // It could not be set aside: it goes here.
  const std::string stageHost = ResolvedHost(HostPath(staging_));
  try {
    At at;
    if (OpenAt(stageHost, at) && !HostExists(HostJoin(stageHost, kJournalName))) RemoveTreeAt(at.dir.get(), at.name);
  } catch (...) {
  }
  ReleaseLock();
}

}  // namespace plat

namespace plat {

using namespace plat::detail::staged;

void StagedReplace::LeaveBesideToCleanup() {
  // A journal there, or old files in its holding folder, belong to a swap that could not be
  // put back: DropBeside leaves them for the next start.
  if (near_.empty() || HostExists(HostJoin(near_, kJournalName)) || !NearHoldEmpty(near_) ||
      CheckNear(near_, nearStage_) != Near::Ours || !nearEntry_) {
    DropBeside();
    return;
  }
  Cleaners::Get().StartNear(near_, nearStage_, std::shared_ptr<SwapEntry>(std::move(nearEntry_)));
  near_.clear();
  nearSuite_.clear();
  nearStage_.clear();
}

}  // namespace plat
