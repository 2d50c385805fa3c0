// The main menu bar of the settings program after the user has been in its editors: the
// real editors, opened from the menu and left with their own leave command.
#include <string>

#include "msteditdriver.h"
#include "plat/files.h"
#include "plat/menu.h"
#include "quenzfixture.h"
#include "tirnel3/master.h"

CQuenzApp theApp;

namespace {

// The menu bar as text: every item's title and command, pop-ups indented.
std::string MenuBarText(CMenu* menu, int depth = 0) {
  std::string text;
  if (!menu) return text;
  for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
    char title[128] = {};
    menu->GetMenuString(i, title, sizeof title, MF_BYPOSITION);
    text += std::string((size_t)depth * 2, ' ') + title + " " + std::to_string(menu->GetMenuItemID((int)i)) + "\n";
    text += MenuBarText(menu->GetSubMenu((int)i), depth + 1);
  }
  return text;
}

class MenuBar : public MstEditorDriver {
 protected:
  void SetUp() override {
    MstEditorDriver::SetUp();
    SetQuenzEditorMaker({});
  }
  // Opens each editor from the menu, leaves it, and compares the menu bar with the one the
  // program started with.
  void WalkTheEditors() {
    for (int trade : {1, 2})
      for (int set = -1; set < 4; ++set) plat::MakeDirs(GetMstDrv(trade, set).c_str());
    Open();
    const std::string start = MenuBarText(frame_->GetMenu());
    ASSERT_NE(start.find("工事項目"), std::string::npos);
    for (unsigned open : {ID_ZAI3_1, ID_ZAI1_2, ID_ZAI2_1, ID_KOUJI1, ID_BIKOU2, ID_ZAI3_2}) {
      Cmd(open);
      CQuenzEditorWnd* editor = QuenzOpenEditor();
      ASSERT_NE(editor, nullptr) << open;
      EXPECT_NE(MenuBarText(frame_->GetMenu()), start) << "the editor's own menu while open: " << open;
      Cmd(LeaveCmdOf(editor->Kind()));
      Settle();
      ASSERT_EQ(QuenzOpenEditor(), nullptr) << open;
      EXPECT_EQ(MenuBarText(frame_->GetMenu()), start) << "after the editor of " << open;
    }
  }
};

// The walk the issue saw: 材料名称, back to the main window, and 工事項目 is still there.
TEST_F(MenuBar, IsTheSameAfterEveryEditor) {
  Settings("[SYSTEM]\r\nKAISOU=2\r\n");
  WalkTheEditors();
}

TEST_F(MenuBar, IsTheSameAfterEveryEditorWithTheCadProgramAndHelpOff) {
  Settings("[SYSTEM]\r\nKAISOU=2\r\nHELP_FILE=0\r\nDESIGNER=1\r\n");
  WalkTheEditors();
}

}  // namespace
