// The designer as a program beside the launcher: the launcher's 印刷形式編集 starts it, a
// second press finds it by its title, which changes with the target, and 終了 hands back
// to the launcher.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "plat/process.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "startdesk.h"
#include "startids.h"
#include "startprograms.h"
#include "tirnel3/ime.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"
#include "formaterids.h"

namespace {

class ProgramDesk : public StartDesk {
 public:
  bool WindowExists(const char* title) override { return FindWindow(nullptr, title) != nullptr; }
  bool WindowWithPrefixExists(const char* prefix) override {
    return plat::FindWindowByTitlePrefix(prefix) != nullptr;
  }
  void CloseWindow(const char*) override {}
  void MoveLauncherBehind() override { ++behind; }
  void EndLauncher() override { ++ended; }
  int behind = 0, ended = 0;
};

class DesignerProgram : public tirnel3::test::InstallationTest {
 protected:
  void TearDown() override {
    unsetenv("ULDRA_CHILD_RECORD");
    programs_.EndAll();
    InstallationTest::TearDown();
  }
  plat::test::ProgramOwner programs_;
};

TEST_F(DesignerProgram, LauncherStartsItFindsItByItsTitleAndGetsItBack) {
  const char* dir = std::getenv("ULDRA_SUITE_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
  const std::string designer = std::string(dir) + "/formater/formater";
  ASSERT_TRUE(std::filesystem::exists(designer));
  ASSERT_TRUE(std::filesystem::create_directories(Host("C:\\ULDRA\\formater")));
  ASSERT_EQ(0, symlink(designer.c_str(), Host("C:\\ULDRA\\formater\\formater").c_str()));
  // The launcher the designer starts again is the recording stand-in.
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\start\\start"));
  const std::string record = Host("C:\\record.txt");
  setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);

  ProgramDesk desk;
  ASSERT_TRUE(RunStartCommand(ID_KEISIKI, desk));
  EXPECT_EQ(desk.ended, 1) << "the launcher hands over";
  ASSERT_EQ(programs_.Started().size(), 1u);
  HWND frame = nullptr;
  ASSERT_TRUE(plat::test::WaitUntil([&] { return (frame = FindWindow(nullptr, "形式編集")) != nullptr; }, 60000))
      << "the designer's window never came";

  // A target changes the title; the launcher still finds the designer.
  PostMessage(frame, WM_COMMAND, ID_ORIENT_TATE, 0);
  PostMessage(frame, WM_COMMAND, ID_PAGE_HYOUSHI, 0);
  ASSERT_TRUE(plat::test::WaitUntil([&] { return FindWindow(nullptr, "形式編集　[:縦-表紙］") != nullptr; }, 60000));
  ASSERT_EQ(FindWindow(nullptr, "形式編集"), nullptr);
  ASSERT_TRUE(RunStartCommand(ID_KEISIKI, desk));
  EXPECT_EQ(desk.behind, 1);
  EXPECT_EQ(desk.ended, 1);
  EXPECT_EQ(programs_.Started().size(), 1u) << "no second designer";

  // 終了 logs the hand-over and starts the launcher with 1.
  PostMessage(frame, WM_COMMAND, ID_EXIT, 0);
  const auto rec = plat::test::WaitForChildRecord(record);
  ASSERT_FALSE(rec.empty()) << "the launcher was not started";
  EXPECT_EQ(rec.at("argc"), "1");
  EXPECT_EQ(rec.at("argv1"), "1");
  EXPECT_EQ(Get(std::string(GetWorkDrv().c_str()) + "log.txt"), "END:NOTHING:\r\n");
  EXPECT_TRUE(plat::test::WaitUntil([&] { return plat::FindWindowByTitlePrefix("形式編集") == nullptr; }, 60000))
      << "the designer's window closed";
}

}  // namespace
