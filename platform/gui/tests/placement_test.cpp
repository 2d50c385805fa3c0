// Window placement and caption: SetWindowPos moving a window above or below its
// siblings, and the caption buttons a frame's style gives it.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QWindow>
#include "plat/frame.h"
#include "plat/window.h"
#include "plat/wnd.h"

namespace {

// Answers which window is seen at a point given in the parent's client coordinates.
// WindowFromPoint expects screen coordinates, so the point is converted first.
HWND Under(HWND parent, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(parent, &p);
  return WindowFromPoint(p);
}

// Both siblings get the same rectangle, so whichever one is hit at (50, 30) is the upper one.
TEST(Placement, BottomAndTopOrderSiblingsKeepingTheirPlace) {
  CWnd parent, a, b;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "placement", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 240, 120}, nullptr, 0));
  ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 60}, &parent, 1));
  ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 60}, &parent, 2));
  plat::PumpMessages(20);
  ASSERT_EQ(Under(parent.m_hWnd, 50, 30), b.m_hWnd) << "the later sibling lies above";

  // The position and size flags make SetWindowPos ignore the zeros passed for them below; without
  // them a step would also move the window and shrink it to nothing.
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  // The steps build on each other: each starts from the order the one before it left. The third
  // needs b on top already, since only then does asking for the bottom with SWP_NOZORDER show that
  // the order was not touched.
  struct Step {
    HWND which;
    HWND after;
    UINT flags;
    HWND above;  // the window seen at the shared point afterwards
  } steps[] = {
      {b.m_hWnd, HWND_BOTTOM, keep, a.m_hWnd},
      {b.m_hWnd, HWND_TOP, keep, b.m_hWnd},
      {b.m_hWnd, HWND_BOTTOM, keep | SWP_NOZORDER, b.m_hWnd},  // the order is left alone
      {a.m_hWnd, HWND_TOP, keep, a.m_hWnd},
      {a.m_hWnd, HWND_BOTTOM, keep, b.m_hWnd},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(SetWindowPos(s.which, s.after, 0, 0, 0, 0, s.flags));
    EXPECT_EQ(Under(parent.m_hWnd, 50, 30), s.above) << (s.which == a.m_hWnd ? "a" : "b");
  }
  // GetWindowRect answers in screen coordinates, so the corner b was created at, (10, 10) in the
  // parent, is converted before comparing. The size must still be 110 - 10 = 100 by 60 - 10 = 50.
  RECT r;
  GetWindowRect(b.m_hWnd, &r);
  POINT origin = {10, 10};
  ClientToScreen(parent.m_hWnd, &origin);
  EXPECT_EQ(r.left, origin.x);
  EXPECT_EQ(r.top, origin.y);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 50);
  // A window placed at the bottom is no longer always on top, and stays shown.
  EXPECT_TRUE(SetWindowPos(parent.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, keep));
  EXPECT_TRUE(SetWindowPos(parent.m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, keep));
  EXPECT_TRUE(IsWindowVisible(parent.m_hWnd));
  parent.DestroyWindow();
}

// Returns the first top-level window with exactly this title, or null. The title is the only key,
// so the cases below each use a different one.
QWindow* WindowTitled(const char* title) {
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->title() == QString::fromUtf8(title)) return w;
  return nullptr;
}

TEST(Placement, CaptionButtonsFollowTheFrameStyle) {
  // A button needs its own style bit and WS_SYSMENU as well: the last case sets both box styles
  // without the system menu and expects no buttons.
  struct Case {
    const char* title;
    DWORD style;
    bool close, minimise, maximise;
  } cases[] = {
      {"caption only", WS_OVERLAPPED | WS_CAPTION | WS_BORDER, false, false, false},
      {"no caption", WS_POPUP | WS_BORDER, false, false, false},
      {"system menu", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, true, false, false},
      {"minimise box", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, true, true, false},
      {"overlapped window", WS_OVERLAPPEDWINDOW, true, true, true},
      {"boxes without system menu", WS_OVERLAPPED | WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, false, false,
       false},
  };
  for (const Case& c : cases) {
    // Allocated with new because destroying the window also deletes the object; a local variable
    // would be destroyed twice.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, c.title, c.style | WS_VISIBLE, RECT{0, 0, 300, 200})) << c.title;
    plat::PumpMessages(10);
    QWindow* w = WindowTitled(c.title);
    ASSERT_NE(w, nullptr) << c.title;
    const Qt::WindowFlags f = w->flags();
    EXPECT_EQ((bool)(f & Qt::WindowCloseButtonHint), c.close) << c.title;
    EXPECT_EQ((bool)(f & Qt::WindowMinimizeButtonHint), c.minimise) << c.title;
    EXPECT_EQ((bool)(f & Qt::WindowMaximizeButtonHint), c.maximise) << c.title;
    // Expected in every case, even for the popup created without WS_CAPTION.
    EXPECT_TRUE(f & Qt::WindowTitleHint) << c.title;
    frame->DestroyWindow();  // the frame deletes itself
  }
}

}  // namespace
