// Typing in the estimate window while its palettes are open, under a window manager (the
// test runs on a private X server with openbox, scripts/with-wm; headless it is skipped):
// the palettes never take the keyboard, so Return through 単位 keeps the unit and digits
// typed with the calculator open reach the cell.
#include <cstring>
#include <string>

#include "wmestwindow.h"
#include "plat/keys.h"
#include "plat/menu.h"
#include "plat/uitest.h"
#include "plat/xdotest.h"
#include "sheetedit.h"
#include "tirnel3/smallmst.h"

CVaro4App theApp;

namespace {

class PaletteKeys : public WmEstWindow {
 protected:
  // The window up and active, the editor on a cell with its palettes shown for the column.
  void Go(int col, int row) {
    view_->MoveCellEdit({col, row}, 1, 1);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetActiveWindow() == frameHwnd_ && ::GetFocus() == view_->m_pCellEdit->m_hWnd;
    }, 20000)) << "the keyboard is not with the editor";
  }
  void Type(const char* digits) {
    for (const char* p = digits; *p; ++p) {
      const char key[2] = {*p, 0};
      EXPECT_EQ(plat::test::TypeKey(*p, key), view_->m_pCellEdit->m_hWnd);
    }
  }
};

TEST_F(PaletteKeys, ReturnThroughTheUnitKeepsItAndDigitsReachThePrice) {
  auto s = Blank();
  s->rows[0] = VRow(1, "ケーブル", 1, 100);
  std::strcpy(s->rows[0].unit, "台");
  s->rows[1] = VRow(1, "電線管", 2, 50);
  s->rows[1].unit[0] = 0;
  OpenWith(s.get());
  ASSERT_NE(view_, nullptr);
  view_->m_palShown[2] = 1;   // the unit palette
  view_->m_palShown[1] = 1;   // the calculator
  ::ShowWindow(frameHwnd_, SW_SHOW);
  ::SetForegroundWindow(frameHwnd_);

  for (int row : {0, 1}) {
    Go(5, row);
    ASSERT_TRUE(view_->m_pTanniPal && view_->m_pTanniPal->IsWindowVisible()) << row;
    EXPECT_EQ(plat::test::TypeKey(VK_RETURN, "\r"), view_->m_pCellEdit->m_hWnd) << row;
    plat::PumpMessages(20);
  }
  EXPECT_STREQ("台", Row(0).unit);
  EXPECT_STREQ("", Row(1).unit);

  // 単価 with the calculator open: the digits land in the cell.
  Go(6, 0);
  ASSERT_TRUE(view_->m_pDenCalPal && view_->m_pDenCalPal->IsWindowVisible());
  Type("1250");
  EXPECT_EQ(plat::test::TypeKey(VK_RETURN, "\r"), view_->m_pCellEdit->m_hWnd);
  plat::PumpMessages(20);
  EXPECT_DOUBLE_EQ(1250, Row(0).unitPrice);
}

// Clicks on the calculator and the counter leave the keyboard with the cell being edited,
// and a click on the menu bar reaches its command while both are up: 見積/請求一覧 saves,
// starts the cabinet and closes the window.
TEST_F(PaletteKeys, PaletteClicksKeepTheKeysAndTheMenuBarWorks) {
  const std::string record = InstallSiblingPrograms({"varo3"});
  auto s = Blank();
  s->rows[0] = VRow(3, "照明器具", 12, 25900);
  OpenWith(s.get());
  ASSERT_NE(view_, nullptr);
  view_->m_palShown[0] = 1;   // the counter
  view_->m_palShown[1] = 1;   // the calculator
  ::ShowWindow(frameHwnd_, SW_SHOW);
  ::SetForegroundWindow(frameHwnd_);
  Go(3, 0);
  ASSERT_TRUE(view_->m_pDenCalPal && view_->m_pDenCalPal->IsWindowVisible());
  ASSERT_TRUE(view_->m_pCounterPal && view_->m_pCounterPal->IsWindowVisible());
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  ASSERT_TRUE(xdo.available()) << "needs xdotool";
  auto clickAt = [&](int x, int y) {
    return xdo.Run({"mousemove", "--sync", std::to_string(x), std::to_string(y)}) && xdo.Run({"click", "1"});
  };
  // The button "1" of the calculator, then カウントアップ of the counter, as a user reckons.
  const struct { CDialog* palette; int id; const char* name; } buttons[] = {
      {view_->m_pDenCalPal, 11, "calculator 1"}, {view_->m_pCounterPal, 239, "counter up"}};
  for (const auto& b : buttons) {
    CWnd* button = b.palette->GetDlgItem(b.id);
    ASSERT_NE(button, nullptr) << b.name;
    RECT r{};
    button->GetWindowRect(&r);
    ASSERT_TRUE(clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2)) << b.name;
    EXPECT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetActiveWindow() == frameHwnd_ && ::GetFocus() == view_->m_pCellEdit->m_hWnd;
    }, 20000)) << "the keyboard stayed with the palette after " << b.name;
  }
  xdo.Look(ShotDir(), "palette_clicks");
  ASSERT_TRUE(xdo.Type("7"));
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    char text[32] = {};
    view_->m_pCellEdit->GetWindowText(text, sizeof text);
    return std::strchr(text, '7') != nullptr;
  }, 20000)) << "a key typed after the clicks did not reach the cell";

  HMENU bar = ::GetMenu(frameHwnd_);
  ASSERT_NE(bar, nullptr);
  int pos = -1;
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
    if (::GetMenuItemID(bar, i) == 32865) pos = i;
  ASSERT_GE(pos, 0);
  RECT item{};
  ASSERT_TRUE(::GetMenuItemRect(frameHwnd_, bar, (UINT)pos, &item));
  ASSERT_TRUE(clickAt((item.left + item.right) / 2, (item.top + item.bottom) / 2));
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return !::IsWindow(frameHwnd_);
  }, 20000)) << "the click on 見積/請求一覧 did nothing";
  EXPECT_FALSE(plat::test::WaitForChildRecord(record, 20000).empty()) << "the cabinet was not started";
  unsetenv("ULDRA_CHILD_RECORD");
}

}  // namespace
