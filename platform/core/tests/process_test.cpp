// Program start: command-line splitting, program lookup, WinExec codes, ShellExecute(Ex)
// of programs and documents, waits with a limit, exit codes, termination and reaping.
// The started program is tests/uldrakid/uldrakid, which records how it was started.
#include "plat/process.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"

namespace fs = std::filesystem;

namespace {

using plat::test::ChildProgram;
using plat::test::InstallChildProgram;
using plat::test::WaitForChildRecord;
using Record = std::map<std::string, std::string>;

// A zombie keeps its /proc entry with state Z; a reaped child has none.
bool IsGoneOrRunning(long pid, bool* gone) {
  // Read with plain calls: a process reaped between the open and the read makes the read
  // fail with ESRCH, which a stream buffer turns into an exception.
  const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) { *gone = true; return true; }
  char buf[1024];
  const ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  if (n <= 0) { *gone = true; return true; }
  const std::string all(buf, (size_t)n);
  size_t paren = all.rfind(')');
  *gone = false;
  return paren != std::string::npos && paren + 2 < all.size() && all[paren + 2] != 'Z';
}

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(ChildProgram())) << ChildProgram();
    suite_ = std::make_unique<plat::test::TempSuite>();
    record_ = suite_->root() + "/record.txt";
    setenv("ULDRA_CHILD_RECORD", record_.c_str(), 1);
    savedPath_ = getenv("PATH") ? getenv("PATH") : "";
    ASSERT_TRUE(plat::MakeDirs("C:\\ULDRA\\start"));
    ASSERT_EQ(0, _chdir("C:\\ULDRA\\start"));
    InstallChildProgram(suite_->host("C:\\ULDRA\\kid") + "/uldrakid");
  }
  void TearDown() override {
    unsetenv("ULDRA_CHILD_RECORD");
    unsetenv("ULDRA_CHILD_READ");
    setenv("PATH", savedPath_.c_str(), 1);
    suite_.reset();
  }
  std::unique_ptr<plat::test::TempSuite> suite_;
  std::string record_;
  std::string savedPath_;
};

}  // namespace

// ---- Command lines ----------------------------------------------------------------------

TEST(SplitCommandLine, WindowsRules) {
  struct Case {
    std::string line;
    std::vector<std::string> argv;
  };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"prog", {"prog"}},
      {"prog a b", {"prog", "a", "b"}},
      {"  prog   a\tb  ", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\x\" \"a b\" c", {"C:\\Program Files\\x", "a b", "c"}},
      // The program token: quotes toggle, backslashes are literal.
      {"\"C:\\dir\\\"x y", {"C:\\dir\\x", "y"}},
      {"p a\\b", {"p", "a\\b"}},
      {"p a\\\\b", {"p", "a\\\\b"}},
      {"p a\\\"b", {"p", "a\"b"}},            // 2n+1 backslashes: n and a literal quote
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},
      {"p \"a\\\\\"b c", {"p", "a\\b", "c"}},  // 2n backslashes: n and the quote toggles
      {"p \"a\"\"b\"", {"p", "a\"b"}},         // "" inside quotes: a literal quote
      {"p \"\"", {"p", ""}},
      {"p \"a b\"c d", {"p", "a bc", "d"}},
      {"p \"unterminated arg", {"p", "unterminated arg"}},
      {"..\\start 1", {"..\\start", "1"}},
      // A Shift-JIS character whose trail byte is 0x5C is not a backslash before a quote.
      {"p \x83\x5C\"a b\"", {"p", "\x83\x5C" "a b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::SplitCommandLine(c.line), c.argv) << c.line;
}

TEST(SplitCommandLine, QuoteArgumentRoundTrips) {
  const std::string args[] = {"plain", "", "a b", "tab\there", "quote\"in", "end\\",
                              "end with blank\\", "\\\\server\\share", "a\\\"b", "\x83\x5C",
                              "\x83\x5C \x83\x5C", "trail\\\\\"x"};
  for (const std::string& a : args) {
    auto argv = plat::SplitCommandLine("p " + plat::QuoteArgument(a));
    ASSERT_EQ(argv.size(), 2u) << a;
    EXPECT_EQ(argv[1], a);
  }
}

TEST(SplitCommandLine, SplitProgramKeepsArgumentsAsWritten) {
  std::string rest;
  EXPECT_EQ(plat::SplitProgram("..\\start\\start 1 \"x y\"", &rest), "..\\start\\start");
  EXPECT_EQ(rest, "1 \"x y\"");
  EXPECT_EQ(plat::SplitProgram("\"C:\\a b\\p\"   -x", &rest), "C:\\a b\\p");
  EXPECT_EQ(rest, "-x");
  EXPECT_EQ(plat::SplitProgram("alone", &rest), "alone");
  EXPECT_EQ(rest, "");
}

TEST(CommandLineArgs, SetFromArgvQuotesAndConvertsToShiftJis) {
  std::string a0 = "prog", a1 = "a b", a2 = "c\"d", a3 = "日本", a4 = "";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
  plat::SetCommandLineArgs(5, argv);
  auto split = plat::SplitCommandLine("p " + plat::CommandLineArgs());
  std::vector<std::string> want = {"p", "a b", "c\"d", plat::Utf8ToSjis("日本"), ""};
  EXPECT_EQ(split, want);
  plat::SetCommandLineArgs(1, argv);
  EXPECT_EQ(plat::CommandLineArgs(), "");
}

// ---- Lookup -------------------------------------------------------------------------------

TEST_F(ProcessTest, FindProgramOrderAndCodes) {
  const std::string kid = suite_->host("C:\\ULDRA\\kid") + "/uldrakid";
  int err = 0;
  // Relative to the current suite folder, with ".exe" ignored and without regard to case.
  EXPECT_EQ(plat::FindProgram("..\\kid\\uldrakid", &err), kid);
  EXPECT_EQ(plat::FindProgram("..\\KID\\UldraKid.EXE", &err), kid);
  EXPECT_EQ(plat::FindProgram("C:\\ULDRA\\kid\\uldrakid", &err), kid);
  EXPECT_EQ(plat::FindProgram("C:/ULDRA/kid/uldrakid", &err), kid);
  ASSERT_EQ(0, _chdir("C:\\ULDRA\\kid"));
  EXPECT_EQ(plat::FindProgram("uldrakid", &err), kid);
  ASSERT_EQ(0, _chdir("C:\\ULDRA\\start"));
  // A bare name not in the current folder nor beside the running program: not found.
  err = 0;
  EXPECT_EQ(plat::FindProgram("uldrakid", &err), "");
  EXPECT_EQ(err, 2);
  // The folder part does not exist: path not found.
  err = 0;
  EXPECT_EQ(plat::FindProgram("C:\\NoSuchFolder\\uldrakid", &err), "");
  EXPECT_EQ(err, 3);
  err = 0;
  EXPECT_EQ(plat::FindProgram("Q:\\unmapped\\x", &err), "");
  EXPECT_EQ(err, 3);
  err = 0;
  EXPECT_EQ(plat::FindProgram("C:\\ULDRA\\kid\\nothere", &err), "");
  EXPECT_EQ(err, 2);
  // $PATH comes last.
  EXPECT_FALSE(plat::FindProgram("sh").empty());
  EXPECT_FALSE(plat::FindProgram("sh.exe").empty());
  // A folder of the program's name is not the program.
  ASSERT_TRUE(plat::MakeDirs("C:\\ULDRA\\start\\varo9"));
  err = 0;
  EXPECT_EQ(plat::FindProgram("varo9", &err), "");
  EXPECT_EQ(err, 2);
}

TEST_F(ProcessTest, ProgramFolderNamesTheRunningProgramsFolder) {
  std::string folder = plat::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  EXPECT_EQ(fs::path(plat::HostPath(folder)).lexically_normal(),
            fs::path(self).parent_path().lexically_normal());
}

// ---- WinExec --------------------------------------------------------------------------------

TEST_F(ProcessTest, WinExecStartsWithArgumentsFolderAndEnvironment) {
  ASSERT_TRUE(plat::MakeDirs("C:\\work here"));
  const std::string job = "D:\\JOB\\" + plat::Utf8ToSjis("見積");  // suite paths are Shift-JIS
  ASSERT_TRUE(plat::MakeDirs(job));
  ASSERT_EQ(0, _chdir(job.c_str()));
  ASSERT_EQ(0, _chdir("C:\\work here"));
  UINT code = WinExec("..\\ULDRA\\kid\\uldrakid one \"two three\" \\\"q\\\"", SW_SHOW);
  EXPECT_GT(code, 31u);
  Record r = WaitForChildRecord(record_);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r["argc"], "3");
  EXPECT_EQ(r["argv1"], "one");
  EXPECT_EQ(r["argv2"], "two three");
  EXPECT_EQ(r["argv3"], "\"q\"");
  // The current folder first, then the other drives' current folders.
  EXPECT_EQ(r["env_cwd"], "C:\\work here|D:\\JOB\\見積");
  EXPECT_EQ(r["cwd"], "C:\\work here");
  EXPECT_EQ(plat::SjisToUtf8(r["cwd_d"]), "D:\\JOB\\見積");
  EXPECT_EQ(fs::path(r["hostcwd"]), fs::path(suite_->host("C:\\work here")));
  EXPECT_EQ(r["drives"], std::string(getenv("ULDRA_DRIVES")));
}

TEST_F(ProcessTest, WinExecPassesShiftJisArgumentsAsHostText) {
  std::string arg = plat::Utf8ToSjis("見積 ソフト");
  UINT code = WinExec(("..\\kid\\uldrakid \"" + arg + "\"").c_str(), SW_SHOW);
  EXPECT_GT(code, 31u);
  Record r = WaitForChildRecord(record_);
  EXPECT_EQ(r["argv1"], "見積 ソフト");
  EXPECT_EQ(plat::SplitCommandLine("p " + r["args"]), (std::vector<std::string>{"p", arg}));
}

TEST_F(ProcessTest, WinExecCodes) {
  suite_->Write("C:\\ULDRA\\kid\\readme", "just text\n");
  suite_->Write("C:\\ULDRA\\kid\\garbage", "\x01\x02\x03 not a program\n");
  chmod(suite_->host("C:\\ULDRA\\kid\\garbage").c_str(), 0755);
  struct Case {
    const char* cmd;
    UINT code;
  };
  const Case cases[] = {
      {"nosuchprogram_xyz", 2},
      {"..\\kid\\nosuchprogram", 2},
      {"..\\nofolder\\uldrakid", 3},
      {"C:\\a\\b\\c\\uldrakid 1", 3},
      {"..\\kid\\readme", 11},   // not executable
      {"..\\kid\\garbage", 11},  // executable bits, but no program
      {"", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(WinExec(c.cmd, SW_SHOW), c.code) << c.cmd;
}

TEST_F(ProcessTest, WinExecChildIsReapedWithoutAWaiter) {
  ASSERT_GT(WinExec("..\\kid\\uldrakid exit 3", SW_SHOW), 31u);
  Record r = WaitForChildRecord(record_);
  ASSERT_FALSE(r["pid"].empty());
  long pid = std::stol(r["pid"]);
  bool gone = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    IsGoneOrRunning(pid, &gone);
    if (gone) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone) << "child " << pid << " left as a zombie";
}

// Starts the child saying a line, with $ULDRA_CHILD_OUTPUT naming log; its record (empty when
// it did not start).
Record SayWithOutputTo(const std::string& log, const std::string& record) {
  const char* saved = getenv("ULDRA_CHILD_OUTPUT");
  const std::string savedValue = saved ? saved : "";
  setenv("ULDRA_CHILD_OUTPUT", log.c_str(), 1);
  const UINT code = WinExec("..\\kid\\uldrakid say hello-from-the-child", SW_SHOW);
  if (saved) setenv("ULDRA_CHILD_OUTPUT", savedValue.c_str(), 1);
  else unsetenv("ULDRA_CHILD_OUTPUT");
  return code > 31u ? WaitForChildRecord(record) : Record();
}

TEST_F(ProcessTest, StartedProgramsHaveTheirOwnGroupAndTheOutputFileNamed) {
  const std::string log = suite_->root() + "/children.log";
  Record r = SayWithOutputTo(log, record_);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r["pgid"], r["pid"]) << "a process group of its own";
  EXPECT_NE(r["pgid"], std::to_string((long)getpgid(0)));
  std::string text;
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    std::ifstream in(log);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text == "hello-from-the-child\nhello-from-the-child\n";
  }, 60000)) << text;
}

// The output file named in a folder others may write: another user's link at its name (to a
// private file of the user's, or to a FIFO) never gets a started program's output.
TEST_F(ProcessTest, TheOutputFileIsNeverReachedThroughAnotherUsersLink) {
  if (!plat::test::OtherUserWhyNot().empty()) GTEST_SKIP() << plat::test::OtherUserWhyNot();
  char tmpl[] = "/tmp/uldra-shared-XXXXXX";  // a folder every user may write, as /tmp
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string shared = tmpl, priv = suite_->root() + "/private.txt";
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  std::ofstream(priv) << "private";
  ASSERT_EQ(chmod(priv.c_str(), 0600), 0);
  const std::string log = shared + "/children.log";
  ASSERT_EQ(plat::test::AsOtherUser([&] { return symlink(priv.c_str(), log.c_str()) == 0 ? 0 : 1; }), 0);
  Record r = SayWithOutputTo(log, record_);
  ASSERT_FALSE(r.empty());
  // The child has said its line once it has ended.
  const long pid = std::stol(r["pid"]);
  bool gone = false;
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    IsGoneOrRunning(pid, &gone);
    return gone;
  }, 60000));
  std::ifstream in(priv);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "private") << "the output went through the link";
  std::filesystem::remove_all(shared);
}

TEST_F(ProcessTest, AProgramOwnerEndsWhatWasStartedInItsTime) {
  long pid = 0;
  {
    plat::test::ProgramOwner owner;
    ASSERT_GT(WinExec("..\\kid\\uldrakid sleep 600000", SW_SHOW), 31u);
    Record r = WaitForChildRecord(record_);
    ASSERT_FALSE(r["pid"].empty());
    pid = std::stol(r["pid"]);
    EXPECT_EQ(owner.Started(), std::vector<int>{(int)pid});
  }
  bool gone = false;
  EXPECT_TRUE(plat::test::WaitUntil([&] { return IsGoneOrRunning(pid, &gone), gone; }, 60000))
      << "child " << pid << " still there";
}

// ---- ShellExecute(Ex), waits and exit codes ---------------------------------------------------

TEST_F(ProcessTest, ShellExecuteExWaitsWithALimitAndTerminates) {
  SHELLEXECUTEINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = "..\\kid\\uldrakid";
  info.lpParameters = "sleep 20000";
  info.nShow = SW_SHOW;
  ASSERT_TRUE(ShellExecuteEx(&info));
  EXPECT_GT((intptr_t)info.hInstApp, 32);
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_GT(plat::ProcessId(info.hProcess), 0);

  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 150), WAIT_TIMEOUT);
  auto waited = std::chrono::steady_clock::now() - t0;
  EXPECT_GE(waited, std::chrono::milliseconds(140));
  EXPECT_LT(waited, std::chrono::milliseconds(15000));  // well below the child's 20 s
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);

  EXPECT_TRUE(TerminateProcess(info.hProcess, 7));
  EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_FALSE(TerminateProcess(info.hProcess, 8));  // already ended
  EXPECT_TRUE(CloseHandle(info.hProcess));
  EXPECT_FALSE(CloseHandle(info.hProcess));
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_FAILED);
}

TEST_F(ProcessTest, ExitCodesOfEndedPrograms) {
  for (int want : {0, 1, 42, 255}) {
    SHELLEXECUTEINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = "C:\\ULDRA\\kid\\uldrakid";
    std::string params = "exit " + std::to_string(want);
    info.lpParameters = params.c_str();
    ASSERT_TRUE(ShellExecuteEx(&info));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = STILL_ACTIVE;
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, (DWORD)want);
    EXPECT_TRUE(CloseHandle(info.hProcess));
  }
}

TEST_F(ProcessTest, CloseHandleOfARunningProgramLeavesItRunningAndReapsIt) {
  SHELLEXECUTEINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = "..\\kid\\uldrakid";
  info.lpParameters = "sleep 200";
  ASSERT_TRUE(ShellExecuteEx(&info));
  long pid = plat::ProcessId(info.hProcess);
  EXPECT_TRUE(CloseHandle(info.hProcess));
  bool gone = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    IsGoneOrRunning(pid, &gone);
    if (gone) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
}

TEST_F(ProcessTest, ShellExecuteProgramWithParametersAndWorkingFolder) {
  ASSERT_TRUE(plat::MakeDirs("D:\\JOB"));
  HINSTANCE r = ShellExecute(nullptr, "open", "C:\\ULDRA\\kid\\uldrakid", "a \"b c\"", "D:\\JOB", SW_SHOW);
  EXPECT_GT((intptr_t)r, 32);
  Record rec = WaitForChildRecord(record_);
  EXPECT_EQ(rec["argv1"], "a");
  EXPECT_EQ(rec["argv2"], "b c");
  EXPECT_EQ(rec["cwd"], "D:\\JOB");
  EXPECT_EQ(fs::path(rec["hostcwd"]), fs::path(suite_->host("D:\\JOB")));
}

TEST_F(ProcessTest, ShellExecuteOpensDocumentsWithTheDesktopOpener) {
  // A stand-in opener on $PATH records what it was asked to open.
  const std::string bin = suite_->root() + "/bin";
  InstallChildProgram(bin + "/xdg-open");
  setenv("PATH", (bin + ":" + savedPath_).c_str(), 1);
  suite_->Write("C:\\DOCS\\manual.pdf", "%PDF-1.4\n");
  SHELLEXECUTEINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = "open";
  info.lpFile = "C:\\DOCS\\Manual.PDF";
  ASSERT_TRUE(ShellExecuteEx(&info));
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
  CloseHandle(info.hProcess);
  Record rec = WaitForChildRecord(record_);
  EXPECT_EQ(fs::path(rec["argv1"]), fs::path(suite_->host("C:\\DOCS\\manual.pdf")));
  EXPECT_EQ(rec["argc"], "1");

  // A document relative to the working folder given.
  fs::remove(record_);
  EXPECT_GT((intptr_t)ShellExecute(nullptr, nullptr, "manual.pdf", nullptr, "C:\\DOCS", SW_SHOW), 32);
  rec = WaitForChildRecord(record_);
  EXPECT_EQ(fs::path(rec["argv1"]), fs::path(suite_->host("C:\\DOCS\\manual.pdf")));

  EXPECT_EQ((intptr_t)ShellExecute(nullptr, "open", "C:\\DOCS\\none.pdf", nullptr, nullptr, SW_SHOW), SE_ERR_FNF);
  EXPECT_EQ((intptr_t)ShellExecute(nullptr, "open", "C:\\NODIR\\none.pdf", nullptr, nullptr, SW_SHOW), SE_ERR_PNF);
  EXPECT_EQ((intptr_t)ShellExecute(nullptr, "print", "C:\\DOCS\\manual.pdf", nullptr, nullptr, SW_SHOW), SE_ERR_NOASSOC);

  // Without an opener a document has no association.
  setenv("PATH", (suite_->root() + "/empty").c_str(), 1);
  SHELLEXECUTEINFO none = {};
  none.cbSize = sizeof none;
  none.lpFile = "C:\\DOCS\\manual.pdf";
  EXPECT_FALSE(ShellExecuteEx(&none));
  EXPECT_EQ((intptr_t)none.hInstApp, SE_ERR_NOASSOC);
}

// "open" of a document goes to the desktop's opener whatever the file's mode and first bytes:
// a document copied with execute bits, a script under a document's name (also one whose dot
// is the full-width one), and a program on a removable medium are opened, not run. A program's name (bare or with ".exe") still runs.
TEST_F(ProcessTest, ShellOpenRunsNoDocumentAndNothingFromAMedium) {
  const std::string bin = suite_->root() + "/bin";
  InstallChildProgram(bin + "/xdg-open");
  setenv("PATH", (bin + ":" + savedPath_).c_str(), 1);
  fs::create_directories(suite_->root() + "/A");
  plat::SetDrive('A', suite_->root() + "/A", true);
  InstallChildProgram(suite_->host("C:\\DOCS\\estimate.DOC"));
  suite_->Write("C:\\DOCS\\memo.txt", "#!/bin/sh\necho ran > \"$ULDRA_CHILD_RECORD\"\n");
  ASSERT_EQ(chmod(suite_->host("C:\\DOCS\\memo.txt").c_str(), 0755), 0);
  InstallChildProgram(suite_->host("A:\\setup"));
  // 見積．DOC: its dot is the full-width one.
  const std::string fullWidthDot = "C:\\DOCS\\\x8C\xA9\x90\xCF\x81\x44" "DOC";
  suite_->Write(fullWidthDot, "#!/bin/sh\necho ran > \"$ULDRA_CHILD_RECORD\"\n");
  ASSERT_EQ(chmod(suite_->host(fullWidthDot).c_str(), 0755), 0);
  struct Case {
    const char* file;
    const char* dir;
    std::string opened;  // host path the opener is given; "" when the program itself runs
  } cases[] = {
      {"C:\\DOCS\\estimate.DOC", nullptr, suite_->host("C:\\DOCS\\estimate.DOC")},
      {"estimate.DOC", "C:\\DOCS", suite_->host("C:\\DOCS\\estimate.DOC")},
      {"C:\\DOCS\\memo.txt", nullptr, suite_->host("C:\\DOCS\\memo.txt")},
      {"A:\\setup", nullptr, suite_->host("A:\\setup")},
      {fullWidthDot.c_str(), nullptr, suite_->host(fullWidthDot)},
      {"C:\\ULDRA\\kid\\uldrakid.exe", nullptr, ""},
      {"..\\kid\\uldrakid", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove(record_);
    SHELLEXECUTEINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "open";
    info.lpFile = c.file;
    info.lpDirectory = c.dir;
    info.lpParameters = c.opened.empty() ? "exit 0" : nullptr;
    ASSERT_TRUE(ShellExecuteEx(&info));
    ASSERT_NE(info.hProcess, nullptr);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
    CloseHandle(info.hProcess);
    Record rec = WaitForChildRecord(record_);
    if (c.opened.empty()) {
      EXPECT_EQ(rec["argv1"], "exit");
    } else {
      EXPECT_EQ(rec["argc"], "1");
      EXPECT_EQ(fs::path(rec["argv1"]), fs::path(c.opened));
    }
  }
  plat::SetDrive('A', "");
}

TEST(ProcessHandles, InvalidHandlesFail) {
  int dummy = 0;
  EXPECT_EQ(WaitForSingleObject(&dummy, 0), WAIT_FAILED);
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeProcess(&dummy, &code));
  EXPECT_FALSE(TerminateProcess(&dummy, 1));
  EXPECT_FALSE(CloseHandle(&dummy));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  EXPECT_EQ(plat::ProcessId(&dummy), 0);
}

TEST(ProcessHandles, OtherClosersJoinCloseHandle) {
  static int mine = 0;
  plat::AddHandleCloser([](HANDLE h) { return h == &mine; });
  EXPECT_TRUE(CloseHandle(&mine));
}

TEST(SleepCall, SleepsAtLeastTheTimeGiven) {
  auto t0 = std::chrono::steady_clock::now();
  Sleep(60);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(60));
  Sleep(0);
}
