// A drawing of a million elements (lines, arcs, ellipses, texts, groups of lines and
// figure references) searched with a window covering a quarter of it; and the
// intersection snap over a mark of 1,000 lines and arcs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "halvoapidb/qorvsearch.h"

namespace {
using namespace qorv_rec;
constexpr int kElements = 1000000;
constexpr double kPi = 3.14159265358979323846;

// Both ends can come up, since rand() may return 0 or RAND_MAX. Each call advances the one global
// rand() sequence, so adding or reordering calls changes every element made after it.
double Rnd(double lo, double hi) { return lo + (hi - lo) * (std::rand() / (double)RAND_MAX); }

QorvElement Rec(uint16_t kind) {
  QorvElement e{};
  SetKind(e, kind);
  SetI16(e, QE_COLOR, 1);
  return e;
}

QorvElement Line(double x, double y) {
  QorvElement e = Rec(QORV_LINE);
  SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y), SetF64(e, QE_X2, x + Rnd(-20, 20)), SetF64(e, QE_Y2, y + Rnd(-20, 20));
  return e;
}

QorvElement ArcAt(double x, double y) {
  QorvElement e = Rec(QORV_ARC);
  SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y), SetF64(e, QE_RADIUS, Rnd(1, 15));
  // Drawing the start from 0 to pi and the end from pi to 2 pi keeps the start from exceeding the
  // end.
  SetF64(e, QE_START, Rnd(0, kPi)), SetF64(e, QE_END, Rnd(kPi, 2 * kPi));
  return e;
}

// Ties a database to the view that searches it: view->drawHandle holds the reference registered
// for h, so h must stay at the same address as long as the view is used.
struct Drawing {
  QorvDbHandle h{};
  std::unique_ptr<QorvDrawParam> view{new QorvDrawParam{}};
  QorvRef ref = 0, text = 0;
  // Reseeding with a fixed number makes the same drawing on each run. The figure definition and
  // its one member line are made first and are not counted in elements.
  explicit Drawing(int elements) {
    QorvCreateDB(&h);
    view->size = sizeof(QorvDrawParam);
    ref = QorvRefRegister(&h, QORV_REF_CALLER, nullptr);
    view->drawHandle = ref;
    static const char kText[] = "ABC";
    text = QorvRefRegister(kText, QORV_REF_CALLER, nullptr);
    std::srand(11);
    QorvElement def = Rec(QORV_FIGDEF);
    SetF64(def, 35, -2), SetF64(def, 43, -2), SetF64(def, 51, 2), SetF64(def, 59, 2);
    QorvElemNode* d = QorvCreateFgroupHead(&def, &h);
    QorvElement member = Line(0, 0);
    QorvAppendMemberElement(&member, d, &h);
    for (int i = 0; i < elements;) {
      double x = Rnd(0, 10000), y = Rnd(0, 10000);
      QorvElement e;
      switch (i % 8) {
        case 0: case 1: case 2: e = Line(x, y); break;
        case 3: e = ArcAt(x, y); break;
        case 4:
          e = Rec(QORV_ELLIPSE);
          SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y), SetF64(e, QE_X2, x + Rnd(2, 10)), SetF64(e, QE_Y2, y + Rnd(2, 10));
          SetF64(e, QE_ELL_RATIO, 0.5);
          break;
        case 5:
          e = Rec(QORV_TEXT);
          SetF64(e, QE_TEXT_X, x), SetF64(e, QE_TEXT_Y, y), SetF64(e, QE_TEXT_HEIGHT, 3);
          SetF64(e, QE_TEXT_WFACTOR, 1), SetU32(e, QE_TEXT_REF, text);
          e.b[QE_TEXT_ALIGN] = 1;
          break;
        case 6: {  // a group of three lines
          QorvElement g = Rec(QORV_GROUP);
          QorvElemNode* head = QorvAppendElement(&g, &h);
          for (int k = 0; k < 3; ++k) {
            QorvElement m = Line(x + k, y);
            QorvAppendMemberElement(&m, head, &h);
          }
          // A group counts as four elements, its head and three members, so the total can
          // overshoot: with 1,000,000 asked for, the last group starts at 999,998 and the count
          // ends at 1,000,002. The continue skips the shared append below, because the head is
          // already in the database.
          i += 4;
          continue;
        }
        default:
          e = Rec(QORV_FIGREF);
          SetF64(e, QE_FIG_SCALE, 1), SetF64(e, QE_FIG_ANGLE, Rnd(0, kPi)), SetF64(e, QE_FIG_X, x),
              SetF64(e, QE_FIG_Y, y);
          QorvAppendFgroup(d, &e, &h);
          ++i;
          continue;
      }
      QorvAppendElement(&e, &h);
      ++i;
    }
    QorvSearchFilter f{};
    f.resultMask = 3, f.kindMask = ~0u, f.lineTypeMask = ~0u, f.colourSwitch = 0x00FFFFFF;
    QorvDbSetSerch(&f);
  }
  // The references go first, while the database that ref was registered for still exists.
  ~Drawing() {
    QorvRefRelease(ref, nullptr);
    QorvRefRelease(text, nullptr);
    QorvDeleteDB(&h);
  }
};

void BM_WindowSelectionMillion(benchmark::State& state) {
  static Drawing d(kElements);
  int taken = 0;
  for (auto _ : state) {
    // Both coordinates run from 2500 to 7500 of 0 to 10000, so the window covers 5000 x 5000, a
    // quarter of the area.
    QorvRect r{2500, 7500, 7500, 2500};
    QorvMark* m = QorvGetWakuElement(&r, &d.h, d.view.get());
    taken = m ? m->count : 0;
    // Freed within the timed loop, so the time includes destroying the mark and results don't pile
    // up over the iterations.
    if (m) QorvDestroyMark(m);
  }
  state.counters["taken"] = taken;
}
BENCHMARK(BM_WindowSelectionMillion)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_IntersectionSnap1000(benchmark::State& state) {
  static Drawing d(0);
  static QorvMark* m = nullptr;
  // The library may call this function several times while it settles the iteration count; the
  // guard stops the static drawing from growing by another 1,000 elements each time. The seed is
  // set after d is built, as its constructor reseeds.
  if (!m) {
    std::srand(5);
    m = QorvCreateMark(&d.h);
    for (int i = 0; i < 1000; ++i) {
      double x = Rnd(0, 100), y = Rnd(0, 100);
      QorvElement e = i % 2 ? Line(x, y) : ArcAt(x, y);
      QorvSetMark(QorvAppendElement(&e, &d.h), m);
    }
  }
  QorvPoint c{};
  c.x = 50, c.y = 50;
  QorvPoint r{};
  int found = 0;
  for (auto _ : state) found = QorvSerchPoint3(&c, &r, 2, d.view.get(), m);
  state.counters["found"] = found;
}
BENCHMARK(BM_IntersectionSnap1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
