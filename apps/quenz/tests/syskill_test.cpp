// ｼｽﾃﾑ復元 and 復元取消 killed (SIGKILL) at every point of their swap, in a child process as a
// user's quenz would be: the next start (what every program does first) leaves the data
// folder whole, old or new, and the next restore and 復元取消 work. The restore stages in the
// work folder, which lies in the user's application data, under no drive of the suite.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "uldratest/stagedkill.h"
#include "plat/stagedfaults.h"
#include "sysarchive.h"
#include "sysrestore.h"
#include "syssave.h"
#include "tirnel3/datarestore.h"
#include "tirnel3/startup.h"
#include "tirnel3/stemlock.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "tirnel3/testing/installation.h"

namespace {

namespace fs = std::filesystem;

const char kData[] = "C:\\ULDRA\\DATA\\";
const char kDone[] = "データの復元が終了しました。";
const char kUndone[] = "データを復元する前の状態にしました。";

using Tree = std::map<std::string, std::string>;

class SysRestoreKillTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    fs::create_directories(Host("D:\\") + "/floppy");
    plat::SetDrive('A', Host("D:\\") + "/floppy", true);
    boxes_ = std::make_unique<plat::MessageBoxScript>();
    c.drive = "A:";
    c.ask = [this](const char* text, const char*, UINT type) {
      asked.push_back(text);
      return plat::DefaultButton(type);
    };
    work = Host((const char*)GetWorkDrv());
  }
  void TearDown() override {
    boxes_.reset();
    InstallationTest::TearDown();
  }

  // The data folder as the user had it before the restore, and as the save on the medium
  // holds it: changed, added and removed files, in the folder and in its kinds' folders.
  void Before() {
    fs::remove_all(Host(kData));
    Put(std::string(kData) + "06.grp", "group 2006 changed");
    Put(std::string(kData) + "見積\\060101a1.dt1", "estimate changed");
    Put(std::string(kData) + "請求\\080101a1.dt1", "invoice added after the save");
    Put(std::string(kData) + "単票\\keep.dt1", "sheet");
    plat::MakeDirs(std::string(kData) + "請求");
  }
  void Saved() {
    fs::remove_all(Host(kData));
    Put(std::string(kData) + "06.grp", "group 2006");
    Put(std::string(kData) + "07.grp", "group 2007");
    Put(std::string(kData) + "見積\\060101a1.dt1", "estimate 2006");
    Put(std::string(kData) + "見積\\070101a1.dt1", "estimate 2007");
    Put(std::string(kData) + "単票\\keep.dt1", "sheet");
    plat::MakeDirs(std::string(kData) + "請求");
  }
  // The data folder's files and folders, but the lock files the restore makes as it takes its
  // locks: they are no data.
  Tree Data() {
    Tree t;
    for (auto& e : fs::recursive_directory_iterator(Host(kData))) {
      if (e.path().extension() == ".lck") continue;
      const std::string rel = fs::relative(e.path(), Host(kData)).string();
      if (e.is_directory()) {
        t[rel + "/"] = "";
      } else {
        std::ifstream in(e.path(), std::ios::binary);
        t[rel].assign(std::istreambuf_iterator<char>(in), {});
      }
    }
    return t;
  }
  // What a kill leaves of the restore's own in the work folder and the user's list of swaps
  // goes with each round, so that every round starts from the same state.
  void Fresh(const std::function<void()>& data) {
    // The last round's restore may still be removing the files it replaced.
    plat::FinishStagedCleanups();
    fs::remove_all(work + "/QRESTORE");
    fs::remove_all(suite().root() + "/home/.local/state/uldra/swaps");
    data();
  }
  // Runs body in a forked child killed at the nth point of its swap: its exit code, or 128 +
  // the signal; *point takes the name of the point it was killed at.
  static int Killed(int n, const std::function<int()>& body, std::string* point) {
    return plat::test::RunInChild(
        [&] {
          plat::test::KillStagedSwapAt(n);
          return body() == 1;
        },
        point);
  }

  // Kills body at every point of its swap. After each kill the next start settles what was
  // left; the data folder then holds one of the two states whole, and again() (the same
  // command run once more) ends in `after` with its own message.
  void Sweep(const std::function<void()>& setUp, const std::function<int()>& body, const Tree& before,
             const Tree& after, const char* said) {
    std::set<std::string> points{"listed", "journal written", "first rename", "renamed", "journal removed"};
    for (int n = 1; n < 200 && !HasFailure(); ++n) {
      SCOPED_TRACE("killed at point " + std::to_string(n));
      setUp();
      std::string point;
      const int status = Killed(n, body, &point);
      if (status == 0) break;
      ASSERT_EQ(status, 128 + SIGKILL);
      SCOPED_TRACE(point);
      points.erase(point);
      plat::RecoverInterruptedSwaps();
      const Tree now = Data();
      EXPECT_TRUE(now == before || now == after);
      asked.clear();
      EXPECT_EQ(body(), 1);
      EXPECT_EQ(Data(), after);
      ASSERT_FALSE(asked.empty());
      EXPECT_EQ(asked.back(), said);
    }
    EXPECT_TRUE(points.empty()) << "points the sweep did not meet: " << ::testing::PrintToString(points);
  }

  void KillInsideTheSwap(const char* at, bool cut);

  // A restore killed once its swap's journal went, and another program that keeps the stem
  // lock since: the start's clean-up has to wait for that program.
  void KilledWhileAnotherProgramKeepsTheStems() {
    Saved();
    ASSERT_EQ(SysSaveData(c, 2e7), 1);
    Before();
    KillInsideTheSwap("journal removed", false);
    ASSERT_TRUE(fs::exists(work + "/QRESTORE"));
    other.emplace(plat::HostPath(StemLockFile()));
    ASSERT_TRUE(other->held());
  }
  std::optional<plat::test::LockHeldElsewhere> other;

  SysContext c;
  std::vector<std::string> asked;
  std::string work;
  std::unique_ptr<plat::MessageBoxScript> boxes_;
};

TEST_F(SysRestoreKillTest, ARestoreKilledAnywhereComesBackWholeAndTheNextOneWorks) {
  Saved();
  ASSERT_EQ(SysSaveData(c, 2e7), 1);
  const Tree saved = Data();
  Before();
  const Tree before = Data();
  Sweep([&] { Fresh([&] { Before(); }); }, [&] { return SysRestoreData(c); }, before, saved, kDone);
}

TEST_F(SysRestoreKillTest, AnUndoKilledAnywhereComesBackWholeAndTheNextOneWorks) {
  Saved();
  ASSERT_EQ(SysSaveData(c, 2e7), 1);
  const Tree saved = Data();
  Before();
  const Tree before = Data();
  // Each round: the restore stands, and its safety copy holds the data from before it.
  auto restored = [&] {
    Fresh([&] { Before(); });
    ASSERT_EQ(SysRestoreData(c), 1);
    ASSERT_EQ(Data(), saved);
  };
  Sweep(restored, [&] { return SysUndoRestore(c, IDC_SYS_DATA, true); }, saved, before, kUndone);
}

// What the work folder holds of a restore's own: the joined work copy, the new safety copy
// and the staging folder.
std::vector<std::string> Leftovers(const std::string& work) {
  std::vector<std::string> left;
  for (const char* name : {"data1.lzh", "bk_data1.lzh.new", "QRESTORE"})
    if (fs::exists(fs::symlink_status(work + "/" + name))) left.push_back(name);
  return left;
}

// The restore of the data killed inside its swap, at the point named; the next start has
// settled the journal, or with cut true found it cut short and left it.
void SysRestoreKillTest::KillInsideTheSwap(const char* at, bool cut) {
  std::string point;
  for (int n = 1; n < 200 && point != at; ++n) {
    Fresh([&] { Before(); });
    ASSERT_EQ(Killed(n, [&] { return SysRestoreData(c); }, &point), 128 + SIGKILL) << at;
  }
  ASSERT_EQ(point, at);
  if (cut) {
    const std::string journal = work + "/QRESTORE/journal";
    ASSERT_TRUE(fs::exists(journal));
    fs::resize_file(journal, fs::file_size(journal) - 4);
  }
  plat::RecoverInterruptedSwaps();
}

// A journal the next start cannot settle (here: cut short) is said with the folder that
// holds it and what to do, and once that folder is taken away the restore works again.
TEST_F(SysRestoreKillTest, AJournalThatCannotBeSettledIsSaidWithWhatToDo) {
  Saved();
  ASSERT_EQ(SysSaveData(c, 2e7), 1);
  const Tree saved = Data();
  Before();
  KillInsideTheSwap("first rename", true);
  const Tree mixed = Data();
  asked.clear();
  EXPECT_EQ(SysRestoreData(c), 0);
  const std::string folder = plat::SuitePath(work + "/QRESTORE");
  EXPECT_EQ(asked, (std::vector<std::string>{
                       "見積/請求書－復元用ＦＤを用意してください。\n実行しますか．",
                       "前回の復元が途中で終わり、元の状態に戻せませんでした。\n元のデータは次のフォルダに残っています。\n" +
                           folder + "\nこのフォルダの中身を別の場所に写してからフォルダを削除し、復元をやり直してください。"}));
  EXPECT_EQ(Data(), mixed);
  fs::remove_all(work + "/QRESTORE");
  asked.clear();
  EXPECT_EQ(SysRestoreData(c), 1);
  EXPECT_EQ(Data(), saved);
}

// While the data stands half swapped, ｼｽﾃﾑ保管 refuses and says why before it asks about the
// earlier save on the medium: that save is one of the two whole copies to restore from. No
// refusal of a save or restore removes anything: the new safety copy of the restore that was
// cut short (the data as it was before it) stays.
TEST_F(SysRestoreKillTest, AHalfSwappedDataFolderIsNotSavedOverTheSaveOnTheMedium) {
  Saved();
  ASSERT_EQ(SysSaveData(c, 2e7), 1);
  std::string medium;
  ASSERT_TRUE(plat::ReadWholeFile("A:\\data1.lzh", medium));
  Before();
  KillInsideTheSwap("first rename", true);
  const Tree mixed = Data();
  const std::string safetyFile = work + "/bk_data1.lzh.new";
  auto contents = [](const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_TRUE(fs::exists(safetyFile));
  const std::string safety = contents(safetyFile);
  asked.clear();
  EXPECT_EQ(SysSaveData(c, 2e7), 0);
  const std::string folder = plat::SuitePath(work + "/QRESTORE");
  EXPECT_EQ(asked, (std::vector<std::string>{"見積/請求書保管ＦＤを用意してください。\n実行しますか．",
                                             "データの保管に失敗しました。\n" + UnsettledRestoreText(folder, "保管")}));
  std::string after;
  ASSERT_TRUE(plat::ReadWholeFile("A:\\data1.lzh", after));
  EXPECT_TRUE(after == medium) << "the save on the medium was replaced";
  EXPECT_EQ(Data(), mixed);
  asked.clear();
  EXPECT_EQ(SysSaveDataByYear(c, 2006, 2e7), 0);
  EXPECT_FALSE(Has("A:\\2006_data1.lzh"));
  EXPECT_TRUE(contents(safetyFile) == safety) << "a refused save removed the safety copy";
  asked.clear();
  EXPECT_EQ(SysRestoreData(c), 0);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(contents(safetyFile) == safety) << "a refused restore removed the safety copy";
  EXPECT_EQ(Data(), mixed);
}

// A kill inside the swap leaves the joined work copy, the new safety copy and the staging
// folder with a second copy of the data: the next start of the program removes them once the
// swap is put back (or stood). A swap that cannot be put back keeps its folder and the safety
// copy of the data from before it; the work copy, which the medium holds, goes.
TEST_F(SysRestoreKillTest, WhatAKilledRestoreLeftGoesAtTheNextStart) {
  Saved();
  ASSERT_EQ(SysSaveData(c, 2e7), 1);
  Before();
  for (const char* at : {"first rename", "journal removed"}) {
    SCOPED_TRACE(at);
    KillInsideTheSwap(at, false);
    EXPECT_EQ(Leftovers(work), (std::vector<std::string>{"data1.lzh", "bk_data1.lzh.new", "QRESTORE"}));
    const Tree settled = Data();
    EXPECT_GE(SysRemoveRestoreLeftovers(), 2);
    EXPECT_EQ(Leftovers(work), std::vector<std::string>{});
    EXPECT_EQ(Data(), settled);
  }
  KillInsideTheSwap("first rename", true);
  const Tree mixed = Data();
  SysRemoveRestoreLeftovers();
  EXPECT_EQ(Leftovers(work), (std::vector<std::string>{"bk_data1.lzh.new", "QRESTORE"}));
  EXPECT_EQ(Data(), mixed);
}

// The start's clean-up after a killed restore (a put-back and the sweep of a whole data
// folder's copy, seconds at a large office) runs in the progress box, before any window; a
// start with nothing of a restore left shows none.
TEST_F(SysRestoreKillTest, TheStartsCleanUpOfAKilledRestoreShowsItsProgress) {
  struct Seen : WorkProgress {
    std::vector<std::string>* said;
    explicit Seen(std::vector<std::string>* s) : said(s) {}
    bool Step(const char*, int64_t, int64_t) override { return false; }
    bool Stopped() const override { return false; }
    void Unstoppable(const char* text) override { said->push_back(text); }
  };
  std::vector<std::string> said;
  SysContext start;
  start.beginWork = [&](const char* what) {
    said.push_back(what);
    return std::unique_ptr<WorkProgress>(new Seen(&said));
  };
  Saved();
  ASSERT_EQ(SysSaveData(c, 2e7), 1);
  Before();
  KillInsideTheSwap("first rename", false);
  EXPECT_GE(SysRemoveRestoreLeftovers(&start), 2);
  EXPECT_EQ(Leftovers(work), std::vector<std::string>{});
  EXPECT_EQ(said, (std::vector<std::string>{"前回のｼｽﾃﾑ復元の後始末", "ｼｽﾃﾑ復元の後始末中（中止できません）"}));
  said.clear();
  SysRemoveRestoreLeftovers(&start);
  EXPECT_EQ(said, std::vector<std::string>{});
}

// The clean-up at the start while another program keeps a data lock past the quiet wait: the
// box of the wait is asked from the window thread (the thread the start runs on), never from
// the thread that clears beside the progress box, and the clean-up goes on once the other
// program let go.
TEST_F(SysRestoreKillTest, TheCleanUpAsksForTheLockFromTheWindowThread) {
  SysContext start;
  start.beginWork = [](const char*) { return std::unique_ptr<WorkProgress>(); };
  ASSERT_NO_FATAL_FAILURE(KilledWhileAnotherProgramKeepsTheStems());
  const std::thread::id window = std::this_thread::get_id();
  std::vector<bool> fromWindowThread;
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord&) {
    fromWindowThread.push_back(std::this_thread::get_id() == window);
    other->Release();
    return IDRETRY;
  });
  SysRemoveRestoreLeftovers(&start);
  plat::SetMessageBoxAnswerer(nullptr);
  EXPECT_EQ(fromWindowThread, std::vector<bool>{true});
  EXPECT_EQ(Leftovers(work), std::vector<std::string>{});
}

// The installed quenz, started as the launcher starts it after a restore killed inside its
// swap, while another program keeps the stem lock: the clean-up's progress box is the first
// window on the screen and stays up through the wait for the lock (never a start with no
// window until the lock's box), and quenz's window comes once the other program let go.
TEST_F(SysRestoreKillTest, OnTheScreenTheCleanUpsBoxIsUpThroughTheWaitForTheLock) {
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  if (!xdo.available()) GTEST_SKIP() << "no xdotool";
  const char* dir = std::getenv("ULDRA_SUITE_DIR");
  if (!dir || !*dir || !fs::exists(fs::path(dir) / "quenz/quenz")) GTEST_SKIP() << "quenz is not built";
  ASSERT_NO_FATAL_FAILURE(KilledWhileAnotherProgramKeepsTheStems());

  const int quenz = programs.Start({(fs::path(dir) / "quenz/quenz").string()}, {"ULDRA_CWD=C:\\ULDRA\\start"});
  ASSERT_GT(quenz, 0);
  std::vector<unsigned long> first;
  ASSERT_TRUE(plat::test::WaitUntil([&] { return !(first = xdo.ShownOf(quenz)).empty(); }, 60000))
      << "no window of quenz came";
  const std::string name = xdo.NameOf(first.front());   // as the window system has it: UTF-8
  ASSERT_NE(name, plat::SjisToUtf8("確認")) << "nothing was shown before the box of the wait for the lock";
  EXPECT_NE(name, plat::SjisToUtf8("基本構成設定")) << "quenz came up before its clean-up";
  // The box has no title bar; the window manager still names it, as the program's boxes are.
  EXPECT_EQ(name, "quenz") << "the progress box's name as the window manager has it";
  EXPECT_TRUE(fs::exists(work + "/QRESTORE")) << "cleared under the other program's lock";
  other->Release();
  EXPECT_TRUE(plat::test::WaitUntil([&] { return !xdo.Shown("基本構成設定").empty(); }, 60000))
      << "quenz's window never came";
  EXPECT_EQ(Leftovers(work), std::vector<std::string>{});
}

}  // namespace
