/*
 * Times loading and saving of the settings against a large ini file. Each benchmark builds its own
 * installation, which writes the file and then loads and saves once, so the timed calls work on a
 * file the program has already saved. The write benchmark starts from loaded values and alters one
 * of them per pass.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "initsettings.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "tirnel3/startup.h"

namespace {

// A private installation whose pirsel1.ini holds 400 keys: the suite's own and filler.
struct Install {
  // Declared first, so it is set up before the message box script and destroyed after it.
  plat::test::TempSuite suite;
  plat::MessageBoxScript boxes;
  Install() {
    plat::MakeDirs("C:\\ULDRA\\start");
    _chdir("C:\\ULDRA\\start");
    SetCwd();
    SetSystemDrv("C:\\EST\\");
    std::string ini = "[DIR]\r\nPIRSEL=C:\\EST\\\r\n";
    for (int s = 0; s < 20; ++s) {
      ini += "[SECTION" + std::to_string(s) + "]\r\n";
      for (int k = 0; k < 20; ++k) ini += "KEY" + std::to_string(k) + "=value " + std::to_string(s * 20 + k) + "\r\n";
    }
    plat::WriteWholeFile("C:\\ULDRA\\start\\pirsel1.ini", ini);
    InitSettingsValues v;
    LoadInitSettings(&v);
    SaveInitSettings(v);
  }
};

void BM_Load(benchmark::State& state) {
  Install install;
  InitSettingsValues v;
  for (auto _ : state) {
    LoadInitSettings(&v);
    benchmark::DoNotOptimize(v.norisiro[0]);
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
  Install install;
  InitSettingsValues v;
  LoadInitSettings(&v);
  // The value runs from 200 to 249 and then starts at 200 again, so two passes in a row never save
  // the same one.
  int n = 0;
  for (auto _ : state) {
    // A changed value each round, so that the file is rewritten every time.
    v.norisiro[12] = 200 + (n++ % 50);
    benchmark::DoNotOptimize(SaveInitSettings(v).written);
  }
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
