// Vertical (tategaki) and fixed multi-line text. Brackets, dashes, the long
// vowel and the like are drawn turned (escapement 2700); every other character upright
// and a half-width voiced mark stands beside the character before it. Most functions
// rebuild the caller's font record to the size they choose.
#pragma once
#include "plat/afxgdi.h"
#include "plat/gdi.h"

// One column (oneColumn 1) or up to three as the text needs, at the font's size. Returns 1.
int DrawTateText2(CDC* dc, const char* text, RECT* box, int oneColumn, COLORREF colour, LOGFONT* font);
// One column sized to the box and centred vertically. Returns 1.
int DrawSingleTateText(CDC* dc, const char* text, RECT* box, int ignored, COLORREF colour, LOGFONT* font);
// As many columns as needed, from columns up to 5. Returns 1.
int DrawMaltiTateText(CDC* dc, const char* text, RECT* box, int columns, COLORREF colour, LOGFONT* font);
// Exactly columns equal columns, right to left; marker 0 none, 1 circled numbers, else "・".
int DrawFixMultiTateText(CDC* dc, const char* text, RECT* box, int columns, int ignoredFlags, int marker,
                         int percent, COLORREF colour, LOGFONT* font);
// Exactly lines equal lines, top to bottom; marker 0 none, 1 " 1.", " 2." ..., else "・".
int DrawFixMultiYokoText(CDC* dc, const char* text, RECT* box, int lines, int flags, int marker, int percent,
                         COLORREF colour, LOGFONT* font);
// Shrinks the font record until the text, written in one column, is no longer than the
// box height (the column is measured before it is placed). 1 when the size changed.
int FitTateFont(CDC* dc, const char* text, const RECT* box, LOGFONT* font);
// The rectangle a text takes when DrawTateText2 writes it in one column of box with font:
// as wide as its widest character and centred across the box, from the box's top down by
// the column's length (at most the box's height).
RECT TateColumnRect(CDC* dc, const char* text, const RECT& box, const LOGFONT& font);
// A line feed after every character; the buffer must hold the longer result.
char* FormatTateText(char* text);

// The same with a device-context handle.
inline int DrawTateText2(HDC dc, const char* text, RECT* box, int oneColumn, COLORREF colour, LOGFONT* font) {
  return DrawTateText2(CDC::FromHandle(dc), text, box, oneColumn, colour, font);
}
inline int DrawSingleTateText(HDC dc, const char* text, RECT* box, int ignored, COLORREF colour, LOGFONT* font) {
  return DrawSingleTateText(CDC::FromHandle(dc), text, box, ignored, colour, font);
}
inline int DrawMaltiTateText(HDC dc, const char* text, RECT* box, int columns, COLORREF colour, LOGFONT* font) {
  return DrawMaltiTateText(CDC::FromHandle(dc), text, box, columns, colour, font);
}
inline int DrawFixMultiTateText(HDC dc, const char* text, RECT* box, int columns, int ignoredFlags, int marker,
                                int percent, COLORREF colour, LOGFONT* font) {
  return DrawFixMultiTateText(CDC::FromHandle(dc), text, box, columns, ignoredFlags, marker, percent, colour, font);
}
inline int DrawFixMultiYokoText(HDC dc, const char* text, RECT* box, int lines, int flags, int marker, int percent,
                                COLORREF colour, LOGFONT* font) {
  return DrawFixMultiYokoText(CDC::FromHandle(dc), text, box, lines, flags, marker, percent, colour, font);
}
