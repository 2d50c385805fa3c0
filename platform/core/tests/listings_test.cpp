// Names found without regard to case come from remembered folder listings: whatever
// another process or another thread changes in the folder is seen by the next look-up,
// with the system's change notices and without them.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "plat/faultinject.h"
#include "plat/filestamp.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "ownmounts.h"

namespace fs = std::filesystem;

namespace {

class ListingsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { plat::test::UseChangeNotices(GetParam()); }
  void TearDown() override { plat::test::UseChangeNotices(true); }

  // Runs a shell command in host folder dir as a process of its own; true when it ended well.
  bool Shell(const std::string& dir, const std::string& command) {
    plat::test::ProgramOwner owner;
    const int pid = owner.Start({"/bin/sh", "-c", "cd '" + dir + "' && " + command});
    const int status = owner.WaitForExit(pid, 60000);
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  std::string Spelling(const std::string& suitePath) { return fs::path(plat::HostPath(suitePath)).filename().string(); }

  plat::test::TempSuite suite;
};

// Each round the folder's listing is read for a name that is missing, then another process
// makes, renames or removes files in it (within the same tick of the folder's time, as a
// rule), and the look-ups that follow see it.
TEST_P(ListingsTest, ChangesByAnotherProcessAreSeenAtOnce) {
  ASSERT_TRUE(plat::MakeDirs("C:\\OUT"));
  const std::string dir = suite.host("C:\\OUT");
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const std::string n = std::to_string(i);
    EXPECT_FALSE(plat::FileExists("C:\\OUT\\NEW" + n + ".DAT"));
    ASSERT_TRUE(Shell(dir, "echo x > new" + n + ".dat"));
    EXPECT_TRUE(plat::FileExists("C:\\OUT\\NEW" + n + ".DAT"));
    // Written here under another spelling, it stays the one file the other process made.
    ASSERT_TRUE(plat::WriteWholeFile("C:\\OUT\\NEW" + n + ".DAT", "ours"));
    EXPECT_EQ(suite.Read("C:\\OUT\\new" + n + ".dat"), "ours");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    ASSERT_TRUE(Shell(dir, "mv new" + n + ".dat Moved" + n + ".dat"));
    EXPECT_FALSE(plat::FileExists("C:\\OUT\\NEW" + n + ".DAT"));
    EXPECT_EQ(Spelling("C:\\OUT\\moved" + n + ".DAT"), "Moved" + n + ".dat");
    ASSERT_TRUE(Shell(dir, "rm Moved" + n + ".dat"));
    EXPECT_FALSE(plat::FileExists("C:\\OUT\\moved" + n + ".dat"));
  }
}

// A folder removed and made again under the same path, and a folder moved away with a new
// one put in its place, are read anew.
TEST_P(ListingsTest, AFolderReplacedUnderItsPathIsReadAnew) {
  suite.Write("C:\\P\\Q\\Old.txt", "o");
  const std::string c = suite.host("C:\\");
  EXPECT_EQ(Spelling("C:\\P\\Q\\OLD.TXT"), "Old.txt");
  ASSERT_TRUE(Shell(c, "rm -r P/Q && mkdir P/Q && echo n > P/Q/New.txt"));
  EXPECT_FALSE(plat::FileExists("C:\\P\\Q\\OLD.TXT"));
  EXPECT_EQ(Spelling("C:\\P\\Q\\NEW.TXT"), "New.txt");
  ASSERT_TRUE(Shell(c, "mv P P2 && mkdir -p P/Q && echo t > P/Q/Third.txt"));
  EXPECT_FALSE(plat::FileExists("C:\\P\\Q\\NEW.TXT"));
  EXPECT_EQ(Spelling("C:\\P\\Q\\THIRD.TXT"), "Third.txt");
  EXPECT_EQ(Spelling("C:\\P2\\Q\\NEW.TXT"), "New.txt");
}

// Two threads write into one folder, each file first under one spelling by one thread and
// then under another by the other: every name stays one file, holding the later content.
TEST_P(ListingsTest, TwoThreadsWritingIntoOneFolderKeepOneSpellingPerName) {
  ASSERT_TRUE(plat::MakeDirs("C:\\T"));
  constexpr int kNames = 150;
  std::atomic<int> madeByA{0}, madeByB{0};
  auto write = [](const std::string& path, const std::string& text) {
    FILE* f = plat::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(text.data(), 1, text.size(), f);
    return std::fclose(f) == 0;
  };
  // Each thread makes its own names in upper case and writes the other's made ones again
  // in lower case.
  auto worker = [&](const char* own, const char* other, std::atomic<int>& mine, std::atomic<int>& theirs) {
    int rewritten = 0;
    for (int i = 0; i < kNames || rewritten < kNames;) {
      if (i < kNames) {
        if (!write(std::string("C:\\T\\") + own + std::to_string(i) + ".DAT", "first")) return false;
        mine.store(++i);
      }
      const int ready = theirs.load();
      for (; rewritten < ready; ++rewritten)
        if (!write(std::string("C:\\T\\") + other + std::to_string(rewritten) + ".dat", "second")) return false;
      if (i == kNames && rewritten < kNames) std::this_thread::yield();
    }
    return true;
  };
  bool okA = false, okB = false;
  std::thread a([&] { okA = worker("A", "b", madeByA, madeByB); });
  std::thread b([&] { okB = worker("B", "a", madeByB, madeByA); });
  a.join();
  b.join();
  ASSERT_TRUE(okA && okB);
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(suite.host("C:\\T"))) {
    names.insert(e.path().filename().string());
    std::ifstream in(e.path());
    std::string text;
    in >> text;
    EXPECT_EQ(text, "second") << e.path();
  }
  EXPECT_EQ(names.size(), size_t(2 * kNames));
  for (int i = 0; i < kNames; ++i) {
    EXPECT_TRUE(names.count("A" + std::to_string(i) + ".DAT")) << i;
    EXPECT_TRUE(names.count("B" + std::to_string(i) + ".DAT")) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Notices, ListingsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithNotices" : "WithoutNotices"; });

// Without change notices a listing is kept only once the folder's last change is two
// seconds old; a change after that, in the very same second, is still seen.
TEST(ListingsWithoutNotices, ASettledListingSeesTheNextChange) {
  plat::test::TempSuite suite;
  plat::test::UseChangeNotices(false);
  suite.Write("C:\\S\\One.txt", "1");
  const std::string dir = suite.host("C:\\S");
  // Waits (polling) until the folder counts as settled, as a folder left alone would.
  for (int k = 0; k < 200; ++k) {
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    if (plat::ChangeSettled(st.st_mtim.tv_sec, st.st_ctim.tv_sec)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_FALSE(plat::FileExists("C:\\S\\TWO.TXT"));  // read and kept
  EXPECT_EQ(fs::path(plat::HostPath("C:\\S\\ONE.TXT")).filename(), "One.txt");
  std::ofstream(dir + "/two.txt") << "2";
  EXPECT_TRUE(plat::FileExists("C:\\S\\TWO.TXT"));
  plat::test::UseChangeNotices(true);
}

// Each folder's listing holds that folder's names, whatever a path to it named while it was
// read. Every round forgets the listings and reads the folders anew through a path that
// another hand switches between them meanwhile; the folders' own paths then must give
// each one's names and none of the other's.
int WrongAnswersWhileSwitching(const std::string& through, const std::string& a, const std::string& inA,
                               const std::string& b, const std::string& inB, int rounds) {
  int wrong = 0;
  for (int i = 0; i < rounds; ++i) {
    plat::test::UseChangeNotices(true);  // forgets every listing
    (void)plat::FileExists(through + "\\" + inA);
    (void)plat::FileExists(through + "\\" + inB);
    wrong += !plat::FileExists(a + "\\" + inA) + plat::FileExists(a + "\\" + inB);
    wrong += !plat::FileExists(b + "\\" + inB) + plat::FileExists(b + "\\" + inA);
  }
  return wrong;
}

TEST(ListingsRaces, ALinkSwitchedWhileReadingKeepsEachFolderItsOwnNames) {
  plat::test::TempSuite suite;
  suite.Write("C:\\X\\InX.txt", "x");
  suite.Write("C:\\Y\\InY.txt", "y");
  const std::string x = suite.host("C:\\X"), y = suite.host("C:\\Y");
  const std::string link = suite.host("C:\\") + "/L", fresh = link + ".new";
  ASSERT_EQ(symlink(x.c_str(), link.c_str()), 0);
  std::atomic<bool> stop{false};
  std::atomic<long> switches{0};
  std::thread switcher([&] {
    for (bool toY = true; !stop.load(); toY = !toY) {
      unlink(fresh.c_str());
      if (symlink((toY ? y : x).c_str(), fresh.c_str()) != 0 || rename(fresh.c_str(), link.c_str()) != 0) return;
      ++switches;
    }
  });
  const int wrong = WrongAnswersWhileSwitching("C:\\L", "C:\\X", "inx.TXT", "C:\\Y", "iny.TXT", 3000);
  stop = true;
  switcher.join();
  EXPECT_GT(switches.load(), 100);
  EXPECT_EQ(wrong, 0);
}

// The same with a folder mounted over the looked-up one and taken away again, over and
// over, by another process (in a namespace of the test's own, where it may mount).
TEST(ListingsRaces, AFolderMountedOverWhileReadingKeepsEachFolderItsOwnNames) {
  plat::test::TempSuite suite;
  suite.Write("C:\\M\\InM.txt", "m");
  suite.Write("C:\\Y\\InY.txt", "y");
  ASSERT_TRUE(plat::MakeDirs("C:\\M2"));
  const std::string m = suite.host("C:\\M"), m2 = suite.host("C:\\M2"), y = suite.host("C:\\Y");
  std::string why;
  const int result = ownmounts::InOwnMountNamespace(
      [&] {
        // M2 shows M's own folder while something is mounted over M.
        if (mount(m.c_str(), m2.c_str(), nullptr, MS_BIND, nullptr) != 0) return 120;
        ownmounts::Repeater mounter([&] {
          mount(y.c_str(), m.c_str(), nullptr, MS_BIND, nullptr);
          umount2(m.c_str(), MNT_DETACH);
        });
        const int wrong = WrongAnswersWhileSwitching("C:\\M", "C:\\M2", "inm.TXT", "C:\\Y", "iny.TXT", 3000);
        return std::min(wrong, 100);
      },
      why);
  if (result == -1) GTEST_SKIP() << "no mount namespace of our own here: " << why;
  ASSERT_NE(result, -2) << why;
  ASSERT_NE(result, 120) << "could not bind the folder in the namespace";
  EXPECT_EQ(result, 0) << "wrong answers (at most 100 counted)";
}

// An exchange of two names (which says "moved away" of both) leaves both listed; another
// thread exchanges them over and over while they are looked up.
TEST(ListingsRaces, NamesExchangedByAnotherThreadStayListed) {
  plat::test::TempSuite suite;
  plat::test::UseChangeNotices(true);
  suite.Write("C:\\E\\Alpha.txt", "a");
  suite.Write("C:\\E\\Beta.txt", "b");
  const std::string a = suite.host("C:\\E\\Alpha.txt"), b = suite.host("C:\\E\\Beta.txt");
  if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0)
    GTEST_SKIP() << "this file system does not exchange names: " << strerror(errno);
  EXPECT_TRUE(plat::FileExists("C:\\E\\ALPHA.TXT"));  // read and kept
  ASSERT_EQ(renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE), 0);
  EXPECT_TRUE(plat::FileExists("C:\\E\\ALPHA.TXT"));
  EXPECT_TRUE(plat::FileExists("C:\\E\\BETA.TXT"));
  std::atomic<bool> stop{false};
  std::atomic<long> exchanges{0};
  std::thread exchanger([&] {
    while (!stop.load() && renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) ++exchanges;
  });
  int missing = 0;
  for (int i = 0; i < 3000; ++i)
    missing += !plat::FileExists("C:\\E\\alpha.TXT") + !plat::FileExists("C:\\E\\beta.TXT");
  stop = true;
  exchanger.join();
  EXPECT_GT(exchanges.load(), 100);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(fs::path(plat::HostPath("C:\\E\\BETA.TXT")).filename(), "Beta.txt");
}

// Listings are kept only on file systems known to send a notice for every change; on any
// other the folder is read for every look-up.
TEST(ListingsFileSystems, OnlyLocalFileSystemsKeepListings) {
  plat::test::TempSuite suite;
  suite.Write("C:\\F\\Some.txt", "s");
  const struct {
    const char* what;
    unsigned long type;
    bool kept;
  } kTypes[] = {
      {"ext4", 0xEF53, true},         {"tmpfs", 0x01021994, true},  {"xfs", 0x58465342, true},
      {"btrfs", 0x9123683E, true},    {"NFS", 0x6969, false},       {"CIFS", 0xFF534D42, false},
      {"FUSE", 0x65735546, false},    {"vboxsf", 0x786F4256, false}, {"Lustre", 0x0BD00BD0, false},
      {"GPFS", 0x47504653, false},    {"kAFS", 0x6B414653, false},  {"unknown", 0x12345678, false},
  };
  for (const auto& t : kTypes) {
    SCOPED_TRACE(t.what);
    plat::test::UseChangeNotices(true);  // forgets every listing
    plat::test::TakeFileSystemsAs(t.type);
    const unsigned long before = plat::test::FolderReads();
    EXPECT_TRUE(plat::FileExists("C:\\F\\SOME.TXT"));
    EXPECT_FALSE(plat::FileExists("C:\\F\\NONE.TXT"));
    EXPECT_EQ(fs::path(plat::HostPath("C:\\F\\some.txt")).filename(), "Some.txt");
    EXPECT_EQ(plat::test::FolderReads() - before, t.kept ? 1u : 3u);
  }
  plat::test::TakeFileSystemsAs(0);
}

}  // namespace
