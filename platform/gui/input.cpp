// Input: mouse, wheel, keys, characters, focus and the input method, from the window
// system's events to the windows' messages (after the pre-translate chain).
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QInputMethod>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include "internal.h"

namespace plat::gui {

int VkFromQt(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return VK_F1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Period: return VK_OEM_PERIOD;
    case Qt::Key_Slash: return VK_OEM_2;
    case Qt::Key_Kana_Lock: case Qt::Key_Katakana: case Qt::Key_Hiragana_Katakana: return VK_KANA;
    case Qt::Key_Kanji: case Qt::Key_Zenkaku_Hankaku: return VK_KANJI;
    case Qt::Key_Henkan: return VK_CONVERT;
    case Qt::Key_Muhenkan: return VK_NONCONVERT;
  }
  return 0;
}

namespace {

// Delivers and tells whether the message reached a native control's own handling.
bool DeliverNative(Win* w, UINT msg, WPARAM wp, LPARAM lp) {
  NativeDefault() = false;
  Deliver(w, msg, wp, lp);
  bool native = NativeDefault();
  NativeDefault() = false;
  return native;
}

bool ProgramObject(Win* w) { return w->obj && !w->platObj; }

// The last press, to tell the second press of a double click. A double click whose first
// press took its window away (a click that switched screens) is not a click on what came
// up under the pointer: its second press, the double click and the release go nowhere.
struct LastPress {
  HWND window = nullptr;
  Qt::MouseButton button = Qt::NoButton;
  quint64 time = 0;
  QPoint global;
  HWND swallowed = nullptr;  // the window whose second press was dropped
};

LastPress& Presses() {
  static LastPress p;
  return p;
}

// True when the event is dropped.
bool SecondPressOfAnotherScreen(HWND h, QMouseEvent* e) {
  LastPress& p = Presses();
  const QPoint g = e->globalPosition().toPoint();
  if (e->type() == QEvent::MouseButtonPress) {
    const quint64 interval = (quint64)QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const bool second = p.window && p.button == e->button() && e->timestamp() >= p.time &&
                        e->timestamp() - p.time <= interval && (g - p.global).manhattanLength() <= distance;
    const HWND first = p.window;
    p.window = h;
    p.button = e->button();
    p.time = e->timestamp();
    p.global = g;
    p.swallowed = nullptr;
    if (second && first != h && !IsWindowVisible(first)) {
      p.window = nullptr;  // a third press starts afresh
      p.swallowed = h;
      return true;
    }
    return false;
  }
  if (p.swallowed == h && (e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseButtonRelease)) {
    if (e->type() == QEvent::MouseButtonRelease) p.swallowed = nullptr;
    return true;
  }
  return false;
}

bool Mouse(Win* w, QWidget* src, QMouseEvent* e, bool native) {
  if (e->type() != QEvent::MouseMove && SecondPressOfAnotherScreen(w->handle, e)) return true;
  QPoint pos = w->client ? w->client->mapFromGlobal(e->globalPosition().toPoint()) : e->position().toPoint();
  UINT msg = WM_MOUSEMOVE;
  Qt::MouseButton b = e->button();
  if (e->type() == QEvent::MouseButtonPress) {
    msg = b == Qt::RightButton ? WM_RBUTTONDOWN : b == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  } else if (e->type() == QEvent::MouseButtonDblClick) {
    msg = b == Qt::RightButton ? WM_RBUTTONDBLCLK : b == Qt::MiddleButton ? WM_MBUTTONDBLCLK : WM_LBUTTONDBLCLK;
  } else if (e->type() == QEvent::MouseButtonRelease) {
    msg = b == Qt::RightButton ? WM_RBUTTONUP : b == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
  }
  UINT flags = 0;
  Qt::MouseButtons bs = e->buttons();
  if (bs & Qt::LeftButton) flags |= MK_LBUTTON;
  if (bs & Qt::RightButton) flags |= MK_RBUTTON;
  if (bs & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  LPARAM lp = MAKELPARAM(pos.x(), pos.y());
  HWND h = w->handle;
  HWND capture = GetCapture();
  if (!capture || capture != h) Deliver(w, WM_SETCURSOR, (WPARAM)h, MAKELPARAM(HTCLIENT, msg));
  if (!Find(h)) return true;
  MSG m{h, msg, flags, lp, 0, {0, 0}};
  if (TrackerInputHook() && TrackerInputHook()(&m)) return true;
  if (msg != WM_MOUSEMOVE && PreTranslate(&m)) return true;
  if (!Find(h)) return true;
  if (native && !ProgramObject(w)) return false;
  if (native) return !DeliverNative(w, msg, flags, lp);
  Deliver(w, msg, flags, lp);
  return true;
}

void SendChars(Win* w, const QString& text, std::vector<UINT>* out) {
  std::string sj = ToSjis(text);
  for (unsigned char c : sj) out->push_back(c);
}

// The half-width/full-width key switches the input method; it reaches the program only
// when no input method took it (the window system's key filter, InstallImeKeyFilter,
// takes it first where it can).
bool IsImeToggleKey(int qtKey) { return qtKey == Qt::Key_Zenkaku_Hankaku || qtKey == Qt::Key_Zenkaku || qtKey == Qt::Key_Hankaku; }

bool Key(Win* w, QKeyEvent* e, bool native) {
  if (IsImeToggleKey(e->key())) {
    if (e->type() == QEvent::KeyPress && !e->isAutoRepeat()) ToggleImeOfFocus();
    return true;
  }
  int vk = VkFromQt(e->key());
  bool alt = e->modifiers() & Qt::AltModifier;
  HWND h = w->handle;
  if (e->type() == QEvent::KeyRelease) {
    if (!vk) return native;
    UINT msg = alt ? WM_SYSKEYUP : WM_KEYUP;
    LPARAM lp = (LPARAM)(1 | (1u << 30) | (1u << 31));
    MSG m{h, msg, (WPARAM)vk, lp, 0, {0, 0}};
    if (TrackerInputHook() && TrackerInputHook()(&m)) return true;
    if (PreTranslate(&m)) return true;
    if (!Find(h)) return true;
    if (native && !ProgramObject(w)) { NoteKey(msg, vk); return false; }
    if (native) return !DeliverNative(w, msg, vk, lp);
    Deliver(w, msg, vk, lp);
    return true;
  }
  std::vector<UINT> chars;
  QString text = e->text();
  if (e->modifiers() & Qt::ControlModifier) {
    if (vk >= 'A' && vk <= 'Z') chars.push_back((UINT)(vk - 'A' + 1));
  } else if (!text.isEmpty() && !(text.size() == 1 && text[0].unicode() == 0x7F)) {
    SendChars(w, text, &chars);
  } else if (vk == VK_RETURN) {
    chars.push_back('\r');
  } else if (vk == VK_ESCAPE) {
    chars.push_back(27);
  } else if (vk == VK_BACK) {
    chars.push_back(8);
  } else if (vk == VK_TAB) {
    chars.push_back('\t');
  }
  UINT msg = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  LPARAM lp = (LPARAM)(1 | (e->isAutoRepeat() ? (1u << 30) : 0));
  if (vk) {
    MSG m{h, msg, (WPARAM)vk, lp, 0, {0, 0}};
    if (TrackerInputHook() && TrackerInputHook()(&m)) return true;
    if (e->key() == Qt::Key_Backtab) NoteKey(WM_KEYDOWN, VK_SHIFT);
    if (PreTranslate(&m)) return true;
    if (!Find(h)) return true;
  }
  if (native && !ProgramObject(w)) {
    if (vk) NoteKey(msg, vk);
    return false;
  }
  bool toNative = true;
  if (vk) toNative = native ? DeliverNative(w, msg, vk, lp) : (Deliver(w, msg, vk, lp), false);
  if (native && !toNative) return true;
  for (UINT c : chars) {
    Win* cur = Find(h);
    if (!cur) return true;
    UINT cm = alt ? WM_SYSCHAR : WM_CHAR;
    if (native) {
      if (!DeliverNative(cur, cm, c, lp)) toNative = false;
    } else {
      Deliver(cur, cm, c, lp);
    }
  }
  return native ? !toNative : true;
}

}  // namespace

namespace {

// A composition ends once, in the control it was typed in. When the focus moves away
// during a composition, the window system's input method may hand its text to the control
// that gets the focus, and may hand it again after it was taken: the text goes to the
// control it was typed in, and the same text coming again without a composition of its
// own is dropped.
struct Ended {
  HWND owner = nullptr;   // the control a composition ended in last
  std::string text;       // what it took
  bool byFocus = false;   // the focus left it since: a repeat of text is dropped
} g_ended;
bool g_handing = false;   // while the platform hands a commit to a control itself

Win* ComposingWindow(HWND except) {
  for (HWND h : AllWindows())
    if (Win* o = Find(h); o && h != except && !o->preedit.empty()) return o;
  return nullptr;
}

// Gives the control the composed text as the window system's input method would.
void HandCommit(Win* w, const std::string& sjis) {
  w->preedit.clear();
  const HWND h = w->handle;
  if (w->kind == Kind::Custom || !w->client) {
    for (unsigned char c : sjis)
      if (Win* cur = Find(h)) Deliver(cur, WM_CHAR, c, 1);
    return;
  }
  QWidget* target = w->client;
  if (auto* cb = qobject_cast<QComboBox*>(w->client); cb && cb->lineEdit()) target = cb->lineEdit();
  QInputMethodEvent ev;
  ev.setCommitString(FromSjis(sjis));
  g_handing = true;
  QCoreApplication::sendEvent(target, &ev);
  g_handing = false;
}

// The focus leaves w: a composition still open there ends there.
void EndCompositionOnFocusOut(Win* w) {
  if (!w->preedit.empty()) {
    const std::string text = w->preedit;
    HandCommit(w, text);
    g_ended = {w->handle, text, true};
    QGuiApplication::inputMethod()->reset();
    return;
  }
  if (g_ended.owner == w->handle) g_ended.byFocus = true;
}

// True when the event is dropped.
bool InputMethodEvent(Win* w, QInputMethodEvent* ie, bool native) {
  if (g_handing) return false;
  const std::string pre = ToSjis(ie->preeditString());
  const std::string commit = ToSjis(ie->commitString());
  if (!commit.empty() && w->preedit.empty()) {
    if (Win* o = ComposingWindow(w->handle); o && o->preedit == commit) {
      // The text composed in another control, handed here since the focus moved.
      HandCommit(o, commit);
      g_ended = {o->handle, commit, true};
      if (Win* cur = Find(w->handle)) cur->preedit = pre;
      return true;
    }
    if (g_ended.byFocus && g_ended.text == commit) {
      g_ended = {};
      w->preedit = pre;
      return true;
    }
  }
  if (!pre.empty()) g_ended = {};
  if (!commit.empty() && !w->preedit.empty()) g_ended = {w->handle, commit, false};
  // A composition taken back to nothing (BackSpace, Escape) ends here. The input method's
  // module keeps the last text it showed and hands it over at the next change of focus,
  // as if it had been typed: it is forgotten now.
  const bool takenBack = !w->preedit.empty() && pre.empty() && commit.empty();
  w->preedit = pre;
  if (takenBack) QGuiApplication::inputMethod()->reset();
  (void)native;
  return false;
}

}  // namespace

bool& InQtInput() {
  thread_local bool in = false;
  return in;
}

static bool HandleInputImpl(Win* w, QWidget* src, QEvent* e, bool native);

namespace {
// A push button that takes the focus in a dialog is drawn as the default one, since Enter
// now presses it; a control of another kind gives that look back to the dialog's default
// button, the one Enter presses from there.
void ShowDefaultButton(Win* focused) {
  Win* dlg = Find(focused->parent);
  if (!dlg || dlg->kind != Kind::Dialog) return;
  auto* own = focused->kind == Kind::Button ? qobject_cast<QPushButton*>(focused->client) : nullptr;
  const bool push = own && !own->isCheckable();
  for (HWND c : dlg->children) {
    Win* k = Find(c);
    auto* pb = k && k->kind == Kind::Button ? qobject_cast<QPushButton*>(k->client) : nullptr;
    if (pb && !pb->isCheckable()) pb->setDefault(push ? k == focused : k->ctlId == dlg->defId);
  }
}
}  // namespace

bool HandleInput(Win* w, QWidget* src, QEvent* e, bool native) {
  InstallImeKeyFilter();
  bool saved = InQtInput();
  InQtInput() = true;
  bool r = HandleInputImpl(w, src, e, native);
  InQtInput() = saved;
  return r;
}

static bool HandleInputImpl(Win* w, QWidget* src, QEvent* e, bool native) {
  switch (e->type()) {
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: case QEvent::MouseMove:
      if (!native || e->type() != QEvent::MouseMove || ProgramObject(w))
        return Mouse(w, src, static_cast<QMouseEvent*>(e), native);
      return false;
    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(e);
      int delta = we->angleDelta().y();
      if (!delta) return native ? false : true;
      QPoint g = we->globalPosition().toPoint();
      UINT flags = ModifierFlags();
      WPARAM wp = MAKEWPARAM(flags, delta);
      if (native && !ProgramObject(w)) return false;
      if (native) return !DeliverNative(w, WM_MOUSEWHEEL, wp, MAKELPARAM(g.x(), g.y()));
      Deliver(w, WM_MOUSEWHEEL, wp, MAKELPARAM(g.x(), g.y()));
      return true;
    }
    case QEvent::KeyPress: case QEvent::KeyRelease:
      return Key(w, static_cast<QKeyEvent*>(e), native);
    case QEvent::FocusIn: case QEvent::FocusOut: {
      bool in = e->type() == QEvent::FocusIn;
      QWidget* other = nullptr;
      if (in) other = QApplication::focusWidget() == src ? nullptr : QApplication::focusWidget();
      HWND oh = other ? HandleOf(other) : nullptr;
      if (oh == w->handle) return native ? false : true;
      if (in) LastFocus() = w->handle;
      if (in) ApplyImeOnFocus(w);
      else EndCompositionOnFocusOut(w);
      if (!Find(w->handle)) return true;
      if (in && native) ShowDefaultButton(w);
      Deliver(w, in ? WM_SETFOCUS : WM_KILLFOCUS, (WPARAM)oh, 0);
      if (native) {
        switch (w->kind) {
          case Kind::Edit: Notify(w, in ? EN_SETFOCUS : EN_KILLFOCUS); break;
          case Kind::ListBox: Notify(w, in ? LBN_SETFOCUS : LBN_KILLFOCUS); break;
          case Kind::ComboBox: Notify(w, in ? CBN_SETFOCUS : CBN_KILLFOCUS); break;
          default: break;
        }
        return false;
      }
      return true;
    }
    case QEvent::InputMethod: {
      auto* ie = static_cast<QInputMethodEvent*>(e);
      if (InputMethodEvent(w, ie, native)) return true;
      if (native) return false;
      std::vector<UINT> chars;
      SendChars(w, ie->commitString(), &chars);
      for (UINT c : chars)
        if (Win* cur = Find(w->handle)) Deliver(cur, WM_CHAR, c, 1);
      return true;
    }
    default: break;
  }
  return false;
}

namespace {
class ControlWatcher : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: case QEvent::MouseMove: case QEvent::Wheel:
      case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::FocusIn: case QEvent::FocusOut:
      case QEvent::InputMethod:
        break;
      default:
        return false;
    }
    auto* wd = qobject_cast<QWidget*>(o);
    if (!wd) return false;
    HWND h = HandleOf(wd);
    Win* w = Find(h);
    if (!w) return false;
    // Focus moving between a control's own parts (a combo box's edit) is no change.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
      QWidget* f = QApplication::focusWidget();
      if (e->type() == QEvent::FocusOut && f && HandleOf(f) == h) return false;
      if (wd != w->client && e->type() == QEvent::FocusIn && w->kind != Kind::ComboBox) return false;
    }
    return HandleInput(w, wd, e, true);
  }
};
}  // namespace

void WatchControl(QWidget* widget) {
  static ControlWatcher* watcher = new ControlWatcher;
  widget->installEventFilter(watcher);
  for (QWidget* c : widget->findChildren<QWidget*>()) c->installEventFilter(watcher);
}

}  // namespace plat::gui
