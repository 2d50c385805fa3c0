// Row heads of a running view lead into an item and back up.
#include <cstring>
#include <string>
#include <vector>

#include "estwindow.h"
#include "sheetedit.h"
#include "varo4ids.h"
#include "plat/dialogdriver.h"

CVaro4App theApp;

namespace {
class LevelsWindow : public EstWindow {};

TEST_F(LevelsWindow, DownDropsUndoUpKeepsItAndTitlesFollow) {
  auto l1 = Blank();
  for (int i = 0; i < 40; ++i) l1->rows[i] = VRow(3, "材料", 1, 10);
  l1->rows[40] = VRow(21, "電気設備工事");
  l1->rows[40].childSlot = 0;
  WriteLevel1(l1.get());
  auto l2 = Blank();
  l2->rows[0] = VRow(31, "幹線設備");
  l2->rows[0].childSlot = 0;
  WriteSheet2(nullptr, stem.c_str(), l2.get(), 0);
  WriteSheet3(nullptr, stem.c_str(), Blank().get(), 0);
  unsigned char loc[100] = {1};
  WriteLoc1(nullptr, stem.c_str(), loc);
  WriteLoc2(nullptr, stem.c_str(), loc);
  Open();
  CVaro4Doc* doc = view_->GetDocument();
  view_->m_koumokuRowNo = 1;
  view_->m_topRow = 40;
  doc->SaveUndo();
  ASSERT_GT(doc->m_undoCount, 0);
  view_->EnterRowItem(0);
  EXPECT_EQ(2, doc->m_level);
  EXPECT_EQ(0, doc->m_curBlock);
  EXPECT_EQ("全項目", view_->m_koumokuTitle[0]);
  EXPECT_EQ("電気設備工事", view_->m_koumokuTitle[1]);
  EXPECT_EQ(0, doc->m_undoCount) << "descending drops the undo snapshots";
  view_->EnterRowItem(0);
  EXPECT_EQ(3, doc->m_level);
  EXPECT_EQ("電気設備工事", view_->m_koumokuTitle[0]);
  EXPECT_EQ("幹線設備", view_->m_koumokuTitle[1]);
  doc->SaveUndo();
  int kept = doc->m_undoCount;
  ASSERT_GT(kept, 0);
  view_->EnterRowItem(-1);
  EXPECT_EQ(2, doc->m_level);
  EXPECT_EQ("全項目", view_->m_koumokuTitle[0]);
  EXPECT_EQ("電気設備工事", view_->m_koumokuTitle[1]);
  EXPECT_EQ(kept, doc->m_undoCount) << "ascending keeps them";
  view_->EnterRowItem(-1);
  EXPECT_EQ(1, doc->m_level);
  EXPECT_EQ(40, view_->m_topRow) << "back on the item's row";
  view_->EnterRowItem(-1);  // level 1: nothing
  EXPECT_EQ(1, doc->m_level);
  view_->m_busy = 1;
  view_->EnterRowItem(0);
  EXPECT_EQ(1, doc->m_level);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ("材料重複中は項目切り替えできません。", boxes.boxes().back().text);
  view_->m_busy = 0;
}
TEST_F(LevelsWindow, MergeWaitsThenCancelRestoresTheRows) {
  auto l1 = Blank();
  l1->rows[0] = VRow(3, "電線", 10, 100);
  l1->rows[1] = VRow(32, "小計");
  l1->rows[2] = VRow(3, "電線", 5, 100);
  WriteLevel1(l1.get());
  Open();
  CVaro4Doc* doc = view_->GetDocument();
  SheetBlock before = *doc->m_cur;
  ASSERT_EQ(1, view_->OnZaiMergeButton(20000, 0));
  EXPECT_EQ(1, view_->m_busy);
  EXPECT_EQ(15.0f, doc->m_cur->rows[0].takeoffQty);
  EXPECT_EQ(32, doc->m_cur->rows[1].kind);
  EXPECT_EQ(0, doc->m_cur->rows[2].kind);
  EXPECT_EQ(0, view_->OnZaiMergeButton(20000, 0)) << "a second start waits for the answer";
  ASSERT_EQ(1, view_->OnZaiMergeButton(20002, 0));
  EXPECT_EQ(0, view_->m_busy);
  EXPECT_EQ(0, std::memcmp(&before.rows, &doc->m_cur->rows, sizeof before.rows));
  ASSERT_EQ(1, view_->OnZaiMergeButton(20000, 0));
  ASSERT_EQ(1, view_->OnZaiMergeButton(20001, 0));
  EXPECT_EQ(0, view_->m_busy);
  EXPECT_EQ(15.0f, doc->m_cur->rows[0].takeoffQty);
}

TEST_F(LevelsWindow, AttributeDialogEndsTheCommandForTheFrame) {
  Open();
  CVaro4Doc* doc = view_->GetDocument();
  doc->m_cur->rows[0] = VRow(3, "配線", 1, 100);
  CToolBarCtrl& bar = frame_->m_wndToolBar.GetToolBarCtrl();
  // Answered or not, the dialog ends the command: the frame lets its pressed buttons go.
  for (int answer : {IDCANCEL, IDOK}) {
    ::SendMessage(frameHwnd_, WM_VARO4_TOOLBAR, ID_CMD_DELETE, 0);
    ASSERT_TRUE(bar.IsButtonPressed(ID_CMD_DELETE));
    plat::test::DialogDriver driver;
    driver.On(114, [answer](CDialog& d) { plat::test::PressButton(d, answer); });
    view_->OpenRowItem(view_->m_topRow, 0);
    plat::PumpMessages(20);
    EXPECT_EQ(std::vector<int>{114}, driver.opened());
    EXPECT_FALSE(bar.IsButtonPressed(ID_CMD_DELETE)) << answer;
    EXPECT_TRUE(view_->m_pCellEdit->IsWindowVisible());
  }
}
}  // namespace

namespace {
// 全項目 from a work item's sheet: the top bar and the editor show level 1, not what was
// left of the sheet the user came from.
TEST_F(LevelsWindow, AllItemsButtonShowsLevelOneWithItsEditorOnTheFirstRow) {
  auto l1 = Blank();
  l1->rows[0] = VRow(21, "電灯設備工事");
  l1->rows[0].childSlot = 0;
  WriteLevel1(l1.get());
  auto l2 = Blank();
  l2->rows[0] = VRow(31, "試験調整");
  l2->rows[0].childSlot = 0;
  WriteSheet2(nullptr, stem.c_str(), l2.get(), 0);
  auto l3 = Blank();
  l3->rows[0] = VRow(3, "照明器具", 12, 25900);
  WriteSheet3(nullptr, stem.c_str(), l3.get(), 0);
  unsigned char loc[100] = {1};
  WriteLoc1(nullptr, stem.c_str(), loc);
  WriteLoc2(nullptr, stem.c_str(), loc);
  Open();
  view_->MoveWindow(0, 0, 1200, 800);
  CVaro4Doc* doc = view_->GetDocument();
  view_->EnterRowItem(0);
  view_->EnterRowItem(0);
  ASSERT_EQ(3, doc->m_level);
  ::UpdateWindow(view_->m_hWnd);
  plat::PumpMessages(20);
  ASSERT_NE("---", view_->m_drawnTotals[1]);
  view_->MoveCellEdit({1, 4}, 0, 1);
  Cmd(IDC_ALL_KOUMOKU);
  ::UpdateWindow(view_->m_hWnd);
  plat::PumpMessages(20);
  ASSERT_EQ(1, doc->m_level);
  EXPECT_EQ("---", view_->m_drawnTotals[1]) << "level 1 has no parent total";
  EXPECT_EQ(0, view_->m_curCell.row);
  RECT cell{}, editor{};
  view_->GetCurCellRect(&cell);
  view_->m_pCellEdit->GetWindowRect(&editor);
  POINT at{editor.left, editor.top};
  ::ScreenToClient(view_->m_hWnd, &at);
  EXPECT_EQ(cell.left + 1, at.x);
  EXPECT_EQ(cell.top + 1, at.y) << "the editor sits on the row it edits";
  char text[64] = {};
  view_->m_pCellEdit->GetWindowText(text, sizeof text);
  EXPECT_STREQ("電灯設備工事", text);
}
}  // namespace

namespace {
// Each sheet keeps its own rate of the side panel: the box shows the rate of the sheet
// shown, whichever way the user came, and leaving a sheet stores only what the box showed
// for it.
TEST_F(LevelsWindow, EachSheetKeepsItsOwnRateAcrossLevelSwitches) {
  auto l1 = Blank();
  l1->rows[0] = VRow(21, "電灯設備工事");
  l1->rows[0].childSlot = 0;
  l1->header.sheetRate = 100;
  WriteLevel1(l1.get());
  auto l2 = Blank();
  l2->header.sheetRate = 80;
  WriteSheet2(nullptr, stem.c_str(), l2.get(), 0);
  unsigned char loc[100] = {1};
  WriteLoc1(nullptr, stem.c_str(), loc);
  Open();
  CVaro4Doc* doc = view_->GetDocument();
  auto box = [&] {
    char text[16] = {};
    view_->m_pGenkaRituEdit->GetWindowText(text, sizeof text);
    return std::string(text);
  };
  view_->UpdateTankaButtons();
  ASSERT_EQ("100", box());
  view_->EnterRowItem(0);  // the item's row head
  ASSERT_EQ(2, doc->m_level);
  EXPECT_EQ("80", box());
  view_->m_pGenkaRituEdit->SetWindowText("90");
  view_->EnterRowItem(-1);  // back up
  ASSERT_EQ(1, doc->m_level);
  EXPECT_EQ("100", box());
  EXPECT_EQ(100, doc->m_cur->header.sheetRate);
  view_->EnterRowItem(0);
  EXPECT_EQ("90", box()) << "the rate typed for the item was stored with it";
  Cmd(IDC_ALL_KOUMOKU);
  ASSERT_EQ(1, doc->m_level);
  EXPECT_EQ("100", box());
  auto back = Blank();
  ReadSheet2(nullptr, stem.c_str(), back.get(), 0);
  EXPECT_EQ(90, back->header.sheetRate);
  // Full-width digits, as an input method left on types them, are the rate they show. A
  // text that is no number, or a rate the sheet's byte cannot hold, is said and the switch
  // does not happen: the sheet keeps its rate, never 0 and never the rate cut to a byte
  // (300 would come back as 44).
  const struct {
    const char* typed;
    int stored;
    const char* says;
  } cases[] = {{"８５", 85, ""},
               {"abc", 85, "整数を入力してください。"},
               {"", 85, "整数を入力してください。"},
               {"300", 85, "0 から 255 までの整数を入力してください。"},
               {"255", 255, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    view_->EnterRowItem(0);
    ASSERT_EQ(2, doc->m_level);
    view_->m_pGenkaRituEdit->SetWindowText(c.typed);
    boxes.Clear();
    view_->EnterRowItem(-1);
    if (*c.says) {
      EXPECT_EQ(2, doc->m_level) << "no switch over a rate that is not one";
      EXPECT_EQ(LastBox(), c.says);
      EXPECT_EQ(c.stored, doc->m_cur->header.sheetRate);
      view_->m_pGenkaRituEdit->SetWindowText("85");
      view_->EnterRowItem(-1);
    } else {
      EXPECT_TRUE(boxes.boxes().empty());
    }
    ASSERT_EQ(1, doc->m_level);
    view_->EnterRowItem(0);
    EXPECT_EQ(c.stored, doc->m_cur->header.sheetRate);
    view_->EnterRowItem(-1);
  }
  // The arrows go no further than the byte holds.
  int lo = 0, hi = 0;
  view_->m_pGenkaRituSpin->GetRange(lo, hi);
  EXPECT_EQ(hi, 255);
}
}  // namespace

namespace {
// ジャンプ to a row number: the whole grid, row numbers included, is painted anew.
TEST_F(LevelsWindow, JumpShowsTheRowsJumpedToWithTheirNumbers) {
  auto l1 = Blank();
  for (int i = 0; i < 60; ++i) l1->rows[i] = VRow(3, "材料", 1, 10);
  l1->rows[1] = VRow(21, "電灯設備工事");
  WriteLevel1(l1.get());
  Open();
  view_->MoveWindow(0, 0, 1200, 800);
  plat::PumpMessages(20);
  plat::test::DialogDriver driver;
  driver.On(113, [](CDialog& d) {
    d.SetDlgItemText(108, "50");
    plat::test::PressButton(d, IDOK);
  });
  // The jump invalidates what it changes; the row heads are part of it.
  ::SendMessage(view_->m_hWnd, WM_COMMAND, 32784, 0);
  ASSERT_EQ(std::vector<int>{113}, driver.opened());
  EXPECT_EQ(49, view_->m_topRow);
  RECT heads{}, invalid{};
  view_->GetCellRect(&heads, 3, 0, 0);
  ASSERT_TRUE(::GetUpdateRect(view_->m_hWnd, &invalid, FALSE));
  EXPECT_LE(invalid.left, heads.left) << "the row numbers are repainted";
  EXPECT_LE(invalid.top, heads.top);
  plat::PumpMessages(20);
}
}  // namespace

namespace {
// A reopened estimate: behind the item choice that opens with it, the window already shows
// the estimate's first-level sheet and its total, not an empty grid with 計 0.
TEST_F(LevelsWindow, ReopenedEstimateShowsItsFirstSheetBehindTheItemChoice) {
  auto l1 = Blank();
  l1->rows[0] = VRow(3, "照明器具", 12, 25900);
  l1->rows[1] = VRow(3, "配線器具", 3, 1200);
  WriteLevel1(l1.get());
  int seenLevel = -2;
  std::string seenName, seenTotal;
  plat::test::DialogDriver driver;
  auto look = [&](CDialog& d) {
    CMainFrame* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    CVaro4View* view = frame ? dynamic_cast<CVaro4View*>(frame->GetActiveView()) : nullptr;
    if (view) {
      ::InvalidateRect(view->m_hWnd, nullptr, TRUE);
      ::UpdateWindow(view->m_hWnd);
      plat::PumpMessages(20);
      seenLevel = view->GetDocument()->m_level;
      if (view->GetDocument()->m_cur) seenName = view->GetDocument()->m_cur->rows[0].name;
      seenTotal = view->m_drawnTotals[0];
      EstShot(frame->m_hWnd, "reopened_behind_choice.png");
    }
    plat::test::PressButton(d, 2);
  };
  driver.On(131, look);
  driver.On(11043, look);
  ASSERT_NO_FATAL_FAILURE(OpenFrameWith(driver));
  WaitLoaded();
  EXPECT_EQ(1, seenLevel);
  EXPECT_EQ("照明器具", seenName);
  // By hand: 12 x 25,900 + 3 x 1,200 = 310,800 + 3,600 = 314,400.
  EXPECT_EQ("314,400", seenTotal);
  EXPECT_EQ(1, view_->GetDocument()->m_level);
}
}  // namespace
