// Circles, arcs, ellipses and elliptic arcs whose points are turned from the last one give
// the same drawing calls as when every point is worked out afresh: over views that hold the
// curves wholly, cut them at every side, pass beside them, and at scales from a fraction of
// a unit to thousands of device units to one, with hairlines and wide pens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "../render_fixture.h"
#include "render/render.h"

namespace {

using namespace qtest;

// Curves over 0..100 x 0..100: circles, arcs both ways round, ellipses turned every way and
// elliptic arcs, from tiny to larger than the drawing, some on whole coordinates.
void Fill(QorvDbHandle* h, uint32_t seed) {
  QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
  for (int w = 0; w < 16; ++w) info->penWidth[w] = 0.3 * w;
  Rand r{seed};
  for (int i = 0; i < 240; ++i) {
    double x = r.Next(-10, 110), y = r.Next(-10, 110);
    double size = r.Int(8) == 0 ? r.Next(40, 150) : r.Next(0.01, 25);
    if (r.Int(5) == 0) x = std::round(x), y = std::round(y), size = std::round(size) + 1;
    QorvElement e{};
    switch (r.Int(4)) {
      case 0: e = Circle(x, y, size); break;
      case 1:
        e = Arc(x, y, size, r.Next(-7, 7), r.Next(-7, 20));
        SetI16(e, QE_DIR, (int16_t)r.Int(2));
        e.b[qorv::render::QE_ARC_SWEEP] = (uint8_t)r.Int(2);
        break;
      default: {
        e = OfKind(r.Int(2) ? QORV_ELLIPSE : QORV_ELLARC);
        const double turn = r.Int(4) == 0 ? 0 : r.Next(0, 6.3);
        SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y);
        SetF64(e, QE_X2, x + size * std::cos(turn)), SetF64(e, QE_Y2, y + size * std::sin(turn));
        SetF64(e, QE_ELL_RATIO, r.Next(0.05, 1.5));
        SetF64(e, QE_ELL_START, r.Next(0, 6.3)), SetF64(e, QE_ELL_END, r.Next(0, 6.3));
        SetI16(e, QE_ELL_DIR, (int16_t)r.Int(2));
        e.b[qorv::render::QE_ELL_SWEEP] = (uint8_t)r.Int(2);
        break;
      }
    }
    SetI16(e, QE_COLOR, (int16_t)(1 + r.Int(15)));
    if (r.Int(4) == 0) e.b[QE_WIDTH] = (uint8_t)(1 + r.Int(6));
    QorvAppendElement(&e, h);
  }
}

// The drawing calls of a view of the given width at (left, bottom) on the 400 x 300 device.
std::string Painted(Paint& t, double left, double bottom, double width, int widthMode, bool turning) {
  qorv::render::SetCurveTurningOn(turning);
  const double scale = 400 / width;
  t.p.scale = scale, t.p.dotsPerMm = scale, t.p.widthMode = widthMode;
  t.p.offsetX = -left, t.p.offsetY = -bottom;
  t.p.originX = 0, t.p.originY = 300;
  t.p.viewTopLeft[0] = left, t.p.viewTopLeft[1] = bottom + 300 / scale;
  t.p.viewBottomRight[0] = left + width, t.p.viewBottomRight[1] = bottom;
  t.Draw();
  qorv::render::SetCurveTurningOn(true);
  std::string out;
  for (const plat::GdiCall& c : plat::RecordedCalls(t.dc)) {
    if (c.name.find("Object") != std::string::npos || c.name.find("Rgn") != std::string::npos) continue;
    out += c.name;
    for (long a : c.args) out += " " + std::to_string(a);
    out += "\n";
  }
  return out;
}

TEST(CurveTurning, TurnedPointsDrawAsPointsWorkedOutAfresh) {
  struct View {
    double left, bottom, width;
  };
  const View views[] = {
      {-20, -20, 140},       // the whole drawing
      {0, 0, 10},            // 1 %, cutting curves at every side
      {33.3, 47.1, 3.7},     // close up
      {49.5, 49.5, 2},       // very close: thousands of device units across a curve
      {-400, -300, 1000},    // far out: curves of a few device units
      {-60, 20, 50},         // beside the drawing, curves reaching in from one side
      {0.125, 0.25, 100},    // a device pixel not on whole world units
  };
  for (uint32_t seed : {3u, 17u}) {
    Paint t(400, 300);
    Fill(&t.db.h, seed);
    int drawn = 0;
    for (const View& v : views)
      for (int widthMode : {1, 0}) {
        const std::string turned = Painted(t, v.left, v.bottom, v.width, widthMode, true);
        const std::string afresh = Painted(t, v.left, v.bottom, v.width, widthMode, false);
        EXPECT_EQ(turned, afresh) << "seed " << seed << ", view at " << v.left << ", " << v.bottom << " of width "
                                  << v.width << ", width mode " << widthMode;
        drawn += turned.size() > 200;
      }
    EXPECT_GE(drawn, 10) << "seed " << seed;  // the views draw something
  }
}

// Arcs centred on whole coordinates whose steps land on a quarter turn: there a point lies
// on a device pixel's edge (its cosine or sine rounds to almost nothing), where the
// slightest difference of a turned point would move it to the next pixel.
TEST(CurveTurning, PointsOnPixelEdgesDrawAsPointsWorkedOutAfresh) {
  Paint t(400, 300);
  QorvDbHandle* h = &t.db.h;
  constexpr double kQuarter = 1.57079632679489661923;
  for (int radius = 7; radius <= 120; radius += 7)
    for (int quarter = 0; quarter < 4; ++quarter) {
      // A hairline at scale 1 steps by 3 / radius.
      const double d = 3.0 / radius, at = quarter * kQuarter - (1 + radius % 5) * d;
      QorvElement e = Arc(200 + radius % 3, 150 - radius % 4, radius, at, at + 1.5);
      SetI16(e, QE_COLOR, (int16_t)(1 + radius % 15));
      QorvAppendElement(&e, h);
    }
  for (int originY : {300, 260}) {  // the arcs inside the view, and cut by its top
    t.OriginY(originY);
    qorv::render::SetCurveTurningOn(false);
    t.Draw();
    qorv::render::SetCurveTurningOn(true);
    const std::vector<std::vector<long>> afresh = t.Args("Polyline");
    t.Draw();
    EXPECT_EQ(t.Args("Polyline"), afresh) << "origin at " << originY;
    EXPECT_GE(afresh.size(), 30u);
  }
}

}  // namespace
