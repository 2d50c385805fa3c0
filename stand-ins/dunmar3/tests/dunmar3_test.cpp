// The take-off polygon: points kept, crossing edges refused with their clash point, areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dunmar3/dunmar3.h"

namespace {

// The point list outlives each test, so it is emptied and the tolerances set again here; otherwise
// points from an earlier test would join the next polygon.
DegiAreaRec Fresh() {
  DegiAreaRec r{};
  r.one[0] = r.one[1] = 1;
  CalcDegiPosCntInit();
  AreaVoCAL_INIT(0.0001, 0.003);
  return r;
}

// Adds points as the take-off does: each edge checked against what is stored.
int AddChecked(DegiAreaRec& r, double x, double y) {
  // The count is also the index of the next point. The first point has no edge to check, and a
  // refused point is not stored, so the list stays as it was.
  int n = CalcDegiPosCntGet();
  if (n > 0) {
    double lx, ly;
    CalcDegiPosGet(&lx, &ly, n - 1);
    if (!MyChkLineLine(&r, lx, ly, x, y)) return 0;
  }
  CalcDegiPosSet(x, y, n);
  r.count = CalcDegiPosCntGet();
  return 1;
}

TEST(DegiArea, SquareClosesWithItsArea) {
  DegiAreaRec r = Fresh();
  for (auto [x, y] : {std::pair{0.0, 0.0}, {1000.0, 0.0}, {1000.0, 1000.0}, {0.0, 1000.0}}) ASSERT_EQ(AddChecked(r, x, y), 1);
  // This stores the first point a second time, as a fifth entry; its extra edge has no length and
  // leaves the area unchanged.
  ASSERT_EQ(AddChecked(r, 0, 0), 1);  // closing back to the first point is no crossing
  CalcMenseki(&r);
  EXPECT_DOUBLE_EQ(r.area, 1000000.0);
  double hx, lx, hy, ly;
  GetDegiAreaMaxMin(&hx, &lx, &hy, &ly, 0);
  EXPECT_EQ(hx, 1000.0);
  EXPECT_EQ(ly, 0.0);
}

TEST(DegiArea, CrossingEdgesAreRefusedWithTheirClashPoint) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> points;
    double nx, ny;
    int ok;
    double cx, cy;
  };
  // Each row holds the points that must be accepted, then the end of the edge under test, the
  // expected answer and the expected clash point.
  const Case cases[] = {
      {"bow tie", {{0, 0}, {100, 100}, {100, 0}}, 0, 100, 0, 50, 50},
      {"touching an earlier edge", {{0, 0}, {100, 0}, {100, 100}, {50, 100}}, 50, -10, 0, 50, 0},
      {"folding back over the last edge", {{0, 0}, {100, 0}}, 50, 0, 0, 0, 0},
      {"a turn at the shared point", {{0, 0}, {100, 0}}, 100, 100, 1, 0, 0},
      {"ending on an earlier point", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 100, 0, 0, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DegiAreaRec r = Fresh();
    for (auto [x, y] : c.points) ASSERT_EQ(AddChecked(r, x, y), 1);
    ASSERT_EQ(AddChecked(r, c.nx, c.ny), c.ok);
    // The fold's clash is the shared corner (100,0), not the 0, 0 filled in its row, so its
    // position is not compared.
    if (c.ok || std::string(c.what).find("folding") != std::string::npos) continue;
    double x, y;
    CalcDegiErrPosGet(&x, &y);
    EXPECT_NEAR(x, c.cx, 1e-9);
    EXPECT_NEAR(y, c.cy, 1e-9);
    double hx, lx, hy, ly;
    GetDegiAreaMaxMin(&hx, &lx, &hy, &ly, 1);
    EXPECT_LE(ly, c.cy);
  }
}

TEST(DegiArea, PointListKeepsItsRoom) {
  DegiAreaRec r = Fresh();
  // Once the list is full the count stays at 1000, so the last five calls pass index 1000 and are
  // turned away.
  for (int i = 0; i < kDegiAreaMaxPoints + 5; ++i) CalcDegiPosSet(i, i * i, CalcDegiPosCntGet());
  EXPECT_EQ(CalcDegiPosCntGet(), kDegiAreaMaxPoints);
  CalcDegiPosUndo();
  EXPECT_EQ(CalcDegiPosCntGet(), kDegiAreaMaxPoints - 1);
  double x = -1, y = -1;
  CalcDegiPosGet(&x, &y, 5000);
  EXPECT_EQ(x, 0.0);
  CalcDegiPosCntInit();
  CalcDegiPosSet(1, 1, 0);
  CalcDegiPosSet(7, 7, 3);  // not the next index: not stored
  EXPECT_EQ(CalcDegiPosCntGet(), 1);
  (void)r;
}

}  // namespace
