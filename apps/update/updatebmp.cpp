/*
 * Turns the bytes of an uncompressed Windows bitmap into a header block and the pixel bits.
 * ReadBmpImage bounds the file size before loading, then ParseBmpImage checks the header fields
 * before computing lengths from them. The header it keeps is an adjusted copy: the colour count is
 * written out, and a zero image size is replaced by the computed one.
 */
#include "updatebmp.h"

#include <cstring>

#include "plat/files.h"

namespace {
constexpr uint64_t kMaxImage = 64u << 20;  // no picture of the wizard comes near this
}

bool ParseBmpImage(const std::string& bytes, BmpImage& out) {
  out = BmpImage();
  if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return false;
  BITMAPFILEHEADER file;
  std::memcpy(&file, bytes.data(), sizeof file);
  if (file.bfType != 19778) return false;
  BITMAPINFOHEADER h;
  std::memcpy(&h, bytes.data() + sizeof file, sizeof h);
  if (h.biSize != 40) return false;
  if (h.biCompression != BI_RGB) return false;
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 32768 || h.biHeight > 32768 || h.biHeight < -32768) return false;
  uint64_t colors = h.biClrUsed;
  if (colors == 0 && bpp != 24) colors = bpp <= 8 ? (1u << bpp) : 0;
  if (colors > 256) return false;
  const uint64_t height = h.biHeight < 0 ? (uint64_t)(-(int64_t)h.biHeight) : (uint64_t)h.biHeight;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16 bytes.
  const uint64_t image = ((uint64_t)bpp * (uint64_t)h.biWidth + 31) / 32 * 4 * height;
  if (image > kMaxImage) return false;
  h.biClrUsed = (DWORD)colors;
  if (h.biSizeImage == 0) h.biSizeImage = (DWORD)image;
  size_t at = sizeof file + sizeof h;
  const size_t table = (size_t)colors * sizeof(RGBQUAD);
  if (bytes.size() - at < table) return false;
  out.info.assign(reinterpret_cast<const char*>(&h), sizeof h);
  out.info.append(bytes, at, table);
  // Info() reads this string as a BITMAPINFO, which includes one colour entry; with no table the
  // header alone is shorter.
  if (out.info.size() < sizeof(BITMAPINFO)) out.info.resize(sizeof(BITMAPINFO), '\0');
  at += table;
  if (file.bfOffBits != 0) at = file.bfOffBits;
  // The first test keeps the unsigned subtraction from wrapping when bfOffBits lies past the end.
  if (at > bytes.size() || bytes.size() - at < image) return false;
  out.bits.assign(bytes, at, (size_t)image);
  out.colors = (int)colors;
  return true;
}

bool ReadBmpImage(const std::string& path, BmpImage& out) {
  const int64_t size = plat::FileSize(path);
  if (size < 0 || (uint64_t)size > kMaxImage + (1 << 20)) return false;
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return false;
  return ParseBmpImage(bytes, out);
}
