// The data locks as two programs meet on them: another holder of the same lock in this
// program while one waits, the order of the two locks of the data, and the put-back of a
// swap cut short at a program's start.
#include "tirnel3/datalock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/stagedfaults.h"
#include "tirnel3/datarestore.h"
#include "tirnel3/dataswap.h"
#include "tirnel3/ledger.h"
#include "tirnel3/stemlock.h"
#include "tirnel3/testing/installation.h"
#include "uldratest/testsupport.h"

namespace {

class DataLockTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    boxes_ = std::make_unique<plat::MessageBoxScript>();
    plat::MakeDirs("C:\\ULDRA\\DATA\\見積");
    plat::MakeDirs("C:\\ULDRA\\DATA\\単票");
  }
  void TearDown() override {
    SetDataLockWaitHook(nullptr);
    boxes_.reset();
    InstallationTest::TearDown();
  }
  // Two files of the data, old, and a swap of them to new ones cut short after its first
  // rename, as a program killed there leaves it.
  void HalfSwap() {
    Put(a, "old a");
    Put(b, "old b");
    plat::test::StopStagedSwapAfter(1);
    {
      // As every swap of the data, under the data locks: its entry names them.
      AllDataLocks locks(nullptr, nullptr);
      ASSERT_TRUE(locks);
      plat::StagedReplace swap(DataRestoreStaging());
      ASSERT_TRUE(swap.Begin());
      ASSERT_TRUE(plat::WriteWholeFile(swap.Stage(a), "new a"));
      ASSERT_TRUE(plat::WriteWholeFile(swap.Stage(b), "new b"));
      EXPECT_FALSE(swap.Commit());
    }
    plat::test::StopStagedSwapAfter(0);
  }
  std::string State() { return (Has(a) ? Get(a) : "-") + "|" + (Has(b) ? Get(b) : "-"); }
  const std::string a = "C:\\ULDRA\\DATA\\見積\\a.dt1", b = "C:\\ULDRA\\DATA\\見積\\b.dt1";
  std::unique_ptr<plat::MessageBoxScript> boxes_;
};

// Other holders of the lock in this program made and let go while the first waits for
// another program: the first then holds the lock as this program's one holder, shares it
// with a third, and lets it go for good at its end.
TEST_F(DataLockTest, AHolderThatComesAndGoesWhileTheFirstWaitsLeavesItsHoldWhole) {
  const std::string file = StemLockFile();
  plat::test::LockHeldElsewhere other(plat::HostPath(file));
  ASSERT_TRUE(other.held());
  // One finds the lock busy, one takes it once the other program let go; both let go.
  DataLock::Outcome busy = DataLock::Outcome::Held, taken = DataLock::Outcome::Left;
  SetDataLockWaitHook([&](const std::string&) {
    {
      DataLock quick(file, "x", nullptr, false);
      busy = quick.outcome();
    }
    other.Release();
    DataLock quick(file, "x", nullptr, false);
    taken = quick.outcome();
  });
  {
    DataLock first(file, "x", nullptr);
    SetDataLockWaitHook(nullptr);
    ASSERT_TRUE(first);
    EXPECT_EQ(busy, DataLock::Outcome::Busy);
    EXPECT_EQ(taken, DataLock::Outcome::Held);
    EXPECT_TRUE(DataLocksHeld());
    DataLock third(file, "x", nullptr, false);
    EXPECT_TRUE(third);
  }
  EXPECT_FALSE(DataLocksHeld());
  plat::test::LockHeldElsewhere after(plat::HostPath(file));
  EXPECT_TRUE(after.held());
  EXPECT_TRUE(boxes_->boxes().empty());
}

// A box that only tells, asked while this program holds data locks (nested, both of them),
// shows once the last one is let go, in the order asked: another program can then take the
// lock. A question is asked at once: its answer decides what follows.
TEST_F(DataLockTest, ABoxThatOnlyTellsShowsOnceTheLocksAreLetGo) {
  const std::string stems = plat::HostPath(StemLockFile());
  struct Shown {
    std::string text;
    bool stemsFree;  // another program could take the stems' lock while it was up
  };
  std::vector<Shown> shown;
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& box) {
    plat::test::LockHeldElsewhere probe(stems);
    shown.push_back({box.text, probe.held()});
    return plat::DefaultButton(box.type);
  });
  {
    StemDataLock stemLock(nullptr);
    ASSERT_TRUE(stemLock);
    {
      LedgerDataLock ledgers(nullptr);
      ASSERT_TRUE(ledgers);
      EXPECT_EQ(MessageBox(nullptr, "一", "ERR", MB_OK), IDOK);
    }
    EXPECT_EQ(AfxMessageBox("二"), IDOK);
    EXPECT_TRUE(shown.empty()) << shown.front().text;
    EXPECT_EQ(MessageBox(nullptr, "問", "確認", MB_YESNO), IDYES);
    ASSERT_EQ(shown.size(), 1u);
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "問");
  EXPECT_FALSE(shown[0].stemsFree);
  EXPECT_EQ(shown[1].text, "一");
  EXPECT_TRUE(shown[1].stemsFree);
  EXPECT_EQ(shown[2].text, "二");
  EXPECT_TRUE(shown[2].stemsFree);
  // Without a lock held, a box shows at once.
  MessageBox(nullptr, "三", "ERR", MB_OK);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_TRUE(shown[3].stemsFree);
}

// Both locks of the data: while the ledgers are held elsewhere, the stems are not kept
// waiting on them.
TEST_F(DataLockTest, BothLocksHoldNeitherWhileTheyWait) {
  const std::string stems = plat::HostPath(StemLockFile()), ledgers = plat::HostPath(TanpyouLockFile(nullptr, 3));
  plat::test::LockHeldElsewhere other(ledgers);
  ASSERT_TRUE(other.held());
  bool stemsFree = false;
  int waits = 0;
  SetDataLockWaitHook([&](const std::string& file) {
    ++waits;
    EXPECT_EQ(plat::HostPath(file), ledgers);
    plat::test::LockHeldElsewhere probe(stems);
    stemsFree = probe.held();
    probe.Release();
    other.Release();
  });
  AllDataLocks both(nullptr, nullptr);
  EXPECT_TRUE(both);
  EXPECT_EQ(waits, 1);
  EXPECT_TRUE(stemsFree);
  // Both are held now.
  plat::test::LockHeldElsewhere stemsElsewhere(stems), ledgersElsewhere(ledgers);
  EXPECT_FALSE(stemsElsewhere.held());
  EXPECT_FALSE(ledgersElsewhere.held());
}

// A swap of the data cut short is put back at the next start under the data locks: while
// another program holds one, the half-swapped files stay as they are; once it let go, the
// old files are back.
TEST_F(DataLockTest, TheStartPutsBackAHalfSwapOnlyUnderTheDataLocks) {
  for (const std::string& lock : {StemLockFile(), TanpyouLockFile(nullptr, 3)}) {
    SCOPED_TRACE(lock);
    ASSERT_NO_FATAL_FAILURE(HalfSwap());
    const std::string half = State();
    ASSERT_NE(half, "old a|old b");
    plat::test::LockHeldElsewhere other(plat::HostPath(lock));
    ASSERT_TRUE(other.held());
    std::string seen;
    SetDataLockWaitHook([&](const std::string&) {
      seen = State();
      other.Release();
    });
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
    SetDataLockWaitHook(nullptr);
    EXPECT_EQ(seen, half);
    EXPECT_EQ(State(), "old a|old b");
  }
}

// While another program keeps a data lock past the quiet wait, the start's put-back of a swap
// cut short waits with the box of every wait for the data's locks, holding neither lock and
// leaving the half-swapped files as they are: 再試行 waits on and puts them back once the other
// let go; キャンセル leaves the put-back for the next start and tells the program to end
// before it reads anything.
TEST_F(DataLockTest, TheStartWaitsForTheDataLocksWithTheBoxOrEnds) {
  for (bool waitOn : {true, false}) {
    SCOPED_TRACE(waitOn ? "the user waits on" : "the user ends the program");
    ASSERT_NO_FATAL_FAILURE(HalfSwap());
    const std::string half = State();
    ASSERT_NE(half, "old a|old b");
    plat::test::LockHeldElsewhere other(plat::HostPath(StemLockFile()));
    ASSERT_TRUE(other.held());
    std::vector<std::string> boxes, seen;
    plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& box) {
      boxes.push_back(box.text);
      seen.push_back(State());
      if (waitOn) other.Release();
      // The box is no place to hold a lock: another program may go on meanwhile.
      plat::test::LockHeldElsewhere free(plat::HostPath(TanpyouLockFile(nullptr, 3)));
      EXPECT_TRUE(free.held());
      // Nor the swap's own: a program that starts meanwhile puts it back.
      plat::test::LockHeldElsewhere entry(plat::test::SwapListEntryOf(plat::HostPath(DataRestoreStaging())));
      EXPECT_TRUE(entry.held()) << "the swap's entry is locked while the user is asked";
      return waitOn ? IDRETRY : IDCANCEL;
    });
    bool left = false;
    EXPECT_EQ(plat::RecoverInterruptedSwaps(&left), waitOn ? 1 : 0);
    plat::SetMessageBoxAnswerer(nullptr);
    EXPECT_EQ(left, !waitOn);
    ASSERT_EQ(boxes.size(), 1u);
    // Named as the disk spells it: the installation's folder is DATA.
    EXPECT_NE(boxes[0].find("C:\\ULDRA\\DATA\\stems.lck"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("[キャンセル]"), std::string::npos) << boxes[0];
    EXPECT_EQ(seen, std::vector<std::string>{half});
    EXPECT_EQ(State(), waitOn ? "old a|old b" : half);
  }
  // Left for the next start, which puts it back once nobody holds the locks.
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
  EXPECT_EQ(State(), "old a|old b");
}

// A lock file the swap's entry names that cannot be opened (an odd file at its name) or locked
// (a share that refuses locks): the put-back is left for later, said in a box that names the
// file, and the program is told to end; the files stay half swapped. Once the lock file is
// sound again, the next start puts the swap back.
TEST_F(DataLockTest, ALockThatCannotBeTakenLeavesThePutBackAndSaysSo) {
  const std::string stems = plat::HostPath(StemLockFile());
  struct Case {
    const char* name;
    std::function<void()> spoil;
  };
  std::unique_ptr<plat::test::LockFault> fault;
  const Case cases[] = {
      {"a FIFO at its name", [&] { ASSERT_EQ(mkfifo(stems.c_str(), 0600), 0); }},
      {"a link at its name", [&] { ASSERT_EQ(symlink((stems + ".elsewhere").c_str(), stems.c_str()), 0); }},
      {"a folder at its name", [&] { ASSERT_EQ(mkdir(stems.c_str(), 0700), 0); }},
      {"a lock the system refuses", [&] { fault = std::make_unique<plat::test::LockFault>(ENOLCK, stems); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(HalfSwap());
    const std::string half = State();
    unlink(stems.c_str());
    ASSERT_NO_FATAL_FAILURE(c.spoil());
    bool left = false;
    EXPECT_EQ(plat::RecoverInterruptedSwaps(&left), 0);
    EXPECT_TRUE(left);
    EXPECT_EQ(State(), half);
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_NE(boxes_->boxes()[0].text.find("C:\\ULDRA\\DATA\\stems.lck"), std::string::npos)
        << boxes_->boxes()[0].text;
    // In the suite's words, not the system's.
    EXPECT_EQ(boxes_->boxes()[0].text.find("symbolic links"), std::string::npos) << boxes_->boxes()[0].text;
    fault.reset();
    if (unlink(stems.c_str()) != 0) rmdir(stems.c_str());
    EXPECT_EQ(plat::RecoverInterruptedSwaps(&left), 1);
    EXPECT_FALSE(left);
    EXPECT_EQ(State(), "old a|old b");
    boxes_.reset();
    boxes_ = std::make_unique<plat::MessageBoxScript>();
  }
}

// A swap whose entry a living program holds is running (a restore in another program, which
// holds the data locks too): the start passes it over at once, without a wait or a box, and
// leaves its files to it.
TEST_F(DataLockTest, ASwapStillRunningIsPassedOverWithoutAWait) {
  ASSERT_NO_FATAL_FAILURE(HalfSwap());
  const std::string half = State();
  plat::test::LockHeldElsewhere stems(plat::HostPath(StemLockFile()));
  plat::test::LockHeldElsewhere entry(plat::test::SwapListEntryOf(plat::HostPath(DataRestoreStaging())));
  ASSERT_TRUE(entry.held() && stems.held());
  int waits = 0, asked = 0;
  SetDataLockWaitHook([&](const std::string&) { ++waits; });
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord&) {
    ++asked;
    return IDCANCEL;
  });
  bool left = true;
  EXPECT_EQ(plat::RecoverInterruptedSwaps(&left), 0);
  boxes_.reset();
  boxes_ = std::make_unique<plat::MessageBoxScript>();
  SetDataLockWaitHook(nullptr);
  EXPECT_FALSE(left);
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(State(), half);
  // Its program gone, the next start puts it back.
  entry.Release();
  stems.Release();
  boxes_->Answer(IDCANCEL);
  EXPECT_EQ(plat::RecoverInterruptedSwaps(&left), 1);
  EXPECT_EQ(State(), "old a|old b");
  for (const plat::MessageBoxRecord& box : boxes_->boxes()) ADD_FAILURE() << box.text;
}

// Old files a swap cut short left that no journal accounts for (its staging folder on another
// file system, both journals lost) are told in a box when the next swap of the data begins, as
// quenz's clean-up at its start does it on a thread beside the window's: the box comes on the
// window thread, once the swap let the data locks go, never from the work thread under them.
TEST_F(DataLockTest, TheBoxOfABeginOnAWorkThreadComesOnTheWindowThreadAfterTheLocks) {
  struct stat shmSt, dataSt;
  if (stat("/dev/shm", &shmSt) != 0 || stat(plat::HostPath("C:\\ULDRA\\DATA").c_str(), &dataSt) != 0 ||
      shmSt.st_dev == dataSt.st_dev)
    GTEST_SKIP() << "no second file system";
  char tmpl[] = "/dev/shm/uldra-stage-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  plat::SetDrive('S', tmpl);
  const std::string stage = "S:\\STAGE";
  plat::RecoverInterruptedSwaps();  // the window thread's start
  Put(a, "old a");
  Put(b, "old b");
  plat::test::StopStagedSwapAfter(1);
  {
    AllDataLocks locks(nullptr, nullptr);
    ASSERT_TRUE(locks);
    plat::StagedReplace swap(stage);
    ASSERT_TRUE(swap.Begin());
    ASSERT_TRUE(plat::WriteWholeFile(swap.Stage(a), "new a"));
    ASSERT_TRUE(plat::WriteWholeFile(swap.Stage(b), "new b"));
    EXPECT_FALSE(swap.Commit());
  }
  plat::test::StopStagedSwapAfter(0);
  // Both journals lost.
  std::error_code ec;
  std::filesystem::remove(std::string(tmpl) + "/STAGE/journal", ec);
  std::vector<std::filesystem::path> journals;
  for (auto& e : std::filesystem::recursive_directory_iterator(plat::HostPath("C:\\ULDRA\\DATA")))
    if (e.path().filename() == "journal") journals.push_back(e.path());
  ASSERT_EQ(journals.size(), 1u) << "no folder of copies beside the data";
  std::filesystem::remove(journals[0]);
  const std::thread::id window = std::this_thread::get_id();
  struct Asked {
    bool onWindowThread, locksFree;
  };
  std::vector<Asked> asked;
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& box) {
    plat::test::LockHeldElsewhere probe(plat::HostPath(StemLockFile()));
    asked.push_back({std::this_thread::get_id() == window, probe.held()});
    return plat::DefaultButton(box.type);
  });
  {
    DataSwap swap(nullptr, stage);
    ASSERT_TRUE(swap.Lock(nullptr));
    std::thread work([&] { swap.Begin(); });
    work.join();
    EXPECT_TRUE(asked.empty()) << "a box while the swap holds the data locks";
  }
  plat::SetMessageBoxAnswerer(nullptr);
  ASSERT_EQ(asked.size(), 1u) << "the kept files were not told";
  EXPECT_TRUE(asked[0].onWindowThread);
  EXPECT_TRUE(asked[0].locksFree);
  plat::SetDrive('S', "");
  std::filesystem::remove_all(tmpl, ec);
}

}  // namespace
