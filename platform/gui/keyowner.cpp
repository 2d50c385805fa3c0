// A key belongs to the window it was pressed in until it is let go. A box answered with
// Return or N, or a dialog ended with Escape or by the program while a key is held, closes
// while the key is down; the key's repeats, while it is still held, and its release then
// arrive at the window under it, where a repeated Return would press the focused button
// again (and start the very command the box ended) and a held BackSpace would empty the
// cell. They are dropped there. Every press of its own, however soon after the last
// release, is a new key and goes where it is typed.
//
// A key pressed while a modal window blocks the window that has the keyboard (a box the
// window manager has not yet given the keyboard to) reaches no window; it belongs to none,
// and its repeats, once the box has the keyboard or after it has gone, press nothing.
//
// Keys the server had sent to a top-level window before it went (the keyboard is handed on
// a moment later) are the user's next keys for the window it was shown over only when they
// came after the user's own key, click or close request (the frame's close button, Alt+F4)
// that closed it: keys typed into a dialog that the program closed itself (busy meanwhile)
// were meant for that dialog, and are dropped; the others go on by the one queue
// (typeahead.cpp), behind what waits there. Keys given after the one that answered a box wait
// in that queue until the box's call has returned and the program waits for the user again,
// so that the code that asked acts on the answer before the next key acts in the window under
// it (a click given behind them waits behind them); where that code shows another box first,
// they were given before it and its drain drops them; a dialog it opens takes them as typed
// at it.
//
// Only the X server's own repeats are repeats. Left to itself the server sends a held key's
// repeats as a release and a press with one time stamp, which look the same as the key let
// go and typed again within the millisecond (scanners, macro tools and remote desktops
// type so), and the toolkit takes any such pair it sees together for a repeat. The server
// is asked instead for repeats it tells apart: it then sends them as presses alone, so
// that a press of a key that is down is a repeat and every release is the key let go.
// Where it cannot be asked, the toolkit's pairing is taken.
#include <QAbstractEventDispatcher>
#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "inputorder.h"
#include "internal.h"
#include "plat/servertime.h"
#include <qpa/qwindowsysteminterface.h>
#if ULDRA_HAVE_XCB
#include <xcb/xcb.h>

#include "serverinput.h"
#endif
#if ULDRA_HAVE_XCB_XKB
// The binding names a field "explicit", a word of C++.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#endif

namespace plat::gui {

int KeyCodeOf(const QKeyEvent* k) {
  return k->nativeScanCode() ? (int)k->nativeScanCode() : (int)(0x40000000u | (unsigned)k->key());
}

namespace {


// A key let go that no window takes is still up for the program's key table.
void KeyLetGo(const QKeyEvent* k) {
  if (k->type() == QEvent::KeyRelease && !k->isAutoRepeat())
    if (const int vk = VkFromQt(k->key())) NoteKey(WM_KEYUP, (WPARAM)vk);
}

// The window that takes the keyboard over from a top-level window that has gone: the one
// it was shown over, else the modal window or the active one.
QWidget* NextWindow(QWidget* gone) {
  if (QWidget* p = gone ? gone->parentWidget() : nullptr; p && p->window()->isVisible()) return p->window();
  if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible() && m != gone) return m;
  if (QWidget* a = QApplication::activeWindow(); a && a->isVisible() && a != gone) return a;
  return nullptr;
}

KeyOwnerState& K() { return Order().owners; }
using Gone = KeyOwnerState::Gone;
using Call = KeyOwnerState::Call;
using Input = KeyOwnerState::Input;
constexpr size_t kGoneKept = 16;   // the windows gone lately kept

void NoteHidden(QObject* o) {
  auto* w = qobject_cast<QWidget*>(o);
  if (!w || !w->isWindow()) return;
  K().shownAtHide.clear();
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t != w && t->isVisible()) K().shownAtHide.emplace_back(t);
  if (const WId id = w->internalWinId()) {
    std::erase_if(K().gone, [id](const Gone& g) { return g.id == id; });
    Gone g{id, NextWindow(w)};
    for (const Input& in : K().handling)
      if (in.window && in.window == w->windowHandle()) g.byUser = true, g.closedAt = in.time;
    K().gone.push_back(g);
    if (K().gone.size() > kGoneKept) K().gone.pop_front();
  }
}

const Gone* GoneOf(WId id) {
  for (const Gone& g : K().gone)
    if (g.id == id) return &g;
  return nullptr;
}

// Whether a key stamped `time` for the gone window g is the user's next key after the one
// that closed it, for the window that takes over. A release always goes on, whatever closed
// the window, so that no key stays down.
bool HandsOn(const Gone& g, uint32_t time, bool press) {
  return !press || (g.byUser && plat::ServerMsBetween(g.closedAt, time) >= 0);
}

// A box or dialog has been answered and its call is on its way back.
bool CallEnding() {
  for (const Call& c : K().calls)
    if (c.ending) return true;
  return false;
}

// A box's call has begun and its box has not been shown yet, or one has been answered and
// its call has not returned.
bool BoxComing() {
  for (const Call& c : K().calls)
    if (c.ending || (c.box && !c.shown)) return true;
  return false;
}

// The program's event loop is about to wait for the user, or a message loop looks for input:
// the code that asked has had its chance to show its next box. What the user gave meanwhile
// goes on from the one queue, from the loop, unless a box is coming: its drain drops it, and a
// dialog's hold takes it.
void LoopWaits() {
  if (K().goOnPosted || !K().callReturned || BoxComing()) return;
  K().goOnPosted = true;
  QMetaObject::invokeMethod(qApp, [] {
    K().goOnPosted = false;
    if (BoxComing()) return;
    K().callReturned = false;
    QueueGoesOn();
  }, Qt::QueuedConnection);
}

// Whether what the user gives the window `to` now waits for a box's call: one was answered
// and its call has not returned, or it has and the program has not waited for the user since.
bool Holding(const QWidget* to) {
  if (CallEnding()) return true;
  if (!to || !K().callReturned) return false;
  for (const QPointer<QWidget>& t : K().shownAtReturn)
    if (t == to->window()) return true;
  return false;
}

bool WasThere(const QWidget* next) {
  for (const QPointer<QWidget>& t : K().shownAtHide)
    if (t == next) return true;
  return false;
}

// Asks the X server of the application to send the repeats of held keys as presses only
// (the keyboard extension's detectable auto-repeat, for this client). True when it does.
// Without the extension's binding the toolkit's pairing is taken.
#if ULDRA_HAVE_XCB
bool AskForDetectableRepeats(xcb_connection_t* c) {
#if ULDRA_HAVE_XCB_XKB
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xkb_id);
  if (!ext || !ext->present) return false;
  // The toolkit has taken the extension into use on this connection already.
  const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  xcb_generic_error_t* err = nullptr;
  xcb_xkb_per_client_flags_reply_t* r = xcb_xkb_per_client_flags_reply(
      c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), &err);
  free(err);
  const bool on = r && (r->value & flag) != 0;
  free(r);
  return on;
#else
  (void)c;
  return false;
#endif
}
#endif

#if ULDRA_HAVE_XCB
}  // namespace

WId HeirOfGoneWindow(WId gone, uint32_t time, bool press, bool* userEnded) {
  if (userEnded) *userEnded = false;
  QWidget* next = nullptr;
  if (const Gone* g = GoneOf(gone)) {
    if (!HandsOn(*g, time, press)) return 0;
    if (g->heir && g->heir->isVisible()) {
      next = g->heir;
      // A press handed on is typed after the user's own input that ended the window.
      if (userEnded) *userEnded = press;
    }
  }
  if (!next && (next = NextWindow(nullptr)) && !WasThere(next)) next = nullptr;
  return next ? next->winId() : 0;
}

void HeirTakesTheKeyboard(WId to) {
  QWidget* w = QWidget::find(to);
  if (!w || !w->isVisible()) return;
  QWindow* heir = w->windowHandle();
  QWindow* focus = QGuiApplication::focusWindow();
  if (!heir || heir == focus || (focus && focus->isVisible()) || KeyWindowBlocked(heir->winId())) return;
  QWindowSystemInterface::handleWindowActivated(heir, Qt::ActiveWindowFocusReason);
  QWindowSystemInterface::flushWindowSystemEvents();
}

// Reads the server's key events before the toolkit does: with detectable repeats, a press
// of a key already down is the server's repeat. The toolkit delivers each event later, by
// its key code and time stamp, and asks what it was.
class ServerRepeats {
 public:
  explicit ServerRepeats(xcb_connection_t* c) : c_(c) {}
  bool See(xcb_generic_event_t* ev) {
    const uint8_t t = ev->response_type & 0x7f;
    if (t == XCB_FOCUS_IN && !down_.empty()) {
      // A key let go while no window of ours had the keyboard (a box that closed on its
      // press, another program) was released where we do not see it: the keys that are
      // down now are asked of the server.
      xcb_query_keymap_reply_t* r = xcb_query_keymap_reply(c_, xcb_query_keymap(c_), nullptr);
      for (auto it = down_.begin(); it != down_.end();) {
        if (r && (r->keys[*it / 8] >> (*it % 8) & 1)) {
          ++it;
        } else {
          unowned_.erase(*it);
          it = down_.erase(it);
        }
      }
      free(r);
      return false;
    }
    if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE) return false;
    auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
    const bool press = t == XCB_KEY_PRESS;
    Retarget(k, press);
    const bool repeat = press && down_.count(k->detail) > 0;
    // An event another program sent (a tool that types into windows) leaves the key as the
    // server has it: a release sent after a real press does not let the key go, and the
    // server goes on repeating it.
    const bool sent = (ev->response_type & 0x80) != 0;
    seen_[next_++ % kSeen] = {k->detail, k->time, press, repeat, true, sent};
    if (sent) return false;
    if (press && !repeat && (WindowIsBlocked(k->event) || GoesNowhere(k))) unowned_.insert(k->detail);
    if (press) {
      down_.insert(k->detail);
    } else {
      down_.erase(k->detail);
      unowned_.erase(k->detail);
    }
    return false;
  }
  // The toolkit drops a key for a window that a modal window blocks: the key then reached
  // no window. The window is the one the server sent the key to (the one that had the
  // keyboard when it was pressed), not the toolkit's record of the active window, which
  // follows later and may name none yet or the box already.
  static bool WindowIsBlocked(xcb_window_t id) {
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || modal->modality() != Qt::ApplicationModal) return false;
    QWindow* w = WindowOf(id);
    if (!w) return false;
    for (QWindow* up = w; up; up = up->transientParent() ? up->transientParent() : up->parent())
      if (up == modal) return false;
    return true;
  }
  // A press for a window that has gone, which no window takes over: typed into a dialog
  // that the program closed, busy, while the user still saw it. The key was the dialog's;
  // while it is held, its repeats arrive at the window under it and are no keys of its own.
  static bool GoesNowhere(const xcb_key_press_event_t* k) {
    QWindow* w = WindowOf(k->event);
    if (!w) return true;
    if (w->isVisible()) return false;
    const Gone* g = GoneOf(k->event);
    return g && !HandsOn(*g, k->time, true);
  }
  // A key event that never reached a window: a press of a key that is not down leaves it
  // down and no window's, so that its repeats go nowhere; a release lets it go.
  void Dropped(const xcb_key_press_event_t& k) {
    if ((k.response_type & 0x7f) == XCB_KEY_PRESS) {
      if (down_.insert(k.detail).second) unowned_.insert(k.detail);
    } else if ((k.response_type & 0x7f) == XCB_KEY_RELEASE) {
      down_.erase(k.detail);
      unowned_.erase(k.detail);
    }
  }
  // True while the key of this code, pressed where no window took it, is still down.
  bool Unowned(uint32_t code) const { return unowned_.count((uint8_t)code) > 0; }
  // A key whose window is gone (a box closed by the key before it) goes to the window
  // that took over from that one, or else the one that takes over now; the toolkit would
  // drop it. A key typed into a window that the program closed is left to be dropped.
  static void Retarget(xcb_key_press_event_t* k, bool press) {
    if (WindowOf(k->event)) return;
    if (const WId next = HeirOfGoneWindow(k->event, k->time, press)) {
      k->event = (xcb_window_t)next;
      k->child = XCB_NONE;
    }
  }
  // The key of this press event, typed at the keyboard, has been let go at the server since.
  bool UpAtServer(const QKeyEvent* k) const {
    const Seen* s = Find(k);
    return s && !s->sent && down_.count((uint8_t)s->code) == 0;
  }
  // 1 when the server sent the key event as a repeat, 0 when not, -1 when it was not seen.
  int Repeat(const QKeyEvent* k) const {
    const Seen* s = Find(k);
    return s ? (s->repeat ? 1 : 0) : -1;
  }
  // Whether another program sent the key event rather than the keyboard.
  bool Sent(const QKeyEvent* k) const {
    const Seen* s = Find(k);
    return s && s->sent;
  }

 private:
  struct Seen {
    uint32_t code = 0, time = 0;
    bool press = false, repeat = false, used = false, sent = false;
  };
  const Seen* Find(const QKeyEvent* k) const {
    const bool press = k->type() == QEvent::KeyPress;
    for (unsigned i = 1; i <= kSeen; ++i) {
      const Seen& s = seen_[(next_ - i) % kSeen];
      if (s.used && s.code == k->nativeScanCode() && s.time == (uint32_t)k->timestamp() && s.press == press) return &s;
    }
    return nullptr;
  }
  static constexpr unsigned kSeen = 256;   // the input method may hold keys back a while
  xcb_connection_t* c_;
  Seen seen_[kSeen];
  unsigned next_ = 0;
  std::set<uint8_t> down_;
  std::set<uint8_t> unowned_;
};
#endif

bool KeyWindowBlocked(WId window) {
#if ULDRA_HAVE_XCB
  return ServerRepeats::WindowIsBlocked((xcb_window_t)window);
#else
  (void)window;
  return false;
#endif
}

namespace {

// Keys typed right after a key the window manager took at one of the program's windows
// (Alt+F4, and the like): the manager acts on its key in its own time, and the close
// request it sends may come behind keys the user typed after it, which the server stamped
// later. Every key waits, in order, until the manager has dealt with its key: a close it
// asked for has ended the window first, and the keys then go where keys typed after that
// close go. The manager is asked for a change of the window's state that changes nothing,
// which it answers once it has read everything before: its key, and its close request then.
// A manager that does not answer lets them go after a while. They wait where the keys typed
// behind a command key wait, as the server sent them (typeahead.cpp).
constexpr int kWmAnswerMs = 2000;

// A key held down stays the window's it was pressed in; a key at a window that has gone goes
// where rule 5 says.
struct KeyOwnerRules {
  static bool Takes(QObject* o, QEvent* e) {
    // A button's letter (Alt and the letter marked in its text) clicks it at once: the
    // toolkit would show it pressed for a tenth of a second first, and the keys the user
    // typed on meanwhile would reach the box or dialog it ends instead of the window under it.
    if (e->type() == QEvent::Shortcut)
      if (auto* b = qobject_cast<QAbstractButton*>(o); b && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
        if (b->isEnabled()) b->click();
        return true;
      }
    if (e->type() == QEvent::Hide) NoteHidden(o);
    if (e->type() == QEvent::Show)
      for (Call& c : K().calls)
        if (c.box == o) c.shown = true;
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (auto* win = qobject_cast<QWindow*>(o); win && e->spontaneous())
      return !win->isVisible() && GoneWindowKey(win, QWidget::find(win->winId()), k);
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    QWidget* top = w->window();
    bool repeat = k->isAutoRepeat();
#if ULDRA_HAVE_XCB
    if (K().server)
      if (const int r = K().server->Repeat(k); r >= 0) repeat = r == 1;
#endif
    const int key = KeyCodeOf(k);
    if (e->type() == QEvent::KeyPress && !repeat) {
      K().pressedIn[key] = top;
      return false;
    }
#if ULDRA_HAVE_XCB
    // The repeats of a key that no window took, whoever had the key before.
    if (K().server && e->type() == QEvent::KeyPress && K().server->Unowned(k->nativeScanCode())) return true;
#endif
    auto it = K().pressedIn.find(key);
    if (it == K().pressedIn.end()) return false;   // pressed before we looked: nothing to judge
    const bool elsewhere = it->second != top;   // also when that window is gone
    // A release sent by another program leaves the key down, owned where it was pressed.
    bool sent = false;
#if ULDRA_HAVE_XCB
    sent = K().server && K().server->Sent(k);
#endif
    if (e->type() == QEvent::KeyRelease && !repeat && !sent) K().pressedIn.erase(it);
    if (elsewhere) KeyLetGo(k);
    return elsewhere;
  }
  // A key for a top-level window that has left the screen (gone: its widget, if any).
  static bool GoneWindowKey(QWindow* win, QWidget* gone, QKeyEvent* k) {
    const WId id = win->winId();
    // A key typed right after the one that closed a box was addressed to the box, which
    // had the keyboard when it was typed: it is the user's next key, and goes to the
    // window that takes over, as if typed there. Never to a window shown since the box
    // went (the progress box of the work the box started): the user had not seen it.
    // A key typed into a window that the program closed itself goes nowhere.
    const Gone* g = GoneOf(id);
    if (g && !HandsOn(*g, (uint32_t)k->timestamp(), k->type() == QEvent::KeyPress)) {
      // The key stays the gone window's until it is let go: its repeats go nowhere.
      if (k->type() == QEvent::KeyPress && !k->isAutoRepeat()) K().pressedIn[KeyCodeOf(k)] = nullptr;
      return true;
    }
    QWidget* next = g && g->heir && g->heir->isVisible() && !gone ? g->heir.data() : NextWindow(gone);
    if (!next || !WasThere(next)) {
      if (gone) return false;
      KeyLetGo(k);   // its window is no more: the toolkit has nowhere to take it
      return true;
    }
    // It goes on by the one queue, behind what waits there.
    return Enqueued(win, k, next->winId());
  }
};

}  // namespace

#if ULDRA_HAVE_XCB
// The window manager's requests to close a window (its frame's close button, Alt+F4), each
// with the time of the user's click or key it carries: the program may read them long
// after, busy meanwhile, with the keys the user typed on behind them.
class CloseRequests {
 public:
  explicit CloseRequests(xcb_connection_t* c)
      : c_(c), protocols_(Atom(c, "WM_PROTOCOLS")), delete_(Atom(c, "WM_DELETE_WINDOW")),
        state_(Atom(c, "_NET_WM_STATE")), attention_(Atom(c, "_NET_WM_STATE_DEMANDS_ATTENTION")) {
    giveUp_.setSingleShot(true);
    QObject::connect(&giveUp_, &QTimer::timeout, [this] { Answered(); });
  }
  bool See(xcb_generic_event_t* ev) {
    // A click, as the server sends it (also through the input extension).
    if (xcb_key_press_event_t click; PointerEventOf(ev, Order().typeahead.xinput, &click) == PointerEvent::kClick) {
      last_ = click.time;
      return false;
    }
    const uint8_t type = ev->response_type & 0x7f;
    // The server also tells the window under the pointer of a change of the keyboard's
    // window elsewhere (the pointer left on the window under a dialog, over the button that
    // opened it): that window's keyboard did not change, and it ends no grab.
    if ((type == XCB_FOCUS_OUT || type == XCB_FOCUS_IN) &&
        reinterpret_cast<xcb_focus_in_event_t*>(ev)->detail == XCB_NOTIFY_DETAIL_POINTER)
      return false;
    switch (type) {
      case XCB_FOCUS_OUT: {
        // Another client took the keyboard from a window of ours for a key of its own: the
        // window manager, for one of its keys (the program's own menus grab it too).
        auto* f = reinterpret_cast<xcb_focus_out_event_t*>(ev);
        if (f->mode == XCB_NOTIFY_MODE_GRAB) grabbedFrom_ = QApplication::activePopupWidget() ? 0 : f->event;
        break;
      }
      case XCB_FOCUS_IN: {
        auto* f = reinterpret_cast<xcb_focus_in_event_t*>(ev);
        if (f->mode == XCB_NOTIFY_MODE_UNGRAB && f->event == grabbedFrom_ && grabbedFrom_) AskManager(grabbedFrom_);
        grabbedFrom_ = 0;
        break;
      }
      case XCB_PROPERTY_NOTIFY: {
        auto* p = reinterpret_cast<xcb_property_notify_event_t*>(ev);
        if (K().wmWaitsAt && (xcb_window_t)K().wmWaitsAt == p->window && p->atom == state_) Answered();
        break;
      }
      case XCB_KEY_PRESS:
      case XCB_KEY_RELEASE:
        last_ = reinterpret_cast<xcb_key_press_event_t*>(ev)->time;
        break;
      case XCB_CLIENT_MESSAGE: {
        auto* m = reinterpret_cast<xcb_client_message_event_t*>(ev);
        if (m->format != 32 || m->type != protocols_ || m->data.data32[0] != delete_ || delete_ == XCB_ATOM_NONE) break;
        // A request without a time (a tool's) was made no sooner than the input read before it.
        const uint32_t t = m->data.data32[1] ? m->data.data32[1] : last_;
        std::erase_if(requests_, [m](const Request& r) { return r.window == m->window; });
        requests_.push_back(Request{m->window, t});
        if (requests_.size() > 16) requests_.erase(requests_.begin());
        break;
      }
      default:
        break;
    }
    return false;
  }
  // The time of the last close request for the window, taken; false when none came.
  bool Take(xcb_window_t window, uint32_t* time) {
    for (auto it = requests_.begin(); it != requests_.end(); ++it)
      if (it->window == window) {
        *time = it->time;
        requests_.erase(it);
        return true;
      }
    return false;
  }

 private:
  static xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : (xcb_atom_t)XCB_ATOM_NONE;
    free(r);
    return a;
  }
  // The manager took a key at the window: it is asked to take off a state the window does
  // not have, and it rewrites the window's states once it has dealt with its key.
  void AskManager(xcb_window_t window) {
    QWindow* w = WindowOf(window);
    if (!w || !w->isVisible() || state_ == XCB_ATOM_NONE || attention_ == XCB_ATOM_NONE) return;
    K().wmWaitsAt = (WId)window;
    KeysWaitForTheManager(true);
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = state_;
    m.data.data32[0] = 0;   // remove
    m.data.data32[1] = attention_;
    m.data.data32[3] = 1;   // asked by an application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    xcb_send_event(c_, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(c_);
    giveUp_.start(kWmAnswerMs);
  }
  // The keys go on once what the manager sent before its answer (its close request) has been
  // handled: from the event loop, after the window system's events read with the answer.
  void Answered() {
    if (!K().wmWaitsAt) return;
    giveUp_.stop();
    K().wmWaitsAt = 0;
    QMetaObject::invokeMethod(qApp, [] { KeysWaitForTheManager(false); }, Qt::QueuedConnection);
  }
  struct Request {
    xcb_window_t window;
    uint32_t time;
  };
  xcb_connection_t* c_;
  xcb_atom_t protocols_, delete_, state_, attention_;
  xcb_window_t grabbedFrom_ = 0;
  QTimer giveUp_;
  uint32_t last_ = 0;
  std::vector<Request> requests_;
};
#endif

bool IsRepeatPress(const QKeyEvent* k) {
  if (k->type() != QEvent::KeyPress) return false;
#if ULDRA_HAVE_XCB
  if (K().server)
    if (const int r = K().server->Repeat(k); r >= 0) return r == 1;
#endif
  return k->isAutoRepeat();
}

HandlingInput::HandlingInput(QObject* receiver, QEvent* e) {
  auto* window = qobject_cast<QWindow*>(receiver);
  if (!window || !e->spontaneous() || !InputOrder::Made()) return;
  uint32_t time = 0;
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      time = (uint32_t) static_cast<QInputEvent*>(e)->timestamp();
      break;
    case QEvent::Close:
      // The window manager's close request is the user's click or key on the frame.
#if ULDRA_HAVE_XCB
      if (K().closeRequests && K().closeRequests->Take((xcb_window_t)window->winId(), &time)) break;
#endif
      return;
    default:
      return;
  }
  K().handling.push_back(Input{window, time});
  on_ = true;
  if (e->type() == QEvent::KeyPress) key_ = static_cast<QKeyEvent*>(e);
}

HandlingInput::~HandlingInput() {
  if (!on_) return;
  K().handling.pop_back();
#if ULDRA_HAVE_XCB
  // A modifier whose press the input method handed back only after the key was let go (it
  // took the release: Shift alone while composing) is up once the press has been delivered.
  if (key_ && K().server && K().server->UpAtServer(key_))
    if (const int vk = VkFromQt(key_->key()); vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU)
      NoteKey(WM_KEYUP, (WPARAM)vk);
#endif
}

BoxCall::BoxCall(QWidget* box) { K().calls.push_back(Call{box ? box->window() : nullptr}); }

void BoxCallEnding(QWidget* box) {
  for (Call& c : K().calls)
    if (box && c.box == box->window()) c.ending = true;
}

BoxCall::~BoxCall() {
  K().calls.pop_back();
  // What the user types on goes to the window under the box once the code that asked has
  // taken the answer and shown its next box, if any: from the loop, once it waits.
  K().callReturned = true;
  K().shownAtReturn.clear();
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->isVisible()) K().shownAtReturn.emplace_back(t);
}

void LoopLooksForInput() { LoopWaits(); }

bool WaitsForABox(WId window) {
  if (!K().on) return false;
  if (CallEnding()) return true;
  if (!K().callReturned) return false;
  QWidget* to = QWidget::find(window);
  if (!to || !to->isVisible()) {
    // What is given at a window that has gone is judged for the window it is handed on to.
    QWidget* next = NextWindow(to);
    to = next && WasThere(next) ? next : nullptr;
  }
  return Holding(to);
}

void KeepKeysWithTheirWindow() {
  if (K().on) return;
  K().on = true;
#if ULDRA_HAVE_XCB
  auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x ? x->connection() : nullptr;
  if (c && AskForDetectableRepeats(c)) K().server = new ServerRepeats(c);
  if (c) K().closeRequests = new CloseRequests(c);
#endif
}

bool OwnerTakes(QObject* o, QEvent* e) { return K().on && KeyOwnerRules::Takes(o, e); }

void OwnerLoopWaits() {
  if (K().on) LoopWaits();
}

#if ULDRA_HAVE_XCB
bool SeeWindowManager(xcb_generic_event_t* ev) { return K().closeRequests && K().closeRequests->See(ev); }

bool SeeServerKey(xcb_generic_event_t* ev) { return K().server && K().server->See(ev); }

void ServerKeyDropped(const xcb_key_press_event_t& k) {
  if (K().server) K().server->Dropped(k);
}
#endif

}  // namespace plat::gui
