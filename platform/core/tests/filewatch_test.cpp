// A watched file answers "unchanged" until something happens to it or to the folders on
// the way to it, whoever did it: this process or another one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "plat/faultinject.h"
#include "plat/filewatch.h"
#include "plat/paths.h"
#include "plat/testsupport.h"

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

}  // namespace
