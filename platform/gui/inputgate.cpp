// The gate of the window system's input: an application-wide filter that drops clicks and
// keys while the program drains what came before a box, and those aimed at the windows long
// work has held off. Only input the window system gave (spontaneous events) is judged. A key
// let go is never lost to the program's key table, whatever the gate drops.
#include "plat/inputgate.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "internal.h"
#include "plat/window.h"
#if ULDRA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace plat::gui {
namespace {

bool IsUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

bool IsClick(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// Whether o is the top-level window w or one of its widgets.
bool IsOf(QObject* o, const QWidget* w) {
  if (!w) return false;
  if (auto* ow = qobject_cast<QWidget*>(o)) return ow->window() == w;
  return w->windowHandle() == o;
}

// How long a question takes no click once it is on the screen (milliseconds): a click that
// comes sooner was aimed before the user could see it, mostly at what was there before.
constexpr qint64 kReactionMs = 500;

// The X server's clock, read on a connection of our own so that the toolkit's is never
// waited on or given events it did not ask for: a property change on a private window
// comes back with the server's time. A click carries its time on that clock, stamped when
// the user gave it; the program may handle it much later when it is busy.
class ServerClock {
 public:
  ~ServerClock() {
#if ULDRA_HAVE_XCB
    if (c_) xcb_disconnect(c_);
#endif
  }
  // The server's time now (milliseconds, wrapping at 2^32); false where there is no X server.
  bool Now(uint32_t* t) {
#if ULDRA_HAVE_XCB
    if (!Open()) return false;
    const char nothing = 0;
    xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, atom_, XCB_ATOM_STRING, 8, 0, &nothing);
    xcb_flush(c_);
    while (xcb_generic_event_t* ev = xcb_wait_for_event(c_)) {
      const bool ours = (ev->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                        reinterpret_cast<xcb_property_notify_event_t*>(ev)->window == window_;
      if (ours) *t = reinterpret_cast<xcb_property_notify_event_t*>(ev)->time;
      std::free(ev);
      if (ours) return true;
    }
    // The connection broke: the program's clock judges from now on.
    failed_ = true;
#else
    (void)t;
#endif
    return false;
  }

 private:
#if ULDRA_HAVE_XCB
  bool Open() {
    if (c_) return !failed_;
    if (failed_ || QGuiApplication::platformName() != "xcb") return false;
    int screenNo = 0;
    c_ = xcb_connect(nullptr, &screenNo);
    if (xcb_connection_has_error(c_)) return !(failed_ = true);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
    for (int i = 0; i < screenNo && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) return !(failed_ = true);
    window_ = xcb_generate_id(c_);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, it.data->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    static const char kName[] = "ULDRA_SERVER_TIME";
    xcb_intern_atom_reply_t* a =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof kName - 1, kName), nullptr);
    if (!a) return !(failed_ = true);
    atom_ = a->atom;
    std::free(a);
    return true;
  }
  xcb_connection_t* c_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_atom_t atom_ = 0;
#endif
  bool failed_ = false;
};

class InputGate : public QObject {
 public:
  int draining = 0;
  // The windows held off by each long work running, innermost last.
  std::vector<std::vector<QPointer<QWidget>>> heldOff;
  // Questions just shown: the time each came on the screen, -1 until it did; where there is
  // an X server, also the server's time then, against which a click's own time is judged.
  struct Question {
    QPointer<QWidget> top;
    qint64 shownAt = -1;
    bool onServerClock = false;
    uint32_t serverShownAt = 0;
  };
  std::vector<Question> questions;
  QElapsedTimer clock;
  ServerClock server;

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Expose && !questions.empty()) NoteExposed(o);
    // The window manager's close (title-bar button, Alt+F4) of a window the work holds off
    // does nothing, as for a disabled window: the work goes on with its windows.
    if (e->type() == QEvent::Close && e->spontaneous() && !heldOff.empty() && HeldOff(o)) {
      e->ignore();
      return true;
    }
    if (!e->spontaneous() || !IsUserInput(e->type())) return false;
    bool drop = draining > 0 || (!heldOff.empty() && HeldOff(o));
    if (!drop) return IsClick(e->type()) && !questions.empty() && TooSoon(o, static_cast<QInputEvent*>(e)->timestamp());
    // A key let go answers nothing, but the key is up: Ctrl or Shift released during long
    // work or before a box was drawn must not stay down for GetKeyState (Tab, clicks).
    if (e->type() == QEvent::KeyRelease) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (!k->isAutoRepeat())
        if (const int vk = VkFromQt(k->key())) NoteKey(WM_KEYUP, (WPARAM)vk);
    }
    return true;
  }

  // A loop that waits for the user (a box's, a dialog's, a message loop) entered from a
  // handler that the drop ran lifts the drop: the user answers that box with input given
  // after the drop began, and its posted messages run.
  void LoopWaits() {
    if (draining <= 0) return;
    draining = 0;
    HoldPostedMessages(false);
  }

  void Guard(QWidget* top, bool shownNow) {
    Forget();
    Question* q = nullptr;
    for (Question& each : questions)
      if (each.top == top) q = &each;
    if (!q) q = &questions.emplace_back(Question{top});
    q->shownAt = -1;
    q->onServerClock = false;
    if (shownNow) Shown(*q);
  }

 private:
  bool HeldOff(QObject* o) const {
    for (const auto& windows : heldOff)
      for (const QPointer<QWidget>& w : windows)
        if (IsOf(o, w)) return true;
    return false;
  }
  void NoteExposed(QObject* o) {
    auto* window = qobject_cast<QWindow*>(o);
    if (!window || !window->isExposed()) return;
    for (Question& q : questions)
      if (q.shownAt < 0 && q.top && q.top->windowHandle() == window) Shown(q);
  }
  void Shown(Question& q) {
    q.shownAt = clock.elapsed();
    q.onServerClock = server.Now(&q.serverShownAt);
  }
  bool TooSoon(QObject* o, quint64 clickTime) {
    Forget();
    for (Question& q : questions) {
      if (!IsOf(o, q.top)) continue;
      if (q.shownAt < 0) return true;
      // The program's clock says only when the click was handled, which under load is long
      // after the user gave it.
      if (!q.onServerClock || clickTime == 0) return clock.elapsed() - q.shownAt < kReactionMs;
      if (ClickTooSoon((uint32_t)clickTime, q.serverShownAt, kReactionMs)) return true;
      // The user has seen it: later clicks are no nearer to its coming.
      q.top = nullptr;
      return false;
    }
    return false;
  }
  // Questions gone or long on the screen need no more looks. On the server's clock a
  // question stays until a click on it came late enough: the program's clock cannot say
  // when the clicks still waiting for the program were given.
  void Forget() {
    const qint64 now = clock.elapsed();
    std::erase_if(questions, [now](const Question& q) {
      return !q.top || (q.shownAt >= 0 && !q.onServerClock && now - q.shownAt >= kReactionMs);
    });
  }
};

InputGate* Gate() {
  static InputGate* gate = [] {
    plat::EnsureApplication();
    auto* g = new InputGate;
    g->clock.start();
    qApp->installEventFilter(g);
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(qApp->thread()))
      QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, g, [g] { g->LoopWaits(); });
    return g;
  }();
  return gate;
}

}  // namespace

void TakeInputOnceDrawn(QWidget* box) {
  QPointer<QWidget> top = box ? box->window() : nullptr;
  QElapsedTimer clock;
  clock.start();
  while (top && top->isVisible() && !(top->windowHandle() && top->windowHandle()->isExposed()) &&
         clock.elapsed() < 1000) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(2);
  }
  if (top && top->isVisible()) top->repaint();
  plat::DropPendingInput();
}

void TakeNoHastyClicks(QWidget* box, bool shownNow) {
  if (!box) return;
  InputGate* gate = Gate();
  gate->Guard(box->window(), shownNow);
}

bool ClickTooSoon(uint32_t clickTime, uint32_t shownTime, int64_t reactionMs) {
  // The difference on the wrapping clock: a click stamped before the box came is negative.
  return (int64_t)(int32_t)(clickTime - shownTime) < reactionMs;
}

}  // namespace plat::gui

namespace plat {

void DropPendingInput() {
  gui::InputGate* gate = gui::Gate();
  // Posted messages are held while the gate drains. The state before is restored on every
  // way out, also where a box shown inside lifted the drop for its loop.
  struct Draining {
    gui::InputGate* gate;
    int before;
    explicit Draining(gui::InputGate* g) : gate(g), before(g->draining) {
      if (gate->draining++ == 0) gui::HoldPostedMessages(true);
    }
    ~Draining() {
      const bool held = gate->draining > 0;
      gate->draining = before;
      if (held != (before > 0)) gui::HoldPostedMessages(before > 0);
    }
  } draining(gate);
  gui::WakeForHeldInput();
  // A round trip to the window system brings what it had for the program; all of it is
  // delivered here and dropped. The toolkit's pass that delivers it does not wait for more:
  // a loop that does was entered by a handler run here (a box), and takes its input.
  QGuiApplication::sync();
}

InputHeldOff::InputHeldOff() {
  std::vector<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
  gui::Gate()->heldOff.push_back(std::move(windows));
}

InputHeldOff::~InputHeldOff() {
  DropPendingInput();
  gui::Gate()->heldOff.pop_back();
}

}  // namespace plat
