// Windows and messages: posting order, sends from other threads (also to a window that
// is closing), timers, key state, capture, cursors, invalidation and scrolling.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <atomic>
#include <functional>
#include <new>
#include <string>
#include <stdexcept>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>
#include "plat/app.h"
#include "plat/cp932.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "uldratest/testsupport.h"
#include "plat/paint.h"
#include "plat/paintwait.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "plat/wnd.h"

namespace {

class Recorder : public CWnd {
 public:
  std::vector<std::pair<UINT, WPARAM>> got;
  std::thread::id handledOn;
  int paints = 0;
  RECT lastPaint{};
  std::function<void()> onClose;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg >= WM_USER && msg < WM_USER + 100) {
      got.emplace_back(msg, w);
      handledOn = std::this_thread::get_id();
      *r = (LRESULT)(w * 2 + l);
      return TRUE;
    }
    return FALSE;
  }
  void OnTimer(uintptr_t id) override { got.emplace_back(WM_TIMER, id); }
  void OnPaint() override {
    PAINTSTRUCT ps;
    BeginPaint(m_hWnd, &ps);
    ++paints;
    lastPaint = ps.rcPaint;
    EndPaint(m_hWnd, &ps);
  }
  void OnClose() override {
    if (onClose) onClose();
    Default();
  }
};

Recorder* MakeWindow() {
  auto* w = new Recorder;
  EXPECT_TRUE(w->CreateEx(0, nullptr, "rec", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
  return w;
}

void PumpUntil(const std::function<bool()>& done, int ms = 3000) {
  for (int i = 0; i < ms / 5 && !done(); ++i) plat::PumpMessages(5);
}

TEST(Messages, PostedMessagesArriveInPostingOrder) {
  Recorder* w = MakeWindow();
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(PostMessage(w->m_hWnd, WM_USER + 1, (WPARAM)i, 0));
  std::thread t([h = w->m_hWnd] {
    for (int i = 100; i < 150; ++i) PostMessage(h, WM_USER + 2, (WPARAM)i, 0);
  });
  t.join();
  PumpUntil([&] { return w->got.size() >= 100; });
  ASSERT_EQ(w->got.size(), 100u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(w->got[(size_t)i].second, (WPARAM)i);
  for (int i = 50; i < 100; ++i) EXPECT_EQ(w->got[(size_t)i].second, (WPARAM)(i + 50));
  delete w;
}

TEST(Messages, AFullQueueRefusesPostsUntilItIsTaken) {
  Recorder* w = MakeWindow();
  plat::PumpMessages(0);  // what earlier tests left is taken first
  int taken = 0;
  while (taken < 20000 && PostMessage(w->m_hWnd, WM_USER + 3, (WPARAM)taken, 0)) ++taken;
  EXPECT_EQ(taken, 10000);
  EXPECT_FALSE(PostMessage(w->m_hWnd, WM_USER + 3, 0, 0));
  PumpUntil([&] { return w->got.size() >= 10000; }, 60000);
  ASSERT_EQ(w->got.size(), 10000u);
  EXPECT_EQ(w->got.back().second, (WPARAM)9999);
  EXPECT_TRUE(PostMessage(w->m_hWnd, WM_USER + 3, 1, 0)) << "room again";
  PumpUntil([&] { return w->got.size() >= 10001; });
  delete w;
}

TEST(Messages, PostToNoWindowFails) {
  EXPECT_FALSE(PostMessage((HWND)(uintptr_t)0x7777770, WM_USER, 0, 0));
}

TEST(Messages, SendFromAThreadWaitsForTheWindowThread) {
  Recorder* w = MakeWindow();
  std::atomic<LRESULT> result{-1};
  std::thread t([&] { result = SendMessage(w->m_hWnd, WM_USER + 3, 20, 1); });
  PumpUntil([&] { return result != -1; });
  t.join();
  EXPECT_EQ(result.load(), 41);
  EXPECT_EQ(w->handledOn, std::this_thread::get_id());
  delete w;
}

TEST(Messages, SendToAClosingWindowDoesNotDeadlock) {
  Recorder* w = MakeWindow();
  HWND h = w->m_hWnd;
  std::atomic<bool> started{false};
  std::atomic<LRESULT> result{-1};
  std::thread worker([&] {
    started = true;
    result = SendMessage(h, WM_USER + 4, 1, 0);   // blocks: the window thread is busy
  });
  while (!started) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The close handler waits for the worker, as a window closing its serial reader does.
  w->onClose = [&] { worker.join(); };
  SendMessage(h, WM_CLOSE, 0, 0);
  EXPECT_EQ(result.load(), 0);
  EXPECT_FALSE(IsWindow(h));
  delete w;
}

TEST(Messages, SendToADestroyedWindowReturnsZero) {
  Recorder* w = MakeWindow();
  HWND h = w->m_hWnd;
  delete w;
  EXPECT_EQ(SendMessage(h, WM_USER + 1, 1, 1), 0);
  LRESULT r = -1;
  std::thread([&] { r = SendMessage(h, WM_USER + 1, 1, 1); }).join();
  EXPECT_EQ(r, 0);
}

}  // namespace

// The queue's own signal that a send from another thread waits: readable once one is
// queued while the window thread is not taking sends, emptied when it takes them.
namespace plat::gui {
int PendingSendFd();
}

namespace {

bool SendQueued() {
  pollfd p{plat::gui::PendingSendFd(), POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

// Waits (without taking any message) until a send is queued, then clears the signal so
// that the next one can be seen.
bool AwaitQueuedSend() {
  for (int i = 0; i < 6000 && !SendQueued(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  uint64_t n = 0;
  return read(plat::gui::PendingSendFd(), &n, sizeof n) == (ssize_t)sizeof n;
}

TEST(Messages, TwoThreadsSendingToTwoWindowsGetTheirOwnAnswersInOrder) {
  Recorder* a = MakeWindow();
  Recorder* b = MakeWindow();
  constexpr int kEach = 3000;
  std::atomic<int> wrong{0}, finished{0};
  auto sender = [&](int t) {
    for (int i = 0; i < kEach; ++i) {
      HWND to = i % 2 ? b->m_hWnd : a->m_hWnd;
      const LPARAM l = 10 * (i % 2) + t;
      if (SendMessage(to, WM_USER + 10 + t, (WPARAM)i, l) != (LRESULT)(2 * i + l)) ++wrong;
    }
    ++finished;
  };
  std::thread t0(sender, 0), t1(sender, 1);
  PumpUntil([&] { return finished == 2; }, 60000);
  t0.join();
  t1.join();
  EXPECT_EQ(wrong, 0);
  // Each window saw each thread's sends once, in sending order, on the window thread.
  for (Recorder* w : {a, b}) {
    const WPARAM first = w == a ? 0 : 1;
    ASSERT_EQ(w->got.size(), (size_t)kEach);
    WPARAM next[2] = {first, first};
    for (auto& [msg, i] : w->got) {
      ASSERT_TRUE(msg == WM_USER + 10 || msg == WM_USER + 11);
      WPARAM& want = next[msg - (WM_USER + 10)];
      EXPECT_EQ(i, want);
      want += 2;
    }
    EXPECT_EQ(w->handledOn, std::this_thread::get_id());
  }
  delete a;
  delete b;
}

// A thread that sends without a pause does not keep the window thread answering it: each
// look at the queue answers a bounded run of sends and the window thread goes on with its
// own work, the rest answered at its next look.
TEST(Messages, AThreadSendingWithoutPauseLetsThePumpReturn) {
  Recorder* w = MakeWindow();
  std::atomic<bool> stop{false}, finished{false};
  std::atomic<long> answered{0};
  std::thread sender([&] {
    for (WPARAM i = 0; !stop; ++i)
      if (SendMessage(w->m_hWnd, WM_USER + 1, i, 0) == (LRESULT)(2 * i)) ++answered;
    finished = true;
  });
  PumpUntil([&] { return answered > 0; }, 60000);
  size_t most = 0;
  for (int i = 0; i < 200; ++i) {
    const size_t before = w->got.size();
    plat::PumpMessages(0);
    most = std::max(most, w->got.size() - before);
  }
  stop = true;
  PumpUntil([&] { return finished.load(); }, 60000);
  sender.join();
  // A pump looks at the queue a few times (its own looks, the wake-up left behind), each
  // answering at most 64 sends.
  EXPECT_LE(most, 4 * 64u);
  EXPECT_EQ(w->handledOn, std::this_thread::get_id());
  delete w;
}

TEST(Messages, WaitingSendsAreHandledInOrderBeforePostedMessages) {
  Recorder* w = MakeWindow();
  plat::PumpMessages(0);
  uint64_t stale = 0;
  if (SendQueued() && read(plat::gui::PendingSendFd(), &stale, sizeof stale) < 0) FAIL();
  std::atomic<LRESULT> first{-1}, second{-1};
  std::thread t0([&] {
    PostMessage(w->m_hWnd, WM_USER + 1, 1, 0);
    PostMessage(w->m_hWnd, WM_USER + 1, 2, 0);
    first = SendMessage(w->m_hWnd, WM_USER + 2, 3, 0);
  });
  ASSERT_TRUE(AwaitQueuedSend());
  std::thread t1([&] { second = SendMessage(w->m_hWnd, WM_USER + 2, 4, 1); });
  ASSERT_TRUE(AwaitQueuedSend());
  PumpUntil([&] { return w->got.size() >= 4; });
  t0.join();
  t1.join();
  const std::vector<std::pair<UINT, WPARAM>> want = {
      {WM_USER + 2, 3}, {WM_USER + 2, 4}, {WM_USER + 1, 1}, {WM_USER + 1, 2}};
  EXPECT_EQ(w->got, want);
  EXPECT_EQ(first.load(), 6);
  EXPECT_EQ(second.load(), 9);
  delete w;
}

// A handler that runs a message loop of its own (a modal dialog, a wait for a device)
// still answers the sends that arrive meanwhile, to its own or another window.
TEST(Messages, AHandlerRunningItsOwnLoopAnswersOtherThreadsSends) {
  struct Looping : Recorder {
    std::function<void()> onOuter;
    BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
      if (msg == WM_USER + 50) onOuter();
      return Recorder::OnMessage(msg, w, l, r);
    }
  };
  auto* loop = new Looping;
  ASSERT_TRUE(loop->CreateEx(0, nullptr, "loop", WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));
  Recorder* other = MakeWindow();
  std::atomic<LRESULT> toOther{-1}, toLoop{-1};
  std::thread inner;
  loop->onOuter = [&] {
    // While this handler waits, another thread sends to the other window and to this one.
    inner = std::thread([&] {
      toOther = SendMessage(other->m_hWnd, WM_USER + 51, 5, 0);
      toLoop = SendMessage(loop->m_hWnd, WM_USER + 52, 6, 0);
      PostMessage(loop->m_hWnd, WM_USER + 53, 0, 0);   // ends the loop's wait
    });
    // A dialog's own loop; its timer only bounds the wait should a send never come.
    loop->SetTimer(9, 100);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    MSG m;
    while (toLoop == -1 && std::chrono::steady_clock::now() < until && GetMessage(&m, nullptr, 0, 0))
      DispatchMessage(&m);
    loop->KillTimer(9);
  };
  std::atomic<LRESULT> outer{-1};
  std::thread t([&] { outer = SendMessage(loop->m_hWnd, WM_USER + 50, 7, 0); });
  PumpUntil([&] { return outer != -1; }, 60000);
  t.join();
  if (inner.joinable()) inner.join();
  EXPECT_EQ(toOther.load(), 10);
  EXPECT_EQ(toLoop.load(), 12);
  EXPECT_EQ(outer.load(), 14);
  std::vector<std::pair<UINT, WPARAM>> sent;
  for (auto& g : loop->got)
    if (g.first == WM_USER + 50 || g.first == WM_USER + 52) sent.push_back(g);
  const std::vector<std::pair<UINT, WPARAM>> want = {{WM_USER + 52, 6}, {WM_USER + 50, 7}};
  EXPECT_EQ(sent, want) << "the inner send is answered before the outer handler ends";
  delete loop;
  delete other;
}

TEST(Messages, DestroyingOneWindowEndsOnlyTheSendsWaitingForIt) {
  Recorder* a = MakeWindow();
  Recorder* b = MakeWindow();
  plat::PumpMessages(0);
  uint64_t stale = 0;
  if (SendQueued() && read(plat::gui::PendingSendFd(), &stale, sizeof stale) < 0) FAIL();
  std::atomic<LRESULT> toA{-1}, toB{-1};
  HWND ha = a->m_hWnd;
  std::thread t0([&] { toA = SendMessage(ha, WM_USER + 1, 20, 1); });
  ASSERT_TRUE(AwaitQueuedSend());
  std::thread t1([&] { toB = SendMessage(b->m_hWnd, WM_USER + 1, 30, 2); });
  ASSERT_TRUE(AwaitQueuedSend());
  delete a;   // the send to it ends with 0 before the window thread takes any message
  for (int i = 0; i < 6000 && toA == -1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(toA.load(), 0);
  EXPECT_EQ(toB.load(), -1) << "the send to the other window still waits";
  PumpUntil([&] { return toB != -1; });
  t0.join();
  t1.join();
  EXPECT_EQ(toB.load(), 62);
  ASSERT_EQ(b->got.size(), 1u);
  delete b;
}

TEST(Messages, TimersPostWmTimerUntilKilled) {
  Recorder* w = MakeWindow();
  ASSERT_EQ(w->SetTimer(7, 10), 7u);
  PumpUntil([&] { return w->got.size() >= 3; });
  EXPECT_GE(w->got.size(), 3u);
  for (auto& g : w->got) EXPECT_EQ(g, std::make_pair((UINT)WM_TIMER, (WPARAM)7));
  EXPECT_TRUE(w->KillTimer(7));
  size_t n = w->got.size();
  plat::PumpMessages(60);
  EXPECT_EQ(w->got.size(), n);
  EXPECT_FALSE(w->KillTimer(7));
  delete w;
}

// A timer whose handler takes longer than its period has its next tick waiting whenever the
// pump looks: a pump told to run 20 ms returns after about that long, and a pump of no time
// ends at the timer's next tick, which waits for the next loop.
class SlowTicks : public CWnd {
 public:
  int ticks = 0;
  void OnTimer(uintptr_t) override {
    // A pump that never returned stops here, to fail rather than hang.
    if (++ticks >= 100) KillTimer(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
};

TEST(Messages, APumpEndsInItsTimeWhileATimerOutrunsItsHandler) {
  auto* w = new SlowTicks;
  ASSERT_TRUE(w->CreateEx(0, nullptr, "slow", WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));
  ASSERT_EQ(w->SetTimer(1, 5), 1u);
  for (int ms : {20, 0}) {
    // A tick waits in the queue.
    MSG m;
    ASSERT_TRUE(plat::test::WaitUntil([&] { return PeekMessage(&m, w->m_hWnd, WM_TIMER, WM_TIMER, PM_NOREMOVE) != 0; }, 30000));
    w->ticks = 0;
    plat::PumpMessages(ms);
    EXPECT_GE(w->ticks, 1) << ms << " ms";
    EXPECT_LE(w->ticks, ms ? 2 : 1) << ms << " ms: the pump kept handling the timer";
  }
  w->KillTimer(1);
  delete w;
}

// The pump that keeps windows painted during long work runs no handler the program posted
// or set a timer for: they come after the work, in the order posted.
TEST(Messages, PaintingDuringWorkHoldsPostedMessagesAndTimersUntilAfter) {
  Recorder* w = MakeWindow();
  plat::ProcessPendingEvents();
  ASSERT_TRUE(PostMessage(w->m_hWnd, WM_USER + 5, 1, 0));
  ASSERT_EQ(w->SetTimer(8, 5), 8u);
  ASSERT_TRUE(PostMessage(w->m_hWnd, WM_USER + 5, 2, 0));
  const int paintsBefore = w->paints;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  while (std::chrono::steady_clock::now() < until) {
    InvalidateRect(w->m_hWnd, nullptr, FALSE);
    plat::ProcessPaintEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(w->paints, paintsBefore) << "the window was not painted";
  EXPECT_EQ(w->got.size(), 0u) << "posted messages or timers ran inside the painting";
  for (int i = 0; i < 400 && w->got.size() < 3; ++i) {
    plat::ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  w->KillTimer(8);
  using Got = std::vector<std::pair<UINT, WPARAM>>;
  ASSERT_GE(w->got.size(), 3u);
  EXPECT_EQ(Got(w->got.begin(), w->got.begin() + 3), (Got{{WM_USER + 5, 1}, {WM_USER + 5, 2}, {WM_TIMER, 8}}));
  delete w;
}

TEST(Messages, KeyStateFollowsKeyMessages) {
  Recorder* w = MakeWindow();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  SendMessage(w->m_hWnd, WM_KEYDOWN, VK_SHIFT, 1);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  PostMessage(w->m_hWnd, WM_KEYDOWN, VK_CONTROL, 1);
  plat::PumpMessages();
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  SendMessage(w->m_hWnd, WM_KEYUP, VK_SHIFT, 1);
  SendMessage(w->m_hWnd, WM_KEYUP, VK_CONTROL, 1);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  // Toggle keys keep their toggle bit.
  short before = GetKeyState(VK_CAPITAL) & 1;
  SendMessage(w->m_hWnd, WM_KEYDOWN, VK_CAPITAL, 1);
  SendMessage(w->m_hWnd, WM_KEYUP, VK_CAPITAL, 1);
  EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, before);
  delete w;
}

TEST(Messages, CaptureIsKeptUntilReleased) {
  Recorder* w = MakeWindow();
  EXPECT_EQ(SetCapture(w->m_hWnd), nullptr);
  EXPECT_EQ(GetCapture(), w->m_hWnd);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  delete w;
}

const char* const kArrowRows[] = {"X...", "XX..", "X.X.", "XXXX"};
const plat::CursorArt kArt = {0, 0, kArrowRows, 4};
const plat::CursorRes kCursors[] = {{101, nullptr, &kArt}};
plat::ResourceSet Cursors() {
  plat::ResourceSet s;
  s.cursors = kCursors;
  s.cursorCount = 1;
  return s;
}

TEST(Messages, CursorsBySystemIdAndResourceId) {
  static const plat::ResourceSet set = Cursors();
  plat::ResourceRegistrar reg(set);
  HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(wait, nullptr);
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(wait, arrow);
  HCURSOR own = LoadCursor(AfxGetInstanceHandle(), 101);
  EXPECT_NE(own, nullptr);
  EXPECT_EQ(LoadCursor(AfxGetInstanceHandle(), 102), nullptr);
  SetCursor(wait);
  EXPECT_EQ(SetCursor(own), wait);
  EXPECT_EQ(GetCursor(), own);
}

TEST(Messages, InvalidateUpdateAndScroll) {
  Recorder* w = MakeWindow();
  plat::PumpMessages(20);
  w->UpdateWindow();
  int before = w->paints;
  RECT r{10, 10, 30, 20};
  w->InvalidateRect(&r, TRUE);
  w->UpdateWindow();
  EXPECT_EQ(w->paints, before + 1);
  EXPECT_EQ(w->lastPaint.left, 10);
  EXPECT_EQ(w->lastPaint.top, 10);
  EXPECT_EQ(w->lastPaint.right, 30);
  EXPECT_EQ(w->lastPaint.bottom, 20);
  w->UpdateWindow();   // nothing invalid: no paint
  EXPECT_EQ(w->paints, before + 1);
  RECT client;
  w->GetClientRect(&client);
  w->ScrollWindow(0, 10);
  w->UpdateWindow();
  EXPECT_EQ(w->paints, before + 2);
  EXPECT_EQ(w->lastPaint.top, 0);
  EXPECT_EQ(w->lastPaint.bottom, 10);
  EXPECT_EQ(w->lastPaint.right, client.right);
  delete w;
}

TEST(Messages, WindowTextAndGeometry) {
  Recorder* w = MakeWindow();
  w->SetWindowText("\x8C\xA9\x90\xCF");   // Shift-JIS "mitsumori"
  CString t;
  w->GetWindowText(t);
  EXPECT_EQ(t, "\x8C\xA9\x90\xCF");
  EXPECT_EQ(w->GetWindowTextLength(), 4);
  w->MoveWindow(5, 5, 300, 150);
  plat::PumpMessages(10);
  // The rectangle is the window's outside; its client part lies within it.
  RECT r, c;
  w->GetWindowRect(&r);
  w->GetClientRect(&c);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 150);
  EXPECT_GT(c.right, 0);
  EXPECT_LE(c.right, 300);
  EXPECT_GT(c.bottom, 0);
  EXPECT_LE(c.bottom, 150);
  delete w;
}

}  // namespace

namespace {

TEST(Messages, FindWindowFromAnyThreadWhileWindowsComeAndGo) {
  std::atomic<bool> stop{false};
  std::atomic<int> found{0}, wrong{0};
  std::thread looker([&] {
    while (!stop) {
      HWND h = FindWindow(nullptr, "comes and goes");
      if (h) {
        ++found;
        char buf[64] = {};
        // A handle found is a window of that title, or one that went meanwhile.
        if (IsWindow(h) && GetWindowText(h, buf, sizeof buf) && std::string(buf) != "comes and goes") ++wrong;
      }
    }
  });
  for (int i = 0; i < 200; ++i) {
    auto* w = new Recorder;
    ASSERT_TRUE(w->CreateEx(0, nullptr, "comes and goes", WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));
    plat::PumpMessages(0);
    w->DestroyWindow();
  }
  stop = true;
  looker.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(FindWindow(nullptr, "comes and goes"), nullptr);
}

TEST(Messages, TimersAndLookUpsBelongToTheWindowThread) {
  Recorder* w = MakeWindow();
  uintptr_t fromThread = 1;
  HWND parent = (HWND)1;
  std::thread([&] {
    fromThread = SetTimer(w->m_hWnd, 5, 10, nullptr);
    parent = GetParent(w->m_hWnd);
  }).join();
  EXPECT_EQ(fromThread, 0u) << "refused outside the window thread";
  EXPECT_EQ(parent, nullptr);
  EXPECT_EQ(SetTimer(w->m_hWnd, 5, 10, nullptr), 5u);
  EXPECT_TRUE(KillTimer(w->m_hWnd, 5));
  w->DestroyWindow();
}

// A command handler that throws gives up that command only: a box says so, and the window,
// its data and the messages after it go on as before.
class Thrower : public CWnd {
 public:
  int value = 7;   // the program's data
  std::vector<UINT> done;
  BOOL OnCommand(UINT id, UINT) override {
    if (id == 1) throw std::bad_alloc();
    if (id == 2) throw std::length_error("vector::reserve");
    if (id == 3) throw CUserException();
    value += (int)id;
    done.push_back(id);
    return TRUE;
  }
};

TEST(Messages, AnExceptionOfAHandlerIsReportedAndTheProgramGoesOn) {
  plat::MessageBoxScript boxes;
  Thrower w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "t", WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));
  struct Case {
    const char* name;
    UINT id;
    const char* box;   // UTF-8, "" for none
  } cases[] = {
      {"out of memory", 1, "メモリが不足しているため、処理を中止しました。"},
      {"another standard exception", 2, "内部エラーが発生したため、処理を中止しました。"},
      {"a refused field, reported where it was thrown", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.Clear();
    // Posted, through the message loop, and followed by a command that works.
    ASSERT_TRUE(PostMessage(w.m_hWnd, WM_COMMAND, c.id, 0));
    ASSERT_TRUE(PostMessage(w.m_hWnd, WM_COMMAND, 10, 0));
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(5);
      return !w.done.empty() && w.done.back() == 10 && w.value == 7 + 10 * (int)w.done.size();
    }, 10000));
    if (*c.box) {
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].text, plat::Utf8ToSjis(c.box));
      EXPECT_EQ(boxes.boxes()[0].type & MB_TYPEMASK, (UINT)MB_OK);
    } else {
      EXPECT_TRUE(boxes.boxes().empty());
    }
    // A send gets 0 and the window lives on.
    EXPECT_EQ(SendMessage(w.m_hWnd, WM_COMMAND, c.id, 0), 0);
    EXPECT_TRUE(IsWindow(w.m_hWnd));
  }
}

// A chain of windows that send to each other: window i's command 1 changes its data, sends
// command 1 to window i + 1 and then changes its data again; the last one throws. What
// fails goes up through every send to the handler the message loop called: no sender
// carries on with a 0 as if the work had been done, and the user hears of it once.
class Sender : public CWnd {
 public:
  HWND next = nullptr;
  bool fail = false;
  std::vector<std::string> steps;
  BOOL OnCommand(UINT id, UINT) override {
    if (id != 1) return FALSE;
    steps.push_back("before");
    if (fail) throw std::bad_alloc();
    if (next) ::SendMessage(next, WM_COMMAND, 1, 0);
    steps.push_back("after");
    return TRUE;
  }
};

TEST(Messages, AFailureGoesUpThroughNestedSendsToTheOutermostHandler) {
  plat::MessageBoxScript boxes;
  Sender a, b, c;
  for (Sender* s : {&a, &b, &c})
    ASSERT_TRUE(s->CreateEx(0, nullptr, "s", WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));
  a.next = b.m_hWnd;
  b.next = c.m_hWnd;
  c.fail = true;
  struct Case {
    const char* name;
    std::function<void()> start;
  } cases[] = {
      {"posted, through the message loop", [&] { ASSERT_TRUE(PostMessage(a.m_hWnd, WM_COMMAND, 1, 0)); }},
      {"sent from outside any handler", [&] { EXPECT_EQ(SendMessage(a.m_hWnd, WM_COMMAND, 1, 0), 0); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    boxes.Clear();
    for (Sender* s : {&a, &b, &c}) s->steps.clear();
    k.start();
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      plat::PumpMessages(5);
      return !boxes.boxes().empty();
    }, 10000));
    plat::PumpMessages(5);
    const std::vector<std::string> once{"before"};
    EXPECT_EQ(a.steps, once);
    EXPECT_EQ(b.steps, once);
    EXPECT_EQ(c.steps, once);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, plat::Utf8ToSjis("メモリが不足しているため、処理を中止しました。"));
  }
  // Nothing of the failure is left over for the next command.
  c.fail = false;
  boxes.Clear();
  for (Sender* s : {&a, &b, &c}) s->steps.clear();
  EXPECT_EQ(SendMessage(a.m_hWnd, WM_COMMAND, 1, 0), 0);
  EXPECT_EQ(a.steps, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(c.steps, (std::vector<std::string>{"before", "after"}));
  EXPECT_TRUE(boxes.boxes().empty());
  for (Sender* s : {&a, &b, &c}) s->DestroyWindow();
}

}  // namespace
