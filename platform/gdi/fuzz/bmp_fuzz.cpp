// BMP files as the drawing layer loads them: from bytes (resources, pictures) and from a
// file by host path; what loads is drawn once.
#include <cstring>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "plat/gdi.h"

namespace {

// Seeds: a small picture drawn and taken out again with GetDIBits at every depth, behind a
// file header.
void Seeds(const std::string& dir) {
  HDC dc = plat::CreateRecordingDC(16, 16);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Covers x 2 to 8 and y 2 to 6. The copy below starts at (1, 1), so the 5 by 3 bitmap keeps its
  // first row and column unpainted and the rest red.
  RECT r{2, 2, 9, 7};
  FillRect(dc, &r, red);
  DeleteObject(red);
  HBITMAP bm = CreateCompatibleBitmap(dc, 5, 3);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bm);
  BitBlt(mem, 0, 0, 5, 3, dc, 1, 1, SRCCOPY);
  // GetDIBits wants a bitmap that is not selected into a device context.
  SelectObject(mem, old);
  for (int bpp : {1, 4, 8, 24, 32}) {
    // Room for the largest colour table, the 256 entries of 8 bits per pixel.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = 40;
    bi->bmiHeader.biWidth = 5;
    // A negative height asks for rows from the top down, so the seeds hold both row orders.
    bi->bmiHeader.biHeight = bpp == 32 ? -3 : 3;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = (WORD)bpp;
    std::vector<uint8_t> bits((size_t)DibRowBytes(5, bpp) * 3);
    if (!GetDIBits(mem, bm, 0, 3, bits.data(), bi, DIB_RGB_COLORS)) continue;
    // A biClrUsed of 0 means a full table: at 4 bits, 16 entries or 64 bytes, which puts the
    // pixels at 14 + 40 + 64 = 118.
    size_t table = bpp <= 8 ? (size_t)(bi->bmiHeader.biClrUsed ? bi->bmiHeader.biClrUsed : 1u << bpp) * 4 : 0;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = (DWORD)(14 + 40 + table);
    fh.bfSize = (DWORD)(fh.bfOffBits + bits.size());
    std::string file((const char*)&fh, sizeof fh);
    file.append((const char*)info.data(), 40 + table);
    file.append((const char*)bits.data(), bits.size());
    uldra::fuzz::SaveSeed(dir, "dib" + std::to_string(bpp) + ".bmp", file);
    uldra::fuzz::SaveSeed(dir, "bare" + std::to_string(bpp) + ".dib", file.substr(14));
  }
  DeleteDC(mem);
  DeleteObject(bm);
  DeleteDC(dc);
}

// Takes ownership of b and deletes it, once it is out of the memory device context.
void Draw(HBITMAP b) {
  static HDC dc = plat::CreateImageDC(32, 32);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, b);
  // The 8 by 8 source is fixed, so it reaches past the edges of smaller pictures.
  StretchBlt(dc, 0, 0, 32, 32, mem, 0, 0, 8, 8, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(b);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The explicit size keeps zero bytes inside the input.
  if (HBITMAP b = plat::BitmapFromBmpBytes(std::string((const char*)data, size))) Draw(b);
  const char* file = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\input.bmp");
  if (HBITMAP b = plat::LoadBitmapFromHostFile(plat::HostPath(file))) Draw(b);
  return 0;
}
