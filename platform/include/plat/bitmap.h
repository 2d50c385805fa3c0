// Bitmaps, DIBs and blits of the drawing layer. Included by plat/gdi.h.
//
// Raster operations follow GDI, with its monochrome/colour conversions: a monochrome
// source blitted to a colour destination turns its 0 bits into the destination's text
// colour and its 1 bits into its background colour; a colour source blitted to a
// monochrome destination turns pixels of the source's background colour white and all
// others black. On printers and PDF files, whose engines have no raster operations, the
// operation is carried out on an image that is then placed on the page.
#pragma once
#include <functional>
#include <string>
#include "plat/wintypes.h"

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;        // "BM"
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER keeps the Windows size");

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;      // > 0 bottom-up, < 0 top-down
  WORD biPlanes;
  WORD biBitCount;    // 1, 4, 8, 16, 24, 32
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER keeps the Windows size");
struct BITMAPCOREHEADER { DWORD bcSize; WORD bcWidth; WORD bcHeight; WORD bcPlanes; WORD bcBitCount; };
struct RGBQUAD { BYTE rgbBlue; BYTE rgbGreen; BYTE rgbRed; BYTE rgbReserved; };
struct BITMAPINFO { BITMAPINFOHEADER bmiHeader; RGBQUAD bmiColors[1]; };
struct DIBSECTION { BITMAP dsBm; BITMAPINFOHEADER dsBmih; DWORD dsBitfields[3]; HANDLE dshSection; DWORD dsOffset; };
enum : DWORD { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };
enum : UINT { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };
enum : DWORD { CBM_INIT = 4 };
// Bytes of one DIB row: rows are padded to 4 bytes.
inline constexpr LONG DibRowBytes(LONG width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// The bits are ours and stay valid until the bitmap is deleted; changes to them show in
// the next blit from the bitmap.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void* bits);
// A bitmap resource of a module (name or MAKEINTRESOURCE id), through the resource
// provider below; null when there is none.
HBITMAP LoadBitmap(HINSTANCE module, const char* name);
#define LoadBitmapA LoadBitmap

// ---- Blits --------------------------------------------------------------------------
enum : DWORD {
  SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
  SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA,
  MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
  DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062,
  DSna = 0x00220326  // destination AND NOT source: clears the destination under the source's set pixels
};
enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4,
             STRETCH_ANDSCANS = 1, STRETCH_ORSCANS = 2, STRETCH_DELETESCANS = 3, STRETCH_HALFTONE = 4 };
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);
// Returns the number of scan lines drawn (the source height), 0 on failure. A negative
// destination width or height mirrors the picture, as in GDI.
int StretchDIBits(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old);

namespace plat {
// Where LoadBitmap finds bitmap resources: the provider returns the bytes of a .bmp file
// (with or without its 14-byte file header) for a module and a resource (name, or id in
// the low word when IS_INTRESOURCE), or "" when there is none. The window layer installs
// the programs' resource tables; tests install their own.
using BitmapResourceProvider = std::function<std::string(HINSTANCE module, const char* name)>;
void SetBitmapResourceProvider(BitmapResourceProvider provider);
// A bitmap from the bytes of a .bmp file (with its file header); null when malformed.
HBITMAP BitmapFromBmpBytes(const std::string& bytes);
// A bitmap from an image file on the host (PNG, BMP, JPEG); null when unreadable.
HBITMAP LoadBitmapFromHostFile(const std::string& hostPath);
}  // namespace plat
