// The lock between programs: a second holder is told it is busy until the first lets go,
// and a holder that goes lets go with it; another user holds only what the lock allows.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plat/faultinject.h"
#include "plat/filelock.h"
#include "uldratest/testsupport.h"

TEST(FileLock, ASecondHolderWaitsForTheFirst) {
  plat::test::TempSuite suite;
  plat::FileLock a("C:\\x.lck"), b("C:\\X.LCK");
  ASSERT_TRUE(a.TryLock());
  EXPECT_FALSE(b.TryLock());
  EXPECT_TRUE(b.Busy());
  a.Unlock();
  EXPECT_TRUE(b.TryLock());
  {
    plat::FileLock c("C:\\x.lck");
    EXPECT_FALSE(c.TryLock());
    b.Unlock();
    EXPECT_TRUE(c.Lock());
  }
  EXPECT_TRUE(a.TryLock()) << "a holder that went still holds the lock";
  plat::FileLock d("Y:\\unmapped\\x.lck");
  EXPECT_FALSE(d.TryLock());
  EXPECT_FALSE(d.Busy());
}

TEST(FileLock, SharedHoldersKeepOutTheOneThatWantsItAlone) {
  plat::test::TempSuite suite;
  plat::FileLock a("C:\\x.lck"), b("C:\\x.lck"), alone("C:\\x.lck");
  ASSERT_TRUE(a.LockShared());
  ASSERT_TRUE(b.LockShared());
  EXPECT_FALSE(alone.TryLock());
  EXPECT_TRUE(alone.Busy());
  a.Unlock();
  EXPECT_FALSE(alone.TryLock()) << "one shared holder is left";
  b.Unlock();
  EXPECT_TRUE(alone.TryLock());
  alone.Unlock();
  plat::FileLock d("Y:\\unmapped\\x.lck");
  EXPECT_FALSE(d.LockShared());
}

namespace {

// Runs body in a child process as the user nobody; its exit code, -1 when it did not end
// by itself.
int AsAnotherUser(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
    _exit(body());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

mode_t ModeOf(const std::string& host) {
  struct stat st {};
  return stat(host.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

// Whoever can open a lock file can hold the lock. A lock of the user's own programs is the
// user's alone, also one an earlier version made readable by all: another user reading it
// cannot keep the user's programs waiting.
TEST(FileLock, AnotherUserCannotHoldALockOfTheUsersOwn) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  plat::test::TempSuite suite;
  ASSERT_EQ(chmod(suite.root().c_str(), 0755), 0);
  const std::string host = suite.root() + "/C/QSYSWORK.LCK";
  for (bool madeBefore : {false, true}) {
    unlink(host.c_str());
    if (madeBefore) {
      const int fd = open(host.c_str(), O_RDWR | O_CREAT, 0644);
      ASSERT_GE(fd, 0);
      fchmod(fd, 0644);
      close(fd);
    }
    plat::FileLock own("C:\\QSYSWORK.LCK");
    ASSERT_TRUE(own.TryLock());
    own.Unlock();
    EXPECT_EQ(ModeOf(host), 0600u) << madeBefore;
    int held[2], release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(held[0]);
      close(release[1]);
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
      const int fd = open(host.c_str(), O_RDONLY);
      if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) _exit(1);
      char c = 'h';
      (void)!write(held[1], &c, 1);
      (void)!read(release[0], &c, 1);
      _exit(0);
    }
    close(held[1]);
    close(release[0]);
    char c = 0;
    const bool holds = read(held[0], &c, 1) == 1;  // end of file: the reader could not take it
    EXPECT_FALSE(holds) << madeBefore;
    EXPECT_TRUE(own.TryLock()) << madeBefore;
    own.Unlock();
    close(release[1]);
    close(held[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << madeBefore;
  }
}

// A lock file of the user's own that an earlier version left readable by all, opened and
// locked by another user before the user's program starts: their process keeps nothing of
// the user's waiting. The user's program puts a new lock file of the user's alone in its
// place and takes that.
TEST(FileLock, AnotherUserHoldingAnOldReadableLockFileKeepsNothingWaiting) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  plat::test::TempSuite suite;
  ASSERT_EQ(chmod(suite.root().c_str(), 0755), 0);
  const std::string host = suite.root() + "/C/QSYSWORK.LCK";
  const int made = open(host.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(made, 0);
  ASSERT_EQ(fchmod(made, 0644), 0);
  close(made);
  int held[2], release[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  const int pid = plat::test::StartAsOtherUser([&] {
    close(held[0]);
    close(release[1]);
    const int fd = open(host.c_str(), O_RDONLY);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) return 1;
    char c = 'h';
    (void)!write(held[1], &c, 1);
    (void)!read(release[0], &c, 1);
    return 0;
  });
  close(held[1]);
  close(release[0]);
  char c = 0;
  ASSERT_EQ(read(held[0], &c, 1), 1) << "the other user could not take the old lock";
  {
    plat::FileLock own("C:\\QSYSWORK.LCK");
    EXPECT_TRUE(own.TryLock());
    EXPECT_FALSE(own.Busy());
    EXPECT_EQ(ModeOf(host), 0600u);
    plat::FileLock second("C:\\QSYSWORK.LCK");
    EXPECT_FALSE(second.TryLock()) << "the new lock file is the one both programs of the user take";
  }
  close(release[1]);
  close(held[0]);
  EXPECT_EQ(plat::test::WaitForOtherUser(pid), 0);
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(suite.root() + "/C")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"QSYSWORK.LCK"});
}

// A lock the users of a shared folder share: one who cannot write another user's lock
// file opens it for reading and is kept out while the other holds it, then takes it; one
// who cannot open it at all is told so, never let in as if it were free.
TEST(FileLock, AnotherUsersSharedLockFileStillExcludes) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  plat::test::TempSuite suite;
  ASSERT_EQ(chmod(suite.root().c_str(), 0755), 0);
  const std::string host = suite.root() + "/C/stems.lck";
  plat::FileLock mine("C:\\stems.lck", plat::FileLock::Among::Users);
  ASSERT_TRUE(mine.TryLock());
  EXPECT_EQ(ModeOf(host), 0644u);
  enum { Taken = 10, Busy = 11, Unopened = 12, Neither = 13 };
  auto tryAsOther = [] {
    plat::FileLock theirs("C:\\stems.lck", plat::FileLock::Among::Users);
    if (theirs.TryLock()) return (int)Taken;
    if (theirs.Busy()) return (int)Busy;
    return theirs.Unopened() && theirs.OpenError() == EACCES ? (int)Unopened : (int)Neither;
  };
  EXPECT_EQ(AsAnotherUser(tryAsOther), Busy);
  mine.Unlock();
  EXPECT_EQ(AsAnotherUser(tryAsOther), Taken);
  ASSERT_EQ(chmod(host.c_str(), 0600), 0);
  EXPECT_EQ(AsAnotherUser(tryAsOther), Unopened);
}

// A wait can be left: the lock is not taken and the one who waited knows it was busy.
TEST(FileLock, AWaitEndsWhenTheWaiterGivesUpOrTheHolderLetsGo) {
  plat::test::TempSuite suite;
  plat::FileLock a("C:\\x.lck"), b("C:\\x.lck");
  ASSERT_TRUE(a.TryLock());
  int asked = 0;
  EXPECT_FALSE(b.LockWaiting([&] { return ++asked < 3; }));
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(b.Busy());
  EXPECT_FALSE(b.Held());
  asked = 0;
  EXPECT_TRUE(b.LockWaiting([&] {
    if (++asked == 2) a.Unlock();
    return true;
  }));
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(b.Held());
}

// A flock the system refuses (a share without locks answers ENOLCK, some EBADF) is neither
// another holder nor a file that cannot be opened: every way of taking the lock fails at
// once, tells the error, and does not wait.
TEST(FileLock, ALockTheSystemRefusesIsNeitherBusyNorUnopened) {
  plat::test::TempSuite suite;
  for (int err : {ENOLCK, EBADF}) {
    SCOPED_TRACE(err);
    plat::FileLock lock("C:\\x.lck");
    {
      plat::test::LockFault fault(err);
      EXPECT_FALSE(lock.TryLock());
      EXPECT_FALSE(lock.Busy());
      EXPECT_FALSE(lock.Unopened());
      EXPECT_EQ(lock.LockError(), err);
      EXPECT_FALSE(lock.Lock());
      EXPECT_FALSE(lock.LockShared());
      int asked = 0;
      EXPECT_FALSE(lock.LockWaiting([&] { return ++asked < 100; }));
      EXPECT_EQ(asked, 0);
      EXPECT_FALSE(lock.Held());
      EXPECT_EQ(lock.LockError(), err);
    }
    EXPECT_TRUE(lock.TryLock());
    EXPECT_EQ(lock.LockError(), 0);
  }
}

namespace {

// Runs body in a child process and waits for it at most limitSeconds: its exit code, or -1
// when it hung (it is then killed).
int InChildWithin(const std::function<int()>& body, int limitSeconds) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  if (pid < 0) return -1;
  int status = 0;
  for (int polls = 0; polls < limitSeconds * 50; ++polls) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(20000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// A local socket bound at path and left there; 0 when it stands. (Bound by its name in its
// folder: a socket's path is short.)
int BindSocket(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string name = p.filename().string();
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, name.c_str(), name.size() + 1);
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(p.parent_path());
  const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  std::filesystem::current_path(was);
  close(fd);
  return bound;
}

}  // namespace

// What another user puts at a lock file's name that is not a regular file (a FIFO or a
// socket they leave, a link) neither keeps a program waiting nor is taken as the lock: it is refused and
// the lock says why. A FIFO the program may not write is the one an open would wait on. A
// folder link on the way, in a folder others may write, is not passed through either.
TEST(FileLock, SomethingElseThanAFileAtTheNameIsRefusedAtOnce) {
  plat::test::TempSuite suite;
  ASSERT_EQ(chmod(suite.root().c_str(), 0755), 0);
  ASSERT_EQ(chmod((suite.root() + "/C").c_str(), 0777), 0);
  const std::string host = suite.root() + "/C/x.lck", elsewhere = suite.root() + "/elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0777), 0);
  enum { Refused = 10, Taken = 11, Other = 12 };
  struct Case {
    const char* what;
    const char* lock;
    std::function<int()> plant;
    bool notRegular, linkOnTheWay;
  };
  const std::vector<Case> cases = {
      {"a FIFO", "C:\\x.lck", [&] { return mkfifo(host.c_str(), 0444); }, true, false},
      {"a socket", "C:\\x.lck", [&] { return BindSocket(host); }, true, false},
      {"a link", "C:\\x.lck", [&] { return symlink((elsewhere + "/x.lck").c_str(), host.c_str()); }, true, false},
      {"a folder", "C:\\x.lck", [&] { return mkdir(host.c_str(), 0777); }, true, false},
      {"a folder link", "C:\\sub\\x.lck", [&] { return symlink(elsewhere.c_str(), (suite.root() + "/C/sub").c_str()); },
       false, true},
  };
  for (const Case& c : cases) {
    for (auto among : {plat::FileLock::Among::OwnPrograms, plat::FileLock::Among::Users}) {
      SCOPED_TRACE(std::string(c.what) + (among == plat::FileLock::Among::Users ? " shared" : " own"));
      if (unlink(host.c_str()) != 0) rmdir(host.c_str());
      unlink((suite.root() + "/C/sub").c_str());
      ASSERT_EQ(c.plant(), 0);
      const int got = InChildWithin(
          [&] {
            // Root may write any FIFO; the fault shows for a user who may only read it.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 99;
            plat::FileLock lock(c.lock, among);
            if (lock.TryLock()) return (int)Taken;
            return lock.Unopened() && !lock.Busy() && lock.NotRegular() == c.notRegular &&
                           lock.LinkOnTheWay() == c.linkOnTheWay
                       ? (int)Refused
                       : (int)Other;
          },
          10);
      EXPECT_EQ(got, Refused) << "-1: the program hung on it";
      EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    }
  }
  if (unlink(host.c_str()) != 0) rmdir(host.c_str());
}

// Two programs of the user finding an old lock file readable by others at the same moment:
// only one of them makes it anew, and never do both hold the lock.
TEST(FileLock, TwoProgramsMakingAnOldLockFileAnewNeverBothHoldIt) {
  plat::test::TempSuite suite;
  const std::string host = suite.root() + "/C/QSYSWORK.LCK";
  int both = 0;
  for (int round = 0; round < 100; ++round) {
    unlink(host.c_str());
    const int made = open(host.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(made, 0);
    ASSERT_EQ(fchmod(made, 0644), 0);
    close(made);
    int go[2], held[2], done[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t kids[2];
    for (pid_t& kid : kids) {
      kid = fork();
      if (kid == 0) {
        close(go[1]);
        close(held[0]);
        close(done[1]);
        char c = 0;
        (void)!read(go[0], &c, 1);  // both start together
        plat::FileLock lock("C:\\QSYSWORK.LCK");
        c = lock.TryLock() ? 'h' : 'n';
        (void)!write(held[1], &c, 1);
        (void)!read(done[0], &c, 1);  // hold it until both have answered
        _exit(0);
      }
    }
    close(go[0]);
    close(held[1]);
    close(done[0]);
    close(go[1]);  // end of file: go
    int holders = 0;
    for (int k = 0; k < 2; ++k) {
      char c = 0;
      ASSERT_EQ(read(held[0], &c, 1), 1);
      holders += c == 'h';
    }
    close(done[1]);
    close(held[0]);
    for (pid_t kid : kids) waitpid(kid, nullptr, 0);
    both += holders == 2;
  }
  EXPECT_EQ(both, 0) << "rounds of 100 where both programs held the lock";
  EXPECT_EQ(ModeOf(host), 0600u);
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(suite.root() + "/C")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"QSYSWORK.LCK"});
}
