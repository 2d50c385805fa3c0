// Painting windows with the drawing layer's device contexts.
//
// Each painted window keeps an image of its client area. WM_PAINT draws the invalid part
// into it (BeginPaint gives a device context clipped to that part) and the window shows
// the image; GetDC draws into the image at any time (rubber bands, XOR marks) and the
// window shows the result when the thread is next idle. Raster operations therefore work
// on windows as on Windows.
#pragma once
#include "plat/geometry.h"
#include "plat/wintypes.h"

typedef struct PlatDC* HDC;
typedef struct PlatBrush* HBRUSH;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);              // a device context on the window's client area
int ReleaseDC(HWND hwnd, HDC dc);

// System colours.
enum : int { COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2,
             COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6,
             COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9,
             COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12,
             COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15,
             COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18,
             COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20, COLOR_3DDKSHADOW = 21,
             COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24,
             COLOR_3DFACE = COLOR_BTNFACE, COLOR_3DSHADOW = COLOR_BTNSHADOW,
             COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT };
COLORREF GetSysColor(int index);   // the classic Windows colours
