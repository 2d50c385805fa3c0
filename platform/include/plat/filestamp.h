// The identity, size and times of a file: what tells a reader whether the file it read
// before is still the same on disk.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

struct FileStamp {
  uint64_t dev = 0, ino = 0;
  int64_t size = 0;
  int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file a suite path names (through a symbolic link, the file it
// points at); false when there is none. A path spelled as on disk takes one look-up.
bool StampOfFile(const std::string& suitePath, FileStamp* stamp);

// True when the file's last change lies far enough back (more than two seconds) that any
// later change shows in its times: a reader may then keep what it read for as long as the
// stamp stays the same. A change within the clock's granularity could otherwise go unseen.
bool StampSettled(const FileStamp& stamp);
bool ChangeSettled(int64_t mtimeSec, int64_t ctimeSec);

}  // namespace plat
