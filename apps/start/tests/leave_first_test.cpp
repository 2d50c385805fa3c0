// 積算終了 as the very first thing after the launcher starts, on a private X server under a
// window manager (scripts/with-wm; headless it is skipped): the launcher window has not
// been activated by a click yet, and the periodic-backup question and the power-off
// question still wait for their answers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "uldratest/xdotest.h"
#include "startfixture.h"
#include "tirnel3/settings.h"

namespace {

// The X ids of the visible windows of process pid.
std::vector<std::string> VisibleWindowsOf(int pid) {
  std::vector<std::string> ids;
  std::stringstream out(plat::test::CommandOutput(plat::test::FindOnPath("xdotool") + " search --onlyvisible --pid " +
                                                  std::to_string(pid) + " 2>/dev/null"));
  for (std::string id; out >> id;) ids.push_back(id);
  return ids;
}

class LeaveFirstTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    NeedTheScreen(xdo_.available(), "no xdotool");
    if (IsSkipped()) return;
  }
  void TearDown() override {
    owner_.EndAll(HasFailure());
    StartFixture::TearDown();
  }
  HWND WaitForWindow(const char* title) {
    HWND h = nullptr;
    plat::test::WaitUntil([&] { return (h = FindWindow(nullptr, title)) != nullptr; }, 60000);
    return h;
  }
  // Whether a window of this title is on the screen (message boxes are no suite windows:
  // the window system is asked), waiting up to a minute for it.
  bool OnScreen(const std::string& title) {
    return xdo_.Run({"search", "--sync", "--onlyvisible", "--name", plat::test::ExactTitlePattern(title)});
  }
  // The launcher's window once it is on the screen and the window manager has done with it:
  // its X id, "" when it never came.
  std::string LauncherShown() {
    std::vector<unsigned long> ids;
    if (!plat::test::WaitUntil([&] { return !(ids = xdo_.Shown("積算終了試験")).empty(); }, 60000)) return "";
    plat::test::SettledOnTheServer(ids.front());
    return std::to_string(ids.front());
  }
  // 積算終了 at the right end of the menu bar of the launcher, maximised on the server's
  // 1280-pixel screen.
  bool ClickLeave(const std::string& frame) { return xdo_.ClickAt(std::stoul(frame), 1250, 10); }
  // The same click given as the user gives it, once the launcher shows the arrow there.
  bool ClickLeaveWhenIdle(const std::string& frame) {
    return xdo_.ClickWhenIdle(std::stoul(frame), 1250, 10, "積算終了 of the launcher's menu bar");
  }

  // The progress box once the backup question is answered: the launcher's other window on
  // the screen once the question is gone; "" when none came.
  std::string ProgressBox(int launcher, const std::string& frameId) {
    std::string box;
    plat::test::WaitUntil([&] {
      if (Shown("確認")) return false;
      for (const std::string& id : VisibleWindowsOf(launcher))
        if (id != frameId) box = id;
      return !box.empty();
    }, 60000);
    return box;
  }
  // A backup due of an estimate and `zeroFiles` files of 3500 MB of zeros (each takes the
  // archiver seconds; the disk holds none of it), begun with 積算終了 of the launcher started
  // with `env` and its question answered: the launcher, its window's X id and the progress
  // box's once it shows.
  void BeginBackup(int zeroFiles, const std::vector<std::string>& env, int* launcher, std::string* frameId,
                   std::string* box) {
    WriteSettings("[SYSTEM]\r\nTITLE=積算終了試験\r\nﾊﾞｯｸｱｯﾌﾟINFO=0:,0,0,14,1\r\n電源断=1\r\nSOUND=0\r\n");
    Put("C:\\ULDRA\\start\\start.ini", "[HISTORY]\r\n解像度表示=0\r\nSHUTDOWN=1\r\n");
    Put("C:\\ULDRA\\data\\25001.dt1", "an estimate");
    for (int n = 2; n <= zeroFiles + 1; ++n) {
      const std::string big = crt_format("C:\\ULDRA\\data\\25%03d.dt1", n);
      Put(big, "");
      std::filesystem::resize_file(suite_->host(big), uint64_t(3500) << 20);
    }
    std::vector<std::string> all{"ULDRA_CWD=C:\\ULDRA\\start"};
    all.insert(all.end(), env.begin(), env.end());
    *launcher = owner_.Start({suiteDir_ + "/start/start"}, all);
    ASSERT_NE(WaitForWindow("積算終了試験"), nullptr);
    *frameId = LauncherShown();
    ASSERT_FALSE(frameId->empty()) << "the launcher's window is not on the screen";
    ASSERT_TRUE(ClickLeaveWhenIdle(*frameId));
    ASSERT_TRUE(OnScreen("確認")) << "the backup question";
    ASSERT_TRUE(xdo_.Activate("確認"));
    ASSERT_TRUE(xdo_.Key("Return"));
    *box = ProgressBox(*launcher, *frameId);
    ASSERT_FALSE(box->empty()) << "no progress box";
  }
  // The size of a window on the screen; false when it cannot be had.
  bool SizeOf(const std::string& id, int* width, int* height) {
    const std::string shell = plat::test::CommandOutput(plat::test::FindOnPath("xdotool") + " getwindowgeometry --shell " +
                                                        id + " 2>/dev/null");
    const size_t w = shell.find("WIDTH="), h = shell.find("HEIGHT=");
    if (w == std::string::npos || h == std::string::npos) return false;
    *width = std::atoi(shell.c_str() + w + 6);
    *height = std::atoi(shell.c_str() + h + 7);
    return true;
  }
  // One click on 中止 of the box, held as a user holds it. 中止 lies in the middle of the
  // box's bottom row (68, 35, 50 x 13 of its 187 x 52).
  bool PressStop(const std::string& box, int width, int height) {
    return xdo_.Run({"mousemove", "--window", box, std::to_string(width * 93 / 187), std::to_string(height * 83 / 104),
                     "mousedown", "1", "sleep", "0.15", "mouseup", "1"});
  }
  // The box drawn as the user sees it: the box's grey below its bar (24, 18, 136 x 12 of its
  // 187 x 52), and the bar white, blue where the work has gone (not yet drawn, the box shows
  // black or the launcher's white beneath). Waits up to a minute.
  bool BarDrawn(const std::string& box, int width, int height) {
    return plat::test::WaitUntil([&] {
      unsigned below = 0, bar = 0;
      return plat::test::ScreenPixel(std::stoul(box), width * 30 / 187, height * 33 / 52, &below) &&
             below == RGB(240, 240, 240) &&
             plat::test::ScreenPixel(std::stoul(box), width * 30 / 187, height * 24 / 52, &bar) &&
             (bar == RGB(255, 255, 255) || bar == RGB(0, 0, 255));
    }, 60000);
  }
  bool Shown(const char* title) {
    return xdo_.Run({"search", "--onlyvisible", "--name", plat::test::ExactTitlePattern(title)});
  }
  // The stop said, the power-off question declined, the launcher gone: no archive of the
  // data and no date of a backup.
  void EndStoppedBackup(int launcher) {
    ASSERT_TRUE(xdo_.Activate("警告"));
    ASSERT_TRUE(xdo_.Key("Return"));
    ASSERT_TRUE(plat::test::WaitUntil([&] { return Shown("定期バックアップ"); }, 60000)) << "the backup says it was stopped";
    ASSERT_TRUE(xdo_.Activate("定期バックアップ"));
    ASSERT_TRUE(xdo_.Key("Return"));
    const HWND ask = WaitForWindow("終了");
    ASSERT_NE(ask, nullptr) << "the power-off question";
    PostMessage(ask, WM_COMMAND, IDCANCEL, 0);
    EXPECT_NE(owner_.WaitForExit(launcher, 60000), -1) << "the launcher ended";
    for (const auto& e : std::filesystem::directory_iterator(suite_->host("C:\\ULDRA")))
      EXPECT_EQ(e.path().filename().string().find("data1"), std::string::npos) << e.path();
    EXPECT_EQ(GetBackupDateIni(), 0);
  }

  plat::test::ProgramOwner owner_;
  plat::test::XdoTool xdo_{owner_};
};

TEST_F(LeaveFirstTest, BothQuestionsWaitForTheUser) {
  // A backup every 14 days, never made (BKTIME 0); the power-off question, its notice
  // agreed before.
  WriteSettings("[SYSTEM]\r\nTITLE=積算終了試験\r\nﾊﾞｯｸｱｯﾌﾟINFO=0:,0,0,14,0\r\n電源断=1\r\nSOUND=0\r\n");
  Put("C:\\ULDRA\\start\\start.ini", "[HISTORY]\r\n解像度表示=0\r\nSHUTDOWN=1\r\n");
  const std::string record = suite_->host("C:\\poweroff.txt");
  std::remove(record.c_str());
  const int launcher = owner_.Start({suiteDir_ + "/start/start"},
                                    {"ULDRA_CWD=C:\\ULDRA\\start", "ULDRA_POWEROFF_RECORD=" + record});
  const HWND frame = WaitForWindow("積算終了試験");
  ASSERT_NE(frame, nullptr);

  // Nothing clicked into the launcher before: the click on 積算終了 at the right end of its
  // menu bar is the first.
  const std::string shown = LauncherShown();
  ASSERT_FALSE(shown.empty()) << "the launcher's window is not on the screen";
  ASSERT_TRUE(ClickLeaveWhenIdle(shown));
  ASSERT_TRUE(OnScreen("確認")) << "the backup question";
  EXPECT_EQ(owner_.WaitForExit(launcher, 300), -1) << "the launcher waits for the answer";
  // いいえ: no backup, then the power-off question.
  ASSERT_TRUE(xdo_.Activate("確認"));
  ASSERT_TRUE(xdo_.Key("alt+n"));
  const HWND ask = WaitForWindow("終了");
  ASSERT_NE(ask, nullptr) << "the power-off question";
  EXPECT_EQ(owner_.WaitForExit(launcher, 300), -1) << "the launcher waits for the answer";
  PostMessage(ask, WM_COMMAND, IDCANCEL, 0);
  EXPECT_NE(owner_.WaitForExit(launcher, 60000), -1) << "the launcher ended";
  std::ifstream in(record);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "") << "no power-off was requested";
}

// While the periodic backup runs only its progress box takes input: a click on 積算終了
// again does nothing (no second backup question over the box), nor does the window
// manager's close of the launcher, and one click on 中止 of the box, asked and answered,
// stops the backup inside the data's large files: no archive, no temporary file beside
// it, no date of a backup.
TEST_F(LeaveFirstTest, WhileTheBackupRunsOnlyItsProgressBoxTakesInput) {
  if (plat::test::FindOnPath("import").empty()) GTEST_SKIP() << "no import to see the box drawn";
  // Minutes of archiving: the work must outlast the test's road to 中止 on a loaded machine.
  int launcher = -1;
  std::string frameId, box;
  ASSERT_NO_FATAL_FAILURE(BeginBackup(24, {}, &launcher, &frameId, &box));
  xdo_.Look(plat::test::RunOutputFolder("startbackup"), "backup-box-over-launcher");
  // 積算終了 once more, then 中止 in the box: the click on 積算終了 reaches the launcher first.
  // It comes while the work runs, under the wait cursor: that is what it tries.
  ASSERT_TRUE(ClickLeave(frameId));
  int width = 0, height = 0;
  ASSERT_TRUE(SizeOf(box, &width, &height));
  // The window manager's close of the launcher (Alt+F4) while the backup runs does nothing.
  ASSERT_TRUE(xdo_.Run({"windowactivate", "--sync", frameId, "key", "alt+F4"}));
  // One click on 中止, held as a user holds it, once the user sees the box drawn, is taken:
  // its question comes while the backup still runs. The wait cursor of the work is over the
  // box too: the arrow is no sign here.
  ASSERT_TRUE(BarDrawn(box, width, height)) << "the box's bar was not drawn";
  std::printf("[ idle ] %s\n", plat::SjisToUtf8("中止 of the progress box: the box drawn, its bar grey or blue").c_str());
  std::fflush(stdout);
  ASSERT_TRUE(PressStop(box, width, height));
  const unsigned long clicked = GetTickCount();
  ASSERT_TRUE(plat::test::WaitUntil([&] { return Shown("警告"); }, 30000)) << "the one click on 中止 was not taken";
  // How long the question took, seen from here (the search's own time included).
  const unsigned long askedMs = GetTickCount() - clicked;
  RecordProperty("click_to_question_ms", std::to_string(askedMs));
  std::cout << "click on the stop button -> its question: " << askedMs << " ms" << std::endl;
  EXPECT_TRUE(OnScreen("積算終了試験")) << "the window manager's close took the launcher away under the backup";
  EXPECT_FALSE(Shown("確認")) << "the click on 積算終了 asked for a backup again over the progress box";
  EndStoppedBackup(launcher);
}

// One click on 中止 while the backup looks at no input: the archiver has written the data's
// last byte and its archive is being checked (held there until the window manager has
// passed the click on). The click is taken: its question comes, and はい stops the backup
// with no archive and no date of a backup. The making of the archive is held at its last
// byte until the box is drawn: the box opens however fast the machine archives.
TEST_F(LeaveFirstTest, OneClickOnStopWhileTheArchiveIsCheckedStopsTheBackup) {
  const std::string hold = suite_->host("C:\\hold-listing");
  Put("C:\\hold-listing", "");
  const std::string making = suite_->host("C:\\hold-archiving");
  Put("C:\\hold-archiving", "");
  int launcher = -1;
  std::string frameId, box;
  // On the archiver built for tests, which holds where these settings ask.
  std::vector<std::string> env = plat::test::HeldArchiverEnvironment();
  env.push_back("ULDRA_TEST_HOLD_LISTING=" + hold);
  env.push_back("ULDRA_TEST_HOLD_ARCHIVING=" + making);
  ASSERT_NO_FATAL_FAILURE(BeginBackup(0, env, &launcher, &frameId, &box));
  int width = 0, height = 0;
  ASSERT_TRUE(SizeOf(box, &width, &height));
  ASSERT_TRUE(BarDrawn(box, width, height)) << "the box's bar was not drawn";
  std::filesystem::remove(making);
  ASSERT_TRUE(plat::test::WaitUntil([&] { return std::filesystem::exists(hold + ".held"); }, 600000))
      << "the archive's check was never reached";
  ASSERT_FALSE(Shown("警告")) << "a question came before 中止 was clicked";
  ASSERT_TRUE(PressStop(box, width, height));
  // The window manager passes a click on to the program once it has looked at it itself.
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  std::filesystem::remove(hold);
  ASSERT_TRUE(plat::test::WaitUntil([&] { return Shown("警告") || Shown("終了") || Shown("定期バックアップ"); }, 300000))
      << "the backup neither asked nor ended";
  xdo_.Look(plat::test::RunOutputFolder("startbackup"), "backup-check-question");
  ASSERT_TRUE(Shown("警告")) << "the click on 中止 was dropped: the backup ran to its end";
  EndStoppedBackup(launcher);
}

}  // namespace
