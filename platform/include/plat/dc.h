// Device contexts: creation, mapping modes, drawing attributes, lines and shapes,
// device capabilities, and our own devices (raster images and the recording device).
// Included by plat/gdi.h.
#pragma once
#include <string>
#include <vector>
#include "plat/fonts.h"
#include "plat/wintypes.h"

// ---- Creating and deleting ----------------------------------------------------------
// CreateDC("DISPLAY", ...) gives a screen information context (96 dpi). For printers
// see plat/printers.h: CreateDC(driver, device, port, devmode) with the names of the
// printer's "device,driver,port" text.
struct _devicemodeA;
HDC CreateDC(const char* driver, const char* device, const char* port, const _devicemodeA* devmode);
HDC CreateIC(const char* driver, const char* device, const char* port, const _devicemodeA* devmode);
#define CreateDCA CreateDC
// A memory device context with a 1 x 1 monochrome bitmap selected, compatible with dc
// (its resolution and, for CreateCompatibleBitmap, its colour depth); null dc = screen.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int SaveDC(HDC dc);                  // the new level, 0 on failure
BOOL RestoreDC(HDC dc, int saved);   // saved > 0: that level; < 0: relative

// ---- Device capabilities ------------------------------------------------------------
enum : int {
  DRIVERVERSION = 0, TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10,
  BITSPIXEL = 12, PLANES = 14, NUMBRUSHES = 16, NUMPENS = 18, NUMMARKERS = 20, NUMFONTS = 22,
  NUMCOLORS = 24, PDEVICESIZE = 26, CURVECAPS = 28, LINECAPS = 30, POLYGONALCAPS = 32,
  TEXTCAPS = 34, CLIPCAPS = 36, RASTERCAPS = 38, ASPECTX = 40, ASPECTY = 42, ASPECTXY = 44,
  LOGPIXELSX = 88, LOGPIXELSY = 90, SIZEPALETTE = 104, NUMRESERVED = 106, COLORRES = 108,
  PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113,
  SCALINGFACTORX = 114, SCALINGFACTORY = 115
};
enum : int { DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_RASCAMERA = 3,
             DT_CHARSTREAM = 4, DT_METAFILE = 5, DT_DISPFILE = 6 };
enum : int { RC_BITBLT = 1, RC_BANDING = 2, RC_SCALING = 4, RC_BITMAP64 = 8, RC_GDI20_OUTPUT = 0x10,
             RC_DI_BITMAP = 0x80, RC_PALETTE = 0x100, RC_DIBTODEV = 0x200, RC_STRETCHBLT = 0x800,
             RC_STRETCHDIB = 0x2000 };
int GetDeviceCaps(HDC dc, int index);

// ---- Mapping modes ------------------------------------------------------------------
// device = (logical - window origin) x viewport extent / window extent + viewport origin
enum : int { MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5,
             MM_TWIPS = 6, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetWindowOrgEx(HDC dc, POINT* org);
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* old);
BOOL GetWindowExtEx(HDC dc, SIZE* ext);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetViewportOrgEx(HDC dc, POINT* org);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* old);
BOOL GetViewportExtEx(HDC dc, SIZE* ext);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL ScaleViewportExtEx(HDC dc, int xn, int xd, int yn, int yd, SIZE* old);
BOOL ScaleWindowExtEx(HDC dc, int xn, int xd, int yn, int yd, SIZE* old);
BOOL LPtoDP(HDC dc, POINT* pts, int count);
BOOL DPtoLP(HDC dc, POINT* pts, int count);

// ---- Drawing attributes -------------------------------------------------------------
enum : int { R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4,
             R2_MASKPENNOT = 5, R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9,
             R2_NOTXORPEN = 10, R2_NOP = 11, R2_MERGENOTPEN = 12, R2_COPYPEN = 13,
             R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16 };
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);   // ALTERNATE (1) or WINDING (2)
int GetPolyFillMode(HDC dc);
enum : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
int SetArcDirection(HDC dc, int dir);
int GetArcDirection(HDC dc);
COLORREF SetDCPenColor(HDC dc, COLORREF color);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);

// ---- Lines and shapes (logical units) -----------------------------------------------
BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
BOOL GetCurrentPositionEx(HDC dc, POINT* pos);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* pts, int count);
BOOL PolylineTo(HDC dc, const POINT* pts, DWORD count);
BOOL PolyPolyline(HDC dc, const POINT* pts, const DWORD* counts, DWORD polys);
BOOL Polygon(HDC dc, const POINT* pts, int count);
BOOL PolyPolygon(HDC dc, const POINT* pts, const int* counts, int polys);
BOOL PolyBezier(HDC dc, const POINT* pts, DWORD count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int w, int h);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL ArcTo(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
int FillRect(HDC dc, const RECT* r, HBRUSH brush);   // brush may be (HBRUSH)(COLOR_xxx + 1) of the window layer
int FrameRect(HDC dc, const RECT* r, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* r);
BOOL DrawFocusRect(HDC dc, const RECT* r);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);             // CLR_INVALID where there is nothing to read

namespace plat {

// ---- Our devices --------------------------------------------------------------------
// A raster device: draws into an image of width x height pixels (white at first) at the
// given resolution. SaveDCImagePng writes what it holds as a PNG (host path). printer =
// true makes it report itself as a raster printer (a print preview at paper resolution).
HDC CreateImageDC(int width, int height, int dpi = 96, bool printer = false);
bool SaveDCImagePng(HDC dc, const std::string& hostPath);
// The bitmap selected into a memory or image device as a PNG.
bool SaveBitmapPng(HBITMAP bitmap, const std::string& hostPath);

// The recording device: logs every call made on it, with its arguments, for tests that
// check geometry exactly. It draws as well, into an image of its size (SaveDCImagePng),
// and measures text with the real fonts. printer = true makes it report itself as a
// raster printer (TECHNOLOGY), with the given resolution either way.
HDC CreateRecordingDC(int width, int height, int dpi = 96, bool printer = false);

// One logged call. args are the call's integer arguments in order (rectangles as left,
// top, right, bottom; points as x, y); text the Shift-JIS text of text calls; the rest is
// the device context's state when the call was made.
struct GdiCall {
  std::string name;              // "TextOut", "DrawText", "LineTo", "SelectObject" ...
  std::vector<long> args;
  std::string text;
  LOGFONTA font{};               // the selected font's record
  COLORREF textColor = 0;
  COLORREF bkColor = 0;
  int bkMode = 0;
  UINT textAlign = 0;
  UINT penStyle = 0;             // selected pen: style, width (logical), colour
  int penWidth = 0;
  COLORREF penColor = 0;
  UINT brushStyle = 0;           // selected brush: style, colour
  COLORREF brushColor = 0;
  int rop2 = 0;
  std::string ToString() const;  // "DrawText(0,0,100,20,37) \"text\"" (text as UTF-8)
};
// Starts logging on any device context (the recording device logs from its creation).
void StartRecording(HDC dc);
void StopRecording(HDC dc);
const std::vector<GdiCall>& RecordedCalls(HDC dc);
void ClearRecordedCalls(HDC dc);
// The calls of one name, in order.
std::vector<GdiCall> RecordedCalls(HDC dc, const std::string& name);

// Width of a recorded text call's text in the font it was drawn with, measured on dc
// without adding to its log (so a loop over the log may measure as it goes).
long RecordedTextWidth(HDC dc, const GdiCall& c);

// Whether the device context is a printer (a printer's or a recording one made so).
bool IsPrinterDC(HDC dc);

// Texts drawn are shaped into glyphs once per font and kept for the next time they are
// drawn. ShapedTextCount tells how many texts this thread has shaped so; KeepShapedText(
// false) forgets what was kept and draws every text as Qt lays it out, each time anew, until
// it is switched on again.
long ShapedTextCount();
void KeepShapedText(bool keep);

}  // namespace plat
