// Dialog 208 over a running estimate window: stepwise matches selected in the side pane's
// lists, going back, the batch results as the side pane's master, and closing.
#include <cstring>
#include <filesystem>

#include "dlg_zaisearch.h"
#include "estwindow.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "seams.h"
#include "sheetedit.h"
#include "tirnel3/master.h"
#include "varo4ids.h"

// Runs the material search dialog against a live estimate window and the master files that the
// fixture writes. SetUp writes groups, kinds and items, Open starts the window and loads its three
// side-pane lists, and each test then drives the dialog by control id. Results are read from the
// view the dialog works on: list selections, the current trade and the files in the work folder.
// Messages are caught by the shared box recorder, so a test clears it before relying on the last
// box.
CVaro4App theApp;

namespace {
using plat::test::PressButton;
using plat::test::SetCheck;

// The record starts zeroed and the name is copied without a length check, so a test name has to
// fit the field with its terminator.
ZaiItemRec ItemRec(int no, const char* name) {
  ZaiItemRec r{};
  r.itemNo = no;
  std::strcpy(r.name, name);
  std::strcpy(r.unit, "m");
  return r;
}

// Group 10 has two listed kinds and group 20 has one. The key "vvf" should match one item in each
// kind, whatever its case or width, while "IV 2.0" should not match.
class ZaiSearchWindow : public EstWindow {
 protected:
  // The masters are written before any window exists, because Open loads the lists from them. Each
  // item call repeats the file number of its group: 1 for group 10 and 7 for group 20.
  void SetUp() override {
    ViewEnv::SetUp();
    plat::MakeDirs((const char*)GetMstDrv(1, 0));
    ZaiGroupRec g[2] = {};
    g[0].groupCode = 10, g[0].fileNo = 1;
    std::strcpy(g[0].name, "電線");
    g[1].groupCode = 20, g[1].fileNo = 7;
    std::strcpy(g[1].name, "器具");
    ASSERT_EQ(1, UpdateZaiMst1(g, 2, 1, 0));
    ZaiKindRec k[2] = {};
    k[0].kindCode = 1;
    std::strcpy(k[0].name, "屋内");
    k[1].kindCode = 2;
    std::strcpy(k[1].name, "屋外");
    ASSERT_EQ(1, UpdateZaiMst2_1(k, 10, 2, 1, 0));
    ZaiKindRec k2{};
    k2.kindCode = 5;
    std::strcpy(k2.name, "照明");
    ASSERT_EQ(1, UpdateZaiMst2_1(&k2, 20, 1, 1, 0));
    ZaiItemRec a[2] = {ItemRec(1, "VVFケーブル"), ItemRec(2, "IV 2.0")};
    ASSERT_EQ(1, UpdateZaiMst3(a, 1, 10, 1, 2, 1, 0));
    ZaiItemRec b[1] = {ItemRec(1, "ＶＶＦ屋外")};
    ASSERT_EQ(1, UpdateZaiMst3(b, 1, 10, 2, 1, 1, 0));
    ZaiItemRec lost[1] = {ItemRec(1, "VVF迷子")};   // kind 9 is in no kind list
    ASSERT_EQ(1, UpdateZaiMst3(lost, 1, 10, 9, 1, 1, 0));
    ZaiItemRec c[1] = {ItemRec(3, "vvf器具")};
    ASSERT_EQ(1, UpdateZaiMst3(c, 7, 20, 5, 1, 1, 0));
  }
  // A fatal assertion in the base Open only returns from that function, so the failure is checked
  // here before view_ is used. Trade 1 and set 0 match the masters from SetUp.
  void Open() {
    EstWindow::Open();
    if (HasFatalFailure()) return;
    view_->m_trade = 1;
    view_->m_mstKind = 0;
    view_->LoadZaiMasterLists();
  }
  // Selections of the three lists.
  std::vector<int> Shown() {
    return {view_->m_pZaiList[0]->GetCurSel(), view_->m_pZaiList[1]->GetCurSel(),
            view_->m_pZaiList[2]->GetCurSel()};
  }
};

TEST_F(ZaiSearchWindow, StepwiseBatchAndClose) {
  Open();
  ASSERT_EQ(IDOK, RunZaiSearchDialog(view_));
  auto* dlg = static_cast<CZaiSearchDlg*>(view_->m_pZaiSearchDlg);
  ASSERT_NE(dlg, nullptr);
  CDialog& d = *dlg;
  auto* groups = static_cast<CListBox*>(d.GetDlgItem(1005));
  ASSERT_EQ(2, groups->GetCount());
  EXPECT_EQ(2, groups->GetSelCount());
  EXPECT_FALSE(d.GetDlgItem(1298)->IsWindowEnabled());
  // Boxes recorded while opening are dropped, so LastBox can only show what the presses below
  // cause.
  boxes.Clear();

  PressButton(d, 1296);
  EXPECT_EQ("最初に検索ﾎﾞﾀﾝをｸﾘｯｸして下さい。", LastBox());
  d.SetDlgItemText(1297, "ｖｖｆ");   // full-width key, half-width and full-width names
  PressButton(d, 1295);
  EXPECT_EQ((std::vector<int>{0, 0, 0}), Shown());
  EXPECT_TRUE(d.GetDlgItem(1298)->IsWindowEnabled());
  // The search still stands on its first match, so going back is refused.
  PressButton(d, 1299);
  EXPECT_EQ("これ以上戻れません。", LastBox());
  PressButton(d, 1296);
  EXPECT_EQ((std::vector<int>{0, 1, 0}), Shown());
  PressButton(d, 1299);   // back to the first
  EXPECT_EQ((std::vector<int>{0, 0, 0}), Shown());
  PressButton(d, 1296);
  EXPECT_EQ((std::vector<int>{0, 1, 0}), Shown());
  PressButton(d, 1296);   // the lost kind is skipped: the next group
  EXPECT_EQ((std::vector<int>{1, 0, 0}), Shown());
  // The count is taken before the press to prove that running off the end shows exactly one box.
  const size_t before = boxes.boxes().size();
  PressButton(d, 1296);
  ASSERT_EQ(before + 1, boxes.boxes().size());
  EXPECT_EQ("最後まで検索しました", LastBox());

  // Batch: every match of the chosen groups becomes the side pane's master.
  PressButton(d, 1307);   // 全て on
  // A press can turn the check box either way, so its state is asserted before the batch depends
  // on it.
  ASSERT_TRUE(d.IsDlgButtonChecked(1307));
  SetCheck(d, 1122, 1);
  PressButton(d, 1295);
  // Trade 10 is how the side pane shows the batch results; closing the dialog must bring back
  // trade 1.
  EXPECT_EQ(10, view_->m_trade);
  EXPECT_FALSE(d.GetDlgItem(1068)->IsWindowEnabled());
  EXPECT_EQ(2, view_->m_pZaiList[0]->GetCount());
  const std::string work = (const char*)GetWorkDrv();
  std::string items;
  ASSERT_TRUE(plat::ReadWholeFile(work + "zai001-3.mst", items));
  // One record takes 253 bytes. File 1 holds two matches, one from each listed kind, so neither
  // "IV 2.0" nor the item of kind 9 was taken over.
  EXPECT_EQ(2u * 253, items.size());
  ASSERT_TRUE(plat::ReadWholeFile(work + "zai007-3.mst", items));
  EXPECT_EQ(253u, items.size());
  view_->m_pZaiList[0]->SetCurSel(0);
  view_->FillZaiKindList();
  EXPECT_EQ(2, view_->m_pZaiList[1]->GetCount());
  view_->m_pZaiList[1]->SetCurSel(0);
  view_->FillZaiItemList();
  ASSERT_EQ(1, view_->m_pZaiList[2]->GetCount());
  view_->m_pZaiList[2]->SetCurSel(0);
  // Deleting is refused while the lists show search results.
  view_->m_pZaiList[2]->DeleteItem();
  EXPECT_EQ("設定できません。", LastBox());
  std::filesystem::create_directories(ShotDir());
  EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, ShotDir() + "/dlg208.png"));

  // A short key is refused in batch mode.
  d.SetDlgItemText(1297, "V");
  PressButton(d, 1295);
  EXPECT_EQ("一括検索では数値/ｱﾙﾌｧﾍﾞｯﾄは2文字以上指定して下さい。", LastBox());

  PressButton(d, 6308);
  plat::PumpMessages();
  EXPECT_EQ(nullptr, view_->m_pZaiSearchDlg);
  EXPECT_EQ(1, view_->m_trade);
  EXPECT_EQ(2, view_->m_pZaiList[0]->GetCount());
}

TEST_F(ZaiSearchWindow, EscapeClosesAndNothingChosenIsTold) {
  Open();
  ASSERT_EQ(IDOK, RunZaiSearchDialog(view_));
  auto* dlg = static_cast<CZaiSearchDlg*>(view_->m_pZaiSearchDlg);
  ASSERT_NE(dlg, nullptr);
  boxes.Clear();
  // The key is checked before the groups: the empty key is reported first, and the missing group
  // only once a key is set.
  PressButton(*dlg, 1295);
  EXPECT_EQ("検索キーが設定されていません。", LastBox());
  dlg->SetDlgItemText(1297, "VVF");
  PressButton(*dlg, 1307);   // 全て off
  ASSERT_FALSE(dlg->IsDlgButtonChecked(1307));
  PressButton(*dlg, 1295);
  EXPECT_EQ("検索する工事材料が設定されていません。", LastBox());
  PressButton(*dlg, IDCANCEL);
  plat::PumpMessages();
  EXPECT_EQ(nullptr, view_->m_pZaiSearchDlg);
}

TEST_F(ZaiSearchWindow, ClosingTheWindowWithTheSearchOpen) {
  Open();
  ASSERT_EQ(IDOK, RunZaiSearchDialog(view_));
  ASSERT_NE(nullptr, view_->m_pZaiSearchDlg);
  // The handle is kept in a local because the view and its dialog pointer must not be read after
  // the window has closed.
  HWND dlg = view_->m_pZaiSearchDlg->m_hWnd;
  ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
  plat::PumpMessages();
  EXPECT_FALSE(IsWindow(frameHwnd_));
  EXPECT_FALSE(IsWindow(dlg));
}

}  // namespace
