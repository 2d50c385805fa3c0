// The master editors as the user meets them in the settings program: opened from menu 158,
// their commands from their menus, toolbars and popup menus, clicks and drags at cells of
// the list grid, the keys of the cell editor, and what the master files hold afterwards.
#include <cstring>

#include "dlg_tannimst.h"
#include "listeditwnd.h"
#include "cellhistedit.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/menu.h"
#include "plat/dialogdriver.h"
#include "uldratest/uitest.h"
#include "msteditdriver.h"
#include "quenzfixture.h"
#include "tirnel3/master.h"
#include "tirnel3/smallmst.h"
#include "zaimst1wnd.h"

// Runs the real editors inside the program's frame and checks both their state while open and the
// master files they write. A test seeds the masters before Open, opens an editor with a menu
// command, and then sends mouse and key messages to points worked out from the grid's current
// size. The helpers settle posted work after each step, because opening, closing and jumping may
// finish only there. Message boxes and dialogs get their answers through boxes_ and driver_, which
// must be prepared before the step that brings them up.
CQuenzApp theApp;

namespace {

using V = std::vector<std::string>;

class MstEditors : public MstEditorDriver {
 protected:
  void SetUp() override {
    MstEditorDriver::SetUp();
    // Only the material-types editor is a double: the jump opens it.
    SetQuenzEditorMaker([this](QuenzEditorKind kind, const QuenzEditorStart& start) -> CQuenzEditorWnd* {
      // A null result leaves every other kind to the program's own maker, so only the target of a
      // jump is replaced. made_ keeps the start data the jump handed over.
      if (kind != QE_TYPES) return nullptr;
      made_.push_back({kind, start});
      return new EditorDouble(kind);
    });
    Settings("[SYSTEM]\r\nKAISOU=2\r\n");
    for (int trade : {1, 2})
      for (int set = -1; set < 4; ++set) plat::MakeDirs(GetMstDrv(trade, set).c_str());
  }
  void TearDown() override {
    // An answerer may refer to a local variable of its test, so it must not outlive that test.
    plat::SetPopupMenuAnswerer({});
    MstEditorDriver::TearDown();
  }
  // n construction materials "g0".. of a trade and kind, each with a type and a name.
  void Groups(int trade, int set, int n, const char* prefix = "g") {
    std::vector<ZaiGroupRec> g((size_t)n);
    for (int i = 0; i < n; ++i) {
      // Codes and file numbers count from 1, because a record with groupCode 0 is an empty one.
      // Material "g0" therefore has code 1, and its types are stored under code 1.
      g[(size_t)i].groupCode = i + 1;
      g[(size_t)i].fileNo = (int16_t)(i + 1);
      std::snprintf(g[(size_t)i].name, 61, "%s%d", prefix, i);
      ZaiKindRec k{};
      k.kindCode = 1;
      std::snprintf(k.name, sizeof k.name, "%s%d-k", prefix, i);
      // A failed ASSERT here leaves only this helper. The calling test goes on and fails later on
      // the missing data.
      ASSERT_EQ(UpdateZaiMst2_1(&k, i + 1, 1, trade, set), 1);
    }
    ASSERT_EQ(UpdateZaiMst1(g.data(), n, trade, set), 1);
  }
  static V FileGroups(int trade, int set) {
    static ZaiGroupRec g[500];
    // The buffer is static and keeps the records of the last call, so it is cleared before each
    // read.
    std::memset(g, 0, sizeof g);
    const int n = GetZaiMst1(g, trade, set);
    V out;
    // Blank records inside the list are returned as "", so callers can check gaps as well as
    // names.
    for (int i = 0; i < n; ++i) out.push_back(g[i].name);
    return out;
  }
  void Cmd(UINT id) {
    ::SendMessage(frameHwnd_, WM_COMMAND, id, 0);
    // The command has been sent and its handler has returned. This handles what it posted, such as
    // the closing of an editor.
    Settle();
  }
  // Null when the editor is not open, so tests assert on it before using its members.
  CZaiMst1Wnd* Zai() { return dynamic_cast<CZaiMst1Wnd*>(QuenzEditor(QE_ZAI1)); }
  // Measured anew at each call, so the coordinates follow the editor's present client size.
  ListGrid Grid() {
    RECT r{};
    Ed()->GetClientRect(&r);
    return ListGridOf(r.right, r.bottom);
  }
  // The row counts from the top of the visible page, not of the list. With top 8, row 2 means
  // record 10. Half a row height aims at the middle of the row.
  int RowY(int row) { return Grid().top + Grid().h * row + Grid().h / 2; }
  void Mouse(UINT msg, int x, int y) {
    ::SendMessage(Ed()->m_hWnd, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
    Settle();
  }
  void Click(int row) {
    // Five pixels inside the name column. The number column, which starts at x0, reacts
    // differently in the remarks editor.
    const int x = Grid().x1 + 5;
    Mouse(WM_LBUTTONDOWN, x, RowY(row));
    Mouse(WM_LBUTTONUP, x, RowY(row));
  }
  // A drag from page row `from` to the height y.
  void DragTo(int from, int y) {
    const int x = Grid().x1 + 5;
    Mouse(WM_LBUTTONDOWN, x, RowY(from));
    // One move straight to the end point is enough. The height may lie outside the grid, which the
    // deletion test uses.
    Mouse(WM_MOUSEMOVE, x, y);
    Mouse(WM_LBUTTONUP, x, y);
  }
  // Text into the cell editor and a key that leaves the cell.
  void Type(const char* text, int key = VK_DOWN) { TypeAndKey(text, key); }
};

TEST_F(MstEditors, ConstructionMaterialsOpenWithTheirMenuToolbarAndGrid) {
  Groups(2, 0, 25);
  Open();
  Cmd(ID_ZAI1_2);
  ASSERT_NE(Zai(), nullptr);
  EXPECT_EQ(Zai()->m_trade, 2);
  EXPECT_TRUE(MenuHas(frame_->GetMenu(), 575));
  EXPECT_TRUE(MenuHas(frame_->GetMenu(), 40081));
  EXPECT_TRUE(Checked(40052));
  EXPECT_EQ(g_pCellEdit, Zai()->m_edit);
  EXPECT_EQ(CellText(), "g0");
  EXPECT_EQ(Zai()->Lists().UsedCount(0), 25);

  // 0x40a answers of the cell editor's queries.
  RECT client{};
  Zai()->GetClientRect(&client);
  Click(3);
  EXPECT_EQ(Zai()->SendMessage(0x40a, 1), 1);
  EXPECT_EQ(Zai()->SendMessage(0x40a, 2), 3);
  EXPECT_EQ(Zai()->SendMessage(0x40a, 3), 0);
  EXPECT_EQ((DWORD)Zai()->SendMessage(0x40a, 5), (DWORD)MAKELONG(client.right, client.bottom));
  // Query 4 returns the address of a RECT as the message result, so it is checked for null before
  // use. For page row 3 the cell starts three row heights below the grid's top and ends one pixel
  // before row 4.
  const RECT* cell = (const RECT*)Zai()->SendMessage(0x40a, 4);
  const ListGrid g = Grid();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ((std::vector<long>{cell->left, cell->top, cell->right, cell->bottom}),
            (std::vector<long>{g.x1, g.top + 3 * g.h, g.x2, g.top + 4 * g.h - 1}));
  EXPECT_EQ(Zai()->SendMessage(0x40a, 6), 0);

  // Navigation: Up at page row 0 and top row 0 keeps the cell and stores its text; Down at
  // page row 12 scrolls; the wheel; Down at the maximum keeps the cell.
  Click(0);
  Type("top", VK_UP);
  EXPECT_EQ(Zai()->m_cur.Abs(), 0);
  EXPECT_STREQ(Zai()->Lists().Rec(0, 0).name, "top");
  Click(12);
  Type("g12", VK_DOWN);
  // Page row 12 is the last of 13, so moving down keeps the row and raises top by one, making
  // record 13 current.
  EXPECT_EQ(Zai()->m_cur.top, 1);
  EXPECT_EQ(Zai()->m_cur.row, 12);
  ::SendMessage(Zai()->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
  EXPECT_EQ(Zai()->m_cur.top, 2);
  ::SendMessage(Zai()->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(Zai()->m_cur.top, 1);
  // 487 is the highest top of a 500-record list with 13 visible rows: 487 + 12 = 499, the last
  // record.
  Scroll(487);
  Click(12);
  Type("", VK_RETURN);
  EXPECT_EQ(Zai()->m_cur.Abs(), 499) << "the last record stays current";
  EXPECT_EQ(Zai()->m_scroll.GetScrollPos(), 487);

  // A 61st byte is not stored.
  Scroll(0);
  // A name holds 60 bytes and a terminator. After 59 letters the あ crosses that limit, and the
  // whole character is dropped, not just the part that does not fit.
  Click(5);
  const std::string a59(59, 'a');
  Type((a59 + "あ").c_str());
  EXPECT_EQ(std::string(Zai()->Lists().Rec(0, 5).name), a59);
  Cmd(ID_ZAI1_LEAVE);
  EXPECT_EQ(QuenzOpenEditor(), nullptr);
  EXPECT_TRUE(MenuHas(frame_->GetMenu(), ID_ZAI1_1)) << "menu 158 is back";
  EXPECT_FALSE(MenuHas(frame_->GetMenu(), 575));
  const V names = FileGroups(2, 0);
  // Leaving the empty cell at record 499 must not lengthen the list, so the count is still 25.
  ASSERT_EQ(names.size(), 25u);
  EXPECT_EQ(names[0], "top");
  EXPECT_EQ(names[5], a59);
}

TEST_F(MstEditors, NewNamesTakeFreeCodesAndClearedNamesAskFirst) {
  Groups(2, 0, 3);
  Open();
  Cmd(ID_ZAI1_2);
  // Records 0 to 2 use codes 1 to 3, so the name at index 4 takes code 4. Index 3 is skipped on
  // purpose to leave a gap.
  Click(4);
  Type("新規");
  EXPECT_EQ(int{Zai()->Lists().Rec(0, 4).groupCode}, 4);
  EXPECT_EQ(int{Zai()->Lists().Rec(0, 4).fileNo}, 4);
  // Clearing a used name: 取消 keeps it, OK removes it with its types.
  boxes_->Answer(IDCANCEL);
  Click(1);
  Type("");
  ASSERT_FALSE(boxes_->boxes().empty());
  EXPECT_EQ(boxes_->boxes().back().text, "該当する、種類と名称が削除されます");
  EXPECT_EQ(boxes_->boxes().back().caption, "削除");
  EXPECT_STREQ(Zai()->Lists().Rec(0, 1).name, "g1");
  boxes_->Answer(IDOK);
  Click(1);
  Type("");
  EXPECT_EQ(int{Zai()->Lists().Rec(0, 1).groupCode}, 0);
  ZaiKindRec kinds[150]{};
  EXPECT_EQ(GetZaiMst2_1(kinds, 2, nullptr, 2, 0), 0) << "its types went at once";
  Cmd(ID_ZAI1_LEAVE);
  // Rows are not closed up: the cleared record 1 and the skipped record 3 are written as blanks,
  // and the later names keep their places.
  EXPECT_EQ(FileGroups(2, 0), (V{"g0", "", "g2", "", "新規"}));
}

TEST_F(MstEditors, ModesFromMenuToolbarAndPopupWithTheirPrompts) {
  Groups(2, 0, 12);
  Open();
  Cmd(ID_ZAI1_2);
  // Copy from the menu: rows 3-4 dragged, then the destination row 10.
  Cmd(40059);
  EXPECT_EQ(Zai()->m_mode, MST_COPY_SRC);
  EXPECT_TRUE(Pressed(40059));
  EXPECT_FALSE(Zai()->m_edit->IsWindowVisible());
  // Earlier boxes are dropped so that the count of one below proves that this command raised
  // exactly one.
  boxes_->Clear();
  Cmd(574);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "複写中です。(取消を選択)");
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  Cmd(ID_ZAI1_LEAVE);
  EXPECT_EQ(LastBox(), "複写中です。(取消を選択)");
  ASSERT_EQ(QuenzOpenEditor(), Zai()) << "基本構成 waits for the copy";
  // The release of the drag fixes the source rows and moves the mode from MST_COPY_SRC to
  // MST_COPY_DST. The next click names the destination and ends the mode.
  DragTo(3, RowY(4));
  EXPECT_EQ(Zai()->m_mode, MST_COPY_DST);
  Cmd(575);
  EXPECT_EQ(LastBox(), "複写中です。(取消を選択)") << "a second mode is refused";
  Click(10);
  EXPECT_EQ(Zai()->m_mode, MST_NONE);
  EXPECT_EQ(Zai()->m_cur.Abs(), 10);
  EXPECT_TRUE(Zai()->m_edit->IsWindowVisible());
  EXPECT_FALSE(Pressed(40059));
  // The file is read while the editor is still open, so a finished copy must already be on disk.
  // Twelve names plus the copied pair make 14, with the pair placed before the old row 10.
  EXPECT_EQ(FileGroups(2, 0), (V{"g0", "g1", "g2", "g3", "g4", "g5", "g6", "g7", "g8", "g9", "g3", "g4", "g10", "g11"}));
  ZaiKindRec kinds[150]{};
  // Codes 1 to 12 are taken, so the copy of g3 gets 13 and brings its own copy of the types under
  // that code.
  ASSERT_EQ(GetZaiMst2_1(kinds, 13, nullptr, 2, 0), 1);
  EXPECT_STREQ(kinds[0].name, "g3-k");

  // Move from the toolbar with the page scrolled: rows 3-4 to row 10 (page row 2 of top
  // 8) land at 8-9.
  ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->ToolBar(), 576));
  Settle();
  EXPECT_EQ(Zai()->m_mode, MST_MOVE_SRC);
  Scroll(0);
  DragTo(3, RowY(4));
  // The source is held as list rows, not page rows: scrolling between the drag and the click must
  // not change what is moved.
  Scroll(8);
  Click(2);
  EXPECT_EQ(Zai()->m_mode, MST_NONE);
  const V moved = FileGroups(2, 0);
  // Row 10 was the copied g3. Taking two rows out above it shifts it to 10 - 2 = 8, so the moved
  // pair lands at 8 and 9, in front of it.
  EXPECT_EQ(moved, (V{"g0", "g1", "g2", "g5", "g6", "g7", "g8", "g9", "g3", "g4", "g3", "g4", "g10", "g11"}));

  // The popup menu of the right button, with the frame as owner: 挿入 at row 1.
  std::vector<UINT> items;
  plat::SetPopupMenuAnswerer([&](HMENU menu, int, int) -> UINT {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) items.push_back(::GetMenuItemID(menu, i));
    return 575;
  });
  Scroll(0);
  Mouse(WM_RBUTTONDOWN, 50, 50);
  // The 0 is the separator, for which GetMenuItemID returns 0.
  EXPECT_EQ(items, (std::vector<UINT>{575, 574, 576, 40059, 0, 572}));
  EXPECT_EQ(Zai()->m_mode, MST_INSERT);
  Click(1);
  EXPECT_STREQ(Zai()->Lists().Rec(0, 1).name, "");
  EXPECT_EQ(Zai()->m_cur.Abs(), 1);

  // Delete dragged above the grid: page row 0 to row 2, answered yes.
  Cmd(574);
  boxes_->Answer(IDYES);
  // A height above the grid counts as page row 0, so the range is rows 0 to 2, dragged from bottom
  // to top.
  DragTo(2, Grid().top - 5);
  EXPECT_EQ(LastBox(), "該当する材料種類/材料名称も削除されます。");
  EXPECT_EQ(Zai()->m_cur.Abs(), 0);
  // The 14 names gained one blank row and lost three rows: 14 + 1 - 3 = 12, which is two fewer
  // than before.
  EXPECT_EQ(FileGroups(2, 0).size(), moved.size() - 2);
  // A move into its own range is refused with the mode kept; 取消 ends it.
  Cmd(576);
  DragTo(2, RowY(3));
  // The dragged range is rows 2 to 3, so row 3 is inside it. The refusal leaves the destination
  // step pending, and another click could still finish the move.
  Click(3);
  EXPECT_EQ(LastBox(), "移動範囲内に移動できません。");
  EXPECT_EQ(Zai()->m_mode, MST_MOVE_DST);
  Cmd(572);
  EXPECT_EQ(Zai()->m_mode, MST_NONE);
}

TEST_F(MstEditors, TheStandardListIsCopiedFromButNeverChanged) {
  Groups(2, 1, 3, "s");
  Groups(2, 0, 2, "u");
  Open();
  Cmd(ID_ZAI1_2);
  ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->ToolBar(), 40053));
  Settle();
  EXPECT_EQ(Zai()->m_kind, 1);
  EXPECT_FALSE(Zai()->m_edit->IsWindowVisible()) << "標準 has no cell editor";
  for (UINT cmd : {574u, 575u, 576u}) {
    boxes_->Clear();
    Cmd(cmd);
    EXPECT_EQ(LastBox(), "標準材料は編集できません。") << cmd;
    EXPECT_EQ(Zai()->m_mode, MST_NONE);
  }
  // Copy two rows of 標準 into ﾕｰｻﾞ.
  Cmd(40059);
  DragTo(0, RowY(1));
  Click(2);
  EXPECT_EQ(LastBox(), "標準材料を編集できません。") << "no copy into 標準";
  EXPECT_EQ(Zai()->m_mode, MST_COPY_DST);
  // Changing the list with the copy pending keeps the selected rows of 標準, which is how they reach
  // ﾕｰｻﾞ.
  Cmd(40052);
  EXPECT_EQ(Zai()->m_kind, 0);
  Click(1);
  EXPECT_EQ(FileGroups(2, 0), (V{"u0", "s0", "s1", "u1"}));
  // u0 and u1 hold codes 1 and 2, so s0 becomes 3 and s1 becomes 4. The types are therefore looked
  // up under 4 and not under the source's own code.
  EXPECT_EQ(int{Zai()->Lists().Rec(0, 1).groupCode}, 3);
  ZaiKindRec kinds[150]{};
  ASSERT_EQ(GetZaiMst2_1(kinds, 4, nullptr, 2, 0), 1);
  EXPECT_STREQ(kinds[0].name, "s1-k");
  EXPECT_EQ(FileGroups(2, 1), (V{"s0", "s1", "s2"}));
  Cmd(ID_ZAI1_LEAVE);
  // Checked again after leaving, because closing is another moment at which an editor writes its
  // lists.
  EXPECT_EQ(FileGroups(2, 1), (V{"s0", "s1", "s2"}));
}

TEST_F(MstEditors, AJumpOpensTheTypesOfTheClickedMaterial) {
  Groups(2, 0, 30);
  Open();
  Cmd(ID_ZAI1_2);
  Scroll(20);
  Cmd(3423);
  EXPECT_EQ(Zai()->m_mode, MST_JUMP);
  ::SendMessage(Zai()->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Grid().x1 + 5, RowY(0)));
  // Only the button-down is sent. The jump closes this editor on it, so the button-up of Click
  // would no longer reach it.
  Settle();
  EXPECT_EQ(QuenzEditor(QE_ZAI1), nullptr);
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(made_[0].kind, QE_TYPES);
  EXPECT_EQ(made_[0].start.trade, 2);
  // The jump passes the list position, top 20 plus page row 0, and not the material's code, which
  // is 21.
  EXPECT_EQ(made_[0].start.jumpGroup, 20);
  EXPECT_EQ(g_nJumpType, 0);
  EXPECT_EQ(g_nZaiKind, 0);
}

TEST_F(MstEditors, StandardOpenedByAJumpHasNoCellEditor) {
  Groups(2, 1, 3);
  // These globals are set before opening, as a jump back would leave them: list 1 is 標準, and 490
  // is the record to show.
  g_nZaiKind = 1;
  g_nJumpGroup = 490;
  Open();
  Cmd(ID_ZAI1_2);
  ASSERT_NE(Zai(), nullptr);
  EXPECT_EQ(Zai()->m_kind, 1);
  EXPECT_FALSE(Zai()->m_edit->IsWindowVisible());
  // 490 cannot be the top row because scrolling ends at 487. The record is shown at page row 490 -
  // 487 = 3 instead.
  EXPECT_EQ(Zai()->m_cur.top, 487);
  EXPECT_EQ(Zai()->m_cur.row, 3);
  EXPECT_TRUE(Checked(40053));
}

TEST_F(MstEditors, TwoTradesKeepTheirOwnLists) {
  Groups(1, 0, 2, "e");
  Groups(2, 0, 2, "w");
  Open();
  Cmd(ID_ZAI1_1);
  Click(2);
  Type("e-new");
  Cmd(ID_ZAI1_LEAVE);
  Cmd(ID_ZAI1_2);
  EXPECT_EQ(CellText(), "w0");
  // Row 2 was filled in the other trade just before. A blank here shows that nothing was carried
  // over.
  EXPECT_STREQ(Zai()->Lists().Rec(0, 2).name, "");
  // -1 cannot be a list count, so a dialog that never opens fails the check below.
  int offered = -1;
  driver_->On(164, [&](CDialog& d) {
    offered = static_cast<CListBox*>(d.GetDlgItem(251))->GetCount();
    d.EndDialog(IDCANCEL);
  });
  Cmd(40081);
  EXPECT_EQ(offered, 2) << "the save dialog offers this trade's list";
  EXPECT_FALSE(Pressed(40081)) << "set 4 released";
  Cmd(ID_ZAI1_LEAVE);
  EXPECT_EQ(FileGroups(1, 0), (V{"e0", "e1", "e-new"}));
  EXPECT_EQ(FileGroups(2, 0), (V{"w0", "w1"}));
}

TEST_F(MstEditors, AFailedWriteAtClosingKeepsTheEditorOpen) {
  Groups(2, 0, 2);
  Open();
  Cmd(ID_ZAI1_2);
  Click(0);
  Type("renamed");
  const std::string before = Get(std::string(GetMstDrv(2, 0).c_str()) + "zairyou1.mst");
  {
    // The first rename fails, so the new content never replaces the master and the old bytes
    // remain. The block removes the fault, and the second leave command can then succeed with the
    // edits still held.
    plat::test::FileFault fault(plat::test::FileStep::Rename, 1);
    Cmd(ID_ZAI1_LEAVE);
  }
  EXPECT_EQ(LastBox(), "マスタの書き込みに失敗しました。");
  EXPECT_EQ(Get(std::string(GetMstDrv(2, 0).c_str()) + "zairyou1.mst"), before);
  ASSERT_EQ(QuenzOpenEditor(), Zai()) << "the edits stay on the screen";
  EXPECT_TRUE(Zai()->Lists().Changed(0));
  Cmd(ID_ZAI1_LEAVE);
  EXPECT_EQ(FileGroups(2, 0), (V{"renamed", "g1"}));
}

// ---- construction items, remarks, units -------------------------------------------------

TEST_F(MstEditors, ConstructionItemsOpenWithoutAskingAtDepthTwo) {
  Put(ListMasterPath(2, 2), "a\r\nb\r\n");
  Open();
  Cmd(ID_KOUJI2);
  // KAISOU=2 from SetUp lets the command open the list directly, without a dialog first.
  EXPECT_TRUE(driver_->opened().empty());
  auto* list = dynamic_cast<CListEditWnd*>(QuenzEditor(QE_LIST));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_edit->m_nHistId, 1);
  EXPECT_TRUE(MenuHas(frame_->GetMenu(), 463));
  Click(2);
  Type("c");
  Cmd(460);
  DragTo(0, RowY(1));
  // A copy may land on its own source, unlike a move: a and b are inserted before row 0, giving a,
  // b, a, b, c.
  Click(0);
  Cmd(ID_LIST_LEAVE);
  EXPECT_EQ(Get(ListMasterPath(2, 2)), "a\r\nb\r\na\r\nb\r\nc\r\n");
  // What the estimating program's item list reads.
  char items[KOUJI_MAX][KOUJI_SLOT];
  ASSERT_EQ(GetKoujiMst(2, items, 2), 5);
  EXPECT_STREQ(items[4], "c");
}

TEST_F(MstEditors, RemarkAttributesAreSetFromTheNumberColumn) {
  Put(ListMasterPath(2, 0), "r1\t0\r\nr2\t0\r\n");
  Open();
  Cmd(ID_BIKOU2);
  auto* list = dynamic_cast<CListEditWnd*>(QuenzEditor(QE_LIST));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_edit->m_nHistId, 5);
  const int x = Grid().x0 + 3;
  // A button-down in the number column asks for the attribute. Row 5 is beyond the two remarks, so
  // no dialog may appear.
  Mouse(WM_LBUTTONDOWN, x, RowY(5));
  EXPECT_TRUE(driver_->opened().empty()) << "an empty remark has no attribute";
  int checkedAtOpening = -1;
  driver_->On(169, [&](CDialog& d) {
    checkedAtOpening = d.IsDlgButtonChecked(291);
    // Setting one button by message need not clear the other, so 291 is cleared explicitly before
    // 293 is set.
    plat::test::SetCheck(d, 291, 0);
    plat::test::SetCheck(d, 293, 1);
    plat::test::PressButton(d, IDOK);
  });
  Mouse(WM_LBUTTONDOWN, x, RowY(1));
  EXPECT_EQ(driver_->opened(), std::vector<int>{169});
  EXPECT_EQ(checkedAtOpening, 1);
  EXPECT_EQ(list->List().Attr(1), 1);
  // 複写 with slot 99 used: refused before any mode.
  list->List().Store(99, "full");
  boxes_->Clear();
  Cmd(460);
  EXPECT_EQ(LastBox(), "これ以上複写できません。");
  EXPECT_EQ(list->m_mode, MST_NONE);
  // Emptied again so that the saved list ends after the two remarks.
  list->List().Store(99, "");
  Cmd(ID_LIST_LEAVE);
  char texts[BIKOU_MAX][BIKOU_SLOT];
  int attrs[BIKOU_MAX];
  ASSERT_EQ(GetBikouMst(texts, attrs, 2), 2);
  EXPECT_EQ(attrs[1], 1);
}

TEST_F(MstEditors, UnitsDialogScrollsAndWrites) {
  std::string units;
  for (int i = 0; i < 100; ++i) units += "u" + std::to_string(i) + "\r\n";
  Put(ListMasterPath(2, -1), units);
  Open();
  std::vector<std::string> seen;
  UINT limit = 0;
  driver_->On(101, [&](CDialog& d) {
    auto& dlg = dynamic_cast<CTanniMstDlg&>(d);
    limit = dynamic_cast<CEdit*>(d.GetDlgItem(147))->GetLimitText();
    // Unit 1 is changed on the first page and then scrolled out of sight, so the edit has to
    // survive scrolling to reach the file.
    plat::test::SetControlText(d, 105, "kg");
    ::SendMessage(d.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 21), (LPARAM)d.GetDlgItem(154)->m_hWnd);
    // Row 21 is the last scroll position. Five more steps down must leave it unchanged.
    for (int i = 0; i < 5; ++i) ::SendMessage(d.m_hWnd, WM_VSCROLL, SB_LINEDOWN, (LPARAM)d.GetDlgItem(154)->m_hWnd);
    EXPECT_EQ(dlg.m_firstRow, 21);
    CString t;
    d.GetDlgItemText(147, t);
    seen.push_back(t.c_str());
    d.GetDlgItemText(146, t);
    seen.push_back(t.c_str());
    plat::test::SetControlText(d, 146, "");
    plat::test::PressButton(d, IDOK);
  });
  Cmd(ID_TANNI2);
  EXPECT_EQ(driver_->opened(), std::vector<int>{101});
  EXPECT_EQ(limit, 8u);
  // Four units stand in a row, so row 21 begins with unit 21 * 4 = 84, and the last visible field
  // holds unit 99.
  EXPECT_EQ(seen, (V{"u84", "u99"}));
  char back[TANNI_MAX][TANNI_SLOT];
  ASSERT_EQ(GetTanniMst(back, 2), 99) << "the emptied last unit is not written";
  EXPECT_STREQ(back[1], "kg");
  EXPECT_STREQ(back[98], "u98");
}

}  // namespace
