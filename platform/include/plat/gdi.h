// The drawing layer: device contexts with the GDI model over our own devices (windows,
// raster images, a recording device, printers). Handles, records and calls keep the
// Windows names, values and semantics the suite relies on. Text given to a device
// context is Shift-JIS.
//
// This header is the umbrella: fonts.h, bitmap.h, devmode.h, printers.h and dc.h are
// included from here; afxgdi.h has the framework classes (CDC, CPen, CFont ...).
// Free of Qt: the implementation lives in platform/gdi/.
#pragma once
#include <cstdint>
#include "plat/wintypes.h"

// ---- Handles ------------------------------------------------------------------------
typedef struct PlatDC* HDC;
typedef void* HGDIOBJ;
typedef struct PlatPen* HPEN;
typedef struct PlatBrush* HBRUSH;
typedef struct PlatFont* HFONT;
typedef struct PlatBitmap* HBITMAP;
typedef struct PlatRgn* HRGN;
typedef struct PlatPalette* HPALETTE;

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCEA(i) ((LPSTR)(uintptr_t)((WORD)(i)))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEA(i)
#define IS_INTRESOURCE(p) ((((uintptr_t)(p)) >> 16) == 0)
#endif

struct POINTS { short x; short y; };
typedef POINT POINTL;
typedef RECT RECTL;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
typedef POINT* LPPOINT;
typedef SIZE* LPSIZE;

// ---- Rectangles (the user32 helpers the drawing code uses) --------------------------
BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL InflateRect(RECT* r, int dx, int dy);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL IsRectEmpty(const RECT* r);
BOOL PtInRect(const RECT* r, POINT p);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
int MulDiv(int number, int numerator, int denominator);  // rounded, -1 on division by 0

// ---- Stock objects and object calls -------------------------------------------------
enum : int {
  WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
  NULL_BRUSH = 5, HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
  OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13,
  DEVICE_DEFAULT_FONT = 14, DEFAULT_PALETTE = 15, SYSTEM_FIXED_FONT = 16, DEFAULT_GUI_FONT = 17,
  DC_BRUSH = 18, DC_PEN = 19
};
enum : DWORD { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_PAL = 5, OBJ_FONT = 6, OBJ_BITMAP = 7,
               OBJ_REGION = 8, OBJ_MEMDC = 10, OBJ_EXTPEN = 11 };
#define HGDI_ERROR ((HGDIOBJ)(intptr_t)-1)

HGDIOBJ GetStockObject(int which);
// Selecting a region sets the clip region and returns the region type (as an HGDIOBJ).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);             // stock objects are never deleted
int GetObject(HGDIOBJ obj, int size, void* out);  // LOGPEN, EXTLOGPEN, LOGBRUSH, LOGFONTA, BITMAP, DIBSECTION, WORD (palette)
#define GetObjectA GetObject
DWORD GetObjectType(HGDIOBJ obj);           // 0 for an invalid handle
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

// ---- Pens ---------------------------------------------------------------------------
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
             PS_INSIDEFRAME = 6, PS_USERSTYLE = 7, PS_ALTERNATE = 8, PS_STYLE_MASK = 0x0F,
             PS_ENDCAP_ROUND = 0x000, PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200,
             PS_ENDCAP_MASK = 0xF00, PS_JOIN_ROUND = 0x0000, PS_JOIN_BEVEL = 0x1000,
             PS_JOIN_MITER = 0x2000, PS_JOIN_MASK = 0xF000, PS_COSMETIC = 0x00000,
             PS_GEOMETRIC = 0x10000, PS_TYPE_MASK = 0xF0000 };
struct LOGPEN { UINT lopnStyle; POINT lopnWidth; COLORREF lopnColor; };
struct LOGBRUSH { UINT lbStyle; COLORREF lbColor; uintptr_t lbHatch; };
struct EXTLOGPEN { DWORD elpPenStyle; DWORD elpWidth; UINT elpBrushStyle; COLORREF elpColor;
                   uintptr_t elpHatch; DWORD elpNumEntries; DWORD elpStyleEntry[1]; };
static_assert(sizeof(LOGPEN) == 16, "LOGPEN keeps the Windows size");

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);

// ---- Brushes ------------------------------------------------------------------------
enum : UINT { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2, BS_PATTERN = 3,
              BS_DIBPATTERN = 5, BS_DIBPATTERNPT = 6 };
enum : int { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
             HS_DIAGCROSS = 5 };
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HBRUSH CreatePatternBrush(HBITMAP bitmap);

// ---- Regions ------------------------------------------------------------------------
enum : int { RGN_ERROR = 0, ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : int { ALTERNATE = 1, WINDING = 2 };
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* r);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* r);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* pts, const int* counts, int polys, int fillMode);
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, RECT* box);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* r);
BOOL EqualRgn(HRGN a, HRGN b);
// Drawing with regions (the region is in device units).
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h);
BOOL PaintRgn(HDC dc, HRGN rgn);
BOOL InvertRgn(HDC dc, HRGN rgn);
// Clipping. Regions given to SelectClipRgn are in device units; the rectangles of
// ExcludeClipRect and IntersectClipRect in logical units.
int SelectClipRgn(HDC dc, HRGN rgn);        // null removes the clip region
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);
int GetClipRgn(HDC dc, HRGN rgn);           // 1 and a copy, 0 when there is none, -1 on error
int GetClipBox(HDC dc, RECT* box);          // logical units
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* r);

// ---- Palettes -----------------------------------------------------------------------
struct PALETTEENTRY { BYTE peRed; BYTE peGreen; BYTE peBlue; BYTE peFlags; };
struct LOGPALETTE { WORD palVersion; WORD palNumEntries; PALETTEENTRY palPalEntry[1]; };
enum : BYTE { PC_RESERVED = 1, PC_EXPLICIT = 2, PC_NOCOLLAPSE = 4 };
HPALETTE CreatePalette(const LOGPALETTE* lp);
HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL forceBackground);
UINT RealizePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out);
UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* in);
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color);
inline constexpr COLORREF PALETTEINDEX(WORD i) { return (COLORREF)(0x01000000u | i); }
inline constexpr COLORREF PALETTERGB(int r, int g, int b) { return 0x02000000u | RGB(r, g, b); }
#define CLR_INVALID 0xFFFFFFFFu

#include "plat/fonts.h"
#include "plat/bitmap.h"
#include "plat/dc.h"
#include "plat/devmode.h"
#include "plat/printers.h"
