// The launcher's way to its first window: from starting the program to the first of its
// windows mapped on a private Xvfb, 16 warm starts (one more before them is not counted).
// Each start begins with no launcher and no sound player running; the programs a start
// leaves are ended before the next. ULDRA_START_PROGRAM names another launcher to measure
// (a build of another version, with its sibling folders).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "firstmap.h"
#include "uldratest/testsupport.h"

namespace {

using firstmap::NowMs;
using firstmap::Screen;

// CPU time (user and system) of the ended and reaped children so far: the launcher's own
// work to its window, whatever else runs on the machine meanwhile.
double ChildCpuMs() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

struct Installation {
  plat::test::TempSuite suite;
  std::string program;
  std::vector<std::string> env;

  explicit Installation(const std::string& display) {
    const char* other = getenv("ULDRA_START_PROGRAM");
    program = other && *other ? other : ULDRA_SUITE_PATH "/start/start";
    suite.Write("C:\\ULDRA\\start\\pirsel1.ini",
                "[DIR]\r\nDATA=C:\\ULDRA\\DATA\\\r\nMASTER=C:\\ULDRA\\MASTER\\\r\nWORK=C:\\ULDRA\\WORK\\\r\n"
                "BMP=C:\\ULDRA\\BMP\\\r\nWAV=C:\\ULDRA\\WAV\\\r\nLAYOUT=C:\\ULDRA\\LAYOUT\\\r\n"
                "LOGO=C:\\ULDRA\\LOGO\\\r\nMAIL=C:\\ULDRA\\MAIL\\\r\nPIRSEL=C:\\ULDRA\\\r\n");
    env = {"DISPLAY=" + display,
           "QT_QPA_PLATFORM=xcb",
           "ULDRA_CWD=C:\\ULDRA\\start",
           "ULDRA_WINDOW_REGISTRY=" + suite.root() + "/windows",
           "ULDRA_ATOM_DIR=" + suite.root() + "/atoms"};
  }
};

void BM_FirstWindow(benchmark::State& state) {
  static Screen screen;
  if (!screen.conn) {
    state.SkipWithError("no Xvfb");
    return;
  }
  static Installation inst(screen.display);
  static bool warm = false;
  double cpuMs = 0;
  auto once = [&]() -> double {
    const double cpuBefore = ChildCpuMs();
    plat::test::ProgramOwner owner;
    screen.Drain();
    const double start = NowMs();
    const int pid = owner.Start({inst.program, "1"}, inst.env);
    double ms = pid < 0 ? -1 : screen.WaitForMap(pid, start, 60000);
    owner.EndAll();
    if (pid > 0) waitpid(pid, nullptr, 0);  // reaped, so that its CPU time is counted
    cpuMs = ChildCpuMs() - cpuBefore;
    return ms;
  };
  if (!warm) {
    once();
    warm = true;
  }
  for (auto _ : state) {
    double ms = once();
    if (ms < 0) {
      state.SkipWithError("the launcher mapped no window");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
  }
  // The launcher is ended as soon as its window is mapped: nearly all of this is start-up.
  state.counters["cpu_ms"] = cpuMs;
  state.SetLabel("target < 150 ms every start");
}
BENCHMARK(BM_FirstWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(16)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
