// Copies of open files made on a few threads while the caller goes on (plat/copyqueue.h).
#include "plat/copyqueue.h"

#include <unistd.h>

#include <chrono>

#include "fsutil.h"
#include "plat/cp932.h"

namespace plat {

namespace {

// Three copies at once: enough to keep the disk and the memory copies busy side by side;
// more only compete for the same disk.
constexpr int kThreads = 3;
// Copies handed in and not yet begun (each holds its source open).
constexpr size_t kMaxWaiting = 16;
constexpr auto kTick = std::chrono::milliseconds(100);

}  // namespace

CopyQueue::CopyQueue(std::function<bool()> going) : going_(std::move(going)) {}

CopyQueue::~CopyQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    DropWaiting();
    closing_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool CopyQueue::StartThreads() {
  threadsTried_ = true;
  try {
    for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { Run(); });
  } catch (...) {
    // As many as could be had; none: each copy is made as it is handed in.
  }
  return !threads_.empty();
}

int CopyQueue::CopyOne(Job& job, bool* sourceFault) {
  const int in = job.in;
  job.in = -1;
  return detail::CopyFdInPlace(in, job.st, job.dst, sourceFault);  // closes in
}

void CopyQueue::Record(size_t index, int err, bool sourceFault) {
  if (!failedAny_ || index < first_.index)
    first_ = {index, sourceFault ? CopyInto::SourceFault : CopyInto::TargetFault, err};
  failedAny_ = true;
  DropWaiting();
}

void CopyQueue::DropWaiting() {
  for (Job& job : waiting_) {
    if (job.in >= 0) close(job.in);
    busy_.erase(job.dst);
  }
  waiting_.clear();
  changed_.notify_all();
}

bool CopyQueue::WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready) {
  while (!ready()) {
    if (stopped_) return false;
    if (changed_.wait_for(lock, kTick, ready)) break;
    if (!going_) continue;
    lock.unlock();
    const bool go = going_();
    lock.lock();
    if (!go) {
      stopped_ = true;
      DropWaiting();
      return false;
    }
  }
  return !stopped_;
}

bool CopyQueue::Add(int in, const struct stat& st, const std::string& hostFolder, const std::string& sjisName) {
  Job job;
  job.in = in;
  job.st = st;
  try {
    job.dst = hostFolder + "/" + SjisToUtf8(sjisName);
  } catch (...) {
    close(in);
    throw;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (failedAny_ || stopped_) {
    close(job.in);
    return false;
  }
  if (!threadsTried_) {
    lock.unlock();
    StartThreads();
    lock.lock();
  }
  if (threads_.empty()) {
    const size_t index = added_++;
    lock.unlock();
    bool sourceFault = false;
    const int err = CopyOne(job, &sourceFault);
    lock.lock();
    if (err) Record(index, err, sourceFault);
    return !failedAny_;
  }
  const bool room =
      WaitFor(lock, [&] { return failedAny_ || (waiting_.size() < kMaxWaiting && !busy_.count(job.dst)); });
  if (!room || failedAny_) {
    close(job.in);
    return false;
  }
  try {
    busy_.insert(job.dst);
    job.index = added_;
    waiting_.push_back(std::move(job));
  } catch (...) {
    busy_.erase(job.dst);
    close(job.in);
    throw;
  }
  ++added_;
  lock.unlock();
  work_.notify_one();
  return true;
}

bool CopyQueue::Finish(Failure* failed) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (waiting_.empty() && running_ == 0) break;
    if (stopped_ || failedAny_) {
      // Only the copies begun are waited for: each is one file.
      DropWaiting();
      changed_.wait(lock, [this] { return running_ == 0; });
      break;
    }
    WaitFor(lock, [this] { return waiting_.empty() && running_ == 0; });
  }
  if (failedAny_ && failed) *failed = first_;
  return !failedAny_ && !stopped_;
}

void CopyQueue::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
    if (waiting_.empty()) return;
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    ++running_;
    lock.unlock();
    bool sourceFault = false;
    const int err = CopyOne(job, &sourceFault);
    lock.lock();
    --running_;
    busy_.erase(job.dst);
    if (err) Record(job.index, err, sourceFault);
    changed_.notify_all();
  }
}

}  // namespace plat
