// Inside the platform layer only (Qt allowed): device contexts over a QPainter, for the
// window layer's paint path, and the conversions between our records and Qt's.
#pragma once
#include <QColor>
#include <QImage>
#include <QRect>
#include "plat/gdi.h"

class QPainter;
class QPaintDevice;

namespace plat {

// A window device context that draws with painter (begun on a widget or its backing
// store). dpi is the screen's (96 for our windows); width and height are the client
// size in pixels (HORZRES, VERTRES). The painter stays the caller's: ReleasePainterDC
// ends the DC and leaves the painter as it found it (its state saved and restored).
HDC CreatePainterDC(QPainter* painter, int width, int height, int dpi = 96);
void ReleasePainterDC(HDC dc);   // same as DeleteDC

// A window device context outside the paint path (GetDC): it draws into an image of the
// client size that starts as a copy of background (or white); the window layer takes the
// image (PainterDCImage) when the DC is released and puts it on the window.
HDC CreateWindowImageDC(int width, int height, const QImage* background = nullptr, int dpi = 96);
// The image a raster, memory, image or window-image DC draws into (null when none).
QImage* DCImage(HDC dc);
// The image of a bitmap (null for an invalid handle). Monochrome bitmaps are
// Format_Mono images.
QImage* BitmapImage(HBITMAP bitmap);
HBITMAP BitmapFromImage(const QImage& image);

// The QPainter a DC draws with right now (null between pages of a printer, or when the
// DC has nothing to draw on). Drawing directly on it bypasses mapping modes and logging.
QPainter* DCPainter(HDC dc);

// The drawing layer needs a QGuiApplication for fonts. When there is no application
// object yet it calls the factory the window layer installed (which makes the
// QApplication), or else makes a QGuiApplication itself (offscreen when no display).
void SetGuiApplicationFactory(void (*factory)());
void EnsureGuiApplication();

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
inline QRect ToQRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
inline RECT FromQRect(const QRect& r) { return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace plat
