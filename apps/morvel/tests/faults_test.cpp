// A run that fails at any file write, sync or rename leaves the target byte for byte as it
// was and says so; every such step of a small conversion is made to fail once, with the
// user's work folder on the data's file system and on another one (in memory), where the run
// stages beside the data. A run killed while it converts onto another file system leaves the
// target as it was once the next program starts.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <filesystem>

#include "convver6.h"
#include "morvelfixture.h"
#include "plat/faultinject.h"
#include "plat/stagedfaults.h"
#include "tirnel3/datalockfiles.h"
#include "uldratest/testsupport.h"
#include "uldratest/stagedkill.h"

using morveltest::MorvelTest;

namespace {

class FaultsTest : public MorvelTest {
 protected:
  // The user's work folder, where a run stages, moved to another file system than the data
  // (a folder in memory) until TearDown; "" when there is none.
  std::string WorkOnAnotherFileSystem() {
    struct stat shm {}, data {};
    if (stat("/dev/shm", &shm) != 0 || stat(Host("C:\\NEW").c_str(), &data) != 0 || shm.st_dev == data.st_dev) return "";
    char work[] = "/dev/shm/morvel-work-XXXXXX";
    if (!mkdtemp(work)) return "";
    work_ = work;
    setenv("XDG_DATA_HOME", work, 1);
    return work_;
  }
  void TearDown() override {
    if (!work_.empty()) std::filesystem::remove_all(work_);
    MorvelTest::TearDown();  // the suite puts the user's folders back
  }
  // The folders of ours beside the target's data.
  std::vector<std::string> Besides() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(Host("C:\\NEW\\DATA")))
      if (e.path().filename().string().rfind(".staged-", 0) == 0) out.push_back(e.path().string());
    return out;
  }
  // The files below a host folder whose names hold text.
  static int FilesNamed(const std::string& host, const std::string& text) {
    int n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(host))
      n += e.is_regular_file() && e.path().filename().string().find(text) != std::string::npos;
    return n;
  }
  void MakeSmallOld() {
    MakeOld(R"(
    "jisha": {"lines": {"1": {"0": "新会社"}}},
    "data_files": ["cabinet.dat"],
    "estimates": [{"holder": "見積", "stem": "a001", "children": 1}],
    "sheets": ["c003"],
    "layouts": {"groups": ["本社"], "files": ["A見積.lyt", "封筒長3.lyt"]},
    "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 2},
    "program_inis": ["varo3.ini"])");
    Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
    Put("C:\\NEW\\LAYOUT\\A古い.lyt", "old layout");
    Put("C:\\NEW\\MASTER\\電気\\1\\zairyou1.mst", "target groups\r\n");
    Put("C:\\NEW\\varo3.ini", "[X]\r\nY=target\r\n");
  }
  // Every file write, sync and rename of a small conversion failing in turn.
  void EveryFailedStepLeavesTheTargetAsItWas() {
    MakeSmallOld();
    const morveltest::Tree before = Snapshot(kTarget);
    const auto steps = plat::test::FileStepsOf([&] { ASSERT_EQ(ConvertVer6(nullptr, nullptr, kTarget, kSource), 1); });
    plat::FinishStagedCleanups();  // the old files of a run that stood go on a thread of their own
    ASSERT_NE(Snapshot(kTarget), before);
    int tried = 0;
    for (const auto& [step, n] : steps) {
      if (step != plat::test::FileStep::Write && step != plat::test::FileStep::Sync &&
          step != plat::test::FileStep::Rename)
        continue;
      RestoreTarget(before);
      ASSERT_EQ(Snapshot(kTarget), before);
      boxes.Clear();
      int result = -1;
      bool fired = false;
      {
        plat::test::FileFault fault(step, n);
        result = ConvertVer6(nullptr, nullptr, kTarget, kSource);
        fired = fault.Fired();
      }
      plat::FinishStagedCleanups();  // what the run staged goes on a thread of its own
      if (!fired) continue;
      ++tried;
      const std::string where = std::string(plat::test::FileStepName(step)) + " " + std::to_string(n);
      EXPECT_EQ(result, 0) << where;
      EXPECT_EQ(Snapshot(kTarget), before) << where;
      ASSERT_EQ(boxes.boxes().size(), 1u) << where;
      EXPECT_EQ(boxes.boxes()[0].caption, "エラー") << where;
      EXPECT_EQ(boxes.boxes()[0].text.rfind("変換できませんでした。", 0), 0u) << where;
    }
    EXPECT_GT(tried, 20);
  }
  std::string work_;

  // The folders the staging folder was set aside to for its cleanup.
  static std::vector<std::string> SetAside() {
    std::vector<std::string> out;
    const std::filesystem::path stage = plat::HostPath(Staging().substr(0, Staging().size() - 1));
    if (std::filesystem::exists(stage.parent_path()))
      for (const auto& e : std::filesystem::directory_iterator(stage.parent_path()))
        if (e.path().filename().string().rfind(stage.filename().string() + ".gone-", 0) == 0)
          out.push_back(e.path().string());
    return out;
  }
  // A run that stops after it staged much (a write fails) does not remove what it staged
  // itself, with the target's data locks held and the window waiting: when its box comes the
  // locks are free and what it staged (in the work folder, or beside the data when the work
  // folder lies on another file system) is still there for the cleanup, which begins only
  // seconds later, as a big office's takes. Once it is done nothing of the run is left and
  // the target is as it was.
  void AStoppedRunLeavesWhatItStagedToTheCleanup(bool beside) {
    MakeSmallOld();
    const morveltest::Tree before = Snapshot(kTarget);
    const auto steps = plat::test::FileStepsOf([&] { ASSERT_EQ(ConvertVer6(nullptr, nullptr, kTarget, kSource), 1); });
    plat::FinishStagedCleanups();
    std::vector<int> writes;
    for (const auto& [step, n] : steps)
      if (step == plat::test::FileStep::Write) writes.push_back(n);
    ASSERT_GT(writes.size(), 10u);
    // What a run in the middle of the conversion left, seen when its box came.
    struct AtTheBox {
      bool locksFree = false;
      size_t staged = 0;  // folders of the run's left for the cleanup
    };
    bool stopped = false;
    for (size_t i = writes.size() / 2; i < writes.size() && !stopped; ++i) {
      RestoreTarget(before);
      std::vector<AtTheBox> seen;
      plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& box) {
        if (box.caption == "エラー") seen.push_back({TargetLocksFree(), beside ? Besides().size() : SetAside().size()});
        return IDOK;
      });
      plat::test::SlowStagedCleanups(3000);
      int result = -1;
      {
        plat::test::FileFault fault(plat::test::FileStep::Write, writes[i]);
        result = ConvertVer6(nullptr, nullptr, kTarget, kSource);
      }
      plat::test::SlowStagedCleanups(0);
      plat::SetMessageBoxAnswerer(nullptr);
      if (result != 0) {
        plat::FinishStagedCleanups();
        continue;
      }
      stopped = true;
      const std::string where = "write " + std::to_string(writes[i]);
      ASSERT_EQ(seen.size(), 1u) << where;
      EXPECT_TRUE(seen[0].locksFree) << where << ": the stop's box came while the run held the data locks";
      EXPECT_EQ(seen[0].staged, 1u) << where << ": what the run staged was removed before its box, the data locks held";
      plat::FinishStagedCleanups();
      EXPECT_TRUE(SetAside().empty()) << where;
      EXPECT_TRUE(Besides().empty()) << where;
      EXPECT_FALSE(std::filesystem::exists(plat::HostPath(Staging()))) << where;
      EXPECT_EQ(Snapshot(kTarget), before) << where;
    }
    EXPECT_TRUE(stopped) << "no failed write stopped the run";
  }

};

TEST_F(FaultsTest, EveryFailedWriteSyncOrRenameLeavesTheTargetAsItWas) { EveryFailedStepLeavesTheTargetAsItWas(); }

TEST_F(FaultsTest, AStoppedRunLeavesWhatItStagedToTheCleanup) { AStoppedRunLeavesWhatItStagedToTheCleanup(false); }

TEST_F(FaultsTest, AStoppedRunOntoAnotherFileSystemLeavesWhatItStagedBesideToTheCleanup) {
  if (WorkOnAnotherFileSystem().empty()) GTEST_SKIP() << "no second file system";
  AStoppedRunLeavesWhatItStagedToTheCleanup(true);
}

// The same with the work folder in memory: the run stages beside the data, and a failed step
// leaves nothing of it there (the snapshot would show it).
TEST_F(FaultsTest, EveryFailedStepOntoAnotherFileSystemLeavesTheTargetAsItWas) {
  if (WorkOnAnotherFileSystem().empty()) GTEST_SKIP() << "no second file system";
  EveryFailedStepLeavesTheTargetAsItWas();
}

// Onto another file system the run writes what it converts once, beside the data, in a folder
// of the user's alone: the work folder holds none of it. Killed while it converts, the next
// program start takes that folder away and the target stays as it was.
TEST_F(FaultsTest, OntoAnotherFileSystemTheRunStagesBesideTheDataAndAKillLeavesTheTarget) {
  const std::string work = WorkOnAnotherFileSystem();
  if (work.empty()) GTEST_SKIP() << "no second file system";
  MakeSmallOld();
  const morveltest::Tree before = Snapshot(kTarget);
  std::string killedAt;
  const int status = plat::test::RunInChild(
      [&] {
        ConvertVer6(nullptr,
                    [&](const std::string& text) {
                      if (text == "材料ファイルの変換中...") kill(getpid(), SIGKILL);
                    },
                    kTarget, kSource);
        return true;
      },
      &killedAt);
  ASSERT_EQ(status, 128 + SIGKILL);
  // Where the run had come to: the estimate's new files beside the data, none in the work folder.
  const std::vector<std::string> besides = Besides();
  ASSERT_EQ(besides.size(), 1u);
  struct stat folder {};
  ASSERT_EQ(lstat(besides[0].c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 07777, 0700u);
  EXPECT_GT(FilesNamed(besides[0], "a001"), 0);
  EXPECT_EQ(FilesNamed(work, "a001"), 0) << "staged in the work folder";
  plat::RecoverInterruptedSwaps();
  EXPECT_EQ(Snapshot(kTarget), before);
  EXPECT_TRUE(Besides().empty());
  // And a run to its end leaves nothing beside the data either, once the old files it replaced
  // have gone on their own thread.
  ASSERT_EQ(ConvertVer6(nullptr, nullptr, kTarget, kSource), 1);
  plat::FinishStagedCleanups();
  EXPECT_TRUE(Besides().empty());
  EXPECT_EQ(FilesNamed(Host("C:\\NEW\\DATA\\見積"), "a001"), 6);
}

}  // namespace
