// The owner of the order of input (inputorder.h): the one filter of the X server's events
// and the one filter of the toolkit's input events, each running the rules in the order of
// the table in platform/gui/README.md "The order of input".
#include "inputorder.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <iterator>

#include "internal.h"
#include "plat/window.h"

namespace plat::gui {

InputGate* NewInputGate(QObject* owner);   // inputgate.cpp

namespace {

#if ULDRA_HAVE_XCB
// The X server's events, as each is read, before the toolkit and the input method see it.
// A rule that takes the event (true) ends the walk: the event waits, is held, or goes.
struct ServerRule {
  const char* what;
  bool (*take)(xcb_generic_event_t* ev);
};
constexpr ServerRule kServerRules[] = {
    // Not a rule of the table: the input method's answers to the keys read before a click
    // reach the field they were typed into before the click can move the keyboard.
    {"the input method's answers before a click", &ImeAnswersBeforeAClick},
    // Rule 6's clock: the server's stamp of a question's first picture.
    {"the time a question was drawn", &SeeQuestionDrawn},
    // Rule 1: the repeats and release of the key waited for go on. Rule 2: any other key
    // or click, while a key is waited for, events wait, or the window manager deals with its
    // key, goes into the queue. Rule 4: keys held for a dialog being opened. What leaves the
    // queue is judged from the next rule on (InputOrder::GoOn).
    {"the queue and the dialogs' holds", &TakeForQueueOrDialog},
    // The half-width/full-width key switches the focused field's input method (imm.cpp).
    {"the input method's switch", &TakeImeToggle},
    // Rule 2's last case: the window manager took a key at one of ours (Alt+F4); its close
    // requests and the time of the user's input they carry.
    {"the window manager's keys and close requests", &SeeWindowManager},
    // Rule 5: a key at a window that has gone goes to the window under it; the server's
    // repeats told from keys typed again.
    {"keys at windows that have gone, and the server's repeats", &SeeServerKey},
    // Rule 3: a command key at a window that takes keys is waited for.
    {"command keys waited for", &WaitForCommandKey},
};
#endif

}  // namespace

InputOrder::InputOrder() = default;

InputOrder* InputOrder::made_ = nullptr;

InputOrder& InputOrder::Of() {
  if (!made_) {
    plat::EnsureApplication();
    // Known before anything it makes sends an event through the application's notify.
    made_ = new InputOrder;
    made_->gate = NewInputGate(made_);
    qApp->installEventFilter(made_);
    qApp->installNativeEventFilter(made_);
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(qApp->thread()))
      QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, made_, [] { made_->LoopWaits(); });
  }
  return *made_;
}

bool InputOrder::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
#if ULDRA_HAVE_XCB
  if (type != "xcb_generic_event_t") return false;
  auto* ev = static_cast<xcb_generic_event_t*>(message);
  for (const ServerRule& rule : kServerRules)
    if (rule.take(ev)) return true;
  return false;
#else
  (void)type, (void)message;
  return false;
#endif
}

QWindow* WindowOf(WId id) {
  for (QWindow* w : QGuiApplication::allWindows())
    if (w->handle() && w->winId() == id) return w;
  return nullptr;
}

#if ULDRA_HAVE_XCB
void InputOrder::GoOn(xcb_generic_event_t* ev) {
  const ServerRule* rule = std::begin(kServerRules);
  while (rule != std::end(kServerRules) && rule->take != &TakeForQueueOrDialog) ++rule;
  for (++rule; rule < std::end(kServerRules); ++rule)
    if (rule->take(ev)) return;
  HandToToolkit(ev);
}
#endif

// The toolkit's input events: rules 6 and 7 (drops before a question, during long work, while
// what came before a box is drained) first; then rule 2 for what the toolkit read before a
// rule held what came before it (after a box's answer), rule 5's keys at a window that has
// gone, and a key held down that stays the window's it was pressed in.
bool InputOrder::eventFilter(QObject* o, QEvent* e) { return GateTakes(o, e) || QueueTakes(o, e) || OwnerTakes(o, e); }

// A loop is about to wait for the user: a drain a handler began ends, then what waited for a
// box's call goes on.
void InputOrder::LoopWaits() {
  GateLoopWaits();
  OwnerLoopWaits();
}

}  // namespace plat::gui
