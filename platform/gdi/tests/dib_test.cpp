// DIB colour tables from outside files and callers: the colour count stays unsigned and
// within what the pixels can index and the file holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plat/gdi.h"

namespace {

// A .bmp file of w x 1 pixels at bpp bits: file header, info header with the given colour
// count, `tableEntries` colours (entry i grey i), then one row of pixels (all index 1).
std::string Bmp(int bpp, int w, DWORD clrUsed, int tableEntries) {
  BITMAPINFOHEADER ih{};
  ih.biSize = 40;
  ih.biWidth = w;
  ih.biHeight = 1;
  ih.biPlanes = 1;
  ih.biBitCount = (WORD)bpp;
  ih.biClrUsed = clrUsed;
  std::string table;
  for (int i = 0; i < tableEntries; ++i) table += std::string{(char)i, (char)i, (char)i, 0};
  std::string row((size_t)DibRowBytes(w, bpp), '\0');
  if (bpp == 8) std::memset(row.data(), 1, (size_t)w);
  if (bpp == 1) row[0] = (char)0xFF;
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = (DWORD)(14 + 40 + table.size());
  fh.bfSize = (DWORD)(fh.bfOffBits + row.size());
  std::string s((const char*)&fh, sizeof fh);
  s.append((const char*)&ih, sizeof ih);
  return s + table + row;
}

TEST(Dib, HugeColourCountsInAFileAreRefusedOrCapped) {
  struct Case {
    int bpp;
    DWORD clrUsed;
    int tableEntries;
    bool loads;
  } cases[] = {
      {8, 0xFFFFFFFFu, 0, false},    // 58 bytes: the count must not wrap the table's size
      {8, 0x80000000u, 0, false},
      {8, 0xFFFFFFFEu, 1, false},
      {8, 0x80000000u, 256, true},   // capped at what 8 bits index, and the table is there
      {1, 0xFFFFFFFFu, 2, true},
      {8, 2, 2, true},
      {24, 0xFFFFFFFFu, 0, false},   // an optional table of 256 that is not in the file
  };
  for (const Case& c : cases) {
    std::string file = Bmp(c.bpp, 1, c.clrUsed, c.tableEntries);
    HBITMAP b = plat::BitmapFromBmpBytes(file);
    EXPECT_EQ(b != nullptr, c.loads) << c.bpp << " bits, " << std::hex << c.clrUsed;
    if (b) DeleteObject(b);
  }
  EXPECT_EQ(Bmp(8, 1, 0xFFFFFFFFu, 0).size(), 58u);
}

// What a caller hands SetDIBitsToDevice and SetDIBits: a header with room for 256
// colours that claims far more.
TEST(Dib, HeaderCopiesTakeNoMoreThanThePaletteHolds) {
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  bi->bmiHeader.biSize = 40;
  bi->bmiHeader.biWidth = 2;
  bi->bmiHeader.biHeight = 1;
  bi->bmiHeader.biPlanes = 1;
  bi->bmiHeader.biBitCount = 8;
  RGBQUAD* colours = reinterpret_cast<RGBQUAD*>(info.data() + 40);
  colours[1] = RGBQUAD{0, 0, 255, 0};  // red
  const uint8_t bits[4] = {1, 1, 0, 0};
  for (DWORD clrUsed : {0xFFFFFFFFu, 0x80000000u, 0x100u, 0u}) {
    bi->bmiHeader.biClrUsed = clrUsed;
    HDC dc = plat::CreateRecordingDC(8, 8);
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 2, 1, 0, 0, 0, 1, bits, bi, DIB_RGB_COLORS), 1) << std::hex << clrUsed;
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(StretchDIBits(dc, 0, 2, 2, 1, 0, 0, 2, 1, bits, bi, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(GetPixel(dc, 1, 2), RGB(255, 0, 0));
    HBITMAP target = CreateCompatibleBitmap(dc, 2, 1);
    EXPECT_EQ(SetDIBits(dc, target, 0, 1, bits, bi, DIB_RGB_COLORS), 1);
    DeleteObject(target);
    DeleteDC(dc);
  }
}

}  // namespace
