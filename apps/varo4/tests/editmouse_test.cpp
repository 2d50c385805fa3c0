// The estimate window's mouse and the keyboard after it, under a window manager (the test
// runs on a private X server with openbox, scripts/with-wm; headless it is skipped): a
// material picked by a double click leaves the keys with the cell editor, a unit put by
// the unit palette shows in its cell at once, a click on a row number ends with the editor
// taking the keys, the palettes open clear of each other and of the cell in use, and the
// jump dialog takes a typed row number at once.
#include <cstring>
#include <string>

#include "wmestwindow.h"
#include "plat/gdi.h"
#include "plat/keys.h"
#include "plat/dialogdriver.h"
#include "plat/uiseams.h"
#include "plat/windowpictures.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "dlg_rowattr.h"
#include "sheetedit.h"
#include "tirnel3/master.h"
#include "tirnel3/smallmst.h"
#include "varo4ids.h"
#include "wiremaster.h"

CVaro4App theApp;

namespace {

class EditMouse : public WmEstWindow {
 protected:
  // The window up and active with the keyboard in the editor.
  void Activate() {
    ::ShowWindow(frameHwnd_, SW_SHOW);
    ::SetForegroundWindow(frameHwnd_);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetActiveWindow() == frameHwnd_ && ::GetFocus() == view_->m_pCellEdit->m_hWnd;
    }, 20000)) << "the keyboard is not with the editor";
  }
  HWND Editor() const { return view_->m_pCellEdit->m_hWnd; }
  // Keys as the user types them; each must reach the cell editor.
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) {
      const char key[2] = {*p, 0};
      EXPECT_EQ(plat::test::TypeKey(*p, key), Editor()) << "key " << key;
    }
  }
  void Enter() {
    EXPECT_EQ(plat::test::TypeKey(VK_RETURN, "\r"), Editor());
    plat::PumpMessages(20);
  }
  // A click of the left button at a client point, the press and release a mouse gives.
  unsigned long Click(HWND wnd, int x, int y) {
    plat::test::SendMouseButton(wnd, 0, x, y, clock_);
    plat::test::SendMouseButton(wnd, 2, x, y, clock_ + 60);
    clock_ += 2000;   // the next click is never the second of a double click
    plat::PumpMessages(20);
    return clock_;
  }
  // True when the view painted something other than the row's background in the cell:
  // what the window shows there, not what the editor floats over it.
  bool CellShowsText(int visRow, int colKind) {
    RECT r{};
    view_->GetCellRect(&r, Row(view_->m_topRow + visRow).kind, visRow, colKind);
    const COLORREF back = view_->GetRowBackColor(view_->m_topRow + visRow);
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
      for (int x = r.left + 2; x < r.right - 2; ++x) {
        const COLORREF c = plat::test::WindowPixel(view_->m_hWnd, x, y);
        if (c != back && c != CLR_INVALID) return true;
      }
    return false;
  }
  unsigned long clock_ = 100000;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

// A double click of the X server's mouse on an item: one row, and the digits typed next
// on the keyboard land in that row's 拾数.
TEST_F(EditMouse, ADoubleClickedMaterialLeavesTheKeysWithTheEditor) {
  ASSERT_NO_FATAL_FAILURE(WriteWireGroupAndKind());
  ZaiItemRec item{};
  item.itemNo = 1;
  std::strcpy(item.name, "IV 2.0");
  std::strcpy(item.unit, "m");
  item.salePrices[0] = 30;
  ASSERT_EQ(1, UpdateZaiMst3(&item, 1, 10, 20, 1, 1, 0));
  auto s = Blank();
  OpenWith(s.get());
  ASSERT_NE(view_, nullptr);
  if (view_->m_lowerPane != 1) view_->OnPanelButton(IDC_ZAI_PANE);   // the 材料 button
  ASSERT_EQ(1, view_->m_lowerPane);
  Activate();
  view_->LoadZaiMasterLists();
  view_->m_pZaiList[0]->SetCurSel(0);
  view_->FillZaiKindList();
  view_->m_pZaiList[1]->SetCurSel(0);
  view_->FillZaiItemList();
  CZaiNameListBox* items = view_->m_pZaiList[2];
  ASSERT_EQ(1, items->GetCount());

  // The mouse and the keys of the X server, as the user's come.
  ASSERT_TRUE(xdo_.available()) << "needs xdotool";
  RECT r{};
  items->GetItemRect(0, &r);
  POINT at{r.left + 5, r.top + 2};
  ::ClientToScreen(items->m_hWnd, &at);
  ASSERT_TRUE(xdo_.Run({"mousemove", "--sync", std::to_string(at.x), std::to_string(at.y)}));
  ASSERT_TRUE(xdo_.Run({"click", "--repeat", "2", "--delay", "80", "1"}));
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return std::strcmp(Row(0).name, "IV 2.0") == 0;
  }, 20000)) << "the double click put no row";
  plat::PumpMessages(50);
  EXPECT_EQ(0, Row(1).kind) << "one row for one double click";
  // The editor takes the keys once the double click's messages are through: polled, as a
  // loaded machine may take its time over them.
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return view_->m_pCellEdit && ::GetFocus() == view_->m_pCellEdit->m_hWnd;
  }, 20000)) << "the keys did not come back to the editor";

  ASSERT_TRUE(xdo_.Type("12"));
  ASSERT_TRUE(xdo_.Key("Return"));
  plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return Row(0).takeoffQty == 12.0f;
  }, 20000);
  EXPECT_FLOAT_EQ(12.0f, Row(0).takeoffQty);
}

// 単位: a click on "m" puts the unit into the cell, and the cell shows it as soon as the
// editor has moved on; so does a unit typed into the cell when the editor leaves it.
TEST_F(EditMouse, AUnitShowsInItsCellOnceTheEditorLeavesIt) {
  auto s = Blank();
  s->rows[0] = VRow(3, "ケーブル", 1, 100);
  s->rows[1] = VRow(3, "電線管", 2, 50);
  OpenWith(s.get());
  ASSERT_NE(view_, nullptr);
  view_->m_palShown[2] = 1;
  Activate();

  view_->MoveCellEdit({5, 0}, 1, 1);
  plat::PumpMessages(20);
  ASSERT_TRUE(view_->m_pTanniPal && view_->m_pTanniPal->IsWindowVisible());
  ASSERT_FALSE(CellShowsText(0, 5));
  CWnd* m = view_->m_pTanniPal->GetDlgItem(105);   // the first unit, "m"
  ASSERT_NE(m, nullptr);
  Click(m->m_hWnd, 5, 5);
  ASSERT_STREQ("m", Row(0).unit);
  EXPECT_FALSE(view_->m_curCell.col == 5 && view_->m_curCell.row == 0) << "the editor moved on";
  EXPECT_TRUE(CellShowsText(0, 5)) << "the unit cell of row 1 shows m";

  view_->MoveCellEdit({5, 1}, 1, 1);
  plat::PumpMessages(20);
  ASSERT_FALSE(CellShowsText(1, 5));
  // The key carries its text as the window system gives it, in UTF-8.
  EXPECT_EQ(plat::test::TypeKey(0, reinterpret_cast<const char*>(u8"個")), Editor());
  Enter();
  ASSERT_STREQ("個", Row(1).unit);
  EXPECT_TRUE(CellShowsText(1, 5)) << "the unit cell of row 2 shows 個";
}

// A click on a row number: the press chooses the row (its item is entered: a material row
// opens its attributes), the release finishes the point mode and gives the editor the
// keyboard on the current cell.
TEST_F(EditMouse, AClickOnARowNumberEndsWithTheEditorTakingTheKeys) {
  auto s = Blank();
  s->rows[0] = VRow(3, "ケーブル", 1, 100);
  OpenWith(s.get());
  ASSERT_NE(view_, nullptr);
  Activate();
  view_->MoveCellEdit({3, 0}, 1, 1);

  RECT head{};
  view_->GetCellRect(&head, 0, 2, 0);   // row 3, empty: nothing to enter
  Click(view_->m_hWnd, (head.left + head.right) / 2, (head.top + head.bottom) / 2);
  EXPECT_EQ(2, view_->m_selAnchor[1]) << "the row is chosen";
  EXPECT_EQ(0, view_->m_editMode);
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return ::GetFocus() == Editor();
  }, 20000));
  EXPECT_TRUE(view_->m_pCellEdit->IsWindowVisible());
  EXPECT_GE(view_->m_curCell.col, 1);
  Type("5");
  Enter();
  EXPECT_FLOAT_EQ(5.0f, Row(0).takeoffQty);

  // A material row's number opens its attributes; after the dialog the keys are the
  // editor's again.
  plat::test::DialogDriver driver;
  int opened = 0;
  driver.On(IDD_ZAIATTR, [&](CDialog& d) {
    ++opened;
    plat::test::PressButton(d, IDCANCEL);
  });
  view_->GetCellRect(&head, 0, 0, 0);
  Click(view_->m_hWnd, (head.left + head.right) / 2, (head.top + head.bottom) / 2);
  EXPECT_EQ(1, opened);
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return ::GetFocus() == Editor();
  }, 20000));
  EXPECT_TRUE(view_->m_pCellEdit->IsWindowVisible());
}

}  // namespace

namespace {

bool Covers(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// 拾数 shows the calculator and the counter: both open clear of each other and of the cell
// typed in, and when the editor goes to a cell under them they move off it.
TEST_F(EditMouse, JumpTakesATypedRowNumberAtOnce) {
  auto l1 = Blank();
  for (int i = 0; i < 60; ++i) l1->rows[i] = VRow(3, "材料", 1, 10);
  OpenWith(l1.get());
  ASSERT_NE(view_, nullptr);
  Activate();
  plat::test::DialogDriver driver;
  bool typed = false;
  driver.On(113, [&](CDialog& d) {
    const HWND box = d.GetDlgItem(108)->m_hWnd;
    typed = plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetFocus() == box;
    }, 20000);
    if (typed) {
      EXPECT_EQ(plat::test::TypeKey('5', "5"), box);
      EXPECT_EQ(plat::test::TypeKey('0', "0"), box);
      plat::PumpMessages(20);
    }
    plat::test::PressButton(d, IDOK);
  });
  Cmd(32784);
  ASSERT_TRUE(typed) << "the row number box does not have the keyboard";
  EXPECT_EQ(49, view_->m_topRow) << "the typed number replaced the one shown";
}

TEST_F(EditMouse, PalettesOpenClearOfEachOtherAndTheCell) {
  auto s = Blank();
  s->rows[0] = VRow(3, "ケーブル", 1, 100);
  s->rows[1] = VRow(3, "電線管", 2, 50);
  OpenWith(s.get());
  ASSERT_NE(view_, nullptr);
  view_->m_palShown[0] = 1;   // the counter
  view_->m_palShown[1] = 1;   // the calculator
  Activate();
  CDialog* pals[2] = {view_->m_pDenCalPal, view_->m_pCounterPal};
  ASSERT_TRUE(pals[0] && pals[1]);
  auto text = [](const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  auto check = [&] {
    ASSERT_TRUE(pals[0]->IsWindowVisible() && pals[1]->IsWindowVisible());
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    RECT cell{}, calc{}, counter{};
    ::GetWindowRect(Editor(), &cell);
    ::GetWindowRect(pals[0]->m_hWnd, &calc);
    ::GetWindowRect(pals[1]->m_hWnd, &counter);
    SCOPED_TRACE("cell " + text(cell) + " calculator " + text(calc) + " counter " + text(counter));
    EXPECT_FALSE(Covers(calc, counter)) << "the counter over the calculator";
    EXPECT_FALSE(Covers(calc, cell)) << "the calculator over the cell";
    EXPECT_FALSE(Covers(counter, cell)) << "the counter over the cell";
  };
  // Opened, from their places of a fresh installation.
  view_->MoveCellEdit({3, 1}, 1, 1);
  plat::PumpMessages(20);
  check();
  // Both dragged onto the first row's 拾数; the editor goes there.
  RECT target{};
  view_->GetCellRect(&target, 3, 0, 3);
  POINT at{target.left, target.top};
  ::ClientToScreen(view_->m_hWnd, &at);
  for (CDialog* p : pals) {
    RECT r{};
    ::GetWindowRect(p->m_hWnd, &r);
    ::MoveWindow(p->m_hWnd, at.x, at.y - 10, r.right - r.left, r.bottom - r.top, TRUE);
  }
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  view_->MoveCellEdit({3, 0}, 1, 1);
  plat::PumpMessages(20);
  check();
}

struct Typer {
  plat::test::XdoTool* xdo = nullptr;
  bool typed = false;
  bool up = false;
  DWORD upAt = 0;   // when the box was first found with the keyboard
} g_typer;
// Once the user has seen the box: it takes no key sooner.
void TypeTwoReturnsOnceTheBoxHasTheKeyboard(HWND, UINT, uintptr_t, DWORD) {
  if (g_typer.typed) return;
  g_typer.up = g_typer.up && plat::test::MessageBoxHasKeyboard();
  if (!g_typer.up && plat::test::MessageBoxHasKeyboard()) {
    g_typer.up = true;
    g_typer.upAt = GetTickCount();
  }
  if (!g_typer.up || GetTickCount() - g_typer.upAt < 700) return;
  g_typer.typed = true;
  g_typer.xdo->Run({"key", "--delay", "0", "Return", "Return"});
}

// Two Returns typed within the same millisecond once the "保存しました。" box has the keyboard
// (a keyboard macro, a quick user): the first answers the box, the second reaches the cell
// editor under it and moves it on. Many bursts, as the loss came in some of them only: on a
// loaded machine the second Return may be read only once the box and its window are gone.
TEST_F(EditMouse, TheSecondOfTwoQuickReturnsOverTheSavedBoxMovesTheEditorOn) {
  if (plat::test::FindOnPath("xdotool").empty()) GTEST_SKIP() << "needs xdotool";
  auto s = Blank();
  s->rows[0] = VRow(3, "ケーブル", 1, 100);
  OpenWith(s.get());
  ASSERT_NE(view_, nullptr);
  WriteDrawer();
  // The boxes are real ones, answered through the X server.
  plat::SetMessageBoxAnswerer({});
  Activate();
  view_->MoveCellEdit({3, 0}, 1, 1);
  int lost = 0, bursts = 0;
  for (int burst = 0; burst < 30; ++burst) {
    if (view_->m_curCell.row > 20) view_->MoveCellEdit({3, 0}, 1, 1);
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return ::GetActiveWindow() == frameHwnd_ && ::GetFocus() == Editor();
    }, 20000)) << "burst " << burst << ": the keyboard is not with the editor";
    const SheetCellPos before = view_->m_curCell;
    // The save as its toolbar button gives it; the box's loop runs the timer that types.
    g_typer = {&xdo_, false};
    const uintptr_t timer = ::SetTimer(nullptr, 0, 50, TypeTwoReturnsOnceTheBoxHasTheKeyboard);
    ::PostMessage(view_->m_hWnd, WM_COMMAND, 32868, 0);
    const bool answered = plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return g_typer.typed && !plat::test::MessageBoxOpen();
    }, 30000);
    ::KillTimer(nullptr, timer);
    ASSERT_TRUE(answered) << "burst " << burst << ": the box was not answered";
    ++bursts;
    const bool moved = plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return view_->m_curCell.row != before.row || view_->m_curCell.col != before.col;
    }, 3000);
    if (!moved) ++lost;
  }
  EXPECT_EQ(lost, 0) << "the second Return was lost in " << lost << " of " << bursts << " bursts";
}

}  // namespace
