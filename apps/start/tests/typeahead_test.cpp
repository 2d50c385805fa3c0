// The start password typed as its dialog comes, with real keys through the X server under a
// window manager (scripts/with-wm; headless it is skipped): the installed launcher asks for
// it, and the user types it at once, 60 ms a key, and Return, without waiting to see the
// dialog drawn. The launcher takes it: no "wrong password" box, the dialog goes and the
// launcher stays.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "startfixture.h"
#include "tirnel3/settings.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "uldratest/xdotest.h"
#include "uldratest/xservertest.h"

namespace {

class StartTypeaheadTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!x_.available()) GTEST_SKIP() << "no X server with the test extension";
    if (plat::test::FindOnPath("xdotool").empty()) GTEST_SKIP() << "needs xdotool";
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
    suiteDir_ = dir;
    WriteSettings("[SYSTEM]\r\nTITLE=打鍵先行試験\r\nﾊﾞｯｸｱｯﾌﾟINFO=0:,0,0,0,0\r\nSOUND=0\r\n");
    Put("C:\\ULDRA\\start\\start.ini", "[HISTORY]\r\n解像度表示=0\r\n");
    ASSERT_TRUE(SetPaswordIni(1, "kansei7"));
  }
  void TearDown() override {
    owner_.EndAll(HasFailure());
    StartFixture::TearDown();
  }
  bool Up(const char* title) {
    const unsigned long w = x_.WindowTitled(title);
    return w && x_.Viewable(w);
  }

  std::string suiteDir_;
  plat::test::ProgramOwner owner_;
  plat::test::XServer x_;
};

// Typed from the moment the dialog is on the server, and a third of a second later (while
// the launcher may still be drawing it and the window manager handing it the keyboard).
TEST_F(StartTypeaheadTest, APasswordTypedAsItsDialogComesIsTaken) {
  for (const int afterMs : {0, 300}) {
    SCOPED_TRACE("typed from " + std::to_string(afterMs) + " ms after the dialog came");
    // The launcher before has left the server.
    ASSERT_TRUE(plat::test::WaitUntil([&] { return !x_.WindowTitled("打鍵先行試験"); }, 60000));
    const int launcher = owner_.Start({suiteDir_ + "/start/start"}, {"ULDRA_CWD=C:\\ULDRA\\start"});
    // Looked for as fast as the server answers.
    uint32_t start = x_.Now();
    while (!Up("パスワード")) {
      ASSERT_LT(plat::test::ServerMsBetween(start, x_.Now()), 60000) << "no password dialog came";
      usleep(2000);
    }
    const uint32_t came = x_.Now();
    while (plat::test::ServerMsBetween(came, x_.Now()) < afterMs) usleep(2000);
    plat::test::XdoTool xdo(owner_);
    ASSERT_TRUE(xdo.Run({"key", "--delay", "60", "k", "a", "n", "s", "e", "i", "7", "Return"}));
    // The dialog goes once it has the password; a wrong one brings the box.
    bool refused = false;
    const bool gone = plat::test::WaitUntil([&] {
      refused = refused || Up("ﾊﾟｽﾜｰﾄﾞ");
      return refused || !Up("パスワード");
    }, 20000);
    EXPECT_FALSE(refused) << "the launcher refused the password typed as its dialog came";
    EXPECT_TRUE(gone) << "the dialog stayed: the Return typed last was lost";
    if (!refused && gone) {
      EXPECT_TRUE(Up("打鍵先行試験")) << "the launcher ended";
    }
    owner_.EndAll();
    owner_.WaitForExit(launcher, 10000);
  }
}

}  // namespace
