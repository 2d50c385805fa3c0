// The converter at full size. The installation is written once by
// scripts/make-old-installations: 1,000 estimates and 1,000 invoices of three child sheets
// each, 100 single sheets, 500 layouts, and four trades of four sub-folders with 40 item
// masters of 500 lines each (320,000 lines). BM_ConvertVer6 converts it whole (about
// 1.6 GB copied) and reports beside its time that of a plain copy of the same data folder
// made just before, their ratio and the process's peak memory; BM_MastersThroughDralin500
// converts the 320,000 master lines through the old-master reader.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <time.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "convoldmst.h"
#include "convsteps.h"
#include "convver6.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/testsupport.h"

namespace {

struct Fixture {
  plat::test::TempSuite suite;
  bool ok = false;
  double dataBytes = 0;
  Fixture() {
    std::string spec = "{\"version\": 6, \"root\": \"" + suite.root() + "/D/OLD\", \"suite\": \"D:\\\\OLD\\\\\",";
    spec += "\"estimates\": [";
    for (int i = 0; i < 2000; ++i)
      spec += std::string(i ? "," : "") + "{\"holder\": \"" + (i % 2 ? "\xe8\xab\x8b\xe6\xb1\x82" : "\xe8\xa6\x8b\xe7\xa9\x8d") +
              "\", \"stem\": \"e" + std::to_string(i) + "\", \"children\": 3}";
    spec += "], \"sheets\": [";
    for (int i = 0; i < 100; ++i) spec += std::string(i ? "," : "") + "\"s" + std::to_string(i) + "\"";
    spec += "], \"layouts\": {\"groups\": [\"x\"], \"files\": [";
    for (int i = 0; i < 500; ++i) spec += std::string(i ? "," : "") + "\"A" + std::to_string(i) + ".lyt\"";
    spec += "]}, \"masters\": {\"groups\": 40, \"kinds\": 4, \"lines\": 500}}";
    const std::string path = suite.root() + "/spec.json";
    std::ofstream(path) << spec;
    plat::test::ProgramOwner owner;
    const int pid = owner.Start({std::string(ULDRA_SOURCE_DIR) + "/scripts/make-old-installations", path});
    const int status = owner.WaitForExit(pid, 3600000);
    ok = pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(suite.root() + "/D/OLD/DATA"))
      if (e.is_regular_file()) dataBytes += (double)e.file_size();
  }
  void FreshTarget() {
    plat::RemoveTree("C:\\NEW");
    plat::MakeDirs("C:\\NEW\\DATA\\");
    plat::WriteWholeFile("C:\\NEW\\pirsel1.ini",
                         "[DIR]\r\nDATA=C:\\NEW\\DATA\\\r\nLAYOUT=C:\\NEW\\LAYOUT\\\r\nPIRSEL=C:\\NEW\\\r\n");
  }
};

Fixture& Installation() {
  // Destroyed at exit, so the 1.6 GB installation goes with the run.
  static Fixture f;
  return f;
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

void BM_ConvertVer6(benchmark::State& state) {
  Fixture& f = Installation();
  if (!f.ok) {
    state.SkipWithError("the generator failed");
    return;
  }
  // The peer: the same data folder copied by the host (no sync), timed beside each
  // conversion, so that both meet the machine in the same state.
  const std::string from = f.suite.root() + "/D/OLD/DATA", to = f.suite.root() + "/copyrate";
  double copySeconds = 0, convertSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.FreshTarget();
    const double c0 = Now();
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    copySeconds += Now() - c0;
    std::filesystem::remove_all(to);
    state.ResumeTiming();
    const double t0 = Now();
    if (ConvertVer6(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\") != 1) state.SkipWithError("the run failed");
    convertSeconds += Now() - t0;
  }
  state.counters["data_MB"] = f.dataBytes / 1e6;
  state.counters["copy_s"] = copySeconds / double(state.iterations());
  state.counters["convert_s"] = convertSeconds / double(state.iterations());
  state.counters["vs_copy"] = convertSeconds / copySeconds;
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_MastersThroughDralin500(benchmark::State& state) {
  Fixture& f = Installation();
  if (!f.ok) {
    state.SkipWithError("the generator failed");
    return;
  }
  OldMstLibrary reader(OldMstReader::V500);
  for (auto _ : state) {
    state.PauseTiming();
    f.FreshTarget();
    ConvRun run(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\");
    run.Open("");
    state.ResumeTiming();
    if (!LoadOldReader(run, reader) || !run.BeginStaging() ||
        !ConvertTradeMasters(run, [&](ConvRun& r, const std::string& t, const std::string& s) {
          return ConvOldMasters(r, reader, t, s);
        }) ||
        !run.Commit())
      state.SkipWithError("the run failed");
  }
  state.counters["lines"] = 320000;
  state.counters["peak_MB"] = PeakMegabytes();
}

}  // namespace

BENCHMARK(BM_MastersThroughDralin500)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ConvertVer6)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
