// A million calls each through the stand-in's host in-process: an element record
// converted by the CAD (the unit conversion round trip), a tag value set (a slot handle
// registered and released), and a million numbers formatted with "%10.3f".
#include <benchmark/benchmark.h>

#include "cadhost.h"
#include "halvoapi/halvoapi.h"
#include "halvoapidb/qorvdb.h"
#include "plat/library.h"
#include "plat/paths.h"

namespace {
constexpr int kCalls = 1000000;

CadHostWindow& Host() {
  static CadHostWindow* w = [] {
    auto* cad = new CadHostWindow(CadHost::kDrawing);
    cad->host().logging = false;
    VoSetPara2(cad->hwnd(), nullptr);
    return cad;
  }();
  return *w;
}

void BM_ElementRecordConverted(benchmark::State& state) {
  Host();
  VoElement e{};
  e.b[0] = 1;
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(VoCalcElmInputScaleDb2Inp(&e));
}
BENCHMARK(BM_ElementRecordConverted)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SetTagValue(benchmark::State& state) {
  Host();
  const char value[] = "tag";
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(VoSET_TAGVALUE(i, value));
}
BENCHMARK(BM_SetTagValue)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100,000 lines appended, then read back element after element, in a drawing of their own.
void BM_AppendAndReadLines(benchmark::State& state) {
  constexpr int kLines = 100000;
  for (auto _ : state) {
    state.PauseTiming();
    CadHostWindow cad(CadHost::kDrawing);
    cad.host().logging = false;
    VoSetPara2(cad.hwnd(), nullptr);
    state.ResumeTiming();
    if (state.range(0) == 0) {
      for (int i = 0; i < kLines; ++i) VoAPD_LINE({0, (double)i, 0}, {10, (double)i, 0});
    } else {
      state.PauseTiming();
      for (int i = 0; i < kLines; ++i) VoAPD_LINE({0, (double)i, 0}, {10, (double)i, 0});
      state.ResumeTiming();
      VoElement e{};
      const HWND w = cad.hwnd();
      int n = 0;
      for (int32_t h = VoGET_ELEMENTEXT(w, 0, 0, &e); h; h = VoGET_ELEMENTEXT(w, h, 1, &e)) ++n;
      if (n != kLines) state.SkipWithError("lines missing");
    }
    VoSetPara2(Host().hwnd(), nullptr);
  }
}
BENCHMARK(BM_AppendAndReadLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The extent of a group of 10,000 lines.
void BM_GroupExtent(benchmark::State& state) {
  CadHostWindow cad(CadHost::kDrawing);
  cad.host().logging = false;
  VoSetPara2(cad.hwnd(), nullptr);
  const int32_t mark = VoMARK_MAKE();
  for (int i = 0; i < 10000; ++i) VoSET_MARKINDEX(mark, VoAPD_LINE({0, (double)i, 0}, {10, (double)i, 0}));
  const int32_t g = VoMAKE_GRP(mark);
  VoMARK_FREE(mark);
  VoDRect r{};
  for (auto _ : state) benchmark::DoNotOptimize(VoCalcElemRectIdx(&r, g));
  if (r.top != 9999) state.SkipWithError("wrong extent");
  VoSetPara2(Host().hwnd(), nullptr);
}
BENCHMARK(BM_GroupExtent)->Unit(benchmark::kMillisecond)->Iterations(5);

// The raster of an A1 paper at 400 dots per inch, made by the stand-in's raster library.
void BM_RasterA1(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CadHostWindow cad(CadHost::kDrawing);
    cad.host().logging = false;
    QorvDbInfo* info = QorvGetDbInfoPtr(0, cad.host().drawing());
    info->paperWidth = 841, info->paperHeight = 594;
    cad.host().SetLibraryPath(7805, plat::SuitePath(plat::LibraryFolder() + "/libcadraster.so"));
    VoSetPara2(cad.hwnd(), nullptr);
    VoAPD_LINE({-400, 290, 0}, {400, -290, 0});
    state.ResumeTiming();
    if (RzRst_MAKE(400) != 1) state.SkipWithError("no raster");
    VoSetPara2(Host().hwnd(), nullptr);
  }
}
BENCHMARK(BM_RasterA1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Voprintf(benchmark::State& state) {
  char out[64];
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i) Voprintf(out, "%10.3f", i * 0.37);
  benchmark::DoNotOptimize(out);
}
BENCHMARK(BM_Voprintf)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

BENCHMARK_MAIN();
