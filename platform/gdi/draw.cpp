// Lines and shapes with GDI's pens, brushes and ROP2 modes.
#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include "gdi_impl.h"
#include "hairline.h"

namespace plat::gdi {

bool Rop2NeedsRaster(int rop2) {
  return rop2 != R2_COPYPEN && rop2 != R2_BLACK && rop2 != R2_WHITE && rop2 != R2_NOTCOPYPEN && rop2 != R2_NOP;
}

static QPainter::CompositionMode Rop2Mode(int rop2) {
  switch (rop2) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

void SetRop2(PlatDC* dc, QPainter* p) { p->setCompositionMode(Rop2Mode(dc->st.rop2)); }
void ResetRop(QPainter* p) { p->setCompositionMode(QPainter::CompositionMode_SourceOver); }

// The colour a pen or brush draws with under the ROP2 modes that only change the colour.
static QColor RopColor(PlatDC* dc, COLORREF c) {
  switch (dc->st.rop2) {
    case R2_BLACK: return QColor(0, 0, 0);
    case R2_WHITE: return QColor(255, 255, 255);
    case R2_NOTCOPYPEN: {
      QColor q = Color(dc, c);
      return QColor(255 - q.red(), 255 - q.green(), 255 - q.blue());
    }
    default: return Color(dc, c);
  }
}

bool PenIsNull(PlatDC* dc) { return dc->st.pen.StyleKind() == PS_NULL; }
bool BrushIsNull(const BrushObj& b) { return b.style == BS_NULL; }

int DevicePenWidth(PlatDC* dc) {
  const PenObj& pen = dc->st.pen;
  if (pen.width <= 0) return 1;
  if (pen.ext && !pen.Geometric()) return 1;
  return std::max(1, (int)std::lround(pen.width * std::fabs(ScaleX(dc->st))));
}

static double StyleUnit(PlatDC* dc) {
  // Style lengths are screen pixels; printers stretch them so that dashes stay visible.
  return dc->caps.dpiX > 150 ? dc->caps.dpiX / 96.0 : 1.0;
}

QPen MakeQPen(PlatDC* dc, bool) {
  const PenObj& pen = dc->st.pen;
  int kind = pen.StyleKind();
  if (kind == PS_NULL) return QPen(Qt::NoPen);
  int dw = DevicePenWidth(dc);
  QPen q(RopColor(dc, pen.color));
  q.setWidth(dw);
  if (pen.Geometric()) {
    switch (pen.style & PS_ENDCAP_MASK) {
      case PS_ENDCAP_SQUARE: q.setCapStyle(Qt::SquareCap); break;
      case PS_ENDCAP_FLAT: q.setCapStyle(Qt::FlatCap); break;
      default: q.setCapStyle(Qt::RoundCap); break;
    }
    switch (pen.style & PS_JOIN_MASK) {
      case PS_JOIN_BEVEL: q.setJoinStyle(Qt::BevelJoin); break;
      case PS_JOIN_MITER: q.setJoinStyle(Qt::MiterJoin); break;
      default: q.setJoinStyle(Qt::RoundJoin); break;
    }
  } else if (dw > 1) {
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
  } else {
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
  }
  QVector<qreal> pattern;
  if (pen.Geometric() && kind >= PS_DASH && kind <= PS_DASHDOTDOT) {
    // Geometric styles are measured in pen widths.
    switch (kind) {
      case PS_DASH: pattern = {3, 1}; break;
      case PS_DOT: pattern = {1, 1}; break;
      case PS_DASHDOT: pattern = {3, 1, 1, 1}; break;
      case PS_DASHDOTDOT: pattern = {3, 1, 1, 1, 1, 1}; break;
    }
    if (q.capStyle() != Qt::FlatCap) {
      // Round and square caps grow every dash by a width; keep the rhythm.
      for (int i = 0; i < pattern.size(); ++i) pattern[i] += (i % 2 == 0) ? -0.99 : 0.99;
      for (auto& v : pattern) v = std::max(0.01, v);
    }
  } else {
    double u = StyleUnit(dc) / dw;
    switch (kind) {
      case PS_DASH: pattern = {18 * u, 6 * u}; break;
      case PS_DOT: pattern = {3 * u, 3 * u}; break;
      case PS_DASHDOT: pattern = {9 * u, 6 * u, 3 * u, 6 * u}; break;
      case PS_DASHDOTDOT: pattern = {9 * u, 3 * u, 3 * u, 3 * u, 3 * u, 3 * u}; break;
      case PS_ALTERNATE: pattern = {1, 1}; break;
      case PS_USERSTYLE:
        for (DWORD v : pen.user) pattern.push_back(std::max<qreal>(0.01, pen.Geometric() ? v / (double)std::max(1, pen.width) : v * u));
        if (pattern.size() % 2) pattern.push_back(pattern.back());
        break;
    }
  }
  if (!pattern.isEmpty()) q.setDashPattern(pattern);
  return q;
}

static QImage HatchImage(int hatch, QColor fg) {
  QImage img(8, 8, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool on = false;
      switch (hatch) {
        case HS_HORIZONTAL: on = y == 7; break;
        case HS_VERTICAL: on = x == 7; break;
        case HS_FDIAGONAL: on = x == y; break;
        case HS_BDIAGONAL: on = x == 7 - y; break;
        case HS_CROSS: on = x == 7 || y == 7; break;
        case HS_DIAGCROSS: on = x == y || x == 7 - y; break;
      }
      if (on) img.setPixelColor(x, y, fg);
    }
  return img;
}

QBrush MakeQBrush(PlatDC* dc, const BrushObj& b) {
  switch (b.style) {
    case BS_NULL: return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
      QBrush q(HatchImage(b.hatch, RopColor(dc, b.color)));
      q.setTransform(QTransform::fromTranslate(dc->st.brushOrg.x, dc->st.brushOrg.y));
      return q;
    }
    case BS_PATTERN:
      if (b.pattern) {
        QImage img = b.pattern->copy();
        if (dc->mono) img = img.convertToFormat(QImage::Format_Mono).convertToFormat(QImage::Format_RGB32);
        QBrush q(img);
        q.setTransform(QTransform::fromTranslate(dc->st.brushOrg.x, dc->st.brushOrg.y));
        return q;
      }
      return QBrush(Qt::NoBrush);
    default:
      return QBrush(RopColor(dc, b.color));
  }
}

// Draws a path with the DC's brush (fill) and pen (outline), under its ROP2 mode.
static void DrawShape(PlatDC* dc, const QPainterPath& outline, const QPainterPath* fill, bool stroke = true) {
  if (dc->st.rop2 == R2_NOP) return;
  bool raster = Rop2NeedsRaster(dc->st.rop2);
  QRect area;
  if (raster) {
    int grow = DevicePenWidth(dc) + 2;
    area = outline.boundingRect().toAlignedRect().adjusted(-grow, -grow, grow, grow);
    if (fill) area |= fill->boundingRect().toAlignedRect();
  }
  QPainter* p = Target(dc, raster, area);
  if (!p) return;
  SetRop2(dc, p);
  if (fill && !BrushIsNull(dc->st.brush)) {
    if (dc->st.brush.style == BS_HATCHED && dc->st.bkMode == OPAQUE)
      p->fillPath(*fill, QBrush(RopColor(dc, dc->st.bk)));
    p->fillPath(*fill, MakeQBrush(dc, dc->st.brush));
  }
  if (stroke && !PenIsNull(dc)) {
    QPen pen = MakeQPen(dc, false);
    if (pen.style() != Qt::SolidLine && dc->st.bkMode == OPAQUE && dc->st.pen.StyleKind() != PS_ALTERNATE) {
      QPen bg = pen;
      bg.setStyle(Qt::SolidLine);
      bg.setColor(RopColor(dc, dc->st.bk));
      p->strokePath(outline, bg);
    }
    p->strokePath(outline, pen);
  }
  ResetRop(p);
}

// The device rectangle a shape's bounding box gives, right and bottom edges excluded as
// in GDI, and shrunk for PS_INSIDEFRAME pens.
static QRectF ShapeRect(PlatDC* dc, int l, int t, int r, int b) {
  QRect d = ToDevRect(dc->st, l, t, r, b);
  QRectF f(d.x(), d.y(), std::max(0, d.width() - 1), std::max(0, d.height() - 1));
  if (dc->st.pen.StyleKind() == PS_INSIDEFRAME) {
    double h = (DevicePenWidth(dc) - 1) / 2.0;
    f.adjust(h, h, -h, -h);
  }
  return f;
}

// Curves pass through pixel centres, so that an ellipse reaches the last pixel inside its
// box on every side as GDI's does.
static QRectF CurveRect(PlatDC* dc, int l, int t, int r, int b) {
  return ShapeRect(dc, l, t, r, b).translated(0.5, 0.5);
}

static QPainterPath RectPath(const QRectF& r) {
  QPainterPath p;
  p.addRect(r);
  return p;
}

}  // namespace plat::gdi

using namespace plat::gdi;

BOOL MoveToEx(HDC h, int x, int y, POINT* old) {
  return SetDcPoint(h, &DcState::cur, "MoveToEx", x, y, old);
}

BOOL GetCurrentPositionEx(HDC h, POINT* p) { return GetDcPoint(h, &DcState::cur, p); }

// Whether the pen is a solid one-pixel line the platform paints itself (through the image
// or as rectangles), and whether its ends paint the last point (square and round ends).
static bool HairlinePen(PlatDC* dc, bool* lastPixel) {
  if (dc->st.pen.StyleKind() != PS_SOLID || DevicePenWidth(dc) > 1 || Rop2NeedsRaster(dc->st.rop2) ||
      !dc->base.isIdentity())
    return false;
  const PenObj& po = dc->st.pen;
  *lastPixel = po.Geometric() && (po.style & PS_ENDCAP_MASK) != PS_ENDCAP_FLAT;
  return true;
}

static bool RasterPainter(QPainter* p) {
  return p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster;
}

// The 32-bit image a device's own painter paints on, set up for direct writes in dc->hair
// with the device's clip and the colour; false when there is none (windows, printers, other
// formats).
bool plat::gdi::OwnImageTarget(PlatDC* dc, const QColor& colour) {
  BeginImagePainting(dc);
  QPainter* p = dc->painter;
  if (!p || p != dc->ownPainter.get() || dc->baseHasClip || !RasterPainter(p)) return false;
  return HairlineImageOf(dc->kind == DevKind::Memory ? dc->bitmapImg.get() : dc->image.get(),
                         dc->st.hasClip ? &dc->st.clip : nullptr, colour.rgb(), &dc->hair);
}

// A polyline of device points (each moved by (dx, dy)) with a hairline pen: false when the
// device is one the painter's own lines must serve (printers and files keep vector lines).
static bool DrawHairline(PlatDC* dc, const POINT* pts, int n, long dx, long dy) {
  bool lastPixel = false;
  if (n < 2 || !HairlinePen(dc, &lastPixel)) return false;
  if (dc->st.rop2 == R2_NOP) return true;
  const QColor colour = RopColor(dc, dc->st.pen.color);
  // Images take the pixels straight; the painter needs no state for them.
  if (OwnImageTarget(dc, colour)) {
    HairlineToImage(dc->hair, pts, n, dx, dy, lastPixel);
    return true;
  }
  QPainter* p = Target(dc, false);
  if (!p) return true;
  if (!RasterPainter(p)) return false;
  HairlineToPainter(p, colour, DeviceRect(dc), pts, n, dx, dy, lastPixel);
  return true;
}

static void StrokeLines(PlatDC* dc, const QPointF* pts, size_t count) {
  if (count < 2 || PenIsNull(dc) || dc->st.rop2 == R2_NOP) return;
  QPainterPath path(pts[0]);
  for (size_t i = 1; i < count; ++i) path.lineTo(pts[i]);
  DrawShape(dc, path, nullptr);
}

static void StrokeLines(PlatDC* dc, const std::vector<QPointF>& pts) { StrokeLines(dc, pts.data(), pts.size()); }

static QPointF DevF(PlatDC* dc, int x, int y) {
  QPoint p = ToDev(dc->st, x, y);
  return QPointF(p);
}

static POINT DevP(PlatDC* dc, int x, int y) {
  QPoint p = ToDev(dc->st, x, y);
  return POINT{p.x(), p.y()};
}

// A polyline of logical points: painted by the platform with a hairline pen, else stroked.
static void StrokeLogical(PlatDC* dc, const POINT* pts, int n) {
  if (n < 2 || PenIsNull(dc)) return;
  const DcState& st = dc->st;
  const bool plain = ScaleX(st) == 1.0 && ScaleY(st) == 1.0;
  // One buffer for every call: polylines come by the thousand, most of a few points.
  std::vector<POINT>& dev = dc->devPoints;
  if (plain) {
    // One logical unit per device unit: a plain shift, exact in integers.
    if (DrawHairline(dc, pts, n, (long)st.vOrg.x - st.wOrg.x, (long)st.vOrg.y - st.wOrg.y)) return;
  } else {
    dev.clear();
    for (int i = 0; i < n; ++i) dev.push_back(DevP(dc, pts[i].x, pts[i].y));
    if (DrawHairline(dc, dev.data(), n, 0, 0)) return;
  }
  static thread_local std::vector<QPointF> v;
  v.clear();
  for (int i = 0; i < n; ++i) v.push_back(DevF(dc, pts[i].x, pts[i].y));
  StrokeLines(dc, v);
}

BOOL LineTo(HDC h, int x, int y) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  Log(dc, "LineTo", {dc->st.cur.x, dc->st.cur.y, x, y});
  const POINT two[2] = {dc->st.cur, POINT{x, y}};
  StrokeLogical(dc, two, 2);
  dc->st.cur = POINT{x, y};
  return TRUE;
}

static std::vector<long> PointArgs(const POINT* pts, int n) {
  std::vector<long> a;
  for (int i = 0; i < n; ++i) { a.push_back(pts[i].x); a.push_back(pts[i].y); }
  return a;
}

BOOL Polyline(HDC h, const POINT* pts, int n) {
  PlatDC* dc = AsDc(h);
  if (!dc || !pts || n < 2) return FALSE;
  if (dc->recording) LogV(dc, "Polyline", PointArgs(pts, n));
  StrokeLogical(dc, pts, n);
  return TRUE;
}

BOOL PolylineTo(HDC h, const POINT* pts, DWORD n) {
  PlatDC* dc = AsDc(h);
  if (!dc || !pts || n < 1) return FALSE;
  LogV(dc, "PolylineTo", PointArgs(pts, (int)n));
  std::vector<POINT> v{dc->st.cur};
  v.insert(v.end(), pts, pts + n);
  StrokeLogical(dc, v.data(), (int)v.size());
  dc->st.cur = pts[n - 1];
  return TRUE;
}

BOOL PolyPolyline(HDC h, const POINT* pts, const DWORD* counts, DWORD polys) {
  PlatDC* dc = AsDc(h);
  if (!dc || !pts || !counts) return FALSE;
  const POINT* p = pts;
  for (DWORD i = 0; i < polys; ++i) {
    LogV(dc, "PolyPolyline", PointArgs(p, (int)counts[i]));
    StrokeLogical(dc, p, (int)counts[i]);
    p += counts[i];
  }
  return TRUE;
}

static QPainterPath PolygonPath(PlatDC* dc, const POINT* pts, const int* counts, int polys) {
  QPainterPath path;
  path.setFillRule(dc->st.fill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  const POINT* p = pts;
  for (int i = 0; i < polys; ++i) {
    if (counts[i] >= 2) {
      path.moveTo(DevF(dc, p[0].x, p[0].y));
      for (int k = 1; k < counts[i]; ++k) path.lineTo(DevF(dc, p[k].x, p[k].y));
      path.closeSubpath();
    }
    p += counts[i];
  }
  return path;
}

// A polygon's outline with a hairline pen, from device points: each ring closed back to its
// first point.
static bool HairlineRings(PlatDC* dc, const POINT* dev, const int* counts, int polys) {
  bool lastPixel = false;
  if (!HairlinePen(dc, &lastPixel)) return false;
  static thread_local std::vector<POINT> ring;
  const POINT* p = dev;
  for (int i = 0; i < polys; ++i) {
    if (counts[i] >= 2) {
      ring.assign(p, p + counts[i]);
      ring.push_back(ring.front());
      if (!DrawHairline(dc, ring.data(), (int)ring.size(), 0, 0)) return false;
    }
    p += counts[i];
  }
  return true;
}

// The interior with a solid brush on a raster device, from device points, by the platform's
// own filler (the same pixels on images and windows). False when the painter must fill it.
static bool FillRings(PlatDC* dc, const POINT* dev, const int* counts, int polys) {
  const BrushObj& b = dc->st.brush;
  if (b.style != BS_SOLID || Rop2NeedsRaster(dc->st.rop2) || !dc->base.isIdentity()) return false;
  if (dc->st.rop2 == R2_NOP) return true;
  const QColor colour = RopColor(dc, b.color);
  const bool winding = dc->st.fill == WINDING;
  if (OwnImageTarget(dc, colour)) return FillToImage(dc->hair, dev, counts, polys, winding);
  QPainter* p = Target(dc, false);
  if (!p) return true;
  if (!RasterPainter(p)) return false;
  return FillToPainter(p, colour, DeviceRect(dc), dev, counts, polys, winding);
}

// The fill, then the outline: the platform's own pixels where the brush is solid and the pen
// a hairline, else the painter's.
static void DrawPolygons(PlatDC* dc, const POINT* pts, const int* counts, int polys) {
  int total = 0;
  for (int i = 0; i < polys; ++i) total += std::max(0, counts[i]);
  std::vector<POINT>& dev = dc->devPoints;
  dev.clear();
  for (int i = 0; i < total; ++i) dev.push_back(DevP(dc, pts[i].x, pts[i].y));
  QPainterPath path;
  const bool filled = FillRings(dc, dev.data(), counts, polys);
  if (!filled) {
    path = PolygonPath(dc, pts, counts, polys);
    DrawShape(dc, path, &path, false);
  }
  if (PenIsNull(dc) || HairlineRings(dc, dev.data(), counts, polys)) return;
  if (filled) path = PolygonPath(dc, pts, counts, polys);
  DrawShape(dc, path, nullptr);
}

BOOL Polygon(HDC h, const POINT* pts, int n) {
  PlatDC* dc = AsDc(h);
  if (!dc || !pts || n < 2) return FALSE;
  if (dc->recording) LogV(dc, "Polygon", PointArgs(pts, n));
  DrawPolygons(dc, pts, &n, 1);
  return TRUE;
}

BOOL PolyPolygon(HDC h, const POINT* pts, const int* counts, int polys) {
  PlatDC* dc = AsDc(h);
  if (!dc || !pts || !counts || polys < 1) return FALSE;
  int total = 0;
  for (int i = 0; i < polys; ++i) total += counts[i];
  std::vector<long> a{polys};
  for (int i = 0; i < polys; ++i) a.push_back(counts[i]);
  auto pa = PointArgs(pts, total);
  a.insert(a.end(), pa.begin(), pa.end());
  LogV(dc, "PolyPolygon", a);
  DrawPolygons(dc, pts, counts, polys);
  return TRUE;
}

BOOL PolyBezier(HDC h, const POINT* pts, DWORD n) {
  PlatDC* dc = AsDc(h);
  if (!dc || !pts || n < 4 || (n - 1) % 3) return FALSE;
  LogV(dc, "PolyBezier", PointArgs(pts, (int)n));
  QPainterPath path(DevF(dc, pts[0].x, pts[0].y));
  for (DWORD i = 1; i + 2 < n; i += 3)
    path.cubicTo(DevF(dc, pts[i].x, pts[i].y), DevF(dc, pts[i + 1].x, pts[i + 1].y), DevF(dc, pts[i + 2].x, pts[i + 2].y));
  DrawShape(dc, path, nullptr);
  return TRUE;
}

BOOL Rectangle(HDC h, int l, int t, int r, int b) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  Log(dc, "Rectangle", {l, t, r, b});
  QRectF f = ShapeRect(dc, l, t, r, b);
  QPainterPath outline = RectPath(f);
  // The brush covers the inside up to the right and bottom edges, which the pen takes.
  QPainterPath fill;
  QRect d = ToDevRect(dc->st, l, t, r, b);
  fill.addRect(QRectF(d.x(), d.y(), std::max(0, d.width() - 1), std::max(0, d.height() - 1)));
  DrawShape(dc, outline, &fill);
  return TRUE;
}

BOOL RoundRect(HDC h, int l, int t, int r, int b, int w, int hh) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  Log(dc, "RoundRect", {l, t, r, b, w, hh});
  QRectF f = CurveRect(dc, l, t, r, b);
  double rx = std::fabs(w * ScaleX(dc->st)) / 2, ry = std::fabs(hh * ScaleY(dc->st)) / 2;
  QPainterPath path;
  path.addRoundedRect(f, std::min(rx, f.width() / 2), std::min(ry, f.height() / 2));
  DrawShape(dc, path, &path);
  return TRUE;
}

BOOL Ellipse(HDC h, int l, int t, int r, int b) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  Log(dc, "Ellipse", {l, t, r, b});
  QPainterPath path;
  path.addEllipse(CurveRect(dc, l, t, r, b));
  DrawShape(dc, path, &path);
  return TRUE;
}

namespace {
enum class ArcKind { Arc, Chord, Pie };
// Angles in degrees (Qt's sense: counter-clockwise on the screen) of the rays from the
// ellipse's centre through the two radial points, as parameters of the ellipse.
void ArcAngles(PlatDC* dc, const QRectF& f, int x1, int y1, int x2, int y2, double* start, double* span) {
  QPointF c = f.center();
  double a = std::max(0.5, f.width() / 2), b = std::max(0.5, f.height() / 2);
  QPointF p1 = DevF(dc, x1, y1), p2 = DevF(dc, x2, y2);
  double t1 = std::atan2(-(p1.y() - c.y()) / b, (p1.x() - c.x()) / a) * 180 / M_PI;
  double t2 = std::atan2(-(p2.y() - c.y()) / b, (p2.x() - c.x()) / a) * 180 / M_PI;
  bool ccw = dc->st.arcDir == AD_COUNTERCLOCKWISE;
  // A flipped axis turns the logical direction round on the device.
  if ((ScaleX(dc->st) < 0) != (ScaleY(dc->st) < 0)) ccw = !ccw;
  double s = ccw ? t2 - t1 : t1 - t2;
  while (s <= 0) s += 360;
  while (s > 360) s -= 360;
  *start = t1;
  *span = ccw ? s : -s;
}

BOOL DrawArc(HDC h, const char* name, ArcKind kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2,
             bool moveCur = false) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  Log(dc, name, {l, t, r, b, x1, y1, x2, y2});
  QRectF f = CurveRect(dc, l, t, r, b);
  double start, span;
  ArcAngles(dc, f, x1, y1, x2, y2, &start, &span);
  QPainterPath path;
  if (kind == ArcKind::Pie) {
    path.moveTo(f.center());
    path.arcTo(f, start, span);
    path.closeSubpath();
  } else {
    path.arcMoveTo(f, start);
    path.arcTo(f, start, span);
    if (kind == ArcKind::Chord) path.closeSubpath();
  }
  if (moveCur) {
    QPointF cur = DevF(dc, dc->st.cur.x, dc->st.cur.y);
    QPainterPath withLine(cur);
    QPointF s;
    {
      QPainterPath tmp;
      tmp.arcMoveTo(f, start);
      s = tmp.currentPosition();
    }
    withLine.lineTo(s);
    withLine.connectPath(path);
    QPointF e = path.currentPosition();
    QPointF le = ToLogF(dc->st, e.x(), e.y());
    dc->st.cur = POINT{(LONG)std::lround(le.x()), (LONG)std::lround(le.y())};
    DrawShape(dc, withLine, nullptr);
    return TRUE;
  }
  DrawShape(dc, path, kind == ArcKind::Arc ? nullptr : &path);
  return TRUE;
}
}  // namespace

BOOL Arc(HDC h, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return DrawArc(h, "Arc", ArcKind::Arc, l, t, r, b, x1, y1, x2, y2);
}
BOOL ArcTo(HDC h, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return DrawArc(h, "ArcTo", ArcKind::Arc, l, t, r, b, x1, y1, x2, y2, true);
}
BOOL Chord(HDC h, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return DrawArc(h, "Chord", ArcKind::Chord, l, t, r, b, x1, y1, x2, y2);
}
BOOL Pie(HDC h, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return DrawArc(h, "Pie", ArcKind::Pie, l, t, r, b, x1, y1, x2, y2);
}

// The system colours of (HBRUSH)(COLOR_xxx + 1): the classic Windows scheme.
static bool SysColorBrush(HBRUSH b, COLORREF* c) {
  uintptr_t v = (uintptr_t)b;
  if (v == 0 || v > 31) return false;
  static const COLORREF table[31] = {
      RGB(200, 200, 200), RGB(0, 128, 128), RGB(0, 0, 128), RGB(128, 128, 128), RGB(192, 192, 192),
      RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255),
      RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128), RGB(255, 255, 255),
      RGB(240, 240, 240), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0), RGB(192, 192, 192),
      RGB(255, 255, 255), RGB(64, 64, 64), RGB(227, 227, 227), RGB(0, 0, 0), RGB(255, 255, 225),
      RGB(0, 0, 0), RGB(0, 102, 204), RGB(16, 132, 208), RGB(181, 181, 181), RGB(51, 153, 255),
      RGB(240, 240, 240)};
  *c = table[v - 1];
  return true;
}

static bool BrushFor(PlatDC* dc, HBRUSH hb, BrushObj* out) {
  COLORREF sys;
  if (auto* b = As<BrushObj>(hb, OBJ_BRUSH)) {
    *out = *b;
    if (hb == (HBRUSH)Stock(DC_BRUSH)) out->color = dc->st.dcBrush;
    return true;
  }
  if (SysColorBrush(hb, &sys)) {
    out->style = BS_SOLID;
    out->color = sys;
    return true;
  }
  return false;
}

// Fills device rectangles with a brush as a plain copy (PATCOPY).
static void FillDevice(PlatDC* dc, const QRegion& rgn, const BrushObj& b) {
  if (BrushIsNull(b)) return;
  // A solid brush on the device's own image: its pixels written straight, as the hairlines'.
  if (b.style == BS_SOLID && dc->base.isIdentity() && OwnImageTarget(dc, Color(dc, b.color))) {
    FillRectsToImage(dc->hair, rgn.begin(), rgn.end());
    return;
  }
  QPainter* p = Target(dc, false);
  if (!p) return;
  int rop = dc->st.rop2;
  dc->st.rop2 = R2_COPYPEN;  // FillRect ignores the ROP2 mode
  QBrush q = MakeQBrush(dc, b);
  if (b.style == BS_HATCHED && dc->st.bkMode == OPAQUE)
    for (const QRect& r : rgn) p->fillRect(r, Color(dc, dc->st.bk));
  for (const QRect& r : rgn) p->fillRect(r, q);
  dc->st.rop2 = rop;
}

int FillRect(HDC h, const RECT* r, HBRUSH hb) {
  PlatDC* dc = AsDc(h);
  if (!dc || !r) return 0;
  BrushObj b;
  if (!BrushFor(dc, hb, &b)) return 0;
  Log(dc, "FillRect", {r->left, r->top, r->right, r->bottom, (long)b.color});
  FillDevice(dc, QRegion(ToDevRect(dc->st, r->left, r->top, r->right, r->bottom)), b);
  return 1;
}

int FrameRect(HDC h, const RECT* r, HBRUSH hb) {
  PlatDC* dc = AsDc(h);
  if (!dc || !r) return 0;
  BrushObj b;
  if (!BrushFor(dc, hb, &b)) return 0;
  Log(dc, "FrameRect", {r->left, r->top, r->right, r->bottom, (long)b.color});
  QRect d = ToDevRect(dc->st, r->left, r->top, r->right, r->bottom);
  if (d.isEmpty()) return 1;
  QRegion rg(d);
  rg -= QRegion(d.adjusted(1, 1, -1, -1));
  FillDevice(dc, rg, b);
  return 1;
}

static void InvertDevice(PlatDC* dc, const QRegion& rgn) {
  QPainter* p = Target(dc, true, rgn.boundingRect());
  if (!p) return;
  p->setCompositionMode(QPainter::RasterOp_NotDestination);
  for (const QRect& r : rgn) p->fillRect(r, Qt::black);
  ResetRop(p);
}

BOOL InvertRect(HDC h, const RECT* r) {
  PlatDC* dc = AsDc(h);
  if (!dc || !r) return FALSE;
  Log(dc, "InvertRect", {r->left, r->top, r->right, r->bottom});
  InvertDevice(dc, QRegion(ToDevRect(dc->st, r->left, r->top, r->right, r->bottom)));
  return TRUE;
}

BOOL DrawFocusRect(HDC h, const RECT* r) {
  PlatDC* dc = AsDc(h);
  if (!dc || !r) return FALSE;
  Log(dc, "DrawFocusRect", {r->left, r->top, r->right, r->bottom});
  QRect d = ToDevRect(dc->st, r->left, r->top, r->right, r->bottom);
  QRegion dots;
  for (int x = d.left(); x < d.left() + d.width(); x += 2) {
    dots += QRect(x, d.top(), 1, 1);
    dots += QRect(x, d.top() + d.height() - 1, 1, 1);
  }
  for (int y = d.top(); y < d.top() + d.height(); y += 2) {
    dots += QRect(d.left(), y, 1, 1);
    dots += QRect(d.left() + d.width() - 1, y, 1, 1);
  }
  InvertDevice(dc, dots);
  return TRUE;
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF c) {
  PlatDC* dc = AsDc(h);
  if (!dc) return CLR_INVALID;
  Log(dc, "SetPixel", {x, y, (long)c});
  QPoint d = ToDev(dc->st, x, y);
  if (dc->st.hasClip && !dc->st.clip.contains(d)) return CLR_INVALID;
  QPainter* p = Target(dc, false);
  if (!p) return CLR_INVALID;
  QColor q = Color(dc, c);
  p->fillRect(QRect(d, QSize(1, 1)), q);
  return RGB(q.red(), q.green(), q.blue());
}

BOOL SetPixelV(HDC h, int x, int y, COLORREF c) { return SetPixel(h, x, y, c) != CLR_INVALID; }

COLORREF GetPixel(HDC h, int x, int y) {
  PlatDC* dc = AsDc(h);
  if (!dc) return CLR_INVALID;
  QImage* img = dc->kind == DevKind::Memory ? dc->bitmapImg.get() : dc->image.get();
  if (!img) return CLR_INVALID;
  QPoint d = ToDev(dc->st, x, y);
  if (!img->rect().contains(d)) return CLR_INVALID;
  QRgb v = img->pixel(d);
  return RGB(qRed(v), qGreen(v), qBlue(v));
}

// ---- Regions drawn -----------------------------------------------------------------------
static QRegion LogicalRegionToDevice(PlatDC* dc, const QRegion& r) {
  if (dc->st.mapMode == MM_TEXT && dc->st.wOrg.x == 0 && dc->st.wOrg.y == 0 && dc->st.vOrg.x == 0 &&
      dc->st.vOrg.y == 0)
    return r;
  QRegion out;
  for (const QRect& q : r) out += ToDevRect(dc->st, q.left(), q.top(), q.left() + q.width(), q.top() + q.height());
  return out;
}

BOOL FillRgn(HDC h, HRGN rgn, HBRUSH hb) {
  PlatDC* dc = AsDc(h);
  BrushObj b;
  if (!dc || !As<RgnObj>(rgn, OBJ_REGION) || !BrushFor(dc, hb, &b)) return FALSE;
  QRect box = RegionOf(rgn).boundingRect();
  Log(dc, "FillRgn", {box.left(), box.top(), box.left() + box.width(), box.top() + box.height(), (long)b.color});
  FillDevice(dc, LogicalRegionToDevice(dc, RegionOf(rgn)), b);
  return TRUE;
}

BOOL PaintRgn(HDC h, HRGN rgn) {
  PlatDC* dc = AsDc(h);
  if (!dc) return FALSE;
  return FillRgn(h, rgn, dc->st.brushH);
}

BOOL FrameRgn(HDC h, HRGN rgn, HBRUSH hb, int w, int hh) {
  PlatDC* dc = AsDc(h);
  BrushObj b;
  if (!dc || !As<RgnObj>(rgn, OBJ_REGION) || !BrushFor(dc, hb, &b)) return FALSE;
  QRegion r = LogicalRegionToDevice(dc, RegionOf(rgn));
  int dw = std::max(1, (int)std::lround(std::fabs(w * ScaleX(dc->st))));
  int dh = std::max(1, (int)std::lround(std::fabs(hh * ScaleY(dc->st))));
  QRegion inner = r;
  inner &= r.translated(dw, 0);
  inner &= r.translated(-dw, 0);
  inner &= r.translated(0, dh);
  inner &= r.translated(0, -dh);
  Log(dc, "FrameRgn", {w, hh});
  FillDevice(dc, r - inner, b);
  return TRUE;
}

BOOL InvertRgn(HDC h, HRGN rgn) {
  PlatDC* dc = AsDc(h);
  if (!dc || !As<RgnObj>(rgn, OBJ_REGION)) return FALSE;
  Log(dc, "InvertRgn", {});
  InvertDevice(dc, LogicalRegionToDevice(dc, RegionOf(rgn)));
  return TRUE;
}
