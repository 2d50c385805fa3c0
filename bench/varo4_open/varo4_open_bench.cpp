// Opening an estimate of 100 work items (a level-1 sheet and 100 level-2 sheets of 200,727
// bytes each), each measure paired with its peer, a plain read of the same bytes, the two
// run in turn and compared by their medians:
//  - the program's open: the attribute record, the slot map and level-1 sheet the item
//    choice lists, the document's level-1 sheet, and a new view's first paint at 1920 x 1080,
//    against a plain read of all 101 sheets of the estimate; once with the texts of the screen
//    already shaped by an earlier paint, once with none of them shaped yet;
//  - every sheet of the estimate read through the sheet library, as the item lists, the
//    print data and the totals read them.
// The counter "ratio" is the open's median over the plain read's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gavrin3/gavrin3.h"
#include "plat/gdi.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "startparam.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"
#include "varo4ini.h"
#include "varo4view.h"
#include "../varo4_sheet.h"

namespace {

constexpr int kItems = 100;

struct Install {
  plat::test::TempSuite suite;
  std::string stem;
  Install() {
    stem = MakeBenchEstimate(suite);
    auto l1 = std::make_unique<SheetBlock>();
    SheetInitial(l1.get());
    unsigned char loc1[kLocTableSize] = {}, loc2[kLocTableSize] = {};
    for (int i = 0; i < kItems; ++i) {
      l1->rows[i] = BenchRow(21, ("工事" + std::to_string(i + 1)).c_str(), 1, 0, i, "VVF 2.0-3C");
      auto s = std::make_unique<SheetBlock>();
      SheetInitial(s.get());
      for (int k = 0; k < 280; ++k)
        s->rows[k] = BenchRow(k % 20 == 19 ? 16 : 3, ("材料" + std::to_string(k)).c_str(), 12.5, 1234.5, 0, "VVF 2.0-3C");
      WriteSheet2(nullptr, stem.c_str(), s.get(), i);
      loc1[i] = 1;
    }
    WriteSheet1(nullptr, stem.c_str(), l1.get());
    WriteLoc1(nullptr, stem.c_str(), loc1);
    WriteLoc2(nullptr, stem.c_str(), loc2);
  }
  std::string Host(const char* ext) const { return plat::HostPath((stem + ext).c_str()); }
};

Install& TheInstall() {
  static Install install;
  return install;
}

double NowUs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The peer: each file opened once and read whole records at their offsets.
void PlainRead(const std::string& path, void* buf, size_t size, int records) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  for (int i = 0; i < records; ++i)
    benchmark::DoNotOptimize(::pread(fd, buf, size, (off_t)i * (off_t)size));
  ::close(fd);
}

// Runs ours and the peer in turn, each iteration one of each, and reports both medians.
// prepare runs before each of ours, untimed.
template <class Ours, class Peer, class Prepare = void (*)()>
void Paired(benchmark::State& state, Ours ours, Peer peer, Prepare prepare = [] {}) {
  std::vector<double> a, b;
  for (auto _ : state) {
    prepare();
    double t = NowUs();
    ours();
    a.push_back(NowUs() - t);
    t = NowUs();
    peer();
    b.push_back(NowUs() - t);
  }
  const double ma = Median(a), mb = Median(b);
  state.counters["ours_ms"] = ma / 1e3;
  state.counters["plain_read_ms"] = mb / 1e3;
  state.counters["ratio"] = mb > 0 ? ma / mb : 0;
}

// state.range(0) 1: every open finds the texts of its screen not yet shaped, as the first
// estimate a program opens does.
void BM_OpenToFirstPaint(benchmark::State& state) {
  Install& in = TheInstall();
  const bool unshaped = state.range(0) == 1;
  auto sheet = std::make_unique<SheetBlock>();
  SheetAtr atr{};
  unsigned char loc[kLocTableSize];
  HDC dc = plat::CreateImageDC(1920, 1080);
  // The peer's paths are the host's own, found once before the measure.
  const std::string dt1 = in.Host(".dt1"), dt2 = in.Host(".dt2");
  Paired(
      state,
      [&] {
        ReadSheetAtr(nullptr, in.stem.c_str(), &atr);
        ReadLoc1(nullptr, in.stem.c_str(), loc);
        ReadSheet1(nullptr, in.stem.c_str(), sheet.get());
        BenchSheet first(0);
        first.view->PaintAll(dc);
      },
      [&] {
        PlainRead(dt1, sheet.get(), sizeof *sheet, 1);
        PlainRead(dt2, sheet.get(), sizeof *sheet, kItems);
      },
      [&] {
        if (!unshaped) return;
        plat::KeepShapedText(false);
        plat::KeepShapedText(true);
      });
  if (const char* out = std::getenv("OPEN_BENCH_PNG")) {
    plat::SaveDCImagePng(dc, out);
    // The first screen of each layout beside it, to compare the pixels of two builds.
    for (int layout = 0; layout <= 2; ++layout) {
      HDC each = plat::CreateImageDC(1920, 1080);
      BenchSheet(layout).view->PaintAll(each);
      plat::SaveDCImagePng(each, (std::string(out) + ".layout" + std::to_string(layout) + ".png").c_str());
      DeleteDC(each);
    }
  }
  DeleteDC(dc);
}
BENCHMARK(BM_OpenToFirstPaint)->ArgName("unshaped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ReadEverySheet(benchmark::State& state) {
  Install& in = TheInstall();
  auto sheet = std::make_unique<SheetBlock>();
  const std::string dt1 = in.Host(".dt1"), dt2 = in.Host(".dt2");
  Paired(
      state,
      [&] {
        ReadSheet1(nullptr, in.stem.c_str(), sheet.get());
        for (int b = 0; b < kItems; ++b) ReadSheet2(nullptr, in.stem.c_str(), sheet.get(), b);
      },
      [&] {
        PlainRead(dt1, sheet.get(), sizeof *sheet, 1);
        PlainRead(dt2, sheet.get(), sizeof *sheet, kItems);
      });
}
BENCHMARK(BM_ReadEverySheet)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
