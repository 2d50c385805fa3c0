// The tablet link in letter mode: a simulated tablet writes 100,000 lines (X and Y with a
// running number) into a pseudo-terminal; the window counts its 2024 messages and checks
// that each carries the next number. Reports the time until the last one arrived and the
// process's resident memory before and after.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "degicomm/degicomm.h"
#include "plat/files.h"
#include "plat/messages.h"
#include "plat/process.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/wnd.h"

namespace {

constexpr int kLines = 100000;

class CountingWindow : public CWnd {
 public:
  int count = 0;
  int outOfOrder = 0;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg != WM_DEGI_POINT) return CWnd::OnMessage(msg, w, l, r);
    const int want = count % 30000;
    if (w != static_cast<WPARAM>(count % 2 ? 2 : 1) || static_cast<int>(l & 0xFFFF) != want ||
        static_cast<int>((l >> 16) & 0xFFFF) != want)
      ++outOfOrder;
    ++count;
    *r = 0;
    return TRUE;
  }
};

double ResidentMb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

void BM_LetterLines(benchmark::State& state) {
  plat::test::TempSuite suite;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  grantpt(master);
  unlockpt(master);
  fcntl(master, F_SETFL, O_NONBLOCK);
  setenv("ULDRA_PORTS", (std::string("COM1=") + ptsname(master)).c_str(), 1);
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "%c%d\r\n", i % 2 ? 'Y' : 'X', i % 30000);
    text += line;
  }
  CountingWindow win;
  win.CreateEx(0, nullptr, "degi", WS_OVERLAPPED, RECT{0, 0, 10, 10}, nullptr, 0);
  double before = 0, after = 0;
  for (auto _ : state) {
    win.count = win.outOfOrder = 0;
    DegiCommInit(win.GetSafeHwnd(), 19200, 1, 0, 8);
    if (DegiCommOpen(win.GetSafeHwnd(), 1, kDegiLetterLines) != 1) {
      state.SkipWithError("no port");
      break;
    }
    before = ResidentMb();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
      size_t sent = 0;
      while (sent < text.size() && !stop) {
        ssize_t n = write(master, text.data() + sent, text.size() - sent);
        if (n > 0) sent += static_cast<size_t>(n);
        else usleep(200);
      }
    });
    const DWORD t0 = GetTickCount();
    // The window thread's own message loop, as a dialog runs it; a timer wakes it to look
    // at the clock.
    win.SetTimer(1, 100);
    MSG m;
    while (win.count < kLines && GetTickCount() - t0 < 60000 && GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
    const DWORD took = GetTickCount() - t0;
    win.KillTimer(1);
    stop = true;
    writer.join();
    state.counters["delivery_ms"] = took;
    after = ResidentMb();
    const DWORD c0 = GetTickCount();
    DegiDisconnect(win.GetSafeHwnd());
    state.counters["close_ms"] = GetTickCount() - c0;
    if (win.count != kLines || win.outOfOrder) state.SkipWithError("lines lost or out of order");
  }
  state.counters["delivered"] = win.count;
  state.counters["out_of_order"] = win.outOfOrder;
  state.counters["rss_before_MB"] = before;
  state.counters["rss_after_MB"] = after;
  win.DestroyWindow();
  close(master);
  unsetenv("ULDRA_PORTS");
}
BENCHMARK(BM_LetterLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
