// The move and size palettes under a window manager (the test runs on a private X server
// with openbox, scripts/with-wm; headless it is skipped): both stand whole beside each
// other, and clicks of the X server's mouse on a palette button, given as a hand gives them
// (press and release at once, several in a row, or a press held a moment), move the content
// and leave the keyboard with the designer, so the keys typed next still reach the canvas.
#include <memory>
#include <string>

#include "canvasdlgs.h"
#include "formaterfixture.h"
#include "plat/gdi.h"
#include "uldratest/testsupport.h"
#include "uldratest/xdotest.h"

CFormaterApp theApp;

namespace {

class Palettes : public FormaterWindowTest {
 protected:
  void SetUp() override {
    FormaterWindowTest::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    Settings("");
    Open();
  }
  // 表紙 portrait with two rectangles; the first is current, the window has the keyboard.
  void Cover() {
    EditTarget t;
    t.orientCmd = ID_ORIENT_TATE;
    t.pageCmd = ID_PAGE_HYOUSHI;
    auto m = std::make_unique<LayoutModel>();
    m->count = 2;
    for (int i = 0; i < 2; ++i) {
      LytContent& c = m->contents[i];
      c.key = "RECT";
      c.x = 10 + 40 * i;
      c.y = 20;
      c.width = 20;
      c.height = 10;
    }
    ASSERT_EQ(m->Save(kLayouts, ToLayoutKey(t), 0), 1);
    Target(ID_ORIENT_TATE);
    Target(ID_PAGE_HYOUSHI);
    ASSERT_EQ(Model().count, 2);
    Click(frame_->ToolBar(), ID_TOOL_SELECT);
    Model().current = 0;
    ::ShowWindow(frameHwnd_, SW_SHOW);
    ::SetForegroundWindow(frameHwnd_);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetActiveWindow() == frameHwnd_;
    }, 20000)) << "the designer is not active";
  }
  // A click of the X server's mouse in the middle of a palette's button, as a hand gives
  // it: press and release at once; the window manager activates the palette in its own
  // time, often after the button acted.
  void ClickButton(CCanvasPalette* palette, UINT id) { PressButton(palette, id, "click"); }
  // The mouse to the middle of a palette's button, then `press` ("click", "mousedown").
  void PressButton(CCanvasPalette* palette, UINT id, const char* press) {
    HWND b = ::GetDlgItem(palette->m_hWnd, (int)id);
    ASSERT_NE(b, nullptr) << id;
    RECT r{};
    ::GetClientRect(b, &r);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(b, &at);
    // xdotool's synchronous move waits long for a motion that never comes when the pointer
    // is there already: a second click on the same button is given at once.
    POINT now{};
    if (::GetCursorPos(&now) && now.x == at.x && now.y == at.y) {
      ASSERT_TRUE(xdo_.Run({press, "1"}));
      return;
    }
    ASSERT_TRUE(xdo_.Run({"mousemove", "--sync", std::to_string(at.x), std::to_string(at.y), press, "1"}));
  }
  // The arrow key typed now moves the current content down.
  void DownReachesTheCanvas() {
    const double y = Model().contents[0].y;
    ASSERT_TRUE(xdo_.Key("Down"));
    EXPECT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return Model().contents[0].y > y;
    }, 5000)) << "the key Down did not reach the canvas";
  }
  // The keyboard is the designer's once the window manager has settled.
  void KeysBackWithTheDesigner() {
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    EXPECT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetActiveWindow() == frameHwnd_;
    }, 5000)) << "the palette kept the keyboard";
  }
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

TEST_F(Palettes, BothStandWholeBesideEachOther) {
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  plat::PumpMessages(50);
  RECT move{}, size{}, overlap{};
  ASSERT_TRUE(::GetWindowRect(view_->MovePalette()->m_hWnd, &move));
  ASSERT_TRUE(::GetWindowRect(view_->SizePalette()->m_hWnd, &size));
  EXPECT_FALSE(::IntersectRect(&overlap, &move, &size))
      << "move palette " << move.top << ".." << move.bottom << ", size palette " << size.top << ".." << size.bottom;
  // The lowest button of the move palette is on the screen where nothing covers it.
  HWND down = ::GetDlgItem(view_->MovePalette()->m_hWnd, ID_MOVE_DOWN);
  RECT b{};
  ::GetClientRect(down, &b);
  POINT bottom{b.right / 2, b.bottom - 1};
  ::ClientToScreen(down, &bottom);
  EXPECT_FALSE(::PtInRect(&size, bottom)) << "the size palette covers ↓";
}

TEST_F(Palettes, AClickedButtonLeavesTheKeysWithTheCanvas) {
  Cover();
  const double y0 = Model().contents[0].y, h0 = Model().contents[0].height;
  ClickButton(view_->MovePalette(), ID_MOVE_DOWN);
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return Model().contents[0].y > y0;
  }, 20000)) << "↓ moved nothing";
  const double step = Model().contents[0].y - y0;
  ClickButton(view_->SizePalette(), IDC_SIZE_BOTTOM);
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return Model().contents[0].height > h0;
  }, 20000)) << "大 made nothing taller";

  // A few more clicks in a row, as a user nudges a content into place.
  const double y2 = Model().contents[0].y;
  for (int i = 0; i < 3; ++i) ClickButton(view_->MovePalette(), ID_MOVE_DOWN);
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return Model().contents[0].y > y2 + 2.5 * step;
  }, 20000)) << "three ↓ did not move three times: " << y2 << " to " << Model().contents[0].y << " by " << step;
  KeysBackWithTheDesigner();

  // The arrow key typed next acts on the canvas, not on the palette.
  DownReachesTheCanvas();
  EXPECT_EQ(::GetActiveWindow(), frameHwnd_);
}

// Delete is a key of the designer's accelerator table, which an edit field takes before any
// accelerator. Typed after quick clicks on a palette, and after the group dialog that the
// designer shows and closes at its start, it reaches the canvas, never that closed dialog's
// field.
TEST_F(Palettes, DeleteAfterQuickClicksReachesTheCanvas) {
  Cover();
  for (int i = 0; i < 3; ++i) ClickButton(view_->MovePalette(), ID_MOVE_DOWN);
  KeysBackWithTheDesigner();
  DownReachesTheCanvas();
  ASSERT_TRUE(xdo_.Key("Delete"));
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return Model().count == 1;
  }, 5000)) << "Delete did not reach the canvas";
}

// A slow hand holds the button down a moment: the window manager acts on the press, the
// button on the release. All the while the keyboard stays with the designer.
TEST_F(Palettes, AButtonHeldDownNeverTakesTheKeyboard) {
  Cover();
  const double y0 = Model().contents[0].y;
  PressButton(view_->MovePalette(), ID_MOVE_DOWN, "mousedown");
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  plat::PumpMessages(50);
  EXPECT_EQ(::GetActiveWindow(), frameHwnd_) << "the pressed palette took the keyboard";
  ASSERT_TRUE(xdo_.Run({"mouseup", "1"}));
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return Model().contents[0].y > y0;
  }, 20000)) << "↓ moved nothing";
  // Typed at once after the release, the arrow reaches the canvas.
  DownReachesTheCanvas();
  EXPECT_EQ(::GetActiveWindow(), frameHwnd_);
}

}  // namespace
