// A swap of the data cut short (a restore killed in the middle of it) and the next program the
// user starts, each installed program started as the launcher starts it (a fresh process in its
// own folder, the settings not yet read), on a private X server under a window manager
// (scripts/with-wm; headless it is skipped). The start puts the swap back only under the lock
// files the swap's entry names, with its progress box up from the moment it finds the swap;
// a swap whose program still runs is left to it without a word.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/stagedfaults.h"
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
      ASSERT_TRUE(swap.Lock(nullptr));
      ASSERT_TRUE(swap.Begin()) << swap.Replace().Error() << " " << swap.Replace().FailedPath();
      ASSERT_TRUE(plat::WriteWholeFile(swap.Stage(a), "new a"));
      ASSERT_TRUE(plat::WriteWholeFile(swap.Stage(b), "new b"));
      EXPECT_FALSE(swap.Commit());
    }
    plat::test::StopStagedSwapAfter(0);
    ASSERT_EQ(State(), "new a|-");
  }
  std::string State() { return (Has(a) ? Get(a) : "-") + "|" + (Has(b) ? Get(b) : "-"); }

  // The program as the launcher starts it: in its own folder of the installation.
  int Start(const Installed& p, std::vector<std::string> env = {}) {
    const std::string folder = std::string("C:\\ULDRA\\") + p.folder;
    plat::MakeDirs(folder);
    env.push_back("ULDRA_CWD=" + folder);
    return programs_.Start({(fs::path(suiteDir_) / p.folder / p.exe).string()}, env);
  }
  // Another program holds the stem lock and has written an estimate under it: the program that
  // starts shows its put-back's box and leaves the files alone while the lock is held, and puts
  // the swap back once the other let go.
  void PutsBackOnlyOnceTheStemLockIsFree(const Installed& p) {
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
    // The box went while the program's next window came (a box of its own among them): the
    // program goes on, or it ended of itself, never by a fault.
    const int status = programs_.WaitForExit(pid, 0);
    EXPECT_FALSE(status != -1 && WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    programs_.EndAll();
  }
  // The same, with the boxes it shows recorded in boxes_.
  int StartRecorded(const Installed& p) {
    boxes_ = suite_->host("C:\\boxes.txt");
    fs::remove(boxes_);
    return Start(p, {"ULDRA_BOX_RECORD=" + boxes_});
  }
  // The texts of the boxes recorded so far, UTF-8.
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const plat::test::RecordedBox& b : plat::test::RecordedBoxes(boxes_)) out.push_back(plat::SjisToUtf8(b.text));
    return out;
  }
  // The entry of the half swap on the user's list, as a version that wrote it had it.
  std::string EntryFile() { return plat::test::SwapListEntryOf(plat::HostPath(DataRestoreStaging())); }
  void WriteEntry(const std::string& text) { std::ofstream(EntryFile(), std::ios::binary | std::ios::trunc) << text; }
  std::string StageHost() { return fs::canonical(plat::HostPath(DataRestoreStaging())).string(); }
  bool JournalLeft() { return fs::exists(StageHost() + "/journal"); }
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
  std::string boxes_;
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
    ASSERT_NO_FATAL_FAILURE(PutsBackOnlyOnceTheStemLockIsFree(p));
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

// A swap cut short under an earlier build, whose entry names no lock file and notes no copy it
// put in place, then the suite updated: the first start of the launcher or of varo5 waits for
// the stem lock of the data it swaps; then, as it cannot tell the swap's new a.dt1 from a file another hand put there, it takes
// nothing from the data and says so in a box that names the file.
TEST_F(PutBackTest, AnEntryOfAnEarlierBuildTakesNothingFromTheData) {
  for (const Installed& p : {kPrograms[0], kPrograms[3]}) {
    SCOPED_TRACE(p.exe);
    ASSERT_NO_FATAL_FAILURE(HalfSwap());
    WriteEntry(StageHost() + "\n\n");
    {
      plat::test::LockHeldElsewhere other(plat::HostPath(StemLockFile()));
      ASSERT_TRUE(other.held());
      const int pid = StartRecorded(p);
      ASSERT_GT(pid, 0);
      EXPECT_TRUE(plat::test::WaitUntil([&] { return ShownOf(pid, kPutBackTitle); }, 60000)) << "no box of the put-back";
      EXPECT_EQ(State(), "new a|-");
    }
    ASSERT_TRUE(plat::test::WaitUntil([&] { return !Boxes().empty(); }, 60000)) << "no box";
    EXPECT_NE(Boxes()[0].find("a.dt1"), std::string::npos) << Boxes()[0];
    EXPECT_EQ(State(), "new a|-");
    EXPECT_TRUE(JournalLeft());
    programs_.EndAll();
    // The user settles it by hand.
    fs::remove_all(StageHost());
    fs::remove(EntryFile());
  }
}

// A journal that names another of the user's estimates as a copy its swap put in place
// (damaged, or written by another hand): the launcher's start never takes that estimate into
// the staging folder, where it would go with the folder's next use; it says so in a box that
// names it and leaves the swap as it is.
TEST_F(PutBackTest, AJournalNamingAnEstimateTheSwapDidNotPlaceTakesNothing) {
  ASSERT_NO_FATAL_FAILURE(HalfSwap());
  const std::string c = "C:\\ULDRA\\DATA\\見積\\c.dt1";
  Put(c, "the user's c");
  const std::string journal = StageHost() + "/journal";
  std::string text;
  {
    std::ifstream in(journal, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t end = text.rfind("E ");
  ASSERT_NE(end, std::string::npos);
  auto path = [](const std::string& p) { return std::to_string(p.size()) + ":" + p; };
  const std::string from = StageHost() + "/hold\x0f" "1", to = fs::canonical(plat::HostPath(c)).string();
  text = text.substr(0, end) + "R " + path(from) + " " + path(to) + "\nE " +
         std::to_string(std::stoi(text.substr(end + 2)) + 1) + "\n";
  std::ofstream(journal, std::ios::binary | std::ios::trunc) << text;
  const int pid = StartRecorded(kPrograms[0]);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(plat::test::WaitUntil([&] { return !Boxes().empty(); }, 60000)) << "no box";
  EXPECT_NE(Boxes()[0].find("c.dt1"), std::string::npos) << Boxes()[0];
  EXPECT_TRUE(Has(c) && Get(c) == "the user's c") << "the estimate was taken";
  EXPECT_EQ(State(), "new a|-");
  EXPECT_TRUE(JournalLeft());
}

// An entry that names as a lock file anything but the data's own lock files beside the data
// it swaps: the launcher's start says so in a box that names it, makes no folder or file and
// holds none of the user's files open, and leaves the swap as it is.
TEST_F(PutBackTest, AnEntryNamingAnotherFileAsALockIsRefusedWithABox) {
  const char* const names[] = {"C:\\ULDRA\\DATA\\見積\\x\\y\\stems.lck", "C:\\stems.lck",
                               "C:\\ULDRA\\DATA\\見積\\b.dt1"};
  for (const char* name : names) {
    SCOPED_TRACE(plat::SjisToUtf8(name));
    ASSERT_NO_FATAL_FAILURE(HalfSwap());
    const std::string half = State();
    std::string written;  // the entry as the swap wrote it
    {
      std::ifstream in(EntryFile(), std::ios::binary);
      written.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string host = plat::HostPath(name);
    const bool existed = fs::exists(host);
    const std::string stems = fs::canonical(plat::HostPath(StemLockFile())).string();
    WriteEntry("SWAP-ENTRY 2\n" + StageHost() + "\n\nlock " + stems + "\t" + StemLockFile() + "\nlock " + host +
               "\t" + name + "\n");
    const int pid = StartRecorded(kPrograms[0]);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(plat::test::WaitUntil([&] { return !Boxes().empty(); }, 60000)) << "no box";
    EXPECT_NE(Boxes()[0].find(plat::SjisToUtf8(name)), std::string::npos) << Boxes()[0];
    EXPECT_EQ(fs::exists(host), existed) << "a lock file was made";
    EXPECT_FALSE(fs::exists(plat::HostPath("C:\\ULDRA\\DATA\\見積\\x"))) << "folders were made in the data";
    EXPECT_EQ(State(), half);
    EXPECT_TRUE(JournalLeft());
    programs_.EndAll();
    // Set right, the swap is put back by the next replace through its staging folder.
    WriteEntry(written);
    DataSwap settle(nullptr);
    ASSERT_TRUE(settle.Lock(nullptr) && settle.Begin());
    EXPECT_EQ(State(), "old a|old b");
  }
}

// Another user who may write the shared data folder renames 見積 aside and puts a link in its
// place after a swap was cut short: the launcher's start says what stands in the way and where
// the user's old files wait, keeps the journal, and a later start puts the swap back once the
// folder is back.
TEST_F(PutBackTest, APutBackAnotherUserBlocksIsSaidAndDoneLater) {
  if (!plat::test::OtherUserWhyNot().empty()) GTEST_SKIP() << plat::test::OtherUserWhyNot();
  ASSERT_NO_FATAL_FAILURE(HalfSwap());
  const std::string half = State();
  const std::string data = plat::HostPath("C:\\ULDRA\\DATA"), mitsu = plat::HostPath("C:\\ULDRA\\DATA\\見積");
  // The office's shared data folder, reached by every user.
  for (fs::path up = fs::path(data).parent_path(); up != up.root_path(); up = up.parent_path())
    fs::permissions(up, fs::perms::others_exec, fs::perm_options::add);
  ASSERT_EQ(chmod(data.c_str(), 0777), 0);
  ASSERT_EQ(chmod(mitsu.c_str(), 0777), 0);
  ASSERT_EQ(plat::test::AsOtherUser([&] {
              if (rename(mitsu.c_str(), (mitsu + ".aside").c_str()) != 0) return 1;
              return symlink((mitsu + ".aside").c_str(), mitsu.c_str()) == 0 ? 0 : 2;
            }),
            0);
  int pid = StartRecorded(kPrograms[0]);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(plat::test::WaitUntil([&] { return !Boxes().empty(); }, 60000)) << "not put back without a word";
  EXPECT_NE(Boxes()[0].find(plat::SjisToUtf8("C:\\ULDRA\\DATA\\見積")), std::string::npos) << Boxes()[0];
  EXPECT_NE(Boxes()[0].find("hold"), std::string::npos) << "where the old files wait is not said: " << Boxes()[0];
  EXPECT_TRUE(JournalLeft());
  programs_.EndAll();
  fs::remove(mitsu);
  fs::rename(mitsu + ".aside", mitsu);
  EXPECT_EQ(State(), half);
  pid = Start(kPrograms[0]);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(plat::test::WaitUntil([&] { return State() == "old a|old b"; }, 60000)) << State();
  EXPECT_FALSE(JournalLeft());
}

// A session without XDG_RUNTIME_DIR (started with su, or X without a login manager), where
// another user made the folders the window registry and the atom tables once took first: the
// launcher comes up without an error box, its window registered in a folder of the user's alone.
TEST_F(PutBackTest, WithoutARuntimeFolderAnotherUserCannotTakeTheRegistrysPlace) {
  if (!plat::test::OtherUserWhyNot().empty()) GTEST_SKIP() << plat::test::OtherUserWhyNot();
  // The session's temporary folder, open to all as /tmp is: the test's own, so that what the
  // programs make there goes with the test.
  const std::string tmp = suite_->root() + "/tmp";
  fs::create_directory(tmp);
  ASSERT_EQ(chmod(tmp.c_str(), 01777), 0);
  for (fs::path up = fs::path(tmp).parent_path(); up != up.root_path(); up = up.parent_path())
    fs::permissions(up, fs::perms::others_exec, fs::perm_options::add);
  const std::string uid = std::to_string((unsigned long)getuid());
  const std::vector<std::string> taken = {tmp + "/uldra-windows-" + uid, "/tmp/uldra-atoms-" + uid};
  std::vector<std::string> made;
  for (const std::string& t : taken)
    if (!fs::exists(t)) {
      ASSERT_EQ(plat::test::AsOtherUser([&] { return mkdir(t.c_str(), 0777) == 0 ? 0 : 1; }), 0);
      made.push_back(t);
    }
  const char* const unset[] = {"XDG_RUNTIME_DIR", "ULDRA_WINDOW_REGISTRY", "ULDRA_ATOM_DIR"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* v : unset) {
    if (const char* was = getenv(v)) saved.emplace_back(v, was);
    unsetenv(v);
  }
  const char* tmpWas = getenv("TMPDIR");
  const std::string tmpSaved = tmpWas ? tmpWas : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  const int pid = StartRecorded(kPrograms[0]);
  if (tmpWas) setenv("TMPDIR", tmpSaved.c_str(), 1);
  else unsetenv("TMPDIR");
  for (const auto& [v, was] : saved) setenv(v.c_str(), was.c_str(), 1);
  ASSERT_GT(pid, 0);
  // Its window is registered where the user's record says.
  std::string folder;
  const bool registered = plat::test::WaitUntil([&] {
    std::error_code none;
    for (auto& e : fs::directory_iterator(plat::StateFolderHost(), none)) {
      if (e.path().filename().string().rfind("runtime-folder", 0) != 0) continue;
      std::ifstream in(e.path());
      std::getline(in, folder);
    }
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder + "/uldra-windows", ec))
      if (e.path().filename().string().rfind(std::to_string(pid) + "-", 0) == 0) return true;
    return false;
  }, 60000);
  EXPECT_TRUE(registered) << "no window of the launcher registered (" << folder << ")";
  for (const std::string& b : Boxes()) ADD_FAILURE() << "a box: " << b;
  programs_.EndAll();
  for (const std::string& t : made) plat::test::AsOtherUser([&] { return rmdir(t.c_str()); });
}

}  // namespace
