// The periodic backup of 積算終了 over a system folder with 2,000 estimate files (200 MB,
// -lh5-) and the four master folders. rss_mb: the process's peak resident memory above
// what it held before the backup (the files' page cache is not in it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "uldratest/testsupport.h"
#include "startbackup.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"

namespace {

long PeakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Estimate-like bytes: rows of text and numbers with zero padding, differing per file.
std::string EstimateBytes(int n, size_t size) {
  std::string s;
  s.reserve(size);
  unsigned x = 2463534242u ^ (unsigned)n;
  while (s.size() < size) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s += "電気設備工事 VVF1.6-2C " + std::to_string(x % 100000) + " m " + std::to_string(x % 977) + "円";
    s.append(40 + x % 60, '\0');
  }
  s.resize(size);
  return s;
}

void BM_PeriodicBackup(benchmark::State& state) {
  plat::test::TempSuite suite;
  suite.Write("C:\\ULDRA\\start\\pirsel1.ini",
              "[DIR]\r\nPIRSEL=C:\\ULDRA\\\r\n[SYSTEM]\r\nﾊﾞｯｸｱｯﾌﾟINFO=0:,0,1,14,0\r\n");
  _chdir("C:\\ULDRA\\start");
  SetCwd();
  char path[256] = {};
  SetSystemDrv(GetPathIni(path));
  plat::MakeDirs("C:\\ULDRA\\data");
  for (const char* t : {"電気", "水道", "設備", "建築"}) plat::MakeDirs(std::string("C:\\ULDRA\\master\\") + t + "\\1");
  for (int i = 0; i < 2000; ++i)
    plat::WriteWholeFile("C:\\ULDRA\\data\\" + std::to_string(25000 + i) + ".dt1", EstimateBytes(i, 100 * 1000));
  for (const char* t : {"電気", "水道", "設備", "建築"})
    for (int i = 0; i < 40; ++i)
      plat::WriteWholeFile(std::string("C:\\ULDRA\\master\\") + t + "\\1\\zai" + std::to_string(100 + i) + "-3.mst",
                           EstimateBytes(i, 30 * 1000));
  plat::MessageBoxScript boxes;
  for (auto _ : state) {
    state.PauseTiming();
    SetBackupDateIni(0);
    boxes.Answer(IDYES);
    const long before = PeakKb();
    state.ResumeTiming();
    if (PeriodicBackup(nullptr) != 1) {
      state.SkipWithError("the backup failed");
      break;
    }
    state.PauseTiming();
    state.counters["rss_mb"] = (double)(PeakKb() - before) / 1024.0;
    state.counters["peak_mb"] = (double)PeakKb() / 1024.0;
    state.counters["archive_mb"] = (double)plat::FileSize("C:\\ULDRA\\data1.lzh") / 1e6;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PeriodicBackup)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
