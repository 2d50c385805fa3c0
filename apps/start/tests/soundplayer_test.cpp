// The launcher finds the sound player through the window registry, starting it when
// it is not running, and ends it.
#include <cstdlib>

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
  HWND WaitFor(bool present) {
    const DWORD start = GetTickCount();
    HWND h = nullptr;
    while (GetTickCount() - start < 5000) {
      h = FindWindow(nullptr, "KORVIN-SOUND");
      if ((h != nullptr) == present) break;
      Sleep(50);
    }
    return h;
  }
  std::string savedPath_;
};

TEST_F(SoundPlayerTest, StartedOnceFoundByTitleAndEnded) {
  ASSERT_EQ(FindWindow(nullptr, "KORVIN-SOUND"), nullptr);
  HWND player = FindOrStartSoundPlayer(5000);
  ASSERT_NE(player, nullptr);
  DWORD pid = 0;
  GetWindowThreadProcessId(player, &pid);
  EXPECT_NE(pid, 0u);

  // Found again without a second start.
  HWND again = FindOrStartSoundPlayer(5000);
  ASSERT_NE(again, nullptr);
  DWORD pid2 = 0;
  GetWindowThreadProcessId(again, &pid2);
  EXPECT_EQ(pid2, pid);

  // A sound without a recording or without a device: the player stays.
  MyPlaySoundSet(1);
  MyPlaySound(player, 1);
  Sleep(200);
  EXPECT_NE(FindWindow(nullptr, "KORVIN-SOUND"), nullptr);

  MyPlaySoundQuit(player);
  EXPECT_EQ(WaitFor(false), nullptr) << "the player ended";
}
