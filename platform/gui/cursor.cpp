// Cursors: the system cursors, the program's cursor resources by id, and the current
// cursor that the window under the mouse (or holding the capture) shows.
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <map>
#include "internal.h"

// Hands out cursor objects and keeps one global current cursor, which is put on Qt widgets.
// LoadCursor goes to the system shapes when there is no instance and to the program's resources
// otherwise; both lookups cache what they make, so the same id gives the same handle again.
// SetCursor stores the handle and shows it at once through ApplyCursorTo, which also reads the
// show count that ShowCursor moves. A cursor must stay alive while it is current, since only its
// pointer is stored.
struct PlatCursor {
  QCursor cursor;
};

namespace plat::gui {
namespace {
HCURSOR g_current = nullptr;
int g_showCount = 0;

HCURSOR System(int id) {
  static std::map<int, PlatCursor*> cache;
  // A reference into the map: filling c below also fills the cache. An unknown id leaves a null
  // entry, which goes through the switch again next time and gives null again.
  PlatCursor*& c = cache[id];
  if (c) return c;
  Qt::CursorShape shape;
  switch (id) {
    case 32512: shape = Qt::ArrowCursor; break;
    case 32513: shape = Qt::IBeamCursor; break;
    case 32514: shape = Qt::WaitCursor; break;
    case 32515: shape = Qt::CrossCursor; break;
    case 32516: shape = Qt::UpArrowCursor; break;
    case 32642: shape = Qt::SizeFDiagCursor; break;
    case 32643: shape = Qt::SizeBDiagCursor; break;
    case 32644: shape = Qt::SizeHorCursor; break;
    case 32645: shape = Qt::SizeVerCursor; break;
    case 32646: shape = Qt::SizeAllCursor; break;
    case 32648: shape = Qt::ForbiddenCursor; break;
    case 32649: shape = Qt::PointingHandCursor; break;
    case 32650: shape = Qt::BusyCursor; break;
    case 32651: shape = Qt::WhatsThisCursor; break;
    default: return nullptr;
  }
  c = new PlatCursor{QCursor(shape)};
  return c;
}

HCURSOR FromResource(int id) {
  static std::map<int, PlatCursor*> cache;
  auto it = cache.find(id);
  if (it != cache.end()) return it->second;
  const CursorRes* r = FindCursorResource(id);
  if (!r) return nullptr;
  PlatCursor* c = nullptr;
  if (r->art && r->art->rows && r->art->rowCount > 0) {
    int h = r->art->rowCount;
    // The first row sets the width. A shorter row leaves its remaining pixels transparent, and a
    // longer one is cut at w.
    int w = (int)strlen(r->art->rows[0]);
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w && r->art->rows[y][x]; ++x) {
        char ch = r->art->rows[y][x];
        if (ch == 'X') img.setPixel(x, y, qRgba(0, 0, 0, 255));
        else if (ch == '.') img.setPixel(x, y, qRgba(255, 255, 255, 255));
      }
    c = new PlatCursor{QCursor(QPixmap::fromImage(img), r->art->hotX, r->art->hotY)};
  } else if (r->path) {
    QImage img(QString::fromStdString(ResourceFileHost(r->path)));
    if (!img.isNull()) {
      // A file without hotspot texts gets its top left corner, 0,0, as hot spot.
      int hx = img.text("HotspotX").isEmpty() ? 0 : img.text("HotspotX").toInt();
      int hy = img.text("HotspotY").isEmpty() ? 0 : img.text("HotspotY").toInt();
      c = new PlatCursor{QCursor(QPixmap::fromImage(img), hx, hy)};
    }
  }
  // A failure is not cached, so the next call for this id tries again.
  if (!c) return nullptr;
  cache[id] = c;
  return c;
}
}  // namespace

void ApplyCursorTo(QWidget* widget) {
  if (!widget) return;
  // A negative show count hides the cursor whatever is current; a null current cursor shows the
  // arrow.
  if (g_showCount < 0) widget->setCursor(Qt::BlankCursor);
  else if (g_current) widget->setCursor(g_current->cursor);
  else widget->setCursor(Qt::ArrowCursor);
}

void DefaultSetCursor(Win* w) {
  HCURSOR c = System(32512);
  if (w->kind == Kind::Edit || (w->kind == Kind::ComboBox && (w->style & 0x3) != 0x3)) c = System(32513);
  SetCursor(c);
}

}  // namespace plat::gui

using namespace plat::gui;

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
  plat::EnsureApplication();
  int id = (int)(uintptr_t)name;
  if (!IS_INTRESOURCE(name)) return nullptr;
  if (!instance) return System(id);
  return FromResource(id);
}

HCURSOR LoadCursor(HINSTANCE instance, int id) { return LoadCursor(instance, MAKEINTRESOURCE(id)); }

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_current;
  g_current = cursor;
  // The window that holds the capture, else the one under the mouse, shows it at once.
  QWidget* target = nullptr;
  if (HWND cap = GetCapture()) {
    if (Win* w = Find(cap)) target = w->client;
  }
  if (!target) target = QApplication::widgetAt(QCursor::pos());
  // Widgets without a handle of this layer keep their own cursor.
  if (target && HandleOf(target)) ApplyCursorTo(target);
  return old;
}

HCURSOR GetCursor() { return g_current; }

int ShowCursor(BOOL show) {
  g_showCount += show ? 1 : -1;
  return g_showCount;
}

// Nothing is freed, because LoadCursor gives the same cached object to each caller that asks for
// the id.
BOOL DestroyCursor(HCURSOR) { return TRUE; }

// The cursor's screen position, as the window system knows it.
BOOL GetCursorPos(POINT* pt) {
  if (!pt) return FALSE;
  const QPoint p = QCursor::pos();
  pt->x = p.x(), pt->y = p.y();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  QCursor::setPos(x, y);
  return TRUE;
}
