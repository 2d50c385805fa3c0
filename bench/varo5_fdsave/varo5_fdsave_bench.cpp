// A ledger of 100 entries, each with its sheet, attributes, five drawings and two
// documents (about 30 MB; the drawings and documents are incompressible), saved to a
// removable-disk folder as one set, and that set restored onto an empty place of the
// shelf as a new ledger.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "gavrin3/sheetfile.h"
#include "ledgerfd.h"
#include "ledgerops.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "tirnel3/ledger.h"
#include "tirnel3/startup.h"
#include "varo5state.h"

namespace {

// Times saving a full ledger to a set on drive A:, which is a folder of the private installation,
// and restoring that set as a second ledger. Both benchmarks share one installation, built on
// first use, and the restore reads the set that the save leaves behind. After each restore the
// disk and the shared state are put back, so every pass starts from a shelf holding just the first
// ledger.
struct Install {
  plat::test::TempSuite suite;
  std::string data;
  Install() {
    SetCwd();
    SetSystemDrv("C:\\");
    data = (const char*)GetDataDrv(3);
    plat::MakeDirs(data);
    std::filesystem::create_directories(suite.root() + "/floppy");
    plat::SetDrive('A', suite.root() + "/floppy", true);
    AllocVaro5Blocks();
    std::vector<TanpLedgerRecord> ledgers(TANP_LEDGERS);
    TanpLedgerRecord& l = ledgers[0];
    l.kind = 2;
    std::strcpy(l.name, "本社ビル");
    l.id = 1;
    std::strcpy(l.fileName, "ta001");
    std::vector<TanpEntryRecord> entries(TANP_ENTRIES);
    // The fixed seed yields the same bytes in every run, so set sizes and times can be compared
    // between runs.
    std::mt19937 random(57);
    std::string noise(300000, '\0');
    for (char& c : noise) c = (char)(random() & 0xFF);
    size_t at = 0;
    auto piece = [&](size_t n) {
      // Taking the remainder by size - n keeps the whole slice inside the buffer, provided n is
      // smaller than the buffer. For n = 12000 the start stays below 288000, and successive calls
      // begin at 7919, 15838 and so on, giving each file different content.
      at = (at + 7919) % (noise.size() - n);
      return noise.substr(at, n);
    };
    for (int i = 0; i < TANP_ENTRIES; ++i) {
      TanpEntryRecord& e = entries[(size_t)i];
      e.kind = 2;
      std::snprintf(e.number, sizeof e.number, "No-%d", i);
      std::strcpy(e.kouji, "空調設備工事");
      std::strcpy(e.date, "2026/12/14");
      e.id = (uint16_t)(i + 1);
      std::snprintf(e.stem, sizeof e.stem, "ta001%03d", i + 1);
      const std::string base = data + e.stem;
      MakeNewBigKoumoku(nullptr, base.c_str(), nullptr, 5);
      // Drawings and documents come to 5 * 12000 + 2 * 20000 = 100000 random bytes per entry, or
      // 10 MB over the 100 entries.
      for (int d = 1; d <= 5; ++d) plat::WriteWholeFile(base + "-" + std::to_string(d) + ".rzf", piece(12000));
      plat::WriteWholeFile(base + ".WVZ", piece(20000));
      plat::WriteWholeFile(base + ".DOC", piece(20000));
    }
    Tanpyou1Write(nullptr, ledgers.data(), 3);
    Tanpyou2Write(nullptr, "ta001", entries.data(), 3);
    Varo5().currentLedger = 0;
    LoadVaro5Blocks();
  }
};

Install& Setup() {
  static Install install;
  return install;
}

void BM_SaveLedger(benchmark::State& state) {
  Install& in = Setup();
  for (auto _ : state)
    if (SaveLedgerToDisk(nullptr, "A:\\", "本社ビル", LedgerAt(0), "", {}) != 1) state.SkipWithError("not saved");
  state.counters["set_bytes"] = (double)std::filesystem::file_size(in.suite.host("A:\\本社ビル-2.lzh"));
}
BENCHMARK(BM_SaveLedger)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreOntoAnEmptyPlace(benchmark::State& state) {
  Install& in = Setup();
  // Makes the set when the save benchmark has not run before, for example when a filter selects
  // this one alone.
  if (!plat::FileExists("A:\\本社ビル-2.lzh")) SaveLedgerToDisk(nullptr, "A:\\", "本社ビル", LedgerAt(0), "", {});
  std::string ledgerFile;
  // Keeps the ledger table as it was before any restore, to be written back after each pass.
  plat::ReadWholeFile(in.data + "daichou.tnp", ledgerFile);
  LedgerRestoreRequest q;
  // Only the first place of the shelf is filled, so place 5 is free.
  q.place = 5;
  q.drive = "A:\\";
  q.setName = "本社ビル";
  q.savedStem = "ta001";
  for (auto _ : state) {
    if (RestoreLedgerFromDisk(nullptr, q, [] { return 2; }) != 1) state.SkipWithError("not restored");
    state.PauseTiming();
    // Undo the restore untimed: remove the new ledger's files, put the old table back, then
    // reload. The reload comes last because the shared state must match the files on disk, with
    // place 5 empty again.
    for (const plat::FileInfo& f : plat::ListFiles(in.data + "ta002*")) DeleteFile((in.data + f.name).c_str());
    plat::WriteWholeFile(in.data + "daichou.tnp", ledgerFile);
    Varo5().currentLedger = 0;
    LoadVaro5Blocks();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RestoreOntoAnEmptyPlace)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
