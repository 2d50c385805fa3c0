// Drawing helpers of the cabinet's screens: boxes placed in thousandths of a reference
// rectangle, texts and pictures in them, the wooden frame of a shelf pane, and the error
// box of a string resource.
#pragma once
#include <string>

#include "plat/gdi.h"
#include "plat/wnd.h"

// The box (x, y, w, h) in thousandths of ref (integer arithmetic, truncating).
RECT ThousandthBox(const RECT& ref, int x, int y, int w, int h);
// The square of DrawBoxBitmap: its side is the height's share; the width is not used.
RECT ThousandthSquare(const RECT& ref, int x, int y, int h);

// Suite path of a picture of the bitmap folder ("bmp\" below the start folder).
std::string Varo3BitmapPath(const char* file);

void DrawBoxText(HDC dc, const char* face, const RECT& ref, const char* text, int x, int y, int w, int h,
                 int sizeFactor, COLORREF colour, UINT align);
// A date or number of DrawBoxText's box and size, always on one line: smaller when it
// does not fit the box's width, never split into two lines.
void DrawBoxNumber(HDC dc, const char* face, const RECT& ref, const char* text, int x, int y, int w, int h,
                   int sizeFactor, COLORREF colour, UINT align);
void DrawBoxBitmap(HDC dc, const RECT& ref, const char* file, int x, int y, int w, int h);
void DrawBoxBitmap(CWnd* wnd, const RECT& ref, const char* file, int x, int y, int w, int h);
void DrawShelfFrame(HDC dc, const RECT& r, int t, int g);
void DrawShelfFrame(CWnd* wnd, const RECT& r, int t, int g);
// A picture of the bitmap folder stretched into box with a raster operation.
int DrawVaro3Bitmap(HDC dc, const RECT& box, const char* file, DWORD rop);

// The string resource in a box captioned "エラー" with an OK button.
void ShowResStringError(HWND owner, unsigned stringId);
