// Swaps of the data on threads of their own at once, each first putting back the swap of its
// staging folder that was cut short, while the window thread looks whether data locks are held
// and shows what the put-backs have to say: the holders of the data locks, the list of locks
// held that a swap notes on its entry, and the put-backs' notices are shared by all of them.
// Built with -fsanitize=thread this is the program that shows their races.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "plat/files.h"
#include "plat/lockwait.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/stagedfaults.h"
#include "tirnel3/datalock.h"
#include "tirnel3/dataswap.h"
#include "tirnel3/testing/installation.h"

namespace {

constexpr int kThreads = 2, kRounds = 8, kFiles = 3;

class SwapRaceTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    plat::MakeDirs("C:\\ULDRA\\DATA\\見積");
    plat::MakeDirs("C:\\ULDRA\\DATA\\単票");
    plat::RecoverInterruptedSwaps();  // the window thread's start
  }
  static std::string File(int t, int k) { return "C:\\ULDRA\\DATA\\見積\\t" + std::to_string(t) + "-" + std::to_string(k) + ".dt1"; }
  static std::string Stage(int t) { return "C:\\ULDRA\\WORK\\RACE" + std::to_string(t); }
  std::string Files(int t) {
    std::string s;
    for (int k = 0; k < kFiles; ++k) s += (Has(File(t, k)) ? Get(File(t, k)) : "-") + "|";
    return s;
  }
  // The swap of thread t's files cut short after its first rename, under the data locks.
  void CutShort(int t, const std::string& old) {
    for (int k = 0; k < kFiles; ++k) Put(File(t, k), old);
    plat::test::StopStagedSwapAfter(1);
    {
      AllDataLocks locks(nullptr, nullptr);
      ASSERT_TRUE(locks);
      plat::StagedReplace r(Stage(t));
      ASSERT_TRUE(r.Begin());
      for (int k = 0; k < kFiles; ++k) ASSERT_TRUE(plat::WriteWholeFile(r.Stage(File(t, k)), "cut"));
      EXPECT_FALSE(r.Commit());
    }
    plat::test::StopStagedSwapAfter(0);
  }
};

TEST_F(SwapRaceTest, TwoThreadsSwapAndPutBackAtOnce) {
  std::atomic<int> told{0};
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& box) {
    ++told;
    return plat::DefaultButton(box.type);
  });
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string old = "old " + std::to_string(round);
    for (int t = 0; t < kThreads; ++t) ASSERT_NO_FATAL_FAILURE(CutShort(t, old));
    std::atomic<int> running{kThreads};
    std::vector<int> putBack(kThreads, 0), swapped(kThreads, 0);
    std::vector<std::string> before(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        DataSwap swap(nullptr, Stage(t));
        putBack[t] = swap.Lock(nullptr) && swap.Begin();
        before[t] = Files(t);
        for (int k = 0; k < kFiles && putBack[t]; ++k)
          plat::WriteWholeFile(swap.Stage(File(t, k)), "new " + std::to_string(round));
        // A box that only tells, asked while the locks are held.
        MessageBox(nullptr, "told", "race", MB_OK);
        swapped[t] = putBack[t] && swap.Commit();
        swap.Release();
        --running;
      });
    // The window thread meanwhile, as between its messages.
    while (running.load() > 0) {
      DataLocksHeld();
      plat::LocksHeld();
      plat::ShowPutBackNotices(nullptr);
      std::this_thread::yield();
    }
    for (std::thread& th : threads) th.join();
    plat::FinishStagedCleanups();
    const std::string olds = old + "|" + old + "|" + old + "|", news = "new " + std::to_string(round);
    for (int t = 0; t < kThreads; ++t) {
      SCOPED_TRACE("thread " + std::to_string(t));
      EXPECT_TRUE(putBack[t]);
      EXPECT_EQ(before[t], olds) << "the swap cut short was not put back";
      EXPECT_TRUE(swapped[t]);
      EXPECT_EQ(Files(t), news + "|" + news + "|" + news + "|");
      EXPECT_FALSE(std::filesystem::exists(Host(Stage(t)) + "/journal"));
    }
    EXPECT_FALSE(DataLocksHeld());
  }
  plat::SetMessageBoxAnswerer(nullptr);
  EXPECT_EQ(told.load(), kThreads * kRounds);
}

}  // namespace
