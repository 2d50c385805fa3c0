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

PenState ElementPen(const QorvRenderState& rs) {
  return PenState{rs.elementPen[0], rs.elementPen[1], rs.elementPen[2], rs.elementPen[3]};
}

// Whether the square centre +- d lies wholly outside the view window enlarged by h.
bool OutsideView(const QorvDrawParam* p, double cx, double cy, double d, double h) {
  return cx + d < p->viewTopLeft[0] - h || cx - d > p->viewBottomRight[0] + h || cy - d > p->viewTopLeft[1] + h ||
         cy + d < p->viewBottomRight[1] - h;
}

void OneUnitDot(QorvRenderState& rs, double x, double y) {
  FlushStroke(rs);
  rs.p->dashPhase = -1;
  SelectSolidPen(rs, 1);
  int dx = DevX(rs.p, x), dy = DevY(rs.p, y);
  rs.surface->DrawLine(dx, dy, dx + 1, dy);
}

}  // namespace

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
  int steps = 0;
  // Steps by count from the first angle, so that tiny steps on huge angles still advance.
  for (long k = 1;; ++k) {
    double a = down ? a0 - k * d : a0 + k * d;
    if (down ? !(a > low) : !(a < high)) break;
    Chord(rs, at, cx + r * std::cos(a), cy + r * std::sin(a));
    ++steps;
    if (k > 50000000) break;
  }
  double last = down ? low : high;
  double lx = cx + r * std::cos(last), ly = cy + r * std::sin(last);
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
  // A solid outline wholly inside the view with nothing at its ends steps its points by
  // rotating the last one, not by a sine and cosine each. A rotated point is used only where
  // its rounding cannot show: away from a device pixel's edge, from the chord-length limit
  // and from the window's exactly-vertical/horizontal test; else it is worked out afresh.
  const double reach = std::max(std::fabs(a), std::fabs(b)), margin = 4.0 * p->penWidth / p->scale + 1e-6 * reach + 1e-9;
  const bool rotate = p->dashCount == 0 && !terminators && reach * p->scale < 1e6 &&
                      cx - reach > p->viewTopLeft[0] + margin && cx + reach < p->viewBottomRight[0] - margin &&
                      cy + reach < p->viewTopLeft[1] - margin && cy - reach > p->viewBottomRight[1] + margin;
  // Every point of the outline lies within reach of the centre; the slack covers the
  // rounding of the points and of the rotated ones.
  const double slack = 1e-6 * reach + 1e-12 * (std::fabs(cx) + std::fabs(cy)) + 1e-300;
  const bool inside = InsideClipWindow(p, cx - reach - slack, cy - reach - slack, cx + reach + slack, cy + reach + slack);
  ChordChain chain = StartChords(rs, px, py, inside);
  const double devSlack = 1e-9 * (1 + reach * p->scale);
  auto clearOfEdge = [&](double v) {
    if (!(std::fabs(v) < 1e15)) return false;
    double f = v - (double)(long long)v;
    if (f < 0) f += 1;
    const double slack = devSlack + 1e-9 * std::fabs(v);
    return f > slack && 1 - f > slack;
  };
  double ct = std::cos(from), st = std::sin(from);  // at t
  struct Turn {
    double step = 0, c = 1, s = 0;
  } turns[8];
  int nextTurn = 0, lastTurn = 0, sinceAnchor = 0;
  auto turnBy = [&](double step) -> const Turn& {
    if (turns[lastTurn].step == step) return turns[lastTurn];
    for (int i = 0; i < 8; ++i)
      if (turns[i].step == step) return turns[lastTurn = i];
    Turn& r = turns[lastTurn = nextTurn];
    nextTurn = (nextTurn + 1) % 8;
    r.step = step, r.c = std::cos(step), r.s = std::sin(step);
    return r;
  };
  for (int guard = 0; guard < 10000000; ++guard) {
    double remaining = down ? t - to : to - t;
    if (remaining <= 0) break;
    double step = std::max(u * 0.1, 3e-6), nx, ny, nc = 0, ns = 0;
    bool lastChord = false, rotated = false;
    for (;;) {
      if (step >= remaining) {
        step = remaining;
        lastChord = true;
      }
      rotated = false;
      if (rotate && !lastChord && sinceAnchor < 32) {
        const Turn& r = turnBy(down ? -step : step);
        nc = ct * r.c - st * r.s, ns = st * r.c + ct * r.s;
        const double uu = a * nc, vv = b * ns;
        nx = cx + uu * cp - vv * sp;
        ny = cy + uu * sp + vv * cp;
        const double ddx = nx - px, ddy = ny - py, d2 = (ddx * ddx + ddy * ddy) * p->scale;
        rotated = clearOfEdge((nx + p->offsetX) * p->scale) && clearOfEdge((ny + p->offsetY) * p->scale) &&
                  std::fabs(d2 - 2) > 1e-6 * (1 + d2) && std::fabs(std::fabs(ddx) - 1e-8) > 1e-9 &&
                  std::fabs(std::fabs(ddy) - 1e-8) > 1e-9;
      }
      if (!rotated) at(down ? t - step : t + step, &nx, &ny);
      double dx = nx - px, dy = ny - py;
      if ((dx * dx + dy * dy) * p->scale <= 2 || step <= 3e-6) break;
      u *= 0.65;
      step = std::max(u * 0.1, 3e-6);
      lastChord = false;
    }
    if (lastChord) at(to, &nx, &ny);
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
    Chord(rs, chain, nx, ny);
    px = nx, py = ny;
    t = down ? t - step : t + step;
    if (lastChord) break;
    if (rotated) {
      ct = nc, st = ns;
      ++sinceAnchor;
    } else if (rotate) {
      ct = std::cos(t), st = std::sin(t);
      sinceAnchor = 0;
    }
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
