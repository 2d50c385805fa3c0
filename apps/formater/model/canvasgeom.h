// The geometry of the designer's canvas without window code: where the paper of a target
// lies in a client area, its envelope flap, the zoom around a point of the paper, and
// the places of the postcard marks and the printable area.
#pragma once
#include "edittarget.h"
#include "plat/wintypes.h"

// The paper on the screen in client pixels and the envelope flap.
struct PaperFrame {
  int left = 0, top = 0, right = 0, bottom = 0;
  int flap = 0;       // depth of the envelope flap in pixels, 0 for other papers
  int flapSolid = 0;  // 1 the flap depth comes from the glue-flap setting
};

// The paper frame of target t in a client area cx x cy, every division between integers.
// False, with *frame untouched, while the target has no orientation.
bool CalcPaperFrame(const EditTarget& t, int cx, int cy, PaperFrame* frame);

// The zoom of the canvas: 1 or 2 around an origin relative to the paper's top-left
// corner. The screen rectangles of the contents are kept unzoomed; what is drawn, hit or
// tracked is zoomed.
struct CanvasZoom {
  int zoom = 1;
  double originX = 0, originY = 0;
  double paperLeft = 0, paperTop = 0;
  double X(double v) const { return zoom * (v - paperLeft - originX) + paperLeft + originX; }
  double Y(double v) const { return zoom * (v - paperTop - originY) + paperTop + originY; }
  double BackX(double v) const { return (v - paperLeft - originX) / zoom + paperLeft + originX; }
  double BackY(double v) const { return (v - paperTop - originY) / zoom + paperTop + originY; }
  // A screen rectangle (top, bottom, right, left) zoomed and truncated to pixels.
  RECT Show(const double r[4]) const;
};

// The printable area of B5 paper in a paper frame: area holds physical width, physical
// height, printable width, printable height, left and top offset (device units).
RECT PrintableAreaRect(const RECT& paper, const int area[6]);

// The postcard marks on a (zoomed) paper frame: the stamp box and the seven code boxes.
void HagakiMarkRects(const RECT& paper, RECT* stamp, RECT codes[7]);

// The four points of the envelope flap on paper: landscape flaps lie at the right edge,
// portrait ones at the top; the front's outside the paper, the back's folded inside.
void FlapPoints(const RECT& paper, int flap, bool portrait, bool front, POINT pts[4]);
