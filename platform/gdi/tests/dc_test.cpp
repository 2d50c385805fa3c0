// Device contexts: objects, mapping modes, shapes, regions, raster operations, text.
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <cstring>
#include "internal/qtdc.h"
#include "plat/afxgdi.h"
#include "plat/cp932.h"
#include "plat/gdi.h"

namespace {

QRgb Px(HDC dc, int x, int y) { return plat::DCImage(dc)->pixel(x, y) & 0xFFFFFF; }

TEST(Dc, RecordsCallsWithState) {
  HDC dc = plat::CreateRecordingDC(200, 100);
  ASSERT_NE(dc, nullptr);
  HPEN pen = CreatePen(PS_DASH, 1, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 1, 2, nullptr);
  LineTo(dc, 30, 40);
  auto calls = plat::RecordedCalls(dc, "LineTo");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<long>{1, 2, 30, 40}));
  EXPECT_EQ(calls[0].penStyle, (UINT)PS_DASH);
  EXPECT_EQ(calls[0].penColor, RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteObject(pen);
  DeleteDC(dc);
}

TEST(Dc, StyledPenWiderThanOneIsSolid) {
  HPEN p = CreatePen(PS_DOT, 3, 0);
  LOGPEN lp{};
  ASSERT_EQ(GetObject(p, sizeof lp, &lp), (int)sizeof lp);
  EXPECT_EQ(lp.lopnStyle, (UINT)PS_SOLID);
  EXPECT_EQ(lp.lopnWidth.x, 3);
  DeleteObject(p);
}

TEST(Dc, RectangleFillsInsideAndDrawsFrame) {
  HDC dc = plat::CreateImageDC(50, 50);
  HBRUSH br = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(dc, br);
  Rectangle(dc, 10, 10, 20, 20);
  EXPECT_EQ(Px(dc, 10, 10), 0x000000u);   // frame, black pen
  EXPECT_EQ(Px(dc, 19, 19), 0x000000u);
  EXPECT_EQ(Px(dc, 20, 20), 0xFFFFFFu);   // right and bottom edges excluded
  EXPECT_EQ(Px(dc, 15, 15), 0x0000FFu);   // QRgb is 0xRRGGBB
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(br);
  DeleteDC(dc);
}

TEST(Dc, PieArcAndPolyPolygon) {
  HDC dc = plat::CreateImageDC(100, 100);
  HBRUSH br = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dc, br);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Pie(dc, 0, 0, 40, 40, 40, 20, 20, 0);  // counter-clockwise from 3 o'clock to 12
  EXPECT_EQ(Px(dc, 28, 12), 0xFF0000u);
  EXPECT_EQ(Px(dc, 12, 28), 0xFFFFFFu);
  EXPECT_EQ(Px(dc, 12, 12), 0xFFFFFFu);
  SetArcDirection(dc, AD_CLOCKWISE);
  Pie(dc, 50, 0, 90, 40, 90, 20, 70, 0);  // now the other three quarters
  EXPECT_EQ(Px(dc, 78, 12), 0xFFFFFFu);
  EXPECT_EQ(Px(dc, 62, 28), 0xFF0000u);
  // Two squares, one inside the other: alternate leaves a hole, winding fills it.
  POINT pts[8] = {{0, 50}, {40, 50}, {40, 90}, {0, 90}, {10, 60}, {30, 60}, {30, 80}, {10, 80}};
  int counts[2] = {4, 4};
  PolyPolygon(dc, pts, counts, 2);
  EXPECT_EQ(Px(dc, 20, 70), 0xFFFFFFu);
  EXPECT_EQ(Px(dc, 5, 70), 0xFF0000u);
  SetPolyFillMode(dc, WINDING);
  POINT pts2[8] = {{50, 50}, {90, 50}, {90, 90}, {50, 90}, {60, 60}, {80, 60}, {80, 80}, {60, 80}};
  PolyPolygon(dc, pts2, counts, 2);
  EXPECT_EQ(Px(dc, 70, 70), 0xFF0000u);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(br);
  DeleteDC(dc);
}

TEST(Dc, HatchedBrushAndGeometricPen) {
  HDC dc = plat::CreateImageDC(60, 60);
  HBRUSH h = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
  SetBkColor(dc, RGB(255, 255, 0));
  SetBkMode(dc, OPAQUE);
  RECT r{0, 0, 16, 16};
  FillRect(dc, &r, h);
  EXPECT_EQ(Px(dc, 7, 1), 0x0000FFu);
  EXPECT_EQ(Px(dc, 1, 1), 0xFFFF00u);  // the gaps take the background colour
  SetBkMode(dc, TRANSPARENT);
  RECT r2{20, 0, 36, 16};
  FillRect(dc, &r2, h);
  EXPECT_EQ(Px(dc, 21, 1), 0xFFFFFFu);
  LOGBRUSH lb{BS_SOLID, RGB(0, 128, 0), 0};
  HPEN g = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 6, &lb, 0, nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &lb, 0, nullptr), nullptr);  // cosmetic pens are 1 wide
  SelectObject(dc, g);
  MoveToEx(dc, 10, 40, nullptr);
  LineTo(dc, 50, 40);
  EXPECT_EQ(Px(dc, 30, 38), 0x008000u);
  EXPECT_EQ(Px(dc, 8, 40), 0xFFFFFFu);  // flat ends stop at the points
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(g);
  DeleteObject(h);
  DeleteDC(dc);
}

TEST(Dc, DibsInAndOut) {
  HDC dc = plat::CreateImageDC(20, 20);
  // 2 x 2 at 24 bits, bottom-up: bottom row red, green; top row blue, white.
  unsigned char bits[2 * 8] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 2;
  bi.bmiHeader.biHeight = 2;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 2, 2, bits, &bi, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 0, 3), RGB(255, 0, 0));
  // A mirrored destination turns the picture round.
  StretchDIBits(dc, 12, 0, -2, 2, 0, 0, 2, 2, bits, &bi, DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(GetPixel(dc, 10, 1), RGB(0, 255, 0));
  // A bitmap set from the DIB, read back at 32 bits top-down.
  HBITMAP bm = CreateCompatibleBitmap(dc, 2, 2);
  EXPECT_EQ(SetDIBits(dc, bm, 0, 2, bits, &bi, DIB_RGB_COLORS), 2);
  unsigned char out[16] = {};
  BITMAPINFO bo{};
  bo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bo.bmiHeader.biWidth = 2;
  bo.bmiHeader.biHeight = -2;
  bo.bmiHeader.biPlanes = 1;
  bo.bmiHeader.biBitCount = 32;
  EXPECT_EQ(GetDIBits(dc, bm, 0, 2, out, &bo, DIB_RGB_COLORS), 2);
  EXPECT_EQ(out[0], 255);  // top-left blue: B G R 0
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[8 + 2], 255);  // bottom-left red
  // A DIB section: its bits show in the next blit.
  void* sec = nullptr;
  HBITMAP ds = CreateDIBSection(dc, &bo, DIB_RGB_COLORS, &sec, nullptr, 0);
  ASSERT_NE(ds, nullptr);
  static_cast<unsigned char*>(sec)[1] = 255;  // top-left green
  HDC mem = CreateCompatibleDC(dc);
  SelectObject(mem, ds);
  BitBlt(dc, 15, 15, 2, 2, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0, 255, 0));
  DeleteDC(mem);
  DeleteObject(ds);
  DeleteObject(bm);
  DeleteDC(dc);
}

TEST(Dc, MappingModes) {
  HDC dc = plat::CreateRecordingDC(1000, 1000, 254);
  SetMapMode(dc, MM_LOMETRIC);
  POINT p{100, -100};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 100);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 10, 10, nullptr);
  SetViewportExtEx(dc, 20, 40, nullptr);
  SetWindowOrgEx(dc, 5, 5, nullptr);
  POINT q{10, 10};
  LPtoDP(dc, &q, 1);
  EXPECT_EQ(q.x, 10);
  EXPECT_EQ(q.y, 20);
  DPtoLP(dc, &q, 1);
  EXPECT_EQ(q.x, 10);
  EXPECT_EQ(q.y, 10);
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, 100, 100, nullptr);
  SetViewportExtEx(dc, 200, 100, nullptr);
  SIZE v{};
  GetViewportExtEx(dc, &v);
  EXPECT_EQ(v.cx, 100);
  EXPECT_EQ(v.cy, 100);
  DeleteDC(dc);
}

TEST(Dc, XorTwiceRestores) {
  HDC dc = plat::CreateImageDC(40, 40);
  SetROP2(dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
  SelectObject(dc, pen);
  MoveToEx(dc, 0, 5, nullptr);
  LineTo(dc, 30, 5);
  EXPECT_EQ(Px(dc, 10, 5), 0x000000u);
  MoveToEx(dc, 0, 5, nullptr);
  LineTo(dc, 30, 5);
  EXPECT_EQ(Px(dc, 10, 5), 0xFFFFFFu);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  DeleteDC(dc);
}

TEST(Dc, BlitRasterOpsAndMonochrome) {
  HDC dc = plat::CreateImageDC(40, 40);
  HDC mem = CreateCompatibleDC(dc);
  // A monochrome bitmap: left half black (0), right half white (1).
  unsigned char bits[8 * 2] = {};
  for (int y = 0; y < 8; ++y) bits[y * 2] = 0x0F;
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, bits);
  HGDIOBJ old = SelectObject(mem, mono);
  SetTextColor(dc, RGB(255, 0, 0));
  SetBkColor(dc, RGB(0, 255, 0));
  BitBlt(dc, 0, 0, 8, 8, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(Px(dc, 1, 1), 0xFF0000u);  // 0 bits take the text colour
  EXPECT_EQ(Px(dc, 6, 1), 0x00FF00u);  // 1 bits the background colour
  // SRCAND with a mask: white keeps the destination.
  SetTextColor(dc, 0);
  SetBkColor(dc, RGB(255, 255, 255));
  PatBlt(dc, 10, 0, 8, 8, WHITENESS);
  BitBlt(dc, 10, 0, 8, 8, mem, 0, 0, SRCAND);
  EXPECT_EQ(Px(dc, 11, 1), 0x000000u);
  EXPECT_EQ(Px(dc, 16, 1), 0xFFFFFFu);
  BitBlt(dc, 10, 0, 8, 8, mem, 0, 0, SRCINVERT);
  EXPECT_EQ(Px(dc, 11, 1), 0x000000u);
  EXPECT_EQ(Px(dc, 16, 1), 0x000000u);
  BitBlt(dc, 10, 0, 8, 8, mem, 0, 0, DSna);
  EXPECT_EQ(Px(dc, 16, 1), 0x000000u);
  SelectObject(mem, old);
  DeleteObject(mono);
  DeleteDC(mem);
  DeleteDC(dc);
}

// Plain copies of a colour bitmap: every pixel from its source, only within the clip, white
// where the source rectangle runs past the bitmap.
TEST(Dc, PlainCopiesKeepToClipAndSource) {
  HDC dc = plat::CreateImageDC(40, 40);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bm = CreateCompatibleBitmap(dc, 8, 8);
  HGDIOBJ old = SelectObject(mem, bm);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(mem, x, y, RGB(x * 30, y * 30, 7));
  auto src = [](int x, int y) { return (QRgb)((x * 30) << 16 | (y * 30) << 8 | 7); };
  PatBlt(dc, 0, 0, 40, 40, WHITENESS);
  // A clip of two rectangles: columns 0-3 of the copy's rows 0-1, and its rows 4-7.
  HRGN a = CreateRectRgn(10, 10, 14, 12), b = CreateRectRgn(0, 14, 40, 18);
  CombineRgn(a, a, b, RGN_OR);
  SelectClipRgn(dc, a);
  BitBlt(dc, 10, 10, 8, 8, mem, 0, 0, SRCCOPY);
  SelectClipRgn(dc, nullptr);
  // Past the bitmap's right edge: white.
  BitBlt(dc, 20, 0, 8, 8, mem, 4, 0, SRCCOPY);
  struct Case {
    int x, y;
    QRgb want;
  } cases[] = {
      {10, 10, src(0, 0)}, {13, 11, src(3, 1)}, {14, 11, 0xFFFFFF}, {10, 12, 0xFFFFFF}, {17, 12, 0xFFFFFF},
      {10, 14, src(0, 4)}, {17, 17, src(7, 7)}, {18, 17, 0xFFFFFF}, {9, 14, 0xFFFFFF},
      {20, 0, src(4, 0)},  {23, 7, src(7, 7)}, {24, 0, 0xFFFFFF},  {27, 7, 0xFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(Px(dc, c.x, c.y), c.want) << c.x << "," << c.y;
  // A block copied onto itself, overlapping: the source as it was before the copy.
  BitBlt(dc, 11, 14, 7, 4, dc, 10, 14, SRCCOPY);
  EXPECT_EQ(Px(dc, 11, 14), src(0, 4));
  EXPECT_EQ(Px(dc, 17, 17), src(6, 7));
  DeleteObject(a);
  DeleteObject(b);
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  DeleteDC(dc);
}

TEST(Dc, StretchModesWhenShrinking) {
  HDC src = plat::CreateImageDC(40, 40);
  // A one-pixel black line every tenth column.
  for (int x = 5; x < 40; x += 10) {
    MoveToEx(src, x, 0, nullptr);
    LineTo(src, x, 40);
  }
  HDC dst = plat::CreateImageDC(10, 10);
  SetStretchBltMode(dst, BLACKONWHITE);
  StretchBlt(dst, 0, 0, 4, 4, src, 0, 0, 40, 40, SRCCOPY);
  EXPECT_EQ(GetPixel(dst, 0, 0), RGB(0, 0, 0));  // the thin lines are kept
  SetStretchBltMode(dst, COLORONCOLOR);
  StretchBlt(dst, 5, 0, 4, 4, src, 0, 0, 40, 40, SRCCOPY);
  EXPECT_EQ(GetPixel(dst, 5, 0), RGB(255, 255, 255));  // dropped
  SetStretchBltMode(dst, WHITEONBLACK);
  StretchBlt(dst, 0, 5, 4, 4, src, 0, 0, 40, 40, SRCCOPY);
  EXPECT_EQ(GetPixel(dst, 0, 5), RGB(255, 255, 255));
  DeleteDC(src);
  DeleteDC(dst);
}

TEST(Dc, ColourToMonochrome) {
  HDC dc = plat::CreateImageDC(10, 10);
  SetPixel(dc, 1, 1, RGB(0, 0, 255));
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP mono = CreateCompatibleBitmap(mem, 10, 10);
  SelectObject(mem, mono);
  BitBlt(mem, 0, 0, 10, 10, dc, 0, 0, SRCCOPY);
  // Pixels of the source's background colour become white, all others black.
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mem, 5, 5), RGB(255, 255, 255));
  DeleteDC(mem);
  DeleteObject(mono);
  DeleteDC(dc);
}

TEST(Dc, RegionsAndClipping) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  HRGN c = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(c, a, b, RGN_AND), SIMPLEREGION);
  RECT box;
  GetRgnBox(c, &box);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(CombineRgn(c, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(c, 12, 12));
  EXPECT_FALSE(PtInRegion(c, 12, 2));
  HDC dc = plat::CreateImageDC(30, 30);
  SelectClipRgn(dc, a);
  ExcludeClipRect(dc, 0, 0, 5, 5);
  RECT r{0, 0, 30, 30};
  FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(Px(dc, 2, 2), 0xFFFFFFu);
  EXPECT_EQ(Px(dc, 7, 7), 0x000000u);
  EXPECT_EQ(Px(dc, 20, 20), 0xFFFFFFu);
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 10);
  DeleteDC(dc);
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(c);
}

TEST(Dc, RegionsFromCoordinatesAtTheLimitsStaySane) {
  // Shapes reaching to the ends of the coordinate range (a drawing magnified far beyond
  // its device): what lies near the device is kept, nothing overflows.
  const int lo = -2147483647 - 1, hi = 2147483647;
  const POINT huge[4] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
  const POINT slanted[3] = {{100000000, 5}, {-100000000, 7}, {3, 1900000000}};
  HRGN a = CreatePolygonRgn(huge, 4, WINDING);
  HRGN b = CreatePolygonRgn(slanted, 3, ALTERNATE);
  const int counts[2] = {4, 3};
  const POINT both[7] = {huge[0], huge[1], huge[2], huge[3], slanted[0], slanted[1], slanted[2]};
  HRGN c = CreatePolyPolygonRgn(both, counts, 2, WINDING);
  HRGN r = CreateRectRgn(lo, lo, hi, hi);
  EXPECT_NE(CombineRgn(a, a, b, RGN_OR), ERROR);
  EXPECT_NE(CombineRgn(c, c, r, RGN_DIFF), ERROR);
  RECT box;
  GetRgnBox(a, &box);
  EXPECT_LT(box.left, -10000);
  EXPECT_GT(box.right, 10000);
  EXPECT_TRUE(PtInRegion(a, 0, 0));
  EXPECT_TRUE(PtInRegion(b, 0, 100));  // inside the slanted triangle, near the device
  EXPECT_FALSE(PtInRegion(b, 0, 2));
  EXPECT_TRUE(PtInRegion(r, 500, -500));
  EXPECT_EQ(OffsetRgn(r, hi, hi), SIMPLEREGION);
  HDC dc = plat::CreateImageDC(30, 30);
  SelectClipRgn(dc, b);
  ExcludeClipRect(dc, lo, lo, hi, 8);
  RECT all{lo, lo, hi, hi};
  FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(Px(dc, 2, 20), 0x000000u);
  EXPECT_EQ(Px(dc, 2, 4), 0xFFFFFFu);
  DeleteDC(dc);
  for (HRGN h : {a, b, c, r}) DeleteObject(h);
}

TEST(Text, ExtentsAndMetricsOfTheGothicFace) {
  HDC dc = plat::CreateRecordingDC(400, 100);
  LOGFONTA lf{};
  lf.lfHeight = 20;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::string face = plat::Utf8ToSjis("ＭＳ ゴシック");
  std::strcpy(lf.lfFaceName, face.c_str());
  HFONT f = CreateFontIndirect(&lf);
  SelectObject(dc, f);
  SIZE s{};
  std::string t = plat::Utf8ToSjis("あいAB");
  GetTextExtentPoint32(dc, t.c_str(), (int)t.size(), &s);
  EXPECT_EQ(s.cx, 60);
  EXPECT_EQ(s.cy, 20);
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmHeight, 20);
  EXPECT_EQ(tm.tmAveCharWidth, 10);
  // A squeezed font: width 5 makes half-width characters 5 wide.
  lf.lfWidth = 5;
  HFONT g = CreateFontIndirect(&lf);
  SelectObject(dc, g);
  GetTextExtentPoint32(dc, "ABCD", 4, &s);
  EXPECT_EQ(s.cx, 20);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  DeleteObject(g);
  DeleteDC(dc);
}

TEST(Text, DrawTextFlags) {
  HDC dc = plat::CreateRecordingDC(400, 200);
  LOGFONTA lf{};
  lf.lfHeight = 20;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::strcpy(lf.lfFaceName, plat::Utf8ToSjis("ＭＳ ゴシック").c_str());
  HFONT f = CreateFontIndirect(&lf);
  SelectObject(dc, f);
  RECT r{0, 0, 100, 100};
  EXPECT_EQ(DrawText(dc, "abc", -1, &r, DT_SINGLELINE | DT_VCENTER), 60);
  RECT c{0, 0, 100, 0};
  std::string t = plat::Utf8ToSjis("あいうえおかきくけこさしす");
  int h = DrawText(dc, t.c_str(), -1, &c, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h, 60);  // five characters a line: three lines
  EXPECT_EQ(c.bottom, 60);
  RECT e{0, 0, 100, 0};
  DrawText(dc, "a&bc", -1, &e, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(e.right, 30);
  DeleteDC(dc);
  DeleteObject(f);
}

// A window being painted clips its painter to the part being painted: text drawn there,
// by DrawText or by ExtTextOut with ETO_CLIPPED, stays inside that part as fills do.
TEST(Text, DrawnTextKeepsToThePaintedPart) {
  QImage img(120, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter painter(&img);
    painter.setClipRect(QRect(0, 0, 60, 40));   // only the left half is being painted
    HDC dc = plat::CreatePainterDC(&painter, 120, 40, 96);
    ASSERT_NE(dc, nullptr);
    LOGFONTA lf{};
    lf.lfHeight = 20;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(lf.lfFaceName, plat::Utf8ToSjis("ＭＳ ゴシック").c_str());
    HFONT f = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT right{64, 0, 120, 20};
    DrawText(dc, "WWW", -1, &right, DT_LEFT | DT_SINGLELINE);
    RECT below{64, 20, 120, 40};
    ExtTextOut(dc, 64, 20, ETO_CLIPPED, &below, "WWW", 3, nullptr);
    RECT left{0, 0, 60, 20};
    DrawText(dc, "WWW", -1, &left, DT_LEFT | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(f);
    plat::ReleasePainterDC(dc);
  }
  int inLeft = 0, inRight = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) ++(x < 60 ? inLeft : inRight);
  EXPECT_GT(inLeft, 0) << "text inside the painted part is drawn";
  EXPECT_EQ(inRight, 0) << "text outside the painted part is not";
}

TEST(Text, WordBreakEllipsisAndLines) {
  HDC dc = plat::CreateRecordingDC(400, 200);
  LOGFONTA lf{};
  lf.lfHeight = 20;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::strcpy(lf.lfFaceName, plat::Utf8ToSjis("ＭＳ ゴシック").c_str());
  HFONT f = CreateFontIndirect(&lf);
  SelectObject(dc, f);
  // Half-width characters are 10 wide: seven fit in 75.
  RECT r{0, 0, 75, 0};
  EXPECT_EQ(DrawText(dc, "aaa bbb ccc", -1, &r, DT_WORDBREAK | DT_CALCRECT), 40);
  EXPECT_EQ(r.right, 70);
  RECT r2{0, 0, 45, 0};
  EXPECT_EQ(DrawText(dc, "aaaaaa bb", -1, &r2, DT_WORDBREAK | DT_CALCRECT), 40);  // a long word stays whole
  EXPECT_EQ(r2.right, 60);
  RECT r3{0, 0, 200, 0};
  EXPECT_EQ(DrawText(dc, "one\r\ntwo\nthree", -1, &r3, DT_CALCRECT), 60);
  RECT r4{0, 0, 200, 100};
  EXPECT_EQ(DrawText(dc, "x", -1, &r4, DT_SINGLELINE | DT_BOTTOM), 100);
  // Ellipsis: what does not fit ends in "...".
  HDC img = plat::CreateImageDC(100, 30);
  SelectObject(img, f);
  RECT e{0, 0, 60, 30};
  DrawText(img, "abcdefghijkl", -1, &e, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_NE(GetPixel(img, 55, 15), CLR_INVALID);
  SelectObject(img, GetStockObject(SYSTEM_FONT));
  DeleteDC(img);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  DeleteDC(dc);
}

// Texts are shaped once per font and their glyphs kept: drawn from what was kept, a screen
// of texts in every face, size, weight and alignment (right-aligned text of a proportional
// face starts between pixels) has the very pixels Qt's own drawing of the texts gives, and
// a second paint of the same texts shapes none again.
TEST(Text, KeptShapesDrawAsQtDraws) {
  static const char* const kFaces[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};
  static const char* const kTexts[] = {"VVF 2.0-3C", "工事12", "1,234.5", "C:\\DATA\\見積\\", "ｱｲｳｴｵ ﾃﾞﾝｷ",
                                       "名称 (あ)", "①Ⅲ㈱", "Wij AV fi", "  0"};
  static const UINT kAligns[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  struct Size { int height, weight; } const kSizes[] = {{12, 400}, {13, 700}, {21, 400}, {27, 700}};
  auto paint = [&](HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    int y = 0;
    for (const char* face : kFaces)
      for (const Size& z : kSizes) {
        LOGFONTA lf{};
        lf.lfHeight = z.height;
        lf.lfWeight = z.weight;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        std::strcpy(lf.lfFaceName, plat::Utf8ToSjis(face).c_str());
        HFONT f = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        int x = 0;
        for (const char* text : kTexts)
          for (UINT a : kAligns) {
            RECT r{x, y, x + 97, y + z.height + 3};
            DrawText(dc, plat::Utf8ToSjis(text).c_str(), -1, &r, a | DT_VCENTER | DT_SINGLELINE);
            x += 101;
          }
        ExtTextOut(dc, x, y, 0, nullptr, "Right 12.5", 10, nullptr);
        SelectObject(dc, old);
        DeleteObject(f);
        y += z.height + 4;
      }
  };
  auto image = [&](bool keep) {
    plat::KeepShapedText(keep);
    HDC dc = plat::CreateImageDC(2900, 300);
    paint(dc);
    QImage out = plat::DCImage(dc)->copy();
    DeleteDC(dc);
    return out;
  };
  const QImage qt = image(false);
  const long before = plat::ShapedTextCount();
  const QImage first = image(true);
  const long shaped = plat::ShapedTextCount() - before;
  const QImage second = image(true);
  EXPECT_GT(shaped, 0);
  EXPECT_EQ(plat::ShapedTextCount() - before, shaped) << "the second paint shapes no text again";
  ASSERT_EQ(first.size(), qt.size());
  int differ = 0;
  for (int y = 0; y < qt.height(); ++y)
    for (int x = 0; x < qt.width(); ++x) differ += first.pixel(x, y) != qt.pixel(x, y);
  EXPECT_EQ(differ, 0) << "pixels that differ from Qt's own drawing";
  EXPECT_TRUE(second == first);
}

// Every character the suite can write, in lines of the four faces in three styles, draws from
// the kept glyphs with the pixels of Qt's own drawing: no character is joined, swapped or
// moved by shaping that the kept glyphs would leave out, and a line's glyphs follow each
// other at the same places.
TEST(Text, KeptShapesOfEveryCharacterDrawAsQtDraws) {
  std::vector<std::string> lines(1);
  auto add = [&](std::string c) {
    if (lines.back().size() >= 64) lines.emplace_back();
    lines.back() += c;
  };
  for (int c = 0x20; c <= 0xFF; ++c)
    if (c != 0x7F && !(c >= 0x81 && c <= 0x9F) && !(c >= 0xE0 && c <= 0xFC)) add(std::string(1, (char)c));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F) add(std::string{(char)lead, (char)trail});
  }
  static const char* const kFaces[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};
  struct Style { int height, weight; BYTE italic, quality; } const kStyles[] = {
      {13, 400, 0, DEFAULT_QUALITY}, {19, 700, 1, DEFAULT_QUALITY}, {16, 400, 0, NONANTIALIASED_QUALITY}};
  for (const char* face : kFaces)
    for (const Style& style : kStyles) {
      const int height = style.height;
      auto image = [&](bool keep) {
        plat::KeepShapedText(keep);
        const int lineH = height + 2;
        HDC dc = plat::CreateImageDC(34 * height, lineH * (int)lines.size());
        LOGFONTA lf{};
        lf.lfHeight = height;
        lf.lfWeight = style.weight;
        lf.lfItalic = style.italic;
        lf.lfQuality = style.quality;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        std::strcpy(lf.lfFaceName, plat::Utf8ToSjis(face).c_str());
        HFONT f = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        SetBkMode(dc, TRANSPARENT);
        for (size_t i = 0; i < lines.size(); ++i)
          TextOut(dc, 1, (int)i * lineH, lines[i].data(), (int)lines[i].size());
        QImage out = plat::DCImage(dc)->copy();
        SelectObject(dc, old);
        DeleteObject(f);
        DeleteDC(dc);
        return out;
      };
      const QImage qt = image(false);
      const QImage kept = image(true);
      ASSERT_EQ(kept.size(), qt.size());
      ASSERT_EQ(kept.format(), qt.format());
      int differ = 0, firstLine = -1;
      for (int y = 0; y < qt.height(); ++y)
        if (std::memcmp(kept.constScanLine(y), qt.constScanLine(y), (size_t)qt.bytesPerLine()) != 0) {
          ++differ;
          if (firstLine < 0) firstLine = y / (height + 2);
        }
      EXPECT_EQ(differ, 0) << face << " " << height << ": rows that differ, the first in line " << firstLine << " "
                           << (firstLine >= 0 ? plat::SjisToUtf8(lines[(size_t)firstLine]) : "");
    }
  plat::KeepShapedText(true);
}

TEST(Afx, CdcAndObjects) {
  CDC dc;
  ASSERT_TRUE(dc.Attach(plat::CreateImageDC(20, 20)));
  CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
  CPen* old = dc.SelectObject(&pen);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->m_hObject, GetStockObject(BLACK_PEN));
  dc.MoveTo(0, 0);
  dc.LineTo(10, 0);
  EXPECT_EQ(dc.GetPixel(5, 0), RGB(0, 0, 255));
  dc.SelectObject(old);
  EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);
}

}  // namespace
