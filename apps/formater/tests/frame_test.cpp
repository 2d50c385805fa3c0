// The designer's frame as the user meets it: the three bars, the menu and its keys, the
// status bar, the choice of the edit target with its title, the tools, and the save
// question before the group and print dialogs.
#include <algorithm>

#include "canvasedit.h"
#include "formaterfixture.h"
#include "formaterres.h"
#include "printids.h"
#include "plat/resources.h"
#include "plat/dialogdriver.h"
#include "tirnel3/settings.h"

// Drives the frame through clicks and commands and compares ids, titles and button states with
// literal values. Clicks on the target bar fill theApp.m_target; once orientation, page and the
// answers to the page's dialog are known, the layout is loaded and the title composed. Message
// boxes and dialogs come up inside the click or command, so answers and handlers are set
// beforehand. The records in boxes_ and driver_ are cleared or replaced where just the later ones
// are to count. Where a state needs no click, the tests write the fields of model and target
// directly.
CFormaterApp theApp;

namespace {

// Separators come back as id 0, which is why the expected lists contain zeros.
std::vector<unsigned> Buttons(CToolBar& bar) {
  std::vector<unsigned> ids;
  for (int i = 0; i < bar.GetCount(); ++i) ids.push_back(bar.GetItemID(i));
  return ids;
}

class FrameTest : public FormaterWindowTest {
 protected:
  // The names must be on disk before a title is composed: group 1 then appears as 標準 and group 2
  // with an empty name. The base set-up goes first because it creates the LAYOUT folder.
  void SetUp() override {
    FormaterWindowTest::SetUp();
    Put("C:\\ULDRA\\LAYOUT\\layout.ini", "[ｸﾞﾙｰﾌﾟ]\r\n1=標準\r\n2=\r\n");
  }
  bool Pressed(CToolBar& bar, UINT id) { return bar.GetToolBarCtrl().IsButtonPressed((int)id) != FALSE; }
};

TEST_F(FrameTest, FrameWithThreeBarsMenuStatusBarAndNoCaption) {
  Open();
  EXPECT_EQ(Title(), "形式編集");
  EXPECT_EQ(Buttons(frame_->TargetBar()),
            (std::vector<unsigned>{22850, 22851, 0, 22829, 22824, 22825, 22826, 22853, 22852, 0, 32894, 0, 32896}));
  EXPECT_EQ(Buttons(frame_->ToolBar()),
            (std::vector<unsigned>{22811, 22812, 22815, 22813, 22810, 0, 22880, 22883, 22814, 22827, 22828, 22818, 22837}));
  EXPECT_EQ(Buttons(frame_->KeywordBar()), (std::vector<unsigned>{22819, 32895, 22820, 22821, 22874, 22822, 22823,
                                                                  22854, 22855, 0, 22859, 22873, 22881, 22888}));
  EXPECT_EQ(frame_->StatusBar().GetCount(), 5);
  const DWORD style = (DWORD)GetWindowLong(frameHwnd_, GWL_STYLE);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; comparing with 0 demands that both are off.
  EXPECT_EQ(style & WS_CAPTION, 0u) << "no caption, no close box";
  EXPECT_EQ(style & WS_SYSMENU, 0u);

  std::vector<std::string> bar;
  CMenu* menu = frame_->GetMenu();
  ASSERT_NE(menu, nullptr);
  for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
    char buf[64] = {};
    menu->GetMenuString(i, buf, sizeof buf, MF_BYPOSITION);
    bar.push_back(buf);
  }
  EXPECT_EQ(bar, (std::vector<std::string>{"ｸﾞﾙｰﾌﾟの設定", "表示(&V)", "編集(&E)", "ﾚｲｱｳﾄ", "保存(&S)", "保管", "復元",
                                           "印刷", "元に戻す", "終了(&E)"}));
  // Items are addressed by position from here on: 8 is 元に戻す in the list above, 2 is 編集 and 3 is
  // ﾚｲｱｳﾄ.
  EXPECT_NE(menu->GetMenuState(8, MF_BYPOSITION) & MF_RIGHTJUSTIFY, 0u) << "元に戻す stands at the right";
  CMenu* edit = menu->GetSubMenu(2);
  ASSERT_NE(edit, nullptr);
  const UINT editIds[] = {22816, 32892, 22817, 0, 22844, 22845, 0, 22805, 0, 22872};
  ASSERT_EQ(edit->GetMenuItemCount(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(edit->GetMenuItemID(i), editIds[i]) << i;
  CMenu* layout = menu->GetSubMenu(3);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->GetSubMenu(0)->GetMenuItemID(3), (UINT)ID_ALIGN_BOTTOM);
  EXPECT_EQ(layout->GetSubMenu(1)->GetMenuItemID(2), (UINT)ID_SAME_BOTH);
  EXPECT_EQ(layout->GetMenuItemID(4), (UINT)ID_SHOW_FRAMES);

  // The view opened the group dialog at start.
  EXPECT_TRUE(startBoxes_.empty());
  EXPECT_EQ(startDialogs_, std::vector<int>{IDD_GROUP_SETTEI});
}

TEST_F(FrameTest, DebugSettingGivesANormalWindowWithABorder) {
  // Must come before Open, which creates the frame whose style depends on DEBUG.
  Settings("[SYSTEM]\r\nDEBUG=1\r\n");
  Open();
  const DWORD style = (DWORD)GetWindowLong(frameHwnd_, GWL_STYLE);
  EXPECT_NE(style & WS_CAPTION, 0u);
  EXPECT_NE(style & WS_THICKFRAME, 0u);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  frame_->GetWindowPlacement(&wp);
  EXPECT_EQ(wp.showCmd, (UINT)SW_SHOWNORMAL);
  // At the screen's corner; the window system may put the frame's own border there.
  EXPECT_LE(wp.rcNormalPosition.left, 8);
  EXPECT_LE(wp.rcNormalPosition.top, 8);
  // The size is taken as a difference, so it holds wherever the corner ends up within the
  // tolerance above.
  EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, 600);
  EXPECT_EQ(wp.rcNormalPosition.bottom - wp.rcNormalPosition.top, 500);
}

TEST_F(FrameTest, SaveQuestionComesBeforeTheGroupAndPrintDialogs) {
  Open();
  EXPECT_EQ(startDialogs_, std::vector<int>{IDD_GROUP_SETTEI}) << "the group is chosen first";
  Target(ID_ORIENT_YOKO);
  Target(ID_PAGE_HYOUSHI);
  const std::pair<UINT, int> commands[] = {{ID_GROUP_SET, IDD_GROUP_SETTEI},
                                           {ID_GROUP_BACKUP, IDD_HOKAN},
                                           {ID_GROUP_RESTORE, IDD_FUKUGEN},
                                           {ID_PRINT, IDD_LAYOUT_PRN}};
  for (const auto& [id, dialog] : commands) {
    boxes_->Clear();
    // A new driver for each round, so that opened() lists just the dialog of this command.
    driver_ = std::make_unique<plat::test::DialogDriver>();
    // TakeSnapshot marks the layout as modified, which brings up the question. IDNO declines the
    // save, and the command must then clear the mark and still open its dialog.
    Model().TakeSnapshot();
    boxes_->Answer(IDNO);
    Menu(id);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"内容が変更されています\n保存しますか"})) << id;
    EXPECT_EQ(driver_->opened(), std::vector<int>{dialog}) << id;
    EXPECT_EQ(Model().modified, 0) << id;
  }
  // The personal-layout key has no menu item.
  driver_ = std::make_unique<plat::test::DialogDriver>();
  ::SendMessage(frameHwnd_, WM_COMMAND, ID_PERSONAL, 0);
  // ID_PERSONAL was sent straight to the frame because Menu fails on an id that stands in no menu.
  EXPECT_EQ(driver_->opened(), std::vector<int>{IDD_MY_KEISHIKI});
}

TEST_F(FrameTest, KeysOfTheMenu) {
  Open();
  const plat::AccelTable* t = plat::FindAccelResource(IDR_FORMATER);
  ASSERT_NE(t, nullptr);
  struct Want {
    BYTE flags;
    WORD key;
    UINT cmd;
  } want[] = {{plat::FVIRTKEY | plat::FCONTROL, 'P', 22816},
              {plat::FVIRTKEY, VK_DELETE, 22817},
              {plat::FVIRTKEY | plat::FCONTROL, 'S', 22774},
              {plat::FVIRTKEY | plat::FCONTROL | plat::FALT, 'M', 22876},
              {plat::FVIRTKEY, VK_UP, 22839},
              {plat::FVIRTKEY, VK_DOWN, 22840},
              {plat::FVIRTKEY, VK_RIGHT, 22841},
              {plat::FVIRTKEY, VK_LEFT, 22842}};
  // Flags are compared whole, so an entry with an additional modifier does not count as found. The
  // order of the table and further entries in it do not matter.
  for (const Want& w : want) {
    bool found = false;
    for (int i = 0; i < t->entryCount; ++i)
      found |= t->entries[i].flags == w.flags && t->entries[i].key == w.key && t->entries[i].command == w.cmd;
    EXPECT_TRUE(found) << w.cmd;
  }
}

TEST_F(FrameTest, MenuEnablingFollowsTheLayout) {
  Open();
  // Asks the frame for the state of one command: first tells whether it is enabled, second whether
  // it is checked. The frame is asked afresh on each call, so the direct changes to the model
  // below need no message to take effect.
  auto state = [&](UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    frame_->OnUpdateCmdMsg(&ui);
    return std::make_pair(ui.enabled, ui.checked);
  };
  EXPECT_FALSE(state(ID_MOVE_ALL).first);
  EXPECT_FALSE(state(ID_PROPERTY).first);
  EXPECT_FALSE(state(ID_TO_TOP).first);
  EXPECT_FALSE(state(ID_DELETE).first);
  EXPECT_FALSE(state(ID_COPY).first);
  EXPECT_FALSE(state(ID_PASTE).first);
  EXPECT_TRUE(state(ID_SAVE).first);
  EXPECT_TRUE(state(ID_UNDO).first);
  Model().count = 2;
  EXPECT_TRUE(state(ID_MOVE_ALL).first);
  // A mark enables deleting and copying, while the property and to-top commands need a current
  // content instead. ID_DELETE is content with either.
  Model().marked[1] = 1;
  EXPECT_TRUE(state(ID_DELETE).first);
  EXPECT_TRUE(state(ID_COPY).first);
  EXPECT_FALSE(state(ID_PROPERTY).first);
  Model().marked[1] = 0;
  // Index 0 is a real content, so code that took 0 for "no current content" would fail here.
  Model().current = 0;
  EXPECT_TRUE(state(ID_PROPERTY).first);
  EXPECT_TRUE(state(ID_TO_TOP).first);
  EXPECT_TRUE(state(ID_DELETE).first);
  EXPECT_FALSE(state(ID_COPY).first);
  view_->Buffer().count = 3;
  EXPECT_TRUE(state(ID_PASTE).first);
  EXPECT_EQ(state(ID_CENTER_LINE).second, 1) << "centre lines are on at the start";
  view_->m_centerLines = 0;
  EXPECT_EQ(state(ID_CENTER_LINE).second, 0);
  T().showFrames = 1;
  EXPECT_EQ(state(ID_SHOW_FRAMES).second, 1);
}

TEST_F(FrameTest, TargetChoiceAndTitle) {
  Open();
  // Registered now but first needed at the 鏡 step, where document kind and type are asked for.
  driver_->On(IDD_EDIT_SELECT, [](CDialog& d) {
    plat::test::SetCheck(d, IDC_DOC_MITSU, 0);
    plat::test::SetCheck(d, IDC_DOC_SEIKYUU, 1);
    plat::test::PressButton(d, IDOK);
  });
  // A page first: no orientation yet, nothing loaded.
  Target(ID_PAGE_HYOUSHI);
  EXPECT_EQ(Title(), "形式編集");
  EXPECT_TRUE(frame_->TargetBar().GetToolBarCtrl().IsButtonPressed(ID_PAGE_HYOUSHI));
  // The steps build on one another, so their order matters: 請求 and タイプＡ, chosen at 鏡, still stand
  // in the 条件書 title, and the second ID_ORIENT_TATE changes just 横 to 縦 there.
  struct Step {
    UINT click;
    const char* title;
  } steps[] = {
      {ID_ORIENT_TATE, "形式編集　[標準:縦-表紙］"},
      {ID_ORIENT_YOKO, "形式編集　[標準:横-表紙］"},
      {ID_PAGE_KAGAMI, "形式編集　[標準:横-鏡-請求-タイプＡ］"},
      {ID_PAGE_KOUMOKU, "形式編集　[標準:横-項目-請求-タイプＡ］"},
      {ID_PAGE_MEISAI, "形式編集　[標準:横-明細-請求-タイプＡ］"},
      {ID_PAGE_JOUKEN, "形式編集　[標準:横-条件書請求-タイプＡ］"},
      {ID_ORIENT_TATE, "形式編集　[標準:縦-条件書請求-タイプＡ］"},
      {ID_PAGE_ADRESS, "形式編集　[標準:住所シール］"},
  };
  driver_->On(IDD_DETAIL_TYPE, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
  for (const Step& s : steps) {
    Target(s.click);
    EXPECT_EQ(Title(), s.title) << s.click;
  }
  EXPECT_TRUE(Pressed(frame_->TargetBar(), ID_ORIENT_TATE));
  EXPECT_FALSE(Pressed(frame_->TargetBar(), ID_ORIENT_YOKO));
  EXPECT_TRUE(Pressed(frame_->TargetBar(), ID_PAGE_ADRESS));
  EXPECT_FALSE(Pressed(frame_->TargetBar(), ID_PAGE_JOUKEN));
  EXPECT_TRUE(boxes_->boxes().empty());
  // Empty means that no dialog came up without a handler to answer it.
  EXPECT_TRUE(driver_->unanswered().empty());
}

TEST_F(FrameTest, AddressSealAndPostcardChoosePortraitThemselves) {
  Open();
  // 住所シール before any orientation: 縦 comes by itself and the portrait layout loads.
  EditTarget seal;
  // The layout is stored under the portrait key, so the count of 4 below proves that the load used
  // portrait although no orientation was clicked.
  seal.orientCmd = ID_ORIENT_TATE;
  seal.pageCmd = ID_PAGE_ADRESS;
  Store(seal, 4, "宛名");
  Target(ID_PAGE_ADRESS);
  EXPECT_EQ(T().orientCmd, ID_ORIENT_TATE);
  EXPECT_EQ(Title(), "形式編集　[標準:住所シール］");
  EXPECT_EQ(Model().count, 4);
  EXPECT_EQ(Model().contents[0].text, "宛名");
  // 横 with the seal: back to 縦 at once.
  Target(ID_ORIENT_YOKO);
  EXPECT_EQ(T().orientCmd, ID_ORIENT_TATE);
  EXPECT_TRUE(Pressed(frame_->TargetBar(), ID_ORIENT_TATE));
  EXPECT_EQ(Title(), "形式編集　[標準:住所シール］");
  // The postcard in landscape as well; its side dialog opens once portrait is back.
  int sides = 0;
  driver_->On(IDD_HAGAKI, [&](CDialog& d) {
    ++sides;
    plat::test::PressButton(d, IDOK);
  });
  Target(ID_ORIENT_YOKO);
  Target(ID_PAGE_HAGAKI);
  EXPECT_EQ(T().orientCmd, ID_ORIENT_TATE);
  EXPECT_EQ(sides, 1);
  EXPECT_EQ(Title(), "形式編集　[標準:縦-］");
  driver_->On(IDD_HAGAKI, [&](CDialog& d) {
    ++sides;
    plat::test::PressButton(d, IDOK);
  });
  Target(ID_ORIENT_YOKO);
  EXPECT_EQ(T().orientCmd, ID_ORIENT_TATE);
  // ID_ORIENT_YOKO with the postcard as page reopens the side dialog once. A count of 3 would mean
  // that both the click and the return to portrait had opened it.
  EXPECT_EQ(sides, 2);
  EXPECT_TRUE(boxes_->boxes().empty());
}

TEST_F(FrameTest, EmptyGroupNameAndExtendedOption) {
  Open();
  T().group = 2;
  Target(ID_ORIENT_YOKO);
  Target(ID_PAGE_MEISAI);
  // No document kind was chosen, so its place after the last hyphen stays empty, as does the group
  // name before the colon.
  EXPECT_EQ(Title(), "形式編集　[:横-明細-］");
  SetExOptionIni(1, 1);
  // Setting the field alone redraws nothing; the title follows when the message posted below is
  // pumped.
  T().group = 1;
  // The frame recomposes the title when the view posts 1025 after a change of group.
  frame_->PostMessage(WM_FORMATER_TITLE);
  plat::PumpMessages(20);
  EXPECT_EQ(Title(), "形式編集　(EX)［標準:横-明細-］");
}

TEST_F(FrameTest, CancelInTheSelectionKeepsTheLayoutAndClearsTheTitle) {
  Open();
  EditTarget cover;
  cover.orientCmd = ID_ORIENT_TATE;
  cover.pageCmd = ID_PAGE_HYOUSHI;
  Store(cover, 2, "表紙の題");
  Target(ID_ORIENT_TATE);
  Target(ID_PAGE_HYOUSHI);
  ASSERT_EQ(Model().contents[0].text, "表紙の題");
  driver_->On(IDD_EDIT_SELECT, [](CDialog& d) { plat::test::PressButton(d, IDCANCEL); });
  Target(ID_PAGE_KAGAMI);
  EXPECT_EQ(Title(), "形式編集");
  EXPECT_EQ(Model().contents[0].text, "表紙の題") << "nothing was loaded";
  // The page has moved on while the cover is still loaded, so target and contents no longer belong
  // together. A save at this point would have to write one under the key of the other.
  EXPECT_EQ(T().pageCmd, ID_PAGE_KAGAMI);
  EXPECT_FALSE(theApp.IsTargetComplete()) << "no document kind or type was ever chosen";
  // Nothing can be saved to an incomplete target.
  Model().TakeSnapshot();
  Menu(ID_SAVE);
  EXPECT_EQ(Model().modified, 1);
}

TEST_F(FrameTest, ToolBeforeACompleteTargetIsRefused) {
  Open();
  Click(frame_->ToolBar(), ID_TOOL_22812);
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"編集内容を選択して下さい。"}));
  // The mask keeps the button set and leaves out the icon and other bits of the type.
  EXPECT_EQ(boxes_->boxes()[0].type & MB_TYPEMASK, (UINT)MB_OK);
  // -1 stands for no tool. The refused click must also leave its button released, or the bar would
  // show a tool that is not active.
  EXPECT_EQ(T().toolCmd, -1);
  EXPECT_FALSE(Pressed(frame_->ToolBar(), ID_TOOL_22812));
  boxes_->Clear();
  Target(ID_ORIENT_YOKO);
  Target(ID_PAGE_MEISAI);
  Click(frame_->ToolBar(), ID_TOOL_22812);
  EXPECT_TRUE(boxes_->boxes().empty());
  EXPECT_EQ(T().toolCmd, ID_TOOL_22812);
  EXPECT_TRUE(Pressed(frame_->ToolBar(), ID_TOOL_22812));
  // A keyword tool is pressed on its own bar and releases the basic one.
  Click(frame_->KeywordBar(), ID_TOOL_22874);
  // Both bars share the one tool in T().toolCmd, so a choice on one has to release the button on
  // the other.
  EXPECT_EQ(T().toolCmd, ID_TOOL_22874);
  EXPECT_TRUE(Pressed(frame_->KeywordBar(), ID_TOOL_22874));
  EXPECT_FALSE(Pressed(frame_->ToolBar(), ID_TOOL_22812));
  Click(frame_->ToolBar(), ID_TOOL_SELECT);
  EXPECT_FALSE(Pressed(frame_->KeywordBar(), ID_TOOL_22874));
  EXPECT_TRUE(Pressed(frame_->ToolBar(), ID_TOOL_SELECT));
}

TEST_F(FrameTest, ToolBarAndStatusBarShowAndHide) {
  Open();
  EXPECT_TRUE(frame_->StatusBar().IsWindowVisible());
  Menu(ID_SHOW_STATUSBAR);
  EXPECT_FALSE(frame_->StatusBar().IsWindowVisible());
  Menu(ID_SHOW_TOOLBAR);
  // One command switches the bars together, and the same command sent again brings them back.
  EXPECT_FALSE(frame_->TargetBar().IsWindowVisible());
  EXPECT_FALSE(frame_->KeywordBar().IsWindowVisible());
  Menu(ID_SHOW_TOOLBAR);
  EXPECT_TRUE(frame_->ToolBar().IsWindowVisible());
}

}  // namespace
