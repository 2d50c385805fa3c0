// Hands a key, click or move of the pointer that the order of input took off the X connection (inputorder.h) to
// the toolkit straight, as the toolkit's X plugin hands it the server's own: the key turned
// into the toolkit's key, text and modifiers with the server's keymap (read through
// xkbcommon, translated by the toolkit's own keysym helpers, so no key table of ours), offered
// to the input method first, and dispatched whole before this returns. Nothing goes back
// through the X server, so nothing comes back to be judged a second time.
//
// What the plugin does and this does too: the key event carries the server's key code as its
// native scan code, the keysym as its native virtual key and the server's state as its native
// modifiers; a key on the keypad has the keypad modifier; a release carries its text as a press
// does; a key is never marked a repeat (the server is asked for repeats it tells apart, and
// keyowner.cpp judges them); a key goes to the window that has the keyboard, a click to the
// window it was given at; the menu key, unless the input method takes it, asks the window
// under the pointer for its context menu before the key itself goes.
#if ULDRA_HAVE_XCB
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qxkbcommon_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include "inputorder.h"

namespace plat::gui {
namespace {

// The server's keymap, read once and again after the server says it changed.
struct ServerKeymap {
  xcb_connection_t* conn = nullptr;
  bool setUp = false;
  bool usable = false;
  bool stale = true;
  uint8_t xkbEvents = 0;   // the keyboard extension's first event code
  QXkbCommon::ScopedXKBContext context;
  QXkbCommon::ScopedXKBKeymap keymap;
};

ServerKeymap& Map() {
  static ServerKeymap m;
  return m;
}

void SetUp(xcb_connection_t* c) {
  ServerKeymap& m = Map();
  if (m.setUp) return;
  m.setUp = true;
  m.conn = c;
  m.usable = xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &m.xkbEvents,
                                         nullptr) == 1;
  if (m.usable) m.context.reset(xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES));
  m.usable = m.usable && m.context;
}

xkb_keymap* Keymap() {
  ServerKeymap& m = Map();
  if (!m.usable) return nullptr;
  if (m.stale) {
    m.stale = false;
    const int32_t device = xkb_x11_get_core_keyboard_device_id(m.conn);
    m.keymap.reset(device >= 0 ? xkb_x11_keymap_new_from_device(m.context.get(), m.conn, device,
                                                                XKB_KEYMAP_COMPILE_NO_FLAGS)
                               : nullptr);
  }
  return m.keymap.get();
}

// The keyboard's state as the server gave it with the event: its modifiers (Shift, Lock,
// Control, Mod1 to Mod5 in the low byte) and its group (bits 13 and 14).
QXkbCommon::ScopedXKBState StateOf(xkb_keymap* keymap, uint16_t state) {
  QXkbCommon::ScopedXKBState s(xkb_state_new(keymap));
  if (s) xkb_state_update_mask(s.get(), state & 0xffu, 0, 0, 0, 0, (state >> 13) & 3u);
  return s;
}

Qt::KeyboardModifiers ModifiersOf(uint16_t state) {
  if (xkb_keymap* keymap = Keymap())
    if (QXkbCommon::ScopedXKBState s = StateOf(keymap, state)) return QXkbCommon::modifiers(s.get());
  Qt::KeyboardModifiers m;
  if (state & XCB_MOD_MASK_SHIFT) m |= Qt::ShiftModifier;
  if (state & XCB_MOD_MASK_CONTROL) m |= Qt::ControlModifier;
  if (state & XCB_MOD_MASK_1) m |= Qt::AltModifier;
  if (state & XCB_MOD_MASK_4) m |= Qt::MetaModifier;
  return m;
}

// Everything the toolkit was handed is dispatched now, before the next event is looked at.
void Dispatch() { QWindowSystemInterface::flushWindowSystemEvents(); }

void HandKey(const xcb_key_press_event_t& k, QWindow* to) {
  xkb_keymap* keymap = Keymap();
  QXkbCommon::ScopedXKBState state = keymap ? StateOf(keymap, k.state) : QXkbCommon::ScopedXKBState();
  if (!state) return;   // no keymap to read the key with: the toolkit could not have either
  const bool press = (k.response_type & 0x7f) == XCB_KEY_PRESS;
  const QEvent::Type type = press ? QEvent::KeyPress : QEvent::KeyRelease;
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(state.get(), k.detail);
  Qt::KeyboardModifiers mods = QXkbCommon::modifiers(state.get());
  if (QXkbCommon::isKeypad(sym)) mods |= Qt::KeypadModifier;
  const int key = QXkbCommon::keysymToQtKey(sym, mods, state.get(), k.detail);
  const QString text = QXkbCommon::lookupString(state.get(), k.detail);
  if (QPlatformInputContext* ime = QGuiApplicationPrivate::platformIntegration()->inputContext()) {
    QKeyEvent asked(type, key, mods, k.detail, sym, k.state, text, false, (quint16)text.size());
    asked.setTimestamp(k.time);
    if (ime->filterEvent(&asked)) {   // the input method's: its answer reaches the field now
      InputMethodAnswersNow();
      return;
    }
  }
  if (press && key == Qt::Key_Menu) {
    const QPoint global = QCursor::pos(to->screen());
    QWindowSystemInterface::handleContextMenuEvent(to, false, to->mapFromGlobal(global), global, mods);
  }
  QWindowSystemInterface::handleExtendedKeyEvent(to, k.time, type, key, mods, k.detail, sym, k.state, text, false,
                                                 (ushort)text.size());
  Dispatch();
}

Qt::MouseButton ButtonOf(uint8_t detail) {
  switch (detail) {
    case 1: return Qt::LeftButton;
    case 2: return Qt::MiddleButton;
    case 3: return Qt::RightButton;
    default: return Qt::NoButton;
  }
}

void HandClick(const xcb_button_press_event_t& b, QWindow* to) {
  const Qt::MouseButton button = ButtonOf(b.detail);
  if (button == Qt::NoButton) return;
  const bool press = (b.response_type & 0x7f) == XCB_BUTTON_PRESS;
  // The buttons held once this one is pressed or let go (the state is the one before it).
  Qt::MouseButtons held;
  for (uint8_t n = 1; n <= 3; ++n)
    if (b.state & (XCB_BUTTON_MASK_1 << (n - 1))) held |= ButtonOf(n);
  if (press) held |= button;
  else held &= ~Qt::MouseButtons(button);
  QWindowSystemInterface::handleMouseEvent(to, b.time, QPointF(b.event_x, b.event_y), QPointF(b.root_x, b.root_y),
                                           held, button, press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                                           ModifiersOf(b.state));
  Dispatch();
}

// The pointer moved, with the buttons held (a drag).
void HandMove(const xcb_motion_notify_event_t& m, QWindow* to) {
  Qt::MouseButtons held;
  for (uint8_t n = 1; n <= 3; ++n)
    if (m.state & (XCB_BUTTON_MASK_1 << (n - 1))) held |= ButtonOf(n);
  QWindowSystemInterface::handleMouseEvent(to, m.time, QPointF(m.event_x, m.event_y), QPointF(m.root_x, m.root_y),
                                           held, Qt::NoButton, QEvent::MouseMove, ModifiersOf(m.state));
  Dispatch();
}

}  // namespace

void KeymapSeen(xcb_connection_t* c) { SetUp(c); }

void KeymapEvent(const xcb_generic_event_t* ev) {
  ServerKeymap& m = Map();
  const uint8_t t = ev->response_type & 0x7f;
  if (t == XCB_MAPPING_NOTIFY) m.stale = true;
  // The keyboard extension's new keyboard (0) and map (1) notices.
  if (m.usable && t == m.xkbEvents) {
    const uint8_t xkbType = reinterpret_cast<const uint8_t*>(ev)[1];
    if (xkbType == 0 || xkbType == 1) m.stale = true;
  }
}

void HandToToolkit(const xcb_generic_event_t* ev) {
  const uint8_t t = ev->response_type & 0x7f;
  QWindow* to = WindowOf(reinterpret_cast<const xcb_key_press_event_t*>(ev)->event);
  if (!to) return;   // no window of ours sent it: the toolkit would drop it
  if (t == XCB_KEY_PRESS || t == XCB_KEY_RELEASE) {
    // One at a window that has left the screen goes there, for rule 5 to judge.
    HandKey(*reinterpret_cast<const xcb_key_press_event_t*>(ev), to->isVisible() ? KeyWindow(to) : to);
  } else if (t == XCB_BUTTON_PRESS || t == XCB_BUTTON_RELEASE) {
    HandClick(*reinterpret_cast<const xcb_button_press_event_t*>(ev), to);
  } else if (t == XCB_MOTION_NOTIFY) {
    HandMove(*reinterpret_cast<const xcb_motion_notify_event_t*>(ev), to);
  }
}

}  // namespace plat::gui
#endif

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>

#include "inputorder.h"

namespace plat::gui {

QWindow* KeyWindow(QWindow* given) {
  QWindow* focus = QGuiApplication::focusWindow();
  return focus && focus->isVisible() ? focus : given;
}

void HandTaken(const TakenInput& in) {
  QWindow* to = WindowOf(in.window);
  if (!to) return;   // its window went: the toolkit would drop it
  if (in.type == QEvent::KeyPress || in.type == QEvent::KeyRelease) {
    // The input method let it pass as the toolkit read it: it goes to the window. One at a
    // window that has left the screen goes there, for rule 5 to judge.
    QWindowSystemInterface::handleExtendedKeyEvent(to->isVisible() ? KeyWindow(to) : to, in.time, in.type, in.key, in.modifiers, in.scanCode,
                                                   in.virtualKey, in.nativeModifiers, in.text, in.autoRepeat, in.count);
  } else if (in.type == QEvent::Wheel) {
    QWindowSystemInterface::handleWheelEvent(to, in.time, in.local, in.global, in.pixelDelta, in.angleDelta,
                                             in.modifiers, in.phase, Qt::MouseEventNotSynthesized, in.inverted);
  } else {
    // The toolkit took the press for the first of a double click when it read it; it is one
    // only where it was.
    if (in.type == QEvent::MouseButtonPress)
      QGuiApplicationPrivate::mousePressButton = in.doubleClick ? in.button : Qt::NoButton;
    QWindowSystemInterface::handleMouseEvent(to, in.time, in.local, in.global, in.buttons, in.button, in.type,
                                             in.modifiers);
  }
  QWindowSystemInterface::flushWindowSystemEvents();
}

}  // namespace plat::gui
