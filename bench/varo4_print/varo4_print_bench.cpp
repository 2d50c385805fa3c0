#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <time.h>

#include "gavrin3/gavrin3.h"
#include "mituprndlg.h"
#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/testsupport.h"
#include "plat/window.h"
#include "prnids.h"
#include "prnres.h"
#include "startparam.h"
#include "tirnel3/fileops.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"
#include "../varo4_estimate.h"

namespace {

struct Install {
  plat::test::TempSuite suite;
  std::string copies;
  // items work items of 40 materials each: about two pages per item.
  explicit Install(int items) {
    SetCwd();
    SetSystemDrv("C:\\");
    SetIniFolder();
    Varo4StartParam = Varo4StartParamRec();
    Varo4StartParam.mituKind = 1;
    Varo4StartParam.runMode = 1;
    std::strcpy(Varo4StartParam.hikStem, "240101");
    RegisterVaro4PrintResources();
    mymkdir((const char*)GetDataDrv(1));
    SetInitLayoutGroupIni(1, 1);
    std::filesystem::copy(std::string(ULDRA_SOURCE_DIR) + "/data/install/LAYOUT", plat::HostPath("C:\\LAYOUT"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    copies = std::string((const char*)GetWorkDrv()) + "PRNCOPY\\";
    mymkdir(copies.c_str());
    const std::string base = copies + "E1";
    MakeNewBigKoumoku(nullptr, base.c_str(), nullptr, 4);
    auto l1 = std::make_unique<SheetBlock>();
    SheetInitial(l1.get());
    unsigned char t1[100] = {}, t2[100] = {};
    for (int i = 0; i < items; ++i) {
      l1->rows[i] = BenchRow(21, ("工事" + std::to_string(i + 1)).c_str(), 1, 0, i);
      auto s = std::make_unique<SheetBlock>();
      SheetInitial(s.get());
      double sum = 0;
      for (int k = 0; k < 40; ++k) {
        s->rows[k] = BenchRow(1, ("配管材料" + std::to_string(k)).c_str(), k + 1, 1200);
        sum += s->rows[k].amount;
      }
      l1->rows[i].amount = sum;
      WriteSheet2(nullptr, base.c_str(), s.get(), i);
      t1[i] = 1;
    }
    WriteSheet1(nullptr, base.c_str(), l1.get());
    WriteLoc1(nullptr, base.c_str(), t1);
    WriteLoc2(nullptr, base.c_str(), t2);
    plat::SetPdfFolder(plat::HostPath("C:\\PDF"));
    std::filesystem::create_directories(plat::HostPath("C:\\PDF"));
    SetPrnDrvIni(1, "PDF,winspool,PDF:");
    SetStdPrnIni(1, 1);
  }
};

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Milliseconds per job and pages of the runs so far, by number of work items.
std::map<int, std::pair<double, int>> g_jobs;

// The whole print command of the dialog: the print data built once, every page drawn to
// the PDF printer. Run with 10 and 50 work items; the second run splits the time of a job
// into its fixed part and its part per page from the two (the line through both points).
void BM_PrintEstimateToPdf(benchmark::State& state) {
  Install in((int)state.range(0));
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  MituPrnInput input;
  input.copyFolder = in.copies;
  MituPrnEntry e;
  e.stem = "E1";
  input.entries.push_back(e);
  int pages = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const double start = NowMs();
    driver.On(IDD_MITUPRN, [&](CDialog& d) {
      auto& dlg = static_cast<CMituPrnDlg&>(d);
      plat::PumpMessages();
      pages = dlg.m_PageCount;
      plat::test::PressButton(dlg, IDC_MP_PRINT);
      plat::test::PressButton(dlg, IDOK);
    });
    CMituPrnDlg dlg;
    dlg.SetInput(input);
    dlg.DoModal();
    times.push_back(NowMs() - start);
  }
  // The median job: one slowed down by the other work of a shared machine does not count.
  std::sort(times.begin(), times.end());
  const double perJob = times.empty() ? 0 : times[times.size() / 2];
  state.counters["pages"] = pages;
  state.counters["ms_per_page"] = pages > 0 ? perJob / pages : 0;
  g_jobs[(int)state.range(0)] = {perJob, pages};
  if (g_jobs.size() == 2) {
    const auto& [small, large] = std::pair(g_jobs.begin()->second, g_jobs.rbegin()->second);
    if (large.second > small.second) {
      const double slope = (large.first - small.first) / (large.second - small.second);
      state.counters["job_fixed_ms"] = small.first - slope * small.second;
      state.counters["job_ms_per_page"] = slope;
    }
  }
}
BENCHMARK(BM_PrintEstimateToPdf)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
