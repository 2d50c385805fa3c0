/*
 * Turns a window's width and height into the rectangles of the ledger's panes, tabs and buttons,
 * mostly by scaling a 2740 by 1580 design grid in integers. The functions keep no state, so they
 * can be called again after any size change. Panes and tabs both start at 250/1580 of the height
 * and derive the book width the same way, so those figures must change together.
 */
#include "daichouwnd.h"

// Multiplies before dividing, or small fractions would become 0. With cx 1370, x 1800 and w 450
// give left 900 and right 1125.
RECT ScaledRect(int cx, int cy, int x, int y, int w, int h) {
  RECT r;
  r.left = cx * x / 2740;
  r.top = cy * y / 1580;
  r.right = r.left + cx * w / 2740;
  r.bottom = r.top + cy * h / 1580;
  return r;
}

void LayoutPanesOf(int cx, int cy, bool bookMode, RECT panes[8]) {
  const int top0 = cy * 250 / 1580;
  int w = cx * 1320 / 2740;
  const int r = cy * 330 / 1580;
  int o = 0;
  // The panes move right by half a pane and each gives up half of that. At cx 2740 they are 990
  // wide from 660, and still end at 2640.
  if (bookMode) {
    o = w * 50 / 100;
    w = w - o / 2;
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j) {
      RECT& p = panes[j + 2 * i];
      p.left = o + w * j;
      p.right = p.left + w;
      p.top = top0 + r * i;
      p.bottom = top0 + r * (i + 1);
    }
}

TabLayout LayoutTabsOf(int cx, int cy) {
  TabLayout t{};
  const int t0 = cy * 250 / 1580;
  const int b = (cx * 1320 / 2740) * 50 / 100;
  const int g = b / 60;
  const int h = ((cy - t0) - 3 * g) / 2;
  const int s = (h - g) / 5;
  t.bookWidth = b;
  t.g = g;
  t.s = s;
  t.upper = RECT{g, t0 + g, b - g, t0 + g + h};
  t.lower = RECT{g, t.upper.bottom + g, b - g, t.upper.bottom + g + h};
  const RECT* sides[2] = {&t.upper, &t.lower};
  for (int side = 0; side < 2; ++side) {
    const RECT& r = *sides[side];
    for (int i = 0; i < 5; ++i) {
      RECT& tab = t.tabs[side][i];
      // Tabs stack upward from the bottom edge, so index 0 is the lowest.
      tab.bottom = r.bottom - s * i;
      tab.top = tab.bottom - s;
      tab.left = r.left + g;
      tab.right = r.right - 4 * g - 1;
    }
    RECT& bar = t.bars[side];
    bar.right = r.right - g;
    bar.left = bar.right - 4 * g;
    bar.bottom = r.bottom;
    bar.top = bar.bottom - 5 * s;
  }
  return t;
}

ButtonLayout LayoutButtonsOf(int cx, int cy, int kind, bool cad) {
  ButtonLayout l;
  if (kind == 1 || kind == 2) {
    l.place2 = l.place4 = true;
    if (cad) {
      l.b2 = ScaledRect(cx, cy, 1800, 20, 450, 100);
      l.b4 = ScaledRect(cx, cy, 2250, 20, 450, 100);
      for (int i = 0; i < 6; ++i) {
        l.radioPlaced[i] = true;
        l.radios[i] = ScaledRect(cx, cy, 1800 + 150 * i, 130, 150, 100);
      }
    } else {
      l.b2 = ScaledRect(cx, cy, 1800, 20, 375, 100);
      l.b4 = ScaledRect(cx, cy, 2175, 20, 375, 100);
      int x = 1800;
      for (int i = 0; i < 6; ++i) {
        if (i == 1) continue;   // no CAD button
        l.radioPlaced[i] = true;
        l.radios[i] = ScaledRect(cx, cy, x, 130, 150, 100);
        // x advances only for placed buttons, so the skipped one leaves no gap.
        x += 150;
      }
    }
  } else if (kind == 3 || kind == 4) {
    l.place2 = true;
    l.b2 = ScaledRect(cx, cy, 1500, 20, 550, 100);
  } else if (kind == 8 || kind == 9) {
    l.place2 = true;
    l.b2 = ScaledRect(cx, cy, 2175, 20, 375, 100);
  }
  return l;
}

RECT MituGrabRect(int cx, int cy) {
  const int s = cy / 2;
  RECT r;
  // At cy 800 the square is 400 high, from 360 to 760.
  r.top = cy - s * 11 / 10;
  r.bottom = r.top + s;
  r.left = (cx - s) / 3;
  r.right = r.left + s;
  return r;
}
