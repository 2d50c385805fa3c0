// A small drawing's header loaded by name, the library loaded and released every call; a
// cached 200-element symbol drawn into 20 x 20; a 10,000-element drawing fitted into
// 176 x 126 without the cache.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "ostrel3/rzfdraw.h"
#include "ostrel3/rzfload.h"
#include "plat/gdi.h"
#include "plat/dc.h"
#include "plat/files.h"
#include "uldratest/testsupport.h"

namespace {
using namespace qorv_rec;

// A drawing of n elements (lines, some dashed, circles, a few texts).
void MakeDrawing(const char* path, int n, bool dashed) {
  QorvDbHandle h{};
  QorvCreateDB(&h);
  static const char text[] = "VP100 \x94\x7a\x8a\xc7";
  QorvRef ref = QorvRefRegister(text, QORV_REF_CALLER, &h);
  for (int i = 0; i < n; ++i) {
    QorvElement e{};
    const double x = (i * 37) % 500, y = (i * 53) % 350;
    switch (i % 10) {
      case 0:
      case 1:
        SetKind(e, QORV_CIRCLE);
        SetF64(e, QE_X1, x);
        SetF64(e, QE_Y1, y);
        SetF64(e, QE_RADIUS, 3 + i % 7);
        break;
      case 2:
        SetKind(e, QORV_TEXT);
        SetF64(e, QE_TEXT_X, x);
        SetF64(e, QE_TEXT_Y, y);
        SetF64(e, QE_TEXT_HEIGHT, 2.5);
        SetF64(e, QE_TEXT_WFACTOR, 1);
        SetU32(e, QE_TEXT_REF, ref);
        e.b[QE_TEXT_ALIGN] = 1;
        break;
      default:
        SetKind(e, QORV_LINE);
        SetF64(e, QE_X1, x);
        SetF64(e, QE_Y1, y);
        SetF64(e, QE_X2, x + 20);
        SetF64(e, QE_Y2, y + 10);
        e.b[QE_LTYPE] = static_cast<uint8_t>(dashed ? i % 3 : 0);
    }
    QorvAppendElement(&e, &h);
  }
  int32_t status = 0;
  // Symbol drawings (".otcf") are of the RZU form.
  if (std::strstr(path, ".otcf")) QorvSaveFileOfRZU(path, &h, &status);
  else QorvSaveFileOfRZX(path, &h, &status);
  QorvDeleteDB(&h);
}

struct Fixture {
  plat::test::TempSuite suite;
  Fixture() {
    suite.Write("C:\\B\\keep.txt", "");
    MakeDrawing("C:\\B\\small-1.tcf", 20, true);
    MakeDrawing("C:\\B\\symbol.otcf", 200, false);  // symbols are drawn in solid lines
    MakeDrawing("C:\\B\\large-1.tcf", 10000, true);
  }
};
// Made in main and gone before the process ends (the platform's state is not there any
// more when static objects are destroyed).
Fixture* g_fixture = nullptr;
Fixture& F() { return *g_fixture; }

void BM_LoadInfoByName(benchmark::State& state) {
  F();
  for (auto _ : state) {
    QorvDbHandle h{};
    int32_t status = 0;
    if (QorvLoadInfoOfZELVO("C:\\B\\small-1.tcf", &h, &status) != 1) state.SkipWithError("not loaded");
    QorvDeleteDB(&h);
  }
}
BENCHMARK(BM_LoadInfoByName)->Unit(benchmark::kMillisecond);

void BM_CachedSymbol20x20(benchmark::State& state) {
  F();
  HDC dc = plat::CreateImageDC(64, 64);
  RECT r{2, 2, 22, 22};
  DrawRzfFile(dc, &r, "C:\\B\\symbol.otcf", 1, 2, 1);
  for (auto _ : state) {
    RECT rr = r;
    if (DrawRzfFile(dc, &rr, "C:\\B\\symbol.otcf", 1, 2, 1) != 1) state.SkipWithError("not drawn");
  }
  DeleteDC(dc);
}
BENCHMARK(BM_CachedSymbol20x20)->Unit(benchmark::kMicrosecond);

void BM_LargeDrawingPreview(benchmark::State& state) {
  F();
  HDC dc = plat::CreateImageDC(176, 126);
  RECT r{0, 0, 176, 126};
  for (auto _ : state) {
    if (DrawRzfFile(dc, &r, "C:\\B\\large-1.tcf", 0, 2, 0) != 1) state.SkipWithError("not drawn");
  }
  DeleteDC(dc);
}
BENCHMARK(BM_LargeDrawingPreview)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  {
    Fixture fixture;
    g_fixture = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    g_fixture = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
