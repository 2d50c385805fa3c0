// Drawing helpers of VARO5's windows: pictures of the "bmp" folder and texts in boxes.
#pragma once
#include <string>

#include "plat/gdi.h"

// The start folder's "bmp\" + file when it exists, else the suite's bitmap folder.
std::string Varo5BitmapPath(const char* file);
int DrawVaro5Bitmap(HDC dc, const RECT& box, const char* file, DWORD rop);
// Text in the gothic face: character height = box height x factor / 10 (and, with a
// width factor, width = (box width x factor / 100) x 35 / ... as given), through
// DrawText2 (alignment, 100 %, kind).
void DrawVaro5Text(HDC dc, const char* text, RECT box, int height, int width, int weight, int align, int kind,
                   COLORREF colour);

// The marks of an entry's files: drawings (of the drawing kind), conditions and
// word-processor documents; counted once per base until the files may have changed
// (Varo5State::filesGeneration).
struct EntryFileMarks {
  int drawings = 0, wvz = 0, doc = 0;
};
EntryFileMarks FileMarksOf(const std::string& base);
