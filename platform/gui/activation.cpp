// Which window holds the keyboard when a top-level window goes away.
//
// A window manager handles a new window in its own time: it may map and focus a dialog
// that the program has closed already, and the window system then reports the closed
// window as the active one, with no focus widget at all, so keys go nowhere. A hidden
// window never keeps the activation: it passes to the window a user would type in next,
// the open modal dialog if there is one, else the closed window's owner, else the last
// shown window that was active.
//
// On X the toolkit asks the window manager to activate a window with a message to the
// root window, and the X server hands that message back to the program as well; the
// toolkit takes it back as "this window has the keyboard" and from then on gives every
// key the server sends to that window, whichever window the server sent it to. A dialog
// closed before the window manager had even mapped it gets its message back after it is
// gone, and the keys the user types next into the window under it went to the closed
// dialog. That late message is dropped. And where the keyboard is handed back to a window
// that the X server has kept the keyboard in all along, no focus event would ever come
// from the server: the toolkit is told directly.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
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

#if ULDRA_HAVE_XCB
xcb_connection_t* XConnection() {
  auto* x = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x ? x->connection() : nullptr;
}

QWindow* TopLevelWithId(xcb_window_t id) {
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->handle() && w->winId() == id) return w;
  return nullptr;
}

class LateActivationFilter : public QAbstractNativeEventFilter {
 public:
  explicit LateActivationFilter(xcb_atom_t activeWindow) : activeWindow_(activeWindow) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    auto* m = reinterpret_cast<xcb_client_message_event_t*>(ev);
    if (m->type != activeWindow_) return false;
    QWindow* w = TopLevelWithId(m->window);
    return w && !w->isVisible();
  }

 private:
  xcb_atom_t activeWindow_;
};

xcb_atom_t& ActiveWindowAtom() {
  static xcb_atom_t atom = XCB_ATOM_NONE;
  return atom;
}

void DropLateActivations() {
  xcb_connection_t* c = XConnection();
  if (!c) return;
  static const char kName[] = "_NET_ACTIVE_WINDOW";
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
  if (!r) return;
  ActiveWindowAtom() = r->atom;
  free(r);
  qApp->installNativeEventFilter(new LateActivationFilter(ActiveWindowAtom()));
}

// Whether the window the window manager names as the active one is gone from the screen:
// destroyed or unmapped. When the window it focused goes away, the window manager passes
// the focus on by itself; but when that window's owner goes in the same moment (a dialog
// closed right after its message box was answered), the window manager may try the owner,
// already unmapped, and then no window has the keyboard and no focus event will ever come.
bool WindowManagersActiveWindowIsGone() {
  xcb_connection_t* c = XConnection();
  if (!c || ActiveWindowAtom() == XCB_ATOM_NONE) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_get_property_reply_t* p =
      xcb_get_property_reply(c, xcb_get_property(c, 0, root, ActiveWindowAtom(), XCB_ATOM_WINDOW, 0, 1), nullptr);
  xcb_window_t active = XCB_WINDOW_NONE;
  if (p && p->type == XCB_ATOM_WINDOW && p->format == 32 && xcb_get_property_value_length(p) == 4)
    std::memcpy(&active, xcb_get_property_value(p), 4);
  free(p);
  if (active == XCB_WINDOW_NONE) return false;   // none: the user left every window
  // A destroyed window answers with an error, taken here so that the toolkit never logs it.
  xcb_generic_error_t* error = nullptr;
  xcb_get_window_attributes_reply_t* a =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, active), &error);
  const bool gone = !a || a->map_state != XCB_MAP_STATE_VIEWABLE;
  free(a);
  free(error);
  return gone;
}

// When the X server has the keyboard in w's window already, the toolkit learns it from a
// focus event sent to the window itself, as the server would send on a change.
void TellToolkitKeyboardIsIn(QWidget* w) {
  xcb_connection_t* c = XConnection();
  QWindow* native = w->windowHandle();
  if (!c || !native || !native->handle()) return;
  const xcb_window_t id = (xcb_window_t)native->winId();
  // The server is held between the question and the event, so the event comes after every
  // focus change made before it and before any made after it: it never tells an old state.
  xcb_grab_server(c);
  xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const bool there = r && r->focus == id;
  free(r);
  if (!there) {   // the window manager's activation brings the server's own event
    xcb_ungrab_server(c);
    xcb_flush(c);
    return;
  }
  char event[32] = {};   // every event sent is 32 bytes long
  xcb_focus_in_event_t in{};
  in.response_type = XCB_FOCUS_IN;
  in.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
  in.event = id;
  in.mode = XCB_NOTIFY_MODE_NORMAL;
  std::memcpy(event, &in, sizeof in);
  xcb_send_event(c, 0, id, XCB_EVENT_MASK_FOCUS_CHANGE, event);
  xcb_ungrab_server(c);
  xcb_flush(c);
}
// Where the X server has the keyboard in the window of `from`, it moves to the window of
// `to` at once. Done before `from` is unmapped, it leaves no moment in which the server has
// the keyboard nowhere: a key typed then would go to whatever window is under the pointer,
// while the window manager is still about to give the keyboard back. The toolkit's own
// record of the active window may lag behind the server's: the server is asked.
void MoveServerKeyboard(QWidget* from, QWidget* to) {
  xcb_connection_t* c = XConnection();
  QWindow* source = from->windowHandle();
  QWindow* target = to->windowHandle();
  if (!c || !source || !source->handle() || !target || !target->handle()) return;
  // Held between the question and the move, so that no other client moves it meanwhile.
  xcb_grab_server(c);
  xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  if (r && r->focus == (xcb_window_t)source->winId())
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, (xcb_window_t)target->winId(), XCB_CURRENT_TIME);
  free(r);
  xcb_ungrab_server(c);
  xcb_flush(c);
}
#else
void MoveServerKeyboard(QWidget*, QWidget*) {}
void DropLateActivations() {}
bool WindowManagersActiveWindowIsGone() { return false; }
void TellToolkitKeyboardIsIn(QWidget*) {}
#endif

void HandOver(QWidget* leaving) {
  QWidget* heir = Heir(leaving);
  if (!heir) return;
  // The application's own record at once, the window manager's on request.
  QApplication::setActiveWindow(heir);
  heir->activateWindow();
  if (QGuiApplication::focusWindow() != heir->windowHandle()) TellToolkitKeyboardIsIn(heir);
}

}  // namespace

void WatchActivation() {
  DropLateActivations();
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* now) {
    QWidget* w = now ? WidgetOf(now) : nullptr;
    if (!w) return;
    if (w->isVisible()) LastShownActive() = w;
    else HandOver(w);
  });
}

void HandKeyboardOnAsItLeaves(QObject* shown) {
  auto* w = qobject_cast<QWidget*>(shown);
  QWindow* native = w && w->isWindow() ? w->windowHandle() : nullptr;
  if (!native || native->property("uldraHandsOn").toBool()) return;
  native->setProperty("uldraHandsOn", true);
  // The toolkit tells the window's leaving before it asks the window system to take it off.
  QObject::connect(native, &QWindow::visibleChanged, w, [w](bool visible) {
    if (visible) return;
    if (QWidget* heir = Heir(w)) MoveServerKeyboard(w, heir);
  });
}

void LeaveActivation(QWidget* hidden) {
  if (!hidden || !hidden->isWindow() || hidden->isVisible()) return;
  const bool holds = QApplication::activeWindow() == hidden ||
                     (hidden->windowHandle() && QGuiApplication::focusWindow() == hidden->windowHandle());
  if (holds) {
    HandOver(hidden);
    return;
  }
  // The program's active window may have gone just before (a message box), so that the
  // toolkit names none; when the window manager names one gone too, nobody has the keyboard.
  QWidget* active = QApplication::activeWindow();
  if ((!active || !active->isVisible()) && WindowManagersActiveWindowIsGone()) HandOver(hidden);
}

}  // namespace plat::gui
