// Copies of open files made on a few threads of their own while the caller goes on.
#pragma once
#include <sys/stat.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "plat/folderfile.h"

namespace plat {

// Copies of source files the caller opened, each written into a folder only the caller fills
// as CopyIntoFolder writes it, made on a few threads while the caller looks up and opens the
// next ones: a copy is reading, writing and waiting for the disk, which a few copies at once
// overlap. Copies are told apart by the order they were handed in: a failure is the first
// copy of that order that failed, told once every copy begun has ended. After a failure or a
// stop no copy begins; those waiting are dropped (their sources closed). Two copies to one
// file never run at once: the second waits for the first. Where no thread can be had, each
// copy is made as it is handed in.
class CopyQueue {
 public:
  // going: asked about every 100 ms while the caller waits (for room, or for the last
  // copies): false stops the queue.
  explicit CopyQueue(std::function<bool()> going = {});
  ~CopyQueue();  // waits for the copies begun; what still waits is dropped
  CopyQueue(const CopyQueue&) = delete;
  CopyQueue& operator=(const CopyQueue&) = delete;

  // Hands in the copy of descriptor `in` (read-only, which the queue closes; st: what fstat
  // saw of it) to the file `sjisName` of host folder `hostFolder`. Waits while many copies
  // wait already. False, and the copy not made, once a copy failed or the queue stopped: the
  // caller then asks Finish.
  bool Add(int in, const struct ::stat& st, const std::string& hostFolder, const std::string& sjisName);

  struct Failure {
    size_t index = 0;                     // which copy, counted from 0 in the order handed in
    CopyInto what = CopyInto::Done;       // SourceFault or TargetFault
    int err = 0;                          // errno of it
  };
  // Waits for every copy handed in. True when each was made; false after a failure (then
  // *failed, when given, says which) or a stop (stopped()).
  bool Finish(Failure* failed = nullptr);
  bool stopped() const { return stopped_; }

 private:
  struct Job {
    int in = -1;
    std::string dst;
    size_t index = 0;
    struct ::stat st {};
  };
  void Run();
  void Record(size_t index, int err, bool sourceFault);  // mutex_ held
  void DropWaiting();                                     // mutex_ held
  // One copy, on whichever thread: 0 or the errno.
  static int CopyOne(Job& job, bool* sourceFault);
  bool StartThreads();
  // Waits with the lock until ready() or a stop; going asked between waits. False on a stop.
  bool WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready);

  std::function<bool()> going_;
  std::mutex mutex_;
  std::condition_variable work_, changed_;
  std::deque<Job> waiting_;
  std::unordered_set<std::string> busy_;  // the files of copies waiting or running
  size_t running_ = 0;
  size_t added_ = 0;
  bool closing_ = false;
  bool failedAny_ = false;
  bool stopped_ = false;
  bool threadsTried_ = false;
  Failure first_;
  std::vector<std::thread> threads_;
};

}  // namespace plat
