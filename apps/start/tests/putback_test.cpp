// A swap of the data cut short (a restore killed in the middle of it) and the next program the
// user starts, each installed program started as the launcher starts it (a fresh process in its
// own folder, the settings not yet read), on a private X server under a window manager
// (scripts/with-wm; headless it is skipped). The start puts the swap back only under the lock
// files the swap's entry names, with its progress box up from the moment it finds the swap;
// a swap whose program still runs is left to it without a word.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/stagedreplace.h"
#include "plat/window.h"
#include "startfixture.h"
#include "tirnel3/datalock.h"
#include "tirnel3/dataswap.h"
#include "tirnel3/datarestore.h"
#include "tirnel3/ledger.h"
#include "tirnel3/stemlock.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"

namespace {

namespace fs = std::filesystem;

// The box a start shows while it puts a swap back.
constexpr const char* kPutBackTitle = "データの入れ替えを元に戻しています";

struct Installed {
  const char* folder;  // in the suite folder and under C:\ULDRA
  const char* exe;
};
// Every program the launcher starts, the clock and the CAD link among them.
const Installed kPrograms[] = {{"start", "start"},     {"varo3", "varo3"},   {"varo4", "varo4"},
                               {"varo5", "varo5"},     {"quenz", "quenz"},   {"formater", "formater"},
                               {"samvet", "samvet"},   {"update", "UpDate"}, {"cad", "main"}};

class PutBackTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    NeedTheScreen(xdo_.available(), "no xdotool");
    if (IsSkipped()) return;
    WriteSettings("[SYSTEM]\r\nTITLE=入れ替え試験\r\n[ANIME]\r\nｱﾆﾒ有り=0\r\n");
    plat::MakeDirs("C:\\ULDRA\\DATA\\見積");
    plat::MakeDirs("C:\\ULDRA\\DATA\\単票");
  }
  void TearDown() override {
    programs_.EndAll(HasFailure());
    StartFixture::TearDown();
  }

  // Two estimates, old, and a swap of the data to new ones cut short once the first new one
  // is in place, as a restore killed there leaves it. Made under the data locks, as every
  // swap of the data.
  void HalfSwap() {
    Put(a, "old a");
    Put(b, "old b");
    plat::test::StopStagedSwapAfter(3);
    {
      DataSwap swap(nullptr);
      ASSERT_TRUE(swap.Lock());
      ASSERT_TRUE(swap.Begin());
      ASSERT_TRUE(plat::WriteWholeFile(swap.Stage(a), "new a"));
      ASSERT_TRUE(plat::WriteWholeFile(swap.Stage(b), "new b"));
      EXPECT_FALSE(swap.Commit());
    }
    plat::test::StopStagedSwapAfter(0);
    ASSERT_EQ(State(), "new a|-");
  }
  std::string State() { return (Has(a) ? Get(a) : "-") + "|" + (Has(b) ? Get(b) : "-"); }

  // The program as the launcher starts it: in its own folder of the installation.
  int Start(const Installed& p) {
    const std::string folder = std::string("C:\\ULDRA\\") + p.folder;
    plat::MakeDirs(folder);
    return programs_.Start({(fs::path(suiteDir_) / p.folder / p.exe).string()}, {"ULDRA_CWD=" + folder});
  }
  // Whether a window of process pid titled title (Shift-JIS) is on the screen now.
  bool ShownOf(int pid, const char* title) {
    const std::string utf8 = plat::SjisToUtf8(title);
    for (unsigned long id : xdo_.ShownOf(pid))
      if (xdo_.NameOf(id) == utf8) return true;
    return false;
  }

  const std::string a = "C:\\ULDRA\\DATA\\見積\\a.dt1", b = "C:\\ULDRA\\DATA\\見積\\b.dt1";
  plat::test::ProgramOwner tools_;
  plat::test::XdoTool xdo_{tools_};
};

// Another program holds the stem lock and has written an estimate under it: the program that
// starts shows its put-back's box and leaves the files alone while the lock is held, and puts
// the swap back once the other let go.
TEST_F(PutBackTest, EveryProgramPutsBackOnlyUnderTheLocksTheSwapNames) {
  for (const Installed& p : kPrograms) {
    SCOPED_TRACE(p.exe);
    if (!fs::exists(fs::path(suiteDir_) / p.folder / p.exe)) {
      ADD_FAILURE() << p.exe << " is not built";
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(HalfSwap());
    plat::test::LockHeldElsewhere other(plat::HostPath(StemLockFile()));
    ASSERT_TRUE(other.held());
    Put(a, "other a");
    const std::string written = State();
    const int pid = Start(p);
    ASSERT_GT(pid, 0);
    bool boxShown = false;
    plat::test::WaitUntil([&] { return (boxShown = ShownOf(pid, kPutBackTitle)) || State() != written; }, 60000);
    EXPECT_TRUE(boxShown) << "no box of the put-back";
    EXPECT_EQ(State(), written) << "put back under another program's lock";
    other.Release();
    EXPECT_TRUE(plat::test::WaitUntil([&] { return State() == "old a|old b"; }, 60000))
        << "not put back once the lock was free: " << State();
    EXPECT_TRUE(plat::test::WaitUntil([&] { return !ShownOf(pid, kPutBackTitle); }, 60000))
        << "the box stays after the put-back";
    programs_.EndAll();
  }
}

// A swap whose program still runs (it holds its entry and the data locks, as quenz in the middle
// of a restore does) is not a cut-short one: the launcher started meanwhile neither waits for it
// nor asks, and comes up.
TEST_F(PutBackTest, ASwapStillRunningIsLeftToItsProgram) {
  ASSERT_NO_FATAL_FAILURE(HalfSwap());
  const std::string half = State();
  plat::test::LockHeldElsewhere entry(plat::test::SwapListEntryOf(plat::HostPath(DataRestoreStaging())));
  plat::test::LockHeldElsewhere stems(plat::HostPath(StemLockFile()));
  plat::test::LockHeldElsewhere ledgers(plat::HostPath(TanpyouLockFile(nullptr, 3)));
  ASSERT_TRUE(entry.held() && stems.held() && ledgers.held());
  const int pid = Start(kPrograms[0]);
  ASSERT_GT(pid, 0);
  bool up = false, asked = false;
  plat::test::WaitUntil([&] {
    asked = !xdo_.Shown("確認").empty() || ShownOf(pid, kPutBackTitle);
    up = FindWindow(nullptr, "入れ替え試験") != nullptr;
    return up || asked;
  }, 60000);
  EXPECT_TRUE(up) << "the launcher did not come up";
  EXPECT_FALSE(asked) << "a wait or a question for a swap that runs";
  EXPECT_EQ(State(), half);
}

// After the put-back the launcher's start goes on to its window: the box stays until that
// window is on the screen, never leaving the screen without one of the launcher's windows.
TEST_F(PutBackTest, TheBoxStaysUntilTheProgramsNextWindowIsUp) {
  {
    const Installed& p = kPrograms[0];
    ASSERT_NO_FATAL_FAILURE(HalfSwap());
    plat::test::LockHeldElsewhere other(plat::HostPath(StemLockFile()));
    ASSERT_TRUE(other.held());
    const int pid = Start(p);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(plat::test::WaitUntil([&] { return ShownOf(pid, kPutBackTitle); }, 60000)) << "no box of the put-back";
    other.Release();
    const std::string box = plat::SjisToUtf8(kPutBackTitle);
    // A look at the screen can fall between one window going and the next coming: the screen
    // is without a window of the program when two looks in a row find none.
    bool next = false, none = false;
    int empty = 0;
    plat::test::WaitUntil([&] {
      const std::vector<unsigned long> shown = xdo_.ShownOf(pid);
      empty = shown.empty() ? empty + 1 : 0;
      none = none || empty >= 2;
      for (unsigned long id : shown) next = next || xdo_.NameOf(id) != box;
      return next;
    }, 60000);
    EXPECT_TRUE(next) << "no window of the program came after the put-back";
    EXPECT_FALSE(none) << "the screen was left without a window of the program";
    EXPECT_EQ(State(), "old a|old b");
    programs_.EndAll();
  }
}

}  // namespace
