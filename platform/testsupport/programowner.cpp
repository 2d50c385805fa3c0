// Tests own the programs they start: found through the program-start observer and, for
// what those start in turn, through the process tree (this process is their subreaper, so
// an orphan stays below it), ended with their groups when the owner goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "plat/process.h"
#include "uldratest/testsupport.h"

extern char** environ;

namespace plat::test {

namespace {

struct ProcInfo {
  int pid = 0, ppid = 0, pgid = 0;
  char state = '?';
  unsigned long long start = 0;
};

// Whole small file from /proc; "" when the process went meanwhile.
std::string ReadProcFile(const std::string& path) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, (size_t)n);
  }
  close(fd);
  return text;
}

bool ReadStat(int pid, ProcInfo* out) {
  const std::string all = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
  size_t paren = all.rfind(')');
  if (paren == std::string::npos || paren + 2 >= all.size()) return false;
  std::istringstream rest(all.substr(paren + 2));
  // state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime
  // cutime cstime priority nice threads itrealvalue starttime
  std::string f[20];
  for (auto& x : f) rest >> x;
  out->pid = pid;
  out->state = f[0].empty() ? '?' : f[0][0];
  out->ppid = atoi(f[1].c_str());
  out->pgid = atoi(f[2].c_str());
  out->start = strtoull(f[19].c_str(), nullptr, 10);
  return true;
}

// The children of process pid, from the children lists of its threads.
std::vector<int> ChildrenOf(int pid) {
  std::vector<int> out;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(tasks.c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::istringstream list(ReadProcFile(tasks + "/" + e->d_name + "/children"));
    for (int c; list >> c;) out.push_back(c);
  }
  closedir(d);
  return out;
}

// This process's descendants.
std::vector<ProcInfo> Descendants() {
  std::vector<ProcInfo> out;
  std::vector<int> todo = ChildrenOf((int)getpid());
  std::set<int> seen;
  while (!todo.empty()) {
    int pid = todo.back();
    todo.pop_back();
    if (!seen.insert(pid).second) continue;
    ProcInfo p;
    if (!ReadStat(pid, &p)) continue;
    out.push_back(p);
    for (int c : ChildrenOf(pid)) todo.push_back(c);
  }
  return out;
}

unsigned long long NowTicks() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  const long hz = sysconf(_SC_CLK_TCK);
  return (unsigned long long)ts.tv_sec * (unsigned long long)hz +
         (unsigned long long)ts.tv_nsec * (unsigned long long)hz / 1000000000ULL;
}

long FileSize(const char* path) {
  struct stat st;
  return path && stat(path, &st) == 0 ? (long)st.st_size : 0;
}

std::string SelfPath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  return buf;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool RunsAlone() {
  const char* alone = getenv("ULDRA_TEST_ALONE");
  // scripts/stress-test runs several suites at once beside a busy loop per core: a test
  // run serially within its suite still shares the machine there.
  const char* shared = getenv("ULDRA_TEST_SHARED_MACHINE");
  return alone && std::string(alone) == "1" && !(shared && std::string(shared) == "1");
}

namespace {

long long SteadyUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The microseconds in which some task waited for a processor since boot; -1 when untold.
long long CpuWaitedUs() {
  std::ifstream in("/proc/pressure/cpu");
  std::string word;
  while (in >> word) {
    if (word.rfind("total=", 0) == 0) return std::strtoll(word.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace

AloneStretch::AloneStretch() : startUs_(SteadyUs()), waitedUs_(CpuWaitedUs()) {}

bool AloneStretch::Held() const {
  if (!RunsAlone()) return false;
  if (waitedUs_ < 0) return true;
  const long long waited = CpuWaitedUs();
  if (waited < 0) return true;
  const long long stretch = SteadyUs() - startUs_;
  const bool held = (waited - waitedUs_) * 5 < stretch;
  if (!held) {
    std::printf("[ machine ] tasks waited for a processor %lld of %lld ms: the time is only told\n",
                (waited - waitedUs_) / 1000, stretch / 1000);
    std::fflush(stdout);
  }
  return held;
}

ProgramOwner::ProgramOwner() {
  // Orphans of what the test started stay below this process, so they are found.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  // One tick back: a program started in the same tick as this owner is still its.
  birth_ = NowTicks();
  if (birth_ > 0) --birth_;
  outputFrom_ = FileSize(getenv("ULDRA_CHILD_OUTPUT"));
  token_ = plat::AddProgramStartObserver([this](int pid) {
    std::lock_guard<std::mutex> lock(mu_);
    started_.push_back(pid);
  });
}

ProgramOwner::~ProgramOwner() {
  plat::RemoveProgramStartObserver(token_);
  EndAll(::testing::Test::HasFailure());
}

int ProgramOwner::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  if (argv.empty()) return -1;
  std::vector<std::string> envStore;
  for (char** e = environ; e && *e; ++e) {
    std::string kv = *e;
    const std::string name = kv.substr(0, kv.find('='));
    bool replaced = false;
    for (const std::string& x : env)
      if (x.substr(0, x.find('=')) == name) replaced = true;
    if (!replaced) envStore.push_back(kv);
  }
  for (const std::string& x : env) envStore.push_back(x);
  // Nothing a test starts powers the machine off: the test support's power-off comes before
  // the window layer's (seams/poweroffrecord.cpp).
  // Where the test names a file for them, the boxes it shows are recorded there
  // (seams/boxrecord.cpp).
  std::vector<std::string> seams = {TestLibraryFolder() + "/libuldra_poweroff.so"};
  if (std::any_of(envStore.begin(), envStore.end(),
                  [](const std::string& kv) { return kv.rfind("ULDRA_BOX_RECORD=", 0) == 0 && kv.size() > 17; }))
    seams.push_back(TestLibraryFolder() + "/libuldra_boxrecord.so");
  for (const std::string& seam : seams) {
    if (access(seam.c_str(), R_OK) != 0) continue;
    auto preload = std::find_if(envStore.begin(), envStore.end(),
                                [](const std::string& kv) { return kv.rfind("LD_PRELOAD=", 0) == 0; });
    if (preload == envStore.end())
      envStore.push_back("LD_PRELOAD=" + seam);
    else if (preload->find(seam) == std::string::npos)
      *preload = "LD_PRELOAD=" + seam + ":" + preload->substr(11);
  }
  // A test program started so ends with its starter, should the starter die (testrun.cpp).
  envStore.push_back("ULDRA_TEST_STARTER=" + std::to_string((long)getpid()));
  std::vector<char*> envp, args;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  int outFd = -1;
  if (const char* out = getenv("ULDRA_CHILD_OUTPUT"); out && *out) {
    outFd = open(out, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (outFd < 0) outFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  }
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&fa, outFd, 1);
    posix_spawn_file_actions_adddup2(&fa, outFd, 2);
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0].c_str(), &fa, &attr, args.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  if (outFd >= 0) close(outFd);
  if (rc != 0) return -1;
  std::lock_guard<std::mutex> lock(mu_);
  ownStarts_.push_back(pid);
  return pid;
}

int ProgramOwner::StartSelf(const std::vector<std::string>& env) { return Start({SelfPath()}, env); }

int ProgramOwner::WaitForExit(int pid, int ms) {
  int status = -1;
  bool reaped = false;
  WaitUntil([&] {
    pid_t r = waitpid(pid, &status, WNOHANG);
    reaped = r == pid;
    return reaped || (r < 0 && errno == ECHILD);
  }, ms);
  if (!reaped) return -1;
  std::lock_guard<std::mutex> lock(mu_);
  ownStarts_.erase(std::remove(ownStarts_.begin(), ownStarts_.end(), pid), ownStarts_.end());
  return status;
}

std::vector<int> ProgramOwner::Started() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<int> all = started_;
  all.insert(all.end(), ownStarts_.begin(), ownStarts_.end());
  return all;
}

void ProgramOwner::EndAll(bool showOutput) {
  std::set<int> viaCalls;
  {
    std::lock_guard<std::mutex> lock(mu_);
    viaCalls.insert(started_.begin(), started_.end());
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    bool left = false;
    for (const ProcInfo& p : Descendants()) {
      if (p.start < birth_ && !viaCalls.count(p.pid)) continue;   // not started in our time
      if (p.state == 'Z') {
        // The program-start calls reap their own children; the rest is reaped here.
        if (p.ppid == (int)getpid() && !viaCalls.count(p.pid)) waitpid(p.pid, nullptr, WNOHANG);
        continue;
      }
      left = true;
      if (p.pgid == p.pid) kill(-p.pid, SIGKILL);
      kill(p.pid, SIGKILL);
    }
    if (!left || std::chrono::steady_clock::now() >= end) {
      if (left) fprintf(stderr, "[program owner] programs still running after 20 s\n");
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  {
    std::lock_guard<std::mutex> lock(mu_);
    ownStarts_.clear();
  }
  const char* out = getenv("ULDRA_CHILD_OUTPUT");
  const long size = FileSize(out);
  if (showOutput && out && size > outputFrom_) {
    std::ifstream in(out, std::ios::binary);
    in.seekg(outputFrom_);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fprintf(stderr, "---- output of the programs the test started ----\n%s\n---- end ----\n", text.c_str());
  }
  outputFrom_ = size;
}

namespace {
class PerTestOwner : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { owner_ = std::make_unique<ProgramOwner>(); }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (!owner_) return;
    owner_->EndAll(info.result() && info.result()->Failed());
    owner_.reset();
  }

 private:
  std::unique_ptr<ProgramOwner> owner_;
};
}  // namespace

void OwnProgramsPerTest() {
  static bool done = false;
  if (done) return;
  done = true;
  ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestOwner);
}

}  // namespace plat::test
