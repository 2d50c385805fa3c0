// The drawing surface: the one window and device context through which the renderer's
// polylines, single lines, texts, background fill and final presentation reach the screen
// or printer. Fills, bitmaps and fonts of the painters go to the device context directly.
//
// Only the device-context mode (0) exists on this platform, drawn straight or through an
// off-screen 32-bit bitmap that Present copies to the window; modes 1 and 2, and the
// automatic choice (a negative mode), give mode 0.
#pragma once
#include <cstdint>

#include "plat/gdi.h"

class __attribute__((visibility("default"))) QorvSurface {
 public:
  QorvSurface(HWND window, void* unused1, void* unused2, void* unused3, int mode, int antialias, int offscreen);
  ~QorvSurface();
  QorvSurface(const QorvSurface&) = delete;
  QorvSurface& operator=(const QorvSurface&) = delete;

  void ResetClientArea();
  void InitDirect2D();
  void PresetBrushes();
  void SetMode(int mode);
  void ReleaseResources();

  // Binds the surface to dc (used as it is), or without one obtains the window's context
  // (off-screen: a memory context holding a 32-bit bitmap of the client size).
  void AttachDC(HDC dc, HDC windowDc, void* graphics);
  void BeginDraw();
  // Unless colour is 0 (black), fills rect (none: the client rectangle) with it.
  void FillBackground(COLORREF colour, const RECT* rect);
  void DrawPolyline(const POINT* points, int count);
  void DrawLine(int x1, int y1, int x2, int y2);
  void WriteText(int x, int y, const char* text, int count);
  void SetFont(HFONT font);
  int MeasureText(const char* text, int length, int alignment, int lineAlignment);
  void DrawTextBox(const char* text, int length, int x, int y, int width, int height, int alignment,
                   int lineAlignment, COLORREF colour, int noWrap);
  void Present();

  HWND Window() const { return window_; }
  HDC Dc() const { return dc_; }
  int Mode() const { return mode_; }
  int Offscreen() const { return offscreen_; }

 private:
  uint8_t offscreen_ = 0;
  int32_t mode_ = 0;
  uint8_t antialias_ = 0;
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HDC windowDc_ = nullptr;
  void* graphics_ = nullptr;  // never made here
  void* font_ = nullptr;      // never made here
  uint8_t ownsDc_ = 0;
  uint8_t gotWindowDc_ = 0;
  uint8_t ownsGraphics_ = 0;
  HBITMAP backBuffer_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  RECT clientRect_{};
};
