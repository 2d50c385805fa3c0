// Picture files named by info.txt: headers, colour tables and bits of any size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "updatebmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BmpImage image;
  if (ParseBmpImage(std::string(reinterpret_cast<const char*>(data), size), image)) {
    // What the drawing reads: the header, the colour table and the bits it was given.
    const BITMAPINFOHEADER& h = image.Header();
    const uint64_t stride = ((uint64_t)h.biBitCount * (uint64_t)h.biWidth + 31) / 32 * 4;
    const uint64_t rows = h.biHeight < 0 ? (uint64_t)(-(int64_t)h.biHeight) : (uint64_t)h.biHeight;
    if (stride * rows > image.bits.size()) __builtin_trap();
    if (image.info.size() < sizeof(BITMAPINFOHEADER) + (size_t)image.colors * sizeof(RGBQUAD)) __builtin_trap();
  }
  return 0;
}
