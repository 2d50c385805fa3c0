// The user's folder for what lives only while the user's programs run (the window registry,
// the atom tables): $XDG_RUNTIME_DIR where the session gives one. Without it (a session
// started with su or sudo, an X start without a login manager) a folder under a fixed name in
// the shared temporary folder could be made first by another user; so the program makes one
// under a name no one can guess (mkdtemp: made new, 0700) and notes it in a record in the
// user's own state folder, by which every program of the user finds it again. A folder the
// record names that is gone, or is no longer the user's alone, is replaced by a new one.
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "fsutil.h"
#include "plat/appdata.h"

namespace plat {

namespace {

// The record is per machine: a home folder shared between machines has one temporary folder
// on each.
std::string RecordName() {
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return "runtime-folder";
  std::string name = "runtime-folder-";
  for (const char* c = host; *c; ++c) name += (*c == '/' ? '_' : *c);
  return name;
}

std::string TempRoot() {
  const char* t = getenv("TMPDIR");
  std::string root = t && t[0] == '/' ? t : "/tmp";
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// Whether the folder the record names may be used: a folder of the user's alone that no one
// else may enter (as mkdtemp made it), reached without a link, in the temporary folder.
bool Usable(const std::string& folder) {
  if (folder.empty() || folder[0] != '/' || folder.find('\n') != std::string::npos) return false;
  if (detail::HostParent(folder) != TempRoot()) return false;
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0 || (st.st_mode & 077) != 0) return false;
  return detail::FolderIsUsersAlone(folder, false);
}

std::string Find(std::string* why) {
  const std::string state = StateFolderHost();
  if (state.empty()) {
    *why = "the user has no state folder to note it in";
    return "";
  }
  std::string loose;
  if (!detail::MakePrivateHostFolder(state, true, &loose)) {
    *why = "the state folder " + state + " cannot be used (" + loose + ")";
    return "";
  }
  const std::string record = state + "/" + RecordName();
  const int fd = open(record.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    if (fd >= 0) close(fd);
    *why = "its record " + record + " cannot be opened";
    return "";
  }
  // Two programs that start at once make one folder: the second reads what the first noted.
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  char buf[PATH_MAX];
  const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  std::string folder = n > 0 ? std::string(buf, (size_t)n) : std::string();
  while (!folder.empty() && folder.back() == '\n') folder.pop_back();
  if (!Usable(folder)) {
    std::string made = TempRoot() + "/uldra-run-XXXXXX";
    if (!mkdtemp(made.data())) {
      *why = "no folder can be made in " + TempRoot() + " (" + strerror(errno) + ")";
      folder.clear();
    } else {
      const std::string text = made + "\n";
      if (pwrite(fd, text.data(), text.size(), 0) != (ssize_t)text.size() || ftruncate(fd, (off_t)text.size()) != 0 ||
          fsync(fd) != 0) {
        rmdir(made.c_str());
        *why = "its record " + record + " cannot be written";
        folder.clear();
      } else {
        folder = made;
      }
    }
  }
  close(fd);  // lets the lock go
  return folder;
}

}  // namespace

std::string RuntimeFolderHost(std::string* why) {
  if (const char* r = getenv("XDG_RUNTIME_DIR"); r && *r) return r;
  static std::mutex mu;
  static std::string found, refusal;
  static bool looked = false;
  std::lock_guard<std::mutex> lock(mu);
  if (!looked) {
    found = Find(&refusal);
    looked = true;
  }
  if (why) *why = refusal;
  return found;
}

}  // namespace plat
