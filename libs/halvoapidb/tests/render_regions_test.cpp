// Paint regions: outlines filled in one call with the fill rule and raster operation of the
// group's sub-kind, the fill colour from tag 212, hidden boundaries and outline colours.
#include <gtest/gtest.h>

#include <cmath>

#include "render_fixture.h"

using namespace qtest;

namespace {

using Pts = std::vector<long>;

QorvElement Group(int sub, int colour, uint16_t kind = QORV_GROUP) {
  QorvElement g = OfKind(kind);
  SetI16(g, 2, (int16_t)sub);
  SetI16(g, QE_COLOR, (int16_t)colour);
  return g;
}

QorvElement Sub(QorvElement e, int sub) {
  SetI16(e, 2, (int16_t)sub);
  return e;
}

// A closed square of four lines; the first starts a new outline.
void Square(Db& db, QorvElemNode* g, double x, double y, double side, int layer = 0) {
  db.Member(g, Sub(Line(x, y, x + side, y, 0, layer), 104));
  db.Member(g, Line(x + side, y, x + side, y + side, 0, layer));
  db.Member(g, Line(x + side, y + side, x, y + side, 0, layer));  // the walk follows the ends
  db.Member(g, Line(x, y, x, y + side, 0, layer));
}

TEST(Regions, ARingOfTwoCirclesByFillRule) {
  for (int sub : {100, 101}) {
    SCOPED_TRACE(sub);
    Paint t;
    QorvElemNode* g = t.Add(Group(sub, 5));
    t.db.Member(g, Circle(100, 100, 50));
    t.db.Member(g, Sub(Circle(100, 100, 20), 104));
    t.Draw();
    auto polys = t.Calls("PolyPolygon");
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].args[0], 2);  // two outlines in one call
    EXPECT_EQ(polys[0].brushColor, RGB(5, 10, 250));
    auto modes = t.Args("SetPolyFillMode");
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back()[0], sub == 100 ? ALTERNATE : WINDING);
    // The hole of the even-odd rule; both circles run the same way, so winding fills it.
    EXPECT_EQ(GetPixel(t.dc, 100, 100), sub == 100 ? RGB(255, 255, 255) : RGB(5, 10, 250));
    EXPECT_EQ(GetPixel(t.dc, 100, 65), RGB(5, 10, 250));
  }
}

TEST(Regions, MergeOverABackgroundAndTheFillColourTag) {
  Paint t;
  QorvElemNode* red = t.Add(Group(100, 5));
  Square(t.db, red, 10, 10, 100);
  QorvSetTag(red, 212, (int)RGB(255, 0, 0));
  QorvElemNode* blue = t.Add(Group(102, 5));
  Square(t.db, blue, 60, 60, 100);
  QorvSetTag(blue, 212, (int)RGB(0, 0, 255));
  QorvElemNode* black = t.Add(Group(102, 5));
  Square(t.db, black, 150, 150, 30);
  QorvSetTag(black, 212, 0);
  SetColour(&t.db.h, 5, 0, 0, 0);
  t.Draw();
  auto polys = t.Calls("PolyPolygon");
  ASSERT_EQ(polys.size(), 3u);
  EXPECT_EQ(polys[0].brushColor, RGB(255, 0, 0));
  EXPECT_EQ(polys[1].rop2, R2_MERGEPEN);
  EXPECT_EQ(polys[2].rop2, R2_COPYPEN);  // black always copies
  EXPECT_EQ(GetPixel(t.dc, 80, 120), RGB(255, 0, 255));  // red OR blue
  EXPECT_EQ(GetPixel(t.dc, 140, 90), RGB(255, 255, 255));  // blue OR white
  EXPECT_EQ(GetPixel(t.dc, 165, 35), RGB(0, 0, 0));
}

TEST(Regions, AHiddenBoundaryLayerSuppressesTheFill) {
  Paint t;
  QorvElemNode* g = t.Add(Group(100, 5));
  Square(t.db, g, 10, 10, 50);
  t.db.Member(g, Sub(Line(100, 100, 150, 100, 0, 9), 104));
  t.db.Member(g, Line(150, 100, 100, 150, 0, 0));
  t.db.Member(g, Line(100, 150, 100, 100, 0, 0));
  QorvGetDbInfoPtr(0, &t.db.h)->layers.show[0] &= ~(1 << 9);
  t.Draw();
  EXPECT_TRUE(t.Calls("PolyPolygon").empty());
  QorvGetDbInfoPtr(0, &t.db.h)->layers.show[0] |= 1 << 9;
  t.Draw();
  EXPECT_EQ(t.Calls("PolyPolygon").size(), 1u);
}

TEST(Regions, OutlineColoursOfTheGroupAndOfNestedGroups) {
  for (int override : {0, 1}) {
    SCOPED_TRACE(override);
    Paint t;
    QorvElemNode* g = t.Add(Group(100, 5));
    Square(t.db, g, 10, 10, 50);
    QorvSetTag(g, 213, 3);
    QorvElemNode* nested = t.db.Member(g, Group(0, 5));
    ASSERT_NE(nested, nullptr);
    QorvSetTag(nested, 213, 4);
    Square(t.db, nested, 100, 100, 40);
    if (override) t.p.colourOverride = 1, t.p.overrideColour = 6;
    t.Draw();
    auto polys = t.Calls("PolyPolygon");
    ASSERT_EQ(polys.size(), 1u);
    std::vector<COLORREF> outline;
    for (const auto& c : t.Calls("Polyline")) outline.push_back(c.penColor);
    ASSERT_FALSE(outline.empty());
    // Outlines follow the fill; under the draw colour override every outline is drawn in it.
    if (!override) EXPECT_EQ(outline.front(), RGB(3, 6, 252));
    EXPECT_EQ(outline.back(), override ? RGB(6, 12, 249) : RGB(4, 8, 251));
  }
}

TEST(Regions, ARegionOf150OutlinesIsFilledWhole) {
  Paint t(400, 400);
  QorvElemNode* g = t.Add(Group(100, 5));
  for (int i = 0; i < 150; ++i) Square(t.db, g, 10 + (i % 15) * 25, 10 + (i / 15) * 25, 20);
  t.Draw();
  auto polys = t.Calls("PolyPolygon");
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0].args[0], 150);
  EXPECT_EQ(GetPixel(t.dc, 10 + 14 * 25 + 10, 400 - (10 + 9 * 25 + 10)), RGB(5, 10, 250));  // the last square
}

}  // namespace
