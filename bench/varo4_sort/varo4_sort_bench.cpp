// The master-order pass over a full sheet of 300 electrical user-master rows, in a
// private installation whose master has 500 groups, 150 work kinds per group and 300
// materials in each group's file. The rows come from 60 groups in reverse master order.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "gavrin3/gavrin3.h"
#include "plat/files.h"
#include "uldratest/testsupport.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "zaisort.h"

namespace {

struct Install {
  plat::test::TempSuite suite;
  SheetBlock sheet{};
  Install() {
    SetSystemDrv("C:\\");
    const std::string folder = (const char*)GetMstDrv(1, 0);
    plat::MakeDirs(folder);
    std::vector<ZaiGroupRec> groups(500);
    for (int g = 0; g < 500; ++g) {
      groups[g] = ZaiGroupRec{g + 1, {}, (int16_t)(g + 1)};
      std::snprintf(groups[g].name, sizeof groups[g].name, "G%d", g + 1);
    }
    UpdateZaiMst1(groups.data(), 500, 1, 0);
    // All work kinds in one file, written line by line.
    std::ofstream kinds(suite.host(folder + "zairyou2.mst"), std::ios::binary);
    char line[512];
    for (int g = 1; g <= 500; ++g)
      for (int k = 1; k <= 150; ++k) {
        ZaiKindRec rec{};
        rec.kindCode = k;
        std::snprintf(rec.name, sizeof rec.name, "K%d", k);
        rec.markupRates[0] = rec.markupRates[1] = rec.markupRates[2] = 100;
        kinds << FormatMst2(line, &rec, g) << "\r\n";
      }
    kinds.close();
    std::vector<ZaiItemRec> items(300);
    for (int g = 1; g <= 500; ++g) {
      for (int i = 0; i < 300; ++i) {
        items[i] = ZaiItemRec{};
        items[i].itemNo = i + 1;
        std::snprintf(items[i].name, sizeof items[i].name, "I%d", i + 1);
      }
      UpdateZaiMst3(items.data(), g, g, 1, 300, 1, 0);
    }
    SheetInitial(&sheet);
  }
  void Fill() {
    for (int i = 0; i < kSheetRows; ++i) {
      SheetRow& r = sheet.rows[i];
      std::memset(&r, 0, sizeof r);
      r.kind = 1;
      r.group.groupCode = 500 - (i % 60) * 8;
      r.workKind.kindCode = 150 - i % 150;
      r.item.itemNo = 300 - i;
    }
  }
};

void BM_MasterPass(benchmark::State& state) {
  static Install install;
  for (auto _ : state) {
    state.PauseTiming();
    install.Fill();
    state.ResumeTiming();
    SortZaiMasterPass(&install.sheet, 0, kSheetRows, 1, 0, nullptr, nullptr);
  }
  benchmark::DoNotOptimize(install.sheet.rows[0].kind);
}
BENCHMARK(BM_MasterPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
