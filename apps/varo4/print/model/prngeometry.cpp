// Preview page rectangles, printer offsets and envelope margins.
#include "prngeometry.h"

#include "rovena3/rovena3.h"
#include "tirnel3/settings_print.h"

// Fits the page of the chosen statement kind into the preview pane and returns its rectangle in
// pane coordinates. Each branch sets a size from the pane and centres it, and the edges are worked
// out once at the end.
PrnPreviewPage PrnPreviewPageRect(const PrnPreviewInput& in) {
  PrnPreviewPage p;
  const int W = in.paneWidth, H = in.paneHeight;
  int w = 0, h = 0, left = 0, top = 0;
  if (in.kindId == 5010) {
    w = W * 8 / 10;
    h = in.sealAttr1 ? w * in.sealAttr2 / in.sealAttr1 : 0;
    left = W / 10;
    top = (H - h) / 2;
  } else if (in.kindId == 5011) {
    p.isFuutou = 1;
    short code = GetFuutouLayut(in.fuutouKind, in.fuutouFace == 1 ? 1 : 2);
    SIZE sz{0, 0};
    GetFuutouSize(code, &sz);
    const int cx = sz.cx, cy = sz.cy;
    char key[16];
    int g = GetPrnFuutouNorisiroIni(GetFuutouIniKey(code, key));
    if (g == 0) g = cy / 10;
    const int t = H * 8 / 10;
    // Without a height there is no ratio to divide by, and the rectangle stays empty. For an
    // envelope of 120 by 235 in a pane 500 high, t is 400, so the page is 204 by 400 upright and
    // 400 by 204 on its side.
    if (cy > 0) {
      if (in.portrait) {
        h = t;
        w = h * cx / cy;
        left = (W - w) / 2;
        top = H / 10;
      } else {
        w = t;
        h = w * cx / cy;
        left = (W - w) / 2;
        top = (H - h) / 2;
      }
      p.fuutouNorisiro = t * g / cy;
    }
  } else if (in.kindId == 5012) {
    p.isPostcard = 1;
    w = H * 1000 / 1480;
    h = H;
    left = (W - w) / 2;
    p.postcardScale = H / 1480.0;
  } else if (in.portrait) {
    w = H * 1820 / 2570;
    h = H;
    left = (W - w) / 2;
  } else {
    w = W;
    h = W * 1820 / 2570;
    // Negative when the pane is too low: 1000 by 600 gives a height of 708 and a top of -54.
    top = (H - h) / 2;
  }
  p.left = left;
  p.top = top;
  p.right = left + w;
  p.bottom = top + h;
  return p;
}

int PrnPreviewPaneRight(int clientWidth, int clientHeight) {
  if (clientHeight > 1000 && clientHeight < 1100 && clientWidth > 2000) return 1920;
  if (clientHeight > 1350 && clientHeight < 1440 && clientWidth > 3000) return 3440;
  return clientWidth;
}
