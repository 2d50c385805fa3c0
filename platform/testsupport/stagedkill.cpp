/*
 * Runs a body in a forked child and gives back how it ended, with whatever text the child wrote to
 * a pipe.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "uldratest/stagedkill.h"
#include "plat/stagedfaults.h"

namespace plat::test {

int RunInChild(const std::function<bool()>& body, std::string* killedAt) {
  killedAt->clear();
  int names[2];
  if (pipe2(names, O_CLOEXEC) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(names[0]);
    NameStagedKillPointsTo(names[1]);
    _exit(body() ? 0 : 1);
  }
  // The parent's copy must go, or the read below would never meet the end of the pipe.
  close(names[1]);
  int status = 0;
  const bool waited = child > 0 && waitpid(child, &status, 0) == child;
  char buf[256];
  ssize_t n;
  while ((n = read(names[0], buf, sizeof buf)) > 0) killedAt->append(buf, (size_t)n);
  close(names[0]);
  if (!killedAt->empty() && killedAt->back() == '\n') killedAt->pop_back();
  if (!waited) return -1;
  // Death by SIGKILL (9) gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace plat::test
