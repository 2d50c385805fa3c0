// What a test gives the window layer in the place of the mouse and the input method, and
// what it reads back of a painted window (plat/uiseams.h, plat/windowpictures.h).
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "internal.h"
#include "plat/uiseams.h"
#include "plat/windowpictures.h"

using namespace plat::gui;

namespace plat::test {

void SendMouseButton(void* hwnd, int kind, int x, int y, unsigned long timeMs) {
  Win* w = Find((HWND)hwnd);
  if (!w || !w->widget) return;
  QWidget* target = w->client ? w->client : w->widget;
  const QPointF local(x, y);
  const QPointF global = target->mapToGlobal(local);
  const QEvent::Type type = kind == 0   ? QEvent::MouseButtonPress
                            : kind == 1 ? QEvent::MouseButtonDblClick
                                        : QEvent::MouseButtonRelease;
  const Qt::MouseButtons held = kind == 2 ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
  e.setTimestamp(timeMs);
  QCoreApplication::sendEvent(target, &e);
}

void SetComposition(HWND hwnd, const char* sjis) {
  if (Win* w = Find(hwnd)) w->preedit = sjis ? sjis : "";
}

COLORREF WindowPixel(HWND hwnd, int x, int y) {
  const COLORREF kNoPixel = 0xFFFFFFFFu;
  Win* w = Find(hwnd);
  if (!w) return kNoPixel;
  PaintNow(w);
  if (!w->backing.valid(x, y)) return kNoPixel;
  QRgb c = w->backing.pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

bool SaveWindowPng(HWND hwnd, const std::string& hostPath) {
  Win* w = Find(hwnd);
  if (!w || !w->widget) return false;
  PaintNow(w);
  // Native controls paint themselves: the window's widget is grabbed whole.
  return w->widget->grab().save(QString::fromStdString(hostPath), "PNG");
}

}  // namespace plat::test
