// A .bmp file's bytes as the DIB block the drawing calls take: the block after the file
// header and the offset of the pixels in it. The block is checked no further than its
// header's place; the drawing call checks the DIB itself.
#pragma once
#include <string>

#include "plat/gmem.h"

struct BmpBlock {
  HGLOBAL dib = nullptr;   // nullptr: not a .bmp file
  int bitsOffset = 0;
};
BmpBlock BmpBlockFromBytes(const std::string& bytes);
