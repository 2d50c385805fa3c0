// Undo and redo in a running estimate window, driven through the commands and the mouse as a
// user drives them: one undo takes back exactly the last operation and redo brings it back,
// whatever the operation; the top bar's totals follow every step; the sort moves material
// rows only.
#include <cstring>
#include <string>
#include <vector>

#include "estwindow.h"
#include "plat/dialog.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "varo4ids.h"

CVaro4App theApp;

namespace {

using plat::test::PressButton;

class UndoWindow : public EstWindow {
 protected:
  void OpenSheet(const SheetBlock* s) {
    WriteLevel1(s);
    OpenWindow(driver);
    ASSERT_NE(view_, nullptr);
    view_->MoveWindow(0, 0, 1200, 800);
    view_->m_lowerPane = 0;
    plat::PumpMessages(20);
  }
  LRESULT Mouse(UINT msg, int x, int y) { return ::SendMessage(view_->m_hWnd, msg, 0, MAKELPARAM(x, y)); }
  // A press and release on rows a to b of the screen (the sheet at its top).
  void Drag(int a, int b) {
    const int h = view_->m_rowH;
    Mouse(WM_LBUTTONDOWN, 100, (a + 3) * h + 2);
    Mouse(WM_LBUTTONUP, 100, (b + 3) * h + 2);
    plat::PumpMessages(20);
  }
  void Delete(int first, int last) {
    Cmd(32774);
    Drag(first, last);
  }
  void Copy(int first, int last, int target) {
    Cmd(32804);
    Drag(first, last);
    Drag(target, target);
  }
  // The name sort through its conditions dialog; a sheet with expense rows asks first (yes).
  void SortByName(bool asks = false) {
    if (asks) boxes.Answer(IDYES);
    driver.On(137, [](CDialog& d) {
      PressButton(d, 8106);
      PressButton(d, IDOK);
    });
    Cmd(ID_CMD_ROWSORT);
  }
  // The names of the used rows, joined by commas.
  std::string Names() {
    std::string out;
    for (int i = 0; i <= Doc()->GetLastRow(Sheet()); ++i) {
      if (Row(i).kind == 0) continue;
      if (!out.empty()) out += ",";
      out += Row(i).name;
    }
    return out;
  }
  // What the top bar shows for 計 and 階層計 is what a full repaint shows: no stale total.
  bool TotalsCurrent() {
    plat::PumpMessages(20);
    const std::string shown[2] = {view_->m_drawnTotals[0], view_->m_drawnTotals[1]};
    ::InvalidateRect(view_->m_hWnd, nullptr, TRUE);
    ::UpdateWindow(view_->m_hWnd);
    plat::PumpMessages(20);
    EXPECT_FALSE(view_->m_drawnTotals[0].empty());
    return shown[0] == view_->m_drawnTotals[0] && shown[1] == view_->m_drawnTotals[1];
  }

  plat::test::DialogDriver driver;
};

TEST_F(UndoWindow, EachUndoTakesBackOneOperation) {
  auto s = Blank();
  s->rows[0] = VRow(3, "ウ", 1, 300);
  s->rows[1] = VRow(3, "エ", 1, 400);
  s->rows[2] = VRow(3, "イ", 1, 200);
  s->rows[3] = VRow(3, "ア", 1, 100);
  OpenSheet(s.get());
  enum Op { kDelete0, kCopy0To2, kSort, kUndo, kRedo };
  struct Step {
    Op op;
    const char* rows;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } sequences[] = {
      {"delete, sort, undo",
       {{kDelete0, "エ,イ,ア"},
        {kSort, "ア,イ,エ"},
        {kUndo, "エ,イ,ア"},
        {kUndo, "ウ,エ,イ,ア"},
        {kUndo, "ウ,エ,イ,ア"},
        {kRedo, "エ,イ,ア"},
        {kRedo, "ア,イ,エ"},
        {kRedo, "ア,イ,エ"}}},
      {"copy, undo, redo",
       {{kCopy0To2, "ウ,エ,ウ,イ,ア"}, {kUndo, "ウ,エ,イ,ア"}, {kRedo, "ウ,エ,ウ,イ,ア"}, {kUndo, "ウ,エ,イ,ア"}}},
      {"sort, undo, undo", {{kSort, "ア,イ,ウ,エ"}, {kUndo, "ウ,エ,イ,ア"}, {kUndo, "ウ,エ,イ,ア"}}},
      {"an operation after an undo drops what could be redone",
       {{kDelete0, "エ,イ,ア"}, {kUndo, "ウ,エ,イ,ア"}, {kSort, "ア,イ,ウ,エ"}, {kRedo, "ア,イ,ウ,エ"},
        {kUndo, "ウ,エ,イ,ア"}, {kUndo, "ウ,エ,イ,ア"}}},
  };
  for (const auto& seq : sequences) {
    // Every sequence starts from the sheet as written, with nothing to undo.
    WriteLevel1(s.get());
    Doc()->LoadSheets(view_->m_hWnd);
    Doc()->InitUndo();
    view_->LoadCellEdit(view_->m_curCell);
    view_->Invalidate(TRUE);
    plat::PumpMessages(20);
    ASSERT_EQ("ウ,エ,イ,ア", Names());
    int i = 0;
    for (const Step& st : seq.steps) {
      switch (st.op) {
        case kDelete0: Delete(0, 0); break;
        case kCopy0To2: Copy(0, 0, 2); break;
        case kSort: SortByName(); break;
        case kUndo: Cmd(32811); break;
        case kRedo: Cmd(32861); break;
      }
      EXPECT_EQ(st.rows, Names()) << seq.name << ", step " << i;
      EXPECT_TRUE(TotalsCurrent()) << seq.name << ", step " << i;
      ++i;
    }
  }
}

TEST_F(UndoWindow, SortMovesOnlyMaterialRowsAndTheTotalFollows) {
  auto s = Blank();
  s->rows[0] = VRow(3, "ウ", 1, 300);
  SheetRow expense = VRow(4, "現場管理費", 1, 0);
  expense.costRate = 10;   // 10 % of the rows above it
  s->rows[1] = expense;
  s->rows[2] = VRow(3, "ア", 1, 100);
  SheetRow labour = VRow(17, "労務費", 1, 5000);
  s->rows[3] = labour;
  s->rows[4] = VRow(16, "注記");
  s->rows[5] = VRow(18, "小計");
  s->rows[6] = VRow(3, "イ", 1, 200);
  OpenSheet(s.get());
  SortByName(true);
  EXPECT_EQ("ア,現場管理費,イ,労務費,注記,小計,ウ", Names());
  EXPECT_EQ(17, Row(3).kind);
  EXPECT_EQ(4, Row(1).kind);
  // The expense takes 10 % of 100 instead of 300 (the command warns that it may change):
  // 100 + 10 + 200 + 300, the labour row without man-hours 0.
  double after = 0, a2 = 0, c = 0;
  Doc()->GetSheetGoukei(&after, &a2, &c, 0, kSheetRows);
  EXPECT_DOUBLE_EQ(610, after);
  EXPECT_TRUE(TotalsCurrent()) << "the top bar shows the sorted sheet's total";
  EXPECT_EQ("610", view_->m_drawnTotals[0]);
  EstShot(frameHwnd_, "undo-1-sorted.png");
  Cmd(32811);
  EXPECT_EQ("ウ,現場管理費,ア,労務費,注記,小計,イ", Names());
  EXPECT_TRUE(TotalsCurrent());
  EXPECT_EQ("630", view_->m_drawnTotals[0]) << "300 + 30 + 100 + 200";
  EstShot(frameHwnd_, "undo-2-undone.png");
}

TEST_F(UndoWindow, UndoAfterReturningFromALowerLevel) {
  auto l1 = Blank();
  l1->rows[0] = VRow(21, "工事A", 1, 0);
  l1->rows[0].childSlot = 0;
  l1->rows[1] = VRow(3, "材料", 1, 50);
  WriteLevel1(l1.get());
  auto l2 = Blank();
  l2->rows[0] = VRow(3, "X", 1, 100);
  l2->rows[1] = VRow(3, "Y", 1, 200);
  WriteSheet2(nullptr, stem.c_str(), l2.get(), 0);
  unsigned char loc[100] = {1};
  WriteLoc1(nullptr, stem.c_str(), loc);
  OpenSheet(l1.get());
  view_->EnterRowItem(0);
  ASSERT_EQ(2, Doc()->m_level);
  EXPECT_TRUE(TotalsCurrent());
  Delete(0, 0);
  EXPECT_EQ("Y", Names());
  EXPECT_TRUE(TotalsCurrent());
  view_->EnterRowItem(-1);
  ASSERT_EQ(1, Doc()->m_level);
  EXPECT_DOUBLE_EQ(200, Row(0).amount) << "the item row carries its sheet's new total";
  EXPECT_TRUE(TotalsCurrent());
  Cmd(32811);
  EXPECT_EQ(1, Doc()->m_level);
  EXPECT_DOUBLE_EQ(300, Row(0).amount) << "undone on the level above too";
  EXPECT_TRUE(TotalsCurrent());
  Cmd(32861);
  EXPECT_DOUBLE_EQ(200, Row(0).amount);
  EXPECT_TRUE(TotalsCurrent());
  // Going down into an item starts a new history.
  view_->EnterRowItem(0);
  EXPECT_EQ("Y", Names());
  Cmd(32811);
  EXPECT_EQ("Y", Names());
}

}  // namespace
