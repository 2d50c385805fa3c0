// For the tests that mount over folders: a child process with a user and a mount
// namespace of its own, where it is root and may mount without touching the machine's
// mounts. Where the system allows no such namespace the tests say so and skip.
#pragma once
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace ownmounts {

constexpr int kRefused = 125;

inline bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == (ssize_t)text.size();
  close(fd);
  return ok;
}

// Runs body in a forked child (a process group of its own) inside its own user and mount
// namespaces and returns its exit code (0-124). -1, with the reason in why, where the
// namespaces cannot be had; -2 when the child crashed or did not end within two minutes.
inline int InOwnMountNamespace(const std::function<int()>& body, std::string& why) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    why = "no pipe";
    return -2;
  }
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    setpgid(0, 0);
    auto refuse = [&](const char* step) {
      const std::string m = std::string(step) + ": " + strerror(errno);
      (void)!write(report[1], m.data(), m.size());
      _exit(kRefused);
    };
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) refuse("unshare of a user and mount namespace");
    WriteProcFile("/proc/self/setgroups", "deny");  // absent on old kernels
    if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")) refuse("uid_map");
    if (!WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) refuse("gid_map");
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) refuse("private mounts");
    close(report[1]);
    _exit(body());
  }
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    why = "no fork";
    return -2;
  }
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 2400 && !ended; ++i) {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!ended) {
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  char text[512];
  const ssize_t n = read(report[0], text, sizeof text);
  close(report[0]);
  if (ended && WIFEXITED(status) && WEXITSTATUS(status) == kRefused && n > 0) {
    why.assign(text, (size_t)n);
    return -1;
  }
  if (!ended || !WIFEXITED(status)) {
    why = ended ? "the child crashed" : "the child did not end";
    return -2;
  }
  return WEXITSTATUS(status);
}

// From inside the namespace: runs step in a process of its own (the other hand that mounts)
// and says whether it ended well.
inline bool InAnotherProcess(const std::function<bool()>& step) {
  const pid_t pid = fork();
  if (pid == 0) _exit(step() ? 0 : 1);
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// From inside the namespace: a process that repeats step until the caller ends it with
// Stop (or ends itself); it dies with the caller.
class Repeater {
 public:
  explicit Repeater(const std::function<void()>& step) {
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(0);
      for (;;) step();
    }
  }
  ~Repeater() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool Running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

}  // namespace ownmounts
