// VARO5's ledger screen over a data folder of 150 ledgers with 100 entries each, painted
// into a raster device of 1920 x 1080: the files read and the nine books and four entries
// painted, and the entries scrolled one step at a time from 0 to 96, each step painted.
// Every entry of the open ledger has its sheet, two drawings and both documents (the
// entries of the other ledgers are records only: nothing on the measured path reads
// their files).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "gavrin3/sheetfile.h"
#include "ledgerops.h"
#include "ledgerscreen.h"
#include "plat/files.h"
#include "plat/gdi.h"
#include "uldratest/testsupport.h"
#include "tirnel3/ledger.h"
#include "tirnel3/startup.h"
#include "varo5state.h"

namespace {

struct Install {
  plat::test::TempSuite suite;
  Install() {
    SetCwd();
    SetSystemDrv("C:\\");
    const std::string data = (const char*)GetDataDrv(3);
    plat::MakeDirs(data);
    std::vector<TanpLedgerRecord> ledgers(TANP_LEDGERS);
    for (int L = 0; L < TANP_LEDGERS; ++L) {
      TanpLedgerRecord& l = ledgers[(size_t)L];
      l.kind = (uint8_t)(L % 2 + 1);
      std::snprintf(l.name, sizeof l.name, "台帳%d", L);
      l.id = (uint16_t)(L + 1);
      std::snprintf(l.fileName, sizeof l.fileName, "ta%03d", L + 1);
      std::vector<TanpEntryRecord> entries(TANP_ENTRIES);
      for (int i = 0; i < TANP_ENTRIES; ++i) {
        TanpEntryRecord& e = entries[(size_t)i];
        e.kind = l.kind;
        std::snprintf(e.number, sizeof e.number, "No-%d", i);
        e.trade = (uint8_t)(i % 4 + 1);
        std::strcpy(e.kouji, "空調設備工事");
        std::strcpy(e.customer, "取引先株式会社");
        std::strcpy(e.department, "工事部");
        std::strcpy(e.date, "2026/12/14");
        std::strcpy(e.kenmei, "本館三階");
        e.total = 1234567.0 + i;
        e.printed = (uint8_t)(i % 2);
        e.id = (uint16_t)(i + 1);
        std::snprintf(e.stem, sizeof e.stem, "ta%03d%03d", L + 1, i + 1);
        if (L == 0) {
          const std::string base = data + e.stem;
          MakeNewBigKoumoku(nullptr, base.c_str(), nullptr, 5);
          for (const char* f : {"-1.rzf", "-2.rzf", ".WVZ", ".DOC"}) plat::WriteWholeFile(base + f, "x");
        }
      }
      Tanpyou2Write(nullptr, l.fileName, entries.data(), 3);
    }
    Tanpyou1Write(nullptr, ledgers.data(), 3);
    namespace fs = std::filesystem;
    fs::copy(fs::path(ULDRA_SOURCE_DIR) / "data/install/BMP", suite.host("C:\\bmp"), fs::copy_options::recursive);
    Varo5Program().startFolder = "C:\\";
    Varo5Program().cad = std::getenv("NOCAD") ? 0 : 1;
    AllocVaro5Blocks();
  }
};

Install& TheInstall() {
  static Install install;
  return install;
}

// The screen's windows as painting objects: each over its design rectangle at 1920 x 1080.
struct Screen {
  CLedgerScreenWnd screen;
  RECT books[9], entries[4];
  Screen() {
    for (int p = 0; p < 9; ++p) {
      screen.m_books[p].screen = &screen;
      screen.m_books[p].pos = p;
      books[p] = ScaleDesign(350 * (p % 3) + 10, 490 * (p / 3) + 90, 330, 450, 1920, 1080);
      screen.m_books[p].OnSize(0, books[p].right - books[p].left, books[p].bottom - books[p].top);
    }
    for (int i = 0; i < 4; ++i) {
      screen.m_entries[i].screen = &screen;
      screen.m_entries[i].pos = i;
      entries[i] = ScaleDesign(1160, 330 * i + 200, 1480, 330, 1920, 1080);
      screen.m_entries[i].OnSize(0, entries[i].right - entries[i].left, entries[i].bottom - entries[i].top);
    }
  }
  void PaintBooks(HDC dc) {
    for (int p = 0; p < 9; ++p) {
      const int save = SaveDC(dc);
      SetViewportOrgEx(dc, books[p].left, books[p].top, nullptr);
      screen.m_books[p].Draw(dc, RECT{0, 0, books[p].right - books[p].left, books[p].bottom - books[p].top});
      RestoreDC(dc, save);
    }
  }
  void PaintEntries(HDC dc) {
    for (int i = 0; i < 4; ++i) {
      const int save = SaveDC(dc);
      SetViewportOrgEx(dc, entries[i].left, entries[i].top, nullptr);
      screen.m_entries[i].Draw(dc, RECT{0, 0, entries[i].right - entries[i].left, entries[i].bottom - entries[i].top});
      RestoreDC(dc, save);
    }
  }
};

void BM_OpenAndFirstPaint(benchmark::State& state) {
  TheInstall();
  Screen s;
  HDC dc = plat::CreateImageDC(1920, 1080);
  for (auto _ : state) {
    Varo5().currentLedger = 0;
    Varo5().firstEntry = 0;
    LoadVaro5Blocks();
    s.PaintBooks(dc);
    s.PaintEntries(dc);
  }
  DeleteDC(dc);
}
BENCHMARK(BM_OpenAndFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ScrollEntries0To96(benchmark::State& state) {
  TheInstall();
  Screen s;
  HDC dc = plat::CreateImageDC(1920, 1080);
  Varo5().currentLedger = 0;
  LoadVaro5Blocks();
  for (auto _ : state) {
    Varo5().firstEntry = 0;
    for (int step = 0; step < 96; ++step) {
      Varo5().firstEntry = ScrollStep(Varo5().firstEntry, 96, SB_LINEDOWN, 0);
      s.PaintEntries(dc);
    }
  }
  DeleteDC(dc);
}
BENCHMARK(BM_ScrollEntries0To96)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
