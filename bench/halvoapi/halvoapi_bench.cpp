// A million calls each through the stand-in's host in-process: an element record
// converted by the CAD (the unit conversion round trip), a tag value set (a slot handle
// registered and released), and a million numbers formatted with "%10.3f".
#include <benchmark/benchmark.h>

#include "cadhost.h"
#include "halvoapi/halvoapi.h"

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

void BM_Voprintf(benchmark::State& state) {
  char out[64];
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i) Voprintf(out, "%10.3f", i * 0.37);
  benchmark::DoNotOptimize(out);
}
BENCHMARK(BM_Voprintf)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

BENCHMARK_MAIN();
