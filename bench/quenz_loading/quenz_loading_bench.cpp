// Master loading at full size: a standard-master archive of 150 types of 300 names (45,000
// lines, 11 MB) installed; an old trade of 100 names files of 300 lines converted through
// dralin500; a text file of 30,000 lines imported into an empty type (300 per type, 99
// overflow types).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gaibuimport.h"
#include "oldmstconv.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "stdmstinstall.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "unlha32/unlha32.h"

namespace {

// Turns a closing "\n" into "\r\n" by inserting before the last character: "a\n" has size 2, so
// "\r" goes in at 1. An empty line, or one without a newline at its end, comes back unchanged.
std::string Crlf(const char* line) {
  std::string s(line);
  if (!s.empty() && s.back() == '\n') s.insert(s.size() - 1, "\r");
  return s;
}

// The masters of one construction material with `kinds` types of 300 names in `files`
// names files, into folder.
void WriteMasters(const std::string& folder, int files, int kinds) {
  plat::MakeDirs(folder);
  // One buffer serves every Format call; Crlf copies the text into a string before the next call
  // writes over it.
  char line[4096];
  std::string groups, kindLines;
  for (int f = 1; f <= files; ++f) {
    ZaiGroupRec g{};
    g.groupCode = f;
    g.fileNo = (int16_t)f;
    std::snprintf(g.name, sizeof g.name, "工事材料%03d", f);
    groups += Crlf(FormatMst1(line, &g));
    std::string names;
    for (int k = 1; k <= kinds; ++k) {
      if (f == 1 || files > 1) {
        ZaiKindRec kind{};
        kind.kindCode = k;
        std::snprintf(kind.name, sizeof kind.name, "材料種類%03d", k);
        // With 1 file and 150 types this adds 150 lines; with 100 files of one type it adds one
        // line per file, 100 in all. With several of both, only the first file's types would be
        // listed.
        if (f == 1 || kinds == 1) kindLines += Crlf(FormatMst2(line, &kind, f));
      }
      for (int n = 1; n <= 300; ++n) {
        ZaiItemRec item{};
        item.itemNo = n;
        // The record starts zeroed, so the two letters are set to spaces explicitly; otherwise
        // they would be NUL characters.
        item.classLetter = item.linkLetter = ' ';
        std::snprintf(item.name, sizeof item.name, "材料名称%03d-%03d", k, n);
        std::strcpy(item.spec, "600V 2.0mm");
        std::strcpy(item.unit, "m");
        item.salePrices[0] = 1200;
        item.costPrices[0] = 800;
        item.laborRates1[0] = 0.15f;
        names += Crlf(FormatMst3(line, &item, f, k));
      }
    }
    char name[32];
    std::snprintf(name, sizeof name, "zai%03d-3.mst", f);
    // Names are written per file, while the material and type lists are gathered over all files
    // and written once at the end.
    plat::WriteWholeFile(folder + name, names);
  }
  plat::WriteWholeFile(folder + "zairyou1.mst", groups);
  plat::WriteWholeFile(folder + "zairyou2.mst", kindLines);
}

// Built anew by every benchmark, so none sees the masters of another. The loops make 4 x 5 = 20
// master folders, as s runs from -1 to 3.
struct Installation {
  plat::test::TempSuite suite;
  Installation() {
    suite.Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n");
    for (int t = 1; t <= 4; ++t)
      for (int s = -1; s < 4; ++s) plat::MakeDirs((const char*)GetMstDrv(t, s));
    _chdir("C:\\");
  }
};

void BM_InstallStandardArchive(benchmark::State& state) {
  Installation inst;
  WriteMasters("C:\\SRC\\", 1, 150);
  plat::MakeDirs("C:\\MEDIUM\\ﾏｽﾀ");
  // The archiver is run from inside the source folder so that *.* matches the master files there;
  // afterwards the current directory goes back to the root. All this happens before timing starts.
  _chdir("C:\\SRC");
  char out[256] = {};
  ArcCommand(nullptr, "a \"C:\\MEDIUM\\ﾏｽﾀ\\MASTER21.LZH\" *.*", out, sizeof out);
  _chdir("C:\\");
  for (auto _ : state) {
    if (!InstallZaiMstFrom(nullptr, "C:\\MEDIUM\\ﾏｽﾀ\\", 1, 1)) state.SkipWithError("install failed");
  }
  state.counters["lines"] = 45000;
}

void BM_ConvertOldTrade(benchmark::State& state) {
  Installation inst;
  // 100 files of one type with 300 names give the 30,000 lines reported in the counter.
  WriteMasters("C:\\OLD\\Master\\電気\\1\\", 100, 1);
  for (auto _ : state) {
    if (!ConvertOldTrade(nullptr, OldMstEntry::ByTrade, "C:\\OLD\\", 1)) state.SkipWithError("conversion failed");
  }
  state.counters["lines"] = 30000;
}

void BM_ImportTextFile(benchmark::State& state) {
  Installation inst;
  std::string text;
  for (int i = 1; i <= 30000; ++i) text += "材料" + std::to_string(i) + ",VVF 2.0-3C,m,1200,1100,1000,800,,,0.15\r\n";
  plat::WriteWholeFile("C:\\imp.txt", text);
  GaibuImportJob job;
  job.kind = 2;
  job.file = "C:\\imp.txt";
  // Each of the ten columns is assigned to its own index. The text lines have exactly ten fields,
  // counting the two empty ones before 0.15.
  for (int i = 0; i < 10; ++i) job.assign[i] = i;
  for (auto _ : state) {
    // Resetting the target is not timed. Without it the second pass would import into a type that
    // is already full, and the count checked below would no longer be 100.
    state.PauseTiming();
    plat::RemoveTree((const char*)GetMstDrv(1, 2));
    std::vector<ZaiGroupRec> groups;
    std::vector<ZaiKindRec> kinds;
    AddImportGroup(groups, "外部", 1, 2);
    AddImportKind(kinds, groups[0], "配管", 1, 2);
    state.ResumeTiming();
    const GaibuImportResult r = ImportGaibuFile(nullptr, job, groups[0], kinds, 0);
    // 30,000 lines at 300 per type need 100 types: the one added above and 99 that the import
    // appends to kinds.
    if (!r.ranToEnd || kinds.size() != 100) state.SkipWithError("import failed");
  }
  state.counters["lines"] = 30000;
}

}  // namespace

BENCHMARK(BM_InstallStandardArchive)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertOldTrade)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportTextFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
