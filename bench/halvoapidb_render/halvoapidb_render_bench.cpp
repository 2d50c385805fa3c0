// A drawing of 100,000 elements (solid and dashed lines, joined polylines, arcs, circles,
// ellipses, lines with terminators, points; 1,000 heights) painted into a 1920 x 1080
// image: the whole view, and a view of 1 % of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "halvoapidb/qorvdraw.h"
#include "plat/gdi.h"

namespace {
using namespace qorv_rec;
constexpr int kElements = 100000;
constexpr int kW = 1920, kH = 1080;

QorvElement Rec(uint16_t kind, int colour, int style, double z) {
  QorvElement e{};
  SetKind(e, kind);
  SetI16(e, QE_COLOR, (int16_t)colour);
  e.b[QE_LTYPE] = (uint8_t)style;
  e.b[QE_WIDTH] = 0;
  SetF64(e, QE_Z1, z);
  return e;
}

struct Drawing {
  QorvDbHandle h{};
  // The kinds in turn by item (a joined polyline is one item of three elements).
  Drawing() {
    QorvCreateDB(&h);
    QorvDbInfo* info = QorvGetDbInfoPtr(0, &h);
    info->colors[0] = QorvColorEntry{};
    for (int i = 1; i < 16; ++i) {
      info->colors[i].red = 40 * i % 256, info->colors[i].green = 90 * i % 256, info->colors[i].blue = 150;
    }
    info->styles[2].count = 2, info->styles[2].dash[0] = 3, info->styles[2].dash[1] = 1.5;
    info->styles[3].count = 4, info->styles[3].dash[0] = 6, info->styles[3].dash[1] = 1.5;
    info->styles[3].dash[2] = 1, info->styles[3].dash[3] = 1.5;
    std::srand(7);
    auto rnd = [](double lo, double hi) { return lo + (hi - lo) * (std::rand() / (double)RAND_MAX); };
    for (int i = 0, item = 0; i < kElements; ++i, ++item) {
      double x = rnd(0, kW), y = rnd(0, kH), z = i % 1000;
      // Elements of one height share a colour (as elements of one layer do).
      int colour = 1 + (i % 1000) % 15, kind = item % 10;
      QorvElement e;
      switch (kind) {
        case 0: case 1: case 2:  // solid, dashed, joined polyline pieces
          e = Rec(QORV_LINE, colour, kind == 1 ? 2 : (kind == 2 ? 3 : 0), z);
          SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y);
          SetF64(e, QE_X2, x + rnd(-20, 20)), SetF64(e, QE_Y2, y + rnd(-20, 20));
          break;
        case 3: {  // a joined polyline of four segments
          for (int k = 0; k < 3; ++k) {
            QorvElement s = Rec(QORV_LINE, colour, 0, z);
            SetF64(s, QE_X1, x + 8 * k), SetF64(s, QE_Y1, y + 4 * (k % 2));
            SetF64(s, QE_X2, x + 8 * (k + 1)), SetF64(s, QE_Y2, y + 4 * ((k + 1) % 2));
            QorvAppendElement(&s, &h);
          }
          i += 2;
          continue;
        }
        case 4:
          e = Rec(QORV_ARC, colour, 0, z);
          SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y), SetF64(e, QE_RADIUS, rnd(2, 15));
          SetF64(e, QE_START, rnd(0, 3)), SetF64(e, QE_END, rnd(3, 6));
          break;
        case 5:
          e = Rec(QORV_CIRCLE, colour, 0, z);
          SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y), SetF64(e, QE_RADIUS, rnd(2, 12));
          break;
        case 6:
          e = Rec(QORV_ELLIPSE, colour, 0, z);
          SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y), SetF64(e, QE_X2, x + rnd(4, 15)), SetF64(e, QE_Y2, y + rnd(-5, 5));
          SetF64(e, QE_ELL_RATIO, 0.5);
          break;
        case 7:  // terminators: arrow and tick
          e = Rec(QORV_LINE, colour, 0, z);
          SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y), SetF64(e, QE_X2, x + 30), SetF64(e, QE_Y2, y + rnd(-10, 10));
          e.b[15] = 4, e.b[16] = 5;
          SetF64(e, 17, 1.0), SetF64(e, 25, 1.0);
          break;
        default:
          e = Rec(QORV_POINT, colour, 0, z);
          SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y);
          e.b[57] = (uint8_t)(i % 7);
          break;
      }
      QorvAppendElement(&e, &h);
    }
  }
  ~Drawing() { QorvDeleteDB(&h); }
};

Drawing& TheDrawing() {
  static Drawing d;
  return d;
}

void Paint(benchmark::State& state, double fraction) {
  Drawing& d = TheDrawing();
  HDC dc = plat::CreateImageDC(kW, kH);
  QorvRef ref = QorvRefRegister(dc, QORV_REF_CALLER, nullptr);
  for (auto _ : state) {
    QorvDrawParam p{};
    p.size = sizeof p;
    p.dcMode = 2;
    p.dc = ref;
    p.deviceRect[2] = kW, p.deviceRect[3] = kH;
    // The view: a part of the drawing scaled up to fill the image.
    double w = kW * std::sqrt(fraction), hgt = kH * std::sqrt(fraction);
    p.scale = kW / w;
    p.paperScale = 1, p.dotsPerMm = p.scale;
    p.offsetX = 0, p.offsetY = 0, p.originX = 0, p.originY = kH;
    p.viewTopLeft[0] = 0, p.viewTopLeft[1] = hgt, p.viewBottomRight[0] = w, p.viewBottomRight[1] = 0;
    p.widthMode = 1;
    p.fillBackground = 1, p.backgroundColour = RGB(255, 255, 255);
    QorvDrawPre(&d.h, &p);
    QorvDraw(&d.h, &p);
    benchmark::DoNotOptimize(p.paintedCount);
  }
  if (const char* out = std::getenv("RENDER_BENCH_PNG"))
    plat::SaveDCImagePng(dc, std::string(out) + (fraction < 1 ? "_part.png" : "_whole.png"));
  QorvRefRelease(ref, nullptr);
  DeleteDC(dc);
}

void BM_WholeView(benchmark::State& state) { Paint(state, 1.0); }
void BM_OnePercentView(benchmark::State& state) { Paint(state, 0.01); }

BENCHMARK(BM_WholeView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePercentView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
