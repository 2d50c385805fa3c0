// Fonts and bitmaps.
#include "tirnel3/fontbmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <memory>
#include <string>

#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"

namespace {

TEST(FontBmp, MakeLogFontSizes) {
  LOGFONT lf;
  MakeLogFont(&lf, nullptr, 0, 24, 400, 0, 0, 0);
  EXPECT_EQ(lf.lfHeight, 24);
  EXPECT_EQ(lf.lfWidth, 0);
  EXPECT_STREQ(lf.lfFaceName, "ＭＳ ゴシック");
  EXPECT_EQ(lf.lfCharSet, 128);
  EXPECT_EQ(lf.lfPitchAndFamily, 0x52);
  MakeLogFont(&lf, "ＭＳ 明朝", 20, 10, 700, 1, 2, 1);
  EXPECT_EQ(lf.lfHeight, 20);
  EXPECT_EQ(lf.lfWidth, 10);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfUnderline, 2);
  EXPECT_STREQ(lf.lfFaceName, "ＭＳ 明朝");
  MakeLogPrnFontParam(&lf, 30, 12, 3);
  EXPECT_EQ(lf.lfHeight, 30);
  EXPECT_EQ(lf.lfWidth, 12);
  EXPECT_EQ(lf.lfWeight, 300);
  EXPECT_EQ(lf.lfUnderline, 3);
  EXPECT_EQ(WhatIsFontPoint(17, 3), 17);
  EXPECT_EQ(WhatIsFontPointX(-5, 0), -5);
}

TEST(FontBmp, PrinterTestByResolution) {
  for (int dpi : {96, 120, 150}) {
    HDC dc = plat::CreateRecordingDC(10, 10, dpi);
    EXPECT_FALSE(IsMyPrinterDC(dc)) << dpi;
    DeleteDC(dc);
  }
  for (int dpi : {300, 600}) {
    HDC dc = plat::CreateRecordingDC(10, 10, dpi, true);
    EXPECT_TRUE(IsMyPrinterDC(CDC::FromHandle(dc))) << dpi;
    DeleteDC(dc);
  }
}

TEST(FontBmp, SelectMyFontSelectsAndHandsBackThePrevious) {
  HDC h = plat::CreateRecordingDC(100, 100);
  CDC* dc = CDC::FromHandle(h);
  CFont font;
  CFont* old = SelectMyFont(dc, &font, nullptr, 0, 18, 700, 0, 0, 0);
  ASSERT_NE(old, nullptr);
  auto calls = plat::RecordedCalls(h, "SelectObject");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().font.lfHeight, 18);
  EXPECT_EQ(calls.back().font.lfWeight, 700);
  dc->SelectObject(old);
  CFont edit;
  EXPECT_TRUE(SelectMyEditFont(nullptr, &edit, 16, 8));
  LOGFONT lf;
  edit.GetLogFont(&lf);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfWidth, 8);
  DeleteDC(h);
}

// A BMP file: 24 bits per pixel, w x h, every pixel the given colour (B, G, R).
std::string Bmp24(int w, int h, unsigned char b, unsigned char g, unsigned char r, bool sizeZero) {
  int stride = ((w * 24 + 31) / 32) * 4;
  std::string px((size_t)stride * h, '\0');
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      px[(size_t)y * stride + x * 3] = (char)b;
      px[(size_t)y * stride + x * 3 + 1] = (char)g;
      px[(size_t)y * stride + x * 3 + 2] = (char)r;
    }
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = 54;
  fh.bfSize = (DWORD)(54 + px.size());
  BITMAPINFOHEADER ih{};
  ih.biSize = 40;
  ih.biWidth = w;
  ih.biHeight = h;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biSizeImage = sizeZero ? 0 : (DWORD)px.size();
  std::string s((const char*)&fh, sizeof fh);
  s.append((const char*)&ih, sizeof ih);
  return s + px;
}

class BmpTest : public ::testing::Test {
 protected:
  void SetUp() override { suite_ = std::make_unique<plat::test::TempSuite>(); }
  void TearDown() override { suite_.reset(); }
  std::unique_ptr<plat::test::TempSuite> suite_;
};

TEST_F(BmpTest, DrawsA24BitFileWithoutImageSize) {
  suite_->Write("C:\\red.bmp", Bmp24(4, 3, 0, 0, 255, true));
  HDC dc = plat::CreateRecordingDC(50, 50);
  RECT box{10, 10, 30, 20};
  EXPECT_EQ(DrawBitmapFile(dc, &box, "C:\\red.bmp", SRCCOPY), 1);
  auto calls = plat::RecordedCalls(dc, "StretchDIBits");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<long>{10, 10, 20, 10, 0, 0, 4, 3, (long)SRCCOPY}));
  EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
  DeleteDC(dc);
}

TEST_F(BmpTest, RefusesWhatIsNotABitmapOrIsMalformed) {
  HDC dc = plat::CreateRecordingDC(50, 50);
  RECT box{0, 0, 10, 10};
  suite_->Write("C:\\text.bmp", "hello, this is not a bitmap at all, really not");
  EXPECT_EQ(DrawBitmapFile(dc, &box, "C:\\text.bmp", SRCCOPY), 0);
  EXPECT_EQ(DrawBitmapFile(dc, &box, "C:\\missing.bmp", SRCCOPY), 0);
  std::string good = Bmp24(4, 3, 0, 0, 255, false);
  // Cut pixels: the file ends early.
  suite_->Write("C:\\short.bmp", good.substr(0, good.size() - 5));
  EXPECT_EQ(DrawBitmapFile(dc, &box, "C:\\short.bmp", SRCCOPY), 0);
  // An image size in the header smaller than the rows need, and a huge width.
  std::string small = good;
  BITMAPINFOHEADER ih;
  std::memcpy(&ih, small.data() + 14, 40);
  ih.biSizeImage = 4;
  std::memcpy(&small[14], &ih, 40);
  suite_->Write("C:\\small.bmp", small);
  EXPECT_EQ(DrawBitmapFile(dc, &box, "C:\\small.bmp", SRCCOPY), 1);  // sized from its rows, all there
  ih.biWidth = 0x7FFFFFFF;
  std::memcpy(&small[14], &ih, 40);
  suite_->Write("C:\\huge.bmp", small);
  EXPECT_EQ(DrawBitmapFile(dc, &box, "C:\\huge.bmp", SRCCOPY), 0);
  // The old 12-byte core header, a colour table longer than 256, a bad bit count.
  std::string core = good;
  DWORD twelve = 12;
  std::memcpy(&core[14], &twelve, 4);
  suite_->Write("C:\\core.bmp", core);
  EXPECT_EQ(DrawBitmapFile(dc, &box, "C:\\core.bmp", SRCCOPY), 0);
  std::memcpy(&ih, good.data() + 14, 40);
  ih.biBitCount = 8;
  ih.biClrUsed = 100000;
  std::string colours = good;
  std::memcpy(&colours[14], &ih, 40);
  suite_->Write("C:\\colours.bmp", colours);
  EXPECT_EQ(DrawBitmapFile(dc, &box, "C:\\colours.bmp", SRCCOPY), 0);
  ih.biClrUsed = 0;
  ih.biBitCount = 7;
  std::memcpy(&colours[14], &ih, 40);
  suite_->Write("C:\\bits.bmp", colours);
  EXPECT_EQ(DrawBitmapFile(dc, &box, "C:\\bits.bmp", SRCCOPY), 0);
  EXPECT_TRUE(plat::RecordedCalls(dc, "StretchDIBits").size() == 1u);  // only the "small" one drew
  DeleteDC(dc);
}

// What is read follows the header: a huge file that is no bitmap, or whose header promises
// more than it holds, is refused from its first bytes; a bitmap larger than the first read
// is read on as far as its rows go.
TEST_F(BmpTest, ReadsOnlyWhatTheHeaderPromises) {
  HDC dc = plat::CreateRecordingDC(300, 300);
  RECT box{0, 0, 200, 200};
  // 40 GiB, sparse: allocating the whole file cannot succeed on a test machine.
  const uint64_t huge = 40ull << 30;
  suite_->Write("C:\\huge.bmp", "this is not a bitmap at all, though it is very large");
  ASSERT_EQ(truncate(suite_->host("C:\\huge.bmp").c_str(), (off_t)huge), 0);
  EXPECT_EQ(DrawBitmapFile(dc, &box, "C:\\huge.bmp", SRCCOPY), 0);
  // A sane header whose rows would be 4 GiB, in a huge file that ends before them.
  std::string claims = Bmp24(4, 3, 0, 0, 255, false).substr(0, 54);
  BITMAPINFOHEADER ih;
  std::memcpy(&ih, claims.data() + 14, 40);
  ih.biWidth = 32767;
  ih.biHeight = 32767;
  ih.biBitCount = 32;
  std::memcpy(&claims[14], &ih, 40);
  suite_->Write("C:\\claims.bmp", claims);
  ASSERT_EQ(truncate(suite_->host("C:\\claims.bmp").c_str(), (off_t)(1ull << 30)), 0);
  EXPECT_EQ(DrawBitmapFile(dc, &box, "C:\\claims.bmp", SRCCOPY), 0);
  // 200 x 200 at 24 bits is 120,000 bytes of rows, with 1 MB of trailing bytes after them.
  std::string big = Bmp24(200, 200, 255, 0, 0, false);
  ASSERT_GT(big.size(), 100000u);
  suite_->Write("C:\\big.bmp", big + std::string(1 << 20, 'x'));
  EXPECT_EQ(DrawBitmapFile(dc, &box, "C:\\big.bmp", SRCCOPY), 1);
  EXPECT_EQ(GetPixel(dc, 199, 199), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
  DeleteDC(dc);
}

// The header's image size is no measure of what is read or allocated: the rows decide,
// and the file must hold them.
TEST_F(BmpTest, PixelsAreSizedFromTheRowsAndCappedByTheFile) {
  HDC dc = plat::CreateRecordingDC(50, 50);
  RECT box{0, 0, 10, 10};
  const std::string good = Bmp24(4, 3, 0, 0, 255, false);
  struct Case {
    DWORD sizeImage;
    size_t cut;  // bytes taken off the end of the file
    int drawn;
  } cases[] = {
      {(DWORD)(good.size() - 54) + 4096, 0, 1},  // more than the file has, the rows are all there
      {0xFFFFFFF0u, 0, 1},                       // close to 4 GiB
      {0xFFFFFFF0u, 1, 0},                       // and the last row is short
      {0x80000000u, 36, 0},                      // no pixels at all
  };
  for (const Case& c : cases) {
    std::string file = good;
    BITMAPINFOHEADER ih;
    std::memcpy(&ih, file.data() + 14, 40);
    ih.biSizeImage = c.sizeImage;
    std::memcpy(&file[14], &ih, 40);
    file.resize(file.size() - c.cut);
    suite_->Write("C:\\sized.bmp", file);
    size_t blocks = plat::GlobalBlockCount();
    ASSERT_EQ(DrawBitmapFile(dc, &box, "C:\\sized.bmp", SRCCOPY), c.drawn) << std::hex << c.sizeImage << " cut " << c.cut;
    EXPECT_EQ(plat::GlobalBlockCount(), blocks);
  }
  EXPECT_EQ(plat::RecordedCalls(dc, "StretchDIBits").size(), 2u);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));
  DeleteDC(dc);
}

// The block a file is read into: a 40-byte header, the colours, the pixels, wherever the
// file put its colours (after a longer header) and its pixels (after the table, or where the
// file header says, past a gap).
TEST_F(BmpTest, ReadsColoursAndPixelsFromWhereTheFileKeepsThem) {
  struct Case {
    const char* what;
    DWORD headerSize;     // 40, or a later version's longer header
    WORD bits;
    DWORD compression;
    DWORD clrUsed;
    int colours;          // entries of 4 bytes in the file after the header
    size_t gap;           // bytes between the table and the pixels
    bool offBitsZero;     // the file header leaves the pixel offset 0
  } cases[] = {
      {"palette of two, pixels right after the table", 40, 8, BI_RGB, 2, 2, 0, true},
      {"longer header, pixels past a gap", 108, 8, BI_RGB, 3, 3, 6, false},
      {"bit fields: three masks", 40, 16, BI_BITFIELDS, 0, 3, 2, false},
      {"24 bits, no table", 40, 24, BI_RGB, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int w = 3, h = 2;
    const size_t stride = ((size_t)(w * c.bits + 31) / 32) * 4;
    std::string px(stride * h, '\0');
    for (size_t i = 0; i < px.size(); ++i) px[i] = (char)(0xA0 + i);
    std::string table((size_t)c.colours * 4, '\0');
    for (size_t i = 0; i < table.size(); ++i) table[i] = (char)(0x10 + i);
    BITMAPINFOHEADER ih{};
    ih.biSize = 40;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = c.bits;
    ih.biCompression = c.compression;
    ih.biClrUsed = c.clrUsed;
    ih.biSizeImage = 1;  // wrong on purpose: the rows decide
    std::string header((const char*)&ih, sizeof ih);
    std::memcpy(&header[0], &c.headerSize, 4);
    header.resize(c.headerSize, '\x77');
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = c.offBitsZero ? 0 : (DWORD)(14 + c.headerSize + table.size() + c.gap);
    std::string file((const char*)&fh, sizeof fh);
    file += header + table + std::string(c.gap, '\x55') + px;
    suite_->Write("C:\\read.bmp", file);

    int bitsOffset = -1;
    HGLOBAL block = ReadBitmapFile("C:\\read.bmp", &bitsOffset);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(bitsOffset, (int)(40 + table.size()));
    ASSERT_EQ(GlobalSize(block), 40 + table.size() + px.size());
    const auto* p = static_cast<const unsigned char*>(GlobalLock(block));
    BITMAPINFOHEADER got;
    std::memcpy(&got, p, sizeof got);
    EXPECT_EQ(got.biSize, 40u);
    EXPECT_EQ(got.biWidth, w);
    EXPECT_EQ(got.biBitCount, c.bits);
    EXPECT_EQ(got.biSizeImage, px.size());
    EXPECT_EQ(got.biClrUsed, c.compression == BI_BITFIELDS ? 0u : (DWORD)c.colours);
    EXPECT_EQ(std::string((const char*)p + 40, table.size()), table);
    EXPECT_EQ(std::string((const char*)p + bitsOffset, px.size()), px);
    GlobalUnlock(block);
    GlobalFree(block);
  }
  EXPECT_EQ(ReadBitmapFile("C:\\missing.bmp", nullptr), nullptr);
}

TEST(FontBmp, DrawBitmapFile3FromAMemoryBlock) {
  // 2 x 2, 8 bits per pixel, two colours: index 0 blue, 1 green.
  size_t off = 40 + 2 * 4;
  HGLOBAL g = GlobalAlloc(GHND, off + 8);
  auto* p = static_cast<unsigned char*>(GlobalLock(g));
  BITMAPINFOHEADER ih{};
  ih.biSize = 40;
  ih.biWidth = 2;
  ih.biHeight = 2;
  ih.biPlanes = 1;
  ih.biBitCount = 8;
  ih.biClrUsed = 2;
  std::memcpy(p, &ih, 40);
  unsigned char table[8] = {255, 0, 0, 0, 0, 255, 0, 0};
  std::memcpy(p + 40, table, 8);
  p[off] = 0; p[off + 1] = 1;          // bottom row: blue, green
  p[off + 4] = 1; p[off + 5] = 0;      // top row: green, blue
  GlobalUnlock(g);
  HDC dc = plat::CreateRecordingDC(10, 10);
  RECT size{0, 0, 2, 2};
  EXPECT_EQ(DrawBitmapFile3(dc, &size, g, (int)off, SRCCOPY), 1);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(DrawBitmapFile3(dc, &size, g, 1000, SRCCOPY), 0);  // pixels outside the block
  DeleteDC(dc);
  GlobalFree(g);
}

TEST(FontBmp, BitmapResourcesAndMasks) {
  plat::SetBitmapResourceProvider([](HINSTANCE, const char* name) -> std::string {
    if (!IS_INTRESOURCE(name)) return "";
    int id = (int)(uintptr_t)name;
    if (id == 1) return Bmp24(2, 2, 0, 0, 0, false);            // image: black
    if (id == 2) return Bmp24(2, 2, 255, 255, 255, false);      // mask: white
    return "";
  });
  HDC dc = plat::CreateImageDC(20, 20);
  RECT box{0, 0, 10, 10};
  EXPECT_EQ(DrawBitmap(nullptr, dc, &box, MAKEINTRESOURCE(3)), 0);
  EXPECT_EQ(DrawBitmap(nullptr, dc, &box, MAKEINTRESOURCE(1)), 1);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));
  RECT other{10, 10, 20, 20};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &other, red);
  MaskDrawBitmap(nullptr, dc, &other, MAKEINTRESOURCE(1), MAKEINTRESOURCE(2));
  EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 0, 0));  // white mask, black image: background shows
  DeleteObject(red);
  DeleteDC(dc);
  plat::SetBitmapResourceProvider(nullptr);
}

TEST(FontBmp, Sikiri) {
  HDC h = plat::CreateRecordingDC(50, 50);
  RECT box{5, 6, 20, 30};
  DrawSikiri(CDC::FromHandle(h), &box);
  auto l = plat::RecordedCalls(h, "LineTo");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].args, (std::vector<long>{5, 6, 5, 30}));
  DeleteDC(h);
}

}  // namespace
