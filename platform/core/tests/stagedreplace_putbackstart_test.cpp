// The put-back a program's start makes of a swap cut short, as its entry on the user's list
// and its journal lead it: under the data's own lock files whatever version wrote the entry,
// never under a file the entry names elsewhere, and never counted as done while a file it
// names is not back; what it has to say comes in a box once its locks are let go.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "plat/allocfail.h"
#include "plat/cp932.h"
#include "plat/faultinject.h"
#include "plat/lockwait.h"
#include "plat/msgbox.h"
#include "stagedreplace_fixture.h"

using namespace stagedreplace_test;

namespace {

// The folder of copies a swap made beside its targets in C:\DATA ("" none).
std::string NearFolder(plat::test::TempSuite& suite) {
  for (auto& e : fs::recursive_directory_iterator(suite.host("C:\\DATA")))
    if (e.path().filename().string().rfind(".staged-", 0) == 0) return e.path().string();
  return "";
}

// The journal at host with one rename more, of a copy said to be put in place at the user's
// file target: what a damaged journal, or one another hand wrote, may say.
void NamePlacedCopy(const std::string& journal, const std::string& copy, const std::string& target) {
  std::ifstream in(journal, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind("E ");
  ASSERT_NE(end, std::string::npos);
  const int steps = std::stoi(text.substr(end + 2));
  auto path = [](const std::string& p) { return std::to_string(p.size()) + ":" + p; };
  text = text.substr(0, end) + "R " + path(copy) + " " + path(target) + "\nE " + std::to_string(steps + 1) + "\n";
  std::ofstream(journal, std::ios::binary | std::ios::trunc) << text;
}

// That a put-back not done moved nothing (the swap stays half done, its entry kept) and said
// so in a box that names the file it would not take.
void MovedNothing(plat::test::TempSuite& suite, const Tree& half, const Tree& now, const plat::MessageBoxScript& boxes,
                  const char* named) {
  EXPECT_EQ(now, half);
  EXPECT_EQ(SwapEntries(suite).size(), 1u);
  ASSERT_EQ(boxes.boxes().size(), 1u) << "not put back without a word";
  const std::string said = plat::SjisToUtf8(boxes.boxes()[0].text);
  EXPECT_NE(said.find(named), std::string::npos) << said;
}

// The start's put-back of a swap cut short once copies were in place, with each of its file
// steps, then each of its allocations, failing in turn: a start either puts the swap back whole
// and counts it, or keeps its journal and entry and says so, and the next start finishes it;
// nothing of the user's is lost on the way.
void CheckEveryPutBackFault(StagedReplaceTest& t, const std::function<int()>& leftovers) {
  // A file replaced, one new in a new folder, one cleared: cut short after the two old files
  // went aside and the first copy was put in place.
  Change c;
  c.files["C:\\DATA\\A\\one.grp"] = "one-new";
  c.files["C:\\DATA\\NEW\\four.dt2"] = "four-new";
  c.cleared = {"C:\\DATA\\C\\gone.dt1"};
  t.MakeOld();
  const Tree old = t.State();
  auto cutShort = [&] {
    t.MakeOld();
    plat::test::StopStagedSwapAfter(3);
    EXPECT_FALSE(t.Run(c));
    plat::test::StopStagedSwapAfter(0);
    ASSERT_EQ(SwapEntries(t.suite).size(), 1u);
  };
  auto finished = [&](int recovered) {
    if (recovered == 1) {
      EXPECT_EQ(t.State(), old);
      EXPECT_TRUE(SwapEntries(t.suite).empty());
      EXPECT_FALSE(t.JournalLeft());
    } else {
      // The next start finishes what is left: one that ended once all was back finds nothing
      // to put back but the entry.
      EXPECT_EQ(SwapEntries(t.suite).size(), 1u) << "not put back, and nothing left to finish it";
      plat::RecoverInterruptedSwaps();
      EXPECT_TRUE(SwapEntries(t.suite).empty());
      EXPECT_FALSE(t.JournalLeft());
    }
    EXPECT_EQ(t.State(), old);
    EXPECT_EQ(leftovers(), 0);
  };
  ASSERT_NO_FATAL_FAILURE(cutShort());
  const auto steps = plat::test::FileStepsOf([] { return plat::RecoverInterruptedSwaps(); });
  ASSERT_FALSE(steps.empty());
  int notDone = 0;
  for (auto [step, n] : steps) {
    SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n) + " failed");
    ASSERT_NO_FATAL_FAILURE(cutShort());
    plat::MessageBoxScript boxes;
    int recovered;
    {
      plat::test::FileFault fault(step, n);
      recovered = plat::RecoverInterruptedSwaps();
    }
    if (recovered != 1) {
      EXPECT_EQ(boxes.boxes().size(), 1u) << "not put back without a word";
    }
    notDone += recovered != 1;
    finished(recovered);
  }
  EXPECT_GT(notDone, 0);
  long failed = 0;
  for (long nth = 1; nth < 20000 && !::testing::Test::HasFailure(); ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth) + " failed");
    ASSERT_NO_FATAL_FAILURE(cutShort());
    plat::MessageBoxScript boxes;
    int recovered = 0;
    bool fired;
    {
      plat::test::AllocationFailure fail(nth);
      try {
        recovered = plat::RecoverInterruptedSwaps();
      } catch (const std::bad_alloc&) {
      }
      fired = fail.Fired();
    }
    finished(recovered);
    if (!fired) break;
    ++failed;
  }
  EXPECT_GT(failed, 10);
}

class PutBackStartTest : public StagedReplaceTest {
 public:
  // The data of C:\DATA with its stem lock, as every holder of the lock made it, and a swap of
  // it cut short after three renames: one file new, one old file aside with nothing in its place.
  void CutShort(int renames = 3) {
    MakeOld();
    suite.Write(kStems, "");
    suite.Write(kLedgers, "");
    old_ = State();
    plat::test::StopStagedSwapAfter(renames);
    EXPECT_FALSE(Run(Mixed()));
    plat::test::StopStagedSwapAfter(0);
    ASSERT_TRUE(JournalLeft());
    half_ = State();
    ASSERT_NE(half_, old_);
    const std::vector<std::string> entries = SwapEntries(suite);
    ASSERT_EQ(entries.size(), 1u);
    entry_ = entries[0];
    // An old file set aside with nothing in its place yet (not of the tree replaced whole).
    for (const auto& [name, data] : old_)
      if (name.back() != '/' && !half_.count(name) && name.rfind("TREE/", 0) != 0) aside_ = name;
    ASSERT_FALSE(aside_.empty());
  }
  // The entry as the version that wrote it had it.
  void WriteEntry(const std::string& text) { std::ofstream(entry_, std::ios::binary | std::ios::trunc) << text; }
  std::string StageHost() { return fs::canonical(suite.host(stage)).string(); }
  std::string StemsHost() { return fs::canonical(suite.host(kStems)).string(); }

  static constexpr const char* kStems = "C:\\DATA\\stems.lck";
  // The ledgers' lock in the data's 単票 (Shift-JIS).
  static constexpr const char* kLedgers = "C:\\DATA\\\x92\x50\x95\x5b\\daichou.lck";
  Tree old_, half_;
  std::string entry_, aside_;
};

// Whatever version wrote the entry, the start puts the swap back only while it holds the stem
// lock of the data the swap's files lie in: one from before entries named their locks (which
// the earlier start put back holding none), the landed one that names them without a line of
// its format, and this one's.
TEST_F(PutBackStartTest, AnEntryOfEveryFormatIsPutBackUnderTheDataLocks) {
  struct Format {
    const char* name;
    std::function<std::string(PutBackStartTest&)> text;
  };
  const Format formats[] = {
      {"earliest, no lock named", [](PutBackStartTest& t) { return t.StageHost() + "\n\n"; }},
      {"landed, locks without a format line",
       [](PutBackStartTest& t) { return t.StageHost() + "\n\nlock " + t.StemsHost() + "\tC:\\DATA\\stems.lck\n"; }},
      {"this version's, no lock named", [](PutBackStartTest& t) { return "SWAP-ENTRY 2\n" + t.StageHost() + "\n\n"; }},
  };
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    ASSERT_NO_FATAL_FAILURE(CutShort());
    WriteEntry(f.text(*this));
    {
      plat::test::LockHeldElsewhere other(suite.host(kStems));
      ASSERT_TRUE(other.held());
      plat::MessageBoxScript boxes;
      boxes.Answer(IDCANCEL);  // the user does not wait for the other program
      bool left = false;
      EXPECT_EQ(plat::RecoverInterruptedSwaps(&left), 0);
      EXPECT_TRUE(left) << "put back without waiting for the stem lock";
      EXPECT_EQ(State(), half_) << "put back while another program held the stem lock";
      EXPECT_TRUE(JournalLeft());
    }
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
    EXPECT_EQ(State(), old_);
    EXPECT_TRUE(SwapEntries(suite).empty());
  }
}

// An entry that names a lock file other than the data's own beside the swapped files (damaged
// or written by another hand) is refused with a box that names it: no folder or lock file is
// made, no file of the user's is held open as a lock, nothing moves, and the entry stays.
TEST_F(PutBackStartTest, AnEntryNamingAnotherFileAsALockIsRefused) {
  const char* const names[] = {
      "C:\\DATA\\A\\x\\y\\stems.lck",  // made inside the user's data, with two folders
      "C:\\DATA\\A\\stems.lck",        // inside a folder of the data, not beside the data
      "C:\\stems.lck",                 // at the drive's root
      "C:\\DATA\\A\\one.grp",          // one of the user's files
      "C:\\OTHER\\DATA\\stems.lck",    // another data folder's
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(CutShort());
    const std::string host = suite.host(name);
    const bool existed = fs::exists(host);
    WriteEntry("SWAP-ENTRY 2\n" + StageHost() + "\n\nlock " + StemsHost() + "\tC:\\DATA\\stems.lck\nlock " + host +
               "\t" + name + "\n");
    plat::MessageBoxScript boxes;
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
    EXPECT_EQ(State(), half_);
    EXPECT_EQ(fs::exists(host), existed) << "the lock file was made";
    EXPECT_FALSE(fs::exists(suite.host("C:\\DATA\\A\\x"))) << "a folder was made in the user's data";
    EXPECT_TRUE(JournalLeft());
    EXPECT_EQ(SwapEntries(suite).size(), 1u);
    ASSERT_EQ(boxes.boxes().size(), 1u) << "no box said why";
    EXPECT_NE(boxes.boxes()[0].text.find(name), std::string::npos) << plat::SjisToUtf8(boxes.boxes()[0].text);
    // Once the entry is set right the next start puts the swap back.
    WriteEntry("SWAP-ENTRY 2\n" + StageHost() + "\n\nlock " + StemsHost() + "\tC:\\DATA\\stems.lck\n");
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
    EXPECT_EQ(State(), old_);
  }
}

// A put-back that cannot be done (another hand put a link in place of a folder of the data,
// or a file where an old file set aside is to come back) says so in a box that names what
// stands in the way and where the user's old files wait, keeps the journal and the entry, and
// is done by a later start once the way is clear. The journal never goes while a file it
// names is not back.
TEST_F(PutBackStartTest, APutBackThatCannotBeDoneSaysWhatStandsInTheWayAndKeepsItsJournal) {
  struct Obstacle {
    const char* name;
    std::function<std::string(PutBackStartTest&)> put;  // the suite path in the way
    std::function<void(PutBackStartTest&)> clear;
  };
  auto folderOf = [](PutBackStartTest& t) { return "C:\\DATA\\" + t.aside_.substr(0, t.aside_.find('/')); };
  const Obstacle obstacles[] = {
      {"a link in place of a folder",
       [&](PutBackStartTest& t) {
         const std::string folder = t.suite.host(folderOf(t));
         fs::rename(folder, folder + ".aside");
         fs::create_directory_symlink(folder + ".aside", folder);
         return folderOf(t);
       },
       [&](PutBackStartTest& t) {
         const std::string folder = t.suite.host(folderOf(t));
         fs::remove(folder);
         fs::rename(folder + ".aside", folder);
       }},
      {"a file where an old one comes back",
       [](PutBackStartTest& t) {
         std::ofstream(t.suite.host("C:\\DATA\\" + t.aside_)) << "written since";
         std::string p = "C:\\DATA\\" + t.aside_;
         for (char& c : p)
           if (c == '/') c = '\\';
         return p;
       },
       [](PutBackStartTest& t) { fs::remove(t.suite.host("C:\\DATA\\" + t.aside_)); }},
  };
  for (const Obstacle& o : obstacles) {
    SCOPED_TRACE(o.name);
    ASSERT_NO_FATAL_FAILURE(CutShort());
    const std::string inTheWay = o.put(*this);
    plat::MessageBoxScript boxes;
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
    EXPECT_TRUE(JournalLeft()) << "the journal went with an old file not back";
    EXPECT_EQ(SwapEntries(suite).size(), 1u);
    ASSERT_EQ(boxes.boxes().size(), 1u) << "not put back without a word";
    const std::string said = plat::SjisToUtf8(boxes.boxes()[0].text);
    EXPECT_NE(said.find(plat::SjisToUtf8(inTheWay)), std::string::npos) << said;
    EXPECT_NE(said.find("hold"), std::string::npos) << "where the old files wait is not said: " << said;
    // Asked again at the next start; done once the way is clear.
    boxes.Clear();
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    o.clear(*this);
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
    EXPECT_EQ(State(), old_);
    EXPECT_FALSE(JournalLeft());
  }
}

// With the staging folder on another file system, the swap's old files wait in a folder of
// copies beside the targets. Another hand that renames that folder aside, or puts a folder of
// its own in its place, never makes the start count the swap as put back: it says so, and the
// journal and the entry stay.
TEST_F(StagedReplaceOtherFs, AFolderOfCopiesTakenAwayIsNeverCountedAsPutBack) {
  for (const bool theirs : {false, true}) {
    SCOPED_TRACE(theirs ? "their folder in its place" : "renamed aside");
    MakeOld();
    const Tree old = State();
    plat::test::StopStagedSwapAfter(3);
    EXPECT_FALSE(Run(Mixed()));
    plat::test::StopStagedSwapAfter(0);
    const std::string near = NearFolder(suite);
    ASSERT_FALSE(near.empty());
    fs::rename(near, near + "-aside");
    if (theirs) {
      fs::create_directory(near);
      std::ofstream(near + "/theirs.txt") << "theirs";
    }
    plat::MessageBoxScript boxes;
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
    EXPECT_TRUE(JournalLeft()) << "the journal went while the old files are away";
    EXPECT_EQ(SwapEntries(suite).size(), 1u);
    EXPECT_EQ(boxes.boxes().size(), 1u) << "not put back without a word";
    // Once the folder is back, a later start puts the swap back.
    if (theirs) fs::remove_all(near);
    fs::rename(near + "-aside", near);
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
    EXPECT_EQ(State(), old);
    EXPECT_EQ(NearFolders(), 0);
  }
}

// Old files kept that no journal accounts for are told in a box once the put-back let the data
// locks go: never while another program waits on them.
TEST_F(StagedReplaceOtherFs, TheBoxOfKeptFilesComesAfterTheLocksAreLetGo) {
  MakeOld();
  suite.Write("C:\\DATA\\stems.lck", "");
  // The swap runs under the stem lock, as every swap of the data: its entry names it.
  plat::NoteLockHeld("C:\\DATA\\stems.lck", true);
  plat::test::StopStagedSwapAfter(3);
  EXPECT_FALSE(Run(Mixed()));
  plat::test::StopStagedSwapAfter(0);
  plat::NoteLockHeld("C:\\DATA\\stems.lck", false);
  const std::string near = NearFolder(suite);
  ASSERT_FALSE(near.empty());
  // Both journals lost: the folder of copies holds old files that nothing accounts for.
  fs::remove(near + "/journal");
  fs::remove(suite.host(stage) + "/journal");
  const std::string stems = fs::canonical(suite.host("C:\\DATA\\stems.lck")).string();
  std::vector<bool> freeAtTheBox;
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& box) {
    const int fd = open(stems.c_str(), O_RDONLY);
    freeAtTheBox.push_back(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0);
    if (fd >= 0) close(fd);
    return plat::DefaultButton(box.type);
  });
  plat::RecoverInterruptedSwaps();
  plat::SetMessageBoxAnswerer({});
  ASSERT_EQ(freeAtTheBox.size(), 1u);
  EXPECT_TRUE(freeAtTheBox[0]) << "the box was asked with the stem lock held";
}

// A journal that names one of the user's files as a copy its swap put in place (damaged, or
// written by another hand): the start's put-back never moves that file into the folders it
// works in, where it would go with them. It says so in a box that names the file and leaves
// the swap as it is.
TEST_F(PutBackStartTest, AJournalNamingAFileTheSwapDidNotPlaceMovesNothing) {
  const char* user = "C:\\DATA\\C\\stays.txt";
  ASSERT_NO_FATAL_FAILURE(CutShort());
  ASSERT_NO_FATAL_FAILURE(
      NamePlacedCopy(StageHost() + "/journal", StageHost() + "/hold\x0f" "1", fs::canonical(suite.host(user)).string()));
  plat::MessageBoxScript boxes;
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
  EXPECT_TRUE(JournalLeft());
  EXPECT_EQ(suite.Read(user), "stays") << "the user's file was moved";
  MovedNothing(suite, half_, State(), boxes, "stays.txt");
}

// A swap cut short once a copy was in place, under a build whose entries noted no copy: the
// start cannot tell the copy from a file another hand put there, so it takes nothing from the
// targets and says so, naming the file, for the user to settle.
// A journal that says an old file set aside came from another target (damaged, or written by
// another hand) moves nothing: a held file goes back only to the target its held name and the
// swap's entry say it came from, even where that place is free. Said in a box that names the
// place. The same with the held file's name cut to its number, which says nothing of where it
// came from: the entry still does. Once the journal is set right the swap is put back whole.
TEST_F(PutBackStartTest, AJournalDoesNotDecideWhereAHeldFileGoes) {
  const char* free = "C:\\DATA\\C\\free.dt1";
  for (const bool numberOnly : {false, true}) {
    SCOPED_TRACE(numberOnly ? "held under its number" : "held under its name");
    ASSERT_NO_FATAL_FAILURE(CutShort());
    const std::string journal = StageHost() + "/journal", hold = StageHost() + "/hold";
    const std::string from = fs::canonical(fs::path(suite.host("C:\\DATA\\" + aside_)).parent_path()).string() + "/" +
                             fs::path(aside_).filename().string();
    const std::string to = fs::canonical(suite.host("C:\\DATA\\C")).string() + "/free.dt1";
    std::string held;
    for (auto& e : fs::directory_iterator(hold))
      if (e.path().filename().string().find(fs::path(aside_).filename().string()) != std::string::npos)
        held = e.path().filename().string();
    ASSERT_FALSE(held.empty());
    auto path = [](const std::string& p) { return std::to_string(p.size()) + ":" + p; };
    std::ifstream in(journal, std::ios::binary);
    const std::string right((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string step = "R " + path(from) + " " + path(hold + "/" + held) + "\n";
    ASSERT_NE(right.find(step), std::string::npos) << right;
    std::string forged = right;
    const std::string heldAs = numberOnly ? held.substr(0, held.find('=')) : held;
    forged.replace(forged.find(step), step.size(), "R " + path(to) + " " + path(hold + "/" + heldAs) + "\n");
    if (numberOnly) fs::rename(hold + "/" + held, hold + "/" + heldAs);
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << forged;
    plat::MessageBoxScript boxes;
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
    EXPECT_FALSE(fs::exists(suite.host(free))) << "the held file went where the journal said";
    EXPECT_TRUE(JournalLeft());
    MovedNothing(suite, half_, State(), boxes, "free.dt1");
    if (numberOnly) fs::rename(hold + "/" + heldAs, hold + "/" + held);
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << right;
    EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
    EXPECT_EQ(State(), old_);
  }
}

TEST_F(PutBackStartTest, AnEntryOfAnEarlierFormatTakesNoFileFromTheTargets) {
  ASSERT_NO_FATAL_FAILURE(CutShort(5));
  ASSERT_EQ(half_.at("A/one.grp"), std::string(100, 'N')) << "no copy in place yet";
  WriteEntry("SWAP-ENTRY 2\n" + StageHost() + "\n\nlock " + StemsHost() + "\tC:\\DATA\\stems.lck\n");
  plat::MessageBoxScript boxes;
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
  EXPECT_TRUE(JournalLeft());
  MovedNothing(suite, half_, State(), boxes, "one.grp");
}

TEST_F(PutBackStartTest, EveryFaultOfThePutBackLosesNothing) {
  CheckEveryPutBackFault(*this, [] { return 0; });
}

TEST_F(StagedReplaceOtherFs, EveryFaultOfThePutBackLosesNothing) {
  CheckEveryPutBackFault(*this, [&] { return NearFolders(); });
}

// The same in a folder of copies beside the targets, whose journal the start reads when the
// staging folder's went with its file system.
TEST_F(StagedReplaceOtherFs, AJournalNamingAFileTheSwapDidNotPlaceMovesNothing) {
  const char* user = "C:\\DATA\\C\\stays.txt";
  MakeOld();
  plat::test::StopStagedSwapAfter(3);
  EXPECT_FALSE(Run(Mixed()));
  plat::test::StopStagedSwapAfter(0);
  const std::string near = NearFolder(suite);
  ASSERT_FALSE(near.empty());
  fs::remove(suite.host(stage) + "/journal");
  ASSERT_NO_FATAL_FAILURE(NamePlacedCopy(near + "/journal", near + "/hold\x0f" "1", fs::canonical(suite.host(user)).string()));
  const Tree half = State();
  plat::MessageBoxScript boxes;
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 0);
  EXPECT_TRUE(NearJournalLeft());
  EXPECT_EQ(suite.Read(user), "stays") << "the user's file was moved";
  MovedNothing(suite, half, State(), boxes, "stays.txt");
}

}  // namespace
