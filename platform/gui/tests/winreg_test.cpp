// The window registry across two real processes: a program finds another's window by
// its exact title, sends it a message and asks it to close.
#include <gtest/gtest.h>

#include "plat/testsupport.h"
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
#include <string>
#include <thread>
#include "plat/app.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "plat/windowlist.h"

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
  const std::string folder = std::string(getenv("TMPDIR")) + "/uldra-windows-" + std::to_string(getuid());
  int entries = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) ++entries;
  const std::string tmp = std::string(record) + ".part";
  {
    std::ofstream out(tmp);
    out << "boxes=" << boxes << "\nentries=" << entries << "\nfolder=" << ModeOf(folder)
        << "\nsocket=" << ModeOf(folder + "/" + std::to_string(getpid()) + ".sock") << "\nown=" << foundOwn << "\n";
  }
  fs::rename(tmp, record);
  frame->DestroyWindow();
  return 0;
}

// The test program is its own peer: started again with the title in the environment,
// it runs the peer instead of the tests.
struct PeerLauncher {
  PeerLauncher() {
    if (const char* t = getenv(kTitleVar)) std::exit(RunPeer(t));
    if (const char* r = getenv(kTryVar)) std::exit(RunTry(r));
  }
} g_peer;

::testing::Environment* const g_env = plat::test::PrivateWindowRegistry();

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

// The registry folder when the session has no runtime folder: $TMPDIR/uldra-windows-<uid>,
// made for the user alone, and refused when someone else could enter it.
TEST(WindowRegistry, AFolderOthersCouldEnterIsRefusedAndNothingRegisters) {
  struct Case {
    const char* what;
    bool make;
    unsigned mode;
    uid_t owner;  // 0: the user running the test
  } cases[] = {
      {"made by the program", false, 0, 0},
      {"open to the group and others", true, 0755, 0},
      {"open to others for writing", true, 0703, 0},
      {"made first by user nobody", true, 0700, 65534},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.owner && geteuid() != 0) {
      std::cout << "not root: \"" << c.what << "\" is not tried\n";
      continue;
    }
    std::string tmpl = (fs::temp_directory_path() / "uldra-regtry-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string folder = tmpl + "/uldra-windows-" + std::to_string(getuid());
    if (c.make) {
      ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
      ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
      if (c.owner) ASSERT_EQ(chown(folder.c_str(), c.owner, (gid_t)-1), 0);
    }
    const std::string record = tmpl + "/record";
    plat::test::ProgramOwner owner;
    const int pid = owner.StartSelf({std::string(kTryVar) + "=" + record, "TMPDIR=" + tmpl,
                                     "ULDRA_WINDOW_REGISTRY=", "XDG_RUNTIME_DIR="});
    ASSERT_GT(pid, 0);
    const int status = owner.WaitForExit(pid, 60000);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto r = plat::test::WaitForChildRecord(record, 1000);
    EXPECT_EQ(r["own"], "1") << "its own windows are found by the program itself";
    if (c.make) {
      EXPECT_EQ(r["boxes"], "1") << "the user is told";
      EXPECT_EQ(r["entries"], "0") << "nothing registered";
      EXPECT_EQ(r["socket"], "none");
    } else {
      EXPECT_EQ(r["boxes"], "0");
      EXPECT_EQ(r["folder"], "700");
      EXPECT_EQ(r["socket"], "600");
      EXPECT_EQ(r["entries"], "2") << "its socket and its window";
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
  }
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
    auto entries = [&] {
      std::set<std::string> out;
      const std::string sock = std::to_string(pid) + ".sock", win = std::to_string(pid) + "-";
      for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name == sock || name.rfind(win, 0) == 0) out.insert(name);
      }
      return out;
    };
    EXPECT_EQ(entries().size(), 2u) << "its socket and its window";
    ASSERT_EQ(kill(pid, sig), 0);
    const int status = owner.WaitForExit(pid, 60000);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig) << "ended by the signal, as before";
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(FindWindow(nullptr, title.c_str()), nullptr);
  }
}

TEST(WindowRegistry, OwnWindowsAreFoundFirst) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "own window", WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(FindWindow(nullptr, "own window"), frame->m_hWnd);
  frame->DestroyWindow();
  EXPECT_EQ(FindWindow(nullptr, "own window"), nullptr);
}

}  // namespace
