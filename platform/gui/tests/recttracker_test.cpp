// The rectangle tracker driven headless: what lies under a point for handles inside and
// outside and two handle sizes, drags fed by posted mouse and key messages (a move, each
// handle, rubber bands in every direction, a constraint, Escape and a click), the capture
// and the redraw during a drag, the cursor and the drawing.
#include <gtest/gtest.h>

#include <vector>

#include "plat/cursor.h"
#include "plat/keys.h"
#include "plat/messages.h"
#include "plat/paint.h"
#include "plat/recttracker.h"
#include "uldratest/testsupport.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "plat/uiseams.h"
#include "plat/windowpictures.h"

// Rectangles compared and printed by the checks below (found with RECT, globally).
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::ostream& operator<<(std::ostream& o, const RECT& r) {
  return o << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

// Records what every step of a drag saw: the rectangle, the capture and what the window
// had painted by then.
class Recorder : public CRectTracker {
 public:
  using CRectTracker::CRectTracker;
  // The window expected to hold the capture at each step; Tracker() fills it in before a drag.
  HWND wnd = nullptr;
  // The rectangle after each change, oldest first. Cancelling a drag that had already moved adds
  // the starting rectangle as the last entry.
  std::vector<RECT> steps;
  // Starts true and can only fall: one step without the capture makes it false for good.
  bool capturedThroughout = true;
  // Not owned. Null turns the paint check off; otherwise it points at the canvas's list, which
  // grows while the drag runs.
  const std::vector<RECT>* painted = nullptr;
  bool paintedEachStep = true;
  bool keepProportions = false;

 protected:
  // Derives the height from the width, so the mouse's vertical position has no say at a corner.
  // The edge that moves is the one the handle drags: top corners recompute top, bottom corners
  // recompute bottom, and the opposite side stays put. The range test relies on the four corner
  // codes being consecutive.
  void AdjustRect(int hit, RECT* r) override {
    // Corners keep the width twice the height.
    if (keepProportions && hit >= hitTopLeft && hit <= hitBottomLeft) {
      const int h = (r->right - r->left) / 2;
      if (hit == hitTopLeft || hit == hitTopRight) r->top = r->bottom - h;
      else r->bottom = r->top + h;
    }
  }
  // The base call has to come first: the paint check below expects the canvas to have painted the
  // new rectangle by the time that call returns.
  void OnChangedRect(const RECT& old) override {
    CRectTracker::OnChangedRect(old);
    steps.push_back(m_rect);
    capturedThroughout &= ::GetCapture() == wnd;
    if (painted) paintedEachStep &= !painted->empty() && painted->back() == m_rect;
  }
};

class Canvas : public CWnd {
 public:
  // Not owned. Tests point it at a local tracker and set it back to null when done, because a
  // later paint would still follow the pointer.
  CRectTracker* tracker = nullptr;
  std::vector<RECT> painted;
  // Counts only the releases that reach the window; one consumed by a drag's own loop does not
  // show here.
  int buttonUps = 0;
  void OnLButtonUp(UINT, CPoint) override { ++buttonUps; }
  void OnPaint() override {
    // Built before the early return on purpose: beginning and ending the paint validates the
    // window, and without that the paint request would keep coming back.
    CPaintDC dc(this);
    if (!tracker) return;
    tracker->Draw(dc.m_hDC);
    painted.push_back(tracker->m_rect);
  }
};

class RectTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(canvas.CreateEx(0, nullptr, "t", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
    // Gets the first paint over while tracker is still null, so painted is empty when a test
    // starts.
    canvas.UpdateWindow();
  }
  // Queues the message instead of sending it. Track() and TrackRubberBand() run their own loop and
  // return only when the drag ends, so a test queues the whole gesture first, finishing with a
  // release or a cancelling key or button.
  void Post(UINT msg, int x, int y) { ::PostMessage(canvas.m_hWnd, msg, MK_LBUTTON, MAKELPARAM(x, y)); }
  void Moves(std::initializer_list<POINT> to) {
    for (POINT p : to) Post(WM_MOUSEMOVE, p.x, p.y);
  }
  Recorder Tracker(const RECT& r, UINT style = CRectTracker::resizeInside) {
    Recorder t(r, style);
    t.wnd = canvas.m_hWnd;
    return t;
  }
  Canvas canvas;
};

TEST_F(RectTrackerTest, HitCodesOfHandlesInsideAndOutsideForTwoSizes) {
  // Right and bottom are exclusive, so (200, 160) already lies outside. With size 8 the inside top
  // left handle covers 100 to 107 and the outside one 92 to 99; the top middle handle spans 146 to
  // 153 across. With size 4 these become 100 to 103, 96 to 99 and 148 to 151.
  const RECT r{100, 100, 200, 160};   // middle at (150, 130)
  const UINT in = CRectTracker::resizeInside, out = CRectTracker::resizeOutside;
  struct Case {
    UINT style;
    int size;
    POINT p;
    // 0 to 3 are the corners clockwise from the top left, 4 to 7 the middles of the top, right,
    // bottom and left sides, 8 the inside and -1 nothing.
    int hit;
  } cases[] = {
      {in, 8, {101, 101}, 0}, {in, 8, {198, 101}, 1}, {in, 8, {198, 158}, 2}, {in, 8, {101, 158}, 3},
      {in, 8, {150, 101}, 4}, {in, 8, {198, 130}, 5}, {in, 8, {150, 158}, 6}, {in, 8, {101, 130}, 7},
      {in, 8, {107, 107}, 0}, {in, 8, {108, 108}, 8}, {in, 8, {146, 100}, 4}, {in, 8, {154, 100}, 8},
      {in, 8, {120, 101}, 8}, {in, 8, {130, 120}, 8}, {in, 8, {99, 120}, -1}, {in, 8, {200, 160}, -1},
      {in, 4, {103, 103}, 0}, {in, 4, {105, 105}, 8}, {in, 4, {148, 159}, 6}, {in, 4, {152, 159}, 8},
      {in, 4, {196, 128}, 5}, {in, 4, {195, 128}, 8},
      {out, 8, {95, 95}, 0}, {out, 8, {204, 95}, 1}, {out, 8, {204, 164}, 2}, {out, 8, {95, 164}, 3},
      {out, 8, {150, 95}, 4}, {out, 8, {204, 130}, 5}, {out, 8, {150, 164}, 6}, {out, 8, {95, 130}, 7},
      {out, 8, {101, 101}, 8}, {out, 8, {91, 91}, -1}, {out, 8, {92, 92}, 0}, {out, 8, {120, 95}, -1},
      {out, 4, {97, 97}, 0}, {out, 4, {95, 95}, -1}, {out, 4, {203, 163}, 2}, {out, 4, {204, 164}, -1},
      {out, 4, {149, 161}, 6}, {out, 4, {199, 159}, 8},
  };
  for (const Case& c : cases) {
    CRectTracker t(r, c.style, c.size);
    EXPECT_EQ(t.HitTest(c.p), c.hit) << (c.style == in ? "inside " : "outside ") << c.size << " at " << c.p.x
                                     << "," << c.p.y;
  }
}

TEST_F(RectTrackerTest, MoveAndResizeFromEachHandleFollowTheMouseUnderCapture) {
  const RECT r{100, 100, 200, 160};
  struct Case {
    POINT from;
    RECT expected;   // after the mouse went 10 right and 6 down
  } cases[] = {
      {{130, 120}, {110, 106, 210, 166}},   // inside: moved
      {{102, 102}, {110, 106, 200, 160}}, {{197, 102}, {100, 106, 210, 160}},
      {{197, 157}, {100, 100, 210, 166}}, {{102, 157}, {110, 100, 200, 166}},
      {{150, 102}, {100, 106, 200, 160}}, {{197, 130}, {100, 100, 210, 160}},
      {{150, 157}, {100, 100, 200, 166}}, {{102, 130}, {110, 100, 200, 160}},
  };
  for (const Case& c : cases) {
    Recorder t = Tracker(r);
    canvas.tracker = &t;
    // Two moves make two steps. The release below repeats the last position, leaves the rectangle
    // as it is and so adds no third step.
    Moves({{c.from.x + 4, c.from.y + 2}, {c.from.x + 10, c.from.y + 6}});
    Post(WM_LBUTTONUP, c.from.x + 10, c.from.y + 6);
    EXPECT_TRUE(t.Track(canvas.m_hWnd, c.from)) << c.from.x << "," << c.from.y;
    EXPECT_EQ(t.m_rect, c.expected) << c.from.x << "," << c.from.y;
    EXPECT_EQ(t.steps.size(), 2u);
    EXPECT_TRUE(t.capturedThroughout);
    EXPECT_EQ(::GetCapture(), nullptr);
  }
  canvas.tracker = nullptr;
}

// A handle dragged past the opposite side turns the rectangle over; it stays normalised.
TEST_F(RectTrackerTest, AResizePastTheOppositeSideStaysNormalised) {
  // The grab point keeps its distance from the dragged edges. Pressed at (198, 101), it is 2 left
  // of the right side and 1 below the top, so a release at (60, 180) puts right at 62 and top at
  // 179. Both have crossed the fixed left 100 and bottom 160, and the pairs are swapped. No move
  // is posted: the release position counts by itself.
  Recorder t = Tracker(RECT{100, 100, 200, 160});
  Post(WM_LBUTTONUP, 60, 180);
  EXPECT_TRUE(t.Track(canvas.m_hWnd, POINT{198, 101}));   // top right to below the left side
  EXPECT_EQ(t.m_rect, (RECT{62, 160, 100, 179}));
}

// The press point is the fixed corner and the release point the opposite one, whichever way the
// mouse went: from (120, 110) to (60, 170) gives left 60, top 110, right 120, bottom 170.
TEST_F(RectTrackerTest, RubberBandsFromEveryDirectionAreNormalised) {
  struct Case {
    POINT to;
    RECT expected;
  } cases[] = {
      {{180, 170}, {120, 110, 180, 170}}, {{60, 170}, {60, 110, 120, 170}},
      {{60, 50}, {60, 50, 120, 110}}, {{180, 50}, {120, 50, 180, 110}},
  };
  for (const Case& c : cases) {
    Recorder t = Tracker(RECT{0, 0, 0, 0});
    Moves({{(120 + c.to.x) / 2, (110 + c.to.y) / 2}});
    Post(WM_LBUTTONUP, c.to.x, c.to.y);
    EXPECT_TRUE(t.TrackRubberBand(canvas.m_hWnd, POINT{120, 110}));
    EXPECT_EQ(t.m_rect, c.expected);
    EXPECT_TRUE(t.capturedThroughout);
  }
}

// The button going up in the window system (not a posted message) ends the drag; the
// window does not see it.
TEST_F(RectTrackerTest, TheWindowSystemsReleaseEndsTheDrag) {
  // Static because the timer callback is a plain function pointer and cannot capture the window.
  static HWND target = nullptr;
  target = canvas.m_hWnd;
  Recorder t = Tracker(RECT{100, 100, 200, 160});
  Moves({{140, 125}});
  ::SetTimer(canvas.m_hWnd, 7, 10, [](HWND h, UINT, uintptr_t id, DWORD) {
    ::KillTimer(h, id);
    // Runs from inside Track(), whose loop dispatches the timer once the queued move is used up.
    // The release is 20 right and 20 down of the press, hence the rectangle expected below.
    plat::test::SendMouseButton(target, 2, 150, 140, 1000);
  });
  EXPECT_TRUE(t.Track(canvas.m_hWnd, POINT{130, 120}));
  EXPECT_EQ(t.m_rect, (RECT{120, 120, 220, 180}));
  EXPECT_EQ(canvas.buttonUps, 0);
  EXPECT_EQ(::GetCapture(), nullptr);
  // Afterwards the window gets its input again.
  plat::test::SendMouseButton(canvas.m_hWnd, 2, 150, 140, 2000);
  EXPECT_EQ(canvas.buttonUps, 1);
}

TEST_F(RectTrackerTest, EscapeAClickAndTheRightButtonLeaveItUnchanged) {
  const RECT r{100, 100, 200, 160};
  {
    Recorder t = Tracker(r);
    Moves({{140, 130}, {170, 150}});
    ::PostMessage(canvas.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(t.Track(canvas.m_hWnd, POINT{130, 120}));
    EXPECT_EQ(t.m_rect, r);
    ASSERT_FALSE(t.steps.empty());
    EXPECT_EQ(t.steps.back(), r);   // put back on the screen too
  }
  {
    Recorder t = Tracker(r);
    // Released where it was pressed: nothing changed, so the result is FALSE and no step is
    // reported.
    Post(WM_LBUTTONUP, 130, 120);
    EXPECT_FALSE(t.Track(canvas.m_hWnd, POINT{130, 120}));
    EXPECT_EQ(t.m_rect, r);
    EXPECT_TRUE(t.steps.empty());
  }
  {
    Recorder t = Tracker(r);
    Moves({{150, 150}});
    ::PostMessage(canvas.m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(150, 150));
    EXPECT_FALSE(t.Track(canvas.m_hWnd, POINT{198, 158}));
    EXPECT_EQ(t.m_rect, r);
  }
  {
    Recorder t = Tracker(RECT{0, 0, 0, 0});
    Post(WM_LBUTTONUP, 50, 50);
    EXPECT_FALSE(t.TrackRubberBand(canvas.m_hWnd, POINT{50, 50}));
  }
  Recorder t = Tracker(r);
  // No message is queued here, so this call must return before it enters a loop.
  EXPECT_FALSE(t.Track(canvas.m_hWnd, POINT{20, 20}));   // nothing there: no drag at all
  EXPECT_EQ(::GetCapture(), nullptr);
}

// Pressed 2 short of the right and bottom sides, the release at x 260 puts right at 262. The width
// is then 162, the height 81 and the bottom 181, although the mouse's y of 149 alone would give
// 151.
TEST_F(RectTrackerTest, TheAdjustHookKeepsProportionsAtEveryStep) {
  Recorder t = Tracker(RECT{100, 100, 200, 150});
  t.keepProportions = true;
  Moves({{218, 148}, {238, 160}});
  Post(WM_LBUTTONUP, 260, 149);
  EXPECT_TRUE(t.Track(canvas.m_hWnd, POINT{198, 148}));
  EXPECT_EQ(t.m_rect, (RECT{100, 100, 262, 181}));
  for (const RECT& s : t.steps) EXPECT_EQ((s.right - s.left) / 2, s.bottom - s.top) << s;
}

TEST_F(RectTrackerTest, EveryStepIsPaintedBeforeTheNext) {
  Recorder t = Tracker(RECT{100, 100, 200, 160});
  canvas.tracker = &t;
  t.painted = &canvas.painted;
  Moves({{140, 125}, {150, 130}, {160, 140}});
  Post(WM_LBUTTONUP, 170, 150);
  ASSERT_TRUE(t.Track(canvas.m_hWnd, POINT{130, 120}));
  // Three moves and a release at a new position, which counts as a step of its own.
  EXPECT_EQ(t.steps.size(), 4u);
  EXPECT_TRUE(t.paintedEachStep);
  canvas.tracker = nullptr;
}

TEST_F(RectTrackerTest, DrawsFrameAndHandlesAndSetsTheSizingCursor) {
  for (UINT style : {(UINT)CRectTracker::resizeInside, (UINT)CRectTracker::resizeOutside}) {
    CRectTracker t(RECT{100, 100, 200, 160}, style);
    canvas.tracker = &t;
    canvas.Invalidate();
    canvas.UpdateWindow();
    const bool out = style == CRectTracker::resizeOutside;
    // 104 is the fifth pixel inward from the corner and 95 the fifth outward, so each probe hits a
    // handle only on the side the style puts it.
    EXPECT_EQ(plat::test::WindowPixel(canvas.m_hWnd, out ? 95 : 104, out ? 95 : 104), RGB(0, 0, 0));   // corner
    EXPECT_EQ(plat::test::WindowPixel(canvas.m_hWnd, 150, out ? 95 : 104), RGB(0, 0, 0));   // top handle
    EXPECT_EQ(plat::test::WindowPixel(canvas.m_hWnd, 120, 100), RGB(0, 0, 0));              // the frame
    EXPECT_EQ(plat::test::WindowPixel(canvas.m_hWnd, 150, 130), RGB(255, 255, 255));        // not filled
  }
  canvas.tracker = nullptr;
  CRectTracker t(RECT{100, 100, 200, 160}, CRectTracker::resizeInside);
  struct Case {
    POINT p;
    const char* cursor;
  } cases[] = {{{101, 101}, IDC_SIZENWSE}, {{198, 101}, IDC_SIZENESW}, {{150, 101}, IDC_SIZENS},
               {{101, 130}, IDC_SIZEWE}, {{130, 120}, IDC_SIZEALL}};
  for (const Case& c : cases) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // The arrow is set before each case, so a cursor left over from the previous one cannot
    // satisfy the check.
    EXPECT_TRUE(t.SetCursor(c.p));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, c.cursor));
  }
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  // Off the tracker the call reports FALSE and leaves the cursor alone, so the caller can choose
  // its own.
  EXPECT_FALSE(t.SetCursor(POINT{20, 20}));
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace
