// 積算終了 in the launcher program, with the clock and the sound player running as programs
// of their own: both end with the launcher, and the one power-off request is recorded.
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "plat/crt.h"
#include "plat/window.h"
#include "startfixture.h"
#include "startids.h"

namespace {

// Runs the clock and the launcher as real processes, lets the launcher bring up the sound player,
// and follows all three by their window titles. Each case writes its settings first, because the
// launcher's frame is then found by the TITLE written there. The leave command is posted only once
// the frame and the player's window exist, and the test then waits for each process to end. A
// record file, removed before each case, shows how many power-off requests were made.
class LeaveProgramTest : public StartFixture {
 protected:
  // With present false it waits for the window to go. Either way it returns the last lookup, so
  // null means never found or gone, according to what was waited for.
  HWND WaitForWindow(const char* title, bool present = true) {
    HWND h = nullptr;
    plat::test::WaitUntil([&] { return ((h = FindWindow(nullptr, title)) != nullptr) == present; }, 60000);
    return h;
  }
  // A program this test did not start (the player, started by the launcher): gone, or a
  // zombie left to whoever adopted it.
  static bool Gone(int pid) {
    return plat::test::WaitUntil(
        [&] {
          if (kill(pid, 0) != 0 && errno == ESRCH) return true;
          std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
          std::string text;
          std::getline(stat, text);
          // The program name stands in parentheses and may hold spaces or a ')' itself, so the
          // state letter is taken two places after the last one: "12 (a b) Z 1" gives Z.
          const size_t paren = text.rfind(')');
          return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] == 'Z';
        },
        60000);
  }
};

TEST_F(LeaveProgramTest, ClockAndSoundPlayerEndWithTheLauncherAndPowerOffIsAskedOnce) {
  const char* dir = std::getenv("ULDRA_SUITE_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
  struct Case {
    const char* name;
    int powerOff;  // 電源断
    int requests;
  } cases[] = {{"no power-off question", 0, 0}, {"power-off agreed before", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(crt_format("[SYSTEM]\r\nTITLE=積算終了試験\r\nﾊﾞｯｸｱｯﾌﾟINFO=0:,0,0,0,0\r\n電源断=%d\r\nSOUND=1\r\n",
                             c.powerOff));
    Put("C:\\ULDRA\\start\\start.ini", "[HISTORY]\r\n解像度表示=0\r\nSHUTDOWN=1\r\n");
    const std::string record = suite_->host("C:\\poweroff.txt");
    std::remove(record.c_str());
    plat::test::ProgramOwner owner;
    const int clock = owner.Start({std::string(dir) + "/samvet/samvet"});
    ASSERT_NE(WaitForWindow("時計"), nullptr);
    const std::string path = std::string(dir) + "/sound:" + (getenv("PATH") ? getenv("PATH") : "");
    const int launcher = owner.Start({std::string(dir) + "/start/start", "1"},
                                     {"ULDRA_CWD=C:\\ULDRA\\start", "PATH=" + path, "ULDRA_POWEROFF_RECORD=" + record});
    const HWND frame = WaitForWindow("積算終了試験");
    ASSERT_NE(frame, nullptr);
    const HWND player = WaitForWindow("KORVIN-SOUND");
    ASSERT_NE(player, nullptr);
    // Read the process id while the window still exists; once the player has closed it, there is
    // nothing left to ask.
    DWORD playerPid = 0;
    GetWindowThreadProcessId(player, &playerPid);

    PostMessage(frame, WM_COMMAND, ID_LEAVE, 0);
    if (c.powerOff == 1) {
      // 149 "終了" in the launcher: はい.
      const HWND dlg = WaitForWindow("終了");
      ASSERT_NE(dlg, nullptr);
      PostMessage(dlg, WM_COMMAND, IDOK, 0);
    }
    EXPECT_NE(owner.WaitForExit(launcher, 60000), -1) << "the launcher ended";
    EXPECT_NE(owner.WaitForExit(clock, 60000), -1) << "the clock ended";
    EXPECT_TRUE(Gone((int)playerPid)) << "the sound player ended";
    EXPECT_EQ(WaitForWindow("KORVIN-SOUND", false), nullptr);
    std::ifstream in(record);
    std::stringstream s;
    s << in.rdbuf();
    int lines = 0;
    // One line per request. A record file that was never made reads as empty text and counts 0,
    // which is what the first case expects.
    for (char ch : s.str()) lines += ch == '\n';
    EXPECT_EQ(lines, c.requests);
  }
}

}  // namespace
