// 800 estimate files of 25,000 bytes (20 MB, half of each incompressible) saved by the
// system save to a removable drive whose capacity is 1.2 MB, so that the data archive is
// split into volumes, and restored by joining the volumes and extracting them.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "sysarchive.h"
#include "sysrestore.h"
#include "syssave.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"

namespace {

// Holds the estimate files, the removable drive and the context that all three benchmarks share.
struct Install {
  plat::test::TempSuite suite;
  SysContext c;
  double freeBytes = 0;
  Install() {
    SetCwd();
    SetSystemDrv("C:\\");
    const std::string mitu = (const char*)GetDataDrv(1);
    plat::MakeDirs(mitu);
    plat::MakeDirs((const char*)GetDataDrv(2));
    plat::MakeDirs((const char*)GetDataDrv(3));
    // Drive A: is a host folder. Its capacity is set before the free size is asked for below, and
    // that figure, taken while the drive is still empty, is handed to every save.
    std::filesystem::create_directories(suite.root() + "/floppy");
    plat::SetDrive('A', suite.root() + "/floppy", true);
    setenv("ULDRA_MEDIUM_CAPACITY", "1200000", 1);
    // The fixed seed gives the same bytes on each run, so archive sizes and volume counts can be
    // compared between runs.
    std::mt19937 random(64);
    std::string text;
    // Adds lines until there are at least 12,500 bytes, then cuts to exactly that size. The factor
    // makes the numbers jump: 0, 7919, 15838.
    for (int i = 0; text.size() < 12500; ++i) text += "VVF 2.0-3C 配線 " + std::to_string(i * 7919 % 100003) + "\r\n";
    text.resize(12500);
    for (int i = 0; i < 800; ++i) {
      // The generator runs on from file to file, so the random halves differ, while the text half
      // is the same in all 800.
      std::string bytes(12500, '\0');
      for (char& ch : bytes) ch = (char)(random() & 0xFF);
      char name[32];
      // The running number keeps names distinct: i = 5 gives 6 + 2 = 08 and the name 080005a1.dt1.
      std::snprintf(name, sizeof name, "%02d%04da1.dt1", 6 + i % 3, i);
      plat::WriteWholeFile(mitu + name, bytes + text);
    }
    int percent = 0;
    SysFreeSize("A:\\", &freeBytes, &percent);
    c.drive = "A:";
    c.ask = [](const char*, const char*, UINT type) { return type == 4 ? 6 : 1; };  // Yes, OK
  }
};

Install& Setup() {
  static Install install;
  return install;
}

// The peak of the whole process so far, in kilobytes on Linux. It never falls, so a later
// benchmark's figure includes the peaks of earlier ones.
long MaxRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void BM_SaveSplit(benchmark::State& state) {
  Install& in = Setup();
  for (auto _ : state)
    if (SysSaveData(in.c, in.freeBytes) != 1) state.SkipWithError("not saved");
  // Counts data1.lz1, data1.lz2 and so on, stopping at the first number that has no file.
  int volumes = 0;
  while (plat::FileExists("A:\\data1.lz" + std::to_string(volumes + 1))) ++volumes;
  state.counters["volumes"] = volumes;
  state.counters["archive_bytes"] = (double)plat::FileSize(std::string((const char*)GetWorkDrv()) + "data1.lzh");
  state.counters["max_rss_kb"] = (double)MaxRssKb();
}
BENCHMARK(BM_SaveSplit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreJoined(benchmark::State& state) {
  Install& in = Setup();
  // Makes the volumes if the save benchmark has not run before, for instance when a filter selects
  // this one alone. That save is not timed.
  if (!plat::FileExists("A:\\data1.lz1")) SysSaveData(in.c, in.freeBytes);
  for (auto _ : state)
    if (SysRestoreData(in.c) != 1) state.SkipWithError("not restored");
  state.counters["max_rss_kb"] = (double)MaxRssKb();
}
BENCHMARK(BM_RestoreJoined)->Unit(benchmark::kMillisecond)->Iterations(3);

// The split and the join alone: what they hold beyond the archiver is one piece.
void BM_JoinOnly(benchmark::State& state) {
  Install& in = Setup();
  if (!plat::FileExists("A:\\data1.lz1")) SysSaveData(in.c, in.freeBytes);
  // Only the joining step of a restore is timed here; nothing is extracted.
  for (auto _ : state)
    if (SysCopyFdToWork(in.c, "data1") != 1) state.SkipWithError("not joined");
}
BENCHMARK(BM_JoinOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
