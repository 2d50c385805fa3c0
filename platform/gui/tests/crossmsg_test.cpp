// Messages between programs, with real programs: the test program starts itself again as
// a receiver (a window that records numbered posts and answers sends) or as a poster (a
// program that posts numbered messages and ends at once). The tests own what they start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <csignal>
#include <iostream>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "plat/app.h"
#include "plat/process.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/wnd.h"

namespace {

const char kRole[] = "ULDRA_XMSG_ROLE";
const char kTitle[] = "ULDRA_XMSG_TITLE";        // the receiver's title
const char kPeer[] = "ULDRA_XMSG_PEER";          // the test program's window title
const char kSlowStart[] = "ULDRA_XMSG_SLOW_START";
const char kCount[] = "ULDRA_XMSG_COUNT";
const char kRelease[] = "ULDRA_XMSG_RELEASE";    // the file that ends a hold

enum : UINT {
  kBusy = WM_USER + 1,      // post: the window thread is busy for wParam ms
  kNumbered = WM_USER + 2,  // post: number wParam from sender lParam
  kCountOf = WM_USER + 3,   // send: how many numbers came from sender lParam
  kInOrder = WM_USER + 4,   // send: 1 when sender lParam's numbers are 0..wParam-1, once each
  kSendBack = WM_USER + 5,  // post: send kAnswer to the test program's window now
  kAnswer = WM_USER + 6,    // send: answered with wParam * 6
  kSentBack = WM_USER + 7,  // send: what the send back gave (-1 before it returned)
  kVanish = WM_USER + 8,    // send: the receiver ends while handling it
  kAdd = WM_USER + 9,       // send: answered with wParam + lParam
  kHold = WM_USER + 10,     // post: the window thread is busy until the release file exists
  kDigest = WM_USER + 11,   // send: Digest of sender lParam's numbers in the order they came
};

// A digest of numbers in order, as the receiver and the sender each work it out.
LRESULT Digest(const std::vector<int>& v) {
  uint64_t d = 0;
  for (int x : v) d = d * 1000003u + (uint64_t)x + 1;
  return (LRESULT)(d >> 2);
}

// Peak and present memory of a process, in kilobytes (/proc/<pid>/status).
long MemoryKb(int pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return -1;
}

// ---- The receiver ------------------------------------------------------------------------

class ReceiverWnd : public CWnd {
 public:
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    switch (msg) {
      case kBusy: Sleep((DWORD)w); break;
      case kHold:
        for (int i = 0; i < 24000 && !std::filesystem::exists(getenv(kRelease)); ++i) Sleep(5);
        break;
      case kNumbered: got_[(int)l].push_back((int)w); break;
      case kCountOf: *r = (LRESULT)got_[(int)l].size(); break;
      case kDigest: *r = Digest(got_[(int)l]); break;
      case kInOrder: {
        const std::vector<int>& v = got_[(int)l];
        bool ok = v.size() == (size_t)w;
        for (size_t i = 0; ok && i < v.size(); ++i) ok = v[i] == (int)i;
        *r = ok ? 1 : 0;
        break;
      }
      case kSendBack: {
        HWND peer = ::FindWindow(nullptr, getenv(kPeer));
        sentBack_ = peer ? ::SendMessage(peer, kAnswer, 7, 0) : -2;
        break;
      }
      case kSentBack: *r = sentBack_; break;
      case kVanish: _exit(0);
      case kAdd: *r = (LRESULT)(w + (WPARAM)l); break;
      default: return FALSE;
    }
    return TRUE;
  }
  void OnDestroy() override {
    Default();
    PostQuitMessage(0);
  }

 private:
  std::map<int, std::vector<int>> got_;
  LRESULT sentBack_ = -1;
};

int RunReceiver() {
  auto* w = new ReceiverWnd;
  if (!w->CreateEx(0, nullptr, getenv(kTitle), WS_OVERLAPPED, RECT{0, 0, 100, 50}, nullptr, 0)) return 3;
  // Registered, but not yet taking its messages: a program still starting.
  if (const char* slow = getenv(kSlowStart)) Sleep((DWORD)atoi(slow));
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  return 0;
}

// ---- The poster: posts its numbers and ends at once ---------------------------------------

int RunPoster() {
  HWND to = nullptr;
  plat::test::WaitUntil([&] { return (to = FindWindow(nullptr, getenv(kTitle))) != nullptr; }, 60000);
  if (!to) _exit(2);
  const int n = atoi(getenv(kCount));
  bool all = true;
  for (int i = 0; i < n; ++i) all = PostMessage(to, kNumbered, (WPARAM)i, 2) && all;
  std::exit(all ? 0 : 1);   // an ordinary end, right after the last post
}

struct RoleLauncher {
  RoleLauncher() {
    const char* role = getenv(kRole);
    if (!role) return;
    if (std::string(role) == "receiver") std::exit(RunReceiver());
    if (std::string(role) == "poster") RunPoster();
    std::exit(4);
  }
} g_role;

::testing::Environment* const g_env = plat::test::PrivateWindowRegistry();

// ---- The test program's side ----------------------------------------------------------------

class AnswerWnd : public CWnd {
 public:
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM, LRESULT* r) override {
    if (msg != kAnswer) return FALSE;
    *r = (LRESULT)(w * 6);
    return TRUE;
  }
};

class CrossProgram : public ::testing::Test {
 protected:
  std::string Title(const char* what) { return std::string(what) + " " + std::to_string(getpid()); }
  // Starts a receiver titled title and waits for its window.
  HWND StartReceiver(const std::string& title, int slowStartMs = 0, const std::string& peer = "") {
    std::vector<std::string> env = {std::string(kRole) + "=receiver", std::string(kTitle) + "=" + title,
                                    std::string(kRelease) + "=" + Release()};
    if (slowStartMs) env.push_back(std::string(kSlowStart) + "=" + std::to_string(slowStartMs));
    if (!peer.empty()) env.push_back(std::string(kPeer) + "=" + peer);
    receiverPid_ = owner_.StartSelf(env);
    EXPECT_GT(receiverPid_, 0);
    HWND h = nullptr;
    plat::test::WaitUntil([&] { return (h = FindWindow(nullptr, title.c_str())) != nullptr; }, 60000);
    return h;
  }
  // Polls the receiver until sender `from` has `n` numbers there.
  bool WaitForCount(HWND b, int from, int n) {
    return plat::test::WaitUntil([&] { return SendMessage(b, kCountOf, 0, from) >= n; }, 60000);
  }
  // The file whose making ends the receiver's hold.
  std::string Release() {
    return (std::filesystem::temp_directory_path() / ("uldra-xmsg-release-" + std::to_string(getpid()))).string();
  }
  void TearDown() override { std::filesystem::remove(Release()); }
  // Posts the numbers 0 .. total-1 from sender `from`; the numbers taken, in order.
  std::vector<int> PostAll(HWND b, int from, int total) {
    std::vector<int> taken;
    for (int i = 0; i < total; ++i)
      if (PostMessage(b, kNumbered, (WPARAM)i, from)) taken.push_back(i);
    return taken;
  }
  plat::test::ProgramOwner owner_;
  int receiverPid_ = -1;
};

TEST_F(CrossProgram, PostsToABusyOrStartingProgramNeverWaitAndArriveOnceInOrder) {
  const std::string title = Title("busy receiver");
  // Still starting for half a second after its window is listed, then busy for a second.
  HWND b = StartReceiver(title, 500);
  ASSERT_NE(b, nullptr);
  using Clock = std::chrono::steady_clock;
  ASSERT_TRUE(PostMessage(b, kBusy, 1000, 0));
  Clock::duration longest{};
  const auto t0 = Clock::now();
  for (int i = 0; i < 1000; ++i) {
    const auto s = Clock::now();
    ASSERT_TRUE(PostMessage(b, kNumbered, (WPARAM)i, 1)) << i;
    longest = std::max(longest, Clock::now() - s);
  }
  const auto total = Clock::now() - t0;
  const auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
  // The receiver takes nothing for 1.5 s: a post that waited for it would take that long.
  // The limit leaves room for a machine so loaded that this program itself waits for a
  // processor; unloaded, the longest post takes well under a millisecond.
  std::cout << "1,000 posts in " << ms(total) << " ms, the longest " << ms(longest) << " ms\n";
  EXPECT_LT(ms(longest), 500) << "the longest post";
  ASSERT_TRUE(WaitForCount(b, 1, 1000));
  EXPECT_EQ(SendMessage(b, kCountOf, 0, 1), 1000);
  EXPECT_EQ(SendMessage(b, kInOrder, 1000, 1), 1) << "every number once, in order";
}

TEST_F(CrossProgram, PostsToAProgramThatTakesNothingWaitInOrderUntilItDoes) {
  const std::string title = Title("stopped receiver");
  HWND b = StartReceiver(title);
  ASSERT_NE(b, nullptr);
  // Stopped: its socket fills, and the rest waits with us.
  ASSERT_EQ(kill(receiverPid_, SIGSTOP), 0);
  using Clock = std::chrono::steady_clock;
  Clock::duration longest{};
  for (int i = 0; i < 3000; ++i) {
    const auto s = Clock::now();
    ASSERT_TRUE(PostMessage(b, kNumbered, (WPARAM)i, 3)) << i;
    longest = std::max(longest, Clock::now() - s);
  }
  // Every post returned while the receiver took nothing at all.
  ASSERT_EQ(kill(receiverPid_, SIGCONT), 0);
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 500) << "the longest post";
  ASSERT_TRUE(WaitForCount(b, 3, 3000));
  EXPECT_EQ(SendMessage(b, kInOrder, 3000, 3), 1) << "every number once, in order";
}

// What the socket between two programs holds: the posts taken beyond the two queues.
constexpr int kSocketRoom = 20000;

TEST_F(CrossProgram, PostsToAStoppedProgramAreRefusedOnceItsQueuesAreFull) {
  const std::string title = Title("stopped full receiver");
  HWND b = StartReceiver(title);
  ASSERT_NE(b, nullptr);
  const long before = MemoryKb(receiverPid_, "VmRSS:");
  ASSERT_EQ(kill(receiverPid_, SIGSTOP), 0);
  const std::vector<int> taken = PostAll(b, 4, 100000);
  const int n = (int)taken.size();
  std::cout << n << " of 100,000 posts to a stopped program taken\n";
  // Our backlog holds 10,000 beyond what its socket took (and what it read before it stopped).
  EXPECT_GE(n, 10000);
  EXPECT_LT(n, 20000 + kSocketRoom);
  ASSERT_EQ(kill(receiverPid_, SIGCONT), 0);
  ASSERT_TRUE(WaitForCount(b, 4, n));
  EXPECT_EQ(SendMessage(b, kCountOf, 0, 4), n) << "nothing more than what was taken";
  EXPECT_EQ(SendMessage(b, kDigest, 0, 4), Digest(taken)) << "every post taken arrives, once, in order";
  const long peak = MemoryKb(receiverPid_, "VmHWM:");
  std::cout << "receiver memory " << before << " kB before, peak " << peak << " kB\n";
  EXPECT_LT(peak - before, 32 * 1024);
}

TEST_F(CrossProgram, PostsToABusyProgramWaitInItsBoundedQueueAndAreRefusedBeyond) {
  const std::string title = Title("held receiver");
  HWND b = StartReceiver(title);
  ASSERT_NE(b, nullptr);
  const long before = MemoryKb(receiverPid_, "VmRSS:");
  // Its window thread takes nothing until released; its reader goes on reading.
  ASSERT_TRUE(PostMessage(b, kHold, 0, 0));
  const std::vector<int> taken = PostAll(b, 5, 300000);
  const int n = (int)taken.size();
  std::cout << n << " of 300,000 posts to a busy program taken\n";
  // Nothing leaves its queue while it is held: its queue holds 10,000 (the hold among
  // them), its socket some, our backlog 10,000; the rest is refused. A refused post may be
  // followed by one taken, once its reader made room in the socket.
  EXPECT_GE(n, 10000);
  EXPECT_LT(n, 20000 + kSocketRoom);
  const long held = MemoryKb(receiverPid_, "VmHWM:");
  { std::ofstream(Release()) << "go"; }
  ASSERT_TRUE(WaitForCount(b, 5, n));
  EXPECT_EQ(SendMessage(b, kCountOf, 0, 5), n) << "nothing more than what was taken";
  EXPECT_EQ(SendMessage(b, kDigest, 0, 5), Digest(taken)) << "every post taken arrives, once, in order";
  std::cout << "receiver memory " << before << " kB before, " << held << " kB at most while busy\n";
  EXPECT_LT(held - before, 32 * 1024);
}

TEST_F(CrossProgram, PostsFromAProgramThatEndsRightAfterPostingArrive) {
  const std::string title = Title("receiver of a short-lived poster");
  HWND b = StartReceiver(title, 500);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(PostMessage(b, kBusy, 1000, 0));
  int poster = owner_.StartSelf({std::string(kRole) + "=poster", std::string(kTitle) + "=" + title,
                                 std::string(kCount) + "=1000"});
  ASSERT_GT(poster, 0);
  int status = owner_.WaitForExit(poster, 60000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "every post was taken";
  ASSERT_TRUE(WaitForCount(b, 2, 1000));
  EXPECT_EQ(SendMessage(b, kInOrder, 1000, 2), 1) << "every number once, in order";
}

TEST_F(CrossProgram, TwoProgramsSendingToEachOtherBothReturn) {
  const std::string mine = Title("sender");
  auto* a = new AnswerWnd;
  ASSERT_TRUE(a->CreateEx(0, nullptr, mine.c_str(), WS_OVERLAPPED, RECT{0, 0, 100, 50}, nullptr, 0));
  HWND b = StartReceiver(Title("sending receiver"), 0, mine);
  ASSERT_NE(b, nullptr);
  // Should the two programs wait for each other for good, the receiver is ended after a
  // minute: the send then returns and the checks below fail.
  std::atomic<bool> done{false};
  const int pid = receiverPid_;
  std::thread watchdog([&] {
    plat::test::WaitUntil([&] { return done.load(); }, 60000);
    if (!done) kill(pid, SIGKILL);
  });
  // The receiver sends to us from its handler while we send to it.
  ASSERT_TRUE(PostMessage(b, kSendBack, 0, 0));
  const LRESULT ours = SendMessage(b, kAdd, 30, 12);
  const bool back = plat::test::WaitUntil([&] { return SendMessage(b, kSentBack, 0, 0) != -1; }, 60000);
  done = true;
  watchdog.join();
  EXPECT_EQ(ours, 42) << "our send to it returned";
  EXPECT_TRUE(back);
  EXPECT_EQ(SendMessage(b, kSentBack, 0, 0), 42) << "its send to us returned";
  a->DestroyWindow();
}

TEST_F(CrossProgram, AReceiverThatGoesAwayEndsTheWaitAndRefusesPosts) {
  const std::string title = Title("vanishing receiver");
  HWND b = StartReceiver(title);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SendMessage(b, kAdd, 1, 2), 3);
  EXPECT_EQ(SendMessage(b, kVanish, 0, 0), 0);
  EXPECT_NE(owner_.WaitForExit(receiverPid_, 60000), -1);
  ASSERT_TRUE(plat::test::WaitUntil([&] { return !IsWindow(b); }, 60000));
  const auto s = std::chrono::steady_clock::now();
  EXPECT_FALSE(PostMessage(b, kNumbered, 1, 1));
  EXPECT_LT(std::chrono::steady_clock::now() - s, std::chrono::milliseconds(500)) << "refused at once";
  EXPECT_EQ(SendMessage(b, kAdd, 1, 2), 0);
  EXPECT_EQ(FindWindow(nullptr, title.c_str()), nullptr);
}

}  // namespace
