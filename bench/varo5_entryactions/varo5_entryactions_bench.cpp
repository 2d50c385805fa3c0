// VARO5's entry actions on a ledger of 100 entries: dialog 4448 opened on an entry with
// 25 drawings (the header scan of all 25, one slot chosen and its preview painted), and
// a combined entry of 100 picks made (its sheet built and written, the entry file with
// the new total written).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "gavrin3/sheetfile.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "ledgerops.h"
#include "plat/gdi.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "tirnel3/ledger.h"
#include "tirnel3/startup.h"
#include "varo5state.h"
#include "zumendlg.h"

namespace {

// Times two entry actions on one ledger that is written to disk, loaded into the program's shared
// state and then used by both benchmarks. Only the first entry has estimate files and drawings
// behind it, and the dialog is opened on that one; the others are bare records that serve as picks
// for the combined entry. Both benchmarks call TheInstall first, because the entry functions work
// on the state it loads.
struct Install {
  plat::test::TempSuite suite;
  std::string base;
  Install() {
    SetCwd();
    SetSystemDrv("C:\\");
    const std::string data = (const char*)GetDataDrv(3);
    plat::MakeDirs(data);
    std::vector<TanpLedgerRecord> ledgers(TANP_LEDGERS);
    TanpLedgerRecord& l = ledgers[0];
    l.kind = 2;
    std::strcpy(l.name, "台帳");
    l.id = 1;
    std::strcpy(l.fileName, "ta001");
    std::vector<TanpEntryRecord> entries(TANP_ENTRIES);
    // 99 entries: the combined one takes the last place.
    for (int i = 0; i < TANP_ENTRIES - 1; ++i) {
      TanpEntryRecord& e = entries[(size_t)i];
      e.kind = 2;
      std::strcpy(e.kouji, "空調設備工事");
      std::strcpy(e.kenmei, "本館三階");
      e.total = 1234567.0 + i;
      e.id = (uint16_t)(i + 1);
      // The stem is the ledger's file name plus a three-digit number from 1, so entry 0 becomes
      // "ta001001" and entry 98 "ta001099".
      std::snprintf(e.stem, sizeof e.stem, "ta001%03d", i + 1);
    }
    base = data + entries[0].stem;
    MakeNewBigKoumoku(nullptr, base.c_str(), nullptr, 5);
    Tanpyou2Write(nullptr, l.fileName, entries.data(), 3);
    Tanpyou1Write(nullptr, ledgers.data(), 3);
    for (int s = 1; s <= ZUMEN_SLOTS; ++s) SaveDrawing(ZumenPath(base, s), s);
    AllocVaro5Blocks();
    // The ledger is chosen before the load, and the load comes after both tables are on disk, so
    // that memory starts out equal to the files.
    Varo5().currentLedger = 0;
    LoadVaro5Blocks();
  }
  // A drawing of 200 lines on A3.
  static void SaveDrawing(const std::string& path, int n) {
    auto h = std::make_unique<QorvDbHandle>();
    QorvCreateDB(h.get());
    QorvDbInfo* info = QorvGetDbInfoPtr(0, h.get());
    info->paperCode = 0x13;
    info->paperWidth = 420, info->paperHeight = 297, info->scale = 1;
    std::snprintf(info->text1[3], sizeof info->text1[3], "図面%d", n);
    // Each line is centred on the origin: i = 0 runs from (-200, -140) to (200, 140), i = 199 from
    // (-1, -140) to (1, 140). All 200 cross there and stay within half the paper size on either
    // side.
    for (int i = 0; i < 200; ++i) {
      QorvElement l{};
      qorv_rec::SetKind(l, QORV_LINE);
      qorv_rec::SetI16(l, QE_COLOR, 1);
      qorv_rec::SetF64(l, QE_X1, -200 + i);
      qorv_rec::SetF64(l, QE_Y1, -140);
      qorv_rec::SetF64(l, QE_X2, 200 - i);
      qorv_rec::SetF64(l, QE_Y2, 140);
      QorvAppendElement(&l, h.get());
    }
    int32_t status = 0;
    QorvSaveFileOfRZX(path.c_str(), h.get(), &status);
    QorvDeleteDB(h.get());
  }
};

Install& TheInstall() {
  static Install install;
  return install;
}

void BM_OpenDrawingDialogOn25Drawings(benchmark::State& state) {
  Install& in = TheInstall();
  plat::test::DialogDriver driver;
  HDC dc = plat::CreateImageDC(200, 150);
  for (auto _ : state) {
    // The handler has to be set before DoModal, which returns only when the dialog closes; the
    // handler's press of IDCANCEL is what closes it. The slot is chosen first so that there is a
    // drawing to preview.
    driver.On(IDD_TANPZUMENFILE, [dc](CDialog& dd) {
      auto& d = static_cast<CZumenFileDlg&>(dd);
      d.OnSlotButton(0, false);
      d.PaintPreview(dc);
      plat::test::PressButton(d, IDCANCEL);
    });
    CZumenFileDlg dlg(kZumenLedger);
    dlg.m_base = in.base;
    dlg.DoModal();
  }
  DeleteDC(dc);
}
BENCHMARK(BM_OpenDrawingDialogOn25Drawings)->Unit(benchmark::kMillisecond);

void BM_CombinedEntryOf100Picks(benchmark::State& state) {
  TheInstall();
  std::vector<TanpEntryRecord> picks;
  // Only 99 entries exist, so the index wraps: picks 0 to 98 are entries 0 to 98, and pick 99 is
  // entry 0 again.
  for (int i = 0; i < 100; ++i) picks.push_back(EntryAt(i % (TANP_ENTRIES - 1)));
  for (auto _ : state) {
    NewEntryPlan plan;
    PlanNewEntry(&plan);
    if (StoreNewEntry(plan, EntryTexts{}, &picks) != 1) state.SkipWithError("not stored");
    state.PauseTiming();
    // Each pass adds one entry and takes one away with the clock stopped, so the ledger stays at
    // 99 and the next store finds a free place.
    DeleteEntry(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CombinedEntryOf100Picks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
