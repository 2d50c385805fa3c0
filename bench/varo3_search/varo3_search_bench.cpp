/*
 * Times a text search through a cabinet on disk: five years of 20 groups, each with 21 drawers of
 * 75 estimates, 157,500 in all. The set-up writes the grp, tan and hik files before the timed
 * loop, because the search is given only its criteria and a file path, no block in memory. The
 * hits of the last round are reported as a counter.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinetops.h"
#include "cabinetsearch.h"
#include "uldratest/testsupport.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"

namespace {

struct Install {
  plat::test::TempSuite suite;
  Install() {
    SetCwd();
    SetSystemDrv("C:\\");
    mymkdir(GetGrpDrv().c_str());
    mymkdir(GetTanaDrv().c_str());
    mymkdir(GetDataDrv(1).c_str());
    auto grp = std::make_unique<cabinet::GrpBlock>();
    auto tan = std::make_unique<cabinet::TanBlock>();
    auto hik = std::make_unique<cabinet::HikBlock>();
    for (int y = 8; y < 13; ++y) {
      std::memset(grp.get(), 0, sizeof *grp);
      for (int g = 0; g < 20; ++g) {
        cabinet::GrpRecord& gr = grp->rec[g];
        gr.flag = 1;
        gr.grpNo = (uint16_t)(g + 1);
        std::snprintf(gr.name, sizeof gr.name, "棚%d", g);
        char stem[16];
        MakeTanName(stem, y, g + 1, 0);
        cabinet::PutField(gr.tanStem, stem);
        std::memset(tan.get(), 0, sizeof *tan);
        for (int t = 0; t < 21; ++t) {
          cabinet::TanRecord& tr = tan->rec[t];
          tr.flag = 1;
          tr.tanNo = (uint16_t)(t + 1);
          std::snprintf(tr.name, sizeof tr.name, "取引先%d", t);
          char hikStem[16];
          MakeHikName(hikStem, y, g + 1, t + 1, 0);
          cabinet::PutField(tr.hikStem, hikStem);
          std::memset(hik.get(), 0, sizeof *hik);
          for (int e = 0; e < 75; ++e) {
            cabinet::HikRecord& r = hik->rec[e];
            r.flag = 1;
            std::snprintf(r.mituNo, sizeof r.mituNo, "A%d", e);
            // Only e = 7 carries the searched text, one estimate per drawer, so 5 * 20 * 21 =
            // 2,100 records contain it in this field.
            std::snprintf(r.kouji, sizeof r.kouji, "%s%d", e == 7 ? "本社ビル空調更新工事" : "事務所電気設備工事", e);
            std::snprintf(r.date, sizeof r.date, "2008/%2d/%2d", e % 12 + 1, e % 28 + 1);
          }
          cabinet::WriteHikBlock(HikFilePathOfStem(hikStem, 1).c_str(), *hik);
        }
        // Written once all 21 records hold the stems of their hik files; the grp file follows in
        // the same way after its 20 groups.
        cabinet::WriteTanBlock(TanFilePathOfStem(stem).c_str(), *tan);
      }
      cabinet::WriteGrpBlock(GrpFilePath(y).c_str(), *grp);
    }
  }
};

void BM_CabinetSearch(benchmark::State& state) {
  static Install install;
  KensakuCriteria c;
  c.mode = 3;
  c.text = "ビル";
  const std::string path = std::string(GetWorkDrv().c_str()) + "temp.txt";
  int hits = 0;
  for (auto _ : state) hits = RunCabinetSearch(c, path);
  state.counters["hits"] = hits;
}
BENCHMARK(BM_CabinetSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
