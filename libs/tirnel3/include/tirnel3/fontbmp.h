// Fonts and bitmaps: logical-font records filled the suite's way, fonts
// selected into device contexts, the printer test, and pictures from bitmap resources,
// .bmp files and DIBs in memory, stretched into a rectangle.
#pragma once
#include "plat/afxgdi.h"
#include "plat/gdi.h"
#include "plat/gmem.h"

// height 0: the width is taken as the height and the width left 0. Character set 128,
// pitch and family 0x52, face "ＭＳ ゴシック" when face is null (at most 31 bytes).
void MakeLogFont(LOGFONT* record, const char* face, int height, int width, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut);
// The printer font: weight 300, the gothic face, the given underline.
void MakeLogPrnFontParam(LOGFONT* record, int height, int width, int underline);
// Fills a record (sizes through WhatIsFontPoint), creates the font into font and selects
// it; returns the font that was selected before (select it back, then delete font).
CFont* SelectMyFont(CDC* dc, CFont* font, const char* face, int height, int width, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut);
// A bold (700) gothic font of that size into font, nothing selected; the create result.
BOOL SelectMyEditFont(void* ignored, CFont* font, int height, int width);
// The printer font of MakeLogPrnFontParam into font, selected; the previous font.
CFont* SelectMyPrnFont(CDC* dc, CFont* font, int height, int width, int underline);
// True when the device has more than 150 pixels per inch horizontally.
BOOL IsMyPrinterDC(CDC* dc);
BOOL IsMyPrinterDC(HDC dc);
// Sizes on their way into a font pass through here; returned unchanged.
int WhatIsFontPoint(int size, int kind);
int WhatIsFontPointX(int size, int kind);
// The bitmap resource stretched into box (copy, black-on-white); 0 when it cannot be loaded.
int DrawBitmap(HINSTANCE module, HDC hdc, const RECT* box, const char* name);
// image over the background through mask (mask with AND, then image with OR).
void MaskDrawBitmap(HINSTANCE module, HDC hdc, const RECT* box, const char* image, const char* mask);
// A .bmp file (suite path) stretched into box with rop; 1, or 0 when the file cannot be
// read or its headers are malformed (nothing drawn then).
int DrawBitmapFile(HDC hdc, const RECT* box, const char* path, DWORD rop);
// A .bmp file (suite path) read into a movable block as a DIB (information header,
// colours, pixels at *bitsOffset), for DrawBitmapFile3; the caller frees it. nullptr when
// the file cannot be read or its headers are malformed.
HGLOBAL ReadBitmapFile(const char* path, int* bitsOffset);
// A DIB in a memory block (information header, colours, pixels at bitsOffset) stretched
// to (0, 0, size->right, size->bottom) with rop; 1 (0 when the block is not a DIB).
int DrawBitmapFile3(HDC hdc, const RECT* size, HGLOBAL dib, int bitsOffset, DWORD rop);
// A vertical line with the current pen along the box's left edge, top to bottom.
void DrawSikiri(CDC* dc, const RECT* box);
inline void DrawSikiri(HDC dc, const RECT* box) { DrawSikiri(CDC::FromHandle(dc), box); }
