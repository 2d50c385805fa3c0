#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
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
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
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
  // Estimates "E1" ... of the given numbers of work items of 40 materials each: about two
  // pages per item.
  explicit Install(std::initializer_list<int> sizes) {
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
    int n = 0;
    for (int items : sizes) {
      const std::string base = copies + "E" + std::to_string(++n);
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
    }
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

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The whole print command of the dialog on one estimate: the print data built once, every
// page drawn to the PDF printer. Milliseconds; pages receives the estimate's pages.
double PrintJob(const Install& in, const char* stem, int* pages) {
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  MituPrnInput input;
  input.copyFolder = in.copies;
  MituPrnEntry e;
  e.stem = stem;
  input.entries.push_back(e);
  const double start = NowMs();
  driver.On(IDD_MITUPRN, [&](CDialog& d) {
    auto& dlg = static_cast<CMituPrnDlg&>(d);
    plat::PumpMessages();
    *pages = dlg.m_PageCount;
    plat::test::PressButton(dlg, IDC_MP_PRINT);
    plat::test::PressButton(dlg, IDOK);
  });
  CMituPrnDlg dlg;
  dlg.SetInput(input);
  dlg.DoModal();
  return NowMs() - start;
}

// Estimates of 10 and 50 work items printed in turn, a job of each per iteration; their
// median jobs split the time of a job into its fixed part and its part per page (the line
// through both points), so that the load of a shared machine weighs on both alike.
void BM_PrintEstimateToPdf(benchmark::State& state) {
  Install in({10, 50});
  int small = 0, large = 0;
  std::vector<double> smallMs, largeMs;
  for (auto _ : state) {
    smallMs.push_back(PrintJob(in, "E1", &small));
    largeMs.push_back(PrintJob(in, "E2", &large));
  }
  const double a = Median(smallMs), b = Median(largeMs);
  state.counters["pages_small"] = small;
  state.counters["pages_large"] = large;
  state.counters["job_small_ms"] = a;
  state.counters["job_large_ms"] = b;
  if (large > small) {
    const double slope = (b - a) / (large - small);
    state.counters["job_fixed_ms"] = a - slope * small;
    state.counters["job_ms_per_page"] = slope;
  }
}
BENCHMARK(BM_PrintEstimateToPdf)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
