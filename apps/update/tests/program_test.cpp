// UpDate as a program of its own, started in an update folder: its window titled by
// info.txt, the start dialog, and 取消 ending it.
#include <cstdlib>

#include "plat/window.h"
#include "updatefixture.h"

namespace {

class UpdateProgramTest : public UpdateFixture {};

TEST_F(UpdateProgramTest, StartsOnTheUpdateOfTheCurrentFolderAndEndsOnCancel) {
  const char* dir = std::getenv("ULDRA_SUITE_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
  StandardUpdate({{1, "更新試験"}, {18, "1"}});
  plat::test::ProgramOwner owner;
  // The drive table the program reads names E: as this test does.
  const char* drives = std::getenv("ULDRA_DRIVES");
  const std::string table = std::string(drives ? drives : "") + ";E=" + suite_->root() + "/E";
  const int pid = owner.Start({std::string(dir) + "/update/UpDate"}, {"ULDRA_CWD=E:\\UPD", "ULDRA_DRIVES=" + table});
  HWND frame = nullptr, dlg = nullptr;
  EXPECT_TRUE(plat::test::WaitUntil([&] { return (frame = FindWindow(nullptr, "更新試験")) != nullptr; }, 60000))
      << "the frame's title is line 1 of info.txt";
  ASSERT_TRUE(plat::test::WaitUntil([&] { return (dlg = FindWindow(nullptr, "マスタ調整機能付")) != nullptr; }, 60000));
  PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  EXPECT_NE(owner.WaitForExit(pid, 60000), -1) << "取消 ends the updater";
}

}  // namespace
