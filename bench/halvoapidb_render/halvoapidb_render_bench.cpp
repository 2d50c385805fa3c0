// A drawing of 100,000 elements (solid and dashed lines, joined polylines, arcs, circles,
// ellipses, lines with terminators, points; 1,000 heights) painted into a 1920 x 1080
// image: the whole view, and a view of 1 % of it. The peak memory of painting the whole
// view is measured against cairo holding the same items and stroking them into an image of
// the same size, each in a child process of its own, as the rise of its peak resident size
// over what it started with: with the making of the items (paint_only:0) and from the
// items made (paint_only:1); "ratio" is ours over cairo's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(BENCH_WITH_CAIRO)
#include <cairo.h>
#endif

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

// One item of the drawing as the generator makes it; a joined polyline is one item of three
// segments.
struct Item {
  int kind;  // 0-2 lines (solid, dashed, dash-dot), 3 polyline, 4 arc, 5 circle, 6 ellipse,
             // 7 line with an arrow and a tick, 8-9 point
  int colour;
  double x, y, z, x2, y2, r, a0, a1;
  int mark;
};

// The items of the drawing, the same ones every time: f is called once per item and the
// items count as many elements as they make (a polyline three).
template <class F>
void Generate(F&& f) {
  std::srand(7);
  auto rnd = [](double lo, double hi) { return lo + (hi - lo) * (std::rand() / (double)RAND_MAX); };
  for (int i = 0, item = 0; i < kElements; ++i, ++item) {
    Item it{};
    it.x = rnd(0, kW), it.y = rnd(0, kH), it.z = i % 1000;
    // Elements of one height share a colour (as elements of one layer do).
    it.colour = 1 + (i % 1000) % 15, it.kind = item % 10;
    switch (it.kind) {
      case 0: case 1: case 2:
        it.x2 = it.x + rnd(-20, 20), it.y2 = it.y + rnd(-20, 20);
        break;
      case 3:
        i += 2;
        break;
      case 4:
        it.r = rnd(2, 15), it.a0 = rnd(0, 3), it.a1 = rnd(3, 6);
        break;
      case 5:
        it.r = rnd(2, 12);
        break;
      case 6:
        it.x2 = it.x + rnd(4, 15), it.y2 = it.y + rnd(-5, 5);
        break;
      case 7:
        it.x2 = it.x + 30, it.y2 = it.y + rnd(-10, 10);
        break;
      default:
        it.mark = i % 7;
        break;
    }
    f(it);
  }
}

void SetColours(QorvDbHandle& h) {
  QorvDbInfo* info = QorvGetDbInfoPtr(0, &h);
  info->colors[0] = QorvColorEntry{};
  for (int i = 1; i < 16; ++i) {
    info->colors[i].red = 40 * i % 256, info->colors[i].green = 90 * i % 256, info->colors[i].blue = 150;
  }
  info->styles[2].count = 2, info->styles[2].dash[0] = 3, info->styles[2].dash[1] = 1.5;
  info->styles[3].count = 4, info->styles[3].dash[0] = 6, info->styles[3].dash[1] = 1.5;
  info->styles[3].dash[2] = 1, info->styles[3].dash[3] = 1.5;
}

void Append(QorvDbHandle& h, const Item& it) {
  const double x = it.x, y = it.y, z = it.z;
  QorvElement e;
  switch (it.kind) {
    case 0: case 1: case 2:  // solid, dashed, joined polyline pieces
      e = Rec(QORV_LINE, it.colour, it.kind == 1 ? 2 : (it.kind == 2 ? 3 : 0), z);
      SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y);
      SetF64(e, QE_X2, it.x2), SetF64(e, QE_Y2, it.y2);
      break;
    case 3:  // a joined polyline of four segments
      for (int k = 0; k < 3; ++k) {
        QorvElement seg = Rec(QORV_LINE, it.colour, 0, z);
        SetF64(seg, QE_X1, x + 8 * k), SetF64(seg, QE_Y1, y + 4 * (k % 2));
        SetF64(seg, QE_X2, x + 8 * (k + 1)), SetF64(seg, QE_Y2, y + 4 * ((k + 1) % 2));
        QorvAppendElement(&seg, &h);
      }
      return;
    case 4:
      e = Rec(QORV_ARC, it.colour, 0, z);
      SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y), SetF64(e, QE_RADIUS, it.r);
      SetF64(e, QE_START, it.a0), SetF64(e, QE_END, it.a1);
      break;
    case 5:
      e = Rec(QORV_CIRCLE, it.colour, 0, z);
      SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y), SetF64(e, QE_RADIUS, it.r);
      break;
    case 6:
      e = Rec(QORV_ELLIPSE, it.colour, 0, z);
      SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y), SetF64(e, QE_X2, it.x2), SetF64(e, QE_Y2, it.y2);
      SetF64(e, QE_ELL_RATIO, 0.5);
      break;
    case 7:  // terminators: arrow and tick
      e = Rec(QORV_LINE, it.colour, 0, z);
      SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y), SetF64(e, QE_X2, it.x2), SetF64(e, QE_Y2, it.y2);
      e.b[15] = 4, e.b[16] = 5;
      SetF64(e, 17, 1.0), SetF64(e, 25, 1.0);
      break;
    default:
      e = Rec(QORV_POINT, it.colour, 0, z);
      SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y);
      e.b[57] = (uint8_t)it.mark;
      break;
  }
  QorvAppendElement(&e, &h);
}

struct Drawing {
  QorvDbHandle h{};
  Drawing() {
    QorvCreateDB(&h);
    SetColours(h);
    Generate([&](const Item& it) { Append(h, it); });
  }
  ~Drawing() { QorvDeleteDB(&h); }
};

Drawing& TheDrawing() {
  static Drawing d;
  return d;
}

QorvDrawParam ViewParam(QorvRef ref, double fraction) {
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
  return p;
}

void Paint(benchmark::State& state, double fraction) {
  Drawing& d = TheDrawing();
  HDC dc = plat::CreateImageDC(kW, kH);
  QorvRef ref = QorvRefRegister(dc, QORV_REF_CALLER, nullptr);
  for (auto _ : state) {
    QorvDrawParam p = ViewParam(ref, fraction);
    QorvDrawPre(&d.h, &p);
    QorvDraw(&d.h, &p);
    benchmark::DoNotOptimize(p.paintedCount);
  }
  if (const char* out = std::getenv("RENDER_BENCH_PNG"))
    plat::SaveDCImagePng(dc, std::string(out) + (fraction < 1 ? "_part.png" : "_whole.png"));
  QorvRefRelease(ref, nullptr);
  DeleteDC(dc);
}

// ---- peak memory ----------------------------------------------------------------------------
long StatusKb(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long v = -1;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0) v = std::atol(line + n);
  std::fclose(f);
  return v;
}

void WarmUp();

// Runs side(paint) in a child process and gives the rise of the child's peak resident size
// over its size when the measure began, in MB; -1 when it could not be measured. side
// makes its items, calls paint to start the measure when only the painting is measured
// (paintOnly), then paints.
template <class Side>
double PeakRiseMb(Side&& side, bool paintOnly) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // A child starts without the parent's mappings of the libraries' code (they come back
    // page by page as they run): the warm-up maps them again before the measure.
    WarmUp();
    long base = -1;
    bool reset = false;
    auto start = [&] {
      // The peak starts again from the present size.
      const int c = open("/proc/self/clear_refs", O_WRONLY);
      reset = c >= 0 && write(c, "5", 1) == 1;
      if (c >= 0) close(c);
      base = StatusKb("VmRSS:");
    };
    if (!paintOnly) start();
    side([&] {
      if (paintOnly) start();
    });
    const long peak = StatusKb("VmHWM:");
    const double mb = reset && base >= 0 && peak >= 0 ? (peak - base) / 1024.0 : -1;
    if (write(fds[1], &mb, sizeof mb) != (ssize_t)sizeof mb) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  double mb = -1;
  if (pid < 0 || read(fds[0], &mb, sizeof mb) != (ssize_t)sizeof mb) mb = -1;
  close(fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return mb;
}

template <class Start>
void OursWholeView(Start&& start) {
  Drawing d;
  start();
  HDC dc = plat::CreateImageDC(kW, kH);
  QorvRef ref = QorvRefRegister(dc, QORV_REF_CALLER, nullptr);
  QorvDrawParam p = ViewParam(ref, 1.0);
  QorvDrawPre(&d.h, &p);
  QorvDraw(&d.h, &p);
  benchmark::DoNotOptimize(p.paintedCount);
  QorvRefRelease(ref, nullptr);
  DeleteDC(dc);
}

#if defined(BENCH_WITH_CAIRO)
// The same items stroked with cairo, one path each in its colour, y upwards as in the view.
template <class Start>
void CairoWholeView(Start&& start) {
  std::vector<Item> items;
  Generate([&](const Item& it) { items.push_back(it); });
  start();
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  cairo_t* cr = cairo_create(img);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_line_width(cr, 1);
  static const double kDash2[] = {3, 1.5}, kDash3[] = {6, 1.5, 1, 1.5};
  for (const Item& it : items) {
    const int c = it.colour;
    cairo_set_source_rgb(cr, (40 * c % 256) / 255.0, (90 * c % 256) / 255.0, 150 / 255.0);
    const double x = it.x, y = kH - it.y;
    cairo_set_dash(cr, it.kind == 1 ? kDash2 : kDash3, it.kind == 1 ? 2 : it.kind == 2 ? 4 : 0, 0);
    switch (it.kind) {
      case 0: case 1: case 2:
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, it.x2, kH - it.y2);
        break;
      case 3:
        cairo_move_to(cr, x, y);
        for (int k = 1; k <= 3; ++k) cairo_line_to(cr, x + 8 * k, y - 4 * (k % 2));
        break;
      case 4:
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, x, y, it.r, -it.a0, -it.a1);
        break;
      case 5:
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, it.r, 0, 2 * M_PI);
        break;
      case 6: {
        const double dx = it.x2 - it.x, dy = it.y2 - it.y, a = std::hypot(dx, dy);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -std::atan2(dy, dx));
        cairo_scale(cr, 1, 0.5);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, a, 0, 2 * M_PI);
        cairo_restore(cr);
        break;
      }
      case 7: {
        const double ex = it.x2, ey = kH - it.y2, len = std::hypot(ex - x, ey - y);
        const double ux = (ex - x) / len, uy = (ey - y) / len;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, ex, ey);
        // An arrow at the start, a tick at the end.
        cairo_move_to(cr, x + 4 * ux + 2 * uy, y + 4 * uy - 2 * ux);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x + 4 * ux - 2 * uy, y + 4 * uy + 2 * ux);
        cairo_move_to(cr, ex - 2 * ux + 2 * uy, ey - 2 * uy - 2 * ux);
        cairo_line_to(cr, ex + 2 * ux - 2 * uy, ey + 2 * uy + 2 * ux);
        break;
      }
      default:
        cairo_rectangle(cr, x - 0.5, y - 0.5, 1, 1);
        break;
    }
    cairo_stroke(cr);
  }
  cairo_surface_flush(img);
  benchmark::DoNotOptimize(cairo_image_surface_get_data(img));
  cairo_destroy(cr);
  cairo_surface_destroy(img);
}
#endif

// A few items painted by each side into a small image first, so that the code and the fonts
// both sides load are in the process before the children start and count for neither.
void WarmUp() {
  QorvDbHandle h{};
  QorvCreateDB(&h);
  SetColours(h);
  int n = 0;
  Generate([&](const Item& it) {
    if (n++ < 20) Append(h, it);
  });
  HDC dc = plat::CreateImageDC(64, 64);
  QorvRef ref = QorvRefRegister(dc, QORV_REF_CALLER, nullptr);
  QorvDrawParam p = ViewParam(ref, 1.0);
  QorvDrawPre(&h, &p);
  QorvDraw(&h, &p);
  QorvRefRelease(ref, nullptr);
  DeleteDC(dc);
  QorvDeleteDB(&h);
#if defined(BENCH_WITH_CAIRO)
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
  cairo_t* cr = cairo_create(img);
  cairo_arc(cr, 10, 10, 5, 0, 6);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(img);
#endif
}

// The drawing made and painted (paintOnly 0), or only painted with its items already made (1).
void BM_PeakMemoryWholeView(benchmark::State& state) {
  const bool paintOnly = state.range(0) == 1;
  double ours = -1, peer = -1;
  WarmUp();
  for (auto _ : state) {
    ours = PeakRiseMb([](auto start) { OursWholeView(start); }, paintOnly);
#if defined(BENCH_WITH_CAIRO)
    peer = PeakRiseMb([](auto start) { CairoWholeView(start); }, paintOnly);
#endif
  }
  state.counters["ours_MB"] = ours;
  state.counters["cairo_MB"] = peer;
  state.counters["ratio"] = ours > 0 && peer > 0 ? ours / peer : 0;
}
// First, while the process has drawn nothing yet.
BENCHMARK(BM_PeakMemoryWholeView)->ArgName("paint_only")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WholeView(benchmark::State& state) { Paint(state, 1.0); }
void BM_OnePercentView(benchmark::State& state) { Paint(state, 0.01); }

BENCHMARK(BM_WholeView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePercentView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
