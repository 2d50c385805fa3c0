// The staged replace: sets of files and folder trees swapped in whole or not at all, names
// checked before anything changes, every failure of staging and swap put back, and an
// interrupted swap put back by the next replace or by the next program start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "plat/allocfail.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/stagedreplace.h"
#include "plat/testsupport.h"

namespace fs = std::filesystem;
using plat::StagedReplace;
using plat::test::FileFault;
using plat::test::FileStep;

namespace {

// Every file under a host folder with its content; folders as "<name>/" without content.
using Tree = std::map<std::string, std::string>;
Tree Snapshot(const std::string& host, const std::string& skip = "") {
  Tree t;
  if (!fs::exists(host)) return t;
  for (auto& e : fs::recursive_directory_iterator(host)) {
    std::string rel = fs::relative(e.path(), host).string();
    if (!skip.empty() && rel.compare(0, skip.size(), skip) == 0) continue;
    if (e.is_directory()) {
      t[rel + "/"] = "";
    } else {
      std::string data;
      plat::ReadWholeFile(plat::SuitePath(e.path().string()), data);
      t[rel] = data;
    }
  }
  return t;
}

// A change made through the staged replace: what is staged, what is cleared.
struct Change {
  std::map<std::string, std::string> files;  // target -> new content
  std::vector<std::string> cleared;
  std::string tree;                          // a folder replaced whole ("" none)
  std::map<std::string, std::string> treeFiles;  // relative name -> content
};

class StagedReplaceTest : public ::testing::Test {
 public:
  plat::test::TempSuite suite;
  std::string stage = "D:\\STAGE";

  void SetUp() override { plat::test::StopStagedSwapAfter(0); }
  void TearDown() override { plat::test::StopStagedSwapAfter(0); }
  // Runs body in a forked child; its exit code, or 128 + the signal that ended it.
  static int InChild(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child == 0) _exit(body() ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // The old state of C: three folders, a tree and a file that stays as it is.
  void MakeOld() {
    fs::remove_all(suite.host("C:\\DATA"));
    suite.Write("C:\\DATA\\A\\one.grp", std::string(100, '1'));
    suite.Write("C:\\DATA\\A\\two.tan", "two-old");
    suite.Write("C:\\DATA\\B\\three.hik", "three-old");
    suite.Write("C:\\DATA\\C\\gone.dt1", "gone-old");
    suite.Write("C:\\DATA\\C\\stays.txt", "stays");
    suite.Write("C:\\DATA\\TREE\\x.mst", "x-old");
    suite.Write("C:\\DATA\\TREE\\SUB\\y.mst", "y-old");
  }
  Tree State() { return Snapshot(suite.host("C:\\DATA")); }

  // Runs a change; staging writes go through AtomicFile, as a caller's would.
  bool Run(const Change& c, StagedReplace& r) { return StageAll(c, r) && r.Commit(); }
  // Begins and stages a change; quick writes go straight to the host files, unsynced.
  bool StageAll(const Change& c, StagedReplace& r, bool quick = false) {
    auto write = [&](const std::string& p, const std::string& data) {
      if (!quick) return plat::WriteWholeFile(p, data);
      std::ofstream out(suite.host(p), std::ios::binary);
      return !p.empty() && (out << data).good();
    };
    if (!r.Begin()) return false;
    // A failed write of the caller's stops the replace there: nothing was swapped.
    for (auto& [target, data] : c.files) {
      std::string p = r.Stage(target);
      if (!p.empty() && !write(p, data)) return false;
    }
    for (auto& t : c.cleared) r.Clear(t);
    if (!c.tree.empty()) {
      std::string p = r.StageTree(c.tree);
      for (auto& [name, data] : c.treeFiles) {
        std::string file = plat::JoinSuitePath(p, name);
        plat::MakeDirs(file.substr(0, file.rfind('\\')));
        if (!write(file, data)) return false;
      }
    }
    return true;
  }
  bool Run(const Change& c) {
    StagedReplace r(stage);
    return Run(c, r);
  }
  bool JournalLeft() { return fs::exists(suite.host(stage) + "/journal"); }

  // The mixed change of the fault tables: replaced files in two folders, a new file in a
  // new folder, a cleared file and a tree.
  Change Mixed() {
    Change c;
    c.files["C:\\DATA\\A\\one.grp"] = std::string(100, 'N');
    c.files["C:\\DATA\\B\\three.hik"] = "three-new";
    c.files["C:\\DATA\\NEW\\four.dt2"] = "four-new";
    c.cleared = {"C:\\DATA\\C\\gone.dt1"};
    c.tree = "C:\\DATA\\TREE";
    c.treeFiles = {{"x.mst", "x-new"}, {"SUB2\\z.mst", "z-new"}};
    return c;
  }
  Tree Expected(const Tree& old, const Change& c) {
    Tree t = old;
    for (auto& [target, data] : c.files) {
      std::string rel = target.substr(8);  // after "C:\DATA\"
      for (char& ch : rel) if (ch == '\\') ch = '/';
      t[rel] = data;
      for (size_t k = rel.find('/'); k != std::string::npos; k = rel.find('/', k + 1)) t[rel.substr(0, k + 1)] = "";
    }
    for (auto& target : c.cleared) {
      std::string rel = target.substr(8);
      for (char& ch : rel) if (ch == '\\') ch = '/';
      t.erase(rel);
    }
    if (!c.tree.empty()) {
      std::string base = c.tree.substr(8) + "/";
      for (auto it = t.begin(); it != t.end();) it = it->first.compare(0, base.size(), base) == 0 ? t.erase(it) : ++it;
      t[base] = "";
      for (auto& [name, data] : c.treeFiles) {
        std::string rel = base + name;
        for (char& ch : rel) if (ch == '\\') ch = '/';
        t[rel] = data;
        for (size_t k = rel.find('/', base.size()); k != std::string::npos; k = rel.find('/', k + 1))
          t[rel.substr(0, k + 1)] = "";
      }
    }
    return t;
  }
};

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

// A staging folder on another file system: the staged files are copied beside the
// targets first, and the swap is still made of renames.
class StagedReplaceOtherFs : public StagedReplaceTest {
 protected:
  std::string shm;
  void SetUp() override {
    StagedReplaceTest::SetUp();
    struct stat a, b;
    if (stat("/dev/shm", &a) != 0 || stat(suite.root().c_str(), &b) != 0 || a.st_dev == b.st_dev)
      GTEST_SKIP() << "no second file system";
    char tmpl[] = "/dev/shm/uldra-stage-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    shm = tmpl;
    plat::SetDrive('S', shm);
    stage = "S:\\STAGE";
  }
  void TearDown() override {
    if (!shm.empty()) {
      plat::SetDrive('S', "");
      fs::remove_all(shm);
    }
    StagedReplaceTest::TearDown();
  }
  // Nothing of ours left beside the targets.
  int NearFolders() {
    int n = 0;
    for (auto& e : fs::recursive_directory_iterator(suite.host("C:\\")))
      n += e.path().filename().string().rfind(".staged-", 0) == 0;
    return n;
  }
};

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
// state, a failure of the class is reported with its path, no journal stays behind and
// leftovers() finds nothing of the replace's.
void CheckEveryFault(StagedReplaceTest& t, const std::function<int()>& leftovers) {
  const Change c = t.Mixed();
  t.MakeOld();
  const Tree old = t.State(), fresh = t.Expected(old, c);
  auto run = [&] {
    StagedReplace r(t.stage);
    bool ok = t.Run(c, r);
    if (!ok && !r.Error().empty()) {
      EXPECT_FALSE(r.FailedPath().empty());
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

// The entries of the user's list of swaps under way.
std::vector<std::string> SwapEntries(plat::test::TempSuite& suite) {
  std::vector<std::string> out;
  const std::string list = suite.root() + "/home/.local/state/uldra/swaps";
  if (fs::exists(list))
    for (auto& e : fs::directory_iterator(list)) out.push_back(e.path().string());
  return out;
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

// A journal that is not ours is refused, and nothing is renamed after it: also one whose
// renames would move a file that lies outside the staging folder.
TEST_F(StagedReplaceTest, RefusesAJournalItCannotRead) {
  MakeOld();
  const Tree old = State();
  const std::string old1 = suite.host("C:\\DATA\\A\\one.grp"), elsewhere = suite.host("C:\\moved.grp");
  // The same file named through the staging folder and "..".
  const std::string inStage = suite.host(stage) + "/zz";
  const std::string dotted = suite.host(stage) + "/" + fs::relative(old1, suite.host(stage)).string();
  for (const std::string& text : {std::string("garbage"), std::string("STAGED-REPLACE 1\nR 5:/a/b"),
                                  std::string("STAGED-REPLACE 1\nR 99999999:/a 2:/b\n"),
                                  std::string("STAGED-REPLACE 1\nR 3:a/b 3:/c/\n"),
                                  "STAGED-REPLACE 1\nR " + std::to_string(elsewhere.size()) + ":" + elsewhere + " " +
                                      std::to_string(old1.size()) + ":" + old1 + "\n",
                                  "STAGED-REPLACE 1\nR " + std::to_string(inStage.size()) + ":" + inStage + " " +
                                      std::to_string(dotted.size()) + ":" + dotted + "\n"}) {
    suite.Write(stage + "\\journal", text);
    StagedReplace r(stage);
    EXPECT_FALSE(r.Begin());
    EXPECT_EQ(State(), old);
    EXPECT_FALSE(fs::exists(elsewhere));
  }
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

// A program killed at any point of a replace, during its copies, its renames (a folder made
// for a new target among them) or its cleaning up: the next program start leaves the targets
// whole (old or new), nothing of the replace's beside them and no entry on the list. A
// folder of the user's named like ours stays.
void CheckEveryKill(StagedReplaceTest& t, const std::function<int()>& leftovers) {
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
    if (::testing::Test::HasFailure() || n > 200) break;
  }
  EXPECT_GT(n, 10);
}

TEST_F(StagedReplaceTest, AKillAnywhereLeavesNothingAfterTheNextStart) {
  CheckEveryKill(*this, [] { return 0; });
}

TEST_F(StagedReplaceOtherFs, AKillAnywhereLeavesNothingAfterTheNextStart) {
  CheckEveryKill(*this, [&] { return NearFolders(); });
}

// Each rename of a commit refused in turn (the first step of the swap among them), and the
// put-back the swap then makes of itself killed at each of its points: the next start leaves
// the old files, nothing of the replace's beside them, no journal and no entry. One change
// begins its swap with a folder for a new target, the other with a rename.
void CheckFailedStepPutBackKilled(StagedReplaceTest& t, const std::function<int()>& leftovers) {
  Change inPlace;
  inPlace.files = {{"C:\\DATA\\A\\one.grp", "1-new"}, {"C:\\DATA\\B\\three.hik", "3-new"}};
  inPlace.cleared = {"C:\\DATA\\C\\gone.dt1"};
  inPlace.tree = "C:\\DATA\\TREE";
  inPlace.treeFiles = {{"x.mst", "x-new"}};
  int kills = 0;
  for (const Change& c : {inPlace, t.Mixed()}) {
    t.MakeOld();
    const Tree old = t.State();
    int renames = 0;
    {
      FileFault count(FileStep::Rename, 0);
      EXPECT_TRUE(t.Run(c));
      renames = count.Count(FileStep::Rename);
    }
    ASSERT_GT(renames, 3);
    for (int n = 1; n <= renames && !::testing::Test::HasFailure(); ++n) {
      for (int m = 1; m < 100 && !::testing::Test::HasFailure(); ++m) {
        SCOPED_TRACE("rename " + std::to_string(n) + " refused, the put-back killed at " + std::to_string(m));
        t.MakeOld();
        const int status = StagedReplaceTest::InChild([&] {
          FileFault f(FileStep::Rename, n);
          plat::test::KillStagedPutBackAt(m);
          return t.Run(c);
        });
        plat::RecoverInterruptedSwaps();
        EXPECT_EQ(t.State(), old);
        EXPECT_EQ(leftovers(), 0);
        EXPECT_FALSE(t.JournalLeft());
        EXPECT_TRUE(SwapEntries(t.suite).empty());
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

TEST_F(StagedReplaceTest, AFailedStepPutBackKilledAnywhereLosesNothing) {
  CheckFailedStepPutBackKilled(*this, [] { return 0; });
}

TEST_F(StagedReplaceOtherFs, AFailedStepPutBackKilledAnywhereLosesNothing) {
  CheckFailedStepPutBackKilled(*this, [&] { return NearFolders(); });
}

// Journals another hand wrote, each of which would move or remove a file that is not the
// replace's: refused whole, at a program's start and by the next replace, and nothing moves.
TEST_F(StagedReplaceTest, RefusesAJournalThatReachesOutside) {
  const std::string S = suite.host(stage);
  auto path = [](const std::string& p) { return std::to_string(p.size()) + ":" + p; };
  auto journal = [](const std::string& lines) { return "STAGED-REPLACE 1\n" + lines; };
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

// A swap whose staging folder lies outside the installation's drive folders (reached only
// through the host root's drive) is not put back from its journal: such a journal could
// name anything.
TEST_F(StagedReplaceTest, RefusesAStagingFolderOutsideTheInstallation) {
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
    int swapPoints = 0, putBackKills = 0;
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
        const std::string away = shm + "-away";
        if (stagingLost) {
          fs::remove_all(away);
          if (fs::exists(shm + "/STAGE")) fs::rename(shm + "/STAGE", away);
        }
        if (m == 1) ++swapPoints;
        int killed = 0, status;
        while ((status = putBack(m)) == 128 + SIGKILL && killed < 50) ++killed;
        putBackKills += killed;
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
    EXPECT_GT(swapPoints, 10);
    EXPECT_GT(putBackKills, 50);
  }
}

}  // namespace
