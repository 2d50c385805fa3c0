// 見積書作成 in the launcher program, twenty times in a row: every time the launcher ends
// and the cabinet program shows its window. The launcher is addressed through the handle
// its window was found with, as a user's click reaches it.
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "plat/window.h"
#include "plat/windowlist.h"
#include "startfixture.h"
#include "startids.h"

namespace {

std::string Comm(long pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/comm");
  std::string s;
  std::getline(f, s);
  return s;
}

// A program this test did not start itself (the cabinet, the sound player): gone, or a
// zombie left to whoever adopted it.
bool Gone(long pid) {
  if (kill((pid_t)pid, 0) != 0 && errno == ESRCH) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  const size_t paren = text.rfind(')');
  return paren == std::string::npos || (paren + 2 < text.size() && text[paren + 2] == 'Z');
}

// The first listed window of a running program named comm (other than notPid), with a
// title that begins with prefix.
plat::TopLevelWindow WindowOf(const char* comm, long notPid = 0, const std::string& prefix = "") {
  for (const plat::TopLevelWindow& w : plat::ListTopLevelWindows())
    if (w.pid != notPid && !Gone(w.pid) && Comm(w.pid) == comm && w.title.compare(0, prefix.size(), prefix) == 0)
      return w;
  return {};
}

class HandoverProgramTest : public StartFixture {
 protected:
  void TearDown() override {
    // The programs the launcher started are this test's too.
    for (const char* comm : {"varo3", "sound", "start"})
      for (plat::TopLevelWindow w = WindowOf(comm); w.pid; w = WindowOf(comm)) {
        kill((pid_t)w.pid, SIGKILL);
        plat::test::WaitUntil([&] { return Gone(w.pid); }, 10000);
      }
    StartFixture::TearDown();
  }
};

TEST_F(HandoverProgramTest, TheCabinetShowsEveryTimeTheLauncherHandsOver) {
  const char* dir = std::getenv("ULDRA_SUITE_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
  WriteSettings(
      "DATA=C:\\ULDRA\\DATA\\\r\nMASTER=C:\\ULDRA\\MASTER\\\r\nWORK=C:\\ULDRA\\WORK\\\r\nBMP=C:\\ULDRA\\BMP\\\r\n"
      "WAV=C:\\ULDRA\\WAV\\\r\nLAYOUT=C:\\ULDRA\\LAYOUT\\\r\nLOGO=C:\\ULDRA\\LOGO\\\r\nMAIL=C:\\ULDRA\\MAIL\\\r\n"
      "[SYSTEM]\r\nTITLE=引継ぎ試験\r\n[TAX]\r\nRITU=10\r\n");
  Put("C:\\ULDRA\\start\\start.ini", "[HISTORY]\r\n解像度表示=0\r\n");
  // The cabinet and the sound player are found on the search path.
  const std::string path = std::string(dir) + "/varo3:" + dir + "/sound:" + (getenv("PATH") ? getenv("PATH") : "");
  long cabinet = 0;
  for (int round = 1; round <= 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int launcher = programs_.Start({std::string(dir) + "/start/start"},
                                         {"ULDRA_CWD=C:\\ULDRA\\start", "PATH=" + path});
    ASSERT_GT(launcher, 0);
    // The launcher's window as first listed, before it has taken its title.
    plat::TopLevelWindow frame;
    plat::test::WaitUntil([&] { return (frame = WindowOf("start")).pid == launcher; }, 60000);
    ASSERT_EQ(frame.pid, launcher) << "the launcher showed no window";
    ASSERT_TRUE(PostMessage(frame.hwnd, WM_COMMAND, ID_MITSUMORI, 0));
    // The cabinet's shelf screen, titled once it has opened the cabinet.
    plat::TopLevelWindow shown;
    EXPECT_TRUE(plat::test::WaitUntil([&] { return (shown = WindowOf("varo3", cabinet, "見積書作成")).pid != 0; },
                                      60000))
        << "the cabinet showed no window";
    EXPECT_NE(programs_.WaitForExit(launcher, 60000), -1) << "the launcher ended";
    if (!shown.pid) break;
    cabinet = shown.pid;
    // The cabinet closes as its 終了 closes it, before the next round.
    for (const plat::TopLevelWindow& w : plat::ListTopLevelWindows())
      if (w.pid == cabinet) PostMessage(w.hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(plat::test::WaitUntil([&] { return Gone(cabinet); }, 60000)) << "the cabinet ended";
  }
}

}  // namespace
