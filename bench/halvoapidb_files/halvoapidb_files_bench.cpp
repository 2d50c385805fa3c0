// A drawing of a million elements (lines, circles, texts, groups of three) saved and
// loaded as RZU and RZX; 10 MB of drawing-like bytes packed and unpacked.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/coder.h"
#include "halvoapidb/qorvfiles.h"
#include "uldratest/testsupport.h"

namespace {

// Measures writing and reading a large drawing in two file formats, and the payload coder on its
// own. Big builds the drawing once and Suite keeps one temporary installation until the process
// ends, so a file written by Save is still there for Load. Load does not write its file: the save
// of the same format has to run first. The coder benchmarks share one buffer of generated bytes,
// which unpacking first packs outside the timed loop.
constexpr int kElements = 1000000;

struct Drawing {
  QorvDbHandle h{};
  Drawing() {
    QorvCreateDB(&h);
    // A fixed seed gives the same drawing, and so comparable files, on each run.
    std::mt19937 rng(5);
    static const char text[] = "\x94\x7a\x8a\xc7 VP100";
    // One reference serves all the text elements, so the drawing holds 100,000 texts but a single
    // string.
    QorvRef textRef = QorvRefRegister(text, QORV_REF_CALLER, &h);
    int made = 0;
    while (made < kElements) {
      QorvElement e{};
      double x = rng() % 100000 / 100.0, y = rng() % 70000 / 100.0;
      // A group moves the count on by 3, from 9 to 12, so later rounds start at pick 2: four
      // lines, two circles, one text and a group of three make ten elements. The last group starts
      // at 999,999, which leaves the count at 1,000,002.
      int pick = made % 10;
      if (pick < 6) {
        qorv_rec::SetKind(e, QORV_LINE);
        qorv_rec::SetF64(e, QE_X1, x);
        qorv_rec::SetF64(e, QE_Y1, y);
        qorv_rec::SetF64(e, QE_X2, x + 5);
        qorv_rec::SetF64(e, QE_Y2, y + 3);
      } else if (pick < 8) {
        qorv_rec::SetKind(e, QORV_CIRCLE);
        qorv_rec::SetF64(e, QE_X1, x);
        qorv_rec::SetF64(e, QE_Y1, y);
        qorv_rec::SetF64(e, QE_RADIUS, 2);
      } else if (pick == 8) {
        qorv_rec::SetKind(e, QORV_TEXT);
        qorv_rec::SetF64(e, QE_TEXT_X, x);
        qorv_rec::SetF64(e, QE_TEXT_Y, y);
        qorv_rec::SetF64(e, QE_TEXT_HEIGHT, 2.5);
        qorv_rec::SetU32(e, QE_TEXT_REF, textRef);
        e.b[QE_TEXT_ALIGN] = 1;
      } else {
        qorv_rec::SetKind(e, QORV_GROUP);
        QorvElemNode* g = QorvAppendElement(&e, &h);
        QorvElement m{};
        qorv_rec::SetKind(m, QORV_LINE);
        qorv_rec::SetF64(m, QE_X2, 1);
        // The two member lines and the group element itself are the three that are added to the
        // count.
        for (int i = 0; i < 2; ++i) QorvAppendMemberElement(&m, g, &h);
        made += 3;
        continue;
      }
      QorvAppendElement(&e, &h);
      ++made;
    }
  }
  ~Drawing() { QorvDeleteDB(&h); }
};

Drawing& Big() {
  static Drawing d;
  return d;
}

plat::test::TempSuite& Suite() {
  static plat::test::TempSuite s;
  return s;
}

void Save(benchmark::State& state, bool rzx) {
  Suite();
  // The first call builds the drawing, so it is fetched before the timed loop starts.
  Drawing& d = Big();
  const char* path = rzx ? "C:\\big.rzx" : "C:\\big.otcf";
  for (auto _ : state) {
    int32_t st = 0;
    if (!(rzx ? QorvSaveFileOfRZX(path, &d.h, &st) : QorvSaveFileOfRZU(path, &d.h, &st)))
      state.SkipWithError("save failed");
  }
  state.counters["elements"] = QorvGetElmNum(&d.h);
}

void Load(benchmark::State& state, bool rzx) {
  Drawing& d = Big();
  const char* path = rzx ? "C:\\big.rzx" : "C:\\big.otcf";
  for (auto _ : state) {
    QorvDbHandle back{};
    QorvCreateDB(&back);
    int32_t st = 0;
    bool loaded = rzx ? QorvLoadFileOfRZX(path, &back, &st) : QorvLoadFileOfRZU(path, &back, &st);
    // The check compares element counts, not contents; a load that loses or adds an element is
    // reported as failed.
    if (!loaded || QorvGetElmNum(&back) != QorvGetElmNum(&d.h)) state.SkipWithError("load failed");
    state.PauseTiming();
    // Freeing the loaded drawing is kept out of the figure, which covers creating the handle and
    // loading.
    QorvDeleteDB(&back);
    state.ResumeTiming();
  }
}

void BM_RzuSave(benchmark::State& state) { Save(state, false); }
void BM_RzuLoad(benchmark::State& state) { Load(state, false); }
void BM_RzxSave(benchmark::State& state) { Save(state, true); }
void BM_RzxLoad(benchmark::State& state) { Load(state, true); }
// Benchmarks run in the order they are registered, which puts each save ahead of the load that
// needs its file.
BENCHMARK(BM_RzuSave)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RzuLoad)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RzxSave)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RzxLoad)->Unit(benchmark::kMillisecond)->Iterations(2);

// Picture-like bytes: rows of runs and noise.
const std::vector<uint8_t>& TenMegabytes() {
  static std::vector<uint8_t> v = [] {
    std::vector<uint8_t> b(10u << 20);
    std::mt19937 rng(9);
    for (size_t i = 0; i < b.size();) {
      // Runs are 1 to 40 bytes long. About one run in seven takes a random byte value, the others
      // one of 0, 60, 120 and 180. The inner loop also stops at the end of the buffer, so the last
      // run may be cut short.
      size_t run = 1 + rng() % 40;
      uint8_t value = (uint8_t)(rng() % 7 == 0 ? rng() : (rng() % 4) * 60);
      for (size_t k = 0; k < run && i < b.size(); ++k) b[i++] = value;
    }
    return b;
  }();
  return v;
}

void BM_Pack10MB(benchmark::State& state) {
  const auto& in = TenMegabytes();
  std::vector<uint8_t> packed;
  for (auto _ : state)
    if (!qorv::PackPayload(in.data(), in.size(), packed)) state.SkipWithError("pack failed");
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)in.size());
  state.counters["packed"] = (double)packed.size();
}

void BM_Unpack10MB(benchmark::State& state) {
  const auto& in = TenMegabytes();
  std::vector<uint8_t> packed, raw;
  // Packed once ahead of the loop; each pass then unpacks the same bytes and checks the length
  // against the 10,485,760 bytes that went in.
  qorv::PackPayload(in.data(), in.size(), packed);
  for (auto _ : state)
    if (!qorv::UnpackPayload(packed.data(), packed.size(), raw) || raw.size() != in.size())
      state.SkipWithError("unpack failed");
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)in.size());
}
BENCHMARK(BM_Pack10MB)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Unpack10MB)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
