// The launcher finds the sound player through the window registry, starting it when
// it is not running, and ends it.
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "plat/window.h"
#include "startfixture.h"
#include "startprograms.h"
#include "wembly3/wembly3.h"

class SoundPlayerTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    const char* suite = getenv("ULDRA_SUITE_DIR");
    ASSERT_NE(suite, nullptr);
    savedPath_ = getenv("PATH") ? getenv("PATH") : "";
    // "sound" is found along the search path, as a player installed for the user.
    setenv("PATH", (std::string(suite) + "/sound:" + savedPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    StartFixture::TearDown();
  }
  // Polls the registry with a generous limit: a loaded machine starts a program slowly.
  HWND WaitFor(bool present) {
    HWND h = nullptr;
    plat::test::WaitUntil([&] { return ((h = FindWindow(nullptr, "KORVIN-SOUND")) != nullptr) == present; }, 60000);
    return h;
  }
  std::string savedPath_;
};

TEST_F(SoundPlayerTest, StartedOnceFoundByTitleAndEnded) {
  ASSERT_EQ(FindWindow(nullptr, "KORVIN-SOUND"), nullptr);
  HWND player = FindOrStartSoundPlayer(60000);
  ASSERT_NE(player, nullptr);
  DWORD pid = 0;
  GetWindowThreadProcessId(player, &pid);
  EXPECT_NE(pid, 0u);

  // Found again without a second start.
  HWND again = FindOrStartSoundPlayer(60000);
  ASSERT_NE(again, nullptr);
  DWORD pid2 = 0;
  GetWindowThreadProcessId(again, &pid2);
  EXPECT_EQ(pid2, pid);

  // A sound without a recording or without a device: the player stays.
  MyPlaySoundSet(1);
  MyPlaySound(player, 1);
  // A send after the post is answered once the player has handled the sound.
  EXPECT_EQ(SendMessage(player, WM_GETTEXTLENGTH, 0, 0), (LRESULT)strlen("KORVIN-SOUND"));
  EXPECT_NE(FindWindow(nullptr, "KORVIN-SOUND"), nullptr);

  MyPlaySoundQuit(player);
  EXPECT_EQ(WaitFor(false), nullptr) << "the player ended";
  EXPECT_TRUE(plat::test::WaitUntil([&] { return kill((pid_t)pid, 0) != 0 && errno == ESRCH; }, 60000))
      << "the player's program ended";
}

TEST_F(SoundPlayerTest, QuitWhileThePlayerIsStillStartingEndsIt) {
  // Asked to end the moment its window is listed, before it takes its first message.
  HWND player = FindOrStartSoundPlayer(60000);
  ASSERT_NE(player, nullptr);
  DWORD pid = 0;
  GetWindowThreadProcessId(player, &pid);
  MyPlaySound(player, 1);
  MyPlaySoundQuit(player);
  EXPECT_EQ(WaitFor(false), nullptr) << "the player ended";
  EXPECT_TRUE(plat::test::WaitUntil([&] { return kill((pid_t)pid, 0) != 0 && errno == ESRCH; }, 60000))
      << "the player's program ended";
}
