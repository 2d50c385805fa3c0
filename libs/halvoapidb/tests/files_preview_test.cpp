// Preview pictures: written as 16-colour DIBs with or without the file header, read back
// into bitmaps, refused when damaged, and the preview a saved drawing carries.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "halvoapidb/qorvfiles.h"
#include "plat/gdi.h"
#include "plat/riff.h"
#include "uldratest/testsupport.h"
#include "qorv_fixture.h"

using namespace qtest;
using plat::RiffChunk;
using plat::RiffFile;

namespace {

// Builds small bitmaps with GDI, writes them as preview pictures into a RIFF chunk in memory and
// checks what the loader makes of the bytes. The helpers form one path: a striped bitmap goes
// through Written into a byte string, Loaded turns the string back into a bitmap or nullptr, and
// Pixels reduces both ends to 24-bit rows that can be compared. Damage is done by patching that
// string. The last test goes through a saved drawing file instead.
HBITMAP Stripes(int w, int h) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP b = CreateCompatibleBitmap(screen, w, h);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, b);
  RECT all{0, 0, w, h};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(mem, &all, white);
  DeleteObject(white);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  for (int x = 0; x < w; x += 3) {
    RECT r{x, 0, x + 1, h};
    FillRect(mem, &r, red);
  }
  DeleteObject(red);
  // GetDIBits needs a bitmap that is not selected into a device context, so the old one goes back
  // in before this one is handed out.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteDC(screen);
  return b;
}

std::vector<uint8_t> Pixels(HBITMAP b) {
  BITMAP bm{};
  GetObject(b, sizeof bm, &bm);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = 40;
  bi.bmiHeader.biWidth = bm.bmWidth;
  bi.bmiHeader.biHeight = bm.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  // Rows are padded to four bytes: 10 pixels take 30 bytes in a row of 32, so a 10 x 3 bitmap
  // gives 96.
  std::vector<uint8_t> px(DibRowBytes(bm.bmWidth, 24) * bm.bmHeight);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  GetDIBits(screen, b, 0, bm.bmHeight, px.data(), &bi, DIB_RGB_COLORS);
  DeleteDC(screen);
  return px;
}

std::string Written(HBITMAP b, bool header) {
  auto w = RiffFile::CreateInMemory();
  RiffChunk ck;
  w->CreateChunk(&ck, plat::RiffFourCC('b', 'm', 'p', ' '));
  EXPECT_EQ(Hv_WritePreviewDib(b, w.get(), header), 1);
  // Ascend closes the chunk and fills in its length, so it has to come before the bytes are taken.
  w->Ascend(&ck);
  return w->Bytes();
}

HBITMAP Loaded(const std::string& bytes, bool force16 = true) {
  auto r = RiffFile::FromBytes(bytes);
  RiffChunk ck;
  if (!r->Descend(&ck, plat::RiffFourCC('b', 'm', 'p', ' '))) return nullptr;
  void* pal = nullptr;
  HBITMAP b = (HBITMAP)Hv_LoadPreviewDib(r.get(), &pal, force16);
  if (pal) DeleteObject((HGDIOBJ)pal);
  return b;
}

TEST(Preview, SixteenColoursWithAndWithoutFileHeader) {
  HBITMAP b = Stripes(10, 3);
  std::string with = Written(b, true), without = Written(b, false);
  // 8 chunk bytes, 14 file header, 40 info header, 16 colours, 3 rows of 8 bytes.
  ASSERT_EQ(with.size(), 8u + 14 + 40 + 64 + 24);
  ASSERT_EQ(without.size(), with.size() - 14);
  BITMAPINFOHEADER hd;
  // Byte 22 is the info header: 8 chunk bytes and 14 of file header lie before it. Ten 4-bit
  // pixels fill 5 bytes, padded to 8, and three rows make the 24 checked below.
  std::memcpy(&hd, with.data() + 22, 40);
  EXPECT_EQ(hd.biBitCount, 4);
  EXPECT_EQ(hd.biSizeImage, 24u);
  EXPECT_EQ(hd.biClrUsed, 16u);
  EXPECT_EQ(with.substr(22), without.substr(8));
  HBITMAP a = Loaded(with), c = Loaded(without);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Pixels(a), Pixels(b));
  EXPECT_EQ(Pixels(c), Pixels(b));
  // A stored image size of 0 is read with the computed size.
  std::string zero = with;
  std::memset(&zero[22 + 20], 0, 4);
  HBITMAP z = Loaded(zero);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(Pixels(z), Pixels(b));
  for (HBITMAP x : {a, b, c, z}) DeleteObject(x);
}

TEST(Preview, DamagedPicturesAreRefused) {
  HBITMAP b = Stripes(10, 3);
  std::string good = Written(b, true);
  DeleteObject(b);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  } cases[] = {
      {"image larger than its chunk", 22 + 20, 25},
      {"info header size", 22, 12},
      {"bit count", 22 + 14, 5 | (1u << 16) << 0},
      {"huge width", 22 + 4, 0x7FFFFFFF},
      {"colours", 22 + 32, 300},
      {"compression", 22 + 16, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = good;
    // The bit count is two bytes wide. Writing four, as for the other cases, would also change the
    // compression field behind it, and the refusal could then come from either.
    if (std::strcmp(c.what, "bit count") == 0) {
      uint16_t v = 5;
      std::memcpy(&bad[c.at], &v, 2);
    } else {
      std::memcpy(&bad[c.at], &c.value, 4);
    }
    EXPECT_EQ(Loaded(bad), nullptr);
  }
  // Thirty bytes are left after the chunk header: the file header and 16 of the info header's 40,
  // while the chunk still states its full length.
  EXPECT_EQ(Loaded(good.substr(0, 8 + 30)), nullptr);
  // A 256-colour table is read whole although the count is forced to 16.
  std::string big = good.substr(0, 8 + 14 + 40);
  uint16_t eight = 8;
  std::memcpy(&big[22 + 14], &eight, 2);
  uint32_t n = 256, img = 12;
  std::memcpy(&big[22 + 32], &n, 4);
  std::memcpy(&big[22 + 20], &img, 4);
  big.append(1024, '\0');
  big.append(4, '\x01');  // first row: colour 1 (blue 0)
  big.append(8, '\0');
  // The chunk length has to follow the longer string, or the chunk would still end after the old
  // 142 bytes, inside the colour table.
  uint32_t size = (uint32_t)big.size() - 8;
  std::memcpy(&big[4], &size, 4);
  big[8 + 14 + 40 + 4] = '\xFF';  // colour 1 is blue
  HBITMAP eightBit = Loaded(big);
  ASSERT_NE(eightBit, nullptr);
  std::vector<uint8_t> px = Pixels(eightBit);
  // Stopping after 16 table entries would take zero bytes of the table for pixels, and those are
  // colour 0, black. 0xFF shows that the pixels were found behind all 256.
  EXPECT_EQ(px[0], 0xFF);  // bottom row, first pixel: blue
  DeleteObject(eightBit);
}

TEST(Preview, SavedDrawingCarriesItsPreview) {
  plat::test::TempSuite suite;
  QorvDbHandle h{};
  QorvCreateDB(&h);
  QorvDbInfo* info = QorvGetDbInfoPtr(0, &h);
  info->paperWidth = 420;
  info->paperHeight = 297;
  for (int i = -5; i <= 5; ++i) {
    QorvElement l = Line(-200, i * 25, 200, i * 25);
    l.b[QE_COLOR] = (uint8_t)(1 + (i + 5) % 6);
    QorvAppendElement(&l, &h);
  }
  QorvElement c = Circle(0, 0, 100);
  c.b[QE_COLOR] = 7;
  QorvAppendElement(&c, &h);
  int32_t st = 0;
  ASSERT_EQ(QorvSaveFileOfRZU("C:\\pv.otcf", &h, &st), 1);
  QorvDeleteDB(&h);

  QorvDbHandle back{};
  QorvCreateDB(&back);
  ASSERT_EQ(QorvLoadInfoOfRZU("C:\\pv.otcf", &back, &st), 1);
  EXPECT_EQ(st, 0);
  ASSERT_NE(back.preview, 0u);
  HBITMAP pv = (HBITMAP)QorvRefAddress(back.preview, &back);
  ASSERT_NE(pv, nullptr);
  BITMAP bm{};
  GetObject(pv, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 176);
  EXPECT_EQ(bm.bmHeight, 126);
  std::vector<uint8_t> px = Pixels(pv);
  size_t lit = 0;
  // Stepping by three needs no care at row ends, because 176 pixels fill 528 bytes, already a
  // multiple of four. Half the picture is 11088 pixels.
  for (size_t i = 0; i + 2 < px.size(); i += 3) lit += px[i] || px[i + 1] || px[i + 2];
  EXPECT_GT(lit, 0u);                // the drawing is drawn
  EXPECT_LT(lit, px.size() / 3 / 2);  // on a black background
  if (const char* dir = std::getenv("ULDRA_LOOK_DIR")) plat::SaveBitmapPng(pv, std::string(dir) + "/rzu_preview.png");
  // Header only: the count of the head, no elements.
  EXPECT_EQ(QorvGetElmNum(&back), 12);
  EXPECT_EQ(QorvReadElement(nullptr, 0, nullptr, &back), nullptr);
  QorvDeleteDB(&back);
}

}  // namespace
