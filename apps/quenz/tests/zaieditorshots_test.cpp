// Pictures of the material-types and material-names editors for a look (run under Xvfb
// to see them as a user does): the types with the calculator, the names on its three pages
// with a bitmap symbol, a blue CAD row and a pending move selection.
#include <cstring>
#include <filesystem>

#include "dlg_dentaku.h"
#include "plat/files.h"
#include "msteditdriver.h"
#include "quenzfixture.h"
#include "tinybmp.h"
#include "tirnel3/master.h"
#include "zaimst2wnd.h"
#include "zaimst3wnd.h"

// Seeds trade 1 with groups, types and eight names through tirnel3's writers, then drives the
// types editor and the names editor in turn, saving a picture at each state. The first editor is
// left before the second opens. Click points come from each editor's own geometry function, fed
// with the current client size. No picture is compared with a reference here; the checks cover the
// seeding, the editors and the calculator.
CQuenzApp theApp;

namespace {

class ZaiEditorShots : public MstEditorShotWindow {
 protected:
  void SetUp() override {
    MstEditorShotWindow::SetUp();
    Put(std::string(kSys) + "BMP\\pump.bmp", TinyBmp(200));
  }
  // Takes client coordinates and pumps messages afterwards, so that the editor has reacted before
  // the next step. Only the button-down carries MK_LBUTTON; a move arrives as if no button were
  // held.
  void At(CWnd* ed, UINT msg, POINT p) {
    ::SendMessage(ed->m_hWnd, msg, msg == WM_LBUTTONDOWN ? (WPARAM)MK_LBUTTON : (WPARAM)0, MAKELPARAM(p.x, p.y));
    plat::PumpMessages(10);
  }
};

TEST_F(ZaiEditorShots, TypesAndNames) {
  plat::MakeDirs(GetMstDrv(1, 0).c_str());
  plat::MakeDirs(GetMstDrv(1, -1).c_str());
  Put(std::string(GetMstDrv(1, -1).c_str()) + "hokyu.mst", "支持金物\r\n接続材\r\nﾃｰﾌﾟ類\r\n雑材\r\n");
  ZaiGroupRec g[2]{};
  const char* groups[] = {"電線・ケーブル", "電線管"};
  for (int i = 0; i < 2; ++i) {
    g[i].groupCode = i + 1;
    g[i].fileNo = (int16_t)(i + 1);
    std::strcpy(g[i].name, groups[i]);
  }
  ASSERT_EQ(UpdateZaiMst1(g, 2, 1, 0), 1);
  const char* types[] = {"IV電線", "VVFケーブル", "CVケーブル", "EM-IE電線"};
  ZaiKindRec k[4]{};
  for (int i = 0; i < 4; ++i) {
    k[i].kindCode = i + 1;
    std::strcpy(k[i].name, types[i]);
    k[i].supplyRate = (uint8_t)(5 + i);
    k[i].supportRates[0] = 10;
    k[i].markupRates[0] = 3 * i;
  }
  ASSERT_EQ(UpdateZaiMst2_1(k, 1, 4, 1, 0), 1);
  // Static storage starts zeroed, so fields not set below stay zero.
  static ZaiItemRec items[8];
  const char* sizes[] = {"1.6mm", "2.0mm", "2.6mm", "5.5sq", "8sq", "14sq", "22sq", "38sq"};
  for (int i = 0; i < 8; ++i) {
    items[i].itemNo = i + 1;
    std::strcpy(items[i].name, "IV電線");
    std::strcpy(items[i].spec, sizes[i]);
    std::strcpy(items[i].unit, "m");
    items[i].classLetter = 'A';
    items[i].salePrices[0] = 12 * (i + 1) * 10;
    items[i].salePrices[2] = 150000 + i;
    items[i].costPrices[0] = 8 * (i + 1) * 10;
    items[i].laborRates1[0] = 0.01f * (float)(i + 1);
    items[i].laborRate2 = 0.5f;
  }
  // The part after the B matches the pump.bmp that SetUp writes, which gives the second row its
  // symbol.
  std::strcpy(items[1].subText, "Bpump");
  items[2].cadCode1 = 12;
  items[2].cadCode2 = 3456;
  ASSERT_EQ(UpdateZaiMst3(items, 1, 1, 1, 8, 1, 0), 1);

  Open();
  frame_->MoveWindow(0, 0, 1024, 700);
  plat::PumpMessages(50);
  Cmd(ID_ZAI2_1);
  auto* types_ = dynamic_cast<CZaiMst2Wnd*>(QuenzEditor(QE_TYPES));
  ASSERT_NE(types_, nullptr);
  RECT rc{};
  types_->GetClientRect(&rc);
  const ZaiMst2Geometry tg = ZaiMst2GeometryOf(rc.right, rc.bottom);
  // The middle of the cell between edges 2 and 3, half a row below the top, is in the first row.
  // The press and release there must bring up the calculator.
  At(types_, WM_LBUTTONDOWN, POINT{(tg.e[2] + tg.e[3]) / 2, tg.top + tg.r / 2});
  At(types_, WM_LBUTTONUP, POINT{(tg.e[2] + tg.e[3]) / 2, tg.top + tg.r / 2});
  ASSERT_NE(types_->m_dentaku, nullptr);
  EXPECT_TRUE(types_->m_dentaku->IsWindowVisible());
  types_->m_dentaku->MoveWindow(600, 420, 260, 260);
  Shot(frameHwnd_, "quenz-zaimst2.png");
  Shot(types_->m_dentaku->m_hWnd, "quenz-zaimst2-dentaku.png");
  Cmd(ID_TYPES_LEAVE);

  Cmd(ID_ZAI3_1);
  auto* names = dynamic_cast<CZaiMst3Wnd*>(QuenzEditor(QE_NAMES));
  ASSERT_NE(names, nullptr);
  names->GetClientRect(&rc);
  const ZaiMst3Geometry ng = ZaiMst3GeometryOf(rc.right, rc.bottom);
  Shot(frameHwnd_, "quenz-zaimst3-page0.png");
  ::SendMessage(names->m_hWnd, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0);
  Shot(frameHwnd_, "quenz-zaimst3-page1.png");
  ::SendMessage(names->m_hWnd, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0);
  Shot(frameHwnd_, "quenz-zaimst3-page2.png");
  ::SendMessage(names->m_hWnd, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0);
  Cmd(452);
  // These are the edges of page 0, so the third click on button 5 has to come first.
  const int x = (ng.edges[0][1] + ng.edges[0][2]) / 2;
  // Presses on row 3, counted from 0, releases on row 5 and then hovers over row 8, the first one
  // below the eight items.
  At(names, WM_LBUTTONDOWN, POINT{x, ng.top + ng.r * 3 + ng.r / 2});
  At(names, WM_MOUSEMOVE, POINT{x, ng.top + ng.r * 5 + ng.r / 2});
  At(names, WM_LBUTTONUP, POINT{x, ng.top + ng.r * 5 + ng.r / 2});
  At(names, WM_MOUSEMOVE, POINT{x, ng.top + ng.r * 8 + ng.r / 2});
  Shot(frameHwnd_, "quenz-zaimst3-move.png");
  Cmd(458);
  Cmd(ID_NAMES_LEAVE);
}

}  // namespace
