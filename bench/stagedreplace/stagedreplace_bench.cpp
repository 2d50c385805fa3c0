// Swapping in a staged folder tree of 2,000 files (200 MB) and a staged set of 300 files
// in ten folders. Staging is not timed: the time is Commit's (check, journal, renames and
// clearing what was moved aside), and swap_ms the swap's own (journal and renames).
#include <benchmark/benchmark.h>

#include <string>

#include "plat/files.h"
#include "plat/paths.h"
#include "plat/stagedreplace.h"
#include "uldratest/testsupport.h"

namespace {

void FillTree(const std::string& folder, int files, size_t size, char fill) {
  const std::string data(size, fill);
  for (int i = 0; i < files; ++i) {
    std::string sub = plat::JoinSuitePath(folder, "D" + std::to_string(i / 100));
    if (i % 100 == 0) plat::MakeDirs(sub);
    plat::WriteWholeFile(plat::JoinSuitePath(sub, "f" + std::to_string(i) + ".mst"), data);
  }
}

void BM_TreeSwap(benchmark::State& state) {
  plat::test::TempSuite suite;
  FillTree("C:\\MASTER", 2000, 100 * 1000, 'o');
  for (auto _ : state) {
    state.PauseTiming();
    plat::StagedReplace r("C:\\STAGE");
    if (!r.Begin()) state.SkipWithError("begin");
    FillTree(r.StageTree("C:\\MASTER"), 2000, 100 * 1000, 'n');
    state.ResumeTiming();
    if (!r.Commit()) state.SkipWithError(r.Error().c_str());
    state.counters["swap_ms"] = r.SwapMilliseconds();
  }
}
BENCHMARK(BM_TreeSwap)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SetSwap(benchmark::State& state) {
  plat::test::TempSuite suite;
  const std::string data(4000, 'o');
  for (int i = 0; i < 300; ++i)
    suite.Write("C:\\DATA\\G" + std::to_string(i % 10) + "\\f" + std::to_string(i) + ".hik", data);
  for (auto _ : state) {
    state.PauseTiming();
    plat::StagedReplace r("C:\\STAGE");
    if (!r.Begin()) state.SkipWithError("begin");
    for (int i = 0; i < 300; ++i)
      plat::WriteWholeFile(r.Stage("C:\\DATA\\G" + std::to_string(i % 10) + "\\f" + std::to_string(i) + ".hik"), data);
    state.ResumeTiming();
    if (!r.Commit()) state.SkipWithError(r.Error().c_str());
    state.counters["swap_ms"] = r.SwapMilliseconds();
  }
}
BENCHMARK(BM_SetSwap)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
