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
#include <vector>

#include "internal.h"
#include "plat/window.h"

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

class InputGate : public QObject {
 public:
  int draining = 0;
  // The windows held off by each long work running, innermost last.
  std::vector<std::vector<QPointer<QWidget>>> heldOff;
  // Questions just shown: the time each came on the screen, -1 until it did.
  struct Question {
    QPointer<QWidget> top;
    qint64 shownAt = -1;
  };
  std::vector<Question> questions;
  QElapsedTimer clock;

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
    if (!drop) return IsClick(e->type()) && !questions.empty() && TooSoon(o);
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

  void Guard(QWidget* top, qint64 shownAt) {
    Forget();
    for (Question& q : questions)
      if (q.top == top) {
        q.shownAt = shownAt;
        return;
      }
    questions.push_back(Question{top, shownAt});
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
      if (q.shownAt < 0 && q.top && q.top->windowHandle() == window) q.shownAt = clock.elapsed();
  }
  bool TooSoon(QObject* o) {
    Forget();
    for (const Question& q : questions)
      if (IsOf(o, q.top)) return q.shownAt < 0 || clock.elapsed() - q.shownAt < kReactionMs;
    return false;
  }
  // Questions gone or long on the screen need no more looks.
  void Forget() {
    const qint64 now = clock.elapsed();
    std::erase_if(questions, [now](const Question& q) {
      return !q.top || (q.shownAt >= 0 && now - q.shownAt >= kReactionMs);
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
  gate->Guard(box->window(), shownNow ? gate->clock.elapsed() : -1);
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
