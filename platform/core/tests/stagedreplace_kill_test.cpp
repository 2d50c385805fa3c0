// The staged replace killed (SIGKILL) at every point of a swap and of the put-back a swap
// makes of itself after a failed step; with the staging folder on the targets' file system
// and on another one, which may be gone by the next start, and the journals lost or cut.
// Every end is the old state or the new one whole, with nothing of the replace's left.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "plat/appdata.h"
#include "plat/faultinject.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/stagedfaults.h"
#include "uldratest/testsupport.h"
#include "stagedreplace_fixture.h"

using namespace stagedreplace_test;
using plat::test::FileFault;
using plat::test::FileStep;

namespace {

// A program killed at any point of a replace, during its copies, its renames (a folder made
// for a new target among them) or its cleaning up: the next program start leaves the targets
// whole (old or new), nothing of the replace's beside them and no entry on the list. A
// folder of the user's named like ours stays.
void CheckEveryKill(StagedReplaceTest& t, const std::function<int()>& leftovers, std::set<std::string> points) {
  auto& suite = t.suite;
  const Change c = t.Mixed();
  t.MakeOld();
  const Tree old = t.State(), fresh = t.Expected(old, c);
  const std::string users = suite.host("C:\\DATA\\.staged-Abc123");
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE("killed at point " + std::to_string(n));
    t.MakeOld();
    const int status = StagedReplaceTest::InChild([&] {
      plat::test::KillStagedSwapAt(n);
      return t.Run(c);
    });
    fs::create_directories(users);
    suite.Write("C:\\DATA\\.staged-Abc123\\mine.txt", "mine");
    plat::RecoverInterruptedSwaps();
    EXPECT_EQ(suite.Read("C:\\DATA\\.staged-Abc123\\mine.txt"), "mine");
    fs::remove_all(users);
    const Tree now = t.State();
    EXPECT_TRUE(now == old || now == fresh);
    EXPECT_EQ(leftovers(), 0);
    EXPECT_FALSE(t.JournalLeft());
    EXPECT_TRUE(SwapEntries(suite).empty());
    if (status == 0) {
      EXPECT_EQ(now, fresh);
      break;
    }
    EXPECT_EQ(status, 128 + SIGKILL);
    points.erase(StagedReplaceTest::LastKillPoint());
    if (::testing::Test::HasFailure() || n > 200) break;
  }
  EXPECT_TRUE(points.empty()) << "points the sweep did not meet: " << ::testing::PrintToString(points);
}

TEST_F(StagedReplaceTest, AKillAnywhereLeavesNothingAfterTheNextStart) {
  CheckEveryKill(*this, [] { return 0; }, kSwapPoints);
}

TEST_F(StagedReplaceOtherFs, AKillAnywhereLeavesNothingAfterTheNextStart) {
  CheckEveryKill(*this, [&] { return NearFolders(); }, NearSwapPoints());
}

TEST_F(StagedReplaceBeside, AKillAnywhereLeavesNothingAfterTheNextStart) {
  CheckEveryKill(*this, [&] { return NearFolders(); }, BesideSwapPoints());
}

// A staging folder in the suite's work folder, which lies in the user's application data and
// under no drive of the suite: a swap killed anywhere is put back by the next start.
TEST_F(StagedReplaceTest, AKillAnywhereInTheWorkFolderIsPutBackByTheNextStart) {
  stage = plat::RoamingAppDataFolder() + "\\uldra\\WORK\\QSTAGE";
  CheckEveryKill(*this, [] { return 0; }, kSwapPoints);
}

// Each rename of a commit refused in turn (the first step of the swap among them), and the
// put-back the swap then makes of itself killed at each of its points: the next start leaves
// the old files, nothing of the replace's beside them, no journal and no entry. One change
// begins its swap with a folder for a new target, the other with a rename.
TEST_F(StagedReplaceOtherFs, AFailedStepPutBackKilledAnywhereLosesNothing) {
  Change inPlace;
  inPlace.files = {{"C:\\DATA\\A\\one.grp", "1-new"}, {"C:\\DATA\\B\\three.hik", "3-new"}};
  inPlace.cleared = {"C:\\DATA\\C\\gone.dt1"};
  inPlace.tree = "C:\\DATA\\TREE";
  inPlace.treeFiles = {{"x.mst", "x-new"}};
  int kills = 0;
  for (const Change& c : {inPlace, Mixed()}) {
    MakeOld();
    const Tree old = State();
    int renames = 0;
    {
      FileFault count(FileStep::Rename, 0);
      EXPECT_TRUE(Run(c));
      renames = count.Count(FileStep::Rename);
    }
    ASSERT_GT(renames, 3);
    for (int n = 1; n <= renames && !HasFailure(); ++n) {
      for (int m = 1; m < 100 && !HasFailure(); ++m) {
        SCOPED_TRACE("rename " + std::to_string(n) + " refused, the put-back killed at " + std::to_string(m));
        MakeOld();
        const int status = InChild([&] {
          FileFault f(FileStep::Rename, n);
          plat::test::KillStagedPutBackAt(m);
          return Run(c);
        });
        plat::RecoverInterruptedSwaps();
        EXPECT_EQ(State(), old);
        EXPECT_EQ(NearFolders(), 0);
        EXPECT_FALSE(JournalLeft());
        EXPECT_TRUE(SwapEntries(suite).empty());
        if (status != 128 + SIGKILL) {
          EXPECT_EQ(status, 1);  // failed and put back: the put-back has fewer points than m
          break;
        }
        ++kills;
      }
    }
  }
  EXPECT_GT(kills, 10);
}

}  // namespace

namespace {

// A swap across two file systems killed at every point, its staging folder gone with its file
// system, and the journal in its folder of copies lost too, or cut short after each of its
// lines: neither the next start nor the next replace removes an old file of the user's. Old
// files no journal accounts for are kept in a folder of their own beside the targets, under
// names that say where they came from, and the user is told so in a box, once; no empty
// folder the swap placed stays, and later replaces go on.
TEST_F(StagedReplaceOtherFs, OldFilesStayWhenBothJournalsAreLostOrCut) {
  const Change c = Mixed();
  MakeOld();
  const Tree old = State(), fresh = Expected(old, c);
  std::set<std::string> points = NearSwapPoints();
  const std::string list = suite.root() + "/home/.local/state/uldra/swaps";
  int kept = 0, cutRefused = 0;
  auto folders = [&](const char* prefix) {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(suite.host("C:\\DATA"))) {
      const std::string name = e.path().filename().string();
      const bool kept = name.rfind(".staged-kept-", 0) == 0;
      if (e.is_directory() && name.rfind(prefix, 0) == 0 && (kept || std::string(prefix) != ".staged-kept-") &&
          !(kept && std::string(prefix) == ".staged-"))
        out.push_back(e.path().string());
    }
    return out;
  };
  auto nears = [&] { return folders(".staged-"); };
  for (int n = 1; n < 200 && !HasFailure(); ++n) {
    bool stood = false;
    // cut 0: the journal beside the targets lost; k > 0: cut after its first k lines.
    for (int cut = 0; cut < 100 && !HasFailure(); ++cut) {
      SCOPED_TRACE("killed at point " + std::to_string(n) + ", near journal " +
                   (cut ? "cut after line " + std::to_string(cut) : std::string("lost")));
      MakeOld();
      fs::remove_all(list);
      const int status = InChild([&] {
        plat::test::KillStagedSwapAt(n);
        return Run(c);
      });
      if (status == 0) {
        stood = true;
        break;
      }
      ASSERT_EQ(status, 128 + SIGKILL);
      points.erase(LastKillPoint());
      std::vector<std::string> found = nears();
      const std::string journal = found.empty() ? std::string() : found[0] + "/journal";
      std::string text;
      if (!journal.empty() && fs::exists(journal)) {
        std::ifstream in(journal, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
      }
      const size_t lines = (size_t)std::count(text.begin(), text.end(), '\n');
      if (cut > 0 && (size_t)cut >= lines) break;
      fs::remove_all(shm + "/STAGE");
      if (cut == 0) {
        fs::remove(journal);
      } else {
        size_t at = 0;
        for (int k = 0; k < cut; ++k) at = text.find('\n', at) + 1;
        std::ofstream(journal, std::ios::binary | std::ios::trunc) << text.substr(0, at);
      }
      plat::MessageBoxScript boxes;
      plat::RecoverInterruptedSwaps();
      // The swap stood, or every old file is in its place or kept, under a name that says
      // where it came from.
      const Tree now = State();
      for (const auto& [rel, data] : old) {
        if (now == fresh || rel.back() == '/' || (now.count(rel) && now.at(rel) == data)) continue;
        bool held = false;
        const std::string base = rel.substr(rel.rfind('/') + 1);
        for (const auto& [path, d] : now)
          held = held || (path.find(".staged-kept-") != std::string::npos && d == data &&
                          path.size() > base.size() && path.compare(path.size() - base.size(), base.size(), base) == 0);
        EXPECT_TRUE(held) << rel << " is lost";
      }
      // No folder the swap placed for a new target stays empty.
      for (const auto& [rel, data] : now) {
        if (rel.back() != '/' || old.count(rel) || rel.find(".staged-kept-") != std::string::npos) continue;
        bool holds = false;
        for (const auto& [other, d] : now) holds = holds || (other != rel && other.rfind(rel, 0) == 0);
        EXPECT_TRUE(holds) << rel << " stays empty";
      }
      // Nothing of the swap stays but the kept files, and the user was told where they are.
      EXPECT_TRUE(nears().empty());
      const std::vector<std::string> keptFolders = folders(".staged-kept-");
      EXPECT_LE(keptFolders.size(), 1u);
      if (!keptFolders.empty()) {
        ++kept;
        cutRefused += cut > 0;
        EXPECT_FALSE(fs::is_empty(keptFolders[0]));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_NE(boxes.boxes()[0].text.find(plat::SuitePath(keptFolders[0])), std::string::npos);
        StagedReplace next(stage);
        EXPECT_TRUE(next.Begin()) << next.Error();
        next.Abandon();
        EXPECT_EQ(boxes.boxes().size(), 1u);
        fs::remove_all(keptFolders[0]);
      } else {
        EXPECT_TRUE(boxes.boxes().empty());
      }
    }
    if (stood) break;
  }
  EXPECT_TRUE(points.empty()) << "points the sweep did not meet: " << ::testing::PrintToString(points);
  EXPECT_GT(kept, 0);
  EXPECT_GT(cutRefused, 0);
}

}  // namespace
