#include "screendraw.h"

#include "plat/afxgdi.h"
#include "plat/files.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/startup.h"
#include "varo5state.h"

std::string Varo5BitmapPath(const char* file) {
  const std::string own = Varo5Program().startFolder + Varo5Program().bmpFolder + file;
  if (!Varo5Program().startFolder.empty() && plat::FileExists(own)) return own;
  return std::string(GetBmpDrv().c_str()) + file;
}

int DrawVaro5Bitmap(HDC dc, const RECT& box, const char* file, DWORD rop) {
  return DrawBitmapFile(dc, &box, Varo5BitmapPath(file).c_str(), rop);
}

void DrawVaro5Text(HDC dc, const char* text, RECT box, int height, int width, int weight, int align, int kind,
                   COLORREF colour) {
  LOGFONT lf;
  MakeLogFont(&lf, "ＭＳ ゴシック", height, width, weight, 0, 0, 0);
  DrawText2(CDC::FromHandle(dc), text, &box, align, 100, kind, colour, &lf, 0, 0);
}
