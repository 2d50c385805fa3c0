// The launcher's windows as the user meets them: the menu and toolbar of the set, the
// title, the environment warning, the start password and its change, the option dialog,
// the animation timer.
#include "mainfrm.h"
#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/resources.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "startapp.h"
#include "startfixture.h"
#include "startids.h"
#include "startpassword.h"
#include "startsettings.h"
#include "startview.h"
#include "tirnel3/settings.h"
#include "plat/poweroff.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "uldratest/uitest.h"
#include "startbackup.h"

// One application object serves every test of this program, so what a test leaves in it, such as
// m_soundWnd, is still there for the next one. That is why the sound tests set the member back to
// null.
CStartApp theApp;

namespace {

// Runs the real launcher window inside the test process. Message boxes are recorded by boxes_ and
// dialogs are answered by handlers registered with driver_, so a test must register its handlers
// before the step that opens the dialog, often before Open itself.
class StartWindowTest : public StartFixture {
 protected:
  // The base class comes first because SetKaizoudoIni stores into the private installation it sets
  // up.
  void SetUp() override {
    StartFixture::SetUp();
    boxes_ = std::make_unique<plat::MessageBoxScript>();
    driver_ = std::make_unique<plat::test::DialogDriver>();
    // The test screen is narrow: the resolution notice has a test of its own.
    SetKaizoudoIni(0);
  }
  // The window is closed while the box script and the dialog driver are still in place, so that
  // whatever closing brings up still meets them. The queue is then emptied, quit message included,
  // so that the next test does not start with it.
  void TearDown() override {
    if (frame_ && IsWindow(frameHwnd_)) ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    plat::PumpMessages();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    driver_.reset();
    boxes_.reset();
    StartFixture::TearDown();
  }
  // Opens the launcher's window as the program does after its start-up steps, and lets
  // the posted start-up commands run.
  void Open(const char* cmdLine = "") {
    // The settings go in before the window is made, since the menu set, title and password step
    // depend on them. A command line of "1" means a return from another program and skips the
    // password.
    TheStartSettings() = ReadStartSettings(cmdLine);
    ASSERT_TRUE(theApp.OpenStartWindow());
    frame_ = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    frameHwnd_ = frame_->m_hWnd;
    // Start-up dialogs have been answered by the time this returns, so a test can check their
    // results straight after Open.
    plat::PumpMessages(100);
  }
  // Closes the window as the user does; the program's quit message is dropped.
  void CloseFrame() {
    ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    MSG m;
    // A quit message left in the queue would be met by the next Open of the same test.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
  // Asks by the saved handle and not through frame_, because the frame object may be gone once its
  // window is closed.
  bool FrameAlive() { return IsWindow(frameHwnd_) != FALSE; }
  // Lets the messages run until the launcher has taken `player` as the sound player's window.
  bool PlayerTaken(HWND player) {
    // The look-up runs from a timer, so messages must be pumped between the checks or the player
    // would not be noticed.
    return plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return theApp.m_soundWnd == player;
    }, 60000);
  }
  // Reads the top level only, by position, because an entry that opens a popup has no command
  // number to ask by. Without a menu the list is empty.
  std::vector<std::string> MenuTexts() {
    std::vector<std::string> texts;
    CMenu* menu = frame_->GetMenu();
    for (UINT i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
      char buf[64] = {};
      menu->GetMenuString(i, buf, sizeof buf, MF_BYPOSITION);
      texts.push_back(buf);
    }
    return texts;
  }
  std::vector<unsigned> ToolbarCommands() {
    std::vector<unsigned> ids;
    for (int i = 0; i < frame_->ToolBar().GetCount(); ++i) ids.push_back(frame_->ToolBar().GetItemID(i));
    return ids;
  }
  // Null when the active view is not a CStartView.
  CStartView* View() { return dynamic_cast<CStartView*>(frame_->GetActiveView()); }

  std::unique_ptr<plat::MessageBoxScript> boxes_;
  std::unique_ptr<plat::test::DialogDriver> driver_;
  CMainFrame* frame_ = nullptr;
  HWND frameHwnd_ = nullptr;
};

const char kPirsel[] = "[DIR]\r\nPIRSEL=C:\\ULDRA\\\r\n";

// Lowest byte first, as bitmap headers store numbers: Le(40, 4) gives the bytes 28 00 00 00 in
// hex.
std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += (char)((v >> (8 * i)) & 0xFF);
  return s;
}

// A 24-bit bitmap file of 2 x 2 pixels, bottom-up: rows given top first as B, G, R bytes.
std::string Bitmap2x2(const std::string& top, const std::string& bottom) {
  // A bitmap row must fill a multiple of four bytes. Two pixels take 6 bytes, so 2 more are added,
  // and both rows together make 16.
  const std::string pad(2, '\0');
  const std::string bits = bottom + pad + top + pad;
  // The 40-byte info header: its size, width, height, one plane, 24 bits a pixel, no compression,
  // the 16 bytes of pixels, and zeros for the rest. The positive height is what makes the rows run
  // bottom-up.
  const std::string info = Le(40, 4) + Le(2, 4) + Le(2, 4) + Le(1, 2) + Le(24, 2) + Le(0, 4) +
                           Le((uint32_t)bits.size(), 4) + Le(0, 4) + Le(0, 4) + Le(0, 4) + Le(0, 4);
  // The file header takes 14 bytes, so the pixels begin at 14 + 40 = 54 and the whole file is 14 +
  // 40 + 16 = 70 bytes long.
  return "BM" + Le((uint32_t)(14 + info.size() + bits.size()), 4) + Le(0, 4) + Le(54, 4) + info + bits;
}

// These settings together select menu set 139, with five entries and no help. The toolbar has to
// offer the same five commands in the same order.
TEST_F(StartWindowTest, MenuToolbarAndTitleOfTheInstallation) {
  WriteSettings("[SYSTEM]\r\nTITLE=積算システム\r\nDESIGNER=1\r\nPRODACT=518\r\n形式ｻﾎﾟｰﾄ=0\r\nHELP_FILE=0\r\n");
  Open();
  EXPECT_EQ(frame_->MenuSet(), 139);
  EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"単票見積/請求書作成", "図面", "基本構成設定", "時計", "積算終了"}));
  EXPECT_EQ(ToolbarCommands(), (std::vector<unsigned>{ID_TANPYOU, ID_ZUMEN, ID_KIHON, ID_CLOCK, ID_LEAVE}));
  CString title;
  frame_->GetWindowText(title);
  EXPECT_EQ(std::string(title.c_str()), "積算システム");
  EXPECT_EQ(frame_->StatusBar().GetCount(), 5);
  EXPECT_TRUE(boxes_->boxes().empty());
  // Opening the window with a valid environment also creates the data folders. The test without an
  // environment checks the opposite.
  EXPECT_TRUE(plat::IsDirectory("C:\\ULDRA\\MASTER\\建築\\4"));
  EXPECT_TRUE(driver_->opened().empty()) << "no password set, no dialog";
}

// With no further settings the launcher shows set 129, which has the help entry and the print
// popup that set 139 lacks.
TEST_F(StartWindowTest, FullSetWithHelpAndPrintPopup) {
  WriteSettings("");
  Open();
  EXPECT_EQ(frame_->MenuSet(), 129);
  EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"見積書作成", "請求書作成", "単票見積/請求書作成", "印刷",
                                                   "印刷形式編集", "基本構成設定", "時計", "ヘルプ", "積算終了"}));
  EXPECT_EQ(ToolbarCommands().size(), 10u);
  // Positions count from 0, so 3 is the fourth entry, 印刷.
  CMenu* print = frame_->GetMenu()->GetSubMenu(3);
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->GetMenuItemID(0), (UINT)ID_PRINT_MITSU);
  EXPECT_EQ(print->GetMenuItemID(1), (UINT)ID_PRINT_SEIKYUU);
}

TEST_F(StartWindowTest, NoEnvironmentWarnsAndStartsTheSettingsProgram) {
  // Written directly, because WriteSettings would put in the system folder whose absence is tested
  // here.
  suite_->Write("C:\\ULDRA\\start\\pirsel1.ini", "[SYSTEM]\r\nDEBUG=0\r\n");
  // The recording child stands in for the settings program. Its record is the proof that it was
  // started.
  InstallKid("C:\\ULDRA\\quenz\\quenz");
  Open();
  plat::PumpMessages(200);
  // Only the first two boxes and their order are fixed; further ones are allowed.
  ASSERT_GE(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[0].caption, "環境PATH ERR");
  EXPECT_EQ(boxes_->boxes()[1].caption, "警告");
  EXPECT_EQ(boxes_->boxes()[1].text, "環境ファイルがありません\n最初に環境ファイルを作成して下さい");
  EXPECT_FALSE(WaitForRecord().empty()) << "quenz was started";
  plat::PumpMessages(100);
  EXPECT_FALSE(FrameAlive()) << "the launcher handed over";
  EXPECT_FALSE(plat::IsDirectory("C:\\ULDRA\\BMP")) << "no folder is made";
}

// The password is compared with regard to case, so "pw1" is refused and "Pw1" accepted. One
// handler call makes both attempts in the same dialog, so tries stays 1 unless the launcher opens
// the dialog a second time.
TEST_F(StartWindowTest, WrongPasswordThenRight) {
  WriteSettings("");
  ASSERT_TRUE(SetPaswordIni(1, "Pw1"));
  int tries = 0;
  driver_->On(IDD_PASWORD, [&](CDialog& dlg) {
    plat::test::SetControlText(dlg, IDC_PASWORD_EDIT, "pw1");
    plat::test::PressButton(dlg, IDOK);
    ++tries;
    plat::test::SetControlText(dlg, IDC_PASWORD_EDIT, "Pw1");
    plat::test::PressButton(dlg, IDOK);
  });
  Open();
  EXPECT_EQ(tries, 1);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "ﾊﾟｽﾜｰﾄﾞが違います。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "ﾊﾟｽﾜｰﾄﾞ");
  EXPECT_TRUE(driver_->unanswered().empty());
  EXPECT_TRUE(FrameAlive());
}

TEST_F(StartWindowTest, NoPasswordWhenBackFromAnotherProgram) {
  WriteSettings("");
  ASSERT_TRUE(SetPaswordIni(1, "Pw1"));
  // Start number 1 is enough to skip the dialog even though a password is stored.
  Open("1");
  EXPECT_TRUE(driver_->opened().empty());
  EXPECT_TRUE(FrameAlive());
}

TEST_F(StartWindowTest, CancelledPasswordClosesTheClockAndEnds) {
  WriteSettings("");
  ASSERT_TRUE(SetPaswordIni(1, "Pw1"));
  // A window of this test with the clock's title stands in for the clock program, which the
  // launcher recognises by that title.
  CWnd clock;
  ASSERT_TRUE(clock.CreateEx(0, nullptr, "時計", WS_OVERLAPPED | WS_CAPTION, RECT{0, 0, 100, 50}, nullptr, 0));
  // The handle is copied now because the CWnd no longer holds it once its window is closed.
  HWND clockHwnd = clock.m_hWnd;
  // The sound player stands in as a window of this test; ending it closes the window.
  CWnd player;
  ASSERT_TRUE(player.CreateEx(0, nullptr, "KORVIN-SOUND", WS_OVERLAPPED | WS_CAPTION, RECT{0, 0, 100, 50}, nullptr, 0));
  HWND playerHwnd = player.m_hWnd;
  // Set directly, so the cancel path has a known player to end without any look-up before it.
  theApp.m_soundWnd = playerHwnd;
  driver_->On(IDD_PASWORD, [](CDialog& dlg) { plat::test::PressButton(dlg, IDCANCEL); });
  Open();
  plat::PumpMessages(100);
  EXPECT_FALSE(IsWindow(clockHwnd));
  EXPECT_FALSE(IsWindow(playerHwnd)) << "the sound player was ended";
  EXPECT_EQ(theApp.m_soundWnd, nullptr);
  EXPECT_FALSE(FrameAlive());
}

TEST_F(StartWindowTest, SoundPlayerIsLookedForAfterTheWindowIsUp) {
  WriteSettings("");
  Open("1");
  ASSERT_TRUE(IsWindowVisible(frameHwnd_));
  // No player runs and none can be started here: the look-up returns at once and a timer
  // goes on looking while the window answers.
  theApp.m_soundWnd = nullptr;
  // Pending with no window means that the look-up is still going on. Finding the player must set
  // m_soundWnd and clear the pending flag.
  theApp.LookForSoundPlayer();
  EXPECT_TRUE(theApp.m_soundPending);
  EXPECT_EQ(theApp.m_soundWnd, nullptr);
  // The player's window turns up a moment later and is taken.
  CWnd player;
  ASSERT_TRUE(player.CreateEx(0, nullptr, "KORVIN-SOUND", WS_OVERLAPPED | WS_CAPTION, RECT{0, 0, 100, 50}, nullptr, 0));
  EXPECT_TRUE(PlayerTaken(player.m_hWnd));
  EXPECT_FALSE(theApp.m_soundPending);
  player.DestroyWindow();
  theApp.m_soundWnd = nullptr;
}

// Once the look-up has given up, m_soundWnd stays null, so leaving cannot rely on it and has to
// look for the player's window again. Otherwise a late player would outlive the launcher.
TEST_F(StartWindowTest, APlayerThatComesAfterTheLookGaveUpEndsWithTheLauncher) {
  WriteSettings("[SYSTEM]\r\nﾊﾞｯｸｱｯﾌﾟINFO=0:,0,0,0,0\r\n");
  Open("1");
  // No player can be started here: the launcher looks for its window for a few seconds
  // and then goes on without it.
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    // Both flags must be clear: the start is no longer waiting and the look-up is no longer
    // running. Either one alone could be false while the other step is still to come.
    plat::PumpMessages(20);
    return !theApp.m_soundStartDue && !theApp.m_soundPending;
  }, 60000));
  ASSERT_EQ(theApp.m_soundWnd, nullptr);
  // The player it started registers late, as on a busy machine.
  CWnd player;
  ASSERT_TRUE(player.CreateEx(0, nullptr, "KORVIN-SOUND", WS_OVERLAPPED | WS_CAPTION, RECT{0, 0, 100, 50}, nullptr, 0));
  const HWND playerHwnd = player.m_hWnd;
  // With the flag at 0 leaving asks no power-off question, so no dialog handler is needed.
  TheStartSettings().powerOffFlag = 0;
  ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->ToolBar(), ID_LEAVE));
  plat::PumpMessages(200);
  EXPECT_FALSE(IsWindow(playerHwnd)) << "the sound player was ended";
  EXPECT_FALSE(FrameAlive());
  // TearDown looks at frame_ first, so clearing it keeps TearDown away from the window that has
  // already closed.
  frame_ = nullptr;
  MSG m;  // the program's quit message
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
}

// Follows the two flags through their order: m_soundStartDue until the message loop runs, then
// m_soundPending while the timer looks, then neither once m_soundWnd is set.
TEST_F(StartWindowTest, SoundPlayerStartWaitsForTheMessageLoop) {
  WriteSettings("");
  Open("1");
  // Asked for at start-up, the start waits for the message loop; once it runs, the
  // look-up goes on from its timer and takes the player's window when it turns up.
  theApp.m_soundWnd = nullptr;
  theApp.StartSoundPlayerSoon();
  EXPECT_TRUE(theApp.m_soundStartDue);
  EXPECT_FALSE(theApp.m_soundPending);
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    return !theApp.m_soundStartDue;
  }, 60000));
  CWnd player;
  ASSERT_TRUE(player.CreateEx(0, nullptr, "KORVIN-SOUND", WS_OVERLAPPED | WS_CAPTION, RECT{0, 0, 100, 50}, nullptr, 0));
  EXPECT_TRUE(PlayerTaken(player.m_hWnd));
  // Forgets the player while its window stays open, so the second round has to find it anew.
  theApp.m_soundWnd = nullptr;
  // Closing before the loop ran still starts and looks for the player, so that it is
  // ended with the launcher: here it is found at once.
  theApp.StartSoundPlayerSoon();
  ASSERT_TRUE(theApp.m_soundStartDue);
  // Does the waiting start and the look-up at once, without the message loop, and leaves both
  // flags clear.
  theApp.FinishSoundLookup();
  EXPECT_FALSE(theApp.m_soundStartDue);
  EXPECT_FALSE(theApp.m_soundPending);
  EXPECT_EQ(theApp.m_soundWnd, player.m_hWnd);
  // Gives a timer left over from StartSoundPlayerSoon the time to fire, which would show as a
  // changed window or flag.
  plat::PumpMessages(50);
  EXPECT_EQ(theApp.m_soundWnd, player.m_hWnd) << "no second start from a stale timer";
  player.DestroyWindow();
  theApp.m_soundWnd = nullptr;
}

// "PW1" differs from the stored "Pw1" only in case, so the change button answers with a box. The
// right password then opens the change dialog, which is cancelled after a new password was typed
// in.
TEST_F(StartWindowTest, PasswordChangeRefusedOrCancelledStoresNothing) {
  WriteSettings("");
  ASSERT_TRUE(SetPaswordIni(1, "Pw1"));
  driver_->On(IDD_PASWORD, [](CDialog& dlg) {
    // A wrong current password opens no change dialog and the password dialog stays.
    plat::test::SetControlText(dlg, IDC_PASWORD_EDIT, "PW1");
    plat::test::PressButton(dlg, IDC_PASWORD_CHANGE);
    plat::test::SetControlText(dlg, IDC_PASWORD_EDIT, "Pw1");
    plat::test::PressButton(dlg, IDC_PASWORD_CHANGE);
  });
  driver_->On(IDD_PASWORD_HENKOU, [](CDialog& dlg) {
    plat::test::SetControlText(dlg, IDC_PASWORD_EDIT, "New");
    plat::test::PressButton(dlg, IDCANCEL);
  });
  Open();
  // The password dialog is listed once although it was used twice, and the re-entry dialog is
  // absent because the change was cancelled before it.
  EXPECT_EQ(driver_->opened(), (std::vector<int>{IDD_PASWORD, IDD_PASWORD_HENKOU}));
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "ﾊﾟｽﾜｰﾄﾞが違います。");
  EXPECT_EQ(StartPasswordMatches("Pw1"), 1);
  EXPECT_EQ(StartPasswordMatches("New"), 0);
  EXPECT_TRUE(FrameAlive()) << "the launcher continues as after 了解";
}

// The full path of a change: current password, new password, re-entry. The new one is stored only
// when the re-entry agrees, and the launcher then goes on without asking for it again.
TEST_F(StartWindowTest, PasswordChangeStoredAfterReentry) {
  WriteSettings("");
  ASSERT_TRUE(SetPaswordIni(1, "Pw1"));
  driver_->On(IDD_PASWORD, [](CDialog& dlg) {
    plat::test::SetControlText(dlg, IDC_PASWORD_EDIT, "Pw1");
    plat::test::PressButton(dlg, IDC_PASWORD_CHANGE);
  });
  driver_->On(IDD_PASWORD_HENKOU, [](CDialog& dlg) {
    plat::test::SetControlText(dlg, IDC_PASWORD_EDIT, "a b");
    plat::test::PressButton(dlg, IDOK);  // refused: a blank
    // A comma is allowed. It also shows that the password is stored and read back whole, not cut
    // at the comma.
    plat::test::SetControlText(dlg, IDC_PASWORD_EDIT, "New,2");
    plat::test::PressButton(dlg, IDOK);
  });
  driver_->On(IDD_PASWORD_SAINYUU, [](CDialog& dlg) {
    plat::test::SetControlText(dlg, IDC_PASWORD_EDIT, "New,2");
    plat::test::PressButton(dlg, IDOK);
  });
  Open();
  EXPECT_EQ(driver_->opened(), (std::vector<int>{IDD_PASWORD, IDD_PASWORD_HENKOU, IDD_PASWORD_SAINYUU}));
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].caption, "ﾊﾟｽﾜｰﾄﾞの変更");
  EXPECT_EQ(boxes_->boxes()[0].text, "「ｽﾍﾟｰｽ」,「\"」をﾊﾟｽﾜｰﾄﾞに使うことはできません。");
  EXPECT_EQ(StartPasswordMatches("New,2"), 1);
  EXPECT_TRUE(FrameAlive());
}

// "Neu" differs from "New" in its last letter. The mismatch gives one box, the stored password
// stays as it was, and the start still continues.
TEST_F(StartWindowTest, PasswordChangeWithDifferentReentryStoresNothing) {
  WriteSettings("");
  ASSERT_TRUE(SetPaswordIni(1, "Pw1"));
  driver_->On(IDD_PASWORD, [](CDialog& dlg) {
    plat::test::SetControlText(dlg, IDC_PASWORD_EDIT, "Pw1");
    plat::test::PressButton(dlg, IDC_PASWORD_CHANGE);
  });
  driver_->On(IDD_PASWORD_HENKOU, [](CDialog& dlg) {
    plat::test::SetControlText(dlg, IDC_PASWORD_EDIT, "New");
    plat::test::PressButton(dlg, IDOK);
  });
  driver_->On(IDD_PASWORD_SAINYUU, [](CDialog& dlg) {
    plat::test::SetControlText(dlg, IDC_PASWORD_EDIT, "Neu");
    plat::test::PressButton(dlg, IDOK);
  });
  Open();
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "再入力したﾊﾟｽﾜｰﾄﾞが違います。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "再入力ｴﾗｰ");
  EXPECT_EQ(StartPasswordMatches("Pw1"), 1);
  EXPECT_TRUE(FrameAlive()) << "the launcher continues";
}

TEST_F(StartWindowTest, LayoutOptionStoredWithItsCopies) {
  WriteSettings("");
  Open();
  suite_->Write("C:\\ULDRA\\LAYOUT\\表紙.lyt", "cover");
  driver_->On(IDD_EXOPTION, [](CDialog& dlg) {
    // The two copy choices exclude each other: common to standard can be chosen only with the
    // per-group layout ticked, and the other direction only without it.
    EXPECT_FALSE(dlg.GetDlgItem(IDC_EXOPT_COMMON_TO_STD)->IsWindowEnabled());
    plat::test::SetCheck(dlg, IDC_EXOPT_PERGROUP, BST_CHECKED);
    EXPECT_TRUE(dlg.GetDlgItem(IDC_EXOPT_COMMON_TO_STD)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_EXOPT_STD_TO_COMMON)->IsWindowEnabled());
    plat::test::SetCheck(dlg, IDC_EXOPT_COMMON_TO_STD, BST_CHECKED);
    plat::test::PressButton(dlg, IDOK);
  });
  // Posted and not sent, so the dialog opens from the message loop, as it does for a menu choice.
  frame_->PostMessage(WM_COMMAND, ID_EXOPTION);
  plat::PumpMessages(100);
  EXPECT_EQ(GetExOptionIni(1), 1);
  // The copy keeps the name and adds 1 to the extension, so 表紙.lyt becomes 表紙.lyt1 with the same
  // content.
  EXPECT_EQ(suite_->Read("C:\\ULDRA\\LAYOUT\\表紙.lyt1"), "cover");

  // Cancelling the second time must leave the stored 1 alone.
  driver_->On(IDD_EXOPTION, [](CDialog& dlg) { plat::test::PressButton(dlg, IDCANCEL); });
  frame_->PostMessage(WM_COMMAND, ID_EXOPTION);
  plat::PumpMessages(100);
  EXPECT_EQ(GetExOptionIni(1), 1);
}

TEST_F(StartWindowTest, ResolutionNoticeOnANarrowScreenUntilTicked) {
  if (GetSystemMetrics(SM_CXSCREEN) >= 1000) GTEST_SKIP() << "the test screen is wide";
  WriteSettings("");
  // Takes back the 0 that SetUp stores to keep the notice out of the other tests.
  SetKaizoudoIni(1);
  driver_->On(IDD_KAIZOUDO, [](CDialog& dlg) { plat::test::PressButton(dlg, IDOK); });
  Open();
  EXPECT_EQ(driver_->opened(), std::vector<int>{IDD_KAIZOUDO});
  EXPECT_EQ(GetKaizoudoIni(), 1) << "not ticked: shown again next time";
  CloseFrame();

  driver_->On(IDD_KAIZOUDO, [](CDialog& dlg) {
    plat::test::SetCheck(dlg, IDC_KAIZOUDO_NOMORE, BST_CHECKED);
    plat::test::PressButton(dlg, IDOK);
  });
  Open();
  // The driver's list runs on over both openings, so the second notice makes it two entries long.
  EXPECT_EQ(driver_->opened(), (std::vector<int>{IDD_KAIZOUDO, IDD_KAIZOUDO}));
  EXPECT_EQ(GetKaizoudoIni(), 0);
}

// The launcher looks for a window titled 基本構成設定 before it starts the program. If there is one,
// nothing is started and the launcher stays; if not, quenz is started and the launcher closes.
TEST_F(StartWindowTest, RunningSettingsProgramFoundByItsTitle) {
  WriteSettings("");
  InstallKid("C:\\ULDRA\\quenz\\quenz");
  Open();
  CWnd kihon;
  ASSERT_TRUE(kihon.CreateEx(0, nullptr, "基本構成設定", WS_OVERLAPPED | WS_CAPTION, RECT{0, 0, 100, 50}, nullptr, 0));
  // Counted after Open, so that programs started during start-up do not matter.
  const size_t before = StartedCount();
  frame_->PostMessage(WM_COMMAND, ID_KIHON);
  // A wrong second start needs time to show, hence the longer pumping before the count is
  // compared.
  plat::PumpMessages(300);
  EXPECT_EQ(StartedCount(), before) << "not started a second time";
  EXPECT_TRUE(FrameAlive());
  kihon.DestroyWindow();
  frame_->PostMessage(WM_COMMAND, ID_KIHON);
  plat::PumpMessages(100);
  EXPECT_FALSE(WaitForRecord().empty());
  plat::PumpMessages(100);
  EXPECT_FALSE(FrameAlive()) << "handed over";
}

TEST_F(StartWindowTest, RightClickMenu) {
  WriteSettings("");
  InstallKid("C:\\ULDRA\\varo3\\varo3");
  Open();
  std::vector<UINT> items;
  UINT answer = ID_CANCEL_POPUP;
  // Takes the place of the user at the popup menu: it notes the entries and returns the chosen
  // command. It reads answer by reference, so changing that variable changes the next choice.
  plat::SetPopupMenuAnswerer([&](HMENU m, int, int) {
    items.clear();
    for (int i = 0; i < GetMenuItemCount(m); ++i) items.push_back(GetMenuItemID(m, i));
    return answer;
  });
  const size_t before = StartedCount();
  ::SendMessage(View()->m_hWnd, WM_RBUTTONDOWN, 0, MAKELPARAM(20, 30));
  plat::PumpMessages(200);
  // A 0 is a separator, and 0xFFFFFFFF is what GetMenuItemID gives for an entry that opens a
  // submenu.
  EXPECT_EQ(items, (std::vector<UINT>{ID_CANCEL_POPUP, 0, ID_MITSUMORI, ID_SEIKYUU, 0xFFFFFFFFu, ID_KIHON, 0,
                                      ID_LEAVE}));
  EXPECT_EQ(StartedCount(), before) << "a cancelled menu starts nothing";
  EXPECT_TRUE(FrameAlive());
  answer = ID_SEIKYUU;
  ::SendMessage(View()->m_hWnd, WM_RBUTTONDOWN, 0, MAKELPARAM(20, 30));
  plat::PumpMessages(100);
  // The answerer refers to local variables, so it must be removed before they go out of scope.
  plat::SetPopupMenuAnswerer(nullptr);
  EXPECT_FALSE(WaitForRecord().empty());
  plat::PumpMessages(100);
  EXPECT_FALSE(FrameAlive());
}

TEST_F(StartWindowTest, StartPictureStretchedOverTheViewWithTheBadgeInItsPlace) {
  // Blue and white on top, red and green below; the badge plain yellow.
  const std::string picture = Bitmap2x2(std::string("\xFF\x00\x00\xFF\xFF\xFF", 6),
                                        std::string("\x00\x00\xFF\x00\xFF\x00", 6));
  // The length is given because the zero byte in front would otherwise end the text at once. The
  // bytes run blue, green, red, so this is yellow.
  const std::string yellow(std::string("\x00\xFF\xFF", 3));
  suite_->Write("C:\\ULDRA\\start\\bmp\\start_no_anime.bmp", picture);
  // The badge's place lies in the green quarter of the picture, so yellow there means the badge
  // was drawn and green means it was left out. The cut file keeps 60 of its 70 bytes, which is
  // both headers but only 6 of the 16 pixel bytes.
  struct Case {
    const char* what;
    std::string badge;  // empty: no file
    COLORREF want;      // in the badge's place (the picture's bottom right there)
  } cases[] = {{"badge", Bitmap2x2(yellow + yellow, yellow + yellow), RGB(255, 255, 0)},
               {"no badge file", "", RGB(0, 255, 0)},
               {"cut badge file", Bitmap2x2(yellow + yellow, yellow + yellow).substr(0, 60), RGB(0, 255, 0)}};
  for (const Case& c : cases) {
    WriteSettings("[ANIME]\r\nｱﾆﾒ有り=0\r\n[SYSTEM]\r\nﾃﾞｼﾞﾀｲｻﾞ=1\r\n");
    // The badge file of the case before would otherwise still be there for the case without one.
    DeleteFile("C:\\ULDRA\\start\\bmp\\startd.bmp");
    if (!c.badge.empty()) suite_->Write("C:\\ULDRA\\start\\bmp\\startd.bmp", c.badge);
    Open();
    HWND view = View()->m_hWnd;
    RECT client;
    ::GetClientRect(view, &client);
    const int w = client.right, h = client.bottom;
    ASSERT_GT(w, 100);
    // Sampled close to the corners, where stretching leaves the four source pixels as plain
    // colours.
    EXPECT_EQ(plat::test::WindowPixel(view, 2, 2), RGB(0, 0, 255)) << c.what;
    EXPECT_EQ(plat::test::WindowPixel(view, w - 3, 2), RGB(255, 255, 255)) << c.what;
    EXPECT_EQ(plat::test::WindowPixel(view, 2, h - 3), RGB(255, 0, 0)) << c.what;
    EXPECT_EQ(plat::test::WindowPixel(view, w - 3, h - 3), RGB(0, 255, 0)) << c.what;
    const RECT badge = DigitizerBadgeRect(w, h);
    EXPECT_EQ(plat::test::WindowPixel(view, (badge.left + badge.right) / 2, (badge.top + badge.bottom) / 2), c.want)
        << c.what;
    // Just right of the badge the picture must show again, so the badge has not been drawn wider
    // than its rectangle.
    EXPECT_EQ(plat::test::WindowPixel(view, badge.right + 2, (badge.top + badge.bottom) / 2), RGB(0, 255, 0))
        << c.what;
    CloseFrame();
  }
}

// The position moves only through timer messages, so it advances while messages are pumped.
// Switching off must stop it, and the stored setting is checked only after the close, when the
// view writes it.
TEST_F(StartWindowTest, AnimationTimerWalksAndSwitchIsKept) {
  WriteSettings("[ANIME]\r\nMODE=0,80,20,20,45,30,20\r\n");
  Open();
  CStartView* view = View();
  ASSERT_NE(view, nullptr);
  plat::PumpMessages(400);
  EXPECT_GT(view->Anime().position(), 2);
  frame_->PostMessage(WM_COMMAND, ID_ANIME_SWITCH);
  plat::PumpMessages(50);
  EXPECT_EQ(view->Anime().on(), 0);
  // Taken after the switch has been handled, so any later difference means that the timer still
  // walks.
  const int stopped = view->Anime().position();
  plat::PumpMessages(200);
  EXPECT_EQ(view->Anime().position(), stopped);
  CloseFrame();
  EXPECT_EQ(GetAnimeDispIni(), 0) << "the switch is written back when the view goes";
}

}  // namespace

// Every text of the launcher's dialogs shows whole: a label's lines, wrapped at its width,
// fit its height, and a check box's caption fits beside its box.
TEST_F(StartWindowTest, DialogTextsFitTheirControls) {
  WriteSettings("");
  Open("1");
  for (int id : {IDD_PASWORD, IDD_PASWORD_HENKOU, IDD_PASWORD_SAINYUU, IDD_KAIZOUDO, IDD_EXOPTION, IDD_SHUURYOU,
                 IDD_DENGEN_SETSUDAN}) {
    SCOPED_TRACE(id);
    const plat::DialogTemplate* t = plat::FindDialogResource(id);
    ASSERT_NE(t, nullptr);
    CDialog dlg;
    // Created without a modal loop, so the dialog needs no handler and stays open while its texts
    // are measured.
    ASSERT_TRUE(dlg.Create((UINT)id, frame_));
    // The dialogs' texts are drawn in the 9-point gothic face, 12 pixels high.
    HDC dc = ::GetDC(dlg.m_hWnd);
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
    HGDIOBJ old = SelectObject(dc, font);
    for (int i = 0; i < t->itemCount; ++i) {
      const plat::DlgItem& it = t->items[i];
      // Only left-aligned labels and automatic check boxes are measured; other controls and items
      // without text are passed over.
      const bool label = it.cls == plat::CTL_STATIC && (it.style & SS_TYPEMASK) == SS_LEFT;
      const bool check = it.cls == plat::CTL_BUTTON && (it.style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
      if (!it.text || (!label && !check)) continue;
      RECT r = {it.x, it.y, it.x + it.cx, it.y + it.cy};
      // Template sizes are in dialog units and must become pixels before they are compared with
      // measured text.
      dlg.MapDialogRect(&r);
      // A check box gives up 20 pixels of its width to the box itself.
      const int width = r.right - r.left - (check ? 20 : 0), height = r.bottom - r.top;
      int lines = 0, lineHeight = 0;
      std::string text = it.text;
      // Goes through the text line by line. The comparison includes the end of the text, so a line
      // break at the very end still counts an empty last line.
      for (size_t from = 0; from <= text.size();) {
        size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size();
        SIZE size{};
        GetTextExtentPoint32(dc, text.c_str() + from, (int)(to - from), &size);
        // Rounds up to whole wrapped lines: a text 250 pixels wide in a label of 100 needs (250 +
        // 99) / 100 = 3. An empty line still counts as one.
        lines += check ? 1 : (int)std::max<long>(1, (size.cx + width - 1) / width);
        if (check) EXPECT_LE(size.cx, width) << it.text;
        lineHeight = std::max<int>(lineHeight, (int)size.cy);
        from = to + 1;
      }
      EXPECT_LE(lines * lineHeight, height) << it.text << ": " << lines << " lines of " << lineHeight;
    }
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    ::ReleaseDC(dlg.m_hWnd, dc);
    dlg.DestroyWindow();
  }
}

namespace {

// 積算終了 from the toolbar: the power-off questions, the clock closed, the launcher ended
// and, when chosen, one power-off request made after WM_CLOSE was posted.
TEST_F(StartWindowTest, LeavingWithAndWithoutPowerOff) {
  enum Notice { kNone, kUnticked, kTicked };
  // Each row gives the stored state, the user's answers and the expected outcome. In "notice
  // ticked" nothing is agreed yet, so OK brings up the notice; ticking it leads to one request and
  // stores 1. In "agreed before" the stored 1 skips the notice and the request follows at once.
  struct Case {
    const char* name;
    int powerOffFlag, shutdown;
    int shuuryou;  // button pressed in 149, 0: the dialog must not open
    int key;       // typed in 149 instead of a press (VK_RETURN, VK_ESCAPE), 0: none
    Notice notice;
    bool refuse;
    int requests, shutdownAfter;
  } cases[] = {
      {"flag 0", 0, 0, 0, 0, kNone, false, 0, 0},
      {"agreed before", 1, 1, IDOK, 0, kNone, false, 1, 1},
      {"いいえ", 1, 0, IDCANCEL, 0, kNone, false, 0, 0},
      {"notice unticked", 1, 0, IDOK, 0, kUnticked, false, 0, 0},
      {"notice ticked", 1, 0, IDOK, 0, kTicked, false, 1, 1},
      {"refused", 1, 1, IDOK, 0, kNone, true, 1, 1},
      // Enter answers the default button いいえ, as Esc does: the computer stays on.
      {"Enter", 1, 1, IDCANCEL, VK_RETURN, kNone, false, 0, 1},
      {"Esc", 1, 1, IDCANCEL, VK_ESCAPE, kNone, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings("[SYSTEM]\r\nﾊﾞｯｸｱｯﾌﾟINFO=0:,0,0,0,0\r\n");
    SetShutdownIni(c.shutdown);
    driver_.reset();  // the old ones go first: each removes whatever is installed
    boxes_.reset();
    // A new driver and a new script for each case, so that opened() and boxes() hold only what
    // this case brought up.
    driver_ = std::make_unique<plat::test::DialogDriver>();
    boxes_ = std::make_unique<plat::MessageBoxScript>();
    CWnd clock;
    ASSERT_TRUE(clock.CreateEx(0, nullptr, "時計", WS_OVERLAPPED | WS_CAPTION, RECT{0, 0, 100, 50}, nullptr, 0));
    const HWND clockHwnd = clock.m_hWnd;
    int requests = 0;
    bool closePosted = false;
    // Receives the power-off request in place of the system. It looks for WM_CLOSE without
    // removing it, because the launcher still has to process that message to end.
    plat::SetPowerOffHandler([&] {
      ++requests;
      MSG m;
      closePosted = PeekMessage(&m, frameHwnd_, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != FALSE;
      // A false result is the refusal that must lead to the box 電源を切断できませんでした。
      return !c.refuse;
    });
    bool defaultIsNo = false;
    if (c.shuuryou)
      driver_->On(IDD_SHUURYOU, [&](CDialog& dlg) {
        // The low four bits of the style hold the button's type.
        defaultIsNo = (dlg.GetDlgItem(IDCANCEL)->GetStyle() & 0xF) == BS_DEFPUSHBUTTON;
        plat::test::SaveWindowPng(dlg.m_hWnd, plat::test::RunOutputFolder("start-shots") + "/dlg149.png");
        if (!c.key) {
          plat::test::PressButton(dlg, c.shuuryou);
          return;
        }
        // Typed where the window system puts the keyboard: into the question once it is up.
        EXPECT_TRUE(plat::test::WaitUntil([&] {
          // The question has to be the active window before the key is typed, or the key could go
          // elsewhere.
          plat::PumpMessages(10);
          return GetActiveWindow() == dlg.m_hWnd;
        }, 20000));
        EXPECT_NE(plat::test::TypeKey(c.key), nullptr);
      });
    bool boxWasClear = false;
    if (c.notice != kNone)
      driver_->On(IDD_DENGEN_SETSUDAN, [&](CDialog& dlg) {
        boxWasClear = dlg.IsDlgButtonChecked(IDC_DENGEN_AGREE) == BST_UNCHECKED;
        plat::test::SaveWindowPng(dlg.m_hWnd, plat::test::RunOutputFolder("start-shots") + "/dlg132.png");
        if (c.notice == kTicked) plat::test::SetCheck(dlg, IDC_DENGEN_AGREE, BST_CHECKED);
        plat::test::PressButton(dlg, IDOK);
      });
    Open("1");
    // Set after Open, which reads the settings and would overwrite it.
    TheStartSettings().powerOffFlag = c.powerOffFlag;
    ASSERT_TRUE(plat::test::ClickToolbarButton(frame_->ToolBar(), ID_LEAVE));
    plat::PumpMessages(200);
    // The handler refers to variables of this loop pass, so it is removed before they end.
    plat::SetPowerOffHandler(nullptr);
    // Built in the order in which the dialogs must appear: the question first, then the notice. A
    // dialog too many or too few makes the lists differ.
    std::vector<int> expected;
    if (c.shuuryou) expected.push_back(IDD_SHUURYOU);
    if (c.notice != kNone) expected.push_back(IDD_DENGEN_SETSUDAN);
    EXPECT_EQ(driver_->opened(), expected);
    if (c.shuuryou) EXPECT_TRUE(defaultIsNo) << "いいえ is the default button";
    if (c.notice != kNone) EXPECT_TRUE(boxWasClear);
    EXPECT_EQ(requests, c.requests);
    if (requests) EXPECT_TRUE(closePosted) << "the request comes after WM_CLOSE was posted";
    EXPECT_EQ(GetShutdownIni(), c.shutdownAfter);
    EXPECT_FALSE(IsWindow(clockHwnd));
    EXPECT_FALSE(FrameAlive());
    // The refusal box is looked for as the last one, since it follows the request; it must appear
    // in the refused case and in no other.
    const bool refusedBox = !boxes_->boxes().empty() && boxes_->boxes().back().text == "電源を切断できませんでした。";
    EXPECT_EQ(refusedBox, c.refuse);
    frame_ = nullptr;
    MSG m;  // the program's quit message
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
}

}  // namespace
