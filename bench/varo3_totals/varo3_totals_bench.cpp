/*
 * Times the insertion of 300 totals records into a level-3 sheet of an estimate on disk, then two
 * pieces of that work alone: updating the drawer's amount and committing two replaced sheets. Each
 * benchmark keeps its own static installation, built once outside the timed loop, so the library
 * can call the function again with a larger iteration count without writing the 201 sheets again.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "uldratest/testsupport.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"
#include "estimatefileset.h"
#include "gavrin3/estimate.h"
#include "totalsinsert.h"
#include "trazel3/trazel3.h"

namespace {

// An estimate whose level-1 sheet lists 100 items (all 100 level-2 sheets in use); the
// first level-2 sheet lists 100 items (all 100 level-3 sheets in use), each sheet with
// 50 material rows.
struct Install {
  plat::test::TempSuite suite;
  plat::MessageBoxScript boxes;
  std::string base = "C:\\DATA\\E0001";
  std::string drawer = "C:\\DATA\\D.hik";
  std::unique_ptr<RzfShuukeiRec[]> recs = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
  Install() {
    SetSystemDrv("C:\\");
    plat::MakeDirs("C:\\DATA");
    MakeNewBigKoumoku(nullptr, base.c_str(), nullptr, 4);
    auto sheet = std::make_unique<SheetBlock>();
    // Refills the one shared block: rows 0 to 99 are items of the given kind, rows 100 to 149
    // materials whose amount agrees with quantity and price, 2 * 1500 = 3000.
    auto filled = [&](int kind) {
      NewChildSheet(sheet.get());
      for (int i = 0; i < 100; ++i) MakeItemRow(&sheet->rows[i], kind, "項目", i);
      for (int i = 100; i < 150; ++i) {
        SheetRow& r = sheet->rows[i];
        r.kind = 3;
        std::strcpy(r.name, "材料");
        r.takeoffQty = r.estimateQty = 2;
        r.unitPrice = 1500;
        r.amount = 3000;
      }
    };
    filled(21);
    WriteSheet1(nullptr, base.c_str(), sheet.get());
    for (int b = 0; b < 100; ++b) {
      filled(b == 0 ? 31 : 0);
      WriteSheet2(nullptr, base.c_str(), sheet.get(), b);
      // Needed for b = 0, where the block still holds the kind 31 rows of the level-2 sheet.
      filled(0);
      WriteSheet3(nullptr, base.c_str(), sheet.get(), b);
    }
    unsigned char loc[kLocTableSize];
    std::memset(loc, 1, sizeof loc);
    WriteLoc1(nullptr, base.c_str(), loc);
    WriteLoc2(nullptr, base.c_str(), loc);
    auto hik = std::make_unique<cabinet::HikBlock>();
    hik->rec[0].flag = 1;
    // The same stem as at the end of base, which ties the drawer's first record to this estimate.
    std::strcpy(hik->rec[0].stem, "E0001");
    cabinet::WriteHikBlock(drawer.c_str(), *hik);
    for (int i = 0; i < 300; ++i) {
      RzfShuukeiRec& r = recs[i];
      r.masterKind = 1;
      std::snprintf(r.item.name, sizeof r.item.name, "集計材%d", i);
      // Prices differ per record and quantities run from 1 to 7: i = 10 gives price 110 and
      // quantity 4.
      r.item.salePrices[0] = 100 + i;
      r.quantity = 1 + i % 7;
    }
  }
};

void BM_TotalsIntoLevel3(benchmark::State& state) {
  static Install in;
  for (auto _ : state) {
    TotalsInserter ins(nullptr, in.base, in.drawer);
    // A borrowed pointer: the static installation owns the records and outlives the inserter,
    // which is made anew inside the timed loop.
    ins.m_recs = in.recs.get();
    ins.m_count = 300;
    ins.m_append = false;   // the same work every round
    ins.m_settings.priceBasis = 1;
    ins.m_tax = ReadCalkTaxBlock(1);
    if (ins.InsertToLevel3(0, 7) != 1) state.SkipWithError("insertion failed");
  }
}
BENCHMARK(BM_TotalsIntoLevel3)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

// Its two larger parts: the drawer's amount (every sheet read) and the swap of the two
// changed sheet files (each staged whole, then renamed in).
namespace {
void BM_DrawerAmountOnly(benchmark::State& state) {
  static Install in;
  for (auto _ : state) UpdateSheetAttrKingaku(nullptr, in.drawer.c_str(), in.base.c_str());
}
BENCHMARK(BM_DrawerAmountOnly)->Unit(benchmark::kMillisecond);
// Uses the sheet numbers of InsertToLevel3(0, 7), but puts a new child sheet without the filled
// rows. Commit comes last, after both sheets are put.
void BM_WriteTwoBlocks(benchmark::State& state) {
  static Install in;
  auto sheet = std::make_unique<SheetBlock>();
  NewChildSheet(sheet.get());
  for (auto _ : state) {
    EstimateFileSet f(in.base);
    f.PutSheet3(7, *sheet);
    f.PutSheet2(0, *sheet);
    f.Commit(nullptr);
  }
}
BENCHMARK(BM_WriteTwoBlocks)->Unit(benchmark::kMillisecond);
}  // namespace
BENCHMARK_MAIN();
