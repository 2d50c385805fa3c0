// The staged replace: sets of files and folder trees swapped in whole or not at all, names
// checked before anything changes, every failure of staging and swap put back, and an
// interrupted swap put back by the next replace or by the next program start.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdlib.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "plat/allocfail.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/stagedfaults.h"
#include "uldratest/testsupport.h"
#include "stagedreplace_fixture.h"

using namespace stagedreplace_test;
using plat::test::FileFault;
using plat::test::FileStep;

namespace {

// Another program's replace through stage, which writes "c" into C:\DATA\A\one.grp and stands:
// the program ends before the cleanup of the staging folder it set aside begins (seconds
// later, as a big office's does), leaving that folder behind.
void EndBeforeTheCleanup(const std::string& stage) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    plat::test::SlowStagedCleanups(3000);
    StagedReplace c(stage);
    c.SetCleanupAfterwards(true);
    const bool ok = c.Begin() && plat::WriteWholeFile(c.Stage("C:\\DATA\\A\\one.grp"), "c") && c.Commit();
    std::exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(StagedReplaceTest, ReplacesSetsAndTrees) {
  struct Case {
    const char* name;
    Change change;
  };
  Change inThree;
  inThree.files = {{"C:\\DATA\\A\\one.grp", "1-new"}, {"C:\\DATA\\B\\three.hik", "3-new"},
                   {"C:\\DATA\\C\\stays.txt", "s-new"}};
  Change fresh;
  fresh.files = {{"C:\\DATA\\A\\new.tan", "n"}, {"C:\\DATA\\D\\E\\deep.hik", "deep"}};
  Change gone;
  gone.cleared = {"C:\\DATA\\A\\two.tan", "C:\\DATA\\C\\gone.dt1", "C:\\DATA\\C\\absent.dt1"};
  Change tree;
  tree.tree = "C:\\DATA\\TREE";
  tree.treeFiles = {{"only.mst", "only"}};
  Change newTree;
  newTree.tree = "C:\\DATA\\TREE2";
  newTree.treeFiles = {{"a\\b.mst", "b"}};
  const Case cases[] = {{"three folders", inThree}, {"new files", fresh},       {"cleared", gone},
                        {"tree", tree},             {"new tree", newTree},     {"empty set", Change{}},
                        {"mixed", Mixed()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeOld();
    Tree want = Expected(State(), c.change);
    EXPECT_TRUE(Run(c.change));
    EXPECT_EQ(State(), want);
    EXPECT_FALSE(fs::exists(suite.host(stage)));
  }
}

TEST_F(StagedReplaceTest, RefusesBeforeAnythingChanges) {
  MakeOld();
  const Tree old = State();
  for (const char* bad : {"..\\x", "a\\..\\..\\x", "C:\\abs", "\\abs", "D:rel", "/abs", "a\\b:c"}) {
    SCOPED_TRACE(bad);
    StagedReplace r(stage);
    ASSERT_TRUE(r.Begin());
    plat::WriteWholeFile(r.Stage("C:\\DATA\\A\\one.grp"), "new");
    EXPECT_EQ(r.Stage("C:\\DATA\\B\\three.hik", bad), "");
    EXPECT_FALSE(r.Commit());
    EXPECT_EQ(r.FailedPath(), bad);
    EXPECT_EQ(State(), old);
    EXPECT_FALSE(fs::exists(suite.host(stage)));
  }
  struct Refusal {
    const char* name;
    std::function<void(StagedReplace&)> stage;
  };
  const Refusal refusals[] = {
      {"hook says no", [](StagedReplace& r) { r.SetCheck([] { return false; }); }},
      {"staged file missing", [](StagedReplace& r) { r.Stage("C:\\DATA\\B\\three.hik"); }},
      {"staged tree missing",
       [this](StagedReplace& r) { fs::remove_all(suite.host(r.StageTree("C:\\DATA\\TREE"))); }},
      {"drive root", [](StagedReplace& r) { plat::WriteWholeFile(r.Stage("C:\\"), "x"); }},
      {"target inside staging", [this](StagedReplace& r) { plat::WriteWholeFile(r.Stage(stage + "\\in"), "x"); }},
      {"named twice", [](StagedReplace& r) {
         plat::WriteWholeFile(r.Stage("C:\\DATA\\A\\ONE.GRP"), "x");
       }},
      {"file for a folder", [](StagedReplace& r) { plat::WriteWholeFile(r.Stage("C:\\DATA\\B"), "x"); }},
      {"inside another target", [](StagedReplace& r) { plat::WriteWholeFile(r.Stage("C:\\DATA\\TREE\\x.mst"), "x"); }},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.name);
    StagedReplace r(stage);
    ASSERT_TRUE(r.Begin());
    plat::WriteWholeFile(r.Stage("C:\\DATA\\A\\one.grp"), "new");
    if (std::string(c.name) == "inside another target") fs::create_directories(suite.host(r.StageTree("C:\\DATA")));
    c.stage(r);
    EXPECT_FALSE(r.Commit());
    EXPECT_FALSE(r.Error().empty());
    EXPECT_EQ(State(), old);
    EXPECT_FALSE(fs::exists(suite.host(stage)));
  }
}

// Two replaces at once on staging folders of their own do not meet.
TEST_F(StagedReplaceTest, TwoReplacesWithTheirOwnStaging) {
  MakeOld();
  StagedReplace a("D:\\STAGE1"), b("D:\\STAGE2");
  ASSERT_TRUE(a.Begin());
  ASSERT_TRUE(b.Begin());
  plat::WriteWholeFile(a.Stage("C:\\DATA\\A\\one.grp"), "a");
  plat::WriteWholeFile(b.Stage("C:\\DATA\\B\\three.hik"), "b");
  EXPECT_TRUE(b.Commit());
  EXPECT_TRUE(a.Commit());
  EXPECT_EQ(suite.Read("C:\\DATA\\A\\one.grp"), "a");
  EXPECT_EQ(suite.Read("C:\\DATA\\B\\three.hik"), "b");
}

// A staging folder left full (a whole data folder's copy, a restore killed before its swap):
// Begin() tells how far it is in clearing it, from none of all its files and folders to all.
TEST_F(StagedReplaceTest, BeginTellsHowFarItClearsTheStagingFolder) {
  for (int k = 0; k < 3; ++k) plat::MakeDirs(stage + "\\new\\d" + std::to_string(k));
  for (int i = 0; i < 30; ++i) plat::WriteWholeFile(stage + "\\new\\d" + std::to_string(i % 3) + "\\" + std::to_string(i), "x");
  std::vector<std::pair<size_t, size_t>> told;
  StagedReplace r(stage);
  r.SetProgress([&](size_t done, size_t total) { told.emplace_back(done, total); });
  ASSERT_TRUE(r.Begin());
  ASSERT_FALSE(told.empty());
  const size_t all = 30 + 3 + 1;  // the files, their folders and "new"
  EXPECT_EQ(told.front(), std::make_pair(size_t(0), all));
  EXPECT_EQ(told.back(), std::make_pair(all, all));
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_FALSE(fs::exists(suite.host(stage + "\\new\\d0")));
}

// A commit of many files tells how far it is from its start: each file it checks before it
// writes its journal moves the bar (a big office's checks took seconds without a word, the data
// locked), the bar never goes back and ends full. A link the checks refuse is still named.
TEST_F(StagedReplaceTest, TheChecksBeforeTheSwapMoveTheBar) {
  const int kFiles = 60;
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a link on the way" : "no link");
    MakeOld();
    const Tree old = State();
    if (linked) {
      fs::create_directories(suite.root() + "/elsewhere");
      fs::create_directory_symlink(suite.root() + "/elsewhere", suite.host("C:\\DATA\\B") + "/F3");
    }
    StagedReplace r(stage);
    r.SetNoLinksBelow("C:\\DATA");
    ASSERT_TRUE(r.Begin());
    plat::WriteWholeFile(r.Stage("C:\\DATA\\A\\one.grp"), "1-new");
    for (int i = 0; i < kFiles; ++i)
      plat::WriteWholeFile(r.Stage("C:\\DATA\\B\\F" + std::to_string(i % 6) + "\\" + std::to_string(i) + ".dt1"), "x");
    bool journaled = false;
    plat::test::WatchStagedSwapPoints([&](const char* point) { journaled |= std::strcmp(point, "journal written") == 0; });
    std::vector<std::pair<size_t, size_t>> told;
    size_t beforeTheJournal = 0;
    r.SetProgress([&](size_t done, size_t total) {
      told.emplace_back(done, total);
      beforeTheJournal += !journaled;
    });
    const bool ok = r.Commit();
    plat::test::WatchStagedSwapPoints(nullptr);
    EXPECT_GE(beforeTheJournal, (size_t)kFiles + 1);
    ASSERT_FALSE(told.empty());
    for (size_t i = 1; i < told.size(); ++i) {
      EXPECT_GT(told[i].first, told[i - 1].first) << i;
      EXPECT_EQ(told[i].second, told[0].second) << i;
    }
    if (linked) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(r.Error(), "a target is reached through a link");
      EXPECT_EQ(r.FailedPath(), "C:\\DATA\\B\\F3");
      fs::remove(suite.host("C:\\DATA\\B") + "/F3");
      EXPECT_EQ(State(), old);
    } else {
      EXPECT_TRUE(ok);
      EXPECT_EQ(told.back().first, told.back().second);
      EXPECT_EQ(suite.Read("C:\\DATA\\B\\F5\\59.dt1"), "x");
    }
  }
}

// The old files of a swap that stood go after Commit() on a thread of their own, from a folder
// of their own: a replace through the same staging folder meanwhile begins at once (it used to
// wait for the whole removal, with the data's locks held) and keeps its staged files; a program
// that ends does not wait for its cleanup, and what it left goes with the next replace there.
// A folder of that name that is not one set aside stays.
TEST_F(StagedReplaceTest, TheCleanupAfterwardsHoldsUpNothing) {
  MakeOld();
  const fs::path parent = fs::path(suite.host(stage)).parent_path();
  auto setAside = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(parent))
      n += e.path().filename().string().rfind("STAGE.gone-", 0) == 0 && e.path().filename() != "STAGE.gone-byhand";
    return n;
  };
  fs::create_directories(parent / "STAGE.gone-byhand");
  std::ofstream(parent / "STAGE.gone-byhand" / "keep.txt") << "mine";
  // The cleanup begins only seconds after the swap, as a big office's takes: long after the
  // next Begin() returned.
  plat::test::SlowStagedCleanups(4000);
  {
    StagedReplace a(stage);
    a.SetCleanupAfterwards(true);
    ASSERT_TRUE(a.Begin());
    plat::WriteWholeFile(a.Stage("C:\\DATA\\A\\new.grp"), "a");
    ASSERT_TRUE(a.Commit());
    EXPECT_EQ(suite.Read("C:\\DATA\\A\\new.grp"), "a");
  }
  plat::test::SlowStagedCleanups(0);
  StagedReplace b(stage);
  ASSERT_TRUE(b.Begin());
  EXPECT_EQ(plat::test::StagedCleanupsRunning(), 1) << "the next replace waited for the cleanup";
  plat::WriteWholeFile(b.Stage("C:\\DATA\\B\\three.hik"), "b");
  EXPECT_TRUE(b.Commit());
  EXPECT_EQ(suite.Read("C:\\DATA\\B\\three.hik"), "b");
  plat::FinishStagedCleanups();
  EXPECT_EQ(plat::test::StagedCleanupsRunning(), 0);
  EXPECT_EQ(setAside(), 0);
  EXPECT_FALSE(fs::exists(suite.host(stage)));

  ASSERT_NO_FATAL_FAILURE(EndBeforeTheCleanup(stage));
  EXPECT_EQ(suite.Read("C:\\DATA\\A\\one.grp"), "c");
  EXPECT_FALSE(fs::exists(suite.host(stage)));
  EXPECT_EQ(setAside(), 1) << "the program's end waited for its cleanup";
  {
    StagedReplace d(stage);
    ASSERT_TRUE(d.Begin());
  }
  plat::FinishStagedCleanups();
  EXPECT_EQ(setAside(), 0) << "what the ended program left was not taken up";
  EXPECT_TRUE(fs::exists(parent / "STAGE.gone-byhand" / "keep.txt"));
  fs::remove_all(parent / "STAGE.gone-byhand");
}

// What an earlier replace through the staging folder left is found by looking only (a
// program's start asks before it would wait for the data's locks): a swap cut short (its
// staging folder, and its entry on the list once the folder went with its file system) and a
// folder set aside for a cleanup its program did not wait for; nothing once each is taken up.
TEST_F(StagedReplaceTest, WhatAnEarlierReplaceLeftIsFoundByLookingOnly) {
  MakeOld();
  const StagedReplace look(stage);
  EXPECT_FALSE(look.AnythingLeft()) << "nothing yet";
  plat::test::StopStagedSwapAfter(3);
  EXPECT_FALSE(Run(Mixed()));
  plat::test::StopStagedSwapAfter(0);
  ASSERT_TRUE(JournalLeft());
  EXPECT_TRUE(look.AnythingLeft()) << "a swap cut short";
  const std::string host = suite.host(stage);
  fs::rename(host, host + "-away");
  EXPECT_TRUE(look.AnythingLeft()) << "the entry of a swap whose staging folder is gone";
  fs::rename(host + "-away", host);
  {
    StagedReplace next(stage);
    ASSERT_TRUE(next.Begin());
    next.Abandon();
  }
  EXPECT_FALSE(look.AnythingLeft()) << "after the put-back";

  ASSERT_NO_FATAL_FAILURE(EndBeforeTheCleanup(stage));
  ASSERT_FALSE(fs::exists(host));
  EXPECT_TRUE(look.AnythingLeft()) << "a folder set aside for its cleanup";
  {
    StagedReplace d(stage);
    ASSERT_TRUE(d.Begin());
  }
  plat::FinishStagedCleanups();
  EXPECT_FALSE(look.AnythingLeft()) << "after the cleanup";
}

// The ways a replace is given up after its staging: Abandon(), a Commit() its check refused,
// and its end without a Commit().
enum class GivenUp { kAbandon, kRefusedCommit, kNotCommitted };
const std::pair<GivenUp, const char*> kGivingUp[] = {{GivenUp::kAbandon, "Abandon"},
                                                     {GivenUp::kRefusedCommit, "a Commit its check refused"},
                                                     {GivenUp::kNotCommitted, "never committed"}};
// Gives a staged replace up that way (the last one by letting it go).
void GiveUp(StagedReplace& r, GivenUp how) {
  if (how == GivenUp::kAbandon) r.Abandon();
  if (how == GivenUp::kRefusedCommit) {
    r.SetCheck([] { return false; });
    EXPECT_FALSE(r.Commit());
  }
}

// A replace given up after its staging (a restore stopped after it extracted a whole data
// folder) does not remove what it staged itself, with the data's locks held and the window
// waiting: Abandon(), a failed Commit() and the end of an uncommitted replace each set the
// staging folder aside at once for a cleaner's thread and let its lock go, so that the next
// replace there begins at once. The targets stay as they were.
TEST_F(StagedReplaceTest, AReplaceGivenUpLeavesWhatItStagedToTheCleanup) {
  MakeOld();
  const Tree old = State();
  const fs::path parent = fs::path(suite.host(stage)).parent_path();
  auto setAside = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(parent)) n += e.path().filename().string().rfind("STAGE.gone-", 0) == 0;
    return n;
  };
  for (const auto& [how, name] : kGivingUp) {
    SCOPED_TRACE(name);
    // Each cleanup begins only seconds later, as the removal of a big office's files takes.
    plat::test::SlowStagedCleanups(4000);
    {
      StagedReplace a(stage);
      a.SetCleanupAfterwards(true);
      ASSERT_TRUE(a.Begin());
      for (int i = 0; i < 20; ++i)
        plat::WriteWholeFile(a.Stage("C:\\DATA\\A\\n" + std::to_string(i) + ".grp"), "staged");
      GiveUp(a, how);
    }
    plat::test::SlowStagedCleanups(0);
    EXPECT_FALSE(fs::exists(suite.host(stage)));
    EXPECT_EQ(plat::test::StagedCleanupsRunning(), 1) << "the staged files were removed before it returned";
    EXPECT_EQ(setAside(), 1);
    {
      StagedReplace b(stage);
      ASSERT_TRUE(b.Begin());
    }
    plat::FinishStagedCleanups();
    EXPECT_EQ(setAside(), 0);
    EXPECT_EQ(State(), old);
  }
}

TEST_F(StagedReplaceOtherFs, CopiesBesideTheTargetsFirst) {
  MakeOld();
  const Tree old = State();
  const Change c = Mixed();
  EXPECT_TRUE(Run(c));
  EXPECT_EQ(State(), Expected(old, c));
  EXPECT_EQ(NearFolders(), 0);
  EXPECT_FALSE(fs::exists(shm + "/STAGE"));

  // A failed copy changes nothing.
  MakeOld();
  for (int n = 1;; ++n) {
    MakeOld();
    StagedReplace r(stage);
    ASSERT_TRUE(r.Begin());
    for (auto& [target, data] : c.files) plat::WriteWholeFile(r.Stage(target), data);
    FileFault f(FileStep::Open, n);
    bool ok = r.Commit();
    if (!f.Fired()) {
      EXPECT_TRUE(ok);
      break;
    }
    EXPECT_FALSE(ok) << n;
    EXPECT_EQ(State(), old) << n;
    EXPECT_EQ(NearFolders(), 0) << n;
  }
}

// Every step of staging and swap failing in turn: the targets hold their old or their new
// state, a failure of the class is reported with its path (a journal that could not be
// written with the reason too), no journal stays behind and leftovers() finds nothing of the
// replace's.
void CheckEveryFault(StagedReplaceTest& t, const std::function<int()>& leftovers) {
  const Change c = t.Mixed();
  t.MakeOld();
  const Tree old = t.State(), fresh = t.Expected(old, c);
  int journalsUnwritten = 0;
  auto run = [&] {
    StagedReplace r(t.stage);
    bool ok = t.Run(c, r);
    if (!ok && !r.Error().empty()) {
      EXPECT_FALSE(r.FailedPath().empty());
      const std::string& path = r.FailedPath();
      if (path.size() > 8 && path.compare(path.size() - 8, 8, "\\journal") == 0 &&
          r.Error().rfind("the journal cannot be written", 0) == 0) {
        ++journalsUnwritten;
        EXPECT_EQ(r.Error(), std::string("the journal cannot be written: ") + std::strerror(EIO));
      }
    }
    return ok;
  };
  auto steps = plat::test::FileStepsOf(run);
  ASSERT_FALSE(steps.empty());
  int failures = 0;
  for (auto [step, n] : steps) {
    SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
    t.MakeOld();
    bool ok;
    {
      FileFault f(step, n);
      ok = run();
    }
    failures += !ok;
    EXPECT_EQ(t.State(), ok ? fresh : old);
    EXPECT_FALSE(t.JournalLeft());
    EXPECT_EQ(leftovers(), 0);
  }
  EXPECT_GT(failures, 0);
  EXPECT_GT(journalsUnwritten, 0);
}

TEST_F(StagedReplaceTest, EveryFaultLeavesOldOrNew) {
  CheckEveryFault(*this, [] { return 0; });
}

TEST_F(StagedReplaceOtherFs, EveryFaultLeavesOldOrNew) {
  CheckEveryFault(*this, [&] { return NearFolders(); });
}

// The program ends after the nth rename of the swap: the next replace on the same staging
// folder puts the old state back before anything else.
void CheckInterrupted(const std::function<void()>& reset, const std::function<bool()>& run,
                      const std::function<Tree()>& state, const std::string& stage,
                      const std::function<int()>& leftovers) {
  reset();
  const Tree old = state();
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE("stopped after rename " + std::to_string(n));
    reset();
    plat::test::StopStagedSwapAfter(n);
    bool ok = run();
    plat::test::StopStagedSwapAfter(0);
    if (ok) break;  // the swap has fewer renames
    StagedReplace next(stage);
    EXPECT_TRUE(next.Begin());
    EXPECT_EQ(state(), old);
    next.Abandon();
    EXPECT_EQ(leftovers(), 0);
  }
  EXPECT_GT(n, 5);
}

TEST_F(StagedReplaceTest, InterruptedSwapIsPutBack) {
  const Change c = Mixed();
  CheckInterrupted([&] { MakeOld(); }, [&] { return Run(c); }, [&] { return State(); }, stage, [] { return 0; });
}

TEST_F(StagedReplaceOtherFs, InterruptedSwapIsPutBack) {
  const Change c = Mixed();
  CheckInterrupted([&] { MakeOld(); }, [&] { return Run(c); }, [&] { return State(); }, stage,
                   [&] { return NearFolders(); });
}

// Staged beside the targets (the staging folder on another file system): what the caller
// writes lies on the targets' file system from the start, in a folder of the user's alone,
// and the swap puts those very files in place, copying none of them.
TEST_F(StagedReplaceBeside, WhatIsStagedIsWhatIsPutInPlace) {
  MakeOld();
  const Tree old = State();
  const Change c = Mixed();
  StagedReplace r(stage);
  ASSERT_TRUE(StageAll(c, r));
  struct stat data {}, staged {}, folder {};
  ASSERT_EQ(stat(suite.host("C:\\DATA").c_str(), &data), 0);
  const std::string one = suite.host(r.StagedPathOf("C:\\DATA\\A\\one.grp"));
  ASSERT_EQ(stat(one.c_str(), &staged), 0) << one;
  EXPECT_EQ(staged.st_dev, data.st_dev) << one << " is not on the targets' file system";
  const std::vector<std::string> besides = Besides();
  ASSERT_EQ(besides.size(), 1u);
  EXPECT_EQ(one.rfind(besides[0] + "/", 0), 0u) << one;
  ASSERT_EQ(lstat(besides[0].c_str(), &folder), 0);
  EXPECT_TRUE(S_ISDIR(folder.st_mode));
  EXPECT_EQ(folder.st_mode & 07777, 0700u);
  EXPECT_EQ(folder.st_uid, geteuid());
  EXPECT_EQ(SwapEntries(suite).size(), 1u) << "not on the list while it stages";
  ASSERT_TRUE(r.Commit()) << r.Error() << " " << r.FailedPath();
  struct stat placed {};
  ASSERT_EQ(stat(suite.host("C:\\DATA\\A\\one.grp").c_str(), &placed), 0);
  EXPECT_EQ(placed.st_ino, staged.st_ino) << "the staged file was copied, not put in place";
  EXPECT_EQ(State(), Expected(old, c));
  EXPECT_EQ(NearFolders(), 0);
  EXPECT_TRUE(SwapEntries(suite).empty());
  EXPECT_FALSE(fs::exists(shm + "/STAGE"));
}

// A replace that stages beside the targets and is given up, or whose program ends while it
// stages, leaves nothing there: Abandon() (or the end of the replace) takes the folder away,
// and after a kill the next program start or the next Begin() of its staging folder does.
TEST_F(StagedReplaceBeside, NothingStaysBesideTheTargetsOfAReplaceNotDone) {
  const Change c = Mixed();
  MakeOld();
  const Tree old = State();
  for (const bool abandoned : {true, false}) {
    SCOPED_TRACE(abandoned ? "given up" : "left");
    {
      StagedReplace r(stage);
      ASSERT_TRUE(StageAll(c, r));
      EXPECT_EQ(Besides().size(), 1u);
      if (abandoned) r.Abandon();
    }
    EXPECT_EQ(NearFolders(), 0);
    EXPECT_TRUE(SwapEntries(suite).empty());
    EXPECT_EQ(State(), old);
  }
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "killed, then the next start" : "killed, then the next Begin()");
    const int status = InChild([&] {
      StagedReplace r(stage);
      if (!StageAll(c, r)) return false;
      kill(getpid(), SIGKILL);
      return true;
    });
    EXPECT_EQ(status, 128 + SIGKILL);
    EXPECT_EQ(Besides().size(), 1u);
    EXPECT_EQ(SwapEntries(suite).size(), 1u);
    if (atStart) {
      plat::RecoverInterruptedSwaps();
    } else {
      StagedReplace next(stage);
      EXPECT_TRUE(next.Begin()) << next.Error();
      next.Abandon();
    }
    EXPECT_EQ(NearFolders(), 0);
    EXPECT_TRUE(SwapEntries(suite).empty());
    EXPECT_EQ(State(), old);
  }
}

// Given up after it staged beside the targets (a conversion stopped after it wrote a big
// office's new data there), a replace that leaves its cleanup to a thread does not remove
// that folder itself, with the data's locks held and the window waiting: Abandon(), a refused
// Commit() and the end of an uncommitted replace each return while the folder is still there,
// its entry on the list held, so that another program's start leaves it alone; it goes on the
// cleaner's thread with its entry. A program that ends before that leaves both to the next
// start. The targets stay as they were.
TEST_F(StagedReplaceBeside, AReplaceGivenUpLeavesWhatItStagedBesideToTheCleanup) {
  const Change c = Mixed();
  MakeOld();
  const Tree old = State();
  for (const auto& [how, name] : kGivingUp) {
    SCOPED_TRACE(name);
    // Each cleanup begins only seconds later, as the removal of a big office's files takes.
    plat::test::SlowStagedCleanups(3000);
    {
      StagedReplace r(stage);
      r.SetCleanupAfterwards(true);
      ASSERT_TRUE(StageAll(c, r));
      ASSERT_EQ(Besides().size(), 1u);
      GiveUp(r, how);
    }
    plat::test::SlowStagedCleanups(0);
    EXPECT_EQ(plat::test::StagedCleanupsRunning(), 2);  // the staging folder set aside, and the one beside
    EXPECT_EQ(Besides().size(), 1u) << "what was staged beside the targets was removed before it returned";
    EXPECT_EQ(SwapEntries(suite).size(), 1u);
    plat::RecoverInterruptedSwaps();  // as another program's start: a cleanup under way is no swap cut short
    EXPECT_EQ(Besides().size(), 1u);
    plat::FinishStagedCleanups();
    EXPECT_EQ(NearFolders(), 0);
    EXPECT_TRUE(SwapEntries(suite).empty());
    EXPECT_EQ(State(), old);
  }
  // The program ends while its cleanup waits: the next start takes the folder away.
  const int status = InChild([&] {
    plat::test::SlowStagedCleanups(60000);
    StagedReplace r(stage);
    r.SetCleanupAfterwards(true);
    if (!StageAll(c, r)) return false;
    r.Abandon();
    return true;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Besides().size(), 1u);
  EXPECT_EQ(SwapEntries(suite).size(), 1u);
  plat::RecoverInterruptedSwaps();
  EXPECT_EQ(NearFolders(), 0);
  EXPECT_TRUE(SwapEntries(suite).empty());
  EXPECT_EQ(State(), old);
}

// A swap that stood with its staging folder on another file system leaves the old files it
// moved aside in its folder of copies beside the targets: they go on the cleaner's thread once
// Commit() returned, as the staging folder's do (they used to go inside Commit(), with the
// data's locks held), the swap's entry on the list held until the folder is gone, so that
// another program's start leaves it alone. A program that ends first leaves both to the next
// start. Copied there at Commit(), and staged there from the start (SetStagingBeside).
TEST_F(StagedReplaceOtherFs, TheOldFilesBesideTheTargetsGoAfterCommit) {
  const Change c = Mixed();
  // Whether an old file the swap replaced still lies in a folder of ours beside the targets.
  auto oldHeld = [&] {
    for (auto& e : fs::recursive_directory_iterator(suite.host("C:\\")))
      if (e.is_regular_file() && e.path().string().find("/.staged-") != std::string::npos &&
          (std::stringstream() << std::ifstream(e.path()).rdbuf()).str() == "three-old")
        return true;
    return false;
  };
  for (const char* place : {"", "C:\\DATA"}) {
    SCOPED_TRACE(*place ? "staged beside" : "copied beside");
    beside = place;
    MakeOld();
    const Tree fresh = Expected(State(), c);
    // The cleanup begins only seconds later, as the removal of a big office's old files takes.
    plat::test::SlowStagedCleanups(3000);
    {
      StagedReplace r(stage);
      r.SetCleanupAfterwards(true);
      ASSERT_TRUE(Run(c, r)) << r.Error();
      EXPECT_TRUE(oldHeld()) << "the old files were removed before Commit() returned";
    }
    plat::test::SlowStagedCleanups(0);
    EXPECT_TRUE(oldHeld()) << "the old files were removed as the replace ended";
    EXPECT_EQ(SwapEntries(suite).size(), 1u);
    plat::RecoverInterruptedSwaps();  // as another program's start: a cleanup under way is no swap cut short
    EXPECT_TRUE(oldHeld());
    plat::FinishStagedCleanups();
    EXPECT_EQ(NearFolders(), 0);
    EXPECT_TRUE(SwapEntries(suite).empty());
    EXPECT_EQ(State(), fresh);

    MakeOld();
    const int status = InChild([&] {
      plat::test::SlowStagedCleanups(60000);
      StagedReplace r(stage);
      r.SetCleanupAfterwards(true);
      return Run(c, r);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(oldHeld());
    EXPECT_EQ(SwapEntries(suite).size(), 1u);
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
    // The start leaves the removal to the cleaner's thread.
    plat::FinishStagedCleanups();
    EXPECT_EQ(NearFolders(), 0);
    EXPECT_TRUE(SwapEntries(suite).empty());
    EXPECT_EQ(State(), fresh);
  }
  beside.clear();
}

// A second swap through the same staging folder while the cleaner still removes the first
// one's folder of copies, then the program ends: the second swap's entry takes no place of the
// first's, so the next start finds both folders and removes them; nothing of ours stays
// beside the targets.
TEST_F(StagedReplaceOtherFs, ASecondSwapWhileTheFirstIsCleanedLeavesNoFolderBehind) {
  const Change c = Mixed();
  MakeOld();
  const Tree fresh = Expected(State(), c);
  const int status = InChild([&] {
    plat::test::SlowStagedCleanups(60000);
    for (int i = 0; i < 2; ++i) {
      StagedReplace r(stage);
      r.SetCleanupAfterwards(true);
      if (!Run(c, r)) return false;
    }
    return true;
  });
  EXPECT_EQ(status, 0);
  EXPECT_GT(NearFolders(), 0);
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
  plat::FinishStagedCleanups();
  EXPECT_EQ(NearFolders(), 0);
  EXPECT_TRUE(SwapEntries(suite).empty()) << ::testing::PrintToString(SwapEntries(suite));
  EXPECT_EQ(State(), fresh);
}

TEST_F(StagedReplaceBeside, EveryFaultLeavesOldOrNew) {
  CheckEveryFault(*this, [&] { return NearFolders(); });
}

TEST_F(StagedReplaceBeside, InterruptedSwapIsPutBack) {
  const Change c = Mixed();
  CheckInterrupted([&] { MakeOld(); }, [&] { return Run(c); }, [&] { return State(); }, stage,
                   [&] { return NearFolders(); });
}

// The put-back at a program's start tells how far it is in removing a folder of copies, from
// none of the things in it to all of them (it used to show only that it was busy): for a swap
// cut short in its renames, whose copies come back into the folder, and for a swap that stood
// but whose program ended before its old files went.
TEST_F(StagedReplaceOtherFs, APutBackAtTheStartTellsHowFarItRemovesTheCopies) {
  struct Told : plat::PutBackView {
    void Begin() override {}
    void Step(size_t done, size_t total) override { steps.emplace_back(done, total); }
    std::vector<std::pair<size_t, size_t>> steps;
  };
  constexpr int kFiles = 40;
  // 40 files and the holding folder: the copies after their renames back, or the old files.
  constexpr size_t kThings = kFiles + 1;
  Change c;
  for (int i = 0; i < kFiles; ++i) c.files["C:\\DATA\\A\\f" + std::to_string(i) + ".dt1"] = "new";
  auto makeOld = [&] {
    fs::remove_all(suite.host("C:\\DATA"));
    for (int i = 0; i < kFiles; ++i) suite.Write("C:\\DATA\\A\\f" + std::to_string(i) + ".dt1", "old");
  };
  auto removal = [&](const Told& told) {
    const auto from = std::find(told.steps.begin(), told.steps.end(), std::make_pair(size_t(0), kThings));
    EXPECT_NE(from, told.steps.end()) << "no step of the removal";
    if (from == told.steps.end()) return;
    EXPECT_TRUE(std::is_sorted(from, told.steps.end()));
    EXPECT_EQ(told.steps.back(), std::make_pair(kThings, kThings));
    EXPECT_EQ(NearFolders(), 0);
  };
  {
    SCOPED_TRACE("cut short in its renames");
    makeOld();
    plat::test::StopStagedSwapAfter(5);
    EXPECT_FALSE(Run(c));
    plat::test::StopStagedSwapAfter(0);
    ASSERT_GT(NearFolders(), 0);
    Told told;
    bool left = true;
    EXPECT_EQ(plat::RecoverInterruptedSwaps(&left, &told), 1);
    EXPECT_FALSE(left);
    EXPECT_EQ(suite.Read("C:\\DATA\\A\\f0.dt1"), "old");
    removal(told);
  }
  {
    SCOPED_TRACE("stood, its old files left");
    // The point comes after a copy and two renames of each file.
    bool found = false;
    for (int n = 3 * kFiles; n < 400 && !found; ++n) {
      makeOld();
      InChild([&] {
        plat::test::KillStagedSwapAt(n);
        return Run(c);
      });
      found = LastKillPoint() == "near journal stood";
      if (!found) plat::RecoverInterruptedSwaps();
    }
    ASSERT_TRUE(found);
    ASSERT_GT(NearFolders(), 0);
    Told told;
    plat::RecoverInterruptedSwaps(nullptr, &told);
    EXPECT_EQ(suite.Read("C:\\DATA\\A\\f0.dt1"), "new");
    removal(told);
  }
}

// Each allocation of a commit failing in turn (and what is left then met by the next start
// of a program): the targets hold their old or their new state, and nothing of the replace
// stays beside them, neither a folder made for a new target nor a folder of copies.
void CheckEveryAllocationFailure(StagedReplaceTest& t, const std::function<int()>& leftovers) {
  const Change c = t.Mixed();
  t.MakeOld();
  const Tree old = t.State(), fresh = t.Expected(old, c);
  long failed = 0;
  for (long nth = 1; nth < 20000 && !::testing::Test::HasFailure(); ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth) + " failed");
    t.MakeOld();
    bool fired;
    {
      StagedReplace r(t.stage);
      ASSERT_TRUE(t.StageAll(c, r, true));
      plat::test::AllocationFailure fail(nth);
      try {
        r.Commit();
      } catch (const std::bad_alloc&) {
      }
      fired = fail.Fired();
    }
    plat::RecoverInterruptedSwaps();
    const Tree now = t.State();
    EXPECT_TRUE(now == old || now == fresh);
    EXPECT_FALSE(t.JournalLeft());
    EXPECT_EQ(leftovers(), 0);
    if (!fired) {
      EXPECT_EQ(now, fresh);
      break;
    }
    ++failed;
  }
  EXPECT_GT(failed, 10);
}

TEST_F(StagedReplaceTest, EveryAllocationFailureLeavesOldOrNew) {
  CheckEveryAllocationFailure(*this, [] { return 0; });
}

TEST_F(StagedReplaceOtherFs, EveryAllocationFailureLeavesOldOrNew) {
  CheckEveryAllocationFailure(*this, [&] { return NearFolders(); });
}

// What a program does at its start: a swap cut short is put back, whichever staging folder
// it used; one that another program is running (its entry locked) is left alone.
TEST_F(StagedReplaceTest, TheNextProgramStartPutsBackASwapCutShort) {
  const Change c = Mixed();
  MakeOld();
  const Tree old = State();
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
  plat::test::StopStagedSwapAfter(3);
  EXPECT_FALSE(Run(c));
  plat::test::StopStagedSwapAfter(0);
  ASSERT_TRUE(JournalLeft());
  ASSERT_NE(State(), old);
  const std::vector<std::string> entries = SwapEntries(suite);
  ASSERT_EQ(entries.size(), 1u);
  {
    const int running = open(entries[0].c_str(), O_RDWR);
    ASSERT_GE(running, 0);
    ASSERT_EQ(flock(running, LOCK_EX), 0);
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
    EXPECT_TRUE(JournalLeft());
    close(running);
  }
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
  EXPECT_EQ(State(), old);
  EXPECT_FALSE(JournalLeft());
  EXPECT_TRUE(SwapEntries(suite).empty());
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
  // A replace that ends, and one put back by the next replace on its folder, leave no entry.
  EXPECT_TRUE(Run(c));
  EXPECT_EQ(State(), Expected(old, c));
  EXPECT_TRUE(SwapEntries(suite).empty());
  MakeOld();
  plat::test::StopStagedSwapAfter(2);
  EXPECT_FALSE(Run(c));
  plat::test::StopStagedSwapAfter(0);
  EXPECT_EQ(SwapEntries(suite).size(), 1u);
  StagedReplace next(stage);
  EXPECT_TRUE(next.Begin());
  next.Abandon();
  EXPECT_EQ(State(), old);
  EXPECT_TRUE(SwapEntries(suite).empty());
}

// An entry that names one lock file twice (damaged, or written by hand) is put back under that
// lock taken once: a second hold of it waited on the first for good, at every start.
TEST_F(StagedReplaceTest, AnEntryNamingALockFileTwiceIsPutBackUnderItOnce) {
  const Change c = Mixed();
  MakeOld();
  suite.Write("C:\\DATA\\stems.lck", "");
  const Tree old = State();
  plat::test::StopStagedSwapAfter(3);
  EXPECT_FALSE(Run(c));
  plat::test::StopStagedSwapAfter(0);
  const std::vector<std::string> entries = SwapEntries(suite);
  ASSERT_EQ(entries.size(), 1u);
  std::string text;
  {
    std::ifstream in(entries[0], std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string lock = fs::canonical(suite.host("C:\\DATA\\stems.lck")).string();
  for (int twice = 0; twice < 2; ++twice) text += "lock " + lock + "\tC:\\DATA\\stems.lck\n";
  std::ofstream(entries[0], std::ios::binary | std::ios::trunc) << text;
  const int status = InChild([] {
    alarm(30);
    return plat::RecoverInterruptedSwaps() == 1;
  });
  EXPECT_EQ(status, 0) << "the start waited on its own hold of the lock";
  EXPECT_EQ(State(), old);
  EXPECT_TRUE(SwapEntries(suite).empty());
}

// A journal that is not ours is refused, and nothing is renamed after it: also one whose
// renames would move a file that lies outside the staging folder.
TEST_F(StagedReplaceTest, RefusesAJournalItCannotRead) {
  MakeOld();
  const Tree old = State();
  const std::string old1 = suite.host("C:\\DATA\\A\\one.grp"), elsewhere = suite.host("C:\\moved.grp");
  // The same file named through the staging folder and "..".
  const std::string inStage = suite.host(stage) + "/zz";
  const std::string dotted = suite.host(stage) + "/" + fs::relative(old1, suite.host(stage)).string();
  for (const std::string& text : {std::string("garbage"), std::string("STAGED-REPLACE 2\nR 5:/a/b"),
                                  std::string("STAGED-REPLACE 2\nR 99999999:/a 2:/b\nE 1\n"),
                                  std::string("STAGED-REPLACE 2\nR 3:a/b 3:/c/\nE 1\n"),
                                  "STAGED-REPLACE 2\nR " + std::to_string(elsewhere.size()) + ":" + elsewhere + " " +
                                      std::to_string(old1.size()) + ":" + old1 + "\nE 1\n",
                                  "STAGED-REPLACE 2\nR " + std::to_string(inStage.size()) + ":" + inStage + " " +
                                      std::to_string(dotted.size()) + ":" + dotted + "\nE 1\n"}) {
    suite.Write(stage + "\\journal", text);
    StagedReplace r(stage);
    EXPECT_FALSE(r.Begin());
    EXPECT_EQ(State(), old);
    EXPECT_FALSE(fs::exists(elsewhere));
  }
}

// A journal cut short after any of its lines, with a count that is not its own, with more
// after its end, or written in the earlier format without an end line, is refused whole: it
// moves nothing, stays for the next try, and the next replace names the folder that holds
// it. The whole journal is then put back.
TEST_F(StagedReplaceTest, RefusesAJournalCutShortOrOfTheEarlierFormat) {
  MakeOld();
  const Tree old = State();
  plat::test::StopStagedSwapAfter(3);
  ASSERT_FALSE(Run(Mixed()));
  plat::test::StopStagedSwapAfter(0);
  const std::string whole = suite.Read(stage + "\\journal");
  const size_t end = whole.rfind('\n', whole.size() - 2) + 1;  // the start of the end line
  ASSERT_EQ(whole.compare(end, 2, "E "), 0) << whole;
  const std::string steps = whole.substr(0, end);
  const int count = std::stoi(whole.substr(end + 2));
  std::vector<std::pair<std::string, std::string>> cases{
      {"the earlier format", "STAGED-REPLACE 1\n" + steps.substr(steps.find('\n') + 1)},
      {"a count too high", steps + "E " + std::to_string(count + 1) + "\n"},
      {"a count too low", steps + "E " + std::to_string(count - 1) + "\n"},
      {"a line after the end", whole + "D 2:/x\n"},
      {"the end line without its newline", whole.substr(0, whole.size() - 1)}};
  int lines = 0;
  for (size_t at = whole.find('\n'); at + 1 < whole.size(); at = whole.find('\n', at + 1))
    cases.push_back({"cut after " + std::to_string(++lines) + " lines", whole.substr(0, at + 1)});
  const Tree stopped = State();
  ASSERT_NE(stopped, old);
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    suite.Write(stage + "\\journal", text);
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
    EXPECT_EQ(State(), stopped);
    StagedReplace r(stage);
    EXPECT_FALSE(r.Begin());
    EXPECT_EQ(r.LeftOver(), plat::SuitePath(suite.host(stage)));
    EXPECT_EQ(State(), stopped);
    EXPECT_EQ(suite.Read(stage + "\\journal"), text);
  }
  suite.Write(stage + "\\journal", whole);
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
  EXPECT_EQ(State(), old);
  EXPECT_FALSE(JournalLeft());
}

// A rename of the fallback for file systems without the no-replace rename (a second name,
// then the first one removed) cut short between the two: the staged file is still under its
// staged name and already under the target's. The put-back takes the target's name away and
// brings the old file back.
TEST_F(StagedReplaceTest, APutBackUndoesARenameCutBetweenItsTwoNames) {
  MakeOld();
  const Tree old = State();
  Change c;
  c.files["C:\\DATA\\A\\one.grp"] = "one-new";
  c.files["C:\\DATA\\B\\three.hik"] = "three-new";
  plat::test::StopStagedSwapAfter(3);  // both old files aside, the first new one in place
  ASSERT_FALSE(Run(c));
  plat::test::StopStagedSwapAfter(0);
  const std::string target = suite.host("C:\\DATA\\A\\one.grp"), staged = suite.host(stage) + "/new/1";
  ASSERT_EQ(suite.Read("C:\\DATA\\A\\one.grp"), "one-new");
  ASSERT_EQ(link(target.c_str(), staged.c_str()), 0);
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
  EXPECT_EQ(State(), old);
  EXPECT_FALSE(JournalLeft());
}

// Forks a child that runs body and ends with its result (0 = true); the child waits until
// the pipe go is closed, so that several children start together.
pid_t Child(const int go[2], const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    close(go[1]);
    char c;
    while (read(go[0], &c, 1) < 0 && errno == EINTR) {
    }
    _exit(body() ? 0 : 1);
  }
  return pid;
}
int WaitChild(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Two programs put back one interrupted swap at once: one at its start, the other in the
// Begin of its own replace through the same staging folder (or both at their start). The
// journal is put back once; the files end in the old state or in the new replace's whole.
TEST_F(StagedReplaceTest, TwoProgramsPutBackOneJournalTogether) {
  Change c;
  for (int i = 0; i < 100; ++i) c.files["C:\\DATA\\MANY\\f" + std::to_string(i) + ".tan"] = "new" + std::to_string(i);
  auto makeOld = [&] {
    MakeOld();
    for (int i = 0; i < 100; ++i) suite.Write("C:\\DATA\\MANY\\f" + std::to_string(i) + ".tan", "old" + std::to_string(i));
  };
  makeOld();
  const Tree old = State(), fresh = Expected(old, c);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    makeOld();
    plat::test::StopStagedSwapAfter(60 + round * 5);
    ASSERT_FALSE(Run(c));
    plat::test::StopStagedSwapAfter(0);
    ASSERT_TRUE(JournalLeft());
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const bool bothAtStart = round % 4 == 3;
    const pid_t a = Child(go, [] { return plat::RecoverInterruptedSwaps() >= 0; });
    const pid_t b = Child(go, [&] { return bothAtStart ? plat::RecoverInterruptedSwaps() >= 0 : Run(c); });
    close(go[0]);
    close(go[1]);
    EXPECT_EQ(WaitChild(a), 0);
    const int replaced = WaitChild(b);
    EXPECT_TRUE(replaced == 0 || replaced == 1);
    EXPECT_EQ(State(), replaced == 0 && !bothAtStart ? fresh : old);
    EXPECT_FALSE(JournalLeft());
    EXPECT_TRUE(SwapEntries(suite).empty());
    if (HasFailure()) break;
  }
}

// Journals another hand wrote, each of which would move or remove a file that is not the
// replace's: refused whole, at a program's start and by the next replace, and nothing moves.
TEST_F(StagedReplaceTest, RefusesAJournalThatReachesOutside) {
  const std::string S = suite.host(stage);
  auto path = [](const std::string& p) { return std::to_string(p.size()) + ":" + p; };
  auto journal = [](const std::string& lines) {
    return "STAGED-REPLACE 2\n" + lines + "E " + std::to_string(std::count(lines.begin(), lines.end(), '\n')) + "\n";
  };
  const std::string empty = suite.host("C:\\DATA\\EMPTY"), users = suite.host("C:\\DATA\\.staged-Abc123");
  const std::string one = suite.host("C:\\DATA\\A\\one.grp"), three = suite.host("C:\\DATA\\B\\three.hik");
  struct Case {
    const char* name;
    std::string text;
    bool refused = true;  // else put back without touching what is not the swap's
  };
  const Case cases[] = {
      {"D of a folder of the user's", journal("D " + path(empty) + "\n")},
      {"D of a folder of the user's for a target in it",
       journal("D " + path(empty) + "\nR " + path(S + "/new/1") + " " + path(empty + "/x") + "\n"), false},
      {"N of a folder of the user's named like ours", journal("N " + path(users) + "\n")},
      {"N and R that take a file of the user's into it",
       journal("N " + path(users) + "\nR " + path(users + "/1") + " " + path(one) + "\n")},
      {"R into the staging folder through a link", journal("R " + path(S + "/new/1") + " " + path(S + "/out/one.grp") + "\n")},
      {"R out of the staging folder through a link",
       journal("R " + path(S + "/out/moved.grp") + " " + path(three) + "\n")},
      {"R whose target is the staging folder's own folder",
       journal("R " + path(S + "/new/1") + " " + path(suite.host("D:\\")) + "\n")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    MakeOld();
    // A swap cut short leaves its entry on the list and its journal, which the other hand
    // then writes over.
    plat::test::StopStagedSwapAfter(1);
    ASSERT_FALSE(Run(Mixed()));
    plat::test::StopStagedSwapAfter(0);
    fs::create_directories(empty);
    fs::create_directories(users);
    suite.Write("C:\\DATA\\.staged-Abc123\\mine.txt", "mine");
    fs::remove_all(S + "/out");
    fs::create_symlink(suite.host("C:\\DATA\\A"), S + "/out");
    suite.Write(stage + "\\journal", k.text);
    const Tree before = State(), staged = Snapshot(S, "out/");
    if (!k.refused) {
      EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
      EXPECT_EQ(State(), before);
      EXPECT_FALSE(JournalLeft());
      fs::remove_all(S);
      continue;
    }
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Snapshot(S, "out/"), staged);
    EXPECT_EQ(SwapEntries(suite).size(), 1u);
    StagedReplace r(stage);
    EXPECT_FALSE(r.Begin());
    EXPECT_NE(r.Error().find("refused"), std::string::npos) << r.Error();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Snapshot(S, "out/"), staged);
    fs::remove_all(S);
    for (const auto& e : SwapEntries(suite)) fs::remove(e);
  }
}

// A swap whose staging folder lies outside the suite's folders (reached only through the
// host root's drive, and not the suite's folder in the user's application data) is not put
// back from its journal: such a journal could name anything.
TEST_F(StagedReplaceTest, RefusesAStagingFolderOutsideTheSuitesFolders) {
  MakeOld();
  fs::create_directories(suite.root() + "/outside");
  stage = plat::SuitePath(suite.root() + "/outside") + "\\STAGE";
  plat::test::StopStagedSwapAfter(3);
  ASSERT_FALSE(Run(Mixed()));
  plat::test::StopStagedSwapAfter(0);
  ASSERT_EQ(SwapEntries(suite).size(), 1u);
  const Tree before = State();
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(JournalLeft());
  StagedReplace r(stage);
  EXPECT_FALSE(r.Begin());
  EXPECT_EQ(State(), before);
}

}  // namespace

// With umask 002, as many systems give it, and the drives' folders open to the user's group
// (which another user shares): the old state made so. The umask it replaced.
mode_t OpenToTheGroup(StagedReplaceTest& t) {
  const mode_t mask = umask(002);
  EXPECT_EQ(chmod(t.suite.root().c_str(), 0755), 0);
  for (const char* d : {"C:\\", "D:\\"}) EXPECT_EQ(chmod(t.suite.host(d).c_str(), 0775), 0);
  t.MakeOld();
  return mask;
}

// Another user of the machine who shares the user's primary group, with umask 002 as many
// systems give it: the drives' folders are open to the group. A journal they put in the
// staging folder (one they made themselves, or the user's own left open to the group) is
// never read: the next replace refuses it and names the folder; nothing of theirs is put in
// place. The list of swaps is the user's alone too.
TEST_F(StagedReplaceTest, AJournalAnotherUserPutsThereIsNeverPutBack) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  const mode_t mask = OpenToTheGroup(*this);
  const Tree old = State();
  const std::string stageHost = suite.host(stage), target = suite.host("C:\\DATA\\A\\one.grp");
  const std::string held = stageHost + "/hold/1", placed = stageHost + "/new/1";
  auto path = [](const std::string& p) { return std::to_string(p.size()) + ":" + p; };
  const std::string journal = "STAGED-REPLACE 2\nR " + path(target) + " " + path(held) + "\nR " + path(placed) + " " +
                              path(target) + "\nE 2\n";
  auto plant = [&] {
    return plat::test::AsOtherUser(
        [&] {
          mkdir(stageHost.c_str(), 0775);
          mkdir((stageHost + "/hold").c_str(), 0775);
          mkdir((stageHost + "/new").c_str(), 0775);
          std::ofstream(held) << "theirs";
          std::ofstream(stageHost + "/journal") << journal;
          return fs::exists(stageHost + "/journal") ? 0 : 1;
        },
        0);
  };
  struct Case {
    const char* how;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"a staging folder the other user made", [&] { fs::remove_all(stageHost); }},
      {"the user's staging folder open to the group", [&] {
         fs::remove_all(stageHost);
         ASSERT_EQ(mkdir(stageHost.c_str(), 0775), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    c.before();
    ASSERT_EQ(plant(), 0);
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
    StagedReplace r(stage);
    EXPECT_FALSE(r.Begin());
    EXPECT_NE(r.Error().find("the user's alone"), std::string::npos) << r.Error();
    EXPECT_FALSE(r.LeftOver().empty());
    EXPECT_EQ(State(), old);
    EXPECT_EQ(suite.Read("C:\\DATA\\A\\one.grp"), std::string(100, '1'));
  }
  // Once the folder is cleared by hand, replaces go on, and what they make is private.
  fs::remove_all(stageHost);
  StagedReplace r(stage);
  ASSERT_TRUE(r.Begin());
  struct stat st {};
  ASSERT_EQ(stat(stageHost.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string p = r.Stage("C:\\DATA\\A\\one.grp");
  ASSERT_TRUE(plat::WriteWholeFile(p, "mine"));
  plat::test::StopStagedSwapAfter(1);
  EXPECT_FALSE(r.Commit());
  plat::test::StopStagedSwapAfter(0);
  for (const std::string& f : {suite.root() + "/home/.local/state/uldra/swaps", suite.root() + "/home/.local/state/uldra/swaplocks"}) {
    ASSERT_EQ(stat(f.c_str(), &st), 0) << f;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << f;
  }
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
  EXPECT_EQ(State(), old);
  umask(mask);
}

// The same user swaps a staged file that the caller wrote for a link to a file of theirs
// before the swap: they cannot, the staging folder being the user's alone, and a staged name
// that is a link is refused whoever made it.
TEST_F(StagedReplaceTest, AStagedFileSwappedForALinkIsNeverPutInPlace) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  const mode_t mask = OpenToTheGroup(*this);
  const Tree old = State();
  const std::string theirs = suite.root() + "/theirs.so";
  std::ofstream(theirs) << "theirs";
  ASSERT_EQ(chown(theirs.c_str(), plat::test::kOtherUid, 0), 0);
  for (bool byTheOtherUser : {true, false}) {
    SCOPED_TRACE(byTheOtherUser ? "the other user swaps it" : "a link stands at the staged name");
    StagedReplace r(stage);
    ASSERT_TRUE(r.Begin());
    const std::string staged = suite.host(r.Stage("C:\\DATA\\A\\one.grp"));
    ASSERT_TRUE(plat::WriteWholeFile(plat::SuitePath(staged), "mine"));
    auto swap = [&] {
      const std::string aside = staged + ".x";
      return symlink(theirs.c_str(), aside.c_str()) == 0 && rename(aside.c_str(), staged.c_str()) == 0 ? 0 : 1;
    };
    const int swapped = byTheOtherUser ? plat::test::AsOtherUser(swap, 0) : swap();
    EXPECT_EQ(swapped, byTheOtherUser ? 1 : 0);
    if (swapped == 0) {
      EXPECT_FALSE(r.Commit());
      EXPECT_EQ(r.Error(), "a staged file is a link");
      EXPECT_EQ(State(), old);
    } else {
      EXPECT_TRUE(r.Commit());
      EXPECT_EQ(suite.Read("C:\\DATA\\A\\one.grp"), "mine");
      MakeOld();
    }
    EXPECT_FALSE(fs::is_symlink(suite.host("C:\\DATA\\A\\one.grp")));
  }
  umask(mask);
}

// A folder among the targets' exchanged for a link (to a folder of the same names elsewhere)
// by another program: before the swap of a replace fenced below the data folder, after the
// fenced replace checked the folder and before its first rename, or while any swap runs. The
// swap moves nothing through it, and what it did is put back. The user's own link inside the
// data counts as another user's does.
TEST_F(StagedReplaceTest, ALinkOnTheWayToATargetIsNeverSwappedThrough) {
  const std::string priv = suite.root() + "/priv", b = suite.host("C:\\DATA\\B");
  fs::create_directories(priv);
  std::ofstream(priv + "/three.hik") << "private";
  const Tree privOld = Snapshot(priv);
  enum When { kBefore, kAfterTheCheck, kDuring };
  for (int run = 0; run < 6; ++run) {
    const When when = When(run % 3);
    const bool theirs = run >= 3, during = when != kBefore;
    SCOPED_TRACE(when == kBefore          ? "put in before the swap"
                 : when == kAfterTheCheck ? "put in after the check, before the first rename"
                                          : "put in while the swap runs");
    SCOPED_TRACE(theirs ? "by another user" : "by the user");
    if (theirs) {
      if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
    }
    MakeOld();
    const Tree old = State();
    if (theirs) {
      // A data folder shared with others.
      for (fs::path up = fs::path(suite.host("C:\\DATA"));; up = up.parent_path()) {
        ASSERT_EQ(chmod(up.c_str(), 0755), 0) << up;
        if (up == fs::path(suite.root()) || up == up.root_path()) break;
      }
      ASSERT_EQ(chmod(suite.host("C:\\DATA").c_str(), 0777), 0);
    }
    auto plant = [&] {
      auto put = [&] {
        return rename(b.c_str(), (b + ".theirs").c_str()) == 0 && symlink(priv.c_str(), b.c_str()) == 0 ? 0 : 1;
      };
      // Another program's doing: a child of this one, as the user or as another user.
      auto inAChild = [&] {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) _exit(put());
        int status = 0;
        return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      };
      ASSERT_EQ(theirs ? plat::test::AsOtherUser(put) : inAChild(), 0);
      struct stat st {};
      ASSERT_EQ(lstat(b.c_str(), &st), 0);
      ASSERT_EQ(st.st_uid, theirs ? plat::test::kOtherUid : geteuid());
    };
    StagedReplace r(stage);
    if (when != kDuring) r.SetNoLinksBelow("C:\\DATA");
    ASSERT_TRUE(StageAll(Mixed(), r));
    bool planted = false;
    if (during) {
      // The journal written comes after every check; the first rename after a folder for a
      // new target was put in place.
      const char* at = when == kAfterTheCheck ? "journal written" : "first rename";
      plat::test::WatchStagedSwapPoints([&](const char* point) {
        if (!planted && std::strcmp(point, at) == 0) {
          planted = true;
          plant();
        }
      });
    } else {
      plant();
    }
    EXPECT_FALSE(r.Commit());
    plat::test::WatchStagedSwapPoints(nullptr);
    EXPECT_EQ(planted, during);
    if (!during) EXPECT_EQ(r.Error(), "a target is reached through a link");
    if (!during) EXPECT_EQ(r.FailedPath(), "C:\\DATA\\B");
    EXPECT_EQ(Snapshot(priv), privOld);
    EXPECT_FALSE(JournalLeft());
    ASSERT_EQ(unlink(b.c_str()), 0);
    ASSERT_EQ(rename((b + ".theirs").c_str(), b.c_str()), 0);
    EXPECT_EQ(State(), old);
  }
}
