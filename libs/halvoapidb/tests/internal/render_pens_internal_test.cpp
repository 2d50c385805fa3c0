// Pens, colours, widths and line styles; the stroke buffer and the dash walker.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/library.h"
#include "render/render.h"

using namespace qorv;
using namespace qorv::render;

namespace {

using Pts = std::vector<long>;

// A draw under way on a recording device, without the page painter.
struct Rig {
  QorvDbHandle h{};
  QorvDrawParam p{};
  HDC dc;
  std::unique_ptr<QorvSurface> surface;
  QorvRenderState& rs = State();

  Rig() {
    QorvCreateDB(&h);
    dc = plat::CreateRecordingDC(400, 400);
    surface = std::make_unique<QorvSurface>(nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
    surface->AttachDC(dc, nullptr, nullptr);
    p.scale = 1, p.paperScale = 1, p.dotsPerMm = 1, p.originY = 400;
    p.deviceRect[2] = 400, p.deviceRect[3] = 400;
    p.viewTopLeft[1] = 400, p.viewBottomRight[0] = 400;
    p.widthMode = 1;
    rs = QorvRenderState{};
    rs.surface = surface.get(), rs.h = &h, rs.p = &p, rs.dc = dc;
    AllocStrokeBuffer();
    p.dashPhase = -1;
    QorvDbInfo* info = HeaderOf(&h);
    for (int i = 0; i < 257; ++i) Colour(i, i % 256, 100, 200);
    Colour(0, 250, 250, 250);
    info->penWidth[1] = 0.35, info->penWidth[2] = 0.5, info->penWidth[3] = 1.4, info->penWidth[4] = 2.0;
  }
  ~Rig() {
    SelectElementPen(rs, nullptr, -1, 0, 0, 0);
    FreeStrokeBuffer();
    surface.reset();
    DeleteDC(dc);
    QorvDeleteDB(&h);
  }
  void Colour(int i, int r, int g, int b) {
    QorvColorEntry& c = HeaderOf(&h)->colors[i];
    c.red = r, c.green = g, c.blue = b;
  }
  void Style(int i, std::vector<double> dashes) {
    QorvLineStyle& s = HeaderOf(&h)->styles[i];
    s.count = (int)dashes.size();
    for (size_t k = 0; k < dashes.size() && k < 16; ++k) s.dash[k] = dashes[k];
  }
  std::vector<Pts> Lines() {
    std::vector<Pts> out;
    for (auto& c : plat::RecordedCalls(dc)) {
      if (c.name == "Polyline") out.push_back(c.args);
      if (c.name == "LineTo") out.push_back(c.args);
    }
    return out;
  }
};

TEST(RenderPens, ColoursOutOfRangeClashesAndWhite) {
  Rig r;
  struct Case {
    int index, clash, zeroWhite;
    COLORREF pen, fill;
  } cases[] = {
      {300, 0, 0, RGB(7, 100, 200), RGB(7, 100, 200)},
      {-1, 0, 0, RGB(7, 100, 200), RGB(7, 100, 200)},
      // Colour 9 made equal to the background below.
      {9, 0, 0, RGB(250, 250, 250), RGB(250, 250, 250)},
      {9, 1, 0, RGB(234, 234, 234), RGB(218, 218, 218)},
      {9, 2, 0, RGB(5, 5, 5), RGB(5, 5, 5)},
      {0, 1, 0, RGB(250, 250, 250), RGB(250, 250, 250)},
      {0, 0, 1, RGB(255, 255, 255), RGB(255, 255, 255)},
  };
  r.Colour(9, 250, 250, 250);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    r.p.clashMode = c.clash, r.p.colourZeroWhite = c.zeroWhite;
    PenState ps;
    SelectElementPen(r.rs, &ps, 0, c.index, -1, 0);
    EXPECT_EQ((COLORREF)r.p.penColour, c.pen);
    EXPECT_EQ(LookupFillColour(r.rs, 0, c.index), c.fill);
  }
  // A dark clash colour is shifted up for both.
  r.Colour(0, 10, 20, 30);
  r.Colour(9, 10, 20, 30);
  r.p.clashMode = 1;
  SelectElementPen(r.rs, nullptr, 0, 9, -1, 0);
  EXPECT_EQ((COLORREF)r.p.penColour, RGB(26, 36, 46));
  EXPECT_EQ(LookupFillColour(r.rs, 0, 9), RGB(26, 36, 46));
  // Inverting for pens does not happen under XOR drawing; for fills it does.
  r.p.clashMode = 2, r.p.xorDraw = 1;
  SelectElementPen(r.rs, nullptr, 0, 9, -1, 0);
  EXPECT_EQ((COLORREF)r.p.penColour, RGB(26, 36, 46));
  EXPECT_EQ(LookupFillColour(r.rs, 0, 9), RGB(245, 235, 225));
}

TEST(RenderPens, ViewWidthsAndMillimetreWidths) {
  Rig r;
  r.p.widthMode = 2;
  const int expect[] = {0, 2, 3, 4};
  for (int w = 1; w <= 4; ++w) {
    SelectElementPen(r.rs, nullptr, 0, 5, w, 0);
    EXPECT_EQ(r.p.penWidth, expect[w - 1]) << w;
  }
  r.p.widthMode = 0, r.p.dotsPerMm = 10;
  SelectElementPen(r.rs, nullptr, 0, 5, 3, 0);
  EXPECT_EQ(r.p.penWidth, 14);
  SelectElementPen(r.rs, nullptr, 0, 5, 16, 0);  // no such width: a hairline
  EXPECT_EQ(r.p.penWidth, 0);
  // A replacement colour table: its colours, and a width in millimetres in the name text.
  std::vector<QorvColorEntry> table(257);
  table[6].red = 1, table[6].green = 2, table[6].blue = 3;
  std::strcpy(table[6].name, "0.75");
  r.rs.colourTable = table.data();
  SelectElementPen(r.rs, nullptr, 0, 6, 3, 0);
  EXPECT_EQ(r.p.penWidth, 7);
  EXPECT_EQ((COLORREF)r.p.penColour, RGB(1, 2, 3));
  r.rs.colourTable = nullptr;
}

TEST(RenderPens, DashListsInThousandthsOfADeviceUnit) {
  Rig r;
  r.Style(3, {3.0, 1.0});
  r.p.dotsPerMm = 2;
  SelectElementPen(r.rs, nullptr, 0, 5, -1, 3);
  EXPECT_EQ(r.p.dashCount, 2);
  EXPECT_EQ(r.p.dashLengths[0], 6000);
  EXPECT_EQ(r.p.dashLengths[1], 2000);
  r.p.dotsPerMm = 0.2;
  SelectElementPen(r.rs, nullptr, 0, 6, -1, 3);
  EXPECT_EQ(r.p.dashLengths[0], 1000);
  EXPECT_EQ(r.p.dashLengths[1], 1000);
  // Styles that cannot be walked draw solid.
  r.Style(4, {0.0, 0.0});
  r.Style(5, std::vector<double>(17, 1.0));
  for (int style : {4, 5, 40}) {
    SelectElementPen(r.rs, nullptr, 0, 7, -1, style);
    EXPECT_EQ(r.p.dashCount, 0) << style;
  }
}

TEST(RenderPens, FourPensAreCachedAndTheFifthReplacesTheLast) {
  Rig r;
  for (int c = 1; c <= 4; ++c) SelectElementPen(r.rs, nullptr, 0, c, -1, 0);
  QorvRef slot3 = r.p.penCache[3].pen;
  for (int i = 0; i < 4; ++i) EXPECT_NE(r.p.penCache[i].pen, 0u) << i;
  SelectElementPen(r.rs, nullptr, 0, 2, -1, 0);  // a hit: nothing new
  EXPECT_EQ(r.p.penCache[3].pen, slot3);
  SelectElementPen(r.rs, nullptr, 0, 5, -1, 0);
  EXPECT_EQ(r.p.penCache[3].colour, (uint32_t)RGB(5, 100, 200));
  EXPECT_EQ(r.p.penCache[0].colour, (uint32_t)RGB(1, 100, 200));
  SelectElementPen(r.rs, nullptr, -1, 0, 0, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.p.penCache[i].pen, 0u);
  EXPECT_EQ(r.p.savedPen, 0u);
}

TEST(RenderStrokes, JoinedSegmentsMakeOnePolylineAndAZeroSegmentADot) {
  Rig r;
  SelectElementPen(r.rs, nullptr, 0, 5, -1, 0);
  plat::ClearRecordedCalls(r.dc);
  AddStrokeSegment(r.rs, 10, 10, 20, 10, -10, 0);
  AddStrokeSegment(r.rs, 20, 10, 20, 30, 0, -20);
  AddStrokeSegment(r.rs, 50, 50, 50, 50, 0, 0);  // not joined: the first polyline goes out
  FlushStroke(r.rs);
  EXPECT_EQ(r.Lines(), (std::vector<Pts>{{10, 10, 20, 10, 20, 30}, {50, 50, 50, 50}, {50, 50, 51, 50}}));
}

TEST(RenderStrokes, DashesRunOnAcrossACornerAndAcrossElements) {
  Rig r;
  r.Style(2, {4.0, 2.0});
  SelectElementPen(r.rs, nullptr, 0, 5, -1, 2);
  plat::ClearRecordedCalls(r.dc);
  // 0..10 along x, then 10 up: dashes of 4, gaps of 2.
  AddStrokeSegment(r.rs, 0, 100, 10, 100, -10, 0);
  AddStrokeSegment(r.rs, 10, 100, 10, 90, 0, 10);
  FlushStroke(r.rs);
  // The next element joins at (10, 90): the pattern goes on where it stopped.
  AddStrokeSegment(r.rs, 10, 90, 10, 80, 0, 10);
  FlushStroke(r.rs);
  auto lines = r.Lines();
  EXPECT_EQ(lines, (std::vector<Pts>{{0, 100, 4, 100},
                                     {6, 100, 10, 100},
                                     {10, 98, 10, 94},
                                     {10, 92, 10, 90},
                                     {10, 90, 10, 88},
                                     {10, 86, 10, 82},
                                     {10, 80, 10, 80}}));
}

TEST(RenderStrokes, AFarDashedSegmentIsCutBeyondTheDevice) {
  Rig r;
  r.Style(2, {4.0, 2.0});
  SelectElementPen(r.rs, nullptr, 0, 5, -1, 2);
  plat::ClearRecordedCalls(r.dc);
  // 2e9 units long: walked only within a device size around the device.
  AddStrokeSegment(r.rs, -2000000000, 200, 0, 200, -2e9, 0);
  FlushStroke(r.rs);
  auto lines = r.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.size(), 200u);
  for (auto& l : lines) EXPECT_GE(l[0], -401) << l[0];
  // The phase after it is that of the whole length: 2e9 = 333,333,333 periods + 2.
  EXPECT_EQ(r.p.dashPhase, 0);
}

// A dashed stroke off the device that a gap ends: without a repeated point it makes no
// drawing call at all; with one its dot is still drawn, off the device as it is (the device
// remembers the last pixel a line set, so even a dot nobody sees changes the next line).
TEST(RenderStrokes, AnOffDeviceDashedStrokeDrawsOnlyItsDots) {
  Rig r;
  r.Style(2, {4.0, 2.0});
  SelectElementPen(r.rs, nullptr, 0, 5, -1, 2);
  plat::ClearRecordedCalls(r.dc);
  AddStrokeSegment(r.rs, -500, -500, -480, -500, -20, 0);
  AddStrokeSegment(r.rs, 10, 10, 20, 10, -10, 0);  // not joined: the first stroke goes out
  EXPECT_TRUE(r.Lines().empty());
  AddStrokeSegment(r.rs, -500, -500, -500, -500, 0, 0);
  AddStrokeSegment(r.rs, -500, -500, -480, -500, -20, 0);
  AddStrokeSegment(r.rs, 10, 10, 20, 10, -10, 0);
  // The stroke on the device goes out first, then the far one's dot.
  EXPECT_EQ(r.Lines(), (std::vector<Pts>{{10, 10, 14, 10}, {16, 10, 20, 10}, {-500, -500, -499, -500}}));
}

}  // namespace
