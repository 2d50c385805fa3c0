// Hairline polylines: what lands on the image is what the painter's own polyline through
// the same points draws, whatever repeats and straight runs of unit steps the points hold.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "internal/qtdc.h"
#include "plat/gdi.h"

namespace {

constexpr int kSize = 40;

QImage PainterPolyline(const std::vector<POINT>& pts, Qt::PenCapStyle cap) {
  QImage img(kSize, kSize, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  QPen pen(QColor(200, 0, 0), 1);
  pen.setCosmetic(true);
  pen.setCapStyle(cap);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  std::vector<QPointF> q;
  for (const POINT& pt : pts) q.emplace_back(pt.x, pt.y);
  p.drawPolyline(q.data(), (int)q.size());
  return img;
}

}  // namespace

TEST(Polyline, HairlinesDrawWhatThePainterDrawsThroughTheSamePoints) {
  const std::vector<std::vector<POINT>> cases = {
      {{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}},                      // a run along an axis
      {{5, 5}, {6, 6}, {7, 7}, {8, 8}, {8, 9}, {8, 10}},              // a diagonal run, then a turn
      {{5, 5}, {5, 5}, {6, 5}, {6, 5}, {7, 6}, {7, 6}},               // repeats inside and at the end
      {{20, 20}, {20, 20}, {20, 20}},                                 // one point over and over
      {{3, 30}, {4, 29}, {5, 29}, {6, 28}, {8, 27}, {9, 27}, {10, 27}},  // a curve's chain of short chords
      {{30, 5}, {29, 6}, {28, 7}, {28, 7}, {27, 8}, {20, 12}, {19, 12}},  // mixed, with a long step
      {{10, 35}, {11, 35}, {10, 35}, {11, 35}},                       // doubling back
  };
  const struct {
    DWORD style;
    Qt::PenCapStyle cap;
  } pens[] = {{PS_SOLID, Qt::FlatCap}, {PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, Qt::SquareCap}};
  for (const auto& pen : pens) {
    for (size_t c = 0; c < cases.size(); ++c) {
      SCOPED_TRACE(testing::Message() << "case " << c << " style " << pen.style);
      HDC dc = plat::CreateImageDC(kSize, kSize);
      LOGBRUSH lb{BS_SOLID, RGB(200, 0, 0), 0};
      HPEN hp = (pen.style & PS_GEOMETRIC) ? ExtCreatePen(pen.style, 1, &lb, 0, nullptr)
                                           : CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
      HGDIOBJ old = SelectObject(dc, hp);
      ASSERT_TRUE(Polyline(dc, cases[c].data(), (int)cases[c].size()));
      const QImage want = PainterPolyline(cases[c], pen.cap);
      const QImage* got = plat::DCImage(dc);
      int wrong = 0;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) wrong += (got->pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF);
      EXPECT_EQ(wrong, 0);
      SelectObject(dc, old);
      DeleteObject(hp);
      DeleteDC(dc);
    }
  }
}
