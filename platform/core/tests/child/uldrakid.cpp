// A small program that the program-start tests start: it records how it was started
// (its arguments, its suite and host folders, the drive table and, when asked, the first
// line of a suite file) into the host file $ULDRA_CHILD_RECORD, and then ends as its
// first arguments say:
//   uldrakid exit N          ends with code N
//   uldrakid sleep MS [N]    sleeps MS milliseconds, then ends with code N (default 0)
//   uldrakid say TEXT        writes TEXT to its output and its errors, ends with 0
// Any other arguments are only recorded; it ends with 0.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plat/files.h"
#include "plat/paths.h"
#include "plat/process.h"

namespace {

std::string Env(const char* name) {
  const char* v = getenv(name);
  return v ? v : "";
}

// Written beside the target and renamed over it, so a reader never sees half of it.
void Record(const std::string& target, int argc, char** argv) {
  std::string out;
  out += "pid=" + std::to_string((long)getpid()) + "\n";
  out += "pgid=" + std::to_string((long)getpgid(0)) + "\n";
  out += "args=" + plat::CommandLineArgs() + "\n";
  out += "argc=" + std::to_string(argc - 1) + "\n";
  for (int i = 1; i < argc; ++i) out += "argv" + std::to_string(i) + "=" + argv[i] + "\n";
  char cwd[1024] = {};
  out += std::string("cwd=") + (_getcwd(cwd, sizeof cwd) ? cwd : "") + "\n";
  char dcwd[1024] = {};
  out += std::string("cwd_d=") + (_getdcwd(4, dcwd, sizeof dcwd) ? dcwd : "") + "\n";
  char host[4096] = {};
  out += std::string("hostcwd=") + (getcwd(host, sizeof host) ? host : "") + "\n";
  out += "env_cwd=" + Env("ULDRA_CWD") + "\n";
  out += "drives=" + Env("ULDRA_DRIVES") + "\n";
  std::string readPath = Env("ULDRA_CHILD_READ");
  if (!readPath.empty()) {
    std::string line = "<missing>";
    if (FILE* f = plat::fopen(readPath.c_str(), "r")) {
      char buf[512] = {};
      line = fgets(buf, sizeof buf, f) ? buf : "";
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      fclose(f);
    }
    out += "read=" + line + "\n";
  }
  std::string temp = target + ".part" + std::to_string((long)getpid());
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return;
  fwrite(out.data(), 1, out.size(), f);
  fclose(f);
  rename(temp.c_str(), target.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  plat::SetCommandLineArgs(argc, argv);
  std::string record = Env("ULDRA_CHILD_RECORD");
  if (!record.empty()) Record(record, argc, argv);
  if (argc >= 3 && strcmp(argv[1], "exit") == 0) return atoi(argv[2]);
  if (argc >= 3 && strcmp(argv[1], "say") == 0) {
    printf("%s\n", argv[2]);
    fprintf(stderr, "%s\n", argv[2]);
    return 0;
  }
  if (argc >= 3 && strcmp(argv[1], "sleep") == 0) {
    usleep((useconds_t)atoi(argv[2]) * 1000u);
    return argc >= 4 ? atoi(argv[3]) : 0;
  }
  return 0;
}
