// A floor plan of a million elements: appending, reading and walking them, and what the
// drawing costs in memory (resident size grown while it was built, per element).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "halvoapidb/qorvdb.h"

namespace {
// Measures what a drawing of a million lines costs to build, read, walk and delete. LineRec makes
// a record and Fill appends them one by one to a handle that QorvCreateDB has set up; the batch
// benchmark passes all records in one call instead. Drawing keeps a filled handle alive for the
// read and walk benchmarks, while the others create and delete a handle in each pass.
constexpr int kElements = 1000000;

// Each line runs from (x, 0) to (x + 1, 1), so record 5 goes from (5, 0) to (6, 1).
QorvElement LineRec(double x) {
  QorvElement e{};
  qorv_rec::SetKind(e, QORV_LINE);
  qorv_rec::SetF64(e, QE_X1, x);
  qorv_rec::SetF64(e, QE_Y1, 0);
  qorv_rec::SetF64(e, QE_X2, x + 1);
  qorv_rec::SetF64(e, QE_Y2, 1);
  return e;
}

// Resident memory of the process in bytes.
double ResidentBytes() {
  // The second number in statm is the resident size in pages; the factor below holds for pages of
  // 4096 bytes.
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return (double)resident * 4096.0;
}

void Fill(QorvDbHandle* h) {
  QorvCreateDB(h);
  for (int i = 0; i < kElements; ++i) {
    QorvElement e = LineRec(i);
    QorvAppendElement(&e, h);
  }
}

void BM_Append(benchmark::State& state) {
  double grown = 0;
  for (auto _ : state) {
    auto h = std::make_unique<QorvDbHandle>();
    double before = ResidentBytes();
    Fill(h.get());
    // Read while the drawing still exists, before QorvDeleteDB. A growth of 200,000,000 bytes
    // would show as 200 bytes per element.
    grown = ResidentBytes() - before;
    state.PauseTiming();
    QorvDeleteDB(h.get());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kElements);
  state.counters["bytes_per_element"] = grown / kElements;
  state.counters["drawing_MB"] = grown / (1024 * 1024);
}
BENCHMARK(BM_Append)->Unit(benchmark::kMillisecond);

void BM_AppendBatch(benchmark::State& state) {
  std::unique_ptr<QorvElement[]> recs(new QorvElement[kElements]);
  std::unique_ptr<QorvElemNode*[]> nodes(new QorvElemNode*[kElements]);
  // The records are built once, ahead of the timed loop, so a pass covers the creation and the
  // batch append.
  for (int i = 0; i < kElements; ++i) recs[i] = LineRec(i);
  for (auto _ : state) {
    auto h = std::make_unique<QorvDbHandle>();
    QorvCreateDB(h.get());
    QorvAppendElementEx2(kElements, recs.get(), nodes.get(), h.get());
    state.PauseTiming();
    QorvDeleteDB(h.get());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_AppendBatch)->Unit(benchmark::kMillisecond);

struct Drawing {
  QorvDbHandle h{};
  Drawing() { Fill(&h); }
  ~Drawing() { QorvDeleteDB(&h); }
};

void BM_Read(benchmark::State& state) {
  Drawing d;
  double sum = 0;
  for (auto _ : state) {
    QorvElement out;
    // A null node with 0 starts the walk; after that the last node with 1 asks for the next, until
    // null comes back.
    for (QorvElemNode* n = QorvReadElement(nullptr, 0, &out, &d.h); n; n = QorvReadElement(n, 1, &out, &d.h))
      sum += qorv_rec::F64(out, QE_X2);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

void BM_Walk(benchmark::State& state) {
  Drawing d;
  for (auto _ : state) {
    long n = 0;
    // Same walk as in BM_Read but with no record to fill, so the difference between the two is the
    // cost of handing out records.
    for (QorvElemNode* e = QorvReadElement(nullptr, 0, nullptr, &d.h); e; e = QorvReadElement(e, 1, nullptr, &d.h))
      ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond);

void BM_Delete(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto h = std::make_unique<QorvDbHandle>();
    Fill(h.get());
    state.ResumeTiming();
    QorvDeleteDB(h.get());
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_Delete)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
