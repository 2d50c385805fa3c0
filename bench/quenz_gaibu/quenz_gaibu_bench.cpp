// A price file of 100,000 lines in 500 classes of 10 material types (20 items a type) for
// each publisher: the conversion and extraction into the intermediates, and the write of
// the outside masters of a trade from them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gaibu1data.h"
#include "gaibu2data.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "uldratest/testsupport.h"
#include "tirnel3/startup.h"

namespace {

// The three bounds multiply to 500 x 10 x 20 = 100,000, and both price files get one line for
// every combination.
enum { kClasses = 500, kTypes = 10, kPerType = 20 };

// Writes the input of both publishers once. The message box answerer is set before any conversion
// runs, so a box raised on the way is answered with OK and doesn't wait for a user.
struct Install {
  plat::test::TempSuite suite;
  Install() {
    suite.Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n");
    plat::SetMessageBoxAnswerer([](const plat::MessageBoxRecord&) { return IDOK; });
    // The heading lines differ by file: one for the types and the first price file, two for the
    // second, none for the classes.
    std::string classes, types = "heading\r\n", prices = "heading\r\n", zen = "heading\r\nsecond\r\n";
    for (int c = 0; c < kClasses; ++c) {
      // Spreads the class index over a pair that stays unique: c = 0 gives 100 and 1, c = 499
      // gives 149 and 10.
      const int cls = 100 + c / 10, sub = c % 10 + 1;
      classes += crt_format("%03d%04d   class %d\r\n", cls, sub, c);
      for (int t = 1; t <= kTypes; ++t) {
        types += crt_format("%03d%07d%-10d type %d\r\n", cls, sub, t, t);
        for (int i = 1; i <= kPerType; ++i) {
          // The last three columns repeat the numbers written to the class and type files, which
          // ties an item to its type. With c = 499, t = 2, i = 3 the line starts with 3,A,C3,"item
          // 2-3",spec 3,m,103 and ends with K,149,10,2.
          prices += crt_format("%d,A,C%d,\"item %d-%d\",spec %d,m,%d,,,,,,,,,K,%d,%d,%d\r\n", i, i, t, i, i, 100 + i, cls, sub, t);
          // Fields not set below stay empty but still get their comma, so each line has 45
          // columns.
          std::vector<std::string> f(45);
          f[2] = std::to_string(c / 100);
          f[4] = std::to_string(c % 100);
          f[5] = crt_format("class %d", c);
          f[6] = std::to_string(t);
          f[7] = crt_format("type %d", t);
          f[8] = crt_format("item %d-%d", t, i);
          f[9] = "spec";
          f[12] = "m";
          // Fills two runs of ten columns, 15 to 24 and 34 to 43; columns 25 and 32 lie outside
          // both.
          for (int r = 0; r < 10; ++r) {
            f[15 + r] = std::to_string(100 + i + r);
            f[34 + r] = std::to_string(200 + i + r);
          }
          f[25] = "0.5";
          f[32] = "0.25";
          std::string line;
          for (size_t k = 0; k < f.size(); ++k) line += (k ? "," : "") + f[k];
          zen += line + "\r\n";
        }
      }
    }
    suite.Write("C:\\src\\CLASS.TXT", classes);
    suite.Write("C:\\src\\CLASS2.TXT", types);
    suite.Write("C:\\src\\price.txt", prices);
    suite.Write("C:\\src\\zen.txt", zen);
  }
};

// The static local is built on the first call only, ahead of the timed loop.
Install& Shared() {
  static Install install;
  return install;
}

void BM_Sekisan(benchmark::State& state) {
  Shared();
  CGaibu2Bunrui b;
  b.m_folder = GaibuFolder("GAIBU2");
  for (auto _ : state) {
    // Clearing and copying are inside the timed loop and count in the result; the class files are
    // put in place again before the conversion of each pass.
    ClearGaibuFolder(b.m_folder);
    ::CopyFile("C:\\src\\CLASS.TXT", (b.m_folder + "CLASS.TXT").c_str(), FALSE);
    ::CopyFile("C:\\src\\CLASS2.TXT", (b.m_folder + "CLASS2.TXT").c_str(), FALSE);
    if (!b.ConvertCsvFile("C:\\src\\price.txt") || !b.MakeChuukanFiles()) state.SkipWithError("extraction failed");
  }
}
BENCHMARK(BM_Sekisan)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reads the intermediates that BM_Sekisan leaves in the folder, so that benchmark has to run first
// in the same process; the order of registration sees to it.
void BM_SekisanWrite(benchmark::State& state) {
  const std::string folder = GaibuFolder("GAIBU2");
  int leftOut = 0;
  for (auto _ : state)
    if (WriteGaibu2Masters(folder, GetMstDrv(1, 3).c_str(), false, nullptr, &leftOut) != 1) state.SkipWithError("write failed");
}
BENCHMARK(BM_SekisanWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Zen(benchmark::State& state) {
  Shared();
  CGaibu1Bunrui b;
  b.m_folder = GaibuFolder("GAIBU1");
  for (auto _ : state) {
    ClearGaibuFolder(b.m_folder);
    if (!b.ConvertCsvFile("C:\\src\\zen.txt") || !b.MakeChuukanFiles()) state.SkipWithError("extraction failed");
  }
}
BENCHMARK(BM_Zen)->Unit(benchmark::kMillisecond)->Iterations(3);

// Depends in the same way on what the last pass of BM_Zen left in its folder.
void BM_ZenWrite(benchmark::State& state) {
  const std::string folder = GaibuFolder("GAIBU1");
  const int regions[3] = {0, 1, 2};
  int leftOut = 0;
  for (auto _ : state)
    if (WriteGaibu1Masters(folder, GetMstDrv(1, 2).c_str(), regions, 2, nullptr, &leftOut) != 1) state.SkipWithError("write failed");
}
BENCHMARK(BM_ZenWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
