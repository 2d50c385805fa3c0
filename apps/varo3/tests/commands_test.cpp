// The cabinet's commands as the user reaches them: every command of the menus, toolbars and
// pop-ups sent through the frame on both screens, and the shelf screen's save and restore
// from their toolbar button and menu item, on a fixture cabinet.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fddlg.h"
#include "laterwork.h"
#include "plat/paths.h"
#include "plat/resources.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "varo3winfixture.h"

CVaro3App theApp;

namespace {

constexpr const char* kNotAvailable = "この機能は使用できません。";

class Varo3Commands : public Varo3WindowTest {
 protected:
  void SetUp() override {
    Varo3WindowTest::SetUp();
    std::filesystem::create_directories(suite().root() + "/floppy");
    plat::SetDrive('A', suite().root() + "/floppy", true);
  }
  void TearDown() override {
    unsetenv("ULDRA_CHILD_RECORD");
    Varo3WindowTest::TearDown();
  }
  void Pump() { plat::PumpMessages(20); }
};

TEST_F(Varo3Commands, SaveAndRestoreAreArmedFromToolbarAndMenuAndCarriedOutByAClick) {
  MakeCabinet();
  Open();
  ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->ToolBar(), ID_TANA_SAVE));
  Pump();
  EXPECT_EQ(tana_->m_pending, 14);
  EXPECT_TRUE(Pressed(ID_TANA_SAVE));
  // Another command is refused while the save waits for its click.
  boxes_->Clear();
  Command(ID_TANA_DEL);
  EXPECT_EQ(LastText(), "保管中です。(取消を選択)");
  EXPECT_EQ(tana_->m_pending, 14);
  // An empty customer is no source: refused, the save stays armed.
  ClickTan(0);
  EXPECT_EQ(LastText(), "この棚には、取り引き先が登録されていません。");
  EXPECT_EQ(tana_->m_pending, 14);
  driver_->On(IDD_FDSAVE, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
  ClickTan(3);
  EXPECT_TRUE(Has("A:\\山田設備-1.lzh"));
  EXPECT_EQ(tana_->m_pending, -1);
  Pump();
  EXPECT_FALSE(Pressed(ID_TANA_SAVE));
  // A group without customers has nothing to save: "no data", the save stays armed until 取消.
  Command(ID_TANA_SAVE);
  boxes_->Clear();
  ClickGroup(1);
  EXPECT_EQ(LastText(), "ﾃﾞｰﾀはありません。");
  EXPECT_EQ(tana_->m_pending, 14);
  ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->ToolBar(), ID_TANA_CANCEL));
  Pump();
  EXPECT_EQ(tana_->m_pending, -1);
  ClickGroup(0);   // group 0 open again

  // 復元 from the menu 保管(S): a click on an empty customer slot of a used group restores
  // the saved customer there.
  ::PostMessage(frameHwnd_, WM_COMMAND, ID_TANA_RESTORE, 0);
  Pump();
  EXPECT_EQ(tana_->m_pending, 15);
  EXPECT_TRUE(Pressed(ID_TANA_RESTORE));
  int sets = -1;
  driver_->On(IDD_FDRESTORE, [&](CDialog& d) {
    sets = static_cast<CListBox*>(d.GetDlgItem(IDC_FD_SETS))->GetCount();
    plat::test::SelectItem(d, IDC_FD_SETS, 0);
    plat::test::PressButton(d, IDOK);
  });
  ClickTan(5);
  EXPECT_EQ(sets, 1);
  EXPECT_EQ(tana_->m_pending, -1);
  EXPECT_EQ(cabinet::FieldText(S().tan.rec[5].name), "山田設備");
  EXPECT_EQ(cabinet::FieldText(S().tan.rec[3].name), "山田設備");
}

TEST_F(Varo3Commands, TheInvoiceSideArmsTheSameOperations) {
  MakeCabinet();
  Open();
  for (UINT id : {ID_TANA2_SAVE, ID_TANA2_RESTORE}) {
    Command(id);
    EXPECT_EQ(tana_->m_pending, id == ID_TANA2_SAVE ? 14 : 15) << id;
    Command(ID_TANA_CANCEL);
    EXPECT_EQ(tana_->m_pending, -1);
  }
}

// Each caption of the ledger's menus names one command: 取引先へ is the way back to the
// shelf, so the move into another customer's drawer is not called so. Both command sets
// (the estimate ledger's menu and the invoice ledger's) are walked.
TEST_F(Varo3Commands, LedgerMenuCaptionsNameTheirCommands) {
  MakeCabinet();
  Open();
  ClickTan(3);
  Pump();
  ASSERT_EQ(view_->m_active, 2);
  struct Item { std::string caption; UINT id; };
  std::vector<Item> items;
  std::function<void(HMENU)> walk = [&](HMENU m) {
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
      if (HMENU sub = GetSubMenu(m, i)) { walk(sub); continue; }
      char text[64] = "";
      GetMenuString(m, (UINT)i, text, sizeof text, MF_BYPOSITION);
      items.push_back({text, GetMenuItemID(m, i)});
    }
  };
  for (UINT menu : {IDR_MENU_LEDGER1, IDR_MENU_LEDGER2}) {
    HMENU m = LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(menu));
    ASSERT_NE(m, nullptr) << menu;
    walk(m);
    DestroyMenu(m);
  }
  auto captionOf = [&](UINT id) {
    for (const Item& it : items)
      if (it.id == id) return it.caption;
    return std::string("(none)");
  };
  EXPECT_EQ(captionOf(ID_DAI_MOVE), "台帳間で");
  EXPECT_EQ(captionOf(ID_DAI2_MOVE), "台帳間で");
  for (const Item& it : items)
    if (it.caption == "取引先へ") EXPECT_EQ(it.id, (UINT)ID_DAI_CUSTOMER);
}

// Sends every command id of the program's menus, toolbars and pop-ups through the frame,
// on the shelf screen and on a customer's ledger, and collects the ones that answer that
// they are not there. Programs the commands start are the recording stand-in.
TEST_F(Varo3Commands, EveryCommandOfTheResourcesIsWired) {
  MakeCabinet();
  const std::string record = Host("C:\\record.txt");
  setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
  for (const char* p : {"C:\\ULDRA\\start\\start", "C:\\ULDRA\\varo4\\varo4", "C:\\ULDRA\\varo5\\varo5"})
    plat::test::InstallChildProgram(Host(p));
  Open();
  const std::vector<UINT> ids = plat::test::ResourceCommandIds();
  ASSERT_GT(ids.size(), 40u);
  std::vector<UINT> unwired, later;
  for (int screen = 1; screen <= 2; ++screen) {
    for (UINT id : ids) {
      // The window of the screen, opened again when a command closed it (back to start).
      bool ready = false;
      for (int tries = 0; tries < 3 && !ready; ++tries) {
        Pump();
        if (!IsWindow(frameHwnd_)) {
          ResetCabinet();
          Open();
        }
        tana_->m_pending = -1;
        view_->m_daichou->m_pending = -1;
        if (screen == 1 && view_->m_active != 1) view_->ShowShelfScreen();
        if (screen == 2 && view_->m_active != 2) ClickTan(3);
        Pump();
        ready = IsWindow(frameHwnd_) && view_->m_active == screen;
      }
      ASSERT_TRUE(ready) << id;
      boxes_->Clear();
      ::SendMessage(frameHwnd_, WM_COMMAND, id, 0);
      Pump();
      for (const plat::MessageBoxRecord& b : boxes_->boxes()) {
        if (b.text != kNotAvailable) continue;
        std::vector<UINT>& into = Varo3LaterWork(id) ? later : unwired;
        if (std::find(into.begin(), into.end(), id) == into.end()) into.push_back(id);
      }
    }
  }
  std::string list;
  for (UINT id : unwired) list += " " + std::to_string(id);
  EXPECT_TRUE(unwired.empty()) << "answer \"not available\":" << list;
  // The list shrinks as the work lands: an id on it that is wired now is taken off.
  for (UINT id : kVaro3LaterWork)
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
      EXPECT_NE(std::find(later.begin(), later.end(), id), later.end()) << id << " is wired now";
}

}  // namespace
