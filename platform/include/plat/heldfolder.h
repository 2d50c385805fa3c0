// A folder held open while the files below it are read one by one.
#pragma once
#include <cstdio>
#include <ctime>
#include <string>

namespace plat {

// A folder opened once, as its name led to it then; every file below it is opened from there
// name by name, and no name below the folder is followed as a link. Whoever may write a folder
// below it may exchange it for a link between a listing of the folder and the reading of its
// files: such a file is refused, whatever the depth of the link, never read through.
class HeldFolder {
 public:
  // folder: a suite path ("" the current folder).
  explicit HeldFolder(const std::string& folder);
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  bool ok() const { return fd_ >= 0; }

  // The file at suite path `path` below the folder, opened for reading in binary mode, and
  // its write time (when mtime is given). nullptr when it cannot be opened; then errno is
  // ELOOP and *link names the link (suite path) when a name on its way below the folder, or
  // its own, is a link; EXDEV when it lies outside the folder; EINVAL when it is no regular
  // file (a FIFO is not waited on).
  FILE* Open(const std::string& path, std::string* link = nullptr, time_t* mtime = nullptr);

 private:
  int fd_ = -1;
  std::string host_;
  // The folder the last file lay in, kept open: files come folder by folder.
  int lastFd_ = -1;
  std::string lastRel_;
};

}  // namespace plat
