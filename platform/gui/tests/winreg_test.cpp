// The window registry across two real processes: a program finds another's window by
// its exact title, sends it a message and asks it to close.
#include <gtest/gtest.h>

#include "uldratest/testsupport.h"
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include "plat/appdata.h"
#include "plat/app.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "plat/windowkills.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char kTitleVar[] = "ULDRA_GUI_PEER_TITLE";
const char kTryVar[] = "ULDRA_GUI_TRY_RECORD";  // a program that registers a window and says how it went

// The peer: a frame with the given title that answers message WM_USER+5 with w+l and
// ends when it is closed.
class PeerFrame : public CFrameWnd {
 public:
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg == WM_USER + 5) { *r = (LRESULT)(w + (WPARAM)l); return TRUE; }
    if (msg == WM_USER + 6) {  // takes another title, as a program does once it is up
      SetWindowText("renamed peer");
      *r = 1;
      return TRUE;
    }
    return FALSE;
  }
};

int RunPeer(const char* title) {
  // As started from a terminal, whatever the test runner ignores.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  auto* frame = new PeerFrame;
  if (!frame->Create(nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE)) return 3;
  AfxSetMainWnd(frame);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return 0;
}

std::string ModeOf(const std::string& path) {
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0) return "none";
  char b[8];
  snprintf(b, sizeof b, "%o", (unsigned)(st.st_mode & 0777));
  return b;
}

// Makes a window, and writes to the record: the boxes shown, the registry folder's entries
// and the modes of the folder and of this program's socket.
int RunTry(const char* record) {
  int boxes = 0;
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord&) {
    ++boxes;
    return IDOK;
  });
  auto* frame = new CFrameWnd;
  if (!frame->Create(nullptr, "try window", WS_OVERLAPPEDWINDOW)) return 3;
  const bool foundOwn = FindWindow(nullptr, "try window") == frame->m_hWnd;
  const std::string runtime = plat::RuntimeFolderHost(), folder = runtime + "/uldra-windows";
  int entries = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) ++entries;
  const std::string tmp = std::string(record) + ".part";
  {
    std::ofstream out(tmp);
    out << "boxes=" << boxes << "\nentries=" << entries << "\nfolder=" << ModeOf(folder)
        << "\nsocket=" << ModeOf(folder + "/" + std::to_string(getpid()) + ".sock") << "\nown=" << foundOwn
        << "\nruntime=" << runtime << "\n";
  }
  fs::rename(tmp, record);
  frame->DestroyWindow();
  return 0;
}

// A look-up of a window by title, "<n>|<title>", killed after the nth file it removes.
const char kLookupKillVar[] = "ULDRA_GUI_LOOKUP_KILL";
int RunKilledLookup(const std::string& spec) {
  const size_t bar = spec.find('|');
  if (bar == std::string::npos) return 2;
  plat::test::KillWindowLookupAt(std::atoi(spec.substr(0, bar).c_str()));
  FindWindow(nullptr, spec.substr(bar + 1).c_str());
  return 0;
}

// The test program is its own peer: started again with the title in the environment,
// it runs the peer instead of the tests.
int RunReuse(const char* record);
const char* ReuseRecord();

struct PeerLauncher {
  PeerLauncher() {
    if (const char* t = getenv(kTitleVar)) std::exit(RunPeer(t));
    if (const char* r = getenv(kTryVar)) std::exit(RunTry(r));
    if (const char* r = ReuseRecord()) std::exit(RunReuse(r));
    if (const char* k = getenv(kLookupKillVar)) std::exit(RunKilledLookup(k));
  }
} g_peer;

::testing::Environment* const g_env = plat::test::PrivateWindowRegistry();

// The registry's files of process pid: its socket, window entries and mark.
std::set<std::string> FilesOf(const std::string& folder, long pid) {
  std::set<std::string> out;
  const std::string win = std::to_string(pid) + "-", other = std::to_string(pid) + ".";
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(win, 0) == 0 || name.rfind(other, 0) == 0) out.insert(name);
  }
  return out;
}

// Field 22 of /proc/<pid>/stat, the process's start time; "" when there is none.
std::string StartTimeText(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all;
  std::getline(in, all);
  const size_t close = all.rfind(')');
  if (close == std::string::npos) return "";
  std::istringstream fields(all.substr(close + 2));
  std::string f;
  for (int n = 3; n <= 22 && fields >> f; ++n) {
  }
  return f;
}

// A process's state letter from /proc/<pid>/stat ('Z' ended and not reaped), 0 when none.
char StateOf(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all;
  std::getline(in, all);
  const size_t close = all.rfind(')');
  return close == std::string::npos || close + 2 >= all.size() ? 0 : all[close + 2];
}

TEST(WindowRegistry, FindsAnotherProgramsWindowByTitleAndClosesIt) {
  const std::string title = "peer \x8C\xA9\x90\xCF " + std::to_string(getpid());
  plat::test::ProgramOwner owner;
  const int pid = owner.StartSelf({std::string(kTitleVar) + "=" + title});
  ASSERT_GT(pid, 0);

  HWND h = nullptr;
  plat::test::WaitUntil([&] { return (h = FindWindow(nullptr, title.c_str())) != nullptr; }, 60000);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(IsWindow(h));
  EXPECT_EQ(FindWindow(nullptr, (title + "x").c_str()), nullptr);
  DWORD other = 0;
  GetWindowThreadProcessId(h, &other);
  EXPECT_EQ(other, (DWORD)pid);
  EXPECT_EQ(SendMessage(h, WM_USER + 5, 30, 12), 42);
  // From a worker thread too.
  LRESULT fromThread = 0;
  std::thread([&] { fromThread = SendMessage(h, WM_USER + 5, 1, 2); }).join();
  EXPECT_EQ(fromThread, 3);
  EXPECT_TRUE(PostMessage(h, WM_CLOSE, 0, 0));

  const int status = owner.WaitForExit(pid, 60000);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(FindWindow(nullptr, title.c_str()), nullptr);
  EXPECT_FALSE(PostMessage(h, WM_CLOSE, 0, 0));
}

// A program that takes another title once it is up is still reached through the handle
// it was listed with; its old title finds nothing any more.
TEST(WindowRegistry, AListedWindowIsReachedAfterItsTitleChanged) {
  const std::string title = "first title " + std::to_string(getpid());
  plat::test::ProgramOwner owner;
  const int pid = owner.StartSelf({std::string(kTitleVar) + "=" + title});
  ASSERT_GT(pid, 0);
  auto listed = [&](const std::string& want) {
    for (const plat::TopLevelWindow& w : plat::ListTopLevelWindows())
      if (w.pid == pid && w.title == want) return w.hwnd;
    return (HWND) nullptr;
  };
  HWND h = nullptr;
  plat::test::WaitUntil([&] { return (h = listed(title)) != nullptr; }, 60000);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SendMessage(h, WM_USER + 6, 0, 0), 1);
  EXPECT_TRUE(plat::test::WaitUntil([&] { return listed("renamed peer") != nullptr; }, 60000));
  EXPECT_EQ(FindWindow(nullptr, title.c_str()), nullptr);
  EXPECT_EQ(SendMessage(h, WM_USER + 5, 30, 12), 42);
  EXPECT_TRUE(PostMessage(h, WM_CLOSE, 0, 0));
  const int status = owner.WaitForExit(pid, 60000);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The registry folder when the session has no runtime folder: in a folder the program makes
// for the user alone under a name no one can guess, found again by the user's record. Another
// user who made the folders of the fixed names first ($TMPDIR/uldra-windows-<uid>) takes
// nothing; a folder the record names that others could enter is replaced by a new one; when no
// folder can be made the user is told and nothing registers.
TEST(WindowRegistry, WithoutARuntimeFolderTheRegistryIsAPrivateFolderNoOneCanTakeFirst) {
  std::string tmpl = (fs::temp_directory_path() / "uldra-regtry-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  auto run = [&](const std::string& tmpdir) {
    const std::string record = tmpl + "/record";
    fs::remove(record);
    plat::test::ProgramOwner owner;
    const int pid = owner.StartSelf({std::string(kTryVar) + "=" + record, "TMPDIR=" + tmpdir,
                                     "XDG_STATE_HOME=" + tmpl + "/state", "ULDRA_WINDOW_REGISTRY=", "XDG_RUNTIME_DIR="});
    EXPECT_GT(pid, 0);
    const int status = owner.WaitForExit(pid, 60000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return plat::test::WaitForChildRecord(record, 1000);
  };
  auto registered = [](std::map<std::string, std::string>& r) {
    EXPECT_EQ(r["own"], "1") << "its own windows are found by the program itself";
    EXPECT_EQ(r["boxes"], "0");
    EXPECT_EQ(r["folder"], "700");
    EXPECT_EQ(r["socket"], "600");
    EXPECT_EQ(r["entries"], "3") << "its mark, its socket and its window";
  };
  const std::string uid = std::to_string(getuid());
  if (geteuid() == 0)
    for (const char* name : {"/uldra-windows-", "/uldra-atoms-"}) {
      const std::string taken = tmpl + name + uid;
      ASSERT_EQ(mkdir(taken.c_str(), 0777), 0);
      ASSERT_EQ(chown(taken.c_str(), 65534, (gid_t)-1), 0);
    }
  auto first = run(tmpl);
  registered(first);
  EXPECT_EQ(first["runtime"].rfind(tmpl + "/", 0), 0u) << first["runtime"];
  // The next program finds the same folder by the record.
  auto again = run(tmpl);
  registered(again);
  EXPECT_EQ(again["runtime"], first["runtime"]);
  // A folder the record names that others could enter, or another user's, is not used.
  ASSERT_EQ(chmod(first["runtime"].c_str(), 0755), 0);
  auto opened = run(tmpl);
  registered(opened);
  EXPECT_NE(opened["runtime"], first["runtime"]);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(opened["runtime"].c_str(), 65534, (gid_t)-1), 0);
    auto theirs = run(tmpl);
    registered(theirs);
    EXPECT_NE(theirs["runtime"], opened["runtime"]);
  }
  // No folder can be made: said, and nothing registered.
  fs::remove_all(tmpl + "/state");
  auto none = run(tmpl + "/missing");
  EXPECT_EQ(none["own"], "1");
  EXPECT_EQ(none["boxes"], "1") << "the user is told";
  EXPECT_EQ(none["runtime"], "");
  std::error_code ec;
  fs::remove_all(tmpl, ec);
}

// A window listed with a socket that is not the user's own, or that others may use, is not
// spoken to.
TEST(WindowRegistry, ASocketOfAnotherUserOrOpenToOthersIsNotSpokenTo) {
  const char* folder = getenv("ULDRA_WINDOW_REGISTRY");
  ASSERT_NE(folder, nullptr);
  struct Case {
    const char* what;
    unsigned mode;
    uid_t owner;
    bool reached;
  } cases[] = {
      {"the user's own", 0600, 0, true},
      {"open to others", 0666, 0, false},
      {"of user nobody", 0600, 65534, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.owner && geteuid() != 0) continue;
    // Not named like a program's socket: those of programs that are gone are cleared.
    const std::string sock = std::string(folder) + "/fake" + std::to_string(++n) + ".sk";
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(sock.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, sock.c_str());
    ASSERT_EQ(bind(fd, (sockaddr*)&addr, sizeof addr), 0);
    ASSERT_EQ(listen(fd, 8), 0);
    ASSERT_EQ(chmod(sock.c_str(), c.mode), 0);
    if (c.owner) ASSERT_EQ(chown(sock.c_str(), c.owner, (gid_t)-1), 0);
    // Listed under a live program that is not this one: the test runner.
    const std::string title = std::string("fake window ") + std::to_string(n);
    const std::string entry = std::string(folder) + "/" + std::to_string(getppid()) + "-" + std::to_string(n) + ".win";
    {
      std::ofstream out(entry, std::ios::binary);
      out << sock << "\n" << title;
    }
    HWND h = FindWindow(nullptr, title.c_str());
    ASSERT_NE(h, nullptr);
    const BOOL posted = PostMessage(h, WM_USER + 1, 0, 0);
    const int reached = plat::test::WaitUntil([&] {
      int c2 = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (c2 < 0) return false;
      close(c2);
      return true;
    }, c.reached ? 30000 : 200);
    EXPECT_EQ(posted != FALSE, c.reached);
    EXPECT_EQ(reached != 0, c.reached);
    fs::remove(entry);
    close(fd);
    unlink(sock.c_str());
  }
}

// A program ended by SIGTERM or SIGINT takes its socket and window entries along.
TEST(WindowRegistry, AProgramEndedBySignalLeavesNoEntries) {
  const char* folder = getenv("ULDRA_WINDOW_REGISTRY");
  ASSERT_NE(folder, nullptr);
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    const std::string title = "signalled peer " + std::to_string(getpid()) + " " + std::to_string(sig);
    plat::test::ProgramOwner owner;
    const int pid = owner.StartSelf({std::string(kTitleVar) + "=" + title});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(plat::test::WaitUntil([&] { return FindWindow(nullptr, title.c_str()) != nullptr; }, 60000));
    auto entries = [&] { return FilesOf(folder, pid); };
    EXPECT_EQ(entries().size(), 3u) << "its mark, its socket and its window";
    ASSERT_EQ(kill(pid, sig), 0);
    const int status = owner.WaitForExit(pid, 60000);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig) << "ended by the signal, as before";
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(FindWindow(nullptr, title.c_str()), nullptr);
  }
}

// A program killed with -9 leaves its entries: they count as long as a process of that id
// and start time runs, never for a process that ended (also before it is reaped) or that
// took the id since. Entries without a mark, of a program that keeps none, go by the id.
TEST(WindowRegistry, AnEntryCountsOnlyWhileItsOwnProcessRuns) {
  const std::string folder = getenv("ULDRA_WINDOW_REGISTRY");
  {
    SCOPED_TRACE("killed with -9");
    const std::string title = "killed peer " + std::to_string(getpid());
    plat::test::ProgramOwner owner;
    const int pid = owner.StartSelf({std::string(kTitleVar) + "=" + title});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(plat::test::WaitUntil([&] { return FindWindow(nullptr, title.c_str()) != nullptr; }, 60000));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_TRUE(plat::test::WaitUntil([&] { return StateOf(pid) == 'Z'; }, 60000)) << "not reaped yet";
    EXPECT_EQ(FindWindow(nullptr, title.c_str()), nullptr);
    EXPECT_TRUE(FilesOf(folder, pid).empty()) << "the look-up removed what it left";
    owner.WaitForExit(pid, 60000);
  }
  // Entries under a live process that is not this one, the test runner, as a program that
  // had its id before it would have left them.
  const long runner = (long)getppid();
  const std::string now = StartTimeText(runner);
  ASSERT_FALSE(now.empty());
  const std::string other = std::to_string(std::stoull(now) + 1);
  struct Case {
    const char* what;
    std::string mark;   // the start time marked, "" none
    std::string own;    // the start time the entry names, "" none
    bool counts;
  } cases[] = {
      {"marked with the runner's start time", now, now, true},
      {"marked with another start time: the id was taken again", other, other, false},
      {"not marked, naming the runner's start time", "", now, true},
      {"not marked, naming another start time: its mark went first", "", other, false},
      {"neither marked nor naming a start time: by the id", "", "", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string title = "left window " + std::to_string(++n);
    const std::string entry = folder + "/" + std::to_string(runner) + "-" + std::to_string(700 + n) + ".win";
    const std::string mark = folder + "/" + std::to_string(runner) + "." + c.mark + ".proc";
    if (!c.mark.empty()) std::ofstream(mark).flush();
    std::ofstream(entry, std::ios::binary) << (c.own.empty() ? "" : c.own + "\n") << folder << "/" << runner
                                           << ".sock\n" << title;
    HWND h = FindWindow(nullptr, title.c_str());
    EXPECT_EQ(h != nullptr, c.counts);
    EXPECT_EQ(fs::exists(entry), c.counts);
    if (!c.mark.empty()) EXPECT_EQ(fs::exists(mark), c.counts);
    if (h) {
      EXPECT_TRUE(IsWindow(h));
      fs::remove(entry);
      EXPECT_FALSE(IsWindow(h));
    }
    fs::remove(mark);
  }
}

// A look-up that clears what a program killed with -9 left (its id taken since by a process
// that runs, the test runner) is itself killed after each file it removes: the next look-up
// takes none of the dead program's windows for a running one's and clears the rest.
TEST(WindowRegistry, ALookUpKilledHalfwayLeavesNoDeadWindowFound) {
  const std::string folder = getenv("ULDRA_WINDOW_REGISTRY");
  const long runner = (long)getppid();
  const std::string now = StartTimeText(runner);
  ASSERT_FALSE(now.empty());
  const std::string gone = std::to_string(std::stoull(now) + 1);
  const std::string sock = folder + "/" + std::to_string(runner) + ".sock\n";
  int n = 1;
  for (; n < 20; ++n) {
    SCOPED_TRACE("killed after removal " + std::to_string(n));
    // Written as the dead program wrote them: one entry naming its start time, one as a
    // program of before wrote it.
    std::ofstream(folder + "/" + std::to_string(runner) + "." + gone + ".proc").flush();
    std::ofstream(folder + "/" + std::to_string(runner) + "-901.win", std::ios::binary) << gone << "\n" << sock << "Ledger";
    std::ofstream(folder + "/" + std::to_string(runner) + "-902.win", std::ios::binary) << sock << "Ledger 2";
    plat::test::ProgramOwner owner;
    const int pid = owner.StartSelf({std::string(kLookupKillVar) + "=" + std::to_string(n) + "|Ledger"});
    ASSERT_GT(pid, 0);
    const int status = owner.WaitForExit(pid, 60000);
    EXPECT_EQ(FindWindow(nullptr, "Ledger"), nullptr);
    EXPECT_EQ(FindWindow(nullptr, "Ledger 2"), nullptr);
    EXPECT_TRUE(FilesOf(folder, runner).empty());
    for (const std::string& f : FilesOf(folder, runner)) fs::remove(folder + "/" + f);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  }
  EXPECT_EQ(n, 4) << "two entries and a mark removed, each a kill point";
}

// The same with a real process that takes the id of one killed with -9, in a process
// namespace of its own, where the test sets the next id.
const char kReuseVar[] = "ULDRA_GUI_REUSE_RECORD";
const char* ReuseRecord() { return getenv(kReuseVar); }

int RunReuse(const char* record) {
  auto say = [&](const std::string& text) {
    std::ofstream(std::string(record) + ".part") << text;
    fs::rename(std::string(record) + ".part", record);
    return 0;
  };
  const std::string title = "reused id peer";
  char self[4096];
  const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) return say("skip=no /proc/self/exe\n");
  self[len] = 0;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (strncmp(*e, kReuseVar, strlen(kReuseVar)) != 0) env.push_back(*e);
  env.push_back(std::string(kTitleVar) + "=" + title);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {self, nullptr};
  pid_t peer = 0;
  if (posix_spawn(&peer, self, nullptr, nullptr, argv, envp.data()) != 0) return say("skip=no peer\n");
  const bool listed = plat::test::WaitUntil([&] { return FindWindow(nullptr, title.c_str()) != nullptr; }, 60000);
  kill(peer, SIGKILL);
  waitpid(peer, nullptr, 0);
  if (!listed) return say("listed=0\n");
  // The next process gets the killed one's id; a thread made meanwhile may take it first.
  for (int attempt = 0; attempt < 5; ++attempt) {
    {
      std::ofstream last("/proc/sys/kernel/ns_last_pid");
      last << peer - 1;
      last.flush();
      if (!last) return say("skip=the next process id cannot be set\n");
    }
    const pid_t taker = fork();
    if (taker == 0) {
      for (;;) pause();
    }
    if (taker != peer) {
      kill(taker, SIGKILL);
      waitpid(taker, nullptr, 0);
      continue;
    }
    const bool found = FindWindow(nullptr, title.c_str()) != nullptr;
    const size_t left = FilesOf(getenv("ULDRA_WINDOW_REGISTRY"), peer).size();
    kill(taker, SIGKILL);
    waitpid(taker, nullptr, 0);
    return say("listed=1\nfound=" + std::to_string(found) + "\nleft=" + std::to_string(left) + "\n");
  }
  return say("skip=the id was not given again\n");
}

TEST(WindowRegistry, AnIdTakenByAnotherProcessAfterAKillNamesNoWindow) {
  if (access("/usr/bin/unshare", X_OK) != 0 || access("/usr/bin/env", X_OK) != 0)
    GTEST_SKIP() << "no unshare: the id cannot be given again here";
  std::string tmpl = (fs::temp_directory_path() / "uldra-reuse-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::string registry = tmpl + "/registry", record = tmpl + "/record";
  ASSERT_EQ(mkdir(registry.c_str(), 0700), 0);
  char self[4096];
  const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(len, 0);
  self[len] = 0;
  plat::test::ProgramOwner owner;
  // Its parent is outside its namespace, where it sees it as id 0.
  const int pid = owner.Start({"/usr/bin/unshare", "--user", "--map-root-user", "--pid", "--fork", "--mount-proc",
                               "/usr/bin/env", "ULDRA_TEST_STARTER=0", self},
                              {std::string(kReuseVar) + "=" + record, "ULDRA_WINDOW_REGISTRY=" + registry});
  ASSERT_GT(pid, 0);
  const int status = owner.WaitForExit(pid, 120000);
  auto r = plat::test::WaitForChildRecord(record, 1000);
  std::error_code ec;
  fs::remove_all(tmpl, ec);
  if (r.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    GTEST_SKIP() << "user and process namespaces are not open to this user here (status " << status << ")";
  if (r.count("skip")) GTEST_SKIP() << r["skip"];
  ASSERT_EQ(r["listed"], "1");
  EXPECT_EQ(r["found"], "0") << "the killed peer's window was taken for the new process's";
  EXPECT_EQ(r["left"], "0") << "the look-up removed what the killed peer left";
}

TEST(WindowRegistry, OwnWindowsAreFoundFirst) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "own window", WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(FindWindow(nullptr, "own window"), frame->m_hWnd);
  frame->DestroyWindow();
  EXPECT_EQ(FindWindow(nullptr, "own window"), nullptr);
}

}  // namespace
