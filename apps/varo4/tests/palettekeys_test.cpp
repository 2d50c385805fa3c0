// Typing in the estimate window while its palettes are open, under a window manager (the
// test runs on a private X server with openbox, scripts/with-wm; headless it is skipped):
// the palettes never take the keyboard, so Return through 単位 keeps the unit and digits
// typed with the calculator open reach the cell.
#include <cstring>
#include <string>

#include "wmestwindow.h"
#include "plat/keys.h"
#include "plat/uitest.h"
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

}  // namespace
