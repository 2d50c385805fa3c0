// The put-back of a staged replace cut short, itself killed (SIGKILL) at each of its points
// again and again, with the staging folder on another file system that may be gone by the
// next start.
#include <gtest/gtest.h>
#include <signal.h>

#include <set>

#include "plat/stagedfaults.h"
#include "uldratest/testsupport.h"
#include "stagedreplace_fixture.h"

using namespace stagedreplace_test;

namespace {

// The put-back of a swap cut short (at each of its kill points) is itself killed at each of
// its own points, and every put-back after it at the same point again, until one runs to its
// end; by a program's start or by the next replace on the staging folder. Also when the
// staging folder went with its file system in between (a memory file system cleared by a
// restart, a medium taken out and later put back): its journal went with it. Then the
// targets hold their old or their new state whole, no folder of copies stays beside them,
// and no journal or entry is left that a later start would refuse.
TEST_F(StagedReplaceOtherFs, APutBackKilledAnyNumberOfTimesLosesNothing) {
  const Change c = Mixed();
  MakeOld();
  const Tree old = State(), fresh = Expected(old, c);
  auto putBack = [&](int m) {
    return InChild([&] {
      plat::test::KillStagedPutBackAt(m);
      if (m % 2) return plat::RecoverInterruptedSwaps() >= 0;
      StagedReplace next(stage);
      const bool ok = next.Begin();
      next.Abandon();
      return ok;
    });
  };
  for (const bool stagingLost : {false, true}) {
    std::set<std::string> swapPoints = NearSwapPoints(), putBackPoints{
        "renamed back", "made folder removed", "near journal removed", "near part removed", "near mark removed",
        "journal removed"};
    // Written anew only while the staging folder's journal is there.
    if (!stagingLost) putBackPoints.insert("journal rewritten");
    for (int n = 1; n < 200 && !HasFailure(); ++n) {
      for (int m = 1; m < 100 && !HasFailure(); ++m) {
        SCOPED_TRACE(std::string(stagingLost ? "staging lost, " : "") + "swap killed at " + std::to_string(n) +
                     ", its put-backs at " + std::to_string(m));
        MakeOld();
        const int swapped = InChild([&] {
          plat::test::KillStagedSwapAt(n);
          return Run(c);
        });
        if (swapped == 0) {
          EXPECT_EQ(State(), fresh);
          n = 1000;
          break;
        }
        ASSERT_EQ(swapped, 128 + SIGKILL);
        swapPoints.erase(LastKillPoint());
        // Before its journals are written and once they are gone, the staging folder holds
        // nothing a put-back reads: those points are met with the staging folder kept.
        if (stagingLost && !JournalLeft() && !NearJournalLeft()) {
          plat::RecoverInterruptedSwaps();
          break;
        }
        const std::string away = shm + "-away";
        if (stagingLost) {
          fs::remove_all(away);
          if (fs::exists(shm + "/STAGE")) fs::rename(shm + "/STAGE", away);
        }
        int killed = 0, status;
        while ((status = putBack(m)) == 128 + SIGKILL && killed < 50) {
          putBackPoints.erase(LastKillPoint());
          ++killed;
        }
        EXPECT_EQ(status, 0);
        const Tree now = State();
        EXPECT_TRUE(now == old || now == fresh);
        EXPECT_EQ(NearFolders(), 0);
        EXPECT_FALSE(JournalLeft());
        EXPECT_TRUE(SwapEntries(suite).empty());
        // A later start finds nothing to put back and changes nothing.
        EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
        EXPECT_EQ(State(), now);
        // The medium comes back with the journal it took away: the next replace there
        // finds nothing left to move.
        if (stagingLost && fs::exists(away)) {
          fs::remove_all(shm + "/STAGE");
          fs::rename(away, shm + "/STAGE");
          StagedReplace next(stage);
          EXPECT_TRUE(next.Begin()) << next.Error();
          next.Abandon();
          EXPECT_EQ(State(), now);
          EXPECT_EQ(NearFolders(), 0);
        }
        if (killed == 0) break;  // the put-back has fewer points than m
      }
    }
    EXPECT_TRUE(swapPoints.empty()) << "swap points not met: " << ::testing::PrintToString(swapPoints);
    EXPECT_TRUE(putBackPoints.empty()) << "put-back points not met: " << ::testing::PrintToString(putBackPoints);
  }
}

}  // namespace
