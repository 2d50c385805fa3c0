// The archiver against Debian's lhasa: 20 MB of estimate files archived with -lh5- and
// extracted by both in one run, 100 MB of random data archived, and the peak memory of
// extracting a member of 1 GiB.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

double Seconds(DWORD from, DWORD to) { return (to - from) / 1000.0; }

// Peak resident memory since the last reset, in MB.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PeakMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

void BM_EstimatesAgainstLhasa(benchmark::State& state) {
  plat::test::TempSuite suite;
  MakeEstimateFiles(suite);
  _chdir("C:\\DATA");
  char out[256];
  const bool lhasa = std::system("command -v lha > /dev/null 2>&1") == 0;
  for (auto _ : state) {
    plat::RemoveTree("C:\\OUT");
    plat::MakeDirs("C:\\OUT\\lhasa");
    DWORD t0 = GetTickCount();
    if (ArcCommand(nullptr, "a -rx C:\\OUT\\data1.lzh *.*", out, sizeof out) != 0) state.SkipWithError(out);
    DWORD t1 = GetTickCount();
    if (ArcCommand(nullptr, "x -xmcn C:\\OUT\\data1.lzh C:\\OUT\\back\\", out, sizeof out) != 0) state.SkipWithError(out);
    DWORD t2 = GetTickCount();
    if (lhasa) {
      std::string cmd = "cd '" + suite.host("C:\\OUT\\lhasa") + "' && lha xq '" + suite.host("C:\\OUT\\data1.lzh") + "'";
      if (std::system(cmd.c_str()) != 0) state.SkipWithError("lhasa failed");
    }
    DWORD t3 = GetTickCount();
    state.counters["archive_s"] = Seconds(t0, t1);
    state.counters["extract_s"] = Seconds(t1, t2);
    state.counters["lhasa_extract_s"] = lhasa ? Seconds(t2, t3) : -1;
    state.counters["ratio"] = double(plat::FileSize("C:\\OUT\\data1.lzh")) / 20e6;
  }
}
BENCHMARK(BM_EstimatesAgainstLhasa)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ArchiveRandom100MB(benchmark::State& state) {
  plat::test::TempSuite suite;
  std::mt19937_64 rng(3);
  std::string data(100u << 20, '\0');
  for (size_t i = 0; i + 8 <= data.size(); i += 8) {
    uint64_t v = rng();
    std::memcpy(&data[i], &v, 8);
  }
  suite.Write("C:\\IN\\random.bin", data);
  data.clear();
  data.shrink_to_fit();
  char out[256];
  for (auto _ : state) {
    DeleteFile("C:\\random.lzh");
    DWORD t0 = GetTickCount();
    if (ArcCommand(nullptr, "a C:\\random.lzh C:\\IN\\random.bin", out, sizeof out) != 0) state.SkipWithError(out);
    state.counters["archive_s"] = Seconds(t0, GetTickCount());
  }
}
BENCHMARK(BM_ArchiveRandom100MB)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ExtractOneGiBMember(benchmark::State& state) {
  plat::test::TempSuite suite;
  // A text pattern, so that the member is coded and every byte is really written.
  std::string block;
  while (block.size() < (1u << 20)) block += "ケーブルラック 200W 支持金物共 " + std::to_string(block.size() % 97) + "\r\n";
  block.resize(1u << 20);
  plat::MakeDirs("C:\\IN");
  {
    std::ofstream f(suite.host("C:\\IN\\big.dat"), std::ios::binary);
    for (int i = 0; i < 1024; ++i) f.write(block.data(), block.size());
  }
  char out[256];
  if (ArcCommand(nullptr, "a C:\\big.lzh C:\\IN\\big.dat", out, sizeof out) != 0) state.SkipWithError(out);
  std::filesystem::remove(suite.host("C:\\IN\\big.dat"));
  for (auto _ : state) {
    plat::RemoveTree("C:\\OUT");
    ResetPeak();
    DWORD t0 = GetTickCount();
    if (ArcCommand(nullptr, "x C:\\big.lzh C:\\OUT\\", out, sizeof out) != 0) state.SkipWithError(out);
    state.counters["extract_s"] = Seconds(t0, GetTickCount());
    state.counters["peak_MB"] = PeakMb();
  }
  plat::RemoveTree("C:\\OUT");
}
BENCHMARK(BM_ExtractOneGiBMember)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
