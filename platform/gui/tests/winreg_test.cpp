// The window registry across two real processes: a program finds another's window by
// its exact title, sends it a message and asks it to close.
#include <gtest/gtest.h>

#include "plat/testsupport.h"
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include "plat/app.h"
#include "plat/window.h"

extern char** environ;

namespace {

const char kTitleVar[] = "ULDRA_GUI_PEER_TITLE";

// The peer: a frame with the given title that answers message WM_USER+5 with w+l and
// ends when it is closed.
class PeerFrame : public CFrameWnd {
 public:
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg == WM_USER + 5) { *r = (LRESULT)(w + (WPARAM)l); return TRUE; }
    return FALSE;
  }
};

int RunPeer(const char* title) {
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

// The test program is its own peer: started again with the title in the environment,
// it runs the peer instead of the tests.
struct PeerLauncher {
  PeerLauncher() {
    if (const char* t = getenv(kTitleVar)) std::exit(RunPeer(t));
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

TEST(WindowRegistry, OwnWindowsAreFoundFirst) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "own window", WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(FindWindow(nullptr, "own window"), frame->m_hWnd);
  frame->DestroyWindow();
  EXPECT_EQ(FindWindow(nullptr, "own window"), nullptr);
}

}  // namespace
