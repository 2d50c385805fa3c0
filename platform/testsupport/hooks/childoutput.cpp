// Where the programs a test program starts write their output (plat/childoutput.h), through
// the program start's hook (plat/hooks.h).
#include "plat/childoutput.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../../core/fsutil.h"
#include "plat/hooks.h"

namespace {

// The file a child's output and errors go to when $ULDRA_CHILD_OUTPUT names one; -1 to
// keep ours. It may lie in a folder others write: it is reached through no link but the
// user's own in the user's own folders, and it is a regular file; else the output goes nowhere.
int ChildOutputFd() {
  const char* path = getenv("ULDRA_CHILD_OUTPUT");
  if (!path || !*path) return -1;
  int fd = -1;
  std::string named = path;
  if (named[0] != '/') {
    char cwd[PATH_MAX];
    named = getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + named : std::string();
  }
  const std::string folder = named.empty() ? std::string() : plat::detail::WhereOwnLinksLead(plat::detail::HostParent(named));
  if (!folder.empty()) {
    const std::string host = (folder == "/" ? std::string() : folder) + "/" + plat::detail::HostBaseName(named);
    fd = open(host.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
      close(fd);
      fd = -1;
    }
  }
  if (fd < 0) fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

const plat::hook::ProcessHooks kHooks{ChildOutputFd};

}  // namespace

namespace plat::test {
void SendChildOutputToTheNamedFile() { plat::hook::g_process.store(&kHooks); }
}  // namespace plat::test
