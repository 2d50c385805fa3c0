// VARO5's printing aids on a private installation: the list of a ledger with all 100
// entries (5 pages) printed through dialog 123 to the PDF printer, and the postal-code
// lookup opened on a prefecture file of 12,000 lines (more than the largest prefecture of
// the public lists) with its city list filled.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "daichoulistprn.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/printers.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "tirnel3/ledger.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "varo5ini.h"
#include "yuubinsanshou.h"

namespace {

// Measures two modal dialogs from construction to close, with the user's part played by callbacks.
// Each benchmark builds its own Install before the timed loop, so writing the settings and the
// address file is not measured. Inside the loop a handler is registered with the driver, then
// DoModal runs and the handler reads a figure from the open dialog and presses a button to end it.
// That figure leaves through a captured local and becomes a counter.
struct Install {
  plat::test::TempSuite suite;
  Install() {
    SetCwd();
    SetSystemDrv("C:\\");
    SetIniDirV5("C:\\");
    plat::SetPdfFolder(plat::HostPath("C:\\PDF"));
    std::filesystem::create_directories(plat::HostPath("C:\\PDF"));
    SetPrnDrvIni(1, "PDF,winspool,PDF:");
    SetStdPrnIni(1, 1);
    // A prefecture of 12,000 addresses: 600 cities of 20 towns each.
    std::string csv;
    char line[160];
    for (int c = 0; c < 600; ++c)
      for (int t = 0; t < 20; ++t) {
        // The codes run without a gap or a repeat: c = 0, t = 0 gives 1000000 and c = 599, t = 19
        // gives 1011999.
        std::snprintf(line, sizeof line, "%07d,ｼ,ﾁｮｳ,北見市第%d区,本町%d丁目\r\n", 1000000 + c * 20 + t, c, t);
        csv += line;
      }
    plat::MakeDirs("C:\\MAIL\\");
    plat::WriteWholeFile("C:\\MAIL\\北海道.csv", csv);
  }
};

void BM_LedgerListToPdf(benchmark::State& state) {
  Install in;
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, TANP2_BLOCK);
  auto* e = static_cast<TanpEntryRecord*>(GlobalLock(block));
  for (int i = 0; i < TANP_ENTRIES; ++i) {
    e[i].kind = 2;
    std::snprintf(e[i].number, sizeof e[i].number, "M-%d", i + 1);
    e[i].trade = (uint8_t)(i % 4 + 1);
    std::strcpy(e[i].kouji, "本社ビル空調設備更新工事（第二期）");
    std::strcpy(e[i].customer, "東邦空調サービス株式会社");
    std::strcpy(e[i].date, "2026/12/14");
    e[i].total = 1234567.0 * (i + 1);
    e[i].id = (uint16_t)(i + 1);
  }
  // The dialogs get the handle, not this pointer, which must not be used once the movable block is
  // unlocked.
  GlobalUnlock(block);
  int pages = 0;
  for (auto _ : state) {
    driver.On(IDD_DAICHOULISTPRN, [&](CDialog& d) {
      // Read before the button is pressed, while the dialog and its list still exist.
      pages = static_cast<CDaichouListPrnDlg&>(d).m_list.Pages();
      plat::test::PressButton(d, IDOK);
    });
    CDaichouListPrnDlg dlg;
    dlg.m_name = "本社ビル";
    dlg.m_kindWord = "見積書";
    dlg.m_entryBlock = block;
    dlg.DoModal();
  }
  // Freed only after the loop, because every iteration hands the same block to a new dialog.
  GlobalFree(block);
  state.counters["pages"] = pages;
  // A message box raised during the run makes the benchmark report an error with the first box's
  // text.
  if (!boxes.boxes().empty()) state.SkipWithError(boxes.boxes()[0].text.c_str());
}
BENCHMARK(BM_LedgerListToPdf)->Unit(benchmark::kMillisecond);

void BM_LookupOpensLargePrefecture(benchmark::State& state) {
  Install in;
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  SetYuubinKenV5("北海道");
  int cities = 0;
  for (auto _ : state) {
    driver.On(125, [&](CDialog& d) {
      cities = static_cast<CListBox*>(d.GetDlgItem(194))->GetCount();
      plat::test::PressButton(d, IDCANCEL);
    });
    CYuubinSanshouDlg dlg;
    dlg.RememberKen(true);
    dlg.DoModal();
  }
  state.counters["cities"] = cities;
}
BENCHMARK(BM_LookupOpensLargePrefecture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
