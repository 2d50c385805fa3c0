// Hairlines: a segment paints its first point and the pixels up to its last point, which it
// leaves out; across the long axis the nearest pixel, a tie going toward the segment's end.
// The image path, the painter path (windows) and far-reaching segments all paint the same.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <climits>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "internal/qtdc.h"
#include "plat/gdi.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;
constexpr COLORREF kInk = RGB(200, 0, 0);

Pixels Inked(const QImage& img) {
  Pixels out;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) out.insert({x, y});
  return out;
}

HPEN Pen(bool squareEnds) {
  LOGBRUSH lb{BS_SOLID, kInk, 0};
  return squareEnds ? ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 1, &lb, 0, nullptr)
                    : CreatePen(PS_SOLID, 1, kInk);
}

// The pixels of a polyline drawn on an image device of the given size.
Pixels OnImage(const std::vector<POINT>& pts, int w = 40, int h = 40, bool squareEnds = false,
               HRGN clip = nullptr) {
  HDC dc = plat::CreateImageDC(w, h);
  HPEN pen = Pen(squareEnds);
  HGDIOBJ old = SelectObject(dc, pen);
  if (clip) SelectClipRgn(dc, clip);
  EXPECT_TRUE(Polyline(dc, pts.data(), (int)pts.size()));
  Pixels out = Inked(*plat::DCImage(dc));
  SelectObject(dc, old);
  DeleteObject(pen);
  DeleteDC(dc);
  return out;
}

// The same through a device over an outside painter (the window paint path).
Pixels OnPainter(const std::vector<POINT>& pts, int w, int h, HRGN clip = nullptr) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter painter(&img);
    HDC dc = plat::CreatePainterDC(&painter, w, h);
    HPEN pen = Pen(false);
    HGDIOBJ old = SelectObject(dc, pen);
    if (clip) SelectClipRgn(dc, clip);
    EXPECT_TRUE(Polyline(dc, pts.data(), (int)pts.size()));
    SelectObject(dc, old);
    DeleteObject(pen);
    plat::ReleasePainterDC(dc);
  }
  return Inked(img);
}

}  // namespace

TEST(Hairline, PaintsFromTheFirstPointUpToTheLast) {
  const struct {
    std::vector<POINT> pts;
    Pixels want;
  } cases[] = {
      {{{5, 5}, {10, 5}}, {{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}},
      {{{10, 5}, {5, 5}}, {{10, 5}, {9, 5}, {8, 5}, {7, 5}, {6, 5}}},
      {{{5, 5}, {5, 8}}, {{5, 5}, {5, 6}, {5, 7}}},
      // Slope 0.4: the nearest row at each column.
      {{{5, 5}, {10, 7}}, {{5, 5}, {6, 5}, {7, 6}, {8, 6}, {9, 7}}},
      // Ties (the true line halfway between two pixels) go toward the end.
      {{{0, 0}, {4, 2}}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {{{4, 2}, {0, 0}}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {{{3, 10}, {5, 2}}, {{3, 10}, {3, 9}, {4, 8}, {4, 7}, {4, 6}, {4, 5}, {5, 4}, {5, 3}}},
      // Corners are painted by the segment they start; the last point is left out.
      {{{2, 2}, {5, 2}, {5, 5}}, {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}, {5, 4}}},
      // A segment of no length paints nothing.
      {{{7, 7}, {7, 7}}, {}},
      {{{7, 7}, {7, 7}, {8, 7}}, {{7, 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from (" << c.pts[0].x << "," << c.pts[0].y << ") through " << c.pts.size());
    EXPECT_EQ(OnImage(c.pts), c.want);
    EXPECT_EQ(OnPainter(c.pts, 40, 40), c.want);
  }
  // Square ends paint the last point as well; a polyline of no length still nothing.
  EXPECT_EQ(OnImage({{5, 5}, {8, 5}}, 40, 40, true), (Pixels{{5, 5}, {6, 5}, {7, 5}, {8, 5}}));
  EXPECT_EQ(OnImage({{5, 5}, {5, 5}}, 40, 40, true), Pixels{});
}

TEST(Hairline, ImageAndPainterAgreeAndSegmentsAreCutToTheDevice) {
  std::srand(11);
  for (int t = 0; t < 300; ++t) {
    SCOPED_TRACE(t);
    // Polylines reaching well outside a 48 x 40 device, some of them far outside.
    std::vector<POINT> pts;
    const int n = 2 + std::rand() % 5, reach = t % 3 == 0 ? 400 : 80;
    for (int i = 0; i < n; ++i) pts.push_back({std::rand() % (2 * reach) - reach + 24, std::rand() % (2 * reach) - reach + 20});
    const Pixels small = OnImage(pts, 48, 40);
    EXPECT_EQ(OnPainter(pts, 48, 40), small);
    // The same polyline on a device that holds all of it, seen through the small one.
    std::vector<POINT> moved = pts;
    for (POINT& p : moved) p.x += reach, p.y += reach;
    Pixels inside;
    for (const auto& [x, y] : OnImage(moved, 48 + 2 * reach, 40 + 2 * reach))
      if (x - reach >= 0 && x - reach < 48 && y - reach >= 0 && y - reach < 40) inside.insert({x - reach, y - reach});
    EXPECT_EQ(small, inside);
  }
}

TEST(Hairline, ClipRegionsAndCoordinatesAtTheLimits) {
  // Two rectangles of clip: only what lies in them, on both paths.
  HRGN clip = CreateRectRgn(0, 0, 10, 40);
  HRGN second = CreateRectRgn(20, 0, 30, 40);
  CombineRgn(clip, clip, second, RGN_OR);
  const std::vector<POINT> across = {{0, 5}, {39, 5}, {0, 30}};
  const Pixels clipped = OnImage(across, 40, 40, false, clip);
  for (const auto& [x, y] : clipped) EXPECT_TRUE(x < 10 || (x >= 20 && x < 30)) << x << "," << y;
  EXPECT_TRUE(clipped.count({0, 5}) && clipped.count({25, 5}) && !clipped.count({15, 5}));
  EXPECT_EQ(OnPainter(across, 40, 40, clip), clipped);
  DeleteObject(second);
  DeleteObject(clip);

  // Lines from one end of the coordinate range to the other: the rows and columns they
  // cross, at once.
  const long lo = -2147483647L - 1, hi = 2147483647L;
  Pixels row = OnImage({{(int)lo, 10}, {(int)hi, 10}});
  EXPECT_EQ(row.size(), 40u);
  EXPECT_TRUE(row.count({0, 10}) && row.count({39, 10}));
  Pixels diagonal = OnImage({{(int)lo, (int)lo}, {(int)hi, (int)hi}});
  EXPECT_EQ(diagonal.size(), 40u);
  EXPECT_TRUE(diagonal.count({0, 0}) && diagonal.count({39, 39}));
}

TEST(Hairline, PolygonOutlinesCloseOnTheirFirstPoint) {
  HDC dc = plat::CreateImageDC(20, 20);
  HPEN pen = CreatePen(PS_SOLID, 1, kInk);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
  HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
  const POINT box[4] = {{2, 2}, {10, 2}, {10, 8}, {2, 8}};
  ASSERT_TRUE(Polygon(dc, box, 4));
  const QImage& img = *plat::DCImage(dc);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool edge = (x >= 2 && x <= 10 && (y == 2 || y == 8)) || (y >= 2 && y <= 8 && (x == 2 || x == 10));
      const bool inside = x > 2 && x < 10 && y > 2 && y < 8;
      const QRgb want = edge ? 0xC80000u : inside ? 0x0000C8u : 0xFFFFFFu;
      EXPECT_EQ(img.pixel(x, y) & 0xFFFFFF, want) << x << "," << y;
    }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteDC(dc);
}

namespace {

// The pixels a polygon's interior fills (no outline) on an image device or through an
// outside painter.
Pixels Filled(const std::vector<POINT>& pts, int mode, bool painter, int size = 40, HRGN clip = nullptr) {
  QImage img(size, size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter* outside = painter ? new QPainter(&img) : nullptr;
  HDC dc = painter ? plat::CreatePainterDC(outside, size, size) : plat::CreateImageDC(size, size);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN)), oldBrush = SelectObject(dc, brush);
  SetPolyFillMode(dc, mode);
  if (clip) SelectClipRgn(dc, clip);
  EXPECT_TRUE(Polygon(dc, pts.data(), (int)pts.size()));
  Pixels out = painter ? Pixels{} : Inked(*plat::DCImage(dc));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
  if (painter) {
    plat::ReleasePainterDC(dc);
    delete outside;
    out = Inked(img);
  } else {
    DeleteDC(dc);
  }
  return out;
}

}  // namespace

TEST(PolygonFill, PixelsInsideLeftEdgesInRightEdgesOut) {
  // A right triangle: each row up to the slanted edge, the pixel on it left out.
  const Pixels triangle = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {0, 3}};
  EXPECT_EQ(Filled({{0, 0}, {4, 0}, {0, 4}}, ALTERNATE, false), triangle);
  EXPECT_EQ(Filled({{0, 4}, {4, 0}, {0, 0}}, WINDING, false), triangle);
  // A box fills its top and left rows, not its right and bottom ones.
  Pixels box;
  for (int y = 2; y < 6; ++y)
    for (int x = 3; x < 8; ++x) box.insert({x, y});
  EXPECT_EQ(Filled({{3, 2}, {8, 2}, {8, 6}, {3, 6}}, ALTERNATE, false), box);
  // A five-pointed star: its middle is inside by winding, outside by alternation.
  const std::vector<POINT> star = {{20, 2}, {31, 36}, {2, 15}, {38, 15}, {9, 36}};
  EXPECT_TRUE(Filled(star, WINDING, false).count({20, 20}));
  EXPECT_FALSE(Filled(star, ALTERNATE, false).count({20, 20}));
  EXPECT_TRUE(Filled(star, ALTERNATE, false).count({20, 6}));
}

TEST(PolygonFill, ImageAndPainterAgreeClippedAndBeyondTheDevice) {
  std::srand(5);
  HRGN clip = CreateRectRgn(0, 0, 15, 40);
  HRGN second = CreateRectRgn(25, 10, 40, 30);
  CombineRgn(clip, clip, second, RGN_OR);
  for (int t = 0; t < 200; ++t) {
    SCOPED_TRACE(t);
    std::vector<POINT> pts;
    const int n = 3 + std::rand() % 6;
    for (int i = 0; i < n; ++i) pts.push_back({std::rand() % 80 - 20, std::rand() % 80 - 20});
    const int mode = t % 2 ? WINDING : ALTERNATE;
    const Pixels plain = Filled(pts, mode, false);
    EXPECT_EQ(Filled(pts, mode, true), plain);
    // Cut by two rectangles of clip: the same pixels, less those outside them.
    Pixels want;
    for (const auto& [x, y] : plain)
      if (x < 15 || (x >= 25 && y >= 10 && y < 30)) want.insert({x, y});
    EXPECT_EQ(Filled(pts, mode, false, 40, clip), want);
    EXPECT_EQ(Filled(pts, mode, true, 40, clip), want);
  }
  DeleteObject(second);
  DeleteObject(clip);
  // Corners far beyond the device are still filled (by the painter).
  const Pixels huge = Filled({{-100000000, -100000000}, {100000000, -100000000}, {0, 100000000}}, ALTERNATE, false);
  EXPECT_EQ(huge.size(), 1600u);
}

namespace {

// The image a solid brush leaves after FillRect of each rectangle, on an image device or
// through an outside painter, the window's origin moved by (ox, oy).
QImage RectsFilled(const std::vector<RECT>& rects, bool painter, HRGN clip, int ox, int oy) {
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter* outside = painter ? new QPainter(&img) : nullptr;
  HDC dc = painter ? plat::CreatePainterDC(outside, 40, 30) : plat::CreateImageDC(40, 30);
  if (clip) SelectClipRgn(dc, clip);
  SetWindowOrgEx(dc, ox, oy, nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(10, 120, 230));
  for (const RECT& r : rects) FillRect(dc, &r, brush);
  DeleteObject(brush);
  if (painter) {
    plat::ReleasePainterDC(dc);
    delete outside;
  } else {
    img = plat::DCImage(dc)->convertToFormat(QImage::Format_RGB32);
    DeleteDC(dc);
  }
  return img;
}

}  // namespace

TEST(RectFill, ImageAndPainterAgreeClippedAndBeyondTheDevice) {
  HRGN clip = CreateRectRgn(0, 0, 12, 30);
  HRGN second = CreateRectRgn(20, 5, 40, 25);
  CombineRgn(clip, clip, second, RGN_OR);
  const std::vector<RECT> cases[] = {
      {{0, 0, 40, 30}},                                       // the whole device
      {{-1000, -1000, 1000, 1000}},                           // far beyond every edge
      {{3, 4, 9, 7}, {30, 20, 45, 40}, {-5, 10, 2, 12}},      // inside, past right/bottom, past left
      {{10, -3, 25, 1}, {39, 29, 40, 30}, {5, 5, 5, 9}},      // past the top, a corner pixel, empty
      {{-1000000000, 8, 1000000000, 9}},                      // a row reaching far both ways
      {{INT_MIN, 8, INT_MAX, 9}},                             // as far as the numbers go
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    for (HRGN c : {HRGN(nullptr), clip})
      for (int origin : {0, 7}) {
        SCOPED_TRACE(testing::Message() << i << (c ? " clipped" : "") << " origin " << origin);
        const QImage image = RectsFilled(cases[i], false, c, origin, origin);
        EXPECT_EQ(image, RectsFilled(cases[i], true, c, origin, origin));
        // Something of every case but the empty one shows, and nothing outside the clip.
        bool inked = false;
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 40; ++x) {
            const bool on = (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            inked |= on;
            if (!on) continue;
            if (c) {
              EXPECT_TRUE(x < 12 || (y >= 5 && y < 25)) << x << "," << y;
            }
            EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, 0x0A78E6u);
          }
        EXPECT_TRUE(inked);
      }
  DeleteObject(second);
  DeleteObject(clip);
}

TEST(Hairline, PolylinesAlongAndAcrossEveryEdgeAgreeOnBothPaths) {
  // Points on the device's first and last rows and columns, and one step beyond them: the
  // image path draws a polyline wholly inside in one run, any other segment by segment.
  const std::vector<POINT> cases[] = {
      {{0, 0}, {39, 0}, {39, 29}, {0, 29}, {0, 0}},         // around the border
      {{0, 0}, {39, 29}, {39, 0}, {0, 29}},                 // corner to corner
      {{0, 5}, {17, 0}, {39, 11}, {22, 29}, {0, 5}},        // touching each edge once
      {{-1, 5}, {17, 0}, {39, 11}, {22, 29}},               // one point a step left
      {{0, 5}, {17, -1}, {39, 11}, {22, 29}},               // a step above
      {{0, 5}, {17, 0}, {40, 11}, {22, 29}},                // a step right
      {{0, 5}, {17, 0}, {39, 11}, {22, 30}},                // a step below
      {{5, 5}, {5, 5}, {9, 5}, {9, 5}},                     // repeated points
      {{20, 15}, {20, 15}},                                 // no length at all
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Pixels image = OnImage(cases[i], 40, 30);
    EXPECT_EQ(OnPainter(cases[i], 40, 30), image);
    // Seen through a device that holds the whole polyline well inside.
    std::vector<POINT> moved = cases[i];
    for (POINT& p : moved) p.x += 5, p.y += 5;
    Pixels inside;
    for (const auto& [x, y] : OnImage(moved, 50, 40))
      if (x >= 5 && x < 45 && y >= 5 && y < 35) inside.insert({x - 5, y - 5});
    EXPECT_EQ(inside, image);
  }
  // Square ends paint the last point too, on the image path as on a larger device.
  const std::vector<POINT> bent = {{0, 0}, {39, 10}, {10, 29}};
  const Pixels square = OnImage(bent, 40, 30, true);
  EXPECT_TRUE(square.count({10, 29}));
  EXPECT_FALSE(OnImage(bent, 40, 30).count({10, 29}));
}
