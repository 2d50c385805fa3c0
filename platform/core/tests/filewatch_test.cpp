// A watched file answers "unchanged" until something happens to it or to the folders on
// the way to it, whoever did it: this process or another one.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "plat/faultinject.h"
#include "plat/filewatch.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "ownmounts.h"

namespace fs = std::filesystem;

namespace {

class FileWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite.Write("C:\\ULDRA\\SET\\Pirsel1.ini", "[A]\r\nB=1\r\n");
    suite.Write("C:\\ULDRA\\SET\\other.txt", "x");
    dir = suite.host("C:\\ULDRA\\SET");
  }

  // Runs a shell command in the watched file's folder as a process of its own.
  bool Shell(const std::string& command) {
    plat::test::ProgramOwner owner;
    const int pid = owner.Start({"/bin/sh", "-c", "cd '" + dir + "' && " + command});
    const int status = owner.WaitForExit(pid, 60000);
    return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  plat::test::TempSuite suite;
  std::string dir;
  const std::string file = "C:\\ULDRA\\SET\\PIRSEL1.INI";
};

TEST_F(FileWatchTest, WhatLeavesTheFileAsItWasKeepsItUnchanged) {
  plat::FileWatch w;
  ASSERT_TRUE(w.Watch(file));
  EXPECT_TRUE(w.Unchanged());
  // Reading it, and changes to other names in the same folders.
  EXPECT_EQ(suite.Read(file), "[A]\r\nB=1\r\n");
  ASSERT_TRUE(Shell("cat Pirsel1.ini > /dev/null && echo y >> other.txt && mv other.txt other2.txt && "
                    "mkdir sub && touch ../neighbour.txt && touch .."));
  EXPECT_TRUE(w.Unchanged());
  EXPECT_TRUE(w.Unchanged());
}

// Each change, made by another process, is seen by the first question after it; the next
// Watch starts afresh.
TEST_F(FileWatchTest, EveryChangeByAnotherProcessIsSeenAtOnce) {
  const struct {
    const char* what;
    const char* command;
  } kChanges[] = {
      {"written in place", "printf '[A]\\r\\nB=2\\r\\n' > Pirsel1.ini"},
      {"appended to", "echo C=3 >> Pirsel1.ini"},
      {"times only", "touch -d '2001-01-01' Pirsel1.ini"},
      {"mode", "chmod 600 Pirsel1.ini"},
      {"replaced by a rename", "echo new > t.tmp && mv t.tmp Pirsel1.ini"},
      {"another spelling made beside it", "echo other > PIRSEL1.INI"},
      {"removed", "rm Pirsel1.ini && echo back > Pirsel1.ini"},
      {"its folder replaced", "cd .. && mv SET SET.old && mkdir SET && cp SET.old/Pirsel1.ini SET/"},
      {"a folder on the way replaced", "cd ../.. && mv ULDRA U2 && mkdir -p ULDRA/SET && cp U2/SET/Pirsel1.ini ULDRA/SET/"},
  };
  for (const auto& c : kChanges) {
    SCOPED_TRACE(c.what);
    plat::FileWatch w;
    ASSERT_TRUE(w.Watch(file));
    ASSERT_TRUE(w.Unchanged());
    ASSERT_TRUE(Shell(c.command));
    EXPECT_FALSE(w.Unchanged());
    EXPECT_FALSE(w.Unchanged()) << "a change stays seen";
    // Put back for the next case: the one file under its first spelling.
    fs::remove_all(suite.host("C:\\U2"));
    fs::remove_all(suite.host("C:\\ULDRA\\SET.old"));
    fs::remove_all(suite.host("C:\\ULDRA\\SET"));
    suite.Write("C:\\ULDRA\\SET\\Pirsel1.ini", "[A]\r\nB=1\r\n");
    ASSERT_TRUE(w.Watch(file));
    EXPECT_TRUE(w.Unchanged()) << "watched again";
  }
}

TEST_F(FileWatchTest, ChangesByThisProcessAreSeenToo) {
  plat::FileWatch w;
  ASSERT_TRUE(w.Watch(file));
  suite.Write(file, "[A]\r\nB=5\r\n");
  EXPECT_FALSE(w.Unchanged());
}

// Where no notice would come, nothing is watched and the answer is always "may have
// changed".
TEST_F(FileWatchTest, WhatCannotBeWatchedIsNeverUnchanged) {
  fs::create_symlink(dir + "/Pirsel1.ini", dir + "/link.ini");
  fs::create_directory_symlink(dir, suite.host("C:\\ULDRA") + "/LINKED");
  for (const std::string path : {"C:\\ULDRA\\SET\\NONE.INI", "C:\\ULDRA\\SET\\LINK.INI", "C:\\ULDRA\\LINKED\\PIRSEL1.INI",
                                  "C:\\ULDRA\\SET", "Q:\\PIRSEL1.INI"}) {
    SCOPED_TRACE(path);
    plat::FileWatch w;
    EXPECT_FALSE(w.Watch(path));
    EXPECT_FALSE(w.Unchanged());
  }
  plat::test::UseChangeNotices(false);
  plat::FileWatch w;
  EXPECT_FALSE(w.Watch(file));
  plat::test::UseChangeNotices(true);
  EXPECT_TRUE(w.Watch(file));
  w.Stop();
  EXPECT_FALSE(w.Unchanged());
}

// A forked child does not answer from its parent's notices; the parent keeps them.
TEST_F(FileWatchTest, AForkedChildDoesNotTakeTheParentsNotices) {
  plat::FileWatch w;
  ASSERT_TRUE(w.Watch(file));
  const pid_t pid = fork();
  if (pid == 0) _exit(w.Unchanged() ? 1 : 0);
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(w.Unchanged());
  suite.Write(file, "[A]\r\nB=6\r\n");
  EXPECT_FALSE(w.Unchanged());
}

// A file system mounted over a folder on the way or a file bound over the file, and one
// taken away again, sends no notice to what was watched: each is seen all the same. Another
// process mounts, in a namespace of the test's own.
TEST_F(FileWatchTest, AMountOverTheFileOrAFolderOnTheWayIsSeen) {
  suite.Write("C:\\OTHER\\Pirsel1.ini", "[A]\r\nB=9\r\n");
  suite.Write("C:\\TOP\\SET\\Pirsel1.ini", "[A]\r\nB=8\r\n");
  const std::string uldra = suite.host("C:\\ULDRA"), other = suite.host("C:\\OTHER"), top = suite.host("C:\\TOP");
  const struct {
    const char* what;
    std::string from, over;
    bool mountedBefore;  // mounted before Watch, taken away after it
  } kMounts[] = {
      {"a folder mounted over its folder", other, dir, false},
      {"a file bound over it", other + "/Pirsel1.ini", dir + "/Pirsel1.ini", false},
      {"a folder mounted over a folder on the way", top, uldra, false},
      {"a folder mounted over its folder taken away", other, dir, true},
      {"a file bound over it taken away", other + "/Pirsel1.ini", dir + "/Pirsel1.ini", true},
  };
  constexpr int kCount = sizeof kMounts / sizeof kMounts[0];
  std::string why;
  // Bit k of the result: case k was answered "unchanged" after its mount changed; bit
  // kCount: a watch could not be set or did not start unchanged.
  const int result = ownmounts::InOwnMountNamespace(
      [&] {
        int failed = 0;
        for (int k = 0; k < kCount; ++k) {
          const auto& c = kMounts[k];
          auto mountIt = [&] { return mount(c.from.c_str(), c.over.c_str(), nullptr, MS_BIND, nullptr) == 0; };
          auto unmountIt = [&] { return umount2(c.over.c_str(), MNT_DETACH) == 0; };
          if (c.mountedBefore && !mountIt()) return 1 << kCount;
          plat::FileWatch w;
          if (!w.Watch(file) || !w.Unchanged()) return 1 << kCount;
          if (!ownmounts::InAnotherProcess(c.mountedBefore ? std::function<bool()>(unmountIt) : mountIt))
            return 1 << kCount;
          if (w.Unchanged()) failed |= 1 << k;
          if (!c.mountedBefore) unmountIt();
          if (!w.Watch(file) || !w.Unchanged()) return 1 << kCount;  // the mount table alone is quiet
        }
        return failed;
      },
      why);
  if (result == -1) GTEST_SKIP() << "no mount namespace of our own here: " << why;
  ASSERT_GE(result, 0) << why;
  ASSERT_EQ(result & (1 << kCount), 0) << "a watch could not be set up";
  for (int k = 0; k < kCount; ++k) EXPECT_EQ(result & (1 << k), 0) << kMounts[k].what << ": answered unchanged";
}

// On a file system whose changes may come without a notice nothing is watched.
TEST_F(FileWatchTest, OnlyLocalFileSystemsAreWatched) {
  const struct {
    const char* what;
    unsigned long type;
    bool watched;
  } kTypes[] = {{"ext4", 0xEF53, true},          {"tmpfs", 0x01021994, true}, {"NFS", 0x6969, false},
                {"vboxsf", 0x786F4256, false},   {"GPFS", 0x47504653, false}, {"unknown", 0x12345678, false}};
  for (const auto& t : kTypes) {
    SCOPED_TRACE(t.what);
    plat::test::TakeFileSystemsAs(t.type);
    plat::FileWatch w;
    EXPECT_EQ(w.Watch(file), t.watched);
    EXPECT_EQ(w.Unchanged(), t.watched);
  }
  plat::test::TakeFileSystemsAs(0);
}

}  // namespace
