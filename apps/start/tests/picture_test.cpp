// The launcher's pictures: where they are looked for, and a bitmap file drawn stretched.
#include "plat/gdi.h"
#include "startfixture.h"
#include "startview.h"

namespace {

std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += (char)((v >> (8 * i)) & 0xFF);
  return s;
}

// A 2 x 2 24-bit bitmap file, bottom-up: red, green on the bottom row; blue, white on top.
std::string TwoByTwo() {
  std::string bits = std::string("\x00\x00\xFF\x00\xFF\x00", 6) + std::string(2, '\0') +
                     std::string("\xFF\x00\x00\xFF\xFF\xFF", 6) + std::string(2, '\0');
  std::string info = Le(40, 4) + Le(2, 4) + Le(2, 4) + Le(1, 2) + Le(24, 2) + Le(0, 4) +
                     Le((uint32_t)bits.size(), 4) + Le(0, 4) + Le(0, 4) + Le(0, 4) + Le(0, 4);
  std::string file = "BM" + Le((uint32_t)(14 + info.size() + bits.size()), 4) + Le(0, 4) + Le(54, 4);
  return file + info + bits;
}

}  // namespace

class StartPictureTest : public StartFixture {};

TEST_F(StartPictureTest, CurrentFolderFirstThenTheBitmapFolder) {
  EXPECT_EQ(StartPicturePath("bmp\\start.bmp"), "C:\\ULDRA\\BMP\\start.bmp");
  suite_->Write("C:\\ULDRA\\start\\bmp\\start.bmp", TwoByTwo());
  EXPECT_EQ(StartPicturePath("bmp\\start.bmp"), "bmp\\start.bmp");
}

TEST_F(StartPictureTest, BitmapFileStretchedIntoItsRectangle) {
  suite_->Write("C:\\ULDRA\\BMP\\p.bmp", TwoByTwo());
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 10;
  bi.bmiHeader.biHeight = 10;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bm, nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  const RECT r = {2, 2, 6, 6};
  ASSERT_TRUE(DrawBitmapFileInto(dc, r, "C:\\ULDRA\\BMP\\p.bmp"));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 0, 255));      // top left: blue
  EXPECT_EQ(GetPixel(dc, 5, 2), RGB(255, 255, 255));  // top right: white
  EXPECT_EQ(GetPixel(dc, 2, 5), RGB(255, 0, 0));      // bottom left: red
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 255, 0));      // bottom right: green
  // Missing or broken files draw nothing.
  EXPECT_FALSE(DrawBitmapFileInto(dc, r, "C:\\ULDRA\\BMP\\none.bmp"));
  suite_->Write("C:\\ULDRA\\BMP\\cut.bmp", TwoByTwo().substr(0, 60));
  EXPECT_FALSE(DrawBitmapFileInto(dc, r, "C:\\ULDRA\\BMP\\cut.bmp"));
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
}
