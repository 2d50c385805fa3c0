// The settings program's frame and view as the user meets them: the menu and toolbars of
// the settings, the trade, the pressed buttons of a running command, every command of the
// menus and toolbars, leaving an editor and jumping between material editors.
#include <algorithm>
#include <map>
#include <set>

#include "uldratest/uitest.h"
#include "quenzfixture.h"
#include "tirnel3/ime.h"
#include "plat/dialogdriver.h"

CQuenzApp theApp;

namespace {

using Ids = std::vector<unsigned>;

class QuenzShell : public QuenzWindow {};

TEST_F(QuenzShell, HelpOffLeavesNoHelpAnywhere) {
  Settings("[SYSTEM]\r\nHELP_FILE=0\r\n");
  Open();
  EXPECT_FALSE(MenuHas(frame_->GetMenu(), ID_HELP));
  EXPECT_FALSE(MenuHas(QuenzBaseMenu(), ID_HELP));
  EXPECT_FALSE(HasButton(ID_HELP));
  // Each pass loads another toolbar into the same frame. The count check keeps the help check
  // meaningful, since a toolbar that failed to load would have no help button either.
  for (unsigned tb : {168u, 171u, 175u, 178u, 180u, 189u, 187u}) {
    frame_->SendMessage(WM_QUENZ_TOOLBAR, tb);
    EXPECT_FALSE(HasButton(ID_HELP)) << tb;
    EXPECT_GT(frame_->ToolBar().GetCount(), 0) << tb;
  }
}

TEST_F(QuenzShell, MainWindowOfAPlainInstallation) {
  Settings("[SYSTEM]\r\nDESIGNER=0\r\nﾃﾞｼﾞﾀｲｻﾞ=0\r\n");
  Open();
  CString title;
  frame_->GetWindowText(title);
  EXPECT_EQ(std::string(title.c_str()), QUENZ_TITLE);
  // The buffer starts zeroed, so the comparison below works on a terminated string whatever length
  // is copied in.
  char logged[100] = {};
  ASSERT_TRUE(GetOmbrikLog("TITLE", logged));
  EXPECT_STREQ(logged, QUENZ_TITLE);
  // The ids are compared in toolbar order, with 0 standing for a separator. With the digitizer
  // setting at 0 the list ends at 456 and has no digitizer button.
  EXPECT_EQ(ToolbarIds(), (Ids{435, 436, 437, 438, 0, 482, 7031, 568, 0, 586, 571, 439, 584, 0, 492, 0, 488, 524, 0,
                               567, 2872, 0, 566, 456}));
  EXPECT_TRUE(Checked(435)) << "no quenz.ini: 電気";
  EXPECT_TRUE(MenuHas(frame_->GetMenu(), ID_HELP));
  // The drawing tables only for the CAD program.
  EXPECT_FALSE(MenuHas(frame_->GetMenu(), ID_CADTABLE));
  EXPECT_TRUE(MenuHas(frame_->GetMenu(), ID_KOUJI1));
  EXPECT_EQ(frame_->StatusBar().GetCount(), 5);
  // The flag is 1 while the main view shows and 0 while an editor is open; the tests of opening
  // and leaving editors check both changes.
  EXPECT_EQ(g_nPictureFlag, 1);
}

TEST_F(QuenzShell, DigitizerButtonOnlyOnTheFirstMainToolbar) {
  Settings("[SYSTEM]\r\nﾃﾞｼﾞﾀｲｻﾞ=629\r\nDESIGNER=1\r\n");
  Open();
  const Ids ids = ToolbarIds();
  // The size is asserted first because the next check indexes the second entry from the end, which
  // would be out of range on a shorter list.
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[ids.size() - 2], 0u);
  EXPECT_EQ(ids.back(), (unsigned)ID_DIGITIZER);
  EXPECT_TRUE(MenuHas(frame_->GetMenu(), ID_CADTABLE));
  frame_->ToolBar().GetToolBarCtrl();
  ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->ToolBar(), ID_DIGITIZER));
  plat::PumpMessages(30);
  EXPECT_EQ(driver_->opened(), std::vector<int>{142});
  // Opening and leaving an editor replaces the toolbar twice. The main toolbar that comes back is
  // another one than at startup and has no digitizer button.
  Cmd(ID_ZAI3_1);
  Cmd(ID_NAMES_LEAVE);
  EXPECT_FALSE(HasButton(ID_DIGITIZER)) << "after the first return from an editor";
}

TEST_F(QuenzShell, TradeIsReadAndStoredInQuenzIni) {
  // The stored trades run from 1 to 4, for commands 435 to 438. A 7 matches none of them, and the
  // frame opens with 435.
  Put(std::string(kStart) + "\\quenz.ini", "[HISTORY]\r\n工事種別=7\r\n");
  Open();
  EXPECT_TRUE(Checked(435));
  Cmd(ID_TRADE_SETUBI);
  EXPECT_EQ(frame_->m_nTradeCmd, 437);
  // The ini file is read after the frame has closed, so a value stored at closing is in it.
  // Command 437 is the third trade and is stored as 3, which the second opening turns back into a
  // checked 437.
  CloseFrame();
  EXPECT_NE(Get(std::string(kStart) + "\\quenz.ini").find("工事種別=3"), std::string::npos);
  Open();
  EXPECT_TRUE(Checked(437));
  EXPECT_FALSE(Checked(435));
}

// The four trade buttons are one group: a click checks its trade and releases the one
// checked before; a click on the checked trade keeps it checked.
TEST_F(QuenzShell, TradeButtonsCheckOneTradeAtATime) {
  Open();
  const unsigned trades[4] = {ID_TRADE_DENKI, ID_TRADE_SUIDOU, ID_TRADE_SETUBI, ID_TRADE_KENCHIKU};
  // Collects all checked trade buttons instead of looking for one, so two buttons checked at once
  // make the comparison fail as surely as none.
  const auto checkedTrades = [&] {
    std::vector<unsigned> on;
    for (unsigned t : trades)
      if (Checked(t)) on.push_back(t);
    return on;
  };
  EXPECT_EQ(checkedTrades(), std::vector<unsigned>{ID_TRADE_DENKI});
  // The second click in a row on ID_TRADE_SUIDOU hits a button that is already checked, where a
  // plain toggle would release it. The last click returns to the trade the window opened with.
  for (unsigned click : {ID_TRADE_SUIDOU, ID_TRADE_SUIDOU, ID_TRADE_KENCHIKU, ID_TRADE_DENKI}) {
    ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->ToolBar(), click));
    plat::PumpMessages(30);
    EXPECT_EQ(checkedTrades(), std::vector<unsigned>{click}) << click;
    EXPECT_EQ(frame_->m_nTradeCmd, (int)click);
  }
}

TEST_F(QuenzShell, RunningCommandKeepsTheFirstPressedButton) {
  Open();
  // The first parameter is the command that runs, the second the tool set it belongs to. Set 0 is
  // already taken by 482 when 568 arrives, so 568 changes nothing.
  frame_->SendMessage(WM_QUENZ_RUNNING, 482, 0);
  frame_->SendMessage(WM_QUENZ_RUNNING, 568, 0);
  EXPECT_TRUE(Pressed(482));
  EXPECT_FALSE(Pressed(568));
  frame_->SendMessage(WM_QUENZ_RUNNING, 7031, 5);   // no such set
  EXPECT_FALSE(Pressed(7031));
  // A release sent to a set that does not exist must not fall through to set 0, so 482 is still
  // pressed until -1 arrives for its own set.
  frame_->SendMessage(WM_QUENZ_RUNNING, (WPARAM)-1, 5);
  EXPECT_TRUE(Pressed(482));
  frame_->SendMessage(WM_QUENZ_RUNNING, (WPARAM)-1, 0);
  EXPECT_FALSE(Pressed(482));
  EXPECT_TRUE(frame_->IsToolSetIdle(0));
  // The list editor's set: a pending delete keeps its button; -1 releases both.
  frame_->SendMessage(WM_QUENZ_TOOLBAR, 168);
  frame_->SendMessage(WM_QUENZ_RUNNING, 462, 3);
  frame_->SendMessage(WM_QUENZ_RUNNING, 460, 3);
  EXPECT_TRUE(Pressed(462));
  EXPECT_FALSE(Pressed(460));
  frame_->SendMessage(WM_QUENZ_RUNNING, (WPARAM)-1, 3);
  EXPECT_FALSE(Pressed(462));
  // 0x408: check one kind, release the other.
  frame_->SendMessage(WM_QUENZ_TOOLBAR, 171);
  EXPECT_TRUE(Checked(40060));
  // The first parameter is the button to check, the second the one to release. The check before it
  // shows that 40060 was on, so its release is a real change.
  frame_->SendMessage(WM_QUENZ_CHECKSWAP, 40062, 40060);
  EXPECT_TRUE(Checked(40062));
  EXPECT_FALSE(Checked(40060));
  frame_->SendMessage(WM_QUENZ_HIDEBUTTON, 40063, 1);
  EXPECT_TRUE(frame_->ToolBar().GetToolBarCtrl().IsButtonHidden(40063));
}

TEST_F(QuenzShell, MaterialChoiceDialogOpensTheChosenEditor) {
  Open();
  // The trade is changed first so that the dialog has something other than the startup trade to
  // show, and so that the chosen editor must open with trade 4 and command 585 rather than 578.
  Cmd(ID_TRADE_KENCHIKU);
  std::string shown;
  // The handler runs while the dialog is open inside Cmd. It therefore copies the shown text into
  // a local of the test, which can be compared after the dialog has gone.
  driver_->On(IDD_ZAIEDITSEL, [&](CDialog& d) {
    char buf[64] = {};
    d.GetDlgItemText(1000, buf, sizeof buf);
    shown = buf;
    EXPECT_TRUE(d.IsDlgButtonChecked(291));
    EXPECT_FALSE(d.GetDlgItem(194)->IsWindowVisible());
    plat::test::SetCheck(d, 294, 1);
    plat::test::PressButton(d, IDOK);
  });
  Events().clear();
  Cmd(ID_ZAI_EDIT_SEL);
  EXPECT_EQ(shown, "建築");
  EXPECT_EQ(frame_->m_nZaiEditCmd, 585);
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(made_[0].kind, QE_NAMES);
  EXPECT_EQ(made_[0].start.trade, 4);
  // The order matters: the command's button is released before the editor is made, and the
  // editor's toolbar comes last. In "made 3" the number is the editor kind, here QE_NAMES.
  EXPECT_EQ(Events(), (std::vector<std::string>{"running 571,0", "running -1,0", "made 3", "toolbar 171"}));
  Cmd(ID_NAMES_LEAVE);
  Events().clear();
  made_.clear();
  // The handler above served one opening. This second run shows that a cancelled dialog still
  // releases the button, and that neither an editor nor a toolbar follows.
  Cmd(ID_ZAI_EDIT_SEL);   // no action: the driver cancels
  EXPECT_TRUE(made_.empty());
  EXPECT_EQ(Events(), (std::vector<std::string>{"running 571,0", "running -1,0"}));
}

// What a command of menu 158 or of the main toolbar reaches, run with no editor open.
struct Reach {
  unsigned id;
  const char* what;   // "editor <kind>", "dialog <id>", "" (see the test)
  int running;        // the 0x406 command before (and -1 after); 0 for none
  int trade;          // the frame's trade afterwards; 0 unchanged (電気)
};
// Where four commands reach the same editor, they differ in the trade they set: 478 to 481 all
// open editor 0, with trades 435 to 438. The commands 483, 484, 485 and 579 report 439 as running,
// which is the toolbar's button for that dialog, and not their own ids.
const Reach kMainCommands[] = {
    {482, "dialog 102", 482, 0},
    {7031, "dialog 130", 7031, 0},
    {568, "dialog 112", 568, 0},
    {478, "editor 0", 0, 435}, {479, "editor 0", 0, 436}, {480, "editor 0", 0, 437}, {481, "editor 0", 0, 438},
    {469, "editor 1", 0, 435}, {471, "editor 1", 0, 436}, {474, "editor 1", 0, 437}, {583, "editor 1", 0, 438},
    {470, "editor 2", 0, 435}, {472, "editor 2", 0, 436}, {475, "editor 2", 0, 437}, {454, "editor 2", 0, 438},
    {578, "editor 3", 0, 435}, {473, "editor 3", 0, 436}, {476, "editor 3", 0, 437}, {585, "editor 3", 0, 438},
    {40038, "", 0, 0},
    {7030, "dialog 1029", 0, 0},
    {483, "dialog 101", 439, 435}, {484, "dialog 101", 439, 436},
    {485, "dialog 101", 439, 437}, {579, "dialog 101", 439, 438},
    {487, "editor 0", 0, 435}, {582, "editor 0", 0, 436}, {486, "editor 0", 0, 437}, {580, "editor 0", 0, 438},
    {492, "dialog 153", 492, 0},
    {40090, "dialog 135", 40090, 0},
    {40077, "dialog 135", 40077, 0},
    {40068, "dialog 135", 40068, 0},
    {488, "dialog 124", 488, 0},
    {524, "dialog 124", 524, 0},
    {567, "dialog 128", 567, 0},
    {2872, "dialog 1021", 2872, 0},
    {2873, "dialog 1022", 2873, 0},
    {521, "dialog 123", 0, 0},
    {523, "dialog 123", 0, 0},
    {40041, "dialog 141", 0, 0},
    {40075, "dialog 151", 0, 0},
    {40080, "dialog 162", 0, 0},
    {40039, "dialog 137", 0, 0},
    {40083, "", 0, 0},
    {566, "", 0, 0},
    {456, "", 0, 0},
    {435, "", 0, 435}, {436, "", 0, 436}, {437, "", 0, 437}, {438, "", 0, 438},
    {586, "editor 0", 0, 435},
    {571, "dialog 167", 571, 0},
    {439, "dialog 101", 439, 435},
    {584, "editor 0", 0, 435},
};

TEST_F(QuenzShell, EveryCommandOfTheMainMenuAndToolbarReachesItsPlace) {
  Settings("[SYSTEM]\r\nDESIGNER=1\r\nKAISOU=2\r\n");
  Open();
  // Every command of the resources is in one of the tables of this test.
  std::set<unsigned> known;
  // A resource command passes if it is in the table or if one of the three lookups claims it with
  // a value of 0 or more. A command newly added to the resources fails here until it is put in a
  // table or handled by a lookup.
  for (const Reach& r : kMainCommands) known.insert(r.id);
  for (unsigned id : plat::test::ResourceCommandIds()) {
    if (known.count(id) || KindOfForwardedCmd(id) >= 0 || KindOfLeaveCmd(id) >= 0 || KindOfToggleCmd(id) >= 0)
      continue;
    ADD_FAILURE() << "command " << id << " is in no table";
  }
  for (const Reach& r : kMainCommands) {
    if (r.id == ID_STARTSCREEN) continue;   // ends the program: a test of its own
    SCOPED_TRACE(r.id);
    // Every run starts from 電気 with no editor open.
    Cmd(ID_TRADE_DENKI);
    Events().clear();
    boxes_->Clear();
    made_.clear();
    // The driver's list of opened dialogs grows over the whole loop, so each command is judged by
    // the growth: one entry for a dialog, none otherwise.
    const size_t dialogs = driver_->opened().size();
    Cmd(r.id);
    const std::string what = r.what;
    if (what.rfind("editor ", 0) == 0) {
      ASSERT_EQ(made_.size(), 1u);
      // Both prefixes, "editor " and "dialog ", are 7 characters long, so substr(7) leaves the
      // number: "dialog 102" gives "102".
      EXPECT_EQ(std::to_string(made_[0].kind), what.substr(7));
      EXPECT_EQ(made_[0].start.trade, TradeOfCmd(r.trade));
      EXPECT_EQ(g_nPictureFlag, 0);
    } else {
      EXPECT_TRUE(made_.empty());
    }
    if (what.rfind("dialog ", 0) == 0) {
      ASSERT_EQ(driver_->opened().size(), dialogs + 1);
      EXPECT_EQ(std::to_string(driver_->opened().back()), what.substr(7));
    } else {
      EXPECT_EQ(driver_->opened().size(), dialogs);
    }
    // Opening an editor also logs other events, such as the toolbar change. Picking out the
    // running events lets one check serve all rows: 483 must give exactly "running 439,0" and
    // "running -1,0".
    std::vector<std::string> running;
    for (const std::string& e : Events())
      if (e.rfind("running", 0) == 0) running.push_back(e);
    if (r.running)
      EXPECT_EQ(running, (std::vector<std::string>{"running " + std::to_string(r.running) + ",0", "running -1,0"}));
    else
      EXPECT_TRUE(running.empty());
    // A 0 in the table means that the trade is untouched, and it is 435 then because each pass
    // starts by selecting that trade.
    EXPECT_EQ(frame_->m_nTradeCmd, r.trade ? r.trade : 435);
    for (const auto& b : boxes_->boxes()) EXPECT_NE(b.text, QUENZ_UNAVAILABLE) << "every command is built";
    // Back to the main menu for the next command.
    if (CQuenzEditorWnd* e = QuenzOpenEditor()) Cmd(LeaveCmdOf(e->Kind()));
    ASSERT_EQ(QuenzOpenEditor(), nullptr);
  }
  // 図面ﾃｰﾌﾞﾙ wrote the six tables into the current folder, none for 建築.
  for (const char* t : {"cad1_1.tbl", "cad1_2.tbl", "cad2_1.tbl", "cad2_2.tbl", "cad3_1.tbl", "cad3_2.tbl"})
    EXPECT_TRUE(Has(std::string(kStart) + "\\" + t)) << t;
  EXPECT_FALSE(Has(std::string(kStart) + "\\cad4_1.tbl"));
}

TEST_F(QuenzShell, EditorCommandsGoToTheOpenEditorOnly) {
  Settings("[SYSTEM]\r\nKAISOU=2\r\n");
  Open();
  const struct { unsigned open; QuenzEditorKind kind; } editors[] = {
      {478, QE_LIST}, {469, QE_ZAI1}, {470, QE_TYPES}, {578, QE_NAMES}};
  // The resource commands are sorted by the editor kind they are forwarded to, so each editor can
  // be sent its own commands and those of all the other kinds.
  std::vector<unsigned> forwarded[QE_KINDS];
  for (unsigned id : plat::test::ResourceCommandIds())
    if (int k = KindOfForwardedCmd(id); k >= 0) forwarded[k].push_back(id);
  // Nothing is posted while no editor is open.
  Events().clear();
  for (const auto& list : forwarded)
    for (unsigned id : list) Cmd(id);
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(boxes_->boxes().empty());
  for (const auto& e : editors) {
    SCOPED_TRACE(e.open);
    Cmd(e.open);
    ASSERT_EQ(QuenzOpenEditor(), QuenzEditor(e.kind));
    Events().clear();
    ASSERT_FALSE(forwarded[e.kind].empty());
    std::vector<std::string> expect;
    for (unsigned id : forwarded[e.kind]) {
      Cmd(id);
      expect.push_back("editor " + std::to_string(e.kind) + " command " + std::to_string(id));
    }
    // Commands of the other editors do not reach this one.
    for (int k = 0; k < QE_KINDS; ++k)
      if (k != e.kind)
        for (unsigned id : forwarded[k]) Cmd(id);
    // Comparing the whole event list proves three things at once: each own command arrived, they
    // arrived in the order sent, and the commands of the other kinds left no trace.
    EXPECT_EQ(Events(), expect);
    Cmd(LeaveCmdOf(e.kind));
  }
  // The readers, opened with Shift held.
  for (auto [open, kind] : {std::pair{ID_GAIBU1, QE_GAIBU1}, std::pair{ID_GAIBU2, QE_GAIBU2}}) {
    // Shift is held just for the opening command and released before the forwarded ones, which
    // have to work without it.
    Shift(true);
    Cmd(open);
    Shift(false);
    ASSERT_NE(QuenzEditor(kind), nullptr) << open;
    Events().clear();
    for (unsigned id : forwarded[kind]) Cmd(id);
    EXPECT_EQ(Events().size(), forwarded[kind].size());
    Cmd(LeaveCmdOf(kind));
    EXPECT_EQ(QuenzOpenEditor(), nullptr);
  }
}

TEST_F(QuenzShell, ShiftVariants) {
  Open();
  ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_SHIFT, 0);
  // Sending a key message does not by itself change the key state that GetAsyncKeyState reports.
  // Where the platform does not link the two, the variants cannot be reached and the test is
  // skipped.
  if (!(GetAsyncKeyState(VK_SHIFT) & 0x8000)) GTEST_SKIP() << "no way to hold Shift here";
  Cmd(ID_JISHA);
  EXPECT_EQ(driver_->opened(), std::vector<int>{160});
  boxes_->Clear();
  Cmd(ID_HELP);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].caption, "ﾋﾞﾙﾄﾞ番号");
  EXPECT_EQ(boxes_->boxes()[0].text, "");
  for (auto [id, kind, text] : {std::tuple{ID_GAIBU1, QE_GAIBU1, "全日ファイルは、年度毎にそのフォーマットの変更があるため、\n本"
                                                                 "システムでは、全日ファイルが９８年度版のみのサポートとなっています。"},
                                std::tuple{ID_GAIBU2, QE_GAIBU2, "積算資料を読み込みます。"}}) {
    boxes_->Clear();
    Events().clear();
    Cmd(id);
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].text, text);
    EXPECT_EQ(boxes_->boxes()[0].caption, "quenz");
    // The box comes before the reader is made; the frame sees its posted messages after.
    EXPECT_EQ(Events(), (std::vector<std::string>{"made " + std::to_string(kind),
                                                  "running " + std::to_string(id) + ",0", "running -1,0",
                                                  "toolbar " + std::to_string(kind == QE_GAIBU1 ? 180 : 189)}));
    Cmd(LeaveCmdOf(kind));
  }
  ::SendMessage(view_->m_hWnd, WM_KEYUP, VK_SHIFT, 0);
  boxes_->Clear();
  // The same command without Shift gives the error about a missing file, which shows that the
  // earlier box came from the key and that the release was noticed.
  Cmd(ID_HELP);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "ファイルが見つかりませんでした。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "エラー");
}

TEST_F(QuenzShell, LeavingAnEditor) {
  Open();
  Cmd(ID_ZAI3_2);
  ASSERT_NE(QuenzEditor(QE_NAMES), nullptr);
  // The handle is kept because QuenzEditor returns null after the editor has closed, and IsWindow
  // still needs something to test.
  HWND editor = QuenzEditor(QE_NAMES)->m_hWnd;
  // A text in busy makes the editor refuse to close, and the text is shown as the message. The
  // frame size is restored even on a refusal, but toolbar, window and picture flag stay as they
  // were.
  Double().busy = "削除中です。(取消を選択)";
  Events().clear();
  Cmd(ID_NAMES_LEAVE);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "削除中です。(取消を選択)");
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  EXPECT_EQ(Events(), std::vector<std::string>{"restore frame size"});
  EXPECT_TRUE(IsWindow(editor));
  EXPECT_EQ(g_nPictureFlag, 0);
  Double().busy.clear();
  Events().clear();
  Cmd(ID_NAMES_LEAVE);
  // The main toolbar is back before the editor closes, and the title is set last. The editor's
  // trade, 436, is then the checked one.
  EXPECT_EQ(Events(), (std::vector<std::string>{"restore frame size", "toolbar 187", "editor 3 close", "title"}));
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_EQ(QuenzEditor(QE_NAMES), nullptr);
  EXPECT_EQ(g_nPictureFlag, 1);
  EXPECT_TRUE(Checked(436)) << "the main toolbar with the editor's trade";
  // The readers are never asked.
  Double().busy = "busy";
  Shift(true);
  Cmd(ID_GAIBU2);
  Shift(false);
  // Without a way to hold Shift the reader may not have opened, so its part runs only if it
  // exists.
  if (QuenzEditor(QE_GAIBU2)) {
    boxes_->Clear();
    Cmd(ID_GAIBU2_LEAVE);
    EXPECT_EQ(QuenzEditor(QE_GAIBU2), nullptr);
    EXPECT_TRUE(boxes_->boxes().empty());
  }
}

TEST_F(QuenzShell, EditorThatClosesItselfIsForgotten) {
  Open();
  Cmd(ID_ZAI1_1);
  CQuenzEditorWnd* e = QuenzEditor(QE_ZAI1);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->GetStyle() & WS_CLIPCHILDREN);
  EXPECT_EQ(e->GetDlgCtrlID(), 333);
  // Resizing the view must carry the editor along: its client area ends up at the full 700 by 500
  // of the view.
  view_->MoveWindow(0, 0, 700, 500);
  plat::PumpMessages(20);
  RECT r{};
  e->GetClientRect(&r);
  EXPECT_EQ(r.right, 700);
  EXPECT_EQ(r.bottom, 500);
  // The close message goes straight to the editor and not through the leave command. The view must
  // still drop its pointer, or the lookup below would return a destroyed window.
  e->PostMessage(WM_CLOSE);
  plat::PumpMessages(30);
  EXPECT_EQ(QuenzEditor(QE_ZAI1), nullptr);
  Cmd(ID_ZAI3_1);
  ASSERT_NE(QuenzEditor(QE_NAMES), nullptr);
  EXPECT_EQ(QuenzEditor(QE_NAMES)->GetDlgCtrlID(), 444);
}

TEST_F(QuenzShell, JumpBetweenMaterialEditorsHandsOverTheRecord) {
  Open();
  Cmd(ID_ZAI2_3);   // 設備 材料種類
  ASSERT_NE(QuenzEditor(QE_TYPES), nullptr);
  EXPECT_EQ(made_.back().start.jumpGroup, 0);
  // The types editor asks for the construction materials (材料へ).
  g_nJumpGroup = 5;
  g_nJumpType = -1;
  g_nZaiKind = 1;
  // Posted messages are handled in the order posted, so the old editor closes before the view
  // makes the new one. The jump's first parameter picks the target: 1 construction materials, 2
  // types, 3 names.
  QuenzEditor(QE_TYPES)->PostMessage(WM_CLOSE);
  view_->PostMessage(WM_QUENZ_JUMP, 1, 0);
  plat::PumpMessages(30);
  ASSERT_NE(QuenzEditor(QE_ZAI1), nullptr);
  EXPECT_EQ(QuenzEditor(QE_TYPES), nullptr);
  // The jump keeps the trade of the editor it came from: 474 is the construction materials command
  // of trade 3, and the next two jumps lead to 475 and 476 of the same trade.
  EXPECT_EQ(frame_->m_nZaiEditCmd, 474);
  EXPECT_EQ(made_.back().start.trade, 3);
  EXPECT_EQ(made_.back().start.jumpGroup, 5);
  EXPECT_EQ(made_.back().start.zaiKind, 1);
  // From the construction materials to the types (2), then to the names (3).
  g_nJumpType = 7;
  QuenzEditor(QE_ZAI1)->PostMessage(WM_CLOSE);
  view_->PostMessage(WM_QUENZ_JUMP, 2, 0);
  plat::PumpMessages(30);
  EXPECT_EQ(frame_->m_nZaiEditCmd, 475);
  QuenzEditor(QE_TYPES)->PostMessage(WM_CLOSE);
  view_->PostMessage(WM_QUENZ_JUMP, 3, 0);
  plat::PumpMessages(30);
  ASSERT_NE(QuenzEditor(QE_NAMES), nullptr);
  EXPECT_EQ(frame_->m_nZaiEditCmd, 476);
  EXPECT_EQ(g_nEditKind, 1);
  Cmd(ID_NAMES_LEAVE);
  // A later opening from the menu hands over the record of the earlier jump.
  Cmd(ID_ZAI3_4);
  // The trade comes from the menu command, while group 5, type 7 and kind 1 are still in the
  // globals from the jumps, since leaving an editor does not clear them.
  EXPECT_EQ(made_.back().start.trade, 4);
  EXPECT_EQ(made_.back().start.jumpGroup, 5);
  EXPECT_EQ(made_.back().start.jumpType, 7);
  EXPECT_EQ(made_.back().start.zaiKind, 1);
  EXPECT_EQ(frame_->m_nZaiEditCmd, 585);
}

TEST_F(QuenzShell, TogglesAndTheirCheckMarks) {
  Open();
  // Asks the frame for a command's state the way a menu does before it is shown. The result is 1
  // or 0 for a mark that was set either way, and -1 if nothing set it, so an unhandled command is
  // not taken for an unchecked one.
  auto check = [&](UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    frame_->OnUpdateCmdMsg(&ui);
    return ui.checkSet ? ui.checked : -1;
  };
  Cmd(ID_ZAI3_1);
  Double().aux[1] = 0;
  // The two comma commands share one value and act as a choice: with 2, command 5017 is marked and
  // 5016 is not.
  Double().comma = 2;
  EXPECT_EQ(check(467), 1);
  EXPECT_EQ(check(440), 0);
  EXPECT_EQ(check(5016), 0);
  EXPECT_EQ(check(5017), 1);
  // Each toggle flips its own entry: 467 takes aux[0] from 1 to 0, and 440 takes aux[1] from 0 to
  // 1.
  Cmd(467);
  Cmd(440);
  EXPECT_EQ(Double().aux[0], 0);
  EXPECT_EQ(Double().aux[1], 1);
  Double().aux[2] = 5;
  Cmd(40071);
  EXPECT_EQ(Double().aux[2], 1) << "any value other than 1 becomes 1";
  EXPECT_EQ(check(467), 0);
  Cmd(ID_NAMES_LEAVE);
  Cmd(ID_ZAI2_1);
  Double().aux[0] = 1;
  // Command 468 flips aux[0] for the types editor, as 467 did for the names editor, so the toggle
  // depends on which editor is open.
  Cmd(468);
  EXPECT_EQ(Double().aux[0], 0);
  EXPECT_EQ(g_nEditKind, 2);
}

TEST_F(QuenzShell, HierarchyOfThreeAsksTheListFirst) {
  Settings("[SYSTEM]\r\nKAISOU=3\r\n");
  Open();
  // With the hierarchy set to 3 a dialog comes before the list editor. No handler is registered
  // yet, so it is cancelled and no editor may be made.
  Cmd(ID_KOUJI2);
  EXPECT_EQ(driver_->opened(), std::vector<int>{11037});
  EXPECT_TRUE(made_.empty()) << "取消 opens nothing";
  driver_->On(11037, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
  Cmd(ID_KOUJI2);
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(made_[0].start.listChoice, 1) << "階層項目 is checked at opening";
  Cmd(ID_LIST_LEAVE);
  made_.clear();
  // No handler is left for the dialog, so a question here would be cancelled and made_ would stay
  // empty. One editor made with listChoice 0 shows that this command opens without asking.
  Cmd(ID_BIKOU2);
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(made_[0].start.listChoice, 0);
  EXPECT_EQ(made_[0].start.title, "備考設定");
  EXPECT_EQ(g_nEditKind, 2);
}

TEST_F(QuenzShell, MissingSystemFolderOpensTheInitialSettings) {
  Settings("");
  Put(kIni, "[DIR]\r\nPIRSEL=\r\n");
  Open();
  // Gives messages posted during the opening time to run, so that the warning and the dialog after
  // it are complete before they are checked.
  plat::PumpMessages(50);
  ASSERT_FALSE(boxes_->boxes().empty());
  EXPECT_EQ(boxes_->boxes()[0].caption, "環境PATH ERR");
  EXPECT_EQ(driver_->opened(), std::vector<int>{102}) << "the sheet 動作環境, its first page ドﾗｲﾌﾞ";
}

// The sound helper ends with the window, unless the window handed over to the launcher.
TEST_F(QuenzShell, SoundHelperEndsWithTheWindowOnly) {
  for (bool toLauncher : {false, true}) {
    SCOPED_TRACE(toLauncher);
    CWnd sound;
    // A plain window with the helper's title is enough to play the helper, as nothing else about
    // it is set up.
    ASSERT_TRUE(sound.CreateEx(0, nullptr, QUENZ_SOUND_TITLE, WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));
    plat::test::InstallChildProgram(Host(std::string(kStart) + "\\start"));
    const std::string record = Host("C:\\record.txt");
    // The variable must be set before the launcher starts, because a child process gets its
    // environment when it is created. It names the file in which the child leaves its record.
    setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
    Open();
    if (toLauncher) {
      Cmd(ID_STARTSCREEN);
      EXPECT_FALSE(FrameAlive());
      char value[100] = {};
      ASSERT_TRUE(GetOmbrikLog("END", value));
      EXPECT_STREQ(value, "NOTHING");
      const auto rec = plat::test::WaitForChildRecord(record, 60000);
      EXPECT_FALSE(rec.empty()) << "the launcher was started";
    } else {
      CloseFrame();
    }
    // Pumping lets a close message posted to the helper's window arrive before the check. The
    // window must be gone after a normal close and still exist after the change to the launcher.
    plat::PumpMessages(50);
    EXPECT_EQ(IsWindow(sound.m_hWnd) != FALSE, toLauncher);
    // In the launcher round the window survives and is destroyed here, so no window with the
    // helper's title is left for later tests to find.
    if (IsWindow(sound.m_hWnd)) sound.DestroyWindow();
    CloseFrame();
    unsetenv("ULDRA_CHILD_RECORD");
  }
}

}  // namespace
