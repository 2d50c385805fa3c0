// The material tools on a private installation: a search that finds nothing in 50
// construction materials of 5,000 names each (250,000 lines, copy to find.mst and scan
// included, up to "最後まで検索しました"), and the names print of one type of 300 names
// (12 pages) through its dialog to the PDF printer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dlg_zainameprn.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/printers.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "tirnel3/master.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "zaifind.h"
#include "zaitoolids.h"

namespace {

// Puts a CR before the final LF, so "abc\n" becomes "abc\r\n". Text without a final LF, empty text
// included, comes back unchanged.
std::string Crlf(const char* line) {
  std::string s(line);
  if (!s.empty() && s.back() == '\n') s.insert(s.size() - 1, "\r");
  return s;
}

// Builds the whole data set in its constructor, which each benchmark runs before its timed loop.
// The suite member comes to life before the constructor body, so it is in place for every write
// there.
struct Install {
  plat::test::TempSuite suite;
  explicit Install(int groups, int kinds, int names) {
    suite.Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n");
    SetCwd();
    SetSystemDrv("C:\\");
    plat::MakeDirs(GetMstDrv(1, 0).c_str());
    plat::MakeDirs(GetWorkDrv().c_str());
    plat::SetPdfFolder(plat::HostPath("C:\\PDF"));
    std::filesystem::create_directories(plat::HostPath("C:\\PDF"));
    SetPrnDrvIni(1, "PDF,winspool,PDF:");
    SetStdPrnIni(1, 1);
    std::vector<ZaiGroupRec> g((size_t)groups);
    // Type lines of all groups gather here for one shared file, while item lines start afresh per
    // group and go to a file of their own.
    std::string kindLines;
    char line[4096];
    for (int i = 0; i < groups; ++i) {
      g[(size_t)i].groupCode = i + 1;
      g[(size_t)i].fileNo = (int16_t)(i + 1);
      // The name counts from 0 but the code from 1: group code 1 is named 工事材料000.
      std::snprintf(g[(size_t)i].name, 61, "工事材料%03d", i);
      std::string lines;
      for (int k = 1; k <= kinds; ++k) {
        ZaiKindRec kind{};
        kind.kindCode = k;
        std::snprintf(kind.name, sizeof kind.name, "材料種類%02d", k);
        // The line buffer is shared by both formatters; Crlf copies the text out before the next
        // call overwrites it.
        kindLines += Crlf(FormatMst2(line, &kind, i + 1));
        for (int n = 1; n <= names; ++n) {
          ZaiItemRec item{};
          item.itemNo = n;
          item.classLetter = 'A';
          // With k = 3 and n = 10 the name reads 3.10mm 第3種, and the spec below ends in 4芯, since
          // 10 % 4 + 2 = 4.
          std::snprintf(item.name, sizeof item.name, "ＶＶＦケーブル %d.%dmm 第%d種", k, n, n % 7);
          std::snprintf(item.spec, sizeof item.spec, "600V ビニル絶縁ビニルシースケーブル平形 %d芯", n % 4 + 2);
          std::strcpy(item.unit, "m");
          item.costPrices[0] = 1234567 + n, item.salePrices[0] = 2345678 + n, item.salePrices[2] = 99999999;
          item.laborRates1[0] = 0.5f;
          lines += Crlf(FormatMst3(line, &item, i + 1, k));
        }
      }
      plat::WriteWholeFile(std::string(GetMstDrv(1, 0).c_str()) + zaisearch::ItemFileName(i + 1), lines);
    }
    plat::WriteWholeFile(std::string(GetMstDrv(1, 0).c_str()) + "zairyou2.mst", kindLines);
    UpdateZaiMst1(g.data(), groups, 1, 0);
  }
};

// Counts scroll requests as the sign of a hit and ignores the other callbacks.
struct Quiet : ZaiFindTarget {
  int shown = 0;
  void FindSetTrade(int) override {}
  void FindSetKind(int) override {}
  void FindSelectGroup(int) override {}
  void FindSelectType(int) override {}
  void FindScrollTo(int) override { ++shown; }
  void FindClosed() override {}
};

void BM_SearchFindsNothing(benchmark::State& state) {
  Install in(50, 10, 500);
  ZaiFinder finder;
  finder.Setup(1, 0);
  std::vector<int> all(50);
  // Choices are indexes from 0, unlike the item files below, which are numbered from 1.
  for (int i = 0; i < 50; ++i) all[(size_t)i] = i;
  Quiet editor;
  int64_t bytes = 0;
  for (int i = 1; i <= 50; ++i)
    bytes += plat::FileSize(std::string(GetMstDrv(1, 0).c_str()) + zaisearch::ItemFileName(i));
  for (auto _ : state) {
    finder.LoadGroups();
    // No generated name or spec contains this key, so the search has to run to the end.
    finder.SetKey("ｱｲｳｴｵｶｷｸｹｺ", 1, 1);
    finder.Choose(all);
    // The shown count is not reset between iterations, so a single hit fails the run.
    if (finder.Search(&editor) != ZaiFinder::kEnd || editor.shown) state.SkipWithError("a hit");
  }
  state.counters["MB"] = (double)bytes / 1e6;
}
BENCHMARK(BM_SearchFindsNothing)->Unit(benchmark::kMillisecond);

void BM_PrintTypeOf300ToPdf(benchmark::State& state) {
  Install in(1, 1, 300);
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  for (auto _ : state) {
    // Set before the dialog opens, because the handler is what presses its print button.
    driver.On(IDD_ZAINAMEPRN, [](CDialog& d) { plat::test::PressButton(d, IDC_NP_PRINT); });
    RunZaiNamePrintDialog(nullptr, 1, 0, 0, 0);
  }
  // A message box raised during printing fails the run, with the first box's text as the reason.
  if (!boxes.boxes().empty()) state.SkipWithError(boxes.boxes()[0].text.c_str());
}
BENCHMARK(BM_PrintTypeOf300ToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
