// 積算終了 as the very first thing after the launcher starts, on a private X server under a
// window manager (scripts/with-wm; headless it is skipped): the launcher window has not
// been activated by a click yet, and the periodic-backup question and the power-off
// question still wait for their answers.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "plat/crt.h"
#include "plat/uitest.h"
#include "plat/window.h"
#include "plat/xdotest.h"
#include "startfixture.h"

namespace {

class LeaveFirstTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
    suiteDir_ = dir;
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

  std::string suiteDir_;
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
  ASSERT_TRUE(plat::test::WaitUntil([&] { return OnScreen("積算終了試験"); }, 60000));
  // The window is maximised on the server's 1280-pixel screen.
  ASSERT_TRUE(xdo_.Run({"search", "--sync", "--onlyvisible", "--name", plat::test::ExactTitlePattern("積算終了試験"),
                        "mousemove", "--window", "%1", "1250", "10", "click", "1"}));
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

}  // namespace
