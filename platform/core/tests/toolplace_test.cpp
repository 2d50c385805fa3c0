// The place of a palette: its own when free, else the nearest free one beside what it
// keeps clear of, always on the screen.
#include <gtest/gtest.h>

#include <vector>

#include "plat/toolplace.h"

namespace {

bool Covers(POINT p, SIZE s, const RECT& k) {
  return p.x < k.right && k.left < p.x + s.cx && p.y < k.bottom && k.top < p.y + s.cy;
}

TEST(ToolPlace, OwnPlaceWhenFreeElseTheNearestFreeOneOnTheScreen) {
  const RECT screen{0, 0, 1280, 1024};
  const SIZE size{200, 150};
  const RECT cell{100, 100, 300, 120};
  const RECT calc{900, 100, 1100, 300};
  struct Case {
    const char* what;
    POINT want;
    std::vector<RECT> keep;
    POINT expect;
  } cases[] = {
      {"free", {500, 500}, {cell, calc}, {500, 500}},
      // Over the cell: just below it (32 px away) rather than beside it (152 px).
      {"over the cell", {150, 90}, {cell}, {150, 122}},
      // The counter where the calculator is: below it, the nearest of the equal moves
      // taken first.
      {"over another palette", {900, 100}, {calc}, {900, 302}},
      {"off the screen", {1200, 1000}, {}, {1080, 874}},
      {"nothing free", {1200, 1000}, {screen}, {1080, 874}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const POINT p = plat::PlaceToolRect(screen, size, c.want, c.keep.data(), (int)c.keep.size());
    EXPECT_EQ(p.x, c.expect.x);
    EXPECT_EQ(p.y, c.expect.y);
  }
}

// Palettes opened one after another, each kept clear of the cell and of those before it,
// all wanting the same place: none covers another or the cell.
TEST(ToolPlace, SeveralPalettesAtOnePlaceSpreadOut) {
  const RECT screen{0, 0, 1024, 768};
  const SIZE size{180, 220};
  std::vector<RECT> keep{{400, 300, 520, 320}};
  for (int i = 0; i < 4; ++i) {
    const POINT p = plat::PlaceToolRect(screen, size, POINT{410, 200}, keep.data(), (int)keep.size());
    SCOPED_TRACE(i);
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x + size.cx, screen.right);
    EXPECT_LE(p.y + size.cy, screen.bottom);
    for (const RECT& k : keep) EXPECT_FALSE(Covers(p, size, k));
    keep.push_back(RECT{p.x, p.y, p.x + size.cx, p.y + size.cy});
  }
}

}  // namespace
