// The change notices behind plat::FileWatch: one inotify instance per watch, with a watch
// on the file (its contents and times, its removal) and one on each folder from the root
// down (the entry that leads on being made, removed or renamed, under any spelling of its
// name, since names resolve without regard to case). A file system mounted over a folder
// on the way, or a file bound over the file, sends no notice to what is watched beneath
// it: the process's table of mounts is watched too, and any change to it counts.
#include "plat/filewatch.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <vector>

#include "fsutil.h"
#include "plat/paths.h"

namespace plat {
namespace {

constexpr uint32_t kFolderMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                 IN_UNMOUNT | IN_ONLYDIR | IN_DONT_FOLLOW;
constexpr uint32_t kFileMask =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_DONT_FOLLOW;

// A child made by fork() shares the notice queue with its parent: reading it would take
// the parent's notices. Watches set before the fork do not answer in the child.
std::atomic<unsigned> g_forks{0};
unsigned Forks() {
  static const bool registered = [] {
    pthread_atfork(nullptr, nullptr, [] { g_forks.fetch_add(1, std::memory_order_relaxed); });
    return true;
  }();
  (void)registered;
  return g_forks.load(std::memory_order_relaxed);
}

}  // namespace

struct FileWatch::State {
  int fd = -1;
  int mounts = -1;  // the process's mount table: readable for "changed" once it changes
  int fileWd = -1;
  struct Folder {
    int wd;
    std::string child;  // the name that leads on, as on disk
  };
  std::vector<Folder> folders;
  unsigned forks = 0;
  bool changed = true;
};

FileWatch::FileWatch() : s_(std::make_unique<State>()) {}
FileWatch::~FileWatch() { Stop(); }

void FileWatch::Stop() {
  // The queue belongs to the parent in a forked child; closing the child's copy is harmless.
  if (s_->fd >= 0) close(s_->fd);
  if (s_->mounts >= 0) close(s_->mounts);
  s_->fd = -1;
  s_->mounts = -1;
  s_->fileWd = -1;
  s_->folders.clear();
  s_->changed = true;
}

bool FileWatch::Watch(const std::string& suitePath) {
  Stop();
  if (!detail::ChangeNoticesOn()) return false;
  const std::string host = HostPath(suitePath);
  if (host.size() < 2 || host[0] != '/' || host.back() == '/') return false;
  std::vector<size_t> seps;
  for (size_t i = 0; i < host.size(); ++i)
    if (host[i] == '/') seps.push_back(i);

  State& s = *s_;
  // The mount table first: a mount from here on is seen, whichever step it comes beside.
  s.mounts = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  s.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (s.mounts < 0 || s.fd < 0) {
    Stop();
    return false;
  }
  s.forks = Forks();
  // The watches come before the caller reads: a change after this is noticed. Each
  // folder's watch comes before the one below it, so the entry leading on is watched before
  // what it leads to is.
  for (size_t k = 0; k < seps.size(); ++k) {
    const std::string dir = k == 0 ? std::string("/") : host.substr(0, seps[k]);
    const size_t end = k + 1 < seps.size() ? seps[k + 1] : host.size();
    const int wd = inotify_add_watch(s.fd, dir.c_str(), kFolderMask);
    if (wd < 0) {
      Stop();
      return false;
    }
    s.folders.push_back(State::Folder{wd, host.substr(seps[k] + 1, end - seps[k] - 1)});
  }
  s.fileWd = inotify_add_watch(s.fd, host.c_str(), kFileMask);
  // What the watches are on, checked after they were set (a later change is noticed):
  // every folder from the root down and the file itself, none a symbolic link (a change
  // beyond it would send its notices elsewhere) nor on a file system whose changes can
  // come without a notice; and the path still names them.
  struct stat st {};
  for (size_t k = 0; k < seps.size(); ++k) {
    const std::string dir = k == 0 ? std::string("/") : host.substr(0, seps[k]);
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !detail::NoticesCoverEveryChange(dir)) {
      Stop();
      return false;
    }
  }
  if (s.fileWd < 0 || lstat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || HostPath(suitePath) != host) {
    Stop();
    return false;
  }
  s.changed = false;
  return true;
}

bool FileWatch::Unchanged() {
  State& s = *s_;
  if (s.changed || s.fd < 0) return false;
  if (s.forks != Forks()) {
    s.changed = true;
    return false;
  }
  struct pollfd mounts {s.mounts, POLLPRI, 0};
  if (poll(&mounts, 1, 0) != 0) {  // the mount table changed (or cannot be asked)
    s.changed = true;
    return false;
  }
  alignas(struct inotify_event) char buf[4096];
  for (;;) {
    const ssize_t n = read(s.fd, buf, sizeof buf);
    if (n <= 0) break;  // EAGAIN: nothing more
    for (ssize_t at = 0; at < n && !s.changed;) {
      const auto* e = reinterpret_cast<const struct inotify_event*>(buf + at);
      at += (ssize_t)sizeof(struct inotify_event) + e->len;
      if ((e->mask & IN_Q_OVERFLOW) || e->wd == s.fileWd) {
        s.changed = true;
        break;
      }
      for (const State::Folder& f : s.folders) {
        if (f.wd != e->wd) continue;
        if ((e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) ||
            (e->len > 0 && detail::Utf8EqualNoCase(e->name, f.child)))
          s.changed = true;
        break;
      }
    }
    if (s.changed) break;
  }
  return !s.changed;
}

}  // namespace plat
