// The converter at full size. The installation is written once by
// scripts/make-old-installations: 1,000 estimates and 1,000 invoices of three child sheets
// each, 100 single sheets, 500 layouts, and four trades of four sub-folders with 40 item
// masters of 500 lines each (320,000 lines). BM_ConvertVer6 converts it whole (about
// 1.6 GB copied) and reports beside its time those of `cp -r` and of `cp -r` + `sync` of
// the same data folder, taken in turn with each conversion (medians), their ratios and the
// process's peak memory. Where strace is installed, one more conversion runs in a child
// process under it and the bench prints the metadata calls (stat family, fchmod,
// utimensat) and the calls that look up a path, per file of the data folder, beside those
// of `cp -r`. BM_MastersThroughDralin500 converts the 320,000 master lines through the
// old-master reader. BM_ConvertVer6OntoAnotherFileSystem is BM_ConvertVer6 with the work
// folder, where the conversion stages, in memory and the data on the disk. MORVEL_BENCH_SCALE (e.g. 0.1) shrinks the installation for a quick run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "convoldmst.h"
#include "convsteps.h"
#include "convver6.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"

namespace {

int Scaled(int n) {
  const char* s = getenv("MORVEL_BENCH_SCALE");
  const double f = s ? atof(s) : 1.0;
  return f > 0 && f < 1 ? std::max(1, (int)(n * f)) : n;
}

struct Fixture {
  plat::test::TempSuite suite;
  bool ok = false;
  double dataBytes = 0, dataFiles = 0;
  Fixture() {
    const int estimates = Scaled(2000), sheets = Scaled(100), layouts = Scaled(500), groups = Scaled(40);
    std::string spec = "{\"version\": 6, \"root\": \"" + suite.root() + "/D/OLD\", \"suite\": \"D:\\\\OLD\\\\\",";
    spec += "\"estimates\": [";
    for (int i = 0; i < estimates; ++i)
      spec += std::string(i ? "," : "") + "{\"holder\": \"" + (i % 2 ? "\xe8\xab\x8b\xe6\xb1\x82" : "\xe8\xa6\x8b\xe7\xa9\x8d") +
              "\", \"stem\": \"e" + std::to_string(i) + "\", \"children\": 3}";
    spec += "], \"sheets\": [";
    for (int i = 0; i < sheets; ++i) spec += std::string(i ? "," : "") + "\"s" + std::to_string(i) + "\"";
    spec += "], \"layouts\": {\"groups\": [\"x\"], \"files\": [";
    for (int i = 0; i < layouts; ++i) spec += std::string(i ? "," : "") + "\"A" + std::to_string(i) + ".lyt\"";
    spec += "]}, \"masters\": {\"groups\": " + std::to_string(groups) + ", \"kinds\": 4, \"lines\": 500}}";
    const std::string path = suite.root() + "/spec.json";
    std::ofstream(path) << spec;
    plat::test::ProgramOwner owner;
    const int pid = owner.Start({std::string(ULDRA_SOURCE_DIR) + "/scripts/make-old-installations", path});
    const int status = owner.WaitForExit(pid, 3600000);
    ok = pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(suite.root() + "/D/OLD"))
      if (e.is_regular_file()) dataBytes += (double)e.file_size(), dataFiles += 1;
  }
  void FreshTarget() {
    plat::RemoveTree("C:\\NEW");
    plat::MakeDirs("C:\\NEW\\DATA\\");
    plat::WriteWholeFile("C:\\NEW\\pirsel1.ini",
                         "[DIR]\r\nDATA=C:\\NEW\\DATA\\\r\nLAYOUT=C:\\NEW\\LAYOUT\\\r\nPIRSEL=C:\\NEW\\\r\n");
  }
};

Fixture& Installation() {
  // Destroyed at exit, so the 1.6 GB installation goes with the run.
  static Fixture f;
  return f;
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

// Runs a host program (found on PATH) to its end through the shell, its output dropped;
// its seconds, or -1 when it failed.
double RunTimed(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  std::string cmd = "env";
  for (const std::string& e : env) cmd += " " + Quoted(e);
  for (const std::string& a : argv) cmd += " " + Quoted(a);
  cmd += " > /dev/null 2>&1";
  const double t0 = Now();
  const int status = std::system(cmd.c_str());
  const double took = Now() - t0;
  return status == 0 ? took : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// What strace saw of one process tree: the calls that ask for a file's metadata or set it,
// and the calls that look a path up (an empty path with AT_EMPTY_PATH is no look-up).
struct CallCount {
  double metadata = 0, lookups = 0, failing = 0;
  bool ok = false;
};

CallCount TracedOnce(const std::vector<std::string>& argv, const std::string& log, const std::vector<std::string>& env) {
  CallCount c;
  std::vector<std::string> cmd = {"strace", "-f", "-qq", "-o", log, "-e", "trace=%file,%fstat,fchmod,futimesat"};
  cmd.insert(cmd.end(), argv.begin(), argv.end());
  if (RunTimed(cmd, env) < 0) return c;
  static const std::set<std::string> metadata = {"newfstatat", "fstatat64", "fstat",  "stat",     "lstat",
                                                 "statx",      "fchmod",    "chmod",  "fchmodat", "utimensat",
                                                 "utimes",     "futimesat", "access", "faccessat", "faccessat2"};
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    // "<pid> name(args) = result"
    size_t at = line.find(' ');
    if (at == std::string::npos) continue;
    at = line.find_first_not_of(' ', at);  // the process id is padded
    const size_t paren = line.find('(', at);
    if (paren == std::string::npos) continue;
    const std::string name = line.substr(at, paren - at);
    if (name.empty() || name.find(' ') != std::string::npos) continue;
    const bool emptyPath = line.find("\"\", ", paren) != std::string::npos && line.find("AT_EMPTY_PATH") != std::string::npos;
    const bool byFd = name == "fstat" || name == "fchmod" || emptyPath ||
                      (name == "utimensat" && line.find(", NULL,", paren) != std::string::npos);
    if (metadata.count(name)) c.metadata += 1;
    if (!byFd) c.lookups += 1;
    if (line.find(" = -1 ") != std::string::npos) c.failing += 1;
  }
  c.ok = c.metadata > 0;
  return c;
}

CallCount Traced(const std::vector<std::string>& argv, const std::string& log, const std::vector<std::string>& env = {}) {
  const CallCount c = TracedOnce(argv, log, env);
  if (!c.ok) std::fprintf(stderr, "no trace of %s\n", argv[0].c_str());
  return c;
}

bool HaveStrace() { return RunTimed({"strace", "-V"}) >= 0; }

// The conversion timed in turn with its peers, `cp -r` and `cp -r` + `sync` of the
// installation the conversion reads, so that all three meet the machine in the same state;
// their medians and ratios go to the state's counters.
void TimeBesideTheCopies(benchmark::State& state, Fixture& f, const std::string& from, const std::string& to) {
  std::vector<double> copy, copySync, convert;
  for (auto _ : state) {
    state.PauseTiming();
    f.FreshTarget();
    RunTimed({"sync"});
    copy.push_back(RunTimed({"cp", "-r", from, to}));
    std::filesystem::remove_all(to);
    RunTimed({"sync"});
    copySync.push_back(RunTimed({"sh", "-c", "cp -r \"$0\" \"$1\" && sync", from, to}));
    std::filesystem::remove_all(to);
    RunTimed({"sync"});
    state.ResumeTiming();
    const double t0 = Now();
    if (ConvertVer6(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\") != 1) state.SkipWithError("the run failed");
    convert.push_back(Now() - t0);
  }
  const double cp = Median(copy), cps = Median(copySync), conv = Median(convert);
  state.counters["data_MB"] = f.dataBytes / 1e6;
  state.counters["files"] = f.dataFiles;
  state.counters["cp_r_ms"] = cp * 1e3;
  state.counters["cp_r_sync_ms"] = cps * 1e3;
  state.counters["convert_ms"] = conv * 1e3;
  state.counters["vs_cp_r"] = cp > 0 ? conv / cp : 0;
  state.counters["vs_cp_r_sync"] = cps > 0 ? conv / cps : 0;
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_ConvertVer6(benchmark::State& state) {
  Fixture& f = Installation();
  if (!f.ok) {
    state.SkipWithError("the generator failed");
    return;
  }
  const std::string from = f.suite.root() + "/D/OLD", to = f.suite.root() + "/copyrate";
  TimeBesideTheCopies(state, f, from, to);
  if (!HaveStrace()) return;
  // The calls, once each under strace (not timed): a conversion in a child process of this
  // bench and `cp -r` of the same installation.
  f.FreshTarget();
  const std::string log = f.suite.root() + "/strace.log";
  const CallCount ours = Traced({std::filesystem::read_symlink("/proc/self/exe").string()}, log, {"MORVEL_BENCH_CONVERT_ONCE=1"});
  // MORVEL_BENCH_KEEP_LOG names a file that receives the trace of the conversion.
  if (getenv("MORVEL_BENCH_KEEP_LOG")) std::filesystem::copy_file(log, getenv("MORVEL_BENCH_KEEP_LOG"), std::filesystem::copy_options::overwrite_existing);
  const CallCount peer = Traced({"cp", "-r", from, to}, log);
  std::filesystem::remove_all(to);
  std::filesystem::remove(log);
  if (!ours.ok || !peer.ok) return;
  state.counters["meta_per_file"] = ours.metadata / f.dataFiles;
  state.counters["lookups_per_file"] = ours.lookups / f.dataFiles;
  state.counters["failing_per_file"] = ours.failing / f.dataFiles;
  state.counters["cp_r_meta_per_file"] = peer.metadata / f.dataFiles;
  state.counters["cp_r_lookups_per_file"] = peer.lookups / f.dataFiles;
}

// The same with the user's work folder, where the conversion stages, on another file system
// than the data (in memory, /dev/shm): what it staged is copied beside the data and synced
// once. `cp -r` copies the installation onto the data's file system, as the conversion ends.
void BM_ConvertVer6OntoAnotherFileSystem(benchmark::State& state) {
  Fixture& f = Installation();
  if (!f.ok) {
    state.SkipWithError("the generator failed");
    return;
  }
  struct stat data {}, shm {};
  if (stat(f.suite.root().c_str(), &data) != 0 || stat("/dev/shm", &shm) != 0 || data.st_dev == shm.st_dev) {
    state.SkipWithError("no other file system for the work folder");
    return;
  }
  char work[] = "/dev/shm/morvel-bench-XXXXXX";
  if (!mkdtemp(work)) {
    state.SkipWithError("no work folder in /dev/shm");
    return;
  }
  const char* was = getenv("XDG_DATA_HOME");
  const std::string kept = was ? was : "";
  setenv("XDG_DATA_HOME", work, 1);
  const std::string from = f.suite.root() + "/D/OLD", to = f.suite.root() + "/copyrate";
  TimeBesideTheCopies(state, f, from, to);
  if (was)
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
}

void BM_MastersThroughDralin500(benchmark::State& state) {
  Fixture& f = Installation();
  if (!f.ok) {
    state.SkipWithError("the generator failed");
    return;
  }
  OldMstLibrary reader(OldMstReader::V500);
  for (auto _ : state) {
    state.PauseTiming();
    f.FreshTarget();
    ConvRun run(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\");
    run.Open("");
    state.ResumeTiming();
    if (!LoadOldReader(run, reader) || !run.BeginStaging() ||
        !ConvertTradeMasters(run, [&](ConvRun& r, const std::string& t, const std::string& s) {
          return ConvOldMasters(r, reader, t, s);
        }) ||
        !run.Commit())
      state.SkipWithError("the run failed");
  }
  state.counters["lines"] = 320000;
  state.counters["peak_MB"] = PeakMegabytes();
}

}  // namespace

BENCHMARK(BM_MastersThroughDralin500)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ConvertVer6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertVer6OntoAnotherFileSystem)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  // The child the bench traces: one conversion of the installation its parent made, whose
  // drive table it inherits.
  if (getenv("MORVEL_BENCH_CONVERT_ONCE")) return ConvertVer6(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\") == 1 ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
