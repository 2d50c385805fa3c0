// CalkAll on a full sheet of mixed rows, and the load and save of a three-level estimate
// with 100 child sheets, in a private installation.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gavrin3/gavrin3.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "tirnel3/startup.h"

namespace {

constexpr uint16_t kAll = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;

SheetRow& Put(SheetBlock& s, int i, int kind, uint16_t flags) {
  SheetRow& r = s.rows[i];
  std::memset(&r, 0, sizeof r);
  r.kind = (uint16_t)kind;
  r.flags = flags;
  return r;
}

// 300 rows: runs of materials with support, accessory, subtotal and discount rows, then
// labour, expense, dwelling-unit, tax and total rows.
std::unique_ptr<SheetBlock> MixedSheet() {
  auto s = std::make_unique<SheetBlock>();
  std::memset(s.get(), 0, sizeof *s);
  s->header.totalRounding = 3;
  int i = 0;
  for (int block = 0; i < 270; ++block) {
    for (int m = 0; m < 12 && i < 270; ++m, ++i) {
      SheetRow& r = Put(*s, i, m % 5 == 4 ? 34 : 1, kAll);
      r.group.groupCode = block % 3;
      r.workKind.kindCode = m % 2;
      r.workKind.supportRates[0] = 5;
      r.workKind.supportRates[block % 4] = 3;
      r.estimateQty = 1.5f + m;
      r.unitPrice = 1234 + 17 * m;
      r.amount = r.estimateQty * r.unitPrice;
      r.costAmount = r.amount * 0.7;
      r.profit = r.amount - r.costAmount;
      r.manHours1 = 0.125f * (m + 1);
      r.manHours2 = 0.033f * m;
    }
    if (i >= 262) break;
    Put(*s, i++, 10 + block % 4, kAll).roundingDigits = 1;
    SheetRow& acc = Put(*s, i++, block % 2 ? 28 : 48, kAll);
    acc.takeoffQty = 4;
    acc.unitPrice = 3;
    Put(*s, i++, 18, kRowVertical);
    Put(*s, i++, 20, kRowVertical);
    SheetRow& d = Put(*s, i++, block % 3 == 0 ? 14 : block % 3 == 1 ? 19 : 54, kRowVertical);
    d.costRate = 5;
    d.roundingDigits = 4;
    d.takeoffQty = 6;
    Put(*s, i++, 22, kRowVertical);
    Put(*s, i++, block % 2 ? 30 : 49, kRowVertical).takeoffQty = 10;
  }
  SheetRow& l1 = Put(*s, i++, 17, kRowVertical | kRowExpense);
  l1.unitPrice = 18000;
  l1.costUnitPrice = 15000;
  SheetRow& l2 = Put(*s, i++, 33, kRowVertical | kRowExpense);
  l2.unitPrice = 9000;
  for (int k = 4; k <= 7; ++k) {
    SheetRow& e = Put(*s, i++, k, kRowVertical);
    e.costRate = (uint8_t)(3 + k);
    e.option = k == 5 ? 6 : k == 4 ? 1 : 0;
  }
  Put(*s, i++, 29, kRowVertical);
  SheetRow& u = Put(*s, i++, 23, kRowVertical);
  u.estimateQty = 3;
  u.roundingDigits = 3;
  SheetRow& d = Put(*s, i++, 14, kRowVertical);
  d.costRate = 3;
  d.roundingDigits = 3;
  Put(*s, i++, 25, kRowVertical).taxRate = 10;
  Put(*s, i++, 52, kRowVertical);
  while (i < kSheetRows) {
    SheetRow& c = Put(*s, i++, 47, 0);
    std::strcpy(c.name, "コメント");
  }
  return s;
}

// The settings file of a running installation: about 250 lines in 30 sections, written
// well before the calculation.
void WriteSettledSettings() {
  std::string text;
  for (int sec = 0; sec < 30; ++sec) {
    text += "[SECTION" + std::to_string(sec) + "]\r\n";
    for (int k = 0; k < 8; ++k) text += "KEY" + std::to_string(k) + "=" + std::to_string(sec * 100 + k) + "\r\n";
  }
  text += "[利益計算]\r\ndefault=0\r\n";
  const std::string path = IniFilePath();
  plat::WriteWholeFile(path, text);
  // The file layer keeps a parsed settings file once its last change lies two seconds back.
  sleep(3);
}

// Timed by hand around the calculation alone: each run starts from the same sheet, and the
// copy (and the CPU-clock reads of pausing the timer) stay out of the figure.
void BM_CalkAll(benchmark::State& state) {
  plat::test::TempSuite suite;
  SetCwd();
  WriteSettledSettings();
  auto base = MixedSheet();
  auto s = std::make_unique<SheetBlock>();
  SheetAtr atr{};
  atr.labour1Rounding = 2;
  unsigned char tax[66] = {};
  const int expense[4] = {1, 2, 0, 3};
  for (auto _ : state) {
    std::memcpy(s.get(), base.get(), sizeof *s);
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    CalkAll(s.get(), &atr, tax, expense, 2);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    benchmark::DoNotOptimize(s->rows[299].amount);
    state.SetIterationTime((double)(t1.tv_sec - t0.tv_sec) + (double)(t1.tv_nsec - t0.tv_nsec) * 1e-9);
  }
}
BENCHMARK(BM_CalkAll)->Unit(benchmark::kMicrosecond)->UseManualTime();

// A three-level estimate: 10 level-2 sheets with 9 level-3 sheets each (100 child sheets).
struct EstimateOnDisk {
  plat::test::TempSuite suite;
  const char* stem = "C:\\EST\\A0001";
  std::unique_ptr<SheetBlock> s1 = MixedSheet();
  std::vector<std::unique_ptr<SheetBlock>> level2, level3;
  EstimateOnDisk() {
    plat::MakeDirs("C:\\EST");
    SetCwd();
    MakeNewBigKoumoku(nullptr, stem, nullptr, 4);
    unsigned char loc1[100] = {}, loc2[100] = {};
    int slot3 = 0;
    for (int b = 0; b < 10; ++b) {
      SheetRow& item = Put(*s1, b, 21, kRowVertical);
      item.childSlot = (uint8_t)b;
      item.estimateQty = 1;
      loc1[b] = 1;
      auto s2 = MixedSheet();
      for (int j = 0; j < 9; ++j, ++slot3) {
        SheetRow& it = Put(*s2, j, 31, kRowVertical);
        it.childSlot = (uint8_t)slot3;
        it.estimateQty = 2;
        loc2[slot3] = 1;
        level3.push_back(MixedSheet());
      }
      level2.push_back(std::move(s2));
    }
    Save(loc1, loc2);
  }
  void Save(const unsigned char* loc1, const unsigned char* loc2) {
    WriteSheet1(nullptr, stem, s1.get());
    for (int b = 0; b < (int)level2.size(); ++b) WriteSheet2(nullptr, stem, level2[b].get(), b);
    for (int b = 0; b < (int)level3.size(); ++b) WriteSheet3(nullptr, stem, level3[b].get(), b);
    WriteLoc1(nullptr, stem, loc1);
    WriteLoc2(nullptr, stem, loc2);
  }
  void Load(unsigned char* loc1, unsigned char* loc2) {
    ReadSheet1(nullptr, stem, s1.get());
    ReadLoc1(nullptr, stem, loc1);
    ReadLoc2(nullptr, stem, loc2);
    for (int b = 0; b < 100; ++b)
      if (loc1[b]) ReadSheet2(nullptr, stem, level2[b].get(), b);
    for (int b = 0; b < 100; ++b)
      if (loc2[b]) ReadSheet3(nullptr, stem, level3[b].get(), b);
  }
};

void BM_LoadEstimate(benchmark::State& state) {
  EstimateOnDisk e;
  unsigned char loc1[100], loc2[100];
  for (auto _ : state) e.Load(loc1, loc2);
}
BENCHMARK(BM_LoadEstimate)->Unit(benchmark::kMillisecond);

void BM_SaveEstimate(benchmark::State& state) {
  EstimateOnDisk e;
  unsigned char loc1[100], loc2[100];
  e.Load(loc1, loc2);
  for (auto _ : state) e.Save(loc1, loc2);
}
BENCHMARK(BM_SaveEstimate)->Unit(benchmark::kMillisecond);

// The save after an edit: every sheet differs from the one on disk, so the level-1 sheet
// is replaced (a temporary, its sync and a rename) and every block is written.
void BM_SaveChangedEstimate(benchmark::State& state) {
  EstimateOnDisk e;
  unsigned char loc1[100], loc2[100];
  e.Load(loc1, loc2);
  float n = 0;
  for (auto _ : state) {
    n += 1;
    e.s1->rows[299].estimateQty = n;
    for (auto& s : e.level2) s->rows[299].estimateQty = n;
    for (auto& s : e.level3) s->rows[299].estimateQty = n;
    e.Save(loc1, loc2);
  }
}
BENCHMARK(BM_SaveChangedEstimate)->Unit(benchmark::kMillisecond);

void BM_UpdateSheetAttrKingaku(benchmark::State& state) {
  EstimateOnDisk e;
  // The estimate's record is the third of four.
  std::string drawer(572 * 4, '\0');
  drawer[2 * 572] = 1;
  drawer.replace(2 * 572 + 562, 5, "A0001");
  plat::WriteWholeFile("C:\\EST\\hik.dat", drawer);
  for (auto _ : state) benchmark::DoNotOptimize(UpdateSheetAttrKingaku(nullptr, "C:\\EST\\hik.dat", e.stem));
}
BENCHMARK(BM_UpdateSheetAttrKingaku)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
