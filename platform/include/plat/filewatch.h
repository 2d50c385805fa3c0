// Whether a file may have changed since a reader last read it, at the cost of two system
// calls: the kernel's change notices on the file and on every folder on the way to it, and
// on the process's table of mounts (a file system mounted over a folder on the way, or a
// file bound over the file, sends the watched ones no notice). A notice is queued by the
// call that made the change, before that call returns, so a change any process made before
// the question is seen.
#pragma once
#include <memory>
#include <string>

namespace plat {

class FileWatch {
 public:
  FileWatch();
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Watches the file a suite path names, letting go of what was watched before; read the
  // file after this. False, watching nothing, where no notice can be had: no such regular
  // file, a symbolic link on the way, a file system whose changes may come without a notice
  // (network, FUSE, any type not known to be local), no watches left.
  bool Watch(const std::string& suitePath);
  // True while the file is watched and nothing has happened since Watch that could change
  // what the file holds or which file the path names. Once false, false until Watch.
  bool Unchanged();
  void Stop();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace plat
