// The library's own small renderer of a loaded drawing: plain pens, lines and texts,
// fitted into a device rectangle.
#pragma once
#include <cstdint>

#include "halvoapidb/qorvdb.h"
#include "plat/wintypes.h"

typedef struct PlatDC* HDC;

namespace ostrel3 {

// A device coordinate from a double, truncated toward zero; values past the int range
// (damaged drawings) are held at its ends.
inline int ToDevice(double v) {
  if (!(v == v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}

// The state of one drawing call (palette, modes, mapping, group flag).
struct RzfRender {
  COLORREF palette[257] = {};
  int colorMode = 0;
  int fitMode = 0;
  double scale = 1;
  int centerX = 0, centerY = 0;  // device centre of the rectangle
  double midX = 0, midY = 0;     // middle of the drawing's extents
  bool inGroup = false;
  HDC dc = nullptr;
  QorvDbHandle* h = nullptr;
  // Pens made during the call, kept until it ends (a drawing uses a handful of them).
  struct Pen {
    int style, width;
    COLORREF color;
    void* handle;
  };
  Pen pens[16] = {};
  int penCount = 0;
  void* currentPen = nullptr;
  void* firstPen = nullptr;  // the device's pen before the call

  // Pen moves and lines. A line to the point the pen stands on draws nothing (the end
  // point is never drawn), so it is left out, and a move is made only before a line that
  // draws: small drawings of many elements mostly collapse to such points.
  int penX = 0, penY = 0;
  bool moved = false;
  void Move(int x, int y) {
    penX = x, penY = y;
    moved = true;
  }
  void Line(int x, int y);

  // A point in drawing units relative to the drawing's middle, scaled, onto the device.
  int DevX(double rx) const { return centerX + ToDevice(scale * rx); }
  int DevY(double ry) const { return centerY - ToDevice(scale * ry); }
};

// Entries 0..15 and the colour mode's changes; the rest black.
void SetRzfPalette(RzfRender& r);
// The colour of an element's colour index by the contrast rule.
COLORREF RzfElementColor(const RzfRender& r, int index);
// The box (min x, max y, max x, min y) of the elements that count for fitting; the zero
// box when none counts.
QorvRect CalcRzfExtent(QorvDbHandle* h);
// Draws the whole drawing fitted into the rectangle with the colour and fit modes.
// extent: the drawing's extent when it is known already, else null (it is measured).
void DrawRzfElements(HDC dc, const RECT& rect, QorvDbHandle* h, int colorMode, int fitMode,
                     const QorvRect* extent = nullptr);

// Texts: the outline box corners (drawing units, without the drawing middle) and the
// painter.
void CalcRzfTextBox(const QorvElement& e, const char* text, double corners[4][2]);
void DrawRzfText(RzfRender& r, const QorvElement& e, const char* text);
// The full-width Shift-JIS character standing for a single byte of a text.
uint16_t RzfFullWidth(unsigned char c);

}  // namespace ostrel3
