#pragma once
#include "plat/gdi.h"

// Draws a number text into static control id of a dialog: the control is cleared, the
// text gets thousands separators and is drawn right-aligned on one line, vertically
// centred, in the gothic face as high as the control.
void DrawDlgItemKingaku(HWND dialog, int id, const char* text);
// The same with the text drawn as it stands.
void DrawDlgItemNumber(HWND dialog, int id, const char* text);
// The drawing itself, into rectangle r of dc.
void DrawKingakuText(HDC dc, const RECT& r, const char* text);
