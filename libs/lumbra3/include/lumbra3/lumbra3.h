// The printer set-up library: a printer's "device,driver,port" text turned
// into its device mode (a movable memory block the caller frees with GlobalFree), paper,
// orientation and colour changed in it, a printer device context made from it, and the
// printer's papers and printable area.
#pragma once
#include "plat/gdi.h"
#include "plat/gmem.h"

// The printer's current device mode in a new block (*block); 1, or 0 when the printer
// cannot be opened or its device mode read. Only the device part is needed.
int GetPrintDev(HGLOBAL* block, const char* printer);
// A device context for the printer with the block's device mode; null when the text
// lacks one of its three parts.
HDC MakePrnDC(HGLOBAL block, const char* printer);
// The setters return the unlock result.
BOOL SetPrnDevOrientation(HGLOBAL block, int orientation);  // 1 portrait, 2 landscape
BOOL SetPrnDevColor(HGLOBAL block, int color);
// Paper code; for the codes of the library's table also length and width (0.1 mm).
BOOL SetPrnDevPaper(HGLOBAL block, int paper);
// A user paper of length x width (0.1 mm): code 256, the length and width field bits.
BOOL SetPrnDevPaperSize(HGLOBAL block, int notUsed, int length, int width);
BOOL SetPrnDevPaperSize2(HGLOBAL block, int notUsed, int length, int width, int notUsed2);
BOOL SetPrnDevPaperSzeSwap(HGLOBAL block);  // exchanges length and width
void SetPrnDevCopies(int copies);           // does nothing
int IsPrnUserSizeOk(int notUsed);           // always 0
// area: PHYSICALWIDTH, PHYSICALHEIGHT, HORZRES, VERTRES, PHYSICALOFFSETX, PHYSICALOFFSETY
// (device units) with that orientation and paper; 1 (area untouched when no device
// context could be made), 0 when the device mode cannot be read.
int GetPrintableArea(const char* printer, int area[6], int orientation, int paper);
// 1 when the printer has the paper code among its papers, else 0.
int IsPrnEnvEnable(const char* printer, int paper);
// Fills each buffer given: paper codes, names (64 bytes each), sizes (0.1 mm); the count
// of the last query (low 16 bits), 0 when the printer is unknown or no buffer is given.
int GetPrnEnvEnable(const char* printer, WORD* papers, char* paperNames, POINT* paperSizes);
