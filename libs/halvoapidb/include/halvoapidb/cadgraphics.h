// A small exported drawing class: a device-context holder with a switch that suppresses
// drawing, and a few primitives in device units. The Direct2D-style members are part of
// the interface and do nothing.
#pragma once
#include "plat/gdi.h"

class __attribute__((visibility("default"))) CCadGraphics {
 public:
  CCadGraphics();
  CCadGraphics(const CCadGraphics& other);
  CCadGraphics& operator=(const CCadGraphics& other);
  // The attached context is not released here.
  virtual ~CCadGraphics();

  // Attaching a context other than the one held deletes the one held.
  void Attach(HDC dc);
  HPEN SelectPen(HPEN pen);
  int Line(int x1, int y1, int x2, int y2);
  // The box's top is y + r and its bottom y - r, as the device takes it.
  int Circle(int x, int y, int r);
  // An open polyline drawn segment by segment on the attached context.
  int Polyline(POINT* points, int n);
  // One polyline on the given context.
  int Polyline(HDC dc, POINT* points, int n);

  int CreateDeviceResources(HWND window);
  void Resize(HWND window);
  void DiscardDeviceResources();
  int Arc();
  int Rect();
  int CreateFactory();
  int CreateSolidColorBrush();

  HDC hdc;
  int drawingOff;
};
