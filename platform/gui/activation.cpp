// Which window holds the keyboard when a top-level window goes away.
//
// A window manager handles a new window in its own time: it may map and focus a dialog
// that the program has closed already, and the window system then reports the closed
// window as the active one, with no focus widget at all, so keys go nowhere. A hidden
// window never keeps the activation: it passes to the window a user would type in next,
// the open modal dialog if there is one, else the closed window's owner, else the last
// shown window that was active.
//
// The application's record of the focus window can also go stale the other way: a dialog
// shown and closed before the window manager mapped it still has its activation request
// under way, and the answer makes the closed dialog the focus window though the window
// system's input focus never left its owner. Keys then go to the focus control of the
// hidden dialog (an edit field there takes Delete and the arrows before any accelerator),
// and a request to activate the owner changes nothing, the owner being active already in
// the window system's eyes. The hand-over then tells the application what the window
// system holds.
#include <cstdlib>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include "internal.h"

#if ULDRA_HAVE_XCB
#include <xcb/xcb.h>
#endif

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

// True when the window system's input focus is on `w`'s own window already; the
// application is then told so by the focus-in event the window system would have sent,
// had the focus moved.
bool SyncFocusWithWindowSystem(QWidget* w) {
#if ULDRA_HAVE_XCB
  auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x ? x->connection() : nullptr;
  QWindow* native = w->windowHandle();
  if (!c || !native) return false;
  const xcb_window_t id = (xcb_window_t)native->winId();
  // The server is held between the question and the event, so the event comes after every
  // focus change made before it and before any made after it: it never tells an old state.
  xcb_grab_server(c);
  xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const bool holds = r && r->focus == id;
  free(r);
  if (holds) {
    xcb_focus_in_event_t in{};
    in.response_type = XCB_FOCUS_IN;
    in.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    in.event = id;
    in.mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(c, 0, id, XCB_EVENT_MASK_FOCUS_CHANGE, reinterpret_cast<const char*>(&in));
  }
  xcb_ungrab_server(c);
  xcb_flush(c);
  return holds;
#else
  (void)w;
  return false;
#endif
}

void HandOver(QWidget* leaving) {
  QWidget* heir = Heir(leaving);
  if (!heir) return;
  // The application's own record at once, the window manager's on request.
  QApplication::setActiveWindow(heir);
  const bool stale = leaving->windowHandle() && QGuiApplication::focusWindow() == leaving->windowHandle();
  if (stale && SyncFocusWithWindowSystem(heir)) return;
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
