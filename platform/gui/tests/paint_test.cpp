// Painting through the drawing layer: WM_PAINT with CPaintDC, drawing at other times with
// CClientDC (raster operations included), and what the window then shows.
#include <gtest/gtest.h>
#include <cstdio>
#include "plat/paint.h"
#include "plat/windc.h"
#include "plat/wnd.h"

namespace {

class Painted : public CWnd {
 public:
  COLORREF colour = RGB(200, 0, 0);
  void OnPaint() override {
    CPaintDC dc(this);
    CBrush brush;
    brush.CreateSolidBrush(colour);
    RECT r{10, 10, 60, 40};
    dc.FillRect(&r, &brush);
  }
};

TEST(Paint, WmPaintDrawsWhatTheWindowShows) {
  Painted w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 100, 80}, nullptr, 0));
  w.UpdateWindow();
  EXPECT_EQ(plat::test::WindowPixel(w.m_hWnd, 20, 20), RGB(200, 0, 0));
  EXPECT_EQ(plat::test::WindowPixel(w.m_hWnd, 80, 70), RGB(255, 255, 255));   // the erased background
  w.colour = RGB(0, 0, 255);
  w.Invalidate();
  EXPECT_EQ(plat::test::WindowPixel(w.m_hWnd, 20, 20), RGB(0, 0, 255));       // painted on the way
  EXPECT_EQ(plat::test::WindowPixel(w.m_hWnd, 500, 500), 0xFFFFFFFFu);
}

TEST(Paint, AClientDcDrawsAtOnceAndXorTwiceRestores) {
  Painted w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 100, 80}, nullptr, 0));
  w.UpdateWindow();
  for (int pass = 0; pass < 2; ++pass) {
    CClientDC dc(&w);
    dc.SetROP2(R2_NOT);
    dc.MoveTo(0, 50);
    dc.LineTo(100, 50);
    COLORREF now = plat::test::WindowPixel(w.m_hWnd, 5, 50);
    if (pass == 0) {
      EXPECT_EQ(now, RGB(0, 0, 0));  // white inverted
    }
  }
  EXPECT_EQ(plat::test::WindowPixel(w.m_hWnd, 5, 50), RGB(255, 255, 255));
  std::string png = testing::TempDir() + "paint_test.png";
  EXPECT_TRUE(plat::test::SaveWindowPng(w.m_hWnd, png));
  std::remove(png.c_str());
}

}  // namespace
