// One-pixel lines drawn by the platform itself, with the rule of the system the suite was
// made for: a segment paints its first point and every pixel up to its last point, which it
// leaves for the segment that follows; the pixel across the long axis is the nearest one to
// the true line, a tie going toward the segment's end.
#pragma once
#include <QColor>
#include <QRect>
#include <cstdint>
#include <vector>

#include "plat/gdi.h"

class QImage;
class QPainter;
class QRegion;

namespace plat::gdi {

// Where the pixels of a hairline go: a 32-bit image written directly, clipped to a list of
// rectangles (none: the whole image).
struct HairlineImage {
  uint32_t* bits = nullptr;
  qsizetype stride = 0;  // pixels per row
  QRect bound;           // the image, or the clip's bounding box inside it
  std::vector<QRect> rects;  // the clip's rectangles when it is more than one
  uint32_t pixel = 0;
};

// The image a hairline can be written to, or false when the device has none that takes
// direct writes (a widget, a printer, a monochrome bitmap).
bool HairlineImageOf(QImage* image, const QRegion* clip, QRgb colour, HairlineImage* out);

// The polyline through pts (each moved by (dx, dy)); lastPixel paints the final point too
// (square and round ends).
void HairlineToImage(const HairlineImage& target, const POINT* pts, int n, long dx, long dy, bool lastPixel);
// The same pixels through a painter (whatever it paints on), as runs of filled rectangles.
void HairlineToPainter(QPainter* painter, const QColor& colour, const QRect& device, const POINT* pts, int n,
                       long dx, long dy, bool lastPixel);

// The interior of polygons of device points (counts[i] points in ring i, each ring closed
// back to its first point): the pixels whose centres (whole coordinates, as for the
// hairlines) lie inside by the fill mode; a centre on an edge belongs to the area on its right
// and below, so the right and bottom edges of a box stay out. False, painting nothing, when a point lies
// beyond the range the exact arithmetic covers (the caller then fills another way).
bool FillToImage(const HairlineImage& target, const POINT* pts, const int* counts, int polys, bool winding);
// Rectangles filled with the target's colour, each limited to the target's box and clip.
void FillRectsToImage(const HairlineImage& target, const QRect* begin, const QRect* end);
bool FillToPainter(QPainter* painter, const QColor& colour, const QRect& device, const POINT* pts, const int* counts,
                   int polys, bool winding);

}  // namespace plat::gdi
