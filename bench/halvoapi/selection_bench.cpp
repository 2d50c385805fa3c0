// The element-selection box over a drawing of 100,000 lines with scripted events: "select
// all", then a window over a quarter of the drawing (each search with its highlight should
// take under 100 ms), and the colour filter dialog's eight pages shown in turn (under 50 ms
// each).
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "cadhost.h"
#include "halvoapi/halvoapi.h"
#include "halvoapi/ui.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/dialogdriver.h"

namespace {
// Times the selection box by playing a list of steps against it. Scripted fills a drawing with
// lines and hooks the host's wait callback, so each wait runs the next step, and the steps push
// control and point events for the box to handle. Run rewinds the list and enters VoSEL_PBOX. A
// step that reads the clock therefore measures the work done since the step before it. Both
// benchmarks share one drawing, so each sets its own script before calling Run.
constexpr int kSide = 316;   // 316 x 316 short lines, about 100,000

struct Scripted {
  CadHostWindow cad{CadHost::kDrawing};
  std::vector<std::function<void()>> script;
  size_t next = 0;
  Scripted() {
    cad.host().logging = false;
    VoSetPara2(cad.hwnd(), nullptr);
    for (int i = 0; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) VoAPD_LINE({i * 10.0, j * 10.0, 0}, {i * 10.0 + 5, j * 10.0 + 5, 0});
    // The callback captures this, so a Scripted must stay at its address while the host can call
    // it. It returns false once the steps are used up.
    cad.host().onWait = [this] {
      if (next >= script.size()) return false;
      script[next++]();
      return true;
    };
  }
  void Control(int id) {
    int32_t d[6] = {id, 0, 0, 0, 0, 0};
    cad.host().PushEvent(8192, d);
  }
  // The event data carries x in bytes 0 to 7 and y in bytes 8 to 15; the last 8 bytes stay zero.
  void Point(double x, double y) {
    uint8_t d[24] = {};
    std::memcpy(d, &x, 8);
    std::memcpy(d + 8, &y, 8);
    cad.host().PushEvent(512, d);
  }
  int32_t Run() {
    next = 0;
    return VoSEL_PBOX(0xB, 0x7FFFFFFF, -1, -1, 0xFFFFFE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
};

Scripted& Drawing() {
  static Scripted* s = new Scripted;
  return *s;
}

void BM_SelectAllThenQuarterWindow(benchmark::State& state) {
  Scripted& s = Drawing();
  DWORD t0 = 0, all = 0, window = 0;
  int32_t found = 0;
  s.script = {[&] { s.Control(8), t0 = GetTickCount(); },
              [&] {
                all = GetTickCount() - t0;
                s.Control(9);   // clear, so that the window adds to nothing
              },
              [&] {
                const double half = kSide * 10.0 / 2;
                s.Point(-1, -1), s.Point(half, half);
                t0 = GetTickCount();
              },
              [&] {
                window = GetTickCount() - t0;
                s.Control(6);
              }};
  for (auto _ : state) {
    const int32_t set = s.Run();
    found = VoCOUNT_MARKINDEX(set);
    VoDSP_HILIGHT_CLEAR();
    VoMARK_FREE(set);
  }
  // The counters show the last iteration, since each pass overwrites the variables.
  state.counters["select_all_ms"] = all;
  state.counters["quarter_window_ms"] = window;
  state.counters["found"] = found;
}
BENCHMARK(BM_SelectAllThenQuarterWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ColourDialogPages(benchmark::State& state) {
  Scripted& s = Drawing();
  DWORD slowest = 0;
  for (auto _ : state) {
    plat::test::DialogDriver driver;
    // The handler has to be in place before Run, because the dialog appears while the box is
    // running.
    driver.On(0x7E03, [&](CDialog& d) {
      for (int p = 0; p < 8; ++p) {
        const DWORD t = GetTickCount();
        plat::test::PressButton(d, 156);
        const DWORD took = GetTickCount() - t;
        if (took > slowest) slowest = took;
      }
      plat::test::PressButton(d, 171);
    });
    s.script = {[&] { s.Control(4); }, [&] { s.Control(7); }};
    s.Run();
  }
  state.counters["slowest_page_ms"] = slowest;
}
BENCHMARK(BM_ColourDialogPages)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
