/*
 * Works out in whole pixels where the paper, its printable area, the postcard marks and the
 * envelope flap appear on the canvas. CalcPaperFrame fits the paper into the window, and the other
 * functions scale fixed proportions or printer measures into a paper rectangle given by the
 * caller. Products are formed before dividing, so fractions are lost only once.
 */
#include "canvasgeom.h"

#include "formaterids.h"
#include "rovena3/rovena3.h"
#include "tirnel3/settings_print.h"

bool CalcPaperFrame(const EditTarget& t, int cx, int cy, PaperFrame* frame) {
  if (t.orientCmd != ID_ORIENT_YOKO && t.orientCmd != ID_ORIENT_TATE) return false;
  const bool envelope = t.pageCmd == ID_PAGE_FUUTOU;
  int longSide, w = 1820, h = 2570;  // B5 proportions for the pages of the estimate
  // The long side follows the window height in both orientations. For a height of 800 it is 640
  // for envelopes and postcards, 268 for address seals and 784 for other pages, where B5
  // proportions give a short side of 555.
  if (envelope || t.pageCmd == ID_PAGE_HAGAKI) longSide = cy - 2 * (cy / 10);
  else if (t.pageCmd == ID_PAGE_ADRESS) longSide = cy - 2 * (cy / 3);
  else longSide = cy - 2 * (cy / 100);
  const int code = PageCodeOf(t);
  if (envelope) {
    SIZE s{0, 0};
    GetFuutouSize(code, &s);
    w = s.cx;
    h = s.cy;
  } else if (t.pageCmd == ID_PAGE_HAGAKI) {
    w = 1000;
    h = 1480;
  } else if (t.pageCmd == ID_PAGE_ADRESS) {
    int lw = 0, lh = 0, left = 0, second = 0, top = 0;
    GetAdressSheetAttrIni(GetAdressSheetIni() == 1 ? 1 : 2, &lw, &lh, &left, &second, &top);
    w = lw;
    h = lh;
  }
  // A paper without a height (an unknown envelope, a broken seal setting) shows as a line
  // instead of dividing by zero.
  const int shortSide = h != 0 ? (int)((long long)longSide * w / h) : 0;
  PaperFrame f;
  if (t.orientCmd == ID_ORIENT_TATE) {
    f.left = (cx - shortSide) / 2;
    f.top = (cy - longSide) / 2;
    f.right = f.left + shortSide;
    f.bottom = f.top + longSide;
  } else {
    f.left = (cx - longSide) / 2;
    f.top = (cy - shortSide) / 2;
    f.right = f.left + longSide;
    f.bottom = f.top + shortSide;
  }
  if (envelope && h != 0) {
    char name[16] = "";
    // Without a glue width in the settings the flap is drawn as a tenth of the paper height and
    // not solid. With a long side of 640 and a height of 2000, a glue width of 250 gives 80 pixels
    // and none gives 64.
    const int glue = GetPrnFuutouNorisiroIni(GetFuutouIniKey(code, name));
    f.flapSolid = glue != 0 ? 1 : 0;
    f.flap = (int)((long long)longSide * (glue != 0 ? glue : h / 10) / h);
  }
  *frame = f;
  return true;
}

// r holds top, bottom, right, left in that order, unlike a RECT.
RECT CanvasZoom::Show(const double r[4]) const {
  // Truncated as the screen's integer rectangles are.
  return RECT{(int)X(r[3]), (int)Y(r[0]), (int)X(r[2]), (int)Y(r[1])};
}

// area holds the paper's width and height, the printable width and height, then the left and top
// offsets. A zero paper size gives an empty rectangle. On 600 pixels for a width of 2100, an
// offset of 70 becomes 20 pixels.
RECT PrintableAreaRect(const RECT& paper, const int area[6]) {
  const long long pw = paper.right - paper.left, ph = paper.bottom - paper.top;
  RECT r{};
  if (area[0] == 0 || area[1] == 0) return r;
  r.top = (int)(paper.top + ph * area[5] / area[1]);
  r.bottom = (int)(r.top + ph * area[3] / area[1]);
  r.left = (int)(paper.left + pw * area[4] / area[0]);
  r.right = (int)(r.left + pw * area[2] / area[0]);
  return r;
}

void HagakiMarkRects(const RECT& paper, RECT* stamp, RECT codes[7]) {
  const int w = paper.right - paper.left, h = paper.bottom - paper.top;
  stamp->left = paper.left + w * 85 / 1000;
  stamp->top = paper.top + h * 77 / 1480;
  stamp->right = stamp->left + w * 187 / 1000;
  stamp->bottom = stamp->top + h * 223 / 1480;
  const int bw = w * 61 / 1000, bh = h * 85 / 1480, top = paper.top + h * 120 / 1480;
  int x = paper.left + w * 437 / 1000;
  for (int i = 0; i < 7; ++i) {
    // The gap before the fourth box is wider. At a paper width of 500 a box is 30 wide and the
    // first four start at 218, 250, 282 and 319 from the left edge.
    if (i > 0) x += bw + (i == 3 ? w * 15 / 1000 : w * 5 / 1000);
    codes[i] = RECT{x, top, x + bw, top + bh};
  }
}

// The flap is a trapezoid on the right edge, or on the top edge in portrait, drawn in by f / 3 at
// both ends. For the front it stands outside the paper, otherwise it lies on it: with the top at
// 100 and f = 60, y is 40 or 160.
void FlapPoints(const RECT& p, int f, bool portrait, bool front, POINT pts[4]) {
  if (!portrait) {
    const int x = front ? p.right + f : p.right - f;
    pts[0] = POINT{p.right, p.bottom};
    pts[1] = POINT{x, p.bottom - f / 3};
    pts[2] = POINT{x, p.top + f / 3};
    pts[3] = POINT{p.right, p.top};
  } else {
    const int y = front ? p.top - f : p.top + f;
    pts[0] = POINT{p.left, p.top};
    pts[1] = POINT{p.left + f / 3, y};
    pts[2] = POINT{p.right - f / 3, y};
    pts[3] = POINT{p.right, p.top};
  }
}
