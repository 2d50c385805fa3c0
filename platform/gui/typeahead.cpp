// Keys typed ahead of a dialog. The keys the user types after the key or click that opens a
// modal dialog are the dialog's, in order: also those typed while the program prepares it
// (reads a list or a master first), while it shows it, and before the window manager hands
// it the keyboard. The X server sends those to the window that has the keyboard then, which
// the dialog blocks once it is up (the toolkit drops a key for a blocked window), and the
// input method would compose them there, under the dialog. So they are taken off the
// connection before the toolkit and the input method see them, held, and sent to the dialog
// through the server once it has the keyboard: they arrive as if typed there, the input
// method composes them in the dialog, and the keys typed on come behind them. A question
// takes none of them (the user could not have seen it), nor does a box or long work that
// comes first: a drop of pending input drops them.
//
// The program reads what the server has for it in one pass and dispatches it after: the keys
// typed behind the one that opens a dialog, while the program was busy, come in the same pass
// and would be handed to the toolkit (and the input method) before that key has opened
// anything. So while a key is on its way to its window, the keys behind it wait: they go to
// the dialog if its dispatch opens one, else on to where they were typed, in order, each
// once the one before it has been dispatched.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QAbstractNativeEventFilter>
#include <QKeyEvent>
#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "internal.h"
#if ULDRA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace plat::gui {
namespace {

#if ULDRA_HAVE_XCB
// One dialog's opening, from its call on.
struct Hold {
  std::vector<QPointer<QWindow>> from;   // on the screen when the opening began
  QPointer<QWidget> dialog;
  bool handing = false;   // the dialog is up: what is held goes to it once it has the keyboard
  bool over = false;      // all handed on: keys go where the server sends them
  bool hadKeyboard = false;  // the dialog had the keyboard: what it holds was typed at it
  std::deque<xcb_key_press_event_t> held;
};
std::vector<Hold*> g_holds;   // innermost last
int g_kept = 0;               // the held keys outlive a drop of pending input (the dialog's own)

// A key sent to a dialog, or sent on from behind another, and not yet back from the server.
struct InFlight {
  xcb_window_t window;
  uint8_t code;
  uint32_t time;
  bool press;
  bool behind;   // sent on from behind another key
};

// The key handed to the toolkit and not yet dispatched, and the keys typed behind it.
struct Behind {
  bool waiting = false;   // for the press of `code` at `time`
  uint8_t code = 0;
  uint32_t time = 0;
  bool shortcut = false;   // the toolkit looks for a shortcut of it
  unsigned serial = 0;
  std::deque<xcb_key_press_event_t> keys;
};
Behind g_behind;
std::deque<InFlight> g_inFlight;
xcb_connection_t* g_conn = nullptr;
// The key sent back to us, shown to the filters between as the server's own.
xcb_generic_event_t* g_unmarked = nullptr;

Hold* Innermost() {
  for (auto it = g_holds.rbegin(); it != g_holds.rend(); ++it)
    if (!(*it)->over) return *it;
  return nullptr;
}

QWindow* OurWindow(xcb_window_t id) {
  for (QWindow* w : QGuiApplication::allWindows())
    if (w->handle() && w->winId() == id) return w;
  return nullptr;
}

QWindow* DialogWindow(const Hold& h) { return h.dialog ? h.dialog->windowHandle() : nullptr; }

// Keys the server sends to these windows while the dialog comes are the dialog's.
bool Holds(const Hold& h, QWindow* w) {
  if (!w) return false;
  if (w == DialogWindow(h)) return true;
  return std::any_of(h.from.begin(), h.from.end(), [w](const QPointer<QWindow>& f) { return f == w; });
}

bool HasKeyboard(const Hold& h) {
  QWindow* d = DialogWindow(h);
  return d && h.dialog->isVisible() && QGuiApplication::focusWindow() == d;
}

// Sends a key to one of our windows, where it arrives as if typed there.
void Send(xcb_key_press_event_t k, xcb_window_t to, bool behind = false) {
  k.event = to;
  k.child = XCB_NONE;
  k.response_type &= 0x7f;
  g_inFlight.push_back(InFlight{k.event, k.detail, k.time, k.response_type == XCB_KEY_PRESS, behind});
  // Keys for a window that went before they arrived never come back.
  if (g_inFlight.size() > 256) g_inFlight.pop_front();
  // Sent to the client that made the window, ourselves, as the server's key events come.
  xcb_send_event(g_conn, 0, k.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&k));
  xcb_flush(g_conn);
}

void SendToDialog(const Hold& h, const xcb_key_press_event_t& k) { Send(k, (xcb_window_t)h.dialog->winId()); }

bool Settle(Hold& h);

QTimer* GiveUp();

// The keys that are modifiers (Shift, Ctrl, Alt and the like): they open nothing, and the
// input method may hold the press of one until it is let go.
std::bitset<256> g_modifiers;
void ReadModifiers() {
  g_modifiers.reset();
  xcb_get_modifier_mapping_reply_t* r = xcb_get_modifier_mapping_reply(g_conn, xcb_get_modifier_mapping(g_conn), nullptr);
  if (!r) return;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(r);
  for (int i = 0, n = xcb_get_modifier_mapping_keycodes_length(r); i < n; ++i)
    if (codes[i]) g_modifiers.set(codes[i]);
  free(r);
}

// A press on its way to a window of ours that the toolkit will dispatch there: the keys behind
// it wait until it has been.
void Await(const xcb_key_press_event_t& k) {
  if ((k.response_type & 0x7f) != XCB_KEY_PRESS || g_modifiers.test(k.detail)) return;
  if (!OurWindow(k.event) || KeyWindowBlocked((WId)k.event)) return;
  g_behind.waiting = true;
  g_behind.code = k.detail;
  g_behind.time = k.time;
  g_behind.shortcut = false;
  ++g_behind.serial;
  GiveUp()->start();
}

// Sends the keys that waited on, in order, up to the next press (which the rest wait behind).
// A key for a window that has gone since goes where a key for it goes now, or nowhere.
void SendBehind() {
  while (!g_behind.waiting && !g_behind.keys.empty()) {
    xcb_key_press_event_t k = g_behind.keys.front();
    g_behind.keys.pop_front();
    if (!OurWindow(k.event)) {
      k.event = (xcb_window_t)HeirOfGoneWindow((WId)k.event, k.time, (k.response_type & 0x7f) == XCB_KEY_PRESS);
      if (!k.event) continue;
    }
    Send(k, k.event, true);
    Await(k);
  }
}

// The key waited for has been dispatched, or will not be.
void Dispatched() {
  GiveUp()->stop();
  g_behind.waiting = false;
  SendBehind();
}

// A key that the toolkit dispatches nowhere (taken by the input method and not handed
// back) lets the keys behind it go after a while.
QTimer* GiveUp() {
  static QTimer* t = [] {
    auto* timer = new QTimer(qApp);
    timer->setSingleShot(true);
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, timer, [] {
      if (g_behind.waiting) Dispatched();
    });
    return timer;
  }();
  return t;
}

QTimer* Poll() {
  static QTimer* t = [] {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
      bool waiting = false;
      for (Hold* h : g_holds) waiting = !Settle(*h) || waiting;
      if (!waiting) timer->stop();
    });
    return timer;
  }();
  return t;
}

// The window under a dialog that has gone: the one with the keyboard now, else the first of
// those on the screen when it was asked for.
QWindow* WindowUnder(const Hold& h) {
  QWindow* focus = QGuiApplication::focusWindow();
  if (focus && focus != DialogWindow(h) && Holds(h, focus)) return focus;
  for (const QPointer<QWindow>& w : h.from)
    if (w && w->isVisible()) return w;
  return nullptr;
}

// Hands what is held to the dialog once it has the keyboard; true once nothing is left to
// wait for. A dialog gone before it had the keyboard takes nothing. Keys still held when a
// dialog that had the keyboard has gone came after the key that ended it: the window's
// under it, in order.
bool Settle(Hold& h) {
  if (h.over || !h.handing) return true;
  if (!h.dialog || !h.dialog->isVisible()) {
    if (h.hadKeyboard)
      if (QWindow* under = WindowUnder(h))
        for (const xcb_key_press_event_t& k : h.held) Send(k, (xcb_window_t)under->winId());
    h.held.clear();
    h.over = true;
    return true;
  }
  if (!HasKeyboard(h)) return false;
  h.hadKeyboard = true;
  while (!h.held.empty()) {
    SendToDialog(h, h.held.front());
    h.held.pop_front();
  }
  const xcb_window_t d = (xcb_window_t)h.dialog->winId();
  if (std::none_of(g_inFlight.begin(), g_inFlight.end(), [d](const InFlight& f) { return f.window == d; }))
    h.over = true;
  return h.over;
}

// Runs before the filters that judge keys (the key owner's): takes the keys held for a
// dialog, and shows those sent back as typed.
class Taker : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    g_unmarked = nullptr;   // a filter between took the last one
    if (type != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    const uint8_t t = ev->response_type & 0x7f;
    if (t == XCB_MAPPING_NOTIFY && reinterpret_cast<xcb_mapping_notify_event_t*>(ev)->request == XCB_MAPPING_MODIFIER)
      ReadModifiers();
    if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE) return false;
    auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
    if (ev->response_type & 0x80) {
      const bool press = t == XCB_KEY_PRESS;
      auto it = std::find_if(g_inFlight.begin(), g_inFlight.end(), [k, press](const InFlight& f) {
        return f.window == k->event && f.code == k->detail && f.time == k->time && f.press == press;
      });
      if (it == g_inFlight.end()) return false;
      const bool behind = it->behind;
      g_inFlight.erase(it);
      ev->response_type = t;
      for (Hold* h : g_holds) Settle(*h);
      // A key that waited behind another: a dialog that key opened takes it.
      if (behind && TakenForDialog(*k)) {
        if (g_behind.waiting && g_behind.code == k->detail && g_behind.time == k->time) Dispatched();
        return true;
      }
      g_unmarked = ev;
      return false;
    }
    // Behind a key not yet dispatched, or behind those waiting: this one waits too.
    if (g_behind.waiting || !g_behind.keys.empty()) {
      if (!TakenForDialog(*k)) g_behind.keys.push_back(*k);
      return true;
    }
    Hold* h = Innermost();
    if (h && h->handing && !(h->dialog && h->dialog->isVisible())) Settle(*h);
    // Once the dialog has gone, the keys typed on are the window's under it, behind those
    // handed on to it before them.
    if (OurWindow(k->event) &&
        std::any_of(g_inFlight.begin(), g_inFlight.end(), [k](const InFlight& f) { return f.window == k->event; })) {
      Send(*k, k->event, true);
      Await(*k);
      return true;
    }
    if (TakenForDialog(*k)) return true;
    Await(*k);
    return false;
  }

 private:
  // A key for a dialog being opened: held for it, or sent to it behind what was held. False
  // when the key goes on as it came.
  static bool TakenForDialog(const xcb_key_press_event_t& key) {
    xcb_key_press_event_t k = key;
    k.response_type &= 0x7f;
    Hold* h = Innermost();
    if (h && h->handing && !(h->dialog && h->dialog->isVisible())) Settle(*h);
    h = Innermost();
    if (!h) return false;
    if (!Holds(*h, OurWindow(k.event))) return false;
    if (h->handing && h->held.empty() && HasKeyboard(*h)) {
      if (Settle(*h) && k.event == (xcb_window_t)h->dialog->winId()) return false;   // nothing ahead of it
      SendToDialog(*h, k);
      return true;
    }
    h->held.push_back(k);
    return true;
  }
};

// Runs after them: the key goes on to the toolkit as the server sent it.
class Remarker : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
    if (message == g_unmarked && g_unmarked) {
      g_unmarked->response_type |= 0x80;
      g_unmarked = nullptr;
    }
    return false;
  }
};
#endif

}  // namespace

TypeaheadHold::TypeaheadHold() {
#if ULDRA_HAVE_XCB
  if (!g_conn) return;
  auto* h = new Hold;
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->isVisible()) h->from.emplace_back(w);
  g_holds.push_back(h);
  hold_ = h;
  // The keys that waited behind the one being dispatched now were typed after it: the
  // dialog's.
  for (auto it = g_behind.keys.begin(); it != g_behind.keys.end();)
    if (Holds(*h, OurWindow(it->event))) {
      h->held.push_back(*it);
      it = g_behind.keys.erase(it);
    } else {
      ++it;
    }
#endif
}

TypeaheadHold::~TypeaheadHold() {
#if ULDRA_HAVE_XCB
  auto* h = static_cast<Hold*>(hold_);
  if (!h) return;
  std::erase(g_holds, h);
  // A dialog that never came up (its preparation ended it, or failed) takes nothing: the
  // keys go on to the windows they were typed at.
  // They go first, each once the one before it has been dispatched.
  if (!h->handing) g_behind.keys.insert(g_behind.keys.begin(), h->held.begin(), h->held.end());
  delete h;
  SendBehind();
#endif
}

void TypeaheadFor(QWidget* dialog) {
#if ULDRA_HAVE_XCB
  if (Hold* h = Innermost(); h && !h->dialog) h->dialog = dialog ? dialog->window() : nullptr;
#else
  (void)dialog;
#endif
}

void HandTypeaheadTo(QWidget* dialog, bool question) {
#if ULDRA_HAVE_XCB
  Hold* h = Innermost();
  if (!h || !dialog || h->dialog != dialog->window()) return;
  h->handing = true;
  if (question) {
    h->held.clear();
    h->over = true;
    return;
  }
  if (!Settle(*h)) Poll()->start();
#else
  (void)dialog, (void)question;
#endif
}

KeepTypeahead::KeepTypeahead() {
#if ULDRA_HAVE_XCB
  ++g_kept;
#endif
}

KeepTypeahead::~KeepTypeahead() {
#if ULDRA_HAVE_XCB
  --g_kept;
#endif
}

void DropTypeahead() {
#if ULDRA_HAVE_XCB
  if (g_kept > 0) return;
  for (Hold* h : g_holds) h->held.clear();
  g_behind.keys.clear();
#endif
}

void KeyDispatched(QObject* receiver, QEvent* e) {
#if ULDRA_HAVE_XCB
  if (!g_behind.waiting) return;
  switch (e->type()) {
    case QEvent::InputMethod:
      // The input method took the key into its composition.
      Dispatched();
      return;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->nativeScanCode() != g_behind.code || (uint32_t)k->timestamp() != g_behind.time) return;
      if (e->type() == QEvent::ShortcutOverride) g_behind.shortcut = true;
      else if (qobject_cast<QWindow*>(receiver)) Dispatched();
      return;
    }
    case QEvent::Shortcut:
      // A shortcut took the key: what its command posted comes first.
      if (g_behind.shortcut)
        QMetaObject::invokeMethod(qApp, [serial = g_behind.serial] {
          if (g_behind.waiting && g_behind.serial == serial) Dispatched();
        }, Qt::QueuedConnection);
      return;
    default:
      return;
  }
#else
  (void)receiver, (void)e;
#endif
}

void KeepTypeaheadForDialogs(const std::function<void()>& between) {
#if ULDRA_HAVE_XCB
  auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x ? x->connection() : nullptr;
  if (c && QGuiApplication::platformName() == "xcb") {
    // The filter installed last runs first.
    qApp->installNativeEventFilter(new Remarker);
    between();
    qApp->installNativeEventFilter(new Taker);
    g_conn = c;
    ReadModifiers();
    return;
  }
#endif
  between();
}

}  // namespace plat::gui
