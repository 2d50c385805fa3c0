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
// The toolkit reads all that the server has for the program in one pass and dispatches it
// after; a key the input method is asked about comes back only once it has answered. The
// keys typed behind a key that opens a dialog would be read (and composed, in the window that
// has the keyboard now) before that key has opened anything. So the keys behind a key that
// may reach the program as a command (function and cursor keys, Return, Tab, Escape, and
// keys with Ctrl or Alt) wait until the program has it, or the input method took it, and go
// on once its dispatch has begun: a dialog it opens holds them as typed at it, long work it
// starts drops them as typed during the work. The keys typed behind a click (a button let go)
// wait for it likewise: the button may open a dialog. The letters of a word go on as typed; so
// do the waited key's own repeats and release while it is held, but the same key typed again,
// and every click of a button, wait behind what was given before them. The keys typed after a key
// the window manager took at one of our windows (Alt+F4) wait here likewise, until the manager
// has dealt with it (keyowner.cpp). The rules and their order: platform/gui/README.md.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QAbstractNativeEventFilter>
#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// A key or click sent to one of our windows and not yet back from the server.
struct InFlight {
  xcb_window_t window;
  uint8_t type;   // the core event's type: key or button, press or release
  uint8_t code;
  uint32_t time;
  bool waited;   // sent on from behind a command key: judged as given when it comes back
  uint64_t order;   // where the user gave it among the keys and clicks that waited
};
std::deque<InFlight> g_inFlight;
uint64_t g_given = 0;   // the order of the last key or click read from the server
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

// Sends a key (or a click, whose core event has the key's layout) to one of our windows,
// where it arrives as if given there.
void Send(xcb_key_press_event_t k, xcb_window_t to, bool waited = false, uint64_t order = 0) {
  if (!order) order = ++g_given;   // handed on now: behind all that waits
  k.event = to;
  k.child = XCB_NONE;
  k.response_type &= 0x7f;
  g_inFlight.push_back(InFlight{k.event, k.response_type, k.detail, k.time, waited, order});
  // Keys for a window that went before they arrived never come back.
  if (g_inFlight.size() > 256) g_inFlight.pop_front();
  // Sent to the client that made the window, ourselves, as the server's key events come.
  xcb_send_event(g_conn, 0, k.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&k));
  xcb_flush(g_conn);
}

void SendToDialog(const Hold& h, const xcb_key_press_event_t& k) { Send(k, (xcb_window_t)h.dialog->winId()); }

bool Settle(Hold& h);

// A key on its way to the program that may reach it as a command (through the input method
// or straight), and the keys and clicks given behind it, in the order the server sent them
// (a click as the core button event, which has a key event's layout).
struct Behind {
  bool waiting = false;
  uint8_t code = 0;
  uint32_t time = 0;
  bool down = false;   // the key waited for is held: its repeats and its release go on
  bool click = false;  // what is waited for is a button let go (a click that may run a command)
  struct Given {
    xcb_key_press_event_t event;
    uint64_t order;
  };
  std::deque<Given> keys;   // in the order given
};
Behind g_behind;
bool g_managerWaits = false;   // the window manager deals with a key it took at one of ours

// The keyboard's first symbol of each key code.
std::vector<xcb_keysym_t> g_symbols;
uint8_t g_firstCode = 0;
int g_perCode = 0;

void ReadKeyboardMapping() {
  g_symbols.clear();
  g_perCode = 0;
  const xcb_setup_t* setup = xcb_get_setup(g_conn);
  if (!setup || setup->max_keycode < setup->min_keycode) return;
  g_firstCode = setup->min_keycode;
  const uint8_t count = (uint8_t)(setup->max_keycode - setup->min_keycode + 1);
  xcb_get_keyboard_mapping_reply_t* r =
      xcb_get_keyboard_mapping_reply(g_conn, xcb_get_keyboard_mapping(g_conn, g_firstCode, count), nullptr);
  if (!r) return;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
  const int n = xcb_get_keyboard_mapping_keysyms_length(r);
  if (r->keysyms_per_keycode > 0) {
    g_perCode = r->keysyms_per_keycode;
    g_symbols.assign(syms, syms + n);
  }
  free(r);
}

xcb_keysym_t SymbolOf(uint8_t code) {
  if (g_perCode <= 0 || code < g_firstCode) return 0;
  const size_t at = (size_t)(code - g_firstCode) * (size_t)g_perCode;
  return at < g_symbols.size() ? g_symbols[at] : 0;
}

// Whether the press may reach the program as a command rather than go into a word.
bool CommandKey(const xcb_key_press_event_t& k) {
  const xcb_keysym_t sym = SymbolOf(k.detail);
  if (sym == 0) return false;
  // Shift, Ctrl, Alt and the like, and the input method's own keys (Kanji, Henkan, Eisu...).
  if ((sym >= 0xffe1 && sym <= 0xffee) || sym == 0xfe03 || sym == 0xff7e || (sym >= 0xff21 && sym <= 0xff3f))
    return false;
  if (k.state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4)) return true;
  return sym >= 0xff00;   // function, cursor and editing keys, Return, Tab, Escape
}

QTimer* GiveUp();

// Keys sent on and not yet back (those that waited, or any). Those sent to a window that went
// meanwhile never come back.
bool InFlightNow(bool waitedOnly) {
  std::erase_if(g_inFlight, [](const InFlight& f) { return !OurWindow(f.window); });
  return std::any_of(g_inFlight.begin(), g_inFlight.end(),
                     [waitedOnly](const InFlight& f) { return f.waited || !waitedOnly; });
}
bool WaitedInFlight() { return InFlightNow(true); }

// The keys that waited go on, in order, where they were typed (or where a key for that
// window goes now it has gone); each comes back as typed. Not while keys sent on before (to
// their window or to a dialog) are on their way: those given after them wait for them here,
// and they all go on together.
void SendBehind() {
  if (g_behind.waiting || g_managerWaits || InFlightNow(false)) return;
  while (!g_behind.keys.empty()) {
    xcb_key_press_event_t k = g_behind.keys.front().event;
    const uint64_t order = g_behind.keys.front().order;
    g_behind.keys.pop_front();
    if (!OurWindow(k.event)) {
      const uint8_t t = k.response_type & 0x7f;
      if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE) continue;   // a click on a window that went
      k.event = (xcb_window_t)HeirOfGoneWindow((WId)k.event, k.time, t == XCB_KEY_PRESS);
      if (!k.event) continue;
    }
    Send(k, k.event, true, order);
  }
}

// What waited goes on once this dispatch has run.
void SendBehindLater() {
  if (!g_behind.keys.empty()) QMetaObject::invokeMethod(qApp, [] { SendBehind(); }, Qt::QueuedConnection);
}

// The key waited for has reached the program, or the input method took it: what waited goes
// on once this dispatch has run (the dialog the key opens is up by then, and holds them).
void Answered() {
  g_behind.waiting = false;
  g_behind.click = false;
  GiveUp()->stop();
  SendBehindLater();
}

// A key that reaches no window (the input method took it without a word of its own) lets
// the keys behind it go after a while.
QTimer* GiveUp() {
  static QTimer* t = [] {
    auto* timer = new QTimer(qApp);
    timer->setSingleShot(true);
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, timer, [] {
      if (g_behind.waiting) Answered();
    });
    return timer;
  }();
  return t;
}

// A key or click behind the one waited for waits too. Only that key's own repeats and its
// release go on as the server sent them, while it is held (they open nothing, and where they
// go is judged by the window they were typed at); the same key typed again is a key of its
// own, behind what was typed before it.
bool WaitsBehind(const xcb_key_press_event_t& key, uint64_t order) {
  if (!g_behind.waiting && !g_managerWaits && g_behind.keys.empty()) return false;
  const uint8_t t = key.response_type & 0x7f;
  if ((t == XCB_KEY_PRESS || t == XCB_KEY_RELEASE) && g_behind.down && key.detail == g_behind.code) {
    if (t == XCB_KEY_RELEASE) g_behind.down = false;
    return false;
  }
  // Behind a click alone, a click goes on: the keys typed after a click wait for it, a
  // second click (of a double click) does not.
  if (g_behind.click && !g_managerWaits && g_behind.keys.empty() && t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE)
    return false;
  xcb_key_press_event_t k = key;
  k.response_type &= 0x7f;
  auto at = std::find_if(g_behind.keys.begin(), g_behind.keys.end(),
                         [order](const Behind::Given& g) { return g.order > order; });
  g_behind.keys.insert(at, Behind::Given{k, order});
  return true;
}

// The X input extension's major opcode: the toolkit takes the pointer's clicks in its events.
uint8_t g_xinput = 0;

// The extension's event of a button pressed or let go, as the library gives it.
struct XiButton {
  uint8_t response_type, extension;
  uint16_t sequence;
  uint32_t length;
  uint16_t event_type, deviceid;
  uint32_t time, detail, root, event, child, full_sequence;
  int32_t root_x, root_y, event_x, event_y;   // 16.16 fixed point
  uint16_t buttons_len, valuators_len, sourceid, pad;
  uint32_t flags;
  uint32_t mods_base, mods_latched, mods_locked, mods_effective;
  uint8_t group[4];
  // buttons_len words of the buttons held before the event follow
};
constexpr uint16_t kXiButtonPress = 4, kXiButtonRelease = 5;
constexpr uint32_t kXiPointerEmulated = 1u << 16;

// The click in a server event, as the core event of its button (in a key event's layout):
// the left, middle or right button pressed or let go. False for any other event (the wheel's
// turns go on as they come).
bool ClickOf(const xcb_generic_event_t* ev, xcb_key_press_event_t* click) {
  const uint8_t t = ev->response_type & 0x7f;
  xcb_button_press_event_t b{};
  if (t == XCB_BUTTON_PRESS || t == XCB_BUTTON_RELEASE) {
    std::memcpy(&b, ev, sizeof b);
  } else if (t == XCB_GE_GENERIC && g_xinput) {
    auto* x = reinterpret_cast<const XiButton*>(ev);
    if (x->extension != g_xinput || (x->event_type != kXiButtonPress && x->event_type != kXiButtonRelease) ||
        (x->flags & kXiPointerEmulated))
      return false;
    b.response_type = x->event_type == kXiButtonPress ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    b.detail = (uint8_t)x->detail;
    b.time = x->time;
    b.root = x->root;
    b.event = x->event;
    b.child = XCB_NONE;
    b.root_x = (int16_t)(x->root_x >> 16);
    b.root_y = (int16_t)(x->root_y >> 16);
    b.event_x = (int16_t)(x->event_x >> 16);
    b.event_y = (int16_t)(x->event_y >> 16);
    uint16_t state = (uint16_t)(x->mods_effective & 0xff);
    if (x->buttons_len > 0) {
      uint32_t held = 0;
      std::memcpy(&held, reinterpret_cast<const char*>(x) + sizeof(XiButton), sizeof held);
      for (int button = 1; button <= 5; ++button)
        if (held >> button & 1) state |= (uint16_t)(XCB_BUTTON_MASK_1 << (button - 1));
    }
    b.state = state;
    b.same_screen = 1;
  } else {
    return false;
  }
  if (b.detail < 1 || b.detail > 3) return false;
  static_assert(sizeof b == sizeof *click, "a button event has a key event's layout");
  std::memcpy(click, &b, sizeof b);
  return true;
}

// A click given behind a key waited for, or behind keys that waited and are on their way,
// goes behind them. True when it is taken here.
bool TakeClick(const xcb_generic_event_t* ev) {
  xcb_key_press_event_t c;
  if (!ClickOf(ev, &c)) return false;
  if (ev->response_type & 0x80) {
    // One of ours back from the server: behind a key waited for now, else the toolkit's.
    const uint8_t t = c.response_type & 0x7f;
    auto it = std::find_if(g_inFlight.begin(), g_inFlight.end(), [&c, t](const InFlight& f) {
      return f.window == c.event && f.type == t && f.code == c.detail && f.time == c.time;
    });
    if (it == g_inFlight.end()) return false;
    const uint64_t order = it->order;
    g_inFlight.erase(it);
    const bool waits = WaitsBehind(c, order);
    SendBehindLater();
    return waits;
  }
  if (!OurWindow(c.event)) return false;
  const uint64_t order = ++g_given;
  if (WaitsBehind(c, order)) return true;
  if (!WaitedInFlight()) return false;
  Send(c, c.event, true, order);
  return true;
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
    if (t == XCB_MAPPING_NOTIFY) ReadKeyboardMapping();
    if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE) return TakeClick(ev);
    auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
    bool waited = false;   // a key that waited behind a command key, back: judged as typed now
    if (ev->response_type & 0x80) {
      auto it = std::find_if(g_inFlight.begin(), g_inFlight.end(), [k, t](const InFlight& f) {
        return f.window == k->event && f.type == t && f.code == k->detail && f.time == k->time;
      });
      if (it == g_inFlight.end()) return false;
      waited = it->waited;
      const uint64_t order = it->order;
      g_inFlight.erase(it);
      for (Hold* h : g_holds) Settle(*h);
      SendBehindLater();
      if (WaitsBehind(*k, order)) return true;
      ev->response_type = t;
      g_unmarked = ev;
      if (!waited) return false;
    } else if (WaitsBehind(*k, ++g_given)) {
      return true;
    }
    Hold* h = Innermost();
    if (h && h->handing && !(h->dialog && h->dialog->isVisible())) Settle(*h);
    // Once the dialog has gone, the keys typed on are the window's under it, behind those
    // handed on to it before them. Keys typed behind keys that waited, wherever typed, go
    // behind them and are judged when they come back, in the order they were sent.
    if (!waited && OurWindow(k->event)) {
      const bool behindWaited = WaitedInFlight();
      if (behindWaited ||
          std::any_of(g_inFlight.begin(), g_inFlight.end(), [k](const InFlight& f) { return f.window == k->event; })) {
        Send(*k, k->event, behindWaited, ++g_given);
        return true;
      }
    }
    h = Innermost();
    if (!h) return false;
    if (!Holds(*h, OurWindow(k->event))) return false;
    if (h->handing && h->held.empty() && HasKeyboard(*h)) {
      if (Settle(*h) && k->event == (xcb_window_t)h->dialog->winId()) return false;   // nothing ahead of it
      SendToDialog(*h, *k);
      return true;
    }
    h->held.push_back(*k);
    return true;
  }
};

// Runs after them: the key goes on to the toolkit as the server sent it. A command key for
// a window of ours that takes keys now is waited for.
class Remarker : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    if ((ev->response_type & 0x7f) == XCB_KEY_PRESS && !g_behind.waiting) {
      const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(ev);
      if (CommandKey(*k) && OurWindow(k->event) && !KeyWindowBlocked((WId)k->event)) {
        g_behind.waiting = true;
        g_behind.down = true;
        g_behind.code = k->detail;
        g_behind.time = k->time;
        GiveUp()->start();
      }
    }
    // A button let go at a window of ours completes a click, which may run a command (a
    // button that opens a dialog): what is given behind it waits until the program has it.
    xcb_key_press_event_t c;
    if (!g_behind.waiting && ClickOf(ev, &c) && (c.response_type & 0x7f) == XCB_BUTTON_RELEASE &&
        OurWindow(c.event) && !KeyWindowBlocked((WId)c.event)) {
      g_behind.waiting = true;
      g_behind.click = true;
      g_behind.down = false;
      g_behind.code = 0;
      g_behind.time = c.time;
      GiveUp()->start();
    }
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
#endif
}

TypeaheadHold::~TypeaheadHold() {
#if ULDRA_HAVE_XCB
  auto* h = static_cast<Hold*>(hold_);
  if (!h) return;
  std::erase(g_holds, h);
  // A dialog that never came up (its preparation ended it, or failed) takes nothing: the
  // keys go on to the windows they were typed at.
  if (!h->handing)
    for (const xcb_key_press_event_t& k : h->held)
      if (OurWindow(k.event)) Send(k, k.event);
  delete h;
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

void KeysWaitForTheManager(bool wait) {
#if ULDRA_HAVE_XCB
  g_managerWaits = wait;
  if (wait && !g_behind.waiting) g_behind.code = 0;   // the keys after it all wait
  else SendBehind();
#else
  (void)wait;
#endif
}

void KeyArriving(QEvent* e) {
#if ULDRA_HAVE_XCB
  if (!g_behind.waiting) return;
  switch (e->type()) {
    case QEvent::InputMethod:
      if (!g_behind.click) Answered();
      return;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (!g_behind.click && k->nativeScanCode() == g_behind.code && (uint32_t)k->timestamp() == g_behind.time)
        Answered();
      return;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonRelease:
      if (g_behind.click && (uint32_t) static_cast<QInputEvent*>(e)->timestamp() == g_behind.time) Answered();
      return;
    default:
      return;
  }
#else
  (void)e;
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
    ReadKeyboardMapping();
    static const char kXInput[] = "XInputExtension";
    if (xcb_query_extension_reply_t* r =
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kXInput - 1, kXInput), nullptr)) {
      if (r->present) g_xinput = r->major_opcode;
      free(r);
    }
    return;
  }
#endif
  between();
}

}  // namespace plat::gui
