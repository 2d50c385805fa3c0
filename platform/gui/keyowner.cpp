// A key belongs to the window it was pressed in until it is let go. A box answered with
// Return or a dialog ended with Escape closes on the press; the key's repeats, while it is
// still held, and its release then arrive at the window under it, where a repeated Return
// would press the focused button again (and start the very command the box ended).
// They are dropped there. Every press of its own, however soon after the last release,
// is a new key and goes where it is typed.
//
// A key pressed while a modal window blocks the window that has the keyboard (a box the
// window manager has not yet given the keyboard to) reaches no window; it belongs to none,
// and its repeats, once the box has the keyboard or after it has gone, press nothing.
//
// Only the X server's own repeats are repeats. Left to itself the server sends a held key's
// repeats as a release and a press with one time stamp, which look the same as the key let
// go and typed again within the millisecond (scanners, macro tools and remote desktops
// type so), and the toolkit takes any such pair it sees together for a repeat. The server
// is asked instead for repeats it tells apart: it then sends them as presses alone, so
// that a press of a key that is down is a repeat and every release is the key let go.
// Where it cannot be asked, the toolkit's pairing is taken.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "internal.h"
#if ULDRA_HAVE_XCB
#include <xcb/xcb.h>
#endif
#if ULDRA_HAVE_XCB_XKB
// The binding names a field "explicit", a word of C++.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#endif

namespace plat::gui {
namespace {

// The keys that answer boxes and press buttons.
bool Answers(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Space;
}

// The window that takes the keyboard over from a top-level window that has gone: the one
// it was shown over, else the modal window or the active one.
QWidget* NextWindow(QWidget* gone) {
  if (QWidget* p = gone ? gone->parentWidget() : nullptr; p && p->window()->isVisible()) return p->window();
  if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible() && m != gone) return m;
  if (QWidget* a = QApplication::activeWindow(); a && a->isVisible() && a != gone) return a;
  return nullptr;
}

// The top-level windows on the screen when the last one was hidden: a key that was on its
// way to a window that has gone goes to one of these, never to a window shown since (the
// user typed it before that one was there).
std::vector<QPointer<QWidget>> g_shownAtHide;

// The top-level windows that left the screen lately, by their window system id, each with
// the window that took the keyboard over from it. The server may have sent keys to such a
// window before the keyboard was handed back; they are read when the window, and with it
// any record of who is active, may be gone (a box destroyed once answered, before the
// window system names the next active window).
struct Gone {
  WId id;
  QPointer<QWidget> heir;
};
std::deque<Gone> g_gone;
constexpr size_t kGoneKept = 16;

void NoteHidden(QObject* o) {
  auto* w = qobject_cast<QWidget*>(o);
  if (!w || !w->isWindow()) return;
  g_shownAtHide.clear();
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t != w && t->isVisible()) g_shownAtHide.emplace_back(t);
  if (const WId id = w->internalWinId()) {
    std::erase_if(g_gone, [id](const Gone& g) { return g.id == id; });
    g_gone.push_back(Gone{id, NextWindow(w)});
    if (g_gone.size() > kGoneKept) g_gone.pop_front();
  }
}

// The window that took the keyboard over from the gone window of this id, while it is
// still on the screen; else null.
QWidget* HeirOf(WId id) {
  for (const Gone& g : g_gone)
    if (g.id == id) return g.heir && g.heir->isVisible() ? g.heir.data() : nullptr;
  return nullptr;
}

bool WasThere(const QWidget* next) {
  for (const QPointer<QWidget>& t : g_shownAtHide)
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
// Reads the server's key events before the toolkit does: with detectable repeats, a press
// of a key already down is the server's repeat. The toolkit delivers each event later, by
// its key code and time stamp, and asks what it was.
class ServerRepeats : public QAbstractNativeEventFilter {
 public:
  explicit ServerRepeats(xcb_connection_t* c) : c_(c) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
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
    Retarget(k);
    const bool repeat = press && down_.count(k->detail) > 0;
    // An event another program sent (a tool that types into windows) leaves the key as the
    // server has it: a release sent after a real press does not let the key go, and the
    // server goes on repeating it.
    const bool sent = (ev->response_type & 0x80) != 0;
    seen_[next_++ % kSeen] = {k->detail, k->time, press, repeat, true, sent};
    if (sent) return false;
    if (press && !repeat && KeyboardWindowIsBlocked()) unowned_.insert(k->detail);
    if (press) {
      down_.insert(k->detail);
    } else {
      down_.erase(k->detail);
      unowned_.erase(k->detail);
    }
    return false;
  }
  // The toolkit drops a key for a window that a modal window blocks: the key then reached
  // no window.
  static bool KeyboardWindowIsBlocked() {
    QWindow* modal = QGuiApplication::modalWindow();
    QWindow* w = QGuiApplication::focusWindow();
    if (!modal || !w || modal->modality() != Qt::ApplicationModal) return false;
    for (QWindow* up = w; up; up = up->transientParent() ? up->transientParent() : up->parent())
      if (up == modal) return false;
    return true;
  }
  // True while the key of this code, pressed where no window took it, is still down.
  bool Unowned(uint32_t code) const { return unowned_.count((uint8_t)code) > 0; }
  // A key whose window is gone (a box closed by the key before it) goes to the window
  // that took over from that one, or else the one that takes over now; the toolkit would
  // drop it.
  static void Retarget(xcb_key_press_event_t* k) {
    for (QWindow* w : QGuiApplication::allWindows())
      if (w->handle() && w->winId() == k->event) return;
    QWidget* next = HeirOf(k->event);
    if (!next && (next = NextWindow(nullptr)) && !WasThere(next)) next = nullptr;
    if (next) {
      k->event = (xcb_window_t)next->winId();
      k->child = XCB_NONE;
    }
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

class KeyOwnerFilter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Hide) NoteHidden(o);
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // A key typed right after the one that closed a box was addressed to the box, which
    // had the keyboard when it was typed: it is the user's next key, and goes to the
    // window that takes over, as if typed there. Never to a window shown since the box
    // went (the progress box of the work the box started): the user had not seen it.
    if (auto* win = qobject_cast<QWindow*>(o); win && e->spontaneous() && !win->isVisible()) {
      if (QWidget* next = NextWindow(QWidget::find(win->winId())); next && WasThere(next)) {
        std::unique_ptr<QEvent> copy(e->clone());
        QCoreApplication::sendEvent(next->focusWidget() ? next->focusWidget() : next, copy.get());
        return true;
      }
      return false;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !Answers(k->key())) return false;
    QWidget* top = w->window();
    bool repeat = k->isAutoRepeat();
#if ULDRA_HAVE_XCB
    if (server_)
      if (const int r = server_->Repeat(k); r >= 0) repeat = r == 1;
#endif
    if (e->type() == QEvent::KeyPress && !repeat) {
      held_[k->key()] = top;
      return false;
    }
#if ULDRA_HAVE_XCB
    // The repeats of a key that no window took, whoever had the key before.
    if (server_ && e->type() == QEvent::KeyPress && server_->Unowned(k->nativeScanCode())) return true;
#endif
    auto it = held_.find(k->key());
    if (it == held_.end()) return false;   // pressed before we looked: nothing to judge
    const bool elsewhere = it->second != top;   // also when that window is gone
    // A release sent by another program leaves the key down, owned where it was pressed.
    bool sent = false;
#if ULDRA_HAVE_XCB
    sent = server_ && server_->Sent(k);
#endif
    if (e->type() == QEvent::KeyRelease && !repeat && !sent) held_.erase(it);
    return elsewhere;
  }
#if ULDRA_HAVE_XCB
  ServerRepeats* server_ = nullptr;   // where the server sends detectable repeats
#endif

 private:
  std::map<int, QPointer<QWidget>> held_;
};

}  // namespace

void KeepKeysWithTheirWindow() {
  static KeyOwnerFilter* filter = nullptr;
  if (filter) return;
  filter = new KeyOwnerFilter;
#if ULDRA_HAVE_XCB
  auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (xcb_connection_t* c = x ? x->connection() : nullptr; c && AskForDetectableRepeats(c)) {
    filter->server_ = new ServerRepeats(c);
    qApp->installNativeEventFilter(filter->server_);
  }
#endif
  qApp->installEventFilter(filter);
}

}  // namespace plat::gui
