// A user master of 100 construction materials, 2,000 material types (20 each) and 30,000
// material names (15 per type) saved to a removable drive, and restored from it into an
// empty master of another trade.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "zaifd.h"

namespace {

// Gives a line that ends in "\n" the ending "\r\n"; a line without a newline, or an empty one, is
// returned as it is.
std::string Crlf(const char* line) {
  std::string s(line);
  if (!s.empty() && s.back() == '\n') s.insert(s.size() - 1, "\r");
  return s;
}

// Builds the master of trade 1 and an empty removable drive. Groups and all stay in memory because
// the benchmarks pass them to each save.
struct Install {
  plat::test::TempSuite suite;
  std::vector<ZaiGroupRec> groups = std::vector<ZaiGroupRec>(100);
  // Indices into groups, 0 to 99, so that a save selects the whole master.
  std::vector<int> all;
  Install() {
    suite.Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n");
    // Writing a file and deleting it again leaves an existing but empty folder to serve as drive
    // A:.
    suite.Write("C:\\FD\\x", "");
    ::DeleteFile("C:\\FD\\x");
    plat::SetDrive('A', plat::HostPath("C:\\FD"), true);
    for (int trade : {1, 2}) plat::MakeDirs(GetMstDrv(trade, 0).c_str());
    char line[4096];
    std::string kinds;
    for (int g = 0; g < 100; ++g) {
      // Codes and file numbers count from 1 but the index from 0: g = 0 has code 1 and the file
      // zai001-3.mst, though its name ends in 000.
      groups[(size_t)g].groupCode = g + 1;
      groups[(size_t)g].fileNo = (int16_t)(g + 1);
      std::snprintf(groups[(size_t)g].name, 61, "工事材料%03d", g);
      all.push_back(g);
      std::string names;
      for (int k = 1; k <= 20; ++k) {
        ZaiKindRec kind{};
        kind.kindCode = k;
        std::snprintf(kind.name, sizeof kind.name, "材料種類%03d-%02d", g, k);
        // Types of all materials go into one file and are told apart by g + 1, whereas the names
        // are started afresh for each material. That makes 100 x 20 = 2,000 type lines and 20 x 15
        // = 300 names per file.
        kinds += Crlf(FormatMst2(line, &kind, g + 1));
        for (int n = 1; n <= 15; ++n) {
          ZaiItemRec item{};
          item.itemNo = n;
          std::snprintf(item.name, sizeof item.name, "材料名称%02d-%02d", k, n);
          std::strcpy(item.unit, "m");
          item.salePrices[0] = 1000 + n;
          names += Crlf(FormatMst3(line, &item, g + 1, k));
        }
      }
      plat::WriteWholeFile(std::string(GetMstDrv(1, 0).c_str()) + crt_name(g + 1), names);
    }
    plat::WriteWholeFile(std::string(GetMstDrv(1, 0).c_str()) + "zairyou2.mst", kinds);
    UpdateZaiMst1(groups.data(), 100, 1, 0);
  }
  static std::string crt_name(int no) {
    char n[32];
    std::snprintf(n, sizeof n, "zai%03d-3.mst", no);
    return n;
  }
};

Install& TheInstall() {
  static Install install;
  return install;
}

// The drive is not emptied between passes, so the second and third saves meet the files of the one
// before.
void BM_SaveWholeMaster(benchmark::State& state) {
  Install& in = TheInstall();
  for (auto _ : state) {
    if (SaveZaiGroupsToFd("A:\\", in.groups.data(), in.all, 1, 0) != kZaiFdSaved) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveWholeMaster)->Unit(benchmark::kMillisecond)->Iterations(3);

// Does its own save first and so can run alone. The list read back from the drive is indexed with
// the same positions as groups, so it must hold all 100 entries.
void BM_RestoreIntoEmptyMaster(benchmark::State& state) {
  Install& in = TheInstall();
  SaveZaiGroupsToFd("A:\\", in.groups.data(), in.all, 1, 0);
  std::vector<ZaiGroupRec> fd;
  ListFdGroups("A:\\", &fd);
  for (auto _ : state) {
    // Trade 2 is emptied outside the timing, so that every pass restores into a folder with no
    // masters. Only the master is reset; the drive keeps its files.
    state.PauseTiming();
    plat::RemoveTree(GetMstDrv(2, 0).c_str());
    plat::MakeDirs(GetMstDrv(2, 0).c_str());
    state.ResumeTiming();
    // As the restore dialog does it: last selected first.
    for (size_t i = in.all.size(); i-- > 0;)
      if (RestoreFdGroup("A:\\", fd[(size_t)in.all[i]], 2, 0) != 1) {
        state.SkipWithError("restore failed");
        // Leaves the loop over the materials only, so the rest are not tried after a failure.
        break;
      }
  }
}
BENCHMARK(BM_RestoreIntoEmptyMaster)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
