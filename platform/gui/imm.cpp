// The input method per window: the open state (which lets the window system's input
// method compose for the window or not) and the text being composed.
//
// The state set on a window holds for the window and every window inside it, as a dialog
// and its edits share one input context: a dialog switched off turns composition off in
// the edit that has the focus and in each of its controls that gets the focus later,
// until a control of its own is switched. "Off" takes the input method away from the
// control: its keys come in directly, whatever the user's input method does. A window
// whose state was never set, nor that of a window around it, lets the input method
// compose.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QWidget>
#include "inputorder.h"
#include "internal.h"
#include "plat/imm.h"
#include "plat/numberfield.h"
#include "plat/imenotify.h"
#if ULDRA_HAVE_XCB
#include <QMutexLocker>
#include <QPointer>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qthread_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <set>
#include <vector>
#include "serverinput.h"
#endif

using namespace plat::gui;

namespace plat::gui {
namespace {

// The state that holds for w: its own when set, else that of the nearest window around
// it whose state was set; nullptr when none was.
const Win* StateOwner(const Win* w) {
  for (int depth = 0; w && depth < 64; ++depth) {
    if (w->imeSet) return w;
    w = Find(w->parent);
  }
  return nullptr;
}

bool ComposingAllowed(const Win* w) {
  // A number field takes its digits as typed, whatever was set around it.
  if (w && w->numberField) return false;
  const Win* o = StateOwner(w);
  return o ? o->imeOpen : true;
}

void ClearBelow(Win* w, int depth) {
  if (depth > 64) return;
  for (HWND c : w->children)
    if (Win* k = Find(c)) {
      k->imeSet = false;
      ClearBelow(k, depth + 1);
    }
}

// The widgets of w that can hold the keyboard focus.
std::vector<QWidget*> InputWidgets(Win* w) {
  std::vector<QWidget*> out;
  if (!w->client) return out;
  out.push_back(w->client);
  if (QWidget* p = w->client->focusProxy()) out.push_back(p);
  if (auto* cb = qobject_cast<QComboBox*>(w->client); cb && cb->lineEdit()) out.push_back(cb->lineEdit());
  return out;
}

bool Contains(const Win* outer, const Win* w) {
  for (int depth = 0; w && depth < 64; ++depth) {
    if (w == outer) return true;
    w = Find(w->parent);
  }
  return false;
}

// A line edit tells the input method whether it takes composition from its own state
// (enabled and writable) and not from the attribute switched below, so the input method
// would go on composing in a control switched off. The answer is put right here.
class ImeQuery : public QObject {
 public:
  static ImeQuery* Instance() {
    static ImeQuery* q = new ImeQuery;
    return q;
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::InputMethodQuery || asking_ == o) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->testAttribute(Qt::WA_InputMethodEnabled)) return false;
    auto* q = static_cast<QInputMethodQueryEvent*>(e);
    QObject* outer = asking_;
    asking_ = o;
    QCoreApplication::sendEvent(o, e);
    asking_ = outer;
    if (q->queries() & Qt::ImEnabled) q->setValue(Qt::ImEnabled, false);
    return true;
  }

 private:
  QObject* asking_ = nullptr;
};

}  // namespace

Win* FocusedWindow() {
  QWidget* f = QApplication::focusWidget();
  return f ? Find(HandleOf(f)) : nullptr;
}

void ApplyImeOnFocus(Win* w) {
  if (!w || w->kind == Kind::Static) return;
  const bool allowed = ComposingAllowed(w);
  bool focused = false;
  for (QWidget* t : InputWidgets(w)) {
    t->removeEventFilter(ImeQuery::Instance());
    t->installEventFilter(ImeQuery::Instance());
    if (t->testAttribute(Qt::WA_InputMethodEnabled) != allowed) {
      // A composition under way ends in the control before its keys go around the
      // input method. With none under way the input method is only reset: a text its
      // module still holds from a composition the user took back (the last character
      // deleted) would otherwise land in the control.
      if (!allowed && t->hasFocus()) {
        if (!w->preedit.empty()) QGuiApplication::inputMethod()->commit();
        else QGuiApplication::inputMethod()->reset();
      }
      t->setAttribute(Qt::WA_InputMethodEnabled, allowed);
    }
    t->setInputMethodHints(allowed ? Qt::ImhNone : (Qt::ImhPreferLatin | Qt::ImhNoPredictiveText));
    focused = focused || t->hasFocus();
  }
  if (focused) QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}

namespace {
bool ImeOpenOf(HWND h) {
  Win* w = Find(h);
  if (w && w->numberField) return false;
  const Win* o = w ? StateOwner(w) : nullptr;
  return o && o->imeOpen;
}

void SetImeOpen(HWND h, bool open, bool notifyFocused) {
  Win* w = Find(h);
  if (!w) return;
  // The user's switch changes what the control does, whatever state was read back before.
  const bool changed = notifyFocused ? ComposingAllowed(w) != open : ImeOpenOf(h) != open;
  w->imeOpen = open;
  w->imeSet = true;
  ClearBelow(w, 0);
  if (w->client) ApplyImeOnFocus(w);
  Win* f = FocusedWindow();
  if (f && f != w && Contains(w, f)) ApplyImeOnFocus(f);
  if (!changed) return;
  // The user's switch is told to the control that has the focus; the program's to the
  // window it named.
  plat::NotifyImeOpenStatus(notifyFocused && f ? f->handle : h);
}
}  // namespace

bool ToggleImeOfFocus() {
  Win* f = FocusedWindow();
  if (!f || f->kind == Kind::Proxy) return false;
  // The key is the user's; in a number field it switches nothing.
  if (f->numberField) return true;
  SetImeOpen(f->handle, !ComposingAllowed(f), true);
  return true;
}

#if ULDRA_HAVE_XCB
// Takes the half-width/full-width key on the X display before the input method sees it,
// so that the user's switch is the program's switch: the input method would otherwise
// change its own mode and nobody would tell the program. One of the rules of the order of
// input (inputorder.cpp): a switch typed behind a key that is waited for waits too.
class ImeToggleKeys {
 public:
  explicit ImeToggleKeys(xcb_connection_t* c) : c_(c) {}
  bool See(xcb_generic_event_t* ev) {
    const uint8_t t = ev->response_type & 0x7f;
    if (t == XCB_MAPPING_NOTIFY) {
      known_ = false;
      return false;
    }
    if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE) return false;
    auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
    if (!IsToggle(k->detail)) return false;
    if (t == XCB_KEY_RELEASE) {
      const bool eat = pressed_.erase(k->detail) > 0;
      return eat;
    }
    if (pressed_.count(k->detail)) return true;   // held down: one switch
    if (!ToggleImeOfFocus()) return false;
    pressed_.insert(k->detail);
    return true;
  }

 private:
  bool IsToggle(uint8_t code) {
    if (!known_) Load();
    return codes_.count(code) > 0;
  }
  void Load() {
    known_ = true;
    codes_.clear();
    const xcb_setup_t* setup = xcb_get_setup(c_);
    if (!setup || setup->max_keycode < setup->min_keycode) return;
    const uint8_t lo = setup->min_keycode;
    auto cookie = xcb_get_keyboard_mapping(c_, lo, (uint8_t)(setup->max_keycode - lo + 1));
    xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(c_, cookie, nullptr);
    if (!r) return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
    const int n = xcb_get_keyboard_mapping_keysyms_length(r);
    const int per = r->keysyms_per_keycode;
    // Zenkaku_Hankaku, Zenkaku and Hankaku, unshifted or shifted.
    for (int i = 0; per > 0 && i < n; ++i)
      if (i % per < 2 && (syms[i] == 0xff2a || syms[i] == 0xff28 || syms[i] == 0xff29))
        codes_.insert((uint8_t)(lo + i / per));
    free(r);
  }
  xcb_connection_t* c_;
  bool known_ = false;
  std::set<uint8_t> codes_;
  std::set<uint8_t> pressed_;
};

bool TakeImeToggle(xcb_generic_event_t* ev) { return Order().imeToggle && Order().imeToggle->See(ev); }

// The input method answers each key while it is offered (the program runs it in its
// synchronous mode), but what it composed or committed with the key comes over the session
// bus: the bus's thread posts it to the program before the answer wakes the key's offer, and
// it reaches the field that has the keyboard when the posted call comes round. That is after
// everything the toolkit read in the same pass has been dispatched, so a click read with the
// keys would move the keyboard first and take the word. Delivered here, it reaches the field
// the keys were typed into now. Only the bus's deliveries (calls posted to its interfaces) go:
// the calls the queue posts keep their place.
void InputMethodAnswersNow() {
  QPlatformInputContext* ime = QGuiApplicationPrivate::platformIntegration()->inputContext();
  if (!ime || !ime->isValid()) return;
  // The window thread's list of posted events, reached through the application object (it
  // lives on that thread) without a cast to the thread's private type.
  QThreadData* data = QObjectPrivate::get(qApp)->threadData.loadRelaxed();
  if (!data) return;
  std::vector<QPointer<QObject>> to;
  {
    QMutexLocker lock(&data->postEventList.mutex);
    for (const QPostEvent& p : std::as_const(data->postEventList)) {
      if (!p.event || !p.receiver || p.event->type() != QEvent::MetaCall) continue;
      if (!p.receiver->inherits("QDBusAbstractInterface")) continue;
      if (std::find(to.begin(), to.end(), p.receiver) == to.end()) to.emplace_back(p.receiver);
    }
  }
  for (const QPointer<QObject>& r : to)
    if (r) QCoreApplication::sendPostedEvents(r, QEvent::MetaCall);
}

bool ImeAnswersBeforeAClick(xcb_generic_event_t* ev) {
  xcb_key_press_event_t click;
  if (PointerEventOf(ev, Order().typeahead.xinput, &click) == PointerEvent::kClick) InputMethodAnswersNow();
  return false;
}
#endif

void InstallImeKeyFilter() {
  static bool done = false;
  if (done || !qApp) return;
  done = true;
#if ULDRA_HAVE_XCB
  if (auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>())
    if (xcb_connection_t* c = x->connection()) Order().imeToggle = new ImeToggleKeys(c);
#endif
}

}  // namespace plat::gui

void SetNumberField(HWND edit, bool on) {
  Win* w = Find(edit);
  if (!w || w->kind != Kind::Edit || w->numberField == on) return;
  w->numberField = on;
  if (w->client) ApplyImeOnFocus(w);
}

bool IsNumberField(HWND edit) {
  Win* w = Find(edit);
  return w && w->kind == Kind::Edit && w->numberField;
}

HIMC ImmGetContext(HWND hwnd) {
  Win* w = Find(hwnd);
  return w ? (HIMC)hwnd : nullptr;
}

BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }

BOOL ImmSetOpenStatus(HIMC imc, BOOL open) {
  if (!Find((HWND)imc)) return FALSE;
  SetImeOpen((HWND)imc, open != 0, false);
  return TRUE;
}

BOOL ImmGetOpenStatus(HIMC imc) { return ImeOpenOf((HWND)imc); }

LONG ImmGetCompositionString(HIMC imc, DWORD index, void* buf, DWORD len) {
  Win* w = Find((HWND)imc);
  if (!w || index != GCS_COMPSTR) return 0;
  const std::string& s = w->preedit;
  if (!buf || !len) return (LONG)s.size();
  DWORD n = std::min<DWORD>(len, (DWORD)s.size());
  memcpy(buf, s.data(), n);
  return (LONG)n;
}
