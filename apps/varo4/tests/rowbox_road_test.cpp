// A row command's box in the installed varo4, reached as the user reaches it: the program
// started as the cabinet starts it on a private X server under a window manager
// (scripts/with-wm; headless it is skipped), the clicks through xdotool. Rows with a sheet of
// their own moved into another sheet when no sheet slot is free: while the box that says so
// is up, another program takes the estimate's lock at once.
#include <cstdlib>
#include <cstring>
#include <string>

#include "installedvaro4.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "tirnel3/stemlock.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "varo4ids.h"

CVaro4App theApp;

namespace {


constexpr const char* kTitle = "取引先- No.7 - 工事(件名)";   // the estimate's window
constexpr const char* kItemChoice = "編集項目選択";            // the box the start opens with

struct Point {
  int x = 0, y = 0;
};

SheetRow Item(int kind, const char* name, int slot) {
  SheetRow r = VRow(kind, name, 1);
  r.childSlot = (uint8_t)slot;
  return r;
}

class RowBoxRoad : public InstalledVaro4 {
 protected:

  // Level 1: items 工事A (its sheet in block 0) and 工事B (block 1). Block 0: item 項目1 with a
  // sheet of its own (level 3, block 0); block 1: one material. Every level-3 slot is taken.
  void WriteTree() {
    auto l1 = Blank();
    l1->rows[0] = Item(21, "工事A", 0);
    l1->rows[1] = Item(21, "工事B", 1);
    WriteSheet1(nullptr, stem.c_str(), l1.get());
    auto a = Blank();
    a->rows[0] = Item(31, "項目1", 0);
    WriteSheet2(nullptr, stem.c_str(), a.get(), 0);
    auto b = Blank();
    b->rows[0] = VRow(3, "材料B", 1, 500);
    WriteSheet2(nullptr, stem.c_str(), b.get(), 1);
    auto c = Blank();
    c->rows[0] = VRow(3, "明細1", 10, 100);
    WriteSheet3(nullptr, stem.c_str(), c.get(), 0);
    unsigned char loc1[100] = {}, loc2[100];
    loc1[0] = loc1[1] = 1;
    std::memset(loc2, 1, sizeof loc2);
    WriteLoc1(nullptr, stem.c_str(), loc1);
    WriteLoc2(nullptr, stem.c_str(), loc2);
  }

  // Where the installed varo4's maximised window has what the road clicks, from the corner of
  // its inside: the estimate opened here, on this screen under this window manager, as the
  // program opens it. The points are checked against the view's own hit tests on both levels.
  void MeasureScreen() {
    Open();
    ASSERT_NE(view_, nullptr);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    const plat::test::ServerWindow server = plat::test::SettledOnTheServer(plat::test::NativeWindowId(frameHwnd_));
    const int insideX = server.outside.left + server.left, insideY = server.outside.top + server.top;
    plat::PumpMessages(50);
    POINT o{0, 0};
    ::ClientToScreen(view_->m_hWnd, &o);
    const int* e = view_->CurEdges();
    const int h = view_->m_rowH;
    ASSERT_GT(h, 0);
    // Points of the view's client area, and the same from the corner of the frame's inside.
    auto client = [&](int x, int visRow) { return CPoint(x, (visRow + 3) * h + h / 2); };
    auto inside = [&](CPoint p) { return Point{o.x + p.x - insideX, o.y + p.y - insideY}; };
    CPoint heads[3], cell = client((e[1] + e[2]) / 2, 0);
    for (int r = -1; r < 2; ++r) rowHead_[r + 1] = inside(heads[r + 1] = client((e[0] + e[1]) / 2, r));
    cell0_ = inside(cell);
    CToolBar& bar = frame_->m_wndToolBar;
    RECT r{};
    bar.GetItemRect(bar.CommandToIndex(ID_CMD_MOVE), &r);
    POINT m{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ClientToScreen(bar.m_hWnd, &m);
    moveButton_ = {m.x - insideX, m.y - insideY};
    // The view takes those points as the row heads and the cell on both levels.
    for (int level = 1; level <= 2; ++level) {
      for (int row = -1; row < 2; ++row) {
        int hit = -2;
        EXPECT_TRUE(view_->HitTestRowHead(heads[row + 1], &hit) && hit == row) << "level " << level << " head " << row;
      }
      SheetCellPos at;
      EXPECT_TRUE(view_->HitTestCell(cell, &at) && at.row == 0) << "level " << level;
      if (level == 1) view_->EnterRowItem(0);
      ASSERT_EQ(view_->GetDocument()->m_level, 2);
    }
    CloseWindow();
    view_ = nullptr;
  }

  bool ClickWhenIdle(unsigned long window, Point p, const char* what) { return xdo_.ClickWhenIdle(window, p.x, p.y, what); }

  Point rowHead_[3];   // the heads of the title row (-1) and of rows 0 and 1
  Point cell0_;        // a cell of row 0
  Point moveButton_;   // 移動 on the tool bar
};

TEST_F(RowBoxRoad, WhileTheBoxOfAMoveWithoutRoomIsUpTheEstimatesLockIsFree) {
  WriteTree();
  ASSERT_NO_FATAL_FAILURE(MeasureScreen());
  const std::string table = suite.Read(stem + ".loc2");
  ASSERT_GT(StartAsTheCabinet(), 0);
  // The start's choice of the sheet to edit: Escape takes 全項目.
  ASSERT_NE(xdo_.WaitShown(kItemChoice, 60000), 0u) << plat::test::RegisteredTitles();
  ASSERT_TRUE(xdo_.Activate(kItemChoice) && xdo_.Key("Escape"));
  const unsigned long frame = xdo_.WaitShown(kTitle, 60000);
  ASSERT_NE(frame, 0u) << plat::test::RegisteredTitles();
  ASSERT_TRUE(plat::test::WaitUntil([&] { return xdo_.Shown(kItemChoice).empty(); }, 60000));
  ASSERT_TRUE(xdo_.Activate(kTitle));
  // Into 工事A, 移動, 項目1 taken, up to all items, into 工事B, and its first row clicked.
  ASSERT_TRUE(ClickWhenIdle(frame, rowHead_[1], "the head of 工事A"));
  ASSERT_TRUE(ClickWhenIdle(frame, moveButton_, "移動 of the tool bar"));
  ASSERT_TRUE(ClickWhenIdle(frame, cell0_, "項目1"));
  ASSERT_TRUE(ClickWhenIdle(frame, rowHead_[0], "the head of the title row"));
  ASSERT_TRUE(ClickWhenIdle(frame, rowHead_[2], "the head of 工事B"));
  ASSERT_TRUE(ClickWhenIdle(frame, cell0_, "the first row of 工事B"));
  // A move takes the rows from their sheet: the two questions about the item are answered はい.
  for (int question = 0; question < 2; ++question) {
    const unsigned long asked = xdo_.WaitShown("削除", 60000);
    ASSERT_NE(asked, 0u) << "question " << question;
    ASSERT_TRUE(xdo_.Activate("削除") && xdo_.Key("y"));
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      for (unsigned long id : xdo_.Shown("削除"))
        if (id == asked) return false;
      return true;
    }, 60000)) << "question " << question;
  }
  const unsigned long box = xdo_.WaitShown("確認", 60000);
  if (!box) xdo_.Look(plat::test::RunOutputFolder("varo4-rowbox"), "no-box");
  ASSERT_NE(box, 0u) << "the box that there is no room never came";
  {
    plat::test::LockHeldElsewhere other(plat::HostPath(StemLockFile()));
    EXPECT_TRUE(other.held()) << "the estimate's lock is held while the box is up";
  }
  ASSERT_TRUE(xdo_.Activate("確認") && xdo_.Key("Return"));
  EXPECT_TRUE(plat::test::WaitUntil([&] { return xdo_.Shown("確認").empty(); }, 60000));
  // Both sheets as they were: 項目1 in 工事A, 工事B with its material alone.
  auto a = Blank(), b = Blank();
  ASSERT_EQ(ReadSheet2(nullptr, stem.c_str(), a.get(), 0), 1);
  ASSERT_EQ(ReadSheet2(nullptr, stem.c_str(), b.get(), 1), 1);
  EXPECT_EQ(a->rows[0].kind, 31);
  EXPECT_STREQ(a->rows[0].name, "項目1");
  EXPECT_STREQ(b->rows[0].name, "材料B");
  EXPECT_EQ(b->rows[1].kind, 0);
  EXPECT_TRUE(suite.Read(stem + ".loc2") == table) << "the slot table changed";
}

}  // namespace
