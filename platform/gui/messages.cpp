// The message queue of the window thread: posted messages in posting order, sends from
// other threads that wait for the window thread, the one-message peek, dispatch to the
// windows' objects, timers, capture and the key state.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <sys/eventfd.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <exception>
#include <new>
#include <optional>
#include <utility>
#include <stdexcept>
#include <thread>
#include "internal.h"
#include "plat/cp932.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/paintwait.h"

namespace plat::gui {
namespace {

// A thread waiting in SendMessage sleeps on its own mutex and condition, made once per
// thread: a send costs no allocation, and the window thread wakes exactly that sender.
struct Waiter {
  std::mutex mu;
  std::condition_variable cv;
};

Waiter& ThisThreadWaiter() {
  thread_local Waiter w;
  return w;
}

// A send waiting for the window thread. A thread's SendMessage keeps it on its own stack
// until the answer; a send from another program is made on the heap and freed once its
// reply went. It is in the queue until the window thread takes it or a cancel removes it,
// so exactly one of the two completes it.
struct SendPacket {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wp = 0;
  LPARAM lp = 0;
  LRESULT result = 0;
  SendPacket* next = nullptr;
  Waiter* waiter = nullptr;           // the sending thread's, or null
  std::atomic<bool> done{false};      // set under the waiter's mutex
  // Sends from other programs: called once with the result (0 when cancelled).
  std::function<void(LRESULT)> reply;
};

const QEvent::Type kWake = (QEvent::Type)(QEvent::User + 101);
const QEvent::Type kSend = (QEvent::Type)(QEvent::User + 102);

std::mutex g_qmu;
std::deque<MSG> g_queue;   // at most kMaxQueued posts
int g_dispatchCount = 0;

// The sends from other threads and programs, first come first, under g_qmu.
SendPacket* g_sendHead = nullptr;
SendPacket* g_sendTail = nullptr;
std::atomic<int> g_sendCount{0};
// The window thread is taking sends from the queue right now and looks at it again before
// it turns to anything else: a new send needs no wake-up then.
bool g_listening = false;
// A wake-up event is on its way to the window thread's event loop.
bool g_wakePosted = false;

void Append(SendPacket* p) {
  p->next = nullptr;
  if (g_sendTail) g_sendTail->next = p;
  else g_sendHead = p;
  g_sendTail = p;
  g_sendCount.fetch_add(1, std::memory_order_release);
}

SendPacket* PopFront() {
  SendPacket* p = g_sendHead;
  if (!p) return nullptr;
  g_sendHead = p->next;
  if (!g_sendHead) g_sendTail = nullptr;
  p->next = nullptr;
  g_sendCount.fetch_sub(1, std::memory_order_relaxed);
  return p;
}

// Takes p out of the queue; false when the window thread has taken it already.
bool Unlink(SendPacket* p) {
  SendPacket* prev = nullptr;
  for (SendPacket* q = g_sendHead; q; prev = q, q = q->next) {
    if (q != p) continue;
    (prev ? prev->next : g_sendHead) = q->next;
    if (g_sendTail == q) g_sendTail = prev;
    q->next = nullptr;
    g_sendCount.fetch_sub(1, std::memory_order_relaxed);
    return true;
  }
  return false;
}

bool Unqueue(SendPacket* p) {
  std::lock_guard<std::mutex> lock(g_qmu);
  return Unlink(p);
}

// Ends the wait for a send. The sender may return, and its stack and thread may end, as
// soon as the waiter's mutex is free again: nothing here touches p afterwards.
void Complete(SendPacket* p, LRESULT r) {
  if (Waiter* w = p->waiter) {
    std::lock_guard<std::mutex> lock(w->mu);
    p->result = r;
    p->done.store(true, std::memory_order_release);
    w->cv.notify_one();
    return;
  }
  if (p->reply) p->reply(r);
  delete p;
}

// Written whenever a send from another thread or program is queued while the window
// thread is not taking sends, so that a window thread waiting for another program can
// answer it meanwhile.
int WakeFd() {
  static int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return fd;
}

bool TakePosted(MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
  std::lock_guard<std::mutex> lock(g_qmu);
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
    if (hwnd && it->hwnd != hwnd) continue;
    if ((first || last) && (it->message < first || it->message > last)) continue;
    *out = *it;
    if (remove) g_queue.erase(it);
    return true;
  }
  return false;
}

unsigned g_quitRequests = 0;   // window thread only
// While held, posted messages wait in the queue; the wakes that came meanwhile are counted
// and given again when the hold ends (window thread only).
int g_holdPosted = 0;
int g_heldWakes = 0;

class Pump : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == kWake) {
      if (g_holdPosted) {
        ++g_heldWakes;
        return true;
      }
      MSG m;
      if (TakePosted(&m, nullptr, 0, 0, true)) {
        if (m.message == WM_QUIT) {
          ++g_quitRequests;
          QCoreApplication::exit((int)m.wParam);
        } else if (!PreTranslate(&m)) {
          TranslateMessage(&m);
          DispatchMessage(&m);
        }
      }
      return true;
    }
    if (e->type() == kSend) {
      {
        std::lock_guard<std::mutex> lock(g_qmu);
        g_wakePosted = false;
      }
      RunPendingSends();
      return true;
    }
    return QObject::event(e);
  }
};

Pump* ThePump() {
  static Pump* pump = [] {
    plat::EnsureApplication();
    auto* p = new Pump;
    p->moveToThread(QCoreApplication::instance()->thread());
    return p;
  }();
  return pump;
}

// Wakes the window thread for sends waiting in the queue: its poll on the wake descriptor
// and, unless one is on its way already, its event loop. Call under g_qmu; returns whether
// the event loop is to be woken, which is done with the lock let go (WakeLoop).
bool WakeForSendsLocked() {
  if (WakeFd() >= 0) {
    uint64_t one = 1;
    if (write(WakeFd(), &one, sizeof one) < 0) {
    }
  }
  const bool wakeLoop = !g_wakePosted;
  g_wakePosted = true;
  return wakeLoop;
}

void WakeLoop() { QCoreApplication::postEvent(ThePump(), new QEvent(kSend)); }

// Queues a send; the window thread is woken unless it is taking sends already.
void QueueSend(SendPacket* p) {
  ThePump();
  bool wakeLoop = false;
  {
    std::lock_guard<std::mutex> lock(g_qmu);
    Append(p);
    if (!g_listening) wakeLoop = WakeForSendsLocked();
  }
  if (wakeLoop) WakeLoop();
}

// How long each side of a send looks for the other before it sleeps: the window thread
// for the next send after answering one, the sender for its answer. A reader handing on a
// run of lines sends again within microseconds, and neither side then goes through a
// sleep and a wake-up.
constexpr auto kLinger = std::chrono::microseconds(50);

// The most sends one call of RunPendingSends answers: a thread that sends without pause
// would otherwise keep the window thread answering it and never back in its own loop. What
// is left waits for the next pass, which the wake-up left behind brings.
constexpr int kSendsPerPass = 64;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Waits up to kLinger for ready(): a short spin, then the processor is offered to others
// between looks, so that the two sides still take turns when they share one.
template <class Ready>
bool Linger(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + kLinger;
  for (;;) {
    for (int k = 0; k < 32; ++k) {
      if (ready()) return true;
      CpuRelax();
    }
    if (std::chrono::steady_clock::now() >= until) return ready();
    std::this_thread::yield();
  }
}

thread_local std::vector<MSG> t_current;   // messages being handled, innermost last
thread_local bool t_nativeDefault = false;

// Key state: down flags and toggles, from the key messages seen.
bool g_down[256];
bool g_toggle[256];
HWND g_capture = nullptr;

}  // namespace

bool& NativeDefault() { return t_nativeDefault; }

const MSG* CurrentMessage() { return t_current.empty() ? nullptr : &t_current.back(); }

void WakeForHeldInput() {
  if (!plat::IsWindowThread()) return;
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

// Runs the window system's events.
void RunWindowSystemEvents() {
  WakeForHeldInput();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::Timer);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

AppHookFn& CWinAppHook() {
  static AppHookFn hook = nullptr;
  return hook;
}

AppHookFn& TrackerInputHook() {
  static AppHookFn hook = nullptr;
  return hook;
}

void CancelSends(HWND h) {
  SendPacket* cancelled = nullptr;
  SendPacket** tail = &cancelled;
  {
    std::lock_guard<std::mutex> lock(g_qmu);
    for (SendPacket* p = g_sendHead; p;) {
      SendPacket* next = p->next;
      if (p->hwnd == h && Unlink(p)) {
        *tail = p;
        tail = &p->next;
      }
      p = next;
    }
  }
  while (cancelled) {
    SendPacket* next = cancelled->next;
    Complete(cancelled, 0);
    cancelled = next;
  }
}

void EnsureQueue() { ThePump(); }

void SendFromOutside(HWND h, UINT msg, WPARAM wp, LPARAM lp, std::function<void(LRESULT)> reply) {
  if (IsClosing(h)) {
    reply(0);
    return;
  }
  auto* p = new SendPacket;
  p->hwnd = h; p->msg = msg; p->wp = wp; p->lp = lp;
  p->reply = std::move(reply);
  QueueSend(p);
  // The window may have begun to close meanwhile: its cancel may have run before the
  // packet was listed.
  if (IsClosing(h) && Unqueue(p)) Complete(p, 0);
}

bool RunPendingSends() {
  uint64_t drained = 0;
  if (WakeFd() >= 0 && read(WakeFd(), &drained, sizeof drained) < 0) {
  }
  bool any = false;
  int served = 0;
  std::unique_lock<std::mutex> lock(g_qmu);
  // A handler may run a message loop of its own, which takes the sends that come
  // meanwhile; the outer one then goes on where it was.
  const bool outer = g_listening;
  g_listening = true;
  for (;;) {
    if (served == kSendsPerPass) break;
    SendPacket* p = PopFront();
    if (!p && any) {
      // The thread just answered often sends again at once.
      lock.unlock();
      Linger([] { return g_sendCount.load(std::memory_order_acquire) > 0; });
      lock.lock();
      p = PopFront();
    }
    if (!p) break;
    any = true;
    ++served;
    g_listening = false;
    lock.unlock();
    LRESULT r = 0;
    if (Win* w = Find(p->hwnd)) r = Deliver(w, p->msg, p->wp, p->lp, Dispatch::FromLoop);
    lock.lock();
    g_listening = true;
    lock.unlock();
    Complete(p, r);
    lock.lock();
  }
  g_listening = outer;
  const bool wakeLoop = g_sendHead && WakeForSendsLocked();
  lock.unlock();
  if (wakeLoop) WakeLoop();
  return any;
}

int PendingSendFd() { return WakeFd(); }

unsigned QuitRequests() { return g_quitRequests; }

bool CheckWindowThread(const char* call) {
  if (!QCoreApplication::instance() || plat::IsWindowThread()) return true;
  fprintf(stderr, "%s: called outside the window thread; refused\n", call);
  return false;
}

// A handler that fails with an exception gives up the work of its message, and so does
// every handler that sent to it on the way: the failure goes up through nested sends to
// the handler that the event loop called (the outermost one), where the user is told in a
// box and the program goes on with its windows and data as the handlers left them. A
// handler that gives the strong guarantee has then left them as they were. The
// framework's own exception of a refused field has been reported where it was thrown.
namespace {
// Handlers running on this thread since the event loop or the toolkit called in.
thread_local int t_handlers = 0;
// A failure of a nested handler that could not be thrown up to its sender because the
// toolkit's code lies between them (a notification the toolkit raised while a handler
// called it): thrown on to the sender as soon as control is back in handler code.
thread_local std::exception_ptr t_failed;
}  // namespace

void ReportHandlerFailure(std::exception_ptr failure, UINT msg, HWND h) {
  const char* lost = nullptr;
  try {
    std::rethrow_exception(failure);
  } catch (const CUserException&) {
  } catch (const std::bad_alloc&) {
    lost = "メモリが不足しているため、処理を中止しました。";
  } catch (const std::exception& e) {
    fprintf(stderr, "message 0x%x of window %p: %s\n", msg, (void*)h, e.what());
    lost = "内部エラーが発生したため、処理を中止しました。";
  } catch (...) {
    fprintf(stderr, "message 0x%x of window %p: unknown exception\n", msg, (void*)h);
    lost = "内部エラーが発生したため、処理を中止しました。";
  }
  if (lost) AfxMessageBox(plat::Utf8ToSjis(lost).c_str(), MB_OK | MB_ICONSTOP);
}

NewDispatchChain::NewDispatchChain() : handlers_(t_handlers), failed_(std::move(t_failed)) {
  t_handlers = 0;
  t_failed = nullptr;
}

NewDispatchChain::~NewDispatchChain() {
  // Whatever failed inside was reported by the outermost handler of the chain.
  t_handlers = handlers_;
  t_failed = std::move(failed_);
}

namespace {
class WindowLayerApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* e) override {
    // No handler's exception is thrown through the toolkit's code.
    NewDispatchChain chain;
    HandlingInput input(receiver, e);
    KeyArriving(e);
    NoteDelivering(receiver, e);
    if (e->type() == QEvent::Show) HandKeyboardOnAsItLeaves(receiver);
    const bool r = QApplication::notify(receiver, e);
    NoteDelivered(receiver, e);
    return r;
  }
};
}  // namespace

QApplication* NewApplication(int& argc, char** argv) { return new WindowLayerApplication(argc, argv); }

LRESULT Deliver(Win* w, UINT msg, WPARAM wp, LPARAM lp, Dispatch how) {
  if (!w) return 0;
  // The event loop's own dispatch starts a chain of its own, as does any dispatch that
  // no handler is running above.
  std::optional<NewDispatchChain> chain;
  if (how == Dispatch::FromLoop || t_handlers == 0) chain.emplace();
  const bool outermost = chain.has_value();
  ++g_dispatchCount;
  if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) NoteKey(msg, wp);
  MSG m{w->handle, msg, wp, lp, 0, {0, 0}};
  t_current.push_back(m);
  t_nativeDefault = false;
  // While a window handles its close request, sends from other threads do not wait for
  // it: its handler may be waiting for those threads to end.
  const HWND h = w->handle;
  const bool closing = msg == WM_CLOSE && !IsClosing(h);
  if (closing) MarkClosing(h, true);
  struct Leave {
    HWND h;
    bool closing;
    ~Leave() {
      --t_handlers;
      if (closing && Find(h)) MarkClosing(h, false);
      t_current.pop_back();
    }
  } leave{h, closing};
  ++t_handlers;
  const bool failedBefore = (bool)t_failed;
  LRESULT r = 0;
  std::exception_ptr failure;
  try {
    r = w->obj ? w->obj->WindowProc(msg, wp, lp) : DefWindowProc(h, msg, wp, lp);
  } catch (...) {
    failure = std::current_exception();
  }
  // A nested failure held back on its way up counts as this handler's own.
  if (!failure && !failedBefore && t_failed) failure = std::exchange(t_failed, nullptr);
  if (!failure) return r;
  if (how == Dispatch::ToCaller) std::rethrow_exception(failure);
  if (outermost) {
    ReportHandlerFailure(failure, msg, h);
    return 0;
  }
  // A send from handler code: the failure goes on to the sender.
  if (how == Dispatch::Sent) std::rethrow_exception(failure);
  // Called from inside the toolkit: held until control is back in handler code.
  if (!t_failed) t_failed = failure;
  return 0;
}

void NoteKey(UINT msg, WPARAM vk) {
  if (vk >= 256) return;
  bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
  if (down && !g_down[vk]) g_toggle[vk] = !g_toggle[vk];
  g_down[vk] = down;
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) g_down[VK_SHIFT] = down;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) g_down[VK_CONTROL] = down;
}

UINT ModifierFlags() {
  UINT f = 0;
  if (GetKeyState(VK_SHIFT) < 0) f |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) f |= MK_CONTROL;
  Qt::MouseButtons b = QGuiApplication::mouseButtons();
  if (b & Qt::LeftButton) f |= MK_LBUTTON;
  if (b & Qt::RightButton) f |= MK_RBUTTON;
  if (b & Qt::MiddleButton) f |= MK_MBUTTON;
  return f;
}

// Enter and Escape while a combo box shows its list belong to the list: Escape closes it,
// Enter takes the highlighted item and closes it. No dialog, sheet or accelerator sees
// them, so they never press a dialog's default or cancel button. The toolkit closes the
// list before the key itself arrives: a list closed during this key counts as open.
static bool ForOpenComboList(const MSG* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP && msg->message != WM_CHAR) return false;
  if (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE) return false;   // also the characters '\r' and 27
  Win* w = Find(msg->hwnd);
  if (!w || w->kind != Kind::ComboBox) return false;
  return w->listClosing || SendMessage(msg->hwnd, CB_GETDROPPEDSTATE, 0, 0);
}

bool PreTranslate(MSG* msg) {
  if (ForOpenComboList(msg)) return false;
  // The window and its parents, innermost first, then the application.
  for (Win* w = Find(msg->hwnd); w; w = Find(w->parent)) {
    if (w->obj && w->obj->PreTranslateMessage(msg)) return true;
    if (!(w->style & WS_CHILD)) break;   // up to the top-level window
  }
  if (CWinAppHook()) return CWinAppHook()(msg);
  return false;
}

void Notify(Win* w, UINT code) {
  if (!w || !w->parent) return;
  Win* p = Find(w->parent);
  if (!p) return;
  Deliver(p, WM_COMMAND, MAKEWPARAM(w->ctlId, code), (LPARAM)w->handle);
}

}  // namespace plat::gui

using namespace plat::gui;

namespace plat {
bool IsWindowThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

int ProcessPendingEvents() {
  EnsureApplication();
  int before = g_dispatchCount;
  RunWindowSystemEvents();
  return g_dispatchCount - before;
}

void ProcessPaintEvents() {
  EnsureApplication();
  // Only the windows are brought up to date: what the program posted meanwhile (its timers
  // too) waits for the loop that runs after the work, as the user's input does.
  HoldPostedMessages(true);
  struct Release {
    ~Release() { HoldPostedMessages(false); }
  } release;
  ProcessEventsWithoutInput();
}

void PumpMessages(int ms) {
  EnsureApplication();
  QElapsedTimer t;
  t.start();
  // The timers whose tick this pump handled: once its time has passed, a pump ends where
  // one ticks again (a handler slower than its timer would keep it going for ever); the
  // tick waits in the queue for the next loop. What else comes is handled before it ends.
  std::vector<std::pair<HWND, WPARAM>> ticked;
  auto tickedBefore = [&](const MSG& m) {
    return m.message == WM_TIMER && std::find(ticked.begin(), ticked.end(), std::pair{m.hwnd, m.wParam}) != ticked.end();
  };
  for (;;) {
    MSG m;
    for (;;) {
      if (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) break;
      if (tickedBefore(m) && (ms <= 0 || t.elapsed() >= ms)) return;
      if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) break;
      if (m.message == WM_QUIT) { PostQuitMessage((int)m.wParam); return; }
      if (m.message == WM_TIMER && !tickedBefore(m)) ticked.emplace_back(m.hwnd, m.wParam);
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    if (ms <= 0 || t.elapsed() >= ms) return;
    QThread::msleep(2);
  }
}
}  // namespace plat

namespace plat::gui {
namespace {
// Queues a posted message; false when the queue is full (the quit message always goes).
bool Queue(HWND hwnd, UINT msg, WPARAM w, LPARAM l, bool bounded, DWORD time = 0) {
  Pump* pump = ThePump();
  {
    std::lock_guard<std::mutex> lock(g_qmu);
    if (bounded && g_queue.size() >= kMaxQueued && !(hwnd == nullptr && msg == WM_QUIT)) return false;
    g_queue.push_back(MSG{hwnd, msg, w, l, time, {0, 0}});
  }
  QCoreApplication::postEvent(pump, new QEvent(kWake));
  return true;
}
}  // namespace

void HoldPostedMessages(bool hold) {
  g_holdPosted += hold ? 1 : -1;
  if (g_holdPosted > 0) return;
  for (; g_heldWakes > 0; --g_heldWakes) QCoreApplication::postEvent(ThePump(), new QEvent(kWake));
}

bool QueueHasRoom() {
  std::lock_guard<std::mutex> lock(g_qmu);
  return g_queue.size() < kMaxQueued;
}

bool PostFromOutside(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // The reader looked for room just before; a post of this program's own threads in
  // between may take the queue a little past its bound, never a message lost.
  return IsLive(hwnd) && Queue(hwnd, msg, w, l, false, msg == WM_CLOSE ? kCloseFromOutside : 0);
}
}  // namespace plat::gui

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (hwnd) {
    if (IsProxyHandle(hwnd)) return ProxyPost(hwnd, msg, w, l) ? TRUE : FALSE;
    if (!IsLive(hwnd)) return FALSE;
  }
  return Queue(hwnd, msg, w, l, true) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, (WPARAM)exitCode, 0); }

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  if (plat::IsWindowThread()) {
    Win* win = Find(hwnd);
    if (!win) return 0;
    if (win->kind == Kind::Proxy) return ProxySend(hwnd, msg, w, l);
    return Deliver(win, msg, w, l, Dispatch::Sent);
  }
  if (IsProxyHandle(hwnd)) return ProxySend(hwnd, msg, w, l);
  // From another thread: the window thread handles it; we wait, unless the window is
  // closing or goes away meanwhile (a window thread that waits for us while it closes
  // must not wait forever).
  if (IsClosing(hwnd)) return 0;
  Waiter& waiter = ThisThreadWaiter();
  SendPacket p;
  p.hwnd = hwnd; p.msg = msg; p.wp = w; p.lp = l;
  p.waiter = &waiter;
  QueueSend(&p);
  // Its cancel may have run before the packet was queued.
  if (IsClosing(hwnd) && Unqueue(&p)) return 0;
  Linger([&] { return p.done.load(std::memory_order_acquire); });
  std::unique_lock<std::mutex> lock(waiter.mu);
  while (!p.done.load(std::memory_order_acquire)) {
    if (waiter.cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return p.done.load(); })) break;
    lock.unlock();
    if (IsClosing(hwnd) && Unqueue(&p)) return 0;
    lock.lock();
  }
  // Answered: the window thread let go of the waiter's mutex before we got it.
  return p.result;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  plat::EnsureApplication();
  // Sends from other threads and programs come before any posted message.
  if (g_sendCount.load(std::memory_order_acquire) > 0 && plat::IsWindowThread()) RunPendingSends();
  if (TakePosted(msg, hwnd, first, last, (remove & PM_REMOVE) != 0)) return TRUE;
  // Nothing posted: let the window system deliver its input, then look again; a window
  // with an invalid part gets WM_PAINT as on Windows.
  if (plat::IsWindowThread()) LoopLooksForInput();
  RunWindowSystemEvents();
  if (TakePosted(msg, hwnd, first, last, (remove & PM_REMOVE) != 0)) return TRUE;
  HWND inv = nullptr;
  if ((!first && !last) || (WM_PAINT >= first && WM_PAINT <= last)) {
    if (AnyInvalid(&inv) && (!hwnd || inv == hwnd)) {
      *msg = MSG{inv, WM_PAINT, 0, 0, 0, {0, 0}};
      return TRUE;
    }
  }
  return FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  for (;;) {
    if (PeekMessage(msg, hwnd, first, last, PM_REMOVE)) return msg->message != WM_QUIT;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

BOOL TranslateMessage(const MSG* msg) {
  // Character messages come with the key events of the window system; a posted key
  // message has none to add.
  return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN);
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    ((TIMERPROC)msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, 0);
    return 0;
  }
  Win* w = Find(msg->hwnd);
  if (!w) return 0;
  // Another program's close request does nothing while long work holds the program's
  // windows, as the window manager's close: the work is not ended under itself.
  if (msg->message == WM_CLOSE && msg->time == plat::gui::kCloseFromOutside && plat::gui::LongWorkRuns()) return 0;
  if (msg->message == WM_PAINT) {
    PaintNow(w);
    return 0;
  }
  return Deliver(w, msg->message, msg->wParam, msg->lParam, Dispatch::FromLoop);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  return proc ? proc(hwnd, msg, w, l) : DefWindowProc(hwnd, msg, w, l);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  Win* win = Find(hwnd);
  if (!win) return 0;
  switch (win->kind) {
    case Kind::Static: case Kind::Edit: case Kind::Button: case Kind::ListBox:
    case Kind::ComboBox: case Kind::ScrollBar: case Kind::UpDown: case Kind::Progress:
      return ControlProc(win, msg, w, l);
    default: break;
  }
  switch (msg) {
    case WM_CLOSE:
      // A dialog closes as if its cancel button was pressed.
      if (win->kind == Kind::Dialog) SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
      else DestroyWindow(hwnd);
      return 0;
    case DM_GETDEFID:
      return win->kind == Kind::Dialog ? MAKELPARAM(win->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (win->kind == Kind::Dialog) win->defId = (int)w;
      return TRUE;
    case WM_SETTEXT: {
      win->text = l ? (const char*)l : "";
      if (win->widget && win->widget->isWindow()) {
        win->widget->setWindowTitle(CaptionText(win->text));
        RegisterTopLevel(win);   // other programs find it by its new title
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buf = (char*)l;
      int size = (int)w;
      if (!buf || size <= 0) return 0;
      size_t n = plat::SjisCutLength(win->text.c_str(), (size_t)size - 1);
      memcpy(buf, win->text.data(), n);
      buf[n] = 0;
      return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH:
      return (LRESULT)win->text.size();
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;   // the painter erased already (paint.cpp)
    case WM_SETCURSOR:
      // The parent may set it first; else the window's own cursor.
      if (win->parent && (win->style & WS_CHILD))
        if (SendMessage(win->parent, WM_SETCURSOR, w, l)) return TRUE;
      if (LOWORD((uintptr_t)l) == HTCLIENT) DefaultSetCursor(win);
      return FALSE;
    case WM_DRAWITEM: {
      auto* dis = (DRAWITEMSTRUCT*)l;
      if (Win* c = Find(dis ? dis->hwndItem : nullptr); c && c->obj) {
        if (auto* b = dynamic_cast<CButton*>(c->obj)) b->DrawItem(dis);
        else if (auto* lb = dynamic_cast<CListBox*>(c->obj)) lb->DrawItem(dis);
      }
      return TRUE;
    }
    case WM_MEASUREITEM: {
      auto* mis = (MEASUREITEMSTRUCT*)l;
      if (HWND c = GetDlgItem(hwnd, mis ? (int)mis->CtlID : 0))
        if (Win* cw = Find(c); cw && cw->obj)
          if (auto* lb = dynamic_cast<CListBox*>(cw->obj)) lb->MeasureItem(mis);
      return TRUE;
    }
    case WM_SYSCOMMAND:
      if ((w & 0xFFF0) == SC_CLOSE) PostMessage(hwnd, WM_CLOSE, 0, 0);
      else if ((w & 0xFFF0) == SC_MINIMIZE) ShowWindow(hwnd, SW_MINIMIZE);
      else if ((w & 0xFFF0) == SC_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      else if ((w & 0xFFF0) == SC_RESTORE) ShowWindow(hwnd, SW_RESTORE);
      return 0;
    case WM_MOUSEWHEEL:
      // Unhandled wheel turns go to the parent, as on Windows.
      if (win->parent && (win->style & WS_CHILD)) return SendMessage(win->parent, msg, w, l);
      return 0;
  }
  return 0;
}

// ---- Timers ---------------------------------------------------------------------------------

uintptr_t SetTimer(HWND hwnd, uintptr_t id, UINT elapse, TIMERPROC proc) {
  plat::EnsureApplication();
  if (!CheckWindowThread("SetTimer")) return 0;
  Win* w = Find(hwnd);
  if (hwnd && !w) return 0;
  static std::map<uintptr_t, QTimer*> threadTimers;
  static uintptr_t nextThreadTimer = 0x7F00;
  if (!w && !id) id = ++nextThreadTimer;
  auto& timers = w ? w->timers : threadTimers;
  QTimer*& t = timers[id];
  if (!t) {
    t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [hwnd, id, proc] {
      // One WM_TIMER at a time in the queue, as Windows keeps it.
      {
        std::lock_guard<std::mutex> lock(g_qmu);
        for (const MSG& q : g_queue)
          if (q.hwnd == hwnd && q.message == WM_TIMER && q.wParam == id) return;
      }
      PostMessage(hwnd, WM_TIMER, id, (LPARAM)proc);
    });
  }
  t->start((int)std::max<UINT>(elapse, 1));
  return id;
}

BOOL KillTimer(HWND hwnd, uintptr_t id) {
  if (!CheckWindowThread("KillTimer")) return FALSE;
  Win* w = Find(hwnd);
  if (!w) return FALSE;
  auto it = w->timers.find(id);
  if (it == w->timers.end()) return FALSE;
  delete it->second;
  w->timers.erase(it);
  // A WM_TIMER already queued for it is dropped.
  std::lock_guard<std::mutex> lock(g_qmu);
  for (auto q = g_queue.begin(); q != g_queue.end();)
    q = (q->hwnd == hwnd && q->message == WM_TIMER && q->wParam == id) ? g_queue.erase(q) : q + 1;
  return TRUE;
}

// ---- Capture and keys ------------------------------------------------------------------------

HWND SetCapture(HWND hwnd) {
  if (!CheckWindowThread("SetCapture")) return nullptr;
  HWND old = g_capture;
  Win* w = Find(hwnd);
  if (!w || !w->client) return old;
  if (old && old != hwnd) {
    if (Win* o = Find(old); o && o->client && QWidget::mouseGrabber() == o->client) o->client->releaseMouse();
  }
  g_capture = hwnd;
  // Headless platforms have no pointer to grab; the capture is kept all the same.
  if (w->client->isVisible() && QGuiApplication::platformName() != "offscreen") w->client->grabMouse();
  return old;
}

BOOL ReleaseCapture() {
  if (!CheckWindowThread("ReleaseCapture")) return FALSE;
  HWND old = g_capture;
  g_capture = nullptr;
  if (Win* o = Find(old)) {
    if (o->client && QWidget::mouseGrabber() == o->client) o->client->releaseMouse();
    Deliver(o, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() {
  if (g_capture && !Find(g_capture)) g_capture = nullptr;
  return g_capture;
}

short GetKeyState(int vk) {
  if (vk < 0 || vk >= 256) return 0;
  bool down = g_down[vk];
  if (QCoreApplication::instance()) {
    Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
    if (vk == VK_SHIFT && (m & Qt::ShiftModifier)) down = true;
    if (vk == VK_CONTROL && (m & Qt::ControlModifier)) down = true;
    if (vk == VK_MENU && (m & Qt::AltModifier)) down = true;
    Qt::MouseButtons b = QGuiApplication::mouseButtons();
    if (vk == VK_LBUTTON && (b & Qt::LeftButton)) down = true;
    if (vk == VK_RBUTTON && (b & Qt::RightButton)) down = true;
    if (vk == VK_MBUTTON && (b & Qt::MiddleButton)) down = true;
  }
  return (short)((down ? 0x8000 : 0) | (g_toggle[vk] ? 1 : 0));
}

short GetAsyncKeyState(int vk) { return GetKeyState(vk) & (short)0x8000; }

void MessageBeepDefault() { QApplication::beep(); }
