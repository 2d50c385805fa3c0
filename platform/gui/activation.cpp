// Which window holds the keyboard when a top-level window goes away.
//
// A window manager handles a new window in its own time: it may map and focus a dialog
// that the program has closed already, and the window system then reports the closed
// window as the active one, with no focus widget at all, so keys go nowhere. A hidden
// window never keeps the activation: it passes to the window a user would type in next,
// the open modal dialog if there is one, else the closed window's owner, else the last
// shown window that was active.
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include "internal.h"

namespace plat::gui {
namespace {

QPointer<QWidget>& LastShownActive() {
  static QPointer<QWidget> last;
  return last;
}

QWidget* WidgetOf(QWindow* native) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == native) return w;
  return nullptr;
}

bool CanTakeOver(const QWidget* w, const QWidget* leaving) {
  return w && w != leaving && w->isWindow() && w->isVisible() && !w->isMinimized() &&
         !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus) &&
         !w->testAttribute(Qt::WA_ShowWithoutActivating);
}

QWidget* Heir(QWidget* leaving) {
  if (QWidget* modal = QApplication::activeModalWidget(); CanTakeOver(modal, leaving)) return modal;
  for (QWidget* p = leaving->parentWidget(); p; p = p->parentWidget()) {
    QWidget* top = p->window();
    if (CanTakeOver(top, leaving)) return top;
    p = top;
  }
  QWidget* last = LastShownActive();
  return CanTakeOver(last, leaving) ? last : nullptr;
}

void HandOver(QWidget* leaving) {
  QWidget* heir = Heir(leaving);
  if (!heir) return;
  // The application's own record at once, the window manager's on request.
  QApplication::setActiveWindow(heir);
  heir->activateWindow();
}

}  // namespace

void WatchActivation() {
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* now) {
    QWidget* w = now ? WidgetOf(now) : nullptr;
    if (!w) return;
    if (w->isVisible()) LastShownActive() = w;
    else HandOver(w);
  });
}

void LeaveActivation(QWidget* hidden) {
  if (!hidden || !hidden->isWindow() || hidden->isVisible()) return;
  const bool holds = QApplication::activeWindow() == hidden ||
                     (hidden->windowHandle() && QGuiApplication::focusWindow() == hidden->windowHandle());
  if (holds) HandOver(hidden);
}

}  // namespace plat::gui
