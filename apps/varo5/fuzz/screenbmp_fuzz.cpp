// The ledger screen's pictures: a .bmp file's bytes made into the block the screen keeps
// and drawn from it onto a raster device.
#include <string>

#include "bmpblock.h"
#include "fuzzsupport.h"
#include "plat/gdi.h"
#include "tirnel3/fontbmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HDC dc = plat::CreateImageDC(24, 24);
  const BmpBlock b = BmpBlockFromBytes(std::string((const char*)data, size));
  if (!b.dib) return 0;
  const RECT box{0, 0, 20, 16};
  DrawBitmapFile3(dc, &box, b.dib, b.bitsOffset, SRCCOPY);
  GlobalFree(b.dib);
  return 0;
}
