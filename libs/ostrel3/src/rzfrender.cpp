// Palette, extents, fitting and the line, circle, arc and ellipse painters.
#include "rzfrender.h"

#include <algorithm>
#include <cmath>

#include "halvoapidb/qorvdraw.h"
#include "plat/gdi.h"
#include "plat/dc.h"
#include "vocal.h"

namespace ostrel3 {
using namespace qorv_rec;

namespace {
constexpr double kPi = 3.14159265358979323846;
// COLORREF holds blue in the high byte, so 0xFF0000 is blue and 0x0000FF red. Entries 9 to 15
// repeat entries 1 to 7 at half brightness.
constexpr COLORREF kStandard[16] = {0x000000, 0xFF0000, 0x0000FF, 0xFF00FF, 0x00FF00, 0xFFFF00,
                                    0x00FFFF, 0xFFFFFF, 0x3F3F3F, 0x7F0000, 0x00007F, 0x7F007F,
                                    0x007F00, 0x7F7F00, 0x007F7F, 0x7F7F7F};
// A dashed line walks at most this many dashes and gaps (a line longer than the device
// is across is already cut by the device).
constexpr int kMaxDashSteps = 1000000;

bool IsGroup(uint16_t kind) { return kind == QORV_GROUP || kind == QORV_GROUP22; }

// Drawing coordinates grow upwards: y1 is the top and takes the maximum, y2 the bottom and takes
// the minimum. The first box is copied whole, since joining it to the zeroed start box would pull
// the origin into the extent.
void Unite(QorvRect& box, const QorvRect& b, bool& first) {
  if (first) {
    box = b;
    first = false;
    return;
  }
  box.x1 = std::min(box.x1, b.x1);
  box.y1 = std::max(box.y1, b.y1);
  box.x2 = std::max(box.x2, b.x2);
  box.y2 = std::min(box.y2, b.y2);
}

// Builds the upright box around the four corners from CalcRzfTextBox, starting at corner 0 and
// widening it, so the corners may come in any order.
QorvRect TextBoxAt1(const QorvElement& e, QorvDbHandle* h) {
  const char* text = static_cast<const char*>(QorvRefAddress(U32(e, QE_TEXT_REF), h));
  double c[4][2];
  CalcRzfTextBox(e, text, c);
  QorvRect b{c[0][0], c[0][1], c[0][0], c[0][1]};
  for (auto& p : c) {
    b.x1 = std::min(b.x1, p[0]);
    b.x2 = std::max(b.x2, p[0]);
    b.y1 = std::max(b.y1, p[1]);
    b.y2 = std::min(b.y2, p[1]);
  }
  return b;
}

QorvRect ElemBox(QorvElemNode* n, const QorvElement& e, QorvDbHandle* h) {
  if (Kind(e) == QORV_TEXT) return TextBoxAt1(e, h);
  QorvRect b{};
  QorvCalcElemRect(&b, n, h);
  return b;
}

int PenWidth(const QorvElement& e) {
  if (Kind(e) == QORV_TEXT) return 0;
  switch (e.b[QE_WIDTH]) {
    case 1: return 2;
    case 2: return 3;
    case 8: return 2;
    default: return 0;
  }
}

// Circles and ellipses are not walked dash by dash, so this pen style is the only part of the line
// type that reaches them.
int PenStyle(uint8_t lineType) {
  switch (lineType) {
    case 1: case 2: case 3: case 4: case 9: return PS_DASH;
    case 5: case 6: case 11: case 12: return PS_DASHDOT;
    case 7: case 8: case 10: case 13: case 14: case 15: return PS_DASHDOTDOT;
    default: return PS_SOLID;
  }
}

// A line of the drawing's line style, walked dash by dash in device pixels.
void DrawRzfDashLine(RzfRender& r, const QorvElement& e, int x1, int y1, int x2, int y2) {
  const double start[2] = {double(x1), double(y1)}, end[2] = {double(x2), double(y2)};
  const uint8_t type = e.b[QE_LTYPE];
  const QorvDbInfo* info = QorvGetDbInfoPtr(0, r.h);
  // An index past the 32 styles or a count past the 16 lengths draws solid.
  const QorvLineStyle* style = info && type < 32 ? &info->styles[type] : nullptr;
  const int count = style && style->count >= 0 && style->count <= 16 ? style->count : 0;
  if (count == 0) {
    r.Move(x1, y1);
    r.Line(x2, y2);
    return;
  }
  double total = 0, angle = 0;
  VoCAL_LENGTH(start, end, &total);
  VoCAL_ANGLE(start, end, &angle);
  const double ca = std::cos(angle), sa = std::sin(angle);
  double cur[2] = {start[0], start[1]};
  for (int step = 0, i = 0; step < kMaxDashSteps; ++step, i = (i + 1) % count) {
    double len = style->dash[i];
    if (!(len > 0)) len = 0;  // negative or not a number
    // The 0.4 keeps a zero length moving: length 0 gives a step of 0.8 pixel, length 3 one of 6.8.
    // Even entries are dashes and odd ones gaps.
    const double d = 2 * (len + 0.4);
    if (i % 2 == 0) {
      r.Move(ToDevice(cur[0]), ToDevice(cur[1]));
      cur[0] += d * ca;
      cur[1] += d * sa;
      double walked = 0;
      VoCAL_LENGTH(start, cur, &walked);
      // A dash that would run past the end of the line is cut back to the end point.
      if (walked > total) cur[0] = end[0], cur[1] = end[1];
      r.Line(ToDevice(cur[0]), ToDevice(cur[1]));
    } else {
      cur[0] += d * ca;
      cur[1] += d * sa;
    }
    double walked = 0;
    VoCAL_LENGTH(start, cur, &walked);
    if (walked > total) break;
  }
}

void DrawRzfCircle(RzfRender& r, const QorvElement& e) {
  double a0 = 0, a1 = 2 * kPi;
  if (Kind(e) == QORV_ARC) {
    a0 = F64(e, QE_START);
    a1 = F64(e, QE_END);
    // The painter walks towards larger angles only, so direction 1 is handled by exchanging the
    // ends.
    if (I16(e, QE_DIR) == 1) std::swap(a0, a1);
    if (!std::isfinite(a0) || !std::isfinite(a1)) return;
    // Lifts the end above the start by whole turns: from 5 to 1 the difference 4 is 0.64 of a
    // turn, rounded up to one, so the end becomes about 7.28. The next line catches a sum that
    // rounding left just below the start.
    if (a1 < a0) a1 += std::ceil((a0 - a1) / (2 * kPi)) * 2 * kPi;
    if (a1 < a0) a1 += 2 * kPi;
    // More than a turn draws the same circle again.
    if (a1 - a0 > 2 * kPi) a1 = a0 + 2 * kPi;
  }
  const double rad = F64(e, QE_RADIUS) * r.scale;
  // Written as a negated comparison so that a radius that is not a number is rejected along with
  // one of a pixel or less.
  if (!(rad > 1) || !std::isfinite(rad)) return;
  const double ox = r.scale * (F64(e, QE_X1) - r.midX), oy = r.scale * (F64(e, QE_Y1) - r.midY);
  auto px = [&](double a) { return r.centerX + ToDevice(ox + rad * std::cos(a)); };
  auto py = [&](double a) { return r.centerY - ToDevice(oy + rad * std::sin(a)); };
  // Each chord spans about 3.14 pixels of arc whatever the radius; a full circle of radius 100
  // takes about 200 chords.
  const double step = kPi / rad;
  r.Move(px(a0), py(a0));
  for (double a = a0; a < a1;) {
    // The last step is clipped to a1, so an arc ends exactly at its end angle and a full circle
    // closes.
    a = std::min(a + step, a1);
    r.Line(px(a), py(a));
  }
}

void DrawRzfEllipse(RzfRender& r, const QorvElement& e) {
  const double cx = F64(e, QE_X1), cy = F64(e, QE_Y1);
  const double a = std::hypot(F64(e, QE_X2) - cx, F64(e, QE_Y2) - cy);
  const double b = a * F64(e, QE_ELL_RATIO);
  double m = std::atan2(F64(e, QE_Y2) - cy, F64(e, QE_X2) - cx);
  if (!std::isfinite(m)) m = 0;
  if (!(std::max(a, b) >= 3.0) || !std::isfinite(a) || !std::isfinite(b)) return;
  const double cm = std::cos(m), sm = std::sin(m);
  double t0 = 0, t1 = 2 * kPi;
  if (Kind(e) == QORV_ELLARC) {
    // Turns a direction seen from the centre into the ellipse parameter t, for which the point is
    // (a cos t, b sin t) along the axes. With a = 2 and b = 1, a direction 45 degrees from the
    // axis gives atan2(2, 1), about 63.4 degrees. Directions almost on an axis get the exact
    // quarter-turn value.
    auto param = [&](double dir) {
      const double X0 = 16 * std::cos(dir), Y0 = 16 * std::sin(dir);
      const double X = X0 * cm + Y0 * sm, Y = -X0 * sm + Y0 * cm;  // relative to the axis
      if (std::fabs(X) < 0.0001) return Y >= 0 ? kPi / 2 : 3 * kPi / 2;
      if (std::fabs(Y) < 0.0001) return X >= 0 ? 0.0 : kPi;
      return std::atan2(a * Y, b * X);
    };
    t0 = param(F64(e, QE_ELL_START));
    t1 = param(F64(e, QE_ELL_END));
    if (!std::isfinite(t0) || !std::isfinite(t1)) return;
    if (I16(e, QE_ELL_DIR) == 1) std::swap(t0, t1);
    if (t1 < t0) t1 += 2 * kPi;
    // Both ends shift together, which keeps the sweep: -pi/2 to pi/2 becomes 3pi/2 to 5pi/2.
    if (t0 < 0) t0 += 2 * kPi, t1 += 2 * kPi;
    if (t0 > 2 * kPi) t0 -= 2 * kPi, t1 -= 2 * kPi;
  }
  const double ox = r.scale * (cx - r.midX), oy = r.scale * (cy - r.midY);
  // Turns the point by the axis angle m and moves it to the scaled centre; y is subtracted because
  // device rows grow downwards.
  auto point = [&](double t, int* x, int* y) {
    const double u = r.scale * a * std::cos(t), v = r.scale * b * std::sin(t);
    *x = r.centerX + ToDevice(ox + u * cm - v * sm);
    *y = r.centerY - ToDevice(oy + u * sm + v * cm);
  };
  int x, y;
  point(t0, &x, &y);
  r.Move(x, y);
  // The parameter is computed from k each time, so rounding does not build up. A full ellipse gets
  // 62 points here, and the line to t1 after the loop closes it.
  for (int k = 1; t0 + 0.1 * k < t1; ++k) {
    point(t0 + 0.1 * k, &x, &y);
    r.Line(x, y);
  }
  point(t1, &x, &y);
  r.Line(x, y);
}

// Selects the pen of that style, width and colour, made once per call.
void UsePen(RzfRender& r, int style, int width, COLORREF color) {
  void* pen = nullptr;
  for (int i = 0; i < r.penCount; ++i)
    if (r.pens[i].style == style && r.pens[i].width == width && r.pens[i].color == color) pen = r.pens[i].handle;
  if (!pen) {
    // The device context's own pen is selected back first, because a pen still selected must not
    // be deleted. Clearing currentPen makes the new pen get selected even if its handle value
    // repeats an old one.
    if (r.penCount == 16) {  // a drawing of many colours: start the set anew
      SelectObject(r.dc, static_cast<HGDIOBJ>(r.firstPen));
      for (int i = 0; i < r.penCount; ++i) DeleteObject(static_cast<HGDIOBJ>(r.pens[i].handle));
      r.penCount = 0;
      r.currentPen = nullptr;
    }
    pen = CreatePen(style, width, color);
    r.pens[r.penCount++] = RzfRender::Pen{style, width, color, pen};
  }
  if (pen != r.currentPen) {
    HGDIOBJ old = SelectObject(r.dc, static_cast<HGDIOBJ>(pen));
    // Only the first selection stores the pen found in the device context; ReleasePens puts that
    // one back before deleting the others.
    if (!r.firstPen) r.firstPen = old;
    r.currentPen = pen;
  }
}

void ReleasePens(RzfRender& r) {
  if (r.firstPen) SelectObject(r.dc, static_cast<HGDIOBJ>(r.firstPen));
  for (int i = 0; i < r.penCount; ++i) DeleteObject(static_cast<HGDIOBJ>(r.pens[i].handle));
  r.penCount = 0;
  r.currentPen = r.firstPen = nullptr;
}

void DrawRzfElement(RzfRender& r, const QorvElement& e, QorvDbHandle* h) {
  const uint16_t kind = Kind(e);
  if (kind < 1 || kind > 7 || kind == QORV_POINT) return;
  UsePen(r, PenStyle(e.b[QE_LTYPE]), PenWidth(e), RzfElementColor(r, I16(e, QE_COLOR)));
  switch (kind) {
    case QORV_LINE: {
      const double x1 = F64(e, QE_X1) - r.midX, y1 = F64(e, QE_Y1) - r.midY;
      const double x2 = F64(e, QE_X2) - r.midX, y2 = F64(e, QE_Y2) - r.midY;
      DrawRzfDashLine(r, e, r.DevX(x1), r.DevY(y1), r.DevX(x2), r.DevY(y2));
      break;
    }
    case QORV_CIRCLE:
    case QORV_ARC:
      DrawRzfCircle(r, e);
      break;
    case QORV_TEXT:
      DrawRzfText(r, e, static_cast<const char*>(QorvRefAddress(U32(e, QE_TEXT_REF), h)));
      break;
    case QORV_ELLIPSE:
    case QORV_ELLARC:
      DrawRzfEllipse(r, e);
      break;
  }
}
}  // namespace

// Chords that round to the same pixel are dropped, and a pending move reaches the device only just
// before a segment that has a length.
void RzfRender::Line(int x, int y) {
  if (x == penX && y == penY) return;
  if (moved) MoveToEx(dc, penX, penY, nullptr);
  moved = false;
  LineTo(dc, x, y);
  penX = x, penY = y;
}

// Modes 3 and 4 rely on RzfElementColor replacing a colour equal to entry 0. With all 16 entries 0
// it answers white; with all 0x010101, entry 0 is not 0 and it answers black.
void SetRzfPalette(RzfRender& r) {
  std::fill(std::begin(r.palette), std::end(r.palette), COLORREF(0));
  std::copy(std::begin(kStandard), std::end(kStandard), r.palette);
  switch (r.colorMode) {
    case 1: r.palette[7] = 0; break;
    case 2: r.palette[0] = 0xFFFFFF; break;
    case 3: std::fill(r.palette, r.palette + 16, COLORREF(0)); break;
    case 4: std::fill(r.palette, r.palette + 16, COLORREF(0x010101)); break;
    default: break;
  }
}

// Entry 0 stands for the background: a colour equal to it would vanish, so it becomes white over
// black and black over another colour. With the standard colours index 0 draws white. An index
// outside 0..256 gives black.
COLORREF RzfElementColor(const RzfRender& r, int index) {
  if (index < 0 || index > 256) return 0;
  const COLORREF c = r.palette[index];
  if (c == r.palette[0]) return r.palette[0] != 0 ? 0 : 0xFFFFFF;
  return c;
}

// Joins the boxes of the elements and of group members, without entering a group inside a group. A
// drawing with nothing to measure gives the zero box.
QorvRect CalcRzfExtent(QorvDbHandle* h) {
  QorvRect box{};
  bool first = true;
  QorvElement e;
  for (QorvElemNode* n = QorvReadElement(nullptr, 0, &e, h); n; n = QorvReadElement(n, 1, &e, h)) {
    const uint16_t kind = Kind(e);
    if (kind >= 1 && kind <= 7) {
      Unite(box, ElemBox(n, e, h), first);
    } else if (IsGroup(kind)) {
      QorvElement m;
      // The first call takes the group's node and answers its first member; later calls take a
      // member and answer the next, until null.
      for (QorvElemNode* k = QorvReadFirstMember(n, &m, h); k; k = QorvReadFirstMember(k, &m, h)) {
        const uint16_t mk = Kind(m);
        if (mk >= 1 && mk <= 7 && mk != QORV_POINT) Unite(box, ElemBox(k, m, h), first);
      }
    }
  }
  return box;
}

void DrawRzfElements(HDC dc, const RECT& rect, QorvDbHandle* h, int colorMode, int fitMode,
                     const QorvRect* extent) {
  RzfRender r;
  r.dc = dc;
  r.h = h;
  r.colorMode = colorMode;
  r.fitMode = fitMode;
  SetRzfPalette(r);
  if (!VoCalInitDone()) VoCAL_INIT(0.000001, 0.00001);
  // A passed extent must belong to this same drawing; it saves walking the elements a second time.
  const QorvRect ext = extent ? *extent : CalcRzfExtent(h);
  const double w = std::fabs(ext.x2 - ext.x1), hgt = std::fabs(ext.y1 - ext.y2);
  const int W = rect.right - rect.left, H = rect.bottom - rect.top;
  double s = 1;
  // An extent without height, such as an empty drawing or one level line, keeps scale 1 instead of
  // dividing by zero.
  if (!(hgt < 0.00001)) {
    if (fitMode == 2) {
      // Fits the height, then falls back to the width if that overflows: 200 by 100 into 300 by
      // 200 gives 2, but 400 is wider than 300, so the scale becomes 1.5.
      s = H / hgt;
      if (std::trunc(s * w) > W) s = W / w;
    } else {
      // The rectangle's width plays no part here: 200 by 100 into a height of 200 gives scale 1.
      s = H / (hgt < w ? w : hgt);
    }
  }
  // Leaves a tenth of the fitted size as margin, half on each side; a fitted width of 300 becomes
  // 270.
  r.scale = s * 0.9;
  r.centerX = (rect.left + rect.right) / 2;
  r.centerY = (rect.top + rect.bottom) / 2;
  r.midX = (ext.x1 + ext.x2) * 0.5;
  r.midY = (ext.y1 + ext.y2) * 0.5;
  QorvElement e;
  for (QorvElemNode* n = QorvReadElement(nullptr, 0, &e, h); n; n = QorvReadElement(n, 1, &e, h)) {
    if (IsGroup(Kind(e))) {
      r.inGroup = true;
      QorvElement m;
      for (QorvElemNode* k = QorvReadFirstMember(n, &m, h); k; k = QorvReadFirstMember(k, &m, h))
        if (!IsGroup(Kind(m))) DrawRzfElement(r, m, h);
      r.inGroup = false;
    } else {
      DrawRzfElement(r, e, h);
    }
  }
  ReleasePens(r);
}

}  // namespace ostrel3
