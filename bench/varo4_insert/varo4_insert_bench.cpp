// The batch material search over a full master of 500 groups with 300 items each (every
// tenth item matches), and the merge of a whole three-level estimate (100 items, each
// with a level-2 sheet holding one work item and its level-3 sheet) into an empty one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gavrin3/gavrin3.h"
#include "insertmerge.h"
#include "plat/files.h"
#include "uldratest/testsupport.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "zaisearch/zaisearch.h"

namespace {

// Times two jobs, each against a private installation built once and kept for the later calls of
// its benchmark. The search loads the index of a generated master, copies each group's item file
// to a work file, scans that copy and hands every hit to a batch. The merge takes a source
// estimate whose three levels are tied together by slot numbers and puts it into a freshly made
// destination. Both check their result after the timed loop, so a run that finds or inserts the
// wrong amount is reported as an error rather than as a time.
struct Master {
  plat::test::TempSuite suite;
  std::string folder, work;
  Master() {
    SetSystemDrv("C:\\");
    folder = (const char*)GetMstDrv(1, 0);
    work = (const char*)GetWorkDrv();
    plat::MakeDirs(folder);
    plat::MakeDirs(work);
    std::vector<ZaiGroupRec> groups(500);
    for (int g = 0; g < 500; ++g) {
      groups[g] = ZaiGroupRec{g + 1, {}, (int16_t)(g + 1)};
      std::snprintf(groups[g].name, sizeof groups[g].name, "G%d", g + 1);
    }
    UpdateZaiMst1(groups.data(), 500, 1, 0);
    std::ofstream kinds(suite.host(folder + "zairyou2.mst"), std::ios::binary);
    char line[512];
    // Groups count from 1 here, to agree with the codes g + 1 given to the group records above;
    // each gets a single kind with code 1.
    for (int g = 1; g <= 500; ++g) {
      ZaiKindRec rec{};
      rec.kindCode = 1;
      std::snprintf(rec.name, sizeof rec.name, "K%d", g);
      kinds << FormatMst2(line, &rec, g) << "\r\n";
    }
    kinds.close();
    std::vector<ZaiItemRec> items(300);
    for (int g = 1; g <= 500; ++g) {
      for (int i = 0; i < 300; ++i) {
        items[i] = ZaiItemRec{};
        items[i].itemNo = i + 1;
        // The test picks i = 0, 10 ... 290, so 30 of the 300 items match. Their names carry
        // full-width capitals while the key comes from a half-width lower-case "vvf", so the count
        // also depends on the two forms being matched.
        std::snprintf(items[i].name, sizeof items[i].name, i % 10 == 0 ? "ＶＶＦケーブル%d" : "電線%d", i);
        std::snprintf(items[i].spec, sizeof items[i].spec, "2.0-%dC", i % 4 + 1);
      }
      UpdateZaiMst3(items.data(), g, g, 1, 300, 1, 0);
    }
  }
};

void BM_BatchSearch(benchmark::State& state) {
  static Master m;
  const std::string key = zaisearch::NormalizeKey("vvf");
  size_t found = 0;
  for (auto _ : state) {
    // Index and batch are built anew in every pass, so the measured time includes loading the
    // master index as well as scanning.
    zaisearch::MasterIndex index;
    index.Load(m.folder);
    zaisearch::BatchWriter batch;
    batch.Begin(m.work);
    zaisearch::LineReader reader;
    zaisearch::ItemFields hit;
    long at = 0;
    std::string line;
    // Restarts the count so that the check after the loop sees one pass; otherwise the total would
    // grow with the number of iterations.
    found = 0;
    for (int g = 1; g <= 500; ++g) {
      const std::string find = m.work + "find.mst";
      // FALSE lets the copy replace the previous group's find.mst, which is why the reader is
      // closed at the end of each turn.
      CopyFile((m.folder + zaisearch::ItemFileName(g)).c_str(), find.c_str(), FALSE);
      reader.Open(find);
      while (zaisearch::ScanNext(reader, index, key, 1, 1, &hit, &at, &line)) {
        batch.Write(index, line, hit.group, hit.kind);
        ++found;
      }
      reader.Close();
    }
    batch.Finish();
  }
  if (found != 500 * 30) state.SkipWithError("wrong match count");
  state.counters["matches"] = (double)found;
}
BENCHMARK(BM_BatchSearch)->Unit(benchmark::kMillisecond);

struct Estimates {
  plat::test::TempSuite suite;
  std::string data, src, dest;
  Estimates() {
    SetSystemDrv("C:\\");
    data = (const char*)GetDataDrv(1);
    plat::MakeDirs(data);
    src = data + "S0001";
    dest = data + "D0001";
    MakeNewBigKoumoku(nullptr, src.c_str(), nullptr, 4);
    auto l1 = std::make_unique<SheetBlock>();
    SheetInitial(l1.get());
    unsigned char used[100];
    std::memset(used, 1, sizeof used);
    // Item i keeps its number all the way down: its level-1 row points to level-2 sheet i, and row
    // 0 of that sheet points to level-3 sheet i. Item 7 thus leads to sheet 7 on both lower
    // levels.
    for (int i = 0; i < 100; ++i) {
      SheetRow& r = l1->rows[i];
      r.kind = 21;
      std::snprintf(r.name, sizeof r.name, "工事%d", i);
      r.estimateQty = 1;
      r.childSlot = (uint8_t)i;
      auto l2 = std::make_unique<SheetBlock>();
      SheetInitial(l2.get());
      l2->rows[0].kind = 31;
      std::snprintf(l2->rows[0].name, sizeof l2->rows[0].name, "項目%d", i);
      l2->rows[0].childSlot = (uint8_t)i;
      for (int j = 1; j < 30; ++j) {
        l2->rows[j].kind = 3;
        std::snprintf(l2->rows[j].name, sizeof l2->rows[j].name, "材料%d", j);
      }
      WriteSheet2(nullptr, src.c_str(), l2.get(), i);
      auto l3 = std::make_unique<SheetBlock>();
      SheetInitial(l3.get());
      for (int j = 0; j < 30; ++j) {
        l3->rows[j].kind = 3;
        std::snprintf(l3->rows[j].name, sizeof l3->rows[j].name, "明細%d", j);
      }
      WriteSheet3(nullptr, src.c_str(), l3.get(), i);
    }
    WriteSheet1(nullptr, src.c_str(), l1.get());
    // The slot tables must agree with the sheets written above: all 100 slots are taken on level 2
    // and on level 3.
    WriteLoc1(nullptr, src.c_str(), used);
    WriteLoc2(nullptr, src.c_str(), used);
  }
};

void BM_InsertWholeEstimate(benchmark::State& state) {
  static Estimates e;
  auto src = std::make_unique<SheetBlock>();
  ReadSheet1(nullptr, e.src.c_str(), src.get());
  int filter[100] = {};
  int result = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // One merge fills all 100 level-3 slots, so each pass needs a new, empty destination; making
    // it is kept out of the time.
    MakeNewBigKoumoku(nullptr, e.dest.c_str(), nullptr, 4);
    state.ResumeTiming();
    result = MergeIntoLevel1(nullptr, e.dest.c_str(), e.src.c_str(), src.get(), 1, 1, 1, 1, 1, filter, 100);
  }
  // Both values describe the last pass. No empty level-3 slot left means that all 100 detail
  // sheets found a place.
  if (result != 1 || CountEmptyLoc2(nullptr, e.dest.c_str()) != 0) state.SkipWithError("not all inserted");
}
BENCHMARK(BM_InsertWholeEstimate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
