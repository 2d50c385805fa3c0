// The gate of the window system's input: an application-wide filter that drops clicks and
// keys while the program drains what came before a box, and those aimed at the windows long
// work has held off. Only input the window system gave (spontaneous events) is judged. A key
// let go is never lost to the program's key table, whatever the gate drops.
#include "plat/inputgate.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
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
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "inputorder.h"
#include "internal.h"
#include "plat/servertime.h"
#include "plat/hooks.h"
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

bool IsKey(QEvent::Type t) { return t == QEvent::KeyPress || t == QEvent::KeyRelease; }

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

// The X server's clock, where the program runs on one: a click carries its time on that
// clock, stamped when the user gave it; the program may handle it much later when it is busy.
class ServerClock {
 public:
  bool Now(uint32_t* t) {
#if ULDRA_HAVE_XCB
    if (QGuiApplication::platformName() != "xcb") return false;
    return clock_.Now(t);
#else
    (void)t;
    return false;
#endif
  }

 private:
#if ULDRA_HAVE_XCB
  plat::XServerClock clock_;
#endif
};

}  // namespace

// How long before they were drawn a test has questions taken as drawn; 0 in the programs.
static int64_t DrawnEarlierMs() {
  const plat::hook::DialogHooks* k = plat::hook::Hooks(plat::hook::g_dialogs);
  return k ? k->questionsDrawnEarlierMs() : 0;
}

class InputGate : public QObject {
 public:
  int draining = 0;
  // The windows held off by each long work running, innermost last.
  std::vector<std::vector<QPointer<QWidget>>> heldOff;
  // Questions just shown: the time each was first drawn on the screen, once it was;
  // where there is an X server, also the server's time then, against which a click's own
  // time is judged.
  struct Question {
    QPointer<QWidget> top;
    // How long after its first picture the box takes a click: a question's reaction time;
    // none for another dialog (only its clicks are judged, never its keys).
    qint64 reactionMs = kReactionMs;
    bool drawn = false;
    qint64 shownAt = 0;     // once drawn
    bool painted = false;   // painted, maybe not yet on the server
    bool onServerClock = false;
    bool stampAsked = false;    // the stamp was asked for ahead of its first picture
    bool stampComing = false;   // the server's stamp of its drawing is on its way
    uint32_t serverShownAt = 0;
  };
  std::vector<Question> questions;
  QElapsedTimer clock;
  ServerClock server;

  bool Takes(QObject* o, QEvent* e) {
    // The window manager's close (title-bar button, Alt+F4) of a window the work holds off
    // does nothing, as for a disabled window: the work goes on with its windows.
    if (e->type() == QEvent::Close && e->spontaneous() && !heldOff.empty() && HeldOff(o)) {
      e->ignore();
      return true;
    }
    if (!e->spontaneous() || !IsUserInput(e->type())) return false;
    bool drop = draining > 0 || (!heldOff.empty() && HeldOff(o));
    // A click at a box given once the box was drawn was aimed at it, however late the
    // program reads it: the drain of what came before the box keeps it.
    if (drop && heldOff.empty() && IsClick(e->type()) && GivenOnceDrawn(o, static_cast<QInputEvent*>(e)->timestamp()))
      return false;
    if (!drop) {
      if (IsKey(e->type())) return EarlyKey(o, static_cast<QKeyEvent*>(e));
      return IsClick(e->type()) && !questions.empty() && TooSoon(o, static_cast<QInputEvent*>(e)->timestamp());
    }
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

  void Guard(QWidget* top, qint64 reactionMs = kReactionMs) {
    Forget();
#if ULDRA_HAVE_XCB
    // Known before the question paints: the stamp then costs no round trip.
    if (xcb_connection_t* c = Connection(); c && !drawnAtom_) drawnAtom_ = InternAtom(c, "_ULDRA_QUESTION_DRAWN");
#endif
    Question* q = nullptr;
    for (Question& each : questions)
      if (each.top == top) q = &each;
    if (!q) q = &questions.emplace_back(Question{top});
    q->reactionMs = reactionMs;
    q->drawn = false;
    q->painted = false;
    q->onServerClock = false;
    q->stampAsked = false;
    q->stampComing = false;
  }

  // A widget of a question not yet drawn is about to paint into its window, which the window
  // system shows: the stamp of its drawing goes to the server ahead of the picture, in the
  // same write (the toolkit sends the picture as soon as it is painted). Asked for after the
  // picture, a program held up between the two (a loaded machine) would have the stamp come
  // long after the user saw the question, and drop the clicks given meanwhile.
  void Painting(QObject* o) {
#if ULDRA_HAVE_XCB
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !drawnAtom_) return;
    for (Question& q : questions) {
      if (q.drawn || q.stampAsked || !q.top || w->window() != q.top) continue;
      QWindow* window = q.top->windowHandle();
      xcb_connection_t* c = Connection();
      if (!window || !window->isExposed() || !c) return;
      AskStamp(c, q);
      q.stampAsked = true;   // sent with the picture: not flushed here
    }
#else
    (void)o;
#endif
  }

  // The toolkit painted a widget, or drew a window (painted it and handed the picture to
  // the window system).
  void Delivered(QObject* o, QEvent::Type t) {
    if (t == QEvent::Paint) {
      auto* w = qobject_cast<QWidget*>(o);
      for (Question& q : questions)
        if (!q.drawn && q.top && w && w->window() == q.top) q.painted = true;
      return;
    }
    auto* window = qobject_cast<QWindow*>(o);
    if (!window || !window->isExposed()) return;
    for (Question& q : questions)
      if (!q.drawn && q.painted && q.top && q.top->windowHandle() == window) Drawn(q);
  }
  void DrawnIfPainted(QWidget* top) {
    for (Question& q : questions)
      if (!q.drawn && q.painted && q.top == top) Drawn(q);
  }

 private:
  // Keys pressed at a question before the user could have seen it: each is dropped with its
  // repeats and its release, so that a Return typed twice, or a letter typed just as the
  // question came, answers nothing. By the key's code on the keyboard. A press that is no
  // repeat is the key typed anew: its release went where the program does not see it
  // (another program had the keyboard), and the key is judged as any other.
  std::vector<int> early_;
  bool EarlyKey(QObject* o, QKeyEvent* k) {
    if (questions.empty() && early_.empty()) return false;
    const int code = KeyCodeOf(k);
    auto at = std::find(early_.begin(), early_.end(), code);
    if (at != early_.end() && k->type() == QEvent::KeyPress && !IsRepeatPress(k)) {
      early_.erase(at);
      at = early_.end();
    }
    if (k->type() == QEvent::KeyRelease) {
      if (at == early_.end()) return false;
      if (!k->isAutoRepeat()) {
        early_.erase(at);
        if (const int vk = VkFromQt(k->key())) NoteKey(WM_KEYUP, (WPARAM)vk);
      }
      return true;
    }
    if (at != early_.end()) return true;   // a repeat of such a key
    if (questions.empty() || !TooSoon(o, k->timestamp(), true)) return false;
    early_.push_back(code);
    return true;
  }
  bool HeldOff(QObject* o) const {
    for (const auto& windows : heldOff)
      for (const QPointer<QWidget>& w : windows)
        if (IsOf(o, w)) return true;
    return false;
  }
  // The question's first picture is on its way to the window system: once the server has
  // it, the user may see the question, and the time starts.
  //
  // Its time on the server's clock is the time the server handles a request sent right
  // ahead of the picture on the same connection (Painting), or where none was, right behind
  // it: the server stamps the change of a property of the question's window then, however
  // late the program, busy, reads the stamp. The stamp comes before any click the user gave
  // after the picture, as the server sends its events in order; a click read while it is on
  // its way was given before.
  void Drawn(Question& q) {
    q.drawn = true;
    q.shownAt = clock.elapsed() - DrawnEarlierMs();
#if ULDRA_HAVE_XCB
    // Asked for with the picture: on its way, or come already.
    if (q.stampAsked) return;
    q.onServerClock = false;
    xcb_connection_t* c = Connection();
    if (c && q.top && q.top->windowHandle()) {
      if (!drawnAtom_) drawnAtom_ = InternAtom(c, "_ULDRA_QUESTION_DRAWN");
      if (drawnAtom_) {
        AskStamp(c, q);
        xcb_flush(c);
        return;
      }
    }
#endif
    q.onServerClock = server.Now(&q.serverShownAt);
    q.serverShownAt -= (uint32_t)DrawnEarlierMs();
  }

 public:
#if ULDRA_HAVE_XCB
  // The server's stamp of a question's drawing, read from the window system's events.
  void Stamped(xcb_window_t window, xcb_atom_t atom, uint32_t time) {
    if (!drawnAtom_ || atom != drawnAtom_) return;
    for (Question& q : questions)
      if (q.stampComing && q.top && (xcb_window_t)q.top->winId() == window) {
        q.stampComing = false;
        q.onServerClock = true;
        q.serverShownAt = time - (uint32_t)DrawnEarlierMs();
      }
  }

 private:
  xcb_atom_t drawnAtom_ = XCB_ATOM_NONE;
  static xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != "xcb") return nullptr;
    auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x ? x->connection() : nullptr;
  }
  // The change of a property of the question's window that changes nothing: the server
  // stamps it with its time when it handles it, and tells us (Stamped).
  void AskStamp(xcb_connection_t* c, Question& q) {
    const char nothing = 0;
    xcb_change_property(c, XCB_PROP_MODE_APPEND, (xcb_window_t)q.top->winId(), drawnAtom_, XCB_ATOM_STRING, 8, 0,
                        &nothing);
    q.stampComing = true;
  }
  static xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : (xcb_atom_t)XCB_ATOM_NONE;
    std::free(r);
    return a;
  }
#endif

 public:
  bool TooSoon(QObject* o, quint64 clickTime, bool key = false) {
    Forget();
    for (Question& q : questions) {
      if (!IsOf(o, q.top) || (key && q.reactionMs == 0)) continue;
      if (!q.drawn) return true;
      // The program's clock says only when the click was handled, which under load is long
      // after the user gave it.
      const qint64 sinceDrawn = clock.elapsed() - q.shownAt;
      if (!q.onServerClock || clickTime == 0) return sinceDrawn < q.reactionMs;
      // The program's clock tells how often the server's has wrapped since.
      if (ServerMsBetween(q.serverShownAt, (uint32_t)clickTime, sinceDrawn) < q.reactionMs) return true;
      // The user has seen it: later clicks are no nearer to its coming.
      q.top = nullptr;
      return false;
    }
    return false;
  }
  // A click at box o given, on the server's clock, once o's first picture was there and its
  // reaction time had gone by.
  bool GivenOnceDrawn(QObject* o, quint64 clickTime) const {
    if (clickTime == 0) return false;
    for (const Question& q : questions)
      if (IsOf(o, q.top) && q.drawn && q.onServerClock)
        return ServerMsBetween(q.serverShownAt, (uint32_t)clickTime, clock.elapsed() - q.shownAt) >= q.reactionMs;
    return false;
  }
  // Questions gone or long on the screen need no more looks. On the server's clock a
  // question stays until a click on it came late enough: the program's clock cannot say
  // when the clicks still waiting for the program were given.
  void Forget() {
    const qint64 now = clock.elapsed();
    std::erase_if(questions, [now](const Question& q) {
      return !q.top || (q.drawn && !q.onServerClock && !q.stampComing && now - q.shownAt >= q.reactionMs);
    });
  }
};

namespace {
InputGate* Gate() { return Order().gate; }
}  // namespace

void TakeInputOnceDrawn(QWidget* box) {
  QPointer<QWidget> top = box ? box->window() : nullptr;
  // Its first picture is stamped with the server's time (a question's was already): a click
  // the user gave after it is kept by the drain below.
  if (top) {
    bool guarded = false;
    for (const InputGate::Question& q : Gate()->questions) guarded = guarded || q.top == top;
    if (!guarded) Gate()->Guard(top, 0);
  }
  QElapsedTimer clock;
  clock.start();
  while (top && top->isVisible() && !(top->windowHandle() && top->windowHandle()->isExposed()) &&
         clock.elapsed() < 1000) {
    ProcessEventsWithoutInput();
    QThread::msleep(2);
  }
  if (top && top->isVisible()) {
    top->repaint();
    Gate()->DrawnIfPainted(top);
  }
  plat::DropPendingInput();
}

void TakeNoHastyClicks(QWidget* box) {
  if (!box) return;
  Gate()->Guard(box->window());
}

bool LongWorkRuns() { return InputOrder::Made() && !Gate()->heldOff.empty(); }

bool GateTakes(QObject* o, QEvent* e) { return Gate()->Takes(o, e); }

void GateLoopWaits() { Gate()->LoopWaits(); }

#if ULDRA_HAVE_XCB
// The server's stamps of questions drawn, before the toolkit reads on.
bool SeeQuestionDrawn(xcb_generic_event_t* ev) {
  if ((ev->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
  auto* p = reinterpret_cast<xcb_property_notify_event_t*>(ev);
  Gate()->Stamped(p->window, p->atom, p->time);
  return false;
}
#endif

InputGate* NewInputGate(QObject* owner) {
  auto* g = new InputGate;
  g->setParent(owner);
  g->clock.start();
  return g;
}

void NoteDelivering(QObject* receiver, QEvent* e) {
  if (e->type() == QEvent::Paint && InputOrder::Made() && !Gate()->questions.empty()) Gate()->Painting(receiver);
}

void NoteDelivered(QObject* receiver, QEvent* e) {
  switch (e->type()) {
    case QEvent::Paint:
    case QEvent::Expose:
    case QEvent::UpdateRequest:
      if (InputOrder::Made() && !Gate()->questions.empty()) Gate()->Delivered(receiver, e->type());
      break;
    default:
      break;
  }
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
  // Keys held for a dialog still coming were typed before this, too.
  gui::DropTypeahead();
}

void FetchPendingInput() {
  gui::Gate();
  gui::WakeForHeldInput();
  // The round trip brings what the server sent before it; the toolkit delivers it here.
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
