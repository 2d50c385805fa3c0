// The gate of the window system's input: an application-wide filter that drops clicks and
// keys while the program drains what came before a box, and those aimed at the windows long
// work has held off. Only input the window system gave (spontaneous events) is judged.
#include "plat/inputgate.h"

#include <QApplication>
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

class InputGate : public QObject {
 public:
  int draining = 0;
  // The windows held off by each long work running, innermost last.
  std::vector<std::vector<QPointer<QWidget>>> heldOff;

  bool eventFilter(QObject* o, QEvent* e) override {
    if (!e->spontaneous() || !IsUserInput(e->type())) return false;
    if (draining > 0) return true;
    return !heldOff.empty() && HeldOff(o);
  }

 private:
  bool HeldOff(QObject* o) const {
    QWidget* top = nullptr;
    if (auto* w = qobject_cast<QWidget*>(o)) top = w->window();
    for (const auto& windows : heldOff)
      for (const QPointer<QWidget>& w : windows) {
        if (!w) continue;
        if (top ? w == top : w->windowHandle() == o) return true;
      }
    return false;
  }
};

InputGate* Gate() {
  static InputGate* gate = [] {
    plat::EnsureApplication();
    auto* g = new InputGate;
    qApp->installEventFilter(g);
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

}  // namespace plat::gui

namespace plat {

void DropPendingInput() {
  gui::InputGate* gate = gui::Gate();
  ++gate->draining;
  gui::HoldPostedMessages(true);
  // A round trip to the window system brings what it had for the program; all of it is
  // delivered here and dropped.
  QGuiApplication::sync();
  gui::HoldPostedMessages(false);
  --gate->draining;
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
