// Arcs, circles, terminators, point marks and dimension members as device calls.
#include <gtest/gtest.h>

#include <cmath>

#include "render_fixture.h"

using namespace qtest;

namespace {

using Pts = std::vector<long>;
const double kPi = 3.14159265358979323846;

QorvElement ArcRec(double cx, double cy, double r, double a0, double a1, int colour = 7) {
  QorvElement e = Arc(cx, cy, r, a0, a1);
  SetI16(e, QE_COLOR, (int16_t)colour);
  return e;
}

TEST(Shapes, ArcsTakeTheShortWayAndHugeAnglesAreReduced) {
  {
    Paint t(400, 400);
    t.Add(ArcRec(200, 200, 50, 350 * kPi / 180, 10 * kPi / 180));
    t.Draw();
    auto lines = t.Args("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    const Pts& a = lines[0];
    EXPECT_LT(a.size(), 2u * 10);  // a few chords through angle 0, not round the circle
    long maxX = 0;
    for (size_t i = 0; i < a.size(); i += 2) maxX = std::max(maxX, a[i]);
    EXPECT_EQ(maxX, 249);  // the chord nearest angle 0 lies just inside x = 250
  }
  Paint a(400, 400), b(400, 400);
  a.Add(ArcRec(200, 200, 50, 40 * kPi, 40.5 * kPi));
  b.Add(ArcRec(200, 200, 50, 0, kPi / 2));
  a.Draw();
  b.Draw();
  ASSERT_EQ(a.Args("Polyline").size(), 1u);
  EXPECT_EQ(a.Args("Polyline"), b.Args("Polyline"));
}

TEST(Shapes, SmallCirclesEndInADotAndFarCirclesAreCulled) {
  Paint t(400, 400);
  t.p.scale = 2;
  QorvElement c = Circle(50, 50, 1);
  SetI16(c, QE_COLOR, 7);
  t.Add(c);
  QorvElement far = Circle(5000, 5000, 10);
  SetI16(far, QE_COLOR, 7);
  t.Add(far);
  t.Draw();
  ASSERT_EQ(t.Args("Polyline").size(), 1u);  // the near circle's chords only
  auto dots = t.Args("LineTo");
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0], (Pts{102, 300, 103, 300}));  // at the end point (51, 50)
  // Alone, the far circle paints nothing and selects no pen.
  Paint u(400, 400);
  u.Add(far);
  u.Draw();
  EXPECT_TRUE(u.Args("Polyline").empty());
  EXPECT_TRUE(u.Calls("SelectObject").empty());
}

TEST(Shapes, ElementsBeyondTheViewPutNoPenOnTheDevice) {
  // Lines of colour 5 and 9 in turn, those of 9 far beyond the view but the last: the pens
  // of the far ones never reach the device, and every near line draws in its own colour.
  Paint t(200, 200);
  t.Add(ColouredLine(10, 10, 100, 10, 5));
  t.Add(ColouredLine(5000, 5000, 5100, 5000, 9));
  t.Add(ColouredLine(10, 20, 100, 20, 5));
  t.Add(ColouredLine(5000, 5010, 5100, 5010, 9));
  t.Add(ColouredLine(10, 30, 100, 30, 9));
  t.Draw();
  EXPECT_EQ(GetPixel(t.dc, 50, 190), RGB(5, 10, 250));
  EXPECT_EQ(GetPixel(t.dc, 50, 180), RGB(5, 10, 250));
  EXPECT_EQ(GetPixel(t.dc, 50, 170), RGB(9, 18, 246));
  // Every pen put on the device draws before the next one comes (the last puts the
  // device's own pen back).
  int selections = 0, unused = 0;
  bool drawnSince = true;
  for (const auto& c : plat::RecordedCalls(t.dc)) {
    if (c.name == "SelectObject" && !c.args.empty() && c.args[0] == OBJ_PEN) {
      unused += !drawnSince;
      drawnSince = false;
      ++selections;
    } else if (c.name == "Polyline") {
      drawnSince = true;
    }
  }
  EXPECT_EQ(unused, 0);
  EXPECT_GE(selections, 3);
}

TEST(Shapes, FarLinesAndPointsSelectNoPen) {
  // A far line of another colour with terminators and a far point lie between two joined
  // lines of the list: they change nothing, and the near lines stay one stroke.
  Paint t(400, 400);
  t.Add(ColouredLine(10, 10, 50, 50, 3));
  QorvElement far = ColouredLine(5000, 5000, 5100, 5000, 5, 2, 1);
  far.b[15] = 4, far.b[16] = 5;
  t.Add(far);
  QorvElement point = OfKind(QORV_POINT);
  SetI16(point, QE_COLOR, 6);
  SetF64(point, QE_X1, -3000), SetF64(point, QE_Y1, 200);
  t.Add(point);
  t.Add(ColouredLine(50, 50, 90, 10, 3));
  t.Draw();
  auto strokes = t.Calls("Polyline");
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].args, (Pts{10, 390, 50, 350, 90, 390}));
  EXPECT_EQ(strokes[0].penColor, RGB(3, 6, 252));
  for (const auto& c : t.Calls("SelectObject")) EXPECT_NE(c.penColor, RGB(5, 10, 250));
}

TEST(Shapes, ASquareTerminatorCutsTheStrokeAndIsDrawnWhole) {
  Paint t(200, 200);
  t.OriginY(100);
  QorvElement e = ColouredLine(0, 0, 100, 0, 7);
  e.b[16] = 3;
  SetF64(e, 25, 2.0);  // half side 2.5
  t.Add(e);
  t.Draw();
  auto lines = t.Args("Polyline");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], (Pts{0, 100, 97, 100}));  // stops at the square's near side (97.5)
  // The square's four sides (corners at 100 +- 2.5), each side ordered by the clipping.
  int sides = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    sides += (int)lines[i].size() / 2 - 1;
    for (size_t k = 0; k < lines[i].size(); k += 2) {
      long x = lines[i][k], y = lines[i][k + 1];
      EXPECT_TRUE((x == 97 || x == 102) && (y == 98 || y == 102)) << x << "," << y;
    }
  }
  EXPECT_EQ(sides, 4);
  EXPECT_EQ(t.Calls("SelectClipRgn").size(), 2u);  // cut out and given back
}

// The drawing calls of a draw, in order.
std::vector<std::pair<std::string, Pts>> Drawn(const Paint& t) {
  std::vector<std::pair<std::string, Pts>> out;
  for (const auto& c : plat::RecordedCalls(t.dc))
    if (c.name == "Polyline" || c.name == "Polygon" || c.name == "Ellipse" || c.name == "LineTo")
      out.emplace_back(c.name, c.args);
  return out;
}

// A line running out of the view to the right (its edge at x = 200) with a terminator at the
// far end: a terminator whose shape reaches back into the view is drawn; one wholly beyond
// it makes no drawing call (the filled dot, drawn wherever it lies, aside). The line itself
// (not clipped: it has a terminator) comes first.
TEST(Shapes, TerminatorsBeyondTheViewAreDrawnOnlyWhenTheyReachIn) {
  struct Case {
    int kind;
    double endX;
    bool reachesIn;
  } cases[] = {
      {1, 205, true},     // open arrow: its arms run back 7.5 to x = 197.5
      {5, 205, true},     // filled arrow, the same
      {13, 202.5, true},  // two quarter arcs reaching 3.5 back
      {4, 201, true},     // tick, 1.8 back
      {2, 200.5, true},   // filled dot of radius 1.25
      {7, 200.5, true},   // circle of radius 1.25
      {1, 230, false}, {5, 230, false}, {13, 230, false}, {4, 230, false}, {7, 230, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.endX);
    Paint t(200, 200);
    QorvElement e = ColouredLine(150, 100, c.endX, 100, 7);
    e.b[16] = (uint8_t)c.kind;
    SetF64(e, 25, 1.0);
    t.Add(e);
    t.Draw();
    auto calls = Drawn(t);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], (std::pair<std::string, Pts>{"Polyline", {150, 100, (long)c.endX, 100}}));
    EXPECT_EQ(calls.size() > 1, c.reachesIn);
  }
}

TEST(Shapes, PointMarks) {
  Paint t(200, 200);
  QorvElement pt{};
  SetKind(pt, QORV_POINT);
  SetI16(pt, QE_COLOR, 7);
  SetF64(pt, QE_X1, 50), SetF64(pt, QE_Y1, 50);
  pt.b[57] = 3;
  t.Add(pt);
  t.Draw();
  auto lines = t.Args("LineTo");
  EXPECT_EQ(lines, (std::vector<Pts>{{49, 150, 51, 150}, {49, 149, 51, 149}, {49, 151, 51, 151}}));
  // Plus (style 4) of size factor 2 at paper scale 1: half size 2.5.
  Paint u(200, 200);
  pt.b[57] = 4;
  SetF64(pt, 66, 2.0);
  u.Add(pt);
  u.Draw();
  EXPECT_EQ(u.Args("Polyline"), (std::vector<Pts>{{47, 150, 52, 150}, {50, 148, 50, 153}}));
}

// A dimension group (kind 22, sub-kind 1) of two lines.
struct Dimension {
  QorvElemNode* head;
  QorvElemNode* first;
  QorvElemNode* second;
};

Dimension AddDimension(Paint& t, QorvElement a, QorvElement b) {
  QorvElement g = OfKind(QORV_GROUP22);
  SetI16(g, 2, 1);
  Dimension d;
  d.head = t.Add(g);
  d.first = t.db.Member(d.head, a);
  d.second = t.db.Member(d.head, b);
  return d;
}

TEST(Shapes, DimensionLinesTakeOverSquaresAndCirclesOfTheirSiblings) {
  Paint t(200, 200);
  t.OriginY(100);
  QorvElement sib = ColouredLine(0, 0, 0, 30, 7);
  sib.b[15] = 3;  // a square at its start
  QorvElement mine = ColouredLine(1e-8, 0, 100, 0, 7);
  AddDimension(t, sib, mine);
  t.Draw();
  // The sibling: its stroke from the square's edge up; then its square. The line: its stroke
  // from the inherited square's edge on, then the square again.
  bool cut = false, whole = false;
  for (auto& l : t.Args("Polyline")) cut = cut || l == Pts{1, 100, 100, 100}, whole = whole || l == Pts{0, 100, 100, 100};
  EXPECT_TRUE(cut);
  EXPECT_FALSE(whole);
  // A tick (kind 4) is not taken over.
  Paint u(200, 200);
  u.OriginY(100);
  sib.b[15] = 4;
  AddDimension(u, sib, mine);
  u.Draw();
  whole = false;
  for (auto& l : u.Args("Polyline")) whole = whole || l == Pts{0, 100, 100, 100};
  EXPECT_TRUE(whole);
}

TEST(Shapes, DashesRestartAtTheFirstMemberOfADimension) {
  for (bool dimension : {false, true}) {
    Paint t(200, 200);
    t.OriginY(100);
    QorvLineStyle& s = QorvGetDbInfoPtr(0, &t.db.h)->styles[2];
    s.count = 2, s.dash[0] = 4, s.dash[1] = 2;
    t.Add(ColouredLine(0, 0, 5, 0, 7, 2));  // ends one unit into a gap
    QorvElement next = ColouredLine(5, 0, 20, 0, 7, 2);
    if (dimension) AddDimension(t, next, ColouredLine(50, 50, 60, 50, 7, 2));
    else t.Add(next);
    t.Draw();
    auto lines = t.Args("Polyline");
    ASSERT_GE(lines.size(), 2u);
    SCOPED_TRACE(dimension);
    EXPECT_EQ(lines[0], (Pts{0, 100, 4, 100}));
    EXPECT_EQ(lines[1][0], dimension ? 5 : 6);  // afresh with a dash, or on after the gap
  }
}

}  // namespace

namespace {

// A dashed line ending in a square, and a dashed line joined to it: the square is drawn
// solid, and the second line goes on with the pattern where the first one's stroke left it:
// that stroke stops at the square's side (48.75), 0.75 into a dash, so the next line's first
// dash is 3.25 long (afresh it would be 4).
TEST(Shapes, DashesRunOnPastASquareTerminator) {
  Paint t(200, 200);
  t.OriginY(100);
  QorvLineStyle& s = QorvGetDbInfoPtr(0, &t.db.h)->styles[2];
  s.count = 2, s.dash[0] = 4, s.dash[1] = 2;
  QorvElement a = ColouredLine(0, 0, 50, 0, 7, 2);
  a.b[16] = 3;
  t.Add(a);
  t.Add(ColouredLine(50, 0, 80, 0, 7, 2));
  t.Draw();
  std::vector<Pts> second;
  for (auto& c : t.Calls("Polyline"))
    if (c.args[0] >= 50 && c.args[1] == 100 && c.args[3] == 100 && c.args.size() == 4) second.push_back(c.args);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[0], (Pts{50, 100, 53, 100}));
  // The square itself is solid: four sides around (50, 0).
  EXPECT_EQ(t.Calls("SelectClipRgn").size(), 2u);
}

}  // namespace
