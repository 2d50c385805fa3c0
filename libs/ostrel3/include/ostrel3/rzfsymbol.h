// Row symbols: a bitmap ("B" codes) or a small drawing of the symbol library ("C" codes)
// drawn in front of a row's text, and the groups and folders of the symbol library
// (DENKID\symbl.ini under the system folder).
#pragma once
#include "plat/wintypes.h"

typedef struct PlatDC* HDC;

// The symbol's file name: "<rest>.bmp" for "B<rest>", "<rest>.otcf" for "C<rest>"; the
// empty text for a code of two bytes or less or another first character. Returns buf,
// which must hold the code's length + 5 bytes.
char* GetFullSymFileName(const char* code, char* buf);
// Draws the symbol of code into rect, (bottom - top) * widthPercent / 100 wide, at its
// left edge; the left edge moves past the symbol when it was drawn or advance is 1.
// systemFolder ends with a backslash (the symbol library's folder); bitmapFolder holds
// the bitmap symbols. 1 drawn, 0 not.
int DrawSymbol(HDC dc, const char* systemFolder, const char* bitmapFolder, const char* code, RECT* rect,
               int widthPercent, int advance, int colorMode, DWORD rop, int cache);
// A bitmap file stretched into the square of side (bottom - top) * widthPercent / 100 at
// rect's left edge, centred vertically. The left edge moves as in DrawSymbol. 1 drawn.
int DrawBitmapSymbol(HDC dc, const char* path, RECT* rect, int widthPercent, int advance, DWORD rop);
// SC1..SC20 of [SYSTEM] into 20 slots of 50 bytes; the number of the last slot that is set
// (0 when none).
int GetVeskoRzfGroupKey(const char* systemFolder, char keys[][50]);
// NAME of the group section into buf (100 bytes); returns buf.
char* GetVeskoRzfGroupName(const char* systemFolder, const char* group, char* buf);
// "<systemFolder>DENKID\<DIR>" of the group into buf (room for the system folder and 100
// bytes); returns buf.
char* GetVeskoRzfGroupDir(const char* systemFolder, const char* group, char* buf);
// DEFCODE of the group (0 when absent or not a number).
int GetVeskoRzfGroupCode(const char* systemFolder, const char* group);
// The folder of the group whose code is the first four characters of the symbol file
// name (the library's text, valid while the process runs); "" when no group has it. The
// group table is read from the first call's system folder and kept.
const char* GetVeskoRzfSymPath(const char* systemFolder, const char* symbolFile);
