// varo4's windows as a user meets them: the frame's menus and toolbar, the view's first
// command, the mouse and the wheel, the in-cell editor's keys and history, the splitter,
// the copy-range check, and screenshots of estimates.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/imm.h"
#include "plat/menu.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "sheetedit.h"
#include "tirnel3/settings_general.h"
#include "estwindow.h"
#include "varo4ids.h"

// Runs the estimate window as a whole and checks what the user would see or cause. Sheets,
// settings and start parameters are put in place first, because the window reads them while it
// opens. Open then answers the item selection and pumps messages until the sheet is loaded. After
// that the tests send messages to the frame, the view or the in-cell editor, or set view members
// directly to reach a state, and read the result from the same objects, from files or from
// recorded drawing. Several tests fix the layout and the client size first, since row and column
// positions follow from them.
CVaro4App theApp;

namespace {

// Adds to the shared window fixture the steps a user takes: opening, sizing, mouse, keys and
// typing. The helpers work on the live view, so they need an opened window, except WriteSheet,
// which belongs before it.
class Varo4Window : public EstWindow {
 protected:
  // The wait runs while the first command is the item selection and the level is still -1, for at
  // most 250 rounds. A start without a first command therefore goes on at once. If no view came
  // up, view_ stays null.
  void Open() {
    // The item selection opens first; "全項目へ" takes it to level 1.
    plat::test::DialogDriver driver;
    OpenFrame(driver);
    if (!view_) return;
    plat::PumpMessages(50);
    // The posted item choice loads the estimate: wait for it, generously.
    for (int i = 0; i < 250 && view_->m_firstCommand == (UINT)IDC_KOUMOKU_SEL &&
                    view_->GetDocument()->m_level == -1;
         ++i)
      plat::PumpMessages(20);
  }
  // Sizes the view's client area as the framework does.
  void Size(int w, int h) {
    view_->MoveWindow(0, 0, w, h);
    plat::PumpMessages(20);
    // The width is taken over when the view handles its size message. A failed ASSERT leaves this
    // helper, not the test that called it.
    ASSERT_EQ(w, view_->m_clientW);
  }
  // Takes client coordinates, as button messages do. Wheel messages carry screen coordinates and
  // are therefore sent separately.
  LRESULT Mouse(UINT msg, int x, int y, WPARAM flags = 0) {
    return ::SendMessage(view_->m_hWnd, msg, flags, MAKELPARAM(x, y));
  }
  // Keys go to the in-cell editor's window, so a test first places the editor with MoveCellEdit.
  LRESULT Key(UINT vk) { return ::SendMessage(view_->m_pCellEdit->m_hWnd, WM_KEYDOWN, vk, 0); }
  // Replaces the whole text in one step. Setting the text of an edit control clears its modified
  // flag, so the flag is set afterwards, and OnChange is called directly to run what follows a
  // typed change.
  void Type(const char* text) {
    view_->m_pCellEdit->SetWindowText(text);
    view_->m_pCellEdit->SetModify(TRUE);
    view_->m_pCellEdit->OnChange();
  }
  // Rows not listed stay blank. The sheet is written to the estimate's file, which is read on
  // opening, so this must come before Open.
  void WriteSheet(std::initializer_list<std::pair<int, SheetRow>> rows) {
    auto s = Blank();
    for (auto& r : rows) s->rows[r.first] = r.second;
    WriteLevel1(s.get());
  }
  // A separator appears in the list with the id 0.
  std::vector<UINT> ToolbarIds() {
    std::vector<UINT> ids;
    CToolBar& bar = frame_->m_wndToolBar;
    for (int i = 0; i < bar.GetCount(); ++i) ids.push_back(bar.GetItemID(i));
    return ids;
  }
};

TEST_F(Varo4Window, FrameMenusToolbarAndItsMessages) {
  Open();
  EXPECT_EQ((int)IDR_MENU_NORMAL, frame_->m_menuId);
  CMenu* menu = frame_->GetMenu();
  ASSERT_NE(menu, nullptr);
  char text[64] = {};
  menu->GetMenuString(0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ("編集", text);
  std::vector<UINT> ids = ToolbarIds();
  ASSERT_EQ(24u, ids.size());
  EXPECT_EQ(32772u, ids[0]);
  // A separator stands between the fixed buttons and the exchangeable ones at the end.
  EXPECT_EQ(0u, ids[22]);
  EXPECT_EQ((UINT)ID_EXTRA_MERGE, ids[23]);

  // SwapToolbar(0) takes out the merge button and puts in commit and cancel, so 24 entries become
  // 25.
  frame_->SwapToolbar(0);
  frame_->SwapToolbar(0);
  ids = ToolbarIds();
  ASSERT_EQ(25u, ids.size()) << "the second swap changes nothing";
  EXPECT_EQ((UINT)ID_EXTRA_COMMIT, ids[23]);
  EXPECT_EQ((UINT)ID_EXTRA_CANCEL, ids[24]);

  CToolBarCtrl& bar = frame_->m_wndToolBar.GetToolBarCtrl();
  ::SendMessage(frameHwnd_, WM_VARO4_TOOLBAR, ID_EXTRA_CANCEL, 0);
  ::SendMessage(frameHwnd_, WM_VARO4_TOOLBAR, 32774, 0);
  // A button's id in wParam presses that button; several can be down at once.
  EXPECT_TRUE(bar.IsButtonPressed(ID_EXTRA_CANCEL));
  EXPECT_TRUE(bar.IsButtonPressed(32774));
  ::SendMessage(frameHwnd_, WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
  // The cancel command with lParam 0 releases both pressed buttons.
  EXPECT_FALSE(bar.IsButtonPressed(ID_EXTRA_CANCEL));
  EXPECT_FALSE(bar.IsButtonPressed(32774));
  ::SendMessage(frameHwnd_, WM_VARO4_TOOLBAR, 32771, 0);
  ::SendMessage(frameHwnd_, WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 32771);
  // With a button's id in lParam, the cancel command releases that button.
  EXPECT_FALSE(bar.IsButtonPressed(32771));
  ::SendMessage(frameHwnd_, WM_VARO4_TAXBUTTON, 0, 0);
  // The tax button message hides the button for 0 and shows it again for 1.
  EXPECT_TRUE(bar.IsButtonHidden(32779));
  ::SendMessage(frameHwnd_, WM_VARO4_TAXBUTTON, 1, 0);
  EXPECT_FALSE(bar.IsButtonHidden(32779));

  // SwapToolbar(1) goes back to the merge button and the first length.
  frame_->SwapToolbar(1);
  ids = ToolbarIds();
  ASSERT_EQ(24u, ids.size());
  EXPECT_EQ((UINT)ID_EXTRA_MERGE, ids[23]);
}

TEST_F(Varo4Window, DigitizerButtonsAndTheSingleSheetMenu) {
  // The setting is stored before Open, because the toolbar is built while the frame is created.
  SetDegitizerIni(629);
  Varo4StartParam.mituKind = 3;
  Varo4StartParam.tanpyou = 1;
  Open();
  EXPECT_EQ((int)IDR_MENU_TANPYOU, frame_->m_menuId);
  const std::vector<UINT> ids = ToolbarIds();
  // The tail is a separator, four buttons, another separator and one more button.
  const std::vector<UINT> tail(ids.end() - 7, ids.end());
  EXPECT_EQ((std::vector<UINT>{0, 20003, 20004, 20005, 20006, 0, 20000}), tail);
  // The single sheet has neither an item selection button nor an expense button.
  EXPECT_EQ(nullptr, view_->m_pKoumokuSelBtn);
  EXPECT_EQ(nullptr, view_->m_pKeihiBtn);
}

TEST_F(Varo4Window, OpensLevelOneWithNoSelection) {
  WriteSheet({{0, VRow(21, "工事A")}, {1, VRow(3, "材料", 2, 100)}});
  Open();
  EXPECT_EQ(1, view_->GetDocument()->m_level);
  EXPECT_EQ("全項目", view_->m_koumokuTitle[1]);
  // -1 in this element means that nothing is selected.
  EXPECT_EQ(-1, view_->m_selAnchor[2]);
  EXPECT_EQ(-1, view_->m_selEnd[2]);
  EXPECT_EQ((UINT)IDC_KOUMOKU_SEL, view_->m_firstCommand);
  char title[256] = {};
  frame_->GetWindowText(title, sizeof title);
  EXPECT_STREQ("取引先- No.1 - 工事(件名)", title);
  EXPECT_STREQ("工事A", view_->GetDocument()->m_cur->rows[0].name);
}

// A record handed over without a sheet of its own yet (no stem) is still that estimate:
// its window shows its title, not the program's name.
TEST_F(Varo4Window, ARecordWithoutASheetShowsItsTitle) {
  Varo4StartParam.mituStem[0] = 0;
  Open();
  char title[256] = {};
  frame_->GetWindowText(title, sizeof title);
  EXPECT_STREQ("取引先- No.1 - 工事(件名)", title);
}

// Without a first command Open has nothing to wait for, the level stays -1 and no sheet file
// appears.
TEST_F(Varo4Window, RunModeZeroStartsNothing) {
  Varo4StartParam.runMode = 0;
  Varo4StartParam.mituStem[0] = 0;
  Open();
  EXPECT_EQ(0u, view_->m_firstCommand);
  EXPECT_EQ(-1, view_->GetDocument()->m_level);
  EXPECT_FALSE(suite.Exists("C:\\DATA\\見積\\.dt1"));
}

TEST_F(Varo4Window, WheelScrollBarAndPageKeys) {
  WriteSheet({{0, VRow(3, "材料", 1, 1)}});
  Open();
  view_->m_editRowsMode = 2;
  view_->m_lowerPane = 0;
  // This size shows 24 rows, so with 300 rows in the sheet the last possible top row is 276.
  Size(900, 540);
  POINT p{200, 200};
  // A wheel message carries screen coordinates, unlike the button messages.
  view_->ClientToScreen(&p);
  ::SendMessage(view_->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-240), MAKELPARAM(p.x, p.y));
  // The message carries -240, twice the standard 120 of a notch, and still moves one row: the
  // direction counts, not the amount.
  EXPECT_EQ(1, view_->m_topRow) << "one notch, one row";
  ::SendMessage(view_->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(p.x, p.y));
  ::SendMessage(view_->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(p.x, p.y));
  // The first notch up returns to row 0 and the second has no effect there.
  EXPECT_EQ(0, view_->m_topRow);
  view_->OnSheetScroll(SB_PAGEDOWN, 0);
  EXPECT_EQ(1, view_->m_topRow) << "page down on the bar moves one row";
  view_->OnSheetScroll(SB_THUMBPOSITION, 400);
  // Position 400 lies past the end and is cut to the last top row.
  EXPECT_EQ(276, view_->m_topRow);
  view_->OnSheetScroll(SB_LINEDOWN, 0);
  EXPECT_EQ(276, view_->m_topRow);

  view_->OnSheetScroll(SB_THUMBPOSITION, 0);
  view_->MoveCellEdit(SheetCellPos{1, 0}, 0, 1);
  Key(VK_NEXT);
  // In the editor Page Down moves a full page of 24 rows, unlike the same step on the scroll bar.
  EXPECT_EQ(24, view_->m_topRow);
  Key(VK_PRIOR);
  EXPECT_EQ(0, view_->m_topRow);
  Key(VK_END);
  EXPECT_EQ(276, view_->m_topRow);
  Key(VK_NEXT);
  EXPECT_EQ(276, view_->m_topRow) << "the last page stays";
  // The cell's row counts from the top row shown, so 23 is the last line of the page, sheet row
  // 276 + 23 = 299.
  view_->MoveCellEdit(SheetCellPos{1, 23}, 0, 1);
  Key(VK_DOWN);
  EXPECT_EQ(276, view_->m_topRow);
  EXPECT_EQ(23, view_->m_curCell.row) << "down at the last row of the last page does nothing";
  Key(VK_HOME);
  EXPECT_EQ(0, view_->m_topRow);
  EXPECT_EQ(0, view_->m_curCell.row);
}

// With m_enterDown at 0 Enter moves right along the row, except in a comment row (kind 16), where
// it stays. With 1 it moves down a row.
TEST_F(Varo4Window, EnterInACommentRowStays) {
  WriteSheet({{0, VRow(16, "コメント")}, {1, VRow(3, "材料", 1, 1)}});
  Open();
  view_->m_enterDown = 0;
  view_->MoveCellEdit(SheetCellPos{1, 0}, 0, 1);
  Key(VK_RETURN);
  EXPECT_EQ(0, view_->m_curCell.row);
  EXPECT_EQ(1, view_->m_curCell.col);
  view_->MoveCellEdit(SheetCellPos{1, 1}, 0, 1);
  Key(VK_RETURN);
  EXPECT_EQ(2, view_->m_curCell.col) << "along the row elsewhere";
  view_->m_enterDown = 1;
  Key(VK_RETURN);
  EXPECT_EQ(2, view_->m_curCell.row);
}

TEST_F(Varo4Window, InputHistoryAndItsDropDown) {
  Open();
  CSheetEdit* edit = view_->m_pCellEdit;
  // The history is switched on here rather than taken from the user's setting.
  view_->m_inputHistOn = 1;
  view_->MoveCellEdit(SheetCellPos{1, 0}, 0, 1);
  for (const char* t : {"xab", "ab", "abc"}) {
    Type(t);
    edit->AddHistory(0);
  }
  // The newest entry comes first, so the order is now abc, ab, xab.
  EXPECT_EQ("abc", edit->m_histText[0][0]);
  Type("ab");
  std::string found[CSheetEdit::kMatchMax];
  // An entry matches when it begins with the typed text and goes on after it: xab merely contains
  // "ab" and ab equals it, which leaves abc.
  ASSERT_EQ(1, edit->MatchHistory(0, found));
  EXPECT_EQ("abc", found[0]);
  ASSERT_TRUE(edit->HistoryShown());
  EXPECT_EQ(0, edit->m_pHistList->m_opensUp);

  // A pick with the mouse puts the entry into the editor.
  CListBox* list = edit->m_pHistList->List();
  // Setting the selection in code sends no notification, so the one a mouse click would cause is
  // sent by hand.
  list->SetCurSel(0);
  ::SendMessage(edit->m_pHistList->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_INPUTHIST_LIST, LBN_SELCHANGE),
                (LPARAM)list->m_hWnd);
  char text[64] = {};
  edit->GetWindowText(text, sizeof text);
  EXPECT_STREQ("abc", text);

  // An entry typed again keeps its place; a 51st distinct one pushes out the oldest.
  Type("ab");
  edit->AddHistory(0);
  EXPECT_EQ("abc", edit->m_histText[0][0]);
  EXPECT_EQ("ab", edit->m_histText[0][1]);
  // The three entries and these 47 fill the history to its limit of 50.
  for (int i = 0; i < 47; ++i) {
    Type(("e" + std::to_string(i)).c_str());
    edit->AddHistory(0);
  }
  EXPECT_EQ(50, edit->m_histCount[0]);
  EXPECT_EQ("xab", edit->m_histText[0][49]);
  Type("new");
  edit->AddHistory(0);
  EXPECT_EQ(50, edit->m_histCount[0]);
  EXPECT_EQ("new", edit->m_histText[0][0]);
  // The order is now new, e46 down to e0, abc at 48 and ab at 49; xab has dropped out.
  EXPECT_EQ("ab", edit->m_histText[0][49]);

  // Near the bottom of the client area the drop-down opens upwards.
  view_->m_editRowsMode = 2;
  view_->m_lowerPane = 0;
  Size(900, 540);
  const int n = view_->GetVisibleRows();
  // Two rows above the end of the page there is no room for the list below the cell.
  view_->MoveCellEdit(SheetCellPos{1, n - 2}, 0, 1);
  Type("a");
  ASSERT_TRUE(edit->HistoryShown());
  EXPECT_EQ(1, edit->m_pHistList->m_opensUp);

  // The history files are written when the editor goes.
  edit->SaveHistory(0);
  // History 0 is stored in the file numbered 1, newest entry first.
  const std::string saved = suite.Read("C:\\varo4_edithist1.ini");
  EXPECT_EQ(0u, saved.find("new\r\n"));
}

TEST_F(Varo4Window, SplitterRowsAndColumnDragLimits) {
  Open();
  view_->m_editRowsMode = 1;
  view_->m_lowerPane = 1;
  Size(900, 570);
  const int h = view_->m_rowH;
  // Released above the rows: counts as 2, so 3 rows with the title.
  view_->m_selAnchor[2] = 0;
  // Drag kind 3 is the splitter. Setting it stands in for the press that starts the drag, and the
  // release ends it by setting 0.
  view_->m_dragKind = 3;
  Mouse(WM_LBUTTONUP, 100, h);
  EXPECT_EQ(3, view_->m_rowsWithList[0]);
  EXPECT_EQ(0, view_->m_dragKind);
  // Released on row 20 (rows under the sheet count while dragging): at most 14 + 1.
  view_->m_selAnchor[2] = 0;
  view_->m_dragKind = 3;
  // The sheet's rows begin three row heights down, so row 20 lies at 23 row heights; the 2 puts
  // the point inside the row.
  Mouse(WM_LBUTTONUP, 100, (20 + 3) * h + 2);
  EXPECT_EQ(15, view_->m_rowsWithList[0]);

  view_->m_lowerPane = 0;
  view_->m_editRowsMode = 2;
  Size(900, 540);
  // The pointer looks into the view's own edges, so each check below sees what the last drag left.
  int* e = view_->m_colEdge.e0;
  const int w8 = view_->m_colWidth.w0[8];
  view_->m_dragKind = 1;
  view_->m_dragIndex = 3;
  // One unit from the left neighbour would make the column 1 wide; the border stops at the least
  // width of 10.
  view_->DragColumnBorder(CPoint(e[2] + 1, 50));
  EXPECT_EQ(e[2] + 10, e[3]);
  view_->DragColumnBorder(CPoint(e[4] - 2, 50));
  // The column on the right keeps the same least width of 10.
  EXPECT_EQ(e[4] - 10, e[3]);
  // The last inner border changes only the width on its left.
  view_->m_dragIndex = 9;
  const int before = view_->m_colEdge.e0[10];
  view_->DragColumnBorder(CPoint(e[9] - 20, 50));
  EXPECT_NE(w8, view_->m_colWidth.w0[8]);
  // The outer edge stays where it was, so the last column takes up the difference.
  EXPECT_EQ(before, view_->m_colEdge.e0[10]);
  EXPECT_EQ(500, view_->m_colWidth.w1[0]) << "nothing written past the stored widths";
}

TEST_F(Varo4Window, CopyRangeWithATaxRowIsRefused) {
  WriteSheet({{0, VRow(3, "A", 1, 1)}, {1, VRow(25, "消費税")}, {2, VRow(3, "B", 1, 1)}});
  Open();
  view_->m_editRowsMode = 2;
  view_->m_lowerPane = 0;
  Size(900, 540);
  const int h = view_->m_rowH;
  // Mode 2 chooses the range to copy and mode 3 its target.
  view_->m_editMode = 2;
  // At 3 row heights begins sheet row 0 and at 5 begins row 2, so the drag spans the tax row (kind
  // 25) between the two materials.
  Mouse(WM_LBUTTONDOWN, 100, 3 * h + 2);
  view_->ExtendSelection(CPoint(100, 5 * h + 2));
  Mouse(WM_LBUTTONUP, 100, 5 * h + 2);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ("範囲に消費税が含まれています。", boxes.boxes().back().text);
  // After the refusal the copy mode stays on and the selection is cleared, so another range can be
  // dragged at once.
  EXPECT_EQ(2, view_->m_editMode);
  EXPECT_EQ(-1, view_->m_selAnchor[2]);
  // Without the tax row the copy goes on to choosing its target.
  Mouse(WM_LBUTTONDOWN, 100, 5 * h + 2);
  // Press and release on the same row make a range of one row, row 2.
  Mouse(WM_LBUTTONUP, 100, 5 * h + 2);
  EXPECT_EQ(3, view_->m_editMode);
}

TEST_F(Varo4Window, ModeGroupsOfTheMouse) {
  WriteSheet({{0, VRow(3, "A", 1, 1)}, {1, VRow(3, "B", 1, 1)}});
  Open();
  view_->m_editRowsMode = 2;
  view_->m_lowerPane = 0;
  Size(900, 540);
  const int h = view_->m_rowH;
  // Mode 11 ignores the grid.
  view_->m_editMode = 11;
  Mouse(WM_LBUTTONDOWN, 100, 4 * h + 2);
  Mouse(WM_LBUTTONUP, 100, 4 * h + 2);
  EXPECT_EQ(11, view_->m_editMode);
  EXPECT_EQ(-1, view_->m_selAnchor[2]);
  // A range mode: delete ends in mode 0 after its action, the dragged rows gone.
  view_->m_editMode = 1;
  Mouse(WM_LBUTTONDOWN, 100, 3 * h + 2);
  // The release runs the deletion for rows 0 and 1, the two that hold data.
  Mouse(WM_LBUTTONUP, 100, 4 * h + 2);
  EXPECT_EQ(0, view_->m_editMode);
  int used = 0;
  // A row with kind 0 is blank; the others are counted.
  for (int i = 0; i < kSheetRows; ++i) used += view_->GetDocument()->m_cur->rows[i].kind != 0;
  EXPECT_LT(used, 2);
  // Mode 0: a click moves the editor.
  Mouse(WM_LBUTTONDOWN, view_->m_colEdge.e0[2] + 3, 4 * h + 2);
  EXPECT_EQ(2, view_->m_curCell.col);
  EXPECT_EQ(1, view_->m_curCell.row);
  // A release while busy does nothing.
  view_->m_busy = 1;
  view_->m_editMode = 13;
  view_->m_selAnchor[2] = 0;
  Mouse(WM_LBUTTONUP, 100, 4 * h + 2);
  EXPECT_EQ(13, view_->m_editMode);
  // The flag is cleared again so that closing the window does not meet a busy view.
  view_->m_busy = 0;
}

// Shift and a click on the corner exchange the user's column widths for the defaults, and the same
// click brings them back. Both use w0, so the user's 2500 has to be kept elsewhere while the
// default 1900 stands there.
TEST_F(Varo4Window, ShiftCornerTwiceReturnsToTheUserWidths) {
  Open();
  view_->m_editRowsMode = 2;
  view_->m_lowerPane = 0;
  Size(900, 540);
  view_->m_colWidth.w0[1] = 2500;
  view_->m_colWidth.w0[2] = 800;
  ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_SHIFT, 0);
  // The view asks for the state of the Shift key itself. Where a sent key message does not change
  // that state the clicks would mean something else, so the test is skipped.
  if (!(GetKeyState(VK_SHIFT) & 0x8000)) GTEST_SKIP() << "no way to hold Shift here";
  const int h = view_->m_rowH;
  Mouse(WM_LBUTTONDOWN, 3, 2 * h + 3, MK_SHIFT);
  EXPECT_EQ(1, view_->m_defaultWidths);
  EXPECT_EQ(1900, view_->m_colWidth.w0[1]);
  Mouse(WM_LBUTTONDOWN, 3, 2 * h + 3, MK_SHIFT);
  EXPECT_EQ(0, view_->m_defaultWidths);
  EXPECT_EQ(2500, view_->m_colWidth.w0[1]);
  ::SendMessage(view_->m_hWnd, WM_KEYUP, VK_SHIFT, 0);
}

// The input method flag of a column is flipped by a click on its title or by the user's own switch
// in the editor, and not by the view switching it for the cell it moves to.
TEST_F(Varo4Window, TitleClickAndInputMethodNotification) {
  Open();
  view_->m_editRowsMode = 2;
  view_->m_lowerPane = 0;
  Size(900, 540);
  view_->MoveCellEdit(SheetCellPos{1, 0}, 0, 1);
  const int h = view_->m_rowH;
  Mouse(WM_LBUTTONDOWN, view_->m_colEdge.e0[1] + 10, 2 * h + 3);
  EXPECT_EQ(0, view_->m_imeOn[0]) << "a title click flips the name column";
  // The user switching the input method in the editor flips it back.
  ImmSetOpenStatus(ImmGetContext(view_->m_pCellEdit->m_hWnd), TRUE);
  EXPECT_EQ(1, view_->m_imeOn[0]);
  // The view's own switch does not count.
  view_->MoveCellEdit(SheetCellPos{3, 0}, 0, 1);
  EXPECT_EQ(1, view_->m_imeOn[0]);
}

// Screenshots of estimates at their levels and layouts, with both lower panes, written to
// the build tree for a look.
TEST_F(Varo4Window, Screenshots) {
  auto l1 = Blank();
  // The rows cover different kinds, among them item, material, comment, discount, tax and advance
  // payment, so that one picture shows how each is drawn.
  l1->rows[0] = VRow(21, "電気設備工事");
  l1->rows[1] = VRow(21, "給排水設備工事");
  l1->rows[2] = VRow(3, "ケーブル 2.0sq", 12.5, 180);
  l1->rows[3] = VRow(16, "これはコメント行です");
  l1->rows[4] = VRow(14, "値引き");
  // The amount is set on its own because this row has no quantity and price to give it.
  l1->rows[4].amount = -500;
  l1->rows[5] = VRow(25, "消費税");
  l1->rows[6] = VRow(46, "前金");
  l1->rows[6].amount = -5000;
  WriteLevel1(l1.get());
  Open();
  Size(1280, 720);
  const std::string out = ShotDir();
  std::filesystem::create_directories(out);
  struct Shot {
    const char* name;
    int layout, pane;
  } shots[] = {{"layout0-lists", 0, 1}, {"layout1-none", 1, 0}, {"layout2-expense", 2, 2}};
  for (const Shot& s : shots) {
    // The layout and pane are set directly, so the positions must be recalculated before the
    // repaint.
    view_->m_screenLayout = s.layout;
    view_->m_lowerPane = s.pane;
    view_->RecalcLayout();
    view_->Invalidate(TRUE);
    plat::PumpMessages(30);
    // The test checks that the picture could be saved; its content is left to the eye.
    EXPECT_TRUE(plat::test::SaveWindowPng(frame_->m_hWnd, out + "/" + s.name + ".png"));
  }
}

TEST_F(Varo4Window, ScreenshotsOfLevelsAndTheSingleSheet) {
  auto l1 = Blank();
  l1->rows[0] = VRow(21, "電気設備工事");
  // Slot 0 joins this item to block 0, the block the level-2 sheet is written to below.
  l1->rows[0].childSlot = 0;
  WriteLevel1(l1.get());
  auto l2 = Blank();
  l2->rows[0] = VRow(31, "幹線設備");
  l2->rows[1] = VRow(3, "分電盤", 2, 85000);
  WriteSheet2(nullptr, stem.c_str(), l2.get(), 0);
  auto l3 = Blank();
  l3->rows[0] = VRow(3, "CV 22sq-3C", 120, 2150);
  l3->rows[1] = VRow(17, "労務費", 1, 25000);
  WriteSheet3(nullptr, stem.c_str(), l3.get(), 0);
  Open();
  const std::string out = ShotDir();
  std::filesystem::create_directories(out);
  CVaro4Doc* doc = view_->GetDocument();
  // The block numbers say which sheet a level shows: level 2 has no parent block (-1), level 3
  // lies under block 0 of level 2.
  struct Level {
    int level, cur, parent;
    const char *upper, *lower, *name;
  } levels[] = {{2, 0, -1, "", "電気設備工事", "level2"}, {3, 0, 0, "電気設備工事", "幹線設備", "level3"}};
  for (const Level& l : levels) {
    // Level and blocks are set before LoadSheets, which reads the sheets they point to.
    doc->m_level = l.level;
    doc->m_curBlock = l.cur;
    doc->m_parentBlock = l.parent;
    ASSERT_EQ(1, doc->LoadSheets(nullptr));
    // The titles belong to the view and do not follow from loading the sheets, so they are set
    // here.
    view_->m_koumokuTitle[0] = l.upper;
    view_->m_koumokuTitle[1] = l.lower;
    view_->Invalidate(TRUE);
    plat::PumpMessages(30);
    EXPECT_TRUE(plat::test::SaveWindowPng(frame_->m_hWnd, out + "/" + l.name + ".png"));
  }
  // The parent total is the level-2 sheet's, kept current by the paint itself.
  double a = 0, a2 = 0, c = 0;
  // The loop ends at level 3, so the parent is the level-2 sheet, whose own material row is 2 ×
  // 85,000 = 170,000.
  doc->GetParentGoukei(&a, &a2, &c, 0, 300);
  EXPECT_GT(a, 0);
}

TEST_F(Varo4Window, ScreenshotOfTheSingleSheet) {
  Varo4StartParam.mituKind = 3;
  Varo4StartParam.tanpyou = 1;
  // The third estimate kind has a folder of its own, so data and stem are pointed there and a new
  // estimate is made in it before WriteLevel1 uses the stem.
  data = (const char*)GetDataDrv(3);
  mymkdir(data.c_str());
  stem = data + "A0001";
  MakeNewBigKoumoku(nullptr, stem.c_str(), nullptr, 4);
  auto l1 = Blank();
  l1->rows[0] = VRow(3, "照明器具", 4, 12000);
  l1->rows[1] = VRow(16, "単票のコメント");
  WriteLevel1(l1.get());
  Open();
  EXPECT_EQ("全項目", view_->m_koumokuTitle[1]);
  EXPECT_STREQ("照明器具", view_->GetDocument()->m_cur->rows[0].name);
  const std::string out = ShotDir();
  std::filesystem::create_directories(out);
  EXPECT_TRUE(plat::test::SaveWindowPng(frame_->m_hWnd, out + "/single-sheet.png"));
}

TEST_F(Varo4Window, ExpenseRoundingsOfTheAttributeRecord) {
  SheetAtr atr{};
  ASSERT_EQ(1, ReadSheetAtr(nullptr, stem.c_str(), &atr));
  // 255 marks a rounding that has not been chosen. Opening fills it from the user's settings and
  // leaves the others alone.
  atr.expenseRounding[0] = 255;
  atr.expenseRounding[1] = 2;
  atr.expenseRounding[2] = 255;
  atr.expenseRounding[3] = 1;
  atr.labour1Price = 15000;
  ASSERT_EQ(1, WriteSheetAtr(nullptr, stem.c_str(), &atr));
  // The settings count from 1: number 1 fills index 0 with 3, and number 3 fills index 2 with 4.
  SetHistKeihiHasuu(1, 3);
  SetHistKeihiHasuu(3, 4);
  // The write waits for the disk: the window shows and paints before it.
  plat::test::DialogDriver driver;
  // OpenFrame is used in place of Open, whose message pumping could let the delayed write happen
  // before the check below.
  OpenFrame(driver);
  ASSERT_NE(view_, nullptr);
  SheetAtr back{};
  ASSERT_EQ(1, ReadSheetAtr(nullptr, stem.c_str(), &back));
  EXPECT_TRUE(::IsWindowVisible(frameHwnd_));
  EXPECT_EQ(255, back.expenseRounding[0]) << "written before the window came";
  EXPECT_EQ(15000, view_->m_atrRoumu[0]);
  // Messages are pumped while waiting so that the delayed write can run. A read that fails counts
  // as not yet written.
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return ReadSheetAtr(nullptr, stem.c_str(), &back) == 1 && back.expenseRounding[0] != 255;
  }, 10000)) << "never written";
  EXPECT_EQ(3, back.expenseRounding[0]);
  // The rounding already chosen as 2 is kept.
  EXPECT_EQ(2, back.expenseRounding[1]);
  EXPECT_EQ(4, back.expenseRounding[2]);
  // The value filled in also reaches the one the program calculates with.
  EXPECT_EQ(4, Varo4Values.keihiHasuu[2]);
}

// When the record cannot be read, opening must not create one from blank values; the labour price
// stays 0.
TEST_F(Varo4Window, AnUnreadAttributeRecordIsNotWritten) {
  ASSERT_EQ(0, _unlink((stem + ".atr").c_str()));
  Open();
  EXPECT_FALSE(suite.Exists(stem + ".atr"));
  EXPECT_EQ(0, view_->m_atrRoumu[0]);
}

TEST_F(Varo4Window, InputMethodFollowsTheColumn) {
  WriteSheet({{0, VRow(3, "A", 1, 1)}});
  Open();
  // Column numbers depend on the screen layout, so it is fixed before columns 1, 5 and 7 are used.
  view_->m_screenLayout = 0;
  HWND edit = view_->m_pCellEdit->m_hWnd;
  view_->MoveCellEdit(SheetCellPos{1, 0}, 0, 1);
  EXPECT_TRUE(ImmGetOpenStatus(ImmGetContext(edit)));
  view_->MoveCellEdit(SheetCellPos{7, 0}, 0, 1);
  EXPECT_FALSE(ImmGetOpenStatus(ImmGetContext(edit))) << "amounts take no input method";
  view_->MoveCellEdit(SheetCellPos{5, 0}, 0, 1);
  EXPECT_TRUE(ImmGetOpenStatus(ImmGetContext(edit))) << "units do";
  EXPECT_EQ(1, view_->m_imeOn[0]) << "the view's own switches flip nothing";
}

TEST_F(Varo4Window, ExpensePanelScrollingAndItsTexts) {
  Open();
  view_->m_editRowsMode = 2;
  view_->m_lowerPane = 2;
  Size(900, 540);
  view_->RecalcLayout();
  for (int i = 0; i < 20; ++i) {
    // The fifth block's entries start at slot 42, and its count is element 4.
    KeihiSlot& k = view_->m_keihiSlots[42 + i];
    std::snprintf(k.name, sizeof k.name, "経費%d", i);
    k.rate = 1000 + i;
  }
  view_->m_keihiCounts[4] = 20;
  KeihiSlot& b2 = view_->m_keihiSlots[1];
  std::strcpy(b2.name, "諸経費");
  b2.rate = 5;
  // Two base flags are set. The last of them, v[4], gives the name 項目合計 that is looked for below.
  b2.v[0] = b2.v[4] = 1;
  view_->m_keihiCounts[1] = 1;
  RECT r5;
  view_->GetKeihiBlock5Rect(&r5);
  // The wheel acts on what lies under the pointer, so the point is the middle of the fifth block.
  POINT p{(r5.left + r5.right) / 2, (r5.top + r5.bottom) / 2};
  view_->ClientToScreen(&p);
  for (int i = 0; i < 15; ++i)
    ::SendMessage(view_->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), MAKELPARAM(p.x, p.y));
  // 20 entries with 8 in view allow 12 steps; the other 3 of the 15 have no effect. Entries 12 to
  // 19 remain visible.
  EXPECT_EQ(12, view_->m_pKeihiScroll[2]->GetScrollPos());
  EXPECT_EQ(0, view_->m_topRow) << "the sheet stays where it was";

  HDC dc = plat::CreateRecordingDC(900, 540);
  // Painting into a recording device gives the texts as drawn, so the scrolled range can be
  // checked without a picture.
  view_->PaintAll(dc);
  std::vector<std::string> texts;
  for (const auto& c : plat::RecordedCalls(dc))
    if (!c.text.empty()) texts.push_back(c.text);
  DeleteDC(dc);
  // Compares whole texts, so a longer text that merely contains the one sought does not count.
  auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("経費12"));
  EXPECT_TRUE(has("経費19"));
  EXPECT_FALSE(has("経費11"));
  EXPECT_TRUE(has("項目合計")) << "the last base flag that is set names the base";
  EXPECT_TRUE(has("5%"));
}

TEST_F(Varo4Window, AboutBox) {
  Open();
  plat::test::DialogDriver driver;
  std::string caption;
  // The box is modal and runs inside the command message below. The handler has to be registered
  // first and has to end the dialog, or the message would not return.
  driver.On(IDD_VARO4_ABOUT, [&](CDialog& dlg) {
    char text[128] = {};
    dlg.GetWindowText(text, sizeof text);
    caption = text;
    dlg.EndDialog(IDOK);
  });
  ::SendMessage(frameHwnd_, WM_COMMAND, ID_APP_ABOUT, 0);
  EXPECT_EQ("ﾊﾞｰｼﾞｮﾝ情報(varo4)", caption);
}

TEST_F(Varo4Window, RightButtonShowsTheSheetMenu) {
  Open();
  int asked = 0;
  // Answers in place of a shown menu; 0 means that no command was picked.
  plat::SetPopupMenuAnswerer([&](HMENU, int, int) {
    ++asked;
    return 0u;
  });
  Mouse(WM_RBUTTONDOWN, 100, 100);
  // The answerer refers to the local counter, so it is removed before the test ends.
  plat::SetPopupMenuAnswerer(nullptr);
  EXPECT_EQ(1, asked);
}

}  // namespace
