// Regions and clipping.
#include <algorithm>
#include <cmath>
#include "gdi_impl.h"

namespace plat::gdi {

// Gives a copy of the region held by the handle, or an empty region when the handle is not one, so
// a caller cannot tell a bad handle from a region with no area.
QRegion RegionOf(HRGN rgn) {
  auto* r = As<RgnObj>(rgn, OBJ_REGION);
  return r ? r->rgn : QRegion();
}

int RegionType(const QRegion& r) {
  // The empty case has to come first: an empty region holds no rectangles, so the count below
  // would report it as COMPLEXREGION.
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Every region creator below ends here. The object lives on the heap and its address is the
// handle, with type set before it is registered.
static HRGN NewRgn(const QRegion& q) {
  auto* r = new RgnObj();
  r->type = OBJ_REGION;
  r->rgn = q;
  Register(r);
  return (HRGN)r;
}

// Regions are held within this reach of the origin: far beyond any device, and near enough
// that no size overflows and a slanted edge gives a bounded number of rows.
constexpr long kReach = 1L << 17;
static long Reach(long v) { return std::clamp(v, -kReach, kReach); }

// Takes corners in either order and leaves right and bottom excluded: l = 10, r = 4 gives x = 4
// and width 6, covering columns 4 to 9. Clamping comes before the subtraction, so a side is at
// most 2 * kReach = 262144, even for corners at the ends of the int range.
static QRect NormRect(long l, long t, long r, long b) {
  l = Reach(l), t = Reach(t), r = Reach(r), b = Reach(b);
  return QRect((int)std::min(l, r), (int)std::min(t, b), (int)std::labs(r - l), (int)std::labs(b - t));
}

// A ring cut to the square of the reach: its part inside stays as it is.
static QPolygon WithinReach(const POINT* pts, int n) {
  std::vector<QPointF> ring, next;
  ring.reserve(n);
  for (int i = 0; i < n; ++i) ring.emplace_back((double)pts[i].x, (double)pts[i].y);
  const double R = (double)kReach;
  // One side at a time: x >= -R, x <= R, y >= -R, y <= R.
  for (int side = 0; side < 4 && !ring.empty(); ++side) {
    // Signed distance from the current side, positive inside. Sides 0 and 1 test x, 2 and 3 test
    // y; even sides are the lower bounds.
    auto value = [&](const QPointF& q) {
      const double v = side < 2 ? q.x() : q.y();
      return side % 2 == 0 ? v + R : R - v;  // >= 0 inside
    };
    next.clear();
    for (size_t i = 0; i < ring.size(); ++i) {
      const QPointF& a = ring[i];
      // The modulo joins the last point to the first, so the closing edge is cut too.
      const QPointF& b = ring[(i + 1) % ring.size()];
      const double va = value(a), vb = value(b);
      if (va >= 0) next.push_back(a);
      // The edge crosses the side, so the crossing point is added. The signs differ, so va - vb is
      // not zero. With a.x = R - 10 and b.x = R + 30 on side 1, va = 10 and vb = -30; a quarter of
      // the way along, x is exactly R.
      if ((va >= 0) != (vb >= 0)) next.push_back(a + (b - a) * (va / (va - vb)));
    }
    ring.swap(next);
  }
  QPolygon out;
  for (const QPointF& q : ring) out << QPoint((int)std::lround(q.x()), (int)std::lround(q.y()));
  return out;
}

}  // namespace plat::gdi

using namespace plat::gdi;

HRGN CreateRectRgn(int l, int t, int r, int b) { return NewRgn(QRegion(NormRect(l, t, r, b))); }
HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }
HRGN CreateEllipticRgn(int l, int t, int r, int b) {
  QRect q = NormRect(l, t, r, b);
  return NewRgn(q.isEmpty() ? QRegion() : QRegion(q, QRegion::Ellipse));
}
HRGN CreateEllipticRgnIndirect(const RECT* r) { return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : nullptr; }
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
  QRect q = NormRect(l, t, r, b);
  QPainterPath p;
  // w and h are the full width and height of the corner ellipse, and Qt wants radii, hence the
  // halves.
  p.addRoundedRect(QRectF(q), std::abs(w) / 2.0, std::abs(h) / 2.0);
  return NewRgn(QRegion(p.toFillPolygon().toPolygon()));
}
HRGN CreatePolygonRgn(const POINT* pts, int n, int mode) {
  // Too few points still give a valid handle, to an empty region; CreatePolyPolygonRgn returns
  // null for missing arrays instead.
  if (!pts || n < 3) return NewRgn(QRegion());
  return NewRgn(QRegion(WithinReach(pts, n), mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}
HRGN CreatePolyPolygonRgn(const POINT* pts, const int* counts, int polys, int mode) {
  if (!pts || !counts) return nullptr;
  QPainterPath path;
  path.setFillRule(mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  const POINT* p = pts;
  for (int i = 0; i < polys; ++i) {
    if (counts[i] >= 3) path.addPolygon(QPolygonF(WithinReach(p, counts[i]))), path.closeSubpath();
    // Moves on even when a polygon was skipped for having under three points, since its points
    // still take up room in the array. Counts {4, 3} put the second polygon at pts[4].
    p += counts[i];
  }
  // The flattened polygon no longer carries the path's fill rule, so it is given again.
  return NewRgn(QRegion(path.toFillPolygon().toPolygon(), mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  auto* d = As<RgnObj>(dst, OBJ_REGION);
  auto* ra = As<RgnObj>(a, OBJ_REGION);
  if (!d || !ra) return ERROR;
  auto* rb = As<RgnObj>(b, OBJ_REGION);
  // RGN_COPY ignores b, so b may be missing in that mode alone.
  if (mode != RGN_COPY && !rb) return ERROR;
  // The result is built apart from dst, so dst may also be a or b, and a failing call leaves it
  // unchanged.
  QRegion r;
  switch (mode) {
    case RGN_AND: r = ra->rgn & rb->rgn; break;
    case RGN_OR: r = ra->rgn | rb->rgn; break;
    case RGN_XOR: r = ra->rgn ^ rb->rgn; break;
    case RGN_DIFF: r = ra->rgn - rb->rgn; break;
    case RGN_COPY: r = ra->rgn; break;
    default: return ERROR;
  }
  d->rgn = r;
  return RegionType(r);
}

BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b) {
  auto* d = As<RgnObj>(rgn, OBJ_REGION);
  if (!d) return FALSE;
  d->rgn = QRegion(NormRect(l, t, r, b));
  return TRUE;
}
int OffsetRgn(HRGN rgn, int dx, int dy) {
  auto* d = As<RgnObj>(rgn, OBJ_REGION);
  if (!d) return ERROR;
  // A move beyond the reach takes the region off every device; the sum cannot overflow.
  d->rgn.translate((int)std::clamp<long>(dx, -4 * kReach, 4 * kReach), (int)std::clamp<long>(dy, -4 * kReach, 4 * kReach));
  return RegionType(d->rgn);
}
int GetRgnBox(HRGN rgn, RECT* box) {
  auto* d = As<RgnObj>(rgn, OBJ_REGION);
  if (!d || !box) return ERROR;
  // QRect::right() is the last column inside, while RECT excludes its right edge, so the box is
  // made from left plus width: columns 5 to 9 give right = 10.
  QRect b = d->rgn.boundingRect();
  *box = d->rgn.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  return RegionType(d->rgn);
}
BOOL PtInRegion(HRGN rgn, int x, int y) {
  auto* d = As<RgnObj>(rgn, OBJ_REGION);
  return d && d->rgn.contains(QPoint(x, y));
}
BOOL RectInRegion(HRGN rgn, const RECT* r) {
  auto* d = As<RgnObj>(rgn, OBJ_REGION);
  return d && r && d->rgn.intersects(NormRect(r->left, r->top, r->right, r->bottom));
}
BOOL EqualRgn(HRGN a, HRGN b) {
  auto* ra = As<RgnObj>(a, OBJ_REGION);
  auto* rb = As<RgnObj>(b, OBJ_REGION);
  return ra && rb && ra->rgn == rb->rgn;
}

// ---- Clipping -----------------------------------------------------------------------------
static int ClipType(PlatDC* dc) {
  return RegionType(dc->st.hasClip ? dc->st.clip : QRegion(DeviceRect(dc)));
}

int SelectClipRgn(HDC h, HRGN rgn) { return ExtSelectClipRgn(h, rgn, RGN_COPY); }

// The region is taken in device coordinates, unlike the rectangles of ExcludeClipRect and
// IntersectClipRect, which go through the mapping.
int ExtSelectClipRgn(HDC h, HRGN rgn, int mode) {
  PlatDC* dc = AsDc(h);
  if (!dc) return ERROR;
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    // No clip and an empty clip differ: with hasClip false the whole device is drawable, while an
    // empty clip with hasClip true lets nothing through.
    dc->st.hasClip = false;
    dc->st.clip = QRegion();
    Log(dc, "SelectClipRgn", {});
    return SIMPLEREGION;
  }
  auto* r = As<RgnObj>(rgn, OBJ_REGION);
  if (!r) return ERROR;
  QRegion cur = dc->st.hasClip ? dc->st.clip : QRegion(DeviceRect(dc));
  QRegion out;
  switch (mode) {
    case RGN_COPY: out = r->rgn; break;
    case RGN_AND: out = cur & r->rgn; break;
    case RGN_OR: out = cur | r->rgn; break;
    case RGN_XOR: out = cur ^ r->rgn; break;
    case RGN_DIFF: out = cur - r->rgn; break;
    // Leaves before any state is written, so an unknown mode keeps the old clip.
    default: return ERROR;
  }
  dc->st.hasClip = true;
  dc->st.clip = out;
  QRect b = out.boundingRect();
  Log(dc, "SelectClipRgn", {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()});
  return RegionType(out);
}

int GetClipRgn(HDC h, HRGN rgn) {
  PlatDC* dc = AsDc(h);
  auto* r = As<RgnObj>(rgn, OBJ_REGION);
  if (!dc || !r) return -1;
  // With no clip set the result is 0 and the caller's region is left as it was.
  if (!dc->st.hasClip) return 0;
  r->rgn = dc->st.clip;
  return 1;
}

int GetClipBox(HDC h, RECT* box) {
  PlatDC* dc = AsDc(h);
  if (!dc || !box) return ERROR;
  QRegion c = dc->st.hasClip ? dc->st.clip : QRegion(DeviceRect(dc));
  QRect b = c.boundingRect();
  if (c.isEmpty()) { *box = RECT{0, 0, 0, 0}; return NULLREGION; }
  // Both corners are mapped back to logical units and then sorted, because a mapping may flip an
  // axis: in MM_LOMETRIC y grows upwards, so the device bottom becomes the smaller logical y.
  QPointF a = ToLogF(dc->st, b.left(), b.top());
  QPointF e = ToLogF(dc->st, b.left() + b.width(), b.top() + b.height());
  *box = RECT{(LONG)std::lround(std::min(a.x(), e.x())), (LONG)std::lround(std::min(a.y(), e.y())),
              (LONG)std::lround(std::max(a.x(), e.x())), (LONG)std::lround(std::max(a.y(), e.y()))};
  return RegionType(c);
}

int ExcludeClipRect(HDC h, int l, int t, int r, int b) {
  PlatDC* dc = AsDc(h);
  if (!dc) return ERROR;
  // The current clip must be read before hasClip is set, or a context without one would start from
  // its empty clip and not from the device.
  QRegion cur = dc->st.hasClip ? dc->st.clip : QRegion(DeviceRect(dc));
  dc->st.clip = cur - QRegion(ToDevRect(dc->st, l, t, r, b));
  dc->st.hasClip = true;
  Log(dc, "ExcludeClipRect", {l, t, r, b});
  return ClipType(dc);
}

int IntersectClipRect(HDC h, int l, int t, int r, int b) {
  PlatDC* dc = AsDc(h);
  if (!dc) return ERROR;
  QRegion cur = dc->st.hasClip ? dc->st.clip : QRegion(DeviceRect(dc));
  dc->st.clip = cur & QRegion(ToDevRect(dc->st, l, t, r, b));
  dc->st.hasClip = true;
  Log(dc, "IntersectClipRect", {l, t, r, b});
  return ClipType(dc);
}

int OffsetClipRgn(HDC h, int dx, int dy) {
  PlatDC* dc = AsDc(h);
  if (!dc) return ERROR;
  if (dc->st.hasClip) {
    // The offset is in logical units. Mapping both (0, 0) and (dx, dy) and subtracting cancels the
    // origins and leaves only the scale: at scale 2 with window origin 5, 0 maps to -10 and 3 to
    // -4, a move of 6.
    QPoint a = ToDev(dc->st, 0, 0), b = ToDev(dc->st, dx, dy);
    dc->st.clip.translate(b - a);
  }
  return ClipType(dc);
}

BOOL PtVisible(HDC h, int x, int y) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  QPoint d = ToDev(dc->st, x, y);
  return (dc->st.hasClip ? dc->st.clip : QRegion(DeviceRect(dc))).contains(d);
}

BOOL RectVisible(HDC h, const RECT* r) {
  PlatDC* dc = AsDc(h);
  if (!dc || !r) return FALSE;
  // One overlapping part is enough; the rectangle need not lie wholly inside the clip.
  return (dc->st.hasClip ? dc->st.clip : QRegion(DeviceRect(dc))).intersects(ToDevRect(dc->st, r->left, r->top, r->right, r->bottom));
}
