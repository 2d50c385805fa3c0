// The exported device-context holder with its primitives.
#include "halvoapidb/cadgraphics.h"

#include "plat/dc.h"

// Draws lines, circles and polylines through GDI, mostly on the device context held since the last
// Attach. A nonzero drawingOff turns the drawing calls into no-ops that still return 0.
CCadGraphics::CCadGraphics() : hdc(nullptr), drawingOff(0) {}

CCadGraphics::CCadGraphics(const CCadGraphics& other) : hdc(other.hdc), drawingOff(other.drawingOff) {}

CCadGraphics& CCadGraphics::operator=(const CCadGraphics& other) {
  hdc = other.hdc;
  drawingOff = other.drawingOff;
  return *this;
}

CCadGraphics::~CCadGraphics() {}

// A different handle, null included, deletes the context held before; passing the same one again
// keeps it alive.
void CCadGraphics::Attach(HDC dc) {
  if (hdc && dc != hdc) DeleteDC(hdc);
  hdc = dc;
}

HPEN CCadGraphics::SelectPen(HPEN pen) { return (HPEN)SelectObject(hdc, (HGDIOBJ)pen); }

int CCadGraphics::Line(int x1, int y1, int x2, int y2) {
  if (drawingOff) return 0;
  MoveToEx(hdc, x1, y1, nullptr);
  LineTo(hdc, x2, y2);
  return 0;
}

int CCadGraphics::Circle(int x, int y, int r) {
  if (drawingOff) return 0;
  // Centre (10, 10) with radius 5 gives the box corners (5, 15) and (15, 5).
  Ellipse(hdc, x - r, y + r, x + r, y - r);
  return 0;
}

int CCadGraphics::Polyline(POINT* points, int n) {
  if (drawingOff || !points) return 0;
  // The chain stays open: 4 points give 3 segments, and fewer than 2 draw nothing.
  for (int i = 0; i + 1 < n; ++i) {
    const POINT& a = points[i];
    const POINT& b = points[(i + 1) % n];
    MoveToEx(hdc, a.x, a.y, nullptr);
    LineTo(hdc, b.x, b.y);
  }
  return 0;
}

// Draws on the dc passed in, not the held one, though drawingOff still applies.
int CCadGraphics::Polyline(HDC dc, POINT* points, int n) {
  if (drawingOff) return 0;
  ::Polyline(dc, points, n);
  return 0;
}

int CCadGraphics::CreateDeviceResources(HWND) { return 0; }
void CCadGraphics::Resize(HWND) {}
void CCadGraphics::DiscardDeviceResources() {}
int CCadGraphics::Arc() { return 0; }
int CCadGraphics::Rect() { return 0; }
int CCadGraphics::CreateFactory() { return 0; }
int CCadGraphics::CreateSolidColorBrush() { return 0; }
