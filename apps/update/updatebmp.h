// Windows bitmap files as the updater draws them: a 14-byte file header "BM", a 40-byte
// information header (a 12-byte core header is not drawn), the colour table and the bits.
#pragma once
#include <string>

#include "plat/gdi.h"
#include "plat/bitmap.h"

struct BmpImage {
  std::string info;  // BITMAPINFOHEADER followed by the colour table, as BITMAPINFO
  std::string bits;
  int colors = 0;    // entries of the colour table
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
  const BITMAPINFOHEADER& Header() const { return Info()->bmiHeader; }
};

// False for anything that is not a whole uncompressed bitmap with a 40-byte header (a
// core header, a short file, sizes past what a picture of the updater can be).
bool ParseBmpImage(const std::string& bytes, BmpImage& out);
bool ReadBmpImage(const std::string& path, BmpImage& out);
