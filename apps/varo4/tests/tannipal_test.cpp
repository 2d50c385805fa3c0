// The unit palette over unit masters written by the master writers: captions by page, the
// scroll bar, the trade switch and the editor's row steps.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dlg_tannipal.h"
#include "dlgtext.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "tirnel3/smallmst.h"
#include "viewfixture.h"

namespace {

class TanniPalette : public ViewEnv {
 protected:
  void SetUp() override {
    ViewEnv::SetUp();
    for (int t = 1; t <= 2; ++t) plat::MakeDirs(GetMstDrv(t, -1).c_str());
    char five[5][TANNI_SLOT] = {"m", "本", "個", "式", "台"};
    ASSERT_EQ(UpdateTanniMst(five, 5, 1), 1);
    static char many[100][TANNI_SLOT];
    for (int i = 0; i < 100; ++i) std::snprintf(many[i], TANNI_SLOT, "T%d", i);
    ASSERT_EQ(UpdateTanniMst(many, 100, 2), 1);
  }
};

TEST_F(TanniPalette, CaptionsPagesAndTrades) {
  LooseView v(1000, 700);
  v.view->m_tanniTrade = 1;
  auto* pal = new CTanniPalette(v.view);
  ASSERT_NE(pal->m_hWnd, nullptr);
  EXPECT_EQ(pal->IsDlgButtonChecked(8105), 1u);
  const char* row0[4] = {"m", "本", "個", "式"};
  for (int j = 0; j < 4; ++j) EXPECT_EQ(ItemText(*pal, CTanniPalette::buttonIds[j]), row0[j]);
  EXPECT_EQ(ItemText(*pal, 106), "台");
  EXPECT_EQ(ItemText(*pal, 8), "");
  // Line down stops at page 21, which shows slots 84-99.
  for (int i = 0; i < 30; ++i) ::SendMessage(pal->m_hWnd, WM_VSCROLL, SB_LINEDOWN, (LPARAM)::GetDlgItem(pal->m_hWnd, 1100));
  EXPECT_EQ(pal->page, 21);
  plat::test::PressButton(*pal, 8106);
  EXPECT_EQ(v.view->m_tanniTrade, 2);
  EXPECT_EQ(pal->page, 21);
  EXPECT_EQ(ItemText(*pal, 105), "T84");
  EXPECT_EQ(ItemText(*pal, 18), "T99");
  ::SendMessage(pal->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), (LPARAM)::GetDlgItem(pal->m_hWnd, 1100));
  EXPECT_EQ(pal->page, 0);
  EXPECT_EQ(ItemText(*pal, 106), "T4");
  {
    std::string out;
    if (const char* bin = std::getenv("ULDRA_TEST_BIN"); bin && *bin)
      out = (std::filesystem::path(bin).parent_path() / "varo4-shots").string();
    else
      out = (std::filesystem::temp_directory_path() / "varo4-shots").string();
    std::filesystem::create_directories(out);
    pal->ShowWindow(SW_SHOW);
    pal->RedrawWindow();
    plat::PumpMessages(30);
    EXPECT_TRUE(plat::test::SaveWindowPng(pal->m_hWnd, out + "/unit-palette.png"));
  }

  // Row steps: up on the sheet's first row moves nothing; down on the last visible data
  // row scrolls the sheet by one row.
  v.view->m_auxMove[1][12] = 1;
  v.view->m_curCell = {5, 0};
  v.view->m_topRow = 0;
  plat::test::PressButton(*pal, 105);
  EXPECT_EQ(v.view->m_topRow, 0);
  EXPECT_EQ(v.view->m_curCell.row, 0);
  v.view->m_auxMove[1][12] = 2;
  const int last = v.view->GetVisibleRows() - 2;
  v.view->m_curCell = {5, last};
  plat::test::PressButton(*pal, 105);
  EXPECT_EQ(v.view->m_topRow, 1);
  EXPECT_EQ(v.view->m_curCell.row, last);
  v.view->m_curCell = {5, 3};
  plat::test::PressButton(*pal, 105);
  EXPECT_EQ(v.view->m_topRow, 1);
  EXPECT_EQ(v.view->m_curCell.row, 4);
  pal->DestroyWindow();
}

}  // namespace
