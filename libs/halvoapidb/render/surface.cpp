// The drawing surface over a device context.
#include "halvoapidb/qorvsurface.h"
#include "render/render.h"

#include "plat/paint.h"
#include "plat/window.h"

// Draws through GDI on a device context that is either lent by the caller or obtained from the
// window, with an off-screen bitmap in between when asked for. AttachDC must come before drawing,
// since the drawing calls do nothing without a context. Present copies the bitmap to the window,
// and ReleaseResources gives back what AttachDC obtained. Lines are drawn with the pen of the
// shared render state.
QorvSurface::QorvSurface(HWND window, void*, void*, void*, int mode, int antialias, int offscreen)
    : offscreen_(offscreen ? 1 : 0), mode_(mode), antialias_(antialias ? 1 : 0), window_(window) {
  // Only the device-context mode exists here: the automatic choice and the other modes
  // give it.
  mode_ = 0;
  ResetClientArea();
  PresetBrushes();
}

QorvSurface::~QorvSurface() { ReleaseResources(); }

// Clears the handles without freeing them, so SetMode releases first. Without a window the client
// rectangle stays empty.
void QorvSurface::ResetClientArea() {
  dc_ = nullptr;
  windowDc_ = nullptr;
  graphics_ = nullptr;
  font_ = nullptr;
  backBuffer_ = nullptr;
  oldBitmap_ = nullptr;
  clientRect_ = RECT{};
  if (window_) GetClientRect(window_, &clientRect_);
}

void QorvSurface::InitDirect2D() {}
void QorvSurface::PresetBrushes() {}

void QorvSurface::SetMode(int) {
  mode_ = 0;
  ReleaseResources();
  ResetClientArea();
}

// The old bitmap goes back into the memory context first, because GDI does not delete a bitmap
// that is still selected. A window context passed in by the caller is not released here;
// gotWindowDc_ marks the one taken with GetDC.
void QorvSurface::ReleaseResources() {
  if (ownsDc_) {
    if (offscreen_ && windowDc_) {
      if (dc_) {
        if (oldBitmap_) SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
      }
      if (gotWindowDc_) ReleaseDC(window_, windowDc_);
    } else if (dc_) {
      ReleaseDC(window_, dc_);
    }
  }
  if (backBuffer_) DeleteObject(backBuffer_);
  backBuffer_ = nullptr;
  oldBitmap_ = nullptr;
  dc_ = nullptr;
  windowDc_ = nullptr;
  ownsDc_ = gotWindowDc_ = ownsGraphics_ = 0;
}

void QorvSurface::AttachDC(HDC dc, HDC windowDc, void*) {
  if (dc) {
    // A lent context is used as it is: ownsDc_ is not set here, so the surface does not release it
    // on its account.
    dc_ = dc;
    return;
  }
  if (!window_) return;
  if (offscreen_) {
    windowDc_ = windowDc;
    if (!windowDc_) {
      windowDc_ = GetDC(window_);
      gotWindowDc_ = 1;
    }
    int w = clientRect_.right - clientRect_.left, hgt = clientRect_.bottom - clientRect_.top;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w > 0 ? w : 1;
    // A negative height makes the rows run from the top down; an empty client area still asks for
    // a 1 by 1 bitmap.
    bi.bmiHeader.biHeight = -(hgt > 0 ? hgt : 1);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    backBuffer_ = CreateDIBSection(windowDc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc_ = CreateCompatibleDC(windowDc_);
    if (dc_ && backBuffer_) oldBitmap_ = SelectObject(dc_, backBuffer_);
  } else {
    dc_ = GetDC(window_);
  }
  ownsDc_ = 1;
}

void QorvSurface::BeginDraw() {}

void QorvSurface::FillBackground(COLORREF colour, const RECT* rect) {
  if (!dc_ || colour == 0) return;  // black fills nothing: the window keeps its content
  HBRUSH b = CreateSolidBrush(colour);
  if (rect) FillRect(dc_, rect, b);
  else FillRect(dc_, &clientRect_, b);
  DeleteObject(b);
}

void QorvSurface::DrawPolyline(const POINT* points, int count) {
  if (!dc_) return;
  qorv::render::ApplyPen(qorv::render::State());
  Polyline(dc_, points, count);
}

void QorvSurface::DrawLine(int x1, int y1, int x2, int y2) {
  if (!dc_) return;
  qorv::render::ApplyPen(qorv::render::State());
  MoveToEx(dc_, x1, y1, nullptr);
  LineTo(dc_, x2, y2);
}

void QorvSurface::WriteText(int x, int y, const char* text, int count) {
  if (dc_ && text) TextOut(dc_, x, y, text, count);
}

void QorvSurface::SetFont(HFONT font) {
  if (dc_ && font) SelectObject(dc_, font);
}

int QorvSurface::MeasureText(const char*, int, int, int) { return 0; }

void QorvSurface::DrawTextBox(const char*, int, int, int, int, int, int, int, COLORREF, int) {
  if (dc_) SetBkMode(dc_, TRANSPARENT);
}

void QorvSurface::Present() {
  // Drawing on a lent context has gone straight to its target, so there is nothing to copy.
  if (offscreen_ && ownsDc_ && dc_ && windowDc_)
    BitBlt(windowDc_, 0, 0, clientRect_.right - clientRect_.left, clientRect_.bottom - clientRect_.top, dc_, 0, 0,
           SRCCOPY);
}
