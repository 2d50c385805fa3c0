// The estimate view painting into a raster device of 1920 x 1080: a full repaint of the
// third layout over a full sheet, a one-row scroll with the repaint of the row it uncovers,
// and a new view with its document loaded up to its first paint; in a private installation
// with the screen bitmaps in place.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "gavrin3/gavrin3.h"
#include "plat/gdi.h"
#include "uldratest/testsupport.h"
#include "startparam.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"
#include "varo4ini.h"
#include "varo4view.h"
#include "../varo4_sheet.h"

namespace {

struct Install {
  plat::test::TempSuite suite;
  std::string stem;
  Install() {
    stem = MakeBenchEstimate(suite);
    auto s = std::make_unique<SheetBlock>();
    SheetInitial(s.get());
    for (int i = 0; i < 280; ++i) {
      SheetRow& r = s->rows[i];
      r.kind = (uint16_t)(i % 20 == 19 ? 16 : 3);
      r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
      std::snprintf(r.name, sizeof r.name, "材料 %d", i);
      std::strcpy(r.spec, "VVF 2.0-3C");
      std::strcpy(r.unit, "m");
      r.takeoffQty = r.estimateQty = 12.5f;
      r.unitPrice = 1234.5;
      r.amount = 15431;
    }
    WriteSheet1(nullptr, stem.c_str(), s.get());
  }
};

Install& TheInstall() {
  static Install install;
  return install;
}

void BM_FullRepaintLayout2(benchmark::State& state) {
  TheInstall();
  BenchSheet s(2);
  HDC dc = plat::CreateImageDC(1920, 1080);
  for (auto _ : state) s.view->PaintAll(dc);
  DeleteDC(dc);
}
BENCHMARK(BM_FullRepaintLayout2)->Unit(benchmark::kMillisecond);

void BM_OneRowScroll(benchmark::State& state) {
  TheInstall();
  BenchSheet s(0);
  HDC dc = plat::CreateImageDC(1920, 1080);
  const int n = s.view->GetVisibleRows();
  for (auto _ : state) {
    const int top = s.view->m_topRow < 200 ? s.view->m_topRow + 1 : 0;
    s.view->ScrollToRow(top, s.view->m_topRow, 1);
    // The scrolled pixels move; only the uncovered last row and the row heads repaint.
    const int save = SaveDC(dc);
    IntersectClipRect(dc, 0, (n + 1) * s.view->m_rowH, s.view->m_gridW, (n + 2) * s.view->m_rowH);
    s.view->PaintAll(dc);
    RestoreDC(dc, save);
  }
  DeleteDC(dc);
}
BENCHMARK(BM_OneRowScroll)->Unit(benchmark::kMillisecond);

void BM_NewViewToFirstPaint(benchmark::State& state) {
  TheInstall();
  for (auto _ : state) {
    BenchSheet s(0);
    HDC dc = plat::CreateImageDC(1920, 1080);
    s.view->PaintAll(dc);
    DeleteDC(dc);
  }
}
BENCHMARK(BM_NewViewToFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
