// A top-level window moved and sized with MoveWindow takes the rectangle asked for as its
// outside, title bar and borders included, as GetWindowRect gives it back. Only a window
// manager adds a frame, so the test runs under one (scripts/with-wm); on the offscreen
// platform it is skipped.
#include <gtest/gtest.h>

#include <string>

#include "plat/app.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/wnd.h"

namespace {

TEST(FrameGeometry, MoveWindowPlacesTheOutsideOfATopLevelWindow) {
  plat::InitWindowLayer();
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 640, 440}, nullptr, 0));
  RECT r{};
  auto framed = [&] {
    plat::PumpMessages(20);
    RECT c{};
    ::GetWindowRect(frame.m_hWnd, &r);
    ::GetClientRect(frame.m_hWnd, &c);
    return r.bottom - r.top > c.bottom;   // the title bar is on
  };
  ASSERT_TRUE(plat::test::WaitUntil(framed, 20000)) << "no frame from the window manager";
  ASSERT_TRUE(plat::test::SyncWithWindowManager());

  // Two rectangles, then the window's own rectangle given back: each time the outside is
  // what was asked for.
  struct Step {
    int x, y, w, h;
  } steps[] = {{0, 0, 900, 400}, {10, 20, 900, 600}};
  for (const Step& s : steps) {
    ::MoveWindow(frame.m_hWnd, s.x, s.y, s.w, s.h, TRUE);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    RECT last{};
    plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      ::GetWindowRect(frame.m_hWnd, &r);
      const bool same = r.left == last.left && r.top == last.top && r.right == last.right && r.bottom == last.bottom;
      last = r;
      return same && r.right - r.left == s.w && r.bottom - r.top == s.h;
    }, 5000);
    EXPECT_EQ(r.right - r.left, s.w) << s.h;
    EXPECT_EQ(r.bottom - r.top, s.h) << s.h;
  }
  const RECT before = r;
  ::MoveWindow(frame.m_hWnd, before.left, before.top, before.right - before.left, before.bottom - before.top, TRUE);
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  plat::PumpMessages(50);
  ::GetWindowRect(frame.m_hWnd, &r);
  EXPECT_EQ(r.bottom - r.top, before.bottom - before.top) << "its own rectangle given back does not grow it";
  frame.DestroyWindow();
}

}  // namespace
