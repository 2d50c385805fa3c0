// Test support: a private suite installation in a temporary folder.
//
// TempSuite points HOME, the XDG folders, the drive table (C: -> <tmp>/C, D: -> <tmp>/D)
// and the current folder (C:\) at a fresh temporary folder, and puts everything back (the
// variables as they were, the host working folder, the drive table and current folders
// re-read) and removes the folder when it goes. Tests build their fixtures inside it
// with the suite's own writers.
#pragma once
#include "plat/uiseams.h"
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testing {
class Environment;
}

namespace plat::test {

class TempSuite {
 public:
  TempSuite();
  ~TempSuite();
  TempSuite(const TempSuite&) = delete;
  TempSuite& operator=(const TempSuite&) = delete;
  const std::string& root() const { return root_; }      // host path of the temporary folder
  std::string host(const std::string& suitePath) const;  // host path of a suite path
  // Writes / reads a whole file by suite path (binary).
  void Write(const std::string& suitePath, const std::string& bytes) const;
  std::string Read(const std::string& suitePath) const;
  bool Exists(const std::string& suitePath) const;
 private:
  std::string root_;
  std::string savedCwd_;
  std::vector<std::pair<std::string, std::string>> savedEnv_;  // variables set before, with values
};

// Host folder of the test programs the build made ($ULDRA_TEST_BIN).
std::string TestBinFolder();

// The tests' library folder (<test programs>/testlib): the test support's own builds of what
// programs load (the archiver that holds, the power-off that records), never installed.
std::string TestLibraryFolder();
// The environment that starts an installed program on the archiver built for tests, which
// holds while the files $ULDRA_TEST_HOLD_ARCHIVING and $ULDRA_TEST_HOLD_LISTING name are
// there (seams/archiveholds.cpp): its libraries taken from a folder of the test run that
// holds the suite's own, with that archiver in place of the suite's.
std::vector<std::string> HeldArchiverEnvironment();

// The message boxes a program showed that was started (ProgramOwner) with
// ULDRA_BOX_RECORD=<hostFile> in its environment, and the programs it started: caption and
// text as shown (Shift-JIS), in the order they came, read from that file.
struct RecordedBox {
  std::string caption, text;
};
std::vector<RecordedBox> RecordedBoxes(const std::string& hostFile);

// A folder of the test run for what a test leaves to be looked at (pictures, pages):
// <run root>/<name>, the run root being $ULDRA_TEST_RUN_ROOT when set (several runs of one
// build at once each have their own), else test-run/ of the build. Made when missing.
std::string RunOutputFolder(const std::string& name);

// The recording child program (uldrakid in the test-program folder): started, it writes
// how it was started as key=value lines to the file $ULDRA_CHILD_RECORD names.
std::string ChildProgram();  // its host path
// Copies it to host path `host`, making the folders, runnable by its owner and group.
void InstallChildProgram(const std::string& host);
// Waits up to ms milliseconds for its record file at host path `host` and reads the
// key=value lines; empty when no file came.
std::map<std::string, std::string> WaitForChildRecord(const std::string& host, int ms = 60000);

// A window registry of the test program's own: a temporary folder named by
// $ULDRA_WINDOW_REGISTRY for the whole run (and for the peers the program starts),
// removed at the end, so that its windows never meet the user's running programs.
// Registered as a test environment; call once at namespace scope.
::testing::Environment* PrivateWindowRegistry();

// The titles of the windows listed in the window registry ($ULDRA_WINDOW_REGISTRY), as
// " [title]" each in UTF-8, for failure messages of tests that wait for other programs.
std::string RegisteredTitles();

// Waits, polling, until done() holds or ms milliseconds have passed; returns done().
bool WaitUntil(const std::function<bool()>& done, int ms = 30000);

// Whether the test runs with the machine to itself: ctest runs such tests alone
// (RUN_SERIAL) and says so with ULDRA_TEST_ALONE=1. Times the user must not wait for are
// held to their limit there, every time; beside other tests they are only told. Not alone
// where ULDRA_TEST_SHARED_MACHINE=1 says that other suites run at the same time.
bool RunsAlone();

// A stretch of time that starts when it is made, for a time the user must not wait for:
// Held() says whether that time can be held to its limit. It can where the test runs alone
// and, where the kernel tells (/proc/pressure/cpu), tasks waited for a processor during less
// than a fifth of the stretch: another process of the machine (a build beside ctest, a busy
// machine of CI) that took the processors makes any program late, and that is no fault of
// the program's.
class AloneStretch {
 public:
  AloneStretch();
  bool Held() const;

 private:
  long long startUs_ = 0;     // steady clock
  long long waitedUs_ = -1;   // the kernel's total of time some task waited; -1 untold
};

// Owns the programs started while it lives: those the code under test starts (WinExec,
// ShellExecute, ShellExecuteEx), those started with Start, and whatever they start in
// turn. When it goes (also after a failed test or an assertion that returned early) it
// ends them all with their process groups and reaps them. Their output goes to the file
// $ULDRA_CHILD_OUTPUT names (shown when the test failed), never to the test runner's.
// Every test of a suite test program has one (OwnProgramsPerTest); a test makes its own
// to start peers and to see what was started.
class ProgramOwner {
 public:
  ProgramOwner();
  ~ProgramOwner();
  ProgramOwner(const ProgramOwner&) = delete;
  ProgramOwner& operator=(const ProgramOwner&) = delete;
  // Starts host program argv[0] with the environment plus `env` ("NAME=value") in a
  // process group of its own. Returns its process id, or -1.
  int Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
  // Starts this test program again with `env` added (a peer role the program reads
  // before its tests run).
  int StartSelf(const std::vector<std::string>& env);
  // Waits up to ms for a program from Start to end: its wait status, or -1.
  int WaitForExit(int pid, int ms);
  // Process ids of the programs started while it lives (directly), in order.
  std::vector<int> Started() const;
  // Ends everything it owns now; with showOutput the children's output of its time is
  // copied to stderr.
  void EndAll(bool showOutput = false);

 private:
  mutable std::mutex mu_;
  std::vector<int> started_;      // through the program-start calls (reaped there)
  std::vector<int> ownStarts_;    // through Start (reaped here)
  unsigned long long birth_ = 0;  // clock ticks since boot
  long outputFrom_ = 0;
  int token_ = 0;
};

// Another local user of the machine, for the tests of what a second user can do to the
// user's files: an id no account uses. OtherUserWhyNot says why there is none ("" when there
// is: the tests run as root). AsOtherUser runs body in a forked child under that user id and
// group gid (the other user's own group unless given: the user's for one who shares it);
// its exit code, -1 when it did not end by itself, 99 when the ids could not be taken.
constexpr unsigned kOtherUid = 47111;
std::string OtherUserWhyNot();
int AsOtherUser(const std::function<int()>& body, unsigned gid = kOtherUid);
// Starts body as the other user in a child that runs until it returns; the child's id.
int StartAsOtherUser(const std::function<int()>& body, unsigned gid = kOtherUid);
// Waits for a child StartAsOtherUser began; its exit code as AsOtherUser gives it.
int WaitForOtherUser(int pid);

// A folder shared with an office's group as a second user of it would set it up: the group
// gid, mode 2775 (the group writes, new files and folders take the group), and ACLs that let
// the other user write it and pass the same on to what is made in it (setfacl -m u:<id>:rwx
// and -d -m u:<id>:rwx). False where it cannot be given (not root, no ACLs on the file system).
bool ShareWithGroup(const std::string& hostFolder, unsigned gid = kOtherUid);
// An access ACL in the kernel's extended-attribute form, as setfacl -m u:<other>:rwx gives:
// the owner and the other user rwx, the group groupPerm (octal digit), the mask rwx, others r-x.
std::string AclWithTheOtherUser(unsigned groupPerm);
// The process's umask set to `mask` for the object's life (a user of a shared folder works
// with 002), the one before it given back at its end.
class WithUmask {
 public:
  explicit WithUmask(unsigned mask);
  ~WithUmask();
  WithUmask(const WithUmask&) = delete;
  WithUmask& operator=(const WithUmask&) = delete;

 private:
  unsigned was_;
};
// What a folder's sharing is: its mode bits (set-group bit included), group and ACLs, as
// text to compare before and after ("" when it cannot be looked at).
std::string SharingOf(const std::string& hostFolder);

// The other user, in a process of their own, keeps putting a link at the host name `at`,
// leading to each of `to` in turn, until Stop() or the end of the object: a new link renamed
// over whatever is there (over), or one made whenever the name is free. group as for
// AsOtherUser.
class OtherUserKeepsALink {
 public:
  OtherUserKeepsALink(const std::string& at, const std::vector<std::string>& to, bool over = true,
                      unsigned gid = kOtherUid);
  ~OtherUserKeepsALink() { Stop(); }
  OtherUserKeepsALink(const OtherUserKeepsALink&) = delete;
  OtherUserKeepsALink& operator=(const OtherUserKeepsALink&) = delete;
  // Ends the process once it has put its link there at least once; how many times it did
  // (-1 when it never could).
  int Stop();

 private:
  int pid_ = -1, stop_ = -1, placed_ = -1;
};

// Gives every test of the program a ProgramOwner of its own (called once by the test
// programs' start-up code).
void OwnProgramsPerTest();

// A lock file held alone by another process, as another program of the installation holds
// it: a child of the test that takes the flock on hostPath (made when missing) and keeps it
// until the object goes, then ends and is reaped.
class LockHeldElsewhere {
 public:
  explicit LockHeldElsewhere(const std::string& hostPath);
  ~LockHeldElsewhere();
  LockHeldElsewhere(const LockHeldElsewhere&) = delete;
  LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;
  bool held() const { return held_; }  // the child has the lock
  void Release();                      // the child lets go and ends now

 private:
  int pid_ = -1;
  int release_ = -1;  // the write end the child waits on
  bool held_ = false;
};


}  // namespace plat::test
