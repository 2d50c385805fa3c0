// BMP files drawn by DrawBitmapFile onto a raster device.
#include <string>

#include "plat/gdi.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3fuzz.h"

namespace {

// Seeds: the drawing layer's own DIBs (GetDIBits at every depth) behind a file header.
void Seeds(const std::string& dir) {
  HDC dc = plat::CreateImageDC(8, 8);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  // FillRect leaves out the right and bottom edges, so blue covers x 1 to 3 and y 1 to 2. The 3 x
  // 2 copy taken from (0, 0) below therefore holds blue only at (1, 1) and (2, 1), and the seeds
  // show two colours.
  RECT r{1, 1, 4, 3};
  FillRect(dc, &r, blue);
  DeleteObject(blue);
  HBITMAP bm = CreateCompatibleBitmap(dc, 3, 2);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bm);
  BitBlt(mem, 0, 0, 3, 2, dc, 0, 0, SRCCOPY);
  // GetDIBits needs a bitmap that is not selected into a device context, so the old one goes back
  // first.
  SelectObject(mem, old);
  for (int bpp : {1, 4, 8, 24, 32}) {
    std::string info(sizeof(BITMAPINFOHEADER) + 256 * 4, '\0');
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = 40;
    bi->bmiHeader.biWidth = 3;
    bi->bmiHeader.biHeight = 2;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = (WORD)bpp;
    std::string bits((size_t)DibRowBytes(3, bpp) * 2, '\0');
    if (!GetDIBits(mem, bm, 0, 2, bits.data(), bi, DIB_RGB_COLORS)) continue;
    // A zero biClrUsed means the full palette: at 4 bits that is 16 entries of 4 bytes, 64 in all,
    // which puts the pixels at 14 + 40 + 64 = 118.
    size_t table = bpp <= 8 ? (size_t)(bi->bmiHeader.biClrUsed ? bi->bmiHeader.biClrUsed : 1u << bpp) * 4 : 0;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = (DWORD)(14 + 40 + table);
    fh.bfSize = (DWORD)(fh.bfOffBits + bits.size());
    uldra::fuzz::SaveSeed(dir, "dib" + std::to_string(bpp) + ".bmp",
                          std::string((const char*)&fh, sizeof fh) + info.substr(0, 40 + table) + bits);
  }
  DeleteDC(mem);
  DeleteObject(bm);
  DeleteDC(dc);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tirnel3::fuzz::Install();
  // Created once and kept for the life of the process, so each run draws over what earlier runs
  // left.
  static HDC dc = plat::CreateImageDC(24, 24);
  const char* file = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\input.bmp");
  RECT box{2, 2, 20, 18};
  DrawBitmapFile(dc, &box, file, SRCCOPY);
  return 0;
}
