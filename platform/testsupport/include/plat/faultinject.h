// Test support: making the platform's file layer fail on purpose (through its hooks,
// plat/hooks.h; linked only into test programs and test builds).
//
// A FileFault counts the file steps the process takes while it lives (opens of files by
// suite path or host path, temporary files of the replace-when-complete writer and of
// copies, reads and writes of the file streams, syncs, renames and removes of files) and makes the nth step
// of one kind fail with an error code, as a full disk or a refused open would. Tests reach the
// failure paths this way also when they run as root, where file permissions stop nothing.
// One FileFault at a time, process-wide. Without one, the file layer pays one relaxed
// atomic load per step.
//
// Reads and writes are counted as the stream takes bytes from or hands them to the file
// (stdio buffers them), so a small record written and committed is one write. Binary
// streams ask only when opened while a FileFault lives (text streams always ask).
#pragma once
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "plat/hooks.h"

namespace plat::test {

using FileStep = plat::hook::FileStep;
inline constexpr FileStep kFileSteps[] = {FileStep::Open, FileStep::Read,   FileStep::Write,
                                          FileStep::Sync, FileStep::Rename, FileStep::Remove};
const char* FileStepName(FileStep step);  // "open", "read", "write", "sync", "rename", "remove"

// As the errno of a FileFault: the nth step ends the process with SIGKILL before it is
// taken, as a kill or a power cut at that point would (run it in a forked child).
inline constexpr int kKillAtStep = -1;

class FileFault {
 public:
  // Fails the nth (from 1) step of kind `step` with errno `err`; the steps before and
  // after it succeed. nth 0 only counts.
  explicit FileFault(FileStep step = FileStep::Open, int nth = 0, int err = EIO);
  ~FileFault();
  FileFault(const FileFault&) = delete;
  FileFault& operator=(const FileFault&) = delete;
  int Count(FileStep step) const;  // steps of that kind taken so far
  bool Fired() const;              // the nth step came and failed
};

// While it lives, every open of one file for reading (by any of its paths) fails with
// EACCES, as for a file without read permission, which stops nothing when the tests run as
// root. Finding, listing and writing the file are untouched. One at a time, process-wide.
class UnreadableFile {
 public:
  explicit UnreadableFile(const std::string& hostPath);
  ~UnreadableFile();
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;
  int Refused() const;  // opens refused so far
};

// While it lives, every flock of a plat::FileLock (of the lock file hostPath only, when
// given) fails with err, as on a share whose server keeps no locks (ENOLCK) or answers
// EBADF. Holders that have the lock keep it. One at a time, process-wide.
class LockFault {
 public:
  explicit LockFault(int err, const std::string& hostPath = "");
  ~LockFault();
  LockFault(const LockFault&) = delete;
  LockFault& operator=(const LockFault&) = delete;
  int Refused() const;  // flocks refused so far
};

// Whether the look-up of names without regard to case may keep folder listings up to date
// from the system's change notices (true at the start). Without them a listing serves only
// while its folder is unchanged since well after its last change; switching forgets every
// listing kept so far.
void UseChangeNotices(bool use);
// Makes the look-up of names and the file watches take every file system for one of this
// type (as statfs names it, e.g. 0x6969 for NFS); 0 puts the real types back. Listings
// already kept stay.
void TakeFileSystemsAs(unsigned long statfsType);
// How many times the look-up of names has read a folder since the program started.
unsigned long FolderReads();

// Every (step, n) an operation goes through: runs op once, counting.
template <class Op>
std::vector<std::pair<FileStep, int>> FileStepsOf(Op&& op) {
  std::vector<std::pair<FileStep, int>> steps;
  FileFault count;
  op();
  for (FileStep s : kFileSteps)
    for (int n = 1; n <= count.Count(s); ++n) steps.emplace_back(s, n);
  return steps;
}

}  // namespace plat::test
