// The material lists of the side pane in a running view: a click on an item puts a
// priced row into the sheet.
#include <cstring>

#include "mainfrm.h"
#include "plat/dialog.h"
#include "plat/paths.h"
#include "sheetedit.h"
#include "tirnel3/master.h"
#include "varo4app.h"
#include "varo4ids.h"
#include "viewfixture.h"

CVaro4App theApp;

namespace {
class ZaiListsWindow : public ViewEnv {
 protected:
  void SetUp() override {
    ViewEnv::SetUp();
    plat::MakeDirs((const char*)GetMstDrv(1, 0));
    ZaiGroupRec g{};
    g.groupCode = 10;
    std::strcpy(g.name, "電線");
    g.fileNo = 1;
    ASSERT_EQ(1, UpdateZaiMst1(&g, 1, 1, 0));
    ZaiKindRec k{};
    k.kindCode = 20;
    std::strcpy(k.name, "幹線");
    ASSERT_EQ(1, UpdateZaiMst2_1(&k, 10, 1, 1, 0));
    ZaiItemRec items[2] = {};
    items[0].itemNo = 1;
    std::strcpy(items[0].name, "CV 22sq");
    std::strcpy(items[0].unit, "m");
    items[0].salePrices[0] = 1200;
    items[0].costPrices[0] = 900;
    items[1].itemNo = 2;
    std::strcpy(items[1].name, "IV 2.0");
    std::strcpy(items[1].unit, "m");
    items[1].salePrices[0] = 30;
    ASSERT_EQ(1, UpdateZaiMst3(items, 1, 10, 20, 2, 1, 0));
  }
  void TearDown() override {
    if (frame_ && IsWindow(frameHwnd_)) ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    plat::PumpMessages();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    if (CDocTemplate* t = theApp.GetDocTemplate()) t->DeleteDocument();
    ViewEnv::TearDown();
  }
  void Open() {
    plat::test::DialogDriver driver;
    driver.On(131, [](CDialog& d) { plat::test::PressButton(d, 2); });
    ASSERT_TRUE(theApp.OpenEstimateWindow());
    frame_ = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    frameHwnd_ = frame_->m_hWnd;
    view_ = dynamic_cast<CVaro4View*>(frame_->GetActiveView());
    ASSERT_NE(view_, nullptr);
    for (int i = 0; i < 250 && view_->GetDocument()->m_level == -1; ++i) plat::PumpMessages(20);
    ASSERT_EQ(1, view_->GetDocument()->m_level);
  }
  void ChooseItem(int i) {
    view_->LoadZaiMasterLists();
    ASSERT_EQ(1, view_->m_pZaiList[0]->GetCount());
    view_->m_pZaiList[0]->SetCurSel(0);
    view_->FillZaiKindList();
    ASSERT_EQ(1, view_->m_pZaiList[1]->GetCount());
    view_->m_pZaiList[1]->SetCurSel(0);
    view_->FillZaiItemList();
    ASSERT_EQ(2, view_->m_pZaiList[2]->GetCount());
    view_->m_pZaiList[2]->SetCurSel(i);
  }
  CMainFrame* frame_ = nullptr;
  HWND frameHwnd_ = nullptr;
  CVaro4View* view_ = nullptr;
};

TEST_F(ZaiListsWindow, ItemBecomesAPricedRowAtTheAppendPlace) {
  auto l1 = Blank();
  l1->rows[0] = VRow(3, "既存", 1, 100);
  l1->rows[2] = VRow(3, "後", 1, 100);
  WriteLevel1(l1.get());
  Open();
  CVaro4Doc* doc = view_->GetDocument();
  for (int blankRows : {0, 1}) {
    *doc->m_cur = *l1;
    view_->m_hiroiBlankRow = blankRows;
    ChooseItem(0);
    view_->PutZaiRow();
    int at = blankRows ? 1 : 3;
    const SheetRow& r = doc->m_cur->rows[at];
    EXPECT_EQ(1, r.kind) << blankRows;
    EXPECT_STREQ("CV 22sq", r.name);
    EXPECT_EQ(1.0f, r.takeoffQty);
    EXPECT_EQ(0, r.flags & kRowReserve) << "the reserve mark is cleared";
    EXPECT_STREQ("後", doc->m_cur->rows[2].name);
    EXPECT_EQ(3, view_->m_curCell.col);
    EXPECT_EQ(at - view_->m_topRow, view_->m_curCell.row);
  }
}
}  // namespace
