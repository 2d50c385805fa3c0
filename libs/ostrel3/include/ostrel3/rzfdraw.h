// A drawing file drawn, fitted and centred, into a rectangle of any device context (a
// screen control, a printer page, a memory bitmap).
#pragma once
#include "plat/wintypes.h"

typedef struct PlatDC* HDC;

// Colour modes: 1 white elements drawn black (white background), 2 the background colour
// white (black background), 3 everything white, 4 everything black, other the drawing's
// standard colours. Fit modes: 1 the square at the left of rect, 2 both width and height
// of rect, other the larger extent into rect's height. cache 1 keeps the loaded drawing
// (500 drawings, by path) for the next call. 0 for an empty path or an unreadable
// drawing, else 1.
int DrawRzfFile(HDC dc, const RECT* rect, const char* path, int colorMode, int fitMode, int cache);
// DrawRzfFile with fit mode 2, without the cache.
int DrawRzfPreview(HDC dc, const char* path, const RECT* rect, int colorMode);
// Empties the drawing cache. 1.
int MyFQorvDeleteDB();

