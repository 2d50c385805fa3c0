// The converters of the older versions at full size, each over an installation written by
// scripts/make-old-installations:
//   version 2: 1,000 estimates of ten child sheets each and 20 ledgers of 100 single sheets
//              (target under 5 s and 20 MB);
//   version 5: 2,000 estimates of three child sheets each and 20 ledgers of 100 single
//              sheets (under 6 s and 30 MB);
//   version 3: the same 2,000 estimates in sheets of 522-byte rows (under 6 s and 30 MB;
//              version 3 has no single-sheet ledgers, its 単票 holder ends empty).
// Each conversion runs in a fresh process of this program: the child reports the time of
// the conversion alone, its resident size before it and its peak (VmHWM) after it. The
// memory held against the target is the rise of the peak over the resident size before
// the run; the label shows the process's whole peak beside it. Before each run the file
// system is synced, so that the run's own sync does not write the fixture.
// Only one installation exists at a time; each goes when its benchmark ends, and an
// interrupted run removes it before it exits.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "convver2.h"
#include "convver345.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "uldratest/testsupport.h"

extern char** environ;

namespace {

volatile sig_atomic_t g_interrupted = 0;

void OnInterrupt(int sig) { g_interrupted = sig; }

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// A kB figure of /proc/self/status ("VmRSS", "VmHWM"); -1 when missing.
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
  return -1;
}

// ---- the installations ------------------------------------------------------------

const char* kV2Masters = R"("v2masters": {"folders": [1], "groups": 1, "lines": 10, "keihi": ["0,K,5000"]})";
const char* kMasters = R"("masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 10})";
const char* kLayouts = R"("layouts": {"groups": ["x"], "files": ["A1.lyt", "B1.lyt"]})";

// Version 2: ten groups of one customer with 100 estimates (ten children each) in year
// letter a, and 20 ledgers of 100 entries, each entry a single sheet of three rows.
std::string V2Members() {
  std::string estimates;
  for (int e = 0; e < 100; ++e) estimates += std::string(e ? "," : "") + R"({"kouji": "K", "children": 10})";
  std::string groups;
  for (int g = 0; g < 10; ++g)
    groups += std::string(g ? "," : "") + R"({"name": "G)" + std::to_string(g) +
              R"(", "customers": [{"name": "C", "estimates": [)" + estimates + "]}]}";
  std::string ledgers;
  for (int l = 0; l < 20; ++l) {
    std::string entries;
    char stem[16];
    for (int s = 0; s < 100; ++s) {
      std::snprintf(stem, sizeof stem, "s%02d%03d", l, s);
      entries += std::string(s ? "," : "") + R"({"stem": ")" + stem +
                 R"(", "rows": [[14, 2.5, 100.0], [1, 3.0, 50.0], [25, 0.0, 0.0]]})";
    }
    ledgers += std::string(l ? "," : "") + R"({"name": "L)" + std::to_string(l) + R"(", "file": "t)" +
               std::to_string(l) + R"(", "counter": true, "entries": [)" + entries + "]}";
  }
  return R"("v2cabinet": [{"letter": "a", "groups": [)" + groups + R"(]}], "v2ledgers": [)" + ledgers + "], " +
         kLayouts + ", " + kV2Masters;
}

// Versions 3 and 5: 20 groups of one customer with 100 estimates of three child sheets
// in 1998 (a year letter for version 3); version 5 adds 20 ledgers of 100 sheets.
std::string OldMembers(int version) {
  const std::string children = version == 3 ? R"("slots": [0, 1, 2])" : R"("children": 3)";
  std::string estimates;
  for (int e = 0; e < 100; ++e) estimates += std::string(e ? "," : "") + R"({"kouji": "K", )" + children + "}";
  std::string groups;
  for (int g = 0; g < 20; ++g)
    groups += std::string(g ? "," : "") + R"({"name": "G)" + std::to_string(g) +
              R"(", "customers": [{"name": "C", "estimates": [)" + estimates + "]}]}";
  std::string out = R"("cabinet": [{"year": 1998, "groups": [)" + groups + "]}], " + kLayouts + ", " + kMasters;
  if (version == 5) {
    out += R"(, "ledgers": [)";
    for (int l = 0; l < 20; ++l)
      out += std::string(l ? "," : "") + R"({"name": "t)" + std::to_string(10 + l) + R"(", "sheets": 100})";
    out += "]";
  }
  return out;
}

// One generated installation at D:\OLD\ and the target C:\NEW\ of a temporary suite;
// everything goes with it.
struct Installation {
  plat::test::TempSuite suite;
  bool ok = false;
  double sourceMB = 0, dataMB = 0;

  explicit Installation(int version) {
    const std::string members = version == 2 ? V2Members() : OldMembers(version);
    const std::string spec = "{\"version\": " + std::to_string(version) + ", \"root\": \"" + suite.root() +
                             "/D/OLD\", \"suite\": \"D:\\\\OLD\\\\\", " + members + "}";
    const std::string path = suite.root() + "/spec.json";
    std::ofstream(path) << spec;
    plat::test::ProgramOwner owner;
    const int pid = owner.Start({std::string(ULDRA_SOURCE_DIR) + "/scripts/make-old-installations", path});
    int status = -1;
    for (int waited = 0; pid > 0 && !g_interrupted && waited < 3600; ++waited)
      if ((status = owner.WaitForExit(pid, 1000)) != -1) break;
    ok = pid > 0 && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) return;
    for (const auto& e : std::filesystem::recursive_directory_iterator(suite.root() + "/D/OLD"))
      if (e.is_regular_file()) sourceMB += (double)e.file_size() / 1e6;
    for (const auto& e : std::filesystem::recursive_directory_iterator(suite.root() + "/D/OLD/DATA"))
      if (e.is_regular_file()) dataMB += (double)e.file_size() / 1e6;
  }

  // Writes what the generator and the last removal left in the page cache to the disk,
  // so that the run's own sync of the file system does not pay for the fixture.
  void Settle() {
    const int fd = open(suite.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      syncfs(fd);
      close(fd);
    }
  }

  void FreshTarget() {
    plat::RemoveTree("C:\\NEW");
    for (const char* h : {"見積", "請求", "単票"})
      plat::MakeDirs(std::string("C:\\NEW\\DATA\\") + h + "\\");
    plat::MakeDirs("C:\\NEW\\LAYOUT\\");
    plat::MakeDirs("C:\\NEW\\MASTER\\");
    plat::WriteWholeFile("C:\\NEW\\pirsel1.ini",
                         "[DIR]\r\nDATA=C:\\NEW\\DATA\\\r\nLAYOUT=C:\\NEW\\LAYOUT\\\r\nPIRSEL=C:\\NEW\\\r\n"
                         "MASTER=C:\\NEW\\MASTER\\\r\n[TAX]\r\nRITU=10\r\n");
    Settle();
  }
};

std::unique_ptr<Installation> g_installation;

// Removes the installation and ends the program when a signal asked for it.
void ExitIfInterrupted() {
  if (!g_interrupted) return;
  const int sig = g_interrupted;
  g_installation.reset();
  std::_Exit(128 + sig);
}

// ---- the converting child -----------------------------------------------------------

struct ChildFigures {
  int result = -1;  // the converter's return value; -1 when the child gave no figures
  double seconds = 0, baselineMB = 0, peakMB = 0, maxrssMB = 0;
};

// The child: converts D:\OLD\ into C:\NEW\ and writes "result seconds rssKb hwmKb".
int ConvertInChild(int version, const char* resultPath) {
  int boxes = 0;
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& b) {
    ++boxes;
    return plat::DefaultButton(b.type);
  });
  const long rss = StatusKb("VmRSS");
  const double t0 = Now();
  const int result = version == 2   ? ConvertVer2(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\")
                     : version == 3 ? ConvertVer3(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\")
                                    : ConvertVer5(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\");
  const double seconds = Now() - t0;
  std::FILE* f = std::fopen(resultPath, "w");
  if (!f) return 2;
  std::fprintf(f, "%d %.6f %ld %ld %d\n", result, seconds, rss, StatusKb("VmHWM"), boxes);
  return std::fclose(f) == 0 ? 0 : 2;
}

// Runs this program as the converting child in a process group of its own and waits for
// it (ten minutes at most; a child still running then is ended).
ChildFigures RunChild(int version, const std::string& resultPath) {
  ChildFigures out;
  std::remove(resultPath.c_str());
  const std::string v = std::to_string(version);
  char self[] = "/proc/self/exe";
  std::string flag = "--convert-child";
  char* argv[] = {self, flag.data(), const_cast<char*>(v.c_str()), const_cast<char*>(resultPath.c_str()), nullptr};
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, "/proc/self/exe", nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return out;
  int status = 0;
  rusage ru{};
  const double limit = Now() + 600;
  pid_t done = 0;
  while ((done = wait4(pid, &status, WNOHANG, &ru)) == 0) {
    if (g_interrupted || Now() > limit) {
      kill(-pid, SIGKILL);
      wait4(pid, &status, 0, &ru);
      ExitIfInterrupted();
      return out;
    }
    usleep(20000);
  }
  if (done != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return out;
  std::ifstream in(resultPath);
  long rss = 0, hwm = 0;
  int boxes = 0;
  if (!(in >> out.result >> out.seconds >> rss >> hwm >> boxes)) out.result = -1;
  out.baselineMB = rss / 1024.0;
  out.peakMB = hwm / 1024.0;
  out.maxrssMB = ru.ru_maxrss / 1024.0;
  return out;
}

void ConvertBench(benchmark::State& state, int version, double targetSeconds, double targetPeakMB) {
  g_installation.reset();  // only one installation on the disk at a time
  g_installation = std::make_unique<Installation>(version);
  ExitIfInterrupted();
  Installation& inst = *g_installation;
  if (!inst.ok) {
    state.SkipWithError("the generator failed");
    g_installation.reset();
    return;
  }
  // The machine's copy rate for scale: the source's data folder copied by the host and
  // synced (the run writes about twice as much and reads the source once).
  const std::string from = inst.suite.root() + "/D/OLD/DATA", to = inst.suite.root() + "/copyrate";
  inst.Settle();
  const double c0 = Now();
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
  inst.Settle();
  const double copySeconds = Now() - c0;
  std::filesystem::remove_all(to);
  double worstSeconds = 0, worstPeak = 0, worstRise = 0, baseline = 0, targetMB = 0;
  for (auto _ : state) {
    inst.FreshTarget();
    const ChildFigures c = RunChild(version, inst.suite.root() + "/child-figures");
    if (c.result != 1) {
      state.SkipWithError(c.result < 0 ? "the converting child failed" : "the run failed");
      break;
    }
    state.SetIterationTime(c.seconds);
    worstSeconds = std::max(worstSeconds, c.seconds);
    worstPeak = std::max(worstPeak, std::max(c.peakMB, c.maxrssMB));
    worstRise = std::max(worstRise, c.peakMB - c.baselineMB);
    baseline = std::max(baseline, c.baselineMB);
    if (!targetMB)
      for (const auto& e : std::filesystem::recursive_directory_iterator(inst.suite.root() + "/C/NEW"))
        if (e.is_regular_file()) targetMB += (double)e.file_size() / 1e6;
  }
  state.counters["source_MB"] = inst.sourceMB;
  state.counters["written_MB"] = targetMB;
  state.counters["host_copy_MB_per_s"] = inst.dataMB / copySeconds;
  state.counters["peak_MB"] = worstPeak;
  state.counters["rise_MB"] = worstRise;
  // The memory measured against the target is what the conversion adds to the process:
  // the child's peak over its resident size before the run (the libraries every program
  // of the suite loads make the rest).
  char label[200];
  const bool met = worstSeconds < targetSeconds && worstRise < targetPeakMB;
  std::snprintf(label, sizeof label, "%.2f s, +%.1f MB over %.1f MB, peak %.1f MB (target < %.0f s, < %.0f MB)%s",
                worstSeconds, worstRise, baseline, worstPeak, targetSeconds, targetPeakMB, met ? "" : " MISSED");
  state.SetLabel(label);
  g_installation.reset();
}

void BM_ConvertVer2(benchmark::State& state) { ConvertBench(state, 2, 5, 20); }
void BM_ConvertVer5(benchmark::State& state) { ConvertBench(state, 5, 6, 30); }
void BM_ConvertVer3(benchmark::State& state) { ConvertBench(state, 3, 6, 30); }

}  // namespace

BENCHMARK(BM_ConvertVer2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_ConvertVer5)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_ConvertVer3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--convert-child") == 0) return ConvertInChild(std::atoi(argv[2]), argv[3]);
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_installation.reset();
  return 0;
}
