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
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QAbstractNativeEventFilter>
#include <algorithm>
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

// A key sent to a dialog and not yet back from the server.
struct InFlight {
  xcb_window_t window;
  uint8_t code;
  uint32_t time;
  bool press;
};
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
void Send(xcb_key_press_event_t k, xcb_window_t to) {
  k.event = to;
  k.child = XCB_NONE;
  k.response_type &= 0x7f;
  g_inFlight.push_back(InFlight{k.event, k.detail, k.time, k.response_type == XCB_KEY_PRESS});
  // Keys for a window that went before they arrived never come back.
  if (g_inFlight.size() > 256) g_inFlight.pop_front();
  // Sent to the client that made the window, ourselves, as the server's key events come.
  xcb_send_event(g_conn, 0, k.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&k));
  xcb_flush(g_conn);
}

void SendToDialog(const Hold& h, const xcb_key_press_event_t& k) { Send(k, (xcb_window_t)h.dialog->winId()); }

bool Settle(Hold& h);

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
    if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE) return false;
    auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
    if (ev->response_type & 0x80) {
      const bool press = t == XCB_KEY_PRESS;
      auto it = std::find_if(g_inFlight.begin(), g_inFlight.end(), [k, press](const InFlight& f) {
        return f.window == k->event && f.code == k->detail && f.time == k->time && f.press == press;
      });
      if (it != g_inFlight.end()) {
        g_inFlight.erase(it);
        ev->response_type = t;
        g_unmarked = ev;
        for (Hold* h : g_holds) Settle(*h);
      }
      return false;
    }
    Hold* h = Innermost();
    if (h && h->handing && !(h->dialog && h->dialog->isVisible())) Settle(*h);
    // Once the dialog has gone, the keys typed on are the window's under it, behind those
    // handed on to it before them.
    if (OurWindow(k->event) &&
        std::any_of(g_inFlight.begin(), g_inFlight.end(), [k](const InFlight& f) { return f.window == k->event; })) {
      Send(*k, k->event);
      return true;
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
    return;
  }
#endif
  between();
}

}  // namespace plat::gui
