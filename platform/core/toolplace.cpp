// The place of a tool window among the rectangles it keeps clear of.
#include "plat/toolplace.h"

#include <algorithm>
#include <vector>

namespace plat {
namespace {

long long Overlap(const RECT& a, const RECT& b) {
  const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

POINT PlaceToolRect(const RECT& screen, SIZE size, POINT want, const RECT* keepClear, int count) {
  // Moved onto the screen as far as it fits there.
  auto onScreen = [&](LONG x, LONG y) {
    x = std::max(screen.left, std::min(x, screen.right - size.cx));
    y = std::max(screen.top, std::min(y, screen.bottom - size.cy));
    return POINT{std::max(x, screen.left), std::max(y, screen.top)};
  };
  auto covered = [&](POINT p) {
    const RECT r{p.x, p.y, p.x + size.cx, p.y + size.cy};
    long long sum = 0;
    for (int i = 0; i < count; ++i) sum += Overlap(r, keepClear[i]);
    return sum;
  };
  const POINT own = onScreen(want.x, want.y);
  if (count <= 0 || !keepClear || covered(own) == 0) return own;

  // Candidates: the own place's line or column, or flush beside a kept rectangle (a small
  // gap apart), in every combination.
  const LONG gap = 2;
  std::vector<LONG> xs{want.x}, ys{want.y};
  for (int i = 0; i < count; ++i) {
    const RECT& k = keepClear[i];
    xs.insert(xs.end(), {k.right + gap, k.left - gap - size.cx, k.left});
    ys.insert(ys.end(), {k.bottom + gap, k.top - gap - size.cy, k.top});
  }
  POINT best = own;
  long long bestCover = covered(own), bestDistance = 0;
  for (LONG x : xs)
    for (LONG y : ys) {
      const POINT p = onScreen(x, y);
      const long long cover = covered(p);
      const long long dx = p.x - want.x, dy = p.y - want.y, distance = dx * dx + dy * dy;
      if (cover < bestCover || (cover == bestCover && distance < bestDistance)) {
        best = p;
        bestCover = cover;
        bestDistance = distance;
      }
    }
  return best;
}

}  // namespace plat
