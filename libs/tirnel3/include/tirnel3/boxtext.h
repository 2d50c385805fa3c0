// Text in boxes, fitting and underlines. Texts are Shift-JIS; font is the
// caller's logical-font record, which the functions change as they go (the
// underline byte doubles as the printer underline's pen width).
//   kind 0: shrink to fit the box (one line, or two half-height lines)
//   kind 1: as it is
//   kind 2: wrapped over several lines
#pragma once
#include "plat/afxgdi.h"
#include "plat/gdi.h"

// Returns 1 when it drew vertical text, wrapped lines or the two-line layout, else 0.
int DrawText2(CDC* dc, const char* text, RECT* box, int flags, int percent, int kind, COLORREF colour,
              LOGFONT* font, int vertical, int fine);
// DrawText2 with percent 100, then box's left and right become those of the text; a
// vertical text's box becomes the rectangle its column takes (TateColumnRect).
int DrawTextRectSizeRet2(CDC* dc, const char* text, RECT* box, int flags, int kind, COLORREF colour,
                         LOGFONT* font, int vertical, int fine);
// text1 in box1 at the largest size at which both texts fit their boxes; returns 0.
int DrawText2Ext(CDC* dc, const char* text1, RECT* box1, const char* text2, RECT* box2, int flags,
                 COLORREF colour, LOGFONT* font);
// A number in one line, never cut: at the font's height when it fits the box's width,
// else at the largest smaller height at which it does. Returns the height drawn at.
int DrawNumberFit(HDC dc, const char* text, RECT* box, UINT flags, COLORREF colour, const LOGFONT* font);
// Width of the text in the font, logical units.
int MyGetTextLength(CDC* dc, const char* text, LOGFONT* font);
// A solid line from the box's left-bottom corner length units to the right.
void DrawUnderLine(CDC* dc, const RECT* box, int length, int penWidth, COLORREF colour);
// An underline across lineBox and on under text standing in textBox; the line's length.
int DrawDblTextUnderLine(CDC* dc, const RECT* lineBox, const RECT* textBox, const char* ignored, const char* text,
                         LOGFONT* font, int ignoredInt, int penWidth, COLORREF colour);
// The same with the text's alignment and fitting; 0 (nothing drawn) when the text needs
// the two-line layout.
int DrawDblTextUnderLineExt(CDC* dc, const RECT* lineBox, const RECT* textBox, const char* ignored,
                            const char* text, LOGFONT* font, int flags, int penWidth, COLORREF colour);
// Splits after n characters (a double-byte character is one); n 0 puts all in head.
// 2 when rest is not empty, else 1.
int mbsplit(const char* text, char* head, char* rest, int n);

// The same with a device-context handle.
inline int DrawText2(HDC dc, const char* text, RECT* box, int flags, int percent, int kind, COLORREF colour,
                     LOGFONT* font, int vertical, int fine) {
  return DrawText2(CDC::FromHandle(dc), text, box, flags, percent, kind, colour, font, vertical, fine);
}
inline int MyGetTextLength(HDC dc, const char* text, LOGFONT* font) {
  return MyGetTextLength(CDC::FromHandle(dc), text, font);
}
inline int DrawTextRectSizeRet2(HDC dc, const char* text, RECT* box, int flags, int kind, COLORREF colour,
                                LOGFONT* font, int vertical, int fine) {
  return DrawTextRectSizeRet2(CDC::FromHandle(dc), text, box, flags, kind, colour, font, vertical, fine);
}
inline int DrawText2Ext(HDC dc, const char* text1, RECT* box1, const char* text2, RECT* box2, int flags,
                        COLORREF colour, LOGFONT* font) {
  return DrawText2Ext(CDC::FromHandle(dc), text1, box1, text2, box2, flags, colour, font);
}
inline void DrawUnderLine(HDC dc, const RECT* box, int length, int penWidth, COLORREF colour) {
  DrawUnderLine(CDC::FromHandle(dc), box, length, penWidth, colour);
}
