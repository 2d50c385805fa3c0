// The exact pixels of a mixed drawing painted into an image, whole and magnified: solid and
// dashed lines, joined polylines, arcs, circles, ellipses and elliptic arcs, terminators and
// point marks. Any change to what lands on the device shows up as a different digest.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "render_fixture.h"

using namespace qtest;

namespace {

constexpr int kW = 320, kH = 180;

struct Scene {
  Db db;
  Scene() {
    SetColour(&db.h, 0, 0, 0, 0);
    for (int i = 1; i < 16; ++i) SetColour(&db.h, i, 40 * i % 256, 90 * i % 256, 150);
    QorvDbInfo* info = QorvGetDbInfoPtr(0, &db.h);
    info->styles[2].count = 2, info->styles[2].dash[0] = 3, info->styles[2].dash[1] = 1.5;
    info->styles[3].count = 4, info->styles[3].dash[0] = 6, info->styles[3].dash[1] = 1.5;
    info->styles[3].dash[2] = 1, info->styles[3].dash[3] = 1.5;
    uint32_t seed = 12345;
    auto rnd = [&](double lo, double hi) {
      seed = seed * 1103515245u + 12345u;
      return lo + (hi - lo) * ((seed >> 8) / double(1u << 24));
    };
    for (int i = 0; i < 1500; ++i) {
      const double x = rnd(0, kW), y = rnd(0, kH);
      const int colour = 1 + i % 15, style = i % 4 == 1 ? 2 : (i % 4 == 2 ? 3 : 0);
      QorvElement e{};
      switch (i % 10) {
        case 0: case 1: case 2:
          e = ColouredLine(x, y, x + rnd(-20, 20), y + rnd(-20, 20), colour, style);
          break;
        case 3:  // a joined chain of four segments
          for (int k = 0; k < 4; ++k)
            db.Add(ColouredLine(x + 8 * k, y + 4 * (k % 2), x + 8 * (k + 1), y + 4 * ((k + 1) % 2), colour, style));
          continue;
        case 4:
          e = Arc(x, y, rnd(2, 25), rnd(0, 3), rnd(3, 6));
          e.b[107] = (uint8_t)(i % 20 == 4);  // drawn from the end back to the start
          break;
        case 5:
          e = Circle(x, y, rnd(1, 18));
          break;
        case 6:
        case 7: {
          SetKind(e, i % 10 == 6 ? QORV_ELLIPSE : QORV_ELLARC);
          SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y);
          SetF64(e, QE_X2, x + rnd(1, 20)), SetF64(e, QE_Y2, y + rnd(-8, 8));
          SetF64(e, QE_ELL_RATIO, rnd(0.2, 0.9));
          SetF64(e, QE_ELL_START, rnd(0, 3)), SetF64(e, QE_ELL_END, rnd(3, 6));
          e.b[131] = (uint8_t)(i % 20 == 7);  // drawn from the end back to the start
          break;
        }
        case 8:
          e = ColouredLine(x, y, x + 30, y + rnd(-10, 10), colour, style);
          e.b[15] = (uint8_t)(4 + i % 2), e.b[16] = 5;
          SetF64(e, 17, 1.0), SetF64(e, 25, 1.0);
          break;
        default:
          SetKind(e, QORV_POINT);
          SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y);
          e.b[57] = (uint8_t)(i % 7);
          break;
      }
      SetI16(e, QE_COLOR, (int16_t)colour);
      e.b[QE_LTYPE] = (uint8_t)style;
      db.Add(e);
    }
  }
};

// FNV-1a over every pixel of the image after painting the scene with the view scaled by
// `zoom` about world (0, 0).
uint64_t PaintDigest(Scene& s, double zoom, const char* name) {
  HDC dc = plat::CreateImageDC(kW, kH);
  QorvRef ref = QorvRefRegister(dc, QORV_REF_CALLER, nullptr);
  QorvDrawParam p{};
  p.size = sizeof p;
  p.dcMode = 2, p.dc = ref;
  p.deviceRect[2] = kW, p.deviceRect[3] = kH;
  p.scale = zoom, p.paperScale = 1, p.dotsPerMm = zoom;
  p.originX = 0, p.originY = kH;
  p.viewTopLeft[1] = kH / zoom, p.viewBottomRight[0] = kW / zoom;
  p.widthMode = 1;
  p.fillBackground = 1, p.backgroundColour = RGB(255, 255, 255);
  QorvDrawPre(&s.db.h, &p);
  EXPECT_EQ(QorvDraw(&s.db.h, &p), 1);
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      for (int k = 0; k < 4; ++k) h = (h ^ ((c >> (8 * k)) & 0xff)) * 1099511628211ull;
    }
  if (const char* out = std::getenv("RENDER_PIXELS_PNG")) plat::SaveDCImagePng(dc, std::string(out) + name + ".png");
  QorvRefRelease(ref, nullptr);
  DeleteDC(dc);
  return h;
}

}  // namespace

TEST(RenderPixels, AMixedDrawingPaintsTheSamePixelsWholeAndMagnified) {
  Scene s;
  struct Case {
    double zoom;
    const char* name;
    uint64_t digest;
  } cases[] = {
      {1.0, "whole", 8005282316912562359ull},
      {10.0, "zoomed", 2516609952454096531ull},
      {0.37, "reduced", 3953303873106941718ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PaintDigest(s, c.zoom, c.name), c.digest);
  }
}
