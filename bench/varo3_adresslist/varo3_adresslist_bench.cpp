/*
 * Times the estimate list over a cabinet of 100 groups, each with 21 drawers of 150 estimates:
 * collecting the rows, writing them page by page to a CSV file, and drawing one page into an
 * image. The first two share one cabinet, built on first use and kept until the program ends. Its
 * group block stays in memory and is handed to the collector, while the tan and hik blocks go to
 * files in a temporary installation. Drawing makes its own rows and needs no cabinet.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "addressprint/listfile.h"
#include "adresslists.h"
#include "cabinet/cabinetfile.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "listpages.h"
#include "plat/dc.h"
#include "plat/gdi.h"
#include "uldratest/testsupport.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"

namespace {

const int kYear = 29;  // 2026

struct Install {
  // Declared first, so it exists before the constructor body writes files and is destroyed after
  // grp.
  plat::test::TempSuite suite;
  std::unique_ptr<cabinet::GrpBlock> grp = std::make_unique<cabinet::GrpBlock>();
  Install() {
    SetCwd();
    SetSystemDrv("C:\\");
    mymkdir(GetGrpDrv().c_str());
    mymkdir(GetTanaDrv().c_str());
    mymkdir(GetDataDrv(1).c_str());
    Cabinet().dataKind = 1;
    auto tan = std::make_unique<cabinet::TanBlock>();
    auto hik = std::make_unique<cabinet::HikBlock>();
    for (int g = 0; g < 100; ++g) {
      cabinet::GrpRecord& gr = grp->rec[g];
      gr.flag = 1;
      gr.grpNo = (uint16_t)(g + 1);
      std::snprintf(gr.name, sizeof gr.name, "棚%d", g);
      char stem[16];
      // The stem serves twice: it is stored in the group record and names the tan file written at
      // the end of this pass, so the record leads to its file. The hik stems do the same one level
      // down.
      MakeTanName(stem, kYear, g + 1, 0);
      cabinet::PutField(gr.tanStem, stem);
      std::memset(tan.get(), 0, sizeof *tan);
      for (int t = 0; t < 21; ++t) {
        cabinet::TanRecord& tr = tan->rec[t];
        tr.flag = 1;
        tr.tanNo = (uint16_t)(t + 1);
        std::snprintf(tr.name, sizeof tr.name, "取引先%d", t);
        char hikStem[16];
        MakeHikName(hikStem, kYear, g + 1, t + 1, 0);
        cabinet::PutField(tr.hikStem, hikStem);
        std::memset(hik.get(), 0, sizeof *hik);
        for (int e = 0; e < 150; ++e) {
          cabinet::HikRecord& r = hik->rec[e];
          r.flag = 1;
          r.mituIdx = (uint16_t)(e + 1);
          std::snprintf(r.mituNo, sizeof r.mituNo, "A%d", e);
          std::snprintf(r.kouji, sizeof r.kouji, "事務所電気設備工事%d", e);
          std::snprintf(r.kenmei, sizeof r.kenmei, "更新");
          // Padded with spaces, not zeros: e = 13 gives "2026/ 2/14". Days stop at 28, so each
          // date exists in its month.
          std::snprintf(r.date, sizeof r.date, "2026/%2d/%2d", e % 12 + 1, e % 28 + 1);
          std::snprintf(r.cust.name, sizeof r.cust.name, "取引先%d", t);
          r.kingaku = 1234567.0 + e;
          r.roumu1 = 1000.0 * e;
          r.prnYear = 2026;
          r.prnMonth = 1;
          r.prnDay = (uint8_t)(e % 28 + 1);
        }
        cabinet::WriteHikBlock(HikFilePathOfStem(hikStem, 1).c_str(), *hik);
      }
      cabinet::WriteTanBlock(TanFilePathOfStem(stem).c_str(), *tan);
    }
  }
};

Install& Cab() {
  static Install install;
  return install;
}

AdressListSelection All() {
  AdressListSelection sel;
  sel.AllOn(1, 0);
  return sel;
}

// The counter is the size of rows after the last iteration; the cabinet holds 100 * 21 * 150 =
// 315,000 estimates.
void BM_CollectEstimateList(benchmark::State& state) {
  Install& in = Cab();
  const AdressListSelection sel = All();
  std::vector<MituListRow> rows;
  for (auto _ : state) CollectMituRows(CabinetListSource(), *in.grp, sel, &rows);
  state.counters["rows"] = (double)rows.size();
}
BENCHMARK(BM_CollectEstimateList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteEstimateCsv(benchmark::State& state) {
  Install& in = Cab();
  std::vector<MituListRow> rows;
  // Collected before the loop, so that only page text and file writing are timed.
  CollectMituRows(CabinetListSource(), *in.grp, All(), &rows);
  const int last = ListLastPage((int)rows.size(), kMituRowsPerPage);
  const std::string path = std::string(GetWorkDrv().c_str()) + "list.csv";
  int r = 0;
  for (auto _ : state)
    r = addressprint::WriteListFile(path, last, [&](int p, std::string* out) {
      *out = MituListPageText(rows, p, 1, 2026);
      return true;
    });
  state.counters["written"] = r;
}
BENCHMARK(BM_WriteEstimateCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

// With no fixed iteration count, the library may call this function several times with growing
// counts; each call makes its own page and image and deletes the image at the end.
void BM_DrawEstimatePage(benchmark::State& state) {
  CMituListPage page;
  page.m_Year = 2026;
  for (int i = 0; i < 27; ++i) {
    MituListRow r;
    r.mituNo = "A" + std::to_string(i);
    r.name = "取引先";
    r.kouji = "事務所電気設備工事";
    r.kenmei = "更新";
    r.date = "2026/ 1/ 5";
    r.prnDate = "2026/ 1/ 6";
    r.payDate = "-";
    r.kingaku = 12345678;
    r.roumu1 = 123456;
    page.m_Rows.push_back(r);
  }
  HDC dc = plat::CreateImageDC(1400, 1000);
  for (auto _ : state) page.DrawPage(CDC::FromHandle(dc), 0, 0, RECT{0, 0, 1400, 990}, POINT{0, 0}, 1);
  DeleteDC(dc);
}
BENCHMARK(BM_DrawEstimatePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
