// The exported device-context holder: its primitives in device units and the switch that
// suppresses them.
#include <gtest/gtest.h>

#include "halvoapidb/cadgraphics.h"
#include "plat/dc.h"

namespace {

using Args = std::vector<long>;

TEST(CadGraphics, PrimitivesInDeviceUnits) {
  HDC dc = plat::CreateRecordingDC(200, 200);
  CCadGraphics g;
  EXPECT_EQ(g.hdc, nullptr);
  EXPECT_EQ(g.drawingOff, 0);
  g.Attach(dc);
  g.Attach(dc);  // the same context again stays attached and alive
  plat::ClearRecordedCalls(dc);
  EXPECT_EQ(g.Circle(100, 100, 10), 0);
  auto ellipses = plat::RecordedCalls(dc, "Ellipse");
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_EQ(ellipses[0].args, (Args{90, 110, 110, 90}));

  EXPECT_EQ(g.Line(1, 2, 30, 40), 0);
  POINT three[3] = {{0, 0}, {10, 0}, {10, 10}};
  POINT one[1] = {{5, 5}};
  EXPECT_EQ(g.Polyline(one, 1), 0);
  EXPECT_EQ(g.Polyline(three, 3), 0);  // two segments, the triangle stays open
  std::vector<Args> moves, lines;
  for (const auto& c : plat::RecordedCalls(dc, "MoveToEx")) moves.push_back({c.args[0], c.args[1]});
  for (const auto& c : plat::RecordedCalls(dc, "LineTo")) lines.push_back(c.args);
  EXPECT_EQ(moves, (std::vector<Args>{{1, 2}, {0, 0}, {10, 0}}));
  EXPECT_EQ(lines, (std::vector<Args>{{1, 2, 30, 40}, {0, 0, 10, 0}, {10, 0, 10, 10}}));  // from, to
  EXPECT_TRUE(plat::RecordedCalls(dc, "Polyline").empty());

  HDC other = plat::CreateRecordingDC(50, 50);
  g.Polyline(other, three, 3);  // on the given context, as one polyline
  EXPECT_EQ(plat::RecordedCalls(other, "Polyline").size(), 1u);
  EXPECT_TRUE(plat::RecordedCalls(dc, "Polyline").empty());

  HPEN red = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
  HPEN before = g.SelectPen(red);
  EXPECT_EQ(g.SelectPen(before), red);

  // Copies share the context; the destructor leaves it alone.
  {
    CCadGraphics copy(g);
    EXPECT_EQ(copy.hdc, dc);
    CCadGraphics assigned;
    assigned = g;
    EXPECT_EQ(assigned.hdc, dc);
  }
  EXPECT_EQ(g.CreateDeviceResources(nullptr), 0);
  g.Resize(nullptr);
  g.DiscardDeviceResources();
  EXPECT_EQ(g.Arc() + g.Rect() + g.CreateFactory() + g.CreateSolidColorBrush(), 0);
  g.drawingOff = 1;
  plat::ClearRecordedCalls(dc);
  plat::ClearRecordedCalls(other);
  EXPECT_EQ(g.Line(0, 0, 5, 5), 0);
  EXPECT_EQ(g.Circle(5, 5, 5), 0);
  EXPECT_EQ(g.Polyline(three, 3), 0);
  EXPECT_EQ(g.Polyline(other, three, 3), 0);
  EXPECT_TRUE(plat::RecordedCalls(dc).empty());
  EXPECT_TRUE(plat::RecordedCalls(other).empty());
  DeleteObject(red);
  DeleteDC(other);
  DeleteDC(dc);
}

TEST(CadGraphics, AttachingAnotherContextLetsTheFirstGo) {
  HDC first = plat::CreateRecordingDC(20, 20);
  HDC second = plat::CreateRecordingDC(20, 20);
  CCadGraphics* g = new CCadGraphics;
  g->Attach(first);  // deleted by the next attach
  g->Attach(second);
  EXPECT_EQ(g->hdc, second);
  g->Line(0, 0, 3, 3);
  EXPECT_EQ(plat::RecordedCalls(second, "LineTo").size(), 1u);
  delete g;  // through the virtual destructor; second stays the caller's
  EXPECT_EQ(plat::RecordedCalls(second, "LineTo").size(), 1u);
  DeleteDC(second);
}

}  // namespace
