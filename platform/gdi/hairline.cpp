// The hairline rasterizer: exact integer stepping along the long axis of each segment,
// limited to the target's box before the first step, so that a segment reaching far off the
// device costs no more than one across it.
#include "hairline.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>

namespace plat::gdi {
namespace {

// Calls plot(x, y) for the pixels of the segment a-b inside box (b itself left out).
template <class Plot>
void Segment(long long x0, long long y0, long long x1, long long y1, const QRect& box, Plot&& plot) {
  const long long dx = x1 - x0, dy = y1 - y0;
  if (dx == 0 && dy == 0) return;
  const long long ax = std::llabs(dx), ay = std::llabs(dy);
  const bool xMajor = ax >= ay;
  // u: the long axis, v: the other one.
  const long long u0 = xMajor ? x0 : y0, v0 = xMajor ? y0 : x0;
  const long long du = xMajor ? ax : ay, dv = xMajor ? ay : ax;
  const int su = (xMajor ? dx : dy) > 0 ? 1 : -1, sv = (xMajor ? dy : dx) >= 0 ? 1 : -1;
  const long long lo = xMajor ? box.left() : box.top(), hi = (xMajor ? box.right() : box.bottom()) + 1;
  const long long vlo = xMajor ? box.top() : box.left(), vhi = (xMajor ? box.bottom() : box.right()) + 1;
  // Steps i in [0, du) whose u lies in [lo, hi).
  long long first, last;
  if (su > 0) first = std::max(0LL, lo - u0), last = std::min(du, hi - u0);
  else first = std::max(0LL, u0 - hi + 1), last = std::min(du, u0 - lo + 1);
  if (first >= last) return;
  // v at step i is v0 + sv * floor((2 i dv + du) / (2 du)); err keeps the remainder.
  const long long twoDu = 2 * du, twoDv = 2 * dv;
  long long v = v0, err = du;
  if (first > 0) {
    const __int128 num = (__int128)2 * first * dv + du;
    v += sv * (long long)(num / twoDu);
    err = (long long)(num % twoDu);
  }
  long long u = u0 + su * first;
  for (long long i = first; i < last; ++i) {
    if (v >= vlo && v < vhi) {
      if (xMajor) plot((int)u, (int)v);
      else plot((int)v, (int)u);
    } else if (sv > 0 ? v >= vhi : v < vlo) {
      break;  // gone past the box for good
    }
    u += su;
    err += twoDv;
    if (err >= twoDu) err -= twoDu, v += sv;
  }
}

template <class Plot>
void Polyline(const POINT* pts, int n, long dx, long dy, bool lastPixel, const QRect& box, Plot&& plot) {
  bool moved = false;
  for (int i = 0; i + 1 < n; ++i) {
    const long long x0 = (long long)pts[i].x + dx, y0 = (long long)pts[i].y + dy;
    const long long x1 = (long long)pts[i + 1].x + dx, y1 = (long long)pts[i + 1].y + dy;
    if (x0 != x1 || y0 != y1) moved = true;
    Segment(x0, y0, x1, y1, box, plot);
  }
  if (lastPixel && moved && n > 0) {
    const long long x = (long long)pts[n - 1].x + dx, y = (long long)pts[n - 1].y + dy;
    if (x >= box.left() && x <= box.right() && y >= box.top() && y <= box.bottom()) plot((int)x, (int)y);
  }
}

constexpr long long kFillLimit = 1LL << 24;

struct Crossing {
  long long x;  // the first pixel whose centre lies at or right of the edge
  int dir;
  bool operator<(const Crossing& o) const { return x < o.x; }
};

// floor(a / b) for b > 0.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Calls span(y, x0, x1) for the pixels x0 <= x < x1 of row y inside the polygons, rows and
// spans limited to box.
template <class Span>
bool Fill(const POINT* pts, const int* counts, int polys, bool winding, const QRect& box, Span&& span) {
  long long top = LLONG_MAX, bottom = LLONG_MIN;
  int total = 0;
  for (int i = 0; i < polys; ++i) {
    if (counts[i] < 0) return false;
    total += counts[i];
  }
  for (int i = 0; i < total; ++i) {
    if (std::llabs(pts[i].x) > kFillLimit || std::llabs(pts[i].y) > kFillLimit) return false;
    top = std::min<long long>(top, pts[i].y), bottom = std::max<long long>(bottom, pts[i].y);
  }
  if (total == 0) return true;
  // Pixel centres sit on whole coordinates, as the hairlines have them: rows y in [top, bottom).
  const long long y0 = std::max<long long>(top, box.top()), y1 = std::min<long long>(bottom, box.bottom() + 1);
  static thread_local std::vector<Crossing> xs;
  for (long long y = y0; y < y1; ++y) {
    xs.clear();
    const POINT* ring = pts;
    for (int r = 0; r < polys; ++r) {
      const int n = counts[r];
      for (int k = 0; k < n && n >= 2; ++k) {
        const POINT& a = ring[k];
        const POINT& b = ring[(k + 1) % n];
        if (a.y == b.y) continue;
        const bool down = b.y > a.y;
        const long long ya = down ? a.y : b.y, yb = down ? b.y : a.y;
        if (y < ya || y >= yb) continue;
        const long long xa = down ? a.x : b.x, xb = down ? b.x : a.x;
        // The edge crosses row y at xa + num / den; the first pixel at or right of it is
        // xa + ceil(num / den).
        const long long num = (y - ya) * (xb - xa), den = yb - ya;
        const long long first = xa - FloorDiv(-num, den);
        xs.push_back(Crossing{first, down ? 1 : -1});
      }
      ring += n;
    }
    if (xs.size() < 2) continue;
    std::sort(xs.begin(), xs.end());
    int inside = 0;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
      inside = winding ? inside + xs[k].dir : inside ^ 1;
      if (inside == 0 || xs[k].x >= xs[k + 1].x) continue;
      const long long l = std::max<long long>(xs[k].x, box.left()), r = std::min<long long>(xs[k + 1].x, box.right() + 1);
      if (l < r) span((int)y, (int)l, (int)r);
    }
  }
  return true;
}

}  // namespace

bool FillToImage(const HairlineImage& t, const POINT* pts, const int* counts, int polys, bool winding) {
  if (t.bound.isEmpty()) return true;
  uint32_t* const bits = t.bits;
  const qsizetype stride = t.stride;
  const uint32_t px = t.pixel;
  return Fill(pts, counts, polys, winding, t.bound, [&](int y, int x0, int x1) {
    uint32_t* row = bits + y * stride;
    if (t.rects.empty()) {
      std::fill(row + x0, row + x1, px);
      return;
    }
    for (const QRect& r : t.rects) {
      if (y < r.top() || y > r.bottom()) continue;
      const int l = std::max(x0, r.left()), e = std::min(x1, r.right() + 1);
      if (l < e) std::fill(row + l, row + e, px);
    }
  });
}

void FillRectsToImage(const HairlineImage& t, const QRect* begin, const QRect* end) {
  // The library's wide-character fill writes 32-bit units as fast as memory takes them.
  static_assert(sizeof(wchar_t) == sizeof(uint32_t));
  auto run = [&](uint32_t* from, size_t count) {
    std::wmemset(reinterpret_cast<wchar_t*>(from), (wchar_t)t.pixel, count);
  };
  auto fill = [&](const QRect& r) {
    if (r.isEmpty()) return;
    if (r.left() == 0 && r.width() == t.stride) {  // whole rows: one run through memory
      run(t.bits + r.top() * t.stride, (size_t)r.height() * t.stride);
      return;
    }
    for (int y = r.top(); y <= r.bottom(); ++y) run(t.bits + y * t.stride + r.left(), (size_t)r.width());
  };
  for (const QRect* r = begin; r != end; ++r) {
    const QRect inBox = *r & t.bound;
    if (t.rects.empty()) fill(inBox);
    else
      for (const QRect& c : t.rects) fill(inBox & c);
  }
}

bool FillToPainter(QPainter* painter, const QColor& colour, const QRect& device, const POINT* pts, const int* counts,
                   int polys, bool winding) {
  return Fill(pts, counts, polys, winding, device,
              [&](int y, int x0, int x1) { painter->fillRect(QRect(x0, y, x1 - x0, 1), colour); });
}

bool HairlineImageOf(QImage* image, const QRegion* clip, QRgb colour, HairlineImage* out) {
  if (!image || image->isNull()) return false;
  const QImage::Format f = image->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
    return false;
  out->bound = image->rect();
  out->rects.clear();
  if (clip) {
    out->bound &= clip->boundingRect();
    if (clip->rectCount() > 1)
      for (const QRect& r : *clip) out->rects.push_back(r & image->rect());
  }
  // The painter on the image keeps it unshared, so this finds the buffer it paints into.
  out->bits = reinterpret_cast<uint32_t*>(image->bits());
  out->stride = image->bytesPerLine() / 4;
  out->pixel = 0xFF000000u | (colour & 0xFFFFFFu);
  return true;
}

namespace {

// The pixels of a segment lying wholly inside the image, from *at (its first point) up to
// its last point, which *at is left on: the same steps as Segment's without its tests.
inline void StepInside(uint32_t*& at, long long ddx, long long ddy, qsizetype stride, uint32_t px) {
  const long long ax = std::llabs(ddx), ay = std::llabs(ddy);
  const bool xMajor = ax >= ay;
  const long long du = xMajor ? ax : ay, twoDu = 2 * du, twoDv = 2 * (xMajor ? ay : ax);
  const qsizetype stepU = xMajor ? (ddx > 0 ? 1 : -1) : (ddy > 0 ? stride : -stride);
  const qsizetype stepV = xMajor ? (ddy >= 0 ? stride : -stride) : (ddx >= 0 ? 1 : -1);
  // err less twoDu: the step across is taken where it reaches 0, without a branch that a
  // slanted line would make hard to foresee.
  long long err = du - twoDu;
  for (long long k = 0; k < du; ++k) {
    *at = px;
    at += stepU;
    err += twoDv;
    const long long across = ~(err >> 63);  // all ones when err >= 0
    err -= twoDu & across;
    at += stepV & across;
  }
}

}  // namespace

void HairlineToImage(const HairlineImage& t, const POINT* pts, int n, long dx, long dy, bool lastPixel) {
  if (t.bound.isEmpty()) return;
  uint32_t* const bits = t.bits;
  const qsizetype stride = t.stride;
  const uint32_t px = t.pixel;
  if (t.rects.empty()) {
    const QRect& box = t.bound;
    auto in = [&](long long x, long long y) {
      return x >= box.left() && x <= box.right() && y >= box.top() && y <= box.bottom();
    };
    auto plot = [&](int x, int y) { bits[y * stride + x] = px; };
    // Most polylines lie inside the image: tested once, then drawn point to point along one
    // pointer (a segment's steps end on its last point, where the next one starts).
    bool allIn = n > 0;
    {
      const long long l = box.left() - (long long)dx, r = box.right() - (long long)dx;
      const long long tp = box.top() - (long long)dy, b = box.bottom() - (long long)dy;
      for (int i = 0; i < n && allIn; ++i) allIn = pts[i].x >= l && pts[i].x <= r && pts[i].y >= tp && pts[i].y <= b;
    }
    if (allIn) {
      uint32_t* at = bits + ((long long)pts[0].y + dy) * stride + ((long long)pts[0].x + dx);
      bool moved = false;
      for (int i = 0; i + 1 < n; ++i) {
        const long long ddx = (long long)pts[i + 1].x - pts[i].x, ddy = (long long)pts[i + 1].y - pts[i].y;
        moved |= (ddx | ddy) != 0;
        StepInside(at, ddx, ddy, stride, px);
      }
      if (lastPixel && moved) *at = px;
      return;
    }
    bool moved = false;
    for (int i = 0; i + 1 < n; ++i) {
      const long long x0 = (long long)pts[i].x + dx, y0 = (long long)pts[i].y + dy;
      const long long x1 = (long long)pts[i + 1].x + dx, y1 = (long long)pts[i + 1].y + dy;
      if (x0 != x1 || y0 != y1) moved = true;
      if (!in(x0, y0) || !in(x1, y1)) {
        Segment(x0, y0, x1, y1, box, plot);
        continue;
      }
      // Both ends inside the box, and so every pixel between.
      uint32_t* at = bits + y0 * stride + x0;
      StepInside(at, x1 - x0, y1 - y0, stride, px);
    }
    if (lastPixel && moved && n > 0) {
      const long long x = (long long)pts[n - 1].x + dx, y = (long long)pts[n - 1].y + dy;
      if (in(x, y)) plot((int)x, (int)y);
    }
    return;
  }
  Polyline(pts, n, dx, dy, lastPixel, t.bound, [&](int x, int y) {
    for (const QRect& r : t.rects)
      if (r.contains(x, y)) {
        bits[y * stride + x] = px;
        return;
      }
  });
}

void HairlineToPainter(QPainter* painter, const QColor& colour, const QRect& device, const POINT* pts, int n,
                       long dx, long dy, bool lastPixel) {
  // Neighbouring pixels along a row or a column go out as one rectangle.
  QRect run;
  auto flush = [&] {
    if (!run.isNull()) painter->fillRect(run, colour);
    run = QRect();
  };
  Polyline(pts, n, dx, dy, lastPixel, device, [&](int x, int y) {
    if (!run.isNull()) {
      if (run.height() == 1 && y == run.top() && (x == run.right() + 1 || x == run.left() - 1)) {
        run = run.united(QRect(x, y, 1, 1));
        return;
      }
      if (run.width() == 1 && x == run.left() && (y == run.bottom() + 1 || y == run.top() - 1)) {
        run = run.united(QRect(x, y, 1, 1));
        return;
      }
      flush();
    }
    run = QRect(x, y, 1, 1);
  });
  flush();
}

}  // namespace plat::gdi
