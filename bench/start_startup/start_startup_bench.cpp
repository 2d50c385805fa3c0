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

#include "plat/testsupport.h"

namespace {


// CPU time (user and system) of the ended and reaped children so far: the launcher's own
// work to its window, whatever else runs on the machine meanwhile.
double ChildCpuMs() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Screen {
  plat::test::ProgramOwner server;
  xcb_connection_t* conn = nullptr;
  xcb_window_t root = 0;
  xcb_atom_t pidAtom = 0;
  std::string display;

  Screen() {
    // A display number nobody uses.
    for (int n = 160; n < 260 && !conn; ++n) {
      struct stat st;
      const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n), lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
      display = ":" + std::to_string(n);
      int pid = server.Start({"/usr/bin/Xvfb", display, "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
      if (pid < 0) break;
      plat::test::WaitUntil([&] {
        if (stat(sock.c_str(), &st) != 0) return server.WaitForExit(pid, 0) != -1;  // gone: try another
        xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
        if (c && !xcb_connection_has_error(c)) {
          conn = c;
          return true;
        }
        if (c) xcb_disconnect(c);
        return false;
      }, 30000);
    }
    if (!conn) return;
    root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
    const char name[] = "_NET_WM_PID";
    auto* reply = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, sizeof name - 1, name), nullptr);
    if (reply) pidAtom = reply->atom;
    free(reply);
    xcb_flush(conn);
  }
  ~Screen() {
    if (conn) xcb_disconnect(conn);
    server.EndAll();
  }

  int PidOf(xcb_window_t w) {
    auto* reply = xcb_get_property_reply(conn, xcb_get_property(conn, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    int pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4) std::memcpy(&pid, xcb_get_property_value(reply), 4);
    free(reply);
    return pid;
  }

  // Milliseconds from now until a window of process pid is mapped; -1 after limitMs.
  double WaitForMap(int pid, double start, double limitMs) {
    while (NowMs() - start < limitMs) {
      xcb_generic_event_t* e = xcb_poll_for_event(conn);
      if (!e) {
        pollfd p{xcb_get_file_descriptor(conn), POLLIN, 0};
        poll(&p, 1, 20);
        continue;
      }
      const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
      const double at = NowMs();
      xcb_window_t w = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : 0;
      free(e);
      if (mapped && PidOf(w) == pid) return at - start;
    }
    return -1;
  }
  void Drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn)) free(e);
  }
};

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
