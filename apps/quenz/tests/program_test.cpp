// The settings program started as the launcher starts it: the real launcher of the build
// runs 基本構成設定 in a private installation whose program folders stand beside each other,
// quenz comes up under its title, a second 基本構成設定 finds it, ｽﾀｰﾄ画面 hands back to the
// launcher (here the recording child program) and leaves the sound helper running, and
// closing the window otherwise ends the helper too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "plat/messages.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "tirnel3/ime.h"
#include "tirnel3/testing/installation.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLauncherTitle = "積算システム";
constexpr const char* kQuenzTitle = "基本構成設定";
constexpr const char* kSoundTitle = "KORVIN-SOUND";
constexpr UINT kKihon = 2774;
constexpr UINT kStartScreen = 456;

class QuenzProgram : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
    suiteDir_ = dir;
    if (!fs::exists(suiteDir_ / "start/start") || !fs::exists(suiteDir_ / "quenz/quenz") ||
        !fs::exists(suiteDir_ / "sound/sound"))
      GTEST_SKIP() << "the launcher, quenz and the sound player are not built";
    // The programs beside each other, as installed.
    const fs::path sys = Host("C:\\ULDRA");
    fs::create_directory_symlink(suiteDir_ / "quenz", sys / "quenz");
    fs::create_directory_symlink(suiteDir_ / "sound", sys / "sound");
    UseRealLauncher();
    Put(kIni, std::string(kNamesSystem) + "[SYSTEM]\r\nTITLE=積算システム\r\n[ANIME]\r\nｱﾆﾒ有り=0\r\n");
    Put(std::string(kStart) + "\\start.ini", "[HISTORY]\r\n解像度表示=0\r\n");
    record_ = Host("C:\\record.txt");
    setenv("ULDRA_CHILD_RECORD", record_.c_str(), 1);
  }
  void TearDown() override {
    programs_.EndAll();
    unsetenv("ULDRA_CHILD_RECORD");
    InstallationTest::TearDown();
  }
  fs::path LauncherPath() { return fs::path(Host(std::string(kStart) + "\\start")); }
  void UseRealLauncher() {
    fs::remove(LauncherPath());
    fs::create_symlink(suiteDir_ / "start/start", LauncherPath());
  }
  // The launcher as the desktop starts it, in its folder; its window once it is up.
  HWND StartLauncher() {
    programs_.Start({LauncherPath().string()}, {"ULDRA_CWD=C:\\ULDRA\\start"});
    HWND w = nullptr;
    plat::test::WaitUntil([&] { return (w = FindWindow(nullptr, kLauncherTitle)) != nullptr; }, 60000);
    return w;
  }
  HWND WaitForWindow(const char* title) {
    HWND w = nullptr;
    plat::test::WaitUntil([&] { return (w = FindWindow(nullptr, title)) != nullptr; }, 60000);
    return w;
  }
  bool WaitGone(HWND w, int ms = 60000) {
    return plat::test::WaitUntil([&] { return !IsWindow(w); }, ms);
  }

  fs::path suiteDir_;
  std::string record_;
  plat::test::ProgramOwner programs_;
};

TEST_F(QuenzProgram, LauncherStartsItAndItHandsBack) {
  HWND launcher = StartLauncher();
  ASSERT_NE(launcher, nullptr) << "the launcher's window never came:" << plat::test::RegisteredTitles();
  HWND sound = WaitForWindow(kSoundTitle);
  ASSERT_NE(sound, nullptr) << "the launcher starts the sound helper";
  PostMessage(launcher, WM_COMMAND, kKihon, 0);
  HWND quenz = WaitForWindow(kQuenzTitle);
  ASSERT_NE(quenz, nullptr) << "quenz never came up";
  EXPECT_TRUE(WaitGone(launcher)) << "the launcher handed over";

  // ｽﾀｰﾄ画面: the launcher (here the recording child) is started with "1", quenz ends and
  // the sound helper keeps playing for the launcher.
  fs::remove(LauncherPath());
  plat::test::InstallChildProgram(LauncherPath().string());
  PostMessage(quenz, WM_COMMAND, kStartScreen, 0);
  const auto rec = plat::test::WaitForChildRecord(record_, 60000);
  ASSERT_FALSE(rec.empty()) << "the launcher was not started";
  EXPECT_EQ(rec.at("argv1"), "1");
  EXPECT_TRUE(WaitGone(quenz)) << "quenz ended";
  char value[100] = {};
  ASSERT_TRUE(GetOmbrikLog("END", value));
  EXPECT_STREQ(value, "NOTHING");
  EXPECT_TRUE(IsWindow(sound)) << "the sound helper stays for the launcher";

  // Started again: quenz once more; a second 基本構成設定 only moves the launcher behind it.
  UseRealLauncher();
  launcher = StartLauncher();
  ASSERT_NE(launcher, nullptr);
  PostMessage(launcher, WM_COMMAND, kKihon, 0);
  quenz = WaitForWindow(kQuenzTitle);
  ASSERT_NE(quenz, nullptr);
  ASSERT_TRUE(WaitGone(launcher));
  // A launcher started meanwhile would close the window quenz logged; this one finds
  // nothing logged to close. quenz logs its title from a posted command, after its
  // window is up: that line is replaced only once it is there.
  ASSERT_TRUE(plat::test::WaitUntil([] {
    char title[256] = {};
    return GetOmbrikLog("TITLE", title) && std::string(title) == kQuenzTitle;
  }, 60000)) << "quenz logged its title";
  OmbrikLog("END", "NOTHING");
  launcher = StartLauncher();
  ASSERT_NE(launcher, nullptr);
  SendMessage(launcher, WM_COMMAND, kKihon, 0);
  EXPECT_FALSE(WaitGone(launcher, 1500)) << "no second quenz: the launcher stays";
  EXPECT_EQ(FindWindow(nullptr, kQuenzTitle), quenz);
  sound = FindWindow(nullptr, kSoundTitle);
  ASSERT_NE(sound, nullptr);

  // Closed by the user, quenz ends the sound helper.
  PostMessage(quenz, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitGone(quenz));
  EXPECT_TRUE(WaitGone(sound)) << "the sound helper ends with quenz";
  PostMessage(launcher, WM_CLOSE, 0, 0);
}

}  // namespace
