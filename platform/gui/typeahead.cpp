// Keys typed ahead of a dialog. The keys the user types after the key or click that opens a
// modal dialog are the dialog's, in order: also those typed while the program prepares it
// (reads a list or a master first), while it shows it, and before the window manager hands
// it the keyboard. The X server sends those to the window that has the keyboard then, which
// the dialog blocks once it is up (the toolkit drops a key for a blocked window), and the
// input method would compose them there, under the dialog. So they are taken off the
// connection before the toolkit and the input method see them, held, and handed to the
// dialog once it has the keyboard (handin.cpp): the input method composes them in the dialog,
// and the keys typed on come behind them. A question takes none of them (the user could not
// have seen it), nor does a box or long work that comes first: a drop of pending input drops
// them.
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
// has dealt with it (keyowner.cpp).
//
// What waited goes on one at a time, in the order given, from a pass of the event loop that
// takes input: each is judged by the rules after the queue's as it leaves the queue and handed
// to the toolkit straight, dispatched whole before the next is looked at; a command key among
// them is waited for again, and what comes behind it stays in the queue. The state and the
// order of the rules: inputorder.h.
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

#include "inputorder.h"
#include "internal.h"
#if ULDRA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace plat::gui {
namespace {

#if ULDRA_HAVE_XCB
using Hold = TypeaheadState::Hold;
using Queued = TypeaheadState::Queued;
TypeaheadState& T() { return Order().typeahead; }

// The one queue: what waits behind a command key (no hold), and what is held for a dialog.
// Each goes in at the place the user gave it.
void Enqueue(const xcb_key_press_event_t& key, uint64_t order, Hold* hold) {
  xcb_key_press_event_t k = key;
  k.response_type &= 0x7f;
  auto& q = T().queue;
  q.insert(std::find_if(q.begin(), q.end(), [order](const Queued& e) { return e.order > order; }),
           Queued{k, order, hold});
}
bool AnyQueued(const Hold* hold) {
  return std::any_of(T().queue.begin(), T().queue.end(), [hold](const Queued& e) { return e.hold == hold; });
}
// Takes the first that waits for this hold (or behind a command key); false when none does.
bool TakeQueued(const Hold* hold, Queued* out) {
  auto& q = T().queue;
  auto it = std::find_if(q.begin(), q.end(), [hold](const Queued& e) { return e.hold == hold; });
  if (it == q.end()) return false;
  *out = *it;
  q.erase(it);
  return true;
}
void DropQueued(const Hold* hold) {
  std::erase_if(T().queue, [hold](const Queued& e) { return e.hold == hold; });
}

Hold* Innermost() {
  for (auto it = T().holds.rbegin(); it != T().holds.rend(); ++it)
    if (!(*it)->over) return *it;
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

// What a hold kept goes on behind what waits, at its place, to the window `to` (0: the one it
// was given at); clicks too unless only keys go.
void LetGo(Hold* h, xcb_window_t to, bool keysOnly) {
  for (Queued& q : T().queue) {
    if (q.hold != h) continue;
    const uint8_t t = q.event.response_type & 0x7f;
    if (keysOnly && t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE) continue;
    q.hold = nullptr;
    q.handedBy = h;
    if (to) {
      q.event.event = to;
      q.event.child = XCB_NONE;
    }
  }
  DropQueued(h);
}

void ReadKeyboardMapping() {
  T().symbols.clear();
  T().perCode = 0;
  const xcb_setup_t* setup = xcb_get_setup(T().conn);
  if (!setup || setup->max_keycode < setup->min_keycode) return;
  T().firstCode = setup->min_keycode;
  const uint8_t count = (uint8_t)(setup->max_keycode - setup->min_keycode + 1);
  xcb_get_keyboard_mapping_reply_t* r =
      xcb_get_keyboard_mapping_reply(T().conn, xcb_get_keyboard_mapping(T().conn, T().firstCode, count), nullptr);
  if (!r) return;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
  const int n = xcb_get_keyboard_mapping_keysyms_length(r);
  if (r->keysyms_per_keycode > 0) {
    T().perCode = r->keysyms_per_keycode;
    T().symbols.assign(syms, syms + n);
  }
  free(r);
}

xcb_keysym_t SymbolOf(uint8_t code) {
  if (T().perCode <= 0 || code < T().firstCode) return 0;
  const size_t at = (size_t)(code - T().firstCode) * (size_t)T().perCode;
  return at < T().symbols.size() ? T().symbols[at] : 0;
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

bool HoldKey(xcb_key_press_event_t* k, uint64_t order);
bool HoldClick(const xcb_key_press_event_t& c, uint64_t order);

// One key or click out of the queue, where it was given (or where a key for that window goes
// now it has gone): held for a dialog being opened if it is that dialog's now, else judged by
// the rules after the queue's and handed to the toolkit.
void GoOnWith(const Queued& q) {
  xcb_key_press_event_t k = q.event;
  const uint8_t t = k.response_type & 0x7f;
  const bool key = t == XCB_KEY_PRESS || t == XCB_KEY_RELEASE;
  if (!WindowOf(k.event)) {
    if (!key) return;   // a click on a window that went
    k.event = (xcb_window_t)HeirOfGoneWindow((WId)k.event, k.time, t == XCB_KEY_PRESS);
    k.child = XCB_NONE;
    if (!k.event) return;
  }
  // What a dialog's hold handed on is the dialog's already.
  if (!q.handedBy && (key ? HoldKey(&k, q.order) : HoldClick(k, q.order))) return;
  xcb_generic_event_t ev{};   // as the connection gives events: a key's 32 bytes, and more
  static_assert(sizeof k <= sizeof ev, "a key event fits a generic event");
  std::memcpy(&ev, &k, sizeof k);
  Order().GoOn(&ev);
}

// What waited goes on, in order, one at a time, each dispatched whole, up to and with the
// first that is waited for again (what it posts to the program comes before what is behind
// it, see Answered), or while the window manager is waited for. Only from a pass of the event
// loop that takes input: one that leaves it out (painting inside a handler) would run them
// inside the dispatch of what came before them.
void GoOnNow() {
  if (T().passesWithoutInput > 0) {
    T().goOnAfterPass = true;
    return;
  }
  Queued q;
  while (!T().behind.waiting && !T().managerWaits && TakeQueued(nullptr, &q)) {
    const uint64_t wait = T().behind.wait;
    GoOnWith(q);
    if (T().behind.wait != wait) return;
  }
}

// What waited goes on from the event loop, once this dispatch has run.
void GoOnLater() {
  if (AnyQueued(nullptr)) QMetaObject::invokeMethod(qApp, [] { GoOnNow(); }, Qt::QueuedConnection);
}

// The key waited for has reached the program, or the input method took it: what waited goes
// on once its dispatch has run (the dialog the key opens is up by then, and holds them), and
// behind what the program posted to itself meanwhile (a list that moves to its next line once
// a message it posted comes round): from a call posted once those have run.
void Answered() {
  T().behind.waiting = false;
  T().behind.click = false;
  QMetaObject::invokeMethod(qApp, [] { GoOnLater(); }, Qt::QueuedConnection);
}

// The input method answers a key while the toolkit handles it (it runs in its synchronous
// mode: app.cpp), and what it composed with it is posted to the program then. A call posted
// from the next pass of the event loop comes behind all of it: by then the key has reached
// the program, or the input method took it (a word committed, a letter composed, or nothing
// of its own). The wait ends there at the latest; no timer guesses.
void AnsweredOnceHandled(uint64_t wait) {
  QMetaObject::invokeMethod(qApp, [wait] {
    QMetaObject::invokeMethod(qApp, [wait] {
      if (T().behind.waiting && T().behind.wait == wait) Answered();
    }, Qt::QueuedConnection);
  }, Qt::QueuedConnection);
}

// A key or click behind the one waited for waits too, and so does one given while others
// wait. Only that key's own repeats and its release go on as the server sent them, while it
// is held (they open nothing, and where they go is judged by the window they were typed at);
// the same key typed again is a key of its own, behind what was typed before it.
bool WaitsBehind(const xcb_key_press_event_t& key, uint64_t order) {
  if (!T().behind.waiting && !T().managerWaits && !AnyQueued(nullptr)) return false;
  const uint8_t t = key.response_type & 0x7f;
  if ((t == XCB_KEY_PRESS || t == XCB_KEY_RELEASE) && T().behind.down && key.detail == T().behind.code) {
    if (t == XCB_KEY_RELEASE) T().behind.down = false;
    return false;
  }
  // Behind a click alone, a click goes on: the keys typed after a click wait for it, a
  // second click (of a double click) does not.
  if (T().behind.click && !T().managerWaits && !AnyQueued(nullptr) && t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE)
    return false;
  Enqueue(key, order, nullptr);
  return true;
}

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
  } else if (t == XCB_GE_GENERIC && T().xinput) {
    auto* x = reinterpret_cast<const XiButton*>(ev);
    if (x->extension != T().xinput || (x->event_type != kXiButtonPress && x->event_type != kXiButtonRelease) ||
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

// A click at a dialog goes behind the keys typed ahead for it: held with them until the
// dialog has the keyboard. True when it is held.
bool HoldClick(const xcb_key_press_event_t& c, uint64_t order) {
  Hold* h = Innermost();
  if (!h || !DialogWindow(*h) || c.event != (xcb_window_t)h->dialog->winId() || !AnyQueued(h)) return false;
  Enqueue(c, order, h);
  return true;
}

// A click given behind a key waited for, or behind what waits, goes behind it. True when it
// is taken here.
bool TakeClick(const xcb_generic_event_t* ev) {
  xcb_key_press_event_t c;
  if ((ev->response_type & 0x80) || !ClickOf(ev, &c) || !WindowOf(c.event)) return false;
  const uint64_t order = ++T().given;
  return WaitsBehind(c, order) || HoldClick(c, order);
}

bool Settle(Hold& h);

// Looks for the dialogs being opened to have the keyboard.
QTimer* Poll() {
  if (!T().poll) {
    auto* timer = T().poll = new QTimer(&Order());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
      bool waiting = false;
      for (Hold* h : T().holds) waiting = !Settle(*h) || waiting;
      if (!waiting) timer->stop();
    });
  }
  return T().poll;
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
// under it, in order. What is handed on goes on from the queue, at its place; until it has,
// keys typed at the windows the dialog covers are the dialog's too.
bool Settle(Hold& h) {
  if (h.over || !h.handing) return true;
  if (!h.dialog || !h.dialog->isVisible()) {
    if (h.hadKeyboard)
      if (QWindow* under = WindowUnder(h)) LetGo(&h, (xcb_window_t)under->winId(), true);
    DropQueued(&h);
    h.over = true;
    GoOnLater();
    return true;
  }
  if (!HasKeyboard(h)) return false;
  h.hadKeyboard = true;
  LetGo(&h, (xcb_window_t)h.dialog->winId(), false);
  GoOnLater();
  h.over = std::none_of(T().queue.begin(), T().queue.end(), [&h](const Queued& q) { return q.handedBy == &h; });
  return h.over;
}

// Rule 4 for a key: the keys at the windows a dialog being opened covers are held for it,
// until it has the keyboard and what it holds has gone on; then they are the dialog's. True
// when it is held.
bool HoldKey(xcb_key_press_event_t* k, uint64_t order) {
  Hold* h = Innermost();
  if (h && h->handing && !(h->dialog && h->dialog->isVisible())) Settle(*h);
  h = Innermost();
  if (!h || !Holds(*h, WindowOf(k->event))) return false;
  if (h->handing && !AnyQueued(h) && HasKeyboard(*h)) {
    Settle(*h);
    k->event = (xcb_window_t)h->dialog->winId();
    k->child = XCB_NONE;
    return false;
  }
  Enqueue(*k, order, h);
  return true;
}

}  // namespace

// Rules 1, 2 and 4, before the rules that judge keys (the key owner's): takes the keys and
// clicks that wait behind a command key or behind what waits, and those held for a dialog.
bool TakeForQueueOrDialog(xcb_generic_event_t* ev) {
  if (!T().conn) return false;
  const uint8_t t = ev->response_type & 0x7f;
  if (t == XCB_MAPPING_NOTIFY) ReadKeyboardMapping();
  KeymapEvent(ev);
  if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE) return TakeClick(ev);
  // A key another program sent is not the user's: it goes on as it came.
  if (ev->response_type & 0x80) return false;
  auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
  const uint64_t order = ++T().given;
  return WaitsBehind(*k, order) || HoldKey(k, order);
}

// Rule 3, after the others: the key goes on to the toolkit as the server sent it. A command
// key for a window of ours that takes keys now is waited for.
bool WaitForCommandKey(xcb_generic_event_t* ev) {
    if (!T().conn) return false;
    if ((ev->response_type & 0x7f) == XCB_KEY_PRESS && !T().behind.waiting) {
      const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(ev);
      if (CommandKey(*k) && WindowOf(k->event) && !KeyWindowBlocked((WId)k->event)) {
        T().behind.waiting = true;
        // Held until its release is read: a key out of the queue was let go already when its
        // release waits behind it, and a press of it read now is the key typed again.
        T().behind.down = std::none_of(T().queue.begin(), T().queue.end(), [k](const Queued& q) {
          return (q.event.response_type & 0x7f) == XCB_KEY_RELEASE && q.event.detail == k->detail;
        });
        T().behind.code = k->detail;
        T().behind.time = k->time;
        AnsweredOnceHandled(++T().behind.wait);
      }
    }
    // A button let go at a window of ours completes a click, which may run a command (a
    // button that opens a dialog): what is given behind it waits until the program has it.
    xcb_key_press_event_t c;
    if (!T().behind.waiting && ClickOf(ev, &c) && (c.response_type & 0x7f) == XCB_BUTTON_RELEASE &&
        WindowOf(c.event) && !KeyWindowBlocked((WId)c.event)) {
      T().behind.waiting = true;
      T().behind.click = true;
      T().behind.down = false;
      T().behind.code = 0;
      T().behind.time = c.time;
      AnsweredOnceHandled(++T().behind.wait);
    }
    return false;
}

namespace {
#endif
}  // namespace

TypeaheadHold::TypeaheadHold() {
#if ULDRA_HAVE_XCB
  if (!T().conn) return;
  auto* h = new Hold;
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->isVisible()) h->from.emplace_back(w);
  T().holds.push_back(h);
  hold_ = h;
#endif
}

TypeaheadHold::~TypeaheadHold() {
#if ULDRA_HAVE_XCB
  auto* h = static_cast<Hold*>(hold_);
  if (!h) return;
  std::erase(T().holds, h);
  // A dialog that never came up (its preparation ended it, or failed) takes nothing: the
  // keys go on to the windows they were typed at.
  if (!h->handing) LetGo(h, 0, false);
  DropQueued(h);
  for (Queued& q : T().queue)
    if (q.handedBy == h) q.handedBy = nullptr;
  delete h;
  GoOnLater();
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
    DropQueued(h);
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
  ++T().kept;
#endif
}

KeepTypeahead::~KeepTypeahead() {
#if ULDRA_HAVE_XCB
  --T().kept;
#endif
}

void DropTypeahead() {
#if ULDRA_HAVE_XCB
  if (T().kept > 0) return;
  T().queue.clear();
#endif
}

void KeysWaitForTheManager(bool wait) {
#if ULDRA_HAVE_XCB
  T().managerWaits = wait;
  if (wait && !T().behind.waiting) T().behind.code = 0;   // the keys after it all wait
  else GoOnNow();
#else
  (void)wait;
#endif
}

void KeyArriving(QEvent* e) {
#if ULDRA_HAVE_XCB
  if (!InputOrder::Made() || !T().behind.waiting) return;
  switch (e->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (!T().behind.click && k->nativeScanCode() == T().behind.code && (uint32_t)k->timestamp() == T().behind.time)
        Answered();
      return;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonRelease:
      if (T().behind.click && (uint32_t) static_cast<QInputEvent*>(e)->timestamp() == T().behind.time) Answered();
      return;
    default:
      return;
  }
#else
  (void)e;
#endif
}

void KeepTypeaheadForDialogs() {
#if ULDRA_HAVE_XCB
  auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x ? x->connection() : nullptr;
  if (c && QGuiApplication::platformName() == "xcb" && !T().conn) {
    T().conn = c;
    ReadKeyboardMapping();
    KeymapSeen(c);
    static const char kXInput[] = "XInputExtension";
    if (xcb_query_extension_reply_t* r =
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kXInput - 1, kXInput), nullptr)) {
      if (r->present) T().xinput = r->major_opcode;
      free(r);
    }
  }
#endif
}

void InputMayGoOn() {
#if ULDRA_HAVE_XCB
  if (!InputOrder::Made() || T().passesWithoutInput > 0 || !T().goOnAfterPass) return;
  T().goOnAfterPass = false;
  GoOnLater();
#endif
}

void ProcessEventsWithoutInput() {
#if ULDRA_HAVE_XCB
  const bool on = InputOrder::Made() != nullptr;
  if (on) ++T().passesWithoutInput;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (!on) return;
  --T().passesWithoutInput;
  InputMayGoOn();
#else
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
#endif
}

}  // namespace plat::gui
