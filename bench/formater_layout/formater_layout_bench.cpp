// A full layout in the designer: 200 contents with texts of the usual lengths and a
// statement table of 50 lines and 8 columns, in a private installation's layout folder.
// Load and save through the layout files, one snapshot, one undo over ten snapshots, and
// the memory the undo ring holds once all ten slots are full (counter "ring_bytes").
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>

#include "edittarget.h"
#include "layoutmodel.h"
#include "plat/files.h"
#include "uldratest/testsupport.h"

namespace {

constexpr const char* kFolder = "C:\\LAYOUT\\";

LayoutKey Key() {
  LayoutKey k;
  k.group = 1;
  k.orientation = 2;
  k.page = PAGE_KAGAMI;
  k.docKind = 1;
  k.type = 1;
  k.detail = 1;
  return k;
}

void Fill(LayoutModel& m) {
  m.count = LYT_MAX_CONTENTS;
  for (int i = 0; i < LYT_MAX_CONTENTS; ++i) {
    LytContent& c = m.contents[i];
    c.key = i == 0 ? "@SHEET" : (i % 3 ? "STATIC" : "@KINGAKU1");
    c.x = (i % 10) * 9.5;
    c.y = (i / 10) * 4.75;
    c.width = 9.25;
    c.height = 4.5;
    c.lineAttr = 1;
    c.fontName = "ＭＳ 明朝";
    c.fontSize = 80;
    c.weight = 400;
    char text[96];
    std::snprintf(text, sizeof text, "御見積金額　第%03d項　下記の通り御見積申し上げます", i);
    c.text = text;
  }
  LytSheetBlock& s = m.sheet;
  s.rows = 50;
  s.cols = 8;
  const char* keys[] = {"行番", "名称", "規格", "数量", "単位", "単価", "金額", "備考"};
  for (int k = 0; k < 8; ++k) {
    s.key[k] = keys[k];
    s.caption[k] = keys[k];
    s.colWidth[k] = 12;
    s.headFace[k] = s.bodyFace[k] = "ＭＳ ゴシック";
    s.headSize[k] = s.bodySize[k] = 70;
  }
  s.totalText = "合計";
  s.nextText = "次頁へ";
}

struct Install {
  plat::test::TempSuite suite;
  Install() {
    plat::MakeDirs(kFolder);
    auto m = std::make_unique<LayoutModel>();
    Fill(*m);
    m->SetPaperFrame(20, 20, 820, 1151);
    m->UpdateAllScreenRects();
    if (m->Save(kFolder, Key(), 0) != 1) std::fprintf(stderr, "the layout was not written\n");
  }
};

Install& Installation() {
  static Install install;
  return install;
}

void BM_Load(benchmark::State& state) {
  Installation();
  auto m = std::make_unique<LayoutModel>();
  m->SetPaperFrame(20, 20, 820, 1151);
  for (auto _ : state) {
    benchmark::DoNotOptimize(m->Load(kFolder, Key(), 0));
    m->UpdateAllScreenRects();
  }
  if (m->count != LYT_MAX_CONTENTS || m->sheet.rows != 50) state.SkipWithError("the layout did not read back");
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
  Installation();
  auto m = std::make_unique<LayoutModel>();
  m->Load(kFolder, Key(), 0);
  for (auto _ : state) benchmark::DoNotOptimize(m->Save(kFolder, Key(), 0));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

void BM_Snapshot(benchmark::State& state) {
  Installation();
  auto m = std::make_unique<LayoutModel>();
  m->Load(kFolder, Key(), 0);
  for (auto _ : state) m->TakeSnapshot();
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond);

// Undo over a full ring: ten snapshots of changed texts, then the undo (which snapshots
// once more and restores).
void BM_UndoAfterTenSnapshots(benchmark::State& state) {
  Installation();
  auto m = std::make_unique<LayoutModel>();
  m->Load(kFolder, Key(), 0);
  for (auto _ : state) {
    state.PauseTiming();
    m->ClearUndo();
    for (int n = 0; n < UNDO_SLOTS; ++n) {
      m->TakeSnapshot();
      m->contents[n].text = std::to_string(n);
    }
    state.ResumeTiming();
    m->Undo();
  }
}
BENCHMARK(BM_UndoAfterTenSnapshots)->Unit(benchmark::kMicrosecond);

void BM_RingMemory(benchmark::State& state) {
  Installation();
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks;
    auto m = std::make_unique<LayoutModel>();
    m->Load(kFolder, Key(), 0);
    const size_t loaded = mallinfo2().uordblks;
    for (int n = 0; n < UNDO_SLOTS; ++n) m->TakeSnapshot();
    const size_t full = mallinfo2().uordblks;
    state.counters["model_bytes"] = (double)(loaded - before);
    state.counters["ring_bytes"] = (double)(full - loaded) + (double)(loaded - before) - (double)sizeof(LayoutModel);
  }
}
BENCHMARK(BM_RingMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
