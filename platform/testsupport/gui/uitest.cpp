// Test support of the window layer: keys typed where the window system delivers them, and
// a wait for the window manager.
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMetaObject>
#include <QSemaphore>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include "internal.h"
#if ULDRA_HAVE_XCB
#include <xcb/xcb.h>
#endif
#if ULDRA_HAVE_XCB_XFIXES
#include <xcb/xfixes.h>
#endif
#include "plat/app.h"
#include "plat/cp932.h"
#include "uldratest/uitest.h"
#include "plat/toolbar.h"
#include "plat/window.h"

namespace plat::test {
namespace {
int QtKeyOf(int vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  for (int k = Qt::Key_Escape; k <= Qt::Key_ScrollLock; ++k)
    if (plat::gui::VkFromQt(k) == vk) return k;
  return 0;
}
}  // namespace

std::vector<UINT> ResourceCommandIds() { return plat::gui::RegisteredCommandIds(); }

bool ClickToolbarButton(CToolBar& bar, UINT id) {
  QPoint middle;
  QWidget* strip = plat::gui::ToolbarButtonAt(bar, id, &middle);
  if (!strip) return false;
  // A left click in the middle of the button, through the strip's own hit test.
  const QPointF at(middle);
  const QPointF global(strip->mapToGlobal(middle));
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(strip, &press);
  QCoreApplication::sendEvent(strip, &release);
  return true;
}

HWND TypeKey(int virtualKey, const char* text) {
  plat::InitWindowLayer();
  // An open pop-up (a combo box's list) takes the keyboard while it is open.
  QWidget* target = QApplication::activePopupWidget();
  if (target && target->focusWidget()) target = target->focusWidget();
  if (!target) target = QApplication::focusWidget();
  if (!target) return nullptr;
  const HWND reached = plat::gui::HandleOf(target);
  const QString typed = QString::fromUtf8(text ? text : "");
  QKeyEvent press(QEvent::KeyPress, QtKeyOf(virtualKey), Qt::NoModifier, typed);
  QCoreApplication::sendEvent(target, &press);
  if (QWidget* still = QApplication::focusWidget()) {
    QKeyEvent release(QEvent::KeyRelease, QtKeyOf(virtualKey), Qt::NoModifier, typed);
    QCoreApplication::sendEvent(still, &release);
  }
  return reached;
}

bool SyncWithWindowManager(int ms) {
  plat::InitWindowLayer();
  // The window manager handles windows in the order they were shown: once this one is up,
  // it has handled those before it, and what it did to them has arrived.
  QWidget marker(nullptr, Qt::Tool | Qt::FramelessWindowHint);
  marker.setAttribute(Qt::WA_ShowWithoutActivating, true);
  marker.setGeometry(0, 0, 2, 2);
  marker.show();
  QElapsedTimer clock;
  clock.start();
  bool up = false;
  while (!up && clock.elapsed() < ms) {
    plat::PumpMessages(10);
    up = marker.windowHandle() && marker.windowHandle()->isExposed();
  }
  plat::PumpMessages(20);
  return up;
}

unsigned long NativeWindowId(HWND hwnd) {
  plat::gui::Win* w = plat::gui::Find(hwnd);
  if (!w || !w->widget) return 0;
  QWidget* top = w->widget->window();
  return top->windowHandle() ? (unsigned long)top->windowHandle()->winId() : 0;
}

bool DeliverActivationRequestBack(HWND hwnd) {
#if ULDRA_HAVE_XCB
  const unsigned long id = NativeWindowId(hwnd);
  auto* x = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x ? x->connection() : nullptr;
  if (!id || !c) return false;
  static const char kName[] = "_NET_ACTIVE_WINDOW";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
  if (!atom) return false;
  // As the toolkit sends it: from the application, at the current time. Sent to the
  // window itself it reaches this program alone, never the window manager.
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = (xcb_window_t)id;
  m.type = atom->atom;
  m.data.data32[0] = 1;
  free(atom);
  char event[32] = {};
  std::memcpy(event, &m, sizeof m);
  xcb_send_event(c, 0, (xcb_window_t)id, 0, event);
  // A round trip: the server has put the message in the program's queue.
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  return true;
#else
  (void)hwnd;
  return false;
#endif
}

bool WaitCursorShown() {
  if (!QApplication::instance()) return false;
  const QCursor* c = QApplication::overrideCursor();
  return c && c->shape() == Qt::WaitCursor;
}

namespace {
// The cursor the X server shows now: its size, hot spot and serial.
struct ServerCursorImage {
  bool known = false;
  uint16_t width = 0, height = 0, xhot = 0, yhot = 0;
  uint32_t serial = 0;
};
ServerCursorImage ServerCursor() {
  ServerCursorImage image;
#if ULDRA_HAVE_XCB_XFIXES
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (!c) return image;
  if (!xcb_connection_has_error(c)) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (ext && ext->present) {
      // The server answers the extension's requests once the client said which version it
      // speaks; the cursor's image carries its size, hot spot and serial.
      free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
                                          nullptr));
      if (xcb_xfixes_get_cursor_image_reply_t* r =
              xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr)) {
        image.known = true;
        image.width = r->width;
        image.height = r->height;
        image.xhot = r->xhot;
        image.yhot = r->yhot;
        image.serial = r->cursor_serial;
        free(r);
      }
    }
  }
  xcb_disconnect(c);
#endif
  return image;
}
}  // namespace

unsigned long ServerCursorSerial() { return ServerCursor().serial; }

bool ServerCursorPointsWithItsTip() {
  const ServerCursorImage image = ServerCursor();
  return image.known && image.width > 0 && image.height > 0 && image.xhot * 4 < image.width &&
         image.yhot * 4 < image.height;
}

bool RunOnWindowThread(const std::function<void()>& f, int ms) {
  if (!QCoreApplication::instance()) return false;
  if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
    f();
    return true;
  }
  auto done = std::make_shared<QSemaphore>(0);
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [f, done] {
        f();
        done->release();
      },
      Qt::QueuedConnection);
  return done->tryAcquire(1, ms);
}

bool MessageBoxHasKeyboard() {
  QWidget* box = QApplication::activeModalWidget();
  return box && box->inherits("QMessageBox") && QApplication::activeWindow() == box && box->windowHandle() &&
         box->windowHandle()->isExposed();
}

std::string MessageBoxWithKeyboardTitle() {
  if (!MessageBoxHasKeyboard()) return "";
  return plat::Utf8ToSjis(QApplication::activeModalWidget()->windowTitle().toStdString());
}

bool CancelMessageBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box) return false;
  box->done(QMessageBox::Cancel);
  return true;
}

bool MessageBoxOpen() {
  QWidget* box = QApplication::activeModalWidget();
  return box && box->inherits("QMessageBox");
}

const char* WindowPlatform() {
  plat::InitWindowLayer();
  static std::string name;
  name = QGuiApplication::platformName().toStdString();
  return name.c_str();
}

}  // namespace plat::test
