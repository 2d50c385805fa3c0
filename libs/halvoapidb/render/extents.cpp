// Element extents: the axis-parallel box of any element, for the searches and for callers
// that fit a drawing into a view.
#include <algorithm>
#include <cmath>

#include "geom/kernel.h"
#include "model/library.h"
#include "model/members.h"
#include "halvoapidb/qorvdraw.h"
#include "render/extents.h"
#include "search/textframe.h"
#include "model/boundary.h"

namespace qorv {
namespace {

using qorv_rec::F64;
using qorv_rec::I16;
using qorv_rec::Kind;

constexpr double kPi = 3.14159265358979323846;

// The boxes have y growing upwards, so y1 is the top and takes the larger value. The box must
// already hold a real point, or its zeros would pull the origin in.
void Widen(QorvRect& r, double x, double y) {
  r.x1 = std::min(r.x1, x), r.y1 = std::max(r.y1, y), r.x2 = std::max(r.x2, x), r.y2 = std::min(r.y2, y);
}

int CalcElemRectCore(QorvRect* out, QorvElemNode* e, QorvDbHandle* h);

}  // namespace

// Either direction becomes a counter-clockwise sweep from lo to hi. A side touches the full circle
// where the sweep crosses that axis, and otherwise comes from the end points. For 350 to 10
// degrees with dir 0, hi becomes 370; 360 lies inside, so x2 is cx + r, while y1 comes from
// sin(10), about cy + 0.17 r.
QorvRect CalcArcRect(double cx, double cy, double r, double a0, double a1, int dir) {
  double lo, hi;
  if (dir) {
    lo = a1, hi = a0;
    while (hi < a1 && hi < 10 * kPi) hi += 2 * kPi;
  } else {
    lo = a0, hi = a1;
    while (hi < a0 && hi < 10 * kPi) hi += 2 * kPi;
  }
  // Both ends shift together to keep the sweep. With lo in [0, 2 pi), a sweep of up to one turn
  // ends below 4 pi, which is why has() tests each axis angle in two successive turns.
  for (int g = 0; lo >= 2 * kPi && g < 1000; ++g) lo -= 2 * kPi, hi -= 2 * kPi;
  for (int g = 0; lo < 0 && g < 1000; ++g) lo += 2 * kPi, hi += 2 * kPi;
  auto has = [&](double a, double b) { return (a >= lo && a <= hi) || (b >= lo && b <= hi); };
  QorvRect box;
  box.x2 = has(0, 2 * kPi) ? cx + r : cx + r * std::max(std::cos(lo), std::cos(hi));
  box.y1 = has(kPi / 2, 5 * kPi / 2) ? cy + r : cy + r * std::max(std::sin(lo), std::sin(hi));
  box.x1 = has(kPi, 3 * kPi) ? cx - r : cx + r * std::min(std::cos(lo), std::cos(hi));
  box.y2 = has(3 * kPi / 2, 7 * kPi / 2) ? cy - r : cy + r * std::min(std::sin(lo), std::sin(hi));
  return box;
}

QorvRect CalcEllipseRect(const QorvElement& e) {
  const double cx = F64(e, QE_X1), cy = F64(e, QE_Y1);
  const double a = std::hypot(F64(e, QE_X2) - cx, F64(e, QE_Y2) - cy), b = a * F64(e, QE_ELL_RATIO);
  const double theta = SafeAtan2(F64(e, QE_Y2) - cy, F64(e, QE_X2) - cx);
  double ts = 0, te = 2 * kPi;
  if (Kind(e) == QORV_ELLARC) {
    // Converts a direction from the centre into the ellipse's parameter; off the axes the two
    // differ unless a equals b. The sign swap in the arctangent is undone by the half-turn
    // corrections. With a = 2, b = 1 and 135 degrees off the major axis, k is -2 and t is -63.4,
    // then 116.6 degrees: the point (-0.89, 0.89).
    auto param = [&](double dir) {
      double X = 16 * std::cos(dir - theta), Y = 16 * std::sin(dir - theta);
      if (std::fabs(X) < 0.0001) return Y >= 0 ? kPi / 2 : 3 * kPi / 2;
      if (std::fabs(Y) < 0.0001) return X < 0 ? kPi : 0.0;
      double k = a * Y / X, D = std::sqrt(k * k + b * b);
      double sx = X < 0 ? -1 : 1, sy = Y < 0 ? -1 : 1;
      double t = SafeAtan2(std::fabs(k / D) * sx, std::fabs(b / D) * sy);
      if (sy >= 0 && t < 0) t += kPi;
      else if (sy < 0 && t > 0) t -= kPi;
      return t;
    };
    ts = param(F64(e, QE_ELL_START));
    te = param(F64(e, QE_ELL_END));
    // The sampling loop needs te at or after ts: 3.0 and -3.0 become 3.0 and about 3.28.
    if (te < ts) te += 2 * kPi;
    if (ts < 0) ts += 2 * kPi, te += 2 * kPi;
  }
  QorvRect box{};
  bool first = true;
  auto take = [&](double t) {
    double x = a * std::cos(t), y = b * std::sin(t);
    RotateScaleMove(x, y, cx, cy, theta, 1.0);
    if (first) box = QorvRect{x, y, x, y}, first = false;
    else Widen(box, x, y);
  };
  // The box comes from samples 0.1 radian apart, so a side can lie inside the true curve by about
  // 0.00125 of the longer half-axis. The end is taken separately because the steps stop short of
  // it.
  for (int k = 0; ts + 0.1 * k < te && k < 1000000; ++k) take(ts + 0.1 * k);
  take(te);
  return box;
}

// Placement::Map in figures.cpp uses the same formula; the two must agree, or boxes and painted
// figures part.
void TransformByFigure(double& x, double& y, double rx, double ry, double s, double angle, double ix, double iy) {
  // Counter-clockwise, as figures are placed and painted.
  double dx = x - rx, dy = y - ry, c = std::cos(angle), sn = std::sin(angle);
  x = ix + s * (dx * c - dy * sn);
  y = iy + s * (dx * sn + dy * c);
}

namespace {

// Returns 0 on success and -1 for a kind without a box. A null element succeeds with a zero box.
int CalcElemRectCore(QorvRect* out, QorvElemNode* n, QorvDbHandle* h) {
  *out = QorvRect{};
  if (!n) return 0;
  QorvElement e;
  QorvReadElement(n, 0, &e, h);
  switch (Kind(e)) {
    case QORV_LINE: {
      double x1 = F64(e, QE_X1), y1 = F64(e, QE_Y1), x2 = F64(e, QE_X2), y2 = F64(e, QE_Y2);
      *out = QorvRect{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
      return 0;
    }
    case QORV_POINT: {
      double x = F64(e, QE_X1), y = F64(e, QE_Y1);
      *out = QorvRect{x, y, x, y};
      return 0;
    }
    case QORV_CIRCLE: {
      double x = F64(e, QE_X1), y = F64(e, QE_Y1), r = F64(e, QE_RADIUS);
      *out = QorvRect{x - r, y + r, x + r, y - r};
      return 0;
    }
    case QORV_ARC:
      *out = CalcArcRect(F64(e, QE_X1), F64(e, QE_Y1), F64(e, QE_RADIUS), F64(e, QE_START), F64(e, QE_END),
                         I16(e, QE_DIR));
      return 0;
    case QORV_TEXT: *out = TextFrameRect(h, e); return 0;
    case QORV_ELLIPSE:
    case QORV_ELLARC: *out = CalcEllipseRect(e); return 0;
    case QORV_GROUP:
    case QORV_GROUP22: {
      // The direct members; a nested group adds nothing.
      bool first = true;
      WalkDirectMembers(n->store, n, [&](QorvElemNode* m) {
        QorvRect r;
        // Members without a box are passed over, so one unknown kind does not fail the group.
        if (IsGroupKind(KindOf(m)) || CalcElemRectCore(&r, m, h) != 0) return;
        if (first) *out = r, first = false;
        else Widen(*out, r.x1, r.y1), Widen(*out, r.x2, r.y2);
      });
      return 0;
    }
    case QORV_FIGREF: {
      QorvElemNode* head = QorvGetFgroupHeaderIdx(n, h);
      if (!head) return 0;
      QorvElement def;
      QorvReadFgroupElement(head, 0, &def, h);
      // The definition's reference point and its stored box.
      double rx = F64(def, 11), ry = F64(def, 19);
      double bx[2] = {F64(def, 35), F64(def, 51)}, by[2] = {F64(def, 43), F64(def, 59)};
      double s = F64(e, QE_FIG_SCALE), angle = F64(e, QE_FIG_ANGLE), ix = F64(e, QE_FIG_X), iy = F64(e, QE_FIG_Y);
      bool first = true;
      // Turning can make any corner an extreme, so all four are mapped. A box from (0, 0) to (10,
      // 2), turned 90 degrees about (0, 0) and inserted at (5, 5), spans x 3 to 5 and y 5 to 15.
      for (double x0 : bx)
        for (double y0 : by) {
          double x = x0, y = y0;
          TransformByFigure(x, y, rx, ry, s, angle, ix, iy);
          if (first) *out = QorvRect{x, y, x, y}, first = false;
          else Widen(*out, x, y);
        }
      return 0;
    }
    default: return -1;
  }
}

}  // namespace
}  // namespace qorv

// Turns the core's 0 or -1 into 1 or 0. A null out is allowed, and a failure reported by the core
// writes a zero box.
extern "C" int QorvCalcElemRect(QorvRect* out, QorvElemNode* e, QorvDbHandle* h) try {
  QorvRect box{};
  int r = qorv::CalcElemRectCore(&box, e, h);
  if (r != 0) box = QorvRect{};
  if (out) *out = box;
  return r == 0 ? 1 : 0;
} QORV_EXPORT_FAILS

QORV_HV(QorvCalcElemRect)
