// Dialog 171 driven as a user drives it: items and work items of an estimate, work items
// of equal names told apart by their place, and the messages.
#include <filesystem>

#include "dlg_editswitch.h"
#include "docfixture.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "shotdir.h"
#include "plat/profile.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "tirnel3/settings_io.h"

using plat::test::PressButton;
using plat::test::SelectItem;

namespace {

// Runs the selection dialog modally against an estimate on disk. Each test sets the dialog's
// inputs and registers a handler for dialog 171; the handler runs inside DoModal, where it
// compares the list through Texts, selects an entry and presses a button. Once DoModal has
// returned, the test checks the block and titles left in the dialog object.
std::vector<std::string> Texts(CDialog& d) {
  auto* list = static_cast<CListBox*>(d.GetDlgItem(11001));
  std::vector<std::string> out;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString t;
    list->GetText(i, t);
    out.push_back((const char*)t);
  }
  return out;
}

class EditSwitch : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    // 工事A (block 0) holds 項目1 (dt3 0) and 共通 (dt3 2); 工事B (block 1) holds 共通 (dt3 3).
    auto l1 = Blank();
    l1->rows[0] = Item(21, "工事A", 0);
    // The material row keeps list positions and sheet rows apart: 工事B is row 2 of the sheet but
    // entry 1 of the list.
    l1->rows[1] = Mat("材料", 1, 1);
    l1->rows[2] = Item(21, "工事B", 1);
    Write(1, 0, l1.get());
    auto a = Blank();
    a->rows[0] = Item(31, "項目1", 0);
    // Slots 2 and 3 differ from the list positions 1 and 2 of the two 共通 entries, so a position
    // returned as the block would be noticed.
    a->rows[1] = Item(31, "共通", 2);
    Write(2, 0, a.get());
    auto b = Blank();
    b->rows[0] = Mat("材料", 1, 1);
    b->rows[1] = Item(31, "共通", 3);
    Write(2, 1, b.get());
  }
  void SetDepth(const char* depth) {
    WritePrivateProfileString("SYSTEM", "KAISOU", depth, tirnel3::ini::SuiteFile().c_str());
  }
  plat::test::DialogDriver driver;
};

TEST_F(EditSwitch, EqualWorkItemNamesReachTheirOwnBlocks) {
  // Entry 1 is the 共通 of 工事A, giving block 2 and parent 0; entry 2 is that of 工事B, giving block 3
  // and parent 1. The name alone could not tell them apart.
  for (int pick : {1, 2}) {
    CEditSwitchDlg dlg;
    dlg.m_baseName = "A0001";
    dlg.m_mode = 3;
    driver.On(171, [&](CDialog& d) {
      char title[64] = {};
      ::GetWindowText(d.m_hWnd, title, sizeof title);
      EXPECT_STREQ("工事項目選択", title);
      EXPECT_EQ((std::vector<std::string>{"項目1", "共通", "共通"}), Texts(d));
      if (pick == 2) {
        std::filesystem::create_directories(ShotDir());
        EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, ShotDir() + "/dlg171.png"));
      }
      SelectItem(d, 11001, pick);
      PressButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(pick == 1 ? 2 : 3, dlg.m_block);
    EXPECT_EQ(pick == 1 ? 0 : 1, dlg.m_parentBlock);
    EXPECT_EQ(pick == 1 ? "工事A" : "工事B", dlg.m_title1);
    EXPECT_EQ("共通", dlg.m_title2);
  }
}

TEST_F(EditSwitch, ItemModeAndTwoLevelEstimatesListTheItems) {
  // Mode 2 lists the items at three levels; mode 3, which listed work items above, falls back to
  // the items when the estimate has two levels.
  for (auto [mode, depth] : {std::pair{2, "3"}, std::pair{3, "2"}}) {
    SetDepth(depth);
    CEditSwitchDlg dlg;
    dlg.m_baseName = "A0001";
    dlg.m_mode = mode;
    driver.On(171, [&](CDialog& d) {
      EXPECT_EQ((std::vector<std::string>{"工事A", "工事B"}), Texts(d));
      SelectItem(d, 11001, 1);
      PressButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, dlg.m_block);
    EXPECT_EQ("全項目", dlg.m_title1);
    EXPECT_EQ("工事B", dlg.m_title2);
  }
  SetDepth("3");
}

TEST_F(EditSwitch, NothingChosenAsksAndCancelChangesNothing) {
  // Only the level 1 sheet is emptied. The level 2 blocks keep their work items, yet the list is
  // empty because no item row leads to them.
  Write(1, 0, Blank().get());   // no items, no work items
  CEditSwitchDlg dlg;
  dlg.m_baseName = "A0001";
  dlg.m_mode = 3;
  driver.On(171, [&](CDialog& d) {
    EXPECT_TRUE(Texts(d).empty());
    // OK without a selection raises the message and leaves the dialog open, so the same handler
    // can still cancel it.
    PressButton(d, IDOK);
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("編集項目を選択して下さい。", boxes.boxes()[0].text);
    EXPECT_EQ("確認", boxes.boxes()[0].caption);
    PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(-1, dlg.m_block);
}

}  // namespace
