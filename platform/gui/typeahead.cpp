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
// Keys and clicks given after the one that answered a box wait here too, until the box's call
// has returned and the program waits for the user again (keyowner.cpp). What the toolkit had
// read already when a rule began to hold (those read with the answering key, in its one pass;
// where there is no X server, everything) comes into the queue from the toolkit's events, at
// the place the server gave it, and goes back by the toolkit's window-system interface.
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
#include <QMouseEvent>
#include <QWheelEvent>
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

#include "serverinput.h"
#endif

namespace plat::gui {
namespace {

using Hold = TypeaheadState::Hold;
using Queued = TypeaheadState::Queued;
using Given = TypeaheadState::Given;
TypeaheadState& T() { return Order().typeahead; }

// The one queue: what waits behind a command key or a box's call (no hold), and what is held
// for a dialog. Each goes in at the place the user gave it.
void Enqueue(Queued q) {
  auto& queue = T().queue;
  const uint64_t order = q.order;
  queue.insert(std::find_if(queue.begin(), queue.end(), [order](const Queued& e) { return e.order > order; }),
               std::move(q));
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
// What the queue drops went nowhere: a key pressed so is still down until its release, and
// its repeats go nowhere too (keyowner.cpp).
void Dropped(const Queued& q) {
#if ULDRA_HAVE_XCB
  if (!q.taken) ServerKeyDropped(q.event);
#else
  (void)q;
#endif
}
void DropQueued(const Hold* hold) {
  std::erase_if(T().queue, [hold](const Queued& e) {
    if (e.hold != hold) return false;
    Dropped(e);
    return true;
  });
}

bool IsKey(QEvent::Type t) { return t == QEvent::KeyPress || t == QEvent::KeyRelease; }

// Whether what waits is a key; the window it goes to; sends it to another.
bool IsKey(const Queued& q) {
  if (q.taken) return IsKey(q.taken->type);
#if ULDRA_HAVE_XCB
  const uint8_t t = q.event.response_type & 0x7f;
  return t == XCB_KEY_PRESS || t == XCB_KEY_RELEASE;
#else
  return false;
#endif
}
WId WindowIdOf(const Queued& q) {
#if ULDRA_HAVE_XCB
  if (!q.taken) return (WId)q.event.event;
#endif
  return q.taken ? q.taken->window : 0;
}
void SendTo(Queued& q, WId to) {
  if (q.taken) {
    q.taken->window = to;
    return;
  }
#if ULDRA_HAVE_XCB
  q.event.event = (xcb_window_t)to;
  q.event.child = XCB_NONE;
#endif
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

// What a hold kept goes on behind what waits, at its place, its keys to the window `to` (0: the
// one each was given at), its clicks where they were given; clicks too unless only keys go.
void LetGo(Hold* h, WId to, bool keysOnly) {
  for (Queued& q : T().queue) {
    if (q.hold != h) continue;
    if (keysOnly && !IsKey(q)) continue;
    q.hold = nullptr;
    q.handedBy = h;
    if (to && IsKey(q)) SendTo(q, to);
  }
  DropQueued(h);
}

#if ULDRA_HAVE_XCB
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

#endif

bool HoldFor(Queued& q);

// How the toolkit's event of what waits is known: the server's event type (key press 2,
// release 3, button press 4, release 5, move 6), the key code or button, the time.
// A turn of the wheel is known as a press of button 4 (serverinput.h).
uint8_t ServerType(QEvent::Type t) {
  switch (t) {
    case QEvent::KeyPress: return 2;
    case QEvent::KeyRelease: return 3;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel: return 4;
    case QEvent::MouseMove: return 6;
    default: return 5;
  }
}
uint8_t ButtonNumber(Qt::MouseButton b) { return b == Qt::LeftButton ? 1 : b == Qt::MiddleButton ? 2 : 3; }
uint8_t CodeOf(const TakenInput& in) {
  if (IsKey(in.type)) return (uint8_t)in.scanCode;
  if (in.type == QEvent::MouseMove) return 0;
  return in.type == QEvent::Wheel ? 4 : ButtonNumber(in.button);
}
Given GivenOf(const Queued& q) {
  if (q.taken) {
    const TakenInput& in = *q.taken;
    return Given{ServerType(in.type), CodeOf(in), (uint32_t)in.time, q.order};
  }
#if ULDRA_HAVE_XCB
  return Given{(uint8_t)(q.event.response_type & 0x7f), q.event.detail, q.event.time, q.order};
#else
  return Given{};
#endif
}

// One key or click out of the queue, where it was given (or where a key for that window goes
// now it has gone): held for a dialog being opened if it is that dialog's now, else judged by
// the rules after the queue's and handed to the toolkit.
void GoOnWith(Queued q) {
  if (q.taken) {
    if (!q.handedBy && HoldFor(q)) return;
    HandTaken(*q.taken);
    return;
  }
#if ULDRA_HAVE_XCB
  xcb_key_press_event_t& k = q.event;
  const uint8_t t = k.response_type & 0x7f;
  // A key at a window that has left the screen goes where rule 5 says, as one read now would;
  // where it goes nowhere, the rules still see it go there (its repeats then go nowhere too).
  bool userEnded = false;
  if (QWindow* at = WindowOf(k.event); !at || (IsKey(q) && !at->isVisible())) {
    if (!IsKey(q)) return;   // a click on a window that went
    if (const WId heir = HeirOfGoneWindow((WId)k.event, k.time, t == XCB_KEY_PRESS, &userEnded)) SendTo(q, heir);
  }
  // What a dialog's hold handed on is the dialog's already.
  if (!q.handedBy && HoldFor(q)) return;
  if (userEnded) HeirTakesTheKeyboard((WId)k.event);
  xcb_generic_event_t ev{};   // as the connection gives events: a key's 32 bytes, and more
  static_assert(sizeof k <= sizeof ev, "a key event fits a generic event");
  std::memcpy(&ev, &k, sizeof k);
  Order().GoOn(&ev);
#endif
}

void GoOnLater();

// The first that waits is a key for a window whose box's call has not had its answer: it
// waits, and so does all behind it. A click that comes first goes on: it waited only for what
// was given before it.
bool ABoxWaitsForTheFirst() {
  auto it = std::find_if(T().queue.begin(), T().queue.end(), [](const Queued& e) { return !e.hold; });
  return it != T().queue.end() && IsKey(*it) && WaitsForABox(WindowIdOf(*it));
}

// What waited goes on, in order, one at a time, each dispatched whole, up to and with the
// first that is waited for again (what it posts to the program comes before what is behind
// it, see Answered), or while the window manager is waited for, or a box's call its answer.
// Only from a pass of the event loop that takes input: one that leaves it out (painting
// inside a handler) would run them inside the dispatch of what came before them. What the
// toolkit had read already goes on from a call of its own, posted behind what its handler
// posted, as after a key waited for.
void GoOnNow() {
  if (T().passesWithoutInput > 0) {
    T().goOnAfterPass = true;
    return;
  }
  Queued q;
  while (!T().behind.waiting && !T().managerWaits && !ABoxWaitsForTheFirst() && TakeQueued(nullptr, &q)) {
    const uint64_t wait = T().behind.wait;
    const bool taken = q.taken != nullptr;
    // The toolkit's event of it keeps its place, should it wait again.
    const Given before = T().handing;
    T().handing = GivenOf(q);
    GoOnWith(std::move(q));
    T().handing = before;
    if (T().behind.wait != wait) return;
    if (taken) {
      GoOnLater();
      return;
    }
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

// Where the user gave what the toolkit read: its place among what the server gave; 0 when the
// server's events did not bring it.
uint64_t OrderGiven(uint8_t type, uint8_t code, uint32_t time) {
  const Given& h = T().handing;
  if (h.order && h.type == type && h.code == code && h.time == time) return h.order;
  const auto& seen = T().givenLately;
  for (size_t i = 1; i <= seen.size(); ++i) {
    const Given& g = seen[(T().nextGiven + seen.size() - i) % seen.size()];
    if (g.order && g.type == type && g.code == code && g.time == time) return g.order;
  }
  return 0;
}

// The rules see the X server's events: the user's input comes that way.
bool ServerEventsSeen() {
#if ULDRA_HAVE_XCB
  return T().conn != nullptr;
#else
  return false;
#endif
}

#if ULDRA_HAVE_XCB
// The place a key or click read from the server was given at, kept for the toolkit's event.
uint64_t NoteGiven(const xcb_key_press_event_t& k) {
  const uint64_t order = ++T().given;
  auto& seen = T().givenLately;
  seen[T().nextGiven++ % seen.size()] = Given{(uint8_t)(k.response_type & 0x7f), k.detail, k.time, order};
  return order;
}

// Rule 2 at the server: a key or click behind the one waited for waits too, and so does one
// given while others wait, or while a box's call has not had its answer. Only the waited key's
// own repeats and its release go on as the server sent them, while it is held (they open
// nothing, and where they go is judged by the window they were typed at); the same key typed
// again is a key of its own, behind what was typed before it.
bool WaitsBehind(const xcb_key_press_event_t& key, uint64_t order) {
  // A key at a window that has left the screen is rule 5's, judged as it is read; where it goes
  // on, it comes into the queue then (Enqueued).
  QWindow* at = WindowOf(key.event);
  const uint8_t type = key.response_type & 0x7f;
  const bool boxWaits = (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) && at && at->isVisible() &&
                        WaitsForABox((WId)key.event);
  if (!T().behind.waiting && !T().managerWaits && !AnyQueued(nullptr) && !boxWaits) return false;
  const uint8_t t = key.response_type & 0x7f;
  if ((t == XCB_KEY_PRESS || t == XCB_KEY_RELEASE) && T().behind.down && key.detail == T().behind.code) {
    if (t == XCB_KEY_RELEASE) T().behind.down = false;
    return false;
  }
  // Behind a click alone, a click goes on: the keys typed after a click wait for it, a
  // second click (of a double click) does not.
  if (T().behind.click && !T().managerWaits && !AnyQueued(nullptr) && t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE)
    return false;
  Queued q;
  q.event = key;
  q.event.response_type &= 0x7f;
  q.order = order;
  Enqueue(std::move(q));
  return true;
}

// A click or a move of the pointer given behind a key waited for, or behind what waits, goes
// behind it; one at a dialog goes behind the keys typed ahead for it. True when it is taken
// here. A move taken so keeps a drag whole: the press, the moves with the button held and the
// release reach the window in the order given, after the keys typed before them. A turn of
// the wheel the toolkit reads itself (it keeps the wheel's last place): its place is noted,
// and the toolkit's event of it waits as one it read before a rule held (QueueTakes).
bool TakePointer(const xcb_generic_event_t* ev) {
  xcb_key_press_event_t c;
  const PointerEvent kind = (ev->response_type & 0x80) ? PointerEvent::kNone : PointerEventOf(ev, T().xinput, &c);
  if (kind == PointerEvent::kNone || !WindowOf(c.event)) return false;
  // Most of the time nothing waits, and a move or a turn goes on as it came.
  const bool waits = T().behind.waiting || T().managerWaits || !T().queue.empty();
  if (kind == PointerEvent::kWheel) {
    if (waits) NoteGiven(c);
    return false;
  }
  const bool moved = kind == PointerEvent::kMove;
  if (moved && !waits) return false;
  // A move is no click or key the toolkit's events are matched with.
  const uint64_t order = moved ? ++T().given : NoteGiven(c);
  if (WaitsBehind(c, order)) return true;
  Queued q;
  q.event = c;
  q.order = order;
  return HoldFor(q);
}
#endif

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
      if (QWindow* under = WindowUnder(h)) LetGo(&h, under->winId(), true);
    DropQueued(&h);
    h.over = true;
    GoOnLater();
    return true;
  }
  if (!HasKeyboard(h)) return false;
  h.hadKeyboard = true;
  LetGo(&h, h.dialog->winId(), false);
  GoOnLater();
  h.over = std::none_of(T().queue.begin(), T().queue.end(), [&h](const Queued& q) { return q.handedBy == &h; });
  return h.over;
}

// Rule 4: the keys at the windows a dialog being opened covers are held for it, until it has
// the keyboard and what it holds has gone on; then they are the dialog's. A click at the
// dialog or at those windows goes behind the keys held for it, at the window it was given at.
// True when it is held.
bool HoldFor(Queued& q) {
  Hold* h = Innermost();
  if (h && h->handing && !(h->dialog && h->dialog->isVisible())) Settle(*h);
  h = Innermost();
  if (!h) return false;
  if (!IsKey(q)) {
    // A click at the dialog, or at a window it covers, given behind keys held for it.
    if (!AnyQueued(h) || !Holds(*h, WindowOf(WindowIdOf(q)))) return false;
  } else {
    if (!Holds(*h, WindowOf(WindowIdOf(q)))) return false;
    if (h->handing && !AnyQueued(h) && HasKeyboard(*h)) {
      Settle(*h);
      SendTo(q, h->dialog->winId());
      return false;
    }
  }
  q.hold = h;
  Enqueue(q);
  return true;
}

}  // namespace

#if ULDRA_HAVE_XCB
// Rules 1, 2 and 4, before the rules that judge keys (the key owner's): takes the keys and
// clicks that wait behind a command key or behind what waits, and those held for a dialog.
bool TakeForQueueOrDialog(xcb_generic_event_t* ev) {
  if (!T().conn) return false;
  const uint8_t t = ev->response_type & 0x7f;
  if (t == XCB_MAPPING_NOTIFY) ReadKeyboardMapping();
  KeymapEvent(ev);
  if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE) return TakePointer(ev);
  // A key another program sent is not the user's: it goes on as it came.
  if (ev->response_type & 0x80) return false;
  auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
  const uint64_t order = NoteGiven(*k);
  if (WaitsBehind(*k, order)) return true;
  Queued q;
  q.event = *k;
  q.event.response_type &= 0x7f;
  q.order = order;
  if (!HoldFor(q)) {
    *k = q.event;   // a key for the dialog that has the keyboard goes to it
    k->response_type = ev->response_type;
    return false;
  }
  return true;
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
          return !q.taken && (q.event.response_type & 0x7f) == XCB_KEY_RELEASE && q.event.detail == k->detail;
        });
        T().behind.code = k->detail;
        T().behind.time = k->time;
        AnsweredOnceHandled(++T().behind.wait);
      }
    }
    // A button let go at a window of ours completes a click, which may run a command (a
    // button that opens a dialog): what is given behind it waits until the program has it.
    xcb_key_press_event_t c;
    if (!T().behind.waiting && PointerEventOf(ev, T().xinput, &c) == PointerEvent::kClick &&
        (c.response_type & 0x7f) == XCB_BUTTON_RELEASE &&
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

#endif

// Rule 2 for what the toolkit read before a rule held what came before it: a key or click at
// one of our windows while a box's call has not had its answer, or given after something that
// waits, goes into the queue at its place. Only what the window system gave (spontaneous).
bool QueueTakes(QObject* o, QEvent* e) {
  auto* win = qobject_cast<QWindow*>(o);
  if (!win || !e->spontaneous()) return false;
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      break;
    case QEvent::MouseButtonDblClick: {
      // The second press of a double click, taken: it goes on as one when it does.
      auto* m = static_cast<QMouseEvent*>(e);
      for (auto it = T().queue.rbegin(); it != T().queue.rend(); ++it)
        if (it->taken && it->taken->type == QEvent::MouseButtonPress && it->taken->time == m->timestamp() &&
            it->taken->button == m->button()) {
          it->taken->doubleClick = true;
          return true;
        }
      return false;
    }
    default:
      return false;
  }
  // A key at a window that has gone is rule 5's (keyowner.cpp), which hands it on here.
  if (IsKey(e->type()) && !win->isVisible()) return false;
  return Enqueued(o, e, 0);
}

bool Enqueued(QObject* o, QEvent* e, WId to) {
  auto* win = qobject_cast<QWindow*>(o);
  if (!win) return false;
  // Most of the time nothing waits, and it goes on as it came.
  if (!to && !AnyQueued(nullptr) && !(IsKey(e->type()) && WaitsForABox(win->winId()))) return false;
  auto in = std::make_shared<TakenInput>();
  in->window = to ? to : win->winId();
  in->type = e->type();
  in->time = static_cast<QInputEvent*>(e)->timestamp();
  in->modifiers = static_cast<QInputEvent*>(e)->modifiers();
  if (IsKey(e->type())) {
    auto* k = static_cast<QKeyEvent*>(e);
    in->key = k->key();
    in->scanCode = k->nativeScanCode();
    in->virtualKey = k->nativeVirtualKey();
    in->nativeModifiers = k->nativeModifiers();
    in->text = k->text();
    in->autoRepeat = k->isAutoRepeat();
    in->count = (ushort)k->count();
  } else if (e->type() == QEvent::Wheel) {
    auto* w = static_cast<QWheelEvent*>(e);
    in->local = w->position();
    in->global = w->globalPosition();
    in->buttons = w->buttons();
    in->angleDelta = w->angleDelta();
    in->pixelDelta = w->pixelDelta();
    in->phase = w->phase();
    in->inverted = w->inverted();
  } else {
    auto* m = static_cast<QMouseEvent*>(e);
    in->local = m->position();
    in->global = m->globalPosition();
    in->buttons = m->buttons();
    in->button = m->button();
  }
  uint64_t order = OrderGiven(ServerType(e->type()), CodeOf(*in), (uint32_t)in->time);
  // Where the server's events are seen, one they did not bring is no user's (another program
  // sent it) and goes on as it came, but for a box's call; where they are not, the order is
  // the toolkit's.
  const bool given = order != 0;
  if (!given && e->type() == QEvent::MouseMove && ServerEventsSeen()) {
    // The server's moves are not noted one by one. One the rules let pass as it was read came
    // before all that waits from the server's events (a move read behind any of them waits
    // too) and after all the toolkit read before it: it goes behind the last of those.
    for (const Queued& q : T().queue)
      if (!q.hold && q.taken) order = std::max(order, q.order);
    if (!order) return false;
  } else {
    if (!given) order = ++T().given;
    // Rule 5 hands a key on to the window that takes over whatever waits; otherwise only what
    // a box's call or something given before it waits for is taken.
    const bool before = (given || !ServerEventsSeen()) &&
                        std::any_of(T().queue.begin(), T().queue.end(),
                                    [order](const Queued& q) { return !q.hold && q.order < order; });
    if (!to && !before && !(IsKey(e->type()) && WaitsForABox(win->winId()))) return false;
  }
  Queued q;
  q.taken = std::move(in);
  q.order = order;
  Enqueue(std::move(q));
  GoOnLater();
  return true;
}

void QueueGoesOn() { GoOnNow(); }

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
}

void TypeaheadFor(QWidget* dialog) {
  if (Hold* h = Innermost(); h && !h->dialog) h->dialog = dialog ? dialog->window() : nullptr;
}

void HandTypeaheadTo(QWidget* dialog, bool question) {
  Hold* h = Innermost();
  if (!h || !dialog || h->dialog != dialog->window()) return;
  h->handing = true;
  if (question) {
    DropQueued(h);
    h->over = true;
    return;
  }
  if (!Settle(*h)) Poll()->start();
}

KeepTypeahead::KeepTypeahead() {
  ++T().kept;
}

KeepTypeahead::~KeepTypeahead() {
  --T().kept;
}

void DropTypeahead() {
  if (T().kept > 0) return;
  for (const Queued& q : T().queue) Dropped(q);
  T().queue.clear();
}

void KeysWaitForTheManager(bool wait) {
  T().managerWaits = wait;
  if (wait && !T().behind.waiting) T().behind.code = 0;   // the keys after it all wait
  else GoOnNow();
}

void KeyArriving(QEvent* e) {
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
  if (!InputOrder::Made() || T().passesWithoutInput > 0 || !T().goOnAfterPass) return;
  T().goOnAfterPass = false;
  GoOnLater();
}

void ProcessEventsWithoutInput() {
  const bool on = InputOrder::Made() != nullptr;
  if (on) ++T().passesWithoutInput;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (!on) return;
  --T().passesWithoutInput;
  InputMayGoOn();
}

}  // namespace plat::gui
