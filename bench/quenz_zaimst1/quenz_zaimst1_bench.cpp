// A master of 500 construction materials in 標準, 外部1 and 外部2 (400 in ﾕｰｻﾞ); the first of 標準 has
// 150 material types of 300 names each (a names file of 45,000 lines, 11 MB). Reading the
// four lists as the editor opens, copying that construction material from 標準 into ﾕｰｻﾞ,
// and deleting it from ﾕｰｻﾞ again.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plat/files.h"
#include "uldratest/testsupport.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "zaimst1model.h"

namespace {

// Puts "\r" before a closing "\n" and leaves lines without one untouched. The check for an empty
// string must come first, as back() needs at least one character.
std::string Crlf(const char* line) {
  std::string s(line);
  if (!s.empty() && s.back() == '\n') s.insert(s.size() - 1, "\r");
  return s;
}

// Creates the four master sets once for all benchmarks. Only the first material of set 1 gets
// types and names; the other entries are just lines in the lists.
struct Install {
  plat::test::TempSuite suite;
  Install() {
    suite.Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n");
    char line[4096];
    for (int set = 0; set < 4; ++set) {
      // The folder is made for set 0 too, before the loop skips it, because its list is written
      // separately below.
      const std::string folder = GetMstDrv(1, set).c_str();
      plat::MakeDirs(folder);
      if (set == 0) continue;   // ﾕｰｻﾞ holds 400, with room for the copy
      std::vector<ZaiGroupRec> groups(500);
      for (int i = 0; i < 500; ++i) {
        // Index 0 becomes code 1 and file number 1, which is why the names file written at the end
        // is zai001-3.mst.
        groups[(size_t)i].groupCode = i + 1;
        groups[(size_t)i].fileNo = (int16_t)(i + 1);
        std::snprintf(groups[(size_t)i].name, 61, "工事材料%03d", i);
      }
      UpdateZaiMst1(groups.data(), 500, 1, set);
    }
    std::vector<ZaiGroupRec> user(400);
    for (int i = 0; i < 400; ++i) {
      user[(size_t)i].groupCode = i + 1;
      user[(size_t)i].fileNo = (int16_t)(i + 1);
      std::snprintf(user[(size_t)i].name, 61, "ﾕｰｻﾞ材料%03d", i);
    }
    UpdateZaiMst1(user.data(), 400, 1, 0);
    // Both texts belong to material 1, the number passed to the two Format calls: 150 type lines
    // and 150 x 300 = 45,000 name lines.
    std::string kinds, names;
    for (int k = 1; k <= 150; ++k) {
      ZaiKindRec kind{};
      kind.kindCode = k;
      std::snprintf(kind.name, sizeof kind.name, "材料種類%03d", k);
      kind.markupRates[0] = kind.markupRates[1] = kind.markupRates[2] = 100;
      kinds += Crlf(FormatMst2(line, &kind, 1));
      for (int n = 1; n <= 300; ++n) {
        ZaiItemRec item{};
        item.itemNo = n;
        std::snprintf(item.name, sizeof item.name, "材料名称%03d-%03d", k, n);
        std::strcpy(item.spec, "規格");
        std::strcpy(item.unit, "m");
        // Prices follow the item number, so n = 1 gives 1001 and 801, n = 300 gives 1300 and 1100.
        item.salePrices[0] = 1000 + n;
        item.costPrices[0] = 800 + n;
        names += Crlf(FormatMst3(line, &item, 1, k));
      }
    }
    plat::WriteWholeFile(std::string(GetMstDrv(1, 1).c_str()) + "zairyou2.mst", kinds);
    plat::WriteWholeFile(std::string(GetMstDrv(1, 1).c_str()) + "zai001-3.mst", names);
  }
};

Install& TheInstall() {
  static Install install;
  return install;
}

// The lists object is made inside the loop, so each pass reads the files again and does not reuse
// lists already in memory. Handing the count to DoNotOptimize keeps the result in use.
void BM_OpenFourLists(benchmark::State& state) {
  TheInstall();
  for (auto _ : state) {
    ZaiMst1Lists lists(1);
    lists.ReadAll();
    benchmark::DoNotOptimize(lists.UsedCount(3));
  }
}
BENCHMARK(BM_OpenFourLists)->Unit(benchmark::kMillisecond);

// Only the copy is timed. The delete that follows with the timer stopped takes the copy out again,
// so each pass begins with the same 400 entries and the list doesn't grow.
void BM_CopyLargestToUser(benchmark::State& state) {
  TheInstall();
  ZaiMst1Lists lists(1);
  lists.ReadAll();
  for (auto _ : state) {
    if (lists.CopyBlock(1, 0, 0, 0, 0) != ZaiMst1Lists::kDone) state.SkipWithError("copy failed");
    state.PauseTiming();
    lists.DeleteRange(0, 0, 0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyLargestToUser)->Unit(benchmark::kMillisecond)->Iterations(5);

// The mirror image of the copy benchmark: the copy is made with the timer stopped and only its
// removal is timed. As each pass removes what it added, the user list ends as it began and the two
// benchmarks can run in either order.
void BM_DeleteLargestFromUser(benchmark::State& state) {
  TheInstall();
  ZaiMst1Lists lists(1);
  lists.ReadAll();
  for (auto _ : state) {
    state.PauseTiming();
    lists.CopyBlock(1, 0, 0, 0, 0);
    state.ResumeTiming();
    if (lists.DeleteRange(0, 0, 0) != ZaiMst1Lists::kDone) state.SkipWithError("delete failed");
  }
}
BENCHMARK(BM_DeleteLargestFromUser)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
