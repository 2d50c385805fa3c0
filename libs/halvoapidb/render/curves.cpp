// Circles, arcs, ellipses and elliptic arcs as chains of chords through the segment
// painter, so that they share the stroke buffer and the dash walker with lines.
#include <algorithm>
#include <cmath>

#include "geom/kernel.h"
#include "render/render.h"

namespace qorv::render {
namespace {

using qorv_rec::F64;
using qorv_rec::I16;

constexpr double kPi = 3.14159265358979323846;
// Turned points between two worked out afresh: their rounding grows by some 1e-16 a turn,
// far below what the tests of a turned point allow.
constexpr int kTurnsPerAnchor = 256;

bool g_turningOn = true;

PenState ElementPen(const QorvRenderState& rs) {
  return PenState{rs.elementPen[0], rs.elementPen[1], rs.elementPen[2], rs.elementPen[3]};
}

// Whether the square centre +- d lies wholly outside the view window enlarged by h.
bool OutsideView(const QorvDrawParam* p, double cx, double cy, double d, double h) {
  return cx + d < p->viewTopLeft[0] - h || cx - d > p->viewBottomRight[0] + h || cy - d > p->viewTopLeft[1] + h ||
         cy + d < p->viewBottomRight[1] - h;
}

// Whether a device coordinate v truncates to the same integer for every value within the
// slack of it (and its own rounding): a point worked out another way, that close, lands on
// the same pixel.
bool ClearOfEdge(double v, double slack) {
  if (!(std::fabs(v) < 1e15)) return false;
  double f = v - (double)(long long)v;
  if (f < 0) f += 1;
  const double s = slack + 1e-9 * std::fabs(v);
  return f > s && 1 - f > s;
}

// The cosine and sine of an angle, near enough for a turned point that ClearOfEdge then
// checks: for small angles by their series (the terms left out are below 1e-17), else
// from the library.
void TurnBy(double a, double* c, double* s) {
  if (!(std::fabs(a) <= 0.125)) {
    *c = std::cos(a), *s = std::sin(a);
    return;
  }
  const double a2 = a * a;
  *s = a * (1 + a2 * (-1.0 / 6 + a2 * (1.0 / 120 + a2 * (-1.0 / 5040 + a2 * (1.0 / 362880 - a2 * (1.0 / 39916800))))));
  *c = 1 + a2 * (-0.5 + a2 * (1.0 / 24 + a2 * (-1.0 / 720 + a2 * (1.0 / 40320 + a2 * (-1.0 / 3628800 +
                                                                                        a2 * (1.0 / 479001600))))));
}

// Where points lie against the window of the segment painter (the view widened by three
// pen widths), each side moved out or in by a margin: a point and another within the margin
// of it lie on the same side.
struct WindowSides {
  static constexpr int kNearEdge = 16;
  double l, t, r, b, margin;
  WindowSides(const QorvDrawParam* p, double m) : margin(m) {
    const double g = p->scale != 0 ? 3.0 * p->penWidth / p->scale : 0;
    l = p->viewTopLeft[0] - g, t = p->viewTopLeft[1] + g, r = p->viewBottomRight[0] + g, b = p->viewBottomRight[1] - g;
  }
  // 0 well inside the window, else the sides (bits 0 to 3) it lies well beyond, or kNearEdge.
  int Where(double x, double y) const {
    const int beyond = (x < l - margin) | (x > r + margin) << 1 | (y < b - margin) << 2 | (y > t + margin) << 3;
    if (beyond) return beyond;
    return x > l + margin && x < r - margin && y > b + margin && y < t - margin ? 0 : kNearEdge;
  }
  // Whether a chord between points of these places draws nothing (both beyond one side).
  static bool Unseen(int w1, int w2) { return (w1 & w2 & 15) != 0; }
  // Whether a turned point at (x, y) may stand: in a chain inside the window where its chord
  // goes straight; else where its chord is passed over, or goes straight with both ends well
  // inside. *w and *passed say where the point lies and whether its chord is passed over.
  template <typename Straight>
  bool TurnedStands(bool inside, double x, double y, int lastWhere, int* w, bool* passed, Straight straight) const {
    if (inside) return straight();
    *w = Where(x, y);
    *passed = Unseen(*w, lastWhere);
    return *passed || (*w == 0 && lastWhere == 0 && straight());
  }
};

void OneUnitDot(QorvRenderState& rs, double x, double y) {
  FlushStroke(rs);
  rs.p->dashPhase = -1;
  SelectSolidPen(rs, 1);
  int dx = DevX(rs.p, x), dy = DevY(rs.p, y);
  rs.surface->DrawLine(dx, dy, dx + 1, dy);
}

}  // namespace

void SetCurveTurningOn(bool on) { g_turningOn = on; }

bool CurveCulled(const QorvDrawParam* p, const QorvElement& e, int penWidth) {
  const uint16_t kind = qorv_rec::Kind(e);
  auto ends = [&] {
    int t1 = e.b[QE_TERM1], t2 = e.b[QE_TERM2];
    return (t1 != 0 && t1 != 15) || (t2 != 0 && t2 != 15);
  };
  const double cx = F64(e, QE_X1), cy = F64(e, QE_Y1);
  if (kind == QORV_CIRCLE || kind == QORV_ARC) {
    if (kind == QORV_ARC && ends()) return false;
    return OutsideView(p, cx, cy, F64(e, QE_RADIUS), 5.0 * penWidth / p->scale);
  }
  if (kind == QORV_ELLIPSE || kind == QORV_ELLARC) {
    const double a = std::hypot(F64(e, QE_X2) - cx, F64(e, QE_Y2) - cy), b = a * F64(e, QE_ELL_RATIO);
    if (p->scale * std::max(a, b) < 2) return false;  // painted as a dot wherever it lies
    if (kind == QORV_ELLARC && ends()) return false;
    return OutsideView(p, cx, cy, std::max(std::fabs(a), std::fabs(b)), 2.0 * penWidth / p->scale);
  }
  return false;
}

void PaintCircleArc(QorvRenderState& rs, int* phase, QorvElement& e) {
  QorvDrawParam* p = rs.p;
  const bool arc = qorv_rec::Kind(e) == QORV_ARC;
  const double cx = F64(e, QE_X1), cy = F64(e, QE_Y1), r = F64(e, QE_RADIUS);
  const int t1 = arc ? e.b[QE_TERM1] : 0, t2 = arc ? e.b[QE_TERM2] : 0;
  const bool terminators = (t1 != 0 && t1 != 15) || (t2 != 0 && t2 != 15);
  if (!terminators && OutsideView(p, cx, cy, r, 5.0 * p->penWidth / p->scale)) return;

  double low = 0, high = 2 * kPi;
  const double start = F64(e, QE_START), end = F64(e, QE_END);
  if (arc) {
    if (I16(e, QE_DIR) == 1) high = start, low = end;
    else low = start, high = end;
    if (std::fabs(high) > 10 * kPi) high = std::fmod(high, 2 * kPi);
    if (std::fabs(low) > 10 * kPi) low = std::fmod(low, 2 * kPi);
    while (high < low) high += 2 * kPi;
  }
  double d = std::fabs((p->penWidth / 10.0 + 3) / p->scale / r);
  if (!(d >= 3e-6)) d = 3e-6;

  PenState pen = ElementPen(rs);
  HRGN region = nullptr;
  // The ends serve only the terminators.
  double sx = 0, sy = 0, ex = 0, ey = 0;
  if (arc && terminators) {
    sx = cx + r * std::cos(start), sy = cy + r * std::sin(start);
    ex = cx + r * std::cos(end), ey = cy + r * std::sin(end);
    HRGN a = nullptr, b = nullptr;
    DrawTerminator(t1, 0, sx, sy, start + kPi / 2, F64(e, QE_TSIZE1), pen, &a, rs);
    DrawTerminator(t2, 1, ex, ey, end - kPi / 2, F64(e, QE_TSIZE2), pen, &b, rs);
    UniteRegion(&region, a);
    UniteRegion(&region, b);
    if (region) {
      FlushStroke(rs);
      p->dashPhase = (phase && *phase >= 0) ? *phase : -1;
      ExcludeRegion(rs, region);
    }
  }

  rs.chordFlag = 1;
  const bool down = arc && e.b[QE_ARC_SWEEP] == 1;
  double a0 = down ? high : low;
  // Every point cx + r (cos, sin) lies within cx +- |r|, cy +- |r|.
  const double ar = std::fabs(r);
  const bool inside = InsideClipWindow(p, cx - ar, cy - ar, cx + ar, cy + ar);
  ChordChain at = StartChords(rs, cx + r * std::cos(a0), cy + r * std::sin(a0), inside);
  // A solid outline with nothing at its ends steps its points by turning the last one
  // through the step angle, not by a sine and cosine each. A turned point is used only where
  // its rounding cannot show, else it is worked out afresh (and so is every 256th):
  // - a chord that goes straight to the stroke buffer (the chain inside the window, or both
  //   ends well inside it) takes turned ends away from a device pixel's edge and from the
  //   exactly-vertical/horizontal test of the window;
  // - a chord with both ends well beyond one side of the window draws nothing: it is passed
  //   over, whatever its ends;
  // - any other chord is clipped to the window from ends worked out afresh.
  const bool turning = g_turningOn && p->dashCount == 0 && !terminators && ar * p->scale < 1e6 && std::fabs(cx) < 1e300 &&
                       std::fabs(cy) < 1e300;
  const double turnC = std::cos(d), turnS = down ? -std::sin(d) : std::sin(d);
  const double devSlack = 1e-9 * (1 + ar * p->scale);
  const WindowSides window(p, 1e-9 * (1 + ar + std::fabs(cx) + std::fabs(cy)));
  // Whether a chord of these sides is slanted for the window's test whatever the rounding.
  auto plainlySlanted = [](double ddx, double ddy) {
    return std::fabs(std::fabs(ddx) - 1e-8) > 1e-9 && std::fabs(std::fabs(ddy) - 1e-8) > 1e-9;
  };
  double c = 0, sn = 0;  // the cosine and sine of the last point's angle
  int sinceAnchor = kTurnsPerAnchor;
  int lastWhere = turning && !inside ? window.Where(at.x, at.y) : 0;
  bool lastTurned = false;
  double lastAngle = a0;
  // Before a chord to a point worked out afresh (at w): a turned last point stays only where
  // the chord goes straight to the stroke buffer either way; else it too is worked out afresh
  // (its device point stays: it was clear of a pixel edge).
  auto settleLast = [&](double x, double y, int w) {
    if (!lastTurned) return;
    if (plainlySlanted(x - at.x, y - at.y) && (inside || (w == 0 && lastWhere == 0))) return;
    at.x = cx + r * std::cos(lastAngle), at.y = cy + r * std::sin(lastAngle);
    lastTurned = false;
  };
  int steps = 0;
  // Steps by count from the first angle, so that tiny steps on huge angles still advance.
  for (long k = 1;; ++k) {
    double a = down ? a0 - k * d : a0 + k * d;
    if (down ? !(a > low) : !(a < high)) break;
    double x, y;
    bool turned = false, passed = false;
    int w = 0;
    if (turning && sinceAnchor < kTurnsPerAnchor) {
      const double nc = c * turnC - sn * turnS, ns = sn * turnC + c * turnS;
      x = cx + r * nc, y = cy + r * ns;
      auto straight = [&] {
        return plainlySlanted(x - at.x, y - at.y) && ClearOfEdge((x + p->offsetX) * p->scale, devSlack) &&
               ClearOfEdge((y + p->offsetY) * p->scale, devSlack);
      };
      turned = window.TurnedStands(inside, x, y, lastWhere, &w, &passed, straight);
      if (turned) c = nc, sn = ns, ++sinceAnchor;
    }
    if (!turned) {
      c = std::cos(a), sn = std::sin(a);
      x = cx + r * c, y = cy + r * sn;
      sinceAnchor = 0;
      if (turning && !inside) {
        w = window.Where(x, y);
        passed = WindowSides::Unseen(w, lastWhere);
      }
      if (!passed) settleLast(x, y, w);
    }
    if (passed) at.x = x, at.y = y;  // beyond the window with the last point: nothing to draw
    else Chord(rs, at, x, y);
    lastTurned = turned, lastWhere = w, lastAngle = a;
    ++steps;
    if (k > 50000000) break;
  }
  double last = down ? low : high;
  double lx = cx + r * std::cos(last), ly = cy + r * std::sin(last);
  settleLast(lx, ly, turning && !inside ? window.Where(lx, ly) : 0);
  Chord(rs, at, lx, ly);
  rs.chordFlag = 0;

  if (p->scale * r < 3 || steps == 0) OneUnitDot(rs, lx, ly);
  if (phase) {
    FlushStroke(rs);
    *phase = p->dashPhase;
  }
  if (region) {
    FlushStroke(rs);
    p->dashPhase = -1;
    RestoreClip(rs);
    DeleteObject(region);
  }
  if (arc && terminators) {
    p->exclusionCount1 = p->exclusionCount2 = 0;
    SelectSolidPen(rs, 0);
    DrawTerminator(t1, 0, sx, sy, start + kPi / 2, F64(e, QE_TSIZE1), pen, nullptr, rs);
    DrawTerminator(t2, 1, ex, ey, end - kPi / 2, F64(e, QE_TSIZE2), pen, nullptr, rs);
  }
}

void PaintEllipse(QorvRenderState& rs, QorvElement& e, const PenState& pen) {
  QorvDrawParam* p = rs.p;
  const bool partial = qorv_rec::Kind(e) == QORV_ELLARC;
  const double cx = F64(e, QE_X1), cy = F64(e, QE_Y1), ax = F64(e, QE_X2), ay = F64(e, QE_Y2);
  const double a = std::hypot(ax - cx, ay - cy), b = a * F64(e, QE_ELL_RATIO);
  if (p->scale * std::max(a, b) < 2) {
    OneUnitDot(rs, cx, cy);
    return;
  }
  const int t1 = partial ? e.b[QE_TERM1] : 0, t2 = partial ? e.b[QE_TERM2] : 0;
  const bool terminators = (t1 != 0 && t1 != 15) || (t2 != 0 && t2 != 15);
  if (!terminators && OutsideView(p, cx, cy, std::max(std::fabs(a), std::fabs(b)), 2.0 * p->penWidth / p->scale))
    return;
  const double phi = std::atan2(ay - cy, ax - cx);
  const double cp = std::cos(phi), sp = std::sin(phi);
  double ts = 0, te = 2 * kPi;
  if (partial) {
    const double merge = KernelMergeEps();
    auto param = [&](double alpha) {
      double X = 16 * std::cos(alpha), Y = 16 * std::sin(alpha);
      double E = X * cp + Y * sp, F = -X * sp + Y * cp;
      if (std::fabs(E) < merge) return F >= 0 ? kPi / 2 : 3 * kPi / 2;
      if (std::fabs(F) < merge) return E < 0 ? kPi : 0.0;
      return std::atan2(a * F, b * E);
    };
    ts = param(F64(e, QE_ELL_START));
    te = param(F64(e, QE_ELL_END));
    if (I16(e, QE_ELL_DIR) == 1) std::swap(ts, te);
    if (te < ts) te += 2 * kPi;
    if (ts < 0) ts += 2 * kPi, te += 2 * kPi;
    if (ts > 2 * kPi) ts -= 2 * kPi, te -= 2 * kPi;
    while (te - ts > 2 * kPi) te -= 2 * kPi;
  }
  auto at = [&](double t, double* x, double* y) {
    double u = a * std::cos(t), v = b * std::sin(t);
    *x = cx + u * cp - v * sp;
    *y = cy + u * sp + v * cp;
  };
  const bool down = partial && e.b[QE_ELL_SWEEP] == 1;
  const double from = down ? te : ts, to = down ? ts : te;
  // The terminator at the starting end and at the finishing end.
  const int firstKind = down ? t2 : t1, lastKind = down ? t1 : t2;
  const double firstSize = F64(e, down ? QE_TSIZE2 : QE_TSIZE1), lastSize = F64(e, down ? QE_TSIZE1 : QE_TSIZE2);
  HRGN region = nullptr;
  double firstAngle = 0, lastAngle = 0;
  double px, py, fx, fy;
  at(from, &px, &py);
  fx = px, fy = py;
  double t = from, u = 1;
  bool first = true;
  auto areaAt = [&](int kind, int endFlag, double x, double y, double angle, double size) {
    if (!partial || kind == 0) return;
    HRGN r = nullptr;
    DrawTerminator(kind, endFlag, x, y, angle, size, pen, &r, rs);
    if (!r) return;
    FlushStroke(rs);
    p->dashPhase = -1;
    ExcludeRegion(rs, r);
    UniteRegion(&region, r);
  };
  // A solid outline with nothing at its ends steps its points by turning the last one, not
  // by a sine and cosine each. A turned point is used only where its rounding cannot show:
  // away from the chord-length limit, and for a chord that goes straight to the stroke
  // buffer (the chain inside the window, or both ends well inside it) away from a device
  // pixel's edge and from the window's exactly-vertical/horizontal test; a chord with both
  // ends well beyond one side of the window draws nothing and is passed over. Else the
  // point is worked out afresh, and the last one with it; every 256th turned point is too.
  const double reach = std::max(std::fabs(a), std::fabs(b));
  // Every point of the outline lies within reach of the centre; the slack covers the
  // rounding of the points and of the turned ones.
  const double slack = 1e-6 * reach + 1e-12 * (std::fabs(cx) + std::fabs(cy)) + 1e-300;
  const bool inside = InsideClipWindow(p, cx - reach - slack, cy - reach - slack, cx + reach + slack, cy + reach + slack);
  const bool turning = g_turningOn && p->dashCount == 0 && !terminators && reach * p->scale < 1e6 && p->exclusionCount1 == 0 &&
                       p->exclusionCount2 == 0 && std::fabs(cx) < 1e300 && std::fabs(cy) < 1e300;
  const WindowSides window(p, 1e-9 * (1 + reach + std::fabs(cx) + std::fabs(cy)));
  ChordChain chain = StartChords(rs, px, py, inside);
  const double devSlack = 1e-9 * (1 + reach * p->scale);
  auto clearOfEdge = [&](double v) { return ClearOfEdge(v, devSlack); };
  // The point at t with the cosine and sine of t.
  auto atWith = [&](double t, double* x, double* y, double* c, double* s) {
    *c = std::cos(t), *s = std::sin(t);
    const double u = a * *c, v = b * *s;
    *x = cx + u * cp - v * sp;
    *y = cy + u * sp + v * cp;
  };
  double ct = 0, st = 0;  // the cosine and sine of t while turning
  if (turning) ct = std::cos(from), st = std::sin(from);
  int sinceAnchor = 0, lastWhere = turning && !inside ? window.Where(px, py) : 0;
  bool lastTurned = false;
  // Works the last point out afresh (its device point stays: it was clear of a pixel edge).
  auto exactLast = [&] {
    if (!lastTurned) return;
    atWith(t, &px, &py, &ct, &st);
    chain.x = px, chain.y = py;
    if (!inside) lastWhere = window.Where(px, py);
    lastTurned = false;
    sinceAnchor = 0;
  };
  for (int guard = 0; guard < 10000000; ++guard) {
    double remaining = down ? t - to : to - t;
    if (remaining <= 0) break;
    if (sinceAnchor >= kTurnsPerAnchor) exactLast();
    double step = std::max(u * 0.1, 3e-6), nx, ny, nc = 0, ns = 0;
    bool lastChord = false, rotated = false, passed = false;
    int w = 0;
    for (;;) {
      if (step >= remaining) {
        step = remaining;
        lastChord = true;
      }
      rotated = passed = false;
      if (turning && !lastChord) {
        double tc, ts;
        TurnBy(down ? -step : step, &tc, &ts);
        nc = ct * tc - st * ts, ns = st * tc + ct * ts;
        const double uu = a * nc, vv = b * ns;
        nx = cx + uu * cp - vv * sp;
        ny = cy + uu * sp + vv * cp;
        const double ddx = nx - px, ddy = ny - py, d2 = (ddx * ddx + ddy * ddy) * p->scale;
        if (std::fabs(d2 - 2) > 1e-6 * (1 + d2) && d2 > 2 && step > 3e-6) {
          rotated = true;  // too long either way: the step shrinks, the point is not used
        } else if (std::fabs(d2 - 2) > 1e-6 * (1 + d2)) {
          auto straight = [&] {
            return clearOfEdge((nx + p->offsetX) * p->scale) && clearOfEdge((ny + p->offsetY) * p->scale) &&
                   std::fabs(std::fabs(ddx) - 1e-8) > 1e-9 && std::fabs(std::fabs(ddy) - 1e-8) > 1e-9;
          };
          rotated = window.TurnedStands(inside, nx, ny, lastWhere, &w, &passed, straight);
        }
      }
      if (!rotated) {
        exactLast();
        atWith(down ? t - step : t + step, &nx, &ny, &nc, &ns);
        if (turning && !inside) w = window.Where(nx, ny), passed = WindowSides::Unseen(w, lastWhere);
      }
      double dx = nx - px, dy = ny - py;
      if ((dx * dx + dy * dy) * p->scale <= 2 || step <= 3e-6) break;
      u *= 0.65;
      step = std::max(u * 0.1, 3e-6);
      lastChord = false;
    }
    if (lastChord) at(to, &nx, &ny), passed = false;
    // The end angles serve only the terminators of a partial outline.
    if (first) {
      if (partial && firstKind != 0) firstAngle = std::atan2(ny - py, nx - px);
      areaAt(firstKind, down ? 1 : 0, px, py, firstAngle, firstSize);
      first = false;
    }
    if (lastChord) {
      if (partial && lastKind != 0) lastAngle = std::atan2(py - ny, px - nx);
      areaAt(lastKind, down ? 0 : 1, nx, ny, lastAngle, lastSize);
    }
    if (passed) chain.x = nx, chain.y = ny;  // beyond the window with the last point: nothing to draw
    else Chord(rs, chain, nx, ny);
    px = nx, py = ny;
    t = down ? t - step : t + step;
    if (lastChord) break;
    ct = nc, st = ns;
    lastTurned = rotated, lastWhere = w;
    sinceAnchor = rotated ? sinceAnchor + 1 : 0;
    u = std::min(1.0, u * 1.5);
  }
  if (region) {
    FlushStroke(rs);
    p->dashPhase = -1;
    RestoreClip(rs);
    DeleteObject(region);
  }
  if (partial && terminators) {
    p->exclusionCount1 = p->exclusionCount2 = 0;
    SelectSolidPen(rs, 0);
    DrawTerminator(firstKind, down ? 1 : 0, fx, fy, firstAngle, firstSize, pen, nullptr, rs);
    DrawTerminator(lastKind, down ? 0 : 1, px, py, lastAngle, lastSize, pen, nullptr, rs);
  }
}

}  // namespace qorv::render
