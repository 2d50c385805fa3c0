// Archiving 20 MB of estimate files with -lh5- and extracting them again.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "plat/files.h"
#include "plat/paths.h"
#include "plat/testsupport.h"
#include "unlha32/unlha32.h"

namespace {

// Sheet-like files: fixed records with names, numbers and zero padding.
void MakeEstimateFiles(plat::test::TempSuite& suite) {
  std::mt19937 rng(11);
  const char* names[] = {"VVFケーブル 2.0-3C", "PF管 22", "ｱｳﾄﾚｯﾄﾎﾞｯｸｽ", "埋込ｺﾝｾﾝﾄ 2P15A", "配線器具取付"};
  for (int f = 0; f < 100; ++f) {
    std::string data;
    while (data.size() < 200000) {
      std::string rec = names[rng() % 5];
      rec += std::to_string(rng() % 1000) + "," + std::to_string(rng() % 100000);
      rec.resize(669, '\0');
      data += rec;
    }
    data.resize(200000);
    suite.Write("C:\\DATA\\見積\\03071" + std::to_string(100 + f) + "a1.dt2", data);
  }
}

void BM_ArchiveAndExtract(benchmark::State& state) {
  plat::test::TempSuite suite;
  MakeEstimateFiles(suite);
  _chdir("C:\\DATA");
  char out[256];
  for (auto _ : state) {
    plat::RemoveTree("C:\\OUT");
    plat::MakeDirs("C:\\OUT");
    DWORD t0 = GetTickCount();
    if (ArcCommand(nullptr, "a -rx C:\\OUT\\data1.lzh *.*", out, sizeof out) != 0) state.SkipWithError(out);
    DWORD t1 = GetTickCount();
    if (ArcCommand(nullptr, "x -xmcn C:\\OUT\\data1.lzh C:\\OUT\\back\\", out, sizeof out) != 0) state.SkipWithError(out);
    DWORD t2 = GetTickCount();
    state.counters["archive_s"] = (t1 - t0) / 1000.0;
    state.counters["extract_s"] = (t2 - t1) / 1000.0;
    state.counters["ratio"] = double(plat::FileSize("C:\\OUT\\data1.lzh")) / 20e6;
  }
}
BENCHMARK(BM_ArchiveAndExtract)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
