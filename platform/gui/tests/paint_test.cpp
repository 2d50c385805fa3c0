// Painting through the drawing layer: WM_PAINT with CPaintDC, drawing at other times with
// CClientDC (raster operations included), and what the window then shows.
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include "plat/paint.h"
#include "plat/window.h"
#include "plat/windc.h"
#include "plat/wnd.h"
#include "plat/windowpictures.h"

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

// A window laid out before it is first shown gets its image when it is painted; it is
// then invalid and painted as a whole at its new size, and a second window keeps its own.
TEST(Paint, AWindowResizedBeforeItIsShownPaintsItsWholeNewArea) {
  Painted grown, kept;
  kept.colour = RGB(0, 0, 255);
  ASSERT_TRUE(grown.CreateEx(0, nullptr, "g", WS_OVERLAPPED, RECT{0, 0, 100, 80}, nullptr, 0));
  ASSERT_TRUE(kept.CreateEx(0, nullptr, "k", WS_OVERLAPPED, RECT{0, 0, 100, 80}, nullptr, 0));
  {
    CClientDC dc(&grown);  // drawn into the window's image at its first size
    dc.SetROP2(R2_NOT);
    dc.MoveTo(0, 70);
    dc.LineTo(100, 70);
  }
  ASSERT_TRUE(MoveWindow(grown.m_hWnd, 0, 0, 300, 200, FALSE));
  ShowWindow(grown.m_hWnd, SW_SHOW);
  ShowWindow(kept.m_hWnd, SW_SHOW);
  RECT client{}, invalid{};
  GetClientRect(grown.m_hWnd, &client);
  ASSERT_GT(client.right, 200);
  ASSERT_GT(client.bottom, 120);
  EXPECT_TRUE(GetUpdateRect(grown.m_hWnd, &invalid, FALSE));
  EXPECT_EQ(invalid.left, 0);
  EXPECT_EQ(invalid.top, 0);
  EXPECT_EQ(invalid.right, client.right);
  EXPECT_EQ(invalid.bottom, client.bottom);
  grown.UpdateWindow();
  kept.UpdateWindow();
  EXPECT_EQ(plat::test::WindowPixel(grown.m_hWnd, 20, 20), RGB(200, 0, 0));
  EXPECT_EQ(plat::test::WindowPixel(grown.m_hWnd, 5, 70), RGB(255, 255, 255));  // erased with the rest
  EXPECT_EQ(plat::test::WindowPixel(grown.m_hWnd, client.right - 2, client.bottom - 2), RGB(255, 255, 255));
  EXPECT_EQ(plat::test::WindowPixel(kept.m_hWnd, 20, 20), RGB(0, 0, 255));
  EXPECT_EQ(plat::test::WindowPixel(kept.m_hWnd, 150, 100), 0xFFFFFFFFu);
}

}  // namespace

// A child window that moves, shrinks or hides uncovers part of its parent: that part is
// painted again with what the parent shows now, the rest of the parent is left alone.
class Filled : public CWnd {
 public:
  COLORREF colour = RGB(200, 0, 0);
  int paints = 0;
  void OnPaint() override {
    ++paints;
    CPaintDC dc(this);
    CBrush brush;
    brush.CreateSolidBrush(colour);
    RECT r{0, 0, 200, 200};
    dc.FillRect(&r, &brush);
  }
};

TEST(Paint, TheAreaAChildUncoversIsPaintedAgain) {
  const COLORREF before = RGB(200, 0, 0), now = RGB(0, 0, 255);
  struct Case {
    const char* name;
    std::function<void(HWND)> change;   // the child, from (10, 10, 40 x 20)
    POINT uncovered, untouched;
  } cases[] = {
      {"moved down", [](HWND c) { MoveWindow(c, 10, 50, 40, 20, TRUE); }, {20, 15}, {100, 100}},
      {"narrowed", [](HWND c) { MoveWindow(c, 10, 10, 20, 20, TRUE); }, {40, 15}, {100, 100}},
      {"moved by position", [](HWND c) { SetWindowPos(c, nullptr, 10, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
       {20, 15}, {100, 100}},
      {"hidden", [](HWND c) { ShowWindow(c, SW_HIDE); }, {20, 15}, {100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Filled parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 160, 140}, nullptr, 0));
    Filled child;
    child.colour = RGB(0, 160, 0);
    ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 30}, &parent, 7));
    parent.UpdateWindow();
    ASSERT_EQ(plat::test::WindowPixel(parent.m_hWnd, c.uncovered.x, c.uncovered.y), before);
    // What the parent shows changes without a word (a record stored behind the child).
    parent.colour = now;
    c.change(child.m_hWnd);
    EXPECT_EQ(plat::test::WindowPixel(parent.m_hWnd, c.uncovered.x, c.uncovered.y), now);
    // Only the uncovered part was painted again.
    EXPECT_EQ(plat::test::WindowPixel(parent.m_hWnd, c.untouched.x, c.untouched.y), before);
  }
}
